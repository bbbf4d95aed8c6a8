#include "ContextTexts.h"

#include "ProgramFolders.h"
#include "VXMemIniFile.h"
#include "VXRegistry.h"
#include "VXStringEdit.h"

#include <string>

namespace {

// The default rows: a context and the machine setting that holds its text. An unset value adds
// no row; no address is built in.
struct DefaultRow {
    const char* context;
    const char* setting;
};
constexpr DefaultRow kDefaults[] = {
    {"BUZ Email", "BUZ Email 1"},
    {"BUZ Email", "BUZ Email 2"},
};
constexpr const char* kProductKey = "Software\\Vexor-Kyv\\TamvaronixZMOR";

} // namespace

TVXString GetKontextyPath() {
    TVXString dir = GetUserDataDir();
    if (dir.IsEmpty() || (dir[dir.Length() - 1] != '/' && dir[dir.Length() - 1] != '\\')) dir += "/";
    return dir + "kontexty.ini";
}

void LoadKontexty() {
    delete TVXStringEdit::Kontexty;
    const TVXString path = GetKontextyPath();
    TVXStringEdit::Kontexty = new TVXMemIniFile(path);
    TVXStringEdit::FileNameForContextAdding() = path;
    TVXRegistry reg;
    reg.SetAccess(0x200); // read
    if (!reg.OpenKey(HKEY_LOCAL_MACHINE, kProductKey, false)) return;
    int32_t row = 0;
    for (const DefaultRow& d : kDefaults) {
        const std::string ident = std::to_string(2147483647 - row++);
        if (!reg.ValueExists(d.setting)) continue;
        TVXString text;
        reg.ReadString(d.setting, text, "");
        if (!text.IsEmpty()) TVXStringEdit::Kontexty->WriteString(d.context, ident.c_str(), text);
    }
}

void FreeKontexty() {
    delete TVXStringEdit::Kontexty;
    TVXStringEdit::Kontexty = nullptr;
}

void ReloadKontexty() {
    FreeKontexty();
    LoadKontexty();
}
