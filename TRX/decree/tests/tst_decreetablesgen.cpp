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

// The result of one generator run. An exitCode of -1 stands for a process that did not end
// normally, so a crash matches neither the 0 of a good run nor the 1 of a reported fault.
struct GenRun {
    int exitCode;
    std::string errors;
};

// Gives each test a directory that holds both the data files and the output. Write stores a file
// and returns its path, Generate runs the generator over one or more such paths, and Output reads
// what the run wrote. Runs within one test share the same output name, which is what lets a test
// compare the output before and after a failed run.
class TablesGen : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testutils::MakeTempDir("gen"); }

    // Returns the full path because callers need it twice: as an argument of Generate, and as the
    // text that an error message must begin its position with.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string p = (dir_ / name).string();
        testutils::WriteBytes(p, text);
        return p;
    }

    // All files go into a single run, so faults between files, such as a table name used twice,
    // can be provoked. The output is passed as "out" without an extension, while Output() reads
    // out.cpp; the suffix comes from the generator.
    GenRun Generate(const std::vector<std::string>& files) {
        QStringList args{"--namespace", "T", "--output", QString::fromStdString((dir_ / "out").string())};
        for (const auto& f : files)
            args << QString::fromStdString(f);
        QProcess p;
        // The arguments go to the process as a list, without a shell, so a temporary path with
        // spaces needs no quoting.
        p.start(TRX_DECREE_TABLES_GEN, args);
        // No deadline of its own: under a loaded machine the generator may take long, and CTest ends
        // a test that hangs.
        p.waitForFinished(-1);
        // Read only after the wait, when the process has ended and its error text is complete. The
        // exit code has a meaning only after a normal exit.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardError().toStdString()};
    }

    // Needs a successful Generate earlier in the same test, since that run creates out.cpp.
    std::string Output() { return testutils::ReadBytes((dir_ / "out.cpp").string()); }

    fs::path dir_;
};

