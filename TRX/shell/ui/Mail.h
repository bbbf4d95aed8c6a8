#pragma once
// TFMail ("Elektronická pošta"): the compose window. "Odeslat" hands the message to a TMailThread,
// whose steps show in the status line; the window never goes while its worker runs (closing it
// stops the worker and waits for the step in progress). SendMail is the mail entry of the main
// window's commands: the options choose this window or the desktop's mail client.

#include "VXForm.h"
#include "VXString.h"

#include <QPointer>

#include <cstdint>

class QFrame;
class QLineEdit;
class QTreeWidgetItem;
class TMailThread;
class TVXButton;
class TVXLabel;
class TVXListView;
class TVXRichText;

class TFMail : public TVXChildForm {
public:
    explicit TFMail(QWidget* parent = nullptr);
    ~TFMail() override;

    QLineEdit* Od;
    QLineEdit* Komu;
    QLineEdit* Kopie;
    QLineEdit* Predmet;
    TVXListView* Prilohy;
    TVXButton* Pridat;
    TVXButton* Odebrat;
    TVXRichText* Text;
    QFrame* ComposeBar;
    TVXButton* Odeslat;
    TVXButton* Zrusit;
    QFrame* SendBar;
    TVXLabel* Status;
    TVXButton* ZrusitOdesilani;

    // 0 composing, 1 sending, 2 stopped, 3 sent, negative the failed step's code.
    int32_t SendState = 0;
    QPointer<TMailThread> MailThread;

    // list: full paths separated by ";". 0, or 11 when a listed file does not exist.
    int32_t AddMailAttachments(const TVXString& list);
    // 0 added, 1 already listed.
    int32_t AddMailAttachment(const TVXString& path);
    // 0 removed, 1 no such line.
    int32_t RemoveMailAttachment(int index);
    // The full paths of the lines, joined with ";".
    TVXString AttachmentList() const;
    // The body as plain cp1250 text, and setting it.
    TVXString BodyText() const;
    void SetBodyText(const TVXString& text);

    void PridatClick();
    void OdebratClick();
    void OdeslatClick();
    void StartMailThread();

private:
    void MailCloseQuery(bool& canClose);
    void WorkerEnded();
};

// The size text of an attachment list line: "1023 B", "1,0 kB", "1,00 MB" (the locale's separator).
QString MailSizeText(int64_t bytes);

// The open compose window, null when none.
TFMail*& OpenMailWindow();

int32_t SendMail(const TVXString& recipients, const TVXString& copyRecipients, const TVXString& subject,
                 const TVXString& attachments, const TVXString& text);
int32_t SendMailInternal(const TVXString& recipients, const TVXString& copyRecipients,
                         const TVXString& subject, const TVXString& attachments, const TVXString& text);
