// Feeds arbitrary bytes to the RTF reader. Any input must read (wholly, in part or not at all)
// without a crash or a sanitizer report; what reads must write, read back to the same model and
// write again to the same bytes.

#include "RichDocument.h"
#include "Rtf.h"
#include "RtfTestKit.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The input being read and what was written of it, shown with a finding (the replay driver
// keeps no crash file).
std::string_view gInput;
std::string gWritten;

[[noreturn]] void Finding(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "%s\n--- input\n", what);
    std::fwrite(gInput.data(), 1, gInput.size(), stderr);
    std::fprintf(stderr, "\n--- written\n%s\n--- first\n", gWritten.c_str());
    std::fwrite(first.data(), 1, first.size(), stderr);
    std::fprintf(stderr, "\n--- second\n");
    std::fwrite(second.data(), 1, second.size(), stderr);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QGuiApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "fuzz_rtfreader";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    gInput = bytes;
    TRichDocument doc;
    if (ReadRtf(bytes, doc) == TRtfReadResult::NotRtf) return 0;
    const std::string written = WriteRtf(doc);
    gWritten = written;
    TRichDocument back;
    if (ReadRtf(written, back) != TRtfReadResult::Ok) Finding("what we wrote does not read", written, "");
    if (rtftest::Text(back.Body()) != rtftest::Text(doc.Body()))
        Finding("the text changed", rtftest::Text(doc.Body()), rtftest::Text(back.Body()));
    if (const std::string again = WriteRtf(back); again != written)
        Finding("the bytes changed", written, again);
    return 0;
}
