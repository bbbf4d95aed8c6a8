/*
 * Brings a bare main window to a working program and takes it down again. StartUp settles the
 * registry switches and options first, since later steps draw on them, then loads the stores,
 * registers the valuation classes, builds the catalogue and reopens recovery files before any file
 * of the command line. Steps owned by other subsystems go through the slots of the one
 * TStartupServices object, where an empty slot is skipped. SendStatus reports progress through the
 * mailslot writer in State(), which StartUp closes at its end. ShutDown relies on what StartUp
 * left in the application status, above all the recovery files that could not be reopened.
 */
#include "Startup.h"

#include "Budova.h"
#include "BuildingFrames.h"
#include "CalcInfo.h"
#include "CatalogueRegistry.h"
#include "DecreeTableFiles.h"
#include "EditorVybaveni.h"
#include "ExpImp.h"
#include "FEditorVybaveni.h"
#include "FZasobnikEdit.h"
#include "FileWrite.h"
#include "LandFrames.h"
#include "Mailslot.h"
#include "MainWindow.h"
#include "MarketMethodologies.h"
#include "MethodologyCallbacks.h"
#include "Options.h"
#include "Porosty.h"
#include "PorovAdmin.h"
#include "PorovTrh.h"
#include "Pozemky.h"
#include "PozemkyCM.h"
#include "PozemkyIM.h"
#include "PozemkyLookups.h"
#include "PozemkyPM.h"
#include "PozemkySIM.h"
#include "PozemkyTP.h"
#include "ProgramFolders.h"
#include "ReportSectionFrames.h"
#include "Review.h"
#include "Rybnik.h"
#include "StartupServices.h"
#include "StructureFrames.h"
#include "Structures.h"
#include "Tisk.h"
#include "VXAppStatus.h"
#include "VXDataObject.h"
#include "VXDocument.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXIniFile.h"
#include "VXMessageBox.h"
#include "VXPath.h"
#include "VXRegistry.h"
#include "VXReporter.h"
#include "VXStream.h"
#include "VXStyleCollection.h"
#include "VXWinControl.h"
#include "VXWindowHooks.h"
#include "VecnaThu.h"
#include "Version.h"
#include "VynosAdmin.h"
#include "VynosTrh.h"

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <filesystem>
#include <memory>
#include <typeinfo>

namespace {

// Read under two roots: HKEY_CURRENT_USER for "CurrentUser" and HKEY_LOCAL_MACHINE for
// "RunningMode".
constexpr const char* kProductKey = "Software\\Vexor-Kyv\\TamvaronixZMOR";
constexpr const char* kFilterKey = "Software\\VEXOR-KYV\\Filtry";
// In Windows' notation the star in place of a computer name addresses the mailslot of this name
// throughout the primary domain.
constexpr const char* kMailslot = "\\\\*\\mailslot\\TamvaronixMailSlot";
// The library's read right (its own flag, not the system's KEY_READ).
constexpr uint32_t kLibraryRead = 0x200;

// The writer is null before OpenMailslot, after a failed opening and once StartUp has closed it;
// the status text is kept in each of these cases.
struct StartupState {
    std::unique_ptr<platform::MailslotWriter> mailslot; // lives only during start-up
    TVXString status;
};

// A function-local static is made at first use, so it does not depend on the order in which global
// objects are set up.
StartupState& State() {
    static StartupState state;
    return state;
}

// Calling an empty std::function throws, hence the test. Slots that take arguments or return a
// value are tested where they are called.
void Run(const std::function<void()>& slot) {
    if (slot) slot();
}

} // namespace

