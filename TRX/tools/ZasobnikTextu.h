#pragma once
// TZasobnikTextu: the store of reusable report texts. The maker's texts come from "vxzasobnik.dat"
// beside the program (read at start-up, never written), the valuer's own from "zasobnik.dat" of
// the user-data folder (read on first use, written back). A text belongs to a category, the
// context number of a chapter editor (0: every context); a text may have a shortcut that the
// editor expands, and one text per category may be the default of an empty chapter.

#include "VXBasic.h"
#include "VXStream.h"
#include "VXString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Typed after a shortcut, it makes the editor put the shortcut's text in its place.
constexpr char ZTShortcutKey = '+';

struct ZTItem {
    TVXString Name;
    TVXString Shortcut;
    // The rich text (RTF); null until loaded.
    std::unique_ptr<TMemoryStream> Text;
    uint16_t Category = 0xFFFF;
    uint32_t Stamp = 0xFFFFFFFF;
    uint32_t TextPosition = 0xFFFFFFFF;
    uint32_t Size = 0xFFFFFFFF;
    bool Modified = false;
    bool Default = false;
    // True: the valuer's item (written to the user's file); false: the maker's.
    bool Kind = true;
};

// The 47 categories in the order the store editor shows them (captions cp1250), closed by SEL_END.
const SelItem* ZTCategoryTable();
// The category of an older file's code.
uint16_t ConvertOldCategory(uint16_t oldCode);
// A version 1 code from 0x8000 up as an older code (first row wins); false when no row has it.
bool TranslateVersion1Code(uint16_t code, uint16_t& oldCode);

class TZasobnikTextu {
public:
    // Sets the program's pointer; the destructor saves once more and clears it.
    TZasobnikTextu();
    ~TZasobnikTextu();
    TZasobnikTextu(const TZasobnikTextu&) = delete;
    TZasobnikTextu& operator=(const TZasobnikTextu&) = delete;

    // Reads both files. Raises EVXException for a maker's file of a newer version; a damaged
    // user's file is replaced by its backup.
    void Load();
    // Writes the user's file when something changed; the earlier good file is never destroyed.
    void Save();

    int32_t GetCount(uint16_t category) const;
    // The rewound text of the first default item of the category; owned by the store.
    TStream* GetDefaultText(uint16_t category);
    // The text of the first item of the category or of 0 whose shortcut is word; not rewound.
    TStream* FindText(uint16_t category, const TVXString& word);
    // Reads a user's item's text from the user's file.
    void LoadText(size_t index);
    // 0 all items, 1 the user's, 2 the maker's.
    int32_t CountItems(int32_t kind) const;
    ZTItem& GetItem(size_t index) { return *items_.at(index); }
    size_t ItemCount() const { return items_.size(); }
    // Takes the item over (name, shortcut and text included).
    void AddItem(ZTItem&& item);
    // False for a maker's item, which stays.
    bool DeleteItem(size_t index);
    void SetDefault(size_t index);

    // Set by the store editor: every later save writes the user's file anew.
    bool RewriteFlag = false;
    uint32_t IndexPosition() const { return indexPosition_; }

    // Offers the older program's "tam.gcl" for conversion, run after the user's file was read; its
    // texts become modified user's items. Nothing while no rich-text converter is installed.
    void ImportOldStore();
    // The item's position in the list, or -1.
    int32_t IndexOf(const ZTItem* item) const;

    // The files' paths (UTF-8). The maker's file lies in the program folder, or in MakerFolder
    // when that is set (UTF-8, with its separator).
    static std::string& MakerFolder();
    static std::string MakerFilePath();
    static std::string UserFilePath(const char* name = "zasobnik.dat");

private:
    bool ReadMakerFile();
    // False when the user's file is damaged.
    bool ReadUserFile(const std::string& bytes);
    void Recover();
    void MakeBackupOnce();

    std::vector<std::unique_ptr<ZTItem>> items_;
    uint32_t indexPosition_ = 5;
    bool backupMade_ = false;
    // The last save failed and said so; the destructor's save then does not say it again.
    bool failureShown_ = false;
    bool destroying_ = false;
};

// The record the item dialog edits: "Nazev", "Shortcut" (strings), "Default" (bool), "Typ" (the
// category).
class TVXDataClass;
TVXDataClass* DC_ZT_ITEM();

// The program's store; null while none exists.
TZasobnikTextu*& ZasobnikTextu();
