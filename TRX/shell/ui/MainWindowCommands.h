#pragma once
// Helpers of the main window's command files: named menu items and tool buttons, their lookup in
// the window's own menus and tool bars (never in the document windows), and guarded binding.

#include <QKeySequence>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class TFMainWindow;

QAction* MainCommand(QWidget* holder, const char* name, const char* caption,
                     const QKeySequence& shortcut = QKeySequence(), bool visible = true);
QAction* FindMainAction(TFMainWindow& main, const char* name);
QMenu* FindMainMenu(TFMainWindow& main, const char* name);
// The command runs guarded (TFMainWindow::RunGuarded) when the action is triggered.
void BindMainCommand(TFMainWindow& main, QAction* action, std::function<void()> command);
// A hidden item keeps its shortcut through a companion action of the window.
void BindHiddenShortcut(TFMainWindow& main, QAction* hidden, const QKeySequence& shortcut);
