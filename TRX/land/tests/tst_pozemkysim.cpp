// Land by the comparative index method: the computation over a table of comparables and valued
// land, the check's findings, a comparable's index as the dialog stores it, and the prepared
// comparables file read from bytes laid out by hand, with each way it can be damaged.

#include "PozemkySIM.h"
#include "PozemkySIMdb.h"

#include "MarketLandRecords.h"
#include "ModelRegistration.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXStream.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stands for a value that was not given, both in the input (area, unit price, index) and in the
// expected results. NaN is unequal even to itself, so the tests look for it with std::isnan and
// not with a comparison.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Results are compared as UTF-8, the encoding of the Czech literals in the expectations.
std::string U(const TVXString& s) {
    return VXToUtf8(s);
}

// One row of the list Srov_pozemky as the tests describe it. The index is given apart from the
// codes, so a case can let the two disagree.
struct Comparable {
    const char* name;
    double unitPrice, index;
    std::array<uint8_t, 6> codes{1, 1, 1, 1, 1, 1};
};

// Holds one input record and one result record. A test first fills the input with Make, may change
// single fields through Row or in_, and then runs Calc or Findings on it.
class PozemkySIM : public ::testing::Test {
protected:
    // Runs once for a suite before its first test. The fixture derived from this one inherits it,
    // so the registrations run a second time in the same process when both suites are run.
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterPozemkySIM();
    }

    // The row takes its class from the list itself, so the same helper serves plots and
    // comparables. It is inserted while still at its defaults, and the caller fills it through the
    // returned pointer.
    TVXDataObject* AddRow(const char* list) {
        auto* row = new TVXDataClassObject(in_->GetListClass(list));
        in_->GetList(list)->Insert(row);
        return row;
    }
    // The cast gives null for an item that is not a data object, and callers use the result
    // without testing it.
    TVXDataObject* Row(const char* list, uint16_t i) {
        return dynamic_cast<TVXDataObject*>(in_->GetList(list)->GetItem(i));
    }
    // The valued land's coefficients as own values (code 255) or, for a value 0, its option 1.
    void Make(const std::array<double, 6>& own, std::vector<double> areas,
              std::vector<Comparable> comparables) {
        // A new record for each call, so a test can call Make repeatedly without rows of the
        // previous call being left over. Pointers got from Row or AddRow before the call are no
        // longer valid.
        in_ = std::make_unique<TVXDataClassObject>(DC_POZEMKY_SIM());
        // Six coefficients are used although the arrays in the record hold seven elements. The
        // index j takes the place of the % in the field name.
        for (uint16_t j = 0; j < 6; ++j)
            if (own[j] != 0) {
                in_->SetByte("K_Idx.%", 255, j);
                in_->SetDouble("K_Dbl.%", own[j], j);
            }
        for (double a : areas) {
            TVXDataObject* plot = AddRow("Pozemky");
            plot->SetString("Nazev", "parcela"_vx);
            plot->SetDouble("Vymera", a);
        }
        for (const Comparable& c : comparables) {
            TVXDataObject* row = AddRow("Srov_pozemky");
            row->SetString("Nazev", Utf8ToVX(c.name));
            row->SetDouble("Jedn_cena", c.unitPrice);
            // The index is stored as given and not worked out from the codes below, just as a
            // record read from a file would bring it.
            row->SetDouble("Index", c.index);
            for (uint16_t j = 0; j < 6; ++j)
                row->SetByte("K_Idx.%", c.codes[j], j);
        }
    }
    // Starts from an empty result record. The calculation also writes to the input: each
    // comparable's adjusted price goes into its own row of in_, where the test reads it back.
    double Calc() {
        result_ = std::make_unique<TVXDataClassObject>(DC_POZEMKY_SIM_V());
        return CalcPozemkySIMRecord(*in_, result_.get());
    }
    // Joins each finding's text and the field it points to, as in "text @Vymera", so that one
    // vector comparison checks wording, target and order together.
    std::vector<std::string> Findings() {
        TVXConsistList list;
        CheckPozemkySIMRecord(*in_, list);
        std::vector<std::string> texts;
        for (int i = 0; i < list.Count(); ++i)
            texts.push_back(U(list.GetItem(i).text) + " @" + U(list.GetItem(i).item));
        return texts;
    }

    std::unique_ptr<TVXDataClassObject> in_, result_;
};

