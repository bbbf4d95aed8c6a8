/*
 * Hands every caller the same slot table, created with empty slots on first use.
 */
#include "ShellServices.h"

TShellServices& ShellServices() {
    static TShellServices services;
    return services;
}
