#pragma once
// The pictures of the main window's command tool bar, drawn by the program so that the bar needs
// no picture files: one small pictogram per command button, named by the button's name.

#include <QIcon>

class QToolBar;

// The picture of the tool button with that object name; a button without its own picture gets the
// first letter of its text in a frame.
QIcon MainToolGlyph(const QString& name, const QString& text);

// Every command of the bar shows its picture alone, its text as its tool tip.
void ShowToolGlyphs(QToolBar* bar);
