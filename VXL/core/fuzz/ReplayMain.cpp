// Driver for compilers without libFuzzer: runs the target on every file named on the command line
// (and every file of a folder named, in the order of their names) and, with "-mutations=N", on N randomly
// damaged copies of each (flipped, dropped and repeated bytes), so the harness can be exercised under the
// sanitizers of any build.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Run(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string Damaged(std::string bytes, std::mt19937& random) {
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < edits && !bytes.empty(); ++i) {
        const size_t at = random() % bytes.size();
        switch (random() % 4) {
        case 0:
            bytes[at] = static_cast<char>(random());
            break;
        case 1:
            bytes.erase(at, 1 + random() % 8);
            break;
        case 2:
            bytes.insert(at, bytes.substr(at, 1 + random() % 16));
            break;
        default:
            bytes.resize(at);
            break;
        }
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    long mutations = 0;
    std::mt19937 random(12345);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-mutations=", 11) == 0) {
            mutations = std::strtol(argv[i] + 11, nullptr, 10);
            continue;
        }
        std::vector<std::string> files;
        std::error_code error;
        if (std::filesystem::is_directory(argv[i], error)) {
            for (const auto& entry : std::filesystem::directory_iterator(argv[i], error))
                if (entry.is_regular_file(error) && entry.path().filename().string()[0] != '.')
                    files.push_back(entry.path().string());
            std::sort(files.begin(), files.end());
            if (files.empty()) {
                std::fprintf(stderr, "no files in %s\n", argv[i]);
                return 1;
            }
        } else {
            files.push_back(argv[i]);
        }
        for (const std::string& file : files) {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "cannot read %s\n", file.c_str());
                return 1;
            }
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            Run(bytes);
            for (long n = 0; n < mutations; ++n)
                Run(Damaged(bytes, random));
        }
    }
    return 0;
}
