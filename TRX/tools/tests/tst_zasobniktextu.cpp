// The text store on files built byte by byte: the four versions of the user's file with their
// conversions, damaged files and their recovery, the maker's file, and what a save writes.

#include "LittleEndian.h"
#include "ProgramFolders.h"
#include "TestUtils.h"
#include "VXException.h"
#include "VXMessageBox.h"
#include "VXPath.h"
#include "ZasobnikTextu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>

using testutils::ReadBytes;
using testutils::WriteBytes;
namespace fs = std::filesystem;

namespace {

// A store file as the program writes it: version, index position, the texts from offset 5, the
// index.
class StoreFile {
public:
    // The zero holds the place of the index position until Bytes() knows it. With the version byte
    // it makes the head 5 bytes long.
    explicit StoreFile(uint8_t version) : version_(version), bytes_(1, static_cast<char>(version)) {
        bytes_ += U32(0);
    }
    // Appends a text and an entry for it.
    StoreFile& Text(const std::string& name, const std::string& shortcut, uint16_t category,
                    const std::string& text, uint32_t stamp = 7, uint8_t isDefault = 0) {
        // Taken before the text is appended, so it is the offset of the text's first byte.
        const uint32_t position = static_cast<uint32_t>(bytes_.size());
        bytes_ += text;
        return Entry(name, shortcut, category, position, static_cast<uint32_t>(text.size()), stamp,
                     isDefault);
    }
    // Adds only an index entry. Position and size are written unchecked, so a test can point an
    // entry at the index, at another text or beyond the file.
    StoreFile& Entry(const std::string& name, const std::string& shortcut, uint16_t category,
                     uint32_t position, uint32_t size, uint32_t stamp = 7, uint8_t isDefault = 0) {
        index_ += Short(name);
        // Shortcut, stamp and default flag exist from version 3 on. For versions 1 and 2 the
        // arguments are silently left out.
        if (version_ >= 3) index_ += Short(shortcut);
        index_ += U16(category) + U32(position) + U32(size);
        if (version_ >= 3) index_ += U32(stamp) + static_cast<char>(isDefault);
        ++count_;
        return *this;
    }
    // Works on a copy, so the object can go on growing afterwards. The index starts where the
    // texts end, and its position is patched into bytes 1 to 4. The tail lies behind the index,
    // and nothing in the file refers to it.
    std::string Bytes(const std::string& tail = "") const {
        std::string out = bytes_;
        const uint32_t index = static_cast<uint32_t>(out.size());
        out += U32(count_) + index_ + tail;
        out.replace(1, 4, U32(index));
        return out;
    }

private:
    uint8_t version_;
    // bytes_ holds the head and the texts, index_ the entries without their count. They are kept
    // apart because texts and entries are added in turn but stored one group after the other.
    std::string bytes_, index_;
    uint32_t count_ = 0;
};

std::string TextOf(TStream* stream) {
    if (!stream) return "<none>";
    const int64_t at = stream->GetPosition();
    stream->SetPosition(0);
    std::string out(static_cast<size_t>(stream->GetSize()), '\0');
    stream->ReadBuffer(out.data(), static_cast<int64_t>(out.size()));
    stream->SetPosition(at);
    return out;
}

std::string Name(ZTItem& item) {
    return item.Name.c_str() ? item.Name.c_str() : "";
}

// Gives each test a maker's folder of its own. The user's file keeps the program's usual path, so
// it is the same for all the tests here and has to be cleared before each.
class Store : public ::testing::Test {
protected:
    // The folders carry a trailing slash because file names are appended to them directly. The
    // backup and the .err file are removed too: a leftover backup would turn a test of a damaged
    // file into a recovery.
    void SetUp() override {
        makerDir = testutils::MakeTempDir("program") + "/";
        TZasobnikTextu::MakerFolder() = makerDir;
        userFile = TZasobnikTextu::UserFilePath();
        userDir = userFile.substr(0, userFile.rfind('/') + 1);
        fs::create_directories(userDir);
        for (const char* name : {"zasobnik.dat", "zasobnik.bak", "zasobnik.err"})
            fs::remove(userDir + name);
    }
    // The folder is a setting shared by the whole process, so it must not outlast the test that
    // set it.
    void TearDown() override { TZasobnikTextu::MakerFolder().clear(); }

