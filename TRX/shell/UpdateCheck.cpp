/*
 * Looks for a newer program version on the update server, and downloads and verifies it in a
 * worker thread. Execute leads through the list, the choice of the newest version, the size query,
 * the user's answer and the download; when the server cannot be reached, CheckForUpdate tries a
 * dial-up connection. Each request uses a connection of its own, and its answer stays in Reply
 * until the next one clears it. The worker blocks in Wait for answers and dial events, and Resume
 * or MarkStopped wakes it, so Stopped is tested after each such wait.
 */
#include "UpdateCheck.h"

#include "UpdateSupport.h"

#include "ProgramFolders.h"
#include "VXFiles.h"
#include "VXPath.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

constexpr const char* kMessageTitle = "Aktualizace programu";

// The worker of the current check, null when there is none. Start refuses a second check while it
// is set, and OnDialEvent ignores events of a worker that is no longer the one stored here.
std::atomic<TAktualizaceThread*> gRunning{nullptr};
// Every worker that exists, the cancelled ones included: the program end waits for them all.
std::mutex gLiveLock;
std::vector<TAktualizaceThread*> gLive;

// A space does not separate, so a token of the update list may contain spaces.
bool IsSeparator(char c) {
    return c == '\t' || c == '\r' || c == '\n';
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// A status line in front of a body: "HTTP/1.x NNN ...", headers, an empty line.
enum class THeaderState { NeedMore, NoHeader, Ok, Failed };

// Part files ("Update.exe.XXXXXX" and its ".sig") of downloads that a killed program left behind.
// Only one check downloads at a time, so none of them is still being written.
void RemoveStaleParts(const std::string& dir) {
    namespace fs = std::filesystem;
    static const std::string kPrefix = "Update.exe.";
    std::error_code error;
    // The paths are collected first and removed after the loop, so the folder does not change
    // while it is being read.
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, kPrefix.size(), kPrefix) != 0) continue;
        const std::string rest = name.substr(kPrefix.size());
        // Six characters are the ones mkstemp filled in, ten are the same with ".sig". The
        // finished "Update.exe.sig" leaves only "sig", three characters, and is kept.
        if (rest.size() == 6 || (rest.size() == 10 && rest.compare(6, 4, ".sig") == 0))
            stale.push_back(it->path());
    }
    for (const fs::path& path : stale)
        fs::remove(path, error);
}

// Decides whether the data begins with a status line. "HTT" may still become one and gives
// NeedMore, "MZ" cannot and gives NoHeader. For "HTTP/1.1 200 OK", an empty line and a body, the
// headers end at 15, bodyStart becomes 19 and the "200" after the first space gives Ok. bodyStart
// is set only once the empty line has been found.
THeaderState ParseResponseHead(const std::string& data, size_t& bodyStart) {
    static const std::string kHttp = "HTTP/";
    if (data.size() < kHttp.size())
        return kHttp.compare(0, data.size(), data) == 0 ? THeaderState::NeedMore : THeaderState::NoHeader;
    if (data.compare(0, kHttp.size(), kHttp) != 0) return THeaderState::NoHeader;
    size_t end = data.find("\r\n\r\n");
    size_t skip = 4;
    const size_t lf = data.find("\n\n");
    // Servers may end lines with a bare LF; whichever empty line comes first ends the headers, so
    // a later one inside the body is not taken for it.
    if (lf != std::string::npos && (end == std::string::npos || lf < end)) {
        end = lf;
        skip = 2;
    }
    if (end == std::string::npos) return THeaderState::NeedMore;
    bodyStart = end + skip;
    const size_t space = data.find(' ');
    if (space == std::string::npos || space > end) return THeaderState::Failed;
    return data.compare(space + 1, 3, "200") == 0 ? THeaderState::Ok : THeaderState::Failed;
}

} // namespace

