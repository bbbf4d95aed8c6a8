// The spelling library's entry points over hunspell: a tiny dictionary in the sandbox, Debian's
// Czech dictionary for real words, the word lists and the suggestion buffer.
#include "Cp1250.h"
#include "LgSpel.h"
#include "TestUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Typed pointers to the entry points these tests call, null until Load fills them.
struct Api {
    spell_open_mdr_t open_mdr = nullptr;
    spell_open_udr_t open_udr = nullptr;
    spell_check_wrd_t check = nullptr;
    spell_sim_words_t sim = nullptr;
    spell_add_udr_t add = nullptr;
    spell_num_udr_t num = nullptr;
};

// Takes the functions the way a program would, by name, so each cast must name the type that
// belongs to that entry point.
Api Load() {
    // No such file is needed: the path is not used by the loader.
    TSpellLibrary lib = SpellLoadLibrary("/nowhere/LGSPEL.DLL");
    EXPECT_NE(lib, nullptr);
    Api a;
    a.open_mdr = reinterpret_cast<spell_open_mdr_t>(SpellGetProcAddress(lib, "spell_open_mdr"));
    a.open_udr = reinterpret_cast<spell_open_udr_t>(SpellGetProcAddress(lib, "spell_open_udr"));
    a.check = reinterpret_cast<spell_check_wrd_t>(SpellGetProcAddress(lib, "spell_check_wrd"));
    a.sim = reinterpret_cast<spell_sim_words_t>(SpellGetProcAddress(lib, "spell_sim_words"));
    a.add = reinterpret_cast<spell_add_udr_t>(SpellGetProcAddress(lib, "spell_add_udr"));
    a.num = reinterpret_cast<spell_num_udr_t>(SpellGetProcAddress(lib, "spell_num_udr"));
    return a;
}

// The entry points take cp1250, so accented words written here in UTF-8 are converted first:
// "výměra" shrinks from 8 bytes to 6.
std::string Cp(const char* utf8) {
    return Utf8ToCp1250(utf8);
}

// Splits a suggestion buffer: "ab", zero, "cd", zero, zero gives "ab" and "cd". It stops at an
// empty word or at the end of the buffer.
std::vector<std::string> Words(const char* buffer, size_t size) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < size) {
        const void* end = std::memchr(buffer + pos, 0, size - pos);
        // A tail without its zero byte is not taken as a word, so a suggestion cut short would
        // show as a count lower than the one returned.
        if (!end) break;
        const size_t len = static_cast<size_t>(static_cast<const char*>(end) - (buffer + pos));
        if (len == 0) break;
        out.emplace_back(buffer + pos, len);
        pos += len + 1;
    }
    return out;
}

const std::string kTinyAff = "SET UTF-8\nTRY aeiouyzlntsvmkrd\n";
const std::string kTinyDic = "2\nznalec\nposudek\n";

} // namespace

// Guards the name table: an entry lost or misspelt there would reach a caller as a null pointer.
TEST(LgSpel, EveryEntryPointIsFoundByName) {
    TSpellLibrary lib = SpellLoadLibrary("LGSPEL.DLL");
    for (const char* name :
         {"spell_init", "spell_done", "spell_code", "spell_version", "spell_open_mdr", "spell_close_mdr",
          "spell_open_udr", "spell_close_udr", "spell_check_wrd", "spell_sim_words", "spell_add_udr",
          "spell_del_udr", "spell_num_udr", "spell_get_udr"})
        EXPECT_NE(SpellGetProcAddress(lib, name), nullptr) << name;
    EXPECT_EQ(SpellGetProcAddress(lib, "spell_other"), nullptr);
    EXPECT_EQ(SpellGetProcAddress(nullptr, "spell_init"), nullptr);
}

TEST(LgSpel, PairBesideTheGivenPathWinsOverTheSystemDictionary) {
    const Api a = Load();
    const std::string dir = testutils::MakeTempDir("tiny");
    testutils::WriteBytes(dir + "/cs_CZ.aff", kTinyAff);
    testutils::WriteBytes(dir + "/cs_CZ.dic", kTinyDic);
    // CZ.SPL itself is never created; only its folder is used to find the pair.
    const int32_t tiny = a.open_mdr(kSpellLanguageCzech, (dir + "/CZ.SPL").c_str());
    ASSERT_GT(tiny, 0);
    EXPECT_EQ(a.check(tiny, "znalec", 3), 1);
    // Known to the system's dictionary, not to the tiny one.
    EXPECT_EQ(a.check(tiny, "nemovitost", 3), 0);
    // Another language is refused although a complete pair lies in that very folder.
    EXPECT_LT(a.open_mdr(0x4E45, (dir + "/CZ.SPL").c_str()), 0);
}

