#pragma once
// The pages of the report window that the methodology builders append, from their tables.

#include <cstddef>
#include <cstdint>

class TVXMReview;

// One page: caption, data path, icon file and text item are UTF-8; creator names the page
// creator of the windowed tier ("CreateTextPageFrame" with the text item it edits).
struct TPageRow {
    uint32_t id;
    const char* caption;
    const char* dataPath; // null: the whole record
    const char* iconFile; // below the program folder's "Graphics" folder
    const char* creator;
    const char* textItem = nullptr;
    int32_t firstParam = -1;
    int32_t secondParam = -1;
};

// Appends the pages in the table's order, each with its creator (from the windowed tier's hook,
// when installed), caption, data path, icon, id and frame parameters. An icon that cannot be read
// raises EVXException; the pages before it stay appended.
void AddPages(TVXMReview* methodology, const TPageRow* rows, size_t count);
// The fourteen pages of every decree methodology.
void AddDecreePages(TVXMReview* methodology);
