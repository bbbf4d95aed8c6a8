// Growths valued by a price decree as an object kind: the five variants and the decrees that offer
// them, new records' defaults and the record stream, the check's findings and the conversion of the
// kinds between the variants' numberings.

#include "Porosty.h"
#include "PorostyCalc.h"

#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "CatalogueVariants.h"
#include "DecreeMethodologies.h"
#include "GrowthRecords.h"
#include "KindValuationFixture.h"
#include "LandTables.h"
#include "LandTestSupport.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXStream.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Finds the variant by its name, so 3 gives "Porosty 3". The facts are dereferenced at once, so n
// has to belong to a known variant; the tests pass 1 to 5, while the variant's own VariantNumber
// runs from 0 to 4.
TVXMVariant* Growths(int n) {
    return CatalogueVariant(*KnownVariantFacts(("Porosty " + std::to_string(n)).c_str()));
}

class Porosty : public KindValuationTest {
protected:
    // Runs once for the suite, so the tests share one registration. The model with its declared
    // variants has to be there first, because RegisterPorosty completes those variants with their
    // check, conversion and frame operations.
    static void SetUpTestSuite() {
        RegisterModelWithLexicon();
        RegisterPorosty();
    }

    // The caller chooses the variant and it is not derived from the decree. The conversion test
    // relies on this when it creates variants 1, 2 and 3 under the default decree. A call starts a
    // new appraisal before the method is made in it.
    TVXMethod* Make(int variant, VyhlaskaCode decree = VYHLASKA_3_2008) {
        NewAppraisal(decree, "TstPorosty");
        return NewMethod(("Porosty " + std::to_string(variant)).c_str());
    }

    // Appends one row per kind in the order given and leaves the other items at their defaults.
    // The order matters, since the conversion test compares the kinds read back as a sequence.
    static void AddKinds(TVXDataObject& in, const char* list, std::initializer_list<uint8_t> kinds) {
        for (uint8_t k : kinds)
            AddRow(in, list)->SetByte("Typ", k);
    }
};

