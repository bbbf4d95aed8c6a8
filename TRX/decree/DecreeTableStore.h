#pragma once
// The rows of a decree annex table read from a table file at run time, made in the row types of
// the built-in tables and owned as long as the program reads them. The generated tables install a
// file's rows through these; nothing else calls them.

#include "DecreeTableFile.h"
#include "DecreeTableTypes.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// What the rows of a table read at run time point to.
struct TDecreeTableMemory {
    std::deque<std::string> Texts;
    std::deque<std::vector<uint16_t>> Lists16;
    std::deque<std::vector<uint32_t>> Lists32;
    std::vector<int32_t> Order;
    std::shared_ptr<void> Rows;
};

// The fields of one row read, in the types of the row structures; texts and lists are kept in the
// table's memory.
class TDecreeRowBuilder {
public:
    TDecreeRowBuilder(const TParsedRow& row, TDecreeTableMemory& memory) : row_(row), memory_(memory) {}

    TParsedRow::Mark Mark() const { return row_.Kind; }
    bool GroupBegin() const { return row_.Kind == TParsedRow::GroupBegin; }
    uint8_t U8(size_t i) const { return static_cast<uint8_t>(row_.Fields[i].Number); }
    uint16_t U16(size_t i) const { return static_cast<uint16_t>(row_.Fields[i].Number); }
    uint32_t U32(size_t i) const { return static_cast<uint32_t>(row_.Fields[i].Number); }
    int32_t I32(size_t i) const { return static_cast<int32_t>(row_.Fields[i].Number); }
    double Decimal(size_t i) const { return row_.Fields[i].Decimal; }
    uint16_t Share(size_t i, size_t k) const {
        const auto& list = row_.Fields[i].List;
        return k < list.size() ? static_cast<uint16_t>(list[k]) : 0;
    }
    uint32_t Count(size_t i) const { return static_cast<uint32_t>(row_.Fields[i].List.size()); }
    // Null for a text left out; a name list keeps its NULs and ends with an empty name.
    const char* Text(size_t i) const;
    // Null for an empty list.
    const uint16_t* List16(size_t i) const;
    const uint32_t* List32(size_t i) const;

private:
    const TParsedRow& row_;
    TDecreeTableMemory& memory_;
};

// Makes the rows and the end row, and points the table at them; the memory returned owns them and
// passes to the caller.
template <typename Row>
TDecreeTableMemory* InstallDecreeRows(const TParsedTable& t, void* table,
                                      Row (*build)(const TDecreeRowBuilder&)) {
    auto memory = std::make_unique<TDecreeTableMemory>();
    auto rows = std::make_shared<std::vector<Row>>();
    rows->reserve(t.Rows.size() + 1);
    for (const TParsedRow& r : t.Rows)
        rows->push_back(build(TDecreeRowBuilder(r, *memory)));
    const TParsedRow end{TParsedRow::End, {}};
    rows->push_back(build(TDecreeRowBuilder(end, *memory)));
    memory->Rows = rows;
    *static_cast<TDecreeTable<Row>*>(table) = {rows->data(), static_cast<uint32_t>(t.Rows.size())};
    return memory.release();
}

TDecreeTableMemory* InstallShareTable(const TParsedTable& t, void* table);
TDecreeTableMemory* InstallNumberTable(const TParsedTable& t, void* table);
