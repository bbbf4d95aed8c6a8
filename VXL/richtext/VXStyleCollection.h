#pragma once
// TVXStyleCollection: the paragraph styles of the rich-text editors with a type per style in its
// Tag, set by the file that brought the style; and the one global collection of the program.

#include "WPStyles.h"

class TStream;

enum TStyleType : int32_t { stUntyped = 0, stSystem = 1, stUser = 2, stModified = 3 };

class TVXStyleCollection : public TWPStyleCollection {
public:
    using TWPStyleCollection::Add;
    TWPParStyle* Add(const TVXString& name, TStyleType type);

    // Each loader types only the styles still untyped, so the first file to bring a name types it;
    // the modified file retypes every style it names. The user and modified files may be missing.
    void LoadSystemStyles(const TVXString& path);
    void LoadUserStyles(const TVXString& path);
    void LoadModifiedStyles(const TVXString& path);

    // The file is written beside its old copy and renamed over it; a failure raises EVXException.
    void SaveSystemStyles(const TVXString& path) const;
    void SaveUserStyles(const TVXString& path) const;
    void SaveModifiedStyles(const TVXString& path) const;

    // The header line, then every style of that type with its lines.
    void SaveToINIStream(TStream& stream, TStyleType type) const;

private:
    void TypeUntyped(TStyleType type);
    void SaveStyles(const TVXString& path, TStyleType type) const;
};

// The collection every rich-text control shares; null before it is created and after it is freed.
// It is made with OverwriteAttributes and AssignDefaultAttr off.
TVXStyleCollection* GlobalStyleCollection();
void CreateGlobalStyleCollection();
void FreeGlobalStyleCollection();
