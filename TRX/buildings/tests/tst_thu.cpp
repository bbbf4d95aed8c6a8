/*
 * Checks the reading of two publishers' price files and what is derived from them: data records,
 * selection trees, captions, unit texts and cost shares. The fixture points the loader at sample
 * folders, the first UrsDatabase or RtsDatabase call loads them, and the tests query the result by
 * level and index. Loaded databases are shared by the whole process and outlive a test, so they
 * are reset before the folders change. Records come back as raw pointers that the tests take into
 * unique_ptr. Texts are compared as UTF-8, trees as the line dump that Describe makes.
 */
#include "CostValueRecords.h"
#include "Options.h"
#include "TestUtils.h"
#include "Thu.h"
#include "ThuFolders.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The sample tree is shared by the tests, so those that rename, shrink or remove files first copy
// them to a temporary folder and work there.
const std::string kFixtures = TRX_THU_FIXTURES;

// Goes through TVXString, so the char overload and the string overload end in the same conversion.
// The expected literals in the tests are UTF-8, so a text compared without U8 would differ as soon
// as it holds an accented letter.
std::string U8(const char* cp1250) {
    return VXToUtf8(TVXString(cp1250));
}
std::string U8(const TVXString& s) {
    return VXToUtf8(s);
}

class ThuTest : public ::testing::Test {
protected:
    // The reset comes first because a database loaded by an earlier test stays in memory and would
    // otherwise answer for the new folders.
    void SetUp() override {
        ResetPriceDatabasesForTest();
        SetFolders(kFixtures + "/urs", kFixtures + "/rts");
    }
    // Resets again at the end so that tests which do not use this fixture do not start with its
    // data loaded.
    void TearDown() override { ResetPriceDatabasesForTest(); }

    // A gtest ASSERT can only be used in a function that returns void, so the helper records the
    // failure with EXPECT and still returns the pointer. Callers that go on to use the database
    // therefore repeat the check with ASSERT_NE, which stops the test before a null pointer is
    // dereferenced.
    static UrsPriceDatabase* Urs() {
        UrsPriceDatabase* db = UrsDatabase();
        EXPECT_NE(db, nullptr);
        return db;
    }
    static RtsPriceDatabase* Rts() {
        RtsPriceDatabase* db = RtsDatabase();
        EXPECT_NE(db, nullptr);
        return db;
    }
};

// Rows as "code|caption|short" lines; groups as "(", ")" and the end as "$".
std::string Describe(const TThuSelTable& t) {
    // An absent caption prints as "null" and an empty one as nothing, so "1||null" means an empty
    // caption and no short text. A group begin prints "(" in place of its value, while its caption
    // and short text follow as for a plain row. The loop runs over Count(), so the end row is part
    // of the dump and its absence would show.
    std::ostringstream out;
    for (size_t i = 0; i < t.Count(); ++i) {
        const SelItem& r = t[i];
        if (r.value == SEL_GROUP_END) {
            out << ")\n";
            continue;
        }
        if (r.value == SEL_END) {
            out << "$\n";
            continue;
        }
        out << (r.value == SEL_GROUP_BEGIN ? std::string("(") : std::to_string(r.value)) << '|'
            << (r.caption ? U8(r.caption) : "null") << '|' << (r.shortText ? r.shortText : "null") << '\n';
    }
    return out.str();
}

// ---- the generator's bytes ----------------------------------------------------------------------------

// Bytes as "offset: hex" lines, like xxd without the text column.
std::vector<uint8_t> Hex(const std::string& hex) {
    std::vector<uint8_t> out;
    std::istringstream in(hex);
    std::string token;
    // A token ending in a colon is an offset label and is dropped, so "39: 01 00" yields the two
    // bytes 01 and 00. The labels are for the reader alone and are not compared with the real
    // position. Extraction with >> gives no empty token, so back() is valid.
    while (in >> token)
        if (token.back() != ':') out.push_back(uint8_t(std::stoul(token, nullptr, 16)));
    return out;
}

TEST(ThuFixtureBytes, SmallFirstPublisherFileHasTheExactLayout) {
    // The parts fit together without gaps: 4 length bytes and a signature of 22 hex = 34 bytes put
    // the version at 38, and the header ends at 57, where the detail record starts. Its element
    // prices start 55 bytes in, at 112, and 59 of them at 4 bytes each end at 348, the directory
    // offset stored as 5c 01. The directory and the unit text take 32 bytes, which gives the size
    // of 380.
    const std::string file = testutils::ReadBytes(kFixtures + "/tiny/URS.dat");
    ASSERT_EQ(file.size(), 380u);
    struct Slice {
        size_t offset;
        const char* hex;
    };
    const Slice slices[] = {
        // Signature length, signature, version 1, title "T", N = 1, D = 348, the unused value.
        {0, "00: 22 00 00 00 44 61 74 6f 76 79 20 73 6f 75 62 6f "
            "10: 72 20 73 20 63 65 6e 61 6d 69 20 66 69 72 6d 79 "
            "20: 20 55 52 53 2e 1a 01 00 01 00 00 00 54 01 00 00 "
            "30: 00 5c 01 00 00 5a 5a 5a 5a "},
        // The detail record at 57: description "P", ZRN 5, four unused values, unit codes,
        // quantity 2, then element 0 priced 5.
        {57, "39: 01 00 00 00 50 05 00 00 00 11 11 11 11 22 22 22 "
             "49: 22 33 33 33 33 44 44 44 44 03 00 00 00 00 00 02 "
             "59: 00 00 00 "},
        {57 + 55, "70: 05 00 00 00 00 00 00 00 "},
        // The directory at 348: unused text "x", 801, 11, 2, -1, name "N", detail offset 57; then
        // M = 1 and the unit text "ks".
        {348, "15c: 01 00 00 00 78 21 03 0b 02 ff ff ff ff 01 00 00 "
              "16c: 00 4e 39 00 00 00 01 00 00 00 02 00 00 00 6b 73 "},
    };
    // The number of bytes in the hex text decides how much of the file is compared. The size was
    // asserted above, so each offset lies inside the file and substr cannot throw.
    for (const Slice& s : slices) {
        const std::vector<uint8_t> expected = Hex(s.hex);
        const std::string actual = file.substr(s.offset, expected.size());
        EXPECT_EQ(testutils::Hex(actual), testutils::Hex(expected.data(), expected.size()))
            << "at " << s.offset;
    }

    // The same file then goes through the real reader, which ties the byte layout above to the
    // parsed fields: 39 hex is the detail offset 57, and four ff bytes read as a signed number are
    // -1.
    TVXString damage;
    std::unique_ptr<UrsPriceLevel> level =
        ReadUrsFile(TVXString((kFixtures + "/tiny/URS.dat").c_str()), damage);
    ASSERT_TRUE(level);
    ASSERT_EQ(level->headers.size(), 1u);
    EXPECT_EQ(level->headers[0].detailOffset, 57u);
    EXPECT_EQ(int32_t(level->headers[0].jkso4), -1);
    EXPECT_EQ(U8(level->unitTexts.at(0)), "ks");
}

