// The estimate data of the savings-bank and chamber methodologies: property-type rules, header
// check, file names, recapitulation and the estimate result record.

#include "BankFixture.h"

#include "BankEditions.h"
#include "ILexikon.h"
#include "MethodologyCallbacks.h"
#include "RtfStorage.h"
#include "VXConsistList.h"
#include "VXException.h"
#include "VXStream.h"

#include <QGuiApplication>

#include <cmath>

using namespace bankfixture;

namespace {

// Builds appraisals in memory, runs the valuation functions on them and compares what these leave
// in the appraisal and in the result record. The recapitulation tests add objects with known
// method values, call ComputeRecapitulation and read the totals, where SS and BS keep the present
// and the future state apart. The result tests go through Prepare; the call behind it also
// computes the recapitulation and writes into the appraisal, so both sides are checked. Options
// are shared by the whole program: a test sets what it needs first, and TearDown frees them.
std::string U(const TVXString& s) {
    return VXToUtf8(s);
}

double D(TVXDataObject& r, const char* utf8) {
    return r.GetDouble(Utf8ToVX(utf8).c_str());
}

class EstimateData : public ::testing::Test {
protected:
    // Called for its effect alone, before the first test. The derived fixtures inherit it, so it
    // runs ahead of their tests too.
    static void SetUpTestSuite() { (void)Catalogue(); }
    // Without this an expert's number or a program option set in one test would still be there in
    // the next.
    void TearDown() override { FreeOptions(); }
};

TEST_F(EstimateData, InternalAndExternalPropertyTypes) {
    for (bool internal : {false, true}) {
        GetOptions(OPT_PROGRAM)->SetBool("Activate internal", internal);
        // The counter is wider than the code: a 16-bit one would wrap from 65535 to 0 and the loop
        // would never end.
        for (uint32_t code = 0; code <= 65535; ++code) {
            const auto c = static_cast<uint16_t>(code);
            const bool commercial = GetPropertyTypeGroup(c) == kPropertyGroupCommercial;
            const bool ext = IsExternalPropertyType(c);
            // Code 150 is commercial but does not follow the option, so it is left out here and
            // checked on its own below. For the other commercial codes the option decides, except
            // that 50 stays external either way.
            if (commercial && c != 150) {
                EXPECT_EQ(ext, !internal || c == 50) << code;
            } else if (!commercial) {
                EXPECT_EQ(ext, c <= 6 || c == 31 || c == 99) << code;
            }
        }
        EXPECT_TRUE(IsInternalPropertyType(150));
        EXPECT_FALSE(IsExternalPropertyType(150));
        // With the option on, 50 is both internal and external; with it off, the first check has
        // already found it external, so it must not be internal. Code 60 is only one of the two at
        // a time.
        EXPECT_EQ(IsInternalPropertyType(50) && IsExternalPropertyType(50), internal);
        EXPECT_EQ(IsInternalPropertyType(60), internal);
        EXPECT_EQ(IsExternalPropertyType(60), !internal);
    }
}

TEST_F(EstimateData, HeaderCheckFindsTheFourEmptyItemsInOrder) {
    auto review = NewReview();
    // Item names are keys and must match to the letter; "Ucel oceneni" is spelled without accents
    // while the other three have them.
    for (const char* item : {"Číslo odhadu", "Ucel oceneni", "Datum započtení", "Datum vyhotovení"})
        review->ReviewData.SetString(Utf8ToVX(item).c_str(), TVXString());
    InstallBankEditions();
    TVXConsistList list;
    EXPECT_FALSE(BankReviewHeaderCheck(review.get(), list));
    // Must hold before the loop indexes the list. Each entry carries a message and the name of the
    // item it concerns.
    ASSERT_EQ(list.Count(), 4);
    const char* expected[][2] = {{"Musí být vyplněno číslo odhadu.", "Číslo odhadu"},
                                 {"Musí být vyplněn účel ocenění.", "Ucel oceneni"},
                                 {"Musí být vyplněna položka Podle stavu ke dni.", "Datum započtení"},
                                 {"Musí být vyplněno datum vyhotovení.", "Datum vyhotovení"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(U(list.GetItem(i).text), expected[i][0]);
        EXPECT_EQ(U(list.GetItem(i).item), expected[i][1]);
    }
}

// From 2008 on a name is ZP_, the expert's number, @, the year, _ and the appraisal's number, with
// the tag last: expert 512 and number 33 in 2010 give ZP_512@2010_33. Before 2008 the appraisal's
// number stands ahead of the expert's, and the tag goes in front with an ampersand. A protocol
// adds AKT and its own number directly behind the appraisal's number.
TEST_F(EstimateData, ExportFileNames) {
    struct Case {
        const char* file;
        const char* date;
        const char* number;
        const char* expert;
        const char* tag;
        const char* protocol; // null: the report's name
        bool folder;
        // Slashes, backslashes, dashes and @ in the stored texts come out as underscores, so
        // A/1-2@3\4 becomes A_1_2_3_4. Dots remain, but without a separator ".." is only part of a
        // file name.
        const char* expected;
    } cases[] = {
        {"/srv/posudky/dum.pos", "14.9.2010", "33-B/2010", "512", "", nullptr, true,
         "/srv/posudky/ZP_512@2010_33_B_2010.pdf"},
        {"/srv/posudky/dum.pos", "14.9.2010", "33-B/2010", "512", "", "4", true,
         "/srv/posudky/ZP_512@2010_33_B_2010AKT4.pdf"},
        {"/srv/posudky/dum.pos", "1.1.2008", "A/1-2@3\\4", "7", "T", nullptr, true,
         "/srv/posudky/ZP_7@2008_A_1_2_3_4_T.pdf"},
        {"/srv/posudky/dum.pos", "31.12.2007", "12", "7", "T", nullptr, true, "/srv/posudky/ZP_T&12@7.pdf"},
        {"/srv/posudky/dum.pos", "31.12.2007", "12", "7", "", "3", false, "12AKT3@7.pdf"},
        {"", "14.9.2010", "33", "512", "", nullptr, true, "ZP_512@2010_33.pdf"},
        // Stored texts never lead the name out of the appraisal's folder.
        {"/srv/posudky/dum.pos", "14.9.2010", "1", "../../etc", "a/b", "../5", true,
         "/srv/posudky/ZP_.._.._etc@2010_1AKT.._5_a_b.pdf"},
    };
    for (const Case& c : cases) {
        auto review = NewReview();
        review->FileName = TVXString(c.file);
        review->ReviewData.SetString("Datum vyhotovení"_vx.c_str(), TVXString(c.date));
        review->ReviewData.SetString("Číslo odhadu"_vx.c_str(), TVXString(c.number));
        GetOptions(OPT_USER)->SetString("Os cislo", TVXString(c.expert));
        // A null protocol picks the report's name, any other text the protocol's; the remaining
        // arguments are the same.
        const TVXString name = c.protocol
                                   ? GetProtocolExportFileName(review.get(), TVXString(c.protocol),
                                                               TVXString(c.tag), ".pdf", c.folder)
                                   : GetExportFileName(review.get(), TVXString(c.tag), ".pdf", c.folder);
        EXPECT_EQ(U(name), c.expected) << c.date << " " << c.number;
    }
    // An unreadable date takes today's, so the newer order.
    auto review = NewReview();
    review->ReviewData.SetString("Datum vyhotovení"_vx.c_str(), "xx");
    review->ReviewData.SetString("Číslo odhadu"_vx.c_str(), "9");
    GetOptions(OPT_USER)->SetString("Os cislo", "5");
    // The text is too short to yield a year, so nothing stands between @ and the underscore. This
    // appraisal has no file name, so no folder is put in front although one is asked for.
    EXPECT_EQ(U(GetExportFileName(review.get(), TVXString(), ".zip", true)), "ZP_5@_9.zip");

    // The year is the date text's end as typed: one that the name rules would not let into a name
    // refuses the export with the field named.
    for (const char* date : {"1.1.2020/../", "1.1.2020\\..", "14.9.20-1", "1.1.20@0", "5.3.2\t09"}) {
        // Each text ends in characters with a slash, backslash, dash, @ or tab among them. In the
        // appraisal's number these would be replaced by underscores; in the year they raise an
        // exception.
        review->ReviewData.SetString("Datum vyhotovení"_vx.c_str(), TVXString(date));
        for (const bool folder : {true, false}) {
            try {
                GetExportFileName(review.get(), TVXString(), ".spz", folder);
                // Reached only if no exception came. The try block is used instead of EXPECT_THROW
                // because the message has to be examined: it must name the date field.
                ADD_FAILURE() << date << " gave a name";
            } catch (const EVXException& e) {
                EXPECT_NE(U(e.Message()).find("Datum vyhotovení"), std::string::npos) << U(e.Message());
            }
            EXPECT_THROW(GetProtocolExportFileName(review.get(), "1", TVXString(), ".pdf", folder),
                         EVXException);
        }
    }
    // Before 2008 the date text is not in the name.
    review->ReviewData.SetString("Datum vyhotovení"_vx.c_str(), "31.12.2007");
    // The number 9 and the expert 5 are still those set above. Without the folder the older form
    // also has no ZP_ in front.
    EXPECT_EQ(U(GetExportFileName(review.get(), TVXString(), ".zip", false)), "9@5.zip");
}

class Recapitulation : public EstimateData {
protected:
    TVXList& Rows(TVXReview& r, const char* state) {
        return *r.ReviewData.GetList((std::string("Rekapitulace.") + state).c_str());
    }
    // The cast is not checked for null, so the tests assert the number of rows before they ask for
    // one.
    TVXDataObject& Row(TVXReview& r, const char* state, uint16_t i) {
        return *dynamic_cast<TVXDataObject*>(Rows(r, state).GetItem(i));
    }
};

TEST_F(Recapitulation, ByBuildingState) {
    struct Case {
        uint32_t kind;
        // The object values differ so that a total tells its source. Kind 0 takes 200 from
        // BUZ_VHB; kind 1 takes 100 from BUZ_VHS now and 200 from BUZ_VHB for the future; kind 2
        // takes 200 from "Objects" and 50 from "ObjectsF". An unknown kind such as 9 still gets
        // its one SS row, with zeros.
        double ss, bs; // "Vecna stav" totals; NaN: no row
        double ssIncome;
        // Kind 0 and 1 take the present land from OC, 300; kind 2 takes OCB, 900. The future land
        // of kind 2 is 0 because "ObjectsF" holds no land here.
        double ssLand, bsLand; // "Vecna poz": an existing building's land has only its current price
    } cases[] = {{0, 200, NAN, 7000, 300, NAN},
                 {1, 100, 200, 0, 300, 900},
                 {2, 200, 50, 7000, 900, 0},
                 {9, 0, NAN, 0, 0, NAN}};
    for (const Case& c : cases) {
        auto r = NewReview();
        r->ReviewData.SetDword("Typ stavby", c.kind);
        AddObject(*r, Catalogue().objekty, "Dům",
                  {{"BUZ_VHS", 100}, {"BUZ_VHB", 200}, {"BUZ_RCS", 1}, {"BUZ_RCB", 2}});
        AddObject(*r, Catalogue().objekty, "Dům F", {{"BUZ_VHS", 10}, {"BUZ_VHB", 50}}, "ObjectsF");
        // The income value in whole thousands, as the income page hands it over.
        AddObject(*r, Catalogue().vynosy, "Výnos", {{"Cena", 7400}});
        AddObject(*r, Catalogue().pozemky, "Pozemek", {{"OC", 300}, {"OCB", 900}});
        // Two methods: counted nowhere.
        AddObject(*r, Catalogue().orna, "Pole", {{"BUZ_VHS", 1000}, {"BUZ_VHB", 1000}});
        TVXObject* unused = AddObject(*r, Catalogue().objekty, "Nepoužitý", {{"BUZ_VHB", 5000}});
        // If this object were counted, its 5000 would show in the totals that take BUZ_VHB.
        unused->Data.SetBool("Is used", false);
        ComputeRecapitulation(r.get());
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(Rows(*r, "SS").Count(), 1u);
        EXPECT_EQ(U(Row(*r, "SS", 0).GetString("Název části"_vx.c_str())), "Bez rozlišení částí");
        EXPECT_EQ(r->ReviewData.GetDouble("Vecna stav SS"), c.ss);
        EXPECT_EQ(r->ReviewData.GetDouble("Vynosova SS"), c.ssIncome);
        EXPECT_EQ(r->ReviewData.GetDouble("Vecna poz SS"), c.ssLand);
        // NaN never compares equal, even to itself, so "no row" has to be tested with isnan.
        EXPECT_EQ(Rows(*r, "BS").Count(), std::isnan(c.bs) ? 0u : 1u);
        if (!std::isnan(c.bs)) {
            EXPECT_EQ(r->ReviewData.GetDouble("Vecna stav BS"), c.bs);
            EXPECT_EQ(r->ReviewData.GetDouble("Vecna poz BS"), c.bsLand);
        }
    }
}

TEST_F(Recapitulation, BudgetsGiveTheInvestment) {
    for (uint32_t kind : {0u, 1u}) {
        auto r = NewReview();
        r->ReviewData.SetDword("Typ stavby", kind);
        TVXObject* a = AddObject(*r, Catalogue().objekty, "A", {{"BUZ_VHB", 1}});
        a->GetMethod(0)->Input.SetDouble("AdditionalBUZ.Rozpocet", 300);
        a->GetMethod(0)->Input.SetBool("AdditionalBUZ.IsRozpocet", true);
        TVXObject* b = AddObject(*r, Catalogue().objekty, "B", {{"BUZ_VHB", 1}});
        // Left unticked: these 40 are part of the 340 for a new building but not of the 300 for an
        // existing one.
        b->GetMethod(0)->Input.SetDouble("AdditionalBUZ.Rozpocet", 40);
        ComputeRecapitulation(r.get());
        // The repair budget (ticked rows) for an existing building, else the whole budget.
        EXPECT_EQ(r->ReviewData.GetDouble("Investice SS"), kind == 0 ? 300 : 340);
    }
}

TEST_F(Recapitulation, CommercialPartsKeepTypedTotalsAndMissNoObject) {
    auto r = NewReview();
    r->ReviewData.SetWord("Typ nemovitosti", 60);
    // The division into parts gives one row for each part and a last row for objects that belong
    // to neither.
    r->ReviewData.SetByte("Druh casti", 1);
    TVXPart* p1 = AddPart(*r, "Hala");
    TVXPart* p2 = AddPart(*r, "Sklad");
    AddObject(*r, Catalogue().objekty, "1", {{"BUZ_VHB", 100}}, "Objects", p1->Data.GetDword("Id"));
    AddObject(*r, Catalogue().objekty, "2", {{"BUZ_VHB", 20}}, "Objects", p2->Data.GetDword("Id"));
    AddObject(*r, Catalogue().objekty, "všem", {{"BUZ_VHB", 3}}, "Objects", kWholeAppraisalPart);
    AddObject(*r, Catalogue().pozemky, "nová", {{"OC", 4000}, {"OCB", 1}}, "Objects", 4294967295u);
    // No part has the Id 777, yet the object must not drop out of the sum. The last row collects
    // it with the two before: 3 + 4000 + 50000 = 54003, and with 100 and 20 from the parts the
    // total is 54123.
    AddObject(*r, Catalogue().pozemky, "zrušená část", {{"OC", 50000}, {"OCB", 1}}, "Objects", 777);
    ComputeRecapitulation(r.get());
    ASSERT_EQ(Rows(*r, "SS").Count(), 3u);
    EXPECT_EQ(U(Row(*r, "SS", 0).GetString("Název části"_vx.c_str())), "Hala");
    EXPECT_EQ(D(Row(*r, "SS", 0), "Věcná hodnota"), 100);
    EXPECT_EQ(D(Row(*r, "SS", 1), "Věcná hodnota"), 20);
    EXPECT_EQ(D(Row(*r, "SS", 2), "Věcná hodnota"), 54003);
    EXPECT_EQ(r->ReviewData.GetDouble("Vecna celkem SS"), 54123);

    // With this flag set the typed 99 must survive a new computation, which would otherwise write
    // 54123 again.
    r->ReviewData.SetBool("Rekapitulace.Manuální součty SS"_vx.c_str(), true);
    r->ReviewData.SetDouble("Vecna celkem SS", 99);
    ComputeRecapitulation(r.get());
    EXPECT_EQ(r->ReviewData.GetDouble("Vecna celkem SS"), 99) << "typed totals stay";
    TVXDataClassObject* record = nullptr;
    PrepareEstimateResult(r.get(), record);
    // A null pointer passed in makes the call create a record, and that record belongs to the
    // caller.
    delete record;
    EXPECT_EQ(r->ReviewData.GetDouble("Vecna celkem SS"), 99) << "also through the report's preparation";
}

TEST_F(Recapitulation, AgriculturalLand) {
    struct Case {
        // 83333.33 is two thirds of 100000 plus one third of 50000, rounded to two decimals.
        // Without an income value the comparative prices stand alone: 50000 + 10 = 50010. The
        // usual price is filled in when it is NaN or as small as 0.04, while 0.05 already counts
        // as entered and stays.
        double v, p1, p2, usual, summa, usualAfter;
    } cases[] = {{100000, 50000, 0, NAN, 83333.33, 83333.33},
                 {0, 50000, 10, 0.04, 50010, 50010},
                 {100000, 50000, 0, 0.05, 83333.33, 0.05}};
    for (const Case& c : cases) {
        auto r = NewReview();
        r->ReviewData.SetWord("Typ nemovitosti", 99);
        r->ReviewData.SetDouble("Obvykla cena SS", c.usual);
        TVXObject* o = AddObject(*r, Catalogue().orna, "Pole");
        // The three methods of this object have fixed roles: the first gives the income value, the
        // second and third together the comparative one.
        o->GetMethod(0)->Input.SetDouble("Cena", c.v);
        o->GetMethod(1)->Input.SetDouble("Cena", c.p1);
        o->GetMethod(2)->Input.SetDouble("Cena", c.p2);
        ComputeRecapitulation(r.get());
        EXPECT_NEAR(r->ReviewData.GetDouble("Summa OCS"), c.summa, 1e-9);
        EXPECT_EQ(r->ReviewData.GetDouble("Vynosova SS"), c.v);
        EXPECT_EQ(r->ReviewData.GetDouble("Porovnavaci SS"), c.p1 + c.p2);
        EXPECT_NEAR(r->ReviewData.GetDouble("Obvykla cena SS"), c.usualAfter, 1e-9);
    }
}

class EstimateResult : public EstimateData {
protected:
    void SetUp() override {
        GetOptions(OPT_USER)->SetString("Os cislo", "512");
        GetOptions(OPT_USER)->SetString("Znalec.Prijmeni", "Novák");
    }
    // Starts from a null pointer so that each call gets a new record, and hands its ownership to
    // the caller.
    std::unique_ptr<TVXDataClassObject> Prepare(TVXReview& r) {
        TVXDataClassObject* record = nullptr;
        PrepareEstimateResult(&r, record);
        return std::unique_ptr<TVXDataClassObject>(record);
    }
    // Collects one text item from each row of a list. A list that does not exist gives the same
    // empty result as one without rows, so an empty answer does not prove that the list is there.
    static std::vector<std::string> Texts(TVXDataObject& out, const char* list, const char* item) {
        std::vector<std::string> texts;
        TVXList* l = out.GetList(Utf8ToVX(list).c_str());
        for (uint32_t i = 0; l && i < l->Count(); ++i)
            texts.push_back(
                U(dynamic_cast<TVXDataObject*>(l->GetItem(static_cast<uint16_t>(i)))->GetString(item)));
        return texts;
    }
    // Adds a named title sheet to the appraisal. The list owns the new row; the returned pointer
    // is only for filling it in and holds as long as the row stays in the list.
    static TVXDataObject* AddSheet(TVXReview& r, const char* name) {
        TVXList* sheets = r.ReviewData.GetList("Listy vlastnictvi");
        auto* sheet = new TVXDataClassObject(r.ReviewData.GetListClass("Listy vlastnictvi"));
        sheet->SetString("Název"_vx.c_str(), TVXString(name));
        sheets->Insert(sheet);
        return sheet;
    }
    // Adds an empty row of the class the list expects. As it takes a record rather than the
    // appraisal, it also serves nested lists, such as the owners within a sheet.
    static TVXDataObject* AddRow(TVXDataObject* record, const char* list) {
        TVXList* l = record->GetList(list);
        auto* row = new TVXDataClassObject(record->GetListClass(list));
        l->Insert(row);
        return row;
    }
};

TEST_F(EstimateResult, TextsOfAFlat) {
    auto r = NewReview();
    r->ReviewData.SetWord("Typ nemovitosti", 31);
    r->ReviewData.SetString("Číslo odhadu"_vx.c_str(), "33");
    r->ReviewData.SetString("Datum vyhotovení"_vx.c_str(), "14.9.2010");
    r->ReviewData.SetDword("Kategorie hodnoty", 10);
    auto out = Prepare(*r);
    EXPECT_EQ(U(out->GetString("Typ nemovitosti txt")), "Bytová jednotka - zjednodušená externi varianta");
    // The text is put together from the expert's number, the appraisal's number and the year of
    // the date. A part that is empty goes together with its slash.
    EXPECT_EQ(U(out->GetString("Číslo odhadu txt"_vx.c_str())), "512/33/2010");
    // Without the expert's number or the date the parts given stand alone.
    GetOptions(OPT_USER)->SetString("Os cislo", "");
    EXPECT_EQ(U(Prepare(*r)->GetString("Číslo odhadu txt"_vx.c_str())), "33/2010");
    r->ReviewData.SetString("Datum vyhotovení"_vx.c_str(), "");
    EXPECT_EQ(U(Prepare(*r)->GetString("Číslo odhadu txt"_vx.c_str())), "33");
    // From here on out is again the record of the first run, with date and expert's number in
    // place; the two runs above filled records of their own.
    EXPECT_EQ(U(out->GetString("Typ oceneni")), "ocenění stávajícího stavu");
    EXPECT_EQ(U(out->GetString("Nazev dokumentu")), "Odhad tržní hodnoty nemovitosti");
    EXPECT_FALSE(out->GetBool("IsBUZ"));
    EXPECT_TRUE(out->GetBool("IsUlvetka"));
    for (const char* flag :
         {"IsJednotka", "IsByt", "IsSimpleByt", "IsSimplePorov", "IsStavajiciStav", "IsReviewExterni"})
        EXPECT_TRUE(out->GetBool(flag)) << flag;
    for (const char* flag :
         {"IsStavba", "IsKomercni", "IsRD", "IsNovostavba", "IsTableKonstrukce", "IsReviewInterni"})
        EXPECT_FALSE(out->GetBool(flag)) << flag;
    // Nothing marked: the always-present two-text rows, both answers false, and "nejsou".
    EXPECT_EQ(Texts(*out, "Rizika právo seznam", "String1"),
              (std::vector<std::string>{"Jednotka je řádně zapsána v katastru nemovitostí",
                                        "Stav jednotky umožňuje podpis zástavní smlouvy (vznikla věc)",
                                        "Skutečné užívání jednotky není v rozporu s její kolaudací",
                                        "Přístup k nemovitosti přímo z veřejné komunikace je zajištěn"}));
    // "nejsou" depends on the marked risks and not on the number of rows: the legal list above has
    // four rows and still gets it.
    for (const char* result :
         {"Rizika právo result", "Rizika místo result", "Rizika břemeno result", "Rizika stav result"})
        EXPECT_EQ(U(out->GetString(Utf8ToVX(result).c_str())), "nejsou") << result;
    EXPECT_TRUE(Texts(*out, "Rizika stav seznam", "String1").empty());
}

TEST_F(EstimateResult, FlagsOfAFamilyHouseUnderConstruction) {
    auto r = NewReview();
    // The methodology decides between the two editions' flags: with 256 IsBUZ is set and IsUlvetka
    // is not, the reverse of the flat above, which keeps the value the new appraisal came with.
    r->ReviewData.SetDword("Metodika", 256);
    r->ReviewData.SetDword("Typ stavby", 1);
    r->ReviewData.SetByte("Konstrukce", 3);
    r->ReviewData.SetString("Datum dokonceni", "1.1.2012");
    AddObject(*r, Catalogue().objekty, "dům", {{"BUZ_VHS", 1}});
    auto out = Prepare(*r);
    for (const char* flag :
         {"IsBUZ", "IsStavba", "IsRD", "IsNovostavba", "IsTableKonstrukce", "IsRozpocetPresent", "SD"})
        EXPECT_TRUE(out->GetBool(flag)) << flag;
    for (const char* flag :
         {"IsUlvetka", "IsJednotka", "IsKomercni", "IsPosudek", "IsSimplePorov", "ZS", "RS"})
        EXPECT_FALSE(out->GetBool(flag)) << flag;
    EXPECT_EQ(U(out->GetString("Typ oceneni")), "ocenění novostavby ve výstavbě");
    EXPECT_EQ(r->ReviewData.GetByte("Konstrukce BS"), 3) << "the future state takes the construction";
}

TEST_F(EstimateResult, RisksByGroupAndState) {
    struct Case {
        uint16_t code;
        uint32_t kind;
        const char* array;
        // Pairs of a position in the array and the answer stored there. The same answer can read
        // differently by property type: {0, 4} in "Rizika stav" gives one text for type 3 and
        // another for type 0. An answer that does not apply to the type adds no row, as {1, 1}
        // does for type 5.
        std::vector<std::pair<int, uint8_t>> answers;
        const char* list;
        std::vector<std::string> texts;
        bool marked;
    } cases[] = {
        {5,
         0,
         "Rizika právo",
         {{0, 2}},
         "Rizika právo seznam",
         {"Pozemek je řádně zapsán v katastru nemovitostí",
          "Přístup k nemovitosti přímo z veřejné komunikace je zajištěn"},
         false},
        {0,
         1,
         "Rizika právo",
         {{3, 1}, {5, 1}},
         "Rizika právo seznam",
         {"Nemovitost je řádně zapsána v katastru nemovitostí",
          "Stav stavby umožňuje podpis zástavní smlouvy (vznikla věc)",
          "Průběh výstavby odpovídá projektové dokumentaci",
          "Přístup k nemovitosti přímo z veřejné komunikace je zajištěn", "Právní zánik staby"},
         true},
        {3,
         0,
         "Rizika stav",
         {{0, 4}, {1, 1}},
         "Rizika stav seznam",
         {"Nájemní smlouvy k bytům uzavřené na doby neurčitou (chráněné nájemné)",
          "Stavby s výrazně zhoršeným technickým stavem"},
         true},
        {0,
         0,
         "Rizika stav",
         {{0, 4}},
         "Rizika stav seznam",
         {"Nájemní smlouvy uzavřené na dobu určitou nebo neurčitou za nevýhodných podmínek pro "
          "pronajímatele"},
         true},
        {5, 0, "Rizika stav", {{1, 1}}, "Rizika stav seznam", {}, false},
        {0,
         0,
         "Rizika břemeno",
         {{0, 3}, {3, 1}},
         "Rizika břemeno seznam",
         {"Věcné břemeno doživotního užívání", "Exekuce"},
         true},
    };
    for (const Case& c : cases) {
        auto r = NewReview();
        r->ReviewData.SetWord("Typ nemovitosti", c.code);
        r->ReviewData.SetDword("Typ stavby", c.kind);
        // The item name is the array's name, ".#" and the position, for example "Rizika právo.#0".
        // Positions not listed keep what the new appraisal has.
        for (auto [i, a] : c.answers)
            r->ReviewData.SetByte((Utf8ToVX(c.array) + ".#" + std::to_string(i).c_str()).c_str(), a);
        auto out = Prepare(*r);
        EXPECT_EQ(Texts(*out, c.list, "String1"), c.texts) << c.code << " " << c.array;
        const std::string result = std::string(c.array) + " result";
        // One marked risk is enough to empty the result text; otherwise it reads "nejsou".
        EXPECT_EQ(U(out->GetString(Utf8ToVX(result.c_str()).c_str())), c.marked ? "" : "nejsou") << c.code;
    }
}

TEST_F(EstimateResult, OwnersOfTheConsideredSheets) {
    auto r = NewReview();
    // Owners that the new appraisal may already have would add to the three counted below.
    r->ReviewData.GetList("Vlastnici")->Clear(true);
    TVXDataObject* sheet = AddSheet(*r, "LV 12");
    AddRow(sheet, "Pozemky")->SetBool("IsUsed", true);
    AddRow(sheet, "Stavby")->SetBool("IsUsed", true);
    TVXDataObject* single = AddRow(sheet, "Vlastnici");
    single->SetString("Nazev", "Obec Lhota");
    single->SetString("Adresa", "Lhota 1");
    single->SetDword("Podil 1", 1);
    single->SetDword("Podil 2", 2);
    TVXDataObject* pair = AddRow(sheet, "Vlastnici");
    // Ownership code 2 stands for two partners in one row. Each partner has a nested record,
    // created before the dotted names can reach into it.
    pair->SetDword("TypVlastnictviCode", 2);
    pair->CreateDataObject("Vlastnik");
    pair->CreateDataObject("Vlastnik 2");
    pair->SetString("Vlastnik.Prijmeni", "Dvořák"_vx);
    pair->SetString("Vlastnik 2.Prijmeni", "Dvořáková"_vx);
    pair->SetDword("Podil 1", 1);
    pair->SetDword("Podil 2", 2);
    // A second sheet with used land of its own. "Multi LV" is not set in this test, so neither its
    // name nor its owner may appear; the next test sets it and gets both sheets.
    TVXDataObject* second = AddSheet(*r, "LV 99");
    AddRow(second, "Pozemky")->SetBool("IsUsed", true);
    AddRow(second, "Vlastnici")->SetString("Nazev", "Nikdo");

    auto out = Prepare(*r);
    // Three rows: one for the single owner and one for each partner. The heading stands only in
    // the first, and the same owners are listed for land and buildings because the sheet has used
    // rows of both.
    EXPECT_EQ(Texts(*out, "Vlastnici P", "Name"), (std::vector<std::string>{"Vlastník pozemku:", "", ""}));
    EXPECT_EQ(Texts(*out, "Vlastnici S", "Name"), (std::vector<std::string>{"Vlastník stavby:", "", ""}));
    const auto lines = Texts(*out, "Vlastnici P", "String");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Obec Lhota, Lhota 1, spoluvlastnický podíl: 1 / 2");
    EXPECT_EQ(lines[1].rfind("Dvořák,", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("Dvořáková,", 0), 0u) << lines[2];
    EXPECT_EQ(r->ReviewData.GetList("Vlastnici")->Count(), 3u) << "the partners twice";
    EXPECT_EQ(U(r->ReviewData.GetString("LVAll")), "LV 12") << "the first sheet only";

    // A record passed in is refilled, not appended to.
    TVXDataClassObject* again = out.get();
    PrepareEstimateResult(r.get(), again);
    EXPECT_EQ(Texts(*out, "Vlastnici P", "String").size(), 3u);
}

TEST_F(EstimateResult, RepeatedRunsLeaveTheAppraisalAsOneRunDoes) {
    auto r = NewReview();
    r->ReviewData.SetByte("Multi LV", 1);
    r->ReviewData.SetDword("Kód KU"_vx.c_str(), 900002);
    for (const char* name : {"LV 1", "LV 2"}) {
        TVXDataObject* sheet = AddSheet(*r, name);
        AddRow(sheet, "Stavby")->SetBool("IsUsed", true);
        AddRow(sheet, "Vlastnici")->SetString("Nazev", "Vlastník"_vx);
    }
    AddObject(*r, Catalogue().objekty, "Dům", {{"BUZ_VHB", 10}});
    ILexikon* lexicon = r->GetLexicon();
    ASSERT_NE(lexicon, nullptr);
    // Both values differ from what the appraisal holds, 900002 in the case of the code, so the
    // lexicon would give itself away if a run left its own settings there.
    lexicon->put_Datum(40000);
    lexicon->put_KodKU(900001);
    // Writes the whole appraisal to memory, so that an owner added twice or a text extended by the
    // second run shows as a difference without naming the item.
    auto bytes = [&] {
        TMemoryStream stream;
        r->Write(&stream);
        return testutils::Bytes(stream);
    };
    auto first = Prepare(*r);
    // Taken after the first run, not before it: that run may change the appraisal, for instance by
    // filling "LVAll". What must not happen is a further change by the second.
    const std::string once = bytes();
    EXPECT_EQ(U(r->ReviewData.GetString("LVAll")), "LV 1, LV 2");
    auto second = Prepare(*r);
    EXPECT_EQ(bytes(), once);
    uint32_t day = 0, ku = 0;
    lexicon->get_Datum(&day);
    lexicon->get_KodKU(&ku);
    EXPECT_EQ(day, 40000u) << "the lexicon keeps the appraisal's date";
    EXPECT_EQ(ku, 900001u);
}

TEST_F(EstimateResult, ApartmentBuildingUnits) {
    struct Case {
        uint32_t ref, idx;
        bool garage;
    };
    // A flat names its garage by number; one without a garage pairs with no garage without a number.
    for (const Case c : {Case{3, 4, false}, Case{3, 3, true}, Case{NaN_Dword, NaN_Dword, false}}) {
        const bool garage = c.garage;
        SCOPED_TRACE(c.ref);
        auto r = NewReview();
        r->ReviewData.SetWord("Typ nemovitosti", 6);
        TVXDataObject* overview = r->ReviewData.GetDataObject("Přehled jednotek"_vx.c_str());
        TVXDataObject* flat = AddRow(overview, "Byty");
        // The area serves two checks: 50 gives a unit price of 1000000 / 50 = 20000, while 1 lies
        // at the limit where the unit price is 0.
        flat->SetDouble("Upravena plocha", garage ? 50 : 1);
        flat->SetDouble("OCS", 1000000);
        flat->SetDouble("UC", 7);
        flat->SetDword("Ref garaz", c.ref);
        TVXDataObject* g = AddRow(overview, "Garaze");
        g->SetDword("Idx garaz", c.idx);
        g->SetDouble("OCS", 200000);
        g->SetDouble("Plocha", 18);
        auto out = Prepare(*r);
        EXPECT_EQ(out->GetBool("IsBytyExtraTable"), garage);
        EXPECT_EQ(out->GetDouble("BJC"), garage ? 20000 : 0) << "0 for an area of 1 m² or less";
        // 200000 / 18 is 11111.1, given in whole units. It does not depend on whether a flat
        // refers to the garage.
        EXPECT_EQ(out->GetDouble("GJC"), 11111);
        if (garage) {
            // The matching garage's price is copied to the flat and added to its own: 1000000 +
            // 200000 = 1200000. Without a match the sum stays NaN, not the flat's price alone.
            EXPECT_EQ(flat->GetDouble("GOC"), 200000);
            EXPECT_EQ(flat->GetDouble("COC"), 1200000);
        } else {
            EXPECT_TRUE(std::isnan(flat->GetDouble("COC")));
        }
        EXPECT_EQ(r->ReviewData.GetDouble("Porovnavaci SS"), 7);
    }
}

TEST_F(EstimateResult, CommercialReconstructionCopiesItsLandIntoTheFuture) {
    auto r = NewReview();
    r->ReviewData.SetWord("Typ nemovitosti", 55);
    r->ReviewData.SetDword("Typ stavby", 2);
    // A land left over from an earlier copy. The run has to replace it, otherwise each run would
    // add one more land to the future objects.
    AddObject(*r, Catalogue().pozemky, "stará kopie", {}, "ObjectsF");
    AddObject(*r, Catalogue().objekty, "hala F", {{"BUZ_VHB", 1}}, "ObjectsF");
    AddObject(*r, Catalogue().pozemky, "pozemek", {{"OC", 10}, {"OCB", 30}});
    auto out = Prepare(*r);
    TVXList* future = r->GetObjects("ObjectsF");
    // The future building stays at position 0 and the present land follows as a copy, so there are
    // two objects and not three.
    ASSERT_EQ(future->Count(), 2u);
    auto* copy = dynamic_cast<TVXObject*>(future->GetItem(1));
    EXPECT_EQ(U(copy->Data.GetString("Name")), "pozemek");
    // The copied method must point back to the copy; if it still pointed to the original, the
    // future land would work on the present one.
    EXPECT_EQ(copy->GetMethod(0)->Object, copy);
    EXPECT_EQ(r->ReviewData.GetDouble("Vecna poz BS"), 30);
    // A commercial appraisal shows its number as stored, without the expert's number and year that
    // the flat's text has.
    EXPECT_EQ(U(out->GetString("Číslo odhadu txt"_vx.c_str())),
              U(r->ReviewData.GetString("Číslo odhadu"_vx.c_str())));
    EXPECT_TRUE(out->GetBool("IsKomercni"));
    EXPECT_TRUE(out->GetBool("IsRekonstrukce"));
}

TEST_F(EstimateResult, AttachmentsAndTheirOverview) {
    auto r = NewReview();
    GetOptions(OPT_PROGRAM)->SetBool("Auto podklady", true);
    TVXDataObject* podklady = r->ReviewData.GetDataObject("Podklady");
    for (const char* text : {"Výpis z katastru", "Snímek mapy"}) {
        TVXDataObject* row = AddRow(podklady, "Podklady");
        row->SetString("Text", Utf8ToVX(text));
        row->SetBool("Příloha"_vx.c_str(), true);
        // Two attachments of 2 pages each make the 4 pages expected in the result.
        row->SetDword("Počet stran"_vx.c_str(), 2);
        AddRow(row, "Soubory")->SetByte("Druh podkladu", 30);
    }
    auto out = Prepare(*r);
    EXPECT_EQ(out->GetWord("Počet stran příloh"_vx.c_str()), 4);
    EXPECT_TRUE(out->GetBool("Auto podklady"));
    TVXDataObject* file =
        dynamic_cast<TVXDataObject*>(dynamic_cast<TVXDataObject*>(podklady->GetList("Podklady")->GetItem(0))
                                         ->GetList("Soubory")
                                         ->GetItem(0));
    // The flag is set on the file's record in the appraisal itself, not in the result record.
    EXPECT_TRUE(file->GetBool("IsDruhFoto1"));
    const std::string rtf = out->GetRichText("Prehled podkladu")->RtfText();
    EXPECT_NE(rtf.find("Arial Narrow"), std::string::npos);
    // RTF writes letters outside ASCII as hexadecimal codes, so í appears as \'ed. The second
    // backslash belongs to the C++ string.
    EXPECT_NE(rtf.find("Sn\\'edmek mapy"), std::string::npos) << rtf;
}

TEST_F(EstimateResult, TotalPriceHookAnswersTheUsualPrice) {
    InstallBankEditions();
    auto r = NewReview();
    r->ReviewData.SetWord("Typ nemovitosti", 99);
    // With no usual price entered, the preparation fills it from the computed value. Only the
    // first method has a price, so both that value and the hook's answer are 900.
    r->ReviewData.SetDouble("Obvykla cena SS", NAN);
    TVXObject* o = AddObject(*r, Catalogue().orna, "Pole");
    o->GetMethod(0)->Input.SetDouble("Cena", 900);
    TVXDataClassObject* record = nullptr;
    EXPECT_EQ(BankValuationResult(r.get(), &record), 900);
    // Must hold before the record is read. The hook created it through the pointer, so the test
    // deletes it.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetDataClass(), DC_BUZ_ODHAD_V());
    delete record;
}

} // namespace

// The rich text of the attachments' overview is composed off screen.
namespace testutils {
void PrepareTestProgram(int& argc, char** argv) {
    // Static, so that it is created on the first call and lives until the program ends. Qt keeps a
    // reference to argc, so the caller's variable must live as long.
    static QGuiApplication app(argc, argv);
}
} // namespace testutils
