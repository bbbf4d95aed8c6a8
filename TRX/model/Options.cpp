/*
 * Describes the settings by record classes, builds one tree of them on demand and moves that tree
 * to and from its file. A class joins a row table, which fixes the items and their stored order,
 * with an init function that sets the defaults. RegisterOptionsClasses makes the section classes
 * before the tree's class, whose rows refer to them. GetOptions registers and builds when needed,
 * LoadOptions swaps in a checked tree and then applies colours and margins, and SaveOptions writes
 * the tree out. Classes and tree are shared state in function statics, and the tree has to be
 * freed before its classes.
 */
#include "Options.h"

#include "ProgramFolders.h"
#include "ProtectedText.h"
#include "RecordTables.h"
#include "SharedRecords.h"
#include "VXConfig.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXStream.h"
#include "VXString.h"

#include "RtfStorage.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Ties a section number to the name of its item in the tree. MakeOptions, InitOptions, CheckTree
// and SectionItem all work from this one table, so a new section needs its entry here as well as
// in kResetOrder and OptionsSectionClass.
struct TSection {
    int8_t number;
    const char* item;
};
// In the tree's stored order.
constexpr TSection kSections[] = {
    {OPT_ADRESAR, "Adresar"},
    {OPT_PROGRAM, "Program"},
    {OPT_PAGE, "Page"},
    {OPT_PRINT, "Print"},
    {OPT_USER, "User"},
    {OPT_USER2, "User2"},
    {OPT_COUNT, "Count"},
    {OPT_COLOR, "Color"},
    {OPT_COJ, "Dorvanska banka"},
    {OPT_ZD, "Znalecky denik"},
    {OPT_KOMUNIKACE, "Komunikace"},
};
// The order in which a reset of all sections handles them.
constexpr int8_t kResetOrder[] = {OPT_ADRESAR, OPT_USER,  OPT_USER2, OPT_PROGRAM, OPT_PAGE,      OPT_PRINT,
                                  OPT_COUNT,   OPT_COLOR, OPT_COJ,   OPT_ZD,      OPT_KOMUNIKACE};

// Answers null for a number that has no entry, and OPT_TREE is such a number because the tree is
// not an item of itself. Callers therefore check the range or treat OPT_TREE first.
const char* SectionItem(int8_t section) {
    for (const TSection& s : kSections)
        if (s.number == section) return s.item;
    return nullptr;
}

// Owns the classes for as long as records of them may exist. "User" and "User2" share the class in
// user, while zdFiltr belongs to no section of its own: it is the class of the "Filtr" record
// inside the section of zd.
struct TOptionsClasses {
    std::unique_ptr<TVXOwnedDataClass> adresar, program, page, print, user, count, color, coj, zdFiltr, zd,
        komunikace, options;
};

TOptionsClasses& Classes() {
    static TOptionsClasses classes;
    return classes;
}

// Hands out a reference to the pointer itself, so that GetOptions, LoadOptions and FreeOptions can
// replace it. The pointer owns the tree, and whoever overwrites it has to delete the old tree
// first.
TVXDataClassObject*& Tree() {
    static TVXDataClassObject* tree = nullptr;
    return tree;
}

// The text inside fldrslt is the stored result of the PAGE field, so the 1 is a placeholder for
// the real page number. The size in \fs counts half points: 18 gives 9 point.
const char kFooterAllRtf[] =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}"
    "\\pard\\qc\\plain\\f0\\fs18 - {\\field{\\*\\fldinst{ PAGE }}{\\fldrslt{1}}} -\\par}";
const char kFooterFirstRtf[] =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}"
    "\\pard\\plain\\f0{ }\\par}";

// Element i of "ColorItem" and the system colour it defaults to.
constexpr int kColorItemSystem[12] = {
    COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, COLOR_WINDOW,          COLOR_WINDOWTEXT,
    COLOR_WINDOW,    COLOR_WINDOWTEXT,    COLOR_BTNFACE,         COLOR_WINDOWTEXT,
    COLOR_BTNFACE,   COLOR_BTNTEXT,       COLOR_INACTIVECAPTION, COLOR_INACTIVECAPTIONTEXT,
};

