/*
 * Describes record classes: which rows a record has, where their values lie in its buffer, and how
 * to find a row or a class by name. The constructor passes each row to AddRow, which works out the
 * layout and enters the name in the index, and only then registers the class. Lookups by name go
 * through IndexOf, while GetItemEx follows dotted paths through nested classes. All classes share
 * one registry, made on demand and deleted by the destructor that finds it empty.
 */
#include "VXDataClass.h"

#include "VXBasic.h"
#include "VXException.h"
#include "VXStartImage.h"
#include "VXString.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

// Initialised as a constant, so it is already null when constructors of global class objects run,
// in whatever order. Code that reads it must allow for null.
TVXDataClassRegistry* TVXDataClass::classes = nullptr;

namespace {

// Lets a lookup by an old name end at the class that took its place.
struct Alias {
    const char* stored;
    const char* current;
};

// Older class names and the classes that replaced them, searched in this order.
constexpr Alias kAliases[] = {
    {"DC_COJ_KONSTRUKCE", "DC_KONSTRUKCE"},
    {"DC_COJ_POZEMEK", "DC_POZEMEK"},
    {"DC_COJ_PROTOKOLY_ITEM", "DC_PROTOKOLY_ITEM"},
    {"DC_COJ_PROTOKOLY_SUBITEM", "DC_PROTOKOLY_SUBITEM"},
    {"DC_COJ_PODKLADY", "DC_PODKLADY"},
    {"DC_COJ_SOUBOR", "DC_SOUBOR"},
    {"DC_PODLAZI_VECNA", "DC_PODLAZI"},
};

// Tells an element number in a path from a row name; the test for empty comes first because c[0]
// is read next.
bool IsIndexComponent(std::string_view c) {
    return !c.empty() && (c[0] == '%' || c[0] == '#');
}

// Rounds up to a multiple of the alignment: 13 with 8 gives 20 / 8 * 8 = 16. Alignment 0, which
// comes from types without a value width, must not reach the division.
uint64_t AlignUp(uint64_t value, uint32_t alignment) {
    return alignment <= 1 ? value : (value + alignment - 1) / alignment * alignment;
}

} // namespace

// Bytes of one value in the record buffer, without its flag byte. Types held by reference take a
// pointer; 0 means that no value is stored in place.
uint8_t VXItemWidth(uint8_t type) {
    switch (type) {
    case dtBool:
    case dtByte:
    case dtInt8:
        return 1;
    case dtWord:
    case dtInt16:
        return 2;
    case dtDword:
    case dtInt32:
        return 4;
    case dtDouble:
    case dtInt64:
    case dtQword:
        return 8;
    case dtArray:
    case dtListClass:
        return 0;
    default:
        return (type >= dtString && type <= dtDataObjectRef) || type == dtBookCode ? sizeof(void*) : 0;
    }
}

bool VXIsArrayElementType(uint8_t type) {
    return (type >= dtBool && type <= dtReserved18) || type == dtFile ||
           (type >= dtBookCode && type <= dtQword);
}

bool VXIsStoredArrayElementType(uint8_t type) {
    return (type >= dtBool && type <= dtExpression) || type == dtTemplate || type == dtFile ||
           (type >= dtBookCode && type <= dtQword);
}

// Splits at the first two dots only and leaves the remainder whole: "A.B.C.D" gives c0 "A", c1
// "B", rest1 "B.C.D", rest2 "C.D" and n 3. The parts point into the given text, which must outlive
// them.
TVXPathParts VXSplitPath(const char* path) {
    TVXPathParts p;
    if (!path) return p;
    p.n = 1;
    const char* dot = std::strchr(path, '.');
    if (!dot) {
        p.c0 = path;
        return p;
    }
    p.c0 = std::string_view(path, static_cast<size_t>(dot - path));
    p.rest1 = dot + 1;
    p.n = 2;
    const char* dot2 = std::strchr(p.rest1, '.');
    if (!dot2) {
        p.c1 = p.rest1;
        return p;
    }
    p.c1 = std::string_view(p.rest1, static_cast<size_t>(dot2 - p.rest1));
    p.rest2 = dot2 + 1;
    p.n = 3;
    return p;
}

