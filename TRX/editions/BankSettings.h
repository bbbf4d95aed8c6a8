#pragma once
// The banks' texts that an installation sets as machine settings of the product key (addresses,
// contacts); empty when unset.

#include "VXString.h"

TVXString BankProductSetting(const char* name);