// The colour slots of Globals that each "ColorItem" element fills.
struct TColorSlots {
    int element;
    // Three places are enough for the widest entry; unused places hold -1, which ApplyColors
    // skips.
    int slots[3];
};
// One colour element can feed several slots: element 0 fills slots 0, 9 and 23, whereas element 4
// fills slot 2 alone.
constexpr TColorSlots kColorSlots[] = {
    {0, {0, 9, 23}},   {1, {4, 11, 26}},  {2, {1, 8, -1}},    {3, {5, 10, 25}},
    {4, {2, -1, -1}},  {5, {6, -1, -1}},  {6, {3, 22, 24}},   {7, {7, 27, -1}},
    {8, {16, -1, -1}}, {9, {20, -1, -1}}, {10, {29, -1, -1}}, {11, {32, -1, -1}},
};

// The fallback has two uses: InitPage sets it in a new section, and FixMargins puts it back when a
// loaded margin is unusable.
struct TMargin {
    const char* item;
    double fallback;
};
constexpr TMargin kMargins[] = {
    {"Stranka LO", 2.0}, {"Stranka PO", 2.0}, {"Stranka HO", 2.5}, {"Stranka DO", 2.5}};

// ---- defaults ------------------------------------------------------------------------------------

void InitOptions(TVXDataObject* r) {
    // The sections are made through the tree's own rows, so each starts as a record of its class
    // with the defaults of that class.
    for (const TSection& s : kSections)
        r->CreateDataObject(s.item);
}

// The folders are looked up when the record is made, so the defaults follow the current
// installation and user and are not constants.
void InitAdresar(TVXDataObject* r) {
    const TVXString reports = GetDefaultReportsDir();
    const TVXString data = GetDataDir();
    r->SetString("Default name", "Posudek");
    r->SetString("Adresar", reports);
    // The index argument takes the place of the % in the item name. The bound has to match the
    // array length of 15 given in MakeAdresar.
    for (uint16_t i = 0; i < 15; ++i)
        r->SetString("Adresar multi save.%", reports, i);
    r->SetString("Adresar URS", GetExeDir());
    r->SetString("Adresar RTS", GetExeDir());
    r->SetString("Adresar open", reports);
    r->SetString("Adresar splch", data);
    r->SetString("Adresar userdata", data);
    r->SetDword("Adresare version", 1);
    r->SetBool("Is multi save", true);
}

void InitProgram(TVXDataObject* r) {
    for (const char* item : {"Begin overwrite", "Edit tis space", "Auto corr RQ", "Auto corr m23",
                             "Restore program status", "Check update", "Auto save", "Required name"})
        r->SetBool(item, true);
    r->SetByte("Vzhled", 0);
    r->SetDouble("Interval AS", 5.0);
    r->SetByte("EV count", 10);
    r->SetWord("DPI", 150);
    r->SetByte("Kvalita JPEG", 50);
    // PdfJpegQuality turns this 2 into a picture quality of 50, the third entry of its table.
    r->SetByte("Kvalita PDF", 2);
    r->SetByte("Running mode", 0);
    r->SetByte("Format stranky", 2);
}

void InitPage(TVXDataObject* r) {
    for (const TMargin& m : kMargins)
        r->SetDouble(m.item, m.fallback);
    // One storage serves both footers in turn, so the first text must be handed to the record
    // before the second replaces it.
    TWPRtfStorage footer;
    footer.SetRtfText(kFooterAllRtf);
    r->SetRichText("FooterAll", &footer);
    footer.SetRtfText(kFooterFirstRtf);
    r->SetRichText("FooterFirst", &footer);
}

void InitPrint(TVXDataObject* r) {
    r->SetInt32("Profil", 1);
    for (const char* item : {"Symbol div", "Symbol mul", "Symbol dec", "Symbol tis", "Symbol cur",
                             "Typ rekapitulace", "Vynos kind"})
        r->SetByte(item, 0);
    r->SetBool("Rek bez opot", true);
    r->SetBool("Chapter new page", true);
    r->SetBool("Use CE font", true);
    r->SetBool("Use Horni zakon", false);
}