TEST_F(Porosty, VariantsAreCompletedAndListedByTheirDecrees) {
    for (int n = 1; n <= 5; ++n) {
        TVXMVariant* v = Growths(n);
        ASSERT_NE(v, nullptr);
        // The catalogue and the registry have to give the same object, otherwise completing the
        // variant in one would leave the other with the declared operations.
        EXPECT_EQ(v, TVXRegReviewHierarchy::FindVariant(("Porosty " + std::to_string(n)).c_str()));
        EXPECT_EQ(v->Kind, 20);
        EXPECT_EQ(v->VariantNumber, n - 1);
        EXPECT_EQ(v->Icon, 19);
        EXPECT_EQ(v->Check, &CheckPorosty);
        EXPECT_EQ(v->Convert, &ConvertPorostyVariant);
        EXPECT_NE(v->CreateFrame, &VXCreateNoFrame);
        EXPECT_FALSE(IsDeclaredVariant(v)) << n;
        EXPECT_EQ(v->Compute, &ComputePorosty);
        EXPECT_EQ(std::string(v->InputClass->GetName()), "DC_POROSTY");
        EXPECT_EQ(std::string(v->ResultClass->GetName()), "DC_POROSTY_V");
    }
    // Variants 3 and 4 share one frame creator, so from there the frame numbers lag by one:
    // variant 5 takes CreatePorosty4Frame.
    EXPECT_EQ(Growths(3)->CreateFrame, Growths(4)->CreateFrame);
    EXPECT_EQ(Growths(1)->CreateFrame, &CreatePorosty1Frame);
    EXPECT_EQ(Growths(2)->CreateFrame, &CreatePorosty2Frame);
    EXPECT_EQ(Growths(3)->CreateFrame, &CreatePorosty3Frame);
    EXPECT_EQ(Growths(5)->CreateFrame, &CreatePorosty4Frame);

    // Indexed by the decree code, with entry 0 as a filler because the codes start at 1. Codes 1
    // to 4 offer variant 1, 5 to 7 variant 2, 8 to 10 variant 3, 11 and 12 variant 4, and 13
    // variant 5.
    const int growthsOf[14] = {0, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 5};
    const char* const paragraphs[14] = {nullptr,
                                        "§ 29 až § 34 vyhl. MF 178/1994 Sb.",
                                        "§ 29 až § 34 vyhl. MF 295/1995 Sb.",
                                        "§ 28 až § 33 vyhl. MF 279/1997 Sb.",
                                        "§ 28 až § 33 vyhl. MF 127/1999 Sb.",
                                        "§ 28 až § 33 vyhl. MF 173/2000 Sb.",
                                        "§ 28 až § 33 vyhl. MF 338/2001 Sb.",
                                        "§ 28 až § 33 vyhl. MF 325/2002 Sb.",
                                        "§ 33 až § 38 vyhl. MF 540/2002 Sb.",
                                        "§ 33 až § 38 vyhl. MF 452/2003 Sb.",
                                        "§ 33 až § 38 vyhl. MF 640/2004 Sb.",
                                        "§ 33 až § 38 vyhl. MF 617/2006 Sb.",
                                        "§ 33 až § 38 vyhl. MF 76/2007 Sb.",
                                        "§ 35 až § 42 vyhl. MF 3/2008 Sb."};
    // Unlike the two arrays above, this one has no filler entry, hence the index code - 1 in the
    // loop: code 13 reads element 12.
    TVXMReview* (*const methodologies[13])() = {
        GetMethodologyVyhlaska178, GetMethodologyVyhlaska295, GetMethodologyVyhlaska279,
        GetMethodologyVyhlaska127, GetMethodologyVyhlaska173, GetMethodologyVyhlaska338,
        GetMethodologyVyhlaska325, GetMethodologyVyhlaska540, GetMethodologyVyhlaska452,
        GetMethodologyVyhlaska640, GetMethodologyVyhlaska617, GetMethodologyVyhlaska76,
        GetMethodologyVyhlaska003};
    for (uint8_t code = 1; code <= 13; ++code) {
        TVXMSection* s = methodologies[code - 1]()->FindSection("SG_POROSTY");
        // The assertions end the test before a null section or an empty descriptor list is
        // dereferenced by the lines that follow.
        ASSERT_NE(s, nullptr) << int(code);
        ASSERT_FALSE(s->MethodDescs.empty());
        TVXMethodDesc* d = s->MethodDescs.front();
        // Only the low seven bits hold the code. The top bit may be set beside it, as in the 0x80
        // | VYHLASKA_617_2006 of the frame test, and is masked out here.
        EXPECT_EQ(d->Vyhlaska & 0x7F, code);
        ASSERT_TRUE(Lists(d->Variants, Growths(growthsOf[code]))) << int(code);
        EXPECT_EQ(VXToUtf8(TVXString(d->LegalTexts.back())),
                  "Ocenění porostů podle " + std::string(paragraphs[code]))
            << int(code);
    }

    // Dropping the completion gives the declared operations back; registering again completes.
    UnregisterPorosty();
    // Without the completion the variant still exists and can be found, but its check reports
    // nothing, it opens no frame and its conversion is null.
    EXPECT_EQ(Growths(4)->Check, &VXCheckNothing);
    EXPECT_EQ(Growths(4)->CreateFrame, &VXCreateNoFrame);
    EXPECT_EQ(Growths(4)->Convert, nullptr);
    EXPECT_TRUE(IsDeclaredVariant(Growths(4)));
    // Needed beyond this test: the suite registers only once, so tests running afterwards would
    // otherwise work on variants without their operations.
    RegisterPorosty();
    EXPECT_FALSE(IsDeclaredVariant(Growths(4)));
    EXPECT_EQ(Growths(4)->Check, &CheckPorosty);
    EXPECT_EQ(Growths(4)->CreateFrame, &CreatePorosty3Frame);
}

