#pragma once
// The main window's context menu VXPopupMenuRTFEdit, offered by every rich-text control that has
// no menu of its own: the clipboard, "Vložit jako pole" and the spelling of the word at the caret.
// It works on the attached editor (CurrentEditor) and is rebuilt at every opening.

class QAction;
class TFMainWindow;
class TVXPopupMenu;

// Makes the menu and binds it to the rich-text controls' menu hook.
void InstallEditorContextMenu(TFMainWindow& main);
// The menu, null before it is installed.
TVXPopupMenu* EditorContextMenu(TFMainWindow& main);
// Rebuilds the menu; false when it is not to open (no editor attached, or the speller failed to
// load: its message was shown).
bool VXPopupMenuRTFEditPopup(TFMainWindow& main);
// The command of an item, by its tag.
void VXPopupMenuRTFEditClick(TFMainWindow& main, QAction* item);
