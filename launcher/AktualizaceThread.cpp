/*
 * Talks to the update server on a worker thread, either to check for an update or to download one.
 * Each request opens its own connection, and short answers gather in Reply; the length read from a
 * HEAD answer then bounds the program's download. The kAkt codes travel up to ExecuteCheck or
 * ExecuteDownload, which turn them into screens on the window's thread through Synchronize.
 * Stopping is cooperative: the socket loops look at the interruption flag after each wait, and a
 * stop takes precedence over other results.
 */
#include "AktualizaceThread.h"

#include "LauncherSupport.h"
#include "StartFMainWindow.h"
#include "UpdateSupport.h"
#include "VXWinControl.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Only a marker: it may be cleared while its worker is still winding down. Atomic, because workers
// clear it from their own threads.
std::atomic<TAktualizaceThread*> gRunning{nullptr};
std::mutex gLiveLock;
// Holds each worker from its constructor to the end of run(), marker or not; StopAll waits on this
// list. Guarded by gLiveLock.
std::vector<TAktualizaceThread*> gLive;

// Blocking socket calls wait in slices of this length, so that a stop request ends them soon.
constexpr int kSliceMs = 100;
// Checked before a request is sent; a longer one fails with kAktSend.
constexpr size_t kRequestMax = 1024;

QString Cz(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The files of earlier downloads, with the part files ("<name>.XXXXXX") that a launcher killed
// during a download left behind; only one download runs at a time.
void RemoveEarlierDownloads(const std::string& dir) {
    namespace fs = std::filesystem;
    // A part file's name is 7 characters longer than the final one, a dot and the six that
    // mkostemp fills in: "Update.info" has 11, "Update.info.Ab12Cd" 18.
    const std::string names[] = {kUpdateInfoName, kUpdateProgramName,
                                 std::string(kUpdateProgramName) + kSignatureSuffix};
    std::error_code error;
    // The paths are gathered first and removed afterwards, so the directory does not change while
    // it is being read.
    std::vector<fs::path> old;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const std::string file = it->path().filename().string();
        for (const std::string& name : names)
            if (file == name ||
                (file.size() == name.size() + 7 && file.compare(0, name.size() + 1, name + ".") == 0))
                old.push_back(it->path());
    }
    for (const fs::path& path : old)
        fs::remove(path, error);
}

} // namespace

TAktualizaceThread::TAktualizaceThread(bool createSuspended, int32_t mode, TStartFMainWindow* window)
    : Mode(mode), window_(window) {
    server_ = ReadProductSetting("UpdateServer");
    publicKey_ = ReadUpdatePublicKeyPath();
    dataDir_ = ProgramDataDir();
    if (window) {
        installed_ = window->InstalledVersion;
        ProgramLimit = window->UpdateDownloadLimit;
    }
    {
        // Entered here and not in run(), so that StopAll also waits for a worker whose thread has
        // not got going yet. A worker made suspended must be started in time, since only run()
        // takes it off the list.
        std::lock_guard lock(gLiveLock);
        gLive.push_back(this);
    }
    // The object belongs to the thread that made it, so its deletion needs that thread's event
    // loop; nobody else may delete it.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    if (!createSuspended) start();
}

TAktualizaceThread::~TAktualizaceThread() {
    CloseSocket();
}

TAktualizaceThread* TAktualizaceThread::Running() {
    return gRunning.load();
}

void TAktualizaceThread::SetRunning(TAktualizaceThread* worker) {
    gRunning.store(worker);
}

TAktualizaceThread* TAktualizaceThread::TakeRunning() {
    // Reads and clears in one step, so two callers cannot both take the same worker.
    return gRunning.exchange(nullptr);
}

int TAktualizaceThread::LiveCount() {
    std::lock_guard lock(gLiveLock);
    return static_cast<int>(gLive.size());
}