void PlaceMainWindow(TFMainWindow* main) {
    const TVXIniFile ini(GetDialogsIniPath());
    // "Top" alone decides whether a placement is stored; each other value that is missing falls
    // back to its own default.
    if (!ini.ValueExists("MainForm", "Top")) {
        main->move(0, 0);
        main->setWindowState(Qt::WindowMaximized);
        return;
    }
    const int left = ini.ReadInteger("MainForm", "Left", 0);
    const int top = ini.ReadInteger("MainForm", "Top", 0);
    const int width = ini.ReadInteger("MainForm", "Width", 1024);
    const int height = ini.ReadInteger("MainForm", "Height", 768);
    // The stored width and height are not applied to a maximised window; the move still comes
    // first, so that the position is set before the state changes.
    if (ini.ReadBool("MainForm", "Maximized", true)) {
        main->move(left, top);
        main->setWindowState(Qt::WindowMaximized);
        return;
    }
    // The maximised state is dropped before the geometry is set, so that the rectangle applies to
    // a normal window.
    main->setWindowState(Qt::WindowNoState);
    main->setGeometry(left, top, width, height);
    main->setWindowState(Qt::WindowNoState);
}

namespace {

// A failed opening is shown to the user but does not stop start-up: the writer stays null and
// SendStatus then just records its texts.
void OpenMailslot() {
    auto writer = std::make_unique<platform::MailslotWriter>();
    if (!writer->Open(kMailslot)) {
        VXMessageBox(SystemErrorText(SystemErrorFromErrno(writer->LastError())), "Write Mailslot error",
                     MB_OK | MB_ICONSTOP);
        return;
    }
    State().mailslot = std::move(writer);
}

// Gives 0 both when the key cannot be opened and when the value is missing, so callers cannot tell
// these from a stored 0.
uint32_t ReadProductValue(HKEY root, const char* name) {
    TVXRegistry reg;
    reg.SetAccess(kLibraryRead);
    if (!reg.OpenKey(root, kProductKey, true)) return 0;
    const uint32_t value = reg.ReadDword(name, 0);
    reg.CloseKey();
    return value;
}

// The user-data folder is made when missing, so that a fresh machine gets its version file.
void WriteVersionFile() {
    const TVXString path = GetVersionIniPath();
    const TVXString dir = GetDir(path.c_str());
    if (!dir.IsEmpty() && !DirExist(dir)) {
        // The overload with an error code does not throw on a file system error; success is judged
        // by looking for the folder again, which also accepts one that something else made in the
        // meantime.
        std::error_code error;
        std::filesystem::create_directories(NativePath(dir), error);
        if (!DirExist(dir)) throw EVXException("Složku nelze vytvořit: "_vx + dir);
    }
    if (FileExist(path)) RemoveFile(path);
    const TTamvaronixVersion& v = ProgramVersion();
    TVXString text;
    // Version parts 5, 2 and 14 give "5.2.14"; the file holds just these characters, with no line
    // end and no NUL.
    text.PrintF("%u.%u.%u", v.Major, v.Minor, v.Release);
    TFileStream file(path, fmCreate);
    file.WriteBuffer(text.c_str(), text.Length());
}

} // namespace

