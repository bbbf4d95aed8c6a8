#pragma once

// The loader's edition table: which edition's program opens an appraisal, by the
// methodology identifier at the start of its file. The install step writes the folder of each
// edition it installs into the edition's key (tools/RegisterEditions.cpp).

namespace trx_loader {

constexpr const char* kEditionsKey = "Software\\Vexor-Kyv\\";

struct TEdition {
    const char* identifier; // exact match; null: any identifier beginning with "REV_"
    const char* key;
};

inline constexpr TEdition kEditions[] = {
    {"REV_MARVELNA", "TamvaronixBUZ"}, {"REV_DORVANSKA_BANKA", "Tamvaronix"},
    {"REV_VARSAN", "TamvaronixQIF"},   {"REV_WELMOREN", "TamvaronixVOQ"},
    {"REV_XANDERA", "TamvaronixZOK"},  {"REV_YARVEN", "TamvaronixXYD"},
    {"REV_ZMOR", "TamvaronixZMOR"},    {nullptr, "TamvaronixWOH"},
};

} // namespace trx_loader
