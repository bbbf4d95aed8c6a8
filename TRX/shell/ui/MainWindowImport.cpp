// The import filters and the comparables database of the main window.

#include "MainWindowImport.h"

#include "CalcInfo.h"
#include "Catalogue.h"
#include "ImportFilter.h"
#include "ImportRecords.h"
#include "MainWindow.h"
#include "MarketMethodologies.h"
#include "Method.h"
#include "Object.h"
#include "Options.h"
#include "Review.h"
#include "RtfStorage.h"
#include "VXAppStatus.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXPath.h"
#include "VXStream.h"

#include <QAction>
#include <QMdiSubWindow>

#include <dlfcn.h>

#include <iterator>

namespace {

// Runs an external import filter and turns what it writes into a new open appraisal. A menu slot
// leads to FiltrClick, which loads the filter library and lets it write through a C callback into
// a memory stream. That stream is read back as one record, from which BuildImportedReview makes
// the appraisal and adds an object per list entry. Failures inside the build travel as exceptions
// up to FiltrClick, which takes down the half-made window and shows one message.
struct TSubjectRow {
    uint32_t subject;
    uint16_t external, internal;
};

// Subject 21 gives 6 externally and 106 internally, while 41 gives 53 in both modes, so the
// internal code cannot be computed as external plus 100.
constexpr TSubjectRow kSubjects[] = {
    {21, 6, 106}, {41, 53, 53},  {42, 59, 59},  {51, 61, 61},  {52, 56, 56},  {54, 62, 62},
    {55, 67, 67}, {56, 65, 65},  {75, 66, 66},  {76, 69, 69},  {79, 54, 54},  {81, 52, 52},
    {91, 1, 101}, {101, 3, 103}, {115, 4, 104}, {121, 2, 102}, {135, 5, 105}, {167, 50, 150},
};

// What the filter writes goes into a memory stream; nothing may be thrown through its C frames.
struct TImportSink {
    TMemoryStream* stream;
    bool failed = false;
};

// The failure is latched: after the first bad or refused block later ones are ignored, and the
// caller learns of it from the flag, since the callback returns nothing.
void WriteImported(void* sink, const uint8_t* bytes, uint32_t count) {
    auto* s = static_cast<TImportSink*>(sink);
    if (!s || s->failed) return;
    // A null pointer counts as a failure only when bytes were promised with it.
    if (!bytes && count) {
        s->failed = true;
        return;
    }
    try {
        s->stream->WriteBuffer(bytes, count);
    } catch (...) {
        s->failed = true;
    }
}

void ImportFailed() {
    VXMessageBox("Import se nezdařil."_vx, "Zpráva"_vx, MB_OK | MB_ICONINFORMATION);
}

// Appends a copy of every entry of the source list, each a new record of the destination list's
// own entry class. A destination that declares no such list takes nothing.
void CopyListEntries(TVXDataObject& dest, const char* destName, TVXDataObject& source,
                     const char* sourceName) {
    // The types are tested first, so a name that either side does not hold as a list ends the copy
    // quietly.
    if (source.TestData(sourceName) != dtList || dest.TestData(destName) != dtList) return;
    TVXList* from = source.GetList(sourceName);
    TVXDataClass* entryClass = dest.GetListClass(destName);
    if (!from || from->Count() == 0 || !entryClass) return;
    // The list is created only once there is something to copy, so an empty source leaves the
    // destination as it was.
    if (!dest.GetList(destName)) dest.SetList(destName, new TVXList);
    TVXList* to = dest.GetList(destName);
    if (!to) return;
    for (uint32_t i = 0; i < from->Count(); ++i) {
        // The unique_ptr frees the entry if Assign throws; release then hands it to the list.
        auto entry = std::make_unique<TVXDataClassObject>(entryClass);
        entry->Assign(dynamic_cast<TVXDataObject*>(from->GetItem(static_cast<uint16_t>(i))));
        to->Insert(entry.release());
    }
}

void CopyDoubles(TVXDataObject& dest, TVXDataObject& source, std::initializer_list<const char*> names) {
    for (const char* name : names)
        dest.SetDouble(name, source.GetDouble(name));
}

// The cost kind. The units and the four area lists have no source in the exchange record: the
// method input keeps its own empty lists.
void FillCostMethod(TVXDataObject& in, TVXDataObject& entry) {
    in.SetDouble("Jedn_cena", entry.GetDouble("Jednotkova cena"));
    CopyListEntries(in, "Podlazi", entry, "Podlazi");
    CopyListEntries(in, "OP", entry, "OP");
    // The exchange record keeps these fields flat, whereas the method input takes them under the
    // "Opotrebeni." prefix.
    in.SetByte("Opotrebeni.Opotrebeni typ", entry.GetByte("Opotrebeni typ"));
    in.SetDouble("Opotrebeni.Opotrebeni", entry.GetDouble("Opotrebeni"));
    in.SetWord("Opotrebeni.Stari", entry.GetWord("Stari"));
    in.SetWord("Opotrebeni.Rok v", entry.GetWord("Rok v"));
    in.SetWord("Opotrebeni.Dalsi zivotnost", entry.GetWord("Dalsi zivotnost"));
    in.SetWord("Opotrebeni.Celkova zivotnost", entry.GetWord("Celkova zivotnost"));
    in.SetDouble("Opotrebeni.Konstr dlouhe ziv", entry.GetDouble("Konstr dlouhe ziv"));
}

void FillIncomeMethod(TVXDataObject& in, TVXDataObject& entry) {
    // The list has a different name on each side; the numbers share theirs, so a single name
    // serves for reading and writing.
    CopyListEntries(in, "Vynosy", entry, "Seznam vynos");
    CopyDoubles(in, entry,
                {"Procento pronajmuti", "Urok", "Udrzba H", "Udrzba P", "Provoz H", "Provoz P", "Pojisteni H",
                 "Pojisteni P", "Dan H", "Ostatni H"});
}

void FillComparisonMethod(TVXDataObject& in, TVXDataObject& entry) {
    CopyListEntries(in, "Seznam", entry, "Seznam porov");
}

// Null means the kind has no section. Such an entry, say kind 6, still becomes an object, but with
// only a UID, name and description.
const char* SectionKeyOfKind(uint8_t kind) {
    switch (kind) {
    case 0:
        return "SG_OBJEKTY";
    case 1:
        return "SG_OSTATNI";
    case 2:
        return "SG_PRISLUSENSTVI";
    case 3:
        return "SG_POZEMKY";
    case 4:
        return "SG_VYNOSY";
    case 5:
        return "SG_POROVNANI";
    default:
        return nullptr;
    }
}

void AddImportedObject(TVXReview& review, TVXList& objects, TVXDataObject& entry) {
    auto* object = new TVXObject;
    object->Review = &review;
    // The appraisal's own counter supplies the UID and is advanced at once: with 7 stored, this
    // object gets 7 and the next one 8.
    const uint32_t uid = review.ReviewData.GetDword("Object UID");
    object->Data.SetDword("UID", uid);
    review.ReviewData.SetDword("Object UID", uid + 1);
    // The object joins the list before anything below can throw, so a failed import frees it
    // together with the appraisal.
    objects.Insert(object);

    const uint8_t kind = entry.GetByte("Typ");
    if (const char* key = SectionKeyOfKind(kind)) {
        TVXMSection* section = review.Methodology ? review.Methodology->FindSection(key) : nullptr;
        if (!section) throw EVXException(TVXString("Metodika nemá sekci ") + key + ".");
        object->SetSection(section);
        // Methods are looked up only after the section is set. Kinds 1 to 3 get their section but
        // no input and no calculation.
        TVXMethod* method = object->MethodCount() ? object->GetMethod(0) : nullptr;
        if (method && (kind == 0 || kind == 4 || kind == 5)) {
            if (kind == 0) FillCostMethod(method->Input, entry);
            if (kind == 4) FillIncomeMethod(method->Input, entry);
            if (kind == 5) FillComparisonMethod(method->Input, entry);
            CalcInfo info; // the price is not used here
            // An exception from the calculation is not caught here and so ends the whole import.
            method->Calculate(&info);
        }
    }
    object->Data.SetString("Name", entry.GetString("Name"));
    TWPRtfStorage* from = entry.GetRichText("Description");
    // The text is copied into the object's own storage; the record keeps its own.
    TWPRtfStorage*& to = object->Data.GetRichText("Description");
    if (from && to) to->SetRtfText(from->RtfText());
}

} // namespace