// Each row is a whole data file and the fault expected from it. Some rows also fix which check
// comes first: a second row with code 5 and the number ".2" must be reported for the number, not
// for the repeated code, and the shares "500 400" for 12 constructions are reported for their sum
// of 900, not for their count.
TEST_F(TablesGen, MalformedFilesFailWithFileAndLine) {
    const struct {
        // A row meant for one check has to pass the others. The 13 shares for 12 constructions are
        // 76 + 12 * 77 = 1000, so the sum is right and only the count can fail.
        const char* text;
        int line;
        // Only a part of the expected message, so it may leave out the words around it; it must
        // still be particular enough to tell this fault from the others.
        const char* message;
    } rows[] = {
        {"0\tzděná\nEND\n", 1, "první řádek musí být záhlaví"},
        {"", 1, "chybí řádek záhlaví"},
        {"TABLE\tcenik\tX\tsample\nEND\n", 1, "neznámý druh tabulky \"cenik\""},
        {"TABLE\tchoice\tX\tdraft\nEND\n", 1, "záhlaví musí uvádět sample nebo complete"},
        {"TABLE\tchoice\t1X\tsample\nEND\n", 1, "není identifikátor"},
        {"TABLE\tchoice\tX\tcomplete\n0\tzděná\n1\tkovová\tnavíc\nEND\n", 3, "řádek má 3 polí, tabulka má 2"},
        {"TABLE\tki\tX\tsample\n# class code text ki\n1x1\t462111010\tdomy\t1339\nEND\n", 3,
         "pole class není číslo"},
        {"TABLE\tki\tX\tsample\n111\t462111010\tdomy\t65536\nEND\n", 2, "pole ki je mimo rozsah"},
        {"TABLE\tkimap\tX\tsample\n255\t255\t255\t111\nEND\n", 2, "pole category je mimo rozsah"},
        {"TABLE\tki\tX\tsample\n111\t462111010\tdomy\t1339\nENDGROUP\nEND\n", 3, "ENDGROUP bez svého GROUP"},
        {"TABLE\tki\tX\tsample\n11\tGROUP\tbytové\t0\n111\t462111010\tdomy\t1339\nEND\n", 4,
         "END uvnitř skupiny"},
        {"TABLE\tchoice\tX\tcomplete\n0\tzděná\n", 2, "končí bez řádku END"},
        {"TABLE\tchoice\tX\tcomplete\n0\tzděná\nEND\n1\tkovová\n", 4, "text za řádkem END"},
        {"TABLE\tshares\tX\tsample\t3\n500\t400\t99\nEND\n", 2, "součet řádku podílů je 999, ne 1000"},
        {"TABLE\tporovprices\tX\tsample\n0\t1\t2\t3\t4\t0.2\t0.3\t0.x\t0.5\nEND\n", 2,
         "pole kcr3 není desetinné číslo"},
        {"TABLE\tporovprices\tX\tsample\n0\t1\t2\t3\t4\t0.2\t0.3\t10.4\t0.5\nEND\n", 2,
         "pole kcr3 je mimo rozsah"},
        {"TABLE\tporovprices\tX\tsample\n5\t1\t2\t3\t4\t0.2\t0.3\t0.4\t0.5\n5\t1\t2\t3\t4\t.2\t0.3\t0.4\t0."
         "5\nEND\n",
         3, "pole kcr1 není desetinné číslo"},
        {"TABLE\tporovprices\tX\tsample\n5\t1\t2\t3\t4\t0.2\t0.3\t0.4\t0.5\n5\t1\t2\t3\t4\t0.2\t0.3\t0.4\t0."
         "5\nEND\n",
         3, "kód 5 není vyšší"},
        {"TABLE\tporovcriteria\tX\tsample\n1\tTrh\t10\t2\ta\tb\tc\td\te\nEND\n", 2,
         "pole correction je mimo rozsah"},
        {"TABLE\tporovcriteria\tX\tsample\n1\tTrh\t10\t1\ta\t\tc\td\te\nEND\n", 2, "pole level2 je prázdné"},
        {"TABLE\tporovcriteria\tX\tsample\n0\tTrh\t10\t1\ta\tb\tc\td\te\nEND\n", 2,
         "řádek 0 patří koncovému řádku"},
        {"TABLE\tshares\tX\tsample\t3\n500\t500\nEND\n", 2, "řádek podílů má 2 hodnot, šířka tabulky je 3"},
        {"TABLE\tshares\tX\tsample\n500\t500\nEND\n", 1, "končí šířkou řádku"},
        {"TABLE\tshares\tX\tsample\t2\n500\t500\nORDER\t0\t1\nEND\n", 3,
         "ORDER musí předcházet řádkům podílů"},
        {"TABLE\tshares\tX\tsample\t2\nORDER\t0\t0\nEND\n", 2, "v ORDER uveden dvakrát"},
        {"TABLE\tshares\tX\tsample\t2\nORDER\t0\n500\t500\n600\t400\nEND\n", 4,
         "více řádků podílů, než kolik kódů uvádí ORDER"},
        {"TABLE\tlifetimes\tX\tcomplete\n1\t200\t150\nEND\n", 2, "minimum je vyšší než maximum"},
        {"TABLE\tindexcoef\tX\tcomplete\n0\t0\tA\t150\t60\nEND\n", 2, "dolní mez rozsahu je vyšší než horní"},
        {"TABLE\tindexcoef\tX\tcomplete\n0\t1\ta\t60\t150\nEND\n", 2, "volba nemá horní mez"},
        {"TABLE\tchoice\tX\tcomplete\n0\tЖ\nEND\n", 2, "mimo cp1250"},
        {"TABLE\tbpej\tX\tsample\n0\t100\nEND\n", 2, "kód 0 patří koncovému řádku"},
        {"TABLE\tbpej\tX\tsample\n100\t1244\n100\t1250\nEND\n", 3, "kód 100 není vyšší"},
        {"TABLE\tbpej\tX\tsample\n100000\t1244\nEND\n", 2, "pole code je mimo rozsah"},
        {"TABLE\tgrowth\tX\tsample\n5\tvišeň\t\t10 20\t3\t40\nEND\n", 2,
         "počet let 3 převyšuje 2 ročních hodnot"},
        {"TABLE\tgrowth\tX\tsample\n5\tvišeň\t\t10 2x\t1\t40\nEND\n", 2, "pole values není číslo"},
        {"TABLE\tokrasne\tX\tsample\n0\tSkalky\t\t6\t1 2 3\nEND\n", 2,
         "řádek uvádí 3 hodnot, jeho počet hodnot je 6"},
        {"TABLE\tlesniporost\tX\tsample\n0\tsmrk\t1\t2\t100 80\t1 2\t1 2 3 4 5\t0\t\nEND\n", 2,
         "věkové body musí stoupat"},
        {"TABLE\tlesniporost\tX\tsample\n0\tsmrk\t2\t2\t80 100\t1 2 3\t1 2 3 4 5\t0\t\nEND\n", 2,
         "matice hodnot má 3 hodnot, ne 4"},
        {"TABLE\tlesniporost\tX\tsample\n0\tsmrk\t1\t1\t80\t1\t1 2 3 4 5\t1\t1 2\nEND\n", 2,
         "matice věkových tříd mají 2 hodnot, ne 3"},
        {"TABLE\tlesniporost\tX\tsample\n0\tsmrk\t1\t1\t80\t1\t1 2 3 4\t0\t\nEND\n", 2, "pět dalších hodnot"},
        {"TABLE\tsheet\tX\tcomplete\n1\t0\tLesy:\t\t0\t0\t0\tSrazky.#0\nEND\n", 2,
         "nadpis neváže žádnou položku"},
        {"TABLE\tslt\tX\tsample\n5\t472\nEND\n", 2, "kód lesního typu má dva znaky"},
        {"TABLE\tslt\tX\tsample\n5A\t0\nEND\n", 2, "cena 0 patří koncovému řádku"},
        {"TABLE\tdeductions\tX\tcomplete\n65535\tkonec\t0\t2\t0\nEND\n", 2, "pole index je mimo rozsah"},
        {"TABLE\tdeductions\tX\tcomplete\n1\tsrážka\t5\t4\t0\nEND\n", 2, "pole kind je mimo rozsah"},
        {"TABLE\ttypes\tX\tcomplete\nGROUP\tSkupina\t\n0\tprvní\tpr.\nEND\n", 4, "END uvnitř skupiny"},
        {"TABLE\tsurchargecodes\tX\tcomplete\n12\t2\t\n11\t1\t\nEND\n", 3, "kód 11 není vyšší"},
        {"TABLE\tsheet\tX\tcomplete\n3\t0\tLes nízký:\t%\t0\t40\t2\t\nEND\n", 2,
         "řádek hodnoty potřebuje svou položku"},
        {"TABLE\tsheet\tX\tcomplete\n3\t0\tLes nízký:\t%\t50\t40\t2\tSrazky.#0\nEND\n", 2,
         "minimum je vyšší než maximum"},
        {"TABLE\twords\tX\tsample\t2\n1\t2\n3\nEND\n", 3, "řádek má 1 hodnot, šířka tabulky je 2"},
        {"TABLE\tbytes\tX\tsample\t1\n256\nEND\n", 2, "pole value je mimo rozsah"},
        {"TABLE\twords\tX\tsample\nEND\n", 1, "záhlaví číselné tabulky končí šířkou řádku"},
        {"TABLE\tthutypes\tX\tsample\n1\t5\t0\t12\tsklad\nEND\n", 2, "kategorie 5 není kategorie stavby"},
        {"TABLE\tthutypes\tX\tsample\n1\t4\t0\t22\tgaráž\nEND\n", 2, "kategorie 4 má 12 konstrukcí, ne 22"},
        {"TABLE\tthutypes\tX\tsample\n1\t4\t0\t12\tgaráž\t500 400\nEND\n", 2,
         "součet podílů je 900, ne 1000"},
        {"TABLE\tthutypes\tX\tsample\n1\t4\t0\t12\tgaráž\t76 77 77 77 77 77 77 77 77 77 77 77 77\nEND\n", 2,
         "13 podílů pro 12 konstrukcí"},
        {"TABLE\tthutypes\tX\tsample\nGROUP\t0\t0\t0\tGaráž\nENDGROUP\nEND\n", 2,
         "řádek skupiny má kategorii 255"},
        {"TABLE\tthutypes\tX\tsample\n1\t4\t0\tgaráž\nEND\n", 2, "řádek má 4 polí, tabulka má 6"},
        {"TABLE\tkpvalues\tX\tsample\n0\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\nEND\n", 2,
         "kód území 0 ukončuje tabulku"},
        {"TABLE\tkpexceptions\tX\tsample\n727121\t110006\nEND\n", 2, "území není kódem obce"},
        {"TABLE\tkpcolumns\tX\tcomplete\n0\t1\t13\nEND\n", 2, "sloupec není 0 až 12 ani 100"},
        {"TABLE\tkpdistricts\tX\tsample\n2101\tokres\t\t0x0F\tA|B\tX\nEND\n", 2,
         "zkrácené texty neodpovídají"},
        {"TABLE\tkpdistricts\tX\tsample\n2101\tokres\t\t0x0F\tA||B\t\nEND\n", 2, "obsahuje prázdný název"},
        {"TABLE\tkpdistricts\tX\tsample\n2101\tokres\t\t0x100\t\t\nEND\n", 2, "pole mask je mimo rozsah"},
        {"TABLE\tupravy\tX\tsample\n1\t1\tPřípojka\t11\t340\t40\t60\nEND\n", 2, "pole unit je mimo rozsah"},
        {"TABLE\tupravy\tX\tsample\n1\t1\tPřípojka\t1\t340\t60\t40\nEND\n", 2,
         "životnost od je vyšší než do"},
        {"TABLE\tingkinds\tX\tsample\n1\tVěže\tm\tm\tObjekt\t\t1 2\tA\t\t\t\nEND\n", 2,
         "názvy voleb neodpovídají kódům voleb"},
        {"TABLE\tingkinds\tX\tsample\n1\tVěže\tm\tm\tObjekt\t\t1 2\tA|B\t1\ta\t5 6 7\nEND\n", 2,
         "matice cen má 3 hodnot, ne 2"},
        {"TABLE\tingkinds\tX\tsample\n0\tVěže\tm\tm\tObjekt\t\t\t\t\t\t\nEND\n", 2,
         "kód druhu 0 ukončuje tabulku"},
    };
    // Numbers the files bad0.tsv, bad1.tsv and so on, so a path in a failure's output leads back
    // to its row.
    int n = 0;
    for (const auto& r : rows) {
        const std::string file = Write("bad" + std::to_string(n++) + ".tsv", r.text);
        // One file per run, so the reported fault cannot come from another row's text.
        const GenRun run = Generate({file});
        // Exactly 1, not just any failure: a crash gives -1 and must not count as a reported
        // fault.
        EXPECT_EQ(run.exitCode, 1) << r.message;
        EXPECT_NE(run.errors.find(file + ":" + std::to_string(r.line) + ": "), std::string::npos)
            << run.errors;
        // Searched for apart from the position, so the message may have other text between the
        // two.
        EXPECT_NE(run.errors.find(r.message), std::string::npos) << run.errors;
    }
}