// Creating the nested record here means that code reading a user section finds a "Znalec" record
// even before anything was entered.
void InitUser(TVXDataObject* r) {
    r->CreateDataObject("Znalec");
}

void InitCount(TVXDataObject* r) {
    r->SetDouble("Zaokr V", 0.01);
    r->SetDouble("Zaokr O", 0.1);
    r->SetDouble("Zaokr R", 10.0);
    r->SetDouble("Zaokr C", 100.0);
    r->SetBool("Is fixed KI", false);
    r->SetBool("Is vypocet K4", true);
    r->SetBool("Prepocitavat", true);
    r->SetDouble("Kapitalizace", 11.0);
    r->SetDouble("Urok mira", 11.0);
    r->SetDouble("Koeficient inflace", 1.0);
    r->SetDouble("Koeficient trh", 0.7);
    r->SetDouble("Dotace orn\xE1", 35270.0); // Dotace orná
    r->SetDouble("Dotace vinice", 35270.0);
    r->SetDouble("Dotace chmelnice", 56465.0);
    r->SetDouble("Dotace sad", 19847.0);
    r->SetDouble("Dotace hory", 60532.0);
    r->SetDouble("Dotace ostatn\xED", 54096.0); // Dotace ostatní
}

void InitColor(TVXDataObject* r) {
    // While this is true, ApplyColors asks the system for its colours at each run. The "ColorItem"
    // values below are a snapshot from the moment the record was made and count once the flag is
    // switched off.
    r->SetBool("Take widows colors", true);
    for (uint16_t i = 0; i < 12; ++i)
        r->SetDword("ColorItem.%", GetSystemColor(kColorItemSystem[i]), i);
}

void InitCoj(TVXDataObject* r) {
    // The host of the bank's e-filing service is a setting of the installation: none is built in.
    r->SetString("Host", TVXString());
    r->SetString("Service", "/soap/iprijemnaconnector.asmx");
}

void InitZd(TVXDataObject* r) {
    for (const char* item :
         {"Akce_novy_objednatel", "Akce_zmeneny_objednatel", "Akce_novy_odhad", "Akce_znamy_odhad"})
        r->SetByte(item, 1);
    r->SetBool("Denik_detail_automaticky", true);
    // The nested filter record gets its own defaults from InitZdFiltr through the class that
    // MakeZd put into the row.
    r->CreateDataObject("Filtr");
}

void InitZdFiltr(TVXDataObject* r) {
    r->SetByte("Datum vyhotoven\xED", 0); // Datum vyhotovení
    r->SetByte("Metodiky", 0);
}

void InitKomunikace(TVXDataObject* r) {
    r->SetBool("Pouzit interni e-mail", false);
    r->SetWord("SMTP port", 25);
    r->SetBool("SMTP pouzit auth", false);
}

// ---- classes -------------------------------------------------------------------------------------

std::unique_ptr<TVXOwnedDataClass> MakeAdresar() {
    // The order of the rows is the order in which the record is stored. New items therefore go at
    // the end, as MakePrint and MakeKomunikace do; a row put in between would shift the ones
    // behind it in existing files.
    TVXRowTable r;
    r.Run(dtString, {"Default name", "Adresar"});
    r.Array("Adresar multi save", dtString, 15);
    r.Run(dtString, {"Adresar URS", "Adresar RTS", "Adresar open", "Adresar splch", "Adresar userdata"});
    r.Run(dtDword, {"Adresare version"});
    r.Run(dtBool, {"Is multi save"});
    return std::make_unique<TVXOwnedDataClass>("DC_ADRESAR", std::move(r), &InitAdresar);
}

