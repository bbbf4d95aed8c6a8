/*
 * Turns the all-users folder, its files and the update server's replies into plain values, without
 * any widget or shared mutable state. Paths begin in ProgramDataDir, and an empty result passes
 * through ProgramDataFile to the callers as "no folder". ReadLines takes a file whole or not at
 * all and hands it to SplitLines. Failure shows in the return value: an empty path, false, -1 or a
 * default version.
 */
#include "LauncherSupport.h"

#include "VXFiles.h"
#include "VXPath.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

std::string ProgramDataDir() {
    const TVXString common = GetDataApplicationDir(false);
    if (common.IsEmpty()) return std::string();
    return NativePath(common + "/Vexor-Kyv/Tamvaronix ŽMOR"_vx) + "/";
}

std::string ProgramDataFile(const char* name) {
    const std::string dir = ProgramDataDir();
    // An empty folder has to stay empty here, since joining it with name would give a path
    // relative to the current directory.
    return dir.empty() ? std::string() : dir + name;
}

TTamvaronixVersion ParseInstalledVersion(const std::string& fileBytes) {
    std::string text = fileBytes.substr(0, 127);
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    TTamvaronixVersion version;
    ParseVersionText(version, TVXString(text.c_str()));
    return version;
}

TTamvaronixVersion ReadInstalledVersion() {
    const std::string path = ProgramDataFile("version.ini");
    if (path.empty()) return TTamvaronixVersion();
    std::ifstream in(path, std::ios::binary);
    if (!in) return TTamvaronixVersion();
    char buffer[127] = {};
    in.read(buffer, sizeof buffer);
    // A file shorter than the buffer sets the fail bit but not the bad bit, so only bad() counts
    // as an error and gcount() tells how much arrived.
    if (in.bad()) return TTamvaronixVersion();
    return ParseInstalledVersion(std::string(buffer, static_cast<size_t>(in.gcount())));
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        lines.push_back(text.substr(start, end - start));
        // CR LF is consumed as one break: "a\r\nb" gives two lines, while "a\n\rb" gives "a", ""
        // and "b".
        if (end < text.size() && text[end] == '\r') {
            ++end;
            if (end < text.size() && text[end] == '\n') ++end;
        } else if (end < text.size()) {
            ++end;
        }
        start = end;
    }
    return lines;
}

bool ReadFileAtMost(const std::string& path, size_t limit, std::string& bytes) {
    bytes.clear();
    // Opened at its end, so that tellg() gives the size before any memory is taken for the
    // content.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > limit) return false;
    in.seekg(0);
    std::string read(static_cast<size_t>(size), '\0');
    if (!in.read(read.data(), size)) return false;
    // A file that grew since is not taken either.
    if (in.peek() != std::char_traits<char>::eof()) return false;
    bytes = std::move(read);
    return true;
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines, size_t limit) {
    std::string bytes;
    if (!ReadFileAtMost(path, limit, bytes)) return false;
    lines = SplitLines(bytes);
    return true;
}

std::string EncodeUrlSegment(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // Without the unsigned type a byte above 0x7F could be negative and index outside kHex;
        // 0xC5 becomes "%C5".
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string UpdateFileUrl(const std::string& server, const TTamvaronixVersion& installed, const char* file) {
    return server + "/Tamvaronix/" + EncodeUrlSegment(FormatVersionText(installed).c_str()) + "/" + file;
}

int32_t ParseContentLengthText(const std::string& reply) {
    static const std::string kLength = "Content-Length: ";
    const size_t at = reply.find(kLength);
    if (at == std::string::npos) return -1;
    int64_t value = 0;
    for (size_t i = at + kLength.size(); i < reply.size() && reply[i] >= '0' && reply[i] <= '9'; ++i) {
        value = value * 10 + (reply[i] - '0');
        // Checked after each digit, so value cannot overflow 64 bits however many digits follow:
        // 2147483648 is refused at its tenth digit.
        if (value > std::numeric_limits<int32_t>::max()) return -1;
    }
    return value == 0 ? -1 : static_cast<int32_t>(value);
}

// Digits from the lowest upward, a blank before the 1st, 4th, 7th ... one: so two blanks stand
// before "kB" and one between the groups of three.
std::string FormatSizeKB(int32_t size) {
    if (size == -1) return "???";
    int64_t kilobytes = static_cast<int64_t>(size) / 1024;
    if (kilobytes <= 0) return "< 1 kB";
    std::string text;
    // 12345 grows as "5 ", "45 ", "345 ", "2 345 ", "12 345 "; the blank behind the last digit
    // joins the one in " kB".
    for (int digit = 0; kilobytes > 0; ++digit, kilobytes /= 10) {
        if (digit % 3 == 0) text.insert(text.begin(), ' ');
        text.insert(text.begin(), static_cast<char>('0' + kilobytes % 10));
    }
    return text + " kB";
}

int32_t DownloadPercent(int64_t bytes, int32_t length) {
    // An unknown length of -1 gives -1 and a zero length is never divided by; 1024 of 2048 bytes
    // gives 50.
    return length > 0 ? static_cast<int32_t>(bytes * 100 / length) : -1;
}
