/*
 * Lets one instance per user, program path and state root run, and passes file paths to it from
 * later ones. A file lock decides who is first; that instance makes a small shared memory block
 * and listens on a local socket. A later instance reads the window number from the block, then
 * sends its requests over the socket, where Dispatch puts the path into the block and runs the
 * callbacks. All functions work on the one Guard in State(), so FindRunningInstance must run
 * before a path is passed or read.
 */
#include "InstanceGuard.h"

#include "Cp1250.h"
#include "PlatformFolders.h"
#include "SHA1.h"
#include "VXException.h"
#include "VXFiles.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kBlockSize = 260;
// Bytes 0 to 3 hold the window number and the path starts at 4. A path of 255 bytes ends at offset
// 258, which leaves byte 259 for the terminating zero: 4 + 255 + 1 = 260.
constexpr size_t kPathOffset = 4;
constexpr size_t kPathMax = 255;
constexpr const char* kPrefix = "VEXOR_TAMVARONIX_APPINSTANCES_MF_";
constexpr char kRaise = 'R';
constexpr char kOpen = 'O';

std::string HexDigest(const std::string& text, size_t digits) {
    CSHA1 sha;
    sha.Update(reinterpret_cast<const unsigned char*>(text.data()), static_cast<uint32_t>(text.size()));
    sha.Final();
    char out[80] = {0};
    sha.ReportHash(out, 2);
    return std::string(out).substr(0, digits);
}

struct Guard {
    std::string name;       // the block's name
    std::string socketPath; // the first instance's socket
    // The lock lasts as long as this descriptor is open, so the kernel drops it even when the
    // process is killed.
    int lockFd = -1;        // held by the first instance
    int blockFd = -1;
    unsigned char* view = nullptr;
    bool shared = false; // the view is the named block, made or checked as this user's
    bool first = false;
    std::unique_ptr<QLocalServer> server;
    TVXString handed; // what PostOpenFileMessage sends
    TInstanceRequests requests;
};

Guard& State() {
    static Guard guard;
    return guard;
}

[[noreturn]] void RaiseErrno(int error) {
    throw EVXException(SystemErrorText(SystemErrorFromErrno(error)));
}

// The kernel supplies the peer's user id, so the sender cannot choose it. A failed lookup counts
// as a mismatch.
bool SamePeerUser(QLocalSocket* socket) {
    ucred cred{};
    socklen_t len = sizeof cred;
    const int fd = static_cast<int>(socket->socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
}

// The first byte selects the action and the rest is the path. A raise is exactly one byte, an open
// at most 256; other requests are ignored.
void Dispatch(const QByteArray& request) {
    Guard& g = State();
    if (request.isEmpty()) return;
    if (request[0] == kRaise && request.size() == 1) {
        if (g.requests.Raise) g.requests.Raise();
    } else if (request[0] == kOpen && request.size() <= static_cast<qsizetype>(1 + kPathMax)) {
        if (!g.view) return;
        // The block holds exactly what this request carried, whatever a later instance wrote.
        std::memset(g.view + kPathOffset, 0, kBlockSize - kPathOffset);
        std::memcpy(g.view + kPathOffset, request.constData() + 1, static_cast<size_t>(request.size() - 1));
        // An embedded zero would cut the path short and name another file, so the callback is not
        // run.
        if (std::memchr(g.view + kPathOffset, 0, static_cast<size_t>(request.size() - 1)) != nullptr) return;
        if (g.requests.OpenPassedFile) g.requests.OpenPassedFile();
    }
}

void Listen() {
    Guard& g = State();
    // A socket file left by a killed instance would make listen fail. Only the lock holder gets
    // here, so no running instance loses its socket.
    QLocalServer::removeServer(QString::fromStdString(g.socketPath));
    g.server = std::make_unique<QLocalServer>();
    g.server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!g.server->listen(QString::fromStdString(g.socketPath))) {
        // Without the socket the program still runs; later instances then only start their own.
        g.server.reset();
        return;
    }
    QObject::connect(g.server.get(), &QLocalServer::newConnection, [] {
        Guard& st = State();
        while (QLocalSocket* socket = st.server->nextPendingConnection()) {
            if (!SamePeerUser(socket)) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            auto buffer = std::make_shared<QByteArray>();
            // Data may arrive in pieces, so both handlers share one buffer. Beyond 257 bytes the
            // connection is dropped, and Dispatch then refuses the request by its size.
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
                buffer->append(socket->readAll());
                if (buffer->size() > static_cast<qsizetype>(1 + kPathMax + 1)) socket->abort();
            });
            // The request carries no length; the sender's disconnect marks its end.
            QObject::connect(socket, &QLocalSocket::disconnected, socket, [socket, buffer] {
                buffer->append(socket->readAll());
                socket->deleteLater();
                Dispatch(*buffer);
            });
        }
    });
}

