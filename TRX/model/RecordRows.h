#pragma once
// Row tables of record classes that are made at registration time (and made again after a
// finalisation): each class keeps its own table, so the rows always point at the current nested
// and element classes.

#include "VXDataClass.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

// A cp1250 copy of a UTF-8 text that lives until the program ends; the same text gives the same
// copy.
const char* CpText(const char* utf8);

// Appends one row per name (UTF-8), all of the same type and sub field.
void AddRows(std::vector<DataItem>& rows, std::initializer_list<const char*> names, uint8_t type,
             DataItemSub sub = DataItemSub(), uint8_t persist = 1);
// An Array of count elements of the element type.
void AddArrayRow(std::vector<DataItem>& rows, const char* name, uint8_t elementType, uint32_t count);

// A data class together with the table of its rows. The class is registered by name while it lives.
class TOwnedDataClass {
public:
    TOwnedDataClass(const char* name, std::vector<DataItem> rows, TVXDataClass::InitProc init = nullptr);
    TOwnedDataClass(const TOwnedDataClass&) = delete;
    TOwnedDataClass& operator=(const TOwnedDataClass&) = delete;
    TVXDataClass* Get() const { return class_.get(); }

private:
    std::vector<DataItem> rows_; // outlives class_, which points into it
    std::unique_ptr<TVXDataClass> class_;
};