TEST(ThuFixtureBytes, EmptySecondPublisherFileHasTheExactLayout) {
    // The title starts at 28 and its stored length is 1c hex = 28, one byte for each character in
    // the Windows encoding, so the counts follow at 56. E is 46 hex = 70, the offset of the last
    // four bytes of the 74.
    const std::string file = testutils::ReadBytes(kFixtures + "/rts-empty/RTSBrno.dat");
    ASSERT_EQ(file.size(), 74u);
    // Signature, the unused value, L = 28, then (behind the title) N = 0, E = 70, T = 0, S = 0.
    const std::vector<uint8_t> head = Hex("00: 44 61 74 6f 76 fd 20 73 6f 75 62 6f 72 20 52 54 "
                                          "10: 53 20 42 72 6e 6f 1a 00 02 01 1c 00 ");
    const std::vector<uint8_t> tail = Hex("38: 00 00 00 00 00 00 46 00 00 00 00 00 00 00 "
                                          "46: 00 00 00 00 ");
    EXPECT_EQ(testutils::Hex(file.substr(0, head.size())), testutils::Hex(head.data(), head.size()));
    EXPECT_EQ(testutils::Hex(file.substr(56)), testutils::Hex(tail.data(), tail.size()));
    EXPECT_EQ(U8(file.substr(28, 28).c_str()), "Vzorová data RTS bez záznamů");
}

// ---- finding and loading ------------------------------------------------------------------------------

TEST_F(ThuTest, BothFoldersGiveTwoPriceLevelsInNameOrder) {
    // A level number is the position in the name-sorted list, and other calls use it as an index,
    // so the order is part of the contract. The second file has version 0 and no title, and still
    // gets its row, with an empty caption.
    UrsPriceDatabase* urs = Urs();
    ASSERT_EQ(urs->levels.size(), 2u);
    EXPECT_EQ(fs::path(urs->levels[0]->path.c_str()).filename(), "URS.dat");
    EXPECT_EQ(urs->levels[0]->version, 1);
    EXPECT_EQ(urs->levels[0]->headers.size(), 8u);
    EXPECT_EQ(U8(UrsLevelTitle(urs, 0)), "Vzorová data URS 2010 (smyšlené ceny)");
    EXPECT_EQ(urs->levels[1]->version, 0);
    EXPECT_TRUE(urs->levels[1]->title.IsEmpty());
    EXPECT_EQ(Describe(UrsLevelItems(urs)), "0|Vzorová data URS 2010 (smyšlené ceny)|null\n1||null\n$\n");

    RtsPriceDatabase* rts = Rts();
    ASSERT_EQ(rts->levels.size(), 2u);
    EXPECT_EQ(fs::path(rts->levels[0]->path.c_str()).filename(), "rts2009.dat");
    EXPECT_EQ(rts->levels[1]->records.size(), 8u);
    EXPECT_EQ(
        Describe(RtsLevelItems(rts)),
        "0|Vzorová data RTS 2009 (smyšlené ceny)|null\n1|Vzorová data RTS 2010 (smyšlené ceny)|null\n$\n");
    // Loaded once: the same data on the next call.
    EXPECT_EQ(UrsDatabase(), urs);
    EXPECT_EQ(RtsDatabase(), rts);
}

TEST_F(ThuTest, WithoutTheMainFileThereIsNoDatabase) {
    // The first pair of folders does hold price files, but not the main file each database
    // requires, so other matching files alone are not enough. The second pair does not exist at
    // all, which must give the same null result.
    SetFolders(kFixtures + "/urs-second-only", kFixtures + "/urs");
    EXPECT_EQ(UrsDatabase(), nullptr);
    EXPECT_EQ(RtsDatabase(), nullptr);
    SetFolders(kFixtures + "/does-not-exist", kFixtures + "/does-not-exist");
    EXPECT_EQ(UrsDatabase(), nullptr);
    EXPECT_EQ(RtsDatabase(), nullptr);
}

TEST_F(ThuTest, NamesAreFoundWithoutRegardToCaseAndTheMainFileIsAskedForOnEveryCall) {
    // Three files are copied but two levels are expected: other.dat has valid content and is
    // passed over because of its name. The later renames separate two things: the main file must
    // be present at the moment of the call, while the levels already read are kept, which is why
    // the same pointer returns once the file is back.
    const std::string dir = testutils::MakeTempDir("urs-case");
    fs::copy_file(kFixtures + "/urs/URS.dat", dir + "/urs.DAT");
    fs::copy_file(kFixtures + "/urs/urs2009.dat", dir + "/Urs2009.Dat");
    fs::copy_file(kFixtures + "/urs/urs2009.dat", dir + "/other.dat");
    SetFolders(dir, kFixtures + "/rts");
    UrsPriceDatabase* db = UrsDatabase();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->levels.size(), 2u);

    fs::rename(dir + "/urs.DAT", dir + "/gone");
    EXPECT_EQ(UrsDatabase(), nullptr);
    fs::rename(dir + "/gone", dir + "/URS.dat");
    EXPECT_EQ(UrsDatabase(), db) << "the data stay loaded for the run";
}

