#pragma once
// The windows of the program-update check: the update message window, the found update, the
// dial-up choice and the download progress. Each is an MDI child of the host area without system
// buttons, registered as a pop-up window while it lives, with one global reference.

#include "UpdateCheck.h"
#include "VXForm.h"

#include <QPointer>

class QMdiArea;
class QProgressBar;
class TVXButton;
class TVXCheckBox;
class TVXHyperLink;
class TVXLabel;
class TVXSelection;
struct SelItem;

class TFAktualizaceMsg : public TVXChildForm {
public:
    TFAktualizaceMsg();
    ~TFAktualizaceMsg() override;
    static TFAktualizaceMsg* Instance();
    void SetMessage(TAktualizaceThread* worker, const QString& title, const QString& text,
                    const QString& button, uint8_t kind);
    TVXLabel* Text;
    TVXButton* Button;
    uint8_t Kind = 0;

private:
    QPointer<TAktualizaceThread> worker_;
};

class TFAktualizace : public TVXChildForm {
public:
    TFAktualizace();
    ~TFAktualizace() override;
    static TFAktualizace* Instance();
    void SetWorker(TAktualizaceThread* worker) { worker_ = worker; }
    TVXHyperLink* Link;
    TVXLabel* Installed;
    TVXLabel* Found;
    TVXLabel* Size;
    TVXButton* Download;
    TVXButton* Cancel;

private:
    void Answer(bool download);
    QPointer<TAktualizaceThread> worker_;
};

class TFAktualizacePripojeni : public TVXChildForm {
public:
    TFAktualizacePripojeni();
    ~TFAktualizacePripojeni() override;
    static TFAktualizacePripojeni* Instance();
    void SetEntries(TAktualizaceThread* worker, const std::vector<TDialEntryItem>& entries);
    TVXSelection* Choice;
    TVXCheckBox* HangUp;
    TVXButton* Connect;
    TVXButton* Cancel;

private:
    void Answer(bool connect);
    QPointer<TAktualizaceThread> worker_;
    std::vector<std::string> names_; // cp1250, for the table
    std::vector<SelItem> table_;
};

class TFAktualizaceProgress : public TVXChildForm {
public:
    TFAktualizaceProgress();
    ~TFAktualizaceProgress() override;
    static TFAktualizaceProgress* Instance();
    void SetWorker(TAktualizaceThread* worker) { worker_ = worker; }
    void SetPercent(int percent);
    TVXLabel* Percent;
    QProgressBar* Bar;
    TVXButton* Cancel;

private:
    QPointer<TAktualizaceThread> worker_;
};

// The command "Aktualizace programu": starts a check unless one runs; its windows open in the area
// (null: windows of their own). False when a check already runs.
bool StartUpdateCheck(QMdiArea* area, TDialUpLayer* dialUp = nullptr);
// The same with given settings (tests).
bool StartUpdateCheck(QMdiArea* area, const TUpdateSettings& settings, TDialUpLayer* dialUp = nullptr);
// At program end: stops every check and waits for it (answering its pending window calls).
void StopUpdateChecks();
