// The report loops over the appraisal's parts, the sections that hold valued objects, the objects
// of a section and the methods of an object, for the current and the future state.

#include "Catalogue.h"
#include "EstimateData.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Part.h"
#include "ReportPlugins.h"
#include "Review.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <cstring>
#include <memory>

namespace {

// The answer cells of the named values that are no Bool or Dword; each answer overwrites its cell
// and the caller reads it at once.
struct TCells {
    TVXString text;
    // A text answer is read through one more dereference than a number: the place holds a string
    // pointer, not the string. This fixed pointer to `text` supplies such a place.
    TVXString* textRef = &text;
    void* pointer = nullptr;
    TVXBasic* basic = nullptr;
    TVXDataObject* record = nullptr;
    double number = 0.0;
};

// The cells are a function-local static so that the address an answer returns stays valid after
// the loop callback has ended.
TCells& Cells() {
    static TCells cells;
    return cells;
}

// The text is copied into the cell first because callers pass temporaries, which are gone by the
// time the answer is read.
void* AnswerText(const TVXString& text, uint8_t& type) {
    Cells().text = text;
    type = dtString;
    return &Cells().textRef;
}

// A null p still gives a non-null place, so the name counts as answered with an empty value. A
// null return means that the loop does not answer the name.
void* AnswerPointer(void* p, uint8_t& type) {
    Cells().pointer = p;
    type = dtPointer;
    return &Cells().pointer;
}

void* AnswerBasic(TVXBasic* b, uint8_t& type) {
    Cells().basic = b;
    type = dtBasic;
    return &Cells().basic;
}

void* AnswerDouble(double value, uint8_t& type) {
    Cells().number = value;
    type = dtDouble;
    return &Cells().number;
}

void* AnswerRecord(TVXDataObject* r, uint8_t& type) {
    Cells().record = r;
    type = dtDataObject;
    return &Cells().record;
}

// A Pointer value of the data stack ("Section"), or null.
void* Ref(TDataStack* stack, const char* name) {
    // FindData takes the type by reference, so the wanted kind has to sit in a local variable.
    // What it returns is the address of the stored pointer, hence the second dereference below.
    uint8_t type = dtPointer;
    auto* place = static_cast<void**>(stack ? stack->FindData(name, type) : nullptr);
    return place ? *place : nullptr;
}

// The match is exact and case-sensitive, and neither text may be null, so the loops test `name`
// before they ask.
bool Is(const char* name, const char* fixed) {
    return std::strcmp(name, fixed) == 0;
}

// The names every loop answers before its own: IS_FIRST, IS_LAST, IS_ONLY_ONE.
void* FirstNames(TForItem* loop, const char* name, uint8_t& type, TDataStack* stack) {
    if (Is(name, "IS_FIRST")) {
        type = dtBool;
        return stack->AnswerBool(loop->Index == 0);
    }
    if (Is(name, "IS_LAST")) {
        type = dtBool;
        // Index counts the passes while Counter is a position in the collection that may jump over
        // entries, so only Index can be compared with Count. With Count 3 the last pass has Index
        // 2.
        return stack->AnswerBool(loop->Index + 1 == loop->Count);
    }
    if (Is(name, "IS_ONLY_ONE")) {
        type = dtBool;
        return stack->AnswerBool(loop->Count == 1);
    }
    return nullptr;
}

// INDEX is counted from 0, unlike the loop variable: on the third pass INDEX is 2 and the loop
// variable 3. The item functions use INDEX directly as a list position.
void* CountNames(TForItem* loop, const char* name, uint8_t& type, TDataStack* stack) {
    if (Is(name, "COUNT")) {
        type = dtDword;
        return stack->AnswerDword(loop->Count);
    }
    if (Is(name, "INDEX")) {
        type = dtDword;
        return stack->AnswerDword(loop->Index);
    }
    return nullptr;
}

// Answers the loop's own name with the number of the pass counted from 1. A loop without a
// LoopName has no such variable.
void* LoopVariable(TForItem* loop, const char* name, uint8_t& type, TDataStack* stack) {
    if (loop->LoopName && Is(name, loop->LoopName)) {
        type = dtDword;
        return stack->AnswerDword(loop->Index + 1);
    }
    return nullptr;
}

// Gives null for a missing list, a position past the end and an item of another class alike. The
// range is tested on the 32-bit value before it is narrowed to 16 bits, where 65536 would turn
// into 0.
template <typename T> T* At(TVXList* list, uint32_t i) {
    return list && i < list->Count() ? dynamic_cast<T*>(list->GetItem(static_cast<uint16_t>(i))) : nullptr;
}

// The names every loop answers before its own; a loop variable named like a fixed name answers
// as the loop variable.
void* LoopNames(TForItem* loop, const char* name, uint8_t& type, TDataStack* stack) {
    if (void* v = LoopVariable(loop, name, type, stack)) return v;
    if (void* v = FirstNames(loop, name, type, stack)) return v;
    return CountNames(loop, name, type, stack);
}

// Counts the positions below `size` that `counts` takes and puts the loop on the first of them.
template <typename Pred> void CountPositions(TForItem* loop, uint32_t size, Pred counts) {
    // Count is only added to here, so the caller must zero it and Counter first. With matches at
    // positions 2 and 5 the loop ends up with Counter 2 and Count 2; without a match both stay 0.
    bool first = true;
    for (uint32_t i = 0; i < size; ++i)
        if (counts(i)) {
            if (first) loop->Counter = i;
            first = false;
            ++loop->Count;
        }
}

// ---- object matching ----

struct TMatch {
    TVXReview* review = nullptr;
    // While this is false the objects of all parts are taken and partId has no meaning.
    bool byPart = false;
    uint32_t partId = 0;
    // Set for the current state and cleared for the future one, whose objects count without the
    // "Is used" mark.
    bool usedOnly = true;
};

// The loops build this anew at the start and at each step, so it follows the part record that is
// on the stack at that moment.
TMatch MatchOf(TDataStack* stack, TVXReview* review, bool usedOnly) {
    TMatch m;
    m.review = review;
    m.usedOnly = usedOnly;
    uint8_t type = dtDataObject;
    auto* part = static_cast<TVXDataObject**>(stack->FindData("Part", type));
    // The byte decides, not the record alone: without a division into parts the PART loop still
    // answers the pseudo record, and filtering by it would be meaningless.
    if (part && *part && review && review->ReviewData.GetByte("Druh casti") != 0) {
        m.byPart = true;
        m.partId = (*part)->GetDword("Id");
    }
    return m;
}

bool Matches(const TMatch& m, TVXObject* object, const TVXMSection* section) {
    // A section without an identifier takes no object; the test also keeps a null text out of the
    // comparison below.
    if (!object || !section || !section->Identifier) return false;
    if (object->Data.GetString("Section id") != section->Identifier) return false;
    if (m.usedOnly && !object->Data.GetBool("Is used")) return false;
    if (!m.byPart) return true;
    // This is compared with the "Id" of the part record, not with the part's position in the list.
    const uint32_t index = object->Data.GetDword("Part index");
    // The pass for all parts also takes the objects whose part the appraisal does not have, so
    // that none is missing from the report.
    if (m.partId == kWholeAppraisalPart) return BelongsToWholeAppraisal(m.review, index);
    return index == m.partId;
}

// ---- parts ----

TVXDataObject* PartRecordAt(TForItem* loop) {
    // The pass after the last part belongs to the whole appraisal: with 2 parts Count is 3,
    // Counter 0 and 1 give the parts and 2 the pseudo record. The result is never null, as a
    // missing list, an item of another class or a position past the end also gives the pseudo
    // record.
    auto* parts = static_cast<TVXList*>(loop->Collection);
    if (parts && loop->Counter + 1 < loop->Count)
        if (auto* part = At<TVXPart>(parts, loop->Counter)) return &part->Data;
    return PseudoPartRecord();
}

// ---- sections ----

enum class TSectionKind { Current, Land, Future };

bool LandSection(const TVXMSection* s) {
    if (!s || !s->GridKey) return false;
    for (const char* key :
         {"SG_ORNA_PUDA", "SG_TRAVNI_POROST", "SG_VINICE", "SG_CHMELNICE", "SG_SADY", "SG_LESY"})
        if (std::strcmp(s->GridKey, key) == 0) return true;
    return false;
}

// One matching object is enough, so the scan stops at the first. A section whose objects all
// belong to other parts drops out of the current part's pass. The caller guarantees a review.
bool SectionCounts(TVXReview* review, TVXMSection* section, TSectionKind kind, const TMatch& m) {
    if (kind == TSectionKind::Land && !LandSection(section)) return false;
    TVXList* objects = review->GetObjects(kind == TSectionKind::Future ? "ObjectsF" : "Objects");
    for (uint32_t i = 0; objects && i < objects->Count(); ++i)
        if (Matches(m, At<TVXObject>(objects, i), section)) return true;
    return false;
}

// A position past the end gives null, which is where the counter stands once the last section has
// been passed.
TVXMSection* SectionAt(TVXReview* review, uint32_t position) {
    if (!review || !review->Methodology || position >= review->Methodology->Sections.size()) return nullptr;
    return review->Methodology->Sections[position];
}

void* SectionLoop(TSectionKind kind, TForFceMode mode, TForItem* loop, const char* name, uint8_t& type,
                  TDataStack* stack) {
    // One body serves the three section loops. Start and next return null even when they find a
    // section, because a section is no data record; it is reached by the name "Section", which the
    // object loop reads back from the stack.
    if (!loop || !stack) return nullptr;
    auto* review = static_cast<TVXReview*>(loop->Collection);
    switch (mode) {
    case ffmStart: {
        loop->Index = 0;
        loop->Count = 0;
        loop->Counter = 0;
        // The collection read above is left over from before the start, so it is replaced by the
        // review on the stack before anything uses it.
        review = StackReview(stack);
        loop->Collection = review;
        if (!review || !review->Methodology) return nullptr;
        const TMatch m = MatchOf(stack, review, kind != TSectionKind::Future);
        const auto& sections = review->Methodology->Sections;
        CountPositions(loop, static_cast<uint32_t>(sections.size()),
                       [&](uint32_t i) { return SectionCounts(review, sections[i], kind, m); });
        return nullptr;
    }
    case ffmNext: {
        ++loop->Index;
        // The position must leave the current section first, or the search below would stop on it
        // again. With matching sections at 1 and 4, the start sets Counter to 1 and this step
        // takes it over 2 and 3 to 4, while Index goes from 0 to 1.
        ++loop->Counter;
        if (!review || !review->Methodology) return nullptr;
        const TMatch m = MatchOf(stack, review, kind != TSectionKind::Future);
        while (loop->Counter < review->Methodology->Sections.size() &&
               !SectionCounts(review, SectionAt(review, loop->Counter), kind, m))
            ++loop->Counter;
        return nullptr;
    }
    case ffmValue:
        break;
    default:
        return nullptr;
    }
    if (!name) return nullptr;
    if (void* v = LoopNames(loop, name, type, stack)) return v;
    TVXMSection* section = SectionAt(review, loop->Counter);
    if (Is(name, "Section")) return AnswerPointer(section, type);
    if (Is(name, "SECTION_NAME"))
        return AnswerText(TVXString(section && section->Title2 ? section->Title2 : ""), type);
    // The land loop also runs over the current objects, so it shares the current state's label.
    if (Is(name, "StavSB"))
        return AnswerText(Utf8ToVX(kind == TSectionKind::Future ? "Budoucí stav" : "Současný stav"), type);
    return nullptr;
}

// ---- objects ----

void* ObjectLoop(bool future, TForFceMode mode, TForItem* loop, const char* name, uint8_t& type,
                 TDataStack* stack) {
    if (!loop || !stack) return nullptr;
    auto* objects = static_cast<TVXList*>(loop->Collection);
    // Moves the position on to the next matching object, from the position itself.
    auto nextMatch = [&]() -> TVXObject* {
        TVXReview* review = StackReview(stack);
        auto* section = static_cast<TVXMSection*>(Ref(stack, "Section"));
        const TMatch m = MatchOf(stack, review, !future);
        // The search begins at Counter without stepping, so ffmNext has to increase it beforehand.
        for (; objects && loop->Counter < objects->Count(); ++loop->Counter)
            if (auto* o = At<TVXObject>(objects, loop->Counter); Matches(m, o, section)) return o;
        return nullptr;
    };
    switch (mode) {
    case ffmStart: {
        loop->Index = 0;
        loop->Count = 0;
        loop->Counter = 0;
        TVXReview* review = StackReview(stack);
        auto* section = static_cast<TVXMSection*>(Ref(stack, "Section"));
        // Without a "Section" on the stack there is nothing to match against, so the loop stays
        // empty; it has to run inside a section loop or under something else that supplies that
        // name.
        objects = review && section ? review->GetObjects(future ? "ObjectsF" : "Objects") : nullptr;
        loop->Collection = objects;
        if (!objects) return nullptr;
        const TMatch m = MatchOf(stack, review, !future);
        CountPositions(loop, objects->Count(),
                       [&](uint32_t i) { return Matches(m, At<TVXObject>(objects, i), section); });
        // With no match Counter is still 0, and the object at position 0 is one that did not
        // match, so Count has to be asked before the object is fetched.
        TVXObject* o = loop->Count ? At<TVXObject>(objects, loop->Counter) : nullptr;
        // The inner cast fixes the address to that of the TVXDataObject base before the type is
        // lost in the void pointer.
        return o ? static_cast<void*>(static_cast<TVXDataObject*>(&o->Data)) : nullptr;
    }
    case ffmNext: {
        ++loop->Index;
        ++loop->Counter;
        TVXObject* o = nextMatch();
        return o ? static_cast<void*>(static_cast<TVXDataObject*>(&o->Data)) : nullptr;
    }
    case ffmValue:
        break;
    default:
        return nullptr;
    }
    if (!name) return nullptr;
    if (void* v = LoopNames(loop, name, type, stack)) return v;
    auto* object = At<TVXObject>(objects, loop->Counter);
    // This is the name under which StackObject finds the object, so the method loop and the report
    // functions work on the object of this pass.
    if (Is(name, "Object")) return AnswerBasic(object, type);
    if (Is(name, "OBJECT_NAME"))
        return AnswerText(object ? object->Data.GetString("Name") : TVXString(), type);
    // The object's price as its list line and its window show it, after wear and rounded; an
    // object whose check finds an error is worth nothing, as its list line and the total say.
    if (Is(name, "OBJECT_PRICE")) {
        if (!object) return nullptr;
        TVXConsistList findings;
        object->IsConsistent(findings);
        return AnswerDouble(findings.IsError() ? 0.0 : object->GetPrice(), type);
    }
    return nullptr;
}

} // namespace

