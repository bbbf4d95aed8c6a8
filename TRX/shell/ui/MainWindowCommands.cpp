// The main window's editing commands: undo, the clipboard and the text stack, find and replace,
// pictures and symbols, the formatting dialogs and table operations on the attached editor, the
// zoom and style boxes and the window list. A command without its target does nothing.

#include "MainWindow.h"

#include "MainWindowCommands.h"
#include "ProgramFolders.h"
#include "ToolWindowHooks.h"
#include "VXAppStatus.h"
#include "VXBorderDlg.h"
#include "VXComboBox.h"
#include "VXEditTools.h"
#include "VXException.h"
#include "VXForm.h"
#include "VXMessageBox.h"
#include "VXPageDlg.h"
#include "VXParDlg.h"
#include "VXRichText.h"
#include "VXStyleCollection.h"
#include "VXStylesDlg.h"
#include "VXTableDlg.h"
#include "VXTabsDlg.h"
#include "VXToolBar.h"
#include "VXWinControl.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QTextEdit>

#include <algorithm>
#include <exception>

namespace {

// The literals here are UTF-8 with Czech letters, so they are decoded explicitly before Qt shows
// them or builds names from them.
QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The zoom box is filled from this table in order, so a row of the box is also an index here: row
// 1 means 140. CreateCommands starts the box on row 5, which is 100; adding or moving entries
// means adjusting that number too.
constexpr int kZoomSteps[] = {150, 140, 130, 120, 110, 100, 90, 80, 70, 60, 50};
// The arrange commands and their separator stay at the head of the window menu.
constexpr int kWindowMenuFixed = 4;

// Holds the find window that is currently open. The pointer guards itself: it turns null once the
// dialog is destroyed, so ShowFindDialog can test it without being told that the user closed the
// window.
QPointer<TFFindDlg>& FindDialog() {
    static QPointer<TFFindDlg> dialog;
    return dialog;
}

// A library control takes the clipboard keys through its own operations (the object clipboard of
// grids and sheets included), as the window messages of the clipboard would reach it. The key goes
// to the control's own handling only: through the application it would meet the window's shortcuts.
void SendClipboardKey(QWidget* control, int key) {
    if (!control) return;
    // The cast is tried before the Qt types, so a library control gets the key in its own handler
    // even where Qt would offer a ready operation. Being a dynamic_cast, it needs no meta-object
    // from the library class.
    if (auto* library = dynamic_cast<TVXWinControl*>(control)) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        library->ControlEvent(&press);
        return;
    }
    // Plain Qt fields have direct clipboard methods. A widget of another kind matches neither
    // branch and the key has no effect.
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        if (key == Qt::Key_X) line->cut();
        if (key == Qt::Key_C) line->copy();
        if (key == Qt::Key_V) line->paste();
    } else if (auto* text = qobject_cast<QTextEdit*>(control)) {
        if (key == Qt::Key_X) text->cut();
        if (key == Qt::Key_C) text->copy();
        if (key == Qt::Key_V) text->paste();
    }
}

// Keeps one find window at a time. The dialog is made for one editor and one mode, so an open one
// is deleted and replaced instead of being switched over. Without an editor the function returns
// first and leaves an open dialog alone.
void ShowFindDialog(TFMainWindow& main, bool replace) {
    TVXRichText* editor = main.CurrentEditor;
    if (!editor) return;
    if (TFFindDlg* open = FindDialog()) delete open;
    auto* dialog = new TFFindDlg(editor, replace, &main);
    // Closing destroys the dialog, which also empties FindDialog(). The delete above therefore
    // never meets a window that has already gone.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    FindDialog() = dialog;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void FindNextClick(TFMainWindow& main) {
    TVXRichText* editor = main.CurrentEditor;
    if (!editor) return;
    // With nothing searched for yet there is no text to repeat, so the command opens the find
    // dialog in its find mode instead.
    if (VXEdit::LastFindText().isEmpty()) {
        ShowFindDialog(main, false);
        return;
    }
    if (!VXEdit::FindNext(editor, VXEdit::LastFindText(), VXEdit::LastFindOptions()))
        VXMessageBox("Hledaný text nebyl nalezen."_vx, "Upozornění"_vx, MB_OK | MB_ICONINFORMATION);
}