// The coefficients multiply to 1.5, so the valued land is worth one and a half times the average
// adjusted price.
constexpr std::array<double, 6> kIndex15{1.5, 1, 1, 1, 1, 1};
// Ones are own values and not options, since Make treats a 0 alone as "take option 1". The product
// 1 leaves the average unchanged.
constexpr std::array<double, 6> kIndex1{1, 1, 1, 1, 1, 1};
// All zeros, so every coefficient stays at option 1: 0.6 * 0.4 * 0.4 * 0.7 * 0.5 * 0.3 = 0.01008.
constexpr std::array<double, 6> kFirstOptions{};

// Follows the whole chain of steps. With two comparables, 1000 / 2.5 = 400 and 840 / 2.0 = 420
// average to 410; the land's index 1 keeps 410 as the unit price, and the areas 60 + 40 = 100 give
// 41000.
TEST_F(PozemkySIM, ComparablesGiveTheUnitPriceOfTheValuedLand) {
    struct Case {
        const char* name;
        std::array<double, 6> own;
        std::vector<double> areas;
        std::vector<Comparable> comparables;
        std::vector<double> adjusted; // NaN: left out
        // The land's index is expected with all its places: 5000 * 0.01008 = 50.4 for each unit of
        // area, where an index rounded to 0.01 would give 50. A comparable's index is rounded
        // instead: 2.496 counts as 2.50, and 0.004 becomes 0 and drops the row.
        double index, average, unit, area, price;
    } cases[] = {
        {"one comparable", kIndex15, {250}, {{"a", 1000, 2.5}}, {400}, 1.5, 400, 600, 250, 150000},
        {"two comparables",
         kIndex1,
         {60, 40},
         {{"a", 1000, 2.5}, {"b", 840, 2.0}},
         {400, 420},
         1,
         410,
         410,
         100,
         41000},
        {"the land's index enters unrounded",
         kFirstOptions,
         {10},
         {{"a", 5000, 1.0}},
         {5000},
         0.01008,
         5000,
         50.4,
         10,
         504},
        // Coefficients changed in the file without the index: the stored index counts.
        {"stored index", kIndex1, {1}, {{"a", 1000, 2.5, {2, 3, 9, 5, 4, 3}}}, {400}, 1, 400, 400, 1, 400},
        {"prices and indexes are rounded first",
         kIndex1,
         {1},
         {{"a", 1000.004, 2.496}},
         {400},
         1,
         400,
         400,
         1,
         400},
        // An index of 0 or none (a default own value, a damaged file) would divide by zero.
        {"comparables without an index are left out",
         kIndex1,
         {1},
         {{"a", 1000, 0.0}, {"b", 1000, 2.5}, {"c", 900, kNaN}, {"d", 800, 0.004}},
         {kNaN, 400, kNaN, kNaN},
         1,
         400,
         400,
         1,
         400},
        {"none left", kIndex1, {100}, {{"a", 1000, 0.0}}, {kNaN}, 1, 0, 0, 100, 0},
        // A file entry without a price gives nothing to the average (the check names it).
        {"a comparable without a price is left out",
         kIndex1,
         {1},
         {{"a", kNaN, 2.5}, {"b", 1000, 2.5}},
         {kNaN, 400},
         1,
         400,
         400,
         1,
         400},
        {"no comparables", kIndex15, {100}, {}, {}, 1.5, 0, 0, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.own, c.areas, c.comparables);
        const double price = Calc();
        // Runs over the expected values, so the case without comparables reads no row at all.
        for (uint16_t i = 0; i < c.adjusted.size(); ++i) {
            const double a = Row("Srov_pozemky", i)->GetDouble("Jedn_cena_uprav");
            if (std::isnan(c.adjusted[i]))
                EXPECT_TRUE(std::isnan(a)) << i;
            else
                EXPECT_NEAR(a, c.adjusted[i], 1e-9) << i;
        }
        EXPECT_NEAR(result_->GetDouble("Index"), c.index, 1e-12);
        EXPECT_NEAR(result_->GetDouble("Prum_jedn_cena_uprav"), c.average, 1e-9);
        EXPECT_NEAR(result_->GetDouble("Jedn_cena_oc"), c.unit, 1e-9);
        EXPECT_DOUBLE_EQ(result_->GetDouble("Vymera"), c.area);
        EXPECT_NEAR(result_->GetDouble("Cena_oc"), c.price, 1e-9);
        // Make turns no price correction on, so the final price equals the price before
        // corrections.
        EXPECT_NEAR(result_->GetDouble("Cena"), c.price, 1e-9);
        EXPECT_NEAR(price, c.price, 1e-9);
    }
}

