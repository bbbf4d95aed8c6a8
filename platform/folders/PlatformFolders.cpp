/*
 * Turns environment variables, the password database and user-dirs.dirs into folder paths, with an
 * empty string standing for failure. RunDir, SpecialFolderPath, TempDir and ConfigDir ask
 * StateRoot first; a non-empty root settles the answer, and a failure below it is returned, not
 * replaced by one of the user's folders. Without a root, user paths come from the XDG variables or
 * HomeDir. Folders are made in two ways: MakePath accepts a folder that already exists, while
 * EnsurePrivateDir insists on its owner and mode. Nothing is cached, so a changed environment
 * shows at the next call.
 */
#include "PlatformFolders.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

constexpr const char* kAllUsersRoot = "/var/lib/tamvaronix";
constexpr const char* kSubfolder = "tamvaronix";

// Unset and empty variables look alike to callers. The null check is needed because a std::string
// must not be built from a null pointer.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// XDG variables holding a relative path are to be ignored.
std::string AbsoluteEnv(const char* name) {
    std::string v = Env(name);
    return !v.empty() && v[0] == '/' ? v : std::string();
}

// Stops at one character so that the root folder "/" survives; "/home/u//" becomes "/home/u". An
// empty string stays empty.
void StripTrailingSlashes(std::string& p) {
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
}

std::string HomeDir() {
    std::string home = AbsoluteEnv("HOME");
    if (home.empty()) {
        // pw_dir points into this buffer, so it is copied into home before the buffer goes. An
        // entry too large for it makes getpwuid_r fail, and home stays empty.
        std::vector<char> buf(16384);
        passwd pw{};
        passwd* found = nullptr;
        if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
            found->pw_dir[0] == '/')
            home = found->pw_dir;
    }
    StripTrailingSlashes(home);
    return home;
}

bool IsDir(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates the folder and any missing parents; true when it is a folder afterwards.
bool MakePath(const std::string& path, mode_t mode) {
    if (path.empty()) return false;
    if (IsDir(path)) return true;
    // Starting at 1 skips the leading slash: "/a/b/c" makes "/a", then "/a/b", and the last part
    // after the loop. EEXIST is accepted since another process may create a part meanwhile; as a
    // plain file gives EEXIST too, the closing IsDir decides.
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        const std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
    }
    if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) return false;
    return IsDir(path);
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs: "$HOME/..." or an absolute path, in double quotes.
std::string UserDirsDocuments() {
    const std::string config = ConfigHome();
    if (config.empty()) return std::string();
    std::ifstream f(config + "/user-dirs.dirs");
    std::string line;
    std::string result;
    while (std::getline(f, line)) {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line.compare(i, key.size(), key) != 0) continue;
        i += key.size();
        if (i >= line.size() || line[i] != '"') continue;
        std::string value;
        bool closed = false;
        for (++i; i < line.size(); ++i) {
            // A backslash takes the next character literally, so an escaped quote does not end the
            // value.
            if (line[i] == '\\' && i + 1 < line.size())
                value += line[++i];
            else if (line[i] == '"') {
                closed = true;
                break;
            } else
                value += line[i];
        }
        if (!closed) continue;
        // $HOME counts only as a whole first component: "$HOME/Docs" is expanded, while
        // "$HOMEX/Docs" stays as it is and is dropped below for not starting with a slash.
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
            const std::string home = HomeDir();
            if (home.empty()) continue;
            value = home + value.substr(5);
        }
        if (value.empty() || value[0] != '/') continue;
        StripTrailingSlashes(value);
        result = value; // the last assignment wins, as in a shell
    }
    return result;
}

std::string UserFolder(SpecialFolder folder) {
    std::string path;
    if (folder == SpecialFolder::AppData) {
        path = AbsoluteEnv("XDG_DATA_HOME");
        if (path.empty()) {
            const std::string home = HomeDir();
            if (!home.empty()) path = home + "/.local/share";
        }
        StripTrailingSlashes(path);
        // Without a home the path is still empty here, and MakePath refuses that. The mode applies
        // to folders it creates; existing ones keep theirs.
        return MakePath(path, 0700) ? path : std::string();
    }
    path = UserDirsDocuments();
    if (path.empty()) {
        const std::string home = HomeDir();
        if (!home.empty()) path = home + "/Documents";
    }
    return MakePath(path, 0755) ? path : std::string();
}

} // namespace