TEST_F(ThuTest, AtMost255FilesBecomePriceLevels) {
    // There are 261 matching files, the main one and 260 more, and 255 of them are kept. The
    // levels then run from 0 to 254, which leaves the byte value 255 free to mean the last level,
    // and each level number still fits the byte item ROCNIK.
    const std::string dir = testutils::MakeTempDir("urs-many");
    fs::copy_file(kFixtures + "/urs/URS.dat", dir + "/URS.dat");
    for (int i = 0; i < 260; ++i)
        fs::copy_file(kFixtures + "/urs/urs2009.dat", dir + "/urs" + std::to_string(1000 + i) + ".dat");
    SetFolders(dir, kFixtures + "/rts");
    UrsPriceDatabase* db = Urs();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->levels.size(), 255u);
    // 255 still asks for the last level, which is 254.
    std::unique_ptr<TVXDataClassObject> last(UrsItemToData(db, kThuLastLevel, -1));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->GetByte("ROCNIK"), 254);
}

// ---- damaged files ------------------------------------------------------------------------------------

struct DamageRow {
    const char* folder;
    const char* badFile; // named in the message; null when nothing is shown
    size_t levelsLeft;   // 0: no database
};

// Each folder name starts with the database it belongs to, and the test picks the reader from that
// prefix. A damaged side file costs only its own level and leaves the good one. A damaged main
// file leaves no database, hence the 0 for urs-main-only.
const DamageRow kDamage[] = {
    {"urs-signature", "ursbad.dat", 1},
    {"urs-signature-length", "ursbad.dat", 1},
    {"urs-version", "ursbad.dat", 1},
    {"urs-truncated-header", "ursbad.dat", 1},
    {"urs-count", "ursbad.dat", 1},
    {"urs-directory", "ursbad.dat", 1},
    {"urs-name-length", "ursbad.dat", 1},
    {"urs-detail-offset", "ursbad.dat", 1},
    {"urs-unit-count", "ursbad.dat", 1},
    {"urs-main-only", "URS.dat", 0},
    {"rts-signature", "rtsbad.dat", 1},
    {"rts-title-length", "rtsbad.dat", 1},
    {"rts-count", "rtsbad.dat", 1},
    {"rts-truncated-record", "rtsbad.dat", 1},
    {"rts-jkso-length", "rtsbad.dat", 1},
    {"rts-names-end-inside-records", "rtsbad.dat", 1},
    {"rts-names-end-past-file", "rtsbad.dat", 1},
    {"rts-names-missing", "rtsbad.dat", 1},
    {"rts-table-count", "rtsbad.dat", 1},
    {"rts-captions-missing", "rtsbad.dat", 1},
    {"rts-caption-count", "rtsbad.dat", 1},
};

TEST_F(ThuTest, ADamagedFileIsSkippedWithAMessageAndTheGoodFilesStayUsable) {
    for (const DamageRow& row : kDamage) {
        SCOPED_TRACE(row.folder);
        // Each row needs a fresh start, because the previous row's database, or the fact that
        // there was none, would otherwise be kept and no message would appear. The recorder is
        // created before the first load so that it catches the message of this row.
        ResetPriceDatabasesForTest();
        const std::string dir = kFixtures + "/damaged/" + row.folder;
        const bool urs = std::strncmp(row.folder, "urs", 3) == 0;
        SetFolders(dir, dir);
        testutils::MessageBoxRecorder boxes;
        size_t levels = 0;
        if (urs) {
            UrsPriceDatabase* db = UrsDatabase();
            if (db) {
                levels = db->levels.size();
                // Counting levels is not enough: reading a known record from level 0 shows that
                // the good file was kept and that the skipped one left no gap in the numbering.
                std::unique_ptr<TVXDataClassObject> record(UrsItemToData(db, 0, 1));
                ASSERT_TRUE(record);
                EXPECT_EQ(U8(record->GetString("NAZEV")), "Ambulance 2009 (vzor)");
            }
        } else {
            RtsPriceDatabase* db = RtsDatabase();
            if (db) {
                levels = db->levels.size();
                EXPECT_EQ(Describe(RtsItems(db, 0)),
                          "(|801 Budovy 2009 (vzor)|0\n1|801.11 Nemocnice 2009 (vzor)|0\n)\n$\n");
            }
        }
        EXPECT_EQ(levels, row.levelsLeft);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Soubor cen \"" + dir + "/" + row.badFile + "\" je poškozen.");
        EXPECT_EQ(boxes.Shown()[0].title, "Chyba");
        // The damage was reported once; the database (or its absence) is kept for the run.
        if (urs)
            UrsDatabase();
        else
            RtsDatabase();
        EXPECT_EQ(boxes.Shown().size(), 1u);
    }
    // The limit is 64 MiB, 67,108,864 bytes. Some of the files carry a wrong count or length, and
    // a reader that reserved memory from such a number before checking it against the file could
    // go beyond this.
    EXPECT_LT(testutils::LargestAllocation().load(), size_t(64) << 20);
}

// A Double item as a new record starts it.
bool IsStartValue(TVXDataClassObject& r, const char* item, uint16_t index) {
    // The start value is taken from a new record instead of being written down here. It may be
    // NaN, which compares unequal even to itself, so that case needs isnan on both sides.
    TVXDataClassObject fresh(DC_THU_ITEM());
    const double start = fresh.GetDouble(item, index), value = r.GetDouble(item, index);
    return std::isnan(start) ? std::isnan(value) : value == start;
}

