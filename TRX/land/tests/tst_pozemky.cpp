// Land by price decree as an object kind: the eight variants and the decrees that offer them, the
// check's findings, the conversion between generations, new records' defaults and the input read
// back from the record stream.

#include "Pozemky.h"

#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "CatalogueVariants.h"
#include "DecreeEntries.h"
#include "DecreeMethodologies.h"
#include "KindValuationFixture.h"
#include "LandRecords.h"
#include "LandTestSupport.h"
#include "MarketMethodologies.h"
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
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the name "Pozemky n" and looks it up in the table of known variants. The lookup result is
// dereferenced at once, so n must be one of the numbers 1 to 8 that the tests use.
TVXMVariant* Land(int n) {
    return CatalogueVariant(*KnownVariantFacts(("Pozemky " + std::to_string(n)).c_str()));
}

class Pozemky : public KindValuationTest {
protected:
    // Runs once for the whole suite, with the model registered first and the land completion on
    // top of it. A test that takes the completion away must therefore put it back itself.
    static void SetUpTestSuite() {
        RegisterModelWithLexicon();
        RegisterPozemky();
    }

    // Starts a fresh appraisal under the given decree and then creates the method by its variant
    // name. The variant is the 1 to 8 number that Land takes; the decree is chosen separately and
    // is not derived from it.
    TVXMethod* Make(int variant, VyhlaskaCode decree = VYHLASKA_3_2008) {
        NewAppraisal(decree, "TstPozemky");
        return NewMethod(("Pozemky " + std::to_string(variant)).c_str());
    }

    // A plot of the list with its kind, area and unit price (NaN: not given).
    static TVXDataObject* Plot(TVXDataObject& in, const char* list, uint8_t typ, double area,
                               double price = NAN) {
        TVXDataObject* r = AddRow(in, list);
        // A new row whose Typ reads 255 keeps that value and the typ argument is ignored. Other
        // rows, such as those of Jine that start at 0, take the argument.
        if (r->GetByte("Typ") != 255) r->SetByte("Typ", typ);
        r->SetDouble("Rozloha", area);
        r->SetDouble("Jedn cena", price);
        return r;
    }
};

