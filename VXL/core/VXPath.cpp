#include "VXPath.h"

#include "Cp1250.h"
#include "VXString.h"

std::string NativePath(const TVXString& path) {
    return NativePath(path.c_str());
}

std::string NativePath(const char* path) {
    std::string p = Cp1250ToUtf8(path ? path : "");
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

TVXString FromNativePath(const std::string& path) {
    return TVXString(Utf8ToCp1250(path));
}