// Works in two passes: the sub-key names are collected first, then each sub-key is opened for its
// caption and path. A missing filters' key leaves the list of names empty.
void FillImportMenu(TFMainWindow* main) {
    std::vector<TVXString> names;
    {
        TVXRegistry reg;
        reg.SetAccess(kLibraryRead);
        if (reg.OpenKey(HKEY_LOCAL_MACHINE, kFilterKey, false)) {
            HKEY key = nullptr;
            if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kFilterKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
                for (uint32_t i = 0;; ++i) {
                    char name[256];
                    // RegEnumKeyEx overwrites the size with the length of the name it found, so it
                    // must be set anew in each round. A key name has at most 255 characters, which
                    // fit here with their NUL.
                    uint32_t size = sizeof name;
                    // Running out of sub-keys is reported as a result other than ERROR_SUCCESS,
                    // and so ends the loop like any other failure.
                    if (RegEnumKeyEx(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) !=
                        ERROR_SUCCESS)
                        break;
                    names.emplace_back(name);
                }
                RegCloseKey(key);
            }
            reg.CloseKey();
        }
    }
    // The slot number is the position in the list of names. A sub-key that cannot be opened leaves
    // its slot untouched: if the second of three fails, slots 0 and 2 are filled.
    for (size_t i = 0; i < names.size() && i < TFMainWindow::kFilterSlots; ++i) {
        TVXRegistry reg;
        reg.SetAccess(kLibraryRead);
        if (!reg.OpenKey(HKEY_LOCAL_MACHINE, TVXString(kFilterKey) + "\\" + names[i], false)) continue;
        TVXString caption, path;
        reg.ReadString("Name", caption, "");
        reg.ReadString("Path", path, "");
        reg.CloseKey();
        QAction* item = main->BImportMain->addAction(VXToQString(caption));
        const int slot = static_cast<int>(i);
        // The slot is captured by value, since the loop's counter is gone when the item is
        // clicked. With main as the context object the connection ends with the window.
        QObject::connect(item, &QAction::triggered, main, [main, slot] { main->FiltrClick(slot); });
        main->FilterMenuItems[i] = item;
        main->FilterPaths[i] = path;
    }
    main->BImportMain->setEnabled(!main->BImportMain->actions().isEmpty());
}

namespace {

// Compares names without their folders and without regard to letter case, so a kept file is
// recognised even if its path is spelled differently.
bool SameFileName(const TVXString& a, const TVXString& b) {
    TVXString x = GetName(a), y = GetName(b);
    x.ToUpper();
    y.ToUpper();
    return x == y;
}

// The files of a folder, listed before anything acts on them.
// The folder and the folders below it, those left empty; a folder still holding a file stays.
void RemoveEmptyFolders(const std::string& folder) {
    namespace fs = std::filesystem;
    // The folders are listed completely before one is removed, since deleting below a running
    // directory iterator would disturb it. Symbolic links to folders are not listed, so a link and
    // the folder holding it stay.
    std::error_code error;
    std::vector<fs::path> folders;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_directory(error) && !it->is_symlink(error)) folders.push_back(it->path());
    // The deepest first, so that each parent is empty when its turn comes.
    for (auto f = folders.rbegin(); f != folders.rend(); ++f)
        fs::remove(*f, error);
    // fs::remove takes away a directory just when it is empty; the error for a folder that still
    // holds something is deliberately not looked at.
    fs::remove(folder, error);
}

// The returned list is independent of the folder, so callers may delete files while they walk
// through it.
std::vector<TVXString> FilesOf(const TVXString& folder) {
    std::vector<TVXString> files;
    DirIterator(
        folder, "*.*", false, [&](const TVXString& file) { files.push_back(file); }, nullptr, faAnyFile)
        .Run();
    return files;
}

// Falls back to the raw name when it cannot be decoded. The buffer comes from malloc and is freed
// here after its text has been copied; free accepts the null pointer of a failed call.
std::string Demangled(const char* name) {
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && readable ? readable : name;
    std::free(readable);
    return result;
}

} // namespace

void InstallStyleServices(TStartupServices& services) {
    services.CreateStyleCollection = CreateGlobalStyleCollection;
    services.LoadSystemStyles = [](const TVXString& path) {
        if (TVXStyleCollection* styles = GlobalStyleCollection()) styles->LoadSystemStyles(path);
    };
    services.FreeStyleCollection = FreeGlobalStyleCollection;
    // The main window is looked up at each call instead of being captured, so the slot can be
    // filled before the window exists and does nothing while there is none.
    services.InitProfiles = [](bool skipUserLayer, bool withoutTexts) {
        if (TFMainWindow* main = TFMainWindow::Instance())
            main->VXReporter1->InitProfiles(skipUserLayer, withoutTexts);
    };
    services.ClearReporter = [] {
        if (TFMainWindow* main = TFMainWindow::Instance()) main->VXReporter1->Clear();
    };
}

