// Easements: the price by "Druh", duration and ownership share against hand-computed cases, the
// result and price-record figures, the check's texts and the kind as start-up completes it.

#include "Bremena.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Values of "Doba trvání". A lifetime counts as 10 years, a number of years as given but at most
// 5, and an indefinite duration as 5 whatever "Počet let" says.
constexpr uint8_t kZivot = 0, kLet = 1, kNeurcito = 2;

// The rows for "O Najem", "S Najem" and "O Cena", in that order. NaN as an amount makes a row that
// exists but is not filled in.
struct Rows {
    std::vector<double> usual, agreed;
    std::vector<std::pair<double, double>> prices; // "KCena", "Procento"
};

class Bremena : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterBremena();
    }
    // The hook outlives the test object. Left set, it would hand a frame to a later test that
    // expects none.
    void TearDown() override { BremenaFrameHook() = nullptr; }

    // Builds a method of the easement kind with its input filled. Each call replaces method_, so a
    // pointer from an earlier call, and any row reached through it, is dead afterwards. "Omezeni",
    // "Uzitek" and "Typ" are left for the test to set.
    TVXMethod* Make(uint8_t druh, const Rows& rows, uint8_t doba, uint16_t let = 5,
                    VyhlaskaCode decree = VYHLASKA_3_2008) {
        desc_ = new TVXMethodDesc(decree, "TstBremena", "T", nullptr); // owned by the registry
        method_ = std::make_unique<TVXMethod>();
        TVXMethod* m = method_.get();
        m->MethodDesc = desc_;
        m->SetVariant(CatalogueVariant(*KnownVariantFacts("Věcná břemena")));
        // result_ is used again by each call and gets the same class each time, so the class is
        // taken off before it is set. The variant has to be set by now, as it supplies that class.
        result_.SetDataClass(static_cast<TVXDataClass*>(nullptr));
        result_.SetDataClass(m->Variant->ResultClass);
        TVXDataObject& in = m->Input;
        in.SetByte("Druh", druh);
        in.SetByte("Doba trvání"_vx.c_str(), doba);
        in.SetWord("Počet let"_vx.c_str(), let);
        for (double k : rows.usual)
            AddRow(in, "O Najem")->SetDouble("KCena", k);
        for (double k : rows.agreed)
            AddRow(in, "S Najem")->SetDouble("KCena", k);
        for (const auto& [k, p] : rows.prices) {
            TVXDataObject* row = AddRow(in, "O Cena");
            row->SetDouble("KCena", k);
            row->SetDouble("Procento", p);
        }
        return m;
    }
    static TVXDataObject* AddRow(TVXDataObject& record, const char* list) {
        auto* row = new TVXDataClassObject(record.GetListClass(list));
        record.GetList(list)->Insert(row);
        return row;
    }
    // Sets the flag along with the fraction, as the numbers alone do not switch the share on.
    static void Share(TVXMethod* m, uint32_t p1, uint32_t p2) {
        m->Input.SetBool("VPodil.Is vpodil", true);
        m->Input.SetDword("VPodil.Podil 1", p1);
        m->Input.SetDword("VPodil.Podil 2", p2);
    }

    TVXMethodDesc* desc_ = nullptr;
    std::unique_ptr<TVXMethod> method_;
    TVXDataClassObject result_;
};

