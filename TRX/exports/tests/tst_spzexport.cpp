// The savings bank's SPZ documents of appraisals made here: whole documents against their expected
// files, the branches they do not reach, and the export command with its question and dialog.

#include "SPZContent.h"
#include "SPZExport.h"
#include "SPZFormat.h"

#include "BankEditions.h"
#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "EstimateData.h"
#include "MarketLandRecords.h"
#include "MarketMethodologies.h"
#include "Method.h"
#include "MethodologyCallbacks.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Options.h"
#include "OwnershipRecords.h"
#include "RecordTables.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "SharedRecords.h"
#include "TestUtils.h"
#include "UnitsOverviewRecords.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXStream.h"
#include "Version.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// An unset number in a record. House uses it for a garage without an area.
const double kNaN = std::nan("");

std::string Fixture(const std::string& name) {
    return std::string(TRX_SPZ_FIXTURES) + "/" + name;
}

// The value of the key's line; "<none>" when the document has no such line.
std::string Value(const std::string& doc, const std::string& keyAndIndex) {
    // A key is cut or filled with blanks to 18 characters and put between angle brackets, so each
    // tag is 20 characters long and the value begins 20 after it. HD, for example, is followed by
    // 16 blanks.
    std::string tag = keyAndIndex.substr(0, 18);
    tag.resize(18, ' ');
    tag = "<" + tag + ">";
    size_t at = 0;
    while ((at = doc.find(tag, at)) != std::string::npos) {
        // A tag counts only at the start of the document or directly behind a line break, so the
        // same characters inside a value are passed over.
        if (at == 0 || doc.compare(at - 2, 2, "\r\n") == 0) {
            const size_t end = doc.find("\r\n", at);
            return doc.substr(at + 20, end - at - 20);
        }
        at += tag.size();
    }
    // Differs from an empty result, which means that the line is there without a value. Several
    // tests depend on the distinction.
    return "<none>";
}

// The keys of a document in their order.
std::vector<std::string> Keys(const std::string& doc) {
    // Takes each line to begin with a tag and reads the 18 characters behind the opening bracket,
    // without the blanks that fill them up. Values are not looked at.
    std::vector<std::string> keys;
    for (size_t at = 0; at < doc.size();) {
        std::string k = doc.substr(at + 1, 18);
        k.erase(k.find_last_not_of(' ') + 1);
        keys.push_back(k);
        const size_t end = doc.find("\r\n", at);
        // A last line without a line break still gives its key and ends the loop.
        if (end == std::string::npos) break;
        at = end + 2;
    }
    return keys;
}

class SPZExport : public ::testing::Test {
protected:
    // Process-wide state is set up for each test, because TearDown frees the options, forgets the
    // catalogue and takes the hooks off again.
    void SetUp() override {
        VXLibraryInit();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        BuildMethodologyCatalogue();
        InstallBankEditions();
        RegisterSPZDataClasses();
        ResetSPZNames();
        dir = testutils::MakeTempDir("spz");
        // Instead of showing a message box, keeps "title: text" in asked and replies with answer.
        // The hook that was there before is remembered for TearDown.
        previous = SetMessageBoxHook([this](const TVXString& text, const TVXString& title, uint32_t) {
            asked.push_back(VXToUtf8(title) + ": " + VXToUtf8(text));
            return answer;
        });
        if (TVXDataObject* user = GetOptions(OPT_USER)) {
            user->SetString("Os cislo", "0815");
            user->SetString("Znalec.Jmeno", "Jan");
            user->SetString("Znalec.Prijmeni", "Nov\xe1k");
            user->SetString("Znalec.Spolecnost", "Odhady s.r.o.");
            user->SetString("Znalec.PSC", "602 00");
            user->SetString("IC", "123/45");
            // The bytes are Windows-1250, where ec is ě; the summary test reads the same word back
            // as UTF-8 "Brně".
            user->SetString("Město v 6 pádě"_vx.c_str(), "Brn\xec");
        }
    }
    void TearDown() override {
        // The message hook points to this fixture and the dialog hooks refer to local variables of
        // a test, so both have to go before the next test runs.
        SetMessageBoxHook(previous);
        SPZSaveDialogHook() = nullptr;
        FreeOptions();
        MethodologyHooks().UpdateBankPages = nullptr;
        TVXRegReviewHierarchy::Clear();
        ForgetMethodologyCatalogue();
    }