// The frame creators hand the descriptor's decree byte to their hooks; without a hook no frame.
TVXMethod* g_hookMethod = nullptr;
VyhlaskaCode g_hookDecree = 0;
int g_hookCalls = 0;
// Stands in for a real frame hook and keeps what it was handed. It returns null, so the creator's
// result cannot tell whether the hook ran; the call counter does.
TVXFrame* RecordingHook(TVXMethod* m, TVXForm*, VyhlaskaCode decree) {
    g_hookMethod = m;
    g_hookDecree = decree;
    ++g_hookCalls;
    return nullptr;
}

TEST_F(Porosty, FrameCreatorsGoThroughTheirHooks) {
    TVXMethod* m = Make(4, 0x80 | VYHLASKA_617_2006);
    // No hook is set at this point, so the creator has to cope with a null one and answer with a
    // null frame.
    EXPECT_EQ(m->Variant->CreateFrame(m, nullptr), nullptr);
    PorostyFrameHooks().Porosty3 = &RecordingHook;
    m->Variant->CreateFrame(m, nullptr);
    EXPECT_EQ(g_hookMethod, m);
    // The byte arrives whole, with its top bit still set, so a hook that compares decree codes has
    // to mask it itself.
    EXPECT_EQ(g_hookDecree, 0x80 | VYHLASKA_617_2006);
    // Variant 3 has the same creator as variant 4 and so reaches the same hook, which makes two
    // calls. Variants 1, 2 and 5 go through hooks of their own and leave the count at 2.
    Growths(3)->CreateFrame(m, nullptr);
    EXPECT_EQ(g_hookCalls, 2);
    for (int n : {1, 2, 5})
        Growths(n)->CreateFrame(m, nullptr);
    EXPECT_EQ(g_hookCalls, 2);
    // The hooks are shared by the whole program. Left in place, the recorder would also be called
    // by frames created in later tests.
    PorostyFrameHooks().Porosty3 = nullptr;
}

