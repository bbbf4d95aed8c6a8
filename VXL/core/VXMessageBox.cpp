/*
 * Keeps one hook in a function-local static, created on first use, so it can be installed even
 * during static initialisation.
 */
#include "VXMessageBox.h"

#include <cstdio>

namespace {
TVXMessageBoxHook& Hook() {
    static TVXMessageBoxHook hook;
    return hook;
}
} // namespace

TVXMessageBoxHook SetMessageBoxHook(TVXMessageBoxHook hook) {
    TVXMessageBoxHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

int VXMessageBox(const TVXString& text, const TVXString& title, uint32_t flags) {
    if (Hook()) return Hook()(text, title, flags);
    std::fprintf(stderr, "%s: %s\n", VXToUtf8(title).c_str(), VXToUtf8(text).c_str());
    // Masks off the icon bits: MB_YESNO | MB_ICONQUESTION is 0x24, which leaves 4 and answers
    // IDYES.
    switch (flags & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    default: return IDOK;
    }
}