TEST_F(TablesGen, AFaultLeavesTheLastGoodOutput) {
    // The good file also covers what the reader has to accept: CR LF line ends, a comment line and
    // an empty line between the last row and END.
    const std::string good =
        Write("good.tsv", "TABLE\tchoice\tSteny\tcomplete\r\n0\tzděná\r\n# comment\r\n\r\nEND\r\n");
    // Fatal on failure, since without a first good output the comparison at the end would mean
    // nothing.
    ASSERT_EQ(Generate({good}).exitCode, 0);
    const std::string before = Output();
    // The doubled backslashes look for the escapes as text in the generated source. In cp1250 ě is
    // 0xEC, octal 354, and á is 0xE1, octal 341. An octal escape ends after three digits, so the
    // letter that follows is not drawn into it.
    EXPECT_NE(before.find("{0, \"zd\\354n\\341\", nullptr, SEL_NO_IMAGE}"), std::string::npos) << before;

    // Two tables of one name, then a broken second file: nothing is written.
    const std::string twin = Write("twin.tsv", "TABLE\tchoice\tSteny\tsample\nEND\n");
    // The good file comes first on purpose: its table is read without fault before the second file
    // fails, and even so it must not be written. The twin says sample where the first says
    // complete, so the name alone makes the clash.
    const GenRun run = Generate({good, twin});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("twin.tsv:1: název tabulky Steny už má jiný soubor"), std::string::npos)
        << run.errors;
    // Broken in two ways: the row has one field instead of two, and END is absent. Only the
    // failure matters here, so the message is not checked.
    const std::string broken = Write("broken.tsv", "TABLE\tchoice\tDruh\tcomplete\n0\n");
    EXPECT_EQ(Generate({good, broken}).exitCode, 1);
    // Compared once after both failed runs, so a write by either of them would show.
    EXPECT_EQ(Output(), before);
}