TUpdateSettings ReadUpdateSettings() {
    TUpdateSettings settings;
    settings.ServerAddress = ReadProductSetting("UpdateServer");
    settings.PublicKeyPath = ReadUpdatePublicKeyPath();
    settings.UserDataDir = NativePath(GetUserDataDir());
    return settings;
}

std::string ReadMakerWebSite() {
    const std::string site = ReadProductSetting("WebSite");
    return site.empty() ? "http://www.vexor-kyv.cz" : site;
}

// A null dialUp means the system's own layer. The worker enters gLive here, before it is started,
// so the program end finds it from the start.
TAktualizaceThread::TAktualizaceThread(TUpdateSettings settings, TUpdateView* view, TDialUpLayer* dialUp)
    : settings_(std::move(settings)), view_(view), dialUp_(dialUp ? dialUp : &SystemDialUp()) {
    Installed = ProgramVersion();
    std::lock_guard lock(gLiveLock);
    gLive.push_back(this);
}

// The thread must have ended before its members go, and the worker leaves gLive only after that
// wait.
TAktualizaceThread::~TAktualizaceThread() {
    ClearRunning(this);
    wait();
    std::lock_guard lock(gLiveLock);
    gLive.erase(std::find(gLive.begin(), gLive.end(), this));
}

TAktualizaceThread* TAktualizaceThread::Running() {
    return gRunning.load();
}

// Returns null while another check is registered. The worker is stored in gRunning before it
// starts, as its dial events are heard only while it stands there. With selfFreeing it deletes
// itself after finishing; otherwise the caller owns it.
TAktualizaceThread* TAktualizaceThread::Start(TUpdateSettings settings, TUpdateView* view,
                                              TDialUpLayer* dialUp, bool selfFreeing) {
    if (gRunning.load()) return nullptr;
    auto* worker = new TAktualizaceThread(std::move(settings), view, dialUp);
    gRunning.store(worker);
    if (selfFreeing) QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    return worker;
}

// Clears the entry only if it is still this worker's. A cancelled worker that ends late must not
// unregister a check started after it. The exchange overwrites its expected value on a mismatch,
// hence the local copy.
void TAktualizaceThread::ClearRunning(TAktualizaceThread* worker) {
    TAktualizaceThread* expected = worker;
    gRunning.compare_exchange_strong(expected, nullptr);
}

void TAktualizaceThread::StopAndWait(const std::function<void()>& pump) {
    gRunning.store(nullptr);
    std::vector<TAktualizaceThread*> live;
    {
        std::lock_guard lock(gLiveLock);
        live = gLive;
    }
    // All workers are told to stop before the first is waited for, so they wind down together.
    for (TAktualizaceThread* worker : live)
        worker->MarkStopped(true);
    for (TAktualizaceThread* worker : live) {
        // Waits in slices of 20 ms so that the pump can run in between.
        while (!worker->wait(20)) {
            if (pump) pump();
        }
    }
}

// The lock is needed because the worker reads the name in DialEntry and OnDialEvent while it is
// set from outside.
void TAktualizaceThread::SetDialUpEntry(const std::string& name) {
    std::lock_guard lock(entryLock_);
    dialUpEntry_ = name;
}

// A Resume that comes before the matching Wait is not lost: the next Wait then returns at once.
void TAktualizaceThread::Resume() {
    resume_.release();
}

void TAktualizaceThread::Wait() {
    resume_.acquire();
}

// With shutdownSocket the worker is also woken from a blocking socket call and from Wait. The
// socket is only shut down here; closing it stays with the worker. The lock keeps CloseSocket from
// closing the descriptor in between, when its number could already belong to something else.
// Without shutdownSocket the worker notices the flag at its next test.
void TAktualizaceThread::MarkStopped(bool shutdownSocket) {
    stopped_.store(true);
    if (shutdownSocket) {
        {
            std::lock_guard lock(socketLock_);
            if (socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);
        }
        resume_.release();
    }
}