TEST_F(Pozemky, VariantsAreCompletedAndListedByTheirDecrees) {
    for (int n = 1; n <= 8; ++n) {
        TVXMVariant* v = Land(n);
        ASSERT_NE(v, nullptr);
        // Both lookups must yield the same object, not equal copies, because registration
        // completes the variant in place and every user has to see it.
        EXPECT_EQ(v, TVXRegReviewHierarchy::FindVariant(("Pozemky " + std::to_string(n)).c_str()));
        EXPECT_FALSE(IsDeclaredVariant(v)) << n;
        EXPECT_EQ(v->Kind, 19);
        // The number in the name starts at 1 and VariantNumber at 0, so "Pozemky 8" carries 7.
        EXPECT_EQ(v->VariantNumber, n - 1);
        EXPECT_EQ(v->Check, &CheckPozemky);
        EXPECT_EQ(v->Compute, &CalcPozemky);
        EXPECT_EQ(v->Convert, &ConvertPozemky);
        EXPECT_NE(v->CreateFrame, &VXCreateNoFrame);
        EXPECT_EQ(std::string(v->InputClass->GetName()), "DC_POZEMKY");
        EXPECT_EQ(std::string(v->ResultClass->GetName()), "DC_POZEMKY_V");
    }
    // Indexed directly by decree code. Codes start at 1, so entry 0 is only padding. For example,
    // codes 5, 6 and 7 all offer Land(4), and code 13 offers Land(8).
    const int landOf[14] = {0, 1, 1, 2, 3, 4, 4, 4, 5, 5, 6, 7, 7, 8};
    // In decree code order but without padding, hence the code - 1 below. The order must stay in
    // step with landOf.
    TVXMReview* (*const methodologies[13])() = {
        GetMethodologyVyhlaska178, GetMethodologyVyhlaska295, GetMethodologyVyhlaska279,
        GetMethodologyVyhlaska127, GetMethodologyVyhlaska173, GetMethodologyVyhlaska338,
        GetMethodologyVyhlaska325, GetMethodologyVyhlaska540, GetMethodologyVyhlaska452,
        GetMethodologyVyhlaska640, GetMethodologyVyhlaska617, GetMethodologyVyhlaska76,
        GetMethodologyVyhlaska003};
    for (uint8_t code = 1; code <= 13; ++code) {
        // The variant has to be listed in two places: in the decree's own method and in the first
        // method descriptor of its methodology's SG_POZEMKY section.
        EXPECT_TRUE(Lists(GetVyhlaskaMethod(code)->Variants, Land(landOf[code]))) << int(code);
        TVXMSection* s = methodologies[code - 1]()->FindSection("SG_POZEMKY");
        ASSERT_NE(s, nullptr) << int(code);
        // Stops the test before front() is called, which is undefined on an empty vector.
        ASSERT_FALSE(s->MethodDescs.empty());
        EXPECT_TRUE(Lists(s->MethodDescs.front()->Variants, Land(landOf[code]))) << int(code);
    }
    TVXMSection* general = GetMethodologyObecna()->FindSection("SG_POZEMKY");
    ASSERT_NE(general, nullptr);
    // Stays false when no descriptor has the identifier, so a missing descriptor fails the test
    // just like one that does not list Land(8).
    bool administrative = false;
    for (TVXMethodDesc* d : general->MethodDescs)
        if (std::strcmp(d->Identifier, "ObecnaMetodikaPozVyhl003") == 0)
            administrative = Lists(d->Variants, Land(8));
    EXPECT_TRUE(administrative);

    // Dropping the completion gives the declared operations back; registering again completes.
    UnregisterPozemky();
    EXPECT_TRUE(IsDeclaredVariant(Land(3)));
    EXPECT_EQ(Land(3)->CreateFrame, &VXCreateNoFrame);
    EXPECT_EQ(Land(3)->Convert, nullptr);
    // Needed beyond the checks below: the suite set-up does not run again, so later tests would
    // otherwise meet variants without their operations.
    RegisterPozemky();
    EXPECT_FALSE(IsDeclaredVariant(Land(3)));
    EXPECT_EQ(Land(3)->Check, &CheckPozemky);
}

// The frame creator hands the descriptor's decree byte to its hook; without a hook no frame.
TVXMethod* g_hookMethod = nullptr;
VyhlaskaCode g_hookDecree = 0;
// Hooks are plain function pointers and cannot capture anything, so the arguments go into the two
// globals above. It returns null, which means the caller's result alone cannot show that the hook
// ran.
TVXFrame* RecordingHook(TVXMethod* m, TVXForm*, VyhlaskaCode decree) {
    g_hookMethod = m;
    g_hookDecree = decree;
    return nullptr;
}

TEST_F(Pozemky, FrameCreatorsGoThroughTheirHooks) {
    // The high bit is set on top of the decree code to show that the hook gets the whole byte
    // unmasked.
    TVXMethod* m = Make(6, 0x80 | VYHLASKA_640_2004);
    EXPECT_EQ(m->Variant->CreateFrame(m, nullptr), nullptr);
    LandFrameHooks().Pozemky6 = &RecordingHook;
    m->Variant->CreateFrame(m, nullptr);
    EXPECT_EQ(g_hookMethod, m);
    EXPECT_EQ(g_hookDecree, 0x80 | VYHLASKA_640_2004);
    // Cleared so that the next check cannot pass or fail on the value left by the previous call.
    // With only the Pozemky6 hook set, the creator of Land(5) must not reach it, even though it is
    // handed the same method.
    g_hookMethod = nullptr;
    Land(5)->CreateFrame(m, nullptr);
    EXPECT_EQ(g_hookMethod, nullptr);
    // The hook table outlives the test, so the recording hook has to be taken out again.
    LandFrameHooks().Pozemky6 = nullptr;
}

