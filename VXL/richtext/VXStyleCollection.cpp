/*
 * Keeps paragraph styles from three kinds of file in one collection and writes them back by kind.
 * Loading appends a file and then sets the Tag of its styles; saving picks the styles whose Tag
 * matches and writes them as INI sections. The system, user and modified files should be loaded in
 * that order, because the first two type what is still untyped and the last one retypes by name.
 * The program's shared collection is held by a single owning pointer.
 */
#include "VXStyleCollection.h"

#include "VXFiles.h"
#include "VXIniFile.h"
#include "VXStream.h"

#include <memory>
#include <strings.h>

namespace {

// Built on first use and handed out by reference, so that creating and freeing can replace the
// pointer itself.
std::unique_ptr<TVXStyleCollection>& Global() {
    static std::unique_ptr<TVXStyleCollection> collection;
    return collection;
}

} // namespace

TWPParStyle* TVXStyleCollection::Add(const TVXString& name, TStyleType type) {
    TWPParStyle* style = Add(name);
    // A null from the base class's Add is passed on to the caller.
    if (style) style->Tag = type;
    return style;
}

void TVXStyleCollection::TypeUntyped(TStyleType type) {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Tag == stUntyped) Items(i)->Tag = type;
}

void TVXStyleCollection::LoadSystemStyles(const TVXString& path) {
    AppendFromFile(path);
    TypeUntyped(stSystem);
}

void TVXStyleCollection::LoadUserStyles(const TVXString& path) {
    if (!FileExist(path)) return;
    AppendFromFile(path);
    TypeUntyped(stUser);
}

void TVXStyleCollection::LoadModifiedStyles(const TVXString& path) {
    if (!FileExist(path)) return;
    AppendFromFile(path);
    // The file is read a second time for its section names, since styles that were already typed
    // must be found by name to be retyped.
    const TVXIniFile file(path);
    // The header section names no style; a file without it loses none of its styles.
    size_t first = 0;
    if (file.SectionCount() > 0 && ::strcasecmp(file.SectionName(0).c_str(), wpstyle::FileHeader) == 0)
        first = 1;
    for (size_t i = first; i < file.SectionCount(); ++i)
        if (TWPParStyle* style = Find(file.SectionName(i))) style->Tag = stModified;
}

void TVXStyleCollection::SaveToINIStream(TStream& stream, TStyleType type) const {
    TVXIniWriter writer(stream);
    writer.Section(wpstyle::FileHeader);
    for (int i = 0; i < Count(); ++i) {
        const TWPParStyle* style = Items(i);
        // The header is written even when no style matches.
        if (style->Tag != type) continue;
        writer.Section(style->Name);
        for (const auto& [key, value] : style->Values)
            writer.Value(key, value);
    }
}

void TVXStyleCollection::SaveStyles(const TVXString& path, TStyleType type) const {
    // The text is completed in memory before the path is touched, so a failure while composing it
    // leaves the old file as it was.
    TMemoryStream bytes;
    SaveToINIStream(bytes, type);
    bytes.SaveToFile(path);
}

void TVXStyleCollection::SaveSystemStyles(const TVXString& path) const {
    SaveStyles(path, stSystem);
}

void TVXStyleCollection::SaveUserStyles(const TVXString& path) const {
    SaveStyles(path, stUser);
}

void TVXStyleCollection::SaveModifiedStyles(const TVXString& path) const {
    SaveStyles(path, stModified);
}

TVXStyleCollection* GlobalStyleCollection() {
    return Global().get();
}

void CreateGlobalStyleCollection() {
    auto collection = std::make_unique<TVXStyleCollection>();
    collection->OverwriteAttributes = false;
    collection->AssignDefaultAttr = false;
    // An earlier collection is destroyed here, and pointers to it become invalid.
    Global() = std::move(collection);
}

void FreeGlobalStyleCollection() {
    Global().reset();
}
