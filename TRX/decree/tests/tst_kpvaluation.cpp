// K5, the Kp territory and the building-land price from the real lexicon server (a small
// "LEXIKON.DAT" of our own beside a copy of it), and Kp of valued objects in small appraisals.

#include "BuildingLandPrice.h"
#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "CatalogueVariants.h"
#include "ILexikon.h"
#include "K5.h"
#include "Kp.h"
#include "LexikonWriter.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Options.h"
#include "Part.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Has to fall between the first day 10000 and LEX_DAY_LAST, the validity LexiconFile gives its
// records.
constexpr uint32_t kDay = 40179; // 1.1.2010

// Municipalities of the cases: region, district, code, status, population, district seat, price
// code, cadastral area.
struct Place {
    uint8_t kraj, okres;
    uint32_t obec;
    uint8_t statut;
    uint32_t obyvatel;
    uint8_t sidlo, kodCeny;
    uint32_t ku;
};
const Place kPraha{11, 1, 554782, 4, 1200000, 1, 1, 727121};
// Same municipality as kPraha in another cadastral area, so any difference in a result comes from
// the area alone.
const Place kPrahaJinde{11, 1, 554782, 4, 1200000, 1, 1, 790010};
const Place kOstrava{81, 6, 590001, 1, 3000, 0, 0, 790001};
const Place kBenesov{21, 1, 529303, 3, 16000, 1, 4, 790002};
const Place kLazne{21, 2, 535419, 1, 25000, 0, 31, 664014};
const Place kVes{21, 1, 590002, 1, 1000, 0, 9, 790003};
const Place kMesto{21, 1, 590003, 2, 12000, 0, 31, 790004};
const Place kStatutarni{52, 1, 590004, 4, 90000, 1, 3, 790005};
const Place kObec21{21, 1, 590005, 1, 1500, 0, 21, 790006};
const Place kBrno{62, 2, 590006, 2, 5000, 0, 0, 790007};
// A place has to be listed here to reach the data file; one that is missing could not be found by
// its cadastral area.
const Place kAll[] = {kPraha, kPrahaJinde, kOstrava,    kBenesov, kLazne,
                      kVes,   kMesto,      kStatutarni, kObec21,  kBrno};

// Builds the lexicon's source from kAll. Each entry has a single history record with the same
// validity, so the day chosen in SetUp does not decide which figures are read.
std::string LexiconFile() {
    TLexSource s;
    s.Header = "Test";
    s.DataVersion = "2010.1";
    for (const Place& p : kAll) {
        // Written once for each place, so region 21 appears five times. The names depend on the
        // numbers alone, which keeps the repeated entries identical.
        s.Regions.push_back({p.kraj, "Kraj " + std::to_string(p.kraj), 10000, LEX_DAY_LAST});
        s.Districts.push_back({p.kraj, p.okres, "Okres " + std::to_string(p.okres), 10000, LEX_DAY_LAST});
        TLexObecHistory h;
        h.Statut = p.statut;
        h.PocetCasti = 1;
        h.PocetKU = 1;
        h.PocetObyvatel = p.obyvatel;
        h.IsOkres = p.sidlo;
        h.KodCenySP = p.kodCeny;
        h.PlatnostOd = 10000;
        h.PlatnostDo = LEX_DAY_LAST;
        // The two Prague places share one municipality, which is written once; both of their
        // cadastral areas are still added below.
        if (p.ku != kPrahaJinde.ku)
            s.Obce.push_back(
                {p.kraj, p.okres, p.obec, "Obec " + std::to_string(p.obec), {h}, 10000, LEX_DAY_LAST});
        TLexKUHistory k;
        k.PlatnostOd = 10000;
        k.PlatnostDo = LEX_DAY_LAST;
        s.Areas.push_back({p.kraj,
                           p.okres,
                           p.obec,
                           "KU " + std::to_string(p.ku),
                           {k},
                           p.ku,
                           1,
                           p.sidlo,
                           10000,
                           LEX_DAY_LAST});
    }
    return LexWriteFile(s, 5);
}

// Registers a copy of the server with the cases' data file; appraisals create their lexicon from it.
void RegisterLexiconCopy() {
    // Both fixtures call this, and the second call must not replace a library that may already be
    // loaded. The flag is set last, so a failed registration, which leaves the function at the
    // ASSERT, is tried again.
    static bool done = false;
    if (done) return;
    const std::string dir = testutils::MakeTempDir("lexikon");
    const std::string lib = dir + "/ComVXLexikon.so";
    fs::copy_file(TRX_LEXIKON_SERVER, lib, fs::copy_options::overwrite_existing);
    testutils::WriteBytes(dir + "/LEXIKON.DAT", LexiconFile());
    ASSERT_EQ(testutils::CallServerEntry(lib, "DllRegisterServer"), 0);
    done = true;
}

