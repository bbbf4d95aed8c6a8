// The sample output profile beside the program: read back by the profile reader, its report
// template run on a new appraisal's data into a text that the PDF export writes and LibreOffice
// reads, amounts and Czech letters intact.

#include "BankFixture.h"
#include "Cp1250.h"
#include "LibreOffice.h"
#include "ReportJudging.h"
#include "ReportPlugins.h"
#include "ReviewData.h"
#include "RichDocument.h"
#include "RichPages.h"
#include "RichText.h"
#include "RtfStorage.h"
#include "SouborProfilu.h"
#include "TestUtils.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXReporter.h"
#include "VXStream.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testutils {
// Passing 0 as setenv's overwrite flag keeps a platform the environment already names, so the
// offscreen one is just the default. The variable has to be set before the application object is
// constructed, because Qt picks its platform plugin there.
void PrepareTestProgram(int& argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The function-local static makes a second call harmless: the application is built once. It is
    // not deleted, so Qt's teardown does not run among the static destructors, and its fonts stay
    // available to the text documents that the tests lay out.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}
} // namespace testutils

namespace {

using testutils::Squeezed;

// Describes the one-item record that stands for the expert. The class gets its table by address
// and the data objects get the class by address, so both are static and outlive every object a
// test makes from them.
TVXDataClass* ExpertClass() {
    // The constructor is given no row count, so the row with the null name has to stay last. New
    // items go before it.
    static DataItem rows[] = {{"Vypracoval", dtString, 0, 0, 0, 1, nullptr},
                              {nullptr, 0, 0, 0, 0, 0, nullptr}};
    static TVXDataClass dc("DC_T_EXPERT", 0, rows);
    return &dc;
}

// Follows one appraisal from the profile to two readers outside the program: the template's RTF
// output is loaded into a document and exported to PDF for pdftotext, and the same RTF bytes go to
// LibreOffice. Text that is right in one and wrong in the other points to the export or to the RTF
// itself.
TEST(SampleProfile, ReadBackAndRunToPdfAndRtf) {
    // Asserted first, so a machine without a tool fails with the tool's name instead of an empty
    // text much later.
    for (const char* tool : {"pdftotext", "pdfinfo", "soffice"})
        ASSERT_TRUE(rtftest::HaveTool(tool)) << tool;
    TVXReporter r;
    // The path is joined by literal concatenation, so the macro must expand to a string literal.
    // Both names have to be set before InitProfiles, which receives no path of its own.
    r.ProfileFileName = TRX_SAMPLE_PROFILE_DIR "/sysprof.dat";
    r.VariantFileName = TRX_SAMPLE_PROFILE_DIR "/sysvar.rtf";
    r.InitProfiles(true, false);
    ASSERT_NE(r.GetSouborProfilu(), nullptr);
    // The counts are exact. A template added to the sample profile changes the 37 here, and the
    // list of 37 names below should grow with it, or the new one goes unchecked.
    ASSERT_EQ(r.GetSouborProfilu()->Sablony.Count(), 37);
    ASSERT_EQ(r.GetSouborProfilu()->Profily.Count(), 1);
    const TProfil* standard = r.GetSouborProfilu()->Profily.Find(1);
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->Name, Utf8ToVX("Standardní"));
    // The same id that Find(1) returned above. It is chosen before the first variant lookup, since
    // dejRtfVarianty is given just a name and no profile.
    r.IdAktualnihoProfilu = 1;
    // These are lookup keys and must stay letter for letter as written, accents, spaces and
    // unusual spellings included. The failure message prints the name that was not found.
    for (const char* name : {"Pozemek",
                             "Porosty",
                             "Rybnik",
                             "VBremena",
                             "Byt budova hala",
                             "Byt domek",
                             "Jina stavba",
                             "Hrbitov",
                             "Demolice",
                             "Multistavba Konstrukce",
                             "Multistavba Uziti",
                             "PorovAdmin",
                             "VynosAdmin1",
                             "VynosAdmin2",
                             "VynosAdmin3",
                             "Pozemky IM",
                             "Pozemky SIM",
                             "Pozemky CM",
                             "Pozemky TP",
                             "BUZ Pozemek",
                             "BUZ Porovnávací metoda",
                             "BUZ Výnosová hodnota",
                             "BUZ Věcná hodnota KOM",
                             "BUZ Věcná hodnota KOS",
                             "BUZ Věcná hodnota POS",
                             "Podklady posudku",
                             "Nemovitost posudku",
                             "Rekapitulace cen",
                             "Fotodokumentace",
                             "Seznam příloh",
                             "Vyhlaska",
                             "Obcená metodika",
                             "BUZ Odhad",
                             "ZMOR Odhad",
                             "ZMOR Rekapitulace",
                             "BUZ Protokol",
                             "BUZ Protokol SAO"})
        ASSERT_NE(r.dejRtfVarianty(Utf8ToVX(name).c_str()), nullptr) << name;
    // Registered on this reporter before ProcessTemplates runs, because the templates resolve
    // their functions during the run.
    RegisterReportFunctions(&r);

