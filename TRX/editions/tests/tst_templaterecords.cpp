// The template records: the output template's name, the title page with its legal basis, the
// recapitulation by price kind, the farm-land row and the location with its base land price, run
// through a real report generator with the program's functions.

#include "ReportFixture.h"

#include "BankEditions.h"
#include "CalcInfo.h"
#include "ILexikon.h"
#include "LexikonWriter.h"
#include "Options.h"
#include "ReviewVyhlaska.h"
#include "TemplateRecords.h"
#include "VXDataClass.h"

#include <cmath>
#include <filesystem>

using namespace bankfixture;

namespace {

// The figures of a computation come from the input, so that each price kind has its own value.
double KindsFromInput(TVXMethod* m, CalcInfo* info, TVXDataClassObject* result) {
    // The six prices go into CalcInfo from six separate input items. The recapitulation test gives
    // those items the numbers 10 to 60, so a price taken from the wrong field shows up as another
    // number.
    result->Assign(&m->Input);
    info->PriceBeforeWear = m->Input.GetDouble("OC");
    info->PriceNoKp = m->Input.GetDouble("OCB");
    info->PriceNoWear = m->Input.GetDouble("VHO");
    info->PriceNoWearNoKp = m->Input.GetDouble("RCO");
    info->FinalPrice = m->Input.GetDouble("Cena");
    info->FinalPriceNoKp = m->Input.GetDouble("VHOB");
    return info->FinalPrice;
}

// The "Ing" section belongs to no review until OutputTemplateOfEachObject appends it to the
// catalogue's, and it stays there only for that test's template run.
struct TSections {
    TVXMSection* rekap = MakeSection("Rekap", "SG_OBJEKTY", {{"Tst rekap", 900, &KindsFromInput}});
    TVXMSection* ing = MakeSection("Ing", "SG_OBJEKTY", {{"Tst ing", 2, &CopyInput}});
    TVXMSection* lesy =
        MakeSection("Lesy", "SG_LESY", {{"Tst les 1", 900, &CopyInput}, {"Tst les 2", 900, &CopyInput}});
    TVXMSection* vinice = MakeSection("Vinice", "SG_VINICE", {{"Tst vinice", 900, &CopyInput}});
};
// The sections are made at the first call, which comes from SetUpTestSuite, and not during static
// initialisation. Later calls return the same object, so the tests share these sections.
TSections& Sections() {
    static TSections s;
    return s;
}

// Municipalities of the location cases: code, population, price code of building land, cadastral
// area.
struct TPlace {
    uint32_t obec, obyvatel;
    int8_t kodCeny;
    uint32_t ku;
};
// 790004 and 790005 have the same population and price code and differ in the municipality code,
// yet the location test expects a price for the first and 0 for the second, so the municipality
// itself counts. In the same way 790006 and 790008 share price code 11 but end with the letters
// "b" and "d".
const TPlace kPlaces[] = {{590003, 12000, 31, 790004}, {575500, 12000, 31, 790005},
                          {590006, 5000, 11, 790006},  {590007, 400, 0, 790007},
                          {599051, 12000, 11, 790008}, {590008, 3000, 2, 790009}};

// Registers a copy of the lexicon server with the places above; appraisals create their lexicon
// from it.
void RegisterLexiconCopy() {
    // The flag is set on the last line only. A failed ASSERT_EQ above it returns from this
    // function with the flag still false, so another call would build everything again.
    static bool done = false;
    if (done) return;
    TLexSource s;
    s.Header = "Test";
    s.DataVersion = "2010.1";
    // The municipalities and areas below refer to region 21 and district 1 by these codes. Each
    // validity starts at 10000, below the 40179 that the location test sets as the lexicon's day.
    s.Regions.push_back({21, Utf8ToVX("Kraj Středočeský").c_str(), 10000, LEX_DAY_LAST});
    s.Districts.push_back({21, 1, Utf8ToVX("Okres Benešov").c_str(), 10000, LEX_DAY_LAST});
    for (const TPlace& p : kPlaces) {
        TLexObecHistory h;
        h.Statut = 1;
        h.PocetCasti = 1;
        h.PocetKU = 1;
        h.PocetObyvatel = p.obyvatel;
        h.KodCenySP = static_cast<uint8_t>(p.kodCeny);
        h.PlatnostOd = 10000;
        h.PlatnostDo = LEX_DAY_LAST;
        // The values of this initialiser go by position, so a field added to or moved in the
        // lexicon's structs shifts them, and the compiler notices only where the types no longer
        // fit. The names are built from the codes, which lets the location test expect "Obec
        // 590003" and "KU 790004".
        s.Obce.push_back({21, 1, p.obec, "Obec " + std::to_string(p.obec), {h}, 10000, LEX_DAY_LAST});
        TLexKUHistory k;
        k.PlatnostOd = 10000;
        k.PlatnostDo = LEX_DAY_LAST;
        s.Areas.push_back(
            {21, 1, p.obec, "KU " + std::to_string(p.ku), {k}, p.ku, 1, 0, 10000, LEX_DAY_LAST});
    }
    const std::string dir = testutils::MakeTempDir("lexikon");
    const std::string lib = dir + "/ComVXLexikon.so";
    std::filesystem::copy_file(TRX_LEXIKON_SERVER, lib, std::filesystem::copy_options::overwrite_existing);
    // The data file goes beside the copied library, and both are in place before DllRegisterServer
    // is called on that copy.
    testutils::WriteBytes(dir + "/LEXIKON.DAT", LexWriteFile(s, 5));
    ASSERT_EQ(testutils::CallServerEntry(lib, "DllRegisterServer"), 0);
    done = true;
}

class TemplateRecords : public ReportRun {
protected:
    // Runs once before the first test, so the tests share the catalogue, the editions, the
    // sections and the lexicon. The two results cast to void are not needed: the calls are there
    // for what they build.
    static void SetUpTestSuite() {
        (void)Catalogue();
        InstallBankEditions();
        (void)Sections();
        RegisterLexiconCopy();
    }
};

TEST_F(TemplateRecords, ClassesAfterStartUpAndTheirNames) {
    const struct {
        const char* name;
        uint32_t items;
        // One flag covers a whole class: with true every item must have persist 1, with false
        // every item must have 0.
        bool stored;
    } classes[] = {{"DC_TEMPLATE_NAME", 1, false},
                   {"DC_TITULNI_STRANA", 6, false},
                   {"DC_REKAPITULACE_V", 16, false},
                   {"DC_REKAPITULACE_PUDA", 4, false},
                   {"DC_NEMOVITOST_INF", 10, false},
                   {"DC_BUZ_KONSTRUKCE_ITEM", 6, true},
                   {"DC_BUZ_KONSTRUKCE", 5, false},
                   {"DC_PREPARE_TABLE_ITEM", 14, false},
                   {"DC_BUZ_PREPARE_TABLE", 2, true},
                   {"DC_BUZ_PREPARE_DATA_VHO", 7, true},
                   {"DC_BUZ_PREPARE_DATA_REPORT", 4, true},
                   {"DC_BUZ_PREPARE_JOC", 3, true},
                   {"DC_BUZ_PJVYNOS", 4, true},
                   {"DC_BUZ_PREPARE_KOEFICIENTY_ITEM", 8, true},
                   {"DC_BUZ_PREPARE_KOEFICIENTY", 2, true}};
    for (const auto& c : classes) {
        TVXDataClass* dc = TVXDataClass::FindDataClass(c.name);
        ASSERT_NE(dc, nullptr) << c.name;
        EXPECT_EQ(dc->GetVersion(), 0) << c.name;
        ASSERT_EQ(dc->GetCount(), c.items) << c.name;
        for (uint32_t i = 0; i < dc->GetCount(); ++i)
            EXPECT_EQ(dc->GetItem(i)->persist, c.stored ? 1 : 0) << c.name << " " << dc->GetItem(i)->name;
    }
    // The descriptions are wrapped in std::string so that the texts are compared and not their
    // addresses. The expected words are UTF-8 in this source and go through Utf8ToVX to match the
    // program's encoding.
    EXPECT_EQ(std::string(DC_TEMPLATE_NAME()->GetItem("template")->description),
              std::string(Utf8ToVX("Jméno výstupní šablony").c_str()));
    EXPECT_EQ(std::string(DC_REKAPITULACE_V()->GetItem("CenaCVO")->description),
              std::string(Utf8ToVX("Celková cena včetně opotřebení").c_str()));
    EXPECT_EQ(std::string(DC_BUZ_KONSTRUKCE_ITEM()->GetItem("PopisF")->description),
              std::string(Utf8ToVX("Popis provedení konstrukce v budoucím stavu").c_str()));

    // A new row must start with nothing given. NaN is not equal even to itself, so the doubles are
    // tested with isnan; an item of another type is read as a word and must be 65535.
    TVXDataClassObject table(DC_PREPARE_TABLE_ITEM());
    for (uint32_t i = 0; i < DC_PREPARE_TABLE_ITEM()->GetCount(); ++i) {
        const DataItem* row = DC_PREPARE_TABLE_ITEM()->GetItem(i);
        if (row->type == dtDouble) {
            EXPECT_TRUE(std::isnan(table.GetDouble(row->name))) << row->name;
        } else {
            EXPECT_EQ(table.GetWord(row->name), 65535) << row->name;
        }
    }
    TVXDataClassObject koef(DC_BUZ_PREPARE_KOEFICIENTY_ITEM());
    for (const char* item : {"VK", "PK", "OK"})
        EXPECT_TRUE(std::isnan(koef.GetDouble(item))) << item;
    EXPECT_EQ(koef.GetInt32("VOD"), INT32_MIN);
    TVXDataClassObject row(DC_BUZ_KONSTRUKCE_ITEM());
    // These two items start with real figures, 100 and 0, where the classes above start with NaN.
    EXPECT_EQ(row.GetDouble("Rozestavenost"), 100.0);
    EXPECT_EQ(row.GetDouble("Bouraci_prace"), 0.0);
    TVXDataClassObject both(DC_BUZ_PREPARE_TABLE());
    // The dotted name in the next line reaches into this nested object, so it has to be created
    // together with its owner.
    ASSERT_NE(both.GetDataObject("BS"), nullptr);
    EXPECT_TRUE(std::isnan(both.GetDouble("BS.BUZ_VHS")));

    // Templates call these functions by their text, as in func(InitTemplate), so the names are a
    // contract with the templates, spaces and capitals included.
    for (const char* name : {"InitTemplate",
                             "InitTemplateBUZ",
                             "TitulniStranaFce",
                             "RekapitulaceInit",
                             "RekapitulaceSetCM",
                             "RekapitulaceSetCMN",
                             "RekapitulaceSetCO",
                             "RekapitulaceSetCON",
                             "RekapitulaceSetCN",
                             "RekapitulaceSetCC",
                             "RekapitulaceResetSection",
                             "RekapitulaceAddItem",
                             "RekapitulacePudaItem",
                             "Nemovitost informace",
                             "Nemovitost part informace",
                             "PrepareKonstrukceBUZ",
                             "PrepareTableVecnaBUZ",
                             "PrepareDataVHO",
                             "PrepareDataReport",
                             "PrepareJOC",
                             "PrepareJOCP",
                             "PrepareJOCF",
                             "Prehled jednotek",
                             "Prehled jednotek Future",
                             "PJVynos",
                             "PrepareKoeficienty"})
        EXPECT_NE(reporter.FindFuncFce(name), nullptr) << name;
}

TEST_F(TemplateRecords, RecapitulationAddsThePriceOfItsKind) {
    TVXObject* object =
        AddObject(*review, Sections().rekap, "dům",
                  {{"OC", 10}, {"OCB", 20}, {"VHO", 30}, {"RCO", 40}, {"Cena", 50}, {"VHOB", 60}});
    TDataStack* s = StackWith(object);
    // The recapitulation functions work on this one record, and what one call leaves in it is
    // where the next one starts. The blocks of this test therefore depend on their order.
    TVXDataObject* r = RecapitulationRecord();
    const struct {
        const char* set;
        uint8_t kind;
        double price;
        const char* heading;
    } kinds[] = {{"RekapitulaceSetCM", 0, 10, "Rekapitulace cen bez úprav"},
                 {"RekapitulaceSetCMN", 1, 20, "Rekapitulace nákladových cen bez úprav"},
                 {"RekapitulaceSetCO", 2, 30, "Rekapitulace cen bez odpočtu opotřebení"},
                 {"RekapitulaceSetCON", 3, 40, "Rekapitulace nákladových cen bez odpočtu opotřebení"},
                 {"RekapitulaceSetCC", 4, 50, "Rekapitulace výsledných cen"},
                 {"RekapitulaceSetCN", 5, 60, "Rekapitulace nákladových cen (bez koeficientu Kp)"}};
    for (const auto& k : kinds) {
        // The setters return no record and only change this one. Each must also clear the total:
        // kind 0 leaves 20, then kind 1 adds 20 twice and must reach 40, not 60.
        EXPECT_EQ(Call(k.set, s), nullptr);
        EXPECT_EQ(r->GetByte("Typ"), k.kind);
        EXPECT_EQ(r->GetString("Nadpis"), Utf8ToVX(k.heading));
        EXPECT_EQ(r->GetString("Popisek"), TVXString("Cena celkem"));
        Call("RekapitulaceAddItem", s);
        Call("RekapitulaceAddItem", s);
        EXPECT_EQ(r->GetDouble("CenaItem"), k.price) << k.set;
        EXPECT_EQ(r->GetDouble("CenaCelkem"), 2 * k.price) << k.set;
        // These two figures do not follow the chosen kind: in each round they are the 30 from
        // "VHO" and the 50 from "Cena".
        EXPECT_EQ(r->GetDouble("CenaBO"), 30) << k.set;
        EXPECT_EQ(r->GetDouble("CenaVO"), 50) << k.set;
    }
    // A kind outside the table adds nothing, but the wear sums go on.
    r->SetByte("Typ", 7);
    // The sum is taken as it stands, since it depends on the setters that ran before. Only its
    // growth by the final price, 50, is checked.
    const double cvo = r->GetDouble("CenaCVO");
    Call("RekapitulaceAddItem", s);
    EXPECT_EQ(r->GetDouble("CenaItem"), 0.0);
    EXPECT_EQ(r->GetDouble("CenaCVO"), cvo + 50);

    // The running sums over two objects with a new group between them.
    TVXObject* first = AddObject(*review, Sections().rekap, "první", {{"Cena", 1000.10}, {"VHO", 1000.10}});
    TVXObject* second = AddObject(*review, Sections().rekap, "druhý", {{"Cena", 499.90}, {"VHO", 499.90}});
    // This setter clears the sums left by the loop above. Then 1000.10 and 499.90 make a total of
    // 1500.00, while CenaSection holds only 499.90, because RekapitulaceResetSection ran between
    // the two objects.
    Call("RekapitulaceSetCC", s);
    Call("RekapitulaceAddItem", StackWith(first));
    Call("RekapitulaceResetSection", s);
    Call("RekapitulaceAddItem", StackWith(second));
    EXPECT_DOUBLE_EQ(r->GetDouble("CenaItem"), 499.90);
    EXPECT_DOUBLE_EQ(r->GetDouble("CenaSection"), 499.90);
    EXPECT_DOUBLE_EQ(r->GetDouble("CenaCelkem"), 1500.00);
    EXPECT_DOUBLE_EQ(r->GetDouble("CenaCVO"), 1500.00);
    // The cost kind keeps the wear sums of the earlier recapitulation and goes on adding to them.
    Call("RekapitulaceSetCMN", s);
    EXPECT_EQ(r->GetDouble("CenaCelkem"), 0.0);
    EXPECT_DOUBLE_EQ(r->GetDouble("CenaCBO"), 1500.00);
    // The first object is added once more: 1500.00 + 1000.10 = 2500.10.
    Call("RekapitulaceAddItem", StackWith(first));
    EXPECT_DOUBLE_EQ(r->GetDouble("CenaCVO"), 2500.10);
    // Without a method on the stack nothing changes.
    reporter.GetDataStack().ClearDataStack();
    Call("RekapitulaceAddItem", &reporter.GetDataStack());
    EXPECT_DOUBLE_EQ(r->GetDouble("CenaCVO"), 2500.10);

    // A template reads the values of the record it pushed with "RekapitulaceInit".
    EXPECT_EQ(Run("{\\v func(RekapitulaceInit)}{\\v func(RekapitulaceSetCC)}{\\v for(o,OBJECT,x)}{\\v "
                  "for(m,METHOD,x)}{\\v func(RekapitulaceAddItem)}{\\v endfor}{\\v endfor}"
                  "{\\v [Nadpis]}: {\\v [CenaCelkem|2]}{\\v if(IsRekapitulaceCM)} CM{\\v endif}"
                  "{\\v if(IsRekapitulaceCN)} CN{\\v endif}{\\v if(IsRekapitulaceCC)} CC{\\v endif}"),
              "Rekapitulace výsledných cen: 0,00 CN CC");
    // Called directly and without a stack, the function still returns a record. The wear sum reads
    // 0, but the heading of the last setter stays, so a template has to choose its kind after this
    // call.
    ASSERT_NE(RekapitulaceInitFce(nullptr), nullptr);
    EXPECT_EQ(r->GetDouble("CenaCVO"), 0.0);
    EXPECT_EQ(r->GetString("Nadpis"), Utf8ToVX("Rekapitulace výsledných cen"));
}

TEST_F(TemplateRecords, FarmLandRowOfComparisonAndIncomeValues) {
    TVXObject* pole = AddObject(*review, Catalogue().orna, "pole");
    // The three methods of the object take these prices in this order. Being different, they can
    // be told apart in the row: 30000 lands in "PH Index", 15000 in "PH BPEJ" and 90000 in "VH
    // HRRE".
    const double prices[] = {90000, 15000, 30000}; // "ZS hrre", "ZS bpejporov", "ZS jtcporov"
    for (uint32_t k = 0; k < 3; ++k)
        pole->GetMethod(k)->Input.SetDouble("Cena", prices[k]);
    TVXObject* les = AddObject(*review, Sections().lesy, "les", {{"Cena", 5000}});
    TVXObject* vinice = AddObject(*review, Sections().vinice, "vinice", {{"Cena", 1234.567}});
    TVXObject* unused = AddObject(*review, Catalogue().orna, "nepoužité", {{"Cena", 100}});
    unused->Data.SetBool("Is used", false);
    // The forest has a price of 5000 and still gives zeros, as does the object whose "Is used" is
    // false. The vineyard fills the income column only, rounded from 1234.567 to 1234.57, and OC
    // equals it.
    const struct {
        TVXObject* object;
        double index, bpej, income, oc;
    } rows[] = {{pole, 30000, 15000, 90000, 75000},
                {les, 0, 0, 0, 0},
                {vinice, 0, 0, 1234.57, 1234.57},
                {unused, 0, 0, 0, 0}};
    // Rows of zeros follow rows with figures, so a number left over from the previous object would
    // be noticed.
    for (const auto& row : rows) {
        TVXDataObject* r = Call("RekapitulacePudaItem", StackWith(row.object));
        ASSERT_NE(r, nullptr);
        const std::string name = row.object->Data.GetString("Name").c_str();
        EXPECT_DOUBLE_EQ(r->GetDouble("PH Index"), row.index) << name;
        EXPECT_DOUBLE_EQ(r->GetDouble("PH BPEJ"), row.bpej) << name;
        EXPECT_DOUBLE_EQ(r->GetDouble("VH HRRE"), row.income) << name;
        EXPECT_DOUBLE_EQ(r->GetDouble("OC"), row.oc) << name;
    }
    EXPECT_EQ(Call("RekapitulacePudaItem", StackWith(nullptr)), nullptr);
    reporter.GetDataStack().ClearDataStack();
}

TEST_F(TemplateRecords, LocationAndTheBaseLandPriceByPriceCode) {
    ILexikon* lexicon = review->GetLexicon();
    ASSERT_NE(lexicon, nullptr);
    lexicon->put_Datum(40179);
    // The two prices above 35 fit 35 plus 0.007414 for each inhabitant over 1 000: 12 000
    // inhabitants give 35 + 81.554 = 116.554 and 5 000 give 35 + 29.656 = 64.656. The coefficient
    // stands beside the price and is not multiplied into it.
    const struct {
        uint32_t ku;
        double price, koef;
        const char* letter;
    } rows[] = {{790004, 116.554, 3.0, "f"}, {790005, 0, 0, "f"}, {790006, 64.656, 4.0, "b"},
                {790007, 35, 0, "k"},        {790008, 0, 0, "d"}, {790009, 0, 0, "c"}};
    TVXDataObject& data = review->ReviewData;
    data.SetString("Nemovitost.Ulice", Utf8ToVX("Příčná"));
    data.SetString("Nemovitost.CP", "12");
    data.SetString("Nemovitost.PSC", "53002");
    data.SetString("Nemovitost.Mesto", "Pardubice");
    for (const auto& row : rows) {
        lexicon->put_KodKU(row.ku);
        // Each round puts the appraisal on the stack again and clears the stack before the ASSERT,
        // so a failing row leaves nothing there. The record is read after the clearing, so it must
        // outlive its place on the stack.
        reporter.InsertDataObj(posudek.get());
        TVXDataObject* r = Call("Nemovitost part informace", &reporter.GetDataStack());
        reporter.GetDataStack().ClearDataStack();
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(r->GetDouble("ZC cena"), row.price, 1e-9) << row.ku;
        EXPECT_EQ(r->GetDouble("ZC koef"), row.koef) << row.ku;
        EXPECT_EQ(r->GetString("ZC text"),
                  Utf8ToVX("Základní cena podle §28 odst. 1 písm. ") + row.letter + ")")
            << row.ku;
        EXPECT_EQ(r->GetDouble("UCena SPoz"), 0.0);
    }
    lexicon->put_KodKU(790004);
    data.SetBool("Is satelit", true);
    data.SetDouble("Cena SPoz", 10000);
    // With the switch on and a price of 10 000 the field shows 6 500,00, which is 65 % of it. The
    // template has one bar but the text has two: the first comes out of [Nem ulice], which holds
    // the street and number and then the postcode and town.
    EXPECT_EQ(Run("{\\v func(Nemovitost part informace)}{\\v [Nem ulice]}|{\\v [Obec txt]}, {\\v [KU txt]}, "
                  "{\\v [Okres txt]}, {\\v [Region txt]}: {\\v [UCena SPoz|2]}"),
              "Příčná 12|53002 Pardubice|Obec 590003, KU 790004, Okres Benešov, Kraj Středočeský: 6 500,00");
    // Without an appraisal: nothing; "Nemovitost informace" does nothing at all.
    EXPECT_EQ(Call("Nemovitost part informace", &reporter.GetDataStack()), nullptr);
    EXPECT_EQ(Call("Nemovitost informace", &reporter.GetDataStack()), nullptr);
}

TEST_F(TemplateRecords, TitlePageOfTheExpertAndTheClient) {
    TVXDataObject* user = GetOptions(OPT_USER);
    ASSERT_NE(user, nullptr);
    user->SetString("Znalec.Jmeno", Utf8ToVX("Jiří"));
    user->SetString("Znalec.Prijmeni", Utf8ToVX("Šťastný"));
    user->SetString("Znalec.Mesto", Utf8ToVX("Brno"));
    // Item names with Czech letters are written with _vx, because the record knows them in the
    // program's encoding.
    user->SetString("Město v 6 pádě"_vx.c_str(), Utf8ToVX("Brně"));
    TVXDataObject& data = review->ReviewData;
    data.SetString("Objednatel.Spolecnost", Utf8ToVX("Žluťoučký kůň s.r.o."));
    data.SetString("Datum započtení"_vx.c_str(), "1.6.2010");
    data.SetString("Datum vyhotovení"_vx.c_str(), "17.12.2026");
    // Submetodika selects the decree, 128 + 13 for 3/2008 and 128 + 1 for 178/1994, and the gender
    // selects the verb's ending. Only the start and the end of the sentence are compared.
    const struct {
        uint32_t submetodika;
        uint8_t gender;
        const char* ending;
    } rows[] = {{128 + 13, 0, "3/2008 Sb., podle stavu ke dni 1.6.2010 posudek vypracoval:"},
                {128 + 13, 1, "3/2008 Sb., podle stavu ke dni 1.6.2010 posudek vypracovala:"},
                {128 + 1, 0, "178/1994 Sb., podle stavu ke dni 1.6.2010 posudek vypracoval:"}};
    for (const auto& row : rows) {
        data.SetDword("Submetodika", row.submetodika);
        user->SetByte("Pohlaví"_vx.c_str(), row.gender);
        // The template is RTF, where \'e1 is the byte of "á" written in hexadecimal, so the field
        // name arrives in the program's encoding.
        const std::string law = Run("{\\v func(TitulniStranaFce)}{\\v [Z\\'e1kon]}");
        // A text shorter than the ending would make the subtraction below wrap around, and substr
        // would throw.
        ASSERT_GT(law.size(), std::string(row.ending).size());
        EXPECT_EQ(law.substr(0, 4), "Dle ") << law;
        EXPECT_EQ(law.substr(law.size() - std::string(row.ending).size()), row.ending) << law;
    }
    // The town is "Brně", from the item with the declined form, and not the "Brno" of
    // Znalec.Mesto.
    EXPECT_EQ(Run("{\\v func(TitulniStranaFce)}{\\v [Znalec Jm\\'e9no]}/{\\v [Objednatel Jm\\'e9no]}/{\\v "
                  "[M\\'ecsto a "
                  "Datum]}"),
              "Jiří Šťastný/Žluťoučký kůň s.r.o./Brně, 17.12.2026");
    // No legal basis without a decree.
    data.SetDword("Submetodika", 0xFFFFFFFF);
    EXPECT_EQ(Run("<{\\v func(TitulniStranaFce)}{\\v [Z\\'e1kon]}>"), "<>");
    // Without an appraisal only the expert's two fields change.
    user->SetString("Znalec.Prijmeni", Utf8ToVX("Veselý"));
    TDataStack* empty = &reporter.GetDataStack();
    empty->ClearDataStack();
    // The call returns the same record again, so the client and the date are those left by the
    // earlier template runs.
    TVXDataObject* r = Call("TitulniStranaFce", empty);
    ASSERT_EQ(r, TitlePageRecord());
    EXPECT_EQ(r->GetString("Znalec Jméno"_vx.c_str()), Utf8ToVX("Jiří Veselý"));
    EXPECT_EQ(r->GetString("Objednatel Jméno"_vx.c_str()), Utf8ToVX("Žluťoučký kůň s.r.o."));
    EXPECT_EQ(r->GetString("Město a Datum"_vx.c_str()), Utf8ToVX("Brně, 17.12.2026"));
}

TEST_F(TemplateRecords, OutputTemplateOfEachObject) {
    // The catalogue is shared, so the section is appended for this run only. It is taken off
    // before the comparison, and a failed EXPECT leaves nothing behind.
    Catalogue().review->Sections.push_back(Sections().ing);
    AddObject(*review, Catalogue().objekty, "dům");
    AddObject(*review, Sections().ing, "most");
    AddObject(*review, Catalogue().ostatni, "plot");
    AddObject(*review, Catalogue().pozemky, "zahrada");
    const std::string walk =
        Run("{\\v for(s,SECTION,x)}{\\v for(o,OBJECT,x)}{\\v for(m,METHOD,x)}"
            "{\\v [OBJECT_NAME]}={\\v func(InitTemplateBUZ)}{\\v [template]}/"
            "{\\v func(InitTemplate)}{\\v [template]};{\\v endfor}{\\v endfor}{\\v endfor}");
    Catalogue().review->Sections.pop_back();
    // The walk goes section by section, so "most", added second, comes last with its appended
    // section.
    EXPECT_EQ(walk, "dům=BUZ Věcná hodnota KOM/TstBank;plot=BUZ Věcná hodnota KOS/TstBank;"
                    "zahrada=TstBank/TstBank;most=BUZ Věcná hodnota KOS/Vlastní šablona;");
    // Without a method the record is not touched.
    reporter.GetDataStack().ClearDataStack();
    EXPECT_EQ(Call("InitTemplateBUZ", &reporter.GetDataStack()), nullptr);
    // This is still the name that the walk's last InitTemplate set, for "most".
    EXPECT_EQ(TemplateNameRecord()->GetString("template"), Utf8ToVX("Vlastní šablona"));
}

} // namespace