class LexiconCases : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterLexiconCopy(); }
    void SetUp() override {
        // A fatal failure here makes the framework skip the test body, so the tests use the
        // lexicon without checking it.
        ASSERT_EQ(CoCreateInstance(CLSID_Lexikon, nullptr, CLSCTX_INPROC_SERVER, IID_ILexikon,
                                   reinterpret_cast<void**>(&lex)),
                  S_OK);
        lex->put_Datum(kDay);
    }
    void TearDown() override {
        // The pointer is still null if the creation failed, and TearDown runs in that case too.
        if (lex) lex->Release();
    }
    // Moves the one shared lexicon to the place and returns it. The pointer is the same for each
    // place, so a result has to be taken before the next call.
    ILexikon* At(const Place& p) {
        lex->put_KodKU(p.ku);
        return lex;
    }
    ILexikon* lex = nullptr;
};

TEST_F(LexiconCases, K5ClassOfTheMunicipality) {
    // kLazne follows its list: class 2 up to code 9, class 1 from code 10, and class 4 under code
    // 1. Off the lists the status and the seat decide: kBenesov, a district seat, gets 2, kMesto
    // with status 2 gets 3 and kVes gets 4. 0x8A must equal 10.
    const struct {
        Place place;
        VyhlaskaCode decree;
        uint8_t k5;
    } rows[] = {
        {kPraha, 8, 0},   {kPrahaJinde, 16, 0}, {kOstrava, 1, 0}, {kOstrava, 16, 0},   {kBrno, 8, 0},
        {kBenesov, 8, 2}, {kLazne, 3, 2},       {kLazne, 9, 2},   {kLazne, 10, 1},     {kLazne, 16, 1},
        {kLazne, 1, 4},   {kVes, 8, 4},         {kMesto, 8, 3},   {kStatutarni, 2, 1}, {kLazne, 0x8A, 1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(GetK5Category(At(r.place), r.decree), r.k5) << r.place.ku << " " << int(r.decree);
    // Without a lexicon the class is 4, the one for other municipalities.
    EXPECT_EQ(GetK5Category(nullptr, 8), 4);
}

TEST_F(LexiconCases, KpTerritoryCodeOfTheMunicipality) {
    // A code is region, district and class in two digits each: 21, 01 and 06 for the seat
    // kBenesov. The two places at exact limits show a change at code 10: 1000 inhabitants are
    // class 01 under code 9 and 00 under code 10, and 25000 go from 05 to 04. kPraha gets 110050
    // through the exception table, so under code 3, where that table is empty, it falls back to
    // 110106.
    const struct {
        Place place;
        VyhlaskaCode decree;
        uint32_t code;
    } rows[] = {
        {kPraha, 8, 110050},   {kPraha, 16, 110050}, {kPraha, 3, 110106},   {kPrahaJinde, 8, 110106},
        {kBenesov, 8, 210106}, {kLazne, 9, 210205},  {kLazne, 10, 210204},  {kVes, 9, 210101},
        {kVes, 10, 210100},    {kMesto, 16, 210103}, {kOstrava, 8, 810602}, {kObec21, 5, 210101},
        {kBenesov, 2, 0},      {kBenesov, 1, 0},     {kBenesov, 19, 0},     {kBenesov, 0x88, 210106},
    };
    for (const auto& r : rows)
        EXPECT_EQ(KpTerritoryCode(r.decree, At(r.place)), r.code) << r.place.ku << " " << int(r.decree);
    EXPECT_EQ(KpTerritoryCode(8, nullptr), 0u);
}

TEST_F(LexiconCases, BuildingLandPriceOfTheMunicipality) {
    const uint32_t own = STP_POPULATION_NOT_GIVEN;
    // Unlike BuildingLandBasePrice, the results are rounded to two decimals. kLazne under code 8:
    // 24000 x 0.007414 + 35 = 212.936, three times that is 638.808, so 638.81. A given population
    // replaces the lexicon's: kMesto drops from 349.66 to 127.24 when 2000 is passed instead of
    // its 12000.
    const struct {
        Place place;
        VyhlaskaCode decree;
        uint32_t population;
        double price;
    } rows[] = {
        {kPraha, 3, own, 1700},      {kPraha, 8, own, 2050},      {kPraha, 16, own, 2250},
        {kLazne, 9, own, 500},       {kLazne, 8, own, 638.81},    {kLazne, 3, own, 250},
        {kMesto, 8, own, 349.66},    {kMesto, 0x88, own, 349.66}, {kMesto, 8, 2000, 127.24},
        {kVes, 6, 1500, 38.71},      {kVes, 6, 800, 35},          {kObec21, 6, own, 300},
        {kBenesov, 8, own, 400},     {kBenesov, 4, own, 150},     {kStatutarni, 5, own, 800},
        {kStatutarni, 11, own, 800}, {kBrno, 11, own, 1100},      {kOstrava, 9, own, 1100},
        {kOstrava, 11, own, 49.83},  {kMesto, 2, own, 0},         {kMesto, 17, own, 0},
    };
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(BuildingLandBasePriceAuto(r.decree, At(r.place), r.population), r.price)
            << r.place.ku << " " << int(r.decree);
    // An area the lexicon does not know still gives the lowest price of 35, and so does a null
    // lexicon, even under code 2, where a known town gives 0.
    lex->put_KodKU(999999);
    EXPECT_DOUBLE_EQ(BuildingLandBasePriceAuto(8, lex, own), 35);
    EXPECT_DOUBLE_EQ(BuildingLandBasePriceAuto(2, nullptr, own), 35);
}

// Appraisals of one decree with the registered record classes: a section of buildings (the cost
// method and a savings-bank one), a second section of buildings valued under the savings-bank
// decree only, and a section of another grid.
class KpOfObjects : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterLexiconCopy();
    }
    void TearDown() override {
        // Released from the outside in: loose objects point at their appraisal, and appraisals use
        // sections that belong to the registry, so each goes before what it refers to.
        loose_.clear();
        reviews_.clear();
        FreeOptions();
        TVXRegReviewHierarchy::Clear();
    }

    // Sections and descriptors belong to the catalogue registry.
    TVXMSection* Section(const char* id, const char* grid, VyhlaskaCode decree, uint16_t methodKind) {
        // The text is stored first because the section is built from its c_str().
        texts_.push_back(id);
        auto* section = new TVXMSection(texts_.back().c_str(), grid, "T", "T");
        auto* desc = new TVXMethodDesc(decree, "TstOb", "T", nullptr);
        desc->Method = new TVXMMethod("TstVyhlaska", methodKind, "T");
        for (const char* name : {"Budova", "Hala", "Domek", "Chata", "Garáž", "Vedlejsi stavba", "Studna",
                                 "Byt v budově", "Stavba s víceúčelovým užitím"}) {
            // An unknown name is reported and left out. The function returns a value, so the fatal
            // ASSERT form cannot be used here.
            const TVariantFacts* facts = KnownVariantFacts(name);
            EXPECT_NE(facts, nullptr) << name;
            if (facts) desc->Variants.push_back(CatalogueVariant(*facts));
        }
        section->MethodDescs.push_back(desc);
        return section;
    }

    // Creates an appraisal with four sections and points the members at them. The sections of an
    // earlier appraisal are then no longer reachable through the members, so objects with a
    // default section must be added before the next appraisal is made.
    TVXReview& Appraisal(VyhlaskaCode decree, uint32_t territory) {
        // The count of stored texts makes the name unique, as each appraisal and each section adds
        // one.
        texts_.push_back("REV_TST_KP_" + std::to_string(texts_.size()));
        auto* m = new TVXMReview(128 + (decree & 0x7F), texts_.back().c_str(), "T", "", nullptr, nullptr);
        m->ReviewDataClass = DC_REVIEW_DATA();
        m->DefaultReviewData = new TVXDataClassObject(DC_REVIEW_DATA());
        objekty_ = Section("Objekty", "SG_OBJEKTY", decree, 0);
        // A second method under the savings-bank decree, which a candidate's decree method never is.
        TVXMSection* second = Section("x", "SG_OBJEKTY", decree | VYHLASKA_BANK_FLAG, 0);
        objekty_->MethodDescs.push_back(second->MethodDescs[0]);
        // The descriptor now hangs in objekty_, so it is taken out of its first section; otherwise
        // two sections would hold the same one.
        second->MethodDescs.clear();
        banka_ = Section("Banka", "SG_OBJEKTY", decree | VYHLASKA_BANK_FLAG, 0);
        jine_ = Section("Jine", "SG_JINE", decree, 0);
        trzni_ = Section("Trzni", "SG_OBJEKTY", decree, 1);
        m->Sections = {objekty_, banka_, jine_, trzni_};
        reviews_.push_back(std::make_unique<TVXReview>(m));
        TVXReview& r = *reviews_.back();
        // Starting values without parts: the appraisal's own territory counts and no correction
        // applies until a test sets one.
        r.ReviewData.SetDword("Kód obce"_vx.c_str(), territory);
        r.ReviewData.SetByte("Druh casti", 0);
        r.ReviewData.SetDouble("Korekce KP", 0.0);
        return r;
    }

    // The part's "Id" is not set here; tests read it back from the part and store it in an
    // object's "Part index" to join the two.
    TVXPart* AddPart(TVXReview& review, uint32_t territory, double korekce) {
        auto* part = new TVXPart(&review);
        part->Data.SetDword("Kód obce"_vx.c_str(), territory);
        part->Data.SetDouble("Korekce KP", korekce);
        review.Parts.Insert(part);
        return part;
    }

    // The object's first method, of the named kind; the object joins "Objects" unless told not to.
    TVXMethod* Add(TVXReview& review, const char* kind, uint32_t uid, TVXMSection* section = nullptr,
                   bool inAppraisal = true) {
        auto* o = new TVXObject;
        o->Review = &review;
        o->SetSection(section ? section : objekty_);
        o->Data.SetDword("UID", uid);
        // An object inside the appraisal is a possible candidate for the automatic Kp. One left
        // out is kept by loose_, so that it lives until TearDown and can still serve as an
        // accessory or as a source to copy.
        if (inAppraisal)
            review.GetObjects()->Insert(o);
        else
            loose_.emplace_back(o);
        const TVariantFacts* facts = KnownVariantFacts(kind);
        EXPECT_NE(facts, nullptr) << kind;
        // Method 0 belongs to the section's first descriptor. In objekty_ that is the appraisal's
        // decree, and in banka_ the same decree with the bank flag.
        TVXMethod* m = o->GetMethod(0);
        m->SetVariant(CatalogueVariant(*facts));
        // The tests address these inputs by name, so a variant without the Kp record is reported
        // here and not as a wrong number later.
        EXPECT_EQ(m->Input.TestData("KP.Is korekce KP"), dtBool) << kind;
        return m;
    }

    // The value counts only together with the switch; with the switch off the appraisal's
    // correction is used instead.
    static void OwnCorrection(TVXMethod* m, double percent) {
        m->Input.SetBool("KP.Is korekce KP", true);
        m->Input.SetDouble("KP.Korekce KP", percent);
    }

    // A deque, because adding to its end leaves the existing strings where they are and the
    // catalogue is given their c_str() pointers. In a vector, growth would move short strings
    // together with their characters.
    std::deque<std::string> texts_;
    // Held by pointer, so the references that Appraisal returns stay valid when another appraisal
    // is added.
    std::vector<std::unique_ptr<TVXReview>> reviews_;
    std::vector<std::unique_ptr<TVXObject>> loose_;
    TVXMSection* objekty_ = nullptr;
    TVXMSection* banka_ = nullptr;
    TVXMSection* jine_ = nullptr;
    TVXMSection* trzni_ = nullptr;
};

