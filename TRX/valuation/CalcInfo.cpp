/*
 * Holds one shared price record, created on the first call.
 */
#include "CalcInfo.h"

CalcInfo& StatusLineInfo() {
    static CalcInfo info;
    return info;
}
