/*
 * Opens and serves the main window's context menu for rich-text controls. The hook set by
 * InstallEditorContextMenu passes each event to OpenFor, which places the caret, has
 * VXPopupMenuRTFEditPopup rebuild the items and opens the menu. A chosen item comes back to
 * VXPopupMenuRTFEditClick, which acts by the tag stored in the action. Building and clicking each
 * read CurrentEditor anew, and the work on the editor runs inside RunGuarded.
 */
#include "EditorContextMenu.h"

#include "MainWindow.h"
#include "SpellCheck.h"
#include "TextEditorFrame.h"
#include "VXException.h"
#include "VXMessageBox.h"
#include "VXPopupMenu.h"
#include "VXRichText.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QPointer>

#include <exception>

namespace {

// Stored as action data and dispatched in the same switch as the kSpellTag values, so the two sets
// must not overlap.
enum : int {
    kTagCut = 10,
    kTagCopy = 11,
    kTagPaste = 12,
    kTagInsertField = 20,
};

const char* const kMenuName = "VXPopupMenuRTFEdit";

// The menu for the control at the event: a click outside the selection first puts the caret
// where the clicked word is.
bool OpenFor(TFMainWindow& main, TVXRichText* editor, QContextMenuEvent* e) {
    // The commands work on CurrentEditor, so a menu opened over another control would edit the
    // wrong text. The event is still reported as taken, and no menu appears.
    if (main.CurrentEditor != editor) return true;
    QTextEdit* inner = editor->Internal();
    // Used when the menu is opened from the keyboard: just below the caret. A mouse event replaces
    // it with the pointer's position.
    QPoint at = inner->viewport()->mapToGlobal(inner->cursorRect().bottomLeft());
    if (e->reason() == QContextMenuEvent::Mouse) {
        at = e->globalPos();
        QTextCursor c = inner->textCursor();
        const int clicked = inner->cursorForPosition(inner->viewport()->mapFromGlobal(at)).position();
        // Both ends belong to the selection: with 5 to 9 selected, a click at 9 keeps it, while
        // one at 10 drops it and puts the caret at 10. This has to precede the rebuild, which
        // reads the selection and the word at the caret.
        if (!c.hasSelection() || clicked < c.selectionStart() || clicked > c.selectionEnd()) {
            c.setPosition(clicked);
            inner->setTextCursor(c);
        }
    }
    if (VXPopupMenuRTFEditPopup(main))
        if (TVXPopupMenu* menu = EditorContextMenu(main)) menu->popup(at);
    return true;
}

} // namespace

TVXPopupMenu* EditorContextMenu(TFMainWindow& main) {
    // The menu is kept nowhere else; it is found by name among the main window's direct children,
    // so its object name and parent must stay as installed.
    return main.findChild<TVXPopupMenu*>(kMenuName, Qt::FindDirectChildrenOnly);
}

void InstallEditorContextMenu(TFMainWindow& main) {
    if (!EditorContextMenu(main)) {
        auto* menu = new TVXPopupMenu(&main, &main);
        menu->setObjectName(kMenuName);
    }
    // The hook can outlive the main window, so it holds a QPointer and declines the event once the
    // window is gone. A second install reuses the menu and only sets the hook again.
    TVXRichText::ContextMenuHook() = [window = QPointer<TFMainWindow>(&main)](TVXRichText* editor,
                                                                              QContextMenuEvent* e) {
        if (!window || !editor) return false;
        // Starts as true so that an event whose handling breaks off inside RunGuarded still counts
        // as taken.
        bool taken = true;
        TFMainWindow::RunGuarded([&] { taken = OpenFor(*window, editor, e); });
        return taken;
    };
}

bool VXPopupMenuRTFEditPopup(TFMainWindow& main) {
    TVXPopupMenu* menu = EditorContextMenu(main);
    if (!menu) return false;
    // Clearing comes before the editor test, so items built for an earlier editor do not remain
    // when none is attached.
    menu->clear();
    TVXRichText* editor = main.CurrentEditor;
    if (!editor) return false;
    const auto onItem = [&main](QAction* a) { VXPopupMenuRTFEditClick(main, a); };
    const auto add = [&](const QString& caption, int tag, int icon) {
        QAction* a = menu->addAction(caption);
        a->setData(tag);
        if (icon >= 0) a->setIcon(QIcon(EditorMenuPicture(icon)));
        // The lambda copies onItem and the action pointer because it runs after this function has
        // returned. onItem refers to main, which therefore has to outlive the menu.
        QObject::connect(a, &QAction::triggered, menu, [onItem, a] { onItem(a); });
        return a;
    };
    const bool selected = editor->Internal()->textCursor().hasSelection();
    add(QStringLiteral("Vyjmout"), kTagCut, 6)->setEnabled(selected);
    add(QStringLiteral("Kopírovat"), kTagCopy, 7)->setEnabled(selected);
    add(QStringLiteral("Vložit"), kTagPaste, 8);
    menu->addSeparator();
    // An icon number below zero means no picture.
    add(QStringLiteral("Vložit jako pole"), kTagInsertField, -1);
    // The speller's load failure ends the opening, as for the editors' own menus; an empty word
    // gets no spelling part here.
    return TFMainWindow::RunGuarded([&] {
        LoadSpellLibrary();
        if (SpellerLoaded() && !editor->GetCPWord().isEmpty()) AddSpellingMenuItems(editor, menu, onItem);
    });
}

void VXPopupMenuRTFEditClick(TFMainWindow& main, QAction* item) {
    // The editor is read again here, as it may have been detached while the menu was open; the
    // click is then ignored.
    TVXRichText* editor = main.CurrentEditor;
    if (!item || !editor) return;
    const int tag = item->data().toInt();
    TFMainWindow::RunGuarded([&] {
        QTextEdit* inner = editor->Internal();
        switch (tag) {
        case kTagCut:
            inner->cut();
            break;
        case kTagCopy:
            inner->copy();
            break;
        case kTagPaste:
            inner->paste();
            break;
        case kTagInsertField:
            InsertSelectionAsField(editor);
            break;
        case kSpellTagSuggestion:
        case kSpellTagSkip:
        case kSpellTagAdd:
            SpellingCommand(editor, tag, item->text());
            break;
        default: // 1 and 5 do nothing
            break;
        }
    });
}