TEST_F(KpOfObjects, OwnCategoryWithTheCorrectionsWithinTheDecreesLimits) {
    TVXReview& r8 = Appraisal(8, 210106);
    TVXMethod* garage = Add(r8, "Garáž", 1);
    // Neither 0 nor 1, so the check below proves that the call resets the flag.
    uint8_t flag = 7;
    double base = 0;
    EXPECT_DOUBLE_EQ(ApplyKp(garage, 4, 0, flag, base), 1.234);
    EXPECT_EQ(flag, 0);
    EXPECT_DOUBLE_EQ(base, 1.234);

    OwnCorrection(garage, 20); // limited to 15 %
    // 20 is cut to the 15 % of code 8: 1.234 x 1.15 = 1.4191. The base keeps the uncorrected
    // figure.
    EXPECT_DOUBLE_EQ(ApplyKp(garage, 4, 0, flag, base), 1.4191);
    EXPECT_EQ(flag, 1);
    EXPECT_DOUBLE_EQ(base, 1.234);
    // The limited correction is stored, not the one entered.
    EXPECT_DOUBLE_EQ(garage->Input.GetDouble("KP.Korekce"), 15);

    // Cleared, since the 15 from the step before would hide whether the next call writes anything.
    garage->Input.SetDouble("KP.Korekce", 0);
    OwnCorrection(garage, 0.04); // below the threshold: nothing changes, nothing is written
    EXPECT_DOUBLE_EQ(ApplyKp(garage, 4, 0, flag, base), 1.234);
    EXPECT_EQ(flag, 0);
    EXPECT_DOUBLE_EQ(garage->Input.GetDouble("KP.Korekce"), 0);

    // Without an own correction the appraisal's counts.
    garage->Input.SetBool("KP.Is korekce KP", false);
    r8.ReviewData.SetDouble("Korekce KP", -10);
    // 1.234 x 0.90 = 1.1106. The correction comes from the appraisal but is stored with the
    // method, as the check below shows.
    EXPECT_DOUBLE_EQ(ApplyKp(garage, 4, 0, flag, base), 1.1106);
    EXPECT_EQ(flag, 1);
    EXPECT_DOUBLE_EQ(garage->Input.GetDouble("KP.Korekce"), -10);

    // Under 279/1997 no correction applies; 1.1 of a savings-bank decree reads the same table.
    TVXReview& r3 = Appraisal(3, 110050);
    TVXMethod* flats = Add(r3, "Budova", 2);
    flats->Input.SetDword("Typ", 9);
    OwnCorrection(flats, 20);
    // With the 20 % applied this would be 2.7972; the flag stays 0 as well.
    EXPECT_DOUBLE_EQ(ApplyKp(flats, 0, 9, flag, base), 2.331);
    EXPECT_EQ(flag, 0);
    TVXMethod* bank = Add(r3, "Budova", 3, banka_);
    EXPECT_DOUBLE_EQ(ApplyKp(bank, 1, 2, flag, base), 2.711);
}

