#pragma once
// The program's run as its entry makes it: the hooks and services of every subsystem filled, the
// forms of the whole run made, and all of it released again in the order that shutdown needs.
// The start-up test makes the very same run.

#include <memory>

class TFMainWindow;

// The libraries' own set-up, before anything else: locale, Qt's Czech texts, the class library's
// globals and its controls.
void InitProgramLibraries();

// Fills every hook and service that the subsystems leave to the program, through each module's
// own Install…() function; a second call changes nothing.
void InstallProgramHooks();

class TProgramRun {
public:
    // InstallProgramHooks, then the main window and the forms made beside it.
    TProgramRun();
    ~TProgramRun();
    TProgramRun(const TProgramRun&) = delete;
    TProgramRun& operator=(const TProgramRun&) = delete;

    TFMainWindow* Window() const;
    // The journal windows write their files while the options still name the user-data folder:
    // they close before shutdown.
    void CloseToolWindows();

private:
    struct Data;
    std::unique_ptr<Data> d_;
};