    // A saved savings-bank appraisal of the type, with its header and a few items of each kind.
    std::unique_ptr<TVXReview> Make(uint16_t type, uint32_t state = 0) {
        // The fixture files hold whole documents made from these values. Changing one of them
        // changes the expected files, and a test that needs something else sets it on the returned
        // appraisal.
        auto r = std::make_unique<TVXReview>(GetMethodologyMarvelna());
        TVXDataObject& d = r->ReviewData;
        d.SetWord("Typ nemovitosti", type);
        d.SetDword("Typ stavby", state);
        d.SetString("Číslo odhadu"_vx.c_str(), "12/2024");
        d.SetString("Datum vyhotovení"_vx.c_str(), "15.3.2024");
        d.SetString("Datum započtení"_vx.c_str(), "1.3.2024");
        d.SetString("Ulice", "Kobli\x9e"
                             "n\xe1");
        d.SetString("LVAll", "123");
        d.SetString("Nemovitost.PSC", "60200");
        d.SetString("Objednatel.Prijmeni", "Dvo\xf8\xe1k");
        d.SetString("Objednatel.Spolecnost", "Stavby a.s.");
        d.SetString("Objednatel.PSC", "612 00");
        d.SetString("Objednatel.ICO", "CZ/12");
        d.SetByte("Ucel uveru", 2);
        d.SetByte("Technicky stav", 3);
        d.SetString("Datum dokonceni", "1985");
        // The year is taken from the last run of digits, so this date gives 2003 in
        // fd_stavba_rekon.
        d.SetString("Datum rekonstrukce", "1. 4. 2003");
        d.SetByte("Druh vyuziti", 0x04);
        // Three separate bits in one value, given out of order; their order in the expression has
        // no effect.
        d.SetDword("Druh pripojky", (1u << 0) | (1u << 13) | (1u << 5));
        d.SetByte("Druh dopravy", 0x05);
        d.SetBool("Check zanik stavby", true);
        d.SetDouble("Kupni cena", 2500000.4);
        d.SetDouble("Obvykla cena SS", 3100000);
        d.SetDouble("Vecna celkem SS", 3250000.5);
        d.SetDouble("Porovnavaci SS", 3000000);
        d.SetDouble("Obvykla cena min", 2900000);
        // Only the path is set and no file is written, so after an export the folder holds nothing
        // but the SPZ files, which the command test counts.
        r->FileName = Utf8ToVX((dir + "/odhad.tam").c_str());
        return r;
    }
    // Adds a unit whose other figures derive from area and price. For 60 and 3000000 the adjusted
    // area is 62.6, VHS 2700000 and UC 3300000, the numbers that the expectations below use. An
    // area that is not a number makes the adjusted one so too.
    static TVXDataObject* Unit(TVXDataObject& overview, const char* list, const char* objekt,
                               const char* cislo, double plocha, double price) {
        TVXList* l = overview.GetList(list);
        auto* u = new TVXDataClassObject(DC_PREHLED_JEDNOTEK_ITEM());
        u->SetString("Objekt", Utf8ToVX(objekt));
        u->SetString("Cislo", Utf8ToVX(cislo));
        u->SetDouble("Plocha", plocha);
        u->SetDouble("Plocha balkon", 4);
        u->SetDouble("Plocha sklep", 2);
        u->SetDouble("Upravena plocha", plocha + 2.6);
        u->SetDouble("OCS", price);
        u->SetDouble("VHS", price * 0.9);
        u->SetDouble("UC", price * 1.1);
        l->Insert(u);
        return u;
    }
    // An apartment house of 2 flats, a space and 3 garages in the current state.
    std::unique_ptr<TVXReview> House(const char* firstObjekt = "A") {
        // The building of the first flat can be chosen, which lets the command test put path
        // characters into a file name. The third garage has no area but does have a price.
        auto r = Make(6);
        TVXDataObject& o = *r->ReviewData.GetDataObject("Přehled jednotek"_vx.c_str());
        Unit(o, "Byty", firstObjekt, "1", 60, 3000000);
        Unit(o, "Byty", "A", "2/1", 75.5, 3600000);
        Unit(o, "Nebyty", "A", "N1", 40, 1500000);
        for (int g = 1; g <= 3; ++g)
            Unit(o, "Garaze", "G", std::to_string(g).c_str(), g == 3 ? kNaN : 18, 300000)
                ->SetDword("Idx garaz", g);
        return r;
    }
    std::string Document(TVXReview& r) {
        // The filling starts the process-wide extra record from its defaults, so the estimate
        // number has to be set after it. The record keeps its contents after the return, and the
        // unit documents written later in a test read it.
        const std::unique_ptr<TVXDataClassObject> report(r.GetSummaryData());
        FillSPZExtraRecord(r, report.get());
        SPZExtraRecord().SetString("CISLO_ODHADU", GetExportFileName(&r, TVXString(), TVXString(), false));
        TMemoryStream m;
        WriteSPZDocument(m, r.ReviewData, SPZExtraRecord());
        return testutils::Bytes(m);
    }
    // Compares with the expected file; a missing one is written beside the test's sandbox for review.
    void ExpectFixture(const std::string& doc, const std::string& name) {
        const std::string path = Fixture(name);
        if (!QFile::exists(QString::fromStdString(path))) {
            testutils::WriteBytes(dir + "/" + name, doc);
            // FAIL leaves just this function, so the calling test goes on with its remaining
            // checks.
            FAIL() << "no fixture " << path << "; written " << dir << "/" << name;
        }
        EXPECT_EQ(doc, testutils::ReadBytes(path)) << name;
    }

