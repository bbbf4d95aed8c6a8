/*
 * Keeps a journal of appraisals and a database of clients in memory, each stored in its own file
 * of the user-data folder. The constructor reads both files, rebuilds the display strings and the
 * filtered view; changes set a flag for the list they touch, and the destructor writes the files
 * whose flag is set. The filtered view borrows the journal's entries, so it must be emptied or
 * rebuilt whenever entries go away. A finished appraisal enters through RecordReviewInJournal,
 * which works on the shared journal when one exists and otherwise on a temporary one that saves as
 * it is destroyed.
 */
#include "ZnaleckyDenik.h"

#include "MethodologyChoice.h"
#include "Options.h"
#include "ProgramFolders.h"
#include "RecordTables.h"
#include "SharedRecords.h"
#include "VXBasic.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXStream.h"
#include "VXStreamIO.h"
#include "VXValidators.h"

#include <QDate>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Load compares these texts with the header stored in the file, so changing one makes existing
// files count as damaged.
const char* const kObjednateleHeader = "Databáze objednatelů Tamvaronix";
const char* const kDenikHeader = "Znalecký deník Tamvaronix";

// The nested address records are created here because other code reaches into them.
void InitDenik(TVXDataObject* r) {
    r->CreateDataObject("Objednatel");
    r->CreateDataObject("Nemovitost");
    r->SetWord(ZDItem("Účtované hodiny"), 0);
    r->SetDword("ID", 0);
    r->SetDword("Metodika", 0);
}

// UpdateFromPosudek assigns into the nested address of a new record without testing it for null,
// so the initialiser has to create it.
void InitObjednatel(TVXDataObject* r) {
    r->CreateDataObject("Objednatel");
}

void InitEvidence(TVXDataObject* r) {
    r->SetByte("Typ operace", 0);
    r->CreateDataObject("Adresa");
}

void InitNothing(TVXDataObject*) {}

// The function-local static is built on the first call. The table's last four strings are filled
// by UpdateDenikStrings from other items of the same entry.
TVXOwnedDataClass& DenikClass() {
    static TVXOwnedDataClass dc(
        "DC_DENIK",
        TVXRowTable()
            .Add("ID", dtDword)
            .Add("Číslo odhadu", dtString)
            .Add("Objednatel", dtDataObject, DC_ADRESA())
            .Add("Nemovitost", dtDataObject, DC_ADRESA())
            .Add("Předmět úkonu", dtString)
            .Add("Datum", dtDword)
            .Add("Metodika", dtDword)
            .Run(dtString, {"Datum zadání", "Datum dokončení", "Datum provedení", "Datum proplacení",
                            "Předmět ocenění"})
            .Add("Účtované hodiny", dtWord)
            .Run(dtDouble, {"Účtovaná odměna", "Účtované náklady", "Přiznaná odměna", "Přiznané náklady"})
            .Add("Poznámka", dtString)
            .Add("Soubor", dtFile)
            .Run(dtBool, {"Vytisknuto", "Odesláno", "Potvrzeno", "Zálohováno"})
            .Run(dtString, {"Stav", "Objednatel string", "Nemovitost string", "Metodika string"}, 0),
        &InitDenik);
    return dc;
}

TVXOwnedDataClass& ObjednatelClass() {
    static TVXOwnedDataClass dc("DC_OBJEDNATEL",
                                TVXRowTable().Add("ID", dtDword).Add("Objednatel", dtDataObject, DC_ADRESA()),
                                &InitObjednatel);
    return dc;
}

TVXOwnedDataClass& EvidenceClass() {
    static TVXOwnedDataClass dc("DC_EVIDENCE",
                                TVXRowTable()
                                    .Add("Typ operace", dtByte)
                                    .Add("Popis operace", dtString)
                                    .Add("Adresa", dtDataObject, DC_ADRESA())
                                    .Add("Částka", dtDouble),
                                &InitEvidence);
    return dc;
}