std::unique_ptr<TVXOwnedDataClass> MakeProgram() {
    TVXRowTable r;
    r.Run(dtBool,
          {"Begin overwrite", "Edit tis space", "Auto corr RQ", "Auto corr m23", "Restore program status"});
    r.Run(dtByte, {"Vzhled"});
    // Ten strings without a default in InitProgram, so the list starts without entries.
    r.Array("MRU List", dtString, 10);
    r.Run(dtBool, {"Check update", "Auto save", "Required name"});
    r.Run(dtDouble, {"Interval AS"});
    r.Run(dtBool, {"Show version", "OptionsInFile"});
    r.Run(dtByte, {"EV count"});
    r.Run(dtWord, {"DPI"});
    r.Run(dtByte, {"Kvalita JPEG", "Kvalita PDF"});
    r.Run(dtBool, {"Calc special", "Calen always on top", "Calen week number"});
    r.Run(dtByte, {"Calen months", "Calen start week"});
    r.Run(dtBool, {"Auto podklady"});
    r.Run(dtByte, {"Running mode"});
    r.Run(dtBool, {"Activate internal"});
    r.Run(dtString, {"Email internal"});
    r.Run(dtByte, {"Format stranky"});
    r.Run(dtDword, {"Last Save Time"});
    return std::make_unique<TVXOwnedDataClass>("DC_PROGRAM", std::move(r), &InitProgram);
}

std::unique_ptr<TVXOwnedDataClass> MakePage() {
    TVXRowTable r;
    r.Run(dtDouble, {"Stranka LO", "Stranka PO", "Stranka HO", "Stranka DO"});
    r.Run(dtRichText, {"HeaderFirst", "HeaderAll", "FooterFirst", "FooterAll"});
    return std::make_unique<TVXOwnedDataClass>("DC_PAGE", std::move(r), &InitPage);
}

std::unique_ptr<TVXOwnedDataClass> MakePrint() {
    TVXRowTable r;
    r.Run(dtInt32, {"Profil"});
    r.Run(dtByte, {"Symbol div", "Symbol mul", "Symbol dec", "Symbol tis", "Symbol cur"});
    r.Run(dtBool, {"Rek nakl", "Rek bez opot", "Rek nakl bez opot", "Rek bez uprav", "Rek nakl bez uprav",
                   "Chapter new page", "Summa flats"});
    r.Run(dtByte, {"Typ rekapitulace", "First num", "Vynos kind"});
    r.Run(dtBool, {"Use CE font", "All flats in words", "Embeded fonts"});
    // Appended, so that an older "Options.dat" still reads and the item takes its default.
    r.Run(dtBool, {"Use Horni zakon"});
    return std::make_unique<TVXOwnedDataClass>("DC_PRINT", std::move(r), &InitPrint);
}

std::unique_ptr<TVXOwnedDataClass> MakeUser() {
    TVXRowTable r;
    r.Run(dtString, {"Vypracoval", "Os cislo", "IC", "DIC", "Fax", "Telefon", "e-mail"});
    r.Run(dtRichText, {"Zivnostensky list"});
    // The row keeps the shared address class, so the shared classes have to be registered before
    // this function runs. RegisterOptionsClasses sees to that order.
    r.Add("Znalec", dtDataObject, DC_ADRESA());
    r.Run(dtString, {"Město v 6 pádě"});
    r.Run(dtByte, {"Pohlaví"});
    r.Run(dtRichText, {"Znalecká doložka"});
    r.Run(dtBool, {"Enable"});
    return std::make_unique<TVXOwnedDataClass>("DC_USER", std::move(r), &InitUser);
}

std::unique_ptr<TVXOwnedDataClass> MakeCount() {
    TVXRowTable r;
    r.Run(dtDouble, {"Zaokr V", "Zaokr O", "Zaokr R", "Zaokr C"});
    r.Run(dtBool, {"Is fixed KI", "Is vypocet K4", "Prepocitavat"});
    r.Run(dtDouble, {"Kapitalizace", "Urok mira", "Koeficient inflace", "Koeficient trh", "Dotace orná",
                     "Dotace vinice", "Dotace chmelnice", "Dotace sad", "Dotace hory", "Dotace ostatní"});
    r.Run(dtBool, {"Dotace manual"});
    return std::make_unique<TVXOwnedDataClass>("DC_COUNT", std::move(r), &InitCount);
}

