/*
 * Sends one message over the SMTP channel in a worker thread and reports each stage back as queued
 * calls. TMailThread works on its own copy of the parameters, and Execute passes through attach,
 * connect and send. Connect and send are each begun by one call and then stepped by DriveLoop,
 * which tests the stop flag before every step. Once the attach has succeeded, every way out closes
 * and releases the channel exactly once: at the end of Execute, in AbortMailThread or in
 * CancelMailThread.
 */
#include "MailThread.h"

#include "Smtp.h"

namespace {

// The volatile pointer keeps the compiler from dropping the zero writes as useless just before the
// clear.
void Wipe(std::string& s) {
    volatile char* p = s.data();
    for (size_t i = 0; i < s.size(); ++i)
        p[i] = 0;
    s.clear();
}

} // namespace

TMailParams& MailParams() {
    static TMailParams params;
    return params;
}

// The copy into params_ is complete before the body wipes the record, so the worker's copy is then
// the one that holds the password.
TMailThread::TMailThread(TMailReport report) : report_(std::move(report)), params_(MailParams()) {
    Wipe(MailParams().Password);
}

// Catches the password that Execute did not wipe: sending without authentication, or an attach
// that failed first.
TMailThread::~TMailThread() {
    Wipe(params_.Password);
}

// The queued call holds its own copies of the callback and the text, so it needs nothing of the
// worker when it runs.
void TMailThread::SetMailStatus(const QString& text) {
    StatusText = text;
    if (report_.Status)
        QMetaObject::invokeMethod(
            report_.Receiver, [f = report_.Status, text] { f(text); }, Qt::QueuedConnection);
}

void TMailThread::SetMailStatusDots(const char* text, int points) {
    SetMailStatus(QString::fromUtf8(text) + QString(points, QLatin1Char('.')));
}

void TMailThread::SetMailError(const char* text, int32_t code) {
    // The layer's own failures (no TLS, a forbidden character) say more than the step's text.
    const std::string own = SmtpErrorText(code);
    SetMailStatus(QString::fromUtf8(own.empty() ? text : own.c_str()) + QStringLiteral(" (kód chyby: ") +
                  QString::number(code) + QStringLiteral(")."));
}

void TMailThread::SetMailResult(int32_t code) {
    ResultCode = code;
    if (report_.Result)
        QMetaObject::invokeMethod(
            report_.Receiver, [f = report_.Result, code] { f(code); }, Qt::QueuedConnection);
}

void TMailThread::ShowMailSent() {
    SetMailStatus(QStringLiteral("Zpráva odeslána."));
    if (report_.Sent) QMetaObject::invokeMethod(report_.Receiver, report_.Sent, Qt::QueuedConnection);
}

// The failure is reported before this is called, as the channel is released here.
void TMailThread::AbortMailThread() {
    SmtpAbort(0);
    SmtpIntegerParam(0, kSmtpAutoClose, 1);
    SmtpClose(0);
    SmtpRelease();
    Stopped = true;
}

void TMailThread::CancelMailThread() {
    SmtpAbort(0);
    SmtpIntegerParam(0, kSmtpAutoClose, 1);
    SmtpClose(0);
    SmtpRelease();
    SetMailResult(kMailStopped);
    SetMailStatus(QStringLiteral("Odesílání zprávy přerušeno"));
}

// A positive SmtpDriver result means more steps. Every "every" steps the status gains a dot, and
// after 84 it starts again with none: with 8, step 8 shows one dot, step 672 shows 84 and step 680
// none.
int32_t TMailThread::DriveLoop(const char* failure, const char* progress, int every) {
    int steps = 0, points = 0;
    for (;;) {
        if (Stopped) {
            CancelMailThread();
            return 1;
        }
        const int32_t rc = SmtpDriver(0);
        if (rc < 0) {
            SetMailError(failure, rc);
            SetMailResult(rc);
            AbortMailThread();
            return rc;
        }
        if (rc == 0) return 0;
        if (++steps % every == 0) {
            points = points >= 84 ? 0 : points + 1;
            SetMailStatusDots(progress, points);
        }
    }
}

void TMailThread::Execute() {
    SetMailStatus(QStringLiteral("Inicializace interního poštovního klienta..."));
    int32_t rc = SmtpAttach(1);
    if (rc < 0) {
        SetMailError("Inicializace interního poštovního klienta se nezdařila", rc);
        SetMailResult(rc);
        Stopped = true;
        return;
    }
    SmtpIntegerParam(0, kSmtpPort, params_.Port);
    SmtpIntegerParam(0, kSmtpCallMode, 1);
    if (params_.UseAuth) {
        SmtpIntegerParam(0, kSmtpUseAuth, 1);
        SmtpIntegerParam(0, kSmtpAuthKind, static_cast<uint32_t>(params_.AuthKind));
        SmtpStringParam(0, kSmtpUser, params_.UserName);
        SmtpStringParam(0, kSmtpPassword, params_.Password);
        Wipe(params_.Password);
    }
    SmtpIntegerParam(0, kSmtpAutoClose, 0);

    SetMailStatus(QStringLiteral("Připojení k SMTP serveru..."));
    rc = SmtpConnect(0, params_.Server, params_.Sender, "");
    if (rc < 0) {
        SetMailError("Chyba při připojení k SMTP serveru", rc);
        SetMailResult(rc);
        AbortMailThread();
        return;
    }
    // Any result but 0 has already been reported and the channel released, so Execute just
    // returns.
    if (DriveLoop("Chyba při připojování k SMTP serveru", "Připojování k SMTP serveru", 8) != 0) return;

    SmtpIntegerParam(0, kSmtpAutoClose, 1);
    SetMailStatus(QStringLiteral("Odeslání zprávy..."));
    rc = SmtpSendEmail(0, params_.Recipients, params_.CopyRecipients, params_.BlindCopyRecipients,
                       params_.Subject, params_.Text, params_.Attachments);
    if (rc < 0) {
        SetMailError("Chyba při odeslání zprávy", rc);
        SetMailResult(rc);
        AbortMailThread();
        return;
    }
    if (DriveLoop("Chyba při odesílání zprávy", "Odesílání zprávy", 256) != 0) return;

    ShowMailSent();
    SetMailResult(kMailSent);
    SmtpIntegerParam(0, kSmtpAutoClose, 1);
    SmtpClose(0);
    SmtpRelease();
}
