/*
 * Provides the mail window and the entry points that open it. SendMail() chooses by an option
 * between this window and SendMailMAPI(); SendMailInternal() fills the one open window or makes
 * it. On "Odeslat" the fields are copied into the shared MailParams() and a worker thread is
 * started, which reports back through callbacks. SendState holds the last report and decides what
 * closing the window does, while MailThread stays set until the worker has ended and blocks a
 * second sending meanwhile.
 */
#include "Mail.h"

#include "MailClient.h"
#include "MailThread.h"
#include "Options.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXDataObject.h"
#include "VXLabel.h"
#include "VXListView.h"
#include "VXMessageBox.h"
#include "VXRichText.h"
#include "VXWinControl.h"
#include "WPRichText.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// Column 0 shows only the file name; the full path is kept under this role, and the duplicate
// check and AttachmentList() read it from there.
constexpr int kPathRole = Qt::UserRole;

TVXButton* Button(TFMail* form, QWidget* parent, const char* name, const QString& caption) {
    auto* b = new TVXButton(parent, form);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    return b;
}

QLineEdit* Line(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

std::string Str(const TVXString& s) {
    return s.c_str();
}

TVXString Trimmed(const QString& s) {
    return VXFromQString(s.trimmed());
}

} // namespace

// Steps by 1024: 1023 gives "1023 B", 1536 gives 1.5 kB and 2621440 gives 2.50 MB, with the
// decimal sign of the locale. Group separators are left out because a value just below 1 MB rounds
// to 1024.0 kB.
QString MailSizeText(int64_t bytes) {
    QLocale locale = QLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < 1048576) return locale.toString(bytes / 1024.0, 'f', 1) + QStringLiteral(" kB");
    return locale.toString(bytes / 1048576.0, 'f', 2) + QStringLiteral(" MB");
}

// Answers a reference, so callers also set and clear the slot through it. It is null while no mail
// window is open.
TFMail*& OpenMailWindow() {
    static TFMail* window = nullptr;
    return window;
}

