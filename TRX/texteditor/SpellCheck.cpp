/*
 * Checks the spelling of words in the rich text editor with a speller library loaded at run time,
 * and builds and carries out the spelling part of the editor's context menu. The checking and menu
 * functions load the library and its dictionaries through LoadSpellLibrary, which tries only once;
 * the outcome is kept in one shared state. A menu item carries a tag in its data, and
 * SpellingCommand acts on that tag and the caption. ResetSpeller drops the state, so the next use
 * loads again, with the directories set by then.
 */
#include "SpellCheck.h"

#include "LgSpel.h"
#include "Options.h"
#include "ProgramFolders.h"
#include "TextEditorFrame.h"
#include "VXDataObject.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXMessageBox.h"
#include "VXPath.h"
#include "VXRichText.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTimer>

#include <cstring>

namespace {

// The one speller of the run: loaded on first use, kept until the program ends.
struct TSpeller {
    // attempted without loaded means that loading failed; it is then not tried again until
    // ResetSpeller.
    bool attempted = false;
    bool loaded = false;
    TSpellLibrary library = nullptr;
    spell_init_t init = nullptr;
    spell_done_t done = nullptr;
    spell_code_t code = nullptr;
    spell_version_t version = nullptr;
    spell_open_mdr_t open_mdr = nullptr;
    spell_close_mdr_t close_mdr = nullptr;
    spell_open_udr_t open_udr = nullptr;
    spell_close_udr_t close_udr = nullptr;
    spell_check_wrd_t check_wrd = nullptr;
    spell_sim_words_t sim_words = nullptr;
    spell_add_udr_t add_udr = nullptr;
    spell_del_udr_t del_udr = nullptr;
    spell_num_udr_t num_udr = nullptr;
    spell_get_udr_t get_udr = nullptr;
    // Handles of the open dictionaries; a negative one is not open. The speller works only with
    // main open, while maker and user may stay negative.
    int32_t main = -1, maker = -1, user = -1;
};

TSpeller& Speller() {
    static TSpeller speller;
    return speller;
}

// The directory set by the program wins, otherwise that of the executable. The closing backslash
// lets callers append a file name directly.
TVXString DictionaryDir() {
    TVXString dir = SpellDictionaryDir();
    if (dir.IsEmpty()) dir = GetExeDir();
    AddBackslash(dir);
    return dir;
}

// The type to cast to is taken from the slot, so each entry point gets the signature of the field
// it is stored in. A missing name leaves null there and gives false.
template <class F> bool Look(TSpellLibrary library, const char* name, F& slot) {
    slot = reinterpret_cast<F>(SpellGetProcAddress(library, name));
    return slot != nullptr;
}

void ShowError(const TVXString& message) {
    VXMessageBox(message, "Chyba"_vx, MB_OK | MB_ICONSTOP);
}

// A caption with an accelerator on its first letter that no caption before it took.
QString WithAccelerator(const QString& word, QSet<QChar>& used) {
    // Letters are compared in lower case. With "pes", "ples" and "les" in turn, the results are
    // "&pes", "p&les" and "l&es"; a word whose letters are all taken comes back without a mark.
    for (int i = 0; i < word.size(); ++i) {
        const QChar c = word[i].toLower();
        if (!c.isLetterOrNumber() || used.contains(c)) continue;
        used.insert(c);
        return word.left(i) + QLatin1Char('&') + word.mid(i);
    }
    return word;
}

} // namespace

// Returned by reference so that the program can set it. A change made after the library was loaded
// has no effect until ResetSpeller.
TVXString& SpellDictionaryDir() {
    static TVXString dir;
    return dir;
}

// The folder comes from the options, or from the user data directory when the options object is
// missing or its value is empty.
TVXString UserDictionaryPath() {
    TVXString dir;
    if (TVXDataObject* folders = GetOptions(OPT_ADRESAR)) dir = folders->GetString("Adresar splch");
    if (dir.IsEmpty()) dir = GetUserDataDir();
    AddBackslash(dir);
    return dir + "USER.DIC";
}