TEST_F(KpOfObjects, PartsGiveTheTerritoryTheCorrectionAndK5) {
    TVXReview& r = Appraisal(8, 110050);
    // 2 makes each object read its territory, correction and K5 from its own part; 1, further
    // down, returns to the appraisal's values.
    r.ReviewData.SetByte("Druh casti", 2);
    r.ReviewData.SetDouble("Korekce KP", 10); // not read when the appraisal has parts
    r.ReviewData.SetDouble("Koeficient K5", 1.15);
    TVXPart* a = AddPart(r, 210106, -4);
    a->Data.SetDouble("Koeficient K5", 1.05);
    // No table row has this territory, which leads to the neutral 1.0 below.
    TVXPart* b = AddPart(r, 999999, 0);
    TVXMethod* m = Add(r, "Budova", 1);
    m->Input.SetDword("Typ", 9);
    uint8_t flag = 0;
    double base = 0;

    m->Object->Data.SetDword("Part index", a->Data.GetDword("Id"));
    EXPECT_EQ(KpTerritoryOfMethod(m), 210106u);
    // 1.243 x 0.96 = 1.19328, rounded to four decimals.
    EXPECT_DOUBLE_EQ(ApplyKp(m, 0, 9, flag, base), 1.1933); // 1.243 x 0.96
    EXPECT_DOUBLE_EQ(base, 1.243);
    EXPECT_DOUBLE_EQ(GetKoeficientK5(m), 1.05);

    m->Object->Data.SetDword("Part index", b->Data.GetDword("Id"));
    EXPECT_DOUBLE_EQ(ApplyKp(m, 0, 9, flag, base), 1.0);
    EXPECT_EQ(flag, 0);
    // A part that is not given, or gone: no territory, no correction, K5 1.0.
    for (uint32_t index : {NaN_Dword, 4711u}) {
        // Both an index that was not given and one that matches no part must end in neutral
        // values. The appraisal's own 110050, 10 % and 1.15 are set, so a silent fallback to them
        // would show.
        m->Object->Data.SetDword("Part index", index);
        EXPECT_EQ(KpTerritoryOfMethod(m), 0u);
        EXPECT_DOUBLE_EQ(ApplyKp(m, 0, 9, flag, base), 1.0);
        EXPECT_EQ(flag, 0);
        EXPECT_DOUBLE_EQ(GetKoeficientK5(m), 1.0);
    }
    // Parts in one cadastral area: the appraisal's own code, correction and K5.
    r.ReviewData.SetByte("Druh casti", 1);
    r.ReviewData.SetDword("Kód obce"_vx.c_str(), 210106);
    EXPECT_DOUBLE_EQ(ApplyKp(m, 0, 9, flag, base), 1.3673); // 1.243 x 1.10
    EXPECT_DOUBLE_EQ(GetKoeficientK5(m), 1.15);
}

