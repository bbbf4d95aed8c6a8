#include "ProgramFolders.h"

#include "Options.h"
#include "VXDataObject.h"
#include "VXFiles.h"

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

} // namespace

void SetCurrentUser(bool perUser) {
    PerUserFlag() = perUser;
}

bool IsCurrentUser() {
    return PerUserFlag();
}

TVXString GetDataDir() {
    return Joined(GetDataApplicationDir(IsCurrentUser()), "Vexor-Kyv/Tamvaronix ŽMOR/");
}

TVXString GetDefaultReportsDir() {
    return Joined(GetDocumentsDir(IsCurrentUser()), "Posudky/");
}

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

TVXString GetOptionsPath() {
    return Joined(GetUserDataDir(), "Options.dat");
}

TVXString GetUserTempDir() {
    return Joined(GetUserDataDir(), "Temp/");
}

TVXString GetRecoveryDir() {
    return GetTmpDir() + "Recovery ZMOR/";
}

TVXString GetSystemStylesPath() {
    return GetExeDir() + "vxstyles.ini";
}
