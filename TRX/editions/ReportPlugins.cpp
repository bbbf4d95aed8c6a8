/*
 * Supplies the report generator with the conditions, functions and loops that templates call by
 * name. RegisterReportFunctions hands them over in a table; when called, they find the appraisal,
 * object, method and section on the data stack through the Stack helpers. A function returns
 * either a record the appraisal already owns or a newly calculated one, which KeepForReportRun
 * owns until ReleaseReportRunRecords. Several calculations are reached through hooks that
 * InstallReportPlugins must fill first, otherwise their functions return null. The shared state
 * selection decides which bundle of objects the functions without a fixed state read.
 */
#include "ReportPlugins.h"

#include "Adjustments.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "Income.h"
#include "KorekceCeny.h"
#include "LesniPorosty.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "PorostyCalc.h"
#include "Review.h"
#include "ReviewVyhlaska.h"
#include "RtfStorage.h"
#include "Structures.h"
#include "TemplateRecords.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXReporter.h"
#include "VyhlaskaCode.h"
#include "Wear.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

// One selection serves all callbacks, and a change made through the reference lasts until
// ResetReportStateSelection. The starting values here and those of the reset have to stay equal,
// or the first report would differ from later ones.
TReportStateSelection& ReportStateSelection() {
    static TReportStateSelection selection{"Objects", Utf8ToVX("Přehled jednotek")};
    return selection;
}

void ResetReportStateSelection() {
    ReportStateSelection().CurrentObjectsBundle = "Objects";
    ReportStateSelection().CurrentUnitsOverview = Utf8ToVX("Přehled jednotek");
}