TEST_F(KpOfObjects, MiningLawFloorNeedsTheOptionAndTheAppraisal) {
    TVXReview& r = Appraisal(8, 210106);
    TVXPart* part = AddPart(r, 210106, 0);
    TVXMethod* m = Add(r, "Budova", 1);
    m->Object->Data.SetDword("Part index", part->Data.GetDword("Id"));
    m->Input.SetDword("Typ", 11); // production: 0.619
    uint8_t flag = 0;
    double base = 0;
    // Tries the four combinations of option and part. The floor lifts 0.619 to 1.0 only when both
    // are on, and the base reports 0.619 in each case.
    for (bool option : {false, true})
        for (bool used : {false, true}) {
            GetOptions(OPT_PRINT)->SetBool("Use Horni zakon", option);
            part->Data.SetBool("Used Horni zakon", used);
            EXPECT_DOUBLE_EQ(ApplyKp(m, 0, 11, flag, base), option && used ? 1.0 : 0.619) << option << used;
            EXPECT_DOUBLE_EQ(base, 0.619);
        }
    // The floor raises a low Kp and does not lower a high one; both switches are still on from the
    // last round of the loop.
    m->Input.SetDword("Typ", 9); // 1.243 stays
    EXPECT_DOUBLE_EQ(ApplyKp(m, 0, 9, flag, base), 1.243);
}

TEST_F(KpOfObjects, ManualColumns) {
    // Bit n selects column n - 1: bit 12 under code 3 gives 0.497, the figure in column 11 of that
    // row. With several bits the smallest Kp wins, so 0x6 gives 0.619 and not the 0.682 of bit 2.
    // An empty mask and bit 0 alone give the same result. Where the chosen column holds no figure,
    // as column 12 for 210100 under code 16, another column's value, here 1.475, is used instead
    // of 0.
    const struct {
        VyhlaskaCode decree;
        uint32_t territory;
        uint32_t mask;
        double kp;
    } rows[] = {
        {8, 210106, 0, 1.179},
        {8, 210106, 0x6, 0.619},
        {8, 210106, 0x1, 1.179},
        {8, 210106, 1u << 13, 0.744},
        {13, 990150, 1u << 13, 1.079},
        {16, 210100, 1u << 13, 1.475},
        {3, 110050, 1u << 13, 2.485},
        {3, 110050, 1u << 12, 0.497},
        {16, 210100, (1u << 10) | (1u << 11), 1.407},
        {8, 210106, 0xFFFFFFFFu, 0.218},
    };
    for (const auto& row : rows) {
        TVXReview& r = Appraisal(row.decree, row.territory);
        TVXMethod* m = Add(r, "Vedlejsi stavba", 1);
        EXPECT_DOUBLE_EQ(ManualKp(m, row.decree, row.mask), row.kp) << int(row.decree) << " " << row.mask;
    }
}

