#pragma once
// Building blocks of the record tables written with UTF-8 item names: the names are kept as cp1250
// texts that live until the program ends, as the data classes hold them by pointer.

#include "VXDataClass.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

// The cp1250 form of a UTF-8 text, kept for the rest of the run; null stays null.
const char* VXKeptText(const char* utf8);

// A growable item table that ends with the terminating row once Rows() is asked for.
class TVXRowTable {
public:
    // One item; the names and descriptions are UTF-8.
    TVXRowTable& Add(const char* name, uint8_t type, DataItemSub sub = DataItemSub(), uint8_t persist = 1,
                     const char* description = nullptr);
    // A run of items of one simple type.
    TVXRowTable& Run(uint8_t type, std::initializer_list<const char*> names, uint8_t persist = 1);
    // An Array of count elements of the element type.
    TVXRowTable& Array(const char* name, uint8_t elementType, uint32_t count, uint8_t persist = 1);
    // The table for a data class; the rows stay where they are as long as the table lives.
    DataItem* Rows();

private:
    std::vector<DataItem> rows_;
};

// A data class together with its own table, for classes that are made again after a finalisation:
// the rows then always point at the current nested and element classes. The class is registered
// by name while it lives.
class TVXOwnedDataClass {
public:
    TVXOwnedDataClass(const char* name, TVXRowTable table, TVXDataClass::InitProc init = nullptr,
                      uint16_t version = 0, TVXDataClass::UpgradeProc upgrade = nullptr);
    TVXOwnedDataClass(const TVXOwnedDataClass&) = delete;
    TVXOwnedDataClass& operator=(const TVXOwnedDataClass&) = delete;
    TVXDataClass* Get() const { return class_.get(); }

private:
    TVXRowTable table_; // outlives class_, which points into it
    std::unique_ptr<TVXDataClass> class_;
};

// The class of an owned class, or null while it is not made (before registration, after a
// finalisation).
inline TVXDataClass* VXClassOf(const std::unique_ptr<TVXOwnedDataClass>& owned) {
    return owned ? owned->Get() : nullptr;
}