namespace {

// The list owns its records. When the vector grows only the owning pointers move, so record
// addresses already given to a template stay valid.
std::vector<std::unique_ptr<TVXDataClassObject>>& RunRecords() {
    static std::vector<std::unique_ptr<TVXDataClassObject>> records;
    return records;
}

// For values stored as pointers, such as records, lists and texts: the place is the address of the
// pointer. Numbers lie in the place itself and are read without this helper.
template <typename T> T* Ref(void* place) {
    return place ? *static_cast<T**>(place) : nullptr;
}

// For callers that know the kind they want and cast the result to it. The conditions below call
// FindData themselves with type 0 and go by the type it writes back.
void* Find(TDataStack* stack, const char* name, uint8_t type) {
    if (!stack) return nullptr;
    uint8_t t = type;
    return stack->FindData(name, t);
}

// The value stays untouched when the name is missing, so the result has to be tested; it tells a
// missing number from a stored 0.
bool StackDword(TDataStack* stack, const char* name, uint32_t& value) {
    auto* v = static_cast<uint32_t*>(Find(stack, name, dtDword));
    if (!v) return false;
    value = *v;
    return true;
}

bool GridIs(TVXObject* object, const char* gridKey) {
    return object && object->Section && object->Section->GridKey && gridKey &&
           std::strcmp(object->Section->GridKey, gridKey) == 0;
}

// Takes the first object in list order whether it is marked as used or not; a caller that needs
// the mark tests it afterwards.
TVXObject* FirstOfSection(TVXReview* review, const char* bundle, const char* gridKey) {
    TVXList* objects = review ? review->GetObjects(bundle) : nullptr;
    for (uint32_t i = 0; objects && i < objects->Count(); ++i) {
        auto* object = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        if (GridIs(object, gridKey)) return object;
    }
    return nullptr;
}

// The text belongs to the selection, so the pointer is for use at once and not to be kept across a
// change of the state.
const char* CurrentBundle() {
    return ReportStateSelection().CurrentObjectsBundle.c_str();
}

// ---- conditions ----

bool IsExpressionIf(const char* argument, TDataStack* stack, const char*) {
    uint8_t type = 0;
    void* place = stack && argument ? stack->FindData(argument, type) : nullptr;
    // The type is checked before the cast, so a value of another kind counts as no expression and
    // gives false.
    const TVXExpression* e = type == dtExpression ? Ref<TVXExpression>(place) : nullptr;
    return e && e->IsTrueExpression();
}

bool IsNanIf(const char* argument, TDataStack* stack, const char*) {
    uint8_t type = 0;
    void* v = stack && argument ? stack->FindData(argument, type) : nullptr;
    if (!v) return false;
    // Tests for the value that stands for "not set" in each type: the highest for unsigned
    // numbers, the lowest for signed ones and NaN for doubles. A Byte of 255 gives true and one of
    // 254 false. A missing name or a type not listed gives false, whereas NotIf answers true for
    // both.
    switch (type) {
    case dtByte:
        return *static_cast<uint8_t*>(v) == 255;
    case dtWord:
        return *static_cast<uint16_t*>(v) == 65535;
    case dtDword:
        return *static_cast<uint32_t*>(v) == 4294967295u;
    case dtInt8:
        return *static_cast<int8_t*>(v) == -128;
    case dtInt16:
        return *static_cast<int16_t*>(v) == -32768;
    case dtInt32:
        return *static_cast<int32_t*>(v) == INT32_MIN;
    case dtDouble:
        return std::isnan(*static_cast<double*>(v));
    case dtExpression: {
        const TVXExpression* e = Ref<TVXExpression>(v);
        // The expression is evaluated at the time of the question, and a null one gives false.
        return e && std::isnan(e->Evaluate());
    }
    default:
        return false;
    }
}

bool NotIf(const char* argument, TDataStack* stack, const char*) {
    uint8_t type = 0;
    void* v = stack && argument ? stack->FindData(argument, type) : nullptr;
    // A name that is not on the stack counts as empty, so a template can use this condition to ask
    // whether a value is there.
    if (!v) return true;
    // Doubles count as zero when they would show as zero with 4 decimals: 0.00004 gives true and
    // 0.0001 false. NaN counts as zero too.
    auto small = [](double d) { return std::isnan(d) || std::fabs(d) < 0.00005; };
    switch (type) {
    // Types of the same width share a case, since zero has the same bits with and without a sign.
    case dtBool:
    case dtByte:
    case dtInt8:
        return *static_cast<uint8_t*>(v) == 0;
    case dtWord:
    case dtInt16:
        return *static_cast<uint16_t*>(v) == 0;
    case dtDword:
    case dtInt32:
        return *static_cast<uint32_t*>(v) == 0;
    case dtDouble:
        return small(*static_cast<double*>(v));
    case dtExpression: {
        const TVXExpression* e = Ref<TVXExpression>(v);
        return !e || small(e->Evaluate());
    }
    case dtString: {
        const TVXString* s = Ref<TVXString>(v);
        return !s || s->IsEmpty();
    }
    case dtRichString:
    case dtRichText: {
        const TWPRtfStorage* r = Ref<TWPRtfStorage>(v);
        return !r || r->IsEmpty();
    }
    case dtList: {
        const TVXList* l = Ref<TVXList>(v);
        return !l || l->Count() == 0;
    }
    default:
        // A value of a type not listed above, such as a record, gives true even when it is
        // present.
        return true;
    }
}

// A used first valued object of the section with a method, in the current bundle.
bool PresentIn(TDataStack* stack, const char* gridKey) {
    TVXObject* object = FirstOfSection(StackReview(stack), CurrentBundle(), gridKey);
    // Only the first object of the section is asked; when it is unused or has no method, the later
    // ones are not tried.
    return object && object->Data.GetBool("Is used") && object->MethodCount() > 0 && object->GetMethod(0);
}

bool IsPozemekPresentIf(const char*, TDataStack* stack, const char*) {
    TVXReview* review = StackReview(stack);
    if (!review) return false;
    const uint16_t code = review->ReviewData.GetWord("Typ nemovitosti");
    // The property kinds 31 and 1031 answer false before the objects are looked at, even when the
    // appraisal holds a land object.
    return code != 31 && code != 1031 && PresentIn(stack, "SG_POZEMKY");
}

bool IsPorovPresentIf(const char*, TDataStack* stack, const char*) {
    return PresentIn(stack, "SG_POROVNANI");
}

bool IsVynosPresentIf(const char*, TDataStack* stack, const char*) {
    return PresentIn(stack, "SG_VYNOSY");
}

bool IsVecnaPresentIf(const char*, TDataStack* stack, const char*) {
    // Unlike the three conditions above, this one does not ask for the "Is used" mark; a first
    // object with a method is enough.
    return FindFirstSectionMethod(CurrentBundle(), "SG_OBJEKTY", stack) != nullptr;
}

bool IsAnyJednotkaIf(const char*, TDataStack* stack, const char*) {
    // The lists are looked up by name on the stack, not in the appraisal, so a record that holds
    // them has to be there. A missing list counts as an empty one.
    for (const char* name : {"Byty", "Nebyty", "Garaze"}) {
        const TVXList* list = StackList(stack, name);
        if (list && list->Count() > 0) return true;
    }
    return false;
}

// The same six keys stand in LandSection of the report loops. Both lists have to change together,
// or this condition and the SECTIONPUDA loop would disagree about a section.
bool IsLandGrid(const char* grid) {
    if (!grid) return false;
    for (const char* key :
         {"SG_ORNA_PUDA", "SG_TRAVNI_POROST", "SG_VINICE", "SG_CHMELNICE", "SG_SADY", "SG_LESY"})
        if (std::strcmp(grid, key) == 0) return true;
    return false;
}

bool IsPudaSectionIf(const char*, TDataStack* stack, const char*) {
    TVXMSection* section = StackSection(stack);
    return section && IsLandGrid(section->GridKey);
}

// ---- functions ----

TVXDataObject* ResetPluginsFce(TDataStack*) {
    // The template calls this for its effect alone, so there is no record to return.
    ResetReportStateSelection();
    return nullptr;
}

TVXDataObject* PrepareDataFce(TDataStack* stack) {
    TVXMethod* method = StackMethod(stack);
    if (!method) return nullptr;
    CalcInfo info;
    (void)method->Calculate(&info);
    // The result record belongs to the method, so it is returned without being kept for the run;
    // keeping it would delete part of the method.
    return &method->Result;
}

// The current object's decree and method input, for the adjustment functions.
struct TCurrent {
    TVXMethod* method = nullptr;
    // Holds a real decree only after Current has returned true.
    VyhlaskaCode decree = VYHLASKA_NOT_SET;
};

// Fails unless both the object and the method are on the stack. The method may already be set when
// it fails, so callers must read `c` only after a true result.
bool Current(TDataStack* stack, TCurrent& c) {
    TVXObject* object = StackObject(stack);
    c.method = StackMethod(stack);
    if (!object || !c.method) return false;
    c.decree = GetReviewVyhlaska(object->Review);
    return true;
}

// Passes ownership from the unique pointer to the run's list and returns a borrowed pointer. A
// null record passes through as null.
TVXDataObject* Keep(std::unique_ptr<TVXDataClassObject> record) {
    return KeepForReportRun(record.release());
}

// The pattern of the adjustment functions that follow: check the stack, build a new record from
// the method's input and, where the calculation depends on it, the decree, then keep the record
// for the run.
TVXDataObject* PamatkaFce(TDataStack* stack) {
    TCurrent c;
    return Current(stack, c) ? Keep(PamatkaReportData(&c.method->Input, c.decree)) : nullptr;
}

TVXDataObject* VPodilFce(TDataStack* stack) {
    TCurrent c;
    return Current(stack, c) ? Keep(VPodilReportData(&c.method->Input)) : nullptr;
}

TVXDataObject* RadonFce(TDataStack* stack) {
    TCurrent c;
    return Current(stack, c) ? Keep(RadonReportData(&c.method->Input, c.decree)) : nullptr;
}

TVXDataObject* Opotrebeni1Fce(TDataStack* stack) {
    TCurrent c;
    return Current(stack, c) ? Keep(OpotrebeniReportData(&c.method->Input, c.decree)) : nullptr;
}

TVXDataObject* Opotrebeni2Fce(TDataStack* stack) {
    TVXMethod* method = StackMethod(stack);
    // This is a record inside the method's own input, not a new one, so it must not go through
    // Keep, which would delete it with the run's records.
    return method && StackObject(stack) ? method->Input.GetDataObject("Opotrebeni") : nullptr;
}

TVXDataObject* VynosAdminFce(TDataStack* stack) {
    TCurrent c;
    auto prepare = ReportPluginHooks().PrepareVynosAdminReportData;
    // The hook returns a plain pointer whose ownership passes to the caller, so it goes straight
    // into the run's list.
    return prepare && Current(stack, c) ? KeepForReportRun(prepare(&c.method->Input, c.decree)) : nullptr;
}

TVXDataObject* NedostavbaFce(TDataStack* stack) {
    TCurrent c;
    return Current(stack, c) ? Keep(NedostavbaReportData(&c.method->Input)) : nullptr;
}

TVXDataObject* TrhKorekceFce(TDataStack* stack) {
    TCurrent c;
    auto korekce = ReportPluginHooks().GetKorekce;
    // The record is returned as the hook gives it and is not added to the run's list, so it is not
    // deleted with the run.
    return korekce && Current(stack, c) ? korekce(&c.method->Input) : nullptr;
}

// The entry at "INDEX" of the method's input list; null for a position past the list's end.
TVXDataObject* IndexedEntry(TDataStack* stack, const char* list, TCurrent& c) {
    // The name INDEX is answered by a loop around the call and counts from 0, so it is used as the
    // position unchanged. `c` is filled along the way, and callers take the decree from it once an
    // entry has been found.
    uint32_t index = 0;
    if (!Current(stack, c) || !StackDword(stack, "INDEX", index)) return nullptr;
    TVXList* entries = c.method->Input.GetList(list);
    // The position is narrowed to 16 bits below, so larger values are refused first; 65536 would
    // otherwise read entry 0.
    if (!entries || index > 0xFFFF || index >= entries->Count()) return nullptr;
    return dynamic_cast<TVXDataObject*>(entries->GetItem(static_cast<uint16_t>(index)));
}

TVXDataObject* HrbitovItemFce(TDataStack* stack) {
    TCurrent c;
    TVXDataObject* entry = IndexedEntry(stack, "H konstrukce", c);
    return entry ? Keep(HrbitovReportData(entry)) : nullptr;
}

TVXDataObject* GrowthItem(TDataStack* stack, const char* list, TGrowthCalc calc) {
    TCurrent c;
    // A hook that is not installed ends the function before the stack is read.
    TVXDataObject* entry = calc ? IndexedEntry(stack, list, c) : nullptr;
    return entry ? KeepForReportRun(calc(entry, c.decree)) : nullptr;
}

// The five growth functions differ only in the list and the hook. The hook is read at each call,
// so one installed after the registration is still used.
TVXDataObject* ChmeliceItemFce(TDataStack* s) {
    return GrowthItem(s, "Chmelnice", ReportPluginHooks().CalcChmelnice);
}
TVXDataObject* ViniceItemFce(TDataStack* s) {
    return GrowthItem(s, "Vinice", ReportPluginHooks().CalcVinice);
}
TVXDataObject* OkrasneItemFce(TDataStack* s) {
    return GrowthItem(s, "Okrasne", ReportPluginHooks().CalcOkrasne);
}
TVXDataObject* LesniItemFce(TDataStack* s) {
    return GrowthItem(s, "Lesni", ReportPluginHooks().CalcLesni);
}
TVXDataObject* MaleLesniItemFce(TDataStack* s) {
    return GrowthItem(s, "Male lesni", ReportPluginHooks().CalcMaleLesni);
}

TVXDataObject* FruitItem(TDataStack* stack, const char* list, bool extended) {
    TCurrent c;
    TVXDataObject* entry = IndexedEntry(stack, list, c);
    // The class is looked up by name on each call, and without it there is no record to fill, so
    // the function returns null.
    TVXDataClass* cls = TVXDataClass::FindDataClass("DC_OVOCNE_V");
    if (!entry || !cls) return nullptr;
    const TReportPluginHooks& h = ReportPluginHooks();
    // The extended list has its own calculation whatever the decree. For the plain list the decree
    // chooses between the calculation from 5 on and the older one.
    TFruitCalc calc = extended                       ? h.CalcOvocneExt
                      : VyhlaskaAtLeast(c.decree, 5) ? h.CalcOvocne5
                                                     : h.CalcOvocne;
    if (!calc) return nullptr;
    auto* record = new TVXDataClassObject(cls);
    // The record is handed to the run's list before it is filled, so it has an owner even if the
    // calculation throws.
    KeepForReportRun(record);
    calc(entry, c.decree, record);
    return record;
}

TVXDataObject* OvocneItemFce(TDataStack* s) {
    return FruitItem(s, "Ovocne", false);
}
TVXDataObject* OvocneExtItemFce(TDataStack* s) {
    return FruitItem(s, "Ovocne2", true);
}

// The stack item only refers to the record, so the record must live as long as the item does.
// Nothing here takes the item off again.
void Push(TDataStack* stack, TVXDataObject* record) {
    auto* item = new TDataStackItem;
    item->Typ = DSI_DATA;
    item->DataObject = record;
    stack->Insert(item);
}

TVXDataObject* PrepareMultiItemFce(TDataStack* stack) {
    TVXMethod* method = StackMethod(stack);
    uint32_t position = 0;
    // "multiidx" counts from 1, so position 3 reads entry 2. Zero is refused because subtracting 1
    // from it would wrap around to 4294967295.
    if (!method || !StackDword(stack, "multiidx", position) || position == 0) return nullptr;
    TVXList* list = method->Input.GetList("Seznam");
    if (!list || position - 1 >= list->Count() || position - 1 > 0xFFFF) return nullptr;
    auto* entry = dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(position - 1)));
    auto* object = entry ? dynamic_cast<TVXObject*>(entry->GetBasic("Object")) : nullptr;
    if (!object) return nullptr;
    auto* record = new TVXDataClassObject(DC_OBJ_TMP());
    KeepForReportRun(record);
    // The record carries "Object" and "Method", the names StackObject and StackMethod look for, so
    // that the template can work on the nested object instead of the outer one.
    record->SetBasic("Object", object);
    TVXMethod* first = object->MethodCount() > 0 ? object->GetMethod(0) : nullptr;
    record->SetBasic("Method", first);
    // An object without a method still gives its record, with a null "Method", but nothing is
    // calculated or pushed.
    if (!first) return record;
    TVXMVariant* variant = first->Variant;
    // The calculation writes into a record of its own, which leaves the method's stored Result
    // untouched. Without a variant or its Compute the record is still made and stays unfilled.
    auto* result = new TVXDataClassObject(variant ? variant->ResultClass : nullptr);
    KeepForReportRun(result);
    if (variant && variant->Compute) {
        CalcInfo info;
        (void)variant->Compute(first, &info, result);
    }
    // Puts the fields of the object, its input and the new result within the template's reach. All
    // three outlast this call: the first two belong to the valued object and the result is kept
    // for the run.
    Push(stack, &object->Data);
    Push(stack, &first->Input);
    Push(stack, result);
    return record;
}

