// The generator of the decree annex tables: a malformed data file fails with its file and line and
// leaves the earlier output alone; the README names every sample table that the build holds.

#include "DecreeAnnexTables.h"
#include "TestUtils.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct GenRun {
    int exitCode;
    std::string errors;
};

class TablesGen : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testutils::MakeTempDir("gen"); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string p = (dir_ / name).string();
        testutils::WriteBytes(p, text);
        return p;
    }

    GenRun Generate(const std::vector<std::string>& files) {
        QStringList args{"--namespace", "T", "--output", QString::fromStdString((dir_ / "out").string())};
        for (const auto& f : files)
            args << QString::fromStdString(f);
        QProcess p;
        p.start(TRX_DECREE_TABLES_GEN, args);
        p.waitForFinished(30000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardError().toStdString()};
    }

    std::string Output() { return testutils::ReadBytes((dir_ / "out.cpp").string()); }

    fs::path dir_;
};

TEST_F(TablesGen, MalformedFilesFailWithFileAndLine) {
    const struct {
        const char* text;
        int line;
        const char* message;
    } rows[] = {
        {"0\tzděná\nEND\n", 1, "the first line must be the header"},
        {"", 1, "header line is missing"},
        {"TABLE\tcenik\tX\tsample\nEND\n", 1, "unknown table kind \"cenik\""},
        {"TABLE\tchoice\tX\tdraft\nEND\n", 1, "header must say sample or complete"},
        {"TABLE\tchoice\t1X\tsample\nEND\n", 1, "is not an identifier"},
        {"TABLE\tchoice\tX\tcomplete\n0\tzděná\n1\tkovová\tnavíc\nEND\n", 3,
         "row has 3 fields, the table has 2"},
        {"TABLE\tki\tX\tsample\n# class code text ki\n1x1\t462111010\tdomy\t1339\nEND\n", 3,
         "field class is not a number"},
        {"TABLE\tki\tX\tsample\n111\t462111010\tdomy\t65536\nEND\n", 2, "field ki is out of range"},
        {"TABLE\tkimap\tX\tsample\n255\t255\t255\t111\nEND\n", 2, "field category is out of range"},
        {"TABLE\tki\tX\tsample\n111\t462111010\tdomy\t1339\nENDGROUP\nEND\n", 3,
         "ENDGROUP without its GROUP"},
        {"TABLE\tki\tX\tsample\n11\tGROUP\tbytové\t0\n111\t462111010\tdomy\t1339\nEND\n", 4,
         "END inside a group"},
        {"TABLE\tchoice\tX\tcomplete\n0\tzděná\n", 2, "ends without its END line"},
        {"TABLE\tchoice\tX\tcomplete\n0\tzděná\nEND\n1\tkovová\n", 4, "text after END"},
        {"TABLE\tshares\tX\tsample\t3\n500\t400\t99\nEND\n", 2, "share row sums to 999, not 1000"},
        {"TABLE\tporovprices\tX\tsample\n0\t1\t2\t3\t4\t0.2\t0.3\t0.x\t0.5\nEND\n", 2,
         "field kcr3 is not a decimal number"},
        {"TABLE\tporovprices\tX\tsample\n0\t1\t2\t3\t4\t0.2\t0.3\t10.4\t0.5\nEND\n", 2,
         "field kcr3 is out of range"},
        {"TABLE\tporovprices\tX\tsample\n5\t1\t2\t3\t4\t0.2\t0.3\t0.4\t0.5\n5\t1\t2\t3\t4\t.2\t0.3\t0.4\t0."
         "5\nEND\n",
         3, "field kcr1 is not a decimal number"},
        {"TABLE\tporovprices\tX\tsample\n5\t1\t2\t3\t4\t0.2\t0.3\t0.4\t0.5\n5\t1\t2\t3\t4\t0.2\t0.3\t0.4\t0."
         "5\nEND\n",
         3, "code 5 does not rise"},
        {"TABLE\tporovcriteria\tX\tsample\n1\tTrh\t10\t2\ta\tb\tc\td\te\nEND\n", 2,
         "field correction is out of range"},
        {"TABLE\tporovcriteria\tX\tsample\n1\tTrh\t10\t1\ta\t\tc\td\te\nEND\n", 2, "field level2 is empty"},
        {"TABLE\tporovcriteria\tX\tsample\n0\tTrh\t10\t1\ta\tb\tc\td\te\nEND\n", 2, "row 0 is the end row's"},
        {"TABLE\tshares\tX\tsample\t3\n500\t500\nEND\n", 2, "share row has 2 values, the table's width is 3"},
        {"TABLE\tshares\tX\tsample\n500\t500\nEND\n", 1, "ends with its row width"},
        {"TABLE\tshares\tX\tsample\t2\n500\t500\nORDER\t0\t1\nEND\n", 3, "ORDER must come before the rows"},
        {"TABLE\tshares\tX\tsample\t2\nORDER\t0\t0\nEND\n", 2, "listed twice in ORDER"},
        {"TABLE\tshares\tX\tsample\t2\nORDER\t0\n500\t500\n600\t400\nEND\n", 4, "more share rows than ORDER"},
        {"TABLE\tlifetimes\tX\tcomplete\n1\t200\t150\nEND\n", 2, "minimum above maximum"},
        {"TABLE\tindexcoef\tX\tcomplete\n0\t0\tA\t150\t60\nEND\n", 2, "range low above high"},
        {"TABLE\tindexcoef\tX\tcomplete\n0\t1\ta\t60\t150\nEND\n", 2, "an option has no upper bound"},
        {"TABLE\tchoice\tX\tcomplete\n0\tЖ\nEND\n", 2, "outside cp1250"},
        {"TABLE\tbpej\tX\tsample\n0\t100\nEND\n", 2, "code 0 is the end row's"},
        {"TABLE\tbpej\tX\tsample\n100\t1244\n100\t1250\nEND\n", 3, "code 100 does not rise"},
        {"TABLE\tbpej\tX\tsample\n100000\t1244\nEND\n", 2, "field code is out of range"},
        {"TABLE\tgrowth\tX\tsample\n5\tvišeň\t\t10 20\t3\t40\nEND\n", 2,
         "year count 3 exceeds the 2 yearly values"},
        {"TABLE\tgrowth\tX\tsample\n5\tvišeň\t\t10 2x\t1\t40\nEND\n", 2, "field values is not a number"},
        {"TABLE\tokrasne\tX\tsample\n0\tSkalky\t\t6\t1 2 3\nEND\n", 2,
         "row lists 3 values, its value count is 6"},
        {"TABLE\tlesniporost\tX\tsample\n0\tsmrk\t1\t2\t100 80\t1 2\t1 2 3 4 5\t0\t\nEND\n", 2,
         "age points must rise"},
        {"TABLE\tlesniporost\tX\tsample\n0\tsmrk\t2\t2\t80 100\t1 2 3\t1 2 3 4 5\t0\t\nEND\n", 2,
         "value matrix has 3 values, not 4"},
        {"TABLE\tlesniporost\tX\tsample\n0\tsmrk\t1\t1\t80\t1\t1 2 3 4 5\t1\t1 2\nEND\n", 2,
         "age-class matrices have 2 values, not 3"},
        {"TABLE\tlesniporost\tX\tsample\n0\tsmrk\t1\t1\t80\t1\t1 2 3 4\t0\t\nEND\n", 2,
         "five further values"},
        {"TABLE\tsheet\tX\tcomplete\n1\t0\tLesy:\t\t0\t0\t0\tSrazky.#0\nEND\n", 2, "a heading binds no item"},
        {"TABLE\tslt\tX\tsample\n5\t472\nEND\n", 2, "a forest-type code has two characters"},
        {"TABLE\tslt\tX\tsample\n5A\t0\nEND\n", 2, "price 0 is the end row's"},
        {"TABLE\tdeductions\tX\tcomplete\n65535\tkonec\t0\t2\t0\nEND\n", 2, "field index is out of range"},
        {"TABLE\tdeductions\tX\tcomplete\n1\tsrážka\t5\t4\t0\nEND\n", 2, "field kind is out of range"},
        {"TABLE\ttypes\tX\tcomplete\nGROUP\tSkupina\t\n0\tprvní\tpr.\nEND\n", 4, "END inside a group"},
        {"TABLE\tsurchargecodes\tX\tcomplete\n12\t2\t\n11\t1\t\nEND\n", 3, "code 11 does not rise"},
        {"TABLE\tsheet\tX\tcomplete\n3\t0\tLes nízký:\t%\t0\t40\t2\t\nEND\n", 2,
         "a value row needs its item"},
        {"TABLE\tsheet\tX\tcomplete\n3\t0\tLes nízký:\t%\t50\t40\t2\tSrazky.#0\nEND\n", 2,
         "minimum above maximum"},
        {"TABLE\twords\tX\tsample\t2\n1\t2\n3\nEND\n", 3, "row has 1 values, the table's width is 2"},
        {"TABLE\tbytes\tX\tsample\t1\n256\nEND\n", 2, "field value is out of range"},
        {"TABLE\twords\tX\tsample\nEND\n", 1, "a number table's header ends with its row width"},
        {"TABLE\tthutypes\tX\tsample\n1\t5\t0\t12\tsklad\nEND\n", 2, "category 5 is not a building category"},
        {"TABLE\tthutypes\tX\tsample\n1\t4\t0\t22\tgaráž\nEND\n", 2,
         "category 4 has 12 constructions, not 22"},
        {"TABLE\tthutypes\tX\tsample\n1\t4\t0\t12\tgaráž\t500 400\nEND\n", 2, "shares sum to 900, not 1000"},
        {"TABLE\tthutypes\tX\tsample\n1\t4\t0\t12\tgaráž\t76 77 77 77 77 77 77 77 77 77 77 77 77\nEND\n", 2,
         "13 shares for 12 constructions"},
        {"TABLE\tthutypes\tX\tsample\nGROUP\t0\t0\t0\tGaráž\nENDGROUP\nEND\n", 2,
         "a group row has category 255"},
        {"TABLE\tthutypes\tX\tsample\n1\t4\t0\tgaráž\nEND\n", 2, "row has 4 fields, the table has 6"},
        {"TABLE\tkpvalues\tX\tsample\n0\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\nEND\n", 2,
         "territory code 0 ends the table"},
        {"TABLE\tkpexceptions\tX\tsample\n727121\t110006\nEND\n", 2, "territory is not a place code"},
        {"TABLE\tkpcolumns\tX\tcomplete\n0\t1\t13\nEND\n", 2, "column is neither"},
        {"TABLE\tkpdistricts\tX\tsample\n2101\tokres\t\t0x0F\tA|B\tX\nEND\n", 2, "short texts do not match"},
        {"TABLE\tkpdistricts\tX\tsample\n2101\tokres\t\t0x0F\tA||B\t\nEND\n", 2, "has an empty name"},
        {"TABLE\tkpdistricts\tX\tsample\n2101\tokres\t\t0x100\t\t\nEND\n", 2, "field mask is out of range"},
        {"TABLE\tupravy\tX\tsample\n1\t1\tPřípojka\t11\t340\t40\t60\nEND\n", 2, "field unit is out of range"},
        {"TABLE\tupravy\tX\tsample\n1\t1\tPřípojka\t1\t340\t60\t40\nEND\n", 2, "lifetime from above to"},
        {"TABLE\tingkinds\tX\tsample\n1\tVěže\tm\tm\tObjekt\t\t1 2\tA\t\t\t\nEND\n", 2,
         "choice names do not match the choice codes"},
        {"TABLE\tingkinds\tX\tsample\n1\tVěže\tm\tm\tObjekt\t\t1 2\tA|B\t1\ta\t5 6 7\nEND\n", 2,
         "price matrix has 3 values, not 2"},
        {"TABLE\tingkinds\tX\tsample\n0\tVěže\tm\tm\tObjekt\t\t\t\t\t\t\nEND\n", 2,
         "kind code 0 ends the table"},
    };
    int n = 0;
    for (const auto& r : rows) {
        const std::string file = Write("bad" + std::to_string(n++) + ".tsv", r.text);
        const GenRun run = Generate({file});
        EXPECT_EQ(run.exitCode, 1) << r.message;
        EXPECT_NE(run.errors.find(file + ":" + std::to_string(r.line) + ": "), std::string::npos)
            << run.errors;
        EXPECT_NE(run.errors.find(r.message), std::string::npos) << run.errors;
    }
}