TEST_F(PozemkySIM, ValuedLandReportsItsCoefficientsAndTheChainFollows) {
    Make(kFirstOptions, {250}, {{"a", 1000, 2.5}});
    // Coefficient 2 becomes an own value with its own description, and coefficient 3 moves to
    // option 2. The others stay at option 1, so both sources of the description texts are covered.
    in_->SetByte("K_Idx.%", 255, 2);
    in_->SetDouble("K_Dbl.%", 0.9, 2);
    in_->SetString("K_Str.%", "okres"_vx, 2);
    in_->SetByte("K_Idx.%", 2, 3);
    TVXDataObject* chain = in_->GetDataObject("Korekce");
    // The steps in the list belong to a chain that has its own switch, which is set here before a
    // step is added.
    chain->SetBool("Is_korekce", true);
    auto* step = new TVXDataClassObject(chain->GetListClass("Korekce"));
    step->SetString("Nazev", "přístup"_vx);
    // Operator 2 multiplies: the expected price below is the price before corrections times 1.1.
    step->SetByte("Operator", 2);
    step->SetDouble("Hodnota", 1.1);
    chain->GetList("Korekce")->Insert(step);
    Calc();
    EXPECT_NEAR(result_->GetDouble("K.%", 2), 0.9, 1e-12);
    EXPECT_EQ(U(result_->GetString("K_popis.%", 2)), "okres");
    EXPECT_EQ(U(result_->GetString("K_popis.%", 3)), "průmyslová oblast");
    EXPECT_EQ(U(result_->GetString("K_popis.%", 0)), "okrajové polohy obce");
    // The arrays have a seventh element that no coefficient uses, and it must stay without a
    // value.
    EXPECT_TRUE(std::isnan(result_->GetDouble("K.%", 6)));
    // The product is 0.0162. The unit price is then 400 * 0.0162 = 6.48, the price 250 * 6.48 =
    // 1620, and with the correction 1620 * 1.1 = 1782.
    const double index = 0.6 * 0.4 * 0.9 * 0.5 * 0.5 * 0.3;
    EXPECT_NEAR(result_->GetDouble("Index"), index, 1e-15);
    // Rounds half up to two places before the area comes in, because the price is computed from
    // the rounded unit price.
    const double u = std::floor(400 * index * 100 + 0.5) * 0.01;
    EXPECT_NEAR(result_->GetDouble("Jedn_cena_oc"), u, 1e-9);
    EXPECT_NEAR(result_->GetDouble("Cena_oc"), std::floor(250 * u * 100 + 0.5) * 0.01, 1e-9);
    EXPECT_NEAR(result_->GetDouble("Cena"),
                std::floor(result_->GetDouble("Cena_oc") * 1.1 * 100 + 0.5) * 0.01, 1e-9);
}

