/*
 * Collects findings in the order they are added and turns them into text for the user. All adding
 * methods end in the TVXString form of AddItem, which puts the current prefixes in front. The
 * queries and both text forms then read the stored items without changing them.
 */
#include "VXConsistList.h"

TVXConsistItem::TVXConsistItem(EVXConsistItemType k, const TVXString& t, const TVXString& i, uint32_t r)
    : kind(k), text(t), item(i), ref(r) {}

TVXConsistItem::TVXConsistItem(EVXConsistItemType k, const char* t, const char* i, uint32_t r)
    : kind(k), text(t), item(i), ref(r) {}

// The prefixes are joined in at this moment, so changing them later affects only findings added
// afterwards. The reference number stays 0.
void TVXConsistList::AddItem(EVXConsistItemType kind, const TVXString& text, const TVXString& item) {
    items_.emplace_back(kind, textPrefix_ + text, itemPrefix_ + item);
}

void TVXConsistList::AddItem(EVXConsistItemType kind, const char* text, const char* item) {
    AddItem(kind, TVXString(text), TVXString(item));
}

void TVXConsistList::AddError(const TVXString& text, const TVXString& item) {
    AddItem(citError, text, item);
}
void TVXConsistList::AddError(const char* text, const char* item) {
    AddItem(citError, text, item);
}
void TVXConsistList::AddWarning(const TVXString& text, const TVXString& item) {
    AddItem(citWarning, text, item);
}
void TVXConsistList::AddWarning(const char* text, const char* item) {
    AddItem(citWarning, text, item);
}

bool TVXConsistList::IsError() const {
    for (const auto& i : items_)
        if (i.kind == citError) return true;
    return false;
}

bool TVXConsistList::IsWarning() const {
    for (const auto& i : items_)
        if (i.kind == citWarning) return true;
    return false;
}

TVXString TVXConsistList::AsText() const {
    TVXString out;
    int shown = 0;
    for (const auto& i : items_) {
        if (!out.IsEmpty()) out += "\n";
        out += i.kind == citError ? "Chyba: "_vx : i.kind == citWarning ? "Upozornění: "_vx : "Info: "_vx;
        out += i.text;
        if (++shown == 16) {
            out += "\n   ...   \n";
            break;
        }
    }
    return out;
}

TVXString TVXConsistList::AsTextFull() const {
    TVXString out;
    bool first = true;
    for (const auto& i : items_) {
        // A flag is needed because a note gets no label here: a first note with empty text leaves
        // the output empty, yet the next finding must still start on a new line.
        if (!first) out += "\n";
        first = false;
        if (i.kind == citError) out += "Chyba> ";
        else if (i.kind == citWarning) out += "Upozornění> "_vx;
        out += i.text;
    }
    return out;
}
