#include "VXPath.h"

#include "Cp1250.h"
#include "VXString.h"

#include <dirent.h>
#include <sys/stat.h>

namespace {

// The comparison key of a file name: cp1250 in the program's upper case. A name with characters
// that cp1250 lacks gets a NUL, which no program text holds, so it only matches as spelled.
std::string CaseKey(const std::string& utf8) {
    std::string key = Utf8ToCp1250(utf8, '\0');
    for (char& c : key)
        c = ToUpper(c);
    return key;
}

// The entry of folder whose name equals name without regard to case; the byte-wise first of
// several, so that the answer does not depend on the listing order. "" when there is none.
std::string FindEntry(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::string();
    const std::string key = CaseKey(name);
    std::string found;
    while (const dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        if (CaseKey(entry) == key && (found.empty() || entry < found)) found = entry;
    }
    ::closedir(dir);
    return found;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Walks the components from the left; the first one that exists in no spelling ends the lookup
// and the rest is kept as spelled (a file or folder about to be created).
std::string ResolveCase(const std::string& path) {
    std::string out = path[0] == '/' ? "/" : "";
    bool resolving = true;
    size_t pos = 0;
    while (pos < path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty()) continue;
        if (resolving && !Exists(out + part)) {
            const std::string found = part == "." || part == ".." ? std::string() : FindEntry(out, part);
            if (found.empty())
                resolving = false;
            else
                part = found;
        }
        out += part;
        if (end < path.size()) out += '/';
    }
    return out;
}

} // namespace

std::string NativePath(const TVXString& path) {
    return NativePath(path.c_str());
}

std::string NativePath(const char* path) {
    std::string p = Cp1250ToUtf8(path ? path : "");
    for (char& c : p)
        if (c == '\\') c = '/';
    if (p.empty() || Exists(p)) return p;
    return ResolveCase(p);
}

TVXString FromNativePath(const std::string& path) {
    return TVXString(Utf8ToCp1250(path));
}
