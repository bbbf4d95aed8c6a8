// TRXLoader: opens appraisal files in the installed edition of the main program that serves their
// methodology. It shows nothing, asks nothing, does not wait for what it starts and always ends
// with exit code 0.
//
// The methodology identifier stands at the start of the file: one version byte, a 32-bit
// little-endian length N and N bytes. A first byte 'P' marks a file of the older program TAM3000.

#include "Editions.h"
#include "FileHeader.h"
#include "Registry.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using trx_loader::kEditionsKey;

constexpr const char* kLegacyKey = "Software\\Kyv\\";
constexpr const char* kMainProgram = "Tamvaronix";
constexpr const char* kLegacyProgram = "TAM3000RT";

// Ends the whole run: the file could not be read as far as its header needs.
struct TAbortRun {};

bool ReadKeyInstallDir(const std::string& keyPath, std::string& folder) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    uint32_t type = 0, size = 0;
    bool ok = false;
    if (RegQueryValueEx(key, "DefaultInstallDir", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        std::vector<uint8_t> data(size + 1, 0);
        if (RegQueryValueEx(key, "DefaultInstallDir", nullptr, &type, data.data(), &size) == ERROR_SUCCESS) {
            folder.assign(reinterpret_cast<const char*>(data.data()), size);
            folder.resize(std::strlen(folder.c_str()));
            ok = true;
        }
    }
    RegCloseKey(key);
    return ok;
}

bool ReadInstallDir(const std::string& edition, std::string& folder) {
    return ReadKeyInstallDir(kEditionsKey + edition, folder);
}

bool ReadLegacyInstallDir(const std::string& edition, std::string& folder) {
    return ReadKeyInstallDir(kLegacyKey + edition, folder);
}

// Starts folder/program with the path as its one argument, without a shell and without waiting.
// An empty or relative folder is not used: the program would be looked for in the working folder.
void StartProgram(std::string folder, const char* program, const std::string& path) {
    if (folder.empty() || folder[0] != '/') return;
    if (folder.back() != '/') folder += '/';
    const std::string file = folder + program;
    std::vector<char> arg0(file.begin(), file.end()), arg1(path.begin(), path.end());
    arg0.push_back('\0');
    arg1.push_back('\0');
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    posix_spawn(&pid, file.c_str(), nullptr, nullptr, argv, environ);
}

class TFile {
public:
    explicit TFile(int fd) : fd_(fd) {}
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;
    ~TFile() { Close(); }
    int fd() const { return fd_; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

void OpenFileInEdition(const std::string& path) {
    // Only a regular file counts as existing; a folder, a device or a pipe is skipped.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;

    TFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (file.fd() < 0) throw TAbortRun{};
    const trx_loader::TFileHeader header = trx_loader::ReadFileHeader(file.fd());
    file.Close();
    std::string folder;
    switch (header.kind) {
    case trx_loader::THeaderKind::Unreadable:
        throw TAbortRun{};
    case trx_loader::THeaderKind::Legacy:
        if (ReadLegacyInstallDir("TAM3000", folder)) StartProgram(folder, kLegacyProgram, path);
        return;
    case trx_loader::THeaderKind::NoIdentifier:
        return;
    case trx_loader::THeaderKind::Identifier:
        break;
    }
    const char* edition = trx_loader::EditionOf(header.identifier);
    if (!edition || !ReadInstallDir(edition, folder)) return;
    StartProgram(folder, kMainProgram, path);
}

void OpenFilesInEdition(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        OpenFileInEdition(argv[i]);
}

} // namespace

int main(int argc, char** argv) {
    try {
        OpenFilesInEdition(argc, argv);
    } catch (const TAbortRun&) {
    } catch (const std::exception&) {
    }
    return 0;
}
