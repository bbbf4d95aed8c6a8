// The program's own start-up leaves no hook empty: the run that the program entry makes, started
// as the entry starts it, fills every member of every hook structure and every single hook that
// the subsystems leave to the program. A member added to a structure later is checked too.

#include "AttachmentSheets.h"
#include "BankExport.h"
#include "BankPackage.h"
#include "Bremena.h"
#include "Budova.h"
#include "EstimateData.h"
#include "FEditorVybaveni.h"
#include "FKatastr.h"
#include "FZasobnikEdit.h"
#include "HookFields.h"
#include "MainWindow.h"
#include "MethodologyCallbacks.h"
#include "Object.h"
#include "Objekt.h"
#include "PictureFiles.h"
#include "Porosty.h"
#include "PorovAdmin.h"
#include "PorovTrh.h"
#include "PorovTrhFrame2.h"
#include "Pozemky.h"
#include "PozemkyPM.h"
#include "ProgramRun.h"
#include "ReportPlugins.h"
#include "ReportSectionFrames.h"
#include "Rybnik.h"
#include "SPZExport.h"
#include "ServerLibrary.h"
#include "ShellServices.h"
#include "Startup.h"
#include "StartupServices.h"
#include "Structures.h"
#include "TestUtils.h"
#include "TextEditorFrame.h"
#include "TitulniStranaFrame.h"
#include "ToolWindowHooks.h"
#include "VXMessageBox.h"
#include "VXRichText.h"
#include "VXWindowHooks.h"
#include "VecnaThu.h"
#include "VynosAdmin.h"
#include "VynosTrh.h"
#include "ZnaleckyDenik.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "TReportPluginHooks: members 2, 5 empty" for every structure with an empty member.
template <class T> void ExpectFilled(const char* name, T& hooks, std::vector<std::string>& empty) {
    // Holds the positions of the empty members; a fully filled structure adds nothing to the
    // report.
    const std::vector<std::size_t> members = testutils::EmptyHooks(hooks);
    if (members.empty()) return;
    // With members 2 and 5 empty, the line begins with the structure's name followed by ": member
    // 2 5". The positions count from 0, so 2 means the third member declared.
    std::string line = std::string(name) + ": member";
    for (std::size_t i : members)
        line += " " + std::to_string(i);
    empty.push_back(line + " (counted from 0 in declaration order) empty");
}

// The counterpart for a hook that stands alone: there is no position to give, so its name is
// enough. It adds to the same list as ExpectFilled.
template <class H> void ExpectSet(const char* name, const H& hook, std::vector<std::string>& empty) {
    if (testutils::IsEmptyHook(hook)) empty.push_back(std::string(name) + " empty");
}

