/*
 * Holds the options in one Values object that lives as long as the process: setters change it,
 * getters read it or return fixed defaults, and load, save and free do nothing.
 */
#include "AppOptions.h"

#include "VXFiles.h"

// Stand-in until the options tree arrives: its defaults, nothing stored.

namespace {

struct Values {
    bool perUser = false;
    uint8_t runningMode = 0;
    TVXString mru[10];
};

Values& State() {
    static Values values;
    return values;
}

} // namespace

void AppLoadOptions() {}
void AppSaveOptions() {}
void AppFreeOptions() {}

void AppSetCurrentUser(bool perUser) {
    State().perUser = perUser;
}

TVXString AppUserDataDir() {
    // The switch is read at each call, so AppSetCurrentUser must run before the folder is asked
    // for.
    TVXString dir = GetDataApplicationDir(State().perUser);
    AddBackslash(dir);
    dir += "Vexor-Kyv/Tamvaronix ŽMOR/"_vx;
    return dir;
}

void AppApplyRunningMode(uint32_t runningMode) {
    State().runningMode = static_cast<uint8_t>(runningMode & 0xFF);
}

uint8_t AppAppearance() {
    return 0;
}

double AppAutoSaveInterval() {
    return 5.0;
}

bool AppAutoSaveOwnFile() {
    return true;
}

TVXString AppMRUEntry(uint16_t i) {
    // An index of 10 or more gives an empty path.
    return i < 10 ? State().mru[i] : TVXString();
}

void AppSetMRUEntry(uint16_t i, const TVXString& path) {
    if (i < 10) State().mru[i] = path;
}