// A new valuation takes its defaults; with items in every list it comes back from the record stream
// byte for byte, the computed items starting anew.
TEST_F(Porosty, NewRecordsTakeTheirDefaultsAndReadBack) {
    TVXMethod* m = Make(5);
    TVXDataObject& in = m->Input;
    EXPECT_EQ(in.GetByte("Druh okr"), 3);
    EXPECT_TRUE(in.GetBool("Is auto cena poz"));
    EXPECT_TRUE(in.GetBool("Auto vymera porostu"));
    for (const char* l :
         {"Ovocne", "Ovocne2", "Chmelnice", "Vinice", "Okrasne", "Lesni", "Male lesni", "Lesni simple"})
        EXPECT_EQ(in.GetList(l)->Count(), 0u) << l;
    // The second argument is the index within the repeated item. Of the percentages kept as
    // doubles, indexes 0 to 8 start at zero, while index 9 starts as NaN and needs isnan, because
    // NaN equals nothing, not even itself.
    for (uint16_t i = 0; i < 32; ++i)
        EXPECT_EQ(in.GetByte("Srazky.%", i), 0);
    for (uint16_t i = 0; i < 9; ++i)
        EXPECT_EQ(in.GetDouble("D srazky.%", i), 0.0);
    EXPECT_TRUE(std::isnan(in.GetDouble("D srazky.%", 9)));
    EXPECT_NE(in.GetDataObject("KP"), nullptr);
    EXPECT_NE(in.GetDataObject("VPodil"), nullptr);
    // The same value given to GetCenaPozemkuForPorosty sums all land objects, as the walk in
    // tst_porostycalc.cpp shows, so a new valuation is not bound to a single one.
    EXPECT_EQ(in.GetDword("ID Pozemku"), 0xFFFFFFFFu);

    TVXDataObject* les = AddRow(in, "Lesni");
    EXPECT_EQ(les->GetByte("Zastoupeni"), 100);
    EXPECT_EQ(les->GetByte("Bonita"), 0);
    EXPECT_EQ(les->GetDouble("Zakmeneni"), 1.0);
    EXPECT_EQ(VXToUtf8(les->GetString("Jmeno")), "smrk ztepilý");
    EXPECT_EQ(les->GetDouble("D srazky.%", 71), 0.0);
    TVXDataObject* male = AddRow(in, "Male lesni");
    EXPECT_EQ(male->GetDouble("Podil"), 100.0);
    EXPECT_EQ(AddRow(in, "Ovocne")->GetByte("Prirazka"), 0);
    // The vineyard's deduction starts at 255, not at 0 as the fruit surcharge does. Code that
    // builds a vineyard item for pricing has to set it explicitly.
    EXPECT_EQ(AddRow(in, "Vinice")->GetByte("Srazka"), 255);

    {
        // First round trip, with four lists holding one untouched row each and the other four
        // empty. Writing the object that was read and comparing bytes covers the stored items
        // without naming them.
        TMemoryStream out;
        m->Input.Write(&out);
        TMemoryStream stream = testutils::StreamOf(testutils::Bytes(out));
        TVXDataClassObject back(DC_POROSTY());
        back.Read(&stream);
        TMemoryStream again;
        back.Write(&again);
        EXPECT_EQ(testutils::Bytes(again), testutils::Bytes(out));
    }

    // Together with the rows added above, each of the eight lists now holds one row, so a list
    // skipped or swapped by the reader would change the second writing.
    for (const char* l : {"Ovocne2", "Chmelnice", "Okrasne", "Lesni simple"}) {
        TVXDataObject* r = AddRow(in, l);
        r->SetDouble("Mnozstvi", 12.5);
        r->SetWord("Stari", 7);
    }
    // The setters take the value before the index: this is 20 at index 17. The read-back below
    // asks for index 17 and finds 0, since the item does not travel with the stand.
    les->SetByte("Srazky.%", 20, 17);
    les->SetDouble("Nakladova cena", 999.0);
    male->SetWord("Obmyti", 100);
    in.SetByte("Srazky.%", 12, 4);
    in.SetDouble("D srazky.%", 3.5, 2);
    in.SetBool("Simple les", true);
    in.SetDouble("Simple cena poz", 150000.0);
    in.SetBool("VPodil.Is vpodil", true);
    in.SetDword("VPodil.Podil 2", 4);
    in.SetDouble("KP.Korekce KP", -5.0);
    // Given a value on purpose although it is a computed item: the object read back has to start
    // at 0, not at 1234.
    in.SetDouble("Cena", 1234.0);

    TMemoryStream out;
    m->Input.Write(&out);
    const std::string bytes = testutils::Bytes(out);
    TMemoryStream stream = testutils::StreamOf(bytes);
    TVXDataClassObject back(DC_POROSTY());
    back.Read(&stream);
    TMemoryStream again;
    back.Write(&again);
    // Equal bytes do not show that an item was stored, since one left out of both writings would
    // pass as well. The single items are therefore read below, both those that must survive and
    // those that must not.
    EXPECT_EQ(testutils::Bytes(again), bytes);
    EXPECT_EQ(back.GetList("Okrasne")->Count(), 1u);
    EXPECT_EQ(Row(back, "Lesni simple", 0)->GetWord("Stari"), 7);
    EXPECT_EQ(Row(back, "Male lesni", 0)->GetWord("Obmyti"), 100);
    // A stand's deductions are the valuation's, not stored with the stand.
    EXPECT_EQ(Row(back, "Lesni", 0)->GetByte("Srazky.%", 17), 0);
    EXPECT_EQ(Row(back, "Lesni", 0)->GetDouble("Nakladova cena"), 0.0);
    EXPECT_EQ(back.GetByte("Srazky.%", 4), 12);
    EXPECT_EQ(back.GetDouble("D srazky.%", 2), 3.5);
    EXPECT_TRUE(back.GetBool("Simple les"));
    EXPECT_EQ(back.GetDouble("Simple cena poz"), 150000.0);
    EXPECT_EQ(back.GetDword("VPodil.Podil 2"), 4u);
    EXPECT_EQ(back.GetDouble("KP.Korekce KP"), -5.0);
    EXPECT_EQ(back.GetDouble("Cena"), 0.0);
}