// "%" stands for the caller's index, and "#" is followed by the number itself. Reading stops at
// the first character that is not a digit, so "#12x" gives 12 and "#" alone 0. On false, number is
// left untouched.
bool VXElementNumber(std::string_view component, uint16_t index, uint16_t& number) {
    if (component.empty()) return false;
    if (component[0] == '%') {
        number = index;
        return true;
    }
    if (component[0] != '#') return false;
    uint32_t value = 0;
    // Reduced at every digit, so long numbers wrap to 16 bits without overflowing on the way:
    // "#70000" gives 4464.
    for (size_t i = 1; i < component.size() && component[i] >= '0' && component[i] <= '9'; ++i)
        value = (value * 10 + static_cast<uint32_t>(component[i] - '0')) % 65536u;
    number = static_cast<uint16_t>(value);
    return true;
}

// ---- the class ---------------------------------------------------------------------------------

TVXDataClass::TVXDataClass(const char* name, uint16_t version, DataItem* rows, uint8_t kind, InitProc init,
                           UpgradeProc upgrade, bool registerClass)
    : name_(name), version_(version), ownsRows_(rows == nullptr), register_(registerClass),
      kind_(kind <= 2 ? kind : 0), init_(init), upgrade_(upgrade) {
    if (!classes) classes = new TVXDataClassRegistry;
    // A row with a null name ends the table. The rows are not copied and AddRow writes their
    // offsets, so the table must be writable and outlive the class.
    if (rows)
        for (DataItem* row = rows; row->name; ++row)
            InsertItem(row);
    // Registered last, so that a lookup cannot return a class that still lacks rows.
    if (name_ && register_) RegisterDataClass(this);
}

TVXDataClass::~TVXDataClass() {
    // Unnamed classes (built from streams) never have records copied from an image.
    if (name_) VXForgetStartImages(this);
    // Must come before the count below, or the last registered class would still be counted and
    // the registry would stay.
    if (register_) UnRegisterDataClass(this);
    if (classes && classes->Count() == 0) {
        delete classes;
        classes = nullptr;
    }
}

DataItem* TVXDataClass::GetItem(std::string_view name) const {
    const int32_t i = IndexOf(name);
    return i < 0 ? nullptr : entries_[static_cast<uint32_t>(i)].row;
}

DataItem* TVXDataClass::GetItem(const char* name) const {
    return name ? GetItem(std::string_view(name)) : nullptr;
}

int32_t TVXDataClass::IndexOf(std::string_view name) const {
    // The guess is chosen by the address of the name, not its text: repeated calls with the same
    // literal hit the same entry and skip the index search. The shift drops the lowest three
    // address bits.
    Guess& guess = guesses_[(reinterpret_cast<uintptr_t>(name.data()) >> 3) % std::size(guesses_)];
    // Whatever position the guess holds, it answers only when the row there is the one of the name.
    if (guess.name.load(std::memory_order_relaxed) == name.data()) {
        const uint32_t position = guess.position.load(std::memory_order_relaxed);
        if (IsIndexOf(position, name)) return static_cast<int32_t>(position);
    }
    const uint32_t* i = index_.Find(name);
    if (!i) return -1;
    // The two stores are separate and relaxed, so another thread may see the name of one lookup
    // with the position of another. That is harmless because IsIndexOf checks the position before
    // it is used. Names not found are not remembered.
    guess.position.store(*i, std::memory_order_relaxed);
    guess.name.store(name.data(), std::memory_order_relaxed);
    return static_cast<int32_t>(*i);
}

// Finds the row that describes the value at a dotted path, not the value itself. Null when a
// component is unknown or the path cannot go on from a row.
DataItem* TVXDataClass::GetItemEx(const char* path, uint16_t index) const {
    if (!path) return nullptr;
    const TVXPathParts p = VXSplitPath(path);
    if (IsIndexComponent(p.c0)) return nullptr;
    DataItem* row = GetItem(p.c0);
    if (!row || p.n == 1) return row;
    const uint8_t t = row->type;
    // Nothing lies below these types, so the rest of the path, such as an element number after an
    // array, does not change the row.
    if ((t >= dtBool && t <= dtArray) || t == dtFile || (t >= dtBookCode && t <= dtQword)) return row;
    if (t == dtDataObject || t == dtDataObjectRef) {
        const TVXDataClass* sub = row->sub.DataClass();
        return sub ? sub->GetItemEx(p.rest1, index) : nullptr;
    }
    if (t == dtList || t == dtRecords) {
        const TVXDataClass* sub = row->sub.DataClass();
        // The second component picks the element, and all elements share one class, so the search
        // goes on with the third: "A.#2.B" looks up B in the class of A. "A.#2" names a whole
        // element, which has no row, and gives null.
        return sub && p.rest2 ? sub->GetItemEx(p.rest2, 65535) : nullptr;
    }
    return nullptr;
}