// Uses the file dialog that CreateCommands made under this name as a direct child of the window.
// It is reused from call to call, so the folder and the file name are set again each time.
void InsertPictureClick(TFMainWindow& main) {
    TVXRichText* editor = main.CurrentEditor;
    auto* dialog = main.findChild<QFileDialog*>("OpenPictureDialog1", Qt::FindDirectChildrenOnly);
    if (!editor || !dialog) return;
    dialog->setWindowTitle(Q("Vložit obrázek"));
    dialog->setDirectory(VXToQString(GetDefaultReportsDir()));
    dialog->setDefaultSuffix("BMP");
    // Clears the name left from the previous picture, which the reused dialog would otherwise
    // still offer.
    dialog->selectFile(QString());
    // exec() runs an event loop of its own, in which the editor can be detached or destroyed.
    // CurrentEditor is therefore tested again, and from here on it is used in place of the local
    // pointer taken before the dialog.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty() || !main.CurrentEditor)
        return;
    VXEdit::InsertPictureFile(main.CurrentEditor, dialog->selectedFiles().first());
}

void FontClick(TFMainWindow& main) {
    TVXRichText* editor = main.CurrentEditor;
    if (!editor) return;
    QTextEdit* view = editor->Internal();
    QFontDialog dialog(view->currentCharFormat().font(), &main);
    dialog.setObjectName("FontDialog");
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setWindowTitle(Q("Písmo"));
    if (dialog.exec() != QDialog::Accepted || !main.CurrentEditor) return;
    QTextCharFormat format;
    // Takes over just the properties set in the chosen font. The merge below leaves other
    // formatting, such as the text colour, as it was; it changes the selection, or without one the
    // format of the text typed next.
    format.setFont(dialog.selectedFont(), QTextCharFormat::FontPropertiesSpecifiedOnly);
    main.CurrentEditor->Internal()->mergeCurrentCharFormat(format);
}

// The window's component of that name (the dialog components carry no meta-object of their own).
template <class T> T* Component(TFMainWindow& main, const char* name) {
    // Searches by object name as a plain QObject and then narrows the type. The result is null
    // both when the name is missing and when the object is of another class, so callers test it
    // before use.
    return dynamic_cast<T*>(main.findChild<QObject*>(name, Qt::FindDirectChildrenOnly));
}

template <class Dialog> void ExecuteDialog(TFMainWindow& main, const char* name) {
    TVXRichText* editor = main.CurrentEditor;
    auto* dialog = Component<Dialog>(main, name);
    if (!editor || !dialog) return;
    // One dialog serves all editors, so it is pointed at the current one before each run;
    // otherwise it would still refer to the editor of its last use.
    dialog->RichText = editor;
    dialog->Execute();
}

void StylesClick(TFMainWindow& main) {
    auto* dialog = Component<TVXStylesDlg>(main, "VXStylesDlg1");
    if (!main.CurrentEditor || !dialog) return;
    // The dialog gets the same global collection that StyleChosen requires before it applies a
    // style from the style box.
    dialog->StyleCollection = TVXRichText::GlobalStyleCollection();
    dialog->RichText = main.CurrentEditor;
    dialog->SystemStyle = true;
    dialog->Execute();
}

// May return null when the tool bar holds no such box; the callers check for that.
QComboBox* ZoomBox(TFMainWindow& main) {
    return main.VXToolBar2->findChild<QComboBox*>("ComboBox1");
}