std::unique_ptr<TVXOwnedDataClass> MakeColor() {
    TVXRowTable r;
    r.Run(dtBool, {"Take widows colors"});
    r.Array("ColorItem", dtDword, 12);
    return std::make_unique<TVXOwnedDataClass>("DC_COLOR", std::move(r), &InitColor);
}

std::unique_ptr<TVXOwnedDataClass> MakeCoj() {
    TVXRowTable r;
    r.Run(dtString, {"Host", "Service", "Certificate", "XML file"});
    r.Run(dtByte, {"Interní odhad"});
    r.Run(dtString, {"Technik"});
    r.Run(dtDword, {"Technik ičo"});
    // The trailing 0 marks the row as a working value that is not stored, so "External" does not
    // survive a save and a load.
    r.Run(dtBool, {"External"}, 0);
    return std::make_unique<TVXOwnedDataClass>("DC_COJ_OPTION", std::move(r), &InitCoj);
}

std::unique_ptr<TVXOwnedDataClass> MakeZdFiltr() {
    TVXRowTable r;
    r.Run(dtByte, {"Datum vyhotovení"});
    r.Run(dtString, {"Datum od", "Datum do"});
    r.Run(dtByte, {"Metodiky"});
    return std::make_unique<TVXOwnedDataClass>("DC_ZD_FILTR_OPTIONS", std::move(r), &InitZdFiltr);
}

// Takes the filter class as a parameter because the "Filtr" row refers to it. The caller has to
// make that class earlier and free it later than the one returned here.
std::unique_ptr<TVXOwnedDataClass> MakeZd(TVXDataClass* filtr) {
    TVXRowTable r;
    r.Run(dtByte, {"Akce_novy_objednatel", "Akce_zmeneny_objednatel", "Akce_novy_odhad", "Akce_znamy_odhad"});
    r.Run(dtBool, {"Denik_detail_automaticky"});
    r.Add("Filtr", dtDataObject, filtr);
    return std::make_unique<TVXOwnedDataClass>("DC_ZD_OPTIONS", std::move(r), &InitZd);
}

std::unique_ptr<TVXOwnedDataClass> MakeKomunikace() {
    TVXRowTable r;
    r.Run(dtBool, {"Pouzit interni e-mail"});
    r.Run(dtString, {"Odesilatel jmeno", "Odesilatel email", "SMTP server"});
    r.Run(dtWord, {"SMTP port"});
    r.Run(dtBool, {"SMTP pouzit auth"});
    r.Run(dtString, {"SMTP uzivatelske jmeno", "SMTP heslo"});
    // Appended, so that an older "Options.dat" still reads with these items empty.
    r.Run(dtString, {"KN sluzba", "KN uzivatel", "KN heslo", "KN CA", "KN nahlizeni", "KN certifikat"});
    return std::make_unique<TVXOwnedDataClass>("DC_KOMUNIKACE", std::move(r), &InitKomunikace);
}

std::unique_ptr<TVXOwnedDataClass> MakeOptions() {
    TVXRowTable r;
    // Adds a row per entry of kSections, so the table's order becomes the file's order, which is
    // not the numeric one: OPT_ZD, 11, stands before OPT_KOMUNIKACE, 10. The section classes must
    // exist by now, since the rows take them from OptionsSectionClass.
    for (const TSection& s : kSections)
        r.Add(s.item, dtDataObject, OptionsSectionClass(s.number));
    return std::make_unique<TVXOwnedDataClass>("DC_OPTIONS", std::move(r), &InitOptions);
}

// ---- the file ------------------------------------------------------------------------------------

[[noreturn]] void ThrowBadFile(const TVXString& path) {
    throw EVXException("Chybný formát souboru voleb "_vx + path);
}

