#pragma once
// TAktualizaceThread: the program-update check. It asks the update server for the list of
// releases, finds the newest one for the installed version, queries its size and downloads it on
// request; a download is kept as "Update.exe" only when the maker's Ed25519 signature on it is
// valid. Everything the user sees goes through a TUpdateView, whose calls the GUI side runs on its
// own thread; the worker waits for a user decision until Resume is called.

#include "DialUp.h"
#include "Version.h"

#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <semaphore>
#include <string>
#include <vector>

// Step results of the network operations.
enum : uint8_t {
    kUpdOk = 0,
    kUpdSocketStart = 1,
    kUpdSocketVersion = 2,
    kUpdNoHost = 3,
    kUpdNoSocket = 4,
    kUpdConnect = 5,
    kUpdSend = 6,
    kUpdReceive = 7,
    kUpdLocalFile = 8,
    kUpdNotFound = 9,
    kUpdStopped = 10,
    kUpdBadSignature = 11, // the download's signature is missing or does not verify
};

// Kinds of the update message window.
enum : uint8_t { kUpdMsgAcknowledge = 0, kUpdMsgCancel = 1, kUpdMsgInterrupt = 2 };

constexpr const char* kUpdateListMarker = "#!VEXOR-KYV/TAMVARONIX_V3/UPDATE_INFO";
// Replies of the server are read up to this size; more fails with kUpdReceive.
constexpr size_t kUpdateReplyLimit = 1u << 20;
// A download is refused beyond this size (far above any real update), with or without a length.
constexpr int64_t kUpdateDownloadLimit = int64_t(512) << 20;

struct TUpdateSettings {
    // "http://host[:port]" of the update server; empty: no host.
    std::string ServerAddress;
    // Path of the list below the update base address.
    std::string ListPath = "Update.lst";
    // Where "Update.exe" goes (UTF-8 path of the folder).
    std::string UserDataDir;
    // The maker's Ed25519 public key (PEM).
    std::string PublicKeyPath;
    // Bytes a download may have at most.
    int64_t DownloadLimit = kUpdateDownloadLimit;
};

// Settings below the product key of the machine registry ("UpdateServer", "UpdatePublicKey",
// "WebSite") and the user-data folder of the options. Without "UpdatePublicKey" the key is
// "update-key.pem" in the program's folder.
TUpdateSettings ReadUpdateSettings();
// The maker's web-site address for the link labels ("WebSite", with a default).
std::string ReadMakerWebSite();

struct TDialEntryItem {
    uint32_t Code;
    std::string Name;
};

class TAktualizaceThread;

// What the check shows. Called on the worker's thread; an implementation runs each call on the GUI
// thread and returns when it is done. The texts are UTF-8.
class TUpdateView {
public:
    virtual ~TUpdateView() = default;
    virtual void ShowMessage(TAktualizaceThread* worker, const std::string& title, const std::string& text,
                             const std::string& button, uint8_t kind) = 0;
    virtual void CloseMessage() = 0;
    virtual void ShowFound(TAktualizaceThread* worker, const std::string& installed, const std::string& found,
                           const std::string& size) = 0;
    virtual void ShowDialUp(TAktualizaceThread* worker, const std::vector<TDialEntryItem>& entries) = 0;
    virtual void ShowProgress(TAktualizaceThread* worker) = 0;
    virtual void Progress(int percent) = 0;
    virtual void CloseProgress() = 0;
};

class TAktualizaceThread : public QThread {
public:
    TAktualizaceThread(TUpdateSettings settings, TUpdateView* view, TDialUpLayer* dialUp = nullptr);
    ~TAktualizaceThread() override;

    // The running check, null when none runs. Start makes a worker only when none runs; a
    // self-freeing one is deleted (on its thread's event loop) after it ends.
    static TAktualizaceThread* Running();
    static TAktualizaceThread* Start(TUpdateSettings settings, TUpdateView* view,
                                     TDialUpLayer* dialUp = nullptr, bool selfFreeing = true);
    // Clears the running reference when it still refers to the worker.
    static void ClearRunning(TAktualizaceThread* worker);
    // At program end: stops the running check, releases its waits and waits for it; pump runs
    // between the waits (the GUI side answers the worker's pending calls there).
    static void StopAndWait(const std::function<void()>& pump = {});

    // The user's decisions (GUI thread), then Resume.
    std::atomic<bool> Answer{false};
    std::atomic<bool> HangUpAfterwards{false};
    void SetDialUpEntry(const std::string& name);
    void Resume();
    // Marks the worker stopped; it ends at its next test. shutdownSocket also breaks a blocking call.
    void MarkStopped(bool shutdownSocket = false);
    bool Stopped() const { return stopped_.load(); }

    // The operations; the network ones answer a step result.
    uint8_t ConnectUpdateServer();
    uint8_t FetchUpdateList();
    bool UpdateListToken(size_t& position, std::string& token) const;
    bool FindNewestUpdate();
    uint8_t QueryUpdateFile();
    void ReadUpdateSize();
    static std::string FormatUpdateSize(int32_t size);
    uint8_t DownloadUpdateFile();
    bool CheckForUpdate();
    bool QueryUpdateFileShown();
    void DownloadUpdateShown();
    void ShowUpdateMessage(const std::string& title, const std::string& text, const std::string& button,
                           uint8_t kind);
    bool ListDialUpEntries();
    void FreeDialUpEntries();
    bool HasActiveConnection();
    bool DialEntry();
    void HangUpDialUp();
    void OnDialEvent(TDialState state, uint32_t error);

    // Worker state, readable by the views and tests.
    std::string Reply;
    int32_t UpdateSize = -1;
    std::string SizeText;
    int32_t LastPercent = -1;
    std::string FoundVersionText;
    std::string UpdateFilePath;
    std::string MessageTitle, MessageText, ButtonCaption;
    uint8_t MessageKind = 0;
    std::vector<TDialEntryItem> DialUpEntries;
    std::atomic<bool> Connected{false};
    TTamvaronixVersion Installed;

    // The update base address: server + "/Tamvaronix/".
    std::string BaseAddress() const;
    // Verifies the detached Ed25519 signature over the file's bytes with the PEM public key.
    static bool VerifySignature(const std::string& filePath, const std::string& signature,
                                const std::string& publicKeyPath);

protected:
    void run() override;

private:
    // One request: sends the text, receives until the server closes (at most limit bytes).
    uint8_t Request(const std::string& text, size_t limit);
    uint8_t Receive(int fd, size_t limit);
    void CloseSocket();
    void Execute();
    void Wait();

    TUpdateSettings settings_;
    TUpdateView* view_;
    TDialUpLayer* dialUp_;
    std::atomic<bool> stopped_{false};
    std::atomic<bool> hangingUp_{false};
    std::counting_semaphore<64> resume_{0};
    std::mutex socketLock_;
    int socket_ = -1;
    std::mutex entryLock_;
    std::string dialUpEntry_;
    TDialHandle dialConnection_ = 0;
};