// Missing means only that the name does not exist yet, which is worth waiting for. Foreign also
// covers other failures to open or map.
enum class Mapped { Ours, Missing, Foreign };

// Maps the named block when it is this user's. A block of another user (who may have made the name
// first) is never written nor removed; the instance socket in the private run folder, which
// checks its peer, then carries everything.
Mapped MapBlock(int flags) {
    Guard& g = State();
    const std::string shmName = "/" + g.name;
    const int fd = ::shm_open(shmName.c_str(), flags, 0600);
    if (fd < 0) return errno == ENOENT ? Mapped::Missing : Mapped::Foreign;
    struct stat st {};
    // The owner is checked before ftruncate, so another user's block is not even resized.
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Mapped::Foreign;
    }
    bool ok = !(flags & O_CREAT) || ::ftruncate(fd, kBlockSize) == 0;
    // Touching a mapping past the end of its object raises SIGBUS, so a block that is too short is
    // refused.
    ok = ok && ::fstat(fd, &st) == 0 && st.st_size >= static_cast<off_t>(kBlockSize);
    void* view = ok ? ::mmap(nullptr, kBlockSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    if (view == MAP_FAILED) {
        ::close(fd);
        return Mapped::Foreign;
    }
    g.blockFd = fd;
    g.view = static_cast<unsigned char*>(view);
    g.shared = true;
    return Mapped::Ours;
}

// The block of this process alone, in place of a named one that cannot be had.
void MapPrivateBlock() {
    Guard& g = State();
    void* view = ::mmap(nullptr, kBlockSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (view == MAP_FAILED) RaiseErrno(errno);
    g.view = static_cast<unsigned char*>(view);
    // Keeps ReleaseInstanceGuard from unlinking a name this process did not map.
    g.shared = false;
}

// What an instance of this user that was killed left behind; another user's block stays.
void RemoveOwnStaleBlock() {
    const std::string shmName = "/" + State().name;
    const int fd = ::shm_open(shmName.c_str(), O_RDONLY, 0);
    if (fd < 0) return;
    struct stat st {};
    // A leftover name would make the O_EXCL creation that follows fail.
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid()) ::shm_unlink(shmName.c_str());
    ::close(fd);
}

// One request to the first instance; false when it cannot be reached.
bool Send(const QByteArray& request) {
    // Each of the 50 rounds waits up to 200 ms and then pauses 100 ms, about 15 seconds at worst.
    // True means the request was sent over a connection, not that it was acted on.
    QLocalSocket socket;
    const QString path = QString::fromStdString(State().socketPath);
    // The first instance may still be setting up its socket.
    for (int attempt = 0; attempt < 50; ++attempt) {
        socket.connectToServer(path);
        if (socket.waitForConnected(200)) break;
        socket.abort();
        ::usleep(100 * 1000);
    }
    if (socket.state() != QLocalSocket::ConnectedState) return false;
    socket.write(request);
    socket.flush();
    socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(2000);
    return true;
}

} // namespace

void SetInstanceRequests(TInstanceRequests requests) {
    State().requests = std::move(requests);
}

// For example, /opt/x/app with uid 1000 and no state root gives the prefix followed by
// .opt.x.app@u1000. Slashes must go because the name becomes a single shared memory name.
std::string InstanceGuardName(const std::string& exePath, const std::string& stateRoot, uint32_t uid) {
    std::string path = exePath;
    std::replace(path.begin(), path.end(), '/', '.');
    std::replace(path.begin(), path.end(), '\\', '.');
    std::string name = kPrefix + path + "@u" + std::to_string(uid);
    if (!stateRoot.empty()) name += "@" + HexDigest(stateRoot, 16);
    // The digest is taken over the full name, so user and state root still tell long names apart.
    if (name.size() > NAME_MAX - 1) name = kPrefix + HexDigest(name, 40);
    return name;
}

