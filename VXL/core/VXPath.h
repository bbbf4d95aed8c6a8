#pragma once
// The edge between the program's paths (cp1250 TVXString, '/' separators) and the file system
// (UTF-8 bytes).

#include <string>

class TVXString;

// The file-system form of a path: UTF-8, every '\' turned into '/'. When the path does not exist
// as spelled, each component is looked up in its folder without regard to case (Czech letters
// too), so "Options.dat" finds "options.dat"; from the first component that exists in no spelling
// on, the rest stays as spelled, so "UserData/New.dat" becomes "userdata/New.dat".
std::string NativePath(const TVXString& path);
std::string NativePath(const char* path);
// A file-system path back as program text (cp1250).
TVXString FromNativePath(const std::string& path);