std::string TAktualizaceThread::BaseAddress() const {
    return settings_.ServerAddress + "/Tamvaronix/";
}

// Resetting to -1 makes a second call do nothing and keeps MarkStopped from touching a closed
// descriptor.
void TAktualizaceThread::CloseSocket() {
    std::lock_guard lock(socketLock_);
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
}

// On kUpdOk the socket is open and the caller must close it; every other result leaves none open.
// Reply is emptied first, so an answer still needed must be read out before this call.
uint8_t TAktualizaceThread::ConnectUpdateServer() {
    Reply.clear();
    if (Stopped()) return kUpdStopped;
    addrinfo* found = LookUpServer(settings_.ServerAddress);
    if (Stopped()) {
        if (found) ::freeaddrinfo(found);
        return kUpdStopped;
    }
    if (!found) return kUpdNoHost;
    const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        ::freeaddrinfo(found);
        return kUpdNoSocket;
    }
    {
        std::lock_guard lock(socketLock_);
        // Published before connect, so that MarkStopped can reach the socket while connect blocks.
        socket_ = fd;
    }
    const int connected = ::connect(fd, found->ai_addr, found->ai_addrlen);
    ::freeaddrinfo(found);
    // Tested before the result of connect: a connection broken off by a stop must count as
    // kUpdStopped, as kUpdConnect would lead CheckForUpdate to offer dial-up.
    if (Stopped()) {
        CloseSocket();
        return kUpdStopped;
    }
    if (connected != 0) {
        CloseSocket();
        return kUpdConnect;
    }
    return kUpdOk;
}

// Collects the answer until the server closes the connection, which is its only end mark. An
// answer that would pass the limit fails as a whole instead of being cut.
uint8_t TAktualizaceThread::Receive(int fd, size_t limit) {
    char chunk[1024];
    for (;;) {
        if (Stopped()) return kUpdStopped;
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        // A socket shut down by MarkStopped makes recv return 0, which would otherwise look like a
        // complete answer.
        if (Stopped()) return kUpdStopped;
        if (got < 0) return kUpdReceive;
        if (got == 0) return kUpdOk;
        if (Reply.size() + static_cast<size_t>(got) > limit) return kUpdReceive;
        Reply.append(chunk, static_cast<size_t>(got));
    }
}

uint8_t TAktualizaceThread::Request(const std::string& text, size_t limit) {
    const uint8_t connected = ConnectUpdateServer();
    if (connected != kUpdOk) return connected;
    // MSG_NOSIGNAL turns a connection closed by the server into an error result; without it the
    // signal could end the program. A partial send counts as failed.
    if (::send(socket_, text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size())) {
        CloseSocket();
        return kUpdSend;
    }
    const uint8_t received = Receive(socket_, limit);
    CloseSocket();
    return received;
}

// The request names no HTTP version, so the bare list is expected as the answer. The marker must
// stand at its very start; an answer that begins with a status line gives kUpdNotFound.
uint8_t TAktualizaceThread::FetchUpdateList() {
    const uint8_t result = Request("GET " + BaseAddress() + settings_.ListPath + "\n", kUpdateReplyLimit);
    if (result != kUpdOk) return result;
    return Reply.rfind(kUpdateListMarker, 0) == 0 ? kUpdOk : kUpdNotFound;
}

// Reads the next token from a position counted from 1, skipping separators and comments from '#'
// to the end of the line. For "1.0", a tab, "1.1" and a line feed, position 1 gives "1.0" and
// moves to 4, then "1.1" and 8. False means the text ended; a token that reaches the end with no
// separator or '#' after it also returns false.
bool TAktualizaceThread::UpdateListToken(size_t& position, std::string& token) const {
    token.clear();
    size_t i = position - 1;
    while (i < Reply.size()) {
        if (IsSeparator(Reply[i])) {
            ++i;
        } else if (Reply[i] == '#') {
            while (i < Reply.size() && Reply[i] != '\r' && Reply[i] != '\n')
                ++i;
        } else {
            break;
        }
    }
    while (i < Reply.size() && !IsSeparator(Reply[i]) && Reply[i] != '#')
        token += Reply[i++];
    position = i + 1;
    return i < Reply.size();
}