void TVXDataClass::InsertItem(DataItem* row) {
    if (row) AddRow(row);
}

// Unlike the overload above, this one owns the row and a copy of its name, so the caller's text
// may go away. A null name becomes an empty one, and count is kept only for arrays and records.
DataItem* TVXDataClass::InsertItem(const char* name, uint8_t type, DataItemSub sub, uint32_t count) {
    const size_t n = name ? std::strlen(name) : 0;
    auto text = std::make_unique<char[]>(n + 1);
    if (n) std::memcpy(text.get(), name, n);
    text[n] = '\0';
    auto row = std::make_unique<DataItem>(
        DataItem{text.get(), type, sub, type == dtArray || type == dtRecords ? count : 0, 0, 0, nullptr});
    DataItem* r = row.get();
    // Both are held by pointer, so their addresses stay valid for the layout entries while the
    // vectors grow.
    ownNames_.push_back(std::move(text));
    ownRows_.push_back(std::move(row));
    AddRow(r);
    return r;
}

// Keeps two accounts: offset and size_ count flags and values packed, the layout gives the real
// places in the buffer. With dtInt32 and then dtDouble, the first has its flag at 0, value at 4
// and end at 8, the second its flag at 8, value at 16 and end at 24. Their packed offsets are 0
// and 5, and size_ becomes 14.
void TVXDataClass::AddRow(DataItem* row) {
    // The buffer keeps every value aligned to its width, so that the references handed out by the
    // typed accessors are sound; the offsets of the rows count the values packed.
    Layout lay{row, 0, 0, 0, row->type, 0};
    const uint64_t cur = ends_.empty() ? 0 : ends_.back();
    uint64_t logical = 0, end = cur;
    switch (row->type) {
    case dtArray: {
        const uint8_t et = static_cast<uint8_t>(row->sub.Number() & 0xFF);
        const uint8_t w = VXIsArrayElementType(et) ? VXItemWidth(et) : 0;
        logical = uint64_t(w + 1u) * row->count;
        lay.valueType = et;
        lay.flagOffset = static_cast<uint32_t>(cur);
        // All flags come first, then the aligned values: three dtInt16 at the start of a buffer
        // have flags at 0 to 2, values from 4 and end at 10. Without a width or a count the row
        // takes no buffer space.
        if (w && row->count) {
            lay.elements = row->count;
            lay.width = w;
            const uint64_t value = AlignUp(cur + row->count, w);
            end = value + uint64_t(w) * row->count;
            // Capped so that the cast cannot wrap; a value that large is refused by the limit
            // check below.
            lay.valueOffset = static_cast<uint32_t>(std::min<uint64_t>(value, 0xFFFFFFFFu));
        } else {
            lay.valueOffset = static_cast<uint32_t>(cur);
        }
        break;
    }
    case dtRecords: {
        const TVXDataClass* sub = row->sub.DataClass();
        // The packed size counts all the records, though the buffer holds one flag and one pointer
        // for the whole row. The size of the subclass is read now, so its rows should be complete
        // before this one is added.
        logical = sub ? uint64_t(sub->GetSize()) * row->count : 0;
        lay.elements = 1;
        lay.width = sizeof(void*);
        lay.flagOffset = static_cast<uint32_t>(cur);
        lay.valueOffset = static_cast<uint32_t>(AlignUp(cur + 1, sizeof(void*)));
        end = lay.valueOffset + uint64_t(sizeof(void*));
        break;
    }
    default: {
        const uint8_t w = VXItemWidth(row->type);
        logical = w + 1u;
        lay.elements = 1;
        lay.width = w;
        lay.flagOffset = static_cast<uint32_t>(cur);
        lay.valueOffset = static_cast<uint32_t>(AlignUp(cur + 1, w));
        end = lay.valueOffset + uint64_t(w);
        break;
    }
    }
    // Both limits are tested in 64 bits and before any member changes, so a refused row leaves the
    // class as it was.
    if (end > std::numeric_limits<int32_t>::max() || uint64_t(size_) + logical > 0xFFFFFFFFu)
        throw EVXException("Popis záznamu je příliš velký."_vx);
    if (name_) VXForgetStartImages(this); // records of the class start with the new row too
    row->offset = size_;
    size_ += static_cast<uint32_t>(logical);
    // A name already present takes buffer space but cannot be found.
    findable_.push_back(index_.Insert(row->name, static_cast<uint32_t>(entries_.size())));
    entries_.push_back(lay);
    ends_.push_back(static_cast<uint32_t>(end));
}