TEST_F(Porosty, CheckNamesMissingItemsAndTheShare) {
    using F = Finding;
    // An expected finding consists of its severity, its text and the name of the input item it
    // points to. Several share the item "Mnozstvi" or "Stari" and differ only in the text.
    const F nothing{citError, "Musí být zadán alespoň jeden porost, nebo zjednodušený způsob ocenění",
                    "Ovocne"};
    const F quantity{citError, "Chybí zadat množství (výměru) porostu", "Mnozstvi"};
    const F age{citError, "Chybí zadat stáří porostu", "Stari"};
    const F forestArea{citError, "Chybí zadat výměru lesa", "Mnozstvi"};
    const F forestAge{citError, "Chybí zadat stáří lesa", "Stari"};
    const F rotation{citError, "Chybí zadat obmýtí lesa", "Obmyti"};
    const F siteClass{citError, "Chybí zadat bonitu lesa", "Bonita"};
    const F noSimple{
        citError,
        "Je zvoleno oceňování lesních porostů zjednodušeným způsobem, musí být nějaký lesní porost zadán!",
        "Lesni simple"};
    const F slt{citError, "Chybí zadat nebo je chybný kód pro skupinu lesního typu - SLT", "SLT"};
    const F share{citError, "Vlastnický podíl musí být menší než 1.", "Podil 1"};
    // The sample growth tables of 540/2002 hold no prices; its vineyard table is the decree's.
    const auto sample = [](const char* what, const char* table) {
        return F{
            citError,
            std::string("Tabulka ") + what +
                " pro vyhlášku 540/2002 Sb. není k dispozici: obsahuje jen vzorová data. Doplňte tabulku " +
                table + " do složky dat programu.",
            "Typ"};
    };
    // The orchards of the first and the second fruit list are described by the same words, so only
    // the table name tells their two findings apart.
    const F sady = sample("cen ovocných dřevin", "OvocneSady_1_10");
    const F dreviny = sample("cen ovocných dřevin", "OvocneDreviny_1_10");
    const F chmel = sample("cen chmelnic", "ChmelniceCeny_5_10");
    const F okrasne = sample("cen okrasných rostlin", "Okrasne_5_10");

    // A forest item with every item the check reads.
    const auto forest = [](TVXDataObject& r, double area, uint16_t age, uint16_t rotation, uint8_t b) {
        // Zero counts as missing for the rotation and the site class, so the cases below pass 0
        // where they want that finding, or where they show that the decree does not ask for it.
        r.SetDouble("Mnozstvi", area);
        r.SetWord("Stari", age);
        r.SetWord("Obmyti", rotation);
        r.SetByte("Bonita", b);
    };
    const auto item = [](TVXDataObject& r, double quantity, uint16_t age) {
        r.SetDouble("Mnozstvi", quantity);
        r.SetWord("Stari", age);
    };
    // The findings are compared in order: those of one item stand together, items follow in the
    // sequence of their lists, and the ownership share comes last. The first two cases show that a
    // simplified choice alone is enough to avoid the finding for an empty valuation.
    const struct {
        const char* what;
        VyhlaskaCode decree;
        std::function<void(TVXDataObject&)> fill;
        std::vector<F> findings;
    } cases[] = {
        {"nothing entered", 13, [](TVXDataObject&) {}, {nothing}},
        {"only a simplified ornamental valuation",
         13,
         [](TVXDataObject& in) { in.SetBool("Simple okrasne", true); },
         {}},
        {"fruit of 0.09 and of 0.1",
         8,
         [&](TVXDataObject& in) {
             // The limit for a quantity lies between these two: 0.09 counts as missing and 0.1 as
             // given. The first item yields the quantity and the table finding, the second only
             // the table finding.
             item(*AddRow(in, "Ovocne"), 0.09, 5);
             item(*AddRow(in, "Ovocne"), 0.1, 5);
         },
         {quantity, sady, sady}},
        {"every list without quantity and age",
         8,
         [](TVXDataObject& in) {
             // Default rows lack both quantity and age. Four of the five lists add a finding about
             // their table and the vineyards do not, which gives 4 x 3 + 2 = 14 findings.
             for (const char* l : {"Ovocne", "Ovocne2", "Chmelnice", "Vinice", "Okrasne"})
                 AddRow(in, l);
         },
         {quantity, age, sady, quantity, age, dreviny, quantity, age, chmel, quantity, age, quantity, age,
          okrasne}},
        {"stand and small forest",
         8,
         [&](TVXDataObject& in) {
             // Of the two stands only the first is incomplete, with rotation 0. The untouched
             // small forest then gives four findings: area, age, rotation and site class.
             forest(*AddRow(in, "Lesni"), 500.0, 40, 0, 3);
             forest(*AddRow(in, "Lesni"), 500.0, 40, 100, 3);
             AddRow(in, "Male lesni"); // site class 0 of the defaults
         },
         {rotation, forestArea, forestAge, rotation, siteClass}},
        {"simplified forest without items",
         13,
         [](TVXDataObject& in) { in.SetBool("Simple les", true); },
         {noSimple}},
        {"simplified forest item under 3/2008: site class, no rotation",
         13,
         [&](TVXDataObject& in) {
             // An area of 0.05 counts as missing. The rotation 0 draws no finding under 3/2008,
             // whereas the site class 0 does, and the forest type is not asked for.
             in.SetBool("Simple les", true);
             forest(*AddRow(in, "Lesni simple"), 0.05, 30, 0, 0);
         },
         {forestArea, siteClass}},
        {"simplified forest items under 617/2006: forest type",
         11,
         [&](TVXDataObject& in) {
             // Under this decree the forest type takes the place of the site class, so the 0
             // passed for the latter goes unmentioned. "5A" is a known code and "7Q" is not, which
             // leaves one finding for two items.
             in.SetBool("Simple les", true);
             TVXDataObject& known = *AddRow(in, "Lesni simple");
             forest(known, 200.0, 30, 0, 0);
             known.SetString("SLT", "5A"_vx);
             TVXDataObject& unknown = *AddRow(in, "Lesni simple");
             forest(unknown, 200.0, 30, 0, 0);
             unknown.SetString("SLT", "7Q"_vx);
         },
         {slt}},
        {"simplified items are not read without the choice",
         11,
         [&](TVXDataObject& in) {
             // The simplified choice made here is fruit, so the empty forest row is ignored, and
             // the choice itself keeps the valuation from counting as empty.
             in.SetBool("Simple ovocne", true);
             AddRow(in, "Lesni simple");
         },
         {}},
        {"share of 3/2 last",
         8,
         [&](TVXDataObject& in) {
             // The vineyard has an age but no quantity, which gives one finding. The share 3/2 is
             // above 1 and is reported after the items.
             item(*AddRow(in, "Vinice"), 0.0, 3);
             in.SetBool("VPodil.Is vpodil", true);
             in.SetDword("VPodil.Podil 1", 3);
             in.SetDword("VPodil.Podil 2", 2);
         },
         {quantity, share}},
    };
    for (const auto& c : cases) {
        TVXMethod* m = Make(c.decree >= 13 ? 5 : 4, c.decree);
        c.fill(m->Input);
        TVXConsistList list;
        // The check returns false for the cases without findings as well, so its result says
        // nothing about them and only the list can be relied on.
        EXPECT_FALSE(CheckPorosty(m, list));
        EXPECT_EQ(Findings(list), c.findings) << c.what;
    }
}

