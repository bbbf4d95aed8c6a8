/*
 * Keeps a run-time registry of classes, through which objects are created, copied and named
 * without their type being known at compile time. RegistryClass stores a description for each
 * class and links it into a tree by parent name; TVXClass wraps one description and answers
 * questions about it, and TVXBasic reaches its own through _get_class_desc. VXLibraryInit
 * registers the basic classes and has to run before they can be found by name. The rest are small
 * helpers for selection tables, the NaN value and time stamps.
 */
#include "VXBasic.h"

#include "VXConfig.h"
#include "VXDataClassObject.h"
#include "VXDateTime.h"
#include "VXDocument.h"
#include "VXException.h"
#include "VXList.h"
#include "VXString.h"

#include <bit>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace {

// The descriptions are held by pointer so that their addresses stay valid when the vectors grow;
// order, byName and the parent and children links all rely on that. The keys of byName only view
// the registered names, so those characters must live as long as the registry.
struct ClassTable {
    std::vector<std::unique_ptr<_class_description>> owned;
    std::vector<_class_description*> order;
    // The first class of each name, as a search of order finds it: the stream reader asks for every
    // object it reads.
    std::unordered_map<std::string_view, _class_description*> byName;
};

ClassTable& Classes() {
    // Created on first use, so a registration from a static initializer works whatever the order
    // of initialization.
    static ClassTable registry;
    return registry;
}

// A parent that is not registered yet leaves the link null, which marks the class for another try
// in RegistryClass.
void Link(_class_description* d) {
    d->parent = TVXClass::FindClass(d->parent_name);
    if (d->parent) d->parent->children.push_back(d);
}

// Searches depth first; the root itself does not count as part of its subtree.
bool InSubtree(const _class_description* root, const _class_description* target) {
    for (const _class_description* c : root->children)
        if (c == target || InSubtree(c, target)) return true;
    return false;
}

} // namespace

_class_description* TVXClass::RegistryClass(const char* name, const char* parentName, TVXBasic* (*create)(),
                                            TVXBasic* (*copy)(const TVXBasic*)) {
    ClassTable& r = Classes();
    auto desc = std::make_unique<_class_description>();
    desc->name = name;
    desc->parent_name = parentName;
    desc->create = create;
    desc->copy = copy;
    _class_description* d = desc.get();
    r.owned.push_back(std::move(desc));
    r.order.push_back(d);
    // With a repeated name the first class keeps the entry, while the later one still joins order
    // and the tree. This must come before the loop below, where waiting classes look up the new
    // name.
    if (name) r.byName.try_emplace(std::string_view(name), d);
    Link(d);
    // Classes that registered before their parent are linked as soon as it arrives.
    for (_class_description* other : r.order)
        if (other != d && !other->parent) Link(other);
    return d;
}

_class_description* TVXClass::FindClass(const char* name) {
    if (!name) return nullptr;
    const ClassTable& r = Classes();
    const auto it = r.byName.find(std::string_view(name));
    return it == r.byName.end() ? nullptr : it->second;
}

const std::vector<_class_description*>& TVXClass::Registry() {
    return Classes().order;
}

// A null object gives an empty class, which answers every question with an empty name, false or
// null.
TVXClass::TVXClass(const TVXBasic* object) : desc_(object ? object->_get_class_desc() : nullptr) {}

TVXClass::TVXClass(const char* name) : desc_(FindClass(name)) {}

const char* TVXClass::GetName() const {
    return desc_ ? desc_->name : "";
}

// True when other is an ancestor of this class, at any distance: TVXList answers true for
// TVXBasic. A class is not its own parent.
bool TVXClass::IsParent(const TVXClass& other) const {
    if (!desc_ || !other.desc_) return false;
    for (const _class_description* p = desc_->parent; p; p = p->parent)
        if (p == other.desc_) return true;
    return false;
}

// The reverse question, whether other descends from this class: TVXBasic answers true for TVXList.
bool TVXClass::IsChild(const TVXClass& other) const {
    if (!desc_ || !other.desc_) return false;
    return InSubtree(desc_, other.desc_);
}

TVXBasic* TVXClass::CreateInstance() const {
    // Classes registered without a create function, such as TVXDocument, give null as well.
    return desc_ && desc_->create ? desc_->create() : nullptr;
}

// ---- root class --------------------------------------------------------------------------------

_class_description* TVXBasic::class_desc = nullptr;