// The list is read in threes: the version to update from, the version it leads to and the file
// path. With 1.0 installed, the entries 1.0 to 1.1, 1.0 to 1.3 and 1.1 to 1.4 give 1.3, because
// only entries starting at the installed version count. An entry cut short makes the result false,
// even after an earlier match.
bool TAktualizaceThread::FindNewestUpdate() {
    TTamvaronixVersion best = Installed;
    size_t position = 1;
    std::string token;
    while (UpdateListToken(position, token)) {
        TTamvaronixVersion from, to;
        ParseVersionText(from, Utf8ToVX(token.c_str()));
        if (!UpdateListToken(position, token)) return false;
        ParseVersionText(to, Utf8ToVX(token.c_str()));
        if (IsSameVersion(from, Installed) && IsNewerVersion(to, best)) {
            best = to;
            if (!UpdateListToken(position, UpdateFilePath)) return false;
            FoundVersionText = VXToUtf8(FormatVersionText(best));
        } else if (!UpdateListToken(position, token)) {
            // The path of an entry that does not fit is still read, to keep the reading in step
            // with the threes.
            return false;
        }
    }
    return IsNewerVersion(best, Installed);
}

// HEAD with a version brings the headers without the file, and ReadUpdateSize takes the length
// from them. Only the text "404 Not Found" is judged here.
uint8_t TAktualizaceThread::QueryUpdateFile() {
    const uint8_t result =
        Request("HEAD " + BaseAddress() + UpdateFilePath + " HTTP/1.0\n\n", kUpdateReplyLimit);
    if (Stopped()) {
        Reply.clear();
        return kUpdStopped;
    }
    if (result != kUpdOk) return result;
    return Reply.find("404 Not Found") != std::string::npos ? kUpdNotFound : kUpdOk;
}

// Leaves -1, size unknown, when the header is missing, is 0 or exceeds the 32-bit range. The
// download then shows no percentage and has only DownloadLimit to bound it. The range is tested
// after each digit, so the 64-bit value cannot overflow.
void TAktualizaceThread::ReadUpdateSize() {
    UpdateSize = -1;
    static const std::string kLength = "Content-Length: ";
    const size_t at = Reply.find(kLength);
    if (at == std::string::npos) return;
    int64_t value = 0;
    for (size_t i = at + kLength.size(); i < Reply.size() && Reply[i] >= '0' && Reply[i] <= '9'; ++i) {
        value = value * 10 + (Reply[i] - '0');
        // Beyond the 32-bit size the length counts as not given.
        if (value > std::numeric_limits<int32_t>::max()) return;
    }
    if (value > 0) UpdateSize = static_cast<int32_t>(value);
}

// Rounds down to whole kilobytes and groups the digits by three from the right: 1536000 bytes are
// 1500 kB, shown as "1 500 kB". Sizes under 1024 give "< 1 kB".
std::string TAktualizaceThread::FormatUpdateSize(int32_t size) {
    if (size == -1) return "???";
    const int32_t kilobytes = size / 1024;
    if (kilobytes <= 0) return "< 1 kB";
    std::string digits = std::to_string(kilobytes);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
        grouped += digits[i];
    }
    return grouped + " kB";
}

bool TAktualizaceThread::VerifySignature(const std::string& filePath, const std::string& signature,
                                         const std::string& publicKeyPath) {
    return VerifyEd25519Signature(filePath, signature, publicKeyPath);
}

