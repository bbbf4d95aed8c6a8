#pragma once
// The one way the non-visual library shows a message: higher tiers install a hook that shows a
// real box; tests install one that answers. Without a hook the text goes to stderr and the default
// answer is given.

#include "VXString.h"

#include <functional>

enum : uint32_t {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_TASKMODAL = 0x2000,
};

enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

using TVXMessageBoxHook = std::function<int(const TVXString& text, const TVXString& title, uint32_t flags)>;

// Installs the hook and returns the previous one.
TVXMessageBoxHook SetMessageBoxHook(TVXMessageBoxHook hook);
int VXMessageBox(const TVXString& text, const TVXString& title, uint32_t flags);