// The test for null is needed here and in the two helpers below, because taking the address of a
// member through a null pointer is undefined and could give an address that looks valid.
TVXDataObject* ObjectRecord(TVXObject* o) {
    return o ? &o->Data : nullptr;
}
TVXDataObject* InputOf(TVXMethod* m) {
    return m ? &m->Input : nullptr;
}
TVXDataObject* ResultOf(TVXMethod* m) {
    return m ? &m->Result : nullptr;
}

TVXDataObject* VecnaObjectDataFce(TDataStack* s) {
    return ObjectRecord(FindFirstSectionObject(CurrentBundle(), "SG_OBJEKTY", s));
}
TVXDataObject* VecnaObjectDataFFce(TDataStack* s) {
    return ObjectRecord(FindFirstSectionObject("ObjectsF", "SG_OBJEKTY", s));
}
TVXDataObject* FirstPozemekDataFce(TDataStack* s) {
    return InputOf(FindFirstSectionMethod(CurrentBundle(), "SG_POZEMKY", s));
}
TVXDataObject* FirstPozemekOutputFce(TDataStack* s) {
    TVXMethod* m = FindFirstSectionMethod(CurrentBundle(), "SG_POZEMKY", s);
    // A result without a data class has no fields to read, so null is returned instead. The other
    // output functions return the result record without this test.
    return m && m->Result.GetDataClass() ? &m->Result : nullptr;
}
TVXDataObject* FirstPorovDataFce(TDataStack* s) {
    return InputOf(FindFirstSectionMethod(CurrentBundle(), "SG_POROVNANI", s));
}
TVXDataObject* FirstPorovOutputFce(TDataStack* s) {
    return ResultOf(FindFirstSectionMethod(CurrentBundle(), "SG_POROVNANI", s));
}
TVXDataObject* FirstVecnaDataFce(TDataStack* s) {
    return InputOf(FindFirstSectionMethod(CurrentBundle(), "SG_OBJEKTY", s));
}
// Reads "Objects" whatever state is selected, as its counterpart for "ObjectsF" reads the future
// objects. The function without the extra letter follows the selection, so a template can compare
// both states in one run.
TVXDataObject* FirstVecnaDataPFce(TDataStack* s) {
    return InputOf(FindFirstSectionMethod("Objects", "SG_OBJEKTY", s));
}
TVXDataObject* FirstVecnaDataFFce(TDataStack* s) {
    return InputOf(FindFirstSectionMethod("ObjectsF", "SG_OBJEKTY", s));
}
TVXDataObject* FirstVecnaOutputFce(TDataStack* s) {
    return ResultOf(FindFirstSectionMethod(CurrentBundle(), "SG_OBJEKTY", s));
}
TVXDataObject* FirstVecnaOutputPFce(TDataStack* s) {
    return ResultOf(FindFirstSectionMethod("Objects", "SG_OBJEKTY", s));
}
TVXDataObject* FirstVecnaOutputFFce(TDataStack* s) {
    return ResultOf(FindFirstSectionMethod("ObjectsF", "SG_OBJEKTY", s));
}
TVXDataObject* FirstVynosDataFce(TDataStack* s) {
    return InputOf(FindFirstSectionMethod(CurrentBundle(), "SG_VYNOSY", s));
}
TVXDataObject* FirstVynosOutputFce(TDataStack* s) {
    return ResultOf(FindFirstSectionMethod(CurrentBundle(), "SG_VYNOSY", s));
}