TFMail::TFMail(QWidget* parent) : TVXChildForm(parent) {
    setObjectName(QStringLiteral("FMail"));
    // Makes the form a top-level window of its own although it has a parent.
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Elektronická pošta"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    Od = Line(this, "Od");
    Od->setReadOnly(true);
    Komu = Line(this, "Komu");
    Kopie = Line(this, "Kopie");
    Predmet = Line(this, "Predmet");
    form->addRow(QStringLiteral("Od:"), Od);
    form->addRow(QStringLiteral("Komu:"), Komu);
    form->addRow(QStringLiteral("Kopie:"), Kopie);
    form->addRow(QStringLiteral("Předmět:"), Predmet);

    Prilohy = new TVXListView(this, this);
    Prilohy->setObjectName(QStringLiteral("Prilohy"));
    Prilohy->setColumnCount(2);
    Prilohy->setHeaderHidden(true);
    Prilohy->setRootIsDecorated(false);
    Prilohy->setIconSize(QSize(16, 16));
    Prilohy->header()->setStretchLastSection(false);
    Prilohy->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    Prilohy->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    Prilohy->setMaximumHeight(110);
    auto* attachRow = new QHBoxLayout;
    attachRow->addWidget(Prilohy, 1);
    auto* attachButtons = new QVBoxLayout;
    Pridat = Button(this, this, "Pridat", QStringLiteral("Přidat"));
    Odebrat = Button(this, this, "Odebrat", QStringLiteral("Odebrat"));
    attachButtons->addWidget(Pridat);
    attachButtons->addWidget(Odebrat);
    attachButtons->addStretch();
    attachRow->addLayout(attachButtons);
    form->addRow(QStringLiteral("Přílohy:"), attachRow);
    layout->addLayout(form);

    Text = new TVXRichText(this, this);
    Text->setObjectName(QStringLiteral("Text"));
    Text->SetDefaultFont(QStringLiteral("Times New Roman"), 12);
    layout->addWidget(Text, 1);

    // ComposeBar and SendBar take turns at the foot of the window: OdeslatClick() swaps to the
    // second, and a confirmed cancel in MailCloseQuery() swaps back.
    ComposeBar = new QFrame(this);
    ComposeBar->setObjectName(QStringLiteral("ComposeBar"));
    auto* compose = new QHBoxLayout(ComposeBar);
    compose->setContentsMargins(0, 0, 0, 0);
    compose->addStretch();
    Odeslat = Button(this, ComposeBar, "Odeslat", QStringLiteral("Odeslat"));
    Zrusit = Button(this, ComposeBar, "Zrusit", QStringLiteral("Zrušit"));
    compose->addWidget(Odeslat);
    compose->addWidget(Zrusit);
    layout->addWidget(ComposeBar);

    SendBar = new QFrame(this);
    SendBar->setObjectName(QStringLiteral("SendBar"));
    auto* sending = new QHBoxLayout(SendBar);
    sending->setContentsMargins(0, 0, 0, 0);
    Status = new TVXLabel(SendBar, this);
    Status->setObjectName(QStringLiteral("Status"));
    QFont bold = Status->font();
    bold.setBold(true);
    Status->setFont(bold);
    ZrusitOdesilani = Button(this, SendBar, "ZrusitOdesilani", QStringLiteral("Zrušit"));
    sending->addWidget(Status, 1);
    sending->addWidget(ZrusitOdesilani);
    layout->addWidget(SendBar);
    SendBar->hide();

    if (TVXDataObject* k = GetOptions(OPT_KOMUNIKACE)) {
        const QString name = VXToQString(k->GetString("Odesilatel jmeno"));
        const QString address = VXToQString(k->GetString("Odesilatel email"));
        // Gives the name, a blank and the address in angle brackets, or the brackets alone when
        // there is no name. OdeslatClick() passes this text on unchanged as the sender.
        Od->setText((name.isEmpty() ? QString() : name + QLatin1Char(' ')) + QLatin1Char('<') + address +
                    QLatin1Char('>'));
    }

    QObject::connect(Pridat, &QPushButton::clicked, this, [this] { PridatClick(); });
    QObject::connect(Odebrat, &QPushButton::clicked, this, [this] { OdebratClick(); });
    QObject::connect(Odeslat, &QPushButton::clicked, this, [this] { OdeslatClick(); });
    // Both cancel buttons only ask to close; MailCloseQuery() then works out from SendState
    // whether that means leaving the window or stopping the sending.
    QObject::connect(Zrusit, &QPushButton::clicked, this, [this] { Close(); });
    QObject::connect(ZrusitOdesilani, &QPushButton::clicked, this, [this] { Close(); });
    OnCloseQuery = [this](TVXForm*, bool& canClose) { MailCloseQuery(canClose); };
    OnClose = [this](TVXForm*, TCloseAction& action) {
        action = caFree;
        // The slot is emptied already at closing, so that a later SendMailInternal() makes a new
        // window instead of filling one about to be freed.
        if (OpenMailWindow() == this) OpenMailWindow() = nullptr;
    };
    resize(620, 520);
    Loaded();
}

TFMail::~TFMail() {
    if (OpenMailWindow() == this) OpenMailWindow() = nullptr;
    // The worker reports into this window: it ends its step before the window goes.
    if (MailThread) {
        // The pointer is still good here, since WorkerEnded() clears it before the thread object
        // is deleted. wait() holds up the program's window until the worker's current step is
        // over.
        MailThread->Stop();
        MailThread->wait();
    }
}

// Answers 1 and adds nothing when the very same path is already listed, otherwise 0. A path that
// is no file is still added, with an empty size column.
int32_t TFMail::AddMailAttachment(const TVXString& path) {
    const QString full = VXToQString(path);
    for (int i = 0; i < Prilohy->topLevelItemCount(); ++i)
        if (Prilohy->topLevelItem(i)->data(0, kPathRole).toString() == full) return 1;
    const QFileInfo info(full);
    auto* item = new QTreeWidgetItem(Prilohy);
    // "/a/b/plan.pdf" gives "plan.pdf"; without a slash lastIndexOf() answers -1, so the text is
    // taken from position 0, that is whole.
    item->setText(0, full.mid(full.lastIndexOf(QLatin1Char('/')) + 1));
    item->setData(0, kPathRole, full);
    item->setText(1, info.isFile() ? MailSizeText(info.size()) : QString());
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    const QIcon icon = QFileIconProvider().icon(info);
    if (!icon.isNull()) item->setIcon(0, icon);
    return 0;
}