// ---- first-publisher records --------------------------------------------------------------------------

double ShareSum(const TVXDataClassObject& r) {
    // Adds the shares of the 59 elements, 0 to 58. The const_cast lets a const record be passed
    // although GetDouble is called on a non-const one; the values are only read.
    double sum = 0;
    for (uint16_t j = 0; j < 59; ++j)
        sum += const_cast<TVXDataClassObject&>(r).GetDouble("OP.%", j);
    return sum;
}

TEST_F(ThuTest, UrsItemToDataBuildsTheIndicatorRecord) {
    UrsPriceDatabase* db = Urs();
    ASSERT_NE(db, nullptr);
    std::unique_ptr<TVXDataClassObject> r(UrsItemToData(db, 0, 0));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetByte("Typ"), 0);
    EXPECT_EQ(U8(r->GetString("JKSO")), "8011112");
    EXPECT_EQ(U8(r->GetString("NAZEV")), "Nemocnice (vzor)");
    EXPECT_EQ(U8(r->GetString("POPIS")), "Vzorový ukazatel, smyšlené ceny.");
    EXPECT_EQ(r->GetDword("ZRN"), 1000000u);
    EXPECT_EQ(r->GetByte("ROCNIK"), 0);
    EXPECT_EQ(r->GetByte("KMCH"), 9) << "the start value stays";
    // The unit prices are ZRN divided by the quantity: 1,000,000 / 4000 = 250 and 1,000,000 / 800
    // = 1250. The third quantity is 0, so there is nothing to divide by and its price keeps the
    // start value. Element 1 costs 400,000, which is 40 % of ZRN and, with the 10 % and 50 %
    // checked below, makes up the 100.
    const uint8_t units[] = {0, 18, 59};
    const double quantities[] = {4000, 800, 0};
    const double unitPrices[] = {250, 1250};
    for (uint16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r->GetByte("MJ.%", i), units[i]);
        EXPECT_EQ(r->GetDouble("MN.%", i), quantities[i]);
    }
    EXPECT_EQ(r->GetDouble("JC.%", 0), unitPrices[0]);
    EXPECT_EQ(r->GetDouble("JC.%", 1), unitPrices[1]);
    EXPECT_TRUE(IsStartValue(*r, "JC.%", 2)) << "quantity 2 is not given";
    EXPECT_EQ(r->GetDword("PC.%", 1), 400000u);
    EXPECT_DOUBLE_EQ(r->GetDouble("OP.%", 0), 10.0);
    EXPECT_DOUBLE_EQ(r->GetDouble("OP.%", 2), 50.0);
    EXPECT_EQ(r->GetDouble("OP.%", 3), 0.0);
    EXPECT_NEAR(ShareSum(*r), 100.0, 0.00005);
}

// The shares as the record had them when each step towards a sum of 100 was walked: every
// positive share in turn by 0.0001, at most 10 million steps, counted at the end of a round.
std::array<double, kThuElementCount> WalkedShares(const UrsIndicatorDetail& d) {
    // Reference for the direct computation. With shares adding up to 99.7 and three of them above
    // zero, the missing 0.3 takes 3000 steps, 1000 for each share, so each rises by 0.1. A share
    // that is zero, or has been lowered to zero or less, is skipped from then on.
    std::array<double, kThuElementCount> shares{};
    double sum = 0.0;
    for (int j = 0; j < kThuElementCount; ++j) {
        shares[j] = d.zrn == 0 ? 0.0 : double(d.elementPrices[j]) / double(d.zrn) * 100.0;
        sum += shares[j];
    }
    // Without a share above zero no step could change the sum, so the shares are returned as they
    // are. This also covers a ZRN of 0, where the division is avoided above.
    if (std::none_of(shares.begin(), shares.end(), [](double s) { return s > 0.0; })) return shares;
    const double step = sum <= 100.0 ? 0.0001 : -0.0001;
    long steps = 0;
    // The step limit is tested between rounds, so the last round may run a little over it. Ten
    // million steps of 0.0001 move the sum by about 1000 points, so shares that start above
    // roughly 1100 % stop before they reach 100, and the direct computation has to give that same
    // unfinished result.
    while (std::fabs(sum - 100.0) > 0.00005 && steps < 10'000'000) {
        bool stepped = false;
        for (int j = 0; j < kThuElementCount; ++j) {
            if (shares[j] <= 0.0) continue;
            shares[j] += step;
            sum += step;
            stepped = true;
            ++steps;
            if (std::fabs(sum - 100.0) < 0.00005) break;
        }
        if (!stepped) break;
    }
    return shares;
}

// Element prices that sum far from the budget price once took 10 million steps: the shares are
// computed at once, and they are those the steps gave, for every indicator of the fixtures too.
TEST_F(ThuTest, UrsSharesFarFromTheBudgetPriceAreThoseTheStepsGave) {
    // The extra file is named urs2010.dat so that the loader accepts it and sorts it behind the
    // other two, as the third level.
    const std::string dir = testutils::MakeTempDir("urs-slow-shares");
    fs::copy_file(kFixtures + "/urs/URS.dat", dir + "/URS.dat");
    fs::copy_file(kFixtures + "/urs/urs2009.dat", dir + "/urs2009.dat");
    fs::copy_file(std::string(TRX_TEST_SOURCE_DIR) + "/tests/data/urs-slow-shares.dat", dir + "/urs2010.dat");
    SetFolders(dir, kFixtures + "/rts");
    UrsPriceDatabase* db = Urs();
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->levels.size(), 3u);
    int farFromBudget = 0;
    for (size_t level = 0; level < db->levels.size(); ++level) {
        const UrsPriceLevel& l = *db->levels[level];
        for (size_t index = 0; index < l.headers.size(); ++index) {
            SCOPED_TRACE(std::to_string(level) + "/" + std::to_string(index));
            // The raw prices are read straight from the file and walked by the reference, while
            // the record gives the shares as computed by the code under test, so the two results
            // come about independently.
            UrsIndicatorDetail d;
            ASSERT_TRUE(ReadUrsDetail(l, l.headers[index], d));
            std::unique_ptr<TVXDataClassObject> r(UrsItemToData(db, uint8_t(level), int32_t(index)));
            ASSERT_TRUE(r);
            // The walk added up its rounding errors; the figures agree far below what is shown.
            const auto walked = WalkedShares(d);
            for (int j = 0; j < kThuElementCount; ++j)
                EXPECT_NEAR(r->GetDouble("OP.%", uint16_t(j)), walked[j],
                            std::max(1e-6, 1e-9 * std::fabs(walked[j])))
                    << j;
            double prices = 0;
            for (uint32_t price : d.elementPrices)
                prices += price;
            // Prices above ten times ZRN mean a share sum above 1000 %, at least 900 points from
            // the goal, or 9 million steps. The count proves that the data really contain such a
            // case; without it the test could pass on ordinary indicators alone.
            if (d.zrn > 0 && prices > 10.0 * d.zrn) ++farFromBudget;
        }
    }
    EXPECT_GT(farFromBudget, 0) << "the slow indicator is among them";
}