// Each growth list names the sample table its kind's prices are missing from; a kind that the
// decree's table prices (the vineyards of 640/2004) gets no such finding.
TEST_F(Porosty, ASampleGrowthTableIsNamedByTheCheck) {
    // The rows hold the decree as well as the list, because the table named depends on both:
    // vineyards of kind 1 lack prices under 3/2008 but have them under 640/2004.
    const struct {
        const char* list;
        VyhlaskaCode decree;
        uint8_t kind;
        const char* text; // empty: no finding on "Typ"
    } rows[] = {
        {"Vinice", VYHLASKA_3_2008, 1,
         "Tabulka cen vinic pro vyhlášku 3/2008 Sb. není k dispozici: obsahuje jen vzorová data. Doplňte "
         "tabulku Vinnice_11 do složky dat programu."},
        {"Vinice", VYHLASKA_640_2004, 1, ""},
        {"Vinice", VYHLASKA_178_1994, 6, ""},
        {"Ovocne", VYHLASKA_127_1999, 3,
         "Tabulka cen ovocných dřevin pro vyhlášku 127/1999 Sb. není k dispozici: obsahuje jen vzorová data. "
         "Doplňte tabulku OvocneStare do složky dat programu."},
        {"Ovocne2", VYHLASKA_3_2008, 3,
         "Tabulka cen ovocných dřevin pro vyhlášku 3/2008 Sb. není k dispozici: obsahuje jen vzorová data. "
         "Doplňte tabulku OvocneDreviny_11 do složky dat programu."},
        {"Chmelnice", VYHLASKA_3_2008, 0,
         "Tabulka cen chmelnic pro vyhlášku 3/2008 Sb. není k dispozici: obsahuje jen vzorová data. Doplňte "
         "tabulku ChmelniceCeny_11 do složky dat programu."},
        {"Okrasne", VYHLASKA_3_2008, 2,
         "Tabulka cen okrasných rostlin pro vyhlášku 3/2008 Sb. není k dispozici: obsahuje jen vzorová data. "
         "Doplňte tabulku Okrasne_11 do složky dat programu."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.list) + " " + std::to_string(r.decree));
        // The same limits as in the decree table of the first test: 640/2004 has code 10 and gives
        // variant 3, 127/1999 has code 4 and gives variant 1.
        TVXMethod* m = Make(r.decree >= 13   ? 5
                            : r.decree >= 11 ? 4
                            : r.decree >= 8  ? 3
                            : r.decree >= 5  ? 2
                                             : 1,
                            r.decree);
        TVXDataObject& item = *AddRow(m->Input, r.list);
        item.SetByte("Typ", r.kind);
        // Quantity and age are filled in so that their own findings stay away and the one about
        // the table is the only one possible.
        item.SetDouble("Mnozstvi", 10.0);
        item.SetWord("Stari", 5);
        TVXConsistList list;
        CheckPorosty(m, list);
        std::vector<Finding> expected;
        if (*r.text) expected.push_back(Finding{citError, r.text, "Typ"});
        EXPECT_EQ(Findings(list), expected);
    }
}

