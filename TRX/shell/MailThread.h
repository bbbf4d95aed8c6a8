#pragma once
// The mail parameters and TMailThread, the worker that drives the SMTP channel step by step. The
// worker never touches a window: its status texts and its result are queued calls into the
// receiver's thread (the GUI thread). The receiver must outlive the worker: the compose window
// waits for its worker before it goes. Texts are cp1250 bytes.

#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// Filled by the send command just before the worker starts.
struct TMailParams {
    std::string Server;
    uint16_t Port = 25;
    std::string Sender;
    std::string Recipients;
    std::string CopyRecipients;
    std::string BlindCopyRecipients; // always empty
    std::string Subject;
    std::string Text;
    std::string Attachments; // full paths separated by ";"
    bool UseAuth = false;
    std::string UserName;
    std::string Password;
    int32_t AuthKind = 0;
};

// The one record of the send command.
TMailParams& MailParams();

// The sending states of the compose window.
enum : int32_t { kMailComposing = 0, kMailSending = 1, kMailStopped = 2, kMailSent = 3 };

// What the worker reports, run queued in Receiver's thread.
struct TMailReport {
    QObject* Receiver = nullptr;
    std::function<void(const QString& text)> Status;
    std::function<void(int32_t code)> Result;
    std::function<void()> Sent;
};

class TMailThread : public QThread {
public:
    // Takes copies of the mail parameters; the password in the record is cleared at once.
    explicit TMailThread(TMailReport report);
    ~TMailThread() override;

    // The stop request of the GUI thread, tested before every step.
    void Stop() { Stopped = true; }

    QString StatusText;
    int32_t ResultCode = 0;
    std::atomic<bool> Stopped{false};

protected:
    void run() override { Execute(); }

private:
    void Execute();
    // One phase's loop: 0 done, negative failed (reported), 1 stopped (cancelled).
    int32_t DriveLoop(const char* failure, const char* progress, int every);
    void SetMailStatus(const QString& text);
    void SetMailStatusDots(const char* text, int points);
    void SetMailError(const char* text, int32_t code);
    void SetMailResult(int32_t code);
    void ShowMailSent();
    void AbortMailThread();
    void CancelMailThread();

    TMailReport report_;
    TMailParams params_;
};