// The yearly amount M, cut by the restriction, is the benefit; the benefit times the years is B;
// share and sign make the price of it. For example 1200 at 60 % is 720, and three years give 2160.
TEST_F(Bremena, PriceByKindDurationAndShare) {
    const double nan = NaN_Double();
    const struct {
        const char* name;
        uint8_t druh;
        Rows rows;
        // Percentage of restriction, applied to rents and usual prices: 17 000 at 50 gives a
        // benefit of 8500.
        uint8_t omezeni;
        // Counts for kind 2 only. The 99 given to kinds 3 and 7 must leave no trace in their
        // results.
        double uzitek;
        uint8_t doba;
        uint16_t let;
        uint32_t p1, p2; // 0: no share
        // 2 deducts the easement and turns the price negative; 0 and 1 leave it positive.
        uint8_t typ;
        // B is the value before share and sign: the halved lump sum has B = 10 000 and, being
        // deducted, a price of -5000.
        double benefit, M, B, price;
        uint8_t n;
        std::vector<const char*> flags; // the "Is" flags that are set
    } cases[] = {
        // O = 2100, two thirds 1400 <= S 1500: the agreed rent.
        {"rents, agreed counts",
         0,
         {{1200, 900}, {1500}, {}},
         100,
         nan,
         kZivot,
         5,
         0,
         0,
         0,
         1500,
         1500,
         15000,
         15000,
         10,
         {"Is VB1", "Is VB3", "Is VB4", "Is O2", "Is SO", "Is dozivoti"}},
        {"rents, usual counts",
         0,
         {{1200, 900}, {1300}, {}},
         100,
         nan,
         kZivot,
         5,
         0,
         0,
         0,
         2100,
         2100,
         21000,
         21000,
         10,
         {"Is VB1", "Is VB3", "Is VB4", "Is O1", "Is SO", "Is dozivoti"}},
        // A row without its amount is left out; no agreed rent: the usual one, no choice made.
        {"rents, none agreed",
         0,
         {{1200, nan}, {}, {}},
         60,
         nan,
         kLet,
         3,
         0,
         0,
         0,
         720,
         1200,
         2160,
         2160,
         3,
         {"Is VB1", "Is VB4", "Is SO"}},
        // 3.4 % of 500 000 = 17 000 at half restriction; seven years count five.
        {"usual price",
         1,
         {{}, {}, {{500000, 3.4}}},
         50,
         nan,
         kLet,
         7,
         0,
         0,
         0,
         8500,
         17000,
         42500,
         42500,
         5,
         {"Is VB2", "Is VB4", "Is max"}},
        {"given benefit, halved and added",
         2,
         {},
         100,
         1234.5,
         kLet,
         3,
         1,
         2,
         1,
         1234.5,
         0,
         3703.5,
         1851.75,
         3,
         {"Is VB5"}},
        {"given benefit, indefinite",
         2,
         {},
         100,
         1000,
         kNeurcito,
         40,
         0,
         0,
         0,
         1000,
         0,
         5000,
         5000,
         5,
         {"Is VB5"}},
        {"lump sum deducted at half",
         3,
         {{1200}, {}, {}},
         100,
         99,
         kZivot,
         5,
         1,
         2,
         2,
         0,
         0,
         10000,
         -5000,
         10,
         {"Is VB6", "Is negative", "Is dozivoti"}},
        {"unknown kind", 7, {{1200}, {}, {}}, 100, 99, kZivot, 5, 0, 0, 0, 0, 0, 0, 0, 10, {"Is dozivoti"}},
    };
    const char* const allFlags[] = {"Is dozivoti", "Is VB1", "Is VB2",     "Is VB3", "Is VB4",
                                    "Is VB5",      "Is VB6", "Is SO",      "Is SS",  "Is O1",
                                    "Is O2",       "Is max", "Is negative"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TVXMethod* m = Make(c.druh, c.rows, c.doba, c.let);
        m->Input.SetByte("Omezeni", c.omezeni);
        m->Input.SetDouble("Uzitek", c.uzitek);
        m->Input.SetByte("Typ", c.typ);
        if (c.p2) Share(m, c.p1, c.p2);
        CalcInfo ci;
        // Filled with other bits beforehand, so the comparison below shows that the computation
        // replaces the flags and does not merely add its own.
        ci.Flags = 0xFFFF;
        const double price = ComputeBremena(m, &ci, &result_);
        EXPECT_DOUBLE_EQ(price, c.price);
        TVXDataObject& r = result_;
        EXPECT_DOUBLE_EQ(r.GetDouble("Cena"), c.price);
        EXPECT_DOUBLE_EQ(r.GetDouble("Orig cena"), std::fabs(c.price));
        EXPECT_DOUBLE_EQ(r.GetDouble("Rocni uzitek"), c.benefit);
        EXPECT_DOUBLE_EQ(r.GetDouble("MCena"), c.M);
        EXPECT_DOUBLE_EQ(r.GetDouble("Bremeno"), c.B);
        EXPECT_EQ(r.GetByte("Doba trvani bremene"), c.n);
        EXPECT_EQ(r.GetBool("USED VPODIL"), c.p2 != 0);
        // Goes through all the flags, not just the expected ones, so a flag set by mistake fails
        // too. The names are compared as std::string, since comparing the pointers would compare
        // addresses.
        for (const char* flag : allFlags) {
            bool expected = false;
            for (const char* f : c.flags)
                expected |= std::string(f) == flag;
            EXPECT_EQ(r.GetBool(flag), expected) << flag;
        }
        EXPECT_EQ(ci.Flags, CI_FINAL_PRICE);
        EXPECT_DOUBLE_EQ(ci.FinalPrice, c.price);
        EXPECT_DOUBLE_EQ(ci.PriceNoWear, c.price);
        EXPECT_DOUBLE_EQ(ci.FinalPriceNoKp, c.price);
        // These two figures stop before the ownership share and the sign, unlike the three above
        // them, which carry the final price.
        EXPECT_DOUBLE_EQ(ci.PriceBeforeWear, c.B);
        EXPECT_DOUBLE_EQ(ci.PriceNoKp, c.B);
        // The share step saw the easement's value.
        EXPECT_DOUBLE_EQ(m->Input.GetDouble("VPodil.Vychozi cena"), c.B);
    }
}