// A tree read from a file must be of the tree's class with every section of its own class; a
// section the file lacks is made with its defaults.
void CheckTree(TVXDataClassObject& tree, const TVXString& path) {
    // Classes are compared by address, which works because a class is registered once and the
    // records refer to it.
    if (tree.GetDataClass() != DC_OPTIONS()) ThrowBadFile(path);
    for (const TSection& s : kSections) {
        TVXDataObject* section = tree.GetDataObject(s.item);
        if (!section) {
            tree.CreateDataObject(s.item);
            continue;
        }
        const auto* record = dynamic_cast<const TVXDataClassObject*>(section);
        // A section of the wrong class condemns the whole file instead of being replaced by
        // defaults. The check also protects later code, which reads the items by name and relies
        // on the rows of that class.
        if (!record || record->GetDataClass() != OptionsSectionClass(s.number)) ThrowBadFile(path);
    }
}

// The passwords of the section: clear in memory only, protected in the file.
struct TPasswordItem {
    const char* item;
    const char* failure; // UTF-8: why it cannot be stored protected
};
// OpenPassword and SaveOptions both walk this list. A further password that is to be protected in
// the file needs its row in MakeKomunikace and an entry here, and nothing else.
constexpr TPasswordItem kPasswordItems[] = {
    {"SMTP heslo", "Heslo k SMTP serveru nelze uložit chráněné: klíč uživatele nelze založit ani načíst."},
    {"KN heslo",
     "Heslo ke službě katastru nemovitostí nelze uložit chráněné: klíč uživatele nelze založit ani načíst."},
};

// A protected password is opened for the run; one that cannot be opened (another user's key, a
// damaged text) is dropped, so that the valuer enters it again.
void OpenPassword(TVXDataClassObject& tree) {
    // Works on the tree it is given and not on GetOptions, because LoadOptions calls it before the
    // new tree has replaced the old one.
    TVXDataObject* mail = tree.GetDataObject(SectionItem(OPT_KOMUNIKACE));
    if (!mail) return;
    for (const TPasswordItem& p : kPasswordItems) {
        const std::string stored = AnsiString(mail->GetString(p.item));
        // A text without the protected form is left as it was read. That covers an empty password
        // and the clear one of an older file.
        if (!platform::IsProtectedText(stored)) continue;
        // Declared inside the loop, so that no part of one password can carry over into the next
        // item.
        std::string clear;
        platform::UnprotectText(stored, clear);
        mail->SetString(p.item, TVXString(clear));
    }
}

// Copies the twelve elements into the colour slots, either from the system or from the stored
// items. With system colours on, element 3 reads COLOR_WINDOWTEXT and writes it to slots 5, 10 and
// 25. Without Globals there is nowhere to write, and the call does nothing.
void ApplyColors() {
    TVXDataObject* color = GetOptions(OPT_COLOR);
    if (!Globals || !color) return;
    const bool system = color->GetBool("Take widows colors");
    for (const TColorSlots& c : kColorSlots) {
        const uint32_t value = system ? GetSystemColor(kColorItemSystem[c.element])
                                      : color->GetDword("ColorItem.%", static_cast<uint16_t>(c.element));
        // Two cases are passed over: the -1 filler of kColorSlots, and a slot number for which
        // Globals answers null.
        for (int slot : c.slots)
            if (uint32_t* target = slot >= 0 ? Globals->ColorSlot(slot) : nullptr) *target = value;
    }
}

void FixMargins() {
    TVXDataObject* page = GetOptions(OPT_PAGE);
    if (!page) return;
    for (const TMargin& m : kMargins) {
        const double value = page->GetDouble(m.item);
        // NaN needs its own test because it compares unequal to 0.0 as to everything else. Other
        // values stay as entered, so a top margin of 0.3 is kept while 0 in "Stranka HO" becomes
        // 2.5.
        if (std::isnan(value) || value == 0.0) page->SetDouble(m.item, m.fallback);
    }
}

} // namespace

void RegisterOptionsClasses() {
    TOptionsClasses& c = Classes();
    // The tree's class is made last, so its presence stands for the complete set.
    if (c.options) return;
    RegisterSharedRecordClasses();
    c.adresar = MakeAdresar();
    c.program = MakeProgram();
    c.page = MakePage();
    c.print = MakePrint();
    c.user = MakeUser();
    c.count = MakeCount();
    c.color = MakeColor();
    c.coj = MakeCoj();
    c.zdFiltr = MakeZdFiltr();
    // The filter class has to exist before the class whose row refers to it.
    c.zd = MakeZd(c.zdFiltr->Get());
    c.komunikace = MakeKomunikace();
    c.options = MakeOptions();
}

