/*
 * Serves the spelling entry points from inside the program: a caller looks a function up by name
 * in a table and calls it through a pointer cast to its type. Open main dictionaries and word
 * lists live in one mutex-guarded state, numbered by a single counter. A word list can be opened
 * only while its main dictionary's handle is live, but does not depend on it afterwards. A checked
 * word goes from cp1250 through UTF-8 to the dictionary's encoding before hunspell sees it, and
 * suggestions come back the opposite way. Word lists stay in cp1250 and are re-read from disk
 * before each change to the file.
 */
#include "LgSpel.h"

#include "Cp1250.h"
#include "Cp1250Order.h"

#include <hunspell/hunspell.hxx>

#include <iconv.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kCzechPair = "cs_CZ";

// A non-empty value ends in '/', because FindPair appends the file name straight to it.
std::string& SystemDictionaryDir() {
    static std::string dir = "/usr/share/hunspell/";
    return dir;
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The slash is kept: "a/CZ.SPL" gives "a/", a bare "CZ.SPL" gives "./".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// Converts between UTF-8 and a dictionary's own encoding; false when a character has no place.
bool Recode(const std::string& from, const std::string& to, const std::string& text, std::string& out) {
    // iconv_open takes the target encoding first; an encoding it does not know ends here as false.
    iconv_t cd = ::iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out.clear();
    // iconv wants a non-const pointer and moves src and left forward itself, so it works on a
    // copy.
    std::string in = text;
    char* src = in.data();
    size_t left = in.size();
    char buffer[256];
    bool ok = true;
    while (left > 0) {
        char* dst = buffer;
        size_t room = sizeof buffer;
        // E2BIG only says that the 256-byte buffer is full: what was converted is appended and the
        // loop goes on from src. Another error ends the loop, and out then holds just the part
        // before it.
        if (::iconv(cd, &src, &left, &dst, &room) == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
        out.append(buffer, static_cast<size_t>(dst - buffer));
    }
    ::iconv_close(cd);
    return ok;
}

// cp1250 of UTF-8, false when a character has no cp1250 byte or the text is malformed.
bool Utf8ToCp1250Strict(const std::string& utf8, std::string& out) {
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        char32_t u = 0;
        int extra = 0;
        if (c < 0x80) {
            u = c;
        } else if ((c & 0xE0) == 0xC0) {
            u = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            u = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            u = c & 0x07;
            extra = 3;
        } else {
            return false;
        }
        // The last continuation byte must lie inside the text: a two-byte lead at the very end has
        // i + 1 == size and is refused before the read below.
        if (extra > 0 && i + static_cast<size_t>(extra) >= utf8.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: C4 9B starts as 0x04 and becomes 0x04 << 6 |
            // 0x1B = 0x11B, the letter ě.
            u = (u << 6) | (n & 0x3F);
        }
        const int b = UnicodeToCp1250(u);
        if (b < 0) return false;
        out += static_cast<char>(b);
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// Works byte by byte, which is right only because the text is cp1250; UTF-8 must not be passed in.
std::string Upper(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        c = static_cast<char>(Cp1250Upper(static_cast<unsigned char>(c)));
    return out;
}

struct TMainDictionary {
    std::unique_ptr<Hunspell> speller;
    std::string encoding; // the dictionary's, as iconv names it; empty for UTF-8
    // Hunspell stops its search at a limit of processor time, so on a busy machine the same word
    // can get a shorter list; the first list a word got is kept, so that it stays the same.
    std::map<std::string, std::vector<std::string>> suggestions;

    // Call it with the state's lock held and finish with the reference before letting go: a later
    // call may clear the map it points into.
    const std::vector<std::string>& Suggest(const std::string& word) {
        auto it = suggestions.find(word);
        if (it != suggestions.end()) return it->second;
        // Cleared before the new entry goes in, so the reference returned below is never to a
        // dropped list.
        if (suggestions.size() >= 4096) suggestions.clear();
        return suggestions.emplace(word, speller->suggest(word)).first->second;
    }

    bool ToDictionary(const std::string& cp1250, std::string& out) const {
        const std::string utf8 = Cp1250ToUtf8(cp1250);
        if (encoding.empty()) {
            out = utf8;
            return true;
        }
        return Recode("UTF-8", encoding, utf8, out);
    }
    // False for a suggestion with a character outside cp1250; spell_sim_words_impl leaves such a
    // suggestion out.
    bool FromDictionary(const std::string& text, std::string& cp1250) const {
        std::string utf8 = text;
        if (!encoding.empty() && !Recode(encoding, "UTF-8", text, utf8)) return false;
        return Utf8ToCp1250Strict(utf8, cp1250);
    }
};

// The sets exact, capitalised and upper are derived from words and rebuilt by Reindex; skipped is
// held in memory only and survives a rebuild.
struct TWordList {
    std::string path;
    std::vector<std::string> words; // as the file keeps them, in order
    std::set<std::string> exact, capitalised, upper, skipped;

    // w must not be empty, as its first byte is read; ReadWordList drops blank lines and so keeps
    // to this.
    void Index(const std::string& w) {
        exact.insert(w);
        upper.insert(Upper(w));
        const auto first = static_cast<unsigned char>(w[0]);
        if (Cp1250Upper(first) != first) {
            std::string cap = w;
            cap[0] = static_cast<char>(Cp1250Upper(first));
            capitalised.insert(cap);
        }
    }
    void Reindex() {
        exact.clear();
        capitalised.clear();
        upper.clear();
        for (const std::string& w : words)
            Index(w);
    }
    // With "Kp" listed, "Kp" is found in exact and "KP" through upper, while "kp" is unknown.
    // Skipped words match only as they were given.
    bool Knows(const std::string& w) const {
        if (exact.count(w) || capitalised.count(w) || skipped.count(w)) return true;
        // An all-capitals word matches a listed word in any case.
        return w.size() > 1 && Upper(w) == w && upper.count(w);
    }
};

// Both maps take their handles from next, so a number is never in both and one argument can name
// either kind of dictionary.
struct TSpellState {
    std::mutex lock;
    int32_t next = 1;
    std::map<int32_t, TMainDictionary> mains;
    std::map<int32_t, TWordList> lists;
};

TSpellState& State() {
    static TSpellState state;
    return state;
}

// The words of a list file: one a line, CR LF or LF, blanks around a word dropped.
std::vector<std::string> ReadWordList(const std::string& path) {
    std::vector<std::string> words;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        size_t start = 0;
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
            ++start;
        if (start < line.size()) words.push_back(line.substr(start));
    }
    return words;
}

// The whole list written beside the file and renamed over it, so that a failed write leaves the
// old list.
bool WriteWordList(const std::string& path, const std::vector<std::string>& words) {
    // The temporary file stands in the same folder, since rename cannot move a file across file
    // systems.
    const std::string temp = path + ".new~";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        for (const std::string& w : words)
            out << w << "\r\n";
        // Flushed while the stream can still be asked for its state; an error first met in the
        // destructor would go unnoticed and a cut file would replace the good one.
        out.flush();
        if (!out) {
            out.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// A line break inside a word would turn it into two entries at the next reading of the file.
bool ValidWord(const char* word) {
    if (!word || !*word) return false;
    for (const char* p = word; *p; ++p)
        if (*p == '\r' || *p == '\n') return false;
    return true;
}

int32_t spell_init_impl() {
    return 0;
}

// Closes everything at once. The counter is not set back, so a handle from before does not come to
// mean a dictionary opened later.
int32_t spell_done_impl() {
    TSpellState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.lists.clear();
    s.mains.clear();
    return 0;
}

int32_t spell_code_impl() {
    return kSpellLanguageCzech;
}

int32_t spell_version_impl() {
    return 0x0107;
}

// The pair beside path, else the system's; false when neither is there.
bool FindPair(uint16_t language, const char* path, std::string& aff, std::string& dic) {
    // A null path is refused even when the system has a pair; an empty one stands for the current
    // folder.
    if (language != kSpellLanguageCzech || !path) return false;
    aff = FolderOf(path) + kCzechPair + ".aff";
    dic = FolderOf(path) + kCzechPair + ".dic";
    // Both files must be there: a lone .aff beside the path falls through to the system's pair,
    // and the two are never mixed.
    if (IsFile(aff) && IsFile(dic)) return true;
    aff = SystemDictionaryDir() + kCzechPair + ".aff";
    dic = SystemDictionaryDir() + kCzechPair + ".dic";
    return IsFile(aff) && IsFile(dic);
}

// The pair is loaded before the lock is taken, so that calls on other dictionaries need not wait
// for it. Gives -2 when no pair is found.
int32_t spell_open_mdr_impl(uint16_t language, const char* path) {
    std::string aff, dic;
    if (!FindPair(language, path, aff, dic)) return -2;
    TMainDictionary d;
    d.speller = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
    const std::string enc = d.speller->get_dict_encoding();
    // An encoding left empty makes ToDictionary and FromDictionary pass UTF-8 through without
    // iconv.
    if (enc != "UTF-8" && enc != "utf-8" && !enc.empty()) d.encoding = enc;
    TSpellState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    const int32_t handle = s.next++;
    s.mains.emplace(handle, std::move(d));
    return handle;
}

// Word lists opened with this handle stay open and usable; closing it a second time gives -1.
int32_t spell_close_mdr_impl(int32_t mdr) {
    TSpellState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.mains.erase(mdr) ? 0 : -1;
}

// The main handle is only checked for being open, not stored with the list.
int32_t spell_open_udr_impl(int32_t mdr, const char* path) {
    if (!path || !*path) return -1;
    TSpellState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.mains.count(mdr)) return -1;
    TWordList list;
    list.path = path;
    list.words = ReadWordList(path);
    list.Reindex();
    const int32_t handle = s.next++;
    s.lists.emplace(handle, std::move(list));
    return handle;
}

int32_t spell_close_udr_impl(int32_t udr) {
    TSpellState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.lists.erase(udr) ? 0 : -1;
}

// An unknown handle gives -1 even for an empty word, whereas a null or empty word on an open
// dictionary is merely unknown, 0.
int32_t spell_check_wrd_impl(int32_t dict, const char* word, int32_t) {
    TSpellState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (auto list = s.lists.find(dict); list != s.lists.end())
        return word && *word && list->second.Knows(word) ? 1 : 0;
    auto main = s.mains.find(dict);
    if (main == s.mains.end()) return -1;
    if (!word || !*word) return 0;
    std::string w;
    // A word that the dictionary's encoding cannot hold cannot be in it either, so it counts as
    // unknown and not as a failure.
    if (!main->second.ToDictionary(word, w)) return 0;
    return main->second.speller->spell(w) ? 1 : 0;
}

int32_t spell_sim_words_impl(int32_t mdr, const char* word, int32_t, char* buffer, int32_t size) {
    if (!buffer || size <= 0) return -1;
    // Zeroed before the handle is looked up, so a failure leaves an empty list too, and the unused
    // rest serves as the closing empty word.
    std::memset(buffer, 0, static_cast<size_t>(size));
    TSpellState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    auto main = s.mains.find(mdr);
    if (main == s.mains.end()) return -1;
    if (!word || !*word) return 0;
    std::string w;
    if (!main->second.ToDictionary(word, w)) return 0;
    int32_t count = 0;
    size_t pos = 0;
    for (const std::string& suggestion : main->second.Suggest(w)) {
        std::string cp;
        if (!main->second.FromDictionary(suggestion, cp) || cp.empty()) continue;
        // Only whole words with their end byte go in.
        if (pos + cp.size() + 1 > static_cast<size_t>(size)) break;
        // With size 12 a ten-byte word takes 11 bytes and the last stays zero; with size 11 it
        // fills the buffer, no empty word follows and only the count marks the end.
        std::memcpy(buffer + pos, cp.data(), cp.size());
        pos += cp.size();
        buffer[pos++] = '\0';
        ++count;
    }
    return count;
}

// Kind 1 touches memory alone; kind 2 rewrites the file first and changes the index only once that
// has succeeded.
int32_t spell_add_udr_impl(int32_t udr, int32_t kind, const char* word, int32_t) {
    if (!ValidWord(word) || (kind != 1 && kind != 2)) return -1;
    TSpellState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.lists.find(udr);
    if (it == s.lists.end()) return -1;
    TWordList& list = it->second;
    if (kind == 1) {
        list.skipped.insert(word);
        return 0;
    }
    // Only the exact spelling counts as present, so "Lhotka" can be added beside a listed
    // "lhotka".
    if (list.exact.count(word)) return 0;
    // Read afresh, so that words written to the file since the list was opened are kept and not
    // overwritten.
    std::vector<std::string> words = ReadWordList(list.path);
    words.emplace_back(word);
    if (!WriteWordList(list.path, words)) {
        // Unmarked for this run at least; the caller learns that it was not kept.
        list.skipped.insert(word);
        return -2;
    }
    list.words = std::move(words);
    list.Reindex();
    return 0;
}

// The skip mark goes first and needs no file. Every copy of the word is then removed from the
// file's list; a word not found there is a success without a write.
int32_t spell_del_udr_impl(int32_t udr, const char* word) {
    if (!ValidWord(word)) return -1;
    TSpellState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.lists.find(udr);
    if (it == s.lists.end()) return -1;
    TWordList& list = it->second;
    list.skipped.erase(word);
    std::vector<std::string> words = ReadWordList(list.path);
    const auto before = words.size();
    std::erase(words, std::string(word));
    if (words.size() == before) return 0;
    if (!WriteWordList(list.path, words)) return -2;
    list.words = std::move(words);
    list.Reindex();
    return 0;
}

// Counts entries as the file has them, repeated ones included; skipped words are not counted.
int32_t spell_num_udr_impl(int32_t udr) {
    TSpellState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.lists.find(udr);
    return it == s.lists.end() ? -1 : static_cast<int32_t>(it->second.words.size());
}

int32_t spell_get_udr_impl(int32_t udr, int32_t index, char* buffer, int32_t size) {
    TSpellState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.lists.find(udr);
    if (it == s.lists.end() || index < 0 || static_cast<size_t>(index) >= it->second.words.size()) return -1;
    const std::string& w = it->second.words[static_cast<size_t>(index)];
    // The buffer needs room for the zero byte as well: a word of 4 bytes takes a size of at least
    // 5.
    if (!buffer || size <= static_cast<int32_t>(w.size())) return -1;
    std::memcpy(buffer, w.c_str(), w.size() + 1);
    return static_cast<int32_t>(w.size());
}

struct TEntry {
    const char* name;
    void* address;
};

// The casts drop the signatures, so each function must keep matching its spell_..._t type in the
// header by hand; the compiler will not report a difference.
const TEntry kEntries[] = {
    {"spell_init", reinterpret_cast<void*>(&spell_init_impl)},
    {"spell_done", reinterpret_cast<void*>(&spell_done_impl)},
    {"spell_code", reinterpret_cast<void*>(&spell_code_impl)},
    {"spell_version", reinterpret_cast<void*>(&spell_version_impl)},
    {"spell_open_mdr", reinterpret_cast<void*>(&spell_open_mdr_impl)},
    {"spell_close_mdr", reinterpret_cast<void*>(&spell_close_mdr_impl)},
    {"spell_open_udr", reinterpret_cast<void*>(&spell_open_udr_impl)},
    {"spell_close_udr", reinterpret_cast<void*>(&spell_close_udr_impl)},
    {"spell_check_wrd", reinterpret_cast<void*>(&spell_check_wrd_impl)},
    {"spell_sim_words", reinterpret_cast<void*>(&spell_sim_words_impl)},
    {"spell_add_udr", reinterpret_cast<void*>(&spell_add_udr_impl)},
    {"spell_del_udr", reinterpret_cast<void*>(&spell_del_udr_impl)},
    {"spell_num_udr", reinterpret_cast<void*>(&spell_num_udr_impl)},
    {"spell_get_udr", reinterpret_cast<void*>(&spell_get_udr_impl)},
};

// Only its address matters: it is the library handle that SpellGetProcAddress compares with.
int gLibraryTag = 0;

} // namespace

TSpellLibrary SpellLoadLibrary(const char*) {
    return &gLibraryTag;
}

bool SpellDictionaryAvailable(uint16_t language, const char* path) {
    std::string aff, dic;
    return FindPair(language, path, aff, dic);
}

// Adds a missing trailing slash; null or empty leaves no folder at all, so the pair is then sought
// in the working directory.
void SpellSetSystemDictionaryDir(const char* dir) {
    std::string d = dir ? dir : "";
    if (!d.empty() && d.back() != '/') d += '/';
    SystemDictionaryDir() = d;
}

void* SpellGetProcAddress(TSpellLibrary library, const char* name) {
    if (library != &gLibraryTag || !name) return nullptr;
    for (const TEntry& e : kEntries)
        if (std::strcmp(e.name, name) == 0) return e.address;
    return nullptr;
}
