#include "Pozemky.h"

#include "CalcInfo.h"

#include <limits>

double CalcPozemky(TVXMethod*, CalcInfo*, TVXDataClassObject*) {
    return std::numeric_limits<double>::quiet_NaN();
}