    // The expert's name lives in a record of its own and not in the appraisal. The report prints
    // items from both, so both have to be inserted before the run.
    TVXDataClassObject expert(ExpertClass());
    expert.SetString("Vypracoval", Utf8ToVX("Ing. Jiří Šťastný"));
    TVXDataClassObject review(DC_REVIEW_DATA());
    review.SetString("Název"_vx.c_str(), Utf8ToVX("Rodinný dům čp. 12"));
    review.SetString("Číslo odhadu"_vx.c_str(), "2026/17");
    review.SetString("Datum vyhotovení"_vx.c_str(), "17.12.2026");
    review.SetString("Objednatel.Nazev", Utf8ToVX("Žluťoučký kůň s.r.o."));
    review.SetString("Nemovitost.Ulice", Utf8ToVX("Příčná"));
    review.SetString("Nemovitost.CP", "12");
    review.SetString("Nemovitost.PSC", "530 02");
    review.SetString("Nemovitost.Mesto", Utf8ToVX("Pardubice"));
    const struct {
        const char* part;
        double value;
    } parts[] = {{"Stavba", 2345678.5}, {"Pozemek", 250000.0}};
    // Each part becomes one item of the recapitulation list, and the report prints one line for
    // each in this order: "Stavba" first, then "Pozemek". The test does not delete the items after
    // handing them to the list.
    for (const auto& p : parts) {
        auto* item = new TVXDataClassObject(DC_REKAPITULACE_ITEM());
        item->SetString("Název části"_vx.c_str(), Utf8ToVX(p.part));
        item->SetDouble("Věcná hodnota"_vx.c_str(), p.value);
        review.GetList("Rekapitulace.SS")->Insert(item);
    }
    // The usual price is the appraisal's; the recapitulation's own item, which nothing writes, is
    // not what the report prints.
    review.SetDouble("Obvykla cena SS", 2600000.0);
    // The value 1.0 is a marker: if the template read this item, the price line would show 1 and
    // the expected "2 600 000,- Kč" would be missing.
    review.SetDouble("Rekapitulace.Obvykla cena SS", 1.0);
    review.SetDouble("Vynosova SS", 1020000.0);
    review.SetDouble("Porovnavaci SS", 987654.3);
    // The suffix replaces the decimals of whole amounts. So 250000.0 prints as "250 000,- Kč",
    // while 2345678.5 keeps its decimals and prints as "2 345 678,50 Kč".
    r.Symbols.WholeSuffix = ",-";
    r.InsertDataObj(&expert);
    r.InsertDataObj(&review);
    std::unique_ptr<TMemoryStream> out = r.ProcessTemplates("ZMOR Odhad");
    ASSERT_NE(out, nullptr);
    // The run takes the inserted records off the stack. That matters because they are locals of
    // this test, and it means that a second run needs them inserted again.
    EXPECT_EQ(r.GetDataStack().Count(), 0u);

