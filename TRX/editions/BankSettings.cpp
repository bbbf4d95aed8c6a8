#include "BankSettings.h"

#include "VXRegistry.h"

TVXString BankProductSetting(const char* name) {
    constexpr const char* kProductKey = "Software\\Vexor-Kyv\\TamvaronixZMOR";
    constexpr uint32_t kRead = 0x200;
    TVXRegistry reg;
    reg.SetAccess(kRead);
    if (!reg.OpenKey(HKEY_LOCAL_MACHINE, kProductKey, false)) return {};
    TVXString value;
    reg.ReadString(name, value, "");
    reg.CloseKey();
    return value;
}
