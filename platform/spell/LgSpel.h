#pragma once
// The spelling library of the editors: fourteen entry points, looked up by name after the library
// is loaded, over hunspell. Words cross in cp1250 and are converted to the dictionary's encoding;
// paths are file-system paths (UTF-8). Handles are positive; a negative result is a failure.
//
// The main dictionary of the language 0x5A43 ("CZ") is a hunspell pair cs_CZ.aff/cs_CZ.dic: the
// pair in the folder of the path given for it when there is one, else the system's. An additional
// dictionary is a word list of our own (cp1250, one word a line); its words are known in the
// usual capitalisations (as written, with a capital first letter, all capitals).

#include <cstdint>

using TSpellLibrary = void*;

// The library at that path: this layer is linked into the program, so only a layer that cannot
// start gives null (no hunspell).
TSpellLibrary SpellLoadLibrary(const char* path);
// The entry point of that name, null for an unknown name.
void* SpellGetProcAddress(TSpellLibrary library, const char* name);
// Whether spell_open_mdr would find a dictionary pair for the language and path (nothing is
// loaded).
bool SpellDictionaryAvailable(uint16_t language, const char* path);
// The folder of the system's hunspell dictionaries, with a trailing '/'; tests point it elsewhere.
void SpellSetSystemDictionaryDir(const char* dir);

using spell_init_t = int32_t (*)();
using spell_done_t = int32_t (*)();
using spell_code_t = int32_t (*)();
using spell_version_t = int32_t (*)();
// language, path of the main dictionary: its handle.
using spell_open_mdr_t = int32_t (*)(uint16_t, const char*);
using spell_close_mdr_t = int32_t (*)(int32_t);
// main-dictionary handle, path of the word list (a missing file is an empty list): its handle.
using spell_open_udr_t = int32_t (*)(int32_t, const char*);
using spell_close_udr_t = int32_t (*)(int32_t);
// dictionary handle, word, mode 3: 1 known, 0 unknown, negative failure.
using spell_check_wrd_t = int32_t (*)(int32_t, const char*, int32_t);
// main handle, word, mode 2, buffer, size: the words written; the buffer holds them each ended by
// a zero byte, then an empty word, as far as they fit whole.
using spell_sim_words_t = int32_t (*)(int32_t, const char*, int32_t, char*, int32_t);
// word-list handle, kind (1 skip for this run, 2 add and keep in the file), word, flags 0.
using spell_add_udr_t = int32_t (*)(int32_t, int32_t, const char*, int32_t);
using spell_del_udr_t = int32_t (*)(int32_t, const char*);
using spell_num_udr_t = int32_t (*)(int32_t);
// word-list handle, index, buffer, size: the word's length, negative outside the list.
using spell_get_udr_t = int32_t (*)(int32_t, int32_t, char*, int32_t);

constexpr uint16_t kSpellLanguageCzech = 0x5A43;
