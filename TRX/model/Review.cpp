/*
 * Keeps one appraisal as a document: creates, copies, saves and loads it, and ties its records,
 * objects and parts to a methodology. Loading goes from Read, through a conversion if the file is
 * of the old format, to SetMethodology, then ReadBody, then RelinkAll; a failure reported by the
 * last two leaves a read-only appraisal instead of none. Much of the behaviour sits in optional
 * callbacks of the methodology, which are tested for null before the call. An appraisal is entered
 * in a set of living ones from the end of its constructor to the start of its destructor.
 */
#include "Review.h"
#include "ReviewLiveness.h"

#include "CatalogueRegistry.h"
#include "ILexikon.h"
#include "Method.h"
#include "Object.h"
#include "Part.h"
#include "PricingPass.h"
#include "Tam3KReader.h"
#include "VXAppStatus.h"
#include "VXConsistList.h"
#include "VXDateTime.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXMessageBox.h"
#include "VXPath.h"
#include "VXStoredObjects.h"
#include "VXStream.h"

#include <dlfcn.h>

#include <memory>
#include <new>
#include <set>

VX_IMPLEMENT_CLASS(TVXReview)

namespace {

constexpr uint8_t kReviewVersion = 0;
constexpr uint8_t kOldProgramMark = 0x50; // 'P'
constexpr uint32_t kAllParts = 0xABCD;

int AppMessageBox(const TVXString& text, const TVXString& caption, uint32_t flags) {
    if (VXLBasedApplication) return VXLBasedApplication->MessageBoxA(text, caption, static_cast<int>(flags));
    return VXMessageBox(text, caption, flags);
}

// A static inside a function is made at its first use, so the slot does not depend on the order in
// which other statics are initialised.
TVXString& ReaderDirSlot() {
    static TVXString dir;
    return dir;
}

// The sink of the converter's output: a memory stream, with a failure flag because nothing may be
// thrown through the library's C frames.
struct TConvertSink {
    TMemoryStream* stream;
    bool failed = false;
};

void WriteConverted(void* sink, const uint8_t* bytes, uint32_t count) {
    auto* s = static_cast<TConvertSink*>(sink);
    // A null buffer is accepted only with a count of zero. After the first failure nothing more is
    // appended, and ConvertOldFile looks at the flag once the library has returned.
    if (s->failed || (!bytes && count)) {
        s->failed = true;
        return;
    }
    try {
        s->stream->WriteBuffer(bytes, count);
    } catch (...) {
        s->failed = true;
    }
}

int32_t HostHasMethodology(void*, const char* identifier) {
    return TVXRegReviewHierarchy::FindReviewByIdentifier(identifier) ? 1 : 0;
}

int32_t HostDataClassVersion(void*, const char* name) {
    const TVXDataClass* dc = name ? TVXDataClass::FindDataClass(name) : nullptr;
    // -1 stands for a null name or a class that is not registered, which keeps it apart from a
    // registered class of version 0.
    return dc ? dc->GetVersion() : -1;
}

// Loads the reader afresh for this one file and frees it afterwards; answers the appraisal stream,
// positioned at its start.
std::unique_ptr<TMemoryStream> ConvertOldFile(TStream* source) {
    const TVXString path = Tam3KReaderDir() + kTam3KReaderLibrary;
    // RTLD_NOW resolves the library's symbols at once, so a missing one fails here and not in the
    // middle of a conversion.
    void* library = ::dlopen(NativePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    auto readOld =
        library ? reinterpret_cast<T3KReadOldFunc>(::dlsym(library, kTam3KReadOldExport)) : nullptr;
    // A library that did not load and one without the export end in the same error; only the one
    // that did load has to be closed.
    if (!readOld) {
        if (library) ::dlclose(library);
        throw EVXException("chyba Tam3KReader.dll"_vx);
    }
    std::vector<uint8_t> bytes;
    auto converted = std::make_unique<TMemoryStream>();
    int32_t rc = -1;
    TConvertSink sink{converted.get()};
    // Allocation and reading are inside the try as well, so that an exception from either still
    // unloads the library before it travels on.
    try {
        // Read has already taken the mark byte, so the reader gets what follows it: of a 1000-byte
        // file read from its start, 999 bytes.
        const int64_t left = source->Remaining();
        bytes.resize(static_cast<size_t>(left > 0 ? left : 0));
        if (!bytes.empty()) source->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        T3KHost host{sizeof(T3KHost), nullptr, &HostHasMethodology, &HostDataClassVersion};
        rc = readOld(bytes.data(), bytes.size(), &WriteConverted, &sink, &host);
    } catch (...) {
        ::dlclose(library);
        throw;
    }
    ::dlclose(library);
    // A conversion that failed is never read as if it had succeeded.
    if (rc != 0 || sink.failed) throw EVXException("chyba Tam3KReader.dll"_vx);
    converted->SetPosition(0);
    return converted;
}

// Removes the entries that are not of the class T, so that no later code meets a foreign object.
template <typename T> void DropForeign(TVXList* list) {
    if (!list) return;
    // Goes from the end to the front, so a removal does not shift the entries still to be visited.
    // A null entry fails the cast too and is treated as foreign.
    for (uint32_t i = list->Count(); i > 0; --i) {
        TVXBasic* item = list->GetItem(static_cast<uint16_t>(i - 1));
        if (!dynamic_cast<T*>(item)) list->Remove(item);
    }
}

template <typename T> bool AllOf(const TVXList* list) {
    // A missing list passes, so a record without the bundle is not taken for a corrupt one; a null
    // entry inside a list does not pass.
    if (!list) return true;
    for (uint32_t i = 0; i < list->Count(); ++i)
        if (!dynamic_cast<T*>(list->GetItem(static_cast<uint16_t>(i)))) return false;
    return true;
}

} // namespace

TVXString Tam3KReaderDir() {
    TVXString dir = ReaderDirSlot();
    // Without a directory set beforehand, the library is looked for in "lib" next to the program's
    // own directory. The separator added at the end lets the caller append the file name directly.
    if (dir.IsEmpty()) dir = GetExeDir() + "../lib/";
    return AddBackslash(dir);
}

void SetTam3KReaderDir(const TVXString& dir) {
    ReaderDirSlot() = dir;
}

namespace {

// The appraisals that exist, for windows that may outlive the one they show.
std::set<const TVXReview*>& LiveReviews() {
    static std::set<const TVXReview*> live;
    return live;
}

} // namespace

bool IsReviewAlive(const TVXReview* review) {
    // Compares addresses and does not read through the pointer, so the question can be asked about
    // an appraisal that is already destroyed.
    return review && LiveReviews().count(review) != 0;
}

TVXReview::TVXReview() {
    KeepBackup = true;
    CreateLexicon();
    // Entered last: if CreateLexicon throws, the destructor does not run, and an earlier entry
    // would stay in the set for good.
    LiveReviews().insert(this);
}

TVXReview::TVXReview(TVXMReview* methodology)
    : Methodology(methodology), ReviewData(methodology ? methodology->DefaultReviewData : nullptr),
      StaticData(methodology ? methodology->DefaultStaticData : nullptr) {
    KeepBackup = true;
    // Before anything that the destructor would have to free: a failure leaves no appraisal.
    CreateLexicon();
    CopyInterfaceItems();
    LiveReviews().insert(this);
}

// The document base starts fresh instead of being copied. Parts and interface items are
// duplicated, the methodology pointer is shared, and so is the lexicon.
TVXReview::TVXReview(const TVXReview& other)
    : TVXDocument(), DisabledVariants(other.DisabledVariants), Methodology(other.Methodology),
      Lexicon(other.Lexicon), ReviewData(other.ReviewData), StaticData(other.StaticData),
      NextPartId(other.NextPartId) {
    KeepBackup = other.KeepBackup;
    // The initialiser copied only the pointer. The destructor releases one reference per
    // appraisal, so the copy needs a reference of its own.
    if (Lexicon) Lexicon->AddRef();
    for (uint32_t i = 0; i < other.Parts.Count(); ++i)
        if (auto* p = dynamic_cast<const TVXPart*>(other.Parts.GetItem(static_cast<uint16_t>(i))))
            Parts.Insert(new TVXPart(*p, this));
    for (const TVXReviewInterfaceItem* item : other.InterfaceItems)
        InterfaceItems.push_back(new TVXReviewInterfaceItem(*item));
    // The copied objects still point at the source.
    for (const char* bundle : {"Objects", "ObjectsF"}) {
        TVXList* objects = GetObjects(bundle);
        // The cast is there only because GetObjects is not const. Copies and originals are paired
        // by index, which relies on the copied list having the same order.
        TVXList* originals = const_cast<TVXReview&>(other).GetObjects(bundle);
        for (uint32_t i = 0; objects && i < objects->Count(); ++i) {
            auto* o = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
            if (!o) continue;
            o->Review = this;
            for (uint32_t m = 0; m < o->MethodCount(); ++m)
                o->GetMethod(m)->Review = this;
            // A section the methodology does not list stays the original's, with the methods as
            // they were copied.
            const auto* original =
                originals && i < originals->Count()
                    ? dynamic_cast<const TVXObject*>(originals->GetItem(static_cast<uint16_t>(i)))
                    : nullptr;
            if (!o->Section && original) o->Section = original->Section;
        }
    }
    LiveReviews().insert(this);
}

TVXReview::~TVXReview() {
    // Taken out first, so that IsReviewAlive already answers false while the rest is being torn
    // down.
    LiveReviews().erase(this);
    Parts.Clear(true);
    ClearInterfaceItems();
    if (Lexicon) Lexicon->Release();
}

// The appraisal gets its own items because their flag and frame parameters are changed per
// appraisal, and the methodology's items must stay as they are. New items are appended, so a
// caller that replaces the set has to clear it first.
void TVXReview::CopyInterfaceItems() {
    if (!Methodology) return;
    for (const TVXReviewInterfaceItem* item : Methodology->InterfaceItems)
        InterfaceItems.push_back(new TVXReviewInterfaceItem(*item));
}

void TVXReview::ClearInterfaceItems() {
    for (TVXReviewInterfaceItem* item : InterfaceItems)
        delete item;
    InterfaceItems.clear();
}

TVXList* TVXReview::GetObjects(const char* bundle) {
    // The type is tested before the bundle is fetched. Null means an empty record or no bundle of
    // that name, and the callers treat it as having no objects.
    if (ReviewData.IsEmpty() || ReviewData.TestData(bundle) != dtBundle) return nullptr;
    return ReviewData.GetBundle(bundle);
}

// ---- the file ----

void TVXReview::Write(TStream* stream) const {
    // Both refusals come before the first byte is written, so a refused save leaves the stream
    // untouched.
    if (!Methodology) throw EVXException("Posudek bez metodiky nelze uložit."_vx);
    if (ReviewData.IsEmpty() || StaticData.IsEmpty())
        throw EVXException("Posudek bez svých záznamů nelze uložit."_vx);
    vxstored::WriteU8(stream, kReviewVersion);
    // The methodology is stored by its identifier, which Read looks up again among the registered
    // ones. The order of the fields from here on has to match Read and ReadBody. Interface items
    // and disabled variants are not stored; SetMethodology sets them up again.
    vxstored::WriteText(stream, Methodology->Identifier);
    ReviewData.Write(stream);
    StaticData.Write(stream);
    vxstored::WriteU32(stream, NextPartId);
    Parts.Write(stream);
}

void TVXReview::Read(TStream* stream) {
    // Declared at the top because it owns the stream that the later reads use once an old file has
    // been converted.
    std::unique_ptr<TMemoryStream> converted;
    uint8_t version = vxstored::ReadU8(stream);
    if (version == kOldProgramMark) {
        converted = ConvertOldFile(stream);
        AppMessageBox(
            "Otevíráte původní soubor z programu TAM3000.\nPro jeho zachování je nutné jej opětovně "
            "uložit pod novým jménem nebo do jiného adresáře."_vx,
            "Upozornění"_vx, MB_OK | MB_ICONINFORMATION);
        // Set so that the old file is kept: as the message tells the user, the appraisal has to be
        // saved under a new name or in another directory.
        ReadOnly = true;
        stream = converted.get();
        // The converter's output is in the current format, so it starts with a version byte of its
        // own, which replaces the mark.
        version = vxstored::ReadU8(stream);
    }
    if (version > kReviewVersion) throw EVXException("chybná verze třídy TVXReview"_vx);
    const TVXString identifier = vxstored::ReadText(stream);
    // Has to come before ReadBody: it sets the data classes of both records and assigns the
    // default static data, which would otherwise replace the values just read.
    SetMethodology(TVXRegReviewHierarchy::FindReviewByIdentifier(identifier.c_str()));
    if (!Methodology) throw EVXException("neexistující identifikátor metodiky"_vx);

    // What cannot be read whole is kept as far as it was read, but the appraisal opens read-only:
    // a save would otherwise replace the file by that remnant.
    TVXString failure;
    // Only these two kinds of exception become a text for the user; others leave Read as they are.
    try {
        ReadBody(stream);
    } catch (const EVXException& e) {
        failure = e.Message();
    } catch (const std::bad_alloc&) {
        failure = "nedostatek paměti"_vx;
    }
    if (!failure.IsEmpty()) {
        // ReadBody may have stopped just after it found a foreign entry, which is then still in
        // its list; later code expects only parts and objects there.
        DropForeign<TVXPart>(&Parts);
        DropForeign<TVXObject>(GetObjects("Objects"));
        DropForeign<TVXObject>(GetObjects("ObjectsF"));
        // A record left empty by the failed read gets the methodology's default class and values,
        // as far as there are defaults, so that the window has something to show.
        if (ReviewData.IsEmpty()) {
            ReviewData.SetDataClass(Methodology->DefaultReviewData);
            if (Methodology->DefaultReviewData) ReviewData.Assign(Methodology->DefaultReviewData);
        }
        if (StaticData.IsEmpty()) {
            StaticData.SetDataClass(Methodology->DefaultStaticData);
            if (Methodology->DefaultStaticData) StaticData.Assign(Methodology->DefaultStaticData);
        }
    }
    // An object that cannot be rebuilt for its section keeps its methods as read.
    try {
        // Runs after a failed read too, since the parts and objects that were kept still have to
        // point at this appraisal.
        RelinkAll();
    } catch (const EVXException& e) {
        // A reading failure comes first and probably explains this one, so its text is the one
        // shown.
        if (failure.IsEmpty()) failure = e.Message();
    }
    if (!failure.IsEmpty()) {
        ReadOnly = true;
        AppMessageBox("Soubor nelze načíst - "_vx + failure, "Upozornění"_vx, MB_OK | MB_ICONWARNING);
    }
}

void TVXReview::ReadBody(TStream* stream) {
    ReviewData.Read(stream);
    // Checked before the rest is read: a foreign object here leaves StaticData with the values
    // from SetMethodology, and NextPartId and Parts as they were before.
    if (!AllOf<TVXObject>(GetObjects("Objects")) || !AllOf<TVXObject>(GetObjects("ObjectsF")))
        vxstored::ThrowCorrupt("mezi objekty ocenění je objekt jiné třídy.");
    StaticData.Read(stream);
    NextPartId = vxstored::ReadU32(stream);
    Parts.Read(stream);
    if (!AllOf<TVXPart>(&Parts)) vxstored::ThrowCorrupt("mezi částmi posudku je objekt jiné třídy.");
}

void TVXReview::RelinkAll() {
    for (uint32_t i = 0; i < Parts.Count(); ++i)
        if (auto* p = dynamic_cast<TVXPart*>(Parts.GetItem(static_cast<uint16_t>(i)))) p->Review = this;
    // Every object is relinked even when one of them fails; the first failure is raised afterwards.
    std::unique_ptr<EVXException> first;
    for (const char* bundle : {"Objects", "ObjectsF"}) {
        TVXList* objects = GetObjects(bundle);
        for (uint32_t i = 0; objects && i < objects->Count(); ++i) {
            auto* o = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
            if (!o) continue;
            try {
                o->Relink(this);
            } catch (const EVXException& e) {
                // Kept as a copy because the caught exception ends with its handler, while the
                // loop has to go on to the remaining objects.
                if (!first) first = std::make_unique<EVXException>(e);
            }
        }
    }
    if (first) throw *first;
}

// ---- methodology ----

void TVXReview::SetMethodology(TVXMReview* methodology) {
    // Null and the current methodology change nothing, so the records are not reset by choosing
    // the same one again.
    if (!methodology || methodology == Methodology) return;
    TVXMReview* previous = Methodology;
    // Assigned early because AdaptObjectsToMethodology, CopyInterfaceItems and
    // UpdateInterfaceItems below all work from the member; the old pointer is kept for the first
    // of them.
    Methodology = methodology;
    if (methodology->DefaultReviewData)
        ReviewData.SetDataClass(methodology->DefaultReviewData);
    else
        ReviewData.SetDataClass(methodology->ReviewDataClass);
    if (methodology->DefaultStaticData) {
        StaticData.SetDataClass(methodology->DefaultStaticData);
        // Only the static record takes over default values here; the review record above just gets
        // its data class.
        StaticData.Assign(methodology->DefaultStaticData);
    } else {
        StaticData.SetDataClass(methodology->StaticDataClass);
    }
    Saved = false;
    AdaptObjectsToMethodology(previous);
    if (TVXList* objects = GetObjects("Objects")) {
        for (uint32_t i = 0; i < objects->Count(); ++i) {
            auto* o = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
            if (!o) continue;
            // The object still holds a section chosen under the former methodology, so its
            // counterpart is looked up by GridKey. An object without a section, or with a key not
            // found, may end up with none.
            o->SetSection(o->Section ? methodology->FindSection(o->Section->GridKey) : nullptr);
        }
    }
    // The order matters: the old items go, the new methodology's are copied, and only then can its
    // callback adjust them.
    ClearInterfaceItems();
    CopyInterfaceItems();
    UpdateInterfaceItems(0);
    SetDisabledVariants(methodology->DisabledVariants ? methodology->DisabledVariants(0) : nullptr);
}

TVXDataClassObject* TVXReview::GetSummaryData() {
    TVXDataClassObject* record = nullptr;
    // The callback is run for the record it hands back; the price itself is dropped. Without a
    // methodology or callback the answer is null.
    if (Methodology && Methodology->TotalPrice) (void)Methodology->TotalPrice(this, &record);
    return record;
}

void TVXReview::UpdateInterfaceItems(uint32_t value) {
    if (Methodology && Methodology->UpdateItems) Methodology->UpdateItems(this, value);
}

void TVXReview::AdaptObjectsToMethodology(TVXMReview* previous) {
    // With no previous methodology, as in a newly made appraisal being loaded, there is nothing to
    // convert from and the callback is skipped.
    if (previous && Methodology && Methodology->Resection) Methodology->Resection(this, previous);
}

TVXReviewInterfaceItem* TVXReview::FindInterfaceItem(uint32_t id) const {
    for (TVXReviewInterfaceItem* item : InterfaceItems)
        if (item->Id == id) return item;
    return nullptr;
}

bool TVXReview::SetInterfaceItemFlag(uint32_t id, uint8_t flag) {
    TVXReviewInterfaceItem* item = FindInterfaceItem(id);
    if (!item) return false;
    item->Shown = flag;
    return true;
}

bool TVXReview::SetInterfaceItemIndexes(uint32_t id, int32_t first, int32_t second) {
    bool found = false;
    // Goes through the whole list and changes every item with this id, whereas
    // SetInterfaceItemFlag stops at the first one found.
    for (TVXReviewInterfaceItem* item : InterfaceItems) {
        if (item->Id != id) continue;
        item->FrameParam1 = first;
        item->FrameParam2 = second;
        found = true;
    }
    return found;
}

const TVXString* TVXReview::FindObjectByUID(uint32_t uid) {
    // Turned away at once, so that it cannot match an object whose own UID holds this same value.
    if (uid == NaN_Dword) return nullptr;
    TVXList* objects = GetObjects("Objects");
    for (uint32_t i = 0; objects && i < objects->Count(); ++i) {
        auto* o = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        // Hands out the address of the text and not a copy, so the caller must not keep it beyond
        // the object's life.
        if (o && o->Data.GetDword("UID") == uid) return &o->Data.GetString("Name");
    }
    return nullptr;
}

// ---- disabled variants ----

namespace {
// A null method on either side stands for all methods of the variant. An entry {V, null} matches a
// question about V with M1; an entry {V, M1} matches V with null but not V with M2.
bool Matches(const TDisabledVariantItem& item, TVXMVariant* variant, TVXMMethod* method) {
    return item.Variant == variant && (!method || !item.Method || item.Method == method);
}
} // namespace

void TVXReview::DisableVariant(TVXMVariant* variant, TVXMMethod* method) {
    // The same pair may be added twice; EnableVariant erases all matching entries, so one call
    // undoes both.
    if (variant) DisabledVariants.push_back({variant, method});
}

void TVXReview::EnableVariant(TVXMVariant* variant, TVXMMethod* method) {
    // Because of the wildcard, enabling V for M1 also removes an entry that disabled V for all
    // methods.
    std::erase_if(DisabledVariants,
                  [&](const TDisabledVariantItem& i) { return Matches(i, variant, method); });
}

bool TVXReview::IsVariantDisabled(TVXMVariant* variant, TVXMMethod* method) const {
    for (const TDisabledVariantItem& item : DisabledVariants)
        if (Matches(item, variant, method)) return true;
    return false;
}

void TVXReview::SetDisabledVariants(const TDisabledVariantItem* items) {
    // The table ends at the first item with a null variant. A null table just empties the list,
    // which is how a methodology without the callback ends up with nothing disabled.
    DisabledVariants.clear();
    for (const TDisabledVariantItem* i = items; i && i->Variant; ++i)
        DisabledVariants.push_back(*i);
}

// ---- parts ----

bool TVXReview::IsPartKindSet() {
    if (ReviewData.IsEmpty()) return false;
    const uint8_t kind = ReviewData.GetByte("Druh casti");
    // Both zero and the NaN value of a byte count as not set.
    return kind > 0 && !is_NaN(kind);
}

TVXPart* TVXReview::FindPart(uint32_t id) const {
    // Every object of a pricing asks for its part.
    if (TPricingPass* pass = TPricingPass::Of(this)) return pass->FindPart(id);
    for (uint32_t i = 0; i < Parts.Count(); ++i) {
        auto* p = dynamic_cast<TVXPart*>(Parts.GetItem(static_cast<uint16_t>(i)));
        if (p && p->Data.GetDword("Id") == id) return p;
    }
    return nullptr;
}

TVXString TVXReview::GetPartName(uint32_t id) const {
    // This value is a mark for all parts together, so it is answered before any search for a part
    // with that id.
    if (id == kAllParts) return "pro všechny části"_vx;
    if (TVXPart* p = FindPart(id)) return TVXString(p->Data.GetString("Název"_vx.c_str()));
    return "nezařazeno"_vx;
}

// ---- checks ----

bool TVXReview::IsConsistent(TVXConsistList& list) {
    if (Methodology && Methodology->Check) {
        const bool result = Methodology->Check(this, list);
        // An error in the list after the methodology's check ends the whole check here, and the
        // objects and parts are not asked.
        if (list.IsError()) return result;
    }
    if (TVXList* objects = GetObjects("Objects")) {
        for (uint32_t i = 0; i < objects->Count(); ++i)
            if (auto* o = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i))))
                o->IsConsistent(list);
    }
    for (uint32_t i = 0; i < Parts.Count(); ++i)
        Parts.GetItem(static_cast<uint16_t>(i))->IsConsistent(list);
    return false;
}

