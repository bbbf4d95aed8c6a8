/*
 * Gives tests their files, locales, shell output, byte views and message box answers. Folders are
 * built on TRX_ROOT, and missing preconditions throw, except a missing locale, which is recorded
 * as a test failure. The locale and the message box hook are state of the whole process, so a test
 * that changes them must put them back: ResetLocale does it for the one, the recorder's destructor
 * for the other.
 */
#include "TestUtils.h"

#include "VXMessageBox.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testutils {

std::string SandboxDir() {
    const char* root = std::getenv("TRX_ROOT");
    if (!root || !*root) throw std::runtime_error("TRX_ROOT is not set; run the tests through CTest");
    return root;
}

std::string MakeTempDir(const std::string& name) {
    const fs::path p = fs::path(SandboxDir()) / "work" / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    // An empty file sets the failbit of s here, which does not matter: str() still gives an empty
    // string.
    s << f.rdbuf();
    return s.str();
}

bool UseCzechLocale() {
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    // A missing locale leaves the C library's as it was, but Qt's default is already Czech by now,
    // so ResetLocale is due after false too.
    if (std::setlocale(LC_ALL, "cs_CZ.UTF-8")) return true;
    ADD_FAILURE() << "The C library has no locale cs_CZ.UTF-8, so this test cannot see what a Czech "
                     "desktop does to number texts. scripts/setup.sh generates it (locale-gen); "
                     "`locale -a` must list cs_CZ.utf8.";
    return false;
}

void ResetLocale() {
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "");
}

std::string RequestedLocale() {
    // A variable set to nothing counts as unset: LC_ALL="" with LANG=cs_CZ.UTF-8 gives
    // cs_CZ.UTF-8.
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}

// The shell runs it, so pipes and redirections work. Only standard output is returned, and the
// exit status is dropped.
std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) throw std::runtime_error("cannot run " + command);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    ::pclose(p);
    return out;
}

std::string Hex(const void* data, size_t size) {
    std::string out;
    const auto* b = static_cast<const unsigned char*>(data);
    // Room for a space, two digits and the closing zero.
    char tmp[4];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(tmp, sizeof tmp, i ? " %02X" : "%02X", b[i]);
        out += tmp;
    }
    return out;
}

std::string Hex(const std::string& bytes) {
    return Hex(bytes.data(), bytes.size());
}

std::string Bytes(const TMemoryStream& m) {
    return std::string(reinterpret_cast<const char*>(m.Memory()), m.Bytes().size());
}

TMemoryStream StreamOf(const std::string& bytes) {
    TMemoryStream m;
    m.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    m.SetPosition(0);
    return m;
}

MessageBoxRecorder::MessageBoxRecorder(int answer) {
    // The hook holds this recorder's address and must not outlive it. The destructor sets no hook
    // rather than an earlier one, so recorders do not nest.
    SetMessageBoxHook([this, answer](const TVXString& text, const TVXString& title, uint32_t flags) {
        shown_.push_back({VXToUtf8(text), VXToUtf8(title), flags});
        return answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    SetMessageBoxHook(nullptr);
}

} // namespace testutils