void TAktualizaceThread::StopAll(const std::function<void()>& pump) {
    {
        // The lock is released before the waiting below, because run() needs it to take its worker
        // off the list.
        std::lock_guard lock(gLiveLock);
        for (TAktualizaceThread* worker : gLive)
            worker->requestInterruption();
    }
    while (LiveCount() > 0) {
        // A worker inside Synchronize stays blocked until the window's thread has served its call.
        // Without the pump both sides would wait for each other.
        if (pump) pump();
        QThread::msleep(10);
    }
    // The workers' own deletion, queued when they finished.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::string TAktualizaceThread::InfoUrl() const {
    return UpdateFileUrl(server_, installed_, kUpdateInfoName);
}

std::string TAktualizaceThread::ProgramUrl() const {
    return UpdateFileUrl(server_, installed_, kUpdateProgramName);
}

void TAktualizaceThread::CloseSocket() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
}

uint8_t TAktualizaceThread::Connect() {
    // Every connection empties Reply, so whatever is needed from an earlier answer must be taken
    // out before the next request.
    Reply.clear();
    CloseSocket();
    if (Stopped()) return kAktStopped;
    addrinfo* found = LookUpServer(server_);
    // A stop that came during the lookup wins over its result, but the addresses still have to be
    // freed.
    if (Stopped()) {
        if (found) ::freeaddrinfo(found);
        return kAktStopped;
    }
    if (!found) return kAktNoHost;
    // Non-blocking, so that connect returns at once with EINPROGRESS and the wait can be cut into
    // slices. Only the first address found is tried.
    socket_ = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
    if (socket_ < 0) {
        ::freeaddrinfo(found);
        return kAktNoSocket;
    }
    int connected = ::connect(socket_, found->ai_addr, found->ai_addrlen);
    ::freeaddrinfo(found);
    if (connected != 0 && errno == EINPROGRESS) {
        for (;;) {
            if (Stopped()) {
                CloseSocket();
                return kAktStopped;
            }
            pollfd p{socket_, POLLOUT, 0};
            const int r = ::poll(&p, 1, kSliceMs);
            if (r < 0 && errno != EINTR) break;
            // The socket becomes writable when the attempt has failed as well as when it has
            // succeeded; only SO_ERROR tells which.
            if (r > 0) {
                int error = 0;
                socklen_t length = sizeof error;
                ::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length);
                connected = error == 0 ? 0 : -1;
                break;
            }
        }
    }
    if (Stopped()) {
        CloseSocket();
        return kAktStopped;
    }
    if (connected != 0) {
        CloseSocket();
        return kAktConnect;
    }
    return kAktOk;
}

