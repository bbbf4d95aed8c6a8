#pragma once
// The start-up services of the subsystems that come later: each slot does nothing until the
// subsystem that owns it fills it. The start-up routine owns the one object and calls the slots
// at their steps; a filled slot needs no other change to start-up.

#include "VXString.h"

#include <cstdint>
#include <functional>
#include <memory>

class TEditorVybaveni;
class TPrintSettings;

struct TStartupServices {
    // The global paragraph-style collection: made before the first form, its system styles loaded
    // from the program folder's "vxstyles.ini", freed at shutdown.
    std::function<void()> CreateStyleCollection;
    std::function<void(const TVXString& path)> LoadSystemStyles;
    std::function<void()> FreeStyleCollection;
    // The page-field text provider of headers and footers (keeping the hook it replaces) and the
    // rich-text globals (language 1600, value unit 2).
    std::function<void()> InstallPageFieldProvider;
    std::function<void(int32_t language, int32_t valueUnit)> SetRichTextGlobals;
    // The report generator: its template profiles, its clearing at shutdown, the program's
    // report functions.
    std::function<void(bool, bool)> InitProfiles;
    std::function<void()> ClearReporter;
    std::function<void()> RegisterReportFunctions;
    // The main window's status handlers in the library settings, and its undo stack in their slot.
    std::function<void()> InstallStatusHandlers;
    std::function<void()> SetUndoStack;
    std::function<void()> DisableDocumentCommands;
    // The status bar from the application's status record with the two mask words.
    std::function<void(uint32_t firstMask, uint32_t secondMask)> UpdateStatusBar;
    // The forms made at entry after the main window: cadastre check progress, cadastre service,
    // new-file dialog, comparables message.
    std::function<void()> CreateEntryForms;
    // The text-snippet store, the equipment editor's data and the context texts.
    std::function<void()> LoadTextSnippets;
    std::function<void()> SaveTextSnippets;
    std::function<void()> LoadEquipmentEditor;
    std::function<void()> SaveEquipmentEditor;
    std::function<void()> LoadContextTexts;
    std::function<void()> FreeContextTexts;
    // Whether the spell check can run (its command is enabled then).
    std::function<bool()> SpellCheckAvailable;
    // The print command's settings record ("DC_TISK"), from start-up to shutdown.
    std::shared_ptr<TPrintSettings> PrintSettings;
    // The equipment editor's store of the run, which the constructions tables read and add to.
    std::shared_ptr<TEditorVybaveni> EquipmentStore;
};

TStartupServices& StartupServices();