void ZoomChosen(TFMainWindow& main, int index) {
    // Qt reports -1 when no row is chosen, so both ends of the table are checked before it is
    // indexed.
    if (index < 0 || index >= static_cast<int>(std::size(kZoomSteps)) || !main.CurrentEditor) return;
    main.CurrentEditor->SetZooming(kZoomSteps[index]);
}

// Reads the typed text instead of a row. For "120 %" the percent sign is cut off, the space before
// it trimmed, and 120 is set. Text that is no whole number, an empty one included, throws; the
// caller's RunGuarded turns that into a message.
void ZoomEntered(TFMainWindow& main) {
    QComboBox* box = ZoomBox(main);
    if (!box || !box->lineEdit()) return;
    box->lineEdit()->selectAll();
    QString text = box->lineEdit()->text().trimmed();
    // The entries' own texts carry the percent sign.
    if (text.endsWith('%')) text = text.chopped(1).trimmed();
    bool ok = false;
    const int zoom = text.toInt(&ok);
    if (!ok)
        throw EVXException("„"_vx + VXFromQString(box->lineEdit()->text()) + "“ není platné celé číslo."_vx);
    // A number outside 20 to 500 is ignored without a message: 600 leaves the editor's zoom as it
    // is.
    if (zoom < 20 || zoom > 500 || !main.CurrentEditor) return;
    main.CurrentEditor->SetZooming(zoom);
}

// Enter in the zoom box's text: read before the box itself handles the key (which would put
// back the chosen entry's text).
class TZoomEnterFilter : public QObject {
public:
    // The parent is the zoom box, which owns the filter. The window is held by reference and so
    // must outlive the box.
    TZoomEnterFilter(TFMainWindow& main, QObject* parent) : QObject(parent), main_(main) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // ZoomEntered throws on bad text, and an exception must not travel through Qt's
                // event dispatch, so it is caught here.
                TFMainWindow::RunGuarded([this] { ZoomEntered(main_); });
                // Swallows the key, so neither the line edit nor the box acts on Enter after the
                // zoom was handled.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TFMainWindow& main_;
};

// Notes that a combo box's list was shown.
class TPopupShownFilter : public QObject {
public:
    explicit TPopupShownFilter(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only sets the flag; whoever reads it has to clear it. The event itself is passed on
        // unchanged.
        if (event->type() == QEvent::Show) Shown = true;
        return QObject::eventFilter(watched, event);
    }
    bool Shown = false;
};

// Applies the style named in the box. With a selection its attributes go to the selected text,
// without one the style goes to the whole paragraph at the cursor. An empty name or a missing
// global collection leaves the text untouched.
void StyleChosen(TFMainWindow& main) {
    TVXRichText* editor = main.CurrentEditor;
    if (!editor || !TVXRichText::GlobalStyleCollection()) return;
    QTextEdit* view = editor->Internal();
    if (!view->textCursor().block().isValid()) return;
    const QString name = main.VXSimpleComboBox1->currentText();
    if (name.isEmpty()) return;
    if (view->textCursor().hasSelection())
        editor->ApplyStyleAttrToCurSel(name);
    else
        editor->ApplyStyleToCurPar(name);
    // Both the library control and the Qt text view inside it are given the focus, so typing
    // continues in the text after a choice in the tool bar.
    editor->SetFocus();
    view->setFocus();
}

// Null as well while the application status does not exist, so callers need no separate test for
// it.
TVXForm* ActiveAppWindow(TFMainWindow& main) {
    return main.TamApplication ? main.TamApplication->ActiveWindow : nullptr;
}