TEST_F(ThuTest, UrsSharesAreNormalisedOnlyWhereTheyAreAboveZero) {
    UrsPriceDatabase* db = Urs();
    ASSERT_NE(db, nullptr);
    struct Row {
        int32_t index;
        const char* jkso;
        double sum;                                      // expected share sum
        std::vector<std::pair<uint16_t, double>> shares; // element, share (within 0.001)
    };
    // The difference is spread evenly over the shares above zero, not in proportion to their size.
    // At 102 % with two such shares each loses 1.0, which leaves 51 and 49. At 99.7 % three shares
    // gain 0.1 each, and element 1, which is zero, stays at zero.
    const Row rows[] = {
        // Below ZRN (99.7 %): raised.
        {1, "801223-7", 100.0, {{0, 30.1}, {5, 30.1}, {58, 39.8}, {1, 0.0}}},
        // ZRN 0: nothing to share out, and the computation ends.
        {2, "8021100", 0.0, {{0, 0.0}}},
        // Above ZRN (102 %): lowered.
        {3, "803501", 100.0, {{0, 51.0}, {1, 49.0}, {2, 0.0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        std::unique_ptr<TVXDataClassObject> r(UrsItemToData(db, 0, row.index));
        ASSERT_TRUE(r);
        EXPECT_EQ(U8(r->GetString("JKSO")), row.jkso);
        EXPECT_NEAR(ShareSum(*r), row.sum, 0.00005);
        for (auto [element, share] : row.shares)
            EXPECT_NEAR(r->GetDouble("OP.%", element), share, 0.001) << element;
    }
    std::unique_ptr<TVXDataClassObject> noDescription(UrsItemToData(db, 0, 1));
    EXPECT_TRUE(noDescription->GetString("POPIS").IsEmpty());
    std::unique_ptr<TVXDataClassObject> noZrn(UrsItemToData(db, 0, 2));
    EXPECT_EQ(noZrn->GetDword("ZRN"), 0u);
    EXPECT_EQ(noZrn->GetDouble("JC.%", 0), 0.0);
}

TEST_F(ThuTest, UrsLevelsAndIndexesOutsideTheDataGiveNoRecord) {
    UrsPriceDatabase* db = Urs();
    ASSERT_NE(db, nullptr);
    // The last level and index -1 work only as a pair. The list below has each half alone, the
    // last level with index 0 and level 0 with index -1, and neither gives a record. The remaining
    // pairs sit just past the end, such as index 8 where level 0 has 8 indicators, or name a level
    // that is not loaded.
    std::unique_ptr<TVXDataClassObject> last(UrsItemToData(db, kThuLastLevel, -1));
    ASSERT_TRUE(last);
    EXPECT_EQ(U8(last->GetString("NAZEV")), "Nemocnice 2009 (vzor)");
    EXPECT_EQ(last->GetByte("ROCNIK"), 1);

    const std::pair<uint8_t, int32_t> outside[] = {{2, 0}, {kThuLastLevel, 0}, {0, -1}, {0, 8}, {1, 2},
                                                   {7, -1}};
    for (auto [level, index] : outside)
        EXPECT_EQ(UrsItemToData(db, level, index), nullptr) << int(level) << " " << index;
    // A level that does not exist gives a table holding just its end row, so a caller can walk the
    // result without a check of its own.
    EXPECT_EQ(Describe(UrsIndicatorTree(db, 2)), "$\n");
    EXPECT_EQ(Describe(UrsItems(db, 9)), "$\n");
    EXPECT_TRUE(UrsLevelTitle(db, 5).IsEmpty());
}

TEST_F(ThuTest, AFileThatShrankSinceLoadingGivesNoRecordSilently) {
    const std::string dir = CopyFolder(kFixtures + "/urs", "urs-shrink");
    SetFolders(dir, kFixtures + "/rts");
    UrsPriceDatabase* db = Urs();
    ASSERT_NE(db, nullptr);
    // Loading keeps the directory in memory, but the detail of an indicator is read from the file
    // when its record is asked for. The file can therefore fail after a successful load, here
    // first by being cut to 100 bytes and then by being gone. That gives null without a message,
    // and the other level stays usable.
    fs::resize_file(dir + "/urs2009.dat", 100);
    testutils::MessageBoxRecorder boxes;
    EXPECT_EQ(UrsItemToData(db, 1, 1), nullptr);
    fs::remove(dir + "/urs2009.dat");
    EXPECT_EQ(UrsItemToData(db, 1, 0), nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
    std::unique_ptr<TVXDataClassObject> stillThere(UrsItemToData(db, 0, 0));
    EXPECT_TRUE(stillThere);
}

// ---- first-publisher trees and texts ------------------------------------------------------------------

TEST_F(ThuTest, UrsTreesGroupByMainClassAndSubclass) {
    // The value of a plain row is the indicator's index within the level, which is also what
    // UrsItemToData takes. Groups are not selectable entries of the level and do not use up an
    // index: the eight indicators are numbered 0 to 7 straight through the nested groups.
    UrsPriceDatabase* db = Urs();
    ASSERT_NE(db, nullptr);
    // A new main class opens its own subclass group even when the subclass digit repeats; a group
    // below 10 and a main class without captions give empty captions.
    EXPECT_EQ(Describe(UrsIndicatorTree(db, 0)), "(|Budovy|-1\n"
                                                 "(|pro zdravotní péči a služby|-1\n"
                                                 "0|Nemocnice (vzor)|0\n"
                                                 ")\n"
                                                 "(|pro komunální služby a osobní hygienu|-1\n"
                                                 "1|Sběrna (vzor)|0\n"
                                                 ")\n)\n"
                                                 "(|Haly|-1\n"
                                                 "(|pro vědu, kulturu a osvětu|-1\n"
                                                 "2|Hala (vzor)|0\n"
                                                 ")\n)\n"
                                                 "(|Budovy pro bydlení|-1\n"
                                                 "(||-1\n"
                                                 "3|Dům bez podtřídy (vzor)|0\n"
                                                 ")\n"
                                                 "(|domky rodinné jednobytové|-1\n"
                                                 "4|Rodinný dům (vzor)|0\n"
                                                 ")\n)\n"
                                                 "(||-1\n"
                                                 "(||-1\n"
                                                 "5|Bez třídy (vzor)|0\n"
                                                 ")\n)\n"
                                                 "(|Plochy a úpravy území|-1\n"
                                                 "(|úpravy území a samostatné zemní práce|-1\n"
                                                 "6|Úprava území (vzor)|0\n"
                                                 "7|Hřiště (vzor)|0\n"
                                                 ")\n)\n$\n");
    // Here a subclass is a single row instead of a group, so indicators 6 and 7, which share a
    // subclass, appear as the one row 6. The nesting is one level shallower, with only the main
    // classes as groups.
    EXPECT_EQ(Describe(UrsItems(db, 0)), "(|Budovy|-1\n"
                                         "0|pro zdravotní péči a služby|0\n"
                                         "1|pro komunální služby a osobní hygienu|0\n"
                                         ")\n"
                                         "(|Haly|-1\n"
                                         "2|pro vědu, kulturu a osvětu|0\n"
                                         ")\n"
                                         "(|Budovy pro bydlení|-1\n"
                                         "3||0\n"
                                         "4|domky rodinné jednobytové|0\n"
                                         ")\n"
                                         "(||-1\n"
                                         "5||0\n"
                                         ")\n"
                                         "(|Plochy a úpravy území|-1\n"
                                         "6|úpravy území a samostatné zemní práce|0\n"
                                         ")\n$\n");
}

// A missing caption is an empty text, not an error. The rows probe both edges of the subclass
// range with 0 and 10, and the numbers on either side of the known main classes with 800 and 840.
// Element names likewise end at 58, and 59 gives an empty text.
TEST(ThuTexts, JksoCaptionsComeOnlyFromTheirOwnMainClass) {
    const struct {
        int jkso1, subclass;
        const char* caption;
    } rows[] = {
        {801, 9, "pro sociální péči"},
        {802, 5, ""}, // a dash of 802, not 803's entry
        {803, 1, "domy bytové typové s celostátně neunifikovanými konstrukčními soustavami"},
        {815, 1, ""},
        {839, 4, "práce výrobní povahy ve stavebnictví v oboru 83X"},
        {816, 1, ""}, // no captions
        {840, 1, ""},
        {800, 1, ""},
        {801, 0, ""},
        {801, 10, ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(U8(JksoSubclassCaption(row.jkso1, row.subclass)), row.caption)
            << row.jkso1 << "/" << row.subclass;
    EXPECT_EQ(U8(JksoMainCaption(814)),
              "Nádrže a jímky čistíren vod a ostatní pozemní nádrže, jímky, zásobníky, jámy");
    EXPECT_EQ(U8(JksoMainCaption(840)), "");
    EXPECT_EQ(U8(ThuElementName(0)), "Zemní práce");
    EXPECT_EQ(U8(ThuElementName(58)), "Ostatní práce dle ceníku M");
    EXPECT_EQ(U8(ThuElementName(59)), "");
}

TEST_F(ThuTest, UrsUnitTexts) {
    UrsPriceDatabase* db = Urs();
    ASSERT_NE(db, nullptr);
    // Codes up to 127 have fixed texts, and the rows sit at the edges where the text changes, such
    // as 16 and 17. From 128 on the code minus 128 is an index into the level's own unit texts:
    // 129 takes entry 1, "t", and 130 would need entry 2, which does not exist. The price unit is
    // a text of its own and not "Kč/" plus the unit, because the word changes its form: "lůžek"
    // becomes "Kč/lůžko".
    const struct {
        uint8_t code;
        const char* caption;
        const char* unit;
        const char* priceUnit;
    } rows[] = {
        {0, "Prostor:", "m3", "Kč/m3"},
        {16, "Bezpečnostní rezerva:", "m3", "Kč/m3"},
        {17, "Plocha", "m2", "Kč/m2"},
        {43, "Osvětlovací zařízení", "m2", "Kč/m2"},
        {44, "Délka oplocení:", "m", "Kč/m"},
        {58, "Počet ekvivalentních obyvatel:", "obyv.", "Kč/obyv."},
        {59, "Počet bytových jednotek:", "bytů", "Kč/byt"},
        {61, "Počet strávníků:", "", "Kč"},
        {63, "Počet lůžek:", "lůžek", "Kč/lůžko"},
        {71, "Počet ustajených míst:", "míst", "Kč/místo"},
        {73, "Denní frekvence osob:", "osob", "Kč/osobu"},
        {77, "Odvodněné plochy:", "ha", "Kč/ha"},
        {78, "Kapacita školy v žácích:", "", "Kč"},
        {79, "", "", "Kč"},
        {127, "", "", "Kč"},
        {128, "Množství:", "kus", "Kč"},
        {129, "Množství:", "t", "Kč"},
        {130, "Množství:", "", "Kč"}, // the level has two unit texts
        {255, "Množství:", "", "Kč"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.code));
        EXPECT_EQ(U8(UrsQuantityCaption(db, 0, row.code)), row.caption);
        EXPECT_EQ(U8(UrsUnitText(db, 0, row.code)), row.unit);
        EXPECT_EQ(U8(UrsPriceUnitText(db, 0, row.code)), row.priceUnit);
    }
    // The second level has no unit texts of its own; a level not loaded has none either.
    EXPECT_EQ(U8(UrsUnitText(db, 1, 128)), "");
    EXPECT_EQ(U8(UrsUnitText(db, 9, 128)), "");
    EXPECT_EQ(U8(EmptyItems(db, 0, 3)), "xxx");
    EXPECT_EQ(EmptyHandler(db, 1), 0);
}

// ---- second-publisher records, trees and look-ups -----------------------------------------------------

TEST_F(ThuTest, RtsItemToDataBuildsTheRecordFromVariantNine) {
    RtsPriceDatabase* db = Rts();
    ASSERT_NE(db, nullptr);
    // The price and the shares are those of variant 9. Stored shares are tenths of a percent, so
    // 250 becomes 25.0, and 25 % of 4500 is the element price 1125; the other 75 % gives 3375.
    std::unique_ptr<TVXDataClassObject> r(RtsItemToData(db, 1, 2));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetByte("Typ"), 1);
    EXPECT_EQ(r->GetDword("INDEX"), 2u);
    EXPECT_EQ(r->GetDouble("JC.%", 0), 4500.0);
    EXPECT_EQ(r->GetByte("MJ.%", 0), 0);
    EXPECT_EQ(U8(r->GetString("JEDNOTKA")), "m3");
    EXPECT_DOUBLE_EQ(r->GetDouble("OP.%", 0), 25.0);
    EXPECT_DOUBLE_EQ(r->GetDouble("OP.%", 1), 75.0);
    EXPECT_EQ(r->GetDword("PC.%", 0), 1125u);
    EXPECT_EQ(r->GetDword("PC.%", 1), 3375u);
    EXPECT_EQ(r->GetDouble("U CENA"), 4500.0);
    EXPECT_EQ(U8(r->GetString("NAZEV")), "801.11 Nemocnice (vzor)");
    EXPECT_EQ(U8(r->GetString("JKSO")), "801.11");
    EXPECT_EQ(r->GetByte("ROCNIK"), 1);

    // No share table (low byte 255) and a table index outside the file's: shares keep their start.
    const std::pair<uint16_t, const char*> withoutTable[] = {{3, "m2"}, {7, ""}};
    const double prices[] = {70000, 1234};
    for (size_t k = 0; k < 2; ++k) {
        std::unique_ptr<TVXDataClassObject> t(RtsItemToData(db, 1, withoutTable[k].first));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->GetDouble("JC.%", 0), prices[k]);
        EXPECT_EQ(U8(t->GetString("JEDNOTKA")), withoutTable[k].second);
        EXPECT_TRUE(IsStartValue(*t, "OP.%", 0));
        EXPECT_EQ(t->GetDword("PC.%", 0), NaN_Dword);
    }

    // As with the first publisher, the last level goes together with a special index, here 0xFFFF
    // because the index is an unsigned 16-bit number. It selects record 0 of that level. The last
    // level with the ordinary index 0 gives nothing.
    std::unique_ptr<TVXDataClassObject> last(RtsItemToData(db, kThuLastLevel, 0xFFFF));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->GetByte("ROCNIK"), 1);
    EXPECT_EQ(last->GetDword("INDEX"), 0u);
    EXPECT_EQ(RtsItemToData(db, 1, 8), nullptr);
    EXPECT_EQ(RtsItemToData(db, 2, 0), nullptr);
    EXPECT_EQ(RtsItemToData(db, kThuLastLevel, 0), nullptr);
}

TEST(ThuRecords, AnElementPriceBeyondTheStoredRangeIsCutToTheLargestDword) {
    // The database is built by hand, so no file or folder is involved. A share table is a flat
    // list with ten variants for each element, so the entry for a variant sits at element * 10 +
    // variant.
    RtsPriceDatabase db;
    auto level = std::make_unique<RtsPriceLevel>();
    RtsIndicator record;
    record.prices[9] = 0xFFFFFFFF;
    record.shareTable = 0;
    level->records.push_back(record);
    level->shareTables.emplace_back();
    level->shareTables[0][0 * 10 + 9] = 65535; // 6 553.5 %
    level->shareTables[0][1 * 10 + 9] = 500;
    db.levels.push_back(std::move(level));
    std::unique_ptr<TVXDataClassObject> r(RtsItemToData(&db, 0, 0));
    ASSERT_TRUE(r);
    // Element 0 would cost 4,294,967,295 * 65.535, about 281 billion, which does not fit in 32
    // bits and is held at the maximum. Element 1 is exactly half, 2,147,483,647.5, and shows that
    // the fraction is dropped, not rounded up.
    EXPECT_EQ(r->GetDword("PC.%", 0), 0xFFFFFFFFu);
    EXPECT_EQ(r->GetDword("PC.%", 1), 2147483647u);
    EXPECT_EQ(r->GetDouble("JC.%", 0), 4294967295.0);
}

TEST_F(ThuTest, RtsTreeStaysBalanced) {
    RtsPriceDatabase* db = Rts();
    ASSERT_NE(db, nullptr);
    // Groups carry their own index; after the last record only the open group is closed, also
    // after the jump from level 0 to level 2.
    EXPECT_EQ(Describe(RtsItems(db, 1)), "(|801 Budovy občanské (vzor)|0\n"
                                         "(|801.1 Zdravotnictví (vzor)|1\n"
                                         "2|801.11 Nemocnice (vzor)|0\n"
                                         "3|801.12 Poliklinika (vzor)|0\n"
                                         ")\n"
                                         "(|801.2 Služby (vzor)|4\n"
                                         "5|801.21 Prádelna (vzor)|0\n"
                                         ")\n)\n"
                                         "(|802 Haly (vzor)|6\n"
                                         "7|802.11 Sklad (vzor)|0\n"
                                         ")\n$\n");
    EXPECT_EQ(Describe(RtsItems(db, 3)), "$\n");
    // The result is the index of the first row that is not a group. In level 1, records 0 and 1
    // open groups, so it is 2; in level 0 only record 0 does, so it is 1. A level that does not
    // exist gives -1.
    EXPECT_EQ(RtsFindRow(db, 1), 2);
    EXPECT_EQ(RtsFindRow(db, 0), 1);
    EXPECT_EQ(RtsFindRow(db, 2), -1);
}

TEST_F(ThuTest, RtsVariantsCaptionsAndShares) {
    RtsPriceDatabase* db = Rts();
    ASSERT_NE(db, nullptr);
    // The list and the first variant follow different rules. The list needs both a price and a
    // caption and closes with variant 9, while RtsFirstVariant looks at prices alone, so record 5
    // answers 0 although 0 is not in its list. A record that does not exist has an empty list, but
    // the first variant is still 9.
    const struct {
        uint16_t index;
        const char* list;
        uint8_t first;
    } rows[] = {
        {2, "2|ocelové|null\n9|Neurčeno|null\n$\n", 2},
        {3, "9|Neurčeno|null\n$\n", 9},
        // Variant 0 has a price but no caption: not offered, yet the first variant.
        {5, "1|lehké|null\n9|Neurčeno|null\n$\n", 0},
        // The caption set lies outside the file's.
        {7, "9|Neurčeno|null\n$\n", 9},
        {99, "$\n", 9},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        const TThuSelTable list = JksoVariantItems(db, 1, row.index);
        EXPECT_EQ(Describe(list), row.list);
        // Count includes the end row, so that row has to carry SEL_NO_IMAGE as well.
        for (size_t i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list[i].image, SEL_NO_IMAGE);
        EXPECT_EQ(RtsFirstVariant(db, 1, row.index), row.first);
    }
    EXPECT_EQ(U8(RtsVariantCaptions(db, 1, 5)[1]), "lehké");
    EXPECT_EQ(U8(RtsVariantCaptions(db, 1, 7)[0]), "");
    EXPECT_EQ(RtsValue(db, 1, 3, 9), 70000u);
    EXPECT_EQ(RtsValue(db, 1, 3, 10), 0u);
    EXPECT_EQ(RtsRecord(db, 1, 8), nullptr);
    EXPECT_EQ(RtsRecord(db, 1, 7)->level, 2);

    // The record chooses the share table and the variant chooses the column in it, so record 2
    // gives different elements for variants 9 and 2. Values are tenths of a percent, and each
    // filled row adds up to 1000.
    const struct {
        uint16_t index;
        uint8_t variant;
        std::vector<std::pair<int, uint16_t>> nonZero;
    } shares[] = {
        {2, 9, {{0, 250}, {1, 750}}},
        {2, 2, {{0, 500}, {3, 500}}},
        {3, 9, {}},           // no share table
        {5, 9, {{58, 1000}}}, // table 1 in the low byte of 0x0301
        {7, 9, {}},           // table outside the file's
        {2, 10, {}},          // no such variant
    };
    for (const auto& row : shares) {
        // The array starts at zero and only the listed elements are set, so the comparison also
        // proves that the remaining elements are zero. The rows without a table or variant expect
        // zeros throughout.
        std::array<uint16_t, 59> expected{};
        for (auto [element, value] : row.nonZero)
            expected[element] = value;
        EXPECT_EQ(RtsShares(db, 1, row.index, row.variant), expected) << row.index << "/" << int(row.variant);
    }
}

// ---- the hook of the cost value's input record --------------------------------------------------------

TEST_F(ThuTest, TheInputRecordTakesTheFirstRowOfALoadedDatabaseOnly) {
    // This record has to be created before anything asks for the database. The constructor may use
    // a loaded one but must not load it, so the index keeps its NaN mark.
    std::unique_ptr<TVXDataClassObject> before(new TVXDataClassObject(DC_VECNA_THU()));
    EXPECT_EQ(before->GetDword("rtsJKSOidx"), NaN_Dword) << "no database is loaded for a record";

    ASSERT_NE(Rts(), nullptr);
    std::unique_ptr<TVXDataClassObject> loaded(new TVXDataClassObject(DC_VECNA_THU()));
    // The 1 is the first row that is not a group in level 0, the same value RtsFindRow gives for
    // that level. KMCHidx is set in the same go.
    EXPECT_EQ(loaded->GetDword("rtsJKSOidx"), 1u);
    EXPECT_EQ(loaded->GetByte("KMCHidx"), 3);

    // The reset makes the next call read the new folder. Its file is valid but has no records, so
    // the database exists and still offers no first row, and both items keep their start values.
    ResetPriceDatabasesForTest();
    SetFolders(kFixtures + "/urs", kFixtures + "/rts-empty");
    ASSERT_NE(Rts(), nullptr);
    std::unique_ptr<TVXDataClassObject> empty(new TVXDataClassObject(DC_VECNA_THU()));
    EXPECT_EQ(empty->GetDword("rtsJKSOidx"), NaN_Dword);
    EXPECT_EQ(empty->GetByte("KMCHidx"), NaN_Byte);
}

} // namespace
