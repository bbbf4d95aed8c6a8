/*
 * Connects the core's replaceable hooks to Qt: window operations, the message box and the system
 * colours. InitVXControls installs one object and two functions and stores what was there before;
 * DoneVXControls puts those back, and a flag makes repeated calls of either harmless. From then on
 * the core reaches forms, QMessageBox and the palette through these hooks. The Qt translation is
 * separate, with its own install and remove pair and its own pointer. All of it needs a living
 * QApplication.
 */
#include "VXControlsInit.h"

#include "VXConfig.h"
#include "VXForm.h"
#include "VXMessageBox.h"
#include "VXMessageWindow.h"
#include "VXString.h"
#include "VXWinControl.h"
#include "VXWindowHooks.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QTranslator>

namespace {

class QtWindowHooks : public TVXWindowHooks {
public:
    void ShowWindow(TVXForm* form) override {
        if (form) form->FormWidget()->show();
    }
    void BringToFront(TVXForm* form) override {
        if (!form) return;
        form->FormWidget()->raise();
        form->FormWidget()->activateWindow();
    }
    void SetCaption(TVXForm* form, const TVXString& caption) override {
        if (form) form->FormWidget()->setWindowTitle(VXToQString(caption));
    }
    void CloseWindow(TVXForm* form) override {
        if (form) form->CloseNow();
    }
    TVXForm* OpenMessageWindow(const TVXString& text) override {
        auto* form = new TFMessage();
        form->SetText(text);
        return form;
    }
    void CloseMessageWindow(TVXForm* form) override {
        if (form) form->CloseNow();
    }
    void SetMessageWindowText2(TVXForm* form, const TVXString& text) override {
        // A null form or one that is not a TFMessage makes the cast yield null, and the call does
        // nothing; the two progress methods below rely on the same.
        if (auto* m = dynamic_cast<TFMessage*>(form)) m->ExtendedMessage(text);
    }
    void ShowMessageWindowProgress(TVXForm* form, bool show) override {
        if (auto* m = dynamic_cast<TFMessage*>(form)) show ? m->ProgressBarShow() : m->ProgressBarHide();
    }
    void SetMessageWindowProgress(TVXForm* form, int32_t position) override {
        if (auto* m = dynamic_cast<TFMessage*>(form)) m->ProgressBarPosition(position);
    }
    int16_t ScreenCursor() override { return cursor_; }
    void SetScreenCursor(int16_t cursor) override {
        if (cursor == cursor_) return;
        // Qt keeps override cursors on a stack, so it is emptied before at most one is pushed;
        // otherwise each change would leave an old cursor behind. This also drops overrides set
        // elsewhere. A value other than the two below is remembered but leaves the widgets their
        // own cursors.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        cursor_ = cursor;
        if (cursor == crHourGlass)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else if (cursor == crArrow)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    // Event handlers run inside this call, so the caller's data may have changed when it returns.
    void ProcessPendingMessages() override { QCoreApplication::processEvents(); }
    bool ApplicationActive() override { return QApplication::activeWindow() != nullptr; }

private:
    int16_t cursor_ = crDefault;
};

struct Installed {
    bool done = false;
    TVXWindowHooks* previousHooks = nullptr;
    TVXMessageBoxHook previousBox;
    TVXSysColorProvider previousColors = nullptr;
};

Installed& State() {
    static Installed state;
    return state;
}

QtWindowHooks& Hooks() {
    // Static, because the core holds this address from InitVXControls until DoneVXControls.
    static QtWindowHooks hooks;
    return hooks;
}

} // namespace

uint32_t PaletteSystemColor(int index) {
    const QPalette pal = QApplication::palette();
    QColor c;
    switch (index) {
    case COLOR_WINDOW:
        // Base is the background of text fields; Qt's Window role is the face of dialogs and
        // serves as the default below.
        c = pal.color(QPalette::Base);
        break;
    case COLOR_WINDOWTEXT:
    case COLOR_MENUTEXT:
        c = pal.color(QPalette::Text);
        break;
    case COLOR_HIGHLIGHT:
    case COLOR_MENUHILIGHT:
        c = pal.color(QPalette::Highlight);
        break;
    case COLOR_HIGHLIGHTTEXT:
        c = pal.color(QPalette::HighlightedText);
        break;
    case COLOR_BTNFACE:
    case COLOR_MENU:
    case COLOR_MENUBAR:
    case COLOR_SCROLLBAR:
        c = pal.color(QPalette::Button);
        break;
    case COLOR_BTNSHADOW:
        c = pal.color(QPalette::Mid);
        break;
    case COLOR_GRAYTEXT:
        c = pal.color(QPalette::Disabled, QPalette::Text);
        break;
    case COLOR_BTNTEXT:
        c = pal.color(QPalette::ButtonText);
        break;
    case COLOR_BTNHIGHLIGHT:
        c = pal.color(QPalette::Light);
        break;
    case COLOR_3DDKSHADOW:
        c = pal.color(QPalette::Shadow);
        break;
    case COLOR_3DLIGHT:
        c = pal.color(QPalette::Midlight);
        break;
    case COLOR_INFOTEXT:
        c = pal.color(QPalette::ToolTipText);
        break;
    case COLOR_INFOBK:
        c = pal.color(QPalette::ToolTipBase);
        break;
    case COLOR_HOTLIGHT:
        c = pal.color(QPalette::Link);
        break;
    default:
        c = pal.color(QPalette::Window);
        break;
    }
    return VXColorRef(c);
}

int ShowQtMessageBox(const char* textCp1250, const char* titleCp1250, uint32_t flags) {
    QMessageBox box(QApplication::activeWindow());
    box.setText(VXToQString(TVXString(textCp1250 ? textCp1250 : "")));
    box.setWindowTitle(VXToQString(TVXString(titleCp1250 ? titleCp1250 : "")));
    // The icon sits in the second hex digit of flags and the button set in the lowest. MB_YESNO |
    // MB_ICONQUESTION is 0x24: 0x20 picks the icon here, 0x4 the buttons below.
    switch (flags & 0xF0) {
    case MB_ICONSTOP:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    switch (flags & 0xF) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        // Reached by OK or an unlisted result. A yes/no box has no OK button, so there the answer
        // falls to IDNO.
        return (flags & 0xF) == MB_YESNO ? IDNO : IDOK;
    }
}

void InitVXControls() {
    Installed& state = State();
    if (state.done) return;
    state.done = true;
    // The order matters: InitGlobals comes before Globals is used at the end, and the colour
    // provider is set before SetDefaults so that the defaults can come from the palette.
    InitGlobals();
    VXEnsureFocusTracking();
    state.previousHooks = SetWindowHooks(&Hooks());
    state.previousBox = SetMessageBoxHook([](const TVXString& text, const TVXString& title, uint32_t flags) {
        return ShowQtMessageBox(text.c_str(), title.c_str(), flags);
    });
    state.previousColors = SetSysColorProvider(&PaletteSystemColor);
    // The colours of the desktop, before the shell installs its hooks and the options' scheme.
    Globals->SetDefaults();
}

void DoneVXControls() {
    // Clearing done lets InitVXControls install again later. Globals and the focus tracking stay
    // as they are.
    Installed& state = State();
    if (!state.done) return;
    state.done = false;
    SetWindowHooks(state.previousHooks);
    SetMessageBoxHook(std::move(state.previousBox));
    SetSysColorProvider(state.previousColors);
}

namespace {

QPointer<QTranslator>& QtTranslator() {
    // The translator is a child of the application, which deletes it at its end. QPointer then
    // turns null by itself, so a later QApplication gets a fresh translator instead of a dangling
    // pointer.
    static QPointer<QTranslator> translator;
    return translator;
}

} // namespace

bool InstallQtTranslation() {
    if (!qApp) return false;
    if (QtTranslator()) return true;
    auto* translator = new QTranslator(qApp);
    if (!translator->load(QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    // Stored only after a successful load, so a failed attempt can be repeated.
    QtTranslator() = translator;
    return true;
}

void RemoveQtTranslation() {
    if (QTranslator* translator = QtTranslator()) {
        // Taken out of the application before it is deleted; the delete also clears the QPointer,
        // so a second call finds null and does nothing.
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}