void FinalizeOptionsClasses() {
    // Records refer to their classes, so the tree goes first. The classes then follow in the
    // reverse of their order of creation, which frees a referring class before the one it refers
    // to: options before the sections, zd before zdFiltr.
    FreeOptions();
    TOptionsClasses& c = Classes();
    c.options.reset();
    c.komunikace.reset();
    c.zd.reset();
    c.zdFiltr.reset();
    c.coj.reset();
    c.color.reset();
    c.count.reset();
    c.user.reset();
    c.print.reset();
    c.page.reset();
    c.program.reset();
    c.adresar.reset();
}

// Merely looks the class up. It exists once RegisterOptionsClasses has run, which GetOptions takes
// care of on first use.
TVXDataClass* DC_OPTIONS() {
    return VXClassOf(Classes().options);
}

// Picks the owner first and reads its class in one place at the end. OPT_USER and OPT_USER2 answer
// the same class, so CheckTree accepts a record of it in either place.
TVXDataClass* OptionsSectionClass(int8_t section) {
    const TOptionsClasses& c = Classes();
    const std::unique_ptr<TVXOwnedDataClass>* owned = nullptr;
    switch (section) {
    case OPT_ADRESAR:
        owned = &c.adresar;
        break;
    case OPT_PROGRAM:
        owned = &c.program;
        break;
    case OPT_PAGE:
        owned = &c.page;
        break;
    case OPT_PRINT:
        owned = &c.print;
        break;
    case OPT_USER:
    case OPT_USER2:
        owned = &c.user;
        break;
    case OPT_COUNT:
        owned = &c.count;
        break;
    case OPT_COLOR:
        owned = &c.color;
        break;
    case OPT_COJ:
        owned = &c.coj;
        break;
    case OPT_KOMUNIKACE:
        owned = &c.komunikace;
        break;
    case OPT_ZD:
        owned = &c.zd;
        break;
    default:
        return nullptr;
    }
    return VXClassOf(*owned);
}

bool IsInternalMode() {
    TVXDataObject* program = GetOptions(OPT_PROGRAM);
    return program && program->GetBool("Activate internal");
}

int PdfJpegQuality(uint8_t option) {
    static const int kQuality[] = {100, 75, 50, 25, 10};
    // The table falls as the option rises: 0 gives 100 and 4 gives 10. The option is unsigned, so
    // the upper bound is the one test needed; 5 already gives 50.
    return option < std::size(kQuality) ? kQuality[option] : 50;
}

// The range test relies on the section numbers running without gaps from OPT_TREE to OPT_ZD. A
// number added beyond OPT_ZD needs the bound here and in ResetOptionsSection moved.
TVXDataObject* GetOptions(int8_t section) {
    if (section < OPT_TREE || section > OPT_ZD) return nullptr;
    TVXDataClassObject*& tree = Tree();
    if (!tree) {
        // The classes must be registered before the next line, which builds the tree from
        // DC_OPTIONS and thereby fills in the defaults.
        RegisterOptionsClasses();
        tree = new TVXDataClassObject(DC_OPTIONS());
    }
    if (section == OPT_TREE) return tree;
    return tree->GetDataObject(SectionItem(section));
}

void LoadOptions() {
    // Makes sure that classes and tree exist. Reading and CheckTree need the classes, and a
    // missing file then leaves a tree of defaults.
    GetOptions(OPT_TREE);
    const TVXString path = GetOptionsPath();
    if (FileExist(path)) {
        // Read beside the tree, so that a file that fails leaves the tree as it was.
        auto fresh = std::make_unique<TVXDataClassObject>();
        {
            // The inner block closes the file before the tree is checked, so it is no longer held
            // open if the check throws. While it is read, other programs may read it but not write
            // to it.
            TFileStream file(path, fmOpenRead | fmShareDenyWrite);
            fresh->Read(&file);
        }
        CheckTree(*fresh, path);
        OpenPassword(*fresh);
        // Nothing from here to the swap can fail. Pointers that GetOptions answered earlier end
        // with the old tree, so callers have to ask for their section again after a load.
        delete Tree();
        Tree() = fresh.release();
    }
    // Runs with or without a file, since the colour slots need their values from the defaults too.
    ApplyColors();
    FixMargins();
}

