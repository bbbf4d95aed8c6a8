#pragma once
// Start-up and shutdown of the main program, around the message loop.

#include "VXString.h"

#include <cstdint>

class TFMainWindow;
struct TStartupServices;

// The user interface is Czech whatever the system's locale: Qt's widgets take Czech month and day
// names and number forms.
void SetProgramLocale();

// Everything the main window needs before the message loop: placement, the progress texts to
// the launcher, registry switches, the version file, options, the methodology catalogue, the
// documents left by a run that did not end, the file of the command line and the auto-save timer.
// Exceptions escape to the program entry.
void StartUp(TFMainWindow* main, const TVXString& commandLine);
// Stores what the valuer changed and frees the global objects. Exceptions escape.
void ShutDown(TFMainWindow* main);

// Fills the slots of the global paragraph-style collection: made before the first form, its
// system styles loaded at start-up, freed at shutdown.
void InstallStyleServices(TStartupServices& services);
// Fills the slots of the main window's status handlers, its document commands and its status bar.
void InstallStatusServices(TStartupServices& services);

// The main window's placement from "dialogs.ini" (section "MainForm"); without a stored "Top" it
// opens maximised at 0, 0.
void PlaceMainWindow(TFMainWindow* main);
// The import menu: one item per sub-key of the filters' key, in the registry's order, at most as
// many as the main window has slots; the menu is enabled when it holds an item.
void FillImportMenu(TFMainWindow* main);

// One recovery file: its document reopened with "(obnovený)" behind its caption; false when it
// could not be reopened (nothing raises).
bool ReopenRecoveryFile(const TVXString& path);

// The run time's handler for an exception that nothing caught: the report, then the end.
[[noreturn]] void ReportUnexpectedException();

// The version byte of a document of the older program (0 when it is none; above 32 gives 240).
// Raises when the file cannot be opened.
uint8_t ProbeOldReviewHeader(const TVXString& path);

// The launcher's progress channel: the text becomes the current status and goes to the mailslot
// with its NUL.
void SendStatus(const TVXString& text);