// The findings come in a fixed order: plots, then comparables, then the price corrections. Within
// a plot the name comes before the area.
TEST_F(PozemkySIM, CheckFindsWhatIsMissingInOrder) {
    Make(kFirstOptions, {}, {});
    EXPECT_EQ(Findings(), (std::vector<std::string>{
                              "Musí být zadán alespoň jeden pozemek. @Pozemky",
                              "Musí být zadán alespoň jeden srovnávací pozemek. @Srov_pozemky",
                          }));
    // An area of 0 and an area not given are reported alike.
    Make(kFirstOptions, {0, kNaN}, {});
    Row("Pozemky", 1)->SetString("Nazev", TVXString());
    TVXDataObject* chain = in_->GetDataObject("Korekce");
    chain->SetBool("Is_korekce", true);
    // The step is inserted at its defaults, so it lacks both a name and a positive amount and
    // gives two findings.
    chain->GetList("Korekce")->Insert(new TVXDataClassObject(chain->GetListClass("Korekce")));
    EXPECT_EQ(Findings(), (std::vector<std::string>{
                              "Musí být zadána výměra pozemku. @Vymera",
                              "Musí být zadán název pozemku. @Nazev",
                              "Musí být zadána výměra pozemku. @Vymera",
                              "Musí být zadán alespoň jeden srovnávací pozemek. @Srov_pozemky",
                              "Musí být zadán název úpravy ceny. @Nazev",
                              "V úpravě ceny musí být zadána kladná částka. @Hodnota",
                          }));
    // Neither the coefficients nor the comparables' given prices are looked at.
    Make({0.0001, 0, 0, 0, 0, 0}, {10}, {{"", 0, 0}});
    // A price of 0 counts as given, and neither an empty name nor an index of 0 is reported for a
    // comparable.
    EXPECT_TRUE(Findings().empty());
    // A price not given is named.
    Make(kIndex1, {10}, {{"b", kNaN, 2.5}, {"c", 900, 2.5}});
    EXPECT_EQ(Findings(), (std::vector<std::string>{
                              "Musí být zadána jednotková cena srovnávacího pozemku b. @Srov_pozemky",
                          }));
}

// The coefficients are multiplied first and the product is rounded to two places. With the own
// value, 1.5 * 1.5 * 0.85 * 1.3 = 2.48625 is stored as 2.49.
TEST_F(PozemkySIM, ComparableIndexIsTheRoundedProductOfItsCoefficients) {
    struct Case {
        std::array<uint8_t, 6> codes;
        std::array<double, 6> k;
        double index;
    } cases[] = {
        {{1, 1, 1, 1, 1, 1}, {0.6, 0.4, 0.4, 0.7, 0.5, 0.3}, 0.01},
        {{2, 3, 5, 3, 3, 2}, {1.5, 1.5, 1.2, 1.3, 1.0, 1.0}, 3.51},
        {{2, 3, 255, 3, 3, 2}, {1.5, 1.5, 0.85, 1.3, 1.0, 1.0}, 2.49},
    };
    for (const Case& c : cases) {
        TVXDataClassObject comparable(DC_SROV_POZEMEK_SIM());
        EXPECT_DOUBLE_EQ(comparable.GetDouble("Jedn_cena"), 0.0);
        // The own value is set in every case, but it counts just where the code is 255. The first
        // two cases show that it is ignored otherwise.
        comparable.SetDouble("K_Dbl.%", 0.85, 2);
        for (uint16_t j = 0; j < 6; ++j)
            comparable.SetByte("K_Idx.%", c.codes[j], j);
        ComputeSrovPozemekIndex(comparable);
        for (uint16_t j = 0; j < 6; ++j)
            EXPECT_NEAR(comparable.GetDouble("K.%", j), c.k[j], 1e-12) << j;
        EXPECT_DOUBLE_EQ(comparable.GetDouble("Index"), c.index);
    }
}

// The file in its layout, written byte by byte.
std::string U8(uint8_t v) {
    return std::string(1, char(v));
}
// Low byte first, so 3 becomes the bytes 03 00.
std::string U16(uint16_t v) {
    return std::string{char(v & 0xFF), char(v >> 8)};
}
// Low byte first as well: 7 becomes 07 00 00 00.
std::string U32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += char((v >> (8 * i)) & 0xFF);
    return s;
}
// Copies the double as it lies in memory, so the byte order is that of the machine running the
// test.
std::string F64(double v) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &v, 8);
    return s;
}
// A text is its length in bytes as 32 bits and then the bytes, with no terminator. An empty text
// is four zero bytes.
std::string Text(const std::string& cp1250) {
    return U32(uint32_t(cp1250.size())) + cp1250;
}
// Must come before Text, because the stored length counts bytes of the single-byte encoding, and a
// letter such as ř takes two bytes in UTF-8.
std::string Cp(const char* utf8) {
    const TVXString s = Utf8ToVX(utf8);
    return std::string(s.c_str(), s.Length());
}

// The coefficients k and the index are written as they stand here, so they have to agree with the
// codes for an entry to be plausible.
struct FileEntry {
    const char* name;
    double unitPrice;
    std::array<uint8_t, 6> codes;
    std::array<double, 6> k;
    double index;
};

