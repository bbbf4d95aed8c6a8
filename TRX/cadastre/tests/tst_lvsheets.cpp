// The check and verify-all of an appraisal's ownership sheets (duplicates, share sums, links of
// parcels and units to buildings, the running item numbers, against the cadastre's server on
// loopback), and the land plot list made from the used parcels, on appraisals of the catalogue.

#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "DecreeMethodologies.h"
#include "FKatastrEval.h"
#include "LVPozemky.h"
#include "LVValidation.h"
#include "MarketLandRecords.h"
#include "MarketMethodologies.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "VXDataClass.h"
#include "VXStream.h"

#include "LVTestSupport.h"

#include <QLabel>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace lvtest;

namespace {

// Builds appraisals in memory, runs ValidateAllLV or UpdatePozemkyFromLV on them and compares the
// problem lines, the flags and links written back and the number of requests the server counted.
// Sheets holds the current appraisal, the recording window and the running numbers its builders
// hand out; PlotList adds two ready sheets for the plot list. The flags are bits that Item copies
// into IsManual and IsValidated. A test that expects look-ups queues their replies in the order of
// sending before it makes the call. Pointers from the builders point into the current appraisal
// and must not be used after NewReview replaces it.
enum TFlags { kPlain = 0, kManual = 1, kValidated = 2 };

// The verification window as the program has it, noting the numbers it is given.
class TRecordingEval : public TFKatastrEval {
public:
    // Notes the total and then forwards it, so the real window still shows its progress and a test
    // can read both the noted numbers and the label text.
    void Start(int32_t total) override {
        started.push_back(total);
        TFKatastrEval::Start(total);
    }
    void SetItem(int32_t n) override {
        items.push_back(n);
        TFKatastrEval::SetItem(n);
    }
    // Both vectors grow for the life of the fixture object and are not cleared between calls. A
    // test that compares them whole must therefore run ValidateAllLV once, as the two tests
    // reading them do.
    std::vector<int32_t> started, items;
};

// Turns the problem texts into UTF-8 strings, keeping their order, so that a whole list can be
// compared in one expectation and is readable when it differs.
std::vector<std::string> Lines(const std::vector<TVXString>& problems) {
    std::vector<std::string> out;
    for (const TVXString& p : problems)
        out.push_back(U(p));
    return out;
}

class Sheets : public KatastrFixture {
protected:
    // GoogleTest calls this once per suite, so it runs for Sheets and again for PlotList, which
    // inherits it. Whatever is registered here has to bear being set up a second time in the same
    // process after TearDownTestSuite.
    static void SetUpTestSuite() {
        KatastrFixture::SetUpTestSuite();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        BuildMethodologyCatalogue();
    }
    static void TearDownTestSuite() {
        TVXRegReviewHierarchy::Clear();
        ForgetMethodologyCatalogue();
        KatastrFixture::TearDownTestSuite();
    }
    // The window is handed over as a plain pointer to a member, so TearDown has to take it back
    // before the fixture object goes. Tests start with an appraisal of type 0 with several sheets
    // and call NewReview when they need another kind.
    void SetUp() override {
        KatastrFixture::SetUp();
        SetKatastrEval(&eval);
        NewReview(GetMethodologyMarvelna(), 0, 1);
    }
    // ValidateAllLV leaves the window open for its caller, so it is finished here. The pointer is
    // withdrawn while eval still exists, and the appraisal is released before the base class tears
    // down its own part.
    void TearDown() override {
        eval.Finish();
        SetKatastrEval(nullptr);
        review.reset();
        KatastrFixture::TearDown();
    }
    // Replaces the appraisal, which destroys the old one with its sheets and items. The counters
    // lastIndex and lastSheet run on, so numbers given out in a later table row differ from those
    // of earlier rows.
    void NewReview(TVXMReview* methodology, uint16_t type, uint8_t multi) {
        review = std::make_unique<TVXReview>(methodology);
        Data().SetWord("Typ nemovitosti", type);
        Data().SetByte("Multi LV", multi);
    }

public:
    // The builders are called from the rows of the tables.
    TVXDataObject& Data() { return review->ReviewData; }