// A list inside a field becomes an array of its own, named after the table and the row's index:
// the GROUP line is row 0, so the values of the next row are G_r1_values. Number tables become one
// flat array with the row count and the width beside it.
TEST_F(TablesGen, ListsAndNumberRowsCompileToTheirArrays) {
    const std::string growth =
        Write("growth.tsv", "TABLE\tgrowth\tG\tsample\nGROUP\tjabloň\t\t\t0\t0\n"
                            "5\tjabloň - Vk\tjabloň - Vk\t10 20\t2\t40\nENDGROUP\nEND\n");
    const std::string words = Write("words.tsv", "TABLE\twords\tW\tsample\t2\n1\t2\n3\t4\nEND\n");
    // Both tables come from one run and land in the same out.cpp.
    ASSERT_EQ(Generate({growth, words}).exitCode, 0);
    const std::string out = Output();
    // Each fragment is searched for on its own, so their order in the output is not checked. The
    // number fragment spans several lines to show that the last row has no comma after it. The
    // octal 362 is ň in cp1250.
    for (const char* text : {"static const uint16_t G_r1_values[] = {10, 20};",
                             "{SEL_GROUP_BEGIN, \"jablo\\362\", nullptr, nullptr, 0, 0, 0},",
                             "{5, \"jablo\\362 - Vk\", \"jablo\\362 - Vk\", G_r1_values, 2, 2, 40},",
                             "{SEL_GROUP_END, nullptr, nullptr, nullptr, 0, 0, 0},",
                             "    1u, 2u,\n    3u, 4u\n};", "TNumberTable W = {W_values, 2, 2};"})
        EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
}