TVXDataObject* COJSupervizeFce(TDataStack* stack) {
    // The record is one already on the stack, so nothing is built or kept.
    return StackRecord(stack, "Supervize");
}

// Tells the registration which signature the untyped pointer of a row had, so the kind has to
// match the callback.
enum TKind : uint8_t { kIf, kFunc, kFor };

struct TRow {
    TKind kind;
    const char* name;
    void* fce;
};

// Lets callbacks of three signatures share one table column. Converting a function pointer to
// void* relies on the platform supporting it, and the pointer must be cast back to its own type
// before a call.
template <typename F> void* P(F f) {
    return reinterpret_cast<void*>(f);
}

} // namespace

TVXReview* StackReview(TDataStack* stack) {
    // The appraisal lies on the stack as an untyped pointer, so the cast cannot check the class;
    // whoever puts "Posudek" there has to store a TVXReview pointer.
    return static_cast<TVXReview*>(Ref<void>(Find(stack, "Posudek", dtPointer)));
}

TVXObject* StackObject(TDataStack* stack) {
    // The stack holds the common base class here, so a value of another class is detected and
    // gives null.
    return dynamic_cast<TVXObject*>(Ref<TVXBasic>(Find(stack, "Object", dtBasic)));
}

TVXMethod* StackMethod(TDataStack* stack) {
    return dynamic_cast<TVXMethod*>(Ref<TVXBasic>(Find(stack, "Method", dtBasic)));
}