// Works in three steps: protect the passwords into a side list, put them into the tree, then
// write. The restore object returns the clear texts on the way out, whether by return or by
// exception.
void SaveOptions() {
    TVXDataObject* tree = GetOptions(OPT_TREE);
    TVXDataObject* mail = GetOptions(OPT_KOMUNIKACE);
    // The protected forms are in the tree only while the tree is written.
    struct Restore {
        TVXDataObject* mail = nullptr;
        std::vector<std::pair<const char*, TVXString>> clear;
        // Being a destructor, it also runs when writing throws, so a failed save does not leave
        // protected texts where the program expects clear passwords.
        ~Restore() {
            for (const auto& [item, text] : clear)
                mail->SetString(item, text);
        }
    } restore;
    restore.mail = mail;
    std::vector<std::pair<const char*, TVXString>> stored;
    for (const TPasswordItem& p : kPasswordItems) {
        const TVXString clear = mail ? TVXString(mail->GetString(p.item)) : TVXString();
        // An empty password is stored empty. This also covers a missing section, for which the
        // text above is empty, so mail is not null wherever an entry was collected.
        if (clear.IsEmpty()) continue;
        std::string text;
        // Throws while the tree still holds the clear texts and before the file is touched. If the
        // second password fails, the first has so far been protected in the side list alone.
        if (!platform::ProtectText(AnsiString(clear), text)) throw EVXException(Utf8ToVX(p.failure));
        restore.clear.emplace_back(p.item, clear);
        stored.emplace_back(p.item, TVXString(text));
    }
    // Starts after the restore list is complete, so no item changes without its clear text being
    // kept for the way back.
    for (const auto& [item, text] : stored)
        mail->SetString(item, text);
    // The record is first written to memory, so an error while writing it out leaves the existing
    // file alone.
    TMemoryStream bytes;
    tree->Write(&bytes);
    bytes.SaveToFile(GetOptionsPath());
}

void FreeOptions() {
    delete Tree();
    // Clearing the pointer lets the next GetOptions build a new tree of defaults, and makes a
    // second call harmless because deleting null does nothing.
    Tree() = nullptr;
}

// Works on the tree that is passed in, which need not be the one of GetOptions. The colour slots
// of Globals are not refreshed here.
void ResetOptionsSection(TVXDataObject* tree, int8_t section) {
    if (!tree || section < OPT_TREE || section > OPT_ZD) return;
    for (int8_t number : kResetOrder) {
        // OPT_TREE lets all numbers through; otherwise the loop acts on the single matching one.
        if (section != OPT_TREE && section != number) continue;
        TVXDataObject* target = tree->GetDataObject(SectionItem(number));
        if (!target) {
            tree->CreateDataObject(SectionItem(number));
            continue;
        }
        // A temporary record of the section's class supplies the defaults and is copied over the
        // existing one. The section object stays in place, so pointers to it remain good.
        const TVXDataClassObject defaults(OptionsSectionClass(number));
        target->Assign(&defaults);
    }
}

// Falls back to "User" as soon as one of the conditions fails, a null reviewData included, so
// callers need no check of their own.
TVXDataObject* GetActiveUserOptions(TVXDataObject* reviewData) {
    TVXDataObject* second = GetOptions(OPT_USER2);
    if (second && second->GetBool("Enable") && reviewData && reviewData->GetBool("SecondaryUser"))
        return second;
    return GetOptions(OPT_USER);
}

int ColorItemSystemColor(int element) {
    return element >= 0 && element < 12 ? kColorItemSystem[element] : -1;
}

const char* DefaultFooterAllRtf() {
    return kFooterAllRtf;
}

const char* DefaultFooterFirstRtf() {
    return kFooterFirstRtf;
}