TEST_F(KpOfObjects, ManualKpTakesTheCorrectionOfItselfOfItsHostOrOfThePart) {
    TVXReview& r = Appraisal(8, 210106);
    TVXMethod* m = Add(r, "Vedlejsi stavba", 1);
    m->Input.SetBool("KP.No automaticky KP", true);
    m->Input.SetDword("KP.Map KP", 0x4); // "Obchod" 0.682
    // A manual Kp brings its own Ki, which is handed back through the last argument.
    m->Input.SetDouble("KP.Val Ki", 1.05);
    double base = 0, ki = 0;
    uint8_t flag = 7;
    EXPECT_DOUBLE_EQ(ComputeKp(m, base, flag, &ki), 0.682);
    EXPECT_EQ(flag, 0);
    EXPECT_DOUBLE_EQ(ki, 1.05);

    TVXMethod* flat = Add(r, "Byt v budově", 2);
    m->Object->HostMethod = flat;
    OwnCorrection(flat, 5);
    r.ReviewData.SetDouble("Korekce KP", -10);
    // The shed has no correction of its own, so the host's comes before the appraisal's: 0.682 x
    // 1.05 = 0.7161, where -10 % would give 0.6138.
    EXPECT_DOUBLE_EQ(ComputeKp(m, base, flag, nullptr), 0.7161); // the host's 5 %
    EXPECT_EQ(flag, 1);
    EXPECT_DOUBLE_EQ(base, 0.682);
    // The borrowed percentage is stored with the shed, not just with the host it came from.
    EXPECT_DOUBLE_EQ(m->Input.GetDouble("KP.Korekce"), 5);
    // A host that is itself an accessory lends its correction only when it chose its Kp by hand.
    flat->Input.SetBool("KP.Is prislusenstvi", true);
    EXPECT_DOUBLE_EQ(ComputeKp(m, base, flag, nullptr), 0.6138); // the appraisal's -10 %
    flat->Input.SetBool("KP.No automaticky KP", true);
    EXPECT_DOUBLE_EQ(ComputeKp(m, base, flag, nullptr), 0.7161);
    OwnCorrection(m, 10);
    // An own correction comes before the host's: 0.682 x 1.10 = 0.7502.
    EXPECT_DOUBLE_EQ(ComputeKp(m, base, flag, nullptr), 0.7502);

    TVXReview& r5 = Appraisal(5, 110050); // before 540/2002 a manual Kp is never corrected
    TVXMethod* early = Add(r5, "Vedlejsi stavba", 1);
    early->Input.SetBool("KP.No automaticky KP", true);
    OwnCorrection(early, 10);
    // The 10 % is set, so 1.1 here would mean that it had been applied.
    EXPECT_DOUBLE_EQ(ComputeKp(early, base, flag, nullptr),
                     1.0); // an empty sample table: 1.0 unless corrected
    EXPECT_EQ(flag, 0);
}

TEST_F(KpOfObjects, AccessoryOfAFlatTakesTheFlatsKp) {
    TVXReview& r = Appraisal(8, 210106);
    TVXMethod* flat = Add(r, "Byt v budově", 1);
    flat->Input.SetDword("Typ", 17); // the building's "Sklady": 0.927
    OwnCorrection(flat, 10);
    // Kept out of the appraisal's objects; the link to the flat is its host pointer, not its place
    // in a list.
    TVXMethod* cellar = Add(r, "Vedlejsi stavba", 2, nullptr, false);
    cellar->Object->HostMethod = flat;
    double base = 0, ki = 0;
    uint8_t flag = 0;
    // The Kp is that of the flat with the flat's correction, 0.927 x 1.10 = 1.0197, and not that
    // of an ancillary building.
    EXPECT_DOUBLE_EQ(ComputeKp(cellar, base, flag, &ki), 1.0197);
    EXPECT_EQ(flag, 1) << "the host's correction reaches the caller";
    EXPECT_DOUBLE_EQ(base, 0.927);
    EXPECT_DOUBLE_EQ(flat->Input.GetDouble("KP.Korekce"), 10);
    // ApplyKp of an accessory of a flat hands over to ComputeKp.
    EXPECT_DOUBLE_EQ(ApplyKp(cellar, 3, 0, flag, base), 1.0197);
}