TVXDataObject* PseudoPartRecord() {
    // The record is built on the first call and belongs to this function, so callers must not
    // delete it. They recognise the pseudo part by comparing pointers, which needs the one shared
    // instance.
    static const std::unique_ptr<TVXDataClassObject> record = [] {
        auto r = std::make_unique<TVXDataClassObject>(DC_PART());
        // Matches takes this id as the sign of the pass for the whole appraisal.
        r->SetDword("Id", kWholeAppraisalPart);
        return r;
    }();
    return record.get();
}

void* PartForFce(TForFceMode mode, TForItem* loop, const char* name, uint8_t& type, TDataStack* stack) {
    if (!loop || !stack) return nullptr;
    switch (mode) {
    case ffmStart: {
        loop->Index = 0;
        loop->Counter = 0;
        loop->Collection = nullptr;
        TVXReview* review = StackReview(stack);
        if (!review) {
            loop->Count = 0;
            return nullptr;
        }
        // Without a division into parts the body runs once. Collection stays null, which is how
        // the names IS_PARTS and NO_PARTS tell the two cases apart later.
        if (review->ReviewData.GetByte("Druh casti") == 0) {
            loop->Count = 1;
            return nullptr;
        }
        loop->Collection = &review->Parts;
        // The extra pass takes the objects assigned to no existing part, so even an appraisal with
        // an empty parts list gets one pass.
        loop->Count = review->Parts.Count() + 1;
        return PartRecordAt(loop);
    }
    case ffmNext:
        ++loop->Index;
        ++loop->Counter;
        return PartRecordAt(loop);
    case ffmValue:
        break;
    default:
        return nullptr;
    }
    if (!name) return nullptr;
    if (void* v = LoopNames(loop, name, type, stack)) return v;
    if (Is(name, "IS_PARTS") || Is(name, "NO_PARTS")) {
        type = dtBool;
        // One comparison serves both names. With parts the left side is true, so IS_PARTS gives
        // true and NO_PARTS false; without parts it is false and the answers swap.
        return stack->AnswerBool((loop->Collection != nullptr) == Is(name, "IS_PARTS"));
    }
    TVXDataObject* part = PartRecordAt(loop);
    if (Is(name, "Part")) {
        // The record is shared and handed out writable, so its id is set again before each answer;
        // the matching of objects depends on it.
        if (part == PseudoPartRecord()) part->SetDword("Id", kWholeAppraisalPart);
        return AnswerRecord(part, type);
    }
    if (Is(name, "PART_NAME"))
        return AnswerText(part == PseudoPartRecord() ? Utf8ToVX("Bez rozlišení části")
                                                     : part->GetString(Utf8ToVX("Název").c_str()),
                          type);
    return nullptr;
}