// ---- document ----

TVXString TVXReview::GetFileName() const {
    if (!FileName.IsEmpty()) return FileName;
    // The cast is needed because the record's reading methods are not const; nothing is changed
    // through it.
    auto& data = const_cast<TVXDataClassObject&>(ReviewData);
    TVXDateTime date;
    const TVXString dateText = data.IsEmpty() ? TVXString() : data.GetString("Datum vyhotovení"_vx.c_str());
    // An empty or unreadable date falls back to today, so the name always gets a year. With number
    // 15 and a date in 2021 it is "Pos_15_2021" before CorrectFileName.
    if (!date.DateFromString(dateText, dfFree)) date = TVXDateTime::Today();
    TVXString name = "Pos_";
    if (!data.IsEmpty()) name += data.GetString("Číslo odhadu"_vx.c_str());
    TVXString year;
    year.PrintF("%u", static_cast<unsigned>(date.DecodeDate().year));
    name += "_";
    name += year;
    return CorrectFileName(name);
}

TVXString TVXReview::GetExtension() const {
    return "*.pos";
}

TVXString TVXReview::GetFilter() const {
    return "Posudky a odhady programu Tamvaronix (*.pos)|*.pos|Všechny soubory (*.*)|*.*"_vx;
}

TVXString TVXReview::GetTitle() const {
    return "posudek";
}

