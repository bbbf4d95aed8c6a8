// The whole report of each methodology of the sample profile, run as the report window runs it on
// an appraisal whose objects their kinds' own computations priced, and read back from its PDF.

#include "BankEditions.h"
#include "CalcInfo.h"
#include "DecreeMethodologies.h"
#include "DecreeTableFiles.h"
#include "EstimateData.h"
#include "KindSamples.h"
#include "MarketMethodologies.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Options.h"
#include "Part.h"
#include "PozemkyPM.h"
#include "ProtocolElements.h"
#include "ProtocolRecords.h"
#include "ReportJudging.h"
#include "ReportPlugins.h"
#include "Review.h"
#include "ReviewData.h"
#include "RtfStorage.h"
#include "SampleAppraisal.h"
#include "ServerLibrary.h"
#include "TemplateRecords.h"
#include "TestUtils.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXReporter.h"
#include "VXStream.h"
#include "VecnaThu.h"

#include "Budova.h"
#include "Pozemky.h"
#include "Rybnik.h"
#include "Structures.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>

namespace testutils {
// The platform variable has to be set before the application object is built, since Qt reads it
// during construction. The last argument 0 keeps a value already in the environment, so a run can
// still choose another platform.
void PrepareTestProgram(int& argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Made once and never deleted, so it lives until the process ends. QGuiApplication keeps the
    // reference to argc, which is why argc is taken by reference and must outlive this call.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}
} // namespace testutils

namespace {

using testutils::Figure;
using testutils::ReportFaults;
using testutils::Squeezed;

// An amount as the report prints it with the program's symbols: a decimal comma, a blank between
// thousands, ",-" for whole crowns.
std::string Money(double value) {
    // Only a zero fraction is swapped: 2600000 gives "2 600 000,00" and then "2 600 000,-", while
    // 1234.5 stays "1 234,50". The suffix has to agree with Symbols.WholeSuffix, which SetUp gives
    // the reporter.
    std::string out = Figure(value, 2);
    if (out.compare(out.size() - 3, 3, ",00") == 0) out.replace(out.size() - 3, 3, ",-");
    return out;
}

// What follows the caption on the last line that starts with it, blanks made single.
std::string After(const std::string& text, const std::string& caption) {
    // The marker tells a caption that was not found from one with nothing after it, which gives an
    // empty string.
    std::string found = "<none>";
    for (const std::string& raw : testutils::Lines(text)) {
        const std::string line = Squeezed(raw);
        const size_t at = line.find_first_not_of(' ');
        // The caption must open the line once leading blanks are skipped, but it is only a prefix:
        // "Obvyklá cena" would also match a line starting "Obvyklá cena pozemku". Callers
        // therefore choose captions that single out their line.
        if (at != std::string::npos && line.compare(at, caption.size(), caption) == 0) {
            // There is no break, so a later matching line replaces an earlier one; a total
            // repeated in a closing summary is read from there.
            found = line.substr(at + caption.size());
            while (!found.empty() && found.front() == ' ')
                found.erase(0, 1);
            while (!found.empty() && found.back() == ' ')
                found.pop_back();
        }
    }
    return found;
}

// The report of the appraisal through the records the report window hands over, as PDF text
// (layout kept); the PDF stays at pdf.
std::string Report(TVXReporter& r, TVXReview& review, const char* name, const std::string& pdf) {
    // The constructor gets no row count, so the row with the null name closes the table. Table and
    // class are static and serve all calls.
    static DataItem posudekRows[] = {{"Posudek", dtPointer, 0, 0, 0, 0, nullptr},
                                     {nullptr, 0, 0, 0, 0, 0, nullptr}};
    static TVXDataClass posudekClass("DC_T_POSUDEK", 0, posudekRows);
    // The summary is owned here and may be null, in which case the run goes without it. It has to
    // stay alive until the templates are processed.
    std::unique_ptr<TVXDataClassObject> summary(review.GetSummaryData());
    TVXDataClassObject posudek(&posudekClass);
    posudek.SetPointer("Posudek", &review);
    // The reporter gets plain pointers, among them ones to locals of this function, so they must
    // be withdrawn before it returns.
    r.InsertDataObj(GetOptions(OPT_TREE));
    r.InsertDataObj(GetActiveUserOptions(&review.ReviewData));
    r.InsertDataObj(&posudek);
    r.InsertDataObj(&review.ReviewData);
    r.InsertDataObj(&review.StaticData);
    if (summary) r.InsertDataObj(summary.get());
    std::unique_ptr<TMemoryStream> out = r.ProcessTemplates(name);
    // Done before the result is looked at, so that a failed run also leaves no pointer to posudek
    // or summary behind in the reporter, which belongs to the caller.
    r.GetDataStack().ClearDataStack();
    ReleaseReportRunRecords();
    // A missing result becomes readable text, so the caller's expectations fail and show the
    // reason instead of crashing here.
    if (!out) return "<null>";
    // The string is built from the byte range and not from a C string, so a zero byte would not
    // cut the document short.
    return testutils::RtfPdfText(std::string(out->Bytes().begin(), out->Bytes().end()), pdf);
}

} // namespace

namespace {

// Gives null for a missing list or an index past the end. A caller that uses the result at once
// relies on the row being there.
TVXDataObject* At(TVXList* list, uint32_t i) {
    return list && i < list->Count() ? static_cast<TVXDataObject*>(list->GetItem(i)) : nullptr;
}

// Registrations are made once for the whole suite, while the reporter, its profile and the output
// directory are set up anew for each test. The option records are reached through GetOptions
// rather than held by the fixture, and are freed when the suite ends.
class WholeReports : public ::testing::Test {
protected:
    // Runs before the first test, so the kinds and data classes are registered before an appraisal
    // is built. The decree methodology is fetched last, only for the effect of the call; its
    // result is dropped.
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterDecreeValuationKinds();
        RegisterPozemky();
        RegisterRybnik();
        RegisterStructureKinds();
        RegisterTemplateDataClasses();
        RegisterVecnaThuVariants();
        RegisterPozemkyPM();
        InstallBankEditions();
        (void)GetMethodologyVyhlaska003();
    }
    static void TearDownTestSuite() { FreeOptions(); }
    void SetUp() override {
        r_.ProfileFileName = TRX_SAMPLE_PROFILE_DIR "/sysprof.dat";
        r_.VariantFileName = TRX_SAMPLE_PROFILE_DIR "/sysvar.rtf";
        r_.InitProfiles(true, false);
        r_.IdAktualnihoProfilu = 1;
        RegisterReportFunctions(&r_);
        // Whole amounts have to end as Money() writes them, otherwise the comparisons of totals
        // fail.
        r_.Symbols.WholeSuffix = ",-";
        dir_ = testutils::SandboxDir();
        // The names set on this user's expert are what the reports join into "Ing. Jiří Šťastný"
        // on their author line.
        TVXDataObject* user = GetOptions(OPT_USER);
        user->SetString("Město v 6 pádě"_vx.c_str(), "V Benešově"_vx);
        TVXDataObject* expert = user->GetDataObject("Znalec");
        expert->SetString("Titul pred", "Ing."_vx);
        expert->SetString("Jmeno", "Jiří"_vx);
        expert->SetString("Prijmeni", "Šťastný"_vx);
    }
    TVXReporter r_;
    std::string dir_;
};

// Changes the sample appraisal where the report needs known values, prices its objects, and then
// compares the printed totals and texts with what was put in.
TEST_F(WholeReports, DecreeReport) {
    std::unique_ptr<TVXReview> review(MakeSampleAppraisal());
    ASSERT_NE(review, nullptr);
    TVXDataObject& data = review->ReviewData;
    data.SetByte("Počet vyhotovení"_vx.c_str(), 3);
    data.SetString("Datum započtení"_vx.c_str(), "10.6.2009"_vx);
    // Only the name is replaced. The address and the 1/1 share expected beside it in the report
    // come from the sample's own owner row.
    TVXDataObject* owner = At(data.GetList("Vlastnici"), 0);
    owner->SetString("Jmeno", "Jana"_vx);
    owner->SetString("Prijmeni", "Nováková"_vx);
    // The sample's share table of family houses holds no rows; the test supplies one, as an
    // installation supplies the decree's annex.
    std::string shares = "TABLE\tshares\tDomekPodily_8\tcomplete\t26\n";
    // Each row gets 26 cells, the number that ends the header line: one of 50 and twenty-five of
    // 38, which add up to 1000.
    for (int r = 0; r < 4; ++r) {
        shares += "50";
        for (int i = 1; i < 26; ++i)
            shares += "\t38";
        shares += "\n";
    }
    testutils::WriteBytes(dir_ + "/DomekPodily_8.tsv", shares + "END\n");
    // The tables have to be in place before the house is calculated below. An empty result is
    // taken as success; anything else stops the test.
    ASSERT_TRUE(LoadDecreeTableFiles({Utf8ToVX(dir_.c_str())}).empty());
    // Loaded tables stay in force beyond this test, so the guard puts the built-in ones back on
    // leaving, also when a later assertion or exception ends the test early.
    struct Restore {
        ~Restore() { RestoreBuiltInDecreeTables(); }
    } restore;
    // The house of the sample has its floors; its volume is the valuer's.
    auto* house = static_cast<TVXObject*>(review->GetObjects()->GetItem(0));
    // A reference to the method's own input, so the changes below reach the calculation directly.
    TVXDataObject& in = house->GetMethod(0)->Input;
    // The row is made from the list's own class, so it has the items the list expects. It is
    // handed to the list and not deleted here; the equipment row below works the same way.
    auto* volume = new TVXDataClassObject(in.GetListClass("OP"));
    // Entered as an expression, so the report has to evaluate it: 10.2 * 11.4 * 8.1 = 941.868,
    // printed as "941,87 m3".
    volume->SetExpression("OP", TVXExpression("10.2*11.4*8.1"));
    in.GetList("OP")->Insert(volume);
    // Emptied first, so that the one row inserted below, with its Podil of 100, makes up the whole
    // equipment.
    in.GetList("Vybaveni")->Clear(true);
    auto* equipment = new TVXDataClassObject(in.GetListClass("Vybaveni"));
    equipment->SetDouble("ZP", 100);
    equipment->SetBool("S2", true);
    equipment->SetByte("Konstrukce", 0);
    equipment->SetByte("Podil", 100);
    equipment->SetDouble("Rozestavenost", 100.0);
    in.GetList("Vybaveni")->Insert(equipment);
    // The years have to agree with each other: an age of 20 and a further 80 make the total life
    // of 100.
    in.SetByte("Opotrebeni.Opotrebeni typ", 0);
    in.SetWord("Opotrebeni.Stari", 20);
    in.SetWord("Opotrebeni.Dalsi zivotnost", 80);
    in.SetWord("Opotrebeni.Celkova zivotnost", 100);
    // The expected total comes from the calculations themselves, so the check ties the report to
    // them. They must run before the report, and each object gets a fresh CalcInfo so that nothing
    // carries over from the one before.
    double sum = 0;
    for (uint32_t i = 0; i < review->GetObjects()->Count(); ++i) {
        auto* o = static_cast<TVXObject*>(review->GetObjects()->GetItem(i));
        CalcInfo info;
        sum += o->GetMethod(0)->Calculate(&info);
    }
    const std::string pdf = dir_ + "/vyhlaska.pdf";
    const std::string text = Report(r_, *review, "Vyhlaska", pdf);
    EXPECT_EQ(ReportFaults(text), "") << text;
    // The same sum is expected under two captions, so the closing total and the objects' total
    // cannot drift apart.
    EXPECT_EQ(After(text, "Cena celkem"), Money(sum) + " Kč") << text;
    EXPECT_EQ(After(text, "Součet cen všech objektů"), Money(sum) + " Kč") << text;
    // The texts are sought with blanks made single, because the PDF text keeps its layout. The
    // amount in words also pins the total, which otherwise follows the calculation: it spells 2
    // 747 693 crowns.
    for (const char* shown :
         {"ZNALECKÝ POSUDEK", "o ceně nemovitosti", "Vypracoval: Ing. Jiří Šťastný", "Počet vyhotovení: 3",
          "Adresa: Tyršova 1254, 25601 Benešov", "Katastrální území: Benešov u Prahy",
          "Jana Nováková, Tyršova 812, 25601 Benešov 1/1", "Rodinný dům č. p. 1254 Typ stavby: typ C",
          "Obestavěný prostor celkem 941,87 m3", "Pozemky u domu č. p. 1254 Pozemky oceněné podle § 28",
          "Rekapitulace", "slovy: Dvamilionysedmsetčtyřicetsedmtisícšestsetdevadesáttři korun českých"})
        EXPECT_NE(Squeezed(text).find(shown), std::string::npos) << shown << "\n" << text;
}

// An object of the section given by its grid key, valued by the section's first method.
TVXObject* AddObject(TVXReview& review, const char* grid, const char* name) {
    // The review and the section are set before the object is returned, since callers go straight
    // to GetMethod(0). The grid key must name a section of the review's methodology. The object
    // goes into the review's list; the returned pointer is for filling it in and is not to be
    // deleted.
    auto* o = new TVXObject;
    o->Review = &review;
    o->Data.SetString("Name", Utf8ToVX(name));
    o->Data.SetBool("Is used", true);
    o->SetSection(review.Methodology->FindSection(grid));
    review.GetObjects()->Insert(o);
    return o;
}

using testutils::Row;

// Prices a pond and an easement under the general methodology and checks that both appear in one
// report with a common total.
TEST_F(WholeReports, GeneralMethodologyReport) {
    auto review = std::make_unique<TVXReview>(GetMethodologyObecna());
    TVXDataObject& data = review->ReviewData;
    data.SetString("Název"_vx.c_str(), "Rybník Dolní a služebnost"_vx);
    data.SetString("Číslo odhadu"_vx.c_str(), "7/2026"_vx);
    data.SetString("Datum vyhotovení"_vx.c_str(), "17.12.2026"_vx);
    // These four items are expected back as a single line, "Adresa: Hrázní 3, 256 01 Benešov".
    data.SetString("Nemovitost.Ulice", "Hrázní"_vx);
    data.SetString("Nemovitost.CP", "3"_vx);
    data.SetString("Nemovitost.PSC", "256 01"_vx);
    data.SetString("Nemovitost.Mesto", "Benešov"_vx);
    // (the pond's land at the appraisal's price of building land)
    TVXObject* pond = AddObject(*review, "SG_RYBNIKY", "Rybník Dolní");
    testutils::FillPond(*review, pond->GetMethod(0)->Input);
    // Set after the general fill, so that the fill cannot overwrite it.
    pond->GetMethod(0)->Input.SetDouble("Zasobeni vodou", 30000);
    TVXObject* easement = AddObject(*review, "SG_BREMENA", "Služebnost cesty");
    testutils::FillEasement(easement->GetMethod(0)->Input);
    double sum = 0;
    for (TVXObject* o : {pond, easement}) {
        CalcInfo info;
        sum += o->GetMethod(0)->Calculate(&info);
    }
    const std::string pdf = dir_ + "/obecna.pdf";
    // The template name is taken from the methodology, so this also checks that the methodology
    // points to a template that can be run.
    const std::string text = Report(r_, *review, review->Methodology->ReportTemplate, pdf);
    EXPECT_EQ(ReportFaults(text), "") << text;
    EXPECT_EQ(After(text, "Cena celkem"), Money(sum) + " Kč") << text;
    for (const char* shown :
         {"ZNALECKÝ POSUDEK", "o obvyklé ceně nemovitosti", "Adresa: Hrázní 3, 256 01 Benešov",
          "Ocenění rybníků a vodních nádrží Rybník Dolní", "Cena Rybník Dolní",
          "Ocenění věcných břemen Služebnost cesty", "Cena břemene Služebnost cesty"})
        EXPECT_NE(Squeezed(text).find(shown), std::string::npos) << shown << "\n" << text;
}

// The plots of a bank appraisal, priced by comparison.
void AddComparedLand(TVXReview& review) {
    // The section is looked up in the review's methodology, so a methodology used with this helper
    // must have SG_POZEMKY.
    TVXObject* land = AddObject(review, "SG_POZEMKY", "Pozemek u domu");
    TVXDataObject& in = land->GetMethod(0)->Input;
    TVXDataObject* plot = Row(in, "Pozemky");
    plot->SetString("Název"_vx.c_str(), "zahrada"_vx);
    plot->SetString("Parcelní číslo.PC"_vx.c_str(), "125/3"_vx);
    // Area and unit price give the plot's price in the report: 1234.5 * 1500 = 1 851 750,00.
    plot->SetDouble("Rozloha", 1234.5);
    plot->SetDouble("Jednotková cena"_vx.c_str(), 1500.0);
    // The two sales lie evenly around the plot's unit price: the mean of 1480 and 1520 is 1500.
    for (double price : {1480.0, 1520.0}) {
        TVXDataObject* sale = Row(in, "Porov_pozemky");
        sale->SetString("Nazev", "prodej v obci"_vx);
        // Price, area and unit price have to agree: 1480 * 1000 over 1000 m2 is 1480 again. The
        // adjusted unit price is set to the same figure, so no adjustment enters the comparison.
        sale->SetDouble("Realiz_cena", price * 1000);
        sale->SetDouble("Vymera", 1000);
        sale->SetDouble("Realiz_jedn_cena", price);
        sale->SetDouble("Uprav_jedn_cena", price);
    }
}

// Common ground of the savings bank, chamber and protocol tests. It adds the land object but does
// not price it; a test that needs the total runs Calculate itself.
void FillBankAppraisal(TVXReview& review) {
    TVXDataObject& data = review.ReviewData;
    data.SetString("Název"_vx.c_str(), "Rodinný dům Příčná 12"_vx);
    data.SetString("Číslo odhadu"_vx.c_str(), "2026/17"_vx);
    data.SetString("Datum vyhotovení"_vx.c_str(), "17.12.2026"_vx);
    data.SetString("Datum zaměření"_vx.c_str(), "10.12.2026"_vx);
    data.SetWord("Typ nemovitosti", 5);
    data.SetString("Objednatel.Nazev", "Žluťoučký kůň s.r.o."_vx);
    data.SetString("Objednatel.Mesto", "Pardubice"_vx);
    // Only the first entry spells out std::pair, and the others take their type from it. The
    // values are plain UTF-8 and are converted when stored.
    for (const auto& [item, value] : {std::pair{"Nemovitost.Ulice", "Příčná"},
                                      {"Nemovitost.CP", "12"},
                                      {"Nemovitost.PSC", "530 02"},
                                      {"Nemovitost.Mesto", "Pardubice"}})
        data.SetString(item, Utf8ToVX(value));
    AddComparedLand(review);
}

// Checks the priced land together with the units overview, which is filled by hand and is no
// object of the appraisal.
TEST_F(WholeReports, SavingsBankReport) {
    auto review = std::make_unique<TVXReview>(GetMethodologyMarvelna());
    FillBankAppraisal(*review);
    // A flat of the units overview with its usual price.
    TVXDataObject& data = review->ReviewData;
    // One name finds both the row class and the list, so the new row fits the list it goes into.
    const TVXString flats = "Přehled jednotek.Byty"_vx;
    auto* flat = new TVXDataClassObject(data.GetListClass(flats.c_str()));
    flat->SetString("Cislo", "12/3"_vx);
    flat->SetDouble("Upravena plocha", 64.5);
    // The flat's price shows in the overview only. It is not added to sum, and "Cena celkem" is
    // expected without it.
    flat->SetDouble("OCS", 2600000);
    data.GetList(flats.c_str())->Insert(flat);
    double sum = 0;
    for (uint32_t i = 0; i < review->GetObjects()->Count(); ++i) {
        CalcInfo info;
        sum += static_cast<TVXObject*>(review->GetObjects()->GetItem(i))->GetMethod(0)->Calculate(&info);
    }
    const std::string pdf = dir_ + "/buz.pdf";
    const std::string text = Report(r_, *review, review->Methodology->ReportTemplate, pdf);
    EXPECT_EQ(ReportFaults(text), "") << text;
    EXPECT_EQ(After(text, "Cena celkem"), Money(sum) + " Kč") << text;
    // Two ways of printing amounts meet here: the plot row keeps two decimals, "1 851 750,00",
    // while the flat's price uses the whole-crown suffix, "2 600 000,-".
    for (const char* shown :
         {"ODHAD OBVYKLÉ CENY NEMOVITOSTI", "Objednatel: Žluťoučký kůň s.r.o.",
          "Zpracovatel: Ing. Jiří Šťastný", "Adresa: Příčná 12, 530 02 Pardubice",
          "Ocenění pozemků Pozemek u domu", "125/3 zahrada 1 234,50 m2 1 500,00 1 851 750,00", "Rekapitulace",
          "Přehled jednotek", "12/3 64,50 m2 2 600 000,- Kč", "Byty celkem 64,50 m2", "Obvyklá cena"})
        EXPECT_NE(Squeezed(text).find(shown), std::string::npos) << shown << "\n" << text;
}

TEST_F(WholeReports, ChamberReport) {
    auto review = std::make_unique<TVXReview>(GetMethodologyZmor());
    FillBankAppraisal(*review);
    TVXDataObject& data = review->ReviewData;
    // Calculated first because the sum is not only compared: it is also entered below as the value
    // of the recapitulation row and as the usual price.
    double sum = 0;
    for (uint32_t i = 0; i < review->GetObjects()->Count(); ++i) {
        CalcInfo info;
        sum += static_cast<TVXObject*>(review->GetObjects()->GetItem(i))->GetMethod(0)->Calculate(&info);
    }
    auto* part = new TVXDataClassObject(DC_REKAPITULACE_ITEM());
    part->SetString("Název části"_vx.c_str(), "Pozemek"_vx);
    part->SetDouble("Věcná hodnota"_vx.c_str(), sum);
    data.GetList("Rekapitulace.SS")->Insert(part);
    data.SetDouble("Obvykla cena SS", sum);
    const std::string pdf = dir_ + "/zmor.pdf";
    const std::string text = Report(r_, *review, review->Methodology->ReportTemplate, pdf);
    EXPECT_EQ(ReportFaults(text), "") << text;
    // The blank that ends the caption matters: a line with nothing after these words, such as a
    // heading, does not match and cannot replace the amount found.
    EXPECT_EQ(After(text, "Obvyklá cena "), Money(sum) + " Kč") << text;
    for (const char* shown :
         {"ZNALECKÝ POSUDEK", "o obvyklé ceně nemovitosti", "Zpracovatel: Ing. Jiří Šťastný",
          "Adresa: Příčná 12, 530 02 Pardubice", "Pozemek u domu", "Obvyklá cena"})
        EXPECT_NE(Squeezed(text).find(shown), std::string::npos) << shown << "\n" << text;
}

// An amount as a field with two decimals prints it: a decimal comma, a blank between thousands.
std::string Amount2(double value) {
    // Unlike Money(), zero decimals stay: 2911000 gives "2 911 000,00".
    return Figure(value, 2);
}

// The construction-progress protocol as its commands generate it: the appraisal's record, the print
// options, the protocol and a fresh estimate result, through the template of its report type.
std::string ProtocolText(TVXReporter& r, TVXReview& review, TVXDataObject& protocol, const std::string& pdf) {
    // The estimate result comes back through the reference and is owned here from then on, so it
    // is released on each way out. The protocol's "Typ zprávy" must be set before the call,
    // because it picks the template.
    TVXDataClassObject* made = nullptr;
    PrepareEstimateResult(&review, made);
    std::unique_ptr<TVXDataClassObject> result(made);
    r.InsertDataObj(&review.ReviewData);
    r.InsertDataObj(GetOptions(OPT_PRINT));
    r.InsertDataObj(&protocol);
    r.InsertDataObj(result.get());
    std::unique_ptr<TMemoryStream> out =
        r.ProcessTemplates(ProtocolTemplateName(protocol.GetByte("Typ zprávy"_vx.c_str())));
    // Cleared before result is destroyed and before the caller's protocol goes out of scope. The
    // test runs four protocols through one reporter, so leftovers would reach the next run.
    r.GetDataStack().ClearDataStack();
    if (!out) return "<null>";
    return testutils::RtfPdfText(std::string(out->Bytes().begin(), out->Bytes().end()), pdf);
}

// Runs the four report types on one appraisal with nearly the same data and checks which passages
// each type prints and which it leaves out.
TEST_F(WholeReports, ConstructionProgressProtocols) {
    auto review = std::make_unique<TVXReview>(GetMethodologyMarvelna());
    FillBankAppraisal(*review);
    TVXDataObject& data = review->ReviewData;
    data.SetString("Objednatel.Spolecnost", "Žluťoučký kůň s.r.o."_vx);
    struct Case {
        uint8_t type;
        bool monitoring;
        bool buildings;
    };
    // The two flags say what a type is expected to print: type 0 neither part, 1 the monitoring
    // passages, 2 the list of buildings, 3 both.
    for (const Case& c :
         {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{3, true, true}}) {
        // The cast makes a failure show the type as a number; a uint8_t would be printed as a
        // character.
        SCOPED_TRACE(static_cast<int>(c.type));
        // A new protocol for each case, so the rows and flags of one type cannot leak into the
        // next.
        TVXDataClassObject protocol(DC_COJ_PROTOKOLY_ITEM());
        const auto set = [&](const char* item, double value) {
            protocol.SetDouble(Utf8ToVX(item).c_str(), value);
        };
        const auto text = [&](const char* item, const char* value) {
            protocol.SetString(Utf8ToVX(item).c_str(), Utf8ToVX(value));
        };
        protocol.SetByte("Typ zprávy"_vx.c_str(), c.type);
        text("Číslo protokolu", "4");
        text("Datum vyhotovení P", "18.12.2026");
        text("Číslo smlouvy", "SM-88");
        protocol.SetByte("Stavba zapsána v KN"_vx.c_str(), 2);
        set("Náklady", 4850000.5);
        set("Prostavěno", 2911000);
        set("Obvyklá cena stavby B", 3200000);
        set("Obvyklá cena pozemku", 900000);
        set("Obvyklá cena pozemku B", 950000);
        set("Rozestavěnost", 62.5);
        set("Obvyklá cena stavby", 2000000);
        set("Obvyklá cena", 2900000);
        protocol.SetByte("Rozestavěnost typ"_vx.c_str(), 1);
        // This text and the 40 below come back in one sentence: "Bourací práce: odstranění
        // přístřešku, provedeno 40,00 %".
        text("Bourani popis", "odstranění přístřešku");
        set("Bourani dokonceno", 40);
        // The first element split in two rows: half of it done.
        TVXList* rows = protocol.GetList("Konstrukce");
        // The test adds no rows here, so a new protocol has to bring its own. Two are needed
        // because the second is used below without a null check.
        ASSERT_GE(rows->Count(), 2u);
        // (the first row is the demolition works')
        TVXDataObject* first = At(rows, 1);
        first->SetString("Popis", "zdivo z tvárnic"_vx);
        // Podil100 is a byte and is expected without decimals, "50 %", while the adjusted share
        // and the completion print as "50,00 %".
        first->SetByte("Podil100", 50);
        first->SetDouble("UP", 50);
        first->SetDouble("Rozestavěnost"_vx.c_str(), 50);
        if (c.buildings) {
            // The completion figure is used twice, for the building and for its single roof
            // element, so the two roof rows differ only in their last column.
            for (const auto& [name, area, unit, done] : {std::tuple{"Rodinný dům A", 142.5, 18500.0, 70.0},
                                                         std::tuple{"Garáž", 24.0, 9000.0, 30.0}}) {
                TVXDataObject* b = Row(protocol, "Stavby");
                b->SetString("Nazev", Utf8ToVX(name));
                b->SetDouble("OP", area);
                b->SetDouble("JC", unit);
                b->SetDouble("Rozestavěnost"_vx.c_str(), done);
                // A building taken over from the appraisal holds its own element rows only.
                b->GetList("Konstrukce")->Clear(true);
                TVXDataObject* e = Row(*b, "Konstrukce");
                e->SetString("Název"_vx.c_str(), "Střecha"_vx);
                e->SetDouble("Podíl"_vx.c_str(), 12.5);
                e->SetDouble("UP", 12.5);
                e->SetByte("Podil100", 100);
                e->SetDouble("Rozestavěnost"_vx.c_str(), done);
            }
        }
        // The header declares code page 1250, but the text is put in unconverted from UTF-8
        // source. That is why the passages passed in are written without accents.
        const auto rich = [&](const char* item, const char* value) {
            protocol.GetRichText(item)->SetRtfText(
                "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\pard " + std::string(value) + "\\par}");
        };
        // The passages are filled in for all four types, so one that is absent from a report was
        // left out by the template and not for lack of data.
        rich("Zhodnoceni", "Stavba pokracuje podle harmonogramu.");
        rich("Vady", "Chybi zabradli schodiste.");
        rich("Smlouva", "Smlouva o dilo je uzavrena.");
        // The contract for work prints only when it was checked.
        protocol.SetByte("Kontrola smlouvy"_vx.c_str(), c.type == 1 ? 1 : 0);
        // The type is part of the file name, so the four PDFs do not overwrite each other.
        const std::string pdf = dir_ + "/protokol" + std::to_string(c.type) + ".pdf";
        const std::string out = ProtocolText(r_, *review, protocol, pdf);
        // Searches for passages use this copy; the captioned amounts are read from out, which
        // After() squeezes line by line.
        const std::string flat = Squeezed(out);
        EXPECT_EQ(ReportFaults(out), "") << out;
        for (const std::string& shown :
             {std::string("Protokol o dohlídce č. 4"), std::string("Odhad č. 2026/17"),
              std::string("Objednatel: Žluťoučký kůň s.r.o."), std::string("Zpracovatel: Ing. Jiří Šťastný"),
              std::string("Datum vyhotovení: 18.12.2026"), std::string("Adresa: Příčná 12, 530 02 Pardubice"),
              std::string("Stavba pokracuje podle harmonogramu."), std::string("Ing. Jiří Šťastný"),
              "Rozestavěnost: " + Amount2(62.5) + " % (odhadem)"})
            EXPECT_NE(flat.find(shown), std::string::npos) << shown << "\n" << out;
        EXPECT_EQ(After(out, "Rozpočtové náklady celkem:"), Amount2(4850000.5) + " Kč") << out;
        EXPECT_EQ(After(out, "Prostavěno:"), Amount2(2911000) + " Kč") << out;
        // Two amounts share the line: first the price without the B, 2 000 000, then the one with
        // it, 3 200 000. The land line below follows the same order.
        EXPECT_EQ(After(out, "Obvyklá cena hlavní stavby"),
                  Amount2(2000000) + " Kč " + Amount2(3200000) + " Kč")
            << out;
        EXPECT_EQ(After(out, "Obvyklá cena pozemku"), Amount2(900000) + " Kč " + Amount2(950000) + " Kč")
            << out;
        EXPECT_EQ(After(out, "Aktuální obvyklá cena nemovitosti"), Amount2(2900000) + " Kč") << out;
        // Element rows: share, the row's part of the element, adjusted share, completion.
        const std::string firstName = VXToUtf8(first->GetString("Název"_vx.c_str()));
        // False for type 2 alone. Type 3 lists buildings too, but is still expected to print the
        // protocol's own element rows.
        const bool ownRows = !c.buildings || c.monitoring;
        if (ownRows) {
            // The share is read back from the row because the test never set it; the other three
            // figures are the 50s entered above.
            EXPECT_EQ(After(out, firstName), Amount2(first->GetDouble("Podíl"_vx.c_str())) + " % 50 % " +
                                                 Amount2(50) + " % " + Amount2(50) + " %")
                << out;
            EXPECT_NE(flat.find("zdivo z tvárnic"), std::string::npos) << out;
            EXPECT_NE(flat.find("Bourací práce: odstranění přístřešku, provedeno 40,00 %"), std::string::npos)
                << out;
        } else {
            EXPECT_EQ(flat.find(firstName), std::string::npos) << "the buildings replace the rows\n" << out;
        }
        if (c.buildings) {
            // (the raised 2 of m2 may land on a line of its own)
            const auto unraised = [](std::string line) {
                // Erasing the 2 leaves the m, so "142,50 m2 18 500,00 Kč/m2" becomes "142,50 m 18
                // 500,00 Kč/m". A line whose 2 was already moved elsewhere gives the same text,
                // and both compare equal.
                for (size_t at; (at = line.find("m2")) != std::string::npos;)
                    line.erase(at + 1, 1);
                return line;
            };
            for (const auto& [name, figures] : {std::pair{"Rodinný dům A", "142,50 m 18 500,00 Kč/m 70,00 %"},
                                                {"Garáž", "24,00 m 9 000,00 Kč/m 30,00 %"}})
                EXPECT_EQ(unraised(After(out, name)), figures) << out;
            // This is the garage's roof, with the garage's completion of 30; the row of the house
            // would end in 70,00 %.
            EXPECT_NE(flat.find("Střecha 12,50 % 100 % 12,50 % 30,00 %"), std::string::npos) << out;
        } else {
            EXPECT_EQ(flat.find("Seznam staveb"), std::string::npos) << out;
        }
        // Comparing "found" with the flag checks both directions at once: types 1 and 3 must have
        // the passage, types 0 and 2 must not.
        EXPECT_EQ(flat.find("Stavební monitoring") != std::string::npos, c.monitoring) << out;
        EXPECT_EQ(flat.find("Chybi zabradli schodiste.") != std::string::npos, c.monitoring) << out;
        EXPECT_EQ(flat.find("Smlouva o stavebním monitoringu: č. SM-88") != std::string::npos, c.monitoring)
            << out;
        // Narrower than the monitoring checks: type 3 is monitoring as well, but its "Kontrola
        // smlouvy" is 0, so the passage must be missing there.
        EXPECT_EQ(flat.find("Smlouva o dilo je uzavrena.") != std::string::npos, c.type == 1) << out;
    }
}

} // namespace
