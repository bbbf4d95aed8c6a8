#include "DataStack.h"

#include "BookMarkItem.h"
#include "VXDataClass.h"
#include "VXDataObject.h"
#include "VXList.h"

#include <cstring>

namespace {

bool SameKind(uint8_t asked, uint8_t answered) {
    return VXStorageKind(asked) == VXStorageKind(answered);
}

// A record's GetData answers a typed request with the place of whatever the name holds; only a
// value of the asked kind may answer it, or the caller would read one kind of value as another.
void* AskObject(TVXDataObject* object, const char* name, uint8_t& type) {
    uint8_t answered = type;
    void* place = object->GetData(name, answered, VX_NO_INDEX);
    if (!place) return nullptr;
    if (type == 0) {
        type = answered;
        return place;
    }
    uint8_t held = 0;
    object->GetData(name, held, VX_NO_INDEX);
    if (SameKind(type, held)) return place;
    if (type == dtListClass) return held == dtList || held == dtRecords ? place : nullptr;
    // An entry of a list or bundle reached by its number answers as its record; a Basic item
    // (a stored value) is no record.
    if (held == dtBasic && (type == dtDataObject || type == dtDataObjectRef))
        return object->GetTypedData(name, dtBasic, VX_NO_INDEX) ? nullptr : place;
    return nullptr;
}

void* Accept(void* place, uint8_t asked, uint8_t answered) {
    return place && (asked == 0 || SameKind(asked, answered)) ? place : nullptr;
}

} // namespace

TDataStack::~TDataStack() {
    ClearDataStack();
}

void TDataStack::Insert(TDataStackItem* item) {
    if (item) items_.emplace_back(item);
}

TDataStackItem* TDataStack::FindLast(DSITyp typ) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->Typ == typ) return it->get();
    return nullptr;
}

TDataStackItem* TDataStack::GetItem(uint32_t i) const {
    return i < items_.size() ? items_[items_.size() - 1 - i].get() : nullptr;
}

void* TDataStack::FindData(const char* name, uint8_t& type) {
    const uint8_t asked = type;
    type = 0;
    if (!name) return nullptr;
    // Loop functions may push or remove entries while they answer, so the walk goes by depth and
    // keeps its own copies of the entry's fields.
    for (size_t depth = 0; depth < items_.size(); ++depth) {
        const TDataStackItem* entry = items_[items_.size() - 1 - depth].get();
        TVXDataObject* object = entry->DataObject;
        const TForFce fce = entry->ForFce;
        TForItem* loop = entry->ForItem.get();
        uint8_t answered = asked;
        void* place = nullptr;
        switch (entry->Typ) {
        case DSI_DATA:
            if (object) place = AskObject(object, name, answered);
            break;
        case DSI_FOR:
            if (fce) place = Accept(fce(ffmValue, loop, name, answered, this), asked, answered);
            if (!place && object) {
                answered = asked;
                place = AskObject(object, name, answered);
            }
            if (!place && fce != &ListForFce) {
                answered = asked;
                place = Accept(ListForFce(ffmValue, loop, name, answered, this), asked, answered);
            }
            break;
        default:
            break;
        }
        if (place) {
            type = answered;
            return place;
        }
    }
    if (asked == 0 || asked == dtBool) {
        if (std::strcmp(name, "false") == 0) {
            type = dtBool;
            return AnswerBool(false);
        }
        if (std::strcmp(name, "true") == 0) {
            type = dtBool;
            return AnswerBool(true);
        }
    }
    return nullptr;
}

void TDataStack::PurgeDataStack(uint8_t ending) {
    while (!items_.empty()) {
        const DSITyp typ = items_.back()->Typ;
        if (typ == DSI_DATA) {
            items_.pop_back();
            continue;
        }
        // A loop survives everything but its own end; any other entry marks the construct that
        // ends and goes with it.
        if (typ != DSI_FOR || ending == TPC_FOR) items_.pop_back();
        return;
    }
}

void TDataStack::ClearDataStack() {
    while (!items_.empty())
        items_.pop_back();
}

uint8_t* TDataStack::AnswerBool(bool value) {
    bool_ = value ? 1 : 0;
    return &bool_;
}

uint32_t* TDataStack::AnswerDword(uint32_t value) {
    dword_ = value;
    return &dword_;
}

namespace {

void* CurrentElement(const TForItem* loop) {
    const auto* list = static_cast<const TVXList*>(loop->Collection);
    // A function of the loop body may have shortened the list since the loop started.
    if (!list || loop->Index >= list->Count() || loop->Index > 0xFFFF) return nullptr;
    TVXBasic* entry = list->GetItem(static_cast<uint16_t>(loop->Index));
    return static_cast<void*>(dynamic_cast<TVXDataObject*>(entry));
}

} // namespace

void* ListForFce(TForFceMode mode, TForItem* loop, const char* name, uint8_t& type, TDataStack* stack) {
    if (!loop) return nullptr;
    switch (mode) {
    case ffmStart: {
        loop->Index = 0;
        if (!stack) return nullptr;
        uint8_t asked = dtList;
        auto** slot = static_cast<TVXList**>(stack->FindData(loop->DataName, asked));
        if (!slot || !*slot) return nullptr;
        loop->Collection = *slot;
        // Lists are indexed by 16-bit numbers.
        loop->Count = static_cast<uint16_t>((*slot)->Count());
        return loop->Count ? CurrentElement(loop) : nullptr;
    }
    case ffmNext:
        ++loop->Index;
        return CurrentElement(loop);
    case ffmValue:
        break;
    default:
        return nullptr;
    }
    if (!name || !stack) return nullptr;
    // The loop's own name wins over the fixed names.
    if (loop->LoopName && std::strcmp(name, loop->LoopName) == 0) {
        type = dtDword;
        return stack->AnswerDword(loop->Index + 1);
    }
    if (std::strcmp(name, "IS_FIRST") == 0) {
        type = dtBool;
        return stack->AnswerBool(loop->Index == 0);
    }
    if (std::strcmp(name, "IS_LAST") == 0) {
        type = dtBool;
        return stack->AnswerBool(loop->Index == loop->Count - 1);
    }
    if (std::strcmp(name, "IS_ONLY_ONE") == 0) {
        type = dtBool;
        return stack->AnswerBool(loop->Count == 1);
    }
    if (std::strcmp(name, "COUNT") == 0) {
        type = dtDword;
        return stack->AnswerDword(loop->Count);
    }
    if (std::strcmp(name, "INDEX") == 0) {
        type = dtDword;
        return stack->AnswerDword(loop->Index);
    }
    return nullptr;
}