    void WriteMaker(const std::string& bytes) { WriteBytes(makerDir + "vxzasobnik.dat", bytes); }
    void WriteUser(const std::string& bytes, const char* name = "zasobnik.dat") {
        WriteBytes(userDir + name, bytes);
    }
    std::string User(const char* name = "zasobnik.dat") { return ReadBytes(userDir + name); }

    // Lives as long as the test, so its count adds up over several stores. Tests that need a count
    // for one run use a recorder of their own or note the count before it.
    testutils::MessageBoxRecorder boxes{1};
    std::string makerDir, userDir, userFile;
};

TEST_F(Store, VersionsOfTheUsersFileLoadWithTheirConversions) {
    // Version 4 keeps its codes as they are, while versions 1 to 3 are converted: 3 becomes 5 in
    // version 3, and 0x8263 becomes 1 in version 1 but stays in version 4. The default flag counts
    // only from version 4, so the version 3 file that stores a 1 loads as false.
    const struct {
        uint8_t version;
        uint16_t code;
        uint8_t isDefault;
        int category; // -1: dropped
        bool loadedDefault;
    } cases[] = {
        {4, 401, 1, 401, true},    {4, 0x8263, 0, 0x8263, false}, {3, 3, 1, 5, false},
        {3, 17, 0, 3, false},      {3, 104, 0, 150, false},       {3, 107, 0, 151, false},
        {3, 25, 0, 25, false},     {2, 4, 0, 8, false},           {2, 0, 0, 0, false},
        {1, 6, 0, 10, false},      {1, 0x8263, 0, 1, false},      {1, 0x803B, 0, 19, false},
        {1, 0x8029, 0, 25, false}, {1, 0x1234, 0, 0x1234, false}, {1, 0x8000, 0, -1, false},
        {1, 0x8FFF, 0, -1, false},
    };
    for (const auto& c : cases) {
        WriteUser(StoreFile(c.version).Text("Popis", "ps", c.code, "{\\rtf1 a}", 9, c.isDefault).Bytes());
        TZasobnikTextu store;
        store.Load();
        const std::string what = std::to_string(c.version) + "/" + std::to_string(c.code);
        // A dropped entry leaves the store empty without a message, as the file itself is not
        // damaged.
        if (c.category < 0) {
            EXPECT_EQ(store.ItemCount(), 0u) << what;
            continue;
        }
        ASSERT_EQ(store.ItemCount(), 1u) << what;
        ZTItem& item = store.GetItem(0);
        EXPECT_EQ(item.Category, c.category) << what;
        EXPECT_EQ(item.Default, c.loadedDefault) << what;
        EXPECT_EQ(Name(item), "Popis") << what;
        EXPECT_EQ(std::string(item.Shortcut.c_str() ? item.Shortcut.c_str() : ""), c.version >= 3 ? "ps" : "")
            << what;
        // Version 1 items get a fixed stamp, and those from version 3 on keep the stored 9.
        // Version 2 stores none, and its value is not checked here.
        if (c.version == 1) {
            EXPECT_EQ(item.Stamp, 0xFFFFFFFFu);
        } else if (c.version >= 3) {
            EXPECT_EQ(item.Stamp, 9u);
        }
        // Kind is true for an item from the user's file and false for one of the maker's. The text
        // stays null until LoadText fetches it from the file.
        EXPECT_TRUE(item.Kind && !item.Modified && !item.Text) << what;
        // The text is read on first use.
        store.LoadText(0);
        EXPECT_EQ(TextOf(item.Text.get()), "{\\rtf1 a}") << what;
        EXPECT_TRUE(boxes.Shown().empty()) << what;
    }
}

TEST_F(Store, EntriesPastTheEndAreDroppedAndATrailAfterTheIndexIsIgnored) {
    const std::string tail = "tail of an older, longer index";
    // Entries have fixed widths: the file's length is that of a first build with any sizes.
    auto build = [&](uint32_t length) {
        return StoreFile(4)
            .Text("a", "", 1, "AAAA")
            .Entry("b", "", 1, 5, length - 5 + 1) // one byte past the end
            .Entry("c", "", 1, 5, length - 5)     // ends at the end
            .Entry("d", "", 1, 0xFFFFFFF0u, 0x20) // past the end only without 32-bit wrap-around
            .Bytes(tail);
    };
    // The first build only measures: its length equals that of the second, because the sizes are
    // stored in four bytes whatever their value.
    const std::string bytes = build(static_cast<uint32_t>(build(0).size()));
    WriteUser(bytes);
    TZasobnikTextu store;
    store.Load();
    ASSERT_EQ(store.ItemCount(), 2u);
    EXPECT_EQ(Name(store.GetItem(0)), "a");
    EXPECT_EQ(Name(store.GetItem(1)), "c");
    // Single bad entries are dropped silently; the message is kept for a file that is refused as a
    // whole.
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(Store, ADamagedUsersFileIsRecoveredFromItsBackup) {
    WriteMaker(StoreFile(4).Text("Vyrobce", "", 1, "M").Bytes());
    const std::string good = StoreFile(4).Text("Zaloha", "", 1, "B").Bytes();
    // The strings with zero bytes are given their length, as a plain literal would end at the
    // first zero.
    const std::string damaged[] = {
        std::string(),                                         // empty
        std::string("\x04\x05\x00", 3),                        // short
        StoreFile(5).Text("x", "", 1, "X").Bytes(),            // another version
        std::string("\x04\x05\x00\x00\x00", 5) + U32(1000000), // a count beyond the bytes left
    };
    for (const std::string& bytes : damaged) {
        // Both files are written anew in each round, since a recovery uses up the backup and moves
        // the damaged file away.
        WriteUser(bytes);
        WriteUser(good, "zasobnik.bak");
        {
            // Counts the boxes of this round alone, so exactly one is expected each time.
            testutils::MessageBoxRecorder shown(1);
            TZasobnikTextu store;
            store.Load();
            // The maker's items come first in the list, then the user's.
            ASSERT_EQ(store.ItemCount(), 2u);
            EXPECT_EQ(Name(store.GetItem(0)), "Vyrobce");
            EXPECT_EQ(Name(store.GetItem(1)), "Zaloha");
            ASSERT_EQ(shown.Shown().size(), 1u);
            EXPECT_EQ(shown.Shown()[0].title, "Informace.");
            EXPECT_EQ(shown.Shown()[0].text,
                      "Soubor se zásobníkem textů obsahuje chybná data.\nBude otevřen soubor "
                      "se záložní kopií.\nKontaktujte prosím firmu VEXOR-KYV.");
        }
        // Checked after the store is gone, so its own save at the end is covered too. The damaged
        // bytes are kept in zasobnik.err, the backup has become the user's file, and no backup is
        // left.
        EXPECT_EQ(User("zasobnik.err"), bytes);
        EXPECT_EQ(User(), good);
        EXPECT_FALSE(fs::exists(userDir + "zasobnik.bak"));
    }
    // Without a backup: the maker's items only.
    WriteUser("\x07");
    testutils::MessageBoxRecorder shown(1);
    TZasobnikTextu store;
    store.Load();
    EXPECT_EQ(store.ItemCount(), 1u);
    ASSERT_EQ(shown.Shown().size(), 1u);
    EXPECT_EQ(shown.Shown()[0].text,
              "Soubor se zásobníkem textů obsahuje chybná data.\nKontaktujte prosím firmu VEXOR-KYV.");
    // The damaged file was moved, not copied, and neither the load nor the store's end creates a
    // new one.
    EXPECT_FALSE(fs::exists(userFile));
    EXPECT_EQ(User("zasobnik.err"), "\x07");
}

TEST_F(Store, TheMakersFile) {
    // Newer: refused with the exception, nothing kept.
    WriteMaker(StoreFile(5).Text("x", "", 1, "X").Bytes());
    {
        TZasobnikTextu store;
        try {
            store.Load();
            // Reached only when Load returns normally, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const EVXException& e) {
            EXPECT_EQ(
                VXToUtf8(e.Message()),
                "Soubor VXZasobnik se zásobníkem textů obsahuje chybná data nebo se jedná o novou verzi");
        }
        EXPECT_EQ(store.ItemCount(), 0u);
    }
    // Damaged (a count beyond its bytes): no maker's items, the user's still come.
    WriteUser(StoreFile(4).Text("Muj", "", 1, "U").Bytes());
    // The version is right here, so Load must not throw as it does for version 5: it goes on to
    // the user's file.
    WriteMaker(std::string("\x04\x05\x00\x00\x00", 5) + U32(50));
    {
        TZasobnikTextu store;
        store.Load();
        ASSERT_EQ(store.ItemCount(), 1u);
        EXPECT_EQ(Name(store.GetItem(0)), "Muj");
    }
    // Missing: the user's items are read all the same, and a save keeps them.
    fs::remove(makerDir + "vxzasobnik.dat");
    {
        TZasobnikTextu store;
        store.Load();
        ASSERT_EQ(store.CountItems(1), 1);
        // Has no Text at all. Such an item must be saved and read back like the others.
        ZTItem added;
        added.Name = "Novy";
        added.Category = 1;
        added.Modified = true;
        // The item owns its text through a unique pointer, so it has to be moved in.
        store.AddItem(std::move(added));
        store.Save();
    }
    TZasobnikTextu store;
    store.Load();
    ASSERT_EQ(store.ItemCount(), 2u);
    EXPECT_EQ(Name(store.GetItem(0)), "Muj");
    // The store that saved never loaded this text, so the save itself had to keep it in the file.
    store.LoadText(0);
    EXPECT_EQ(TextOf(store.GetItem(0).Text.get()), "U");

    // Its texts are read at once, its fields as stored.
    WriteMaker(StoreFile(4).Text("Vychozi", "vy", 150, "{\\rtf1 m}", 3, 1).Bytes());
    // No LoadText is called: the maker's text must be there straight after Load. The user's file
    // from above is still read, but its items follow, so index 0 is the maker's.
    TZasobnikTextu maker;
    maker.Load();
    ZTItem& item = maker.GetItem(0);
    EXPECT_FALSE(item.Kind);
    EXPECT_TRUE(item.Default);
    EXPECT_EQ(item.Category, 150);
    EXPECT_EQ(TextOf(item.Text.get()), "{\\rtf1 m}");
}

TEST_F(Store, ASaveRewritesOrUpdatesTheFileByteForByte) {
    // The texts are 11 bytes each and stand at 5 and 16, so the index starts at 27.
    const std::string original = StoreFile(4)
                                     .Text("Prvni", "p1", 1, "{\\rtf1 one}", 11, 0)
                                     .Text("Druhy", "", 150, "{\\rtf1 two}", 12, 1)
                                     .Bytes();
    WriteUser(original);
    {
        TZasobnikTextu store;
        store.Load();
        // Nothing changed: nothing written, no backup.
        store.Save();
        EXPECT_EQ(User(), original);
        EXPECT_FALSE(fs::exists(userDir + "zasobnik.bak"));

        ZTItem added;
        added.Name = "Treti";
        added.Shortcut = "t3";
        added.Category = 401;
        added.Stamp = 13;
        added.Modified = true;
        added.Text = std::make_unique<TMemoryStream>();
        added.Text->WriteBuffer("{\\rtf1 three}", 13);
        store.AddItem(std::move(added));
        store.Save();
    }
    // Update: the earlier texts stay, the new one stands where the old index stood, the new index
    // follows.
    const uint32_t oldIndex = 5 + 11 + 11;
    // The old index from byte 27 on gives way to the 13 bytes of the new text, which puts the new
    // index at 27 + 13 = 40.
    std::string expected = original.substr(0, oldIndex) + "{\\rtf1 three}";
    const uint32_t newIndex = static_cast<uint32_t>(expected.size());
    // The flags are added as single characters, because the literal "\0" would add nothing to a
    // std::string.
    expected += U32(3) + Short("Prvni") + Short("p1") + U16(1) + U32(5) + U32(11) + U32(11) + '\0' +
                Short("Druhy") + Short("") + U16(150) + U32(16) + U32(11) + U32(12) + '\x01' +
                Short("Treti") + Short("t3") + U16(401) + U32(oldIndex) + U32(13) + U32(13) + '\0';
    expected.replace(1, 4, U32(newIndex));
    EXPECT_EQ(testutils::Hex(User()), testutils::Hex(expected));
    // The backup is the file as it stood before the run's first write.
    EXPECT_EQ(User("zasobnik.bak"), original);

    // A second run that deletes the first text and rewrites: compacted, the backup now the
    // updated file.
    const std::string updated = User();
    {
        TZasobnikTextu store;
        store.Load();
        // Deleting the first text leaves a gap of 11 bytes that an update would keep. RewriteFlag
        // asks for the whole file to be written anew instead.
        ASSERT_TRUE(store.DeleteItem(0));
        store.RewriteFlag = true;
        store.Save();
        // The second save must not renew the backup, which would then hold the rewritten file and
        // no longer the one this run started from.
        store.Save();
    }
    // Without the gap the texts stand at 5 and 16, and the index at 5 + 11 + 13 = 29.
    const std::string rewritten = std::string(1, '\x04') + U32(5 + 11 + 13) + "{\\rtf1 two}{\\rtf1 three}" +
                                  U32(2) + Short("Druhy") + Short("") + U16(150) + U32(5) + U32(11) +
                                  U32(12) + '\x01' + Short("Treti") + Short("t3") + U16(401) + U32(16) +
                                  U32(13) + U32(13) + '\0';
    EXPECT_EQ(testutils::Hex(User()), testutils::Hex(rewritten));
    EXPECT_EQ(User("zasobnik.bak"), updated);

    // Every field reads back.
    TZasobnikTextu store;
    store.Load();
    ASSERT_EQ(store.ItemCount(), 2u);
    ZTItem& last = store.GetItem(1);
    EXPECT_EQ(Name(last), "Treti");
    EXPECT_STREQ(last.Shortcut.c_str(), "t3");
    EXPECT_EQ(last.Category, 401);
    EXPECT_EQ(last.Stamp, 13u);
    EXPECT_TRUE(store.GetItem(0).Default);
    // FindText loads the text itself, as nothing has called LoadText on this store.
    EXPECT_EQ(TextOf(store.FindText(401, "t3")), "{\\rtf1 three}");
}

// While it lives, files of this process cannot grow beyond the limit, as on a full disk.
class FileSizeLimit {
public:
    // A write beyond the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with an error instead, so it is ignored before the limit drops. Only
    // the soft limit is lowered, because a process may raise that again without privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse: the limit is lifted before the signal gets its old handling back.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }

private:
    rlimit previous_{};
    void (*previousSignal_)(int) = nullptr;
};

// Modified marks the item as one still to be saved. The stream's position is left at the end of
// the text, and the tests expect the whole text in the file all the same.
ZTItem NewItem(const char* name, const std::string& text) {
    ZTItem item;
    item.Name = name;
    item.Category = 1;
    item.Modified = true;
    item.Text = std::make_unique<TMemoryStream>();
    item.Text->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    return item;
}

TEST_F(Store, ATextOverTheFilesHeadRefusesTheFileWhichIsKeptWhole) {
    // A text from offset 0: an update in place would change it with the head.
    const std::string bytes =
        ReadBytes(std::string(TRX_TEST_SOURCE_DIR) + "/tests/data/zasobnik-lost-text.dat");
    WriteUser(bytes);
    {
        TZasobnikTextu store;
        store.Load();
        // One such entry refuses the whole file, unlike an entry past the end, which is merely
        // dropped.
        EXPECT_EQ(store.ItemCount(), 0u);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text,
                  "Soubor se zásobníkem textů obsahuje chybná data.\nKontaktujte prosím firmu VEXOR-KYV.");
        // The refused file has been moved aside by now, so this save starts a new one with the
        // added item alone.
        store.AddItem(NewItem("Novy", "{\\rtf1 new}"));
        store.Save();
    }
    EXPECT_EQ(User("zasobnik.err"), bytes);
    TZasobnikTextu store;
    store.Load();
    ASSERT_EQ(store.ItemCount(), 1u);
    store.LoadText(0);
    EXPECT_EQ(TextOf(store.GetItem(0).Text.get()), "{\\rtf1 new}");
}

TEST_F(Store, ASaveNeverWritesOverATextThatReachesTheIndex) {
    // "b" ends at the file's end, over the index: readable, and an update in place would write the
    // new text into it. The file is written anew instead.
    auto build = [&](uint32_t length) {
        return StoreFile(4).Text("a", "", 1, "AAAA").Entry("b", "", 1, 5, length - 5).Bytes();
    };
    const std::string bytes = build(static_cast<uint32_t>(build(0).size()));
    WriteUser(bytes);
    {
        TZasobnikTextu store;
        store.Load();
        ASSERT_EQ(store.ItemCount(), 2u);
        store.AddItem(NewItem("c", "{\\rtf1 three}"));
        store.Save();
    }
    TZasobnikTextu store;
    store.Load();
    ASSERT_EQ(store.ItemCount(), 3u);
    for (size_t i = 0; i < 3; ++i)
        store.LoadText(i);
    EXPECT_EQ(TextOf(store.GetItem(0).Text.get()), "AAAA");
    // The text of "b" is all that followed the head, the old index included. These bytes must
    // survive, although a new index now takes that one's place.
    EXPECT_EQ(testutils::Hex(TextOf(store.GetItem(1).Text.get())), testutils::Hex(bytes.substr(5)));
    EXPECT_EQ(TextOf(store.GetItem(2).Text.get()), "{\\rtf1 three}");
}

TEST_F(Store, AFailedSaveIsReportedKeepsTheFileAndTheTextForTheNextSave) {
    const std::string original = StoreFile(4).Text("Prvni", "", 1, "{\\rtf1 one}").Bytes();
    WriteUser(original);
    // Part files of saves killed before their rename.
    WriteUser("cast", "zasobnik.dat.Ab12Cd");
    WriteUser("cast", "zasobnik.bak.xY34zW");
    // 7 + 4000 + 1 = 4008 bytes, far above the limit, while the file of 42 bytes and its backup
    // stay under the 58 allowed.
    const std::string text = "{\\rtf1 " + std::string(4000, 'n') + "}";
    {
        TZasobnikTextu store;
        store.Load();
        store.AddItem(NewItem("Novy", text));
        {
            // Room for the backup, not for the new file.
            FileSizeLimit full(original.size() + 16);
            store.Save();
        }
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Soubor " + userFile +
                                             " se zásobníkem textů se nepodařilo uložit.\nPředchozí uložený "
                                             "soubor zůstal beze změny.");
        EXPECT_EQ(boxes.Shown()[0].title, "Chyba");
        EXPECT_EQ(User(), original);
        // The item must stay marked after the failure, or the next save would find nothing to
        // write and the text would be lost.
        EXPECT_TRUE(store.GetItem(1).Modified);
        // With room again, the next save writes it.
        store.Save();
        EXPECT_EQ(boxes.Shown().size(), 1u);
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(userDir))
        if (entry.path().filename().string().rfind("zasobnik", 0) == 0)
            left.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"zasobnik.bak", "zasobnik.dat"}));
    TZasobnikTextu store;
    store.Load();
    ASSERT_EQ(store.ItemCount(), 2u);
    store.LoadText(1);
    EXPECT_EQ(Name(store.GetItem(1)), "Novy");
    EXPECT_EQ(TextOf(store.GetItem(1).Text.get()), text);
}

