#pragma once
// TVXList: an ordered list of TVXBasic objects in which every entry says whether the list owns its
// object. Its stream form names each entry's class, so that reading makes objects of the right
// classes again through the class registry.

#include "VXBasic.h"

#include <cstdint>
#include <vector>

class TVXList;

struct TVXListPtr {
    uint16_t index;
    TVXList* list;
};

class TVXList : public TVXBasic {
    VX_DECLARE_CLASS(TVXList)

    using CompareFunc = bool (*)(TVXBasic* a, TVXBasic* b); // true when a belongs before b

    TVXList() = default;
    // Every entry copied by its Duplicate and owned by the copy; an entry whose class cannot be
    // copied is left out.
    TVXList(const TVXList& other);
    TVXList& operator=(const TVXList&) = delete;
    ~TVXList() override;

    uint32_t Count() const { return static_cast<uint32_t>(items_.size()); }
    // std::out_of_range when index is not below the count.
    TVXBasic* GetItem(uint16_t index) const;
    bool IsOwned(uint16_t index) const { return index < flags_.size() && flags_[index] == 0; }
    // The position of the first entry holding item, or -1.
    int32_t IndexOf(const TVXBasic* item) const;

    // At index when it is below the count, appended otherwise (65535 appends). Owned.
    void Insert(TVXBasic* item, uint16_t index = 65535);
    // Behind (in front of) the first entry holding after (before); appended when not in the list.
    void InsertAfter(TVXBasic* item, const TVXBasic* after);
    void InsertBefore(TVXBasic* item, const TVXBasic* before);
    // As above, the entry being a reference the list never deletes.
    void InsertRef(TVXBasic* item, uint16_t index = 65535);
    void InsertRefAfter(TVXBasic* item, const TVXBasic* after);
    void InsertRefBefore(TVXBasic* item, const TVXBasic* before);

    // Removes every entry from the last to the first; with deleteOwned the owned items are deleted.
    void Clear(bool deleteOwned);
    // Takes the entry out without deleting its item; std::out_of_range when index is not below
    // the count.
    TVXBasic* Extract(uint16_t index);
    // Takes the first entry holding item out without deleting it; answers item in any case.
    TVXBasic* Extract(TVXBasic* item);
    // Removes the first entry holding item and deletes it when owned; false when not in the list.
    bool Remove(TVXBasic* item);

    // One position record shared by all lists; the next GetPtr overwrites it.
    TVXListPtr& GetPtr(uint16_t index);

    // Clears this list, then appends owned copies of the other's entries (records by the record's
    // copy constructor, other objects by Duplicate).
    void Assign(const TVXList* other);
    // Drops every entry without deleting, then appends references to the other's entries.
    void AssignRef(const TVXList* other);
    // Moves every entry of other to the end of this list with its ownership; with clear this list
    // is cleared first. Answers the number moved.
    uint32_t ExtractFrom(TVXList* other, bool clear);

    // Not stable. Lists of fewer than 2 entries are not touched and the function is not kept.
    void Sort(CompareFunc compare);

    // Version 0, the 16-bit count, per entry the class name and the object's own stream form.
    void Write(TStream* stream) const override;
    void Read(TStream* stream) override { Read(stream, false); }
    // Replaces the entries by the stored ones, all owned. With selfDescribed, entries that are records
    // read their class from the stream itself. A stream that does not hold a whole list of known
    // classes raises EVXException and leaves the list as it was.
    void Read(TStream* stream, bool selfDescribed);

private:
    void InsertAt(TVXBasic* item, size_t index, uint8_t flag);
    void QuickSort(int32_t l, int32_t r);

    std::vector<TVXBasic*> items_;
    std::vector<uint8_t> flags_; // 0 owned, 1 reference
    CompareFunc compare_ = nullptr;
};