TEST_F(Pozemky, NewRecordsTakeTheirDefaults) {
    TVXMethod* m = Make(8);
    TVXDataObject& in = m->Input;
    EXPECT_EQ(in.GetByte("Near pozemek"), 1);
    // The % in the name is replaced by the index. The loops cover 45, 15, 16 and 12 elements; the
    // stream test writes to the last index of each array: 44, 14, 15 and 11.
    for (uint16_t i = 0; i < 45; ++i)
        EXPECT_EQ(in.GetWord("Stav1 srazky.%", i), 0);
    for (uint16_t i = 0; i < 15; ++i)
        EXPECT_EQ(in.GetWord("Stav2 srazky.%", i), 0);
    for (uint16_t i = 0; i < 16; ++i)
        EXPECT_EQ(in.GetByte("Les srazky.%", i), 0);
    for (uint16_t i = 0; i < 12; ++i)
        EXPECT_FALSE(in.GetBool("Stav3 srazky.%", i));
    EXPECT_NE(in.GetDataObject("KP"), nullptr);
    EXPECT_NE(in.GetDataObject("VPodil"), nullptr);
    EXPECT_EQ(in.GetByte("Druh min cena"), 0);
    EXPECT_EQ(in.GetByte("Typ pozemku"), 255);
    TVXDataObject* plot = AddRow(in, "Jine");
    EXPECT_EQ(plot->GetByte("Typ"), 0);
    EXPECT_EQ(plot->GetByte("Srazka"), 255);
    TVXDataObject* forest = AddRow(in, "Les");
    EXPECT_TRUE(forest->GetString("Kod SLT").IsEmpty());
}

TEST_F(Pozemky, CheckNamesMissingPlotsAreasAndPrices) {
    using F = Finding;
    const F noPlot{citError, "Musí být zadán alespoň jeden pozemek", "Stav1"};
    const F area{citError, "Chybí zadat výměru pozemku", "Rozloha"};
    const F price{citError, "Chybí zadat jedn. cenu pozemku", "Jedn cena"};
    const F builtUp{citError, "Zastavěná plocha pozemku nesmí být větší než jeho výměra.", "Zastavenost"};
    const F share{citError, "Vlastnický podíl musí být menší než 1.", "Podil 1"};
    const F bpej{
        citError,
        "Tabulka cen BPEJ pro vyhlášku 3/2008 Sb. není k dispozici: obsahuje jen vzorová data. Doplňte "
        "tabulku Bpej_13_15 do složky dat programu.",
        "Kod BPEJ"};

    // Each case fills a new object and lists the exact findings in order. An area of 0.05 counts
    // as not given while 0.1 passes. The price is demanded for forest and fields but not for a
    // building plot, and a soil unit absent from the table yields only the table finding, without
    // a price finding as well.
    const struct {
        const char* what;
        std::function<void(TVXDataObject&)> fill;
        std::vector<F> findings;
    } cases[] = {
        {"no plot", [](TVXDataObject&) {}, {noPlot}},
        {"building plot without a price", [](TVXDataObject& in) { Plot(in, "Stav3", 0, 500.0); }, {}},
        {"small forest without a price", [](TVXDataObject& in) { Plot(in, "Les", 0, 0.05); }, {area, price}},
        {"small field without a price", [](TVXDataObject& in) { Plot(in, "Zem", 0, 0.05); }, {area, price}},
        {"field with area and price", [](TVXDataObject& in) { Plot(in, "Zem", 0, 0.1, 0.1); }, {}},
        // The sample soil-unit table holds code 100 only: another code is the table's gap.
        {"field of a soil unit the sample table lacks",
         [](TVXDataObject& in) { Plot(in, "Zem", 0, 1.0)->SetDword("Kod BPEJ", 12345); },
         {bpej}},
        {"field of a soil unit the sample table holds",
         [](TVXDataObject& in) { Plot(in, "Zem", 0, 1.0)->SetDword("Kod BPEJ", 100); },
         {price}},
        {"areas not given in every typed list",
         [](TVXDataObject& in) {
             // The price is given, so just one area finding per list remains.
             for (const char* l : {"Stav1", "Stav2", "Stav3", "Jine", "Vodni"})
                 Plot(in, l, 0, NAN, 100.0);
         },
         {area, area, area, area, area}},
        {"built-up area above the area",
         [](TVXDataObject& in) {
             // The area finding of this case comes from this row: 0.05 is treated as missing.
             Plot(in, "Stav1", 1, 0.05)->SetDouble("Zastavenost", 300.0);
             Plot(in, "Stav2", 1, 200.0)->SetDouble("Zastavenost", 200.5);
             // The boundary value: the message forbids only a built-up area larger than the plot,
             // and here both are 200.
             Plot(in, "Stav2", 1, 200.0)->SetDouble("Zastavenost", 200.0);
             Plot(in, "Stav3", 1, 200.0)->SetDouble("Zastavenost", 300.0); // no built-up part there
             Plot(in, "Stav1", 0, 200.0)->SetDouble("Zastavenost", 300.0);
         },
         {area, builtUp, builtUp}},
        {"share above one",
         [](TVXDataObject& in) {
             // A valid plot keeps the "no plot" finding away, leaving the share as the sole
             // finding.
             Plot(in, "Stav1", 0, 100.0);
             in.SetBool("VPodil.Is vpodil", true);
             // The share is a numerator and a denominator: 3/2 is 1.5 and so above one.
             in.SetDword("VPodil.Podil 1", 3);
             in.SetDword("VPodil.Podil 2", 2);
         },
         {share}},
        {"findings in order, share last",
         [](TVXDataObject& in) {
             // Findings do not follow the order in which rows were added. This row lacks area and
             // price, the next one only an area, yet both area findings come before the price.
             Plot(in, "Zem", 0, 0.0, 0.0);
             Plot(in, "Vodni", 0, 0.0);
             in.SetBool("VPodil.Is vpodil", true);
             in.SetDword("VPodil.Podil 1", 2);
             in.SetDword("VPodil.Podil 2", 1);
         },
         {area, area, price, share}},
    };
    for (const auto& c : cases) {
        TVXMethod* m = Make(8);
        c.fill(m->Input);
        TVXConsistList list;
        // False is expected for cases without findings too, so the outcome must be read from the
        // list and not from the return value.
        EXPECT_FALSE(CheckPozemky(m, list));
        EXPECT_EQ(Findings(list), c.findings) << c.what;
    }
}