TEST_F(KpOfObjects, AutomaticKpFromTheOtherBuildingsOfThePart) {
    TVXReview& r = Appraisal(13, 990150);
    TVXMethod* house = Add(r, "Domek", 11); // second rank 0.859
    TVXMethod* cottage = Add(r, "Chata", 12);
    // The cottage is of the main rank. Corrected, 0.940 x 1.10 = 1.034 is more than the 0.859 of
    // the house, which is what makes the two calls below differ.
    OwnCorrection(cottage, 10); // 0.940 -> 1.034
    cottage->Input.SetDword("KP.Sel Ki", 462111010);
    TVXMethod* flats = Add(r, "Byt v budově", 13);
    flats->Input.SetDword("Typ", 9);                       // 1.079
    Add(r, "Budova", 14, jine_)->Input.SetDword("Typ", 5); // another grid: 0.728 not offered
    Add(r, "Budova", 15, banka_)->Input.SetDword("Typ", 5);
    Add(r, "Budova", 16, trzni_)->Input.SetDword("Typ", 5);
    // Like the three before it, this one has type 5 and so a Kp of 0.728. That is lower than each
    // valid candidate, so taking one of them by mistake would change the result and the stored
    // UID.
    TVXMethod* annex = Add(r, "Budova", 17);
    annex->Input.SetDword("Typ", 5);
    annex->Input.SetBool("KP.Is prislusenstvi", true); // an accessory is not taken
    house->Input.SetDword("KP.Sel Ki", 462111010);
    TVXMethod* shed = Add(r, "Vedlejsi stavba", 18);

    // -1 marks the base as untouched; the second call relies on it.
    double base = -1, ki = 0;
    uint8_t flag = 0;
    // With Ki the first main-rank candidate replaces the house, the flats are not smaller.
    EXPECT_DOUBLE_EQ(ComputeKp(shed, base, flag, &ki), 1.034);
    EXPECT_EQ(flag, 1);
    EXPECT_DOUBLE_EQ(base, 0.94);
    EXPECT_DOUBLE_EQ(ki, 2.031);
    // The UID of the chosen object is stored in the shed, so the source of its Kp can be found
    // again.
    EXPECT_EQ(shed->Input.GetDword("KP.UID"), 12u);
    // Without Ki every candidate competes by the smallest Kp.
    base = -1;
    // The same objects without a Ki pointer: rank no longer counts, and 0.859 is the smallest of
    // 0.859, 1.034 and 1.079. Passing null therefore changes the choice and not just the output.
    EXPECT_DOUBLE_EQ(ComputeKp(shed, base, flag, nullptr), 0.859);
    EXPECT_EQ(flag, 0);
    EXPECT_DOUBLE_EQ(base, -1) << "no correction, no base";
    EXPECT_EQ(shed->Input.GetDword("KP.UID"), 11u);
}

TEST_F(KpOfObjects, AutomaticKpCorrectsACandidateAboveAHundredthOfAPerCent) {
    TVXReview& r = Appraisal(13, 990150);
    TVXMethod* cottage = Add(r, "Chata", 1);
    // ApplyKp ignores the same 0.04 for a garage under code 8; for a candidate the threshold is
    // lower, a hundredth of a per cent.
    OwnCorrection(cottage, 0.04);
    TVXMethod* shed = Add(r, "Vedlejsi stavba", 2);
    double base = 0;
    uint8_t flag = 0;
    EXPECT_DOUBLE_EQ(AutomaticKp(shed, base, flag, nullptr), 0.9404); // 0.940 x 1.0004
    EXPECT_EQ(flag, 1);
    EXPECT_DOUBLE_EQ(base, 0.94);
    OwnCorrection(cottage, 0.005); // applied, but not reported as a correction
    base = 0;
    // 0.940 x 1.00005 = 0.940047, which rounds back to 0.94. The base was set to 0 just before and
    // stays there, since it is written only for a reported correction.
    EXPECT_DOUBLE_EQ(AutomaticKp(shed, base, flag, nullptr), 0.94);
    EXPECT_EQ(flag, 0);
    EXPECT_DOUBLE_EQ(base, 0);
}

TEST_F(KpOfObjects, AutomaticKpWithoutCandidatesFallsBackByDecree) {
    const struct {
        VyhlaskaCode decree;
        uint32_t territory;
        bool withKi;
        double kp;
    } rows[] = {
        {8, 210106, true, 1.203},  // an ancillary building present: "Inženýrské stavby"
        {8, 210106, false, 1.203}, // 540/2002 without Ki: the same column
        {13, 990150, true, 0.859}, {13, 990150, false, 0.859}, {16, 210100, true, 1.475},
    };
    for (const auto& row : rows) {
        TVXReview& r = Appraisal(row.decree, row.territory);
        // The object that makes an ancillary structure present without being a candidate itself.
        // Without it code 8 gives 1.179 instead of 1.203, as the garage case below shows.
        Add(r, "Studna", 1);
        TVXMethod* shed = Add(r, "Vedlejsi stavba", 2);
        double base = 0, ki = 0;
        uint8_t flag = 0;
        EXPECT_DOUBLE_EQ(AutomaticKp(shed, base, flag, row.withKi ? &ki : nullptr), row.kp)
            << int(row.decree);
        // The fallback takes no object, so no UID may be named.
        EXPECT_EQ(shed->Input.GetDword("KP.UID"), NaN_Dword);
        if (row.withKi && row.decree == 13) {
            EXPECT_DOUBLE_EQ(ki, 2.031) << "Ki of a family house";
        }
    }
    // Nothing present that sets the accessory flag: the family houses' column.
    TVXReview& alone = Appraisal(8, 210106);
    TVXMethod* garage = Add(alone, "Garáž", 1); // from 540/2002 a garage is no candidate
    double base = 0, ki = 0;
    uint8_t flag = 0;
    EXPECT_DOUBLE_EQ(AutomaticKp(garage, base, flag, &ki), 1.179);
    // The fallback takes the part's correction, unlimited under 279/1997.
    TVXReview& early = Appraisal(3, 110050);
    early.ReviewData.SetDouble("Korekce KP", 40);
    TVXMethod* shed = Add(early, "Vedlejsi stavba", 1);
    // 2.485 x 1.40 = 3.479: the appraisal's 40 % is applied in full, where a later decree would
    // cut it.
    EXPECT_DOUBLE_EQ(ComputeKp(shed, base, flag, nullptr), 3.479);
    EXPECT_EQ(flag, 1);
    EXPECT_DOUBLE_EQ(base, 2.485);
}

