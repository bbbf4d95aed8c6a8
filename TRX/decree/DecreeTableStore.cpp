/*
 * Turns parsed table files into the plain pointers and counts that the table structures hold.
 * Texts and number lists are copied into a TDecreeTableMemory, and whoever receives it must keep
 * it while the table points there.
 */
#include "DecreeTableStore.h"

const char* TDecreeRowBuilder::Text(size_t i) const {
    const TParsedField& f = row_.Fields[i];
    if (f.Null) return nullptr;
    // Appending to a deque leaves its earlier elements in place, so pointers already handed out
    // for previous rows stay valid.
    memory_.Texts.push_back(f.Text);
    return memory_.Texts.back().c_str();
}

const uint16_t* TDecreeRowBuilder::List16(size_t i) const {
    const auto& list = row_.Fields[i].List;
    if (list.empty()) return nullptr;
    memory_.Lists16.emplace_back(list.begin(), list.end());
    return memory_.Lists16.back().data();
}

const uint32_t* TDecreeRowBuilder::List32(size_t i) const {
    const auto& list = row_.Fields[i].List;
    if (list.empty()) return nullptr;
    memory_.Lists32.emplace_back(list.begin(), list.end());
    return memory_.Lists32.back().data();
}

TDecreeTableMemory* InstallShareTable(const TParsedTable& t, void* table) {
    auto memory = std::make_unique<TDecreeTableMemory>();
    // The list sits in heap memory that release() passes on without moving, so the data pointer
    // outlives this function.
    const auto& values = memory->Lists16.emplace_back(t.Numbers.begin(), t.Numbers.end());
    memory->Order.assign(t.Order.begin(), t.Order.end());
    *static_cast<TShareTable*>(table) = {values.empty() ? nullptr : values.data(), t.NumberRows, t.Width,
                                         t.HasOrder ? memory->Order.data() : nullptr,
                                         static_cast<uint32_t>(memory->Order.size())};
    return memory.release();
}

TDecreeTableMemory* InstallNumberTable(const TParsedTable& t, void* table) {
    auto memory = std::make_unique<TDecreeTableMemory>();
    // An empty file yields null Values, for which TNumberTable::At gives 0.
    const auto& values = memory->Lists32.emplace_back(t.Numbers.begin(), t.Numbers.end());
    *static_cast<TNumberTable*>(table) = {values.empty() ? nullptr : values.data(), t.NumberRows, t.Width};
    return memory.release();
}
