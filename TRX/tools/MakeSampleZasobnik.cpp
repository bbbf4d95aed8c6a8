// Writes the sample maker's text store from its list (see data/zasobnik/texts.txt):
//     trx_make_sample_zasobnik <output> <list>
// The layout is the store's file of version 4: version, index position, the texts, the index.

#include "VXString.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Low byte first, whatever the machine: 0x01020304 is written as 04 03 02 01.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '|'))
        fields.push_back(field);
    return fields;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <output> <list>\n", argv[0]);
        return 2;
    }
    const std::string list = argv[2];
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the folder is empty and the
    // text files are sought in the current one.
    const std::string dir = list.substr(0, list.rfind('/') + 1);
    std::ifstream in(list);
    std::string file(1, '\x04');
    // Four bytes are held free for the index position, known only after the last text; the texts
    // therefore start at byte 5.
    PutU32(file, 0);
    std::string index;
    uint32_t count = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Split(line);
        // The fifth field is touched only when it exists; a line with another number of fields is
        // refused just below.
        std::ifstream rtf(dir + (f.size() == 5 ? f[4] : ""), std::ios::binary);
        if (f.size() != 5 || !rtf) {
            std::fprintf(stderr, "bad line: %s\n", line.c_str());
            return 1;
        }
        const std::string text((std::istreambuf_iterator<char>(rtf)), std::istreambuf_iterator<char>());
        const std::string name = Utf8ToVX(f[0].c_str()).c_str();
        const std::string shortcut = Utf8ToVX(f[1].c_str()).c_str();
        const uint16_t category = static_cast<uint16_t>(std::stoi(f[2]));
        index += static_cast<char>(name.size()) + name + static_cast<char>(shortcut.size()) + shortcut;
        index += static_cast<char>(category & 0xFF);
        index += static_cast<char>(category >> 8);
        // Taken before the text is appended, so it is the text's own start: a first text of 100
        // bytes lies at 5 and the next one at 105.
        PutU32(index, static_cast<uint32_t>(file.size()));
        PutU32(index, static_cast<uint32_t>(text.size()));
        PutU32(index, 0xFFFFFFFF);
        index += static_cast<char>(f[3] == "1" ? 1 : 0);
        file += text;
        ++count;
    }
    std::string position;
    PutU32(position, static_cast<uint32_t>(file.size()));
    // Four bytes replace four, so the text positions already noted in the index stay right.
    file.replace(1, 4, position);
    PutU32(file, count);
    file += index;
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    // The stream keeps any failure to open or write, so this one test covers both.
    return out ? 0 : 1;
}
