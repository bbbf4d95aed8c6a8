#pragma once
// Data classes: the named, versioned descriptions of records (their items, the layout of a record's
// value buffer, the starting-value and upgrade operations) and the process-wide registry of them.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class TVXDataClass;
class TVXDataObject;

// Item type codes; the same codes name the requested type of the typed accessors.
enum : uint8_t {
    dtBool = 1,
    dtByte = 2,
    dtWord = 3,
    dtDword = 4,
    dtInt8 = 5,
    dtInt16 = 6,
    dtInt32 = 7,
    dtDouble = 8,
    dtString = 9,
    dtRichString = 10,
    dtRichText = 11,
    dtExpression = 12,
    dtReserved13 = 13,
    dtReserved14 = 14,
    dtReserved15 = 15,
    dtTemplate = 16,
    dtPointer = 17,
    dtReserved18 = 18,
    dtArray = 19,
    dtRecords = 20,
    dtList = 21,
    dtDataObject = 22,
    dtListClass = 23,
    dtBasic = 24,
    dtFile = 25,
    dtBundle = 26,
    dtDataObjectRef = 27,
    dtBookCode = 28,
    dtInt64 = 29,
    dtQword = 30,
};

// The sub field of a row: a number (element type, default-text number), a data class (elements or
// nested record) or a class-registry name (Bundle entries), by the row's type. Tables write it as
// 0, &SomeClass or "TVXObject"; asking for another kind than the one given answers 0 or null.
class DataItemSub {
public:
    constexpr DataItemSub() = default;
    constexpr DataItemSub(int number) : kind_(kNumber), number_(static_cast<uint32_t>(number)) {}
    constexpr DataItemSub(uint32_t number) : kind_(kNumber), number_(number) {}
    constexpr DataItemSub(std::nullptr_t) {}
    constexpr DataItemSub(TVXDataClass* dataClass) : kind_(kClass), dataClass_(dataClass) {}
    constexpr DataItemSub(const char* className) : kind_(kName), className_(className) {}

    uint32_t Number() const { return kind_ == kNumber ? number_ : 0; }
    TVXDataClass* DataClass() const { return kind_ == kClass ? dataClass_ : nullptr; }
    const char* ClassName() const { return kind_ == kName ? className_ : nullptr; }
    bool IsNull() const { return kind_ == kNone || (kind_ == kNumber && number_ == 0); }

private:
    enum Kind : uint8_t { kNone, kNumber, kClass, kName };
    Kind kind_ = kNone;
    union {
        uint32_t number_ = 0;
        TVXDataClass* dataClass_;
        const char* className_;
    };
};

// One item of a record description. A static table ends with a row whose name is null.
struct DataItem {
    const char* name;
    uint8_t type;
    DataItemSub sub;
    uint32_t count;  // elements of an Array or embedded records; 0 otherwise
    uint32_t offset; // set when the row is inserted into a class
    uint8_t persist; // 1: written by the record stream
    const char* description;
};

// Keyed container of (text key, element) pairs in insertion order: first match wins, a key that is
// present already is refused. Keys are not copied. A hash of the keys keeps look-ups fast for
// classes built from long streams; it finds exactly what a linear search would.
template <typename T> class TVXContainerN {
public:
    bool Insert(const char* key, T value) {
        if (!key || Find(key)) return false;
        positions_.emplace(std::string_view(key), static_cast<uint32_t>(items_.size()));
        items_.emplace_back(key, value);
        return true;
    }
    const T* Find(std::string_view key) const {
        const auto it = positions_.find(key);
        return it == positions_.end() ? nullptr : &items_[it->second].second;
    }
    const T* Find(const char* key) const { return key ? Find(std::string_view(key)) : nullptr; }
    bool Remove(const char* key) {
        const auto it = key ? positions_.find(std::string_view(key)) : positions_.end();
        if (it == positions_.end()) return false;
        items_.erase(items_.begin() + it->second);
        positions_.clear();
        for (uint32_t i = 0; i < items_.size(); ++i)
            positions_.emplace(std::string_view(items_[i].first), i);
        return true;
    }
    uint32_t Count() const { return static_cast<uint32_t>(items_.size()); }
    const char* KeyAt(uint32_t i) const { return items_[i].first; }
    const T& At(uint32_t i) const { return items_[i].second; }

private:
    std::vector<std::pair<const char*, T>> items_;
    std::unordered_map<std::string_view, uint32_t> positions_;
};

using TVXDataClassRegistry = TVXContainerN<TVXDataClass*>;

class TVXDataClass {
public:
    using InitProc = void (*)(TVXDataObject* record);
    using UpgradeProc = bool (*)(TVXDataObject* oldRecord, TVXDataObject* newRecord);

    // rows: a table ended by a null name, or null for a class whose rows are added at run time.
    // kind: the item index's kind (0, 1, 2; any other value means 0); every kind finds the same rows.
    TVXDataClass(const char* name, uint16_t version, DataItem* rows, uint8_t kind = 0,
                 InitProc init = nullptr, UpgradeProc upgrade = nullptr, bool registerClass = true);
    ~TVXDataClass();
    TVXDataClass(const TVXDataClass&) = delete;
    TVXDataClass& operator=(const TVXDataClass&) = delete;