TVXMSection* StackSection(TDataStack* stack) {
    // The name is answered by the section loops, which store the section as an untyped pointer;
    // like the appraisal it is cast without a check.
    return static_cast<TVXMSection*>(Ref<void>(Find(stack, "Section", dtPointer)));
}

TVXDataObject* StackRecord(TDataStack* stack, const char* name) {
    return Ref<TVXDataObject>(Find(stack, name, dtDataObject));
}

TVXList* StackList(TDataStack* stack, const char* name) {
    return Ref<TVXList>(Find(stack, name, dtList));
}

// As with StackDword, the value keeps what the caller put there when the name is missing.
bool StackDouble(TDataStack* stack, const char* name, double& value) {
    auto* v = static_cast<double*>(Find(stack, name, dtDouble));
    if (!v) return false;
    value = *v;
    return true;
}

TVXMethod* FindFirstSectionMethod(const char* bundle, const char* gridKey, TDataStack* stack) {
    TVXObject* object = FindFirstSectionObject(bundle, gridKey, stack);
    // Only the first object of the section and its first method are considered. When that object
    // has no method the answer is null, even if a later object has one.
    return object && object->MethodCount() > 0 ? object->GetMethod(0) : nullptr;
}

TVXObject* FindFirstSectionObject(const char* bundle, const char* gridKey, TDataStack* stack) {
    return FirstOfSection(StackReview(stack), bundle, gridKey);
}