    std::string dir;
    TVXMessageBoxHook previous;
    // The messages shown so far, each as title, colon and text.
    std::vector<std::string> asked;
    // The reply to the next questions; Yes unless a test changes it.
    int answer = IDYES;
};

// The two functions differ in which run of digits they read. From "1. 4. 2003" the first reads 1,
// which becomes 2001, and the second reads 2003. Text on the wrong side, as in "rok 1975", gives
// an empty year.
TEST_F(SPZExport, YearsAndPropertyTypeCodes) {
    struct Year {
        const char* text;
        const char* leading;
        const char* trailing;
    };
    // One or two digits are completed to a year: 85 becomes 1985 and 07 becomes 2007, while a zero
    // counts as no year. The number 2147483648 is one more than a signed 32-bit number holds.
    // Leading zeros do not make a number too long, so thirteen digits ending in 5 still give 2005.
    const Year years[] = {
        {"1990", "1990", "1990"},
        {"85", "1985", "1985"},
        {"07", "2007", "2007"},
        {"5", "2005", "2005"},
        {"", "", ""},
        {"0", "", ""},
        {"1. 4. 2003", "2001", "2003"},
        {"rok 1975", "", "1975"},
        {"1975 rek.", "1975", ""},
        // A run too long for a 32-bit number gives no year instead of ending the export.
        {"20031231200312312003", "", ""},
        {"2147483648", "", ""},
        {"0000000000005", "2005", "2005"},
    };
    for (const Year& y : years) {
        EXPECT_EQ(std::string(YearFromLeadingDigits(y.text).c_str()), y.leading) << y.text;
        EXPECT_EQ(std::string(YearFromTrailingDigits(y.text).c_str()), y.trailing) << y.text;
    }
    // Several numbers share a code, as 0 and 100 do, and numbers without a code, such as 7, 73 and
    // 150, answer NONE.
    const std::map<uint16_t, std::string> codes = {
        {0, "RD"},    {100, "RD"}, {1, "IRCHATA"}, {102, "GAR"},  {56, "GAR"}, {31, "B"},
        {1031, "B"},  {104, "N"},  {99, "P"},      {105, "P"},    {6, "BD"},   {51, "DNB"},
        {59, "OBCH"}, {72, "JIN"}, {73, "NONE"},   {150, "NONE"}, {7, "NONE"}};
    for (const auto& [code, text] : codes)
        EXPECT_EQ(GetSPZPropertyTypeCode(code), text) << code;
}