// Needs the system's Czech dictionary installed, because the temporary folder is left without a
// pair and the search falls through to it.
TEST(LgSpel, CzechWordsOfTheSystemDictionaryInCp1250) {
    const Api a = Load();
    const std::string dir = testutils::MakeTempDir("system");
    const int32_t cz = a.open_mdr(kSpellLanguageCzech, (dir + "/CZ.SPL").c_str());
    ASSERT_GT(cz, 0) << "hunspell-cs missing";
    struct Row {
        const char* word;
        int known;
    } rows[] = {{"nemovitost", 1},
                {"nemovytost", 0},
                {"Nemovitost", 1},
                {"ocenění", 1},
                {"příslušenství", 1},
                {"příslušenstvý", 0},
                {"", 0}};
    // The misspelt rows matter as much as the right ones, and the empty word must give 0, not a
    // failure.
    for (const Row& r : rows)
        EXPECT_EQ(a.check(cz, Cp(r.word).c_str(), 3), r.known) << r.word;
    char buffer[256];
    const int32_t n = a.sim(cz, Cp("nemovytost").c_str(), 2, buffer, 256);
    ASSERT_GT(n, 0);
    const std::vector<std::string> words = Words(buffer, sizeof buffer);
    // The returned count and a walk through the buffer up to the empty word must agree.
    EXPECT_EQ(static_cast<int32_t>(words.size()), n);
    // Only the presence of the right word is checked, as its place in the list is hunspell's
    // choice.
    EXPECT_NE(std::find(words.begin(), words.end(), Cp("nemovitost")), words.end());
    // Accented suggestions come back in cp1250.
    ASSERT_GT(a.sim(cz, Cp("příslušenstvý").c_str(), 2, buffer, 256), 0);
    const std::vector<std::string> accented = Words(buffer, sizeof buffer);
    EXPECT_NE(std::find(accented.begin(), accented.end(), Cp("příslušenství")), accented.end());
}

// Comparing calls of different sizes works because the library keeps the first list it got for a
// word and answers the later calls from it.
TEST(LgSpel, SuggestionsFillTheBufferOnlyWithWholeWords) {
    const Api a = Load();
    const int32_t cz = a.open_mdr(kSpellLanguageCzech, "/nowhere/CZ.SPL");
    ASSERT_GT(cz, 0);
    char full[256];
    const int32_t all = a.sim(cz, Cp("nemovytost").c_str(), 2, full, 256);
    ASSERT_GT(all, 0);
    const std::vector<std::string> every = Words(full, sizeof full);
    // Small buffers take a prefix of the list: each word with its end byte inside.
    for (int32_t size : {1, 5, 11, 12, 20, 40}) {
        // The eight extra bytes of 'x' lie behind the size that is passed on, so that a write past
        // the end can be seen.
        std::vector<char> small(static_cast<size_t>(size) + 8, 'x');
        const int32_t n = a.sim(cz, Cp("nemovytost").c_str(), 2, small.data(), size);
        const std::vector<std::string> got = Words(small.data(), static_cast<size_t>(size));
        // With size 1 no word fits, since even one letter needs two bytes, and both sides must be
        // 0.
        ASSERT_EQ(static_cast<int32_t>(got.size()), n) << size;
        size_t used = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i], every[i]) << size;
            used += got[i].size() + 1;
        }
        EXPECT_LE(used, static_cast<size_t>(size));
        if (static_cast<size_t>(n) < every.size()) {
            // When the list was cut, the next word must really have been too long for the room
            // left; stopping too early fails here.
            EXPECT_GT(used + every[static_cast<size_t>(n)].size() + 1, static_cast<size_t>(size));
        }
        EXPECT_EQ(small[static_cast<size_t>(size)], 'x') << "written past the buffer";
    }
}

