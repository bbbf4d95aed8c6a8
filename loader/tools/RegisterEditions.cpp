// trx_register_editions <folder>: the install step's registration of the installed program with
// the edition loader. Writes <folder> as the string value "DefaultInstallDir" of every edition key
// of the loader's table below HKEY_LOCAL_MACHINE: the one installed program opens the appraisals
// of every methodology it carries, so each edition's files start it. Exit code 0 on success.

#include "Editions.h"
#include "Registry.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] != '/') {
        std::fprintf(stderr, "usage: trx_register_editions <absolute folder of Tamvaronix>\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const trx_loader::TEdition& e : trx_loader::kEditions) {
        const std::string path = std::string(trx_loader::kEditionsKey) + e.key;
        HKEY key = nullptr;
        if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           nullptr) != ERROR_SUCCESS) {
            std::fprintf(stderr, "trx_register_editions: cannot write %s\n", path.c_str());
            return 1;
        }
        const int32_t rc = RegSetValueEx(key, "DefaultInstallDir", 0, REG_SZ,
                                         reinterpret_cast<const uint8_t*>(folder.c_str()),
                                         static_cast<uint32_t>(folder.size() + 1));
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS) return 1;
    }
    return 0;
}