// A small recoding of the variants' numberings: the pair tables from generation 1 to 2 and later
// and back, the triple table over generation 1; 0, 2 and 3; 4.
const uint32_t kPairsA[] = {10, 20, 11, 21};
const uint32_t kPairsB[] = {30, 40};
const uint32_t kTriples[] = {1, 2, 3, 4, 5, 6};
// The arguments after the numbers are rows and columns: two pairs, 10 with 20 and 11 with 21. The
// first column is the numbering of variant 2, the second that of variant 3 and later.
const TNumberTable kTableA{kPairsA, 2, 2};
const TNumberTable kTableB{kPairsB, 1, 2};
// Two rows of three codes, 1 2 3 and 4 5 6. A code is looked up in the column of the old variant
// and replaced by the one of the new variant in the same row.
const TNumberTable kTableC{kTriples, 2, 3};

// The order of the three functions decides which list they serve: the first recodes "Ovocne", the
// second "Ovocne2" and the third "Okrasne".
const TPorostyRecodings& TestRecodings() {
    static const TPorostyRecodings r{
        [](int32_t f, int32_t t, int32_t c) { return PorostyRecodeIn(kTableA, f, t, c); },
        [](int32_t f, int32_t t, int32_t c) { return PorostyRecodeIn(kTableB, f, t, c); },
        [](int32_t f, int32_t t, int32_t c) { return PorostyRecodeCIn(kTableC, f, t, c); }};
    return r;
}

