// Decree annex tables as files: a table file installs over the built-in table and back, the
// all-users folder wins over the program's, a damaged file is refused whole with its file and
// line, every shipped file reads back to the rows the build made of it, and a check that needs a
// row of a sample table names the table.

#include "DecreeAnnexTables.h"
#include "DecreeTableFiles.h"
#include "HouseTables.h"
#include "LandTables.h"
#include "TestUtils.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The path starts from a source folder fixed at build time, so the shipped files have to be
// present there when the tests run.
std::string DataDir() {
    return std::string(TRX_TEST_SOURCE_DIR) + "/../../data/decree";
}

// Messages are turned back into UTF-8 so that they can be compared with the literals in this
// source.
std::vector<std::string> Utf8(const std::vector<TVXString>& texts) {
    std::vector<std::string> out;
    for (const TVXString& t : texts)
        out.push_back(VXToUtf8(t));
    return out;
}

// The order of the folders matters: a file in a later folder wins over one of the same name in an
// earlier folder. The result holds one message for each refused file, so an empty result means
// that nothing was refused.
std::vector<std::string> Load(const std::vector<std::string>& folders) {
    std::vector<TVXString> list;
    for (const std::string& f : folders)
        list.push_back(Utf8ToVX(f.c_str()));
    return Utf8(LoadDecreeTableFiles(list));
}

// Four rows of 26 per-mille shares; row r gives the first construction 50 + r and the last the rest.
std::string FullDomekPodily(const char* status = "complete") {
    // The header line gives the kind, the table name, the status and the row width, separated by
    // tabs. The width must agree with what the program reads for that table.
    std::string text = std::string("TABLE\tshares\tDomekPodily_8\t") + status + "\t26\n";
    for (int r = 0; r < 4; ++r) {
        text += std::to_string(50 + r);
        for (int i = 1; i < 25; ++i)
            text += "\t38";
        // The last share brings the row to 1000: row 0 is 50 + 24 * 38 + 38, and row 3 is 53 + 912
        // + 35.
        text += "\t" + std::to_string(1000 - 50 - r - 24 * 38) + "\n";
    }
    // Without the END line a file counts as cut short and is refused.
    return text + "END\n";
}

class DecreeTableFiles : public ::testing::Test {
protected:
    // Each test gets its own pair of folders, so it sees only the files it writes itself.
    void SetUp() override {
        program_ = testutils::MakeTempDir("program");
        common_ = testutils::MakeTempDir("common");
    }
    // Installed tables live in global objects and outlast the test. Without this step the next
    // test would start from the rows of the last file loaded.
    void TearDown() override { RestoreBuiltInDecreeTables(); }

    static void Write(const std::string& folder, const std::string& name, const std::string& text) {
        testutils::WriteBytes(folder + "/" + name, text);
    }

    std::string program_, common_;
};

TEST_F(DecreeTableFiles, AFileReplacesTheBuiltInTableUntilRestored) {
    // The start state is asserted first: the built-in table holds no row for this house, so a row
    // found after loading can only come from the file.
    ASSERT_EQ(DomekPodily(VYHLASKA_3_2008, 1, 1), nullptr);
    // A table is recognised by the address of its global object. That address stays the same while
    // a load exchanges the contents, so the same expression can be asked again afterwards.
    ASSERT_TRUE(IsSampleDecreeTable(&DecreeTables::DomekPodily_8));
    Write(program_, "DomekPodily_8.tsv", FullDomekPodily());
    EXPECT_TRUE(Load({program_}).empty());
    const uint16_t* row = DomekPodily(VYHLASKA_3_2008, 1, 1); // row 3: cellared, with floors
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row[0], 53);
    // The last share is 35. Checking both ends of the row shows that all 26 columns were read in
    // their places.
    EXPECT_EQ(row[25], 1000 - 53 - 24 * 38);
    EXPECT_EQ(DecreeTables::DomekPodily_8.Rows, 4u);
    EXPECT_FALSE(IsSampleDecreeTable(&DecreeTables::DomekPodily_8));
    // The other decrees read their own tables.
    EXPECT_EQ(DomekPodily(VYHLASKA_325_2002, 1, 1), nullptr);

    // A second start without the file is back at the build's table.
    std::filesystem::remove(program_ + "/DomekPodily_8.tsv");
    EXPECT_TRUE(Load({program_}).empty());
    EXPECT_EQ(DomekPodily(VYHLASKA_3_2008, 1, 1), nullptr);
    EXPECT_TRUE(IsSampleDecreeTable(&DecreeTables::DomekPodily_8));
}