void InstallStatusServices(TStartupServices& services) {
    services.InstallStatusHandlers = [] {
        if (TFMainWindow* main = TFMainWindow::Instance()) main->InstallStatusHandlers();
    };
    services.DisableDocumentCommands = [] {
        if (TFMainWindow* main = TFMainWindow::Instance()) main->DisableDocumentCommands();
    };
    // The second mask is the high word of the requested panels.
    services.UpdateStatusBar = [](uint32_t firstMask, uint32_t secondMask) {
        CalcInfo& info = StatusLineInfo();
        // The cast must come before the shift, because shifting a 32-bit value by 32 is undefined.
        // Masks 0 and 0x70000 give 0x7000000000000. The flags stay in the shared record even when
        // there is no window to show them.
        info.Flags = firstMask | uint64_t(secondMask) << 32;
        if (TFMainWindow* main = TFMainWindow::Instance()) main->UpdateStatusBar(info);
    };
}

TStartupServices& StartupServices() {
    static TStartupServices services;
    return services;
}

void SendStatus(const TVXString& text) {
    StartupState& s = State();
    s.status = text;
    // The length counts the closing NUL: "END" goes out as 4 bytes, and an empty text, whose
    // pointer may be null, as a single NUL.
    if (s.mailslot) s.mailslot->Write(text.c_str() ? text.c_str() : "", text.Length() + 1);
}

// A false result makes StartUp list the file as kept, which spares it when ShutDown clears the
// recovery folder.
bool ReopenRecoveryFile(const TVXString& path) {
    TVXDocument* doc = nullptr;
    try {
        doc = LoadRecoveryDocument(path);
    } catch (...) {
        return false;
    }
    if (!doc) return false;
    // What interrupted saves of the rebuilt document left beside its own file.
    if (!doc->FileName.IsEmpty())
        platform::RemoveStaleBeside(platform::ReplacedFile(NativePath(doc->FileName)), platform::Now());
    // A document without a window still counts as reopened; it just gets no mark in a caption.
    if (doc->Window) {
        QWidget* w = doc->Window->FormWidget();
        w->setWindowTitle(w->windowTitle() + QString::fromUtf8("(obnovený)"));
    }
    // The reopened document goes on without an auto-save stream or name from its loading.
    doc->AutoSaveStream.reset();
    doc->AutoSaveName = "";
    return true;
}

void ReportUnexpectedException() {
    std::string type = "?";
    std::string file = "?";
    unsigned line = 0;
    if (std::exception_ptr current = std::current_exception()) {
        // Rethrowing is the way to learn the type. EVXException is caught first because it alone
        // carries the source file and line; the other branches leave these at "?" and 0.
        try {
            std::rethrow_exception(current);
        } catch (const EVXException& e) {
            type = Demangled(typeid(e).name());
            file = e.Where().file_name();
            line = e.Where().line();
        } catch (const std::exception& e) {
            type = Demangled(typeid(e).name());
        } catch (...) {
            if (const std::type_info* t = abi::__cxa_current_exception_type()) type = Demangled(t->name());
        }
    }
    TVXString lineText;
    lineText.PrintF("%u", line);
    const TVXString text = "Aplikace Tamvaronix vyvolala neočekávanou vyjímku "_vx + Utf8ToVX(type.c_str()) +
                           " v modulu " + Utf8ToVX(file.c_str()) + " na řádku "_vx + lineText + ".";
    VXMessageBox(text, "Upozornění"_vx, MB_OK | MB_ICONWARNING);
    // A terminate handler must not return, so the process ends here once the message is closed.
    std::abort();
}

uint8_t ProbeOldReviewHeader(const TVXString& path) {
    TFileStream file(path, fmOpenRead | fmShareDenyNone);
    // The buffer is zeroed and 4 bytes longer than the read, so the text is terminated even when
    // the file is short or fills all 28 bytes.
    char header[32] = {0};
    file.Read(header, 28);
    if (std::strcmp(header, "Posudek o ceně nemovitosti"_vx.c_str()) != 0) return 0;
    uint16_t version = 0;
    file.Read(&version, sizeof version);
    // Version 7 is returned as 7 and version 32 as 32, while 33 or 300 gives 240. The mask loses
    // nothing, since at most 32 gets that far.
    return version > 32 ? 240 : static_cast<uint8_t>(version & 0xFF);
}

