/*
 * Carries the talk between the update worker and the user through four child windows, one of each
 * kind at a time. The worker calls the view, whose Call moves the work to the GUI thread and holds
 * the worker until it is done; there the window is created if its global pointer is null, and
 * filled. A button writes the user's choice into the worker and then resumes or stops it. The
 * windows clear their own global pointers when they close or die. At shutdown the view's flag must
 * be raised before the wait for the worker, so that calls still queued end without touching a
 * window.
 */
#include "UpdateWindows.h"

#include "VXAppStatus.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXHyperLink.h"
#include "VXLabel.h"
#include "VXMdiChild.h"
#include "VXSelection.h"
#include "VXString.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Null means that no window of this kind is open. The view creates one when it finds null, and
// Register and Unregister keep the pointer from outliving its window.
TFAktualizaceMsg* gMsg = nullptr;
TFAktualizace* gFound = nullptr;
TFAktualizacePripojeni* gDialUp = nullptr;
TFAktualizaceProgress* gProgress = nullptr;

QString Q(const std::string& utf8) {
    return QString::fromUtf8(utf8.c_str());
}

TVXLabel* Label(TVXForm* form, QWidget* parent, const QString& text, bool bold = false) {
    auto* label = new TVXLabel(parent, form);
    label->SetText(text);
    if (bold) {
        // The label's own font is copied and changed, so family and size stay as they were.
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

TVXButton* Button(TVXForm* form, QWidget* parent, const QString& text) {
    auto* button = new TVXButton(parent, form);
    button->setText(text);
    return button;
}

// The common start of each window: its global reference cleared when it closes.
template <class Form> void Register(Form* form, Form*& global, const QString& caption) {
    global = form;
    form->setWindowTitle(caption);
    // The global is captured by reference, which holds because the four pointers have static
    // storage. The comparison keeps a closing window from clearing a pointer that already belongs
    // to a newer one.
    form->OnClose = [&global, form](TVXForm*, TCloseAction&) {
        if (global == form) global = nullptr;
    };
    if (VXLBasedApplication) VXLBasedApplication->InsertPopupWnd(form);
}

// For a window destroyed without passing through OnClose, for example together with its host area:
// without this the global would dangle and the view would fill a dead window. After a normal close
// it finds nothing to do.
template <class Form> void Unregister(Form* form, Form*& global) {
    if (global == form) global = nullptr;
}

// The guarded pointer turns null when the area is destroyed, and Place then falls back to
// free-standing windows.
QPointer<QMdiArea>& HostArea() {
    static QPointer<QMdiArea> area;
    return area;
}

// Into the host area as a child without system buttons; a window of its own without one.
void Place(TVXChildForm* form) {
    // The form gets its size before it is wrapped or shown, since the frame is fitted around it.
    form->Loaded();
    form->adjustSize();
    if (QMdiArea* area = HostArea()) {
        QMdiSubWindow* sub =
            area->addSubWindow(form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        sub->adjustSize();
        sub->show();
        KeepInsideMdiArea(sub);
    } else {
        // The flags have to come before show(), because setWindowFlags hides a widget that is
        // already visible.
        form->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        form->show();
    }
}

// Null is accepted: the worker may ask for a close when the user has already closed the window or
// none was opened.
void CloseForm(TVXChildForm* form) {
    if (form) form->CloseNow();
}

} // namespace

TFAktualizaceMsg::TFAktualizaceMsg() {
    // The title stays empty here; SetMessage gives it with each message.
    Register(this, gMsg, QString());
    auto* layout = new QVBoxLayout(this);
    Text = Label(this, this, QString());
    Text->setAlignment(Qt::AlignCenter);
    Text->setMinimumWidth(320);
    // The member Button hides the helper of the same name inside the class, hence the leading ::.
    Button = ::Button(this, this, QString());
    layout->addWidget(Text);
    layout->addWidget(Button, 0, Qt::AlignHCenter);
    // The handler is installed once but reads Kind at the click, so a window reused for another
    // message acts by its latest kind. A cancel stops the worker and gives up its place as the
    // running one, an interrupt message resumes it, and other kinds only record the answer. The
    // window closes in each case.
    Button->OnClick = [this](TVXButton*) {
        // The guarded pointer is null once the worker is gone; the click then only closes the
        // window.
        if (TAktualizaceThread* worker = worker_) {
            worker->Answer = true;
            if (Kind == kUpdMsgCancel) {
                worker->MarkStopped();
                TAktualizaceThread::ClearRunning(worker);
            } else if (Kind == kUpdMsgInterrupt) {
                worker->Resume();
            }
        }
        CloseNow();
    };
}

TFAktualizaceMsg::~TFAktualizaceMsg() {
    Unregister(this, gMsg);
}

TFAktualizaceMsg* TFAktualizaceMsg::Instance() {
    return gMsg;
}

// Fills the window anew for each message, whether it was just created or is still open from the
// one before.
void TFAktualizaceMsg::SetMessage(TAktualizaceThread* worker, const QString& title, const QString& text,
                                  const QString& button, uint8_t kind) {
    worker_ = worker;
    setWindowTitle(title);
    // Inside the area the form sits in a sub-window with a title of its own; a free-standing form
    // has no such parent and the cast gives null.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->setWindowTitle(title);
    Text->SetText(text);
    Button->setText(button);
    Kind = kind;
    // An answer left from an earlier question is wiped, so that true can only come from a click on
    // this message.
    if (worker) worker->Answer = false;
    show();
}

TFAktualizace::TFAktualizace() {
    Register(this, gFound, QStringLiteral("Nalezena aktualizace"));
    auto* layout = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    line->addWidget(Label(this, this, QStringLiteral("Na serveru")));
    Link = new TVXHyperLink(this, this);
    const std::string site = ReadMakerWebSite();
    QString caption = Q(site);
    // Strips a leading scheme of lower-case letters with its "://", leaving the bare host and path
    // for both the caption and the link.
    caption.remove(QRegularExpression(QStringLiteral("^[a-z]+://")));
    Link->SetCaption(caption);
    // The link puts its scheme in front itself.
    Link->SetUrl(caption);
    line->addWidget(Link);
    line->addWidget(Label(this, this, QStringLiteral("byla nalezena aktualizace programu.")));
    line->addStretch();
    layout->addLayout(line);
    auto* grid = new QGridLayout;
    // The three value labels start empty; ShowFound fills them right after the window is placed.
    Installed = Label(this, this, QString(), true);
    Found = Label(this, this, QString(), true);
    Size = Label(this, this, QString(), true);
    grid->addWidget(Label(this, this, QStringLiteral("Stávající verze:")), 0, 0);
    grid->addWidget(Installed, 0, 1);
    grid->addWidget(Label(this, this, QStringLiteral("Nalezená verze:")), 1, 0);
    grid->addWidget(Found, 1, 1);
    grid->addWidget(Label(this, this, QStringLiteral("Velikost souboru aktualizace:")), 2, 0);
    grid->addWidget(Size, 2, 1);
    layout->addLayout(grid);
    layout->addWidget(
        Label(this, this, QStringLiteral("Nalezený soubor aktualizace můžete stáhnout ze serveru.")));
    layout->addWidget(
        Label(this, this, QStringLiteral("Program pak bude automaticky aktualizován při příštím spuštění.")));
    auto* buttons = new QHBoxLayout;
    Download = Button(this, this, QStringLiteral("Stáhnout aktualizaci"));
    Cancel = Button(this, this, QStringLiteral("Zrušit"));
    buttons->addStretch();
    buttons->addWidget(Download);
    buttons->addWidget(Cancel);
    layout->addLayout(buttons);
    Download->OnClick = [this](TVXButton*) { Answer(true); };
    Cancel->OnClick = [this](TVXButton*) { Answer(false); };
}

TFAktualizace::~TFAktualizace() {
    Unregister(this, gFound);
}

TFAktualizace* TFAktualizace::Instance() {
    return gFound;
}

// Both buttons end here. A refusal resumes the worker too, with Answer false; the answer is
// written before Resume so that the worker cannot wake up and read the old value.
void TFAktualizace::Answer(bool download) {
    if (TAktualizaceThread* worker = worker_) {
        worker->Answer = download;
        worker->Resume();
    }
    // Forgetting the worker before closing makes any further click harmless to it.
    worker_ = nullptr;
    CloseNow();
}

TFAktualizacePripojeni::TFAktualizacePripojeni() {
    Register(this, gDialUp, QStringLiteral("Připojení k internetu"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label(this, this, QStringLiteral("Zvolte připojení:")));
    Choice = new TVXSelection(this, this);
    Choice->IntType = TVXSelection::itDWord;
    Choice->setMinimumWidth(240);
    layout->addWidget(Choice);
    HangUp = new TVXCheckBox(this, this);
    HangUp->setText(QStringLiteral("Po dokončení operace automaticky zavěsit"));
    layout->addWidget(HangUp);
    auto* buttons = new QHBoxLayout;
    Connect = Button(this, this, QStringLiteral("Připojit"));
    Cancel = Button(this, this, QStringLiteral("Zrušit"));
    buttons->addStretch();
    buttons->addWidget(Connect);
    buttons->addWidget(Cancel);
    layout->addLayout(buttons);
    Connect->OnClick = [this](TVXButton*) { Answer(true); };
    Cancel->OnClick = [this](TVXButton*) { Answer(false); };
}

TFAktualizacePripojeni::~TFAktualizacePripojeni() {
    Unregister(this, gDialUp);
}

TFAktualizacePripojeni* TFAktualizacePripojeni::Instance() {
    return gDialUp;
}

// Builds the selection table from the entries. The names and the table are members, because the
// rows hold bare pointers into the names and Choice is given a bare pointer to the rows.
void TFAktualizacePripojeni::SetEntries(TAktualizaceThread* worker,
                                        const std::vector<TDialEntryItem>& entries) {
    worker_ = worker;
    names_.clear();
    table_.clear();
    for (const auto& entry : entries)
        names_.push_back(Utf8ToVX(entry.Name.c_str()).c_str());
    // A second loop on purpose: growing names_ can move its strings, so pointers taken while it
    // was still being filled could dangle. Only when the last name is in place are they taken.
    for (size_t i = 0; i < entries.size(); ++i)
        table_.push_back({static_cast<int32_t>(entries[i].Code), names_[i].c_str(), nullptr, SEL_NO_IMAGE});
    // The end row closes the table; with no entries it is the only row.
    table_.push_back({SEL_END, nullptr, nullptr, SEL_NO_IMAGE});
    Choice->SetParams(table_.data());
    Choice->SetFirst(false);
    HangUp->SetChecked(true);
}

// Hands over the hang-up wish and the chosen entry only on Connect; on Cancel the worker is
// resumed with Answer false and its dial-up settings are left alone.
void TFAktualizacePripojeni::Answer(bool connect) {
    if (TAktualizaceThread* worker = worker_) {
        worker->Answer = connect;
        if (connect) {
            worker->HangUpAfterwards = HangUp->GetChecked();
            const uint32_t code = Choice->CurrentValue();
            // The chosen code serves as an index into names_, so codes have to match positions in
            // the entry list. With three entries, code 2 takes the third name and code 3 sets no
            // entry. The name goes back to UTF-8 for the worker.
            if (code < names_.size()) worker->SetDialUpEntry(VXToUtf8(TVXString(names_[code].c_str())));
        }
        worker->Resume();
    }
    worker_ = nullptr;
    CloseNow();
}

TFAktualizaceProgress::TFAktualizaceProgress() {
    Register(this, gProgress, QStringLiteral("Stahování aktualizace"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label(this, this, QStringLiteral("Probíhá stahování souboru aktualizace...")));
    Percent = Label(this, this, QStringLiteral("0%"), true);
    layout->addWidget(Percent);
    Bar = new QProgressBar(this);
    Bar->setRange(0, 100);
    Bar->setValue(0);
    Bar->setTextVisible(false);
    Bar->setMinimumWidth(300);
    layout->addWidget(Bar);
    Cancel = Button(this, this, QStringLiteral("Zrušit"));
    layout->addWidget(Cancel, 0, Qt::AlignHCenter);
    // Unlike the question windows, this one writes no answer and does not resume the worker:
    // cancelling marks it stopped and clears it as the running one.
    Cancel->OnClick = [this](TVXButton*) {
        if (TAktualizaceThread* worker = worker_) {
            worker->MarkStopped();
            TAktualizaceThread::ClearRunning(worker);
        }
        worker_ = nullptr;
        CloseNow();
    };
}

TFAktualizaceProgress::~TFAktualizaceProgress() {
    Unregister(this, gProgress);
}

TFAktualizaceProgress* TFAktualizaceProgress::Instance() {
    return gProgress;
}

// The bar ignores a value outside its range of 0 to 100, while the label prints whatever number it
// is given.
void TFAktualizaceProgress::SetPercent(int percent) {
    Bar->setValue(percent);
    Percent->SetText(QString::number(percent) + QStringLiteral(" %"));
}

namespace {

// The windows' side of the worker: each call runs on the GUI thread, the worker waits for it.
class TUpdateWindowView : public QObject, public TUpdateView {
public:
    // Atomic because the worker's thread reads it in Call while the GUI thread sets it.
    std::atomic<bool> shuttingDown{false};

    void ShowMessage(TAktualizaceThread* worker, const std::string& title, const std::string& text,
                     const std::string& button, uint8_t kind) override {
        // The global is tested inside the call, on the GUI thread, where the windows are also
        // created and cleared; a test on the worker's thread could be out of date by the time the
        // window is used.
        Call([=] {
            if (!gMsg) Place(new TFAktualizaceMsg);
            gMsg->SetMessage(worker, Q(title), Q(text), Q(button), kind);
        });
    }
    void CloseMessage() override {
        Call([] { CloseForm(gMsg); });
    }
    void ShowFound(TAktualizaceThread* worker, const std::string& installed, const std::string& found,
                   const std::string& size) override {
        Call([=] {
            if (!gFound) Place(new TFAktualizace);
            gFound->SetWorker(worker);
            gFound->Installed->SetText(Q(installed));
            gFound->Found->SetText(Q(found));
            gFound->Size->SetText(Q(size));
        });
    }
    void ShowDialUp(TAktualizaceThread* worker, const std::vector<TDialEntryItem>& entries) override {
        Call([=] {
            if (!gDialUp) Place(new TFAktualizacePripojeni);
            gDialUp->SetEntries(worker, entries);
        });
    }
    void ShowProgress(TAktualizaceThread* worker) override {
        Call([=] {
            if (!gProgress) Place(new TFAktualizaceProgress);
            gProgress->SetWorker(worker);
        });
    }
    // Never opens a window, so a percentage that arrives after the user closed the progress window
    // does not bring it back.
    void Progress(int percent) override {
        Call([=] {
            if (gProgress) gProgress->SetPercent(percent);
        });
    }
    void CloseProgress() override {
        Call([] { CloseForm(gProgress); });
    }

private:
    // Runs f on the view's thread and returns when it has finished. From that thread itself f is
    // called directly, because a blocking queued call to one's own thread would wait for itself
    // for ever.
    template <class F> void Call(F f) {
        if (shuttingDown) return;
        if (QThread::currentThread() == thread()) {
            f();
            return;
        }
        QMetaObject::invokeMethod(
            this,
            [this, f] {
                // Tested again because the flag may have been raised while the call stood in the
                // queue; the worker is released all the same.
                if (!shuttingDown) f();
            },
            Qt::BlockingQueuedConnection);
    }
};

// Created on first use, which has to be in the application object's thread with that object
// already there: a QObject can only be given a parent from its own thread. The quit signal is
// connected once, here.
TUpdateWindowView* View() {
    static TUpdateWindowView* view = [] {
        auto* v = new TUpdateWindowView;
        v->setParent(QCoreApplication::instance());
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, v,
                         [] { StopUpdateChecks(); });
        return v;
    }();
    return view;
}

} // namespace

bool StartUpdateCheck(QMdiArea* area, const TUpdateSettings& settings, TDialUpLayer* dialUp) {
    // Tested before the area is stored, so a refused start leaves the running check's windows in
    // their area.
    if (TAktualizaceThread::Running()) return false;
    HostArea() = area;
    TUpdateWindowView* view = View();
    // An earlier StopUpdateChecks leaves the flag raised; without this reset the view would drop
    // every call of the new check.
    view->shuttingDown = false;
    return TAktualizaceThread::Start(settings, view, dialUp) != nullptr;
}

bool StartUpdateCheck(QMdiArea* area, TDialUpLayer* dialUp) {
    // The settings are read afresh for each start.
    return StartUpdateCheck(area, ReadUpdateSettings(), dialUp);
}

void StopUpdateChecks() {
    TUpdateWindowView* view = View();
    view->shuttingDown = true;
    // A worker blocked in Call waits for its queued event, and the event loop is not turning here.
    // The callback delivers the view's pending calls, which see the flag, do nothing and let the
    // worker go on to its end.
    TAktualizaceThread::StopAndWait([view] { QCoreApplication::sendPostedEvents(view, QEvent::MetaCall); });
}