TEST_F(TablesGen, AFaultLeavesTheLastGoodOutput) {
    const std::string good =
        Write("good.tsv", "TABLE\tchoice\tSteny\tcomplete\r\n0\tzděná\r\n# comment\r\n\r\nEND\r\n");
    ASSERT_EQ(Generate({good}).exitCode, 0);
    const std::string before = Output();
    EXPECT_NE(before.find("{0, \"zd\\354n\\341\", nullptr, SEL_NO_IMAGE}"), std::string::npos) << before;

    // Two tables of one name, then a broken second file: nothing is written.
    const std::string twin = Write("twin.tsv", "TABLE\tchoice\tSteny\tsample\nEND\n");
    const GenRun run = Generate({good, twin});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("twin.tsv:1: table name Steny is used by another file"), std::string::npos)
        << run.errors;
    const std::string broken = Write("broken.tsv", "TABLE\tchoice\tDruh\tcomplete\n0\n");
    EXPECT_EQ(Generate({good, broken}).exitCode, 1);
    EXPECT_EQ(Output(), before);
}

TEST_F(TablesGen, ListsAndNumberRowsCompileToTheirArrays) {
    const std::string growth =
        Write("growth.tsv", "TABLE\tgrowth\tG\tsample\nGROUP\tjabloň\t\t\t0\t0\n"
                            "5\tjabloň - Vk\tjabloň - Vk\t10 20\t2\t40\nENDGROUP\nEND\n");
    const std::string words = Write("words.tsv", "TABLE\twords\tW\tsample\t2\n1\t2\n3\t4\nEND\n");
    ASSERT_EQ(Generate({growth, words}).exitCode, 0);
    const std::string out = Output();
    for (const char* text :
         {"static const uint16_t G_r1_values[] = {10, 20};",
          "{SEL_GROUP_BEGIN, \"jablo\\362\", nullptr, nullptr, 0, 0, 0},",
          "{5, \"jablo\\362 - Vk\", \"jablo\\362 - Vk\", G_r1_values, 2, 2, 40},",
          "{SEL_GROUP_END, nullptr, nullptr, nullptr, 0, 0, 0},", "    1u, 2u,\n    3u, 4u\n};",
          "extern const TNumberTable W = {W_values, 2, 2};"})
        EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
}