void SetProgramLocale() {
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
}

void StartUp(TFMainWindow* main, const TVXString& commandLine) {
    TStartupServices& services = StartupServices();
    TVXAppStatus& app = *main->TamApplication;

    PlaceMainWindow(main);
    OpenMailslot();

    SendStatus("Načítá se označení verze z registru ..."_vx);
    SetCurrentUser(ReadProductValue(HKEY_CURRENT_USER, "CurrentUser") != 0);
    // Without the folders for all users the run switches to the user's own. This has to be settled
    // before the version file, the styles and the options ask for their paths.
    if (!IsCurrentUser() && AllUsersFoldersMissing()) {
        SetCurrentUser(true);
        std::fprintf(stderr, "Tamvaronix: Složka dat pro všechny uživatele neexistuje, použijí se složky "
                             "uživatele.\n");
    }
    const uint32_t runningMode = ReadProductValue(HKEY_LOCAL_MACHINE, "RunningMode");
    WriteVersionFile();
    if (services.LoadSystemStyles) services.LoadSystemStyles(GetSystemStylesPath());
    // From here on an uncaught exception ends in the report with its type and place.
    std::set_terminate(ReportUnexpectedException);

    SendStatus("Načítají se data voleb ..."_vx);
    LoadOptions();
    MakeDefaultFolders();
    // This record belongs to the options: it can be fetched once they are loaded and must not be
    // used after FreeOptions.
    TVXDataObject* program = GetOptions(OPT_PROGRAM);

    SendStatus("Načítají se data kontextových nabídek ..."_vx);
    Run(services.LoadContextTexts);

    SendStatus("Nastavení parametrů běhu programu ..."_vx);
    // The low byte of the registry value counts: 0x101 gives mode 1. Modes other than 0 and 1
    // leave "Activate internal" as the options had it.
    const uint8_t mode = static_cast<uint8_t>(runningMode & 0xFF);
    program->SetByte("Running mode", mode);
    if (mode == 0) program->SetBool("Activate internal", false);
    if (mode == 1) program->SetBool("Activate internal", true);
    app.SetRecoveryDir(GetRecoveryDir());
    Run(services.InstallPageFieldProvider);

    SendStatus("Načítají se data editoru vybavení ..."_vx);
    // The store is made and announced before the loading slot runs. The services hold the
    // ownership, the editor gets a bare pointer, and ShutDown takes that pointer back before it
    // releases the store.
    services.EquipmentStore = std::make_shared<TEditorVybaveni>();
    SetEditorVybaveniStore(services.EquipmentStore.get());
    Run(services.LoadEquipmentEditor);

    SendStatus("Načítají se data zásobníku textů ..."_vx);
    Run(services.LoadTextSnippets);

    if (services.InitProfiles) services.InitProfiles(true, false);

    main->DUrs->setEnabled(true);
    main->DRts->setEnabled(true);
    main->DPorovnavaci->setEnabled(false);
    main->BImportPocket->setEnabled(false);
    FillImportMenu(main);

    Run(services.DisableDocumentCommands);
    Run(services.InstallStatusHandlers);
    Run(services.SetUndoStack);

    // The valuation units' variants before the catalogue lists them.
    RegisterVecnaThuVariants();
    RegisterDecreeValuationKinds();
    RegisterVynosAdminClasses();
    RegisterPozemky();
    RegisterPozemkyPM();
    RegisterPozemkyTP();
    RegisterPozemkyIM();
    RegisterPozemkyCM();
    RegisterPozemkySIM();
    RegisterPorosty();
    RegisterRybnik();
    // The title page stores the municipality's agricultural surcharge class by the appraisal's decree.
    SurchargeIndexHook() = [](uint8_t code, uint8_t decree) { return KodPrirazkyZPToIndex(code, decree); };
    RegisterStructureKinds();
    InstallStructureFrames();
    // The equipment editor reaches the shell's import/export dialog through its hook.
    EditorVybaveniExpImpHook() = [](int mode, QWidget* owner) { return ShowExpImpDialog(mode, owner); };
    // The text store's windows: the editor in the main window's area, with the tool bar's picture.
    ZasobnikExpImpHook() = [](int kind, QWidget* owner) { return ShowExpImpDialog(kind, owner); };
    // Both lambdas ask the window at the time of the call, so they see its current area and icon;
    // the window must outlive their use. Without a "BZasobnik" action the icon is empty.
    InstallZasobnikWindows([main] { return main->MdiArea; },
                           [main] {
                               const auto* a = main->findChild<QAction*>("BZasobnik");
                               return a ? a->icon() : QIcon();
                           });
    InstallBuildingFrames();
    InstallLandFrames();
    RegisterPorovAdminClasses();
    RegisterPorovTrhClasses();
    RegisterVynosTrhClasses();
    // The installation's decree tables over the built-in ones, before any valuation reads them; a
    // refused file leaves its built-in table and is named to the valuer.
    const std::vector<TVXString> refused = LoadInstalledDecreeTables();
    if (!refused.empty()) {
        TVXString text;
        // The texts are separated by a blank line, with none before the first.
        for (const TVXString& r : refused)
            text += (text.IsEmpty() ? TVXString() : TVXString("\n\n")) + r;
        VXMessageBox(text, "Upozornění"_vx, MB_OK | MB_ICONWARNING);
    }
    // Comes after the class registrations and the installed decree tables, so that the catalogue
    // is built with all of them in place.
    BuildMethodologyCatalogue();
    // A repeated start releases the earlier record first, so that its class leaves the registry
    // before the new one enters it.
    ReleaseTisk(services.PrintSettings);
    services.PrintSettings = RegisterTisk();
    main->PrintSettings = services.PrintSettings;
    // The first hook keeps the appearance as it was at start-up, the second reads the option anew
    // at each call, so a change during the run can be told from the starting value.
    MethodologyHooks().StartupAppearance = program->GetByte("Vzhled");
    MethodologyHooks().ReadAppearance = [] { return GetOptions(OPT_PROGRAM)->GetByte("Vzhled"); };

    // Counts down so that the entry stored under 0 is added last: with MaxMRUItems at 4 the order
    // is 3, 2, 1, 0. The signed counter lets the loop end at -1 and skips it entirely for a
    // maximum of 0. Entries from 10 up are not stored.
    for (int i = static_cast<int>(app.MaxMRUItems) - 1; i >= 0; --i)
        if (i < 10) app.AddMRUItem(program->GetString("MRU List.%", static_cast<uint16_t>(i)));

    if (services.SetRichTextGlobals) services.SetRichTextGlobals(1600, 2);

    SendStatus("Probíhá inicializace menu ..."_vx);
    // An empty slot counts as no spell check, and the command stays disabled.
    main->Kontrolapravopisu1->setEnabled(services.SpellCheckAvailable && services.SpellCheckAvailable());

    SendStatus("Probíhá inicializace stavu programu ..."_vx);
    Run(services.RegisterReportFunctions);
    const TVXString recovery = app.GetRecoveryDir();
    if (DirExist(recovery)) {
        // A temporary file of a recovery copy cut short is no recovery copy.
        platform::RemoveStaleTemporaries(NativePath(recovery), platform::Now());
        // The folder is listed once, before reopening starts, so files that appear in it meanwhile
        // are not taken for recovery copies.
        for (const TVXString& file : FilesOf(recovery))
            if (!ReopenRecoveryFile(file)) app.KeptRecoveryFiles.push_back(file);
    }
    (void)VXDefaultRecoveryDir();

    if (!commandLine.IsEmpty()) {
        auto* review = new TVXReview();
        review->ReadFromFile(commandLine);
        // A review that reading gave no window is deleted here; one with a window lives on after
        // this block.
        if (!review->Window) delete review;
    }
    // The valuer's interval also when a file was given.
    const double minutes = program->GetDouble("Interval AS");
    // Minutes become whole milliseconds: 5 gives 300000 and 0.5 gives 30000. A result below 1 or
    // above the largest int, which is what the timer takes, stops the timer instead.
    const double ms = std::trunc(minutes * 60.0 * 1000.0);
    // A zero interval never fires, as the library's timer does; Qt's would fire without pause.
    if (ms >= 1.0 && ms <= 2147483647.0)
        main->Timer->start(static_cast<int>(ms));
    else
        main->Timer->stop();
    // With a file given start-up ends here, without the closing texts and the status bar update
    // below.
    if (!commandLine.IsEmpty()) {
        State().mailslot.reset();
        return;
    }

    SendStatus("Zavádí se uživatelské rozhraní ..."_vx);
    SendStatus("END");
    State().mailslot.reset();
    // The second mask becomes the high word of the flags, so this asks for panels of that half
    // alone.
    if (services.UpdateStatusBar) services.UpdateStatusBar(0, 0x70000);
}

