#pragma once
// TAktualizaceThread: the launcher's update worker. It asks the update server over plain TCP
// whether an update exists for the installed version (check mode) or downloads "Update.info" and
// the update program with its signature (download mode). It never touches a control: every screen
// runs on the window's thread through a blocking queued call. It deletes itself when it ends.

#include "LauncherSupport.h"
#include "Version.h"

#include <QPointer>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class TStartFMainWindow;

enum : int32_t { kWorkerCheck = 0, kWorkerDownload = 1 };

// Results of the socket steps (1 and 2 do not occur here).
enum : uint8_t {
    kAktOk = 0,
    kAktNoHost = 3,
    kAktNoSocket = 4,
    kAktConnect = 5,
    kAktSend = 6,
    kAktReceive = 7,
    kAktLocalFile = 8,
    kAktNoUpdate = 9,
    kAktStopped = 10,
    kAktBadSignature = 11,
};

class TAktualizaceThread : public QThread {
public:
    // createSuspended: false starts the worker at once. The settings of the update server are read
    // here, on the window's thread.
    TAktualizaceThread(bool createSuspended, int32_t mode, TStartFMainWindow* window);
    ~TAktualizaceThread() override;

    // The running-worker marker.
    static TAktualizaceThread* Running();
    static void SetRunning(TAktualizaceThread* worker);
    // Clears the marker and answers the worker it held.
    static TAktualizaceThread* TakeRunning();
    // At the launcher's end: stops every worker that still lives and waits for them, running
    // pump (which serves their pending calls) meanwhile.
    static void StopAll(const std::function<void()>& pump);
    static int LiveCount();

    uint8_t Connect();
    uint8_t GetUpdateInfo();
    uint8_t HeadUpdateProgram();
    // Downloads at most limit bytes into a file of its own beside path (created exclusively); with
    // a content length known, exactly that many, and one above limit is refused before any byte.
    // On success the file becomes path, or stays as it is with its name in keptPart; on failure
    // (a longer or shorter answer: 7) nothing is left.
    uint8_t DownloadToFile(const std::string& url, const std::string& path, size_t limit,
                           std::string* keptPart = nullptr);
    // DownloadToFile with the progress display; a failure is shown.
    uint8_t DownloadFile(const std::string& url, const std::string& path, size_t limit,
                         std::string* keptPart = nullptr);
    int32_t ParseContentLength();

    const int32_t Mode;
    std::string Reply;
    int32_t ContentLength = -1;
    int32_t LastPercent = -1;
    // The largest update program downloaded; the window's setting when the worker is made.
    size_t ProgramLimit = kLauncherProgramLimit;
    std::function<void(int32_t percent)> ProgressCallback;

    std::string InfoUrl() const;
    std::string ProgramUrl() const;

protected:
    void run() override;

private:
    void Execute();
    void ExecuteCheck();
    void ExecuteDownload();
    bool Stopped() const { return isInterruptionRequested(); }
    // Connect, send, receive until the server closes (at most kLauncherReplyLimit bytes).
    uint8_t Request(const std::string& text);
    bool SendAll(const std::string& text);
    // > 0 bytes, 0 when the server closed, -1 on failure, -2 when stopped.
    long ReceiveSome(char* buffer, size_t size);
    void CloseSocket();
    // Runs call on the window's thread and waits for it; nothing when the window is gone, or when
    // the worker was stopped and the call is a screen.
    void Synchronize(const std::function<void(TStartFMainWindow*)>& call, bool screen = true);
    void ShowError(const QString& text, bool stopAfterwards);
    void Finish();

    QPointer<TStartFMainWindow> window_;
    std::string server_;
    std::string publicKey_;
    std::string dataDir_;
    TTamvaronixVersion installed_;
    int socket_ = -1;
};