uint16_t PropertyTypeFromSubject(uint32_t subject, bool internal) {
    for (const TSubjectRow& row : kSubjects)
        if (row.subject == subject) return internal ? row.internal : row.external;
    // An unlisted subject, zero included, falls back to 100 internally and 0 externally.
    return internal ? 100 : 0;
}

std::unique_ptr<TVXReview> BuildImportedReview(TVXDataObject* record) {
    if (!record) throw EVXException("Importovaná data chybí."_vx);
    auto review = std::make_unique<TVXReview>(GetMethodologyMarvelna());
    // The whole record is copied first, so that the derived values set below are not overwritten
    // by it.
    review->ReviewData.Assign(record);
    review->ReviewData.SetWord(
        "Typ nemovitosti", PropertyTypeFromSubject(record->GetDword("Predmet oceneni"), IsInternalMode()));
    review->ReviewData.SetByte("Multi LV", record->GetByte("Druh casti"));
    TVXList* objects = review->GetObjects("Objects");
    TVXList* entries = record->TestData("Objects") == dtList ? record->GetList("Objects") : nullptr;
    // A record without entries gives an appraisal without imported objects; the target list is
    // required only when there is something to put in it.
    if (entries && entries->Count()) {
        if (!objects) throw EVXException("Odhad nemá seznam objektů."_vx);
        for (uint32_t i = 0; i < entries->Count(); ++i) {
            auto* entry = dynamic_cast<TVXDataObject*>(entries->GetItem(static_cast<uint16_t>(i)));
            if (!entry) throw EVXException("Chybný záznam objektu v importovaných datech."_vx);
            AddImportedObject(*review, *objects, *entry);
        }
    }
    return review;
}