TEST_F(SPZExport, OwnerRecordsOfTheList) {
    TVXDataClassObject review(DC_REVIEW_DATA());
    TVXList* owners = review.GetList("Vlastnici");
    // The rows below are read back by index, so the list must hold nothing before them.
    owners->Clear(true);
    struct Owner {
        const char* jmeno;
        const char* prijmeni;
        uint32_t code, podil1, podil2;
        const char* expectJmeno;
        const char* expectPrijmeni;
        uint8_t vlastnictvi;
    };
    // A whole share gives 1, a partial one 2, and type 2 gives 3 even with a whole share. Type 1
    // takes its name from Nazev in place of the surname, and an owner without any name has no kind
    // of ownership.
    const Owner rows[] = {
        {"Eva", "Malá", 0, 1, 1, "Eva", "Malá", 1},
        {"Eva", "Malá", 0, 1, 2, "Eva", "Malá", 2},
        {"Petr", "Velký", 2, 1, 1, "Petr", "Velký", 3},
        {"", "Firma", 1, 1, 1, "", "Obec Lhota", 1},
        {"", "", 0, 1, 1, "", "", NaN_Byte},
    };
    for (const Owner& o : rows) {
        auto* e = new TVXDataClassObject(DC_LV_VLASTNIK());
        e->SetString("Vlastnik.Jmeno", Utf8ToVX(o.jmeno));
        e->SetString("Vlastnik.Prijmeni", Utf8ToVX(o.prijmeni));
        e->SetString("Vlastnik.ICO", "12/34");
        e->SetString("Nazev", "Obec Lhota");
        // The added bit lies above the lowest byte and must not matter: type 2 is stored as 258
        // and still has to be taken as 2.
        e->SetDword("TypVlastnictviCode", o.code | 0x100);
        e->SetDword("Podil 1", o.podil1);
        e->SetDword("Podil 2", o.podil2);
        owners->Insert(e);
    }
    // Goes one past the five owners on purpose. That index has to give a record with unset items
    // and not a null pointer, as the documents have more owner groups than there may be owners.
    for (uint32_t i = 0; i <= 5; ++i) {
        const std::unique_ptr<TVXDataClassObject> r(GetOwnerRecord(owners, i));
        if (i == 5) {
            EXPECT_EQ(r->GetByte("Vlastnictvi"), NaN_Byte);
            EXPECT_EQ(r->GetString("ICO"), "");
            continue;
        }
        EXPECT_EQ(VXToUtf8(r->GetString("Jmeno")), rows[i].expectJmeno) << i;
        EXPECT_EQ(VXToUtf8(r->GetString("Prijmeni")), rows[i].expectPrijmeni) << i;
        EXPECT_EQ(r->GetByte("Vlastnictvi"), rows[i].vlastnictvi) << i;
        // Also an owner without a name keeps the identification number.
        EXPECT_EQ(r->GetString("ICO"), "1234") << i;
    }
}

TEST_F(SPZExport, FamilyHouseDocument) {
    auto r = Make(100);
    const std::string doc = Document(*r);
    ExpectFixture(doc, "rodinny_dum.spz");
    const std::vector<std::string> keys = Keys(doc);
    // The document is framed by its head and foot lines, whatever comes in between.
    EXPECT_EQ(keys.front(), "HD");
    EXPECT_EQ(keys.back(), "FT");
    EXPECT_EQ(Value(doc, "fd_poz_obj"), "verze " + std::string(FormatVersionText(ProgramVersion()).c_str()));
    // Ten owner groups, whatever the owner count.
    EXPECT_EQ(Value(doc, "fd_vl_druh10"), "");
    EXPECT_EQ(Value(doc, "fd_vl_druh11"), "<none>");
    // Five empty rows of each kind outside apartment houses.
    EXPECT_EQ(Value(doc, "pr_nbj_ocena5"), "");
    EXPECT_EQ(Value(doc, "pr_bj_pp6"), "<none>");
}

TEST_F(SPZExport, ApartmentHouseDocumentAndItsUnits) {
    auto r = House();
    const std::string doc = Document(*r);
    ExpectFixture(doc, "bytovy_dum.spz");
    // The counters give the rows of the document and not the units. Two flats are filled up to
    // five rows, and so are the one space and three garages.
    EXPECT_EQ(Value(doc, "ctr_pocet_bj"), "5");
    EXPECT_EQ(Value(doc, "ctr_pocet_nbj"), "5");
    // Flats 1 and 2, then empty rows; the space and the garages counted on in one run.
    EXPECT_EQ(Value(doc, "pr_bj_cislo2"), "2/1");
    EXPECT_EQ(Value(doc, "pr_bj_cislo3"), "");
    EXPECT_EQ(Value(doc, "pr_nbj_cislo1"), "N1");
    EXPECT_EQ(Value(doc, "pr_nbj_cislo4"), "3");
    EXPECT_EQ(Value(doc, "pr_nbj_cislo5"), "");
    // 6600000 / (62.6 + 78.1); the garage without an area is left out of theirs.
    EXPECT_EQ(Value(doc, "pr_avg_bj"), "46908");
    // The garages are averaged over Plocha and not over the adjusted area: 600000 / (18 + 18) is
    // 16666.7, rounded to 16667. Counting the price of the third garage would give 25000.
    EXPECT_EQ(Value(doc, "pr_avg_garaz"), "16667");

    TMemoryStream unit;
    TVXDataObject* flat = dynamic_cast<TVXDataObject*>(
        r->ReviewData.GetDataObject("Přehled jednotek"_vx.c_str())->GetList("Byty")->GetItem(1));
    // Needs the extra record as Document left it above. The flat at index 1 is the one numbered
    // 2/1.
    WriteSPZUnitDocument(unit, *flat, r->ReviewData, SPZExtraRecord(), 0);
    ExpectFixture(testutils::Bytes(unit), "bytovy_dum_byt.spz");
    // The unit is written as a flat of its own and not with the code BD of the house it belongs
    // to.
    EXPECT_EQ(Value(testutils::Bytes(unit), "fd_nem_typ"), "B");
    EXPECT_EQ(Value(testutils::Bytes(unit), "fd_bj_cena"), "");
}