TEST_F(Pozemky, ConversionKeepsTheKindsMeaning) {
    // 540/2002 to 3/2008: list I's kinds 6 and 7 become 1 and 4, list II joins list I.
    TVXMethod* m = Make(5, VYHLASKA_540_2002);
    for (uint8_t t : {0, 6, 7, 3})
        Plot(m->Input, "Stav1", t, 100.0);
    // The area 10 + t marks each row, so it can be recognised after it has moved to the other
    // list.
    for (uint8_t t : {0, 1, 2, 3, 4})
        Plot(m->Input, "Stav2", t, 10.0 + t);
    for (uint8_t t : {2, 3})
        Plot(m->Input, "Jine", t, 5.0);
    m->SetVariant(Land(8));
    // The first four are list I's own rows, 0, 6, 7, 3 turned into 0, 1, 4, 3. The last five come
    // from list II, where 0, 1, 2, 3, 4 turned into 0, 1, 3, 4, 5.
    EXPECT_EQ(Kinds(m->Input, "Stav1"), (std::vector<int>{0, 1, 4, 3, 0, 1, 3, 4, 5}));
    EXPECT_EQ(m->Input.GetList("Stav2")->Count(), 0u);
    // Index 8 is the last row moved, the one with t = 4, so its area must still be 14.
    EXPECT_EQ(static_cast<TVXDataObject*>(m->Input.GetList("Stav1")->GetItem(8))->GetDouble("Rozloha"), 14.0);
    EXPECT_EQ(Kinds(m->Input, "Jine"), (std::vector<int>{2, 3}));

    // 3/2008 to 127/1999: other land's 3 becomes 2, then 2 becomes 1.
    m->SetVariant(Land(3));
    EXPECT_EQ(Kinds(m->Input, "Jine"), (std::vector<int>{1, 1}));
    // Going back does not undo the earlier change: kinds 1 and 4 stay as they are and do not
    // return to 6 and 7.
    EXPECT_EQ(Kinds(m->Input, "Stav1"), (std::vector<int>{0, 1, 4, 3, 0, 1, 3, 4, 5}));

    // Shows which step changes other land, starting from kinds 1, 2, 3. Leaving 8 turns 3 into 2,
    // going from 6 to 5 turns 2 into 1, and the steps below 5 change nothing. Chained, they
    // explain why 2 and 3 both ended as 1 above.
    const struct {
        int from, to;
        std::vector<int> jine;
    } steps[] = {
        {8, 6, {1, 2, 2}}, {8, 7, {1, 2, 2}}, {6, 5, {1, 1, 3}}, {5, 4, {1, 2, 3}}, {4, 3, {1, 2, 3}}};
    for (const auto& s : steps) {
        TVXMethod* x = Make(s.from);
        for (uint8_t t : {1, 2, 3})
            Plot(x->Input, "Jine", t, 5.0);
        Plot(x->Input, "Stav2", 2, 5.0);
        x->SetVariant(Land(s.to));
        EXPECT_EQ(Kinds(x->Input, "Jine"), s.jine) << s.from << " -> " << s.to;
        // None of these steps merges list II into list I; the row stays where it was.
        EXPECT_EQ(x->Input.GetList("Stav2")->Count(), 1u);
    }
}