// Throws EVXException at the first step that fails. A later call returns silently even after a
// failure, so callers must still test loaded.
void LoadSpellLibrary() {
    TSpeller& s = Speller();
    if (s.attempted) return;
    // Set before anything can throw; otherwise each checked word would try to load again and bring
    // up another message.
    s.attempted = true;
    const TVXString dir = DictionaryDir();
    s.library = SpellLoadLibrary(NativePath(dir + "LGSPEL.DLL").c_str());
    if (!s.library) throw EVXException("nelze načíst jazykovou knihovnu"_vx);
    const TSpellLibrary l = s.library;
    const bool all = Look(l, "spell_init", s.init) && Look(l, "spell_done", s.done) &&
                     Look(l, "spell_code", s.code) && Look(l, "spell_version", s.version) &&
                     Look(l, "spell_open_mdr", s.open_mdr) && Look(l, "spell_close_mdr", s.close_mdr) &&
                     Look(l, "spell_open_udr", s.open_udr) && Look(l, "spell_close_udr", s.close_udr) &&
                     Look(l, "spell_check_wrd", s.check_wrd) && Look(l, "spell_sim_words", s.sim_words) &&
                     Look(l, "spell_add_udr", s.add_udr) && Look(l, "spell_del_udr", s.del_udr) &&
                     Look(l, "spell_num_udr", s.num_udr) && Look(l, "spell_get_udr", s.get_udr);
    if (!all) throw EVXException("nelze inicializovat kontrolu pravopisu"_vx);
    if (s.init() < 0) throw EVXException("nelze inicializovat jazykovou knihovnu"_vx);
    s.main = s.open_mdr(kSpellLanguageCzech, NativePath(dir + "CZ.SPL").c_str());
    if (s.main < 0) throw EVXException("nelze otevřít hlavní slovník"_vx);
    // A word list that cannot be opened only means fewer known words.
    s.maker = s.open_udr(s.main, NativePath(dir + "VEXOR.DIC").c_str());
    s.user = s.open_udr(s.main, NativePath(UserDictionaryPath()).c_str());
    // Set last, so a failure on the way leaves the speller marked as not loaded.
    s.loaded = true;
}

bool SpellerLoaded() {
    return Speller().loaded;
}

// Before the first attempt this only asks whether the Czech dictionary can be used, without
// loading anything. Afterwards the real outcome counts, so a failed load gives false even if the
// dictionary is there.
bool SpellCheckAvailable() {
    if (Speller().attempted) return Speller().loaded;
    return SpellDictionaryAvailable(kSpellLanguageCzech, NativePath(DictionaryDir() + "CZ.SPL").c_str());
}

void ResetSpeller() {
    TSpeller& s = Speller();
    // done may be called only after init has succeeded, which loaded guarantees.
    if (s.loaded && s.done) s.done();
    s = TSpeller();
}

// Result is a set of flags: the ignored flag is cleared, and the misspelled flag is added if none
// of the dictionaries knows the word. Without a loaded speller it stays as it came.
void SpellCheckWord(TVXRichText*, const QString& word, uint8_t& result) {
    try {
        LoadSpellLibrary();
    } catch (const EVXException& e) {
        // The check runs while the text is laid out: the message waits for the event loop.
        const TVXString message = e.Message();
        QTimer::singleShot(0, qApp, [message] { ShowError(message); });
        return;
    }
    TSpeller& s = Speller();
    if (!s.loaded) return;
    result &= static_cast<uint8_t>(~wpspIgnored);
    const TVXString w = VXFromQString(word);
    // The main dictionary is asked first, then the user's and the maker's; the first answer of 1
    // settles it.
    if (s.check_wrd(s.main, w.c_str(), 3) == 1) return;
    if (s.check_wrd(s.user, w.c_str(), 3) == 1) return;
    if (s.check_wrd(s.maker, w.c_str(), 3) == 1) return;
    result |= wpspMisspelled;
}

// Splits words that each end in a zero byte; an empty word ends the list. "pes\0les\0\0" gives
// length 3 at 0, length 3 at 4, then length 0 at 8, so the result is "pes" and "les".
std::vector<std::string> ReadSuggestionBuffer(const char* buffer, size_t size) {
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos < size) {
        const void* end = std::memchr(buffer + pos, 0, size - pos);
        // The search is limited to the rest of the buffer. A last word without its zero byte was
        // cut off and is left out.
        if (!end) break;
        const auto length = static_cast<size_t>(static_cast<const char*>(end) - (buffer + pos));
        if (length == 0) break;
        words.emplace_back(buffer + pos, length);
        pos += length + 1;
    }
    return words;
}