TEST_F(SPZExport, BranchesByPropertyTypeAndState) {
    struct Case {
        const char* what;
        uint16_t type;
        uint32_t state;
        std::function<void(TVXDataObject&)> prepare;
        std::vector<std::pair<std::string, std::string>> lines;
    };
    // A price of 0 is written as 0,1 with a decimal comma in the first case. The cases without
    // changes depend on what Make sets, so an altered default there can break them.
    const Case cases[] = {
        {"land with no usual price",
         105,
         0,
         [](TVXDataObject& d) { d.SetDouble("Obvykla cena SS", 0); },
         {{"fd_ss_vechod", "0,1"},
          {"fd_ss_hodzais", "0,1"},
          {"fd_ss_hodzais1", "0,1"},
          {"fd_stavba_dok", ""},
          {"grp_stav_stavby", "0"},
          {"fd_podl_poc", "0"},
          {"ctr_fd_bj_zad", "1"},
          {"fd_bj_pp", "0"},
          {"fd_bj_spl_pod", ""}}},
        {"commercial: no counts",
         59,
         0,
         {},
         {{"ctr_pocet_bj", ""}, {"ctr_pocet_nbj", ""}, {"fd_podl_poc", "0"}, {"fd_nadz_poc", ""}}},
        {"flat unit without a valued object",
         103,
         1,
         [](TVXDataObject& d) {
             // One count is set and the other unset, which separates a written 1 from an empty
             // line: fd_podl_poc has the number and fd_nadz_poc stays empty.
             d.SetWord("Pocet PP", 1);
             d.SetWord("Pocet NP", NaN_Word);
         },
         {{"ctr_pocet_bj", "5"},
          {"fd_bj_pp", ""},
          {"fd_podl_poc", "1"},
          {"fd_nadz_poc", ""},
          {"fd_podz_poc", "1"},
          {"fd_vklad_min", ""},
          {"ctr_fd_nbj_zad", "0"},
          {"ctr_fd_rd_zad", "0"}}},
        {"risks, purposes and the street without a house number",
         100,
         0,
         [](TVXDataObject& d) {
             // Make switches this risk on, and it would add its own number 3, which the next case
             // shows alone. The numbers come first in the expected line, then a semicolon and the
             // descriptions.
             d.SetBool("Check zanik stavby", false);
             d.SetBool("Check negativni vlivy", true);
             d.SetBool("RZ Hluk", true);
             d.SetBool("RZ Exekuce", true);
             d.SetBool("Check vecna bremena", true);
             // 255 is written as 0, whereas 254 in the next case leaves the line empty.
             d.SetByte("Ucel uveru", 255);
             d.SetByte("Technicky stav", 0);
         },
         {{"fd_rizika_nem", "1,10,5; negativn\xed vlivy okol\xed, Hluk-vibrace, v\xec"
                            "cn\xe1 b\xf8"
                            "emena"},
          {"grp_ucel_uveru", "0"},
          {"grp_stav_stavby", "1"},
          {"fd_nem_ulica", "Kobli\x9e"
                           "n\xe1 "}}},
        {"only the end of the building",
         100,
         0,
         [](TVXDataObject& d) { d.SetByte("Ucel uveru", 254); },
         {{"fd_rizika_nem", "3; z\xe1nik stavby"}, {"grp_ucel_uveru", ""}, {"fd_stavba_rekon", "2003"}}},
    };
    for (const Case& c : cases) {
        auto r = Make(c.type, c.state);
        // An empty function must not be called, and the commercial case has none.
        if (c.prepare) c.prepare(r->ReviewData);
        const std::string doc = Document(*r);
        for (const auto& [key, value] : c.lines)
            EXPECT_EQ(Value(doc, key), value) << c.what << ": " << key;
    }
}