bool TAktualizaceThread::SendAll(const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        if (Stopped()) return false;
        pollfd p{socket_, POLLOUT, 0};
        const int r = ::poll(&p, 1, kSliceMs);
        if (r < 0 && errno != EINTR) return false;
        if (r <= 0) continue;
        // send may take only part of the text, so sent moves on by what it took. MSG_NOSIGNAL
        // turns a connection closed by the server into an error instead of a SIGPIPE that would
        // end the launcher.
        const ssize_t n = ::send(socket_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

long TAktualizaceThread::ReceiveSome(char* buffer, size_t size) {
    for (;;) {
        if (Stopped()) return -2;
        pollfd p{socket_, POLLIN, 0};
        const int r = ::poll(&p, 1, kSliceMs);
        if (r < 0 && errno != EINTR) return -1;
        if (r <= 0) continue;
        const ssize_t n = ::recv(socket_, buffer, size, 0);
        if (n < 0) {
            // Data that poll announced may still not be there; the loop then simply waits again.
            if (errno == EAGAIN || errno == EINTR) continue;
            return -1;
        }
        return static_cast<long>(n);
    }
}

uint8_t TAktualizaceThread::Request(const std::string& text) {
    const uint8_t connected = Connect();
    if (connected != kAktOk) return connected;
    if (text.size() > kRequestMax || !SendAll(text)) {
        CloseSocket();
        return Stopped() ? kAktStopped : kAktSend;
    }
    char chunk[1024];
    while (!Stopped()) {
        const long got = ReceiveSome(chunk, sizeof chunk);
        if (got == -2) break;
        // Tested before the append, so Reply never grows past the limit.
        if (got < 0 || Reply.size() + static_cast<size_t>(got) > kLauncherReplyLimit) {
            CloseSocket();
            return Stopped() ? kAktStopped : kAktReceive;
        }
        if (got == 0) break;
        Reply.append(chunk, static_cast<size_t>(got));
    }
    // A stop also ends here, with kAktOk and perhaps half an answer, so the callers ask Stopped()
    // before they use Reply.
    CloseSocket();
    return kAktOk;
}

uint8_t TAktualizaceThread::GetUpdateInfo() {
    // Without an HTTP version in the request the answer is expected as the bare file with no
    // headers, so the marker must stand at its very start.
    const uint8_t result = Request("GET " + InfoUrl() + "\n");
    if (result != kAktOk) return result;
    if (Reply.rfind(kUpdateInfoMarker, 0) != 0) return Stopped() ? kAktStopped : kAktNoUpdate;
    if (Stopped()) {
        Reply.clear();
        return kAktStopped;
    }
    return kAktOk;
}

uint8_t TAktualizaceThread::HeadUpdateProgram() {
    // HTTP/1.0 is named here because the headers are what is wanted. They stay in Reply for
    // ParseContentLength.
    const uint8_t result = Request("HEAD " + ProgramUrl() + " HTTP/1.0\n\n");
    if (Stopped()) {
        Reply.clear();
        return kAktStopped;
    }
    if (result != kAktOk) return result;
    return Reply.find("404 Object Not Found") != std::string::npos ? kAktNoUpdate : kAktOk;
}

int32_t TAktualizaceThread::ParseContentLength() {
    // To be called straight after HeadUpdateProgram, before another connection empties Reply.
    ContentLength = ParseContentLengthText(Reply);
    return ContentLength;
}

uint8_t TAktualizaceThread::DownloadToFile(const std::string& url, const std::string& path, size_t limit,
                                           std::string* keptPart) {
    // A length above the limit is refused before anything is asked or written.
    if (ContentLength > 0 && static_cast<uint64_t>(ContentLength) > limit)
        return Stopped() ? kAktStopped : kAktReceive;
    // mkostemp writes the chosen name back into part. The file lies in the same directory as path,
    // so the later rename stays within one file system and replaces path in one step.
    std::string part = path + ".XXXXXX";
    const int file = ::mkostemp(part.data(), O_CLOEXEC);
    if (file < 0) return Stopped() ? kAktStopped : kAktLocalFile;
    // The way out for failures while the file is open: it leaves neither socket nor part file
    // behind, and reports a stop in place of the error.
    auto fail = [&](uint8_t code) {
        CloseSocket();
        ::close(file);
        ::unlink(part.c_str());
        return Stopped() ? uint8_t(kAktStopped) : code;
    };
    const uint8_t connected = Connect();
    if (connected != kAktOk) return fail(connected);
    const std::string request = "GET " + url + "\n";
    if (request.size() > kRequestMax || !SendAll(request)) return fail(kAktSend);
    LastPercent = -1;
    int64_t received = 0;
    char chunk[1024];
    while (!Stopped()) {
        if (ContentLength > 0) {
            const int32_t percent = DownloadPercent(received, ContentLength);
            // Each callback blocks the worker until the window has drawn it, so it is called only
            // when the percentage changes and not for every chunk of 1 kB.
            if (percent != LastPercent) {
                LastPercent = percent;
                if (ProgressCallback) ProgressCallback(percent);
            }
        }
        const long got = ReceiveSome(chunk, sizeof chunk);
        if (got == -2) break;
        if (got < 0) return fail(kAktReceive);
        if (got == 0) break;
        received += got;
        // Checked before the write, so no surplus reaches the disk. With a length of 3000, chunks
        // of 1024, 1024 and 952 bytes pass, and one byte more fails with kAktReceive.
        if (static_cast<uint64_t>(received) > limit || (ContentLength > 0 && received > ContentLength))
            return fail(kAktReceive);
        if (::write(file, chunk, static_cast<size_t>(got)) != got) return fail(kAktLocalFile);
    }
    CloseSocket();
    if (Stopped()) {
        ::close(file);
        ::unlink(part.c_str());
        return kAktStopped;
    }
    // An answer shorter than its announced length was broken off.
    if (ContentLength > 0 && received != ContentLength) return fail(kAktReceive);
    // The data is forced to disk before the rename, so that the final name does not come to stand
    // for a half-written file.
    if (::fsync(file) != 0 || ::close(file) != 0) {
        ::unlink(part.c_str());
        return kAktLocalFile;
    }
    // The caller gets the finished file under its temporary name, to check it before it takes the
    // final one.
    if (keptPart) {
        *keptPart = part;
        return kAktOk;
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        ::unlink(part.c_str());
        return kAktLocalFile;
    }
    return kAktOk;
}

uint8_t TAktualizaceThread::DownloadFile(const std::string& url, const std::string& path, size_t limit,
                                         std::string* keptPart) {
    // Not marked as a screen, so progress is passed on even when a stop has just been requested.
    ProgressCallback = [this](int32_t percent) {
        Synchronize([percent](TStartFMainWindow* w) { w->ShowProgress(percent); }, false);
    };
    const uint8_t code = DownloadToFile(url, path, limit, keptPart);
    if (code == kAktOk) return code;
    if (code == kAktLocalFile)
        ShowError(Cz("Chyba při ukládání souboru z aktualizací na disk"), true);
    else if (code == kAktStopped)
        ShowError(Cz("Komunikace byla přerušena"), false);
    else
        ShowError(Cz("Chyba při komunikaci s internetovým serverem"), true);
    return code;
}

void TAktualizaceThread::ShowError(const QString& text, bool stopAfterwards) {
    // Sent with screen false: the message must appear although the worker may already be stopped,
    // which is the very case of the "přerušena" text.
    Synchronize(
        [text](TStartFMainWindow* w) {
            w->ErrorText = text;
            w->ShowError();
        },
        false);
    if (stopAfterwards) {
        TAktualizaceThread* self = this;
        // Clears the marker only if it still names this worker; one that another worker has taken
        // over stays.
        gRunning.compare_exchange_strong(self, nullptr);
        // Comes after the message, and from then on Synchronize drops this worker's screens.
        requestInterruption();
    }
}

void TAktualizaceThread::Synchronize(const std::function<void(TStartFMainWindow*)>& call, bool screen) {
    // The worker waits until the call has run, so callers may capture their locals by reference.
    // It must not be called on the application's own thread, which would then wait for itself.
    QMetaObject::invokeMethod(
        qApp,
        [this, &call, screen] {
            // Read on the window's thread, where the skip command stops the worker.
            if (!window_ || (screen && Stopped())) return;
            call(window_.data());
        },
        Qt::BlockingQueuedConnection);
}

void TAktualizaceThread::run() {
    Execute();
    // Taken off the list only after Execute has returned, so StopAll keeps pumping for as long as
    // the worker may still call the window.
    std::lock_guard lock(gLiveLock);
    std::erase(gLive, this);
}

void TAktualizaceThread::Finish() {
    TAktualizaceThread* self = this;
    gRunning.compare_exchange_strong(self, nullptr);
}

void TAktualizaceThread::Execute() {
    if (Mode == kWorkerDownload)
        ExecuteDownload();
    else
        ExecuteCheck();
    Finish();
}

void TAktualizaceThread::ExecuteCheck() {
    uint8_t code = GetUpdateInfo();
    if (code == kAktStopped) return;
    if (code == kAktNoUpdate) return Synchronize([](TStartFMainWindow* w) { w->ShowNoUpdate(); });
    // Whatever else failed, from the lookup to receiving, is shown as a missing connection; a stop
    // shows nothing.
    if (code != kAktOk) return Synchronize([](TStartFMainWindow* w) { w->ShowNoConnection(); });

    const std::vector<std::string> lines = SplitLines(Reply);
    // The marker alone names no update.
    if (lines.size() < 2) return Synchronize([](TStartFMainWindow* w) { w->ShowNoUpdate(); });
    TTamvaronixVersion found;
    ParseVersionText(found, TVXString(lines[1].c_str()));
    QStringList changes;
    for (size_t i = 3; i < lines.size(); ++i)
        changes << VXToQString(TVXString(lines[i].c_str()));

    // This replaces Reply, which is why the lines were copied out before; the size below comes
    // from the new answer.
    code = HeadUpdateProgram();
    if (code == kAktStopped) return;
    if (code != kAktOk) return Synchronize([](TStartFMainWindow* w) { w->ShowNoUpdate(); });
    const QString size = QString::fromStdString(FormatSizeKB(ParseContentLength()));
    // The fields and the screen are set in one call on the window's thread, so the window never
    // sees a part of them.
    Synchronize([&](TStartFMainWindow* w) {
        w->FoundVersion = found;
        w->ChangeList = changes;
        w->SizeText = size;
        w->ShowUpdateFound();
    });
}

void TAktualizaceThread::ExecuteDownload() {
    // An existing directory is fine. Only the last level is created, so its parent must be there.
    if (dataDir_.empty() || (::mkdir(dataDir_.c_str(), 0755) != 0 && errno != EEXIST)) {
        ShowError(Cz("Nelze vytvořit adresář na lokálním disku"), false);
        return;
    }
    // The names are appended without a separator, so dataDir_ has to end with one.
    const std::string infoPath = dataDir_ + kUpdateInfoName;
    const std::string programPath = dataDir_ + kUpdateProgramName;
    const std::string signaturePath = programPath + kSignatureSuffix;
    RemoveEarlierDownloads(dataDir_);

    // Only the program's own length is known (from the HEAD reply): the other files are bounded
    // by their kind.
    ContentLength = -1;
    if (DownloadFile(InfoUrl(), infoPath, kLauncherReplyLimit) != kAktOk) return;
    // A download worker has not run the check itself, so it asks for the length here; the program
    // may also have gone from the server since.
    const uint8_t code = HeadUpdateProgram();
    if (code == kAktStopped) return;
    if (code != kAktOk) return Synchronize([](TStartFMainWindow* w) { w->ShowNoUpdate(); });
    ParseContentLength();
    std::string part;
    // Kept under its part name, so that no unverified program ever stands under programPath.
    if (DownloadFile(ProgramUrl(), programPath, ProgramLimit, &part) != kAktOk) return;

    // The program becomes "Update.exe" only with the maker's valid signature beside it.
    ContentLength = -1;
    // Not DownloadFile, so that a failure gives only the message below. The progress callback is
    // still set, but stays quiet as the length is unknown.
    const uint8_t signature =
        DownloadToFile(ProgramUrl() + kSignatureSuffix, signaturePath, kLauncherSignatureLimit);
    std::string signatureBytes;
    if (signature == kAktOk) ReadFileAtMost(signaturePath, kLauncherSignatureLimit, signatureBytes);
    if (signature != kAktOk || !VerifyEd25519Signature(part, signatureBytes, publicKey_)) {
        ::unlink(part.c_str());
        ::unlink(signaturePath.c_str());
        if (signature == kAktStopped)
            ShowError(Cz("Komunikace byla přerušena"), false);
        else
            ShowError(Cz("Soubor aktualizace nemá platný podpis výrobce a byl smazán."), true);
        return;
    }
    // mkostemp makes files that cannot be executed. The right is given before the rename, so the
    // program is ready to run as soon as it has its final name.
    if (::chmod(part.c_str(), 0700) != 0 || std::rename(part.c_str(), programPath.c_str()) != 0) {
        ::unlink(part.c_str());
        ::unlink(signaturePath.c_str());
        ShowError(Cz("Chyba při ukládání souboru z aktualizací na disk"), true);
    }
}