// Takes paths separated by semicolons, with or without one at the end. A single path is attached
// without checking that it exists. Among several, those not found are skipped and make the result
// 11, while the rest are still attached.
int32_t TFMail::AddMailAttachments(const TVXString& list) {
    std::string text = Str(list);
    if (text.empty() || text.back() != ';') text += ';';
    // The closing semicolon is there by now, so a count of 1 means a single path: "a" and "a;"
    // both come here, "a;b" has become "a;b;" and goes to the loop.
    if (std::count(text.begin(), text.end(), ';') == 1) {
        AddMailAttachment(TVXString(text.substr(0, text.size() - 1).c_str()));
        return 0;
    }
    int32_t result = 0;
    size_t start = 0;
    for (size_t end; (end = text.find(';', start)) != std::string::npos; start = end + 1) {
        const TVXString path(text.substr(start, end - start).c_str());
        if (QFileInfo::exists(VXToQString(path)))
            AddMailAttachment(path);
        else
            result = 11;
    }
    return result;
}

int32_t TFMail::RemoveMailAttachment(int index) {
    if (index < 0 || index >= Prilohy->topLevelItemCount()) return 1;
    // takeTopLevelItem() hands the item over to the caller, so it has to be deleted here.
    delete Prilohy->takeTopLevelItem(index);
    return 0;
}

// Joins the full paths in list order, in the form AddMailAttachments() reads.
TVXString TFMail::AttachmentList() const {
    QStringList paths;
    for (int i = 0; i < Prilohy->topLevelItemCount(); ++i)
        paths << Prilohy->topLevelItem(i)->data(0, kPathRole).toString();
    return VXFromQString(paths.join(QLatin1Char(';')));
}

// Uses the same format name as SetBodyText(); the two have to change together for a text to come
// back as it was set.
TVXString TFMail::BodyText() const {
    Text->SetSaveFormat(QStringLiteral("ANSI"));
    return TVXString(Text->Editor().SaveToBytes(QStringLiteral("ANSI")).c_str());
}

void TFMail::SetBodyText(const TVXString& text) {
    Text->Editor().LoadFromBytes(text.c_str(), QStringLiteral("ANSI"));
}

void TFMail::PridatClick() {
    QString dir;
    if (TVXDataObject* a = GetOptions(OPT_ADRESAR)) dir = VXToQString(a->GetString("Adresar open"));
    const QStringList files = QFileDialog::getOpenFileNames(this, QStringLiteral("Otevřít soubor"), dir);
    // A cancelled dialog gives an empty list, and a file already attached is passed over by
    // AddMailAttachment().
    for (const QString& f : files)
        AddMailAttachment(VXFromQString(f));
}

void TFMail::OdebratClick() {
    if (QTreeWidgetItem* item = Prilohy->currentItem())
        RemoveMailAttachment(Prilohy->indexOfTopLevelItem(item));
}

void TFMail::OdeslatClick() {
    // A stopped worker may still be ending its step: two never drive the channel at once.
    if (MailThread) return;
    TMailParams& p = MailParams();
    TVXDataObject* k = GetOptions(OPT_KOMUNIKACE);
    // The record is shared and outlives one mail, so it is emptied first: otherwise an earlier
    // user name or password would remain when this mail uses no authentication.
    p = TMailParams{};
    if (k) {
        p.Server = Str(k->GetString("SMTP server"));
        p.Port = k->GetWord("SMTP port");
    }
    p.Sender = Str(VXFromQString(Od->text()));
    // The whole trimmed field goes into one pair of angle brackets, so an empty "Kopie" arrives as
    // "<>" and not as an empty text.
    p.Recipients = "<" + Str(Trimmed(Komu->text())) + ">";
    p.CopyRecipients = "<" + Str(Trimmed(Kopie->text())) + ">";
    p.Subject = Str(VXFromQString(Predmet->text()));
    p.Text = Str(BodyText());
    p.Attachments = Str(AttachmentList());
    ComposeBar->hide();
    Status->setText(QString());
    SendBar->show();
    p.UseAuth = k && k->GetBool("SMTP pouzit auth");
    if (p.UseAuth) {
        p.UserName = Str(k->GetString("SMTP uzivatelske jmeno"));
        p.Password = Str(k->GetString("SMTP heslo"));
        p.AuthKind = 1;
    }
    // Comes last, because the worker gets only the report callbacks as argument; the parameters
    // have to be complete before it runs.
    StartMailThread();
}