// Writes the file under a temporary name, fetches its signature, verifies the pair and only then
// renames both to their final names. UpdateFilePath and UpdateSize must be set before. On failure
// the temporary file is removed.
uint8_t TAktualizaceThread::DownloadUpdateFile() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path updateDir = fs::path(JoinPath(settings_.UserDataDir, "Update"));
    if (!fs::is_directory(updateDir, error) && !fs::create_directories(updateDir, error))
        return kUpdLocalFile;
    // Must come before mkstemp, as this worker's own new file would match the same pattern.
    RemoveStaleParts(settings_.UserDataDir);
    // A file of this worker's own; the good earlier download stays until this one is verified.
    std::string pattern = JoinPath(settings_.UserDataDir, "Update.exe.XXXXXX");
    // mkstemp writes the real name into the pattern. The file lies in the same folder as its
    // target, so the final rename replaces the old download in one step.
    const int fileFd = ::mkstemp(pattern.data());
    if (fileFd < 0) return kUpdLocalFile;
    const std::string partPath = pattern;
    // Only for the time the descriptor is open; after the close further down, the error paths just
    // remove the file.
    auto fail = [&](uint8_t result) {
        ::close(fileFd);
        ::unlink(partPath.c_str());
        return result;
    };

    // Not done through Request, which would gather the whole file in Reply under the small reply
    // limit.
    uint8_t result = ConnectUpdateServer();
    if (result != kUpdOk) return fail(result);
    const std::string request = "GET " + BaseAddress() + UpdateFilePath + "\n";
    if (::send(socket_, request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size())) {
        CloseSocket();
        return fail(kUpdSend);
    }
    // Starts at -1 so that 0 percent is reported too.
    LastPercent = -1;
    int64_t received = 0;
    std::string head;
    bool headDone = false;
    char chunk[1024];
    // Calls the view only when the whole percentage changes: 1024 of 2000 bytes give 51. Without a
    // known size nothing is reported.
    auto report = [&] {
        if (UpdateSize <= 0) return;
        const int percent = static_cast<int>(std::min<int64_t>(100, received * 100 / UpdateSize));
        if (percent != LastPercent) {
            LastPercent = percent;
            view_->Progress(percent);
        }
    };
    // Both limits are tested before the write, so the file never grows past the announced length
    // or DownloadLimit.
    auto write = [&](const char* data, size_t size) {
        if (UpdateSize > 0 && received + static_cast<int64_t>(size) > UpdateSize) return false;
        // Without a length the limit alone ends an endless body.
        if (received + static_cast<int64_t>(size) > settings_.DownloadLimit) return false;
        if (::write(fileFd, data, size) != static_cast<ssize_t>(size)) return false;
        received += static_cast<int64_t>(size);
        return true;
    };
    while (!Stopped()) {
        report();
        const ssize_t got = ::recv(socket_, chunk, sizeof chunk, 0);
        if (Stopped()) break;
        if (got < 0) {
            CloseSocket();
            return fail(kUpdReceive);
        }
        if (got == 0) break;
        if (!headDone) {
            // A server that answers with a status line and headers: only the body is the file.
            head.append(chunk, static_cast<size_t>(got));
            size_t bodyStart = 0;
            const THeaderState state = ParseResponseHead(head, bodyStart);
            // The start of the answer is kept in head until it is clear whether headers precede
            // the file. Headers with no end after more than 65536 bytes fail.
            if (state == THeaderState::NeedMore && head.size() <= 65536) continue;
            if (state == THeaderState::Failed || state == THeaderState::NeedMore) {
                CloseSocket();
                return fail(kUpdReceive);
            }
            headDone = true;
            if (state == THeaderState::NoHeader) bodyStart = 0;
            if (!write(head.data() + bodyStart, head.size() - bodyStart)) {
                CloseSocket();
                return fail(kUpdReceive);
            }
            head.clear();
            continue;
        }
        if (!write(chunk, static_cast<size_t>(got))) {
            CloseSocket();
            return fail(kUpdReceive);
        }
    }
    CloseSocket();
    if (Stopped()) return fail(kUpdStopped);
    // True when the server closed before that was decided; five bytes or more are then unfinished
    // headers and fail.
    if (!headDone && !head.empty()) {
        // A few bytes that only looked like the start of a status line are the file itself.
        if (head.size() >= 5 || !write(head.data(), head.size())) return fail(kUpdReceive);
    }
    report();
    // The server closed before the announced length.
    if (UpdateSize > 0 && received != UpdateSize) return fail(kUpdReceive);
    // The data must be on the disk before the rename gives the file its final name.
    if (::fsync(fileFd) != 0 || ::close(fileFd) != 0) {
        ::unlink(partPath.c_str());
        return kUpdLocalFile;
    }

    // The detached signature, fetched the same way.
    result = Request("GET " + BaseAddress() + UpdateFilePath + ".sig\n", kUpdateReplyLimit);
    // The file cannot be used without its signature, so any failure to fetch it other than a stop
    // counts as a bad signature.
    if (result != kUpdOk) {
        ::unlink(partPath.c_str());
        return Stopped() ? kUpdStopped : kUpdBadSignature;
    }
    std::string signature = Reply;
    size_t bodyStart = 0;
    const THeaderState state = ParseResponseHead(signature, bodyStart);
    if (state == THeaderState::Ok) signature = signature.substr(bodyStart);
    // An empty answer is NeedMore and is refused here as well. Without headers the whole answer is
    // the signature.
    if (state == THeaderState::Failed || state == THeaderState::NeedMore ||
        !VerifySignature(partPath, signature, settings_.PublicKeyPath)) {
        ::unlink(partPath.c_str());
        return kUpdBadSignature;
    }
    const std::string target = JoinPath(settings_.UserDataDir, "Update.exe");
    const std::string sigPart = partPath + ".sig";
    {
        std::ofstream out(sigPart, std::ios::binary | std::ios::trunc);
        out.write(signature.data(), static_cast<std::streamsize>(signature.size()));
        // Closed before the test, since an error in writing the buffered bytes may show only then.
        out.close();
        if (!out) {
            ::unlink(partPath.c_str());
            ::unlink(sigPart.c_str());
            return kUpdLocalFile;
        }
    }
    // The signature first: a pair broken in between never verifies, so nothing unchecked runs.
    if (std::rename(sigPart.c_str(), (target + ".sig").c_str()) != 0 ||
        std::rename(partPath.c_str(), target.c_str()) != 0) {
        ::unlink(partPath.c_str());
        ::unlink(sigPart.c_str());
        return kUpdLocalFile;
    }
    return kUpdOk;
}

