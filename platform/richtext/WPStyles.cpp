/*
 * Keeps named paragraph styles as ordered key and value lines, in a list that owns them. Names are
 * resolved through IndexOf, which lets Add refuse a name already held and lets BasedOnChain turn a
 * BasedOn value into a style. Changes to the list end in one event, raised at once or, inside
 * BeginUpdate and EndUpdate, recorded and raised at the outermost end. Setting a value on a style
 * raises no event here.
 */
#include "WPStyles.h"

#include "VXIniFile.h"

#include <strings.h>

namespace {

bool SameKey(const TVXString& a, const char* b) {
    return ::strcasecmp(a.c_str() ? a.c_str() : "", b) == 0;
}

bool SameName(const TVXString& a, const TVXString& b) {
    return str_cmp(a.c_str() ? a.c_str() : "", b.c_str() ? b.c_str() : "") == 0;
}

} // namespace

TVXString TWPParStyle::Value(const char* key) const {
    for (const auto& [k, v] : Values)
        if (SameKey(k, key)) return v;
    return TVXString("");
}

bool TWPParStyle::HasValue(const char* key) const {
    for (const auto& kv : Values)
        if (SameKey(kv.first, key)) return true;
    return false;
}

void TWPParStyle::SetValue(const char* key, const TVXString& value) {
    for (auto& [k, v] : Values) {
        if (SameKey(k, key)) {
            v = value;
            return;
        }
    }
    Values.emplace_back(TVXString(key), value);
}

void TWPParStyle::RemoveValue(const char* key) {
    // Goes on after a match: Values is public and may hold a key twice, and a line left behind
    // would become the one Value returns.
    for (auto it = Values.begin(); it != Values.end();) {
        if (SameKey(it->first, key))
            it = Values.erase(it);
        else
            ++it;
    }
}

void TWPParStyle::SetBasedOnStyle(const TVXString& name) {
    if (name.IsEmpty())
        RemoveValue(wpstyle::BasedOn);
    else
        SetValue(wpstyle::BasedOn, name);
}

void TWPParStyle::SetNextStyle(const TVXString& name) {
    if (name.IsEmpty())
        RemoveValue(wpstyle::Next);
    else
        SetValue(wpstyle::Next, name);
}

TWPParStyle* TWPStyleCollection::Items(int index) const {
    return index >= 0 && index < Count() ? styles_[static_cast<size_t>(index)].get() : nullptr;
}

int TWPStyleCollection::IndexOf(const TVXString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameName(styles_[static_cast<size_t>(i)]->Name, name)) return i;
    return -1;
}

TWPParStyle* TWPStyleCollection::Find(const TVXString& name) const {
    return Items(IndexOf(name));
}

TWPParStyle* TWPStyleCollection::Add(const TVXString& name) {
    if (name.IsEmpty() || IndexOf(name) >= 0) return nullptr;
    // Each style is its own heap object, so the pointer returned here survives growth of the
    // vector; it dies with Delete, Clear or Assign.
    styles_.push_back(std::make_unique<TWPParStyle>());
    TWPParStyle* style = styles_.back().get();
    style->Name = name;
    Changed();
    return style;
}

void TWPStyleCollection::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    styles_.erase(styles_.begin() + index);
    Changed();
}

void TWPStyleCollection::Clear() {
    if (styles_.empty()) return;
    styles_.clear();
    Changed();
}

void TWPStyleCollection::BeginUpdate() {
    ++updating_;
}

void TWPStyleCollection::EndUpdate() {
    if (updating_ == 0) return;
    if (--updating_ == 0 && changedWhileUpdating_) {
        // Cleared before the call, so a handler that opens and closes an update of its own does
        // not raise the event again.
        changedWhileUpdating_ = false;
        if (OnChangeStyleList) OnChangeStyleList(this);
    }
}

void TWPStyleCollection::Changed() {
    if (updating_ > 0)
        changedWhileUpdating_ = true;
    else if (OnChangeStyleList)
        OnChangeStyleList(this);
}

void TWPStyleCollection::Assign(const TWPStyleCollection& other) {
    if (&other == this) return;
    BeginUpdate();
    styles_.clear();
    for (const auto& s : other.styles_)
        styles_.push_back(std::make_unique<TWPParStyle>(*s));
    OverwriteAttributes = other.OverwriteAttributes;
    AssignDefaultAttr = other.AssignDefaultAttr;
    // The vector was edited directly, without Changed, so the flag is set by hand; the event comes
    // even when both lists are empty.
    changedWhileUpdating_ = true;
    EndUpdate();
}

void TWPStyleCollection::AppendFromFile(const TVXString& path) {
    const TVXIniFile file(path);
    // Add reports the change before the values are filled in; holding the event back lets the
    // handler see complete styles, and once per file.
    BeginUpdate();
    for (size_t i = 0; i < file.SectionCount(); ++i) {
        const TVXString name = file.SectionName(i);
        if (SameKey(name, wpstyle::FileHeader)) continue;
        TWPParStyle* style = Add(name);
        if (!style) continue;
        style->Values = file.SectionValues(i);
    }
    EndUpdate();
}

std::vector<TWPParStyle*> TWPStyleCollection::BasedOnChain(const TWPParStyle* style) const {
    std::vector<TWPParStyle*> chain;
    if (!style) return chain;
    // The style itself may be a copy outside the collection.
    TWPParStyle* current = const_cast<TWPParStyle*>(style);
    while (current) {
        // Styles are compared by address. With A based on B and B on A, the walk from A gives A, B
        // and stops when A comes up again.
        for (TWPParStyle* seen : chain)
            if (seen == current) return chain;
        chain.push_back(current);
        const TVXString base = current->BasedOnStyle();
        current = base.IsEmpty() ? nullptr : Find(base);
    }
    return chain;
}