TEST_F(SPZExport, UnitDocumentsTakeTheirPricesByBuildingState) {
    struct Case {
        uint32_t state;
        const char *porhod, *vechod, *bsPorhod, *bsVechod;
    };
    // The unit's UC 3300000, VHS 2700000, OCS 3000000.
    const Case cases[] = {{0, "3300000", "2700000", "0", "0"},
                          {1, "0", "2700000", "3300000", "0"},
                          {2, "0", "0,1", "3300000", "2700000"}};
    for (const Case& c : cases) {
        auto r = House();
        // Set before Document runs, so that the extra record and the unit document see the same
        // state.
        r->ReviewData.SetDword("Typ stavby", c.state);
        TVXDataObject* flat = dynamic_cast<TVXDataObject*>(
            r->ReviewData.GetDataObject("Přehled jednotek"_vx.c_str())->GetList("Byty")->GetItem(0));
        (void)Document(*r);
        TMemoryStream m;
        WriteSPZUnitDocument(m, *flat, r->ReviewData, SPZExtraRecord(), 0);
        const std::string doc = testutils::Bytes(m);
        EXPECT_EQ(Value(doc, "fd_ss_porhod"), c.porhod) << c.state;
        EXPECT_EQ(Value(doc, "fd_ss_vechod"), c.vechod) << c.state;
        EXPECT_EQ(Value(doc, "fd_bs_porhod"), c.bsPorhod) << c.state;
        EXPECT_EQ(Value(doc, "fd_bs_vechod"), c.bsVechod) << c.state;
        EXPECT_EQ(Value(doc, "fd_min_rek"), "0") << c.state;
    }
}

TEST_F(SPZExport, SummaryStartsFromTheDefaultsAndPragueIsSpelledOut) {
    auto r = Make(103);
    // Leftovers in the shared record, as an earlier export could leave them. The filling has to
    // remove both, although the report passed to it holds neither.
    SPZExtraRecord().SetDouble("Rozpocet", 4000000);
    SPZExtraRecord().SetString("SOUHRN_DUM_TYP", "vila");
    TVXDataClassObject report(DC_BUZ_ODHAD_V());
    report.SetString("Kraj txt", "Hl.m. Praha");
    report.SetString("Okres txt", "Praha-z\xe1pad");
    FillSPZExtraRecord(*r, &report);
    TVXDataClassObject& x = SPZExtraRecord();
    EXPECT_TRUE(std::isnan(x.GetDouble("Rozpocet")));
    EXPECT_EQ(x.GetString("SOUHRN_DUM_TYP"), "");
    // This item starts from 0, unlike the budget above, which starts unset.
    EXPECT_EQ(x.GetWord("SOUHRN_DUM_GARAZ"), 0);
    // Only the region's abbreviation is replaced by the full name in capitals. The district keeps
    // its text, although it begins with Praha as well.
    EXPECT_EQ(VXToUtf8(x.GetString("KRAJ_TXT")), "HLAVNÍ MĚSTO PRAHA");
    EXPECT_EQ(VXToUtf8(x.GetString("OKRES_TXT")), "Praha-západ");
    EXPECT_EQ(VXToUtf8(x.GetString("JMENO")), "Jan");
    EXPECT_EQ(VXToUtf8(x.GetString("MESTO_V_6P")), "Brně");
    EXPECT_EQ(x.GetWord("POCET_BJ"), 5);
}

// The variant needs a calculation to point to; the land test reads the method's input and not its
// result.
static double NoCompute(TVXMethod*, CalcInfo*, TVXDataClassObject*) {
    return kNaN;
}