// Answer is cleared before the view is called, so an answer to an earlier message cannot count for
// this one.
void TAktualizaceThread::ShowUpdateMessage(const std::string& title, const std::string& text,
                                           const std::string& button, uint8_t kind) {
    MessageTitle = title;
    MessageText = text;
    ButtonCaption = button;
    MessageKind = kind;
    Answer = false;
    view_->ShowMessage(this, title, text, button, kind);
}

// True leaves the list in Reply for FindNewestUpdate. After any false the check is over, and a
// failure other than a stop has been shown to the user.
bool TAktualizaceThread::CheckForUpdate() {
    ShowUpdateMessage(kMessageTitle, "Probíhá zjišťování aktualizací...", "Zrušit", kUpdMsgCancel);
    uint8_t result = FetchUpdateList();
    if (result == kUpdOk) return true;
    if (result == kUpdStopped) return false;
    // Only an unknown host or a failed connection can mean that the computer is offline; the other
    // failures end here without dial-up.
    if (result != kUpdNoHost && result != kUpdConnect) {
        ShowUpdateMessage(kMessageTitle, "Chyba při zjišťování aktualizací!", "OK", kUpdMsgAcknowledge);
        return false;
    }
    if (!ListDialUpEntries()) {
        ShowUpdateMessage(kMessageTitle, "Připojení k serveru se nezdařilo (1)!", "OK", kUpdMsgAcknowledge);
        return false;
    }
    // With a connection already active, dialling would not help, so the failure is final.
    if (HasActiveConnection()) {
        FreeDialUpEntries();
        ShowUpdateMessage(kMessageTitle, "Připojení k serveru se nezdařilo (2)!", "OK", kUpdMsgAcknowledge);
        return false;
    }
    view_->CloseMessage();
    view_->ShowDialUp(this, DialUpEntries);
    // Woken by the user's choice or by a stop, hence the test of both Answer and Stopped below.
    Wait();
    FreeDialUpEntries();
    if (!Answer || Stopped()) return false;
    if (!DialEntry()) return false;
    // OnDialEvent resumes this wait when the line is up or dialling has failed; Connected tells
    // the two apart.
    Wait();
    if (Connected && !Stopped()) {
        result = FetchUpdateList();
        if (result == kUpdOk) return true;
        if (result != kUpdStopped) {
            ShowUpdateMessage(kMessageTitle, "Chyba při zjišťování aktualizací!", "OK", kUpdMsgAcknowledge);
            return false;
        }
    }
    // Reached when dialling failed or the check was stopped. After a failed dial the line is
    // already down and nothing more is hung up.
    HangUpDialUp();
    return false;
}