TEST_F(TablesGen, ComparisonTablesCompileToTheirRows) {
    const std::string prices = Write(
        "prices.tsv", "TABLE\tporovprices\tP\tsample\n27\t2467\t2467\t1727\t723\t0.26\t0.26\t0.29\t0.3\n"
                      "28\t0\t0\t0\t0\t0\t0\t0\t0\nEND\n");
    const std::string criteria = Write(
        "criteria.tsv", "TABLE\tporovcriteria\tC\tsample\n1\t  3. Druh\t3\t0\třadová\t-\tIII\t-\tV\nEND\n");
    ASSERT_EQ(Generate({prices, criteria}).exitCode, 0);
    const std::string out = Output();
    for (const char* text :
         {"{27, 2467u, 2467u, 1727u, 723u, 0.26, 0.26, 0.29, 0.3},",
          "{28, 0u, 0u, 0u, 0u, 0.0, 0.0, 0.0, 0.0},", "{65535, 0u, 0u, 0u, 0u, 0.0, 0.0, 0.0, 0.0},",
          "{1, \"  3. Druh\", 3, 0, \"\\370adov\\341\", nullptr, \"III\", nullptr, \"V\"},",
          "extern const TDecreeTable<PorovZnakRow> C = {C_rows, 1};"})
        EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
}

TEST(DecreeTablesReadme, EverySampleTableIsNamed) {
    const std::string readme = testutils::ReadBytes(std::string(TRX_TEST_SOURCE_DIR) + "/../../README.md");
    ASSERT_FALSE(readme.empty());
    uint32_t samples = 0;
    for (uint32_t i = 0; i < DecreeTables::TableCount; ++i) {
        const TDecreeTableInfo& t = DecreeTables::Tables[i];
        if (!t.Sample) continue;
        ++samples;
        EXPECT_NE(readme.find(std::string("`") + t.Name + "`"), std::string::npos) << t.Name;
    }
    EXPECT_GT(samples, 0u);
}

} // namespace
