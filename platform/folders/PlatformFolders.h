#pragma once
// Where the program's files live on this machine. Every function answers a UTF-8 path without a
// trailing '/'. When TRX_ROOT is set, everything lies below it, so tests and the run command never
// touch the user's real folders.
//
// Layout with TRX_ROOT:           $TRX_ROOT/folders/<name> (created on demand), $TRX_ROOT/tmp
// Layout without it:
//   appdata                       $XDG_DATA_HOME, else ~/.local/share (created on demand)
//   documents                     XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents (created)
//   common_*                      /var/lib/tamvaronix/<name>, made by the install step; "" if absent
//   temporary folder              $XDG_RUNTIME_DIR/tamvaronix, else <user cache>/tamvaronix

#include <string>

namespace platform {

enum class SpecialFolder {
    AppData,            // "appdata": the user's application data
    CommonAppData,      // "common_appdata": application data of all users
    Documents,          // "documents": the user's documents
    CommonDocuments,    // "common_documents": documents of all users
    CommonProgramFiles, // "common_program_files": components shared by programs
};

// The full path of the running program.
std::string ExePath();

// $TRX_ROOT made absolute, or "" when it is not set.
std::string StateRoot();

// The folder of the program's local sockets: $TRX_ROOT/run (private, created when missing), else
// $XDG_RUNTIME_DIR, else the per-user temporary folder; "" when none can be had.
std::string RunDir();

// The name of a special folder in the layouts above.
const char* SpecialFolderName(SpecialFolder folder);

// The folder, or "" when this machine has none.
std::string SpecialFolderPath(SpecialFolder folder);

// The per-user temporary folder: created with mode 0700 when missing; an existing one must be a
// real folder (not a symlink) owned by the user, and is narrowed to 0700. "" when no such folder can
// be had; the shared /tmp is never used.
std::string TempDir();

// The user's XDG configuration folder: $XDG_CONFIG_HOME, else ~/.config; "" when there is no home.
// Below TRX_ROOT nothing is to use it. Never created here.
std::string ConfigHome();

// The user's configuration folder of the program: $TRX_ROOT/config, else $XDG_CONFIG_HOME (else
// ~/.config) + "/tamvaronix". Private (0700), created when missing; "" when it cannot be had.
std::string ConfigDir();

// Makes path a private folder as TempDir describes (its parents are created as needed, 0700).
// False when the path cannot be trusted.
bool EnsurePrivateDir(const std::string& path);

} // namespace platform
