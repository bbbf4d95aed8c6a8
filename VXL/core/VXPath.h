#pragma once
// The edge between the program's paths (cp1250 TVXString, '/' separators) and the file system
// (UTF-8 bytes).

#include <string>

class TVXString;

// The file-system form of a path: UTF-8, every '\' turned into '/'. When the path does not exist
// as spelled, each component is looked up without regard to case, so "Options.dat" finds
// "options.dat"; a path that exists in no spelling is returned as spelled.
std::string NativePath(const TVXString& path);
std::string NativePath(const char* path);
// A file-system path back as program text (cp1250).
TVXString FromNativePath(const std::string& path);
