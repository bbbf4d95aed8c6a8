/*
 * Keeps templates, variants and profiles in name-ordered lists and stores them as two layers, told
 * apart by the User flag of variants and profiles. A layer begins with its record counts, then
 * come the records. Links between records are stored as names and turned back into identifiers on
 * reading, so templates must be read before variants, variants before profiles, and the system
 * layer before the user layer. Variant texts lie in a separate file, which the records point into
 * by offset and length. The editing calls change lists, counters and profile choices together,
 * because the writers need all three to agree.
 */
#include "SouborProfilu.h"

#include "VXFiles.h"

#include <algorithm>
#include <set>

namespace {

// User identifiers are counted from just above this number, system ones from 1. The User flag
// decides the layer, not the range: a system record numbered after user records exist also lands
// above it.
constexpr int32_t kUserBase = 1000000;

// Builds the number from bytes, lowest first, so the layout does not depend on the machine's byte
// order: 01 02 00 00 gives 1 + 2 * 256 = 513.
uint32_t ReadU32(TStream& stream) {
    uint8_t b[4];
    stream.ReadBuffer(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void WriteU32(TStream& stream, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    stream.WriteBuffer(b, 4);
}

TVXString ReadText(TStream& stream) {
    TVXString s;
    s.Read(&stream);
    return s;
}

// The one order used for sorting and for name look-ups, apart from FindExact. A string whose
// c_str() is null counts as empty.
int Compare(const TVXString& a, const TVXString& b) {
    return str_cmp(a.c_str() ? a.c_str() : "", b.c_str() ? b.c_str() : "");
}

// The read loops test this before each record, so a stream cut off between records ends the loop
// quietly, whatever count was announced.
bool AtEnd(TStream& stream) {
    return stream.Remaining() == 0;
}

// The list must already be sorted by the same less. An item equal to others goes behind them. The
// returned pointer stays good when the vector grows or shifts, because the vector moves only the
// owning pointers, not the objects.
template <typename T, typename Less>
T* InsertSorted(std::vector<std::unique_ptr<T>>& items, std::unique_ptr<T> item, Less less) {
    auto at = std::upper_bound(
        items.begin(), items.end(), item,
        [&](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) { return less(*a, *b); });
    return items.insert(at, std::move(item))->get();
}

// Hands the first item with that identifier to the caller, who frees it by letting the result go;
// null when there is none. The item is moved out before erase, which would otherwise destroy it
// with its slot.
template <typename T> std::unique_ptr<T> RemoveId(std::vector<std::unique_ptr<T>>& items, int32_t id) {
    for (auto it = items.begin(); it != items.end(); ++it) {
        if ((*it)->Id != id) continue;
        std::unique_ptr<T> item = std::move(*it);
        items.erase(it);
        return item;
    }
    return nullptr;
}

template <typename T> T* FindId(const std::vector<std::unique_ptr<T>>& items, int32_t id) {
    for (const auto& item : items)
        if (item->Id == id) return item.get();
    return nullptr;
}

// Looks at the items of both layers whatever user says. With identifiers 1, 2 and 7 the system
// layer gets 8 and the user layer 1000001; once 1000003 is in the list, both get 1000004.
template <typename T> int32_t NextLayerId(const std::vector<std::unique_ptr<T>>& items, bool user) {
    int32_t next = (user ? kUserBase : 0) + 1;
    for (const auto& item : items)
        if (item->Id >= next) next = item->Id + 1;
    return next;
}

} // namespace

// ---- profile -----------------------------------------------------------------------------------

void TProfil::writeToStream(TStream& stream, const TSeznamSablon& templates,
                            const TSeznamVariantSablon& variants) const {
    WriteU32(stream, static_cast<uint32_t>(Id));
    Name.Write(&stream);
    // Choices are stored as names because template and variant records carry no identifier and are
    // numbered anew on reading. A choice of -1, or one whose variant is gone, is written as an
    // empty name. The number of pairs is not stored: the reader takes it from the template count,
    // so Choices must hold exactly one entry per template.
    for (const auto& [templateId, variantId] : Choices) {
        const TSablona* t = templates.Find(templateId);
        const TVariantaSablony* v = variantId == -1 ? nullptr : variants.Find(variantId);
        (t ? t->Name : TVXString("")).Write(&stream);
        (v ? v->Name : TVXString("")).Write(&stream);
    }
}

void TProfil::ReadPairs(TStream& stream, uint32_t templateCount, const TSeznamSablon& templates,
                        const TSeznamVariantSablon& variants) {
    // Both names are read before the template is looked up, so that a dropped pair still leaves
    // the stream at the next one.
    for (uint32_t i = 0; i < templateCount && !AtEnd(stream); ++i) {
        const TVXString templateName = ReadText(stream);
        const TVXString variantName = ReadText(stream);
        const int32_t templateId = templates.getIdForName(templateName);
        // A choice under no template could never be written again.
        if (templateId == -1) continue;
        // The variant is searched under its own template only, since several templates may have
        // variants of the same name. A name not found gives -1, and a later pair for the same
        // template replaces the earlier one.
        Choices[templateId] = variantName.IsEmpty() ? -1 : variants.getIdForName(variantName, templateId);
    }
    // emplace leaves a choice already read as it is and only fills the gaps.
    for (int i = 0; i < templates.Count(); ++i)
        Choices.emplace(templates.Items(i)->Id, -1);
}

void TProfil::readFromStream(TStream& stream, uint32_t templateCount, bool user,
                             const TSeznamSablon& templates, const TSeznamVariantSablon& variants) {
    Id = static_cast<int32_t>(ReadU32(stream));
    readFromStreamOld(stream, templateCount, user, templates, variants);
}

// Leaves Id alone: readFromStream has set it before the call, and for the older layout ReadLayer
// sets it afterwards.
void TProfil::readFromStreamOld(TStream& stream, uint32_t templateCount, bool user,
                                const TSeznamSablon& templates, const TSeznamVariantSablon& variants) {
    Name = ReadText(stream);
    User = user;
    ReadPairs(stream, templateCount, templates, variants);
}

// ---- templates ---------------------------------------------------------------------------------

TSablona* TSeznamSablon::Find(int32_t id) const {
    return FindId(items_, id);
}

// Does not go through Compare, so a name that differs only in letter case is found by getIdForName
// but not here.
TSablona* TSeznamSablon::FindExact(const char* name) const {
    if (!name) return nullptr;
    for (const auto& t : items_)
        if (t->Name == name) return t.get();
    return nullptr;
}

bool TSeznamSablon::Existuje(const TVXString& name) const {
    return getIdForName(name) != -1;
}

// -1 can stand for "none" because NextId gives out numbers from 1.
int32_t TSeznamSablon::getIdForName(const TVXString& name) const {
    for (const auto& t : items_)
        if (Compare(t->Name, name) == 0) return t->Id;
    return -1;
}

int32_t TSeznamSablon::NextId() const {
    return NextLayerId(items_, false);
}

// Keeps names unique under Compare. A refused item is freed here, as the parameter owns it, so a
// caller that needs its identifier must save it before the call.
TSablona* TSeznamSablon::Insert(std::unique_ptr<TSablona> item) {
    if (Existuje(item->Name)) return nullptr;
    return InsertSorted(items_, std::move(item),
                        [](const TSablona& a, const TSablona& b) { return Compare(a.Name, b.Name) < 0; });
}

std::unique_ptr<TSablona> TSeznamSablon::Remove(int32_t id) {
    return RemoveId(items_, id);
}

// Writes bare names; the count that the reader needs is written before them by TSouborProfilu.
void TSeznamSablon::writeToStream(TStream& stream) const {
    for (const auto& t : items_)
        t->Name.Write(&stream);
}

// kept is added to, not reset. A name already in the list is read but dropped, and its number is
// used again: "A", "a", "B" read into an empty list give A = 1 and B = 2, and kept grows by 2.
void TSeznamSablon::readFromStream(TStream& stream, uint32_t count, uint32_t& kept) {
    for (uint32_t i = 0; i < count && !AtEnd(stream); ++i) {
        auto t = std::make_unique<TSablona>();
        t->Name = ReadText(stream);
        t->Id = NextId();
        if (Insert(std::move(t))) ++kept;
    }
}

// ---- variants ----------------------------------------------------------------------------------

TVariantaSablony* TSeznamVariantSablon::Find(int32_t id) const {
    return FindId(items_, id);
}

int32_t TSeznamVariantSablon::getIdForName(const TVXString& name, int32_t templateId) const {
    for (const auto& v : items_)
        if (v->TemplateId == templateId && Compare(v->Name, name) == 0) return v->Id;
    return -1;
}

bool TSeznamVariantSablon::existuje(int32_t templateId, const TVXString& name) const {
    return getIdForName(name, templateId) != -1;
}

int32_t TSeznamVariantSablon::NextId(bool user) const {
    return NextLayerId(items_, user);
}

// Unlike templates and profiles, variants are never refused for their name. The identifier settles
// equal names, so getIdForName finds the one with the lowest identifier.
TVariantaSablony* TSeznamVariantSablon::Insert(std::unique_ptr<TVariantaSablony> item) {
    return InsertSorted(items_, std::move(item), [](const TVariantaSablony& a, const TVariantaSablony& b) {
        const int c = Compare(a.Name, b.Name);
        return c < 0 || (c == 0 && a.Id < b.Id);
    });
}

std::unique_ptr<TVariantaSablony> TSeznamVariantSablon::Remove(int32_t id) {
    return RemoveId(items_, id);
}

// Each record is name, template name, offset and length. With texts empty at first, variants of
// 100 and 40 bytes get offset 0, length 100 and offset 100, length 40.
void TSeznamVariantSablon::WriteLayer(TStream& stream, TStream& texts, bool user) const {
    for (const auto& v : items_) {
        if (v->User != user) continue;
        const TSablona* t = templates_.Find(v->TemplateId);
        // The length comes from the text in memory, not from TextLength, so a variant without Text
        // is written with length 0.
        const uint32_t length = v->Text ? static_cast<uint32_t>(v->Text->Bytes().size()) : 0;
        v->Name.Write(&stream);
        (t ? t->Name : TVXString("")).Write(&stream);
        WriteU32(stream, static_cast<uint32_t>(texts.GetSize()));
        WriteU32(stream, length);
        // The offset just written is the stream's size, so the text has to go at the very end,
        // wherever the position stood before.
        texts.Seek(0, soFromEnd);
        if (length > 0) texts.WriteBuffer(v->Text->Memory(), length);
    }
}

void TSeznamVariantSablon::writeDefaultToStream(TStream& stream, TStream& texts) const {
    WriteLayer(stream, texts, false);
}

void TSeznamVariantSablon::writeUserToStream(TStream& stream, TStream& texts) const {
    WriteLayer(stream, texts, true);
}

// Adds one variant per record and answers false only when the text file cannot be opened; nothing
// has been taken from stream by then.
bool TSeznamVariantSablon::ReadLayer(TStream& stream, const TVXString& textFile, uint32_t count,
                                     bool withoutTexts, bool user, uint32_t& kept) {
    // A layer without variants needs no text file, so a missing one is no failure here.
    if (count == 0) return true;
    std::unique_ptr<TFileStream> file;
    // The file is opened even when withoutTexts is set, so the same file gives the same answer
    // with either setting.
    try {
        file = std::make_unique<TFileStream>(textFile, fmOpenRead | fmShareDenyWrite);
    } catch (...) {
        return false;
    }
    // Kept in 64 bits like the sum it is compared with below: offset 4294967295 and length 2 add
    // up to 4294967297, where 32 bits would wrap to 1 and pass the check.
    const int64_t fileSize = file->GetSize();
    for (uint32_t i = 0; i < count && !AtEnd(stream); ++i) {
        auto v = std::make_unique<TVariantaSablony>();
        v->Id = NextId(user);
        v->Name = ReadText(stream);
        // An unknown template gives -1, but the variant is still kept and counted.
        v->TemplateId = templates_.getIdForName(ReadText(stream));
        v->TextOffset = ReadU32(stream);
        v->TextLength = ReadU32(stream);
        v->User = user;
        // Offset and length are filled in either way, so a set read without texts still knows
        // where each text lies.
        if (!withoutTexts) {
            v->Text = std::make_unique<TMemoryStream>();
            // A record pointing outside the file keeps an empty text.
            if (v->TextLength > 0 && int64_t(v->TextOffset) + int64_t(v->TextLength) <= fileSize) {
                file->SetPosition(v->TextOffset);
                v->Text->CopyFrom(*file, v->TextLength);
                // Copying leaves the position at the end; whoever reads the text next expects its
                // start.
                v->Text->SetPosition(0);
            }
        }
        // Insert takes every variant, so kept can grow without a test.
        Insert(std::move(v));
        ++kept;
    }
    return true;
}

bool TSeznamVariantSablon::readDefaultFromStream(TStream& stream, const TVXString& textFile, uint32_t count,
                                                 bool withoutTexts, uint32_t& kept) {
    return ReadLayer(stream, textFile, count, withoutTexts, false, kept);
}

bool TSeznamVariantSablon::readUserFromStream(TStream& stream, const TVXString& textFile, uint32_t count,
                                              bool withoutTexts, uint32_t& kept) {
    return ReadLayer(stream, textFile, count, withoutTexts, true, kept);
}

// ---- profiles ----------------------------------------------------------------------------------

TProfil* TSeznamProfilu::Find(int32_t id) const {
    return FindId(items_, id);
}

// Searches both layers, which makes a profile name unique across the whole set.
TProfil* TSeznamProfilu::getProfilByName(const TVXString& name) const {
    for (const auto& p : items_)
        if (Compare(p->Name, name) == 0) return p.get();
    return nullptr;
}

int32_t TSeznamProfilu::NextId(bool user) const {
    return NextLayerId(items_, user);
}

// Null when either layer has the name; the refused profile is freed.
TProfil* TSeznamProfilu::Insert(std::unique_ptr<TProfil> item) {
    if (getProfilByName(item->Name)) return nullptr;
    return InsertSorted(items_, std::move(item),
                        [](const TProfil& a, const TProfil& b) { return Compare(a.Name, b.Name) < 0; });
}

std::unique_ptr<TProfil> TSeznamProfilu::Remove(int32_t id) {
    return RemoveId(items_, id);
}

// Takes the profile out and puts the same object back, so pointers to it stay valid. It does not
// check for a name already in use; prejmenujProfil does that before it calls.
void TSeznamProfilu::Resort(TProfil* profile) {
    if (!profile) return;
    std::unique_ptr<TProfil> item = Remove(profile->Id);
    if (!item) return;
    InsertSorted(items_, std::move(item),
                 [](const TProfil& a, const TProfil& b) { return Compare(a.Name, b.Name) < 0; });
}

void TSeznamProfilu::WriteLayer(TStream& stream, bool user) const {
    for (const auto& p : items_)
        if (p->User == user) p->writeToStream(stream, templates_, variants_);
}

void TSeznamProfilu::writeDefaultToStream(TStream& stream) const {
    WriteLayer(stream, false);
}

void TSeznamProfilu::writeUserToStream(TStream& stream) const {
    WriteLayer(stream, true);
}

// A profile whose name is already in the list is read to its end but dropped, so a user profile
// named like a system profile read earlier does not get in.
void TSeznamProfilu::ReadLayer(TStream& stream, uint32_t count, uint32_t templateCount, bool user, bool old,
                               uint32_t& kept) {
    for (uint32_t i = 0; i < count && !AtEnd(stream); ++i) {
        auto p = std::make_unique<TProfil>();
        // The older layout stores no identifier, so one is given here, before Insert, while the
        // list does not yet hold the profile. The current layout keeps the stored one.
        if (old) {
            p->readFromStreamOld(stream, templateCount, user, templates_, variants_);
            p->Id = NextId(user);
        } else {
            p->readFromStream(stream, templateCount, user, templates_, variants_);
        }
        if (Insert(std::move(p))) ++kept;
    }
}

void TSeznamProfilu::readDefaultFromStream(TStream& stream, uint32_t count, uint32_t templateCount,
                                           uint32_t& kept) {
    ReadLayer(stream, count, templateCount, false, false, kept);
}

void TSeznamProfilu::readUserFromStream(TStream& stream, uint32_t count, uint32_t templateCount,
                                        uint32_t& kept) {
    ReadLayer(stream, count, templateCount, true, false, kept);
}

void TSeznamProfilu::readDefaultFromStreamOld(TStream& stream, uint32_t count, uint32_t templateCount,
                                              uint32_t& kept) {
    ReadLayer(stream, count, templateCount, false, true, kept);
}

void TSeznamProfilu::readUserFromStreamOld(TStream& stream, uint32_t count, uint32_t templateCount,
                                           uint32_t& kept) {
    ReadLayer(stream, count, templateCount, true, true, kept);
}

// ---- the set -----------------------------------------------------------------------------------

void TSouborProfilu::writeDefaultToStream(TStream& stream, TStream& texts) const {
    // The counters go out as they stand and tell the reader how many records follow, so each must
    // equal the number of records its list writes below.
    WriteU32(stream, TemplateCount);
    WriteU32(stream, SystemVariantCount);
    WriteU32(stream, SystemProfileCount);
    // This order lets the reader resolve names at once: a variant names its template, and a
    // profile names templates and variants.
    Sablony.writeToStream(stream);
    Varianty.writeDefaultToStream(stream, texts);
    Profily.writeDefaultToStream(stream);
}

void TSouborProfilu::writeUserToStream(TStream& stream, TStream& texts) const {
    // No template count here, as templates belong to the system layer alone.
    WriteU32(stream, UserVariantCount);
    WriteU32(stream, UserProfileCount);
    Varianty.writeUserToStream(stream, texts);
    Profily.writeUserToStream(stream);
}

// Clears nothing first: records join those already in the lists, and the counters grow by the
// number kept.
void TSouborProfilu::ReadSystem(TStream& stream, const TVXString& textFile, bool withoutTexts, bool old) {
    const uint32_t templates = ReadU32(stream);
    const uint32_t variants = ReadU32(stream);
    const uint32_t profiles = ReadU32(stream);
    Sablony.readFromStream(stream, templates, TemplateCount);
    // Without its texts the layer's variant records cannot be passed over to reach the profiles.
    if (!Varianty.readDefaultFromStream(stream, textFile, variants, withoutTexts, SystemVariantCount)) return;
    // Profiles get the count read from the stream, not TemplateCount. Each stored profile has a
    // pair for every stored template, including names dropped as duplicates, and a smaller number
    // would leave pairs unread and shift all that follows.
    if (old)
        Profily.readDefaultFromStreamOld(stream, profiles, templates, SystemProfileCount);
    else
        Profily.readDefaultFromStream(stream, profiles, templates, SystemProfileCount);
}

void TSouborProfilu::ReadUser(TStream& stream, const TVXString& textFile, bool withoutTexts, bool old) {
    const uint32_t variants = ReadU32(stream);
    const uint32_t profiles = ReadU32(stream);
    if (!Varianty.readUserFromStream(stream, textFile, variants, withoutTexts, UserVariantCount)) return;
    // This layer's stream does not say how many pairs a profile has, so TemplateCount must already
    // be set by reading the system layer.
    if (old)
        Profily.readUserFromStreamOld(stream, profiles, TemplateCount, UserProfileCount);
    else
        Profily.readUserFromStream(stream, profiles, TemplateCount, UserProfileCount);
}

void TSouborProfilu::readDefaultFromStream(TStream& stream, const TVXString& textFile, bool withoutTexts) {
    ReadSystem(stream, textFile, withoutTexts, false);
}

void TSouborProfilu::readDefaultFromStreamOld(TStream& stream, const TVXString& textFile, bool withoutTexts) {
    ReadSystem(stream, textFile, withoutTexts, true);
}

void TSouborProfilu::readUserFromStream(TStream& stream, const TVXString& textFile, bool withoutTexts) {
    ReadUser(stream, textFile, withoutTexts, false);
}

void TSouborProfilu::readUserFromStreamOld(TStream& stream, const TVXString& textFile, bool withoutTexts) {
    ReadUser(stream, textFile, withoutTexts, true);
}

// ---- editing -----------------------------------------------------------------------------------

int32_t TSouborProfilu::pridejSablonu(const TVXString& name) {
    if (Sablony.Existuje(name)) return -1;
    auto t = std::make_unique<TSablona>();
    t->Name = name;
    t->Id = Sablony.NextId();
    // Saved now because the move below leaves t null.
    const int32_t id = t->Id;
    Sablony.Insert(std::move(t));
    // Every profile of both layers gets an entry for the new template, which keeps one choice per
    // template for the writer.
    for (int i = 0; i < Profily.Count(); ++i)
        Profily.Items(i)->Choices[id] = -1;
    ++TemplateCount;
    return id;
}

// Does not check the name: a second variant of the same name under the template is added too.
// Callers that want unique names can ask existuje first.
int32_t TSouborProfilu::pridejVariantu(const TVXString& name, int32_t templateId, bool user) {
    if (!Sablony.Find(templateId)) return -1;
    // The text is loaded before anything in the set changes, so a failed load leaves lists and
    // counters as they were.
    auto text = std::make_unique<TMemoryStream>();
    text->LoadFromFile(EmptyVariantFileName.IsEmpty() ? GetExeDir() + "emptyvar.rtf" : EmptyVariantFileName);
    text->SetPosition(0);
    auto v = std::make_unique<TVariantaSablony>();
    v->Name = name;
    v->Id = Varianty.NextId(user);
    v->TemplateId = templateId;
    // Must be taken before text is moved into the variant on the next line.
    v->TextLength = static_cast<uint32_t>(text->Bytes().size());
    v->Text = std::move(text);
    v->User = user;
    const int32_t id = v->Id;
    Varianty.Insert(std::move(v));
    // The conditional yields the counter itself, not a copy, so the increment reaches the member.
    ++(user ? UserVariantCount : SystemVariantCount);
    return id;
}

// Only the choice under the variant's own template can name it, so one look-up per profile is
// enough. Profiles of both layers count; an unknown identifier gives false.
bool TSouborProfilu::jeVariantaPouzita(int32_t variantId) const {
    const TVariantaSablony* v = Varianty.Find(variantId);
    if (!v) return false;
    for (int i = 0; i < Profily.Count(); ++i) {
        const auto& choices = Profily.Items(i)->Choices;
        const auto it = choices.find(v->TemplateId);
        if (it != choices.end() && it->second == variantId) return true;
    }
    return false;
}

// Refuses while any profile chooses the variant, so no choice is left pointing at a removed one.
bool TSouborProfilu::odeberVariantu(int32_t variantId) {
    if (!Varianty.Find(variantId) || jeVariantaPouzita(variantId)) return false;
    // Holding the removed variant keeps it alive until its User flag has picked the counter; it is
    // freed on return.
    const std::unique_ptr<TVariantaSablony> v = Varianty.Remove(variantId);
    --(v->User ? UserVariantCount : SystemVariantCount);
    return true;
}

// Unlike odeberVariantu it does not ask whether the variants are in use: it drops the choices and
// then the variants with the template. The answer is true even for an unknown template.
bool TSouborProfilu::odeberSablonu(int32_t templateId) {
    if (Sablony.Remove(templateId)) --TemplateCount;
    // The whole entry goes, not just its value, because the writer puts out one pair per entry.
    for (int i = 0; i < Profily.Count(); ++i)
        Profily.Items(i)->Choices.erase(templateId);
    // Runs from the end because Remove moves later entries down. If entries 2 and 3 both belong to
    // the template, a forward loop would remove 2, find the old 3 in its place and step past it.
    for (int i = Varianty.Count() - 1; i >= 0; --i) {
        if (Varianty.Items(i)->TemplateId != templateId) continue;
        const std::unique_ptr<TVariantaSablony> v = Varianty.Remove(Varianty.Items(i)->Id);
        --(v->User ? UserVariantCount : SystemVariantCount);
    }
    return true;
}

// Every template gets a choice: that of the first system profile in name order or, when there is
// none, the template's first variant in name order. With variants "A" (5) and "B" (3), a base
// profile that chose 3 gives 3; without a base the choice is 5.
bool TSouborProfilu::pridejProfil(const TVXString& name, bool user) {
    if (Profily.getProfilByName(name)) return false;
    auto p = std::make_unique<TProfil>();
    p->Name = name;
    p->User = user;
    p->Id = Profily.NextId(user);
    const TProfil* base = nullptr;
    for (int i = 0; i < Profily.Count() && !base; ++i)
        if (!Profily.Items(i)->User) base = Profily.Items(i);
    // Templates already dealt with. Variants come in name order, so the first one met for a
    // template decides and later ones are skipped.
    std::set<int32_t> met;
    for (int i = 0; i < Varianty.Count(); ++i) {
        const TVariantaSablony* v = Varianty.Items(i);
        if (!Sablony.Find(v->TemplateId) || !met.insert(v->TemplateId).second) continue;
        int32_t choice = v->Id;
        if (base) {
            const auto it = base->Choices.find(v->TemplateId);
            choice = it == base->Choices.end() ? -1 : it->second;
        }
        p->Choices[v->TemplateId] = choice;
    }
    // Templates that have no variant were not reached above; they get -1 and so still have their
    // entry.
    for (int i = 0; i < Sablony.Count(); ++i)
        p->Choices.emplace(Sablony.Items(i)->Id, -1);
    Profily.Insert(std::move(p));
    ++(user ? UserProfileCount : SystemProfileCount);
    return true;
}

// The layer comes from user, not from the source, so a system profile can be copied into the user
// layer and the reverse.
bool TSouborProfilu::kopirujProfil(int32_t sourceId, const TVXString& name, bool user) {
    const TProfil* source = Profily.Find(sourceId);
    if (!source || Profily.getProfilByName(name)) return false;
    auto p = std::make_unique<TProfil>();
    p->Name = name;
    p->User = user;
    p->Id = Profily.NextId(user);
    p->Choices = source->Choices;
    Profily.Insert(std::move(p));
    ++(user ? UserProfileCount : SystemProfileCount);
    return true;
}

bool TSouborProfilu::prejmenujProfil(int32_t id, const TVXString& name) {
    TProfil* p = Profily.Find(id);
    if (!p) return false;
    const TProfil* holder = Profily.getProfilByName(name);
    // The holder may be the profile itself, which allows a change of letter case only, such as
    // "abc" to "Abc".
    if (holder && holder != p) return false;
    // The name has to change first, as Resort places the profile by its current name.
    p->Name = name;
    Profily.Resort(p);
    return true;
}

// Remove hands over the profile, so its User flag can still pick the counter before it is freed on
// return.
bool TSouborProfilu::smazProfil(int32_t id) {
    const std::unique_ptr<TProfil> p = Profily.Remove(id);
    if (!p) return false;
    --(p->User ? UserProfileCount : SystemProfileCount);
    return true;
}

bool TSouborProfilu::SablonaExistuje(const char* name) const {
    return Sablony.FindExact(name) != nullptr;
}