    // Sheets are added as verified unless told otherwise, which keeps ValidateAllLV from sending
    // their items. The Id comes from a counter of its own, separate from the Index of items;
    // farm-land plots refer to a sheet by this Id.
    TVXDataObject* AddSheet(const char* name, bool validated = true, uint32_t ku = 600016) {
        TItem sheet = Sheet(ku, name);
        sheet->SetDword("Id", ++lastSheet);
        sheet->SetBool("IsValidated", validated);
        sheet->SetDword("KU", ku);
        sheet->SetString("KU TXT", "Kolín"_vx);
        return Add(&Data(), "Listy vlastnictvi", std::move(sheet));
    }
    // Gives the item its Index from one counter shared by owners, buildings, parcels and units of
    // all sheets, so a link by Index cannot hit two items. Both flags are written outright: kPlain
    // leaves an item neither entered by hand nor verified, which is the kind that gets looked up
    // on an unverified sheet.
    TVXDataObject* Item(TVXDataObject* sheet, const char* list, TItem item, int flags) {
        item->SetDword("Index", ++lastIndex);
        item->SetBool("IsManual", (flags & kManual) != 0);
        item->SetBool("IsValidated", (flags & kValidated) != 0);
        return Add(sheet, list, std::move(item));
    }
    // The share defaults to 1/1, so a second owner with default shares would bring an unverified
    // sheet to 2/1. Tests that add several owners to such a sheet pass the shares themselves.
    TVXDataObject* AddOwner(TVXDataObject* sheet, uint32_t type, const char* ico, uint32_t p1 = 1,
                            uint32_t p2 = 1, int flags = kValidated) {
        TItem o = Owner(type, ico, "");
        o->SetDword("Podil 1", p1);
        o->SetDword("Podil 2", p2);
        return Item(sheet, "Vlastnici", std::move(o), flags);
    }
    // A building standing on a parcel of its own, so that the link check passes.
    TVXDataObject* AddBuilding(TVXDataObject* sheet, const char* cp, const char* id = "",
                               int flags = kValidated, bool onParcel = true) {
        TItem b = Building(cp, 0, 490067);
        b->SetString("Id", id);
        TVXDataObject* building = Item(sheet, "Stavby", std::move(b), flags);
        // The parcel number is made from the building's Index, read before AddParcel advances the
        // counter. In a fresh fixture the first building has Index 1, its parcel is number 901
        // with Index 2, and the next building gets parcel 903. Distinct numbers keep these helper
        // parcels out of the duplicate check, and kManual keeps them from being sent.
        if (onParcel) {
            const std::string number = "90" + std::to_string(lastIndex);
            TVXDataObject* parcel = AddParcel(sheet, number.c_str(), "", kManual);
            LinkParcelToBuilding(&Data(), building->GetDword("Index"), parcel->GetDword("Index"));
        }
        return building;
    }
    TVXDataObject* AddParcel(TVXDataObject* sheet, const char* kmen, const char* poddeleni,
                             int flags = kValidated) {
        return Item(sheet, "Pozemky", Parcel(kmen, poddeleni), flags);
    }
    // The building argument is the Index of a building, or kNone for a unit in no building. The
    // house number is fixed at 1024, so units made here differ by their own number and by the
    // building they point to.
    TVXDataObject* AddUnit(TVXDataObject* sheet, const char* number, uint32_t building, int flags = kManual) {
        TItem u = Unit("", "1024", number);
        u->SetDword("StavbaIdx", building);
        return Item(sheet, "Jednotky", std::move(u), flags);
    }