TEST_F(DecreeTableFiles, TheAllUsersFolderTakesPrecedence) {
    // The program's file is valid too, a sample without rows, so the outcome depends on precedence
    // and not on one file being refused.
    Write(program_, "DomekPodily_8.tsv", "TABLE\tshares\tDomekPodily_8\tsample\t26\nEND\n");
    Write(common_, "DomekPodily_8.tsv", FullDomekPodily());
    // Prices are stored in hundredths: 2500 is read back below as 25.0.
    Write(program_, "Bpej_13_15.tsv", "TABLE\tbpej\tBpej_13_15\tsample\n100\t1462\n101\t2500\nEND\n");
    EXPECT_TRUE(Load({program_, common_}).empty());
    ASSERT_NE(DomekPodily(VYHLASKA_3_2008, 0, 0), nullptr);
    EXPECT_FALSE(IsSampleDecreeTable(&DecreeTables::DomekPodily_8));
    // A table the all-users folder lacks comes from the program's.
    double price = 0;
    // A null result means the price was found and has been written to the last argument.
    EXPECT_EQ(BpejUnitPrice(VYHLASKA_3_2008, 101, price), nullptr);
    EXPECT_DOUBLE_EQ(price, 25.0);
}

TEST_F(DecreeTableFiles, ADamagedFileIsRefusedWholeWithItsLine) {
    const struct {
        const char* file;
        const char* text;
        int line;
        const char* message;
    } rows[] = {
        {"Bpej_13_15.tsv", "TABLE\tbpej\tBpej_13_15\tcomplete\n100\t9999\n101\t20\t5\nEND\n", 3,
         "řádek má 3 polí, tabulka má 2"},
        {"Bpej_13_15.tsv", "TABLE\tbpej\tBpej_13_15\tcomplete\n100\t9999\n1x1\t20\nEND\n", 3,
         "sloupec 1, pole code není číslo: \"1x1\""},
        {"Bpej_13_15.tsv", "TABLE\tbpej\tBpej_13_15\tcomplete\n100\t9999\n200\t1\n150\t2\nEND\n", 4,
         "kód 150 není vyšší než v řádku před ním"},
        {"Bpej_13_15.tsv", "TABLE\tbpej\tBpej_13_15\tcomplete\n100\t9999\n101\t70000\nEND\n", 3,
         "sloupec 2, pole price je mimo rozsah: 70000"},
        {"Bpej_13_15.tsv", "TABLE\tbpej\tBpej_13_15\tcomplete\n100\t9999\n", 2, "soubor končí bez řádku END"},
        {"Bpej_13_15.tsv", "TABLE\tbpej\tBpej_6_12_16\tcomplete\n100\t9999\nEND\n", 1,
         "soubor obsahuje tabulku Bpej_6_12_16, ne Bpej_13_15"},
        {"Bpej_13_15.tsv", "TABLE\tprices\tBpej_13_15\tcomplete\n100\t9999\nEND\n", 1,
         "tabulka je druhu prices, program čte druh bpej"},
        {"DomekPodily_8.tsv", "TABLE\tshares\tDomekPodily_8\tcomplete\t12\nEND\n", 1,
         "řádek tabulky má 12 hodnot, program čte 26"},
        {"DomekPodily_8.tsv", "TABLE\tshares\tDomekPodily_8\tcomplete\t26\n500\t500\nEND\n", 2,
         "řádek podílů má 2 hodnot, šířka tabulky je 26"},
    };
    for (const auto& r : rows) {
        // The message names the case in any failure below, since the loop runs the same checks for
        // each row.
        SCOPED_TRACE(r.message);
        Write(program_, r.file, r.text);
        const auto refused = Load({program_});
        // The file is removed before the next case. If it stayed, a later case with another file
        // name would get two refusals instead of one.
        std::filesystem::remove(program_ + "/" + r.file);
        ASSERT_EQ(refused.size(), 1u);
        // The full sentence is compared, so the path, the line number and the closing note that
        // the built-in table applies are all part of what the user must be told.
        const std::string expected = "Tabulku vyhlášky ze souboru „" + program_ + "/" + r.file +
                                     "“ nelze použít (řádek " + std::to_string(r.line) + "): " + r.message +
                                     ". Platí vestavěná tabulka programu.";
        EXPECT_EQ(refused[0], expected);
        // Nothing of the file is used, not even its good first row.
        double price = 0;
        EXPECT_EQ(BpejUnitPrice(VYHLASKA_3_2008, 100, price), nullptr);
        // The built-in price of code 100 is 14.62. Had the first row of the damaged file been
        // taken, 9999 would give 99.99.
        EXPECT_DOUBLE_EQ(price, 14.62);
        EXPECT_EQ(DomekPodily(VYHLASKA_3_2008, 0, 0), nullptr);
        EXPECT_TRUE(IsSampleDecreeTable(&DecreeTables::Bpej_13_15));
        EXPECT_TRUE(IsSampleDecreeTable(&DecreeTables::DomekPodily_8));
    }
}