// The plots of the land object: built-up ones apart, numbers in their order; the other buildings
// as far as the bank's field holds them, a later short one after a skipped long one.
TEST_F(SPZExport, PlotsAndOtherBuildingsOfTheLand) {
    // Made once for the process and not freed, so objects may keep pointing to it.
    static TVXMSection* land = [] {
        auto* s = new TVXMSection("Pozemky", "SG_POZEMKY", "Pozemky", VXKeptText("Pozemky"));
        auto* d = new TVXMethodDesc("Pozemky", "Pozemky", nullptr);
        d->Method = new TVXMMethod("TstSpz", 900, "T");
        d->AlwaysUsed = 1;
        // These are the program's own classes for land, so the entry classes that the test asks
        // for by GetListClass are the ones the export reads.
        d->Variants.push_back(new TVXMVariant("Pozemky", 900, 0, "Pozemky", "Pozemky", VXKeptText("Pozemky"),
                                              0, DC_POZEMKY_PM(), DC_POZEMKY_PM_V(), nullptr, nullptr,
                                              &NoCompute, 0, nullptr));
        s->MethodDescs.push_back(d);
        return s;
    }();
    auto r = Make(0);
    auto* object = new TVXObject;
    object->Review = r.get();
    object->SetSection(land);
    object->Data.SetBool("Is used", true);
    r->GetObjects("Objects")->Insert(object);
    // Taking the first method would fail if the section had given the object none, so the test
    // stops here in that case.
    ASSERT_GT(object->MethodCount(), 0u);
    TVXDataObject& input = object->GetMethod(0)->Input;
    // The empty number has to leave no gap: the expected text goes from 101/1 straight to 101/2.
    // The built-up plots are mixed in to show that both lists keep their order.
    const std::pair<const char*, bool> plots[] = {
        {"101/1", false}, {"", false}, {"st. 55", true}, {"101/2", false}, {"st. 56", true}};
    for (const auto& [number, builtUp] : plots) {
        auto* e = new TVXDataClassObject(input.GetListClass("Pozemky"));
        e->SetString("Parcelní číslo.PC"_vx.c_str(), Utf8ToVX(number));
        e->SetBool("Zastavěno"_vx.c_str(), builtUp);
        input.GetList("Pozemky")->Insert(e);
    }
    // The second entry makes a text of 58 characters with its number, too much for the field after
    // "Kolna, 12/3". It is left out whole and not cut, and the two after it still find room.
    const std::pair<std::string, const char*> others[] = {
        {"Kolna", "12/3"}, {std::string(55, 'X'), "7"}, {"Sklad", "14"}, {"Altan", "15"}};
    for (const auto& [name, number] : others) {
        auto* e = new TVXDataClassObject(input.GetListClass("Ostatni stavby"));
        e->SetString("Nazev", TVXString(name.c_str()));
        e->SetString("PC", TVXString(number));
        input.GetList("Ostatni stavby")->Insert(e);
    }
    // The summary may be missing; the plots come from the objects of the appraisal and not from
    // it.
    FillSPZExtraRecord(*r, nullptr);
    TVXDataClassObject& x = SPZExtraRecord();
    EXPECT_EQ(x.GetString("PARCELY"), "101/1, 101/2");
    EXPECT_EQ(x.GetString("ZASTAVENO"), "st. 55, st. 56");
    EXPECT_EQ(x.GetString("STAVBY"), "Kolna, 12/3; Sklad, 14; Altan, 15");

    // Without a land object all three are empty, whatever the previous export held.
    r->GetObjects("Objects")->Clear(true);
    FillSPZExtraRecord(*r, nullptr);
    EXPECT_EQ(SPZExtraRecord().GetString("STAVBY"), "");
    EXPECT_EQ(SPZExtraRecord().GetString("PARCELY"), "");
}