bool TAktualizaceThread::QueryUpdateFileShown() {
    ShowUpdateMessage(kMessageTitle, "Probíhá zjišťování informací o souboru aktualizace...", "Zrušit",
                      kUpdMsgCancel);
    const uint8_t result = QueryUpdateFile();
    if (result == kUpdOk) return true;
    if (result == kUpdStopped) return false;
    ShowUpdateMessage(kMessageTitle, "Chyba při zjišťování informací o aktualizaci!", "OK",
                      kUpdMsgAcknowledge);
    return false;
}

// After a stop the view is not called again; every other result closes the progress and shows its
// text.
void TAktualizaceThread::DownloadUpdateShown() {
    view_->ShowProgress(this);
    const uint8_t result = DownloadUpdateFile();
    if (result == kUpdStopped) return;
    view_->CloseProgress();
    const char* text = "Chyba při stahování souboru ze serveru!";
    if (result == kUpdOk)
        text = "Stahování dokončeno. Program bude aktualizován při příštím spuštění.";
    else if (result == kUpdLocalFile)
        text = "Chyba při ukládání souboru!";
    else if (result == kUpdBadSignature)
        text = "Soubor aktualizace nemá platný podpis výrobce a byl smazán.";
    ShowUpdateMessage(kMessageTitle, text, "OK", kUpdMsgAcknowledge);
}

bool TAktualizaceThread::ListDialUpEntries() {
    FreeDialUpEntries();
    std::vector<std::string> names;
    if (!dialUp_->PhoneBookEntries(names) || names.empty()) return false;
    for (size_t i = 0; i < names.size(); ++i)
        DialUpEntries.push_back({static_cast<uint32_t>(i), names[i]});
    return true;
}

void TAktualizaceThread::FreeDialUpEntries() {
    DialUpEntries.clear();
}

bool TAktualizaceThread::HasActiveConnection() {
    int count = 0;
    return dialUp_->ActiveConnections(count) && count > 0;
}

