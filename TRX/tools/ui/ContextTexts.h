#pragma once
// The store of context texts that the text edits offer in their context menus: "kontexty.ini" of
// the user-data folder, held in memory from start-up to shutdown, with the default rows added.

#include "VXString.h"

// The user-data folder (a separator added when it lacks one) + "kontexty.ini".
TVXString GetKontextyPath();
// Makes the store from the file (a missing file gives an empty store), sets the edits' store and
// file path, then adds the default rows under the idents 2147483647, 2147483646, ...
void LoadKontexty();
// Frees the store without writing it.
void FreeKontexty();
void ReloadKontexty();