TEST_F(SPZExport, CommandWritesTheDocumentsAndAsksBeforeReplacing) {
    // The building's name would lead out of the folder if it were used as a path. The backslash
    // becomes an underscore in the file name, as does the slash of the number 2/1.
    auto r = House("..\\x");
    TVXString files;
    ASSERT_TRUE(ExportSPZ(*r, files, false));
    EXPECT_TRUE(asked.empty());
    std::vector<std::string> written;
    // The names come in one string separated by semicolons. Empty pieces are dropped, so a
    // semicolon at the end does not count as another file.
    for (const QString& f : QString::fromStdString(VXToUtf8(files)).split(';', Qt::SkipEmptyParts))
        written.push_back(f.toStdString());
    // The main document, two flats, one space and three garages, in this order.
    ASSERT_EQ(written.size(), 7u);
    const std::string main = dir + "/ZP_0815@2024_12_2024.spz";
    EXPECT_EQ(written[0], main);
    EXPECT_EQ(written[1], dir + "/ZP_0815@2024_12_2024_BJ&.._x_1.spz");
    EXPECT_EQ(written[2], dir + "/ZP_0815@2024_12_2024_BJ&A_2_1.spz");
    EXPECT_EQ(written[3], dir + "/ZP_0815@2024_12_2024_NBJ&A_N1.spz");
    EXPECT_EQ(written[6], dir + "/ZP_0815@2024_12_2024_GAR&G_3.spz");
    // Every document lies in the appraisal's folder and names its own estimate.
    for (const std::string& f : written) {
        EXPECT_EQ(f.rfind(dir + "/ZP_", 0), 0u) << f;
        const std::string doc = testutils::ReadBytes(f);
        // Cuts the folder, "/ZP_" and ".spz", four characters each for the last two. The rest,
        // such as 0815@2024_12_2024_GAR&G_3, has to equal the estimate number inside the document.
        const std::string stem = f.substr(dir.size() + 4, f.size() - dir.size() - 8);
        EXPECT_EQ(Value(doc, "fd_zp_cislo"), stem) << f;
    }
    // No temporary file may be left beside the seven documents.
    EXPECT_EQ(QDir(QString::fromStdString(dir)).entryList(QDir::Files).size(), 7);

    // Silent: replaced without a question.
    testutils::WriteBytes(main, "old");
    TVXString again;
    ASSERT_TRUE(ExportSPZ(*r, again, true));
    EXPECT_TRUE(asked.empty());
    // The old content is replaced from its first byte by a document that begins with the head
    // line.
    EXPECT_EQ(testutils::ReadBytes(main).rfind("<HD", 0), 0u);

    // Asked, answered No, the dialog cancelled: nothing written, the list unchanged.
    testutils::WriteBytes(main, "old");
    answer = IDNO;
    // Filled beforehand, so that a failed export which cleared the list or added to it would be
    // noticed.
    TVXString none = "x;";
    std::vector<std::string> dialog;
    // Keeps what the dialog was called with and then cancels it. The suggested name is the very
    // file whose replacement was declined.
    SPZSaveDialogHook() = [&](const TVXString& title, const TVXString& ext, const TVXString& preset,
                              bool prompt, const TVXString& filter, TVXString&) {
        dialog = {VXToUtf8(title), VXToUtf8(ext), VXToUtf8(preset), prompt ? "prompt" : "", VXToUtf8(filter)};
        return false;
    };
    EXPECT_FALSE(ExportSPZ(*r, none, false));
    EXPECT_EQ(none, "x;");
    EXPECT_EQ(testutils::ReadBytes(main), "old");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Upozornění: Soubor " + main + " již existuje, chcete jej opravdu přepsat?");
    EXPECT_EQ(dialog, (std::vector<std::string>{"Výstup do SPZ souboru", "SPZ", main, "prompt",
                                                "Dokument ve formátu SPZ (*.spz)|*.spz"}));

    // Another name chosen: the main document goes there, the units keep the default naming.
    const std::string other = dir + "/jinam.spz";
    // The reply to the question is still No, so the export comes to the dialog again and now gets
    // a name from it.
    SPZSaveDialogHook() = [&](const TVXString&, const TVXString&, const TVXString&, bool, const TVXString&,
                              TVXString& chosen) {
        chosen = Utf8ToVX(other.c_str());
        return true;
    };
    TVXString chosenFiles;
    ASSERT_TRUE(ExportSPZ(*r, chosenFiles, false));
    EXPECT_EQ(VXToUtf8(chosenFiles).rfind(other + ";" + dir + "/ZP_0815@2024_12_2024_BJ&", 0), 0u);
    EXPECT_EQ(testutils::ReadBytes(main), "old");
}

TEST_F(SPZExport, AFailedWriteLeavesTheEarlierFileWhole) {
    const std::string path = dir + "/ZP_stary.spz";
    testutils::WriteBytes(path, "earlier document");
    // The writer fails after its first line, so some output exists by then. The error has to reach
    // the caller, and the file under the final name must not have been touched.
    EXPECT_THROW(WriteSPZFile(Utf8ToVX(path.c_str()),
                              [](TStream& s) {
                                  WriteSPZText(s, "HD", "x");
                                  throw EVXException("Disk je plný."_vx);
                              }),
                 EVXException);
    EXPECT_EQ(testutils::ReadBytes(path), "earlier document");
    // The partial file beside it is gone.
    EXPECT_EQ(QDir(QString::fromStdString(dir)).entryList(QDir::Files).size(), 1);
    // The same path is used again after the failure: a write that succeeds replaces the earlier
    // content completely.
    WriteSPZFile(Utf8ToVX(path.c_str()), [](TStream& s) { WriteSPZText(s, "HD", "x"); });
    // The whole line as the format has it: the key filled up to 18 characters between the
    // brackets, then the value and a line break of two characters.
    EXPECT_EQ(testutils::ReadBytes(path), "<HD                >x\r\n");
}

} // namespace