// True means only that dialling has begun; how it ends comes through OnDialEvent. An entry without
// a stored password is refused, as nothing here asks for one.
bool TAktualizaceThread::DialEntry() {
    std::string entry;
    {
        std::lock_guard lock(entryLock_);
        entry = dialUpEntry_;
    }
    TDialParams params;
    bool passwordStored = false;
    if (!dialUp_->EntryDialParams(entry, params, passwordStored) || !passwordStored) {
        ShowUpdateMessage(kMessageTitle, "Nepodařilo se zjistit vlastnosti položky tel. seznamu", "OK",
                          kUpdMsgAcknowledge);
        return false;
    }
    params.Entry = entry;
    params.PhoneNumber.clear();
    params.CallbackNumber.clear();
    params.Domain = "*";
    // Reset before Dial, whose events test hangingUp_ and set Connected.
    dialConnection_ = 0;
    hangingUp_ = false;
    Connected = false;
    TDialHandle handle = 0;
    const bool started = dialUp_->Dial(
        params, [this](TDialState state, uint32_t error) { OnDialEvent(state, error); }, handle);
    // Kept even when Dial failed, so that HangUpDialUp can drop a handle it may have left.
    dialConnection_ = handle;
    if (!started) {
        HangUpDialUp();
        ShowUpdateMessage(kMessageTitle, "Připojení se nezdařilo (kód chyby: 0).", "OK", kUpdMsgAcknowledge);
        return false;
    }
    return true;
}

// The flag goes up first, so that events caused by the hang-up are ignored. The loop then waits
// until the handle is no longer valid. Without a connection the call only sets the flag.
void TAktualizaceThread::HangUpDialUp() {
    hangingUp_ = true;
    if (dialConnection_) {
        dialUp_->HangUp(dialConnection_);
        while (dialUp_->HandleValid(dialConnection_))
            QThread::yieldCurrentThread();
    }
    dialConnection_ = 0;
}

// Events of a cancelled, stopped or hanging-up worker are dropped. An error hangs up, shows its
// code and wakes CheckForUpdate with Connected still false; a finished connection wakes it with
// Connected true. The states in between only change the message.
void TAktualizaceThread::OnDialEvent(TDialState state, uint32_t error) {
    if (gRunning.load() != this || hangingUp_ || Stopped()) return;
    if (error != 0) {
        HangUpDialUp();
        ShowUpdateMessage(kMessageTitle, "Připojení se nezdařilo (kód chyby: " + std::to_string(error) + ").",
                          "OK", kUpdMsgAcknowledge);
        Resume();
        return;
    }
    const char* text = nullptr;
    switch (state) {
    case TDialState::Connected:
        Connected = true;
        Resume();
        return;
    case TDialState::OpenPort:
        text = "Otevírání portu...";
        break;
    case TDialState::ConnectDevice:
        text = "Připojování zařízení...";
        break;
    case TDialState::Authenticate:
        text = "Ověřování uživatelského jména a hesla...";
        break;
    case TDialState::Authenticated:
        text = "Přihlašování do sítě...";
        break;
    default:
        return;
    }
    std::string entry;
    {
        std::lock_guard lock(entryLock_);
        entry = dialUpEntry_;
    }
    ShowUpdateMessage("Připojení k internetu - " + entry, text, "Přerušit", kUpdMsgInterrupt);
}

void TAktualizaceThread::Execute() {
    if (!CheckForUpdate()) return;
    if (!FindNewestUpdate()) {
        ShowUpdateMessage(kMessageTitle, "Aktualizace pro vaši verzi programu není na serveru k dispozici.",
                          "OK", kUpdMsgAcknowledge);
        return;
    }
    if (!QueryUpdateFileShown()) return;
    // Must come before the next request, which clears the headers in Reply.
    ReadUpdateSize();
    SizeText = FormatUpdateSize(UpdateSize);
    view_->CloseMessage();
    view_->ShowFound(this, VXToUtf8(FormatVersionText(Installed)), FoundVersionText, SizeText);
    // The user's decision on the version found; a stop wakes it too, so both are tested.
    Wait();
    if (Answer && !Stopped()) DownloadUpdateShown();
}

// The line is hung up before the worker gives up its place in gRunning, so no new check starts
// while it is still going down.
void TAktualizaceThread::run() {
    Execute();
    if (Connected && HangUpAfterwards) HangUpDialUp();
    ClearRunning(this);
    stopped_ = true;
}