// A std::string must not be built from a null pointer. The marker also keeps a null text distinct
// from an empty one in the comparisons.
std::string S(const char* text) {
    return text ? text : "<null>";
}

// A name list up to its empty name.
std::string Names(const char* list) {
    std::string out;
    // Names lie one after another, each with its own terminator, and an empty name closes the
    // list. Stepping by the length plus 1 lands on the next name: A and B give "A|B|".
    for (const char* p = list; p && *p; p += std::strlen(p) + 1)
        out += std::string(p) + "|";
    return list ? out : "<null>";
}

// Copying the values makes EXPECT_EQ compare contents, since the arrays lie at different
// addresses. A null pointer gives an empty vector whatever the count, so it equals a list of
// length 0.
template <typename T> std::vector<T> Copy(const T* values, uint32_t count) {
    return values ? std::vector<T>(values, values + count) : std::vector<T>();
}

// The shipped files read at run time give the rows the build made of them, field by field, in the
// row types that carry lists, name lists, groups and end rows.
TEST(DecreeTableFilesShipped, EveryShippedFileReadsBackToTheBuiltRows) {
    // These copies keep the built-in pointers and counts, and have to be taken before Load puts
    // the file's rows into the global objects. They copy no rows, only the way to reach them.
    const auto vinnice = DecreeTables::Vinnice_6_10;
    const auto okresy = DecreeTables::KpOkresy_3;
    const auto ing = DecreeTables::Ing_1;
    const auto upravy = DecreeTables::Upravy_11_13;
    const auto ki = DecreeTables::Ki_13;
    const auto garaz = DecreeTables::GarazPodily_8;
    const auto chmel = DecreeTables::LesniZakmeneni_1_4;

    EXPECT_EQ(Load({DataDir()}), std::vector<std::string>());
    // The table index ends at an entry without a name. Each shipped file must keep the sample or
    // complete status recorded there, or the check for missing data would give a different answer
    // after loading.
    for (const TDecreeTableInfo* t = DecreeTables::Tables; t->Name; ++t)
        EXPECT_EQ(IsSampleDecreeTable(t->Table), t->Sample) << t->Name;

    ASSERT_NE(DecreeTables::Vinnice_6_10.Rows, vinnice.Rows); // read anew, not the build's array
    // Equal counts are asserted before the loop, because both arrays are read with the same index.
    ASSERT_EQ(DecreeTables::Vinnice_6_10.Count, vinnice.Count);
    // The bound is inclusive on purpose: the row at index Count is the end row, which has to be
    // read back like the others because code that walks the list stops at it.
    for (uint32_t i = 0; i <= vinnice.Count; ++i) {
        const TGrowthRow &a = vinnice.Rows[i], &b = DecreeTables::Vinnice_6_10.Rows[i];
        EXPECT_EQ(a.Code, b.Code);
        EXPECT_EQ(S(a.Name), S(b.Name));
        EXPECT_EQ(S(a.ShortName), S(b.ShortName));
        EXPECT_EQ(Copy(a.Values, a.ValueCount), Copy(b.Values, b.ValueCount));
        EXPECT_EQ(a.Years, b.Years);
        EXPECT_EQ(a.Final, b.Final);
    }
    ASSERT_EQ(DecreeTables::KpOkresy_3.Count, okresy.Count);
    for (uint32_t i = 0; i <= okresy.Count; ++i) {
        const KpDistrictRow &a = okresy.Rows[i], &b = DecreeTables::KpOkresy_3.Rows[i];
        EXPECT_EQ(a.Code, b.Code);
        EXPECT_EQ(S(a.Caption), S(b.Caption));
        EXPECT_EQ(S(a.Seat), S(b.Seat));
        EXPECT_EQ(a.Mask, b.Mask);
        EXPECT_EQ(Names(a.Places), Names(b.Places));
        EXPECT_EQ(Names(a.PlaceShorts), Names(b.PlaceShorts));
    }
    ASSERT_EQ(DecreeTables::Ing_1.Count, ing.Count);
    for (uint32_t i = 0; i <= ing.Count; ++i) {
        const IngKindRow &a = ing.Rows[i], &b = DecreeTables::Ing_1.Rows[i];
        EXPECT_EQ(a.Code, b.Code);
        EXPECT_EQ(S(a.Name), S(b.Name));
        EXPECT_EQ(S(a.UnitText), S(b.UnitText));
        EXPECT_EQ(S(a.Label2), S(b.Label2));
        // Each list is compared over its own count, so a difference in length fails as well as a
        // difference in a value.
        EXPECT_EQ(Copy(a.Codes1, a.Count1), Copy(b.Codes1, b.Count1));
        EXPECT_EQ(Names(a.Names1), Names(b.Names1));
        EXPECT_EQ(Copy(a.Prices, a.PriceCount), Copy(b.Prices, b.PriceCount));
    }
    ASSERT_EQ(DecreeTables::Upravy_11_13.Count, upravy.Count);
    for (uint32_t i = 0; i <= upravy.Count; ++i) {
        const UpravaRow &a = upravy.Rows[i], &b = DecreeTables::Upravy_11_13.Rows[i];
        // The index is printed on failure because the code alone may not show which row went
        // wrong.
        EXPECT_EQ(a.Code, b.Code) << i;
        EXPECT_EQ(a.Group, b.Group);
        EXPECT_EQ(S(a.Text), S(b.Text));
        EXPECT_EQ(a.Unit, b.Unit);
        EXPECT_EQ(a.Price, b.Price);
        EXPECT_EQ(a.LifeFrom, b.LifeFrom);
        EXPECT_EQ(a.LifeTo, b.LifeTo);
    }
    ASSERT_EQ(DecreeTables::Ki_13.Count, ki.Count);
    for (uint32_t i = 0; i <= ki.Count; ++i) {
        const KiRow &a = ki.Rows[i], &b = DecreeTables::Ki_13.Rows[i];
        EXPECT_EQ(a.ClassNo, b.ClassNo);
        EXPECT_EQ(a.Code, b.Code);
        EXPECT_EQ(S(a.Text), S(b.Text));
        EXPECT_EQ(a.Ki, b.Ki);
    }
    const TShareTable& g = DecreeTables::GarazPodily_8;
    // The share values form one flat array of Rows * Width numbers and are compared in one go.
    EXPECT_EQ(Copy(g.Values, g.Rows * g.Width), Copy(garaz.Values, garaz.Rows * garaz.Width));
    // The width needs its own check: 2 rows of 12 and 4 rows of 6 hold the same 24 numbers, but a
    // row lookup would read them differently.
    EXPECT_EQ(g.Width, garaz.Width);
    EXPECT_EQ(Copy(g.Order, g.OrderCount), Copy(garaz.Order, garaz.OrderCount));
    const TNumberTable& z = DecreeTables::LesniZakmeneni_1_4;
    EXPECT_EQ(Copy(z.Values, z.Rows * z.Width), Copy(chmel.Values, chmel.Rows * chmel.Width));
}

