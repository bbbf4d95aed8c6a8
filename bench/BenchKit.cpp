/*
 * Prepares input files for the benchmarks and times shell commands to compare them with. Files
 * live below the folder that DataDir derives from TRX_ROOT, so RandomFile throws without that
 * variable. Failed set-up throws, whereas a failed timed command yields a negative number.
 */
#include "BenchKit.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace benchkit {

std::string DataDir() {
    const char* root = std::getenv("TRX_ROOT");
    if (!root || !*root)
        throw std::runtime_error("TRX_ROOT is not set; run the benchmarks through scripts/bench.sh");
    const fs::path dir = fs::path(root) / "bench-data";
    fs::create_directories(dir);
    return dir.string();
}

std::string RandomFile(const std::string& name, size_t size) {
    const std::string path = DataDir() + "/" + name;
    std::error_code error;
    // The error_code form doesn't throw on a missing file, which is then written below; a matching
    // size alone decides reuse.
    if (fs::file_size(path, error) == size) return path;
    std::string bytes(size, '\0');
    // Seeded by size, so files of equal size hold equal bytes whatever their names.
    std::mt19937_64 gen(size);
    // Fills whole 8-byte words: size 20 gets two, its last 4 bytes staying zero.
    for (size_t i = 0; i + 8 <= size; i += 8) {
        const uint64_t v = gen();
        bytes.replace(i, 8, reinterpret_cast<const char*>(&v), 8);
    }
    WriteAll(path, bytes);
    return path;
}

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
}

double TimeCommand(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    const int rc = std::system((command + " > /dev/null").c_str());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // The time includes starting the shell.
    return rc == 0 ? took.count() : -1.0;
}

void RegisterLexicon() {
    void* handle = ::dlopen(TRX_LEXIKON_SERVER, RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error("cannot load the lexicon server");
    auto fn = reinterpret_cast<int32_t (*)()>(::dlsym(handle, "DllRegisterServer"));
    // A missing entry point becomes -1, so the library is closed before the throw.
    const int32_t hr = fn ? fn() : -1;
    ::dlclose(handle);
    if (hr != 0) throw std::runtime_error("cannot register the lexicon server");
}

} // namespace benchkit