// Calling the other class functions while building this table constructs their statics first, so
// they are also destroyed after this one. "Deník filtered" holds pointers to entries owned by
// "Deník".
TVXOwnedDataClass& ZnaleckyDenikClass() {
    static TVXOwnedDataClass dc("DC_ZNALECKY_DENIK",
                                TVXRowTable()
                                    .Add("Deník", dtList, DenikClass().Get())
                                    .Add("Deník filtered", dtList, DenikClass().Get(), 0)
                                    .Add("Databáze objednatelů", dtList, ObjednatelClass().Get())
                                    .Add("Daňová evidence", dtList, EvidenceClass().Get())
                                    .Run(dtDouble, {"Pokladna", "Banka", "Příjem", "Výdej"}, 0),
                                &InitNothing);
    return dc;
}

// The name passes through ZDItem, so callers give the UTF-8 literal. Null data gives null.
TVXList* ListOf(TVXDataObject* data, const char* utf8) {
    return data ? data->GetList(ZDItem(utf8)) : nullptr;
}

// Null for a missing list, for a position at or past the end, and for an item that is no
// TVXDataObject.
TVXDataObject* At(TVXList* list, uint16_t position) {
    return list && position < list->Count() ? dynamic_cast<TVXDataObject*>(list->GetItem(position)) : nullptr;
}

bool Filled(const TVXString& s) {
    return !s.IsEmpty();
}

// "Ulice CP/CO, PSC Mesto" of an address, not trimmed.
TVXString AddressLine(TVXDataObject* a) {
    TVXString out;
    // The same text as for an address with no item filled, so the caller's line keeps its shape.
    if (!a) return ", ";
    if (Filled(a->GetString("Ulice"))) out += a->GetString("Ulice") + " ";
    // CO is written only behind a CP. Ulice "Dlouhá", CP "12", CO "3", PSC "11000" and Mesto
    // "Praha" give "Dlouhá 12/3, 11000 Praha"; with CP empty the 3 is left out as well.
    if (Filled(a->GetString("CP"))) {
        out += a->GetString("CP");
        if (Filled(a->GetString("CO"))) out += TVXString("/") + a->GetString("CO");
    }
    out += ", ";
    if (Filled(a->GetString("PSC"))) out += a->GetString("PSC") + " ";
    if (Filled(a->GetString("Mesto"))) out += a->GetString("Mesto");
    return out;
}

