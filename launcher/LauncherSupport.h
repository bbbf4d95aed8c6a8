#pragma once
// The launcher's rules without widgets: where its files lie, the installed version, the update
// server's addresses and the texts it shows of a reply.

#include "UpdateSupport.h"
#include "Version.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr const char* kUpdateInfoMarker = "#!VEXOR-KYV/TAMVARONIX_V3/UPDATE_INFO";
constexpr const char* kUpdateInfoName = "Update.info";
constexpr const char* kUpdateProgramName = "Update.exe";
constexpr const char* kSignatureSuffix = ".sig";
// Replies of the info and HEAD requests, and "Update.info" on disk, are read up to this size;
// more is a receive error.
constexpr size_t kLauncherReplyLimit = size_t(1) << 20;
// The downloaded program and its signature are bounded the same way.
constexpr size_t kLauncherProgramLimit = kMaxSignedFileSize;
constexpr size_t kLauncherSignatureLimit = 4096;

// The all-users folder of the launcher's files ("version.ini", "Update.info", "Update.exe"), a
// UTF-8 path with a trailing '/'; "" when the machine has no all-users folder.
std::string ProgramDataDir();
std::string ProgramDataFile(const char* name);

// The first 127 bytes of "version.ini" up to their first NUL, parsed; a missing or unreadable
// file gives major number 0, as an unparsable text does.
TTamvaronixVersion ReadInstalledVersion();
TTamvaronixVersion ParseInstalledVersion(const std::string& fileBytes);

// Lines as the program's string lists split a text: at CR LF, LF or CR; a last line without its
// break counts, an empty text has no lines.
std::vector<std::string> SplitLines(const std::string& text);
// The lines of a file of at most limit bytes; false for a larger file, which is not read.
bool ReadLines(const std::string& path, std::vector<std::string>& lines, size_t limit);
// The bytes of a file of at most limit bytes; false for a larger file, which is not read.
bool ReadFileAtMost(const std::string& path, size_t limit, std::string& bytes);

// The version text as one segment of a URL: every byte outside letters, digits and "-._~" as %XX.
std::string EncodeUrlSegment(const std::string& text);
// server + "/Tamvaronix/" + the version's text + "/" + file.
std::string UpdateFileUrl(const std::string& server, const TTamvaronixVersion& installed, const char* file);

// The number after the first "Content-Length: " of a reply; -1 when there is none, it is 0 or it
// does not fit 32 bits.
int32_t ParseContentLengthText(const std::string& reply);
// The size in whole kilobytes: "???" for -1, "< 1 kB" below 1024 bytes, else the digits in groups
// of three and two blanks before "kB" ("12 345  kB").
std::string FormatSizeKB(int32_t size);
// bytes * 100 / length in 64 bits (toward zero).
int32_t DownloadPercent(int64_t bytes, int32_t length);