void ShowAppWindow(TFMainWindow& main, TVXForm* form) {
    if (!form || !main.TamApplication) return;
    // The window may have gone since the menu was built.
    const TVXAppStatus& app = *main.TamApplication;
    // The pointer may be stale, so it is only compared with the entries of the three window lists.
    // It is first dereferenced after one of them has confirmed that the window still exists.
    bool known = std::find(app.PopupWindows.begin(), app.PopupWindows.end(), form) != app.PopupWindows.end();
    for (const TVXDocWindow& w : app.DocWindows)
        known = known || w.Window == form;
    for (const TVXChildWindow& w : app.ChildWindows)
        known = known || w.Window == form;
    if (!known) return;
    QWidget* widget = form->FormWidget();
    // A document window sits inside an MDI frame, and it is the frame that has to be shown,
    // restored from an icon and made active. A free-standing window has no such parent and goes
    // straight to the calls below.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(widget->parentWidget())) {
        sub->show();
        if (sub->isMinimized()) sub->showNormal();
        main.MdiArea->setActiveSubWindow(sub);
    }
    widget->show();
    widget->raise();
    widget->activateWindow();
    widget->setFocus();
}

// Rebuilds the variable part of the window menu each time it opens: document windows, then child
// windows, then pop-up windows behind a separator.
void WindowMenuShow(TFMainWindow& main, QMenu* menu) {
    // The loop works on a copy of the list, because deleting an action also takes it out of the
    // menu and would shift the positions of a live list.
    const QList<QAction*> actions = menu->actions();
    for (int i = kWindowMenuFixed; i < actions.size(); ++i)
        delete actions[i];
    if (!main.TamApplication) return;
    const TVXAppStatus& app = *main.TamApplication;
    TVXForm* active = ActiveAppWindow(main);
    int number = 0;
    const auto add = [&](TVXForm* form, bool checkable) {
        if (!form) return;
        auto* item = new QAction(form->FormWidget()->windowTitle(), menu);
        // The number runs on through all three groups, giving MOknoPolozka1, MOknoPolozka2 and so
        // on. Null entries are skipped before counting and leave no gap.
        item->setObjectName(QString("MOknoPolozka%1").arg(++number));
        item->setCheckable(checkable);
        item->setChecked(checkable && form == active);
        // The form is kept as a bare pointer, so its widget is watched beside it. If the window
        // closes before the click, the guarded pointer is null and the form is not touched.
        QPointer<QWidget> widget = form->FormWidget();
        QObject::connect(item, &QAction::triggered, &main, [&main, form, widget] {
            if (widget) TFMainWindow::RunGuarded([&] { ShowAppWindow(main, form); });
        });
        menu->addAction(item);
    };
    for (const TVXDocWindow& w : app.DocWindows)
        add(w.Window, true);
    for (const TVXChildWindow& w : app.ChildWindows)
        add(w.Window, true);
    // The separator is added only when something follows it. Pop-up windows get no check mark,
    // even when one of them is active.
    if (!app.PopupWindows.empty()) {
        menu->addSeparator();
        for (TVXForm* w : app.PopupWindows)
            add(w, false);
    }
}

void ArrangeIcons(QMdiArea* area) {
    int x = 0;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        // Windows that are not minimised keep their place.
        if (!sub->isMinimized()) continue;
        const QSize size = sub->size();
        if (x + size.width() > area->viewport()->width()) x = 0;
        sub->move(x, area->viewport()->height() - size.height());
        x += size.width();
    }
}