_class_description* TVXBasic::_get_class_desc() const {
    return class_desc;
}

bool TVXBasic::IsConsistent(TVXConsistList&) {
    return false;
}

void TVXBasic::Write(TStream*) const {
    throw EVXException(TVXString("Třídu "_vx) + GetName() + Utf8ToVX(" nelze uložit."));
}

void TVXBasic::Read(TStream*) {
    throw EVXException(TVXString("Třídu "_vx) + GetName() + Utf8ToVX(" nelze načíst."));
}

void TVXBasic::BasicAssign(const TVXBasic*) {}

void* TVXBasic::GetInternalData() {
    return nullptr;
}

const char* TVXBasic::GetName() const {
    const _class_description* d = _get_class_desc();
    return d ? d->name : "";
}

TVXBasic* TVXBasic::Duplicate() const {
    const _class_description* d = _get_class_desc();
    return d && d->copy ? d->copy(this) : nullptr;
}

void VXLibraryInit() {
    static bool done = false;
    if (done) return;
    // Set before the work, so a nested call returns at once and nothing is registered twice.
    done = true;
    TVXBasic::class_desc = TVXClass::RegistryClass("TVXBasic", "NoParent", nullptr, nullptr);
    VX_REGISTER_CLASS(TVXList, TVXBasic);
    TVXDataObject::class_desc = TVXClass::RegistryClass("TVXDataObject", "TVXBasic", nullptr, nullptr);
    VX_REGISTER_CLASS(TVXDataClassObject, TVXDataObject);
    VX_REGISTER_CLASS(TVXDataEmptyObject, TVXDataObject);
    TVXClass::RegistryClass("TVXDataBaseObject", "TVXDataObject", nullptr, nullptr);
    VX_REGISTER_CLASS(TVXDateTime, TVXBasic);
    TVXDocument::class_desc = TVXClass::RegistryClass("TVXDocument", "TVXBasic", nullptr, nullptr);
    InitGlobals();
}

// ---- conventions -------------------------------------------------------------------------------

double NaN_Double() {
    return std::bit_cast<double>(uint64_t(0x7FF8000000000000ULL));
}

const SelItem* FindSelItem(int32_t value, const SelItem* table) {
    if (!table) return nullptr;
    // The table must end with a SEL_END row, for nothing else stops the search; of equal values
    // the first row wins.
    for (const SelItem* row = table; row->value != SEL_END; ++row)
        if (row->value == value) return row;
    return nullptr;
}

// Puts the captions of the enclosing groups before the item's own: an item x in group B inside
// group A gives "A, B, x". When the code is not found, text stays untouched.
bool GetSelItemText(uint32_t code, const SelItem* table, TVXString& text) {
    if (!table) return false;
    int32_t found = -1;
    for (int32_t i = 0; table[i].value != SEL_END; ++i)
        if (static_cast<uint32_t>(table[i].value) == code) {
            found = i;
            break;
        }
    if (found < 0) return false;
    text = table[found].caption ? table[found].caption : "";
    int32_t depth = 0;
    for (int32_t i = found - 1; i >= 0; --i) {
        // Going backwards, an end marker means a group that closed before the item; depth skips
        // its begin marker, so only groups still open at the item add their caption.
        if (table[i].value == SEL_GROUP_END) {
            ++depth;
        } else if (table[i].value == SEL_GROUP_BEGIN) {
            if (depth == 0) {
                text.Insert(0, ", ");
                text.Insert(0, table[i].caption ? table[i].caption : "");
            } else {
                --depth;
            }
        }
    }
    return true;
}

uint32_t GetTimeStamp(const std::tm& t) {
    // Every month counts as 31 days and a year as 372, so stamps keep their order but their
    // differences are not elapsed time: 28 February and 1 March lie four days apart. The day
    // counts from 1, so midnight on 1 January 2000 gives 86400. The 32 bits wrap around during
    // 2133.
    return uint32_t(t.tm_year + 1900 - 2000) * 32140800u + uint32_t(t.tm_mon) * 2678400u +
           uint32_t(t.tm_mday) * 86400u + uint32_t(t.tm_hour) * 3600u + uint32_t(t.tm_min) * 60u +
           uint32_t(t.tm_sec);
}

uint32_t GetTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // UTC keeps stamps comparable across time zones and free of jumps at daylight-saving changes.
    gmtime_r(&now, &utc);
    return GetTimeStamp(utc);
}