std::string ExePath() {
    char buf[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    return std::string(buf, static_cast<size_t>(n));
}

std::string ConfigHome() {
    std::string c = AbsoluteEnv("XDG_CONFIG_HOME");
    if (c.empty()) {
        const std::string home = HomeDir();
        if (!home.empty()) c = home + "/.config";
    }
    StripTrailingSlashes(c);
    return c;
}

std::string StateRoot() {
    std::string root = Env("TRX_ROOT");
    if (root.empty()) return root;
    // A relative root is joined to the working directory at each call: "t/" in /work gives
    // "/work/t", and a chdir between calls would move everything below it.
    if (root[0] != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd)) return std::string();
        root = std::string(cwd) + "/" + root;
    }
    StripTrailingSlashes(root);
    return root;
}

std::string RunDir() {
    const std::string root = StateRoot();
    if (!root.empty()) return EnsurePrivateDir(root + "/run") ? root + "/run" : std::string();
    std::string runtime = AbsoluteEnv("XDG_RUNTIME_DIR");
    StripTrailingSlashes(runtime);
    // The runtime folder is returned itself, without the program's subfolder; TempDir adds one.
    if (!runtime.empty() && IsDir(runtime)) return runtime;
    return TempDir();
}

// These names become path components, so changing one moves the folder and loses sight of what the
// old one holds.
const char* SpecialFolderName(SpecialFolder folder) {
    switch (folder) {
    case SpecialFolder::AppData:
        return "appdata";
    case SpecialFolder::CommonAppData:
        return "common_appdata";
    case SpecialFolder::Documents:
        return "documents";
    case SpecialFolder::CommonDocuments:
        return "common_documents";
    case SpecialFolder::CommonProgramFiles:
        return "common_program_files";
    }
    return "";
}

std::string SpecialFolderPath(SpecialFolder folder) {
    const std::string root = StateRoot();
    if (!root.empty()) {
        const std::string path = root + "/folders/" + SpecialFolderName(folder);
        // Below the root the common folders are created as well, unlike the installed ones further
        // down.
        return MakePath(path, 0755) ? path : std::string();
    }
    switch (folder) {
    case SpecialFolder::AppData:
    case SpecialFolder::Documents:
        return UserFolder(folder);
    case SpecialFolder::CommonAppData:
    case SpecialFolder::CommonDocuments:
    case SpecialFolder::CommonProgramFiles: {
        // Made by the install step with the permissions it chooses; never created here.
        const std::string path = std::string(kAllUsersRoot) + "/" + SpecialFolderName(folder);
        return IsDir(path) ? path : std::string();
    }
    }
    return std::string();
}

bool EnsurePrivateDir(const std::string& path) {
    if (path.empty() || path[0] != '/') return false;
    const size_t slash = path.find_last_of('/');
    // Parents are only required to exist; owner and mode are checked on the last component alone.
    // For "/x" the slash is at 0 and there is no parent to make.
    if (slash > 0 && !MakePath(path.substr(0, slash), 0700)) return false;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    // Checked through the opened folder itself, so that a swap after the check changes nothing.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // O_NOFOLLOW has already made the open fail on a symbolic link. The owner is compared before
    // the mode is touched, so another user's folder is refused and left unchanged.
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    if (ok && (st.st_mode & 07777) != 0700) ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

std::string TempDir() {
    const std::string root = StateRoot();
    if (!root.empty()) {
        const std::string path = root + "/tmp";
        return EnsurePrivateDir(path) ? path : std::string();
    }
    std::string runtime = AbsoluteEnv("XDG_RUNTIME_DIR");
    StripTrailingSlashes(runtime);
    if (!runtime.empty() && IsDir(runtime)) {
        const std::string path = runtime + "/" + kSubfolder;
        // A runtime folder that cannot be made private is no final failure here: the search goes
        // on to the cache folder, whose result is final.
        if (EnsurePrivateDir(path)) return path;
    }
    std::string cache = AbsoluteEnv("XDG_CACHE_HOME");
    if (cache.empty()) {
        const std::string home = HomeDir();
        if (!home.empty()) cache = home + "/.cache";
    }
    StripTrailingSlashes(cache);
    if (cache.empty()) return std::string();
    const std::string path = cache + "/" + kSubfolder;
    return EnsurePrivateDir(path) ? path : std::string();
}

std::string ConfigDir() {
    const std::string root = StateRoot();
    std::string path;
    if (!root.empty())
        path = root + "/config";
    else {
        const std::string config = ConfigHome();
        if (config.empty()) return std::string();
        path = config + "/" + kSubfolder;
    }
    // Both branches end in the same check, so an existing configuration folder with mode 0755 is
    // narrowed to 0700 on the way.
    return EnsurePrivateDir(path) ? path : std::string();
}

} // namespace platform