std::string EntryBytes(const FileEntry& e, uint16_t version = 0,
                       const char* dataClass = "DC_SROV_POZEMEK_SIM") {
    const uint8_t given = 3; // the flag byte of a value that is set
    // The header of a record: two class names, the record's version and the number of fields. The
    // 7 must match the fields appended below.
    std::string s = Text("TVXDataClassObject") + Text(dataClass) + U16(version) + U32(7);
    // Each field is its name, a type byte, the flag byte and the value. The type is 9 before a
    // text, 8 before a double and 19 before an array, which adds the type of its elements and
    // their count.
    s += Text("Nazev") + U8(9) + U8(given) + Text(Cp(e.name));
    s += Text("Jedn_cena") + U8(8) + U8(given) + F64(e.unitPrice);
    s += Text("K_Idx") + U8(19) + U8(given) + U8(2) + U32(7);
    // The seventh element is written too, although no coefficient uses it. Its value matters for
    // the test that writes the list back and compares bytes.
    for (int j = 0; j < 7; ++j)
        s += U8(j < 6 ? e.codes[j] : 1);
    s += Text("K_Dbl") + U8(19) + U8(given) + U8(8) + U32(7);
    for (int j = 0; j < 7; ++j)
        s += F64(0.0);
    s += Text("K_Str") + U8(19) + U8(given) + U8(9) + U32(7);
    for (int j = 0; j < 7; ++j)
        s += Text("");
    s += Text("Index") + U8(8) + U8(given) + F64(e.index);
    s += Text("K") + U8(19) + U8(given) + U8(8) + U32(7);
    for (int j = 0; j < 7; ++j)
        s += F64(j < 6 ? e.k[j] : kNaN);
    return s;
}

// After the 19 bytes of the signature come two 16-bit numbers, 0 at offset 19 and the entry count
// at 21, so the first entry starts at 23. The damaged files below are cut and patched at these
// offsets.
std::string FileBytes(const std::vector<std::string>& entries,
                      const std::string& signature = "TAMVARONIX_v3_SIMdb") {
    std::string s = signature + U16(0) + U16(uint16_t(entries.size()));
    for (const std::string& e : entries)
        s += e;
    return s;
}

const FileEntry kLouka{"louka u řeky", 850.0, {2, 3, 5, 3, 3, 2}, {1.5, 1.5, 1.2, 1.3, 1.0, 1.0}, 3.51};
const FileEntry kZahrada{"zahrada", 1200.5, {1, 1, 1, 1, 1, 1}, {0.6, 0.4, 0.4, 0.7, 0.5, 0.3}, 0.01};
const FileEntry kPole{"pole", 90.0, {1, 2, 1, 2, 1, 2}, {0.6, 0.5, 0.4, 0.5, 0.5, 1.0}, 0.03};

class PozemkySIMdb : public PozemkySIM {
protected:
    // A new directory for each test, so no file of another test can be found by mistake.
    void SetUp() override { dir_ = testutils::MakeTempDir("pozsimdb"); }
    // Writes the file under that name and reads it through the program's name.
    size_t Read(const std::string& bytes, const char* fileName = "pozsimdb.dat") {
        if (!bytes.empty() || fileName) testutils::WriteBytes(dir_ + "/" + fileName, bytes);
        // The record is new for each read, so the count returned below comes from this file alone.
        // The reader's own result is kept in read_, because an undamaged file without entries also
        // has the count 0.
        db_ = std::make_unique<TVXDataClassObject>(DC_POZEMKY_SIM_DB());
        read_ = ReadPozemkySIMdb(Utf8ToVX((dir_ + "/pozsimdb.dat").c_str()), *db_);
        return db_->GetList("Seznam")->Count();
    }
    TVXDataObject* Entry(uint16_t i) {
        return dynamic_cast<TVXDataObject*>(db_->GetList("Seznam")->GetItem(i));
    }

    std::string dir_;
    std::unique_ptr<TVXDataClassObject> db_;
    bool read_ = false;
};

