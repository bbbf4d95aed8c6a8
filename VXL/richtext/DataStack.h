#pragma once
// The report generator's data stack: the data objects that the caller and the template's functions
// push, and the state of the running loops, condition sections and includes. Names resolve newest
// entry first; the program's report functions read their data through FindData as well.

#include <cstdint>
#include <memory>
#include <vector>

class TDataStack;
class TVXDataObject;

enum DSITyp : uint8_t { DSI_DATA = 0, DSI_FOR = 1, DSI_IF = 2, DSI_INCLUDE = 3 };

enum TForFceMode : uint8_t { ffmStart = 0, ffmValue = 1, ffmNext = 2 };

// The state of one running loop. The processor reads Index and Count, so a loop function keeps
// them current.
struct TForItem {
    const char* DataName = nullptr; // the last word of the for command; not owned
    const char* LoopName = nullptr; // the first word; not owned
    void* Collection = nullptr;     // the loop function's own (the list loop keeps its TVXList)
    uint32_t Index = 0;             // the current pass, from 0
    uint32_t Counter = 0;           // the loop function's own
    uint32_t Count = 0;             // passes; 0 skips the body
    int32_t LoopStart = 0;          // template position of the for command's marker
};

// A function of func( returns a data object to push (never freed by the generator) or null.
using TFuncFce = TVXDataObject* (*)(TDataStack* stack);
// A condition of if( gets its argument, the stack and the second argument (null when none).
using TIfFce = bool (*)(const char* argument, TDataStack* stack, const char* second);
// A loop function answers in ffmStart and ffmNext the element as a TVXDataObject* converted to
// void* (null for an element that offers nothing); name is then null. In ffmValue it answers the
// address of the named value in the form of TVXDataObject::GetData and sets type, or null to let
// the element and the loop names answer.
using TForFce = void* (*)(TForFceMode mode, TForItem* loop, const char* name, uint8_t& type,
                          TDataStack* stack);

struct TDataStackItem {
    DSITyp Typ = DSI_DATA;
    // DSI_DATA: the object; DSI_FOR: the current element (may be null). Never owned.
    TVXDataObject* DataObject = nullptr;
    TForFce ForFce = nullptr;          // DSI_FOR: the function running the loop
    std::unique_ptr<TForItem> ForItem; // DSI_FOR: the loop state, freed with the entry
    int32_t ReturnPosition = 0;        // DSI_INCLUDE: where copying resumes after the include
};

class TDataStack {
public:
    TDataStack() = default;
    TDataStack(const TDataStack&) = delete;
    TDataStack& operator=(const TDataStack&) = delete;
    ~TDataStack();

    // Puts the entry on top; the stack owns it from then on. Null is ignored.
    void Insert(TDataStackItem* item);
    // The newest entry of that kind, or null.
    TDataStackItem* FindLast(DSITyp typ) const;
    // The address of the named value, or null. type: in the type code asked for (0 any), out the
    // code of the value found (0 when nothing answers). A typed request is answered only by a value
    // of that storage kind. The value is in the form that TVXDataObject::GetData gives it (a text
    // as the address of its TVXString*). The address may be a scratch value of this stack that the next
    // look-up overwrites: read it at once.
    void* FindData(const char* name, uint8_t& type);
    // Removes entries from the top at the end of a construct; ending is the command kind that ends
    // (4 if, 7 for, 10 include), 0 before the next pass of a loop, 255 at the end of the main template.
    void PurgeDataStack(uint8_t ending);
    void ClearDataStack();

    uint32_t Count() const { return static_cast<uint32_t>(items_.size()); }
    // Entry 0 is the newest; null beyond the count.
    TDataStackItem* GetItem(uint32_t i) const;

    // Scratch values whose addresses answer look-ups of loop names and constants.
    uint8_t* AnswerBool(bool value);
    uint32_t* AnswerDword(uint32_t value);

private:
    std::vector<std::unique_ptr<TDataStackItem>> items_; // the newest last
    uint8_t bool_ = 0;
    uint32_t dword_ = 0;
};

// The loop function of for commands that name none: the passes over a List item's entries, and
// the loop names IS_FIRST, IS_LAST, IS_ONLY_ONE, COUNT, INDEX and the loop's own name.
void* ListForFce(TForFceMode mode, TForItem* loop, const char* name, uint8_t& type, TDataStack* stack);