void TFMainWindow::FiltrClick(int slot) {
    if (slot < 0 || slot >= kFilterSlots || !FilterMenuItems[slot]) return;
    const TVXString path = FilterPaths[slot];
    // Only the absolute path the machine's configuration names is loaded, never one looked up
    // through the library search order.
    if (path.IsEmpty() || path.c_str()[0] != '/') return;
    // RTLD_NOW makes unresolved symbols fail here instead of during the import, and RTLD_LOCAL
    // keeps the filter's symbols from serving libraries loaded later.
    void* library = ::dlopen(NativePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    auto importSS = reinterpret_cast<TImportSSFunc>(::dlsym(library, kImportSSExport));
    if (!importSS) {
        ::dlclose(library);
        return;
    }
    // The filter stays loaded from here on.
    auto stream = std::make_unique<TMemoryStream>();
    TImportSink sink{stream.get()};
    // Either side can report failure: the filter by a nonzero result, the sink by its flag.
    if (importSS(&WriteImported, &sink) != 0 || sink.failed) {
        ImportFailed();
        return;
    }
    std::unique_ptr<TVXReview> review;
    try {
        std::unique_ptr<TVXDataClassObject> record;
        // Writing left the position at the end, so it must go back before reading.
        stream->SetPosition(0);
        record.reset(ReadImportStream(stream.get()));
        stream.reset();
        review = BuildImportedReview(record.get());
        review->Window = review->CreateDocWindow();
        if (!review->Window) throw EVXException("Okno odhadu nelze vytvořit."_vx);
    } catch (const std::exception&) {
        // What was built is freed with the appraisal; its window, if any, goes with it.
        if (review && review->Window) {
            QWidget* window = review->Window->FormWidget();
            review->Window = nullptr;
            // The frame is read while the window still exists. The window is deleted first,
            // because a Qt parent deletes its children and the reverse order would free it twice.
            QWidget* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
            delete window;
            delete frame;
        }
        ImportFailed();
        return;
    }
    // Ownership leaves this function here, after the last step that the handler above covers.
    ShowNewDocument(review.release());
}
