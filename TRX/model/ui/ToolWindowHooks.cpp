/*
 * Keeps one process-wide set of tool-window hooks, empty until filled.
 */
#include "ToolWindowHooks.h"

TToolWindowHooks& ToolWindowHooks() {
    static TToolWindowHooks hooks;
    return hooks;
}