TEST_F(Store, AFailedSaveAtExitIsReportedOnce) {
    const std::string original = StoreFile(4).Text("Prvni", "", 1, "{\\rtf1 one}").Bytes();
    const std::string text = "{\\rtf1 " + std::string(4000, 'n') + "}";
    // The program's save at exit, then the store's own as it goes; or only the store's own.
    for (const bool shutdownSave : {true, false}) {
        SCOPED_TRACE(shutdownSave);
        WriteUser(original);
        const size_t before = boxes.Shown().size();
        {
            // Declared before the store, so it is destroyed after it: the save in the store's
            // destructor still meets the limit. The other way round that save would succeed and
            // the second case would show no message.
            FileSizeLimit full(original.size() + 16);
            TZasobnikTextu store;
            store.Load();
            store.AddItem(NewItem("Novy", text));
            if (shutdownSave) store.Save();
        }
        // With shutdownSave two saves fail but only one box may appear; without it the destructor
        // alone must report.
        ASSERT_EQ(boxes.Shown().size(), before + 1);
        EXPECT_NE(boxes.Shown().back().text.find(" se zásobníkem textů se nepodařilo uložit."), std::string::npos);
        EXPECT_EQ(User(), original);
    }
}

TEST_F(Store, QueriesAndChanges) {
    // The list order is Globalni 0, Uvod A 1, Uvod B 2, Muj 3, Budova 4. Both files have a global
    // "gl", and two defaults share category 150, so the order decides between them.
    WriteMaker(StoreFile(4)
                   .Text("Globalni", "gl", 0, "G")
                   .Text("Uvod A", "u", 150, "A", 1, 1)
                   .Text("Uvod B", "u", 150, "B", 1, 1)
                   .Bytes());
    WriteUser(StoreFile(4).Text("Muj", "gl", 0, "U").Text("Budova", "bd", 1, "D").Bytes());
    TZasobnikTextu store;
    // The global accessor gives the living store, without a separate registration.
    EXPECT_EQ(ZasobnikTextu(), &store);
    store.Load();
    // The argument picks the origin: 0 counts all items, 1 the user's, 2 the maker's. GetCount
    // below takes a category instead.
    EXPECT_EQ(store.CountItems(0), 5);
    EXPECT_EQ(store.CountItems(1), 2);
    EXPECT_EQ(store.CountItems(2), 3);
    EXPECT_EQ(store.CountItems(3), 0);
    EXPECT_EQ(store.GetCount(150), 2);
    EXPECT_EQ(store.GetCount(0), 2);
    // The earlier in list order wins, a global one from any context; the user's text is read then.
    EXPECT_EQ(TextOf(store.FindText(401, "gl")), "G");
    EXPECT_EQ(TextOf(store.FindText(150, "u")), "A");
    // A shortcut is found only in its own category or among the global texts: "u" belongs to 150.
    // Case matters too, and an empty shortcut finds nothing, though items may have one.
    EXPECT_EQ(TextOf(store.FindText(401, "u")), "<none>");
    EXPECT_EQ(TextOf(store.FindText(17, "bd")), "<none>");
    EXPECT_EQ(TextOf(store.FindText(1, "bd")), "D");
    EXPECT_EQ(TextOf(store.FindText(1, "BD")), "<none>");
    EXPECT_EQ(TextOf(store.FindText(1, "")), "<none>");
    EXPECT_EQ(TextOf(store.GetDefaultText(150)), "A");
    // TextOf puts back the position it found, so this shows that the stream is handed out at its
    // start.
    EXPECT_EQ(store.GetDefaultText(150)->GetPosition(), 0);
    EXPECT_EQ(store.GetDefaultText(1), nullptr);

    // A maker's item is neither deleted nor made default; a global one gets no default.
    EXPECT_FALSE(store.DeleteItem(0));
    // Item 3 is the user's own, so only its global category stands in the way here.
    store.SetDefault(3);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Globální zásobník nemůže mít výchozí text!");
    EXPECT_EQ(boxes.Shown()[0].title, "Upozornění");
    EXPECT_FALSE(store.GetItem(3).Default);
    store.SetDefault(4);
    EXPECT_TRUE(store.GetItem(4).Default);
    EXPECT_EQ(TextOf(store.GetDefaultText(1)), "D");
    // Later items move up by one, so an index held from before a deletion points to another item.
    EXPECT_TRUE(store.DeleteItem(3));
    EXPECT_EQ(Name(store.GetItem(3)), "Budova");
}