// Each window two thirds of the area, every next one a title bar lower and to the right; a
// window that would leave the area starts again at the top left.
void CascadeWindows(QMdiArea* area) {
    const QSize room = area->viewport()->size();
    // At least one pixel each way, so a very small area cannot give an empty size.
    const QSize size(std::max(1, room.width() * 2 / 3), std::max(1, room.height() * 2 / 3));
    int step = area->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, area);
    // The step is a divisor below, so a style that reports no title bar height must not leave it
    // at zero.
    if (step <= 0) step = 24;
    // How many windows fit before the offset starts over. In an area of 900 by 600 each window is
    // 600 by 400, leaving 300 and 200 free; with a step of 24 that gives 200 / 24 + 1 = 9. The
    // ninth lies at offset 192, ending at 592 of 600, and the tenth returns to 0. The outer max
    // keeps the remainder below from dividing by zero.
    const int across =
        std::max(1, std::min(room.width() - size.width(), room.height() - size.height()) / step + 1);
    int n = 0;
    // Stacking order runs from the bottom window to the top one. As each is raised in turn, the
    // window that was in front stays in front, at the end of the cascade.
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder)) {
        if (sub->isHidden() || sub->isMinimized()) continue;
        // A maximised window has to return to its normal state first, so that the geometry set
        // below takes hold.
        if (sub->isMaximized()) sub->showNormal();
        const int offset = (n++ % across) * step;
        // The window's own minimum size wins over the two thirds, so such a window can reach past
        // the area.
        sub->setGeometry(QRect(QPoint(offset, offset), size.expandedTo(sub->minimumSize())));
        sub->raise();
    }
}

} // namespace

// Makes the action a direct child of its holder, which is where FindMainAction looks, and also
// adds it to the holder, which displays it and gives its shortcut a window to work in.
QAction* MainCommand(QWidget* holder, const char* name, const char* caption, const QKeySequence& shortcut,
                     bool visible) {
    auto* action = new QAction(QString::fromUtf8(caption), holder);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    action->setVisible(visible);
    holder->addAction(action);
    return action;
}

// Menus inside the MDI area belong to document windows and may carry the same names, so they are
// passed over.
QMenu* FindMainMenu(TFMainWindow& main, const char* name) {
    for (QMenu* menu : main.findChildren<QMenu*>(name))
        if (!main.MdiArea->isAncestorOf(menu)) return menu;
    return nullptr;
}

// Searches the window, the menu bar, the two tool bars and then the menus outside the MDI area;
// the first match wins. Looking at direct children only keeps actions nested in document windows
// out of the result.
QAction* FindMainAction(TFMainWindow& main, const char* name) {
    std::vector<QWidget*> holders = {&main, main.menuBar(), main.VXToolBar1, main.VXToolBar2};
    for (QMenu* menu : main.findChildren<QMenu*>())
        if (!main.MdiArea->isAncestorOf(menu)) holders.push_back(menu);
    for (QWidget* holder : holders)
        if (QAction* a = holder->findChild<QAction*>(name, Qt::FindDirectChildrenOnly)) return a;
    return nullptr;
}

// A null action is accepted and ignored, so a lookup by name can be passed in unchecked. The
// window is the connection's context, which ends the connection when the window goes.
void BindMainCommand(TFMainWindow& main, QAction* action, std::function<void()> command) {
    if (!action) return;
    QObject::connect(action, &QAction::triggered, &main,
                     [command = std::move(command)] { TFMainWindow::RunGuarded(command); });
}

void BindHiddenShortcut(TFMainWindow& main, QAction* hidden, const QKeySequence& shortcut) {
    // A hidden action takes no shortcut; a companion of the window keeps it working.
    auto* key = new QAction(&main);
    // The companion is a child of the window, which FindMainAction searches first. Its different
    // name keeps a search for the hidden item from finding the companion.
    key->setObjectName(hidden->objectName() + "Key");
    key->setShortcut(shortcut);
    key->setShortcutContext(Qt::WindowShortcut);
    main.addAction(key);
    QObject::connect(key, &QAction::triggered, hidden, &QAction::trigger);
    // The hidden item stays silent; only its companion is triggered by the keys.
    QObject::connect(hidden, &QAction::changed, key, [hidden, key] { key->setEnabled(hidden->isEnabled()); });
}

bool TFMainWindow::RunGuarded(const std::function<void()>& command) {
    // The library's exceptions are caught first because they carry their text in Message(); the
    // standard ones have it in what(), converted from UTF-8. After the message box both end in the
    // false return below.
    try {
        command();
        return true;
    } catch (const EVXException& e) {
        VXMessageBox(e.Message(), "Chyba"_vx, MB_OK | MB_ICONSTOP);
    } catch (const std::exception& e) {
        VXMessageBox(Utf8ToVX(e.what()), "Chyba"_vx, MB_OK | MB_ICONSTOP);
    }
    return false;
}