    std::unique_ptr<TVXReview> review;
    TRecordingEval eval;
    // Both are raised before use, so the first number handed out is 1.
    uint32_t lastIndex = 0, lastSheet = 0;
};

// Each row gets a fresh appraisal, fills it through its build function and runs ValidateAllLV
// once. Sheets are verified in all rows, so what is measured is the checks made without the
// server.
TEST_F(Sheets, ChecksOfTheSheetsAsATable) {
    const char* const kNoParcel =
        "Na záložce Identifikace nemovitosti chybí vyplněn pozemek na kterém se nachází stavba";
    struct Case {
        const char* what;
        uint16_t type;
        uint8_t multi;
        std::function<void(Sheets&)> build;
        std::vector<std::string> lines;
        // Two separate expectations: the return value is false as soon as a problem is reported,
        // while the appraisal's own IsValidated may stay true, as it does in the row with
        // duplicate owners.
        bool result, validated;
    };
    const Case cases[] = {
        {"one line for a sheet number however often it repeats",
         0,
         1,
         [](Sheets& t) {
             for (int i = 0; i < 3; ++i)
                 t.AddSheet("12");
         },
         {"Duplicitní výskyt čísel listu vlastnictví"},
         false,
         false},
        {"sheets not taking part are not compared",
         0,
         0,
         [](Sheets& t) {
             // With type 0 and "Multi LV" 0 just the first sheet takes part, so the second sheet
             // with number 12 is not a duplicate, unlike in the row before.
             t.AddSheet("12");
             t.AddSheet("12");
         },
         {},
         true,
         true},
        {"owners by number and type, once per run; an owner duplicate leaves the appraisal verified",
         0,
         1,
         [](Sheets& t) {
             // The first two owners are a pair; the third has the same number but another type,
             // and the two without a number are not matched with each other. The five shares of
             // 1/4 add up to 5/4 with no share line expected, because this sheet is already
             // verified; the share test below adds its sheets unverified.
             TVXDataObject* a = t.AddSheet("1");
             t.AddOwner(a, 0, "515101/1234", 1, 4);
             t.AddOwner(a, 0, "515101/1234", 1, 4);
             t.AddOwner(a, 1, "515101/1234", 1, 4);
             t.AddOwner(a, 0, "", 1, 4);
             t.AddOwner(a, 0, "", 1, 4);
             // A second pair of the same person on another sheet brings the second, identical
             // line.
             TVXDataObject* b = t.AddSheet("2");
             t.AddOwner(b, 0, "515101/1234", 1, 2);
             t.AddOwner(b, 0, "515101/1234", 1, 2);
         },
         {"Duplicitní výskyt vlastníků podle RČ/IČO a typu osoby",
          "Duplicitní výskyt vlastníků podle RČ/IČO a typu osoby"},
         false,
         true},
        {"buildings by part of municipality, type and number, with their own identification",
         0,
         1,
         [](Sheets& t) {
             TVXDataObject* a = t.AddSheet("1");
             t.AddBuilding(a, "12");
             t.AddBuilding(a, "12");
             t.AddBuilding(a, "12")->SetByte("IsPomocnaIdent", 0);
             t.AddBuilding(a, "")->SetDword("TypStavbyCode", 2);
             t.AddBuilding(a, "")->SetDword("TypStavbyCode", 2);
             t.AddBuilding(t.AddSheet("2"), "12");
         },
         {"Duplicitní výskyt budov"},
         false,
         false},
        {"one cadastre identifier on two sheets",
         0,
         1,
         [](Sheets& t) {
             // The house numbers 12 and 13 differ, so the match rests on the identifier S1 alone.
             // The text ends with the name of the later sheet, and since that name is "LV 2" the
             // expected line reads "LV LV 2".
             t.AddBuilding(t.AddSheet("1"), "12", "S1");
             t.AddBuilding(t.AddSheet("LV 2"), "13", "S1");
         },
         {"Duplicitní výskyt nemovitostí na LV LV 2"},
         false,
         false},
        {"parcels: the part counts only in the simplified record, the area tells parcels apart",
         0,
         1,
         [](Sheets& t) {
             TVXDataObject* a = t.AddSheet("1");
             // Each pass adds two parcels. Those numbered 1024 have type code 1 and count as
             // different because PCDil is 1 and then 2; those numbered 77 have no such code, so
             // PCDil is ignored and they are the duplicate.
             for (const char* dil : {"1", "2"}) {
                 TVXDataObject* ze = t.AddParcel(a, "1024", "", kManual);
                 ze->SetDword("TypParcelyCode", 1);
                 ze->SetString("PCDil", dil);
                 t.AddParcel(a, "77", "", kManual)->SetString("PCDil", dil);
             }
             // The same number 77 in area 600017 is a different parcel from the two in 600016.
             t.AddParcel(t.AddSheet("2", true, 600017), "77", "", kManual);
         },
         {"Duplicitní výskyt parcel"},
         false,
         false},
        {"a building without its parcel",
         0,
         1,
         [](Sheets& t) { t.AddBuilding(t.AddSheet("1"), "12", "", kManual, false); },
         {kNoParcel},
         false,
         false},
        {"units of a unit appraisal",
         3,
         0,
         [](Sheets& t) {
             TVXDataObject* a = t.AddSheet("1");
             // The units refer to the building by its Index, so it has to be read from the built
             // item. Units 12, 12 and 13 in one building give one duplicate, and since they are
             // entered by hand the demand for at least one usable unit is met.
             const uint32_t b = t.AddBuilding(a, "1024", "", kManual)->GetDword("Index");
             t.AddUnit(a, "12", b);
             t.AddUnit(a, "12", b);
             t.AddUnit(a, "13", b);
         },
         {"Duplicitní výskyt jednotek"},
         false,
         false},
        {"a unit appraisal needs a unit verified or entered by hand",
         3,
         0,
         [](Sheets& t) { t.AddUnit(t.AddSheet("1"), "12", kNone, kPlain); },
         {"Musí být správně vyplněna alespoň jedna jednotka"},
         false,
         false},
        {"a unit appraisal without sheets",
         3,
         0,
         [](Sheets&) {},
         {"Musí být správně vyplněna alespoň jedna jednotka"},
         false,
         false},
        {"a unit entered by hand in no building",
         4,
         0,
         [](Sheets& t) { t.AddUnit(t.AddSheet("1"), "12", 999); },
         {"Na záložce Identifikace nemovitosti chybí vyplněna Stavba ve které se nachází jednotka"},
         false,
         false},
        {"no sheets", 0, 1, [](Sheets&) {}, {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The new appraisal has to come before build, which adds to whatever appraisal is current.
        NewReview(GetMethodologyMarvelna(), c.type, c.multi);
        c.build(*this);
        // Counted after building and before the call, so that the comparison below covers
        // ValidateAllLV alone.
        const int requests = server->RequestCount();
        std::vector<TVXString> problems;
        EXPECT_EQ(ValidateAllLV(review.get(), problems), c.result);
        EXPECT_EQ(Lines(problems), c.lines);
        EXPECT_EQ(Data().GetBool("IsValidated"), c.validated);
        EXPECT_EQ(server->RequestCount(), requests) << "verified sheets are not verified again";
        EXPECT_TRUE(eval.isVisible()) << "the window stays open for the caller";
    }
}

// The sum is checked on unverified sheets, so they are added with validated set to false, and
// their items are entered by hand or already verified so that no reply has to be queued.
TEST_F(Sheets, SharesAreSummedPerSheetInOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<uint32_t, uint32_t>> shares;
        bool ok;
    };
    // The limit has a small tolerance: 1/1 + 1/10000 = 1.0001 still passes, while 1/2 + 1/2 +
    // 1/100 = 1.01 does not. The tolerance also absorbs rounding in sums such as 1/2 + 1/3 + 1/6.
    // A share of 5/0 is left out of the sum instead of being divided.
    const Case cases[] = {
        {"halves, a third and a sixth", {{1, 2}, {1, 3}, {1, 6}}, true},
        {"up to 1.0001 passes", {{1, 1}, {1, 10000}}, true},
        {"a hundredth too much", {{1, 2}, {1, 2}, {1, 100}}, false},
        {"a share without denominator does not count", {{1, 1}, {5, 0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewReview(GetMethodologyMarvelna(), 0, 1);
        TVXDataObject* sheet = AddSheet("LV 5", false);
        // The counter gives each owner another number, so the duplicate check stays silent and the
        // share line is the one problem that can appear.
        int n = 0;
        for (const auto& [p1, p2] : c.shares)
            AddOwner(sheet, 0, std::to_string(++n).c_str(), p1, p2, kManual);
        std::vector<TVXString> problems;
        EXPECT_EQ(ValidateAllLV(review.get(), problems), c.ok);
        EXPECT_EQ(Lines(problems),
                  c.ok ? std::vector<std::string>{}
                       : std::vector<std::string>{"LV 5: Součet vlastnických podílů je větší než 1/1."});
        // A sheet that passes is marked verified by the call itself; it was added as unverified.
        EXPECT_EQ(sheet->GetBool("IsValidated"), c.ok);
    }

    // A unit on a single sheet: the units' shares too, the land share taken over where it is the
    // same, and the lines in their order.
    NewReview(GetMethodologyMarvelna(), 3, 0);
    TVXDataObject* sheet = AddSheet("LV 7", false);
    // The numbers are chosen so that each sum breaks its limit: owners 2/3 + 2/3 = 4/3, common
    // parts 3/4 + 1/2 = 5/4, and land 3/4 + 1/2 = 5/4 once the first unit's land share has been
    // taken over.
    AddOwner(sheet, 0, "1", 2, 3, kManual);
    AddOwner(sheet, 0, "2", 2, 3, kManual);
    // Two verified buildings with different IdLV values bring the line about several sheets in the
    // cadastre. The third building is entered by hand and carries no IdLV.
    AddBuilding(sheet, "1023", "", kValidated)->SetString("IdLV", "77001");
    AddBuilding(sheet, "1024", "", kValidated)->SetString("IdLV", "77002");
    const uint32_t building = AddBuilding(sheet, "1025", "", kManual)->GetDword("Index");
    TVXDataObject* same = AddUnit(sheet, "1", building);
    same->SetDword("SPodil 1", 3);
    same->SetDword("SPodil 2", 4);
    // The flag says that the land share equals the share of the common parts. The test leaves
    // "SPodil P1" and "SPodil P2" of this unit unset, so the 3 and 4 read at the end must have
    // been written by the validation.
    same->SetBool("SPodil dtto", true);
    TVXDataObject* other = AddUnit(sheet, "2", building);
    other->SetDword("SPodil 1", 1);
    other->SetDword("SPodil 2", 2);
    other->SetDword("SPodil P1", 1);
    other->SetDword("SPodil P2", 2);
    std::vector<TVXString> problems;
    EXPECT_FALSE(ValidateAllLV(review.get(), problems));
    EXPECT_EQ(
        Lines(problems),
        (std::vector<std::string>{
            "LV 7: Nemovitosti zadané na tomto LV jsou v katastru nemovitostí evidované na více LV.",
            "LV 7: Součet vlastnických podílů je větší než 1/1.",
            "LV 7: Součet spoluvlastnických podílů jednotek na společných částech a příslušenství je větší "
            "než 1/1.",
            "LV 7: Součet spoluvlastnických podílů jednotek na pozemku je větší než 1/1."}));
    EXPECT_EQ(same->GetDword("SPodil P1"), 3u);
    EXPECT_EQ(same->GetDword("SPodil P2"), 4u);
    EXPECT_EQ(U(sheet->GetString("IdLVStavba")), "77001") << "the buildings' sheet kept apart";
}

// The sheet is already verified, so nothing is sent and the links are worked out from the
// identifiers stored in the items. Each parcel and unit below stands for one outcome: link
// dropped, kept, or made.
TEST_F(Sheets, ParcelsAndUnitsAreLinkedToBuildingsByTheCadastresIdentifiers) {
    NewReview(GetMethodologyMarvelna(), 3, 0);
    TVXDataObject* sheet = AddSheet("1");
    TVXDataObject* verified = AddBuilding(sheet, "12", "S1", kValidated, false);
    TVXDataObject* manual = AddBuilding(sheet, "13", "", kManual, false);
    TVXDataObject* standing = AddBuilding(sheet, "14", "S3", kValidated, false);
    // The link can also be found from the building's side: this building names parcel P3, and the
    // parcel with Id P3 has no IdStavba of its own.
    standing->SetString("IdParcela", "P3");
    TVXDataObject* lost = AddParcel(sheet, "1", "");
    // No building has the identifier S9, and the parcel is linked to a verified building, so the
    // link is expected to go in both places that hold it, the parcel's StavbaIdx and the pairing
    // made by LinkParcelToBuilding.
    lost->SetString("IdStavba", "S9");
    lost->SetDword("StavbaIdx", verified->GetDword("Index"));
    LinkParcelToBuilding(&Data(), verified->GetDword("Index"), lost->GetDword("Index"));
    TVXDataObject* kept = AddParcel(sheet, "2", "");
    // The same unknown S9, but the linked building was entered by hand and has no cadastre
    // identifier to compare, so the valuer's link stays.
    kept->SetString("IdStavba", "S9");
    kept->SetDword("StavbaIdx", manual->GetDword("Index"));
    LinkParcelToBuilding(&Data(), manual->GetDword("Index"), kept->GetDword("Index"));
    TVXDataObject* under = AddParcel(sheet, "3", "");
    under->SetString("Id", "P3");
    TVXDataObject* found = AddParcel(sheet, "4", "");
    found->SetString("IdStavba", "S1");
    TVXDataObject* unit = AddUnit(sheet, "1", kNone, kValidated);
    unit->SetString("IdStavba", "S3");
    // In this fresh fixture Index 1 is the first building, so the unit starts out linked. S404
    // matches no building, the link is dropped, and that produces the single line expected and the
    // false result.
    TVXDataObject* astray = AddUnit(sheet, "2", 1, kValidated);
    astray->SetString("IdStavba", "S404");

    std::vector<TVXString> problems;
    EXPECT_FALSE(ValidateAllLV(review.get(), problems));
    EXPECT_EQ(lost->GetDword("StavbaIdx"), kNone);
    EXPECT_EQ(FindBuildingOfParcel(&Data(), lost->GetDword("Index")), -1);
    EXPECT_EQ(kept->GetDword("StavbaIdx"), manual->GetDword("Index")) << "a building entered by hand";
    EXPECT_EQ(FindBuildingOfParcel(&Data(), kept->GetDword("Index")),
              static_cast<int32_t>(manual->GetDword("Index")));
    EXPECT_EQ(under->GetDword("StavbaIdx"), standing->GetDword("Index"));
    EXPECT_EQ(FindParcelOfBuilding(&Data(), standing->GetDword("Index")),
              static_cast<int32_t>(under->GetDword("Index")));
    EXPECT_EQ(found->GetDword("StavbaIdx"), verified->GetDword("Index"));
    EXPECT_EQ(unit->GetDword("StavbaIdx"), standing->GetDword("Index"));
    EXPECT_EQ(astray->GetDword("StavbaIdx"), kNone);
    EXPECT_EQ(Lines(problems),
              (std::vector<std::string>{
                  "Na záložce Identifikace nemovitosti chybí vyplněna Stavba ve které se nachází jednotka"}));
}

// Sheets 1 and 3 are unverified and sheet 2 is verified. Within a sheet the requests go out as
// owners, buildings, parcels, and the queued replies have to follow that order.
TEST_F(Sheets, VerifyAllAsksForEveryItemNotEnteredByHand) {
    TVXDataObject* first = AddSheet("1", false);
    AddOwner(first, 0, "515101/1234", 1, 2, kManual);
    AddOwner(first, 0, "525101/4321", 1, 2, kPlain);
    TVXDataObject* building = AddBuilding(first, "12", "", kPlain, false);
    AddParcel(first, "501", "", kManual);
    TVXDataObject* parcel = AddParcel(first, "1024", "", kPlain);
    TVXDataObject* done = AddSheet("2", true);
    AddOwner(done, 0, "535101/1111", 1, 1, kPlain);
    TVXDataObject* third = AddSheet("3", false);
    AddOwner(third, 0, "545101/2222", 1, 1, kPlain);

    server->Queue(200, OSAnswer({Person("OS1", "OFO", "Jan", "Novák")}));
    // The building's answer gives S1 as its identifier and the parcel's answer names S1 as the
    // building on it. The two items were not linked before, so the StavbaIdx checked at the end
    // comes from these answers.
    server->Queue(200, StavbaAnswer({StavbaRecord("S1", "12", "77001", "P1", "7")}));
    server->Queue(200, ParcelaAnswer({ParcelaRecord("P1", 640, "S1", "PKN", "", "", "", "", "1", "77001")}));
    // An empty answer for the owner on sheet 3 is the one failure. It leaves that sheet and the
    // appraisal unverified, but sheet 1 keeps its verified state.
    server->Queue(200, OSAnswer({}));
    const int before = server->RequestCount();
    std::vector<TVXString> problems;
    EXPECT_FALSE(ValidateAllLV(review.get(), problems));

    // Asserted, not just expected, because the loop below reads the bodies of exactly these four
    // requests.
    ASSERT_EQ(server->RequestCount(), before + 4) << "items entered by hand and verified sheets are not sent";
    const char* const sent[] = {"<m:rc>5251014321</m:rc>", "<m:cisloDomovni>12</m:cisloDomovni>",
                                "<m:kmenoveCislo>1024</m:kmenoveCislo>", "<m:rc>5451012222</m:rc>"};
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(Body(before + 1 + i).find(sent[i]), std::string::npos) << i;
    // The total of 7 counts the five items of sheet 1 and one owner on each of sheets 2 and 3,
    // including those that are not sent.
    EXPECT_EQ(eval.started, std::vector<int32_t>{7});
    // Six numbers for the six items of sheets 1 and 3: both owners show 1, the building 2, both
    // parcels 3 and the last owner 4. The window therefore ends at 4/7 instead of reaching the
    // total.
    EXPECT_EQ(eval.items, (std::vector<int32_t>{1, 1, 2, 3, 3, 4}));
    EXPECT_EQ(eval.VXLabel2->text(), QString::fromUtf8("Položka 4/7"));
    EXPECT_EQ(Lines(problems), (std::vector<std::string>{"3: Oprávněnou osobu s rodným číslem 545101/2222 se "
                                                         "nepodařilo v katastru nemovitostí ověřit. "}));
    EXPECT_TRUE(first->GetBool("IsValidated"));
    EXPECT_FALSE(third->GetBool("IsValidated"));
    EXPECT_FALSE(Data().GetBool("IsValidated"));
    EXPECT_EQ(U(first->GetString("IdKN")), "77001");
    EXPECT_EQ(parcel->GetDword("StavbaIdx"), building->GetDword("Index")) << "linked by the cadastre's ids";
    EXPECT_EQ(FindParcelOfBuilding(&Data(), building->GetDword("Index")),
              static_cast<int32_t>(parcel->GetDword("Index")));
}

// A farm-land section whose object has two methods over the plot record and one over another.
TVXMSection* FarmSection() {
    // Built on the first call and kept for the rest of the process. The data classes and their
    // item tables are static as well, because the methods made from this section keep using them
    // after the function has returned.
    static TVXMSection* section = [] {
        // The row with a null name ends the table, so new items have to go before it.
        static DataItem plots[] = {{"Pozemky", dtList, DC_LV_POZEMEK(), 0, 0, 1, nullptr},
                                   {"Nazev", dtString, 0, 0, 0, 1, nullptr},
                                   {nullptr, 0, 0, 0, 0, 0, nullptr}};
        static DataItem other[] = {{"Pozemky", dtList, DC_LV_POZEMEK(), 0, 0, 1, nullptr},
                                   {"Jine", dtString, 0, 0, 0, 1, nullptr},
                                   {nullptr, 0, 0, 0, 0, 0, nullptr}};
        static TVXDataClass plotClass("DC_T_ORNA", 0, plots);
        static TVXDataClass otherClass("DC_T_ORNA_JINE", 0, other);
        auto* s = new TVXMSection("TstOrna", "SG_ORNA_PUDA", "Orná půda", "Orná půda");
        int n = 0;
        // The first two methods share the very same data class and the third has another, which is
        // the difference the copying of plots depends on. Their numbers are 950, 951 and 952.
        for (TVXDataClass* input : {&plotClass, &plotClass, &otherClass}) {
            const char* name = n == 0 ? "Tst orna 1" : n == 1 ? "Tst orna 2" : "Tst orna 3";
            auto* d = new TVXMethodDesc(name, name, nullptr);
            d->Method = new TVXMMethod(name, static_cast<uint16_t>(950 + n), name);
            d->Variants.push_back(new TVXMVariant(name, static_cast<uint16_t>(950 + n), 0, name, name, "", 0,
                                                  input, nullptr, nullptr, nullptr, nullptr, 0, nullptr));
            s->MethodDescs.push_back(d);
            ++n;
        }
        return s;
    }();
    return section;
}

// The sheet itself is empty; the items to verify are the plots in the first method of the object.
// One reply is queued, so a second look-up would show both in the count and in the result.
TEST_F(Sheets, FarmLandPlotsAreVerifiedOnTheirSheetAndCopiedToMethodsOfTheirKind) {
    NewReview(GetMethodologyMarvelna(), 99, 0);
    TVXDataObject* sheet = AddSheet("1", false);
    auto* object = new TVXObject();
    object->Review = review.get();
    object->SetSection(FarmSection());
    review->GetObjects()->Insert(object);
    ASSERT_EQ(object->MethodCount(), 3u);
    TVXDataObject& input = object->GetMethod(0)->Input;
    TVXDataObject* plot = Item(&input, "Pozemky", Parcel("1024", ""), kPlain);
    // A plot belongs to a sheet through the sheet's Id, not its Index or its position. The plots
    // after it each differ in one respect: another KindOfPart, an IdxLV of 77 that no sheet has,
    // or entry by hand.
    plot->SetDword("IdxLV", sheet->GetDword("Id"));
    Item(&input, "Pozemky", Parcel("1025", ""), kPlain)->SetByte("KindOfPart", 2);
    Item(&input, "Pozemky", Parcel("1026", ""), kPlain)->SetDword("IdxLV", 77);
    Item(&input, "Pozemky", Parcel("1027", ""), kManual)->SetDword("IdxLV", sheet->GetDword("Id"));
    object->GetMethod(2)->Input.SetString("Jine", "vlastní"_vx);

    server->Queue(200, ParcelaAnswer({ParcelaRecord("P1", 640, "")}));
    const int before = server->RequestCount();
    std::vector<TVXString> problems;
    EXPECT_TRUE(ValidateAllLV(review.get(), problems)) << testing::PrintToString(Lines(problems));
    EXPECT_EQ(server->RequestCount(), before + 1) << "only the plot of this sheet";
    EXPECT_TRUE(plot->GetBool("IsValidated"));
    EXPECT_EQ(eval.started, std::vector<int32_t>{4});
    EXPECT_EQ(eval.items, (std::vector<int32_t>{1, 2, 3}));
    TVXList* copied = object->GetMethod(1)->Input.GetList("Pozemky");
    // The list is copied whole, so the three plots that were not sent arrive together with the
    // verified one.
    ASSERT_EQ(copied->Count(), 4u) << "the second method sees the verified plot";
    EXPECT_EQ(U(static_cast<TVXDataClassObject*>(copied->GetItem(0))->GetString("Id")), "P1");
    EXPECT_EQ(object->GetMethod(2)->Input.GetList("Pozemky")->Count(), 0u) << "another kind keeps its own";
    EXPECT_EQ(U(object->GetMethod(2)->Input.GetString("Jine")), "vlastní");
}

// The land object's method of the land comparison, or null.
TVXMethod* LandMethod(TVXReview& review) {
    // Returns the first method whose variant has Kind 202. A method may have no variant, hence the
    // test before Kind is read, and an appraisal without an object list gives null.
    TVXList* objects = review.GetObjects();
    for (uint32_t i = 0; objects && i < objects->Count(); ++i) {
        auto* o = static_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        for (uint32_t m = 0; m < o->MethodCount(); ++m)
            if (o->GetMethod(m)->Variant && o->GetMethod(m)->Variant->Kind == 202) return o->GetMethod(m);
    }
    return nullptr;
}

// Gives access to the plot in the list itself, with no check of the position. The tests fetch a
// plot again after UpdatePozemkyFromLV instead of relying on an older pointer.
TVXDataObject* Plot(TVXMethod* land, uint32_t i) {
    return static_cast<TVXDataClassObject*>(
        land->Input.GetList("Pozemky")->GetItem(static_cast<uint16_t>(i)));
}

// A null method gives an empty list, so the comparison with the expected numbers fails in the
// ordinary way without touching the pointer.
std::vector<std::string> PlotNumbers(TVXMethod* land) {
    std::vector<std::string> out;
    for (uint32_t i = 0; land && i < land->Input.GetList("Pozemky")->Count(); ++i)
        out.push_back(U(Plot(land, i)->GetString("Parcelní číslo.PC"_vx.c_str())));
    return out;
}

class PlotList : public Sheets {
protected:
    // Two sheets: the first owned by a third, the second by two fifths.
    void Fill() {
        a = AddSheet("1");
        AddOwner(a, 0, "515101/1234", 1, 3);
        st = Used(a, "154", "3", 0, 0, 300);
        st->SetDword("StavbaIdx", 7);
        st->SetString("DruhPozemku", "zastavěná plocha a nádvoří"_vx);
        pk = Used(a, "1201", "", 1, 1, 500);
        // A parcel not in use, which must not turn up among the plots or in the total area.
        Used(a, "1300", "", 1, 0, 50)->SetBool("IsUsed", false);
        b = AddSheet("2", true, 600017);
        AddOwner(b, 0, "525101/4321", 2, 5);
        // An area of kNone means that none is given; in the plot it has to become 0 and not the
        // huge number itself.
        gp = Used(b, "77", "", 1, 2, kNone);
    }
    TVXDataObject* Used(TVXDataObject* sheet, const char* kmen, const char* sub, uint32_t cislovani,
                        uint32_t puvod, uint32_t area) {
        TVXDataObject* p = AddParcel(sheet, kmen, sub, kManual);
        p->SetDword("CislovaniCode", cislovani);
        p->SetDword("PuvodParcelyCode", puvod);
        p->SetDword("Vymera", area);
        return p;
    }
    TVXDataObject *a = nullptr, *b = nullptr, *st = nullptr, *pk = nullptr, *gp = nullptr;
};

TEST_F(PlotList, UsedParcelsBecomePlotsThatKeepTheValuersPricesAndShares) {
    Fill();
    ASSERT_EQ(review->GetObjects()->Count(), 0u);
    // The first update starts from nothing: it creates the object, one plot for each used parcel,
    // the shares from the owners of the parcel's sheet, and the totals. The area comes to 300 +
    // 500 + 0 = 800.
    UpdatePozemkyFromLV(review.get());
    ASSERT_EQ(review->GetObjects()->Count(), 1u) << "the land object is made";
    TVXMethod* land = LandMethod(*review);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(PlotNumbers(land), (std::vector<std::string>{"st. 154/3", "1201 PK", "77 GP"}));
    TVXDataObject* first = Plot(land, 0);
    EXPECT_EQ(first->GetDword("Index"), st->GetDword("Index"));
    EXPECT_EQ(U(first->GetString("Název"_vx.c_str())), "zastavěná plocha a nádvoří");
    EXPECT_EQ(U(first->GetString("Parcelní číslo.Kmen"_vx.c_str())), "154");
    EXPECT_EQ(U(first->GetString("Parcelní číslo.PozDíl"_vx.c_str())), "3");
    EXPECT_TRUE(first->GetBool("Zastavěno"_vx.c_str()));
    EXPECT_FALSE(Plot(land, 1)->GetBool("Zastavěno"_vx.c_str()));
    EXPECT_EQ(first->GetDword("KU"), 600016u);
    EXPECT_EQ(U(first->GetString("Katastrální území"_vx.c_str())), "Kolín");
    EXPECT_EQ(Plot(land, 2)->GetDouble("Rozloha"), 0.0) << "an area not given";
    EXPECT_EQ(Plot(land, 0)->GetDword("SPodil 2"), 3u);
    EXPECT_EQ(Plot(land, 2)->GetDword("SPodil 1"), 2u);
    EXPECT_EQ(Plot(land, 2)->GetDword("SPodil 2"), 5u);
    EXPECT_EQ(land->Input.GetDouble("Plocha celkem"), 800.0);
    EXPECT_EQ(land->Input.GetDouble("Celkova cena"), 0.0);

    // The valuer prices two plots and gives one a share of its own.
    Plot(land, 0)->SetDouble("Jednotková cena"_vx.c_str(), 100.0);
    TVXDataObject* own = Plot(land, 1);
    own->SetDouble("Jednotková cena"_vx.c_str(), 100.0);
    own->SetDouble("Jednotková cena B"_vx.c_str(), 80.0);
    // With this flag the plot's share is the valuer's own, so the next update must keep 1/2
    // instead of writing back the sheet's 1/3.
    own->SetBool("SPodil", true);
    own->SetDword("SPodil 1", 1);
    own->SetDword("SPodil 2", 2);
    Plot(land, 2)->SetDouble("Jednotková cena"_vx.c_str(), 100.0);
    UpdatePozemkyFromLV(review.get());
    ASSERT_EQ(review->GetObjects()->Count(), 1u) << "no second land object";
    // Area times unit price times share: 300 * 100 / 3 = 10000, compared with tolerance because a
    // third is not exact in binary. The second plot gives 500 * 100 / 2 = 25000 and, for the B
    // price, 500 * 80 / 2 = 20000.
    EXPECT_DOUBLE_EQ(Plot(land, 0)->GetDouble("Celková cena"_vx.c_str()), 300.0 * 100.0 * (1.0 / 3.0));
    EXPECT_EQ(Plot(land, 1)->GetDouble("Celková cena"_vx.c_str()), 25000.0);
    EXPECT_EQ(Plot(land, 1)->GetDouble("Celková cena B"_vx.c_str()), 20000.0);
    EXPECT_EQ(Plot(land, 1)->GetDword("SPodil 2"), 2u) << "the valuer's own share";
    // A price of 100 on an area that is not given comes to nothing, so the total is 10000 + 25000
    // = 35000.
    EXPECT_EQ(Plot(land, 2)->GetDouble("Celková cena"_vx.c_str()), 0.0);
    EXPECT_DOUBLE_EQ(land->Input.GetDouble("Celkova cena"), 300.0 * 100.0 / 3.0 + 25000.0);
    EXPECT_EQ(land->Input.GetDouble("Celkova cena B"), 20000.0);

    // A parcel no longer used and one removed from its sheet disappear.
    st->SetBool("IsUsed", false);
    b->GetList("Pozemky")->Remove(gp);
    UpdatePozemkyFromLV(review.get());
    // The remaining plot moves to position 0 and brings its B price along, which shows that plots
    // are matched to parcels by something other than position.
    EXPECT_EQ(PlotNumbers(land), std::vector<std::string>{"1201 PK"});
    EXPECT_EQ(land->Input.GetDouble("Plocha celkem"), 500.0);
    EXPECT_EQ(Plot(land, 0)->GetDouble("Jednotková cena B"_vx.c_str()), 80.0);

    // And the list survives the file.
    TMemoryStream file;
    review->Write(&file);
    // Writing leaves the stream at its end, so it has to be rewound before it is read.
    file.SetPosition(0);
    TVXReview back;
    back.Read(&file);
    ASSERT_FALSE(back.ReadOnly);
    TVXMethod* read = LandMethod(back);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(PlotNumbers(read), std::vector<std::string>{"1201 PK"});
    EXPECT_EQ(Plot(read, 0)->GetDouble("Celková cena"_vx.c_str()), 25000.0);
    EXPECT_TRUE(Plot(read, 0)->GetBool("SPodil"));
}

// The same unit with a land share of 45/1000 is added in all rows. The first two rows show that it
// is ignored for type 0, where the owner's 1/3 applies, and the third that it replaces the owner's
// share for type 3.
TEST_F(PlotList, SharesAndSheetsByKindOfAppraisal) {
    struct Case {
        const char* what;
        uint16_t type;
        uint8_t multi;
        std::vector<std::string> numbers;
        uint32_t share1, share2;
    };
    const Case cases[] = {
        {"several sheets", 0, 1, {"st. 154/3", "1201 PK", "77 GP"}, 1, 3},
        {"only the first sheet takes part", 0, 0, {"st. 154/3", "1201 PK"}, 1, 3},
        {"a flat of the savings bank takes the first unit's land share",
         3,
         0,
         {"st. 154/3", "1201 PK"},
         45,
         1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewReview(GetMethodologyMarvelna(), c.type, c.multi);
        Fill();
        TVXDataObject* unit = AddUnit(a, "12", kNone);
        unit->SetDword("SPodil P1", 45);
        unit->SetDword("SPodil P2", 1000);
        UpdatePozemkyFromLV(review.get());
        TVXMethod* land = LandMethod(*review);
        ASSERT_NE(land, nullptr);
        EXPECT_EQ(PlotNumbers(land), c.numbers);
        EXPECT_EQ(Plot(land, 0)->GetDword("SPodil 1"), c.share1);
        EXPECT_EQ(Plot(land, 0)->GetDword("SPodil 2"), c.share2);
    }

    // A methodology whose land section has no land comparison gets no empty object.
    NewReview(GetMethodologyVyhlaska178(), 0, 1);
    Fill();
    UpdatePozemkyFromLV(review.get());
    EXPECT_EQ(review->GetObjects()->Count(), 0u);
    // Without an appraisal the call has to return quietly; getting past this line is the check.
    UpdatePozemkyFromLV(nullptr);
}

// The first update runs while the appraisal is still of type 0 and makes the three plots. The type
// is changed afterwards, so the second update meets an existing list.
TEST_F(PlotList, ACommercialAppraisalWithPartsOnlyRefreshesItsPlots) {
    Fill();
    UpdatePozemkyFromLV(review.get());
    TVXMethod* land = LandMethod(*review);
    ASSERT_NE(land, nullptr);
    TVXDataObject* own = Plot(land, 1);
    own->SetBool("SPodil", true);
    own->SetDword("SPodil 1", 1);
    own->SetDword("SPodil 2", 4);
    // The price 1234 and the total area 1 fit no calculation from the plots. A full update would
    // overwrite them, so finding them unchanged shows that this kind of update leaves prices and
    // totals alone.
    own->SetDouble("Celková cena"_vx.c_str(), 1234.0);
    land->Input.SetDouble("Plocha celkem", 1.0);

    Data().SetWord("Typ nemovitosti", 50);
    Data().SetByte("Druh casti", 1);
    // The area and the number do follow the parcel: 500 becomes 520, and the new subdivision turns
    // "1201 PK" into "1201/2 PK".
    pk->SetDword("Vymera", 520);
    pk->SetString("PCPoddeleni", "2");
    a->GetList("Vlastnici")->Clear(true);
    b->GetList("Pozemky")->Remove(gp);
    Used(a, "1400", "", 1, 0, 10);
    UpdatePozemkyFromLV(review.get());
    EXPECT_EQ(PlotNumbers(land), (std::vector<std::string>{"st. 154/3", "1201/2 PK"}))
        << "a removed parcel goes, a new one does not come";
    EXPECT_EQ(Plot(land, 1)->GetDouble("Rozloha"), 520.0);
    EXPECT_EQ(Plot(land, 1)->GetDword("SPodil 2"), 4u) << "the valuer's own share stays";
    EXPECT_EQ(Plot(land, 1)->GetDouble("Celková cena"_vx.c_str()), 1234.0) << "prices are not touched";
    EXPECT_EQ(Plot(land, 0)->GetDword("SPodil 2"), 1u) << "a sheet without owners: 1/1";
    EXPECT_EQ(land->Input.GetDouble("Plocha celkem"), 1.0) << "nor the totals";

    // The search goes by the item's Index value, not its position: here the parcel has Index 3 and
    // its plot is at position 1. The result is a separate object owned by the caller, hence the
    // unique_ptr, and an Index that is not in the list gives null.
    std::unique_ptr<TVXDataClassObject> copy(
        CopyItemByIndex(land->Input.GetList("Pozemky"), pk->GetDword("Index")));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), Plot(land, 1));
    EXPECT_EQ(U(copy->GetString("Parcelní číslo.PC"_vx.c_str())), "1201/2 PK");
    EXPECT_EQ(CopyItemByIndex(land->Input.GetList("Pozemky"), 4242), nullptr);
}

} // namespace