bool TVXDataClass::IsCorrectSubType(const DataItem* row) const {
    if (!row) return false;
    switch (row->type) {
    case dtBundle:
        return row->sub.ClassName() && TVXClass::FindClass(row->sub.ClassName());
    case dtRecords:
    case dtList:
        return row->sub.DataClass() && IsRegistredDC(row->sub.DataClass());
    case dtArray: {
        const uint32_t et = row->sub.Number() & 0xFF;
        return et != 0 && et <= dtQword;
    }
    // An object row may leave its class open, whereas lists and records above must name a
    // registered one.
    case dtDataObject:
    case dtDataObjectRef:
        return row->sub.IsNull() || (row->sub.DataClass() && IsRegistredDC(row->sub.DataClass()));
    default:
        return true;
    }
}

// The copy has no name, stays out of the registry and has no init or upgrade procedure. Going
// through the entries keeps the order of the rows and includes those whose repeated name cannot be
// found.
std::unique_ptr<TVXDataClass> TVXDataClass::CloneTemporary() const {
    auto copy = std::make_unique<TVXDataClass>(nullptr, version_, nullptr, kind_, nullptr, nullptr, false);
    for (const Layout& e : entries_) {
        DataItem* r = copy->InsertItem(e.row->name, e.row->type, e.row->sub, e.row->count);
        r->persist = e.row->persist;
        r->description = e.row->description;
    }
    return copy;
}

// ---- the registry ------------------------------------------------------------------------------

TVXDataClass* TVXDataClass::FindDataClass(std::string_view name) {
    if (!classes) return nullptr;
    // The name itself is tried before the aliases, so a class still registered under an older name
    // wins over its replacement.
    if (TVXDataClass* const* dc = classes->Find(name)) return *dc;
    // "DC_PODLAZI_VECNA", for example, leads to DC_PODLAZI, but only if that class is registered;
    // otherwise the search ends with null.
    for (const Alias& a : kAliases)
        if (name == a.stored)
            if (TVXDataClass* const* dc = classes->Find(a.current)) return *dc;
    return nullptr;
}

TVXDataClass* TVXDataClass::FindDataClass(const char* name) {
    return name ? FindDataClass(std::string_view(name)) : nullptr;
}

void TVXDataClass::RegisterDataClass(TVXDataClass* dc) {
    if (!dc || !dc->register_ || !dc->name_) return;
    if (!classes) classes = new TVXDataClassRegistry;
    classes->Insert(dc->name_, dc); // a name registered already keeps its first class
}

void TVXDataClass::UnRegisterDataClass(TVXDataClass* dc) {
    if (!dc || !dc->register_ || !dc->name_ || !classes) return;
    classes->Remove(dc->name_);
}

// Goes by name, not by address.
bool TVXDataClass::IsRegistredDC(const TVXDataClass* dc) {
    return dc && dc->name_ && classes && classes->Find(dc->name_);
}

// Takes over pointers, not copies, so the imported classes must live as long as they are
// registered here. Names already known keep their present class, and importing the own registry
// does nothing.
void TVXDataClass::ImportClasses(const TVXDataClassRegistry* registry) {
    if (!registry || registry == classes) return;
    for (uint32_t i = 0; i < registry->Count(); ++i) {
        TVXDataClass* dc = registry->At(i);
        // The registry may not exist before the first import; RegisterDataClass then creates it.
        if (dc && dc->name_ && !(classes && classes->Find(dc->name_))) RegisterDataClass(dc);
    }
}