    const char* GetName() const { return name_; }
    uint16_t GetVersion() const { return version_; }
    uint8_t GetKind() const { return kind_; }
    bool OwnsRows() const { return ownsRows_; }
    bool IsRegisterFlag() const { return register_; }
    InitProc GetInit() const { return init_; }
    UpgradeProc GetUpgrade() const { return upgrade_; }

    // The value-buffer size as the rows' offsets count it (values packed, a flag byte before each).
    uint32_t GetSize() const { return size_; }
    uint32_t GetCount() const { return static_cast<uint32_t>(entries_.size()); }

    DataItem* GetItem(const char* name) const;
    DataItem* GetItem(std::string_view name) const;
    // In insertion order; the position must be below the count.
    DataItem* GetItem(uint32_t position) const { return entries_[position].row; }
    // The row named by a dotted path through nested classes, or null.
    DataItem* GetItemEx(const char* path, uint16_t index) const;
    // Position of the row of that name among the rows, or -1.
    int32_t IndexOf(std::string_view name) const;
    // Whether IndexOf (name) gives the position: a cheap test of a guessed position, as when a
    // stored record lists its items in the class's order.
    // Whether the row at the position is the one IndexOf finds under its own name.
    bool IsFirstOfItsName(uint32_t position) const {
        return position < findable_.size() && findable_[position];
    }
    bool IsIndexOf(uint32_t position, std::string_view name) const {
        return position < entries_.size() && findable_[position] && name == entries_[position].row->name;
    }

    void InsertItem(DataItem* row);
    // Creates a row owned by the class (the name is copied): persist 0, no description; sub carries
    // the element type of an Array and the element class of embedded records.
    DataItem* InsertItem(const char* name, uint8_t type, DataItemSub sub, uint32_t count);
    bool IsCorrectSubType(const DataItem* row) const;

    // A class of the same rows that is neither named nor registered and owns its rows: records whose
    // class was built from a stream give their copies one of their own.
    std::unique_ptr<TVXDataClass> CloneTemporary() const;

    static TVXDataClass* FindDataClass(const char* name);
    static TVXDataClass* FindDataClass(std::string_view name);
    static void RegisterDataClass(TVXDataClass* dc);
    static void UnRegisterDataClass(TVXDataClass* dc);
    static bool IsRegistredDC(const TVXDataClass* dc);
    static void ImportClasses(const TVXDataClassRegistry* registry);

    // Created with the first class, destroyed with the last one; null in between.
    static TVXDataClassRegistry* classes;

    // Where a record keeps a row's values in its buffer: the flag bytes (one per element) and the
    // values, each value aligned to its width.
    struct Layout {
        DataItem* row;
        uint32_t flagOffset;
        uint32_t valueOffset;
        uint32_t elements; // values held: the count of an Array, otherwise 1 (0 for no storage)
        uint8_t valueType; // the element type of an Array, otherwise the row's type
        uint8_t width;     // bytes of one value
    };
    const Layout& LayoutAt(uint32_t position) const { return entries_[position]; }
    // Buffer bytes that a record needs for the first `items` rows.
    uint32_t BufferSize(uint32_t items) const { return items == 0 ? 0 : ends_[items - 1]; }

private:
    void AddRow(DataItem* row);

    const char* name_;
    uint16_t version_;
    bool ownsRows_;
    bool register_;
    uint8_t kind_;
    uint32_t size_ = 0;
    TVXContainerN<uint32_t> index_;
    std::vector<Layout> entries_;
    std::vector<bool> findable_; // per row: the first of its name, which IndexOf finds
    std::vector<uint32_t> ends_;
    // The position last found for a name text, by the text's address: callers asking with the
    // same text again (a literal, a schema's item) are answered by a test of that position.
    struct Guess {
        std::atomic<const char*> name{nullptr};
        std::atomic<uint32_t> position{0};
    };
    mutable Guess guesses_[16];
    InitProc init_;
    UpgradeProc upgrade_;
    std::vector<std::unique_ptr<DataItem>> ownRows_;
    std::vector<std::unique_ptr<char[]>> ownNames_;
};

// A dotted item path: its first two components and the text after the first and the second one.
struct TVXPathParts {
    std::string_view c0, c1;
    const char* rest1 = nullptr; // null when the path has one component only
    const char* rest2 = nullptr; // null when the path has at most two components
    uint32_t n = 0;              // components, counted up to 3
};
TVXPathParts VXSplitPath(const char* path);
// The number that a "%" (the caller's index) or "#n" component (n modulo 65536) stands for; false for
// an item name.
bool VXElementNumber(std::string_view component, uint16_t index, uint16_t& number);

// Bytes of one value of the type in a record's buffer (a reference for object-valued and reserved
// types); 0 for Array, the request-only code and unknown codes.
uint8_t VXItemWidth(uint8_t type);
// Whether an Array may hold elements of the type in memory, and in the record stream.
bool VXIsArrayElementType(uint8_t type);
bool VXIsStoredArrayElementType(uint8_t type);
// Types sharing one storage kind: String and BookCode, the three rich-text types, DataObject and
// DataObject reference. A typed accessor works only on an item of its own kind.
inline uint8_t VXStorageKind(uint8_t type) {
    switch (type) {
    case dtBookCode:
        return dtString;
    case dtRichText:
    case dtTemplate:
        return dtRichString;
    case dtDataObjectRef:
        return dtDataObject;
    default:
        return type;
    }
}
