#pragma once
// Helpers shared by the tests: the sandbox folder of the running test, files in it, and the answers
// of message boxes.

#include "VXStream.h"
#include "VXString.h"

#include <atomic>
#include <cstddef>

#include <string>
#include <vector>

namespace testutils {

// The test's own folder ($TRX_ROOT), emptied when the test program starts.
std::string SandboxDir();
// A fresh, empty folder below the sandbox.
std::string MakeTempDir(const std::string& name);
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
// Output of a shell command, for comparing with standard tools (sha1sum, iconv).
std::string RunCommand(const std::string& command);
// Hex form "01 02 0A" of bytes, for readable failure messages.
std::string Hex(const void* data, size_t size);
std::string Hex(const std::string& bytes);

// The Czech locale of a valuer's desktop, for Qt (QLocale::setDefault) and for the C library
// (setlocale: printf and strtod then write and read a decimal comma). A machine whose C library
// lacks cs_CZ.UTF-8 fails the calling test with a message saying so; the answer is false then.
bool UseCzechLocale();
// Back to QLocale::c() and to the C library's locale of the environment the test started in.
void ResetLocale();
// The name of the locale that the environment asks for (LC_ALL, else LC_NUMERIC, else LANG);
// empty when none is set.
std::string RequestedLocale();

// The bytes written to a memory stream, and a memory stream holding bytes, positioned at 0.
std::string Bytes(const TMemoryStream& m);
TMemoryStream StreamOf(const std::string& bytes);

// Every test program counts its largest allocation and refuses any over 1 GiB at once, so a
// stored length that is trusted shows as std::bad_alloc instead of quietly taking memory.
std::atomic<size_t>& LargestAllocation();

struct ShownMessage {
    std::string text;  // UTF-8
    std::string title; // UTF-8
    uint32_t flags;
};

// Records every message box shown while it lives and answers with `answer`.
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer = 1);
    ~MessageBoxRecorder();
    const std::vector<ShownMessage>& Shown() const { return shown_; }

private:
    std::vector<ShownMessage> shown_;
};

} // namespace testutils

// Readable TVXString values in test failures.
#include <ostream>
inline void PrintTo(const TVXString& s, std::ostream* os) {
    *os << '"' << VXToUtf8(s) << '"';
}