// The order matters: what is saved must be saved before its store is freed, and the options go
// after the last step that reads or writes them here. The main window must still exist, since its
// timer, status and reporter are used.
void ShutDown(TFMainWindow* main) {
    TStartupServices& services = StartupServices();
    TVXAppStatus& app = *main->TamApplication;
    MessageWindow message("Ukončuje se program Tamvaronix ..."_vx);

    // Stopped first, so that no auto-save falls into the clearing of the recovery folder.
    main->Timer->stop();

    // Every file of the recovery folder but those that could not be reopened.
    const TVXString recovery = app.GetRecoveryDir();
    // The test for an empty path keeps the removal below from running on a folder that was not
    // set.
    if (!recovery.IsEmpty() && DirExist(recovery)) {
        if (app.KeptRecoveryFiles.empty()) {
            RemoveFullDir(recovery);
            RemoveEmptyFolders(NativePath(recovery));
        } else {
            // With kept files present the folder itself must stay, so files are removed one by
            // one, each compared by name with the kept ones.
            for (const TVXString& file : FilesOf(recovery)) {
                bool kept = false;
                for (const TVXString& k : app.KeptRecoveryFiles)
                    kept = kept || SameFileName(k, file);
                if (!kept) RemoveFile(file);
            }
        }
    }

    // Written into the options before SaveOptions, with the same limit of 10 as at start-up: a
    // maximum of 4 stores indexes 0 to 3.
    for (uint32_t i = 0; i < app.MaxMRUItems && i < 10; ++i)
        GetOptions(OPT_PROGRAM)->SetString("MRU List.%", app.GetMRUItem(i), static_cast<uint16_t>(i));
    SaveOptions();
    Run(services.SaveEquipmentEditor);
    // The bare pointer is cleared before the store goes, so that nothing reaches a destroyed
    // object through it. The saving slot above still needed both.
    SetEditorVybaveniStore(nullptr);
    services.EquipmentStore.reset();
    Run(services.SaveTextSnippets);
    FreeOptions();
    Run(services.FreeStyleCollection);
    Run(services.FreeContextTexts);

    const TVXString temp = GetUserTempDir();
    if (DirExist(temp)) {
        // The files go, while the temporary folder itself stays for the next run.
        for (const TVXString& file : FilesOf(temp))
            RemoveFile(file);
    }
    Run(services.ClearReporter);
    // Releasing the print settings takes their class out of the registry, so it comes before the
    // registry is cleared.
    ReleaseTisk(services.PrintSettings);
    TVXRegReviewHierarchy::Clear();
    message.Hide();
}
