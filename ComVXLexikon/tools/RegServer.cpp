// Registers or unregisters an in-process server library in the registry, in place of the system's
// own tool: trx_regsvr [-u] /absolute/path/Server.so

#include "Com.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    bool unregister = false;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        // The switch may stand before or after the path. A second path empties the first and sets
        // argc to 0, which ends the loop, so the test below answers with the usage text instead of
        // choosing one of the two.
        if (std::strcmp(argv[i], "-u") == 0 || std::strcmp(argv[i], "/u") == 0)
            unregister = true;
        else if (path.empty())
            path = argv[i];
        else
            path.clear(), argc = 0;
    }
    // The exit status tells a calling script what happened: 2 for bad arguments, 1 for a failed
    // registration, 0 for success.
    if (path.empty()) {
        std::fprintf(stderr, "Použití: trx_regsvr [-u] /absolutní/cesta/ke/knihovně.so\n");
        return 2;
    }
    if (path[0] != '/') {
        std::fprintf(stderr, "Cesta ke knihovně musí být absolutní: %s\n", path.c_str());
        return 2;
    }
    const HRESULT hr = platform::ComRegisterServerLibrary(path, unregister);
    if (FAILED(hr)) {
        std::fprintf(stderr, "%s knihovny %s selhala (0x%08X).\n", unregister ? "Odregistrace" : "Registrace",
                     path.c_str(), static_cast<unsigned>(hr));
        return 1;
    }
    return 0;
}