// A land object with plots in all seven lists, deductions and a share comes back from the record
// stream with every stored item; the computed items start anew.
TEST_F(Pozemky, InputReadBackFromTheRecordStream) {
    TVXMethod* m = Make(7, VYHLASKA_617_2006);
    TVXDataObject& in = m->Input;
    for (const char* l : {"Stav1", "Stav2", "Stav3", "Jine", "Vodni"}) {
        TVXDataObject* r = Plot(in, l, 2, 321.5, 150.0);
        r->SetString("Jmeno", ("Parcela v " + std::string(l)).c_str());
        r->SetString("Parcela", "st. 12/3"_vx);
        r->SetBool("Min", true);
        r->SetDouble("Zastavenost", 20.25);
        r->SetByte("Srazka", 15);
        r->SetDouble("Jcena", 140.0);
        r->SetDouble("Item cena", 45010.0);
        // This text, Zbytek and Is mincena are computed items. They get telling values here so
        // that the read-back would reveal them if they were written to the stream.
        r->SetString("Typ str", "§ 28"_vx);
        r->SetDouble("Zbytek", 301.25);
        r->SetBool("Is mincena", true);
    }
    TVXDataObject* les = Plot(in, "Les", 0, 5000.4, 4.72);
    les->SetString("Kod SLT", "5A"_vx);
    les->SetBool("Is SLT", true);
    les->SetDouble("UC", 4.0);
    TVXDataObject* zem = Plot(in, "Zem", 0, 2400.0, 8.5);
    zem->SetDword("Kod BPEJ", 32611);
    zem->SetDouble("UC", 9.0);
    zem->SetBool("Is BPEJ", true);
    in.SetWord("Stav1 srazky B", 1);
    // The setter takes the value first and the index second: element 44 becomes 12.
    in.SetWord("Stav1 srazky.%", 12, 44);
    in.SetWord("Stav2 srazky.%", 3, 14);
    in.SetWord("Stav3 srazka 1", 5);
    in.SetWord("Stav3 srazka 2", 7);
    in.SetByte("Druh min cena", 3);
    in.SetBool("Stav3 srazky.%", true, 11);
    in.SetByte("Zem srazky B2", 2);
    in.SetByte("Zem srazky.%", 9, 5);
    in.SetByte("Les srazky.%", 33, 15);
    // A new object starts with 1, so 0 proves that the value was read and not just defaulted.
    in.SetByte("Near pozemek", 0);
    in.SetBool("VPodil.Is vpodil", true);
    in.SetDword("VPodil.Podil 1", 1);
    in.SetDword("VPodil.Podil 2", 3);
    in.SetDouble("Cena4Vynos", 99.0);
    in.SetDouble("Cena", 12345.0);

    TMemoryStream out;
    m->Input.Write(&out);
    const std::string bytes = testutils::Bytes(out);
    TMemoryStream stream = testutils::StreamOf(bytes);
    TVXDataClassObject back(DC_POZEMKY());
    back.Read(&stream);
    TMemoryStream again;
    back.Write(&again);
    // Equal bytes show that reading and writing agree, but an item left out by both would go
    // unnoticed. The item by item checks below cover that.
    EXPECT_EQ(testutils::Bytes(again), bytes);

    for (const char* l : {"Stav1", "Stav2", "Stav3", "Jine", "Vodni"}) {
        ASSERT_EQ(back.GetList(l)->Count(), 1u) << l;
        auto* r = static_cast<TVXDataObject*>(back.GetList(l)->GetItem(0));
        EXPECT_EQ(r->GetByte("Typ"), 2);
        EXPECT_EQ(VXToUtf8(r->GetString("Jmeno")), "Parcela v " + std::string(l));
        EXPECT_EQ(VXToUtf8(r->GetString("Parcela")), "st. 12/3");
        EXPECT_EQ(r->GetDouble("Rozloha"), 321.5);
        EXPECT_EQ(r->GetDouble("Jedn cena"), 150.0);
        EXPECT_EQ(r->GetDouble("Jcena"), 140.0);
        EXPECT_EQ(r->GetDouble("Item cena"), 45010.0);
        EXPECT_TRUE(r->GetBool("Min"));
        EXPECT_EQ(r->GetDouble("Zastavenost"), 20.25);
        EXPECT_EQ(r->GetByte("Srazka"), 15);
        EXPECT_TRUE(r->GetString("Typ str").IsEmpty()) << l;
        EXPECT_EQ(r->GetDouble("Zbytek"), 0.0);
        EXPECT_FALSE(r->GetBool("Is mincena"));
    }
    auto* les2 = static_cast<TVXDataObject*>(back.GetList("Les")->GetItem(0));
    EXPECT_EQ(VXToUtf8(les2->GetString("Kod SLT")), "5A");
    EXPECT_TRUE(les2->GetBool("Is SLT"));
    // 5000.4 has no exact binary form, so exact equality also requires that the stream keeps full
    // double precision.
    EXPECT_EQ(les2->GetDouble("Rozloha"), 5000.4);
    EXPECT_EQ(les2->GetDouble("UC"), 0.0);
    auto* zem2 = static_cast<TVXDataObject*>(back.GetList("Zem")->GetItem(0));
    EXPECT_EQ(zem2->GetDword("Kod BPEJ"), 32611u);
    EXPECT_EQ(zem2->GetDouble("Jedn cena"), 8.5);
    EXPECT_EQ(zem2->GetDouble("UC"), 0.0);
    // Unlike Is SLT of the forest row, which is stored, this flag is computed and comes back false
    // although it was set.
    EXPECT_FALSE(zem2->GetBool("Is BPEJ"));
    EXPECT_EQ(back.GetWord("Stav1 srazky B"), 1);
    EXPECT_EQ(back.GetWord("Stav1 srazky.%", 44), 12);
    EXPECT_EQ(back.GetWord("Stav2 srazky.%", 14), 3);
    EXPECT_EQ(back.GetWord("Stav3 srazka 1"), 5);
    EXPECT_EQ(back.GetWord("Stav3 srazka 2"), 7);
    EXPECT_EQ(back.GetByte("Druh min cena"), 3);
    EXPECT_TRUE(back.GetBool("Stav3 srazky.%", 11));
    // The neighbouring element must stay false, which catches a shifted index.
    EXPECT_FALSE(back.GetBool("Stav3 srazky.%", 10));
    EXPECT_EQ(back.GetByte("Zem srazky B2"), 2);
    EXPECT_EQ(back.GetByte("Zem srazky.%", 5), 9);
    EXPECT_EQ(back.GetByte("Les srazky.%", 15), 33);
    EXPECT_EQ(back.GetByte("Near pozemek"), 0);
    EXPECT_TRUE(back.GetBool("VPodil.Is vpodil"));
    EXPECT_EQ(back.GetDword("VPodil.Podil 2"), 3u);
    // An absent price may read as NaN or zero. NaN is not equal even to itself, hence the separate
    // isnan test.
    EXPECT_TRUE(std::isnan(back.GetDouble("Cena")) || back.GetDouble("Cena") == 0.0);
    EXPECT_EQ(back.GetDouble("Cena4Vynos"), 0.0);
}

} // namespace