TEST(MissingTables, TheTextNamesTheTableTheDecreeAndTheObject) {
    const struct {
        // The tables are of different types, so they are passed by plain address. The address of a
        // member inside a table is not taken for the table itself.
        const void* table;
        const char* what;
        // The decree with the bank flag must produce the same decree name as without it.
        VyhlaskaCode decree;
        // A null object leaves out the part in brackets, as the second case shows.
        const char* object;
        const char* text;
    } rows[] = {
        {&DecreeTables::DomekPodily_8, "objemových podílů konstrukcí", VYHLASKA_3_2008, "rodinné domy",
         "Tabulka objemových podílů konstrukcí pro vyhlášku 3/2008 Sb. (rodinné domy) není k dispozici: "
         "obsahuje jen vzorová data. Doplňte tabulku DomekPodily_8 do složky dat programu."},
        {&DecreeTables::Bpej_1_5, "cen BPEJ", VYHLASKA_178_1994 | VYHLASKA_BANK_FLAG, nullptr,
         "Tabulka cen BPEJ pro vyhlášku 178/1994 Sb. není k dispozici: obsahuje jen vzorová data. "
         "Doplňte tabulku Bpej_1_5 do složky dat programu."},
        // A complete table, and an address that is no table, have nothing missing.
        {&DecreeTables::Vinnice_6_10, "cen vinic", VYHLASKA_640_2004, nullptr, ""},
        {&DecreeTables::Vinnice_6_10.Count, "cen vinic", VYHLASKA_640_2004, nullptr, ""},
    };
    // The text ends with the name of the table to supply, which is also the file name without its
    // .tsv ending. An empty text means that nothing is missing.
    for (const auto& r : rows)
        EXPECT_EQ(VXToUtf8(MissingTableText(r.table, r.what, r.decree, r.object)), r.text);
}

} // namespace