TEST_F(KpOfObjects, MultiPartBuildingTakesItsItemsAndLendsTheirCorrection) {
    TVXReview& r = Appraisal(13, 990150);
    TVXMethod* multi = Add(r, "Stavba s víceúčelovým užitím", 1);
    ASSERT_EQ(multi->Input.TestData("Seznam"), dtList);
    // Adds an object to the building's list and returns the method to set up. The row holds a
    // copy, so the method returned is the copy's; changes made to the object created first would
    // not reach the calculation.
    const auto item = [&](const char* kind, uint32_t uid) {
        TVXMethod* m = Add(r, kind, uid, nullptr, false);
        auto* row = new TVXDataClassObject(multi->Input.GetListClass("Seznam"));
        row->GetBasic("Object") = new TVXObject(*m->Object);
        multi->Input.GetList("Seznam")->Insert(row);
        return static_cast<TVXObject*>(row->GetBasic("Object"))->GetMethod(0);
    };
    item("Budova", 21)->Input.SetDword("Typ", 9); // 1.141
    TVXMethod* cottage = item("Chata", 22);
    OwnCorrection(cottage, 10); // 0.940 -> 1.034
    cottage->Input.SetDword("KP.Sel Ki", 462111010);
    item("Vedlejsi stavba", 23); // never taken
    double ki = 0;
    uint8_t flag = 0;
    // The cottage, 0.940 x 1.10 = 1.034, is below the 1.141 of the flats. Its Ki, flag and UID are
    // taken over together with its Kp.
    EXPECT_DOUBLE_EQ(MultiPartKp(multi, ki, flag), 1.034);
    EXPECT_EQ(flag, 1);
    EXPECT_DOUBLE_EQ(ki, 2.031);
    EXPECT_EQ(multi->Input.GetDword("KP.UID"), 22u);

    // An object whose host is the multi-part building: its own column, its own correction skipped
    // because an item of the host carries one.
    TVXMethod* store = Add(r, "Budova", 30, nullptr, false);
    // The store is created outside the appraisal, so it does not become a candidate in the
    // automatic choice further down.
    store->Input.SetDword("Typ", 17); // 0.603
    OwnCorrection(store, 10);
    store->Object->HostMethod = multi;
    // Cleared, so that finding 22 again proves that ApplyKp ran the host's choice anew.
    multi->Input.SetDword("KP.UID", 0);
    double base = 0;
    // The own 10 % would have given 0.6633. The flag is 1 all the same, because it reports the
    // correction of the host's item.
    EXPECT_DOUBLE_EQ(ApplyKp(store, 0, 17, flag, base), 0.603);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(multi->Input.GetDword("KP.UID"), 22u) << "the host's choice is refreshed";

    // As a candidate of the part it competes by its Kp but names no object; a building of the part
    // that follows it is taken instead.
    TVXMethod* shed = Add(r, "Vedlejsi stavba", 40);
    double candidateBase = -1;
    EXPECT_DOUBLE_EQ(AutomaticKp(shed, candidateBase, flag, &ki), 1.034);
    EXPECT_EQ(flag, 1);
    // The flag is set here without a base, so a caller cannot take a set flag as proof that the
    // base was written.
    EXPECT_DOUBLE_EQ(candidateBase, -1);
    EXPECT_DOUBLE_EQ(ki, 2.031);
    EXPECT_EQ(shed->Input.GetDword("KP.UID"), NaN_Dword);
    Add(r, "Budova", 41)->Input.SetDword("Typ", 5); // "Obchod" 0.728
    // 0.728 is below 1.034, so the building wins although it comes later. It has no correction,
    // hence flag 0, and unlike the multi-part building it leaves its UID.
    EXPECT_DOUBLE_EQ(AutomaticKp(shed, candidateBase, flag, &ki), 0.728);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(shed->Input.GetDword("KP.UID"), 41u);

    // A multi-part building without items gives nothing.
    TVXMethod* empty = Add(r, "Stavba s víceúčelovým užitím", 2, nullptr, false);
    // With no item to take, 100.0 comes back, far above the coefficients used here, so a caller
    // has to recognise it and not multiply a price by it. Flag and Ki are reset to 0 and 1.0,
    // replacing what earlier calls left in them.
    EXPECT_DOUBLE_EQ(MultiPartKp(empty, ki, flag), 100.0);
    EXPECT_EQ(flag, 0);
    EXPECT_DOUBLE_EQ(ki, 1.0);
}

} // namespace