void AddSpellingMenuItems(TVXRichText* editor, QMenu* menu, const std::function<void(QAction*)>& onItem) {
    // This may throw on the first use, and the exception goes on to the caller. After an earlier
    // failure it returns quietly and the menu stays as it is.
    LoadSpellLibrary();
    TSpeller& s = Speller();
    if (!s.loaded || !editor || !menu) return;
    const TVXString word = VXFromQString(editor->GetCPWord());
    if (s.check_wrd(s.main, word.c_str(), 3) != 0) return;
    const auto add = [&](const QString& caption, int tag, int icon) {
        QAction* a = menu->addAction(caption);
        a->setData(tag);
        if (icon >= 0) a->setIcon(QIcon(EditorMenuPicture(icon)));
        // onItem is captured by value because the lambda outlives this function. With the menu as
        // context, the connection ends when the menu is destroyed.
        QObject::connect(a, &QAction::triggered, menu, [onItem, a] {
            if (onItem) onItem(a);
        });
        return a;
    };
    menu->addSeparator();
    char buffer[256];
    const int32_t found = s.sim_words(s.main, word.c_str(), 2, buffer, sizeof buffer);
    // The buffer is not initialised, so it is read only when the library reports at least one
    // word.
    const std::vector<std::string> suggestions =
        found > 0 ? ReadSuggestionBuffer(buffer, sizeof buffer) : std::vector<std::string>();
    if (suggestions.empty()) {
        add(QStringLiteral("(Žádné návrhy)"), kSpellTagNoSuggestions, -1)->setEnabled(false);
    } else {
        QSet<QChar> used;
        for (const std::string& w : suggestions)
            add(WithAccelerator(VXToQString(TVXString(w.c_str())), used), kSpellTagSuggestion, -1);
    }
    menu->addSeparator();
    add(QStringLiteral("Přeskakovat"), kSpellTagSkip, 4);
    add(QStringLiteral("Přidat do slovníku"), kSpellTagAdd, 3);
    menu->addSeparator();
    add(QStringLiteral("Kontrola pravopisu"), kSpellTagCheck, 5);
}

// Handles a chosen suggestion, skipping and adding to the dictionary; other tags are ignored here.
void SpellingCommand(TVXRichText* editor, int tag, const QString& caption) {
    TSpeller& s = Speller();
    if (!editor || !s.loaded) return;
    QTextEdit* inner = editor->Internal();
    if (tag == kSpellTagSuggestion) {
        int start = 0;
        const QString word = editor->GetCPWord(&start);
        QTextCursor c = inner->textCursor();
        c.clearSelection();
        // The word under the caret is selected so that insertText replaces it: start 10 and four
        // letters select 10 to 14. If there is no word, the text goes in at the caret.
        if (!word.isEmpty()) {
            c.setPosition(start);
            c.setPosition(start + static_cast<int>(word.size()), QTextCursor::KeepAnchor);
        }
        // The caption may carry the accelerator mark put in by WithAccelerator, which must not get
        // into the text.
        c.insertText(TFTextEditorFrame::RemoveHotkeyMarker(caption));
        inner->setTextCursor(c);
        if (editor->MStatus != stEdited) editor->SetEdited();
        return;
    }
    if (tag != kSpellTagSkip && tag != kSpellTagAdd) return;
    // Caret and scroll position are kept before the recheck and put back after it, so the user's
    // view does not jump.
    const int caret = inner->textCursor().position();
    const int scroll = inner->verticalScrollBar()->value();
    const QString word = editor->GetCPWord();
    if (word.isEmpty()) return;
    const TVXString w = VXFromQString(word);
    // Both kinds go into the user dictionary's handle: 1 for skipping, 2 for adding. Only a failed
    // adding is reported below.
    const int32_t kind = tag == kSpellTagSkip ? 1 : 2;
    const int32_t added = s.add_udr(s.user, kind, w.c_str(), 0);
    // Every occurrence of the word loses its mark, from the beginning of the text.
    editor->RecheckSpelling();
    QTextCursor back(inner->document());
    // characterCount includes the closing paragraph separator, so the last valid position is one
    // less: "abc" counts 4 and allows 0 to 3.
    back.setPosition(std::min(caret, inner->document()->characterCount() - 1));
    inner->setTextCursor(back);
    inner->verticalScrollBar()->setValue(scroll);
    inner->viewport()->update();
    if (kind == 2 && added < 0)
        ShowError("Slovo „"_vx + w + "“ nelze zapsat do uživatelského slovníku "_vx + UserDictionaryPath() +
                  "."_vx);
}