TEST_F(Bremena, ResultTextsAndPriceRowYields) {
    // 3.4 % of 500 000 and 2.56 % (2.564 to the hundredth) of 10 000; the row without an amount is
    // left out. O = 17 256; two thirds 11 504 > S 900: the usual price, 10 years at 100 %.
    TVXMethod* m = Make(1, {{}, {400, 500}, {{500000, 3.4}, {NaN_Double(), 5}, {10000, 2.564}}}, kZivot);
    // The figures for the caller are optional: a null CalcInfo is accepted, and further down a
    // null result record too. 17 256 over 10 years gives 172 560.
    EXPECT_NEAR(ComputeBremena(m, nullptr, &result_), 172560.0, 1e-6);
    EXPECT_NEAR(result_.GetDouble("SO cena"), 17256, 1e-6);
    EXPECT_DOUBLE_EQ(result_.GetDouble("SS cena"), 900);
    EXPECT_TRUE(result_.GetBool("Is SO"));
    EXPECT_TRUE(result_.GetBool("Is SS"));
    EXPECT_TRUE(result_.GetBool("Is O1"));
    TVXList* rows = m->Input.GetList("O Cena");
    // The computation writes each row's yield back into the input. Row 1 has no amount and is
    // passed over, hence the step from index 0 to 2; there 2.564 is rounded to 2.56 before it is
    // applied to 10 000.
    EXPECT_DOUBLE_EQ(dynamic_cast<TVXDataObject*>(rows->GetItem(0))->GetDouble("ICena"), 17000);
    EXPECT_NEAR(dynamic_cast<TVXDataObject*>(rows->GetItem(2))->GetDouble("ICena"), 256, 1e-9);
    EXPECT_EQ(VXToUtf8(result_.GetString("Druh bremene text")), "Věcné břemena počítané z obvyklé ceny");

    // A given benefit that is not given gives a price that is not given.
    TVXMethod* none = Make(2, {}, kZivot);
    none->Input.SetDouble("Uzitek", NaN_Double());
    EXPECT_TRUE(std::isnan(ComputeBremena(none, nullptr, nullptr)));
}

