// Feeds arbitrary bytes to what the launcher reads of the update server and of its all-users
// folder: "Update.info" as a reply and as a file (its lines and version), and a HEAD reply (its
// length and the size text). Nothing may crash, and a file above the limit is never read.

#include "LauncherSupport.h"
#include "TestUtils.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = testutils::MakeTempDir("launcher") + "/Update.info";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> reply = SplitLines(bytes);
    if (reply.size() >= 2) {
        TTamvaronixVersion version;
        ParseVersionText(version, TVXString(reply[1].c_str()));
        FormatVersionText(version);
    }
    testutils::WriteBytes(path, bytes);
    // A small limit makes the refusal of larger files part of every run.
    std::vector<std::string> lines;
    const bool read = ReadLines(path, lines, 64);
    if (read != (size <= 64) || (read && lines != reply)) std::abort();
    const int32_t length = ParseContentLengthText(bytes);
    if (length == 0 || length < -1) std::abort();
    FormatSizeKB(length);
    return 0;
}
