#pragma once
// Where the program keeps its data, the valuer's documents and its working files. Folders end in
// '/'; the texts are cp1250. The folders of the user data follow the option "Adresar userdata"
// exactly as stored, so a folder entered without a trailing '/' makes the names joined without a
// separator land beside it (only the options file and the temporary folder get their separator).

#include "VXString.h"

// The per-user switch (registry value CurrentUser, read at start-up): true selects the user's own
// shell folders, false those of all users. False until it is set.
void SetCurrentUser(bool perUser);
bool IsCurrentUser();

// True when this machine has no all-users application-data folder (the install step makes it).
bool AllUsersFoldersMissing();
// The application-data folder + "Vexor-Kyv/Tamvaronix ŽMOR/"; the user's own one where the
// all-users folder is missing. EVXException when neither exists.
TVXString GetDataDir();
// The documents folder + "Posudky/", with the same fallback.
TVXString GetDefaultReportsDir();
// Makes each folder of the section "Adresar" that still names its default (GetDefaultReportsDir,
// GetDataDir) and is missing, with the user's umask. A folder the valuer chose is never made; one
// that cannot be made is left missing without a word.
void MakeDefaultFolders();
// The folder option item of the section "Adresar" for a dialog to start in, its default made first.
TVXString DialogFolder(const char* item);
// The option "Adresar userdata" as stored (its default is GetDataDir).
TVXString GetUserDataDir();
// GetUserDataDir + "dialogs.ini", "sty_mod.ini", "sty_usr.ini", "version.ini" (no separator added).
TVXString GetDialogsIniPath();
TVXString GetModifiedStylesPath();
TVXString GetUserStylesPath();
TVXString GetVersionIniPath();
// GetUserDataDir with a separator ensured + "Options.dat", and + "Temp/".
TVXString GetOptionsPath();
TVXString GetUserTempDir();
// The per-user temporary folder + "Recovery ZMOR/".
TVXString GetRecoveryDir();
// The program folder + "vxstyles.ini".
TVXString GetSystemStylesPath();