// Starts the program once, gathers every empty hook as a line of text and judges the list at the
// end, so one run names all that are unfilled instead of stopping at the first.
TEST(ProgramWiring, StartUpFillsEveryHookOfEveryStructure) {
    InitProgramLibraries();
    // The test's program folder holds none of the program's data files: start-up says so and goes on.
    const TVXMessageBoxHook previous =
        SetMessageBoxHook([](const TVXString&, const TVXString&, uint32_t) { return IDOK; });
    testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
    TProgramRun run;
    // The hooks are inspected only after this call, since the test is about what the program has
    // filled by the end of its start-up.
    StartUp(run.Window(), TVXString());

    // Shared by all the checks below. The quoted names serve only the failure message; what is
    // examined is the object passed beside them, so the two must be kept in step by hand.
    std::vector<std::string> empty;
    ExpectFilled("TReportPluginHooks", ReportPluginHooks(), empty);
    ExpectFilled("TEstimateTextTables", EstimateTextTables(), empty);
    ExpectFilled("TToolWindowHooks", ToolWindowHooks(), empty);
    ExpectFilled("TMethodologyHooks", MethodologyHooks(), empty);
    ExpectFilled("TStartupServices", StartupServices(), empty);
    ExpectFilled("TBuildingFrameHooks", BuildingFrameHooks(), empty);
    ExpectFilled("TStructureFrameHooks", StructureFrameHooks(), empty);
    ExpectFilled("TVecnaThuFrameHooks", VecnaThuFrameHooks(), empty);
    ExpectFilled("TLandFrameHooks", LandFrameHooks(), empty);
    ExpectFilled("TPorostyFrameHooks", PorostyFrameHooks(), empty);
    ExpectFilled("TMarketLandFrameHooks", MarketLandFrameHooks(), empty);
    ExpectFilled("TVynosTrhFrameHooks", VynosTrhFrameHooks(), empty);
    ExpectFilled("TPorovTrhFrameHooks", PorovTrhFrameHooks(), empty);
    ExpectFilled("TPorovTrhTypeDialogs", PorovTrhTypeDialogs(), empty);
    ExpectFilled("TShellServices", ShellServices(), empty);

    // From here on single hooks, each passed as the reference or value its accessor gives. A new
    // one has to be added by hand, whereas a new member of a structure above is found by
    // ExpectFilled.
    ExpectSet("SurchargeIndexHook", SurchargeIndexHook(), empty);
    ExpectSet("TFTitulniStranaFrame::ClientChoiceHook", TFTitulniStranaFrame::ClientChoiceHook(), empty);
    ExpectSet("TFTextEditorFrame::DetachEditorHook", TFTextEditorFrame::DetachEditorHook(), empty);
    ExpectSet("TFTextEditorFrame::TemplateFragmentHook", TFTextEditorFrame::TemplateFragmentHook(), empty);
    ExpectSet("TFObjekt::ComputeObjectHook", TFObjekt::ComputeObjectHook(), empty);
    ExpectSet("TVXObject::DestroyHook", TVXObject::DestroyHook(), empty);
    ExpectSet("TVXRichText::ContextMenuHook", TVXRichText::ContextMenuHook(), empty);
    ExpectSet("TFDocumentFrame::RemoveFilesHook", TFDocumentFrame::RemoveFilesHook(), empty);
    ExpectSet("TZnaleckyDenik::RefreshHook", TZnaleckyDenik::RefreshHook(), empty);
    ExpectSet("TZnaleckyDenik::DetailDialogHook", TZnaleckyDenik::DetailDialogHook(), empty);
    ExpectSet("RybnikFrameHook", RybnikFrameHook(), empty);
    ExpectSet("BremenaFrameHook", BremenaFrameHook(), empty);
    ExpectSet("PorovAdminFrameHook", PorovAdminFrameHook(), empty);
    ExpectSet("VynosAdminFrameHook", VynosAdminFrameHook(), empty);
    ExpectSet("EditorVybaveniExpImpHook", EditorVybaveniExpImpHook(), empty);
    ExpectSet("ZasobnikExpImpHook", ZasobnikExpImpHook(), empty);
    ExpectSet("EditPictureFileHook", EditPictureFileHook(), empty);
    ExpectSet("CertificatePromptHook", CertificatePromptHook(), empty);
    ExpectSet("SPZSaveDialogHook", SPZSaveDialogHook(), empty);
    ExpectSet("SignDataHook", SignDataHook(), empty);
    ExpectSet("ExportSPZHook", ExportSPZHook(), empty);
    ExpectSet("ExportREVHook", ExportREVHook(), empty);
    // The class library's window hooks are the controls tier's, not the ones that do nothing.
    TVXWindowHooks* windows = SetWindowHooks(nullptr);
    // The current hooks are read by exchanging them for null, so they are put back at once, before
    // anything else can need them.
    SetWindowHooks(windows);
    if (!windows) empty.push_back("WindowHooks empty");

    // An expectation and not an assertion, so the shut-down and the restoring of the message hook
    // below still run when hooks are missing.
    EXPECT_TRUE(empty.empty()) << testing::PrintToString(empty);
    // Done while run still exists, as it owns the window; it is destroyed only at the end of the
    // test.
    ShutDown(run.Window());
    // Restored after the shut-down, so message boxes raised there are still answered without a
    // user, and later tests in the same process get the earlier hook back.
    SetMessageBoxHook(previous);
}

} // namespace
