/*
 * Keeps a registry of the decree tables and swaps their contents in place, so that readers go on
 * using the same table objects. Registration copies each table object's bytes as built; loading
 * first restores those bytes and then lets at most one table file per table replace them. A file
 * is parsed and compared with the built-in name, kind and width before the table is touched, so a
 * refusal leaves the built-in rows in force. The sample flag follows whichever data is loaded and
 * decides whether a missing row gets its own message.
 */
#include "DecreeTableFiles.h"

#include "DecreeAnnexTables.h"
#include "DecreeTableFile.h"
#include "DecreeTableStore.h"
#include "ProgramFolders.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXPath.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_map>

namespace {

// Pairs a live table object with what is needed to undo an installation. BuiltIn copies just the
// object (pointers and counts), since the built-in rows themselves are constants that stay in
// place.
struct Entry {
    const TDecreeTableInfo* Info;
    std::vector<unsigned char> BuiltIn; // the table object as the build made it
    bool Sample;
    std::unique_ptr<TDecreeTableMemory> Memory; // the rows of an installed file
};

// ByTable holds positions in Entries rather than pointers, because Entries may reallocate when
// another set is registered.
struct Registry {
    std::vector<const TDecreeTableInfo*> Sets;
    std::vector<Entry> Entries;
    std::unordered_map<const void*, size_t> ByTable;
};

// Must run before a table file is installed over these tables, as the bytes found now are kept as
// the built-in state.
void Add(Registry& r, const TDecreeTableInfo* tables) {
    for (const TDecreeTableInfo* s : r.Sets)
        if (s == tables) return;
    r.Sets.push_back(tables);
    for (const TDecreeTableInfo* t = tables; t->Name; ++t) {
        // A second table of one name would make its file ambiguous; the first one keeps it.
        bool taken = false;
        for (const Entry& e : r.Entries)
            taken = taken || std::strcmp(e.Info->Name, t->Name) == 0;
        if (taken) continue;
        const auto* bytes = static_cast<const unsigned char*>(t->Table);
        r.ByTable[t->Table] = r.Entries.size();
        r.Entries.push_back(
            Entry{t, std::vector<unsigned char>(bytes, bytes + t->TableSize), t->Sample, nullptr});
    }
}

// The program's own set is added on first use, ahead of a set passed to RegisterDecreeTableSet, so
// its tables win when names clash.
Registry& TheRegistry() {
    static Registry registry;
    if (registry.Sets.empty()) Add(registry, DecreeTables::Tables);
    return registry;
}

// The table is pointed back at the built-in rows before Memory is released, so it never refers to
// freed rows. Row or text pointers a caller took from an installed file become invalid here.
void Restore(Entry& e) {
    std::memcpy(e.Info->Table, e.BuiltIn.data(), e.BuiltIn.size());
    e.Sample = e.Info->Sample;
    e.Memory.reset();
}

// The row width of a share or number table as built; 0 for the other kinds.
uint32_t BuiltInWidth(const Entry& e) {
    // The width comes from the saved bytes, not the live table, and is copied into a real object
    // because a byte buffer is not one.
    if (std::strcmp(e.Info->Kind, "shares") == 0) {
        TShareTable t;
        std::memcpy(&t, e.BuiltIn.data(), sizeof t);
        return t.Width;
    }
    if (std::strcmp(e.Info->Kind, "bytes") == 0 || std::strcmp(e.Info->Kind, "words") == 0) {
        TNumberTable t;
        std::memcpy(&t, e.BuiltIn.data(), sizeof t);
        return t.Width;
    }
    return 0;
}

TVXString Number(long value) {
    TVXString text;
    text.PrintF("%ld", value);
    return text;
}

TVXString Refusal(const TVXString& path, int line, const std::string& message) {
    TVXString text = "Tabulku vyhlášky ze souboru „"_vx + path + "“ nelze použít"_vx;
    if (line > 0) text += " (řádek "_vx + Number(line) + ")";
    return text + ": "_vx + Utf8ToVX(message.c_str()) + ". Platí vestavěná tabulka programu."_vx;
}

// Installs the file over the entry's table; the message of a refusal, else empty.
TVXString Install(Entry& e, const TVXString& path) {
    // Parsing and the three checks below work on a local table and return early, so nothing needs
    // undoing after a refusal.
    TParsedTable parsed;
    try {
        parsed = ReadDecreeTableFile(NativePath(path));
    } catch (const TTableFault& f) {
        return Refusal(path, f.Line, f.Message);
    }
    if (parsed.Name != e.Info->Name)
        return Refusal(path, 1, "soubor obsahuje tabulku " + parsed.Name + ", ne " + e.Info->Name);
    if (std::strcmp(parsed.Kind->Kind, e.Info->Kind) != 0)
        return Refusal(path, 1,
                       std::string("tabulka je druhu ") + parsed.Kind->Kind + ", program čte druh " +
                           e.Info->Kind);
    // Callers index rows by a fixed width, so a file with another one would shift every value. For
    // kinds without a width, the file's must be 0 as well.
    if (BuiltInWidth(e) != parsed.Width)
        return Refusal(path, 1,
                       "řádek tabulky má " + std::to_string(parsed.Width) + " hodnot, program čte " +
                           std::to_string(BuiltInWidth(e)));
    // Info->Install overwrites the table object and hands over the memory its new pointers lead
    // to; the entry must hold that memory as long as the table is in use.
    std::unique_ptr<TDecreeTableMemory> memory(e.Info->Install(parsed, e.Info->Table));
    e.Memory = std::move(memory);
    e.Sample = parsed.Sample;
    return TVXString();
}

bool IsFile(const TVXString& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(NativePath(path), error);
}

// The position is the decree code, with 0 standing for no decree.
const char* const kNumbers[] = {"",         "178/1994", "295/1995", "279/1997", "127/1999", "173/2000",
                                "338/2001", "325/2002", "540/2002", "452/2003", "640/2004", "617/2006",
                                "76/2007",  "3/2008",   "456/2008", "460/2009", "364/2010"};

} // namespace