TEST(StoreTables, CategoriesAndOldCodes) {
    const SelItem* table = ZTCategoryTable();
    int rows = 0;
    // The end row is found by its value and is not counted, so the last of the 47 rows has index
    // 46.
    while (table[rows].value != SEL_END)
        ++rows;
    EXPECT_EQ(rows, 47);
    EXPECT_EQ(table[3].value, 5);
    EXPECT_EQ(VXToUtf8(table[3].caption), "Popisy rodiných domků");
    EXPECT_EQ(table[46].value, 154);
    EXPECT_EQ(VXToUtf8(table[46].caption), "ZMOR - Tržní hodnota");
    // Pairs of the old code and the expected one. 106 and 107 give 151, while their neighbours 105
    // and 108 give 150. The codes 99 and 111 lie outside the converted range and come back
    // unchanged.
    const uint16_t converted[][2] = {{0, 0},     {1, 1},     {3, 5},     {17, 3},    {18, 25},
                                     {19, 19},   {100, 150}, {105, 150}, {106, 151}, {107, 151},
                                     {108, 150}, {110, 150}, {111, 111}, {99, 99}};
    for (const auto& row : converted)
        EXPECT_EQ(ConvertOldCategory(row[0]), row[1]) << row[0];
}

} // namespace

namespace {

TEST(SampleStore, TheBuildsMakersFileHoldsTheSampleTexts) {
    const std::string sample = TRX_SAMPLE_ZASOBNIK;
    // This test does not use the fixture, so it sets the folder and clears it again itself. The
    // cut keeps the trailing slash.
    TZasobnikTextu::MakerFolder() = sample.substr(0, sample.rfind('/') + 1);
    // A user's file left by an earlier test would add its items to GetCount(1).
    fs::remove(TZasobnikTextu::UserFilePath());
    {
        TZasobnikTextu store;
        store.Load();
        EXPECT_EQ(store.CountItems(2), 4);
        ASSERT_NE(store.FindText(401, "pz"), nullptr);
        EXPECT_NE(TextOf(store.FindText(401, "pz")).find("znalec"), std::string::npos);
        EXPECT_NE(TextOf(store.GetDefaultText(150)).find("\\rtf1"), std::string::npos);
        EXPECT_NE(TextOf(store.GetDefaultText(151)).find("\\rtf1"), std::string::npos);
        // The 1 here is a category, whereas GetItem(1) below takes a place in the list.
        EXPECT_EQ(store.GetCount(1), 1);
        EXPECT_EQ(VXToUtf8(store.GetItem(1).Name), "Úvod posudku");
    }
    TZasobnikTextu::MakerFolder().clear();
}

} // namespace
