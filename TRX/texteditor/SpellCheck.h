#pragma once
// The Czech spelling of the rich-text editors: the spelling library with its three dictionaries
// (the main one "CZ.SPL" and the maker's "VEXOR.DIC" from the program folder, the user's
// "USER.DIC" from the folder of the option "Adresar splch"), the word check that editors bind, and
// the spelling part of the editors' context menu.

#include "VXString.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QString;
class TVXRichText;

// Loads the library and opens the dictionaries on the first call of the run; returns at once
// afterwards. The first failure raises EVXException with its text, and the load is not tried again.
void LoadSpellLibrary();
// The library is loaded and the main dictionary is open.
bool SpellerLoaded();
// Whether the spell check can run: loads the speller, shows nothing.
bool SpellCheckAvailable();
// The word check of every editor that checks spelling as the valuer types: marks the word that
// none of the three dictionaries knows. A failure to load the speller is shown once, after the
// check, and leaves the word unmarked.
void SpellCheckWord(TVXRichText* sender, const QString& word, uint8_t& result);

// The suggestions of a 256-byte buffer: each word ended by a zero byte, the list by an empty word;
// a word whose end byte is not inside the buffer is not taken.
std::vector<std::string> ReadSuggestionBuffer(const char* buffer, size_t size);

// Menu tags of the spelling part.
enum : int {
    kSpellTagNoSuggestions = 1,
    kSpellTagSuggestion = 2,
    kSpellTagSkip = 3,
    kSpellTagAdd = 4,
    kSpellTagCheck = 5,
};
// Adds the spelling items for the word at the editor's caret when the main dictionary does not
// know it; each item's tag is its data and onItem is bound to its trigger. Raises the load failure.
void AddSpellingMenuItems(TVXRichText* editor, QMenu* menu, const std::function<void(QAction*)>& onItem);
// The commands 1 to 5 on the editor; caption is the item's (for a suggestion).
void SpellingCommand(TVXRichText* editor, int tag, const QString& caption);

// Where "CZ.SPL" and "VEXOR.DIC" are looked for, with a trailing '/'; empty: the program folder.
TVXString& SpellDictionaryDir();
// The path of the user's word list: "Adresar splch" (the user-data folder when it is empty) and
// "USER.DIC".
TVXString UserDictionaryPath();
// Forgets the loaded speller, so that the next use loads it anew (tests).
void ResetSpeller();