void RegisterDecreeTableSet(const TDecreeTableInfo* tables) {
    if (tables) Add(TheRegistry(), tables);
}

TVXString ProgramDecreeTablesDir() {
    return GetExeDir() + "decree/";
}

TVXString AllUsersDecreeTablesDir() {
    TVXString folder = GetDataApplicationDir(false);
    if (folder.IsEmpty()) folder = GetDataApplicationDir(true);
    // An empty result is passed on as a folder, which LoadDecreeTableFiles skips.
    if (folder.IsEmpty()) return TVXString();
    AddBackslash(folder);
    return folder + "Vexor-Kyv/Tamvaronix ŽMOR/decree/"_vx;
}

std::vector<TVXString> LoadDecreeTableFiles(const std::vector<TVXString>& folders) {
    Registry& r = TheRegistry();
    std::vector<TVXString> refused;
    for (Entry& e : r.Entries) {
        Restore(e);
        // Folders are searched from the last to the first, so the all-users folder overrides the
        // program's.
        for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
            if (folder->IsEmpty()) continue;
            TVXString path = *folder;
            AddBackslash(path);
            path += e.Info->Name;
            path += ".tsv";
            if (!IsFile(path)) continue;
            const TVXString message = Install(e, path);
            if (!message.IsEmpty()) refused.push_back(message);
            // The first file found settles the table even when it was refused; a file of the same
            // name in an earlier folder is not tried instead.
            break;
        }
    }
    return refused;
}

std::vector<TVXString> LoadInstalledDecreeTables() {
    return LoadDecreeTableFiles({ProgramDecreeTablesDir(), AllUsersDecreeTablesDir()});
}

void RestoreBuiltInDecreeTables() {
    for (Entry& e : TheRegistry().Entries)
        Restore(e);
}

const TDecreeTableInfo* FindDecreeTable(const void* table) {
    const Registry& r = TheRegistry();
    const auto it = r.ByTable.find(table);
    return it == r.ByTable.end() ? nullptr : r.Entries[it->second].Info;
}

bool IsSampleDecreeTable(const void* table) {
    const Registry& r = TheRegistry();
    const auto it = r.ByTable.find(table);
    return it != r.ByTable.end() && r.Entries[it->second].Sample;
}

const char* VyhlaskaNumber(VyhlaskaCode decree) {
    // Dropping the high bit makes 0x8D the same decree as 13, which gives "3/2008".
    const uint8_t d = decree & 0x7F;
    return d <= VYHLASKA_LAST ? kNumbers[d] : "";
}

TVXString MissingTableText(const void* table, const char* what, VyhlaskaCode decree, const char* object) {
    // A table that passes this test is registered, so the FindDecreeTable result below cannot be
    // null.
    if (!IsSampleDecreeTable(table)) return TVXString();
    TVXString text = "Tabulka "_vx + Utf8ToVX(what);
    if (*VyhlaskaNumber(decree)) text += " pro vyhlášku "_vx + VyhlaskaNumber(decree) + " Sb.";
    if (object) text += " ("_vx + Utf8ToVX(object) + ")";
    return text + " není k dispozici: obsahuje jen vzorová data. Doplňte tabulku "_vx +
           FindDecreeTable(table)->Name + " do složky dat programu."_vx;
}
