/*
 * Works out the program's folders in two ways: the default ones from the system's shell folders,
 * and the user-data ones from the stored folder options. The per-user switch steers only the first
 * way, so it has to be set before a default folder is asked for. Default folders are made on disk
 * late, when a dialog asks for its starting folder or MakeDefaultFolders is called directly.
 */
#include "ProgramFolders.h"

#include "Options.h"
#include "VXDataObject.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXPath.h"

#include <filesystem>
#include <system_error>

namespace {

bool& PerUserFlag() {
    static bool perUser = false;
    return perUser;
}

TVXString Joined(TVXString folder, const char* utf8Tail) {
    AddBackslash(folder);
    folder += Utf8ToVX(utf8Tail);
    return folder;
}

// A shell folder that this machine lacks never becomes the root of the file system.
TVXString ShellFolder(TVXString (*get)(bool)) {
    TVXString folder = get(IsCurrentUser());
    // With the per-user switch on, this repeats the first request, so an empty answer then leads
    // straight to the exception.
    if (folder.IsEmpty()) folder = get(true);
    if (folder.IsEmpty()) throw EVXException("Složku pro data programu nelze určit."_vx);
    return folder;
}

} // namespace

void SetCurrentUser(bool perUser) {
    PerUserFlag() = perUser;
}

bool IsCurrentUser() {
    return PerUserFlag();
}

bool AllUsersFoldersMissing() {
    return GetDataApplicationDir(false).IsEmpty();
}

// Without the all-users folder (not installed) the user's own folder serves.
TVXString GetDataDir() {
    return Joined(ShellFolder(&GetDataApplicationDir), "Vexor-Kyv/Tamvaronix ŽMOR/");
}

TVXString GetDefaultReportsDir() {
    return Joined(ShellFolder(&GetDocumentsDir), "Posudky/");
}

void MakeDefaultFolders() {
    TVXDataObject* folders = GetOptions(OPT_ADRESAR);
    if (!folders) return;
    TVXString defaults[2];
    try {
        // Both defaults are worked out before anything is made; if either cannot be determined, no
        // folder is made at all.
        defaults[0] = GetDefaultReportsDir();
        defaults[1] = GetDataDir();
    } catch (const EVXException&) {
        return;
    }
    const auto make = [&](TVXString folder) {
        if (folder.IsEmpty()) return;
        // The separator is added before comparing, so an option stored as ".../Posudky" still
        // matches the default ".../Posudky/".
        AddBackslash(folder);
        if (!(folder == defaults[0]) && !(folder == defaults[1])) return;
        if (DirExist(folder)) return;
        // A folder that cannot be made stays missing: the dialogs that check it say so.
        std::error_code error;
        // Missing parent folders are made too, and the error_code form reports a file-system
        // failure without throwing.
        std::filesystem::create_directories(NativePath(folder), error);
    };
    make(folders->GetString("Adresar"));
    for (uint16_t i = 0; i < 15; ++i)
        make(folders->GetString("Adresar multi save.%", i));
    make(folders->GetString("Adresar open"));
    make(folders->GetString("Adresar splch"));
    make(folders->GetString("Adresar userdata"));
}

TVXString DialogFolder(const char* item) {
    MakeDefaultFolders();
    TVXDataObject* folders = GetOptions(OPT_ADRESAR);
    return folders ? TVXString(folders->GetString(item)) : TVXString();
}

// The data folder steps in only when the whole option section is missing; an empty stored text is
// returned as it is.
TVXString GetUserDataDir() {
    TVXDataObject* folders = GetOptions(OPT_ADRESAR);
    return folders ? TVXString(folders->GetString("Adresar userdata")) : GetDataDir();
}

TVXString GetDialogsIniPath() {
    return GetUserDataDir() + "dialogs.ini";
}

TVXString GetModifiedStylesPath() {
    return GetUserDataDir() + "sty_mod.ini";
}

TVXString GetUserStylesPath() {
    return GetUserDataDir() + "sty_usr.ini";
}

TVXString GetVersionIniPath() {
    return GetUserDataDir() + "version.ini";
}

// With "/home/u/data" stored, this gives "/home/u/data/Options.dat", whereas the plain joins above
// give names such as "/home/u/datadialogs.ini".
TVXString GetOptionsPath() {
    return Joined(GetUserDataDir(), "Options.dat");
}

TVXString GetUserTempDir() {
    return Joined(GetUserDataDir(), "Temp/");
}

// No separator is added here, so the result relies on GetTmpDir ending in one; GetSystemStylesPath
// relies on GetExeDir in the same way.
TVXString GetRecoveryDir() {
    return GetTmpDir() + "Recovery ZMOR/";
}

TVXString GetSystemStylesPath() {
    return GetExeDir() + "vxstyles.ini";
}