TEST_F(TablesGen, ComparisonTablesCompileToTheirRows) {
    // A plain 0 in a decimal column must come out as 0.0. The expected row with code 65535 is not
    // in the data: the generator adds it as the end row.
    const std::string prices = Write(
        "prices.tsv", "TABLE\tporovprices\tP\tsample\n27\t2467\t2467\t1727\t723\t0.26\t0.26\t0.29\t0.3\n"
                      "28\t0\t0\t0\t0\t0\t0\t0\t0\nEND\n");
    // A level given as "-" becomes nullptr, whereas an empty level is a fault, as the malformed
    // rows show. The leading spaces of the name must survive. The 1 in the expected table is the
    // number of data rows.
    const std::string criteria = Write(
        "criteria.tsv", "TABLE\tporovcriteria\tC\tsample\n1\t  3. Druh\t3\t0\třadová\t-\tIII\t-\tV\nEND\n");
    ASSERT_EQ(Generate({prices, criteria}).exitCode, 0);
    const std::string out = Output();
    for (const char* text :
         {"{27, 2467u, 2467u, 1727u, 723u, 0.26, 0.26, 0.29, 0.3},",
          "{28, 0u, 0u, 0u, 0u, 0.0, 0.0, 0.0, 0.0},", "{65535, 0u, 0u, 0u, 0u, 0.0, 0.0, 0.0, 0.0},",
          "{1, \"  3. Druh\", 3, 0, \"\\370adov\\341\", nullptr, \"III\", nullptr, \"V\"},",
          "TDecreeTable<PorovZnakRow> C = {C_rows, 1};"})
        EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
}

// The README's list of sample tables names exactly the tables that are still samples.
TEST(DecreeTablesReadme, TheListOfSamplesNamesExactlyTheSampleTables) {
    const std::string readme = testutils::ReadBytes(std::string(TRX_TEST_SOURCE_DIR) + "/../../README.md");
    const size_t begin = readme.find("Rows held / rows of the decree:");
    // Fatal, because the next line computes with begin and would cut a meaningless piece from
    // npos.
    ASSERT_NE(begin, std::string::npos);
    // The list runs to the next bullet at the start of a line. If none follows, find returns npos
    // and substr takes the rest of the text.
    const std::string list = readme.substr(begin, readme.find("\n- ", begin) - begin);
    uint32_t samples = 0;
    for (uint32_t i = 0; i < DecreeTables::TableCount; ++i) {
        const TDecreeTableInfo& t = DecreeTables::Tables[i];
        samples += t.Sample;
        // Works both ways: a sample that the list leaves out fails, and so does a complete table
        // that is still listed. The backticks keep a name from matching inside a longer one.
        EXPECT_EQ(list.find(std::string("`") + t.Name + "`") != std::string::npos, t.Sample) << t.Name;
    }
    // Needs at least one sample table; once the last one is complete, this expectation has to
    // change with it.
    EXPECT_GT(samples, 0u);
}

} // namespace