TEST_F(Porosty, ConversionRecodesTheKindsOfTheNewNumbering) {
    const struct {
        int from, to;
        std::vector<int> ovocne, ovocne2, okrasne;
    } steps[] = {
        // The first fruit list, the extensive orchards and the ornamental categories all renumber.
        {2, 3, {20, 21, 12}, {40, 31}, {2, 5, 3}},
        {3, 2, {10, 11, 12}, {30, 31}, {1, 4, 3}},
        // The third and fourth numberings are one.
        {3, 4, {10, 11, 12}, {30, 31}, {2, 5, 3}},
        {1, 3, {10, 11, 12}, {30, 31}, {2, 5, 3}},
        // Only the ornamental categories differ between the first and the fifth.
        {1, 5, {10, 11, 12}, {30, 31}, {3, 6, 3}},
    };
    for (const auto& s : steps) {
        TVXMethod* m = Make(s.from);
        TVXDataObject& in = m->Input;
        AddKinds(in, "Ovocne", {10, 11, 12});
        // 31 stands in no table, just like 12 in the first list, and has to come through
        // unchanged; 30 becomes 40 on the way from variant 2 to 3.
        AddKinds(in, "Ovocne2", {30, 31});
        // Kinds in the old numbering; 3 is a code of another column and stays.
        AddKinds(in, "Okrasne", {uint8_t(s.from == 2 ? 1 : 2), uint8_t(s.from == 2 ? 4 : 5), 3});
        // The way back needs kinds in the later numbering. Starting from 10, 11, 12 would match
        // the expected list even if nothing were recoded.
        if (s.from == 3 && s.to == 2) {
            in.GetList("Ovocne")->Clear(true);
            AddKinds(in, "Ovocne", {20, 21, 12});
            in.GetList("Ovocne2")->Clear(true);
            AddKinds(in, "Ovocne2", {40, 31});
        }
        // These lists are never renumbered. The codes 10 and 1 are ones the recoding tables do
        // hold, so a list recoded by mistake would show.
        AddKinds(in, "Vinice", {10, 1});
        AddKinds(in, "Chmelnice", {10});
        AddKinds(in, "Lesni", {10});
        // Has to be read before SetVariant replaces it, since the conversion needs the old and the
        // new number. From 1 to 5 it gets 0 and 4, and the ornamental kinds 2 and 5 become 3 and
        // 6.
        TVXMVariant* previous = m->Variant;
        m->SetVariant(Growths(s.to));
        ConvertPorostyKinds(in, previous->VariantNumber, m->Variant->VariantNumber, TestRecodings());
        const std::string step = std::to_string(s.from) + " -> " + std::to_string(s.to);
        EXPECT_EQ(Kinds(in, "Ovocne"), s.ovocne) << step;
        EXPECT_EQ(Kinds(in, "Ovocne2"), s.ovocne2) << step;
        EXPECT_EQ(Kinds(in, "Okrasne"), s.okrasne) << step;
        EXPECT_EQ(Kinds(in, "Vinice"), (std::vector<int>{10, 1})) << step;
        EXPECT_EQ(Kinds(in, "Chmelnice"), (std::vector<int>{10})) << step;
        EXPECT_EQ(Kinds(in, "Lesni"), (std::vector<int>{10})) << step;
    }

    // The decree's recode tables hold no rows yet: the switch itself keeps every code, and a
    // conversion without a previous variant does nothing.
    TVXMethod* m = Make(2, VYHLASKA_173_2000);
    // 10 and 1 are codes the recoding tables of the test would change from variant 2 to 3, so
    // their staying as they are shows that those tables play no part in the switch.
    AddKinds(m->Input, "Ovocne", {10});
    AddKinds(m->Input, "Okrasne", {1});
    m->SetVariant(Growths(3));
    EXPECT_EQ(Kinds(m->Input, "Ovocne"), (std::vector<int>{10}));
    EXPECT_EQ(Kinds(m->Input, "Okrasne"), (std::vector<int>{1}));
    ConvertPorostyVariant(m, nullptr);
    // A null method is accepted too and the call has to return without touching anything.
    ConvertPorostyVariant(nullptr, Growths(2));
}

} // namespace
