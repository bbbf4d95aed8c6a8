#pragma once
// The decree annex tables as table files: the build installs the program's tables beside it, an
// installation that holds a decree's annex puts the full table into the all-users data folder, and
// start-up reads them over the built-in ones. A check that needs a row a sample table lacks says
// which table is missing.

#include "DecreeTableTypes.h"
#include "VXString.h"
#include "VyhlaskaCode.h"

#include <vector>

// Makes the tables of a generated set replaceable by table files; a set given again is ignored.
// The program's own set (DecreeAnnexTables) is always registered.
void RegisterDecreeTableSet(const TDecreeTableInfo* tables);

// The table files installed with the program ("decree/" beside it) and those of the all-users data
// folder ("decree/" in the application-data folder of all users; the user's own where the machine
// has none), each with a trailing '/'.
TVXString ProgramDecreeTablesDir();
TVXString AllUsersDecreeTablesDir();

// Every registered table back to its built-in rows, then the file "<name>.tsv" of each from the
// last folder that holds one installed over it. A file that does not read whole, or holds another
// table, kind or row width, is refused with a Czech message naming it (and its line) and leaves the
// built-in table; the messages are returned in table order.
std::vector<TVXString> LoadDecreeTableFiles(const std::vector<TVXString>& folders);
// The same from ProgramDecreeTablesDir and then AllUsersDecreeTablesDir.
std::vector<TVXString> LoadInstalledDecreeTables();
void RestoreBuiltInDecreeTables();

// The registered table the program reads at this address, or null.
const TDecreeTableInfo* FindDecreeTable(const void* table);
// Whether that table holds sample data as now loaded (a table file says so in its header); false
// for an address no table has.
bool IsSampleDecreeTable(const void* table);

// The decree's number and year ("3/2008"); empty outside 1..16.
const char* VyhlaskaNumber(VyhlaskaCode decree);

// What a check says when it needs a row that a sample table lacks: "Tabulka <what> pro vyhlášku
// 3/2008 Sb. (<object>) není k dispozici: obsahuje jen vzorová data. Doplňte tabulku <name> do
// složky dat programu." (the object part only when given; what and object in UTF-8). Empty when the
// table is no sample, so that a complete table's missing row keeps the check's own message.
TVXString MissingTableText(const void* table, const char* what, VyhlaskaCode decree,
                           const char* object = nullptr);
