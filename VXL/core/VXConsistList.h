#pragma once
// Findings of the checks of user data: errors, warnings and notes, each naming the record item it
// concerns. Checks fill the list; they never throw.

#include "VXString.h"

#include <vector>

enum EVXConsistItemType : uint8_t { citError = 0, citWarning = 1, citInfo = 2 };

struct TVXConsistItem {
    TVXConsistItem(EVXConsistItemType kind, const TVXString& text, const TVXString& item, uint32_t ref = 0);
    TVXConsistItem(EVXConsistItemType kind, const char* text, const char* item, uint32_t ref = 0);

    EVXConsistItemType kind;
    TVXString text;
    TVXString item;
    uint32_t ref;
};

class TVXConsistList {
public:
    void AddError(const TVXString& text, const TVXString& item);
    void AddError(const char* text, const char* item);
    void AddWarning(const TVXString& text, const TVXString& item);
    void AddWarning(const char* text, const char* item);
    void AddItem(EVXConsistItemType kind, const TVXString& text, const TVXString& item);
    void AddItem(EVXConsistItemType kind, const char* text, const char* item);

    bool IsError() const;
    bool IsWarning() const;
    bool IsEmpty() const { return items_.empty(); }
    int Count() const { return static_cast<int>(items_.size()); }
    TVXConsistItem GetItem(int index) const { return items_.at(static_cast<size_t>(index)); }
    void Clear() { items_.clear(); }

    void SetPrefixM(const TVXString& prefix) { textPrefix_ = prefix; }
    const TVXString& GetPrefixM() const { return textPrefix_; }
    void SetPrefixr(const TVXString& prefix) { itemPrefix_ = prefix; }
    const TVXString& GetPrefixr() const { return itemPrefix_; }

    // For a message box: at most sixteen findings, then an ellipsis line.
    TVXString AsText() const;
    // Every finding, for a longer report.
    TVXString AsTextFull() const;

private:
    TVXString textPrefix_;
    TVXString itemPrefix_;
    std::vector<TVXConsistItem> items_;
};
