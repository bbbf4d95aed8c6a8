#pragma once
// What start-up, shutdown and the main window need of the options tree and the program folders.

#include "VXString.h"

#include <cstdint>

void AppLoadOptions();
void AppSaveOptions();
void AppFreeOptions();

// The registry switch CurrentUser: per-user folders or those of all users.
void AppSetCurrentUser(bool perUser);
// The user-data folder ("Adresar userdata"), with a trailing '/'.
TVXString AppUserDataDir();
// The low byte of RunningMode goes to "Running mode"; 0 and 1 also set "Activate internal".
void AppApplyRunningMode(uint32_t runningMode);
uint8_t AppAppearance();
// "Interval AS", minutes.
double AppAutoSaveInterval();
// "Auto save".
bool AppAutoSaveOwnFile();
// "MRU List" entry i (0 to 9).
TVXString AppMRUEntry(uint16_t i);
void AppSetMRUEntry(uint16_t i, const TVXString& path);
