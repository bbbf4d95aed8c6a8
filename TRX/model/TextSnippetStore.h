#pragma once
// TZasobnikTextu: the store of text snippets that editors insert by name and take as the default
// text of their context. The work tools keep the one store of the program; the editors and the
// status bar only ask it. There may be none.

#include <cstdint>

class TStream;
class TVXString;

class TZasobnikTextu {
public:
    virtual ~TZasobnikTextu() = default;
    // The text of the first snippet named name (not empty) whose context is the given one or 0;
    // owned by the store and not rewound. Null when none.
    virtual TStream* FindText(uint16_t context, const TVXString& name) = 0;
    // The rewound text of the first snippet of that context marked as its default; owned by the
    // store. Null when none.
    virtual TStream* GetDefaultText(uint16_t context) = 0;
    // How many snippets belong to exactly that context.
    virtual int32_t CountTexts(uint16_t context) = 0;
};

// The program's store, not owned; null until the work tools install one.
TZasobnikTextu*& ZasobnikTextu();