// Completes the menus and tool bars built before this call. The items whose shortcuts are set
// below are used without a null test, so they must already exist under exactly these names,
// whereas bind passes over a missing one.
void TFMainWindow::CreateCommands() {
    TFMainWindow& main = *this;
    const auto action = [&](const char* name) { return FindMainAction(main, name); };
    const auto bind = [&](std::initializer_list<const char*> names, std::function<void()> command) {
        for (const char* name : names)
            BindMainCommand(main, action(name), command);
    };
    // Looks the editor up when a command runs, not now, so one binding serves whichever editor is
    // attached then. The commands capture this lambda by value because they outlive the function.
    const auto editor = [this] { return CurrentEditor.data(); };

    // The dialog components of the editor, shared by every editor.
    (new TVXParDlg(this))->setObjectName("VXParDlg1");
    (new TVXPageDlg(this))->setObjectName("VXPageDlg1");
    (new TVXTableDlg(this))->setObjectName("VXTableDlg1");
    (new TVXStylesDlg(this))->setObjectName("VXStylesDlg1");
    (new TVXTabsDlg(this))->setObjectName("VXTabsDlg1");
    (new TVXBorderDlg(this))->setObjectName("VXBorderDlg1");
    (new TVXBulletDlg(this))->setObjectName("WPBulletDlg1");
    (new TVXSymbolDlg(this))->setObjectName("WPSymbolDlg1");
    // Made once and owned by the window; InsertPictureClick finds it by its object name.
    auto* pictures = new QFileDialog(this);
    pictures->setObjectName("OpenPictureDialog1");
    pictures->setOption(QFileDialog::DontUseNativeDialog);
    pictures->setAcceptMode(QFileDialog::AcceptOpen);
    pictures->setFileMode(QFileDialog::ExistingFile);
    pictures->setNameFilters({Q("Obrázky (*.bmp *.BMP *.wmf *.WMF *.jpg *.JPG *.jpeg *.JPEG *.gif *.GIF)"),
                              Q("Všechny soubory (*)")});

    // Úpravy.
    action("MZpet")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    action("MCut")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    action("MCopy")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    action("MPaste")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    action("MCutz")->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X));
    action("MCopyz")->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    action("MPastez")->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    action("MNajit")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    action("MNajitDalsi")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    action("MNahradit")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    bind({"MZpet", "BUndo"}, [editor] {
        if (TVXRichText* e = editor(); e && e->Editor().CanUndo()) e->Editor().Undo();
    });
    bind({"MOpakovat", "BRedo"}, [editor] {
        if (TVXRichText* e = editor(); e && e->Editor().CanRedo()) e->Editor().Redo();
    });
    // The clipboard commands go to the active control, not to the attached editor, so they also
    // work in grids and single-line fields.
    bind({"MCut", "BCut"}, [this] { SendClipboardKey(CurrentControl, Qt::Key_X); });
    bind({"MCopy", "BCopy"}, [this] { SendClipboardKey(CurrentControl, Qt::Key_C); });
    bind({"MPaste", "BPaste"}, [this] { SendClipboardKey(CurrentControl, Qt::Key_V); });
    // Builds a command for the text stack with its own copies of the mode and the flag. The hook
    // is tested at each click, since it may not be filled in.
    const auto stack = [editor](int mode, bool modal) {
        return [editor, mode, modal] {
            TVXRichText* e = editor();
            if (e && ToolWindowHooks().OpenZasobnik) ToolWindowHooks().OpenZasobnik(e, mode, modal);
        };
    };
    bind({"MCutz", "BCutz"}, stack(0, false));
    bind({"MCopyz", "BCopyz"}, stack(0, true));
    bind({"MPastez", "BPastez"}, stack(1, true));
    bind({"MNajit"}, [&main] { ShowFindDialog(main, false); });
    bind({"MNajitDalsi"}, [&main] { FindNextClick(main); });
    bind({"MNahradit"}, [&main] { ShowFindDialog(main, true); });

    // Vložit.
    bind({"MObrazek"}, [&main] { InsertPictureClick(main); });
    bind({"MSymbol"}, [&main] { ExecuteDialog<TVXSymbolDlg>(main, "WPSymbolDlg1"); });

    // Formát.
    bind({"MPismo"}, [&main] { FontClick(main); });
    bind({"MOdstavec"}, [&main] { ExecuteDialog<TVXParDlg>(main, "VXParDlg1"); });
    bind({"MStranka"}, [&main] { ExecuteDialog<TVXPageDlg>(main, "VXPageDlg1"); });
    bind({"MCislovani"}, [&main] { ExecuteDialog<TVXBulletDlg>(main, "WPBulletDlg1"); });
    bind({"MOhraniceni"}, [&main] { ExecuteDialog<TVXBorderDlg>(main, "VXBorderDlg1"); });
    bind({"MTabulatory"}, [&main] { ExecuteDialog<TVXTabsDlg>(main, "VXTabsDlg1"); });
    bind({"MStyl"}, [&main] { StylesClick(main); });
    // The table commands hang on the submenu of this item; without one the whole group is left
    // out.
    if (QAction* tableItem = action("MTabulka"); tableItem && tableItem->menu()) {
        QMenu* table = tableItem->menu();
        table->setObjectName("BTabulka");
        QAction* create = MainCommand(table, "MVytvoritTabulku", "Vytvořit tabulku");
        table->addSeparator();
        BindMainCommand(main, create, [&main] { ExecuteDialog<TVXTableDlg>(main, "VXTableDlg1"); });
        struct Op {
            const char* name;
            const char* caption;
            VXEdit::TTableOperation operation;
        };
        const Op ops[] = {
            {"MRozdelitBunky", "Rozdělit buňky", VXEdit::toSplitCells},
            {"MSpojitBunky", "Spojit buňky", VXEdit::toCombineCells},
            {"MVlozitRadek", "Vložit řádek", VXEdit::toInsertRow},
            {"MOznacitRadek", "Označit řádek", VXEdit::toSelectRow},
            {"MSmazatRadek", "Smazat řádek", VXEdit::toDeleteRow},
            {"MVlozitSloupec", "Vložit sloupec", VXEdit::toInsertColumn},
            {"MOznacitSloupec", "Označit sloupec", VXEdit::toSelectColumn},
            {"MSmazatSloupec", "Smazat sloupec", VXEdit::toDeleteColumn},
        };
        // The items follow the state of their submenu.
        QObject::connect(tableItem, &QAction::changed, table, [tableItem, table] {
            for (QAction* a : table->actions())
                a->setEnabled(tableItem->isEnabled());
        });
        for (const Op& op : ops) {
            // Puts a line before the row commands and another before the column commands, so the
            // menu reads as cells, rows and columns.
            if (op.operation == VXEdit::toInsertRow || op.operation == VXEdit::toInsertColumn)
                table->addSeparator();
            // Copied into a local so that the command keeps the value; the ops array is gone once
            // this function returns.
            const VXEdit::TTableOperation operation = op.operation;
            BindMainCommand(main, MainCommand(table, op.name, op.caption),
                            [editor, operation] { VXEdit::TableOperation(editor(), operation); });
        }
        // The connection above reacts to later changes only, so the state the item has now is
        // applied once by hand.
        for (QAction* a : table->actions())
            a->setEnabled(tableItem->isEnabled());
    }

    // The zoom box: the entries set 150 to 50 %, a typed number from 20 to 500 on Enter.
    if (QComboBox* zoom = ZoomBox(main)) {
        zoom->setToolTip(Q("Měřítko"));
        zoom->setEditable(true);
        // Typed numbers must not become rows, or the rows would no longer match kZoomSteps, which
        // ZoomChosen indexes by row.
        zoom->setInsertPolicy(QComboBox::NoInsert);
        for (int step : kZoomSteps)
            zoom->addItem(QString::number(step) + " %");
        // Row 5 is 100 %. The signal connected below is sent for the user's choices and not for
        // changes made by code, so setting the row does not zoom anything.
        zoom->setCurrentIndex(5);
        QObject::connect(zoom, &QComboBox::activated, this,
                         [&main](int index) { RunGuarded([&] { ZoomChosen(main, index); }); });
        // The line edit exists only once the box has been made editable, so this has to come after
        // setEditable.
        zoom->lineEdit()->installEventFilter(new TZoomEnterFilter(main, zoom));
    }
    // The style box: a choice applies to the paragraph or the selection; closing it returns to the
    // editor.
    QObject::connect(VXSimpleComboBox1, &QComboBox::activated, this,
                     [&main](int) { RunGuarded([&] { StyleChosen(main); }); });
    // The box's list also "closes" when the box is disabled or hidden (the editor detached, the
    // tool bar laid out anew, the window destroyed): only a list the user opened hands the focus back.
    auto* listShown = new TPopupShownFilter(VXSimpleComboBox1);
    // The filter sits on the window that pops up with the list, because the Show event goes there
    // and not to the box.
    VXSimpleComboBox1->view()->window()->installEventFilter(listShown);
    VXSimpleComboBox1->OnSelectionEnd = [this, listShown](TVXSimpleComboBox*) {
        if (!listShown->Shown) return;
        // Cleared at once, so a later end of selection without an opened list does not take the
        // focus again.
        listShown->Shown = false;
        // Instance() no longer names this window once it is gone, which keeps a late call from
        // reaching for its editor.
        if (Instance() == this && CurrentEditor) CurrentEditor->Internal()->setFocus();
    };

    CreateToolCommands();
    // The format bar takes a row of its own under the commands.
    insertToolBarBreak(VXToolBar2);

    // Okno: the arrange commands, then the list of windows built as it opens.
    QMenu* window = menuBar()->addMenu(Q("&Okno"));
    // The ordering loop at the end finds the menu by this name.
    window->setObjectName("BOkno");
    BindMainCommand(main, MainCommand(window, "MKaskada", "Kaskáda"), [this] { CascadeWindows(MdiArea); });
    BindMainCommand(main, MainCommand(window, "MDlazdice", "Dlaždice"),
                    [this] { MdiArea->tileSubWindows(); });
    BindMainCommand(main, MainCommand(window, "MUsporadatIkony", "Uspořádat ikony"),
                    [this] { ArrangeIcons(MdiArea); });
    // Together with the three commands above this makes the four fixed entries counted in
    // kWindowMenuFixed. Adding a command here means raising that number, or WindowMenuShow would
    // delete the last of them.
    window->addSeparator();
    // Filling the menu as it opens picks up the windows, titles and active window of that moment,
    // so nothing has to update it in between.
    QObject::connect(window, &QMenu::aboutToShow, this,
                     [&main, window] { RunGuarded([&] { WindowMenuShow(main, window); }); });

    // The menus in the order of the bar.
    for (const char* name :
         {"BSoubor", "BUpravy", "BVlozit", "BFormat", "BVystup", "BNastroje", "BVolby", "BOkno", "BNapoveda"})
        if (QMenu* menu = FindMainMenu(main, name)) {
            // Taking a menu out and adding it again moves it to the end of the bar. Doing so for
            // each name in turn leaves the menus in the order of the list; a name without a menu
            // is skipped.
            menuBar()->removeAction(menu->menuAction());
            menuBar()->addAction(menu->menuAction());
        }
}