// 0 nothing, 1 ask, 2 without asking.
bool Decide(uint8_t action, const TVXString& question) {
    if (action == 2) return true;
    // Any value besides 1 and 2 counts as no, without a question.
    if (action != 1) return false;
    return VXMessageBox(question, "Dotaz"_vx, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The whole number after the last '.', 0 when that is no number.
int YearOf(const TVXString& date) {
    // For "12. 3. 2019" the tail after the last dot is " 2019", and 2019 once the blanks are off.
    // A text without a dot is taken whole, so "2019" gives 2019 too.
    const std::string s = date.c_str() ? date.c_str() : "";
    std::string tail = s.substr(s.rfind('.') == std::string::npos ? 0 : s.rfind('.') + 1);
    while (!tail.empty() && tail.front() == ' ')
        tail.erase(0, 1);
    while (!tail.empty() && tail.back() == ' ')
        tail.pop_back();
    // Nine digits at most fit an int, so std::stoi below cannot overflow; with the digit test that
    // follows it cannot throw for a bad number either.
    if (tail.empty() || tail.size() > 9) return 0;
    for (char c : tail)
        if (c < '0' || c > '9') return 0;
    return std::stoi(tail);
}

// The date of a text, or false when it is none.
bool DateOf(const TVXString& text, double& value) {
    // An empty text is no date, so an empty bound in the filter sets no limit.
    if (text.IsEmpty()) return false;
    // The validator reports success with a null result.
    return ValidateAndConvertStrToDate(&value, text) == nullptr;
}

} // namespace

// Converts an item name to the encoding of the record tables and keeps the result by its UTF-8
// text. Map nodes do not move when others are added, so the returned pointer stays valid for later
// calls and callers need not copy it.
const char* ZDItem(const char* utf8) {
    static std::map<std::string, TVXString> names;
    auto it = names.find(utf8);
    if (it == names.end()) it = names.emplace(utf8, Utf8ToVX(utf8)).first;
    return it->second.c_str();
}

TVXDataClass* DC_DENIK() {
    return DenikClass().Get();
}
TVXDataClass* DC_OBJEDNATEL() {
    return ObjednatelClass().Get();
}
TVXDataClass* DC_ZNALECKY_DENIK() {
    return ZnaleckyDenikClass().Get();
}
TVXDataClass* DC_EVIDENCE() {
    return EvidenceClass().Get();
}

// Builds the one-line caption of an address record; null gives an empty text. Titul pred "Ing.",
// Jmeno "A", Prijmeni "B", Ulice "Dlouhá", CP "12", PSC "11000" and Mesto "Praha" give "Ing. A B,
// Dlouhá 12, 11000 Praha".
TVXString FormatObjednatel(TVXDataObject* a) {
    if (!a) return TVXString();
    TVXString out;
    auto part = [&](const char* item) {
        if (Filled(a->GetString(item))) out += a->GetString(item) + " ";
    };
    part("Osloveni");
    part("Titul pred");
    out += a->GetString("Jmeno") + " " + a->GetString("Prijmeni");
    if (Filled(a->GetString("Titul za"))) out += TVXString(" ") + a->GetString("Titul za");
    out += ", ";
    if (Filled(a->GetString("Spolecnost"))) out += a->GetString("Spolecnost") + ", ";
    out += AddressLine(a);
    // Blanks and control characters off both ends.
    std::string s = out.c_str() ? out.c_str() : "";
    // Compared as unsigned, the bytes above 127 used by accented letters are not mistaken for
    // control characters where char is signed.
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return TVXString(s.substr(b, e - b).c_str());
}

std::function<void()>& TZnaleckyDenik::RefreshHook() {
    static std::function<void()> hook;
    return hook;
}

// The hook gets a new entry before it is numbered or inserted; returning false drops that entry.
std::function<bool(TVXDataObject*)>& TZnaleckyDenik::DetailDialogHook() {
    static std::function<bool(TVXDataObject*)> hook;
    return hook;
}

// When set, its result replaces the system date's year in ApplyFilter.
std::function<int()>& TZnaleckyDenik::CurrentYearHook() {
    static std::function<int()> hook;
    return hook;
}

TVXString TZnaleckyDenik::FilePath(const char* name) {
    TVXString dir = GetUserDataDir();
    // The empty test comes first because the index Length() - 1 needs at least one character.
    // Either kind of slash at the end is accepted as it is.
    if (dir.IsEmpty() || (dir[dir.Length() - 1] != '/' && dir[dir.Length() - 1] != '\\')) dir += "/";
    return dir + name;
}

TZnaleckyDenik::TZnaleckyDenik() : data_(new TVXDataClassObject(DC_ZNALECKY_DENIK())) {
    // Both files are read before the strings and the filter, which work on the loaded entries. The
    // strings are worked out anew here for each entry.
    LoadObjednatele();
    LoadDenik();
    TVXList* denik = ListOf(data_.get(), "Deník");
    for (uint16_t i = 0; denik && i < denik->Count(); ++i)
        UpdateDenikStrings(At(denik, i));
    ApplyFilter();
    // Loading is no change: with both flags false, a journal that was merely read writes nothing
    // when destroyed.
    clientsChanged_ = journalChanged_ = false;
}

TZnaleckyDenik::~TZnaleckyDenik() {
    if (journalChanged_) SaveDenik();
    if (clientsChanged_) SaveObjednatele();
    // False leaves the entries alive; they belong to "Deník", which frees them itself, and freeing
    // them here too would delete them twice.
    if (TVXList* filtered = ListOf(data_.get(), "Deník filtered")) filtered->Clear(false);
    // The pointer is cleared only when it refers to this object, so destroying another journal
    // does not unregister the shared one.
    if (SharedZnaleckyDenik() == this) SharedZnaleckyDenik() = nullptr;
}

// Reads the header, the next free number and then the list, in the order Save writes them. A
// missing file is a normal first start and leaves the damaged flag untouched.
void TZnaleckyDenik::Load(const char* name, const char* header, uint32_t& next, const char* list,
                          bool& damaged) {
    const TVXString path = FilePath(name);
    if (!FileExist(path)) return;
    // Set in advance and cleared after the last read, so a wrong header and an exception both
    // leave it true without further code.
    damaged = true;
    try {
        TMemoryStream file;
        file.LoadFromFile(path);
        TVXString stored;
        Read(&file, stored);
        if (!(stored == Utf8ToVX(header))) return;
        // Read into a local first, so a failed read leaves the member's number as it was. It is
        // handed over before the list is read, so numbering goes on from the stored value even
        // when the list turns out broken.
        uint32_t number = 0;
        Read(&file, number);
        next = number;
        ListOf(data_.get(), list)->Read(&file);
        damaged = false;
    } catch (const std::exception&) {
        // What was read stays; the file is kept aside before it is replaced.
    }
}

// Failures end in a message instead of an exception, which matters because the destructor calls
// this.
void TZnaleckyDenik::Save(const char* name, const char* header, uint32_t next, const char* list,
                          bool& damaged) {
    const TVXString path = FilePath(name);
    try {
        // The whole content is built in memory before any file is touched, so a failure while
        // writing the records leaves the old file in place.
        TMemoryStream bytes;
        Write(&bytes, Utf8ToVX(header));
        Write(&bytes, next);
        ListOf(data_.get(), list)->Write(&bytes);
        // A file that could not be read is moved aside under the extension .err instead of being
        // overwritten. An earlier .err file is removed first to free the name.
        if (damaged && FileExist(path)) {
            const TVXString kept = TrimExtension(path) + ".err";
            RemoveFile(kept);
            RenameFile(path.c_str(), kept.c_str());
            // The result of the rename is judged by whether the old name still exists. Throwing
            // here skips the write, so the unread file is not replaced.
            if (FileExist(path)) throw EVXException("Soubor nelze přejmenovat."_vx);
        }
        // From now on the path holds no unread data; with the flag left set, the next save would
        // move a good file aside.
        damaged = false;
        SaveBytesReplacing(path, bytes.Memory(), bytes.Bytes().size());
    } catch (const std::exception&) {
        VXMessageBox("Soubor "_vx + path + " se nepodařilo uložit."_vx, "Chyba"_vx, MB_OK | MB_ICONSTOP);
    }
}

void TZnaleckyDenik::LoadObjednatele() {
    Load("objednatele.dat", kObjednateleHeader, nextObjednatel_, "Databáze objednatelů", clientsDamaged_);
}

void TZnaleckyDenik::LoadDenik() {
    Load("denik.dat", kDenikHeader, nextDenik_, "Deník", journalDamaged_);
}

void TZnaleckyDenik::SaveObjednatele() {
    Save("objednatele.dat", kObjednateleHeader, nextObjednatel_, "Databáze objednatelů", clientsDamaged_);
}

void TZnaleckyDenik::SaveDenik() {
    Save("denik.dat", kDenikHeader, nextDenik_, "Deník", journalDamaged_);
}

uint16_t TZnaleckyDenik::ObjednatelCount() const {
    TVXList* l = ListOf(data_.get(), "Databáze objednatelů");
    return l ? static_cast<uint16_t>(l->Count()) : 0;
}

uint16_t TZnaleckyDenik::DenikCount() const {
    TVXList* l = ListOf(data_.get(), "Deník");
    return l ? static_cast<uint16_t>(l->Count()) : 0;
}

// Translates a row of the filtered view into a position in the whole journal, looking the entry up
// by its pointer. If the view shows the entries at positions 1 and 3 in that order, row 1 gives 3.
// A row out of range gives -1.
int32_t TZnaleckyDenik::FilteredToDenik(int32_t row) const {
    TVXList* filtered = ListOf(data_.get(), "Deník filtered");
    if (!filtered || row < 0 || static_cast<uint32_t>(row) >= filtered->Count()) return -1;
    return ListOf(data_.get(), "Deník")->IndexOf(filtered->GetItem(static_cast<uint16_t>(row)));
}

// The list takes the record over, so it must come from new and the caller must not delete it. Its
// ID is overwritten with the next number; as that number only grows and is stored in the file,
// removing a client does not free its ID.
void TZnaleckyDenik::AddObjednatel(TVXDataObject* record) {
    if (!record) return;
    record->SetDword("ID", nextObjednatel_++);
    ListOf(data_.get(), "Databáze objednatelů")->Insert(record);
    clientsChanged_ = true;
    RefreshWindows();
}

TVXDataObject* TZnaleckyDenik::GetObjednatel(uint16_t position) const {
    return At(ListOf(data_.get(), "Databáze objednatelů"), position);
}

// Copies the content into the stored record, so the caller keeps its own and may pass a local
// object. A position out of range or a null record changes nothing.
void TZnaleckyDenik::SetObjednatel(uint16_t position, TVXDataObject* record) {
    TVXDataObject* client = GetObjednatel(position);
    if (!client || !record) return;
    client->Assign(record);
    clientsChanged_ = true;
    RefreshWindows();
}

void TZnaleckyDenik::RemoveObjednatel(uint16_t position) {
    TVXList* list = ListOf(data_.get(), "Databáze objednatelů");
    if (!At(list, position)) return;
    // Extract hands the record back, so it has to be deleted here.
    delete list->Extract(position);
    clientsChanged_ = true;
    RefreshWindows();
}

// The filter is rebuilt before the windows are told, because they would otherwise show a view that
// does not match the journal.
void TZnaleckyDenik::JournalChangedNow() {
    journalChanged_ = true;
    ApplyFilter();
    RefreshWindows();
}

// Takes ownership as AddObjednatel does. The strings are set before the refresh so that the new
// row appears complete.
void TZnaleckyDenik::AddDenik(TVXDataObject* record) {
    if (!record) return;
    record->SetDword("ID", nextDenik_++);
    ListOf(data_.get(), "Deník")->Insert(record);
    UpdateDenikStrings(record);
    JournalChangedNow();
}

TVXDataObject* TZnaleckyDenik::GetDenik(uint16_t position) const {
    return At(ListOf(data_.get(), "Deník"), position);
}

void TZnaleckyDenik::SetDenik(uint16_t position, TVXDataObject* record) {
    TVXDataObject* entry = GetDenik(position);
    if (!entry || !record) return;
    entry->Assign(record);
    // The strings derive from the items just copied and would otherwise describe the old content.
    UpdateDenikStrings(entry);
    JournalChangedNow();
}

void TZnaleckyDenik::RemoveDenik(uint16_t position) {
    TVXList* list = ListOf(data_.get(), "Deník");
    TVXDataObject* entry = At(list, position);
    if (!entry) return;
    // The borrowed pointer has to leave the view before the entry is deleted, or the view would
    // hold a dangling one. The cast selects the overload that takes an item instead of a position.
    ListOf(data_.get(), "Deník filtered")->Extract(static_cast<TVXBasic*>(entry));
    delete list->Extract(position);
    JournalChangedNow();
}

void TZnaleckyDenik::UpdateDenikStrings(TVXDataObject* entry) {
    if (!entry) return;
    // The choice list is built on first use and kept, as this runs for each entry at start-up.
    if (!methodologies_) methodologies_ = MakeMethodologyChoiceList(0xFFFFFFFFu);
    TVXString caption;
    const int32_t metodika = static_cast<int32_t>(entry->GetDword("Metodika"));
    // The list ends at the row with a null caption. Group rows are skipped because their marker
    // values are no methodology, even if an entry's number equals one. Without a match the caption
    // stays empty.
    for (const SelItem* row = methodologies_.get(); row && row->caption; ++row)
        if (row->value == metodika && row->value != SEL_GROUP_BEGIN && row->value != SEL_GROUP_END) {
            caption = row->caption;
            break;
        }
    entry->SetString("Metodika string", caption);
    entry->SetString("Objednatel string", FormatObjednatel(entry->GetDataObject("Objednatel")));
    entry->SetString("Nemovitost string", AddressLine(entry->GetDataObject("Nemovitost")));
    // One letter for each flag set, in fixed order: Vytisknuto and Potvrzeno alone give "V P ",
    // with the trailing blank.
    TVXString stav;
    if (entry->GetBool("Vytisknuto")) stav += "V ";
    if (entry->GetBool(ZDItem("Odesláno"))) stav += "O ";
    if (entry->GetBool("Potvrzeno")) stav += "P ";
    if (entry->GetBool(ZDItem("Zálohováno"))) stav += "Z";
    entry->SetString("Stav", stav);
}

// Rebuilds the view from nothing on each call. Without the options or their "Filtr" record both
// criteria are 0 and every entry is shown.
void TZnaleckyDenik::ApplyFilter() {
    TVXList* filtered = ListOf(data_.get(), "Deník filtered");
    TVXList* denik = ListOf(data_.get(), "Deník");
    if (!filtered || !denik) return;
    filtered->Clear(false);
    const int year = CurrentYearHook() ? CurrentYearHook()() : QDate::currentDate().year();
    TVXDataObject* zd = GetOptions(OPT_ZD);
    TVXDataObject* filtr = zd ? zd->GetDataObject("Filtr") : nullptr;
    const uint8_t byDate = filtr ? filtr->GetByte(ZDItem("Datum vyhotovení")) : 0;
    const uint8_t byMethod = filtr ? filtr->GetByte("Metodiky") : 0;
    double from = 0, to = 0;
    const bool hasFrom = filtr && DateOf(filtr->GetString("Datum od"), from);
    const bool hasTo = filtr && DateOf(filtr->GetString("Datum do"), to);
    for (uint16_t i = 0; i < denik->Count(); ++i) {
        TVXDataObject* entry = At(denik, i);
        const TVXString& done = entry->GetString(ZDItem("Datum provedení"));
        // Mode 1 keeps the entries of the current year; a text without a readable year gives 0 and
        // is left out.
        if (byDate == 1 && YearOf(done) != year) continue;
        // Mode 2 keeps a range with both ends included. A bound that is no date is ignored, but an
        // entry whose own date cannot be read is left out even when neither bound is set.
        if (byDate == 2) {
            double when = 0;
            if (!DateOf(done, when)) continue;
            if ((hasFrom && when < from) || (hasTo && when > to)) continue;
        }
        // Mode 1 of the method filter keeps entries with bit 0x80 set in Metodika, mode 2 those
        // without it, and other values keep both. For example, 0x81 passes in mode 1 and 0x01 in
        // mode 2.
        const bool decree = (entry->GetDword("Metodika") & 0x80) != 0;
        if ((byMethod == 1 && !decree) || (byMethod == 2 && decree)) continue;
        // Adds the pointer without taking ownership, which is why the view is cleared with false.
        filtered->InsertRef(entry);
    }
}

void TZnaleckyDenik::RefreshWindows() {
    // With no hook set nothing happens, so a journal can be used without any window.
    if (RefreshHook()) RefreshHook()();
}

// Handles the client first and the journal entry second. The two are independent: refusing the
// client's change does not stop the entry from being offered.
void TZnaleckyDenik::UpdateFromPosudek(TVXDataObject* review, TVXDataObject* options) {
    if (!review || !options) return;
    TVXDataObject* client = review->GetDataObject("Objednatel");
    // These three items identify a client, so one with any of them empty is neither searched for
    // nor added.
    if (client && Filled(client->GetString("Jmeno")) && Filled(client->GetString("Prijmeni")) &&
        Filled(client->GetString("Mesto"))) {
        int32_t found = -1;
        // The search stops at the first match, so of several stored clients with the same three
        // items the earliest is compared and updated.
        for (uint16_t i = 0; i < ObjednatelCount() && found < 0; ++i) {
            TVXDataObject* stored = GetObjednatel(i)->GetDataObject("Objednatel");
            if (stored && stored->GetString("Jmeno") == client->GetString("Jmeno") &&
                stored->GetString("Prijmeni") == client->GetString("Prijmeni") &&
                stored->GetString("Mesto") == client->GetString("Mesto"))
                found = i;
        }
        if (found >= 0) {
            TVXDataObject* stored = GetObjednatel(static_cast<uint16_t>(found))->GetDataObject("Objednatel");
            // The three matching items are equal already; the question comes up only if one of
            // these others differs.
            bool same = true;
            for (const char* item : {"Osloveni", "Nazev", "Spolecnost", "ICO", "Titul pred", "Titul za",
                                     "Ulice", "CP", "CO", "PSC"})
                same = same && stored->GetString(item) == client->GetString(item);
            if (!same && Decide(options->GetByte("Akce_zmeneny_objednatel"),
                                "V databázi byl nalezen podobný objednatel ("_vx + FormatObjednatel(stored) +
                                    "). Chcete záznam v databázi aktualizovat?"_vx)) {
                // The appraisal's client goes into the stored client's own record; its number stays.
                TVXDataClassObject copy(DC_OBJEDNATEL());
                copy.Assign(GetObjednatel(static_cast<uint16_t>(found)));
                copy.GetDataObject("Objednatel")->Assign(client);
                // SetObjednatel copies the content, so the local record may go out of scope.
                SetObjednatel(static_cast<uint16_t>(found), &copy);
            }
        } else if (Decide(
                       options->GetByte("Akce_novy_objednatel"),
                       "Zadaný objednatel není v databázi objednatelů. Chcete ho do databáze přidat?"_vx)) {
            // AddObjednatel takes this object over and numbers it, so it is not freed here.
            auto* added = new TVXDataClassObject(DC_OBJEDNATEL());
            added->GetDataObject("Objednatel")->Assign(client);
            AddObjednatel(added);
        }
    }
    const TVXString& number = review->GetString(ZDItem("Číslo odhadu"));
    // Without a number the appraisal cannot be matched to an entry, so the journal stays as it is;
    // the client was dealt with above.
    if (number.IsEmpty()) return;
    for (uint16_t i = 0; i < DenikCount(); ++i) {
        TVXDataObject* entry = GetDenik(i);
        // An entry is the same appraisal when both the number and Metodika agree, so one number
        // may occur once under each methodology.
        if (entry->GetDword("Metodika") != review->GetDword("Metodika") ||
            !(entry->GetString(ZDItem("Číslo odhadu")) == number))
            continue;
        if (Decide(options->GetByte("Akce_znamy_odhad"),
                   "Ukládaný odhad je již zaznamenán ve znaleckém deníku. Chcete záznam aktualizovat?"_vx))
            SetDenik(i, review);
        // Leaves after the first match even when the update was refused, so a known appraisal is
        // not added a second time.
        return;
    }
    if (!Decide(options->GetByte("Akce_novy_odhad"), "Přidat odhad do znaleckého deníku?"_vx)) return;
    // Held by a unique_ptr until the journal takes it, so cancelling the detail dialog frees it
    // and uses up no number.
    auto entry = std::make_unique<TVXDataClassObject>(DC_DENIK());
    entry->Assign(review);
    if (options->GetBool("Denik_detail_automaticky") && DetailDialogHook() &&
        !DetailDialogHook()(entry.get()))
        return;
    AddDenik(entry.release());
}

// Null until somebody sets it; the constructor does not register the journal itself.
TZnaleckyDenik*& SharedZnaleckyDenik() {
    static TZnaleckyDenik* journal = nullptr;
    return journal;
}

// Records an appraisal once: "ZD updated" is set after the questions were put, whatever the
// answers, so they do not come up again for the same record.
void RecordReviewInJournal(TVXDataObject* review) {
    TVXDataObject* options = GetOptions(OPT_ZD);
    if (!review || !options || review->GetBool("ZD updated")) return;
    bool any = false;
    for (const char* action :
         {"Akce_novy_objednatel", "Akce_zmeneny_objednatel", "Akce_novy_odhad", "Akce_znamy_odhad"})
        any = any || options->GetByte(action) != 0;
    // With all four actions at 0 nothing could change, so the files are not read. The flag stays
    // unset, and the appraisal can still be recorded after an action is switched on.
    if (!any) return;
    // An open journal has to be changed in memory; changes written to the files beside it would be
    // lost when it saves its own lists.
    if (TZnaleckyDenik* shared = SharedZnaleckyDenik()) {
        shared->UpdateFromPosudek(review, options);
    } else {
        TZnaleckyDenik temporary;
        // The temporary journal writes its changed files in its destructor, at the end of this
        // block and so before the flag is set.
        temporary.UpdateFromPosudek(review, options);
    }
    review->SetBool("ZD updated", true);
}