// Takes ownership, so a record must not be passed twice or belong to anything else. The returned
// pointer is valid until ReleaseReportRunRecords; null is returned but not stored.
TVXDataObject* KeepForReportRun(TVXDataClassObject* record) {
    if (record) RunRecords().emplace_back(record);
    return record;
}

void ReleaseReportRunRecords() {
    // Deletes the kept records, and with them every pointer the functions returned to one,
    // including results pushed on a stack. It must run only when the report no longer reads them.
    RunRecords().clear();
}

uint32_t ReportRunRecordCount() {
    return static_cast<uint32_t>(RunRecords().size());
}

// The functions test a hook before calling it, so one left empty makes them return null.
TReportPluginHooks& ReportPluginHooks() {
    static TReportPluginHooks hooks;
    return hooks;
}

void InstallReportPlugins() {
    TReportPluginHooks& h = ReportPluginHooks();
    // The five growth calculations create a record and pass its ownership to the caller, which is
    // why GrowthItem keeps what it gets.
    h.CalcChmelnice = [](TVXDataObject* entry, uint8_t decree) { return CalcChmelnice(entry, decree); };
    h.CalcVinice = [](TVXDataObject* entry, uint8_t decree) { return CalcVinice(entry, decree); };
    h.CalcOkrasne = [](TVXDataObject* entry, uint8_t decree) { return CalcOkrasne(entry, decree); };
    h.CalcLesni = [](TVXDataObject* entry, uint8_t decree) { return CalcLesni(entry, decree); };
    h.CalcMaleLesni = [](TVXDataObject* entry, uint8_t decree) { return CalcMaleLesni(entry, decree); };
    // The fruit calculations work the other way round: they write into the record FruitItem has
    // made, and their return value is dropped.
    h.CalcOvocne = [](TVXDataObject* entry, uint8_t decree, TVXDataClassObject* result) {
        (void)CalcOvocne(entry, decree, result);
    };
    h.CalcOvocne5 = [](TVXDataObject* entry, uint8_t decree, TVXDataClassObject* result) {
        (void)CalcOvocne5(entry, decree, result);
    };
    h.CalcOvocneExt = [](TVXDataObject* entry, uint8_t decree, TVXDataClassObject* result) {
        (void)CalcOvocneExt(entry, decree, result);
    };
    h.GetKorekce = &GetKorekce;
    h.PrepareVynosAdminReportData = [](TVXDataObject* input, uint8_t decree) {
        // The unique pointer has to let go here, since the hook returns a plain pointer and the
        // record would otherwise be deleted before the caller sees it.
        return PrepareVynosAdminReportData(input, decree).release();
    };
}