void TFMail::StartMailThread() {
    TMailReport report;
    // The callbacks capture this window, which is why the destructor waits for the worker.
    report.Receiver = this;
    report.Status = [this](const QString& text) { Status->setText(text); };
    report.Result = [this](int32_t code) { SendState = code; };
    // Only the caption changes; the button still calls Close(), which passes without a question
    // once SendState is kMailSent.
    report.Sent = [this] { ZrusitOdesilani->setText(QStringLiteral("Zavřít")); };
    auto* worker = new TMailThread(std::move(report));
    MailThread = worker;
    // Connected before deleteLater, so MailThread is cleared while the thread object still exists.
    // Both receivers belong to the window's thread, so neither runs in the worker.
    QObject::connect(worker, &QThread::finished, this, [this] { WorkerEnded(); });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // After a cancel the compose bar is back while the worker may still be running; the button
    // stays off until WorkerEnded().
    Odeslat->setEnabled(false);
    // Set before start(), so that it cannot overwrite a result the worker has already reported.
    SendState = kMailSending;
    worker->start();
}

void TFMail::WorkerEnded() {
    MailThread = nullptr;
    Odeslat->setEnabled(true);
}

// A sent mail closes at once, and a mail being written closes after a Yes. While sending, the
// closing is refused whatever the answer: Yes only stops the worker and brings the compose bar
// back, so the text is kept.
void TFMail::MailCloseQuery(bool& canClose) {
    if (SendState == kMailSent) {
        canClose = true;
        return;
    }
    if (SendState == kMailSending) {
        canClose = false;
        // The message box lets events through while it is open, so the sending may have ended
        // before the answer; the state is therefore checked a second time.
        if (VXMessageBox("Zrušit odesílání e-mailu?"_vx, "Dotaz"_vx, MB_YESNO | MB_ICONQUESTION) == IDYES &&
            SendState == kMailSending) {
            if (MailThread) MailThread->Stop();
            SendBar->hide();
            ComposeBar->show();
        }
        return;
    }
    canClose =
        VXMessageBox("Zrušit psaní e-mailové zprávy?"_vx, "Dotaz"_vx, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

int32_t SendMailInternal(const TVXString& recipients, const TVXString& copyRecipients,
                         const TVXString& subject, const TVXString& attachments, const TVXString& text) {
    // An open window is used again: its address, subject and text fields are overwritten, while
    // new attachments join those already in its list.
    TFMail* w = OpenMailWindow();
    if (!w) {
        w = new TFMail(TVXForm::MainForm() ? TVXForm::MainForm()->FormWidget() : nullptr);
        // Recorded before the window is activated, so a call arriving from then on finds this
        // window instead of making a second one.
        OpenMailWindow() = w;
        if (VXLBasedApplication) VXLBasedApplication->InsertPopupWnd(w);
        w->Activate();
    }
    w->Komu->setText(VXToQString(recipients));
    w->Kopie->setText(VXToQString(copyRecipients));
    w->Predmet->setText(VXToQString(subject));
    w->SetBodyText(text);
    int32_t result = 0;
    // An empty list must not be passed on, since AddMailAttachments() would take it for a single
    // path and add a row without a name.
    if (attachments.c_str()[0]) result = w->AddMailAttachments(attachments);
    w->show();
    w->raise();
    return result;
}

// Without the communication options the mail goes to SendMailMAPI(). The result of the path taken
// is passed through; on the internal one, 11 means that an attachment was not found, and 0 does
// not mean that the mail was sent, only that its window is open.
int32_t SendMail(const TVXString& recipients, const TVXString& copyRecipients, const TVXString& subject,
                 const TVXString& attachments, const TVXString& text) {
    TVXDataObject* k = GetOptions(OPT_KOMUNIKACE);
    if (k && k->GetBool("Pouzit interni e-mail"))
        return SendMailInternal(recipients, copyRecipients, subject, attachments, text);
    return SendMailMAPI(recipients, copyRecipients, subject, attachments, text);
}