    const std::vector<uint8_t>& bytes = out->Bytes();
    // The bytes are copied once and serve twice: loaded here for the PDF, and written unchanged to
    // disk for LibreOffice further down.
    const std::string rtf(bytes.begin(), bytes.end());
    TRichDocument doc;
    ASSERT_TRUE(LoadRichText(doc, rtf, QStringLiteral("RTF")));
    const std::string dir = testutils::SandboxDir();
    const std::string pdf = dir + "/posudek.pdf";
    WriteRichPdf(doc, QString::fromStdString(pdf));
    // The expected phrases run across separate lines and columns of the page with single spaces
    // between the words, so the extracted text is squeezed before the search. The encoding option
    // makes it comparable with the UTF-8 literals here.
    const std::string text = Squeezed(testutils::RunCommand("pdftotext -layout -enc UTF-8 " + pdf + " -"));
    for (const char* expected :
         {"ZNALECKÝ POSUDEK o obvyklé ceně nemovitosti č. 2026/17 Rodinný dům čp. 12",
          "Objednatel: Žluťoučký kůň s.r.o.", "Vypracoval: Ing. Jiří Šťastný", "Datum vyhotovení: 17.12.2026",
          "Adresa: Příčná 12, 530 02 Pardubice",
          "Obvyklá cena Stavba, věcná hodnota 2 345 678,50 Kč Pozemek, věcná hodnota 250 000,- Kč",
          "Výnosová hodnota 1 020 000,- Kč", "Porovnávací hodnota 987 654,30 Kč",
          "Obvyklá cena 2 600 000,- Kč", "slovy: Dvamilionyšestsettisíc korun českých"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // No date of that kind was set on the appraisal, so its label has to be missing too. This
    // guards the template's rule that a line without a value is dropped whole.
    EXPECT_EQ(text.find("Datum místního šetření"), std::string::npos) << text;
    // A second tool reads the file's structure, apart from its text.
    EXPECT_NE(testutils::RunCommand("pdfinfo " + pdf).find("Pages:"), std::string::npos);

    const std::string rtfPath = dir + "/posudek.rtf";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LibreOffice opens it. Binary mode keeps the bytes as the report produced them.
    std::ofstream(rtfPath, std::ios::binary) << rtf;
    std::filesystem::create_directories(dir + "/lo");
    // The converter names its result after the input, so posudek.rtf becomes lo/posudek.txt, the
    // file read next. The output folder is created beforehand.
    ASSERT_TRUE(rtftest::Convert("txt:Text (encoded):UTF8", {rtfPath}, dir + "/lo"));
    std::ifstream in(dir + "/lo/posudek.txt", std::ios::binary);
    const std::string lo =
        Squeezed(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    // A short selection is enough here: accented letters, an amount with decimals and an amount
    // with the whole-number suffix, the places where another RTF reader would most likely differ.
    for (const char* expected : {"Žluťoučký kůň s.r.o.", "2 345 678,50 Kč", "Obvyklá cena 2 600 000,- Kč"})
        EXPECT_NE(lo.find(expected), std::string::npos) << expected << "\n" << lo;
}

// What the calculation sheet of a building under a decree reads: the object's name, the result's
// kind, volume and unit price, the input's price.
TVXDataClass* SheetClass() {
    // The names are the ones the sheet's template asks for, so a renamed row would leave its place
    // in the report empty. The null row closes the table.
    static DataItem rows[] = {
        {"Name", dtString, 0, 0, 0, 1, nullptr},      {"Nazev typ", dtString, 0, 0, 0, 1, nullptr},
        {"Celkem OP", dtDouble, 0, 0, 0, 1, nullptr}, {"Jed cena", dtDouble, 0, 0, 0, 1, nullptr},
        {"Cena", dtDouble, 0, 0, 0, 1, nullptr},      {nullptr, 0, 0, 0, 0, 0, nullptr}};
    static TVXDataClass dc("DC_T_SHEET", 0, rows);
    return &dc;
}

TEST(SampleProfile, CalculationSheetOfABuildingNamesItsPrice) {
    TVXReporter r;
    r.ProfileFileName = TRX_SAMPLE_PROFILE_DIR "/sysprof.dat";
    r.VariantFileName = TRX_SAMPLE_PROFILE_DIR "/sysvar.rtf";
    r.InitProfiles(true, false);
    r.IdAktualnihoProfilu = 1;
    // The variants name it in cp1250.
    const TVXString name = Utf8ToVX("BUZ Věcná hodnota KOM");
    ASSERT_NE(r.dejRtfVarianty(name.c_str()), nullptr);
    TVXDataClassObject sheet(SheetClass());
    sheet.SetString("Name", Utf8ToVX("Rodinný dům č. p. 125"));
    sheet.SetString("Nazev typ", Utf8ToVX("Rodinný dům"));
    sheet.SetDouble("Celkem OP", 780.0);
    sheet.SetDouble("Jed cena", 2130.0);
    sheet.SetDouble("Cena", 2381000.5);
    r.InsertDataObj(&sheet);
    std::unique_ptr<TMemoryStream> out = r.ProcessTemplates(name.c_str());
    ASSERT_NE(out, nullptr);
    const std::vector<uint8_t>& bytes = out->Bytes();
    TRichDocument doc;
    ASSERT_TRUE(LoadRichText(doc, std::string(bytes.begin(), bytes.end()), QStringLiteral("RTF")));
    // The expected strings use ordinary spaces, so no-break spaces, such as may separate groups of
    // thousands, are turned into them first. Line breaks are left to Squeezed.
    const std::string text = doc.Body()->toPlainText().replace(QChar::Nbsp, QLatin1Char(' ')).toStdString();
    for (const char* expected :
         {"Rodinný dům č. p. 125 Typ stavby: Rodinný dům", "Obestavěný prostor celkem 780,00 m3",
          "Základní cena 2 130,00 Kč/m3", "Cena Rodinný dům č. p. 125 2 381 000,50 Kč"})
        EXPECT_NE(Squeezed(text).find(expected), std::string::npos) << expected << "\n" << text;
}

// The decree report prints every text section of the decree methodology's report window that
// holds text, under its caption, and the expert's name from the user data's address record.
TEST(SampleProfile, DecreeReportPrintsEveryTextSection) {
    ASSERT_TRUE(rtftest::HaveTool("pdftotext"));
    TVXReporter r;
    r.ProfileFileName = TRX_SAMPLE_PROFILE_DIR "/sysprof.dat";
    r.VariantFileName = TRX_SAMPLE_PROFILE_DIR "/sysvar.rtf";
    r.InitProfiles(true, false);
    r.IdAktualnihoProfilu = 1;

    // The nested class has to exist before the user class, whose "Znalec" row takes its address.
    static DataItem personRows[] = {{"Titul pred", dtString, 0, 0, 0, 1, nullptr},
                                    {"Jmeno", dtString, 0, 0, 0, 1, nullptr},
                                    {"Prijmeni", dtString, 0, 0, 0, 1, nullptr},
                                    {"Titul za", dtString, 0, 0, 0, 1, nullptr},
                                    {nullptr, 0, 0, 0, 0, 0, nullptr}};
    static TVXDataClass person("DC_T_PERSON", 0, personRows);
    // "Vypracoval" is declared but left empty in this test, so the name found in the report can
    // come just from the parts of the nested record.
    static DataItem userRows[] = {{"Vypracoval", dtString, 0, 0, 0, 1, nullptr},
                                  {"Znalec", dtDataObject, DataItemSub(&person), 0, 0, 1, nullptr},
                                  {nullptr, 0, 0, 0, 0, 0, nullptr}};
    static TVXDataClass userClass("DC_T_USER", 0, userRows);
    TVXDataClassObject user(&userClass);
    // The nested record is created first; the dotted names below write into it.
    user.CreateDataObject("Znalec");
    user.SetString("Znalec.Titul pred", "Ing."_vx);
    user.SetString("Znalec.Jmeno", Utf8ToVX("Jiří"));
    user.SetString("Znalec.Prijmeni", Utf8ToVX("Šťastný"));
    user.SetString("Znalec.Titul za", "Ph.D."_vx);

    // A sentence in each section, as its editor stores it (Arial 9 pt).
    const struct {
        // The item is the name the text is stored under, the caption is what the report prints
        // above it. They differ for "Titulní strana", printed as "Úvod", and "Závěrečný text",
        // printed as "Závěr". The order of the rows is the print order checked below.
        const char* item;
        const char* caption;
        const char* sentence;
    } sections[] = {
        {"Titulní strana", "Úvod", "Posudek byl vypracován na žádost objednatele."},
        {"Znalecký úkol", "Znalecký úkol", "Stanovit obvyklou cenu rodinného domu."},
        {"Účel posudku", "Účel posudku", "Zjištění ceny pro účely převodu."},
        {"O ceně", "O ceně", "Cena je zjištěna podle vyhlášky."},
        {"Nález", "Nález", "Stavba je podsklepená, se sedlovou střechou."},
        {"Vlastnické údaje", "Vlastnické údaje", "Vlastníkem je Jana Nováková."},
        {"Dokumentace", "Dokumentace", "Výpis z katastru nemovitostí."},
        {"Celkový popis", "Celkový popis", "Dům stojí v klidné části obce."},
        {"Závěrečný text", "Závěr", "Obvyklá cena odpovídá místu a stavu."},
        {"Seznam příloh", "Seznam příloh", "Fotodokumentace, snímek mapy."},
    };
    TVXDataClassObject review(DC_REVIEW_DATA());
    review.SetString("Název"_vx.c_str(), Utf8ToVX("Rodinný dům čp. 12"));
    review.SetDouble("Cena odhadu", 2600000.0);
    // Builds a section's RTF from UTF-8 text by way of cp1250, matching the code page and font
    // charset in the header. The size is in half points, so fs18 is 9 pt. Backslashes and braces
    // are copied as they are, so a sentence must not contain them.
    const auto rtfOf = [](const char* utf8) {
        std::string rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}"
                          "\\pard\\plain\\f0\\fs18 ";
        // The byte has to be unsigned: with a signed char every accented letter would be negative,
        // pass the test below 128 and go out unescaped.
        for (unsigned char c : std::string(Utf8ToCp1250(utf8))) {
            if (c < 128) {
                rtf += static_cast<char>(c);
            } else {
                char hex[8];
                // Writes four characters and the closing zero, which fit the buffer. For example
                // "á" is E1 in cp1250 and becomes \'e1.
                std::snprintf(hex, sizeof hex, "\\'%02x", c);
                rtf += hex;
            }
        }
        return rtf + "\\par}";
    };
    for (const auto& s : sections)
        review.GetRichText(Utf8ToVX(s.item).c_str())->SetRtfText(rtfOf(s.sentence));
    r.Symbols.WholeSuffix = ",-";
    r.InsertDataObj(&user);
    r.InsertDataObj(&review);
    std::unique_ptr<TMemoryStream> out = r.ProcessTemplates("Vyhlaska");
    ASSERT_NE(out, nullptr);
    const std::string rtf(out->Bytes().begin(), out->Bytes().end());
    TRichDocument doc;
    ASSERT_TRUE(LoadRichText(doc, rtf, QStringLiteral("RTF")));
    const std::string pdf = testutils::SandboxDir() + "/vyhlaska.pdf";
    WriteRichPdf(doc, QString::fromStdString(pdf));
    const std::string text = Squeezed(testutils::RunCommand("pdftotext -layout -enc UTF-8 " + pdf + " -"));
    EXPECT_NE(text.find("Vypracoval: Ing. Jiří Šťastný, Ph.D."), std::string::npos) << text;
    size_t last = 0;
    for (const auto& s : sections) {
        // Caption and sentence are searched as one phrase, so a caption word that occurs elsewhere
        // in the report does not count as the section.
        const std::string shown = std::string(s.caption) + " " + s.sentence;
        const size_t at = text.find(shown);
        EXPECT_NE(at, std::string::npos) << shown << "\n" << text;
        // In the order of the report window's sections.
        if (at != std::string::npos) {
            // Each section must start after the one before it. A section that was not found leaves
            // the last position as it was, so one missing text does not make the following ones
            // fail as well.
            EXPECT_GT(at, last) << s.caption;
            last = at;
        }
    }
    // An empty section prints nothing, not even its caption.
    review.GetRichText("Seznam příloh"_vx.c_str())->SetRtfText("");
    // The first run emptied the data stack, so both records go in again, the user's included.
    r.InsertDataObj(&user);
    r.InsertDataObj(&review);
    out = r.ProcessTemplates("Vyhlaska");
    ASSERT_NE(out, nullptr);
    TRichDocument second;
    ASSERT_TRUE(
        LoadRichText(second, std::string(out->Bytes().begin(), out->Bytes().end()), QStringLiteral("RTF")));
    // The section's text was the one thing changed between the runs, so a caption still present
    // would have been printed for an empty section.
    EXPECT_FALSE(second.Body()->toPlainText().contains(QString::fromUtf8("Seznam příloh")));
}

// The decree report lists each used object by its section, in the valuation and in the
// recapitulation, before the total; an appraisal without objects prints no valuation.
TEST(SampleProfile, DecreeReportListsTheValuedObjects) {
    ASSERT_TRUE(rtftest::HaveTool("pdftotext"));
    TVXReporter r;
    r.ProfileFileName = TRX_SAMPLE_PROFILE_DIR "/sysprof.dat";
    r.VariantFileName = TRX_SAMPLE_PROFILE_DIR "/sysvar.rtf";
    r.InitProfiles(true, false);
    r.IdAktualnihoProfilu = 1;
    RegisterReportFunctions(&r);
    r.Symbols.WholeSuffix = ",-";
    // Carries the appraisal object itself in a pointer item, beside its data record, since the
    // list of valued objects belongs to the appraisal.
    static DataItem posudekRows[] = {{"Posudek", dtPointer, 0, 0, 0, 0, nullptr},
                                     {nullptr, 0, 0, 0, 0, 0, nullptr}};
    static TVXDataClass posudekClass("DC_T_POSUDEK", 0, posudekRows);

    // Runs the decree report for one appraisal and returns the PDF's text. Google Test's ASSERT
    // macros cannot be used in a function that returns a value, so failures come back as marker
    // strings; the callers' search for the total then fails and prints the marker.
    const auto report = [&](TVXReview& review) {
        TVXDataClassObject posudek(&posudekClass);
        posudek.SetPointer("Posudek", &review);
        review.ReviewData.SetDouble("Cena odhadu", 1484567.5);
        r.InsertDataObj(&posudek);
        r.InsertDataObj(&review.ReviewData);
        std::unique_ptr<TMemoryStream> out = r.ProcessTemplates("Vyhlaska");
        // Called before the checks that may return early, so the records of a run are released
        // after a failed one too.
        ReleaseReportRunRecords();
        if (!out) return std::string("<null>");
        TRichDocument doc;
        if (!LoadRichText(doc, std::string(out->Bytes().begin(), out->Bytes().end()), QStringLiteral("RTF")))
            return std::string("<unread>");
        // Both calls write the same file. That works because the text is extracted before the
        // lambda returns.
        const std::string pdf = testutils::SandboxDir() + "/objekty.pdf";
        WriteRichPdf(doc, QString::fromStdString(pdf));
        return Squeezed(testutils::RunCommand("pdftotext -layout -enc UTF-8 " + pdf + " -"));
    };

    std::unique_ptr<TVXReview> review = bankfixture::NewReview();
    // The two used objects add up to the total that the lambda stores: 1234567.0 + 250000.5 =
    // 1484567.5. The third, with its price of 99.0, is switched off and has no part in it.
    bankfixture::AddObject(*review, bankfixture::Catalogue().objekty, "Rodinný dům č. p. 12",
                           {{"Cena", 1234567.0}});
    bankfixture::AddObject(*review, bankfixture::Catalogue().pozemky, "Zahrada", {{"Cena", 250000.5}});
    bankfixture::AddObject(*review, bankfixture::Catalogue().pozemky, "Zbořená kůlna", {{"Cena", 99.0}})
        ->Data.SetBool("Is used", false);
    const std::string text = report(*review);
    const size_t valued = text.find("Ocenění Oddíl Objekty");
    const size_t house = text.find("Rekapitulace Oddíl Objekty Rodinný dům č. p. 12");
    // A search returns the first match and this one must lie after the recapitulation's start, so
    // the phrase must not already occur in the valuation part.
    const size_t garden = text.find("Oddíl Pozemky Zahrada");
    const size_t total = text.find("Cena celkem 1 484 567,50 Kč");
    EXPECT_NE(valued, std::string::npos) << text;
    EXPECT_NE(house, std::string::npos) << text;
    EXPECT_NE(garden, std::string::npos) << text;
    EXPECT_NE(total, std::string::npos) << text;
    // A missing phrase gives npos, the largest value, and a missing total would satisfy the last
    // comparison. The separate checks above catch that.
    EXPECT_TRUE(valued < house && house < garden && garden < total) << text;
    EXPECT_EQ(text.find("kůlna"), std::string::npos) << text;

    std::unique_ptr<TVXReview> empty = bankfixture::NewReview();
    const std::string none = report(*empty);
    // The total is set by the lambda for this appraisal as well, so finding it proves that the
    // report ran before the missing heading is taken as a result.
    EXPECT_NE(none.find("Cena celkem"), std::string::npos) << none;
    EXPECT_EQ(none.find("Ocenění"), std::string::npos) << none;
}

} // namespace