// An empty list is reported under the list's name, an unfilled row under "KCena", and usual
// amounts come before agreed ones. Kind 1 asks for an agreed rent as well, kind 2 only for the
// benefit, and kind 3 for nothing.
TEST_F(Bremena, CheckTexts) {
    const double nan = NaN_Double();
    const struct {
        uint8_t druh;
        Rows rows;
        std::vector<std::pair<const char*, const char*>> errors;
    } cases[] = {
        {0,
         {{}, {nan, 100}, {}},
         {{"není vyplněn žádný obvyklý nájem", "O Najem"}, {"není vyplněn sjednaný nájem", "KCena"}}},
        {0,
         {{nan, 100}, {}, {}},
         {{"není vyplněno obvyklé nájemné", "KCena"}, {"není vyplněn žádný sjednaný nájem", "S Najem"}}},
        {1,
         {{}, {}, {}},
         {{"není vyplněna žádná obvyklá cena", "O Cena"}, {"není vyplněn žádný sjednaný nájem", "S Najem"}}},
        {1, {{}, {50}, {{nan, 3.4}}}, {{"není vyplněna obvyklá cena", "KCena"}}},
        {2, {}, {{"Není zadán roční užitek.", "Uzitek"}}},
        {3, {}, {}},
    };
    for (const auto& c : cases) {
        TVXMethod* m = Make(c.druh, c.rows, kZivot);
        m->Input.SetDouble("Uzitek", nan);
        TVXConsistList list;
        // The result is false with findings and without, so only the list shows what was found.
        EXPECT_FALSE(CheckBremena(m, list));
        // Has to stop the test on a mismatch, as the loop below uses the list's index on the
        // expected errors too.
        ASSERT_EQ(list.Count(), static_cast<int>(c.errors.size())) << int(c.druh);
        for (int i = 0; i < list.Count(); ++i) {
            EXPECT_EQ(list.GetItem(i).kind, citError);
            EXPECT_EQ(VXToUtf8(list.GetItem(i).text), c.errors[i].first);
            EXPECT_EQ(VXToUtf8(list.GetItem(i).item), c.errors[i].second);
        }
    }
}

// Notes the decree it was called with and returns the address of that number in place of a frame.
// The pointer may only be compared or cast back to int*, not used as a frame; the static keeps it
// valid after the return.
TVXFrame* RecordingFrame(TVXMethod*, TVXForm*, VyhlaskaCode decree) {
    static int frame;
    frame = decree;
    return reinterpret_cast<TVXFrame*>(&frame);
}

// The variant has to carry this kind's own check, computation and frame functions, and no
// conversion.
TEST_F(Bremena, KindAsStartUpCompletesIt) {
    TVXMVariant* v = CatalogueVariant(*KnownVariantFacts("Věcná břemena"));
    EXPECT_EQ(v->Kind, 104);
    EXPECT_EQ(v->Icon, 20);
    EXPECT_EQ(v->Check, &CheckBremena);
    EXPECT_EQ(v->Compute, &ComputeBremena);
    EXPECT_EQ(v->CreateFrame, &CreateBremenaFrame);
    EXPECT_EQ(v->Convert, nullptr);
    EXPECT_STREQ(v->TemplateName, "VBremena");

    TVXMethod* m = Make(0, {}, kZivot, 5, VYHLASKA_540_2002 | VYHLASKA_BANK_FLAG);
    // Relies on the hook being empty at this point, which TearDown() sees to after each test.
    EXPECT_EQ(CreateBremenaFrame(m, nullptr), nullptr); // no frame until the widget layer sets one
    BremenaFrameHook() = &RecordingFrame;
    TVXFrame* frame = CreateBremenaFrame(m, nullptr);
    ASSERT_NE(frame, nullptr);
    // The bank flag has to reach the hook together with the decree, not stripped from it.
    EXPECT_EQ(*reinterpret_cast<int*>(frame), VYHLASKA_540_2002 | VYHLASKA_BANK_FLAG);
    // Index 2 is the choice to deduct, matching the "Typ" of 2 that makes the price negative in
    // the price cases.
    EXPECT_EQ(VXToUtf8(TVXString(BremenaTypItems()[2].caption)), "Věcné břemeno odečíst od ocenění");
}

} // namespace