// The list mixes CR LF with a lone LF and has a line of blanks only, which must not count: five
// lines give 4 words.
TEST(LgSpel, WordListsKnowTheirWordsInTheUsualCapitalisations) {
    const Api a = Load();
    const std::string dir = testutils::MakeTempDir("lists");
    testutils::WriteBytes(dir + "/VEXOR.DIC", Cp("BPEJ\r\nKp\r\nvýměra\r\n  \r\nkoeficient\n"));
    const int32_t cz = a.open_mdr(kSpellLanguageCzech, (dir + "/CZ.SPL").c_str());
    const int32_t maker = a.open_udr(cz, (dir + "/VEXOR.DIC").c_str());
    ASSERT_GT(maker, 0);
    EXPECT_EQ(a.num(maker), 4);
    struct Row {
        const char* word;
        int known;
    } rows[] = {{"BPEJ", 1},   {"bpej", 0},   {"Bpej", 0},   {"Kp", 1},     {"KP", 1},        {"kp", 0},
                {"výměra", 1}, {"Výměra", 1}, {"VÝMĚRA", 1}, {"vÝměra", 0}, {"koeficient", 1}};
    // A word listed in capitals is not accepted in small letters ("bpej"), and mixed case such as
    // "vÝměra" matches none of the accepted forms.
    for (const Row& r : rows)
        EXPECT_EQ(a.check(maker, Cp(r.word).c_str(), 3), r.known) << r.word;
    // A missing file is an empty list; an unknown main handle opens nothing.
    const int32_t none = a.open_udr(cz, (dir + "/missing.dic").c_str());
    ASSERT_GT(none, 0);
    // Zero, not a negative number: the handle is valid and its list is empty.
    EXPECT_EQ(a.num(none), 0);
    EXPECT_LT(a.open_udr(987654, (dir + "/VEXOR.DIC").c_str()), 0);
}

// Follows one list file through both kinds of adding and then opens it again, which stands for the
// next run of the program.
TEST(LgSpel, SkippedWordsLastTheRunAddedWordsAreKeptInTheFile) {
    const Api a = Load();
    const std::string dir = testutils::MakeTempDir("user");
    const std::string path = dir + "/USER.DIC";
    testutils::WriteBytes(path, Cp("Lhotka\r\n"));
    const int32_t cz = a.open_mdr(kSpellLanguageCzech, (dir + "/CZ.SPL").c_str());
    const int32_t user = a.open_udr(cz, path.c_str());
    ASSERT_GT(user, 0);

    EXPECT_EQ(a.add(user, 1, Cp("Zdeňkov").c_str(), 0), 0);
    EXPECT_EQ(a.check(user, Cp("Zdeňkov").c_str(), 3), 1);
    // Skipping a word must leave the file byte for byte as it was.
    EXPECT_EQ(testutils::ReadBytes(path), Cp("Lhotka\r\n"));

    EXPECT_EQ(a.add(user, 2, Cp("Kvadrixův").c_str(), 0), 0);
    EXPECT_EQ(a.check(user, Cp("Kvadrixův").c_str(), 3), 1);
    // The new word goes to the end, with CR LF, and the earlier entry keeps its place.
    EXPECT_EQ(testutils::ReadBytes(path), Cp("Lhotka\r\nKvadrixův\r\n"));
    // The temporary file must be gone after a successful write, renamed over the list.
    EXPECT_FALSE(testutils::RunCommand("ls -a '" + dir + "'").find(".new~") != std::string::npos);
    // The main dictionary's answer stays its own.
    EXPECT_EQ(a.check(cz, Cp("Kvadrixův").c_str(), 3), 0);

    // A later run: the added word is there, the skipped one is not.
    const int32_t again = a.open_udr(cz, path.c_str());
    // The second handle knows only what it read from the file; skip marks belong to the handle
    // they were set on.
    EXPECT_EQ(a.check(again, Cp("Kvadrixův").c_str(), 3), 1);
    EXPECT_EQ(a.check(again, Cp("Zdeňkov").c_str(), 3), 0);

    // Nothing to add, a word with a line break, an unknown kind.
    EXPECT_LT(a.add(user, 2, "", 0), 0);
    EXPECT_LT(a.add(user, 2, "a\nb", 0), 0);
    EXPECT_LT(a.add(user, 3, "slovo", 0), 0);
}

// Opening succeeds, since a list that is not there counts as empty; only the write fails, for want
// of the folder to put the temporary file in.
TEST(LgSpel, AWordListThatCannotBeWrittenKeepsTheWordForTheRunOnly) {
    const Api a = Load();
    const std::string dir = testutils::MakeTempDir("readonly");
    const int32_t cz = a.open_mdr(kSpellLanguageCzech, (dir + "/CZ.SPL").c_str());
    const int32_t user = a.open_udr(cz, (dir + "/no/such/folder/USER.DIC").c_str());
    ASSERT_GT(user, 0);
    // The caller is told that the word was not kept, yet the check below finds it, because it was
    // put among the skipped words.
    EXPECT_LT(a.add(user, 2, "Lhotka", 0), 0);
    EXPECT_EQ(a.check(user, "Lhotka", 3), 1);
}
