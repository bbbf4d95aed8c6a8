// The property-kind tables are inline in the header; this unit checks that it stands on its own.
#include "BankPropertyTypes.h"