void RegisterReportFunctions(TVXReporter* reporter) {
    if (!reporter) return;
    // The program's order: the generator answers a name by its first registration.
    const TRow rows[] = {{kIf, "IsExpression", P(&IsExpressionIf)},
                         {kIf, "IsNAN", P(&IsNanIf)},
                         {kIf, "not", P(&NotIf)},
                         {kFunc, "ResetPlugins", P(&ResetPluginsFce)},
                         {kFunc, "PrepareData", P(&PrepareDataFce)},
                         {kFunc, "InitTemplate", P(&InitTemplateFce)},
                         {kFunc, "InitTemplateBUZ", P(&InitTemplateBUZFce)},
                         {kFunc, "PamatkaFce", P(&PamatkaFce)},
                         {kFunc, "VPodilFce", P(&VPodilFce)},
                         {kFunc, "RadonFce", P(&RadonFce)},
                         {kFunc, "OpotrebeniFce1", P(&Opotrebeni1Fce)},
                         {kFunc, "OpotrebeniFce2", P(&Opotrebeni2Fce)},
                         {kFunc, "VynosAdminFce", P(&VynosAdminFce)},
                         {kFunc, "NedostavbaFce", P(&NedostavbaFce)},
                         {kFunc, "TrhKorekceFce", P(&TrhKorekceFce)},
                         {kIf, "IsPozemekPresent", P(&IsPozemekPresentIf)},
                         {kIf, "IsPorovPresent", P(&IsPorovPresentIf)},
                         {kIf, "IsVynosPresent", P(&IsVynosPresentIf)},
                         {kIf, "IsVecnaPresent", P(&IsVecnaPresentIf)},
                         {kIf, "IsAnyJednotka", P(&IsAnyJednotkaIf)},
                         {kIf, "IsPudaSection", P(&IsPudaSectionIf)},
                         {kFunc, "VecnaObjectData", P(&VecnaObjectDataFce)},
                         {kFunc, "VecnaObjectDataF", P(&VecnaObjectDataFFce)},
                         {kFunc, "FirstPozemekData", P(&FirstPozemekDataFce)},
                         {kFunc, "FirstPozemekOutput", P(&FirstPozemekOutputFce)},
                         {kFunc, "FirstPorovData", P(&FirstPorovDataFce)},
                         {kFunc, "FirstPorovOutput", P(&FirstPorovOutputFce)},
                         {kFunc, "FirstVecnaData", P(&FirstVecnaDataFce)},
                         {kFunc, "FirstVecnaDataP", P(&FirstVecnaDataPFce)},
                         {kFunc, "FirstVecnaDataF", P(&FirstVecnaDataFFce)},
                         {kFunc, "FirstVecnaOutput", P(&FirstVecnaOutputFce)},
                         {kFunc, "FirstVecnaOutputP", P(&FirstVecnaOutputPFce)},
                         {kFunc, "FirstVecnaOutputF", P(&FirstVecnaOutputFFce)},
                         {kFunc, "FirstVynosData", P(&FirstVynosDataFce)},
                         {kFunc, "FirstVynosOutput", P(&FirstVynosOutputFce)},
                         {kFunc, "PrepareKonstrukceBUZ", P(&PrepareKonstrukceBUZFce)},
                         {kFunc, "PrepareTableVecnaBUZ", P(&PrepareTableVecnaBUZFce)},
                         {kFunc, "PrepareDataVHO", P(&PrepareDataVHOFce)},
                         {kFunc, "PrepareDataReport", P(&PrepareDataReportFce)},
                         {kFunc, "PrepareJOC", P(&PrepareJOCFce)},
                         {kFunc, "PrepareJOCP", P(&PrepareJOCPFce)},
                         {kFunc, "PrepareJOCF", P(&PrepareJOCFFce)},
                         {kFunc, "Prehled jednotek", P(&PrehledJednotekFce)},
                         {kFunc, "Prehled jednotek Future", P(&PrehledJednotekFutureFce)},
                         {kFunc, "PJVynos", P(&PJVynosFce)},
                         {kFunc, "PrepareKoeficienty", P(&PrepareKoeficientyFce)},
                         {kFunc, "HrbitovItemFce", P(&HrbitovItemFce)},
                         {kFunc, "ChmelniceItemFce", P(&ChmeliceItemFce)},
                         {kFunc, "OvocneItemFce", P(&OvocneItemFce)},
                         {kFunc, "OvocneExtItemFce", P(&OvocneExtItemFce)},
                         {kFunc, "ViniceItemFce", P(&ViniceItemFce)},
                         {kFunc, "OkrasneItemFce", P(&OkrasneItemFce)},
                         {kFunc, "LesniItemFce", P(&LesniItemFce)},
                         {kFunc, "MaleLesniItemFce", P(&MaleLesniItemFce)},
                         {kFunc, "PrepareMultiItemFce", P(&PrepareMultiItemFce)},
                         {kFunc, "TitulniStranaFce", P(&TitulniStranaFce)},
                         {kFunc, "RekapitulaceInit", P(&RekapitulaceInitFce)},
                         {kFunc, "RekapitulaceSetCM", P(&RekapitulaceSetCMFce)},
                         {kFunc, "RekapitulaceSetCMN", P(&RekapitulaceSetCMNFce)},
                         {kFunc, "RekapitulaceSetCO", P(&RekapitulaceSetCOFce)},
                         {kFunc, "RekapitulaceSetCON", P(&RekapitulaceSetCONFce)},
                         {kFunc, "RekapitulaceSetCN", P(&RekapitulaceSetCNFce)},
                         {kFunc, "RekapitulaceSetCC", P(&RekapitulaceSetCCFce)},
                         {kFunc, "RekapitulaceResetSection", P(&RekapitulaceResetSectionFce)},
                         {kFunc, "RekapitulaceAddItem", P(&RekapitulaceAddItemFce)},
                         {kFunc, "Nemovitost informace", P(&NemovitostInformaceFce)},
                         {kFunc, "Nemovitost part informace", P(&NemovitostPartInformaceFce)},
                         {kFunc, "RekapitulacePudaItem", P(&RekapitulacePudaItemFce)},
                         {kFunc, "COJSupervizeFce", P(&COJSupervizeFce)},
                         {kFor, "PART", P(&PartForFce)},
                         {kFor, "SECTION", P(&SectionForFce)},
                         {kFor, "SECTIONPUDA", P(&SectionPudaForFce)},
                         {kFor, "OBJECT", P(&ObjectForFce)},
                         {kFor, "METHOD", P(&MethodForFce)},
                         {kFor, "SECTIONF", P(&SectionFForFce)},
                         {kFor, "OBJECTF", P(&ObjectFForFce)},
                         {kFor, "METHODF", P(&MethodForFce)}};
    for (const TRow& row : rows) {
        switch (row.kind) {
        case kIf:
            // Each case restores the type the callback had before P erased it. A row with the
            // wrong kind would compile, but the generator would then call the function with the
            // wrong arguments.
            reporter->InsertIfFce(reinterpret_cast<TIfFce>(row.fce), row.name);
            break;
        case kFunc:
            reporter->InsertFuncFce(reinterpret_cast<TFuncFce>(row.fce), row.name);
            break;
        case kFor:
            reporter->InsertForFce(reinterpret_cast<TForFce>(row.fce), row.name);
            break;
        }
    }
    reporter->SetIndexMask(kReportIndexMask);
}
