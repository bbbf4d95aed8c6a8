#pragma once
// The widget tier's side of the core's hooks: the window hooks over the library's forms, the
// message box as a real QMessageBox and the system colours from the application's palette.
// The program calls InitVXControls once after the QApplication exists.

#include <cstdint>

void InitVXControls();
// Qt's own Czech texts ("qtbase_cs" from Qt's translations folder) for the standard dialogs and
// buttons, installed once the QApplication exists; false, with the English texts kept, when the
// file is missing. Remove takes them out again (tests).
bool InstallQtTranslation();
void RemoveQtTranslation();
// Takes the hooks out again (tests; the end of the run).
void DoneVXControls();

// The colour of a system colour index from the application's palette, as 0x00BBGGRR.
uint32_t PaletteSystemColor(int index);
// The message box of the widget tier: title, text, the buttons and icon of flags; answers the
// IDOK ... IDNO of the button pressed.
int ShowQtMessageBox(const char* textCp1250, const char* titleCp1250, uint32_t flags);
