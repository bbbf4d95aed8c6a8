#pragma once
// The run-time class registry (classes by name, with their parents, create and copy functions), the
// root class of every non-visual object, the not-given numbers, choice-table rows and time stamps.

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <vector>

class TStream;
class TVXString;
class TVXConsistList;
class TVXBasic;

struct _class_description {
    const char* name;        // not owned: the registering code keeps it alive
    const char* parent_name; // not owned
    _class_description* parent = nullptr;
    std::vector<_class_description*> children;
    TVXBasic* (*create)() = nullptr;
    TVXBasic* (*copy)(const TVXBasic*) = nullptr;
};

class TVXClass {
public:
    TVXClass() = default;
    TVXClass(const TVXClass&) = default;
    explicit TVXClass(const TVXBasic* object);
    explicit TVXClass(const char* name);
    explicit TVXClass(_class_description* desc) : desc_(desc) {}
    TVXClass& operator=(const TVXClass&) = default;

    static _class_description* RegistryClass(const char* name, const char* parentName, TVXBasic* (*create)(),
                                             TVXBasic* (*copy)(const TVXBasic*));
    static _class_description* FindClass(const char* name);
    // In registration order.
    static const std::vector<_class_description*>& Registry();

    const char* GetName() const;
    bool IsParent(const TVXClass& other) const;
    bool IsChild(const TVXClass& other) const;
    TVXBasic* CreateInstance() const;
    _class_description* Desc() const { return desc_; }
    bool IsRegistered() const { return desc_ != nullptr; }

private:
    _class_description* desc_ = nullptr;
};

// Declares the registration members of a class: its descriptor and its create and copy functions.
#define VX_DECLARE_CLASS(cls)                                                                                \
public:                                                                                                      \
    static _class_description* class_desc;                                                                   \
    _class_description* _get_class_desc() const override {                                                   \
        return class_desc;                                                                                   \
    }                                                                                                        \
    static TVXBasic* CreateObj();                                                                            \
    static TVXBasic* CopyObj(const TVXBasic* other);

// Defines the create and copy functions through the default and copy constructors.
#define VX_IMPLEMENT_CLASS(cls)                                                                              \
    _class_description* cls::class_desc = nullptr;                                                           \
    TVXBasic* cls::CreateObj() {                                                                             \
        return new cls();                                                                                    \
    }                                                                                                        \
    TVXBasic* cls::CopyObj(const TVXBasic* other) {                                                          \
        return new cls(*static_cast<const cls*>(other));                                                     \
    }

// Registers the class under its own name; once per run, at library or module start.
#define VX_REGISTER_CLASS(cls, parent)                                                                       \
    (cls::class_desc = TVXClass::RegistryClass(#cls, #parent, &cls::CreateObj, &cls::CopyObj))

class TVXBasic {
public:
    static _class_description* class_desc;

    TVXBasic() = default;
    TVXBasic(const TVXBasic&) = default;
    TVXBasic& operator=(const TVXBasic&) = default;

    virtual _class_description* _get_class_desc() const;
    virtual bool IsConsistent(TVXConsistList& list);
    // Every concrete stored class supplies both; the root raises, so nothing is silently lost.
    virtual void Write(TStream* stream) const;
    virtual void Read(TStream* stream);
    virtual void BasicAssign(const TVXBasic* other);
    virtual void WriteToRegistry(void* rootKey, const TVXString& key) const;
    virtual void ReadFromRegistry(void* rootKey, const TVXString& key);
    virtual void* GetInternalData();
    virtual ~TVXBasic() = default;

    const char* GetName() const;
    TVXBasic* Duplicate() const;
};

// Registers the core library's own classes; idempotent. Programs and tests call it at start.
void VXLibraryInit();

// Not-given values: the smallest value of a signed type, the largest of an unsigned one, NaN.
constexpr int8_t NaN_Int8 = std::numeric_limits<int8_t>::min();
constexpr int16_t NaN_Int16 = std::numeric_limits<int16_t>::min();
constexpr int32_t NaN_Int32 = std::numeric_limits<int32_t>::min();
constexpr int64_t NaN_Int64 = std::numeric_limits<int64_t>::min();
constexpr uint8_t NaN_Byte = std::numeric_limits<uint8_t>::max();
constexpr uint16_t NaN_Word = std::numeric_limits<uint16_t>::max();
constexpr uint32_t NaN_Dword = std::numeric_limits<uint32_t>::max();
constexpr uint64_t NaN_Qword = std::numeric_limits<uint64_t>::max();
double NaN_Double(); // the quiet NaN 0x7FF8000000000000

inline bool is_NaN(int8_t v) {
    return v == NaN_Int8;
}
inline bool is_NaN(int16_t v) {
    return v == NaN_Int16;
}
inline bool is_NaN(int32_t v) {
    return v == NaN_Int32;
}
inline bool is_NaN(int64_t v) {
    return v == NaN_Int64;
}
inline bool is_NaN(uint8_t v) {
    return v == NaN_Byte;
}
inline bool is_NaN(uint16_t v) {
    return v == NaN_Word;
}
inline bool is_NaN(uint32_t v) {
    return v == NaN_Dword;
}
inline bool is_NaN(uint64_t v) {
    return v == NaN_Qword;
}
inline bool is_NaN(double v) {
    return std::isnan(v);
}

struct SelItem {
    int32_t value;
    const char* caption;
    const char* shortText;
    uint16_t image;
};

constexpr int32_t SEL_GROUP_BEGIN = static_cast<int32_t>(0xFFFF0000);
constexpr int32_t SEL_GROUP_END = static_cast<int32_t>(0xFFFF0001);
constexpr int32_t SEL_END = static_cast<int32_t>(0xFFFF0002);
constexpr uint16_t SEL_NO_IMAGE = 65535;

const SelItem* FindSelItem(int32_t value, const SelItem* table);
// The text of a code with the captions of its enclosing groups ("Skupina, Podskupina, Položka");
// false and the text unchanged when the table is null or holds no such row.
bool GetSelItemText(uint32_t code, const SelItem* table, TVXString& text);

// Seconds since the start of 2000 on a calendar of 31-day months and 372-day years.
uint32_t GetTimeStamp();
uint32_t GetTimeStamp(const std::tm& utc);