// Returns 0 when this process is the first instance, otherwise the running one's window number, or
// 1 when that is unknown.
uint32_t FindRunningInstance(uint32_t ownWindow) {
    Guard& g = State();
    // A lock still held from an earlier call would make this process look like a second instance.
    ReleaseInstanceGuard();
    g.name = InstanceGuardName(platform::ExePath(), platform::StateRoot(), ::geteuid());
    const std::string run = platform::RunDir();
    if (run.empty()) RaiseErrno(ENOENT);
    // Socket paths have a low length limit, so a short digest stands in for the name.
    const std::string base = run + "/tamvaronix-" + HexDigest(g.name, 16);
    g.socketPath = base + ".sock";

    // Without O_CLOEXEC a started program would inherit the descriptor and keep the lock after
    // this process ends.
    g.lockFd = ::open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (g.lockFd < 0) RaiseErrno(errno);
    if (::flock(g.lockFd, LOCK_EX | LOCK_NB) == 0) {
        g.first = true;
        RemoveOwnStaleBlock();
        if (MapBlock(O_RDWR | O_CREAT | O_EXCL) != Mapped::Ours) MapPrivateBlock();
        std::memset(g.view, 0, kBlockSize);
        std::memcpy(g.view, &ownWindow, sizeof ownWindow);
        // Listening comes last, so a request finds the block already mapped.
        Listen();
        return 0;
    }
    // Only EWOULDBLOCK means that another instance holds the lock.
    if (errno != EWOULDBLOCK) RaiseErrno(errno);
    ::close(g.lockFd);
    g.lockFd = -1;

    uint32_t window = 0;
    // The running instance may be between taking its lock and making its block.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const Mapped mapped = MapBlock(O_RDWR);
        if (mapped != Mapped::Missing) break;
        ::usleep(100 * 1000);
    }
    if (g.view)
        std::memcpy(&window, g.view, sizeof window);
    else
        MapPrivateBlock();
    Send(QByteArray(1, kRaise));
    return window != 0 ? window : 1;
}

// The limit counts cp1250 bytes, one per character, so a path longer than 255 bytes in UTF-8 can
// still fit.
TVXString HandoverPath(const std::string& commandLine) {
    const std::string cp1250 = Utf8ToCp1250(commandLine);
    // A character that cp1250 lacks would reach the running instance as another path.
    if (Cp1250ToUtf8(cp1250) != commandLine)
        throw EVXException("Cestu k souboru nelze předat běžícímu programu, obsahuje znaky, které nelze "
                           "zapsat v kódové stránce 1250:\r\n"_vx +
                           TVXString(cp1250.c_str()));
    const TVXString path(cp1250.c_str());
    if (cp1250.size() > kPathMax)
        throw EVXException("Cestu k souboru nelze předat běžícímu programu, je delší než 255 znaků:\r\n"_vx +
                           path);
    return path;
}

void PassFileToRunningInstance(const TVXString& path) {
    Guard& g = State();
    const char* text = path.c_str() ? path.c_str() : "";
    const size_t length = std::strlen(text);
    if (length > kPathMax)
        throw EVXException("Cestu k souboru nelze předat běžícímu programu, je delší než 255 znaků:\r\n"_vx +
                           path);
    // Kept even without a block, because PostOpenFileMessage sends this copy.
    g.handed = path;
    if (!g.view) return;
    std::memset(g.view + kPathOffset, 0, kBlockSize - kPathOffset);
    std::memcpy(g.view + kPathOffset, text, length);
}

// Call PassFileToRunningInstance first; otherwise the path sent is empty or the previous one.
void PostOpenFileMessage() {
    Guard& g = State();
    QByteArray request(1, kOpen);
    const char* text = g.handed.c_str() ? g.handed.c_str() : "";
    request.append(text, static_cast<qsizetype>(std::strlen(text)));
    Send(request);
}

// The pointer leads into the block: the next open request overwrites the text, and
// ReleaseInstanceGuard invalidates it.
const char* GetPassedFileName() {
    Guard& g = State();
    if (!g.view) return "";
    // Other processes can write to a shared block, so the end is forced here.
    g.view[kBlockSize - 1] = 0;
    return reinterpret_cast<const char*>(g.view + kPathOffset);
}

// Can be called repeatedly. The server goes before the view so no request meets an unmapped block,
// and the lock goes last so the unlink cannot hit a block made by the next first instance.
void ReleaseInstanceGuard() {
    Guard& g = State();
    g.server.reset();
    if (g.view) ::munmap(g.view, kBlockSize);
    g.view = nullptr;
    if (g.blockFd >= 0) ::close(g.blockFd);
    g.blockFd = -1;
    // A later instance maps the same block but must leave its name in place for the running one.
    if (g.first && g.shared) ::shm_unlink(("/" + g.name).c_str());
    g.first = false;
    g.shared = false;
    if (g.lockFd >= 0) ::close(g.lockFd);
    g.lockFd = -1;
}