TEST_F(PozemkySIMdb, ReadsTheComparablesAsLaidOut) {
    const std::string bytes = FileBytes({EntryBytes(kLouka), EntryBytes(kZahrada), EntryBytes(kPole)});
    // Stops the test on a wrong count, since the loop below uses each entry without checking for
    // null.
    ASSERT_EQ(Read(bytes), 3u);
    EXPECT_TRUE(read_);
    const FileEntry* expected[3] = {&kLouka, &kZahrada, &kPole};
    for (uint16_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TVXDataObject* e = Entry(i);
        EXPECT_EQ(U(e->GetString("Nazev")), expected[i]->name);
        EXPECT_DOUBLE_EQ(e->GetDouble("Jedn_cena"), expected[i]->unitPrice);
        EXPECT_DOUBLE_EQ(e->GetDouble("Index"), expected[i]->index);
        for (uint16_t j = 0; j < 6; ++j) {
            EXPECT_EQ(e->GetByte("K_Idx.%", j), expected[i]->codes[j]);
            EXPECT_DOUBLE_EQ(e->GetDouble("K.%", j), expected[i]->k[j]);
        }
    }
    // The same list written again gives the file's bytes after the signature.
    TMemoryStream out;
    db_->GetList("Seznam")->Write(&out);
    // The list writes no signature, so the comparison starts at offset 19. It also covers what the
    // loop above does not look at, such as the seventh array elements and the own values.
    EXPECT_EQ(testutils::Bytes(out), bytes.substr(19));

    EXPECT_EQ(Read(FileBytes({EntryBytes(kPole)})), 1u);
    EXPECT_EQ(U(Entry(0)->GetString("Nazev")), "pole");
    EXPECT_EQ(Read(FileBytes({})), 0u);
    EXPECT_TRUE(read_);
    // The first 19 bytes are not compared.
    EXPECT_EQ(Read(FileBytes({EntryBytes(kZahrada)}, "JINY_PODPIS_SOUBORU")), 1u);
}

// The file is stored under one spelling and asked for under another. On a file system that ignores
// case this passes by itself; elsewhere the reader has to search the directory.
TEST_F(PozemkySIMdb, FileIsFoundWithoutRegardToCase) {
    EXPECT_EQ(Read(FileBytes({EntryBytes(kLouka)}), "PozSimDB.DAT"), 1u);
}

TEST_F(PozemkySIMdb, AnyDamageGivesAnEmptyList) {
    const std::string good = FileBytes({EntryBytes(kLouka), EntryBytes(kZahrada)});
    // Each case spoils a different place. The count at offset 21 is raised to 3 with one entry
    // present, and the huge length replaces the four bytes at 23, the length of the first entry's
    // class name.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"signature only", good.substr(0, 19)},
        {"cut in the second entry", good.substr(0, good.size() - 5)},
        {"cut in the count", good.substr(0, 22)},
        {"more entries counted than held", FileBytes({EntryBytes(kLouka)}).replace(21, 2, U16(3))},
        {"newer record version", FileBytes({EntryBytes(kLouka), EntryBytes(kZahrada, 1)})},
        {"another record class", FileBytes({EntryBytes(kLouka), EntryBytes(kZahrada, 0, "DC_POZEMEK_SIM")})},
        {"an unknown record class", FileBytes({EntryBytes(kLouka, 0, "DC_NEZNAMY")})},
        {"a huge name length", good.substr(0, 23) + U32(0x7FFFFFFF) + good.substr(27)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In several cases the first entry is whole, yet it must not stay in the list: a file is
        // taken completely or not at all.
        EXPECT_EQ(Read(c.bytes), 0u);
        EXPECT_FALSE(read_);
    }
    // No file at all.
    db_ = std::make_unique<TVXDataClassObject>(DC_POZEMKY_SIM_DB());
    EXPECT_FALSE(ReadPozemkySIMdb(Utf8ToVX((dir_ + "/chybi/pozsimdb.dat").c_str()), *db_));
    EXPECT_EQ(db_->GetList("Seznam")->Count(), 0u);
    // The name has 12 characters, all plain ASCII, so counting bytes from the end of the UTF-8
    // path is exact.
    EXPECT_EQ(U(PozemkySIMdbPath()).substr(U(PozemkySIMdbPath()).size() - 12), "pozsimdb.dat");
}

} // namespace