void* SectionForFce(TForFceMode mode, TForItem* loop, const char* name, uint8_t& type, TDataStack* stack) {
    return SectionLoop(TSectionKind::Current, mode, loop, name, type, stack);
}

// Runs over the current objects like SECTION, but only through sections whose grid key is in the
// list of LandSection.
void* SectionPudaForFce(TForFceMode mode, TForItem* loop, const char* name, uint8_t& type,
                        TDataStack* stack) {
    return SectionLoop(TSectionKind::Land, mode, loop, name, type, stack);
}

void* SectionFForFce(TForFceMode mode, TForItem* loop, const char* name, uint8_t& type, TDataStack* stack) {
    return SectionLoop(TSectionKind::Future, mode, loop, name, type, stack);
}

void* ObjectForFce(TForFceMode mode, TForItem* loop, const char* name, uint8_t& type, TDataStack* stack) {
    return ObjectLoop(false, mode, loop, name, type, stack);
}

void* ObjectFForFce(TForFceMode mode, TForItem* loop, const char* name, uint8_t& type, TDataStack* stack) {
    return ObjectLoop(true, mode, loop, name, type, stack);
}

// Serves both METHOD and METHODF, since the object on the stack already belongs to one state or
// the other. No method is filtered out, so Index and Counter run in step. Start and next return
// the method's input record.
void* MethodForFce(TForFceMode mode, TForItem* loop, const char* name, uint8_t& type, TDataStack* stack) {
    if (!loop || !stack) return nullptr;
    auto* methods = static_cast<TVXList*>(loop->Collection);
    switch (mode) {
    case ffmStart: {
        loop->Index = 0;
        loop->Counter = 0;
        TVXObject* object = StackObject(stack);
        methods = object ? object->Methods() : nullptr;
        loop->Collection = methods;
        loop->Count = methods ? methods->Count() : 0;
        auto* m = At<TVXMethod>(methods, 0);
        return m ? static_cast<void*>(static_cast<TVXDataObject*>(&m->Input)) : nullptr;
    }
    case ffmNext: {
        ++loop->Index;
        ++loop->Counter;
        auto* m = At<TVXMethod>(methods, loop->Counter);
        return m ? static_cast<void*>(static_cast<TVXDataObject*>(&m->Input)) : nullptr;
    }
    case ffmValue:
        break;
    default:
        return nullptr;
    }
    if (!name) return nullptr;
    if (void* v = LoopNames(loop, name, type, stack)) return v;
    auto* method = At<TVXMethod>(methods, loop->Counter);
    if (Is(name, "Method")) return AnswerBasic(method, type);
    if (Is(name, "METHOD_NAME"))
        return AnswerText(TVXString(method && method->MethodDesc && method->MethodDesc->Text
                                        ? method->MethodDesc->Text
                                        : ""),
                          type);
    return nullptr;
}