TVXString TVXReview::GetWindowCaption() const {
    if (!FileName.IsEmpty()) return "Posudek - "_vx + TrimDir(GetFileName(), GetExeDir());
    // One counter serves all appraisals and moves on with each caption asked for: the first
    // unnamed one gets 1, and asking again gives 2, even for the same appraisal.
    static uint32_t unnamed = 1;
    TVXString caption;
    caption.PrintF("%u", static_cast<unsigned>(unnamed++));
    return "Posudek - Nepojmenovaný "_vx + caption;
}

TVXForm* TVXReview::CreateDocWindow() {
    return Methodology && Methodology->CreateReportWindow ? Methodology->CreateReportWindow(this) : nullptr;
}

// ---- lexicon ----

ILexikon* TVXReview::GetLexicon() {
    if (!Lexicon) CreateLexicon();
    return Lexicon;
}

void TVXReview::CreateLexicon() {
    // Overwrites the pointer without releasing it, so it may be called only while no lexicon is
    // held, as in the constructors and GetLexicon.
    Lexicon = CreateLexiconObject();
}

namespace {

// Any server kind first; a platform that refuses the mix is asked for the in-process or local one.
HRESULT NewLexikon(void** object) {
    HRESULT hr = CoCreateInstance(CLSID_Lexikon, nullptr, CLSCTX_ALL, IID_ILexikon, object);
    // Only this result leads to a second try; other failures are returned as they came.
    if (hr == E_INVALIDARG)
        hr = CoCreateInstance(CLSID_Lexikon, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                              IID_ILexikon, object);
    // Success with a null object is turned into a failure, so the callers need to test nothing but
    // the result.
    if (SUCCEEDED(hr) && !*object) hr = E_NOINTERFACE;
    return hr;
}

TVXString ComErrorText(HRESULT hr) {
    const char* text = nullptr;
    switch (hr) {
    case REGDB_E_CLASSNOTREG:
        text = "Třída není registrována.";
        break;
    case CO_E_DLLNOTFOUND:
        text = "Knihovnu serveru nelze nalézt.";
        break;
    case CO_E_ERRORINDLL:
        text = "Chyba v knihovně serveru.";
        break;
    case CLASS_E_CLASSNOTAVAILABLE:
        text = "Třída není v knihovně serveru k dispozici.";
        break;
    case E_NOINTERFACE:
        text = "Rozhraní není podporováno.";
        break;
    case E_OUTOFMEMORY:
        text = "Nedostatek paměti.";
        break;
    default:
        text = "Objekt serveru nelze vytvořit.";
        break;
    }
    TVXString code;
    // The code follows the text in hexadecimal; an unregistered class gives "Třída není
    // registrována. (0x80040154)".
    code.PrintF(" (0x%08X)", static_cast<uint32_t>(hr));
    return Utf8ToVX(text) + code;
}

} // namespace

// Tells the user itself when creation fails. The reference returned belongs to the caller; an
// appraisal gives it back in its destructor.
ILexikon* CreateLexiconObject() {
    void* object = nullptr;
    const HRESULT hr = NewLexikon(&object);
    if (FAILED(hr)) {
        AppMessageBox(Utf8ToVX(LEXIKON_MISSING_TEXT_UTF8), "Chyba"_vx, MB_OK | MB_ICONWARNING);
        // Told already: the exception carries no second text.
        throw EVXException(TVXString());
    }
    return static_cast<ILexikon*>(object);
}

ILexikon* CreateLexikonClient() {
    void* object = nullptr;
    const HRESULT hr = NewLexikon(&object);
    // Shows no window, unlike CreateLexiconObject: the reason and its code travel in the
    // exception, and the caller decides how to report them.
    if (FAILED(hr)) throw EVXException(ComErrorText(hr));
    return static_cast<ILexikon*>(object);
}
