// The report templates' vocabulary: conditions, data functions and the loops over parts,
// sections, objects and methods, run through a real report generator.

#include "ReportFixture.h"

#include "ReportPlugins.h"
#include "RichDocument.h"
#include "RichText.h"
#include "SharedRecords.h"
#include "SouborProfilu.h"
#include "TemplateProfiles.h"
#include "VXExpression.h"
#include "VXReporter.h"
#include "VXStream.h"

#include <QTextBlock>
#include <QTextDocument>

#include <map>

using namespace bankfixture;
using rpt::ProfileSet;

namespace {

// Adds nothing to the shared fixture; it gives these tests their suite name.
class ReportPlugins : public ReportRun {};

// A template finds conditions, functions and loops by their names, in three separate registries,
// so a renamed or dropped entry would only show when a template uses it. The test fixes the names.
TEST_F(ReportPlugins, RegistersTheNamesAndTheIndexMask) {
    for (const char* name : {"IsExpression", "IsNAN", "not", "IsPozemekPresent", "IsPorovPresent",
                             "IsVynosPresent", "IsVecnaPresent", "IsAnyJednotka", "IsPudaSection"})
        EXPECT_NE(reporter.FindIfFce(name), nullptr) << name;
    for (const char* name :
         {"ResetPlugins",     "PrepareData",       "PamatkaFce",          "VPodilFce",
          "RadonFce",         "OpotrebeniFce1",    "OpotrebeniFce2",      "VynosAdminFce",
          "NedostavbaFce",    "TrhKorekceFce",     "HrbitovItemFce",      "ChmelniceItemFce",
          "OvocneItemFce",    "OvocneExtItemFce",  "ViniceItemFce",       "OkrasneItemFce",
          "LesniItemFce",     "MaleLesniItemFce",  "PrepareMultiItemFce", "VecnaObjectData",
          "VecnaObjectDataF", "FirstPozemekData",  "FirstPozemekOutput",  "FirstPorovData",
          "FirstPorovOutput", "FirstVecnaData",    "FirstVecnaDataP",     "FirstVecnaDataF",
          "FirstVecnaOutput", "FirstVecnaOutputP", "FirstVecnaOutputF",   "FirstVynosData",
          "FirstVynosOutput", "COJSupervizeFce"})
        EXPECT_NE(reporter.FindFuncFce(name), nullptr) << name;
    for (const char* name :
         {"PART", "SECTION", "SECTIONPUDA", "OBJECT", "METHOD", "SECTIONF", "OBJECTF", "METHODF"})
        EXPECT_NE(reporter.FindForFce(name), nullptr) << name;
    EXPECT_EQ(std::string(reporter.GetIndexMask().c_str()), "An .a .)1 ))");
    // A null reporter must be accepted; the check is that the call returns.
    RegisterReportFunctions(nullptr); // nothing to register with
}

TEST_F(ReportPlugins, Conditions) {
    // One field for each kind of value the conditions tell apart: numbers, an empty list, a bool,
    // a dword and expressions.
    TVXRowTable t;
    t.Run(dtDouble, {"Maly", "Vetsi", "Nan"})
        .Add("Prazdny", dtList, DC_STRING_LIST())
        .Add("Bool", dtBool)
        .Add("Dword", dtDword)
        .Run(dtExpression, {"Minus", "Soucin", "Soucet"});
    TVXOwnedDataClass cls("DC_T_CONDITIONS", std::move(t));
    TVXDataClassObject record(cls.Get());
    // These two values lie on either side of the limit at which "not" takes a number for zero:
    // 0.00004 still counts as zero, 0.00005 does not.
    record.SetDouble("Maly", 0.00004);
    record.SetDouble("Vetsi", 0.00005);
    record.SetDouble("Nan", NaN_Double());
    record.SetBool("Bool", true);
    // The largest 32-bit value marks an unset dword, so "IsNAN" is expected to be true for it.
    record.SetDword("Dword", 4294967295u);
    // A leading minus is only a sign, so "-5" is a plain number; an operator further on, as in
    // "-5+1", makes it an expression.
    record.GetExpression("Minus") = TVXString("-5");
    record.GetExpression("Soucin") = TVXString("2*3");
    record.GetExpression("Soucet") = TVXString("-5+1");
    reporter.InsertDataObj(&record);
    TDataStack* s = &reporter.GetDataStack();
    // "Chybi" is not a field of the record. A missing name counts as empty for "not" but not as
    // NaN for "IsNAN", and a plain number such as "Maly" is never an expression.
    struct Case {
        const char* condition;
        const char* argument;
        bool expected;
    } cases[] = {{"not", "Chybi", true},           {"not", "Maly", true},
                 {"not", "Vetsi", false},          {"not", "Nan", true},
                 {"not", "Prazdny", true},         {"not", "Bool", false},
                 {"IsNAN", "Bool", false},         {"IsNAN", "Dword", true},
                 {"IsNAN", "Chybi", false},        {"IsNAN", "Nan", true},
                 {"IsExpression", "Minus", false}, {"IsExpression", "Soucin", true},
                 {"IsExpression", "Soucet", true}, {"IsExpression", "Maly", false}};
    for (const Case& c : cases)
        EXPECT_EQ(reporter.FindIfFce(c.condition)(c.argument, s, nullptr), c.expected)
            << c.condition << "(" << c.argument << ")";
    // The stack holds a pointer to the local record, so it is emptied before the record goes out
    // of scope.
    s->ClearDataStack();
}

TEST_F(ReportPlugins, PresenceConditionsAndStateSelection) {
    // The land object exists from the start; only this property type changes between the two
    // IsPozemekPresent checks, so the type alone can hide the land.
    review->ReviewData.SetWord("Typ nemovitosti", 31);
    AddObject(*review, Catalogue().pozemky, "pozemek");
    // The two buildings differ in BUZ_VHS, 1 in the present state and 2 in the future one, so the
    // number read back tells which bundle a function looked in.
    AddObject(*review, Catalogue().objekty, "dům", {{"BUZ_VHS", 1}});
    AddObject(*review, Catalogue().objekty, "dům F", {{"BUZ_VHS", 2}}, "ObjectsF");
    reporter.InsertDataObj(posudek.get());
    TDataStack* s = &reporter.GetDataStack();
    EXPECT_FALSE(reporter.FindIfFce("IsPozemekPresent")(nullptr, s, nullptr)) << "a simplified flat";
    review->ReviewData.SetWord("Typ nemovitosti", 3);
    EXPECT_TRUE(reporter.FindIfFce("IsPozemekPresent")(nullptr, s, nullptr));
    EXPECT_TRUE(reporter.FindIfFce("IsVecnaPresent")(nullptr, s, nullptr));
    EXPECT_FALSE(reporter.FindIfFce("IsVynosPresent")(nullptr, s, nullptr));
    // No land result computed yet: the land output has no class and answers nothing.
    EXPECT_EQ(reporter.FindFuncFce("FirstPozemekOutput")(s), nullptr);
    EXPECT_NE(reporter.FindFuncFce("FirstVecnaOutput")(s), nullptr);

    auto data = reporter.FindFuncFce("FirstVecnaData");
    auto dataP = reporter.FindFuncFce("FirstVecnaDataP");
    // The selection is shared state outside the reporter. FirstVecnaData follows it to "ObjectsF"
    // and gives 2, while FirstVecnaDataP stays with the present state and gives 1.
    ReportStateSelection().CurrentObjectsBundle = "ObjectsF";
    EXPECT_EQ(data(s)->GetDouble("BUZ_VHS"), 2);
    EXPECT_EQ(dataP(s)->GetDouble("BUZ_VHS"), 1);
    // ResetPlugins answers no record; its effect is to return the selection to the present state,
    // as the next line shows. Without it the future bundle would remain selected for later work.
    EXPECT_EQ(reporter.FindFuncFce("ResetPlugins")(s), nullptr);
    EXPECT_EQ(data(s)->GetDouble("BUZ_VHS"), 1);
    s->ClearDataStack();
}

TEST_F(ReportPlugins, PartLoop) {
    // An appraisal without parts still makes one pass, over a pseudo part, so a template can wrap
    // everything in a PART loop. NO_PARTS tells the template about it.
    EXPECT_EQ(Run("{\\v for(p,PART,x)}{\\v [p]}:{\\v [PART_NAME]}:"
                  "{\\v if(NO_PARTS)}bez{\\v else}s{\\v endif}{\\v if(IS_LAST)}.{\\v endif}{\\v endfor}"),
              "1:Bez rozlišení části:bez.");
    EXPECT_EQ(PseudoPartRecord()->GetDword("Id"), 43981u);
    review->ReviewData.SetByte("Druh casti", 1);
    AddPart(*review, "Hala");
    AddPart(*review, "Sklad");
    // The pseudo part comes last, after the real ones, and is the one with IS_LAST. INDEX counts
    // from 0, while the loop variable counts from 1.
    EXPECT_EQ(Run("{\\v for(p,PART,x)}{\\v [INDEX]}{\\v [PART_NAME]}{\\v if(IS_LAST)}.{\\v else},{\\v "
                  "endif}{\\v endfor}"),
              "0Hala,1Sklad,2Bez rozlišení části.");
    // A loop variable named like a fixed name answers as the loop variable.
    EXPECT_EQ(Run("{\\v for(INDEX,PART,x)}{\\v [INDEX]}{\\v endfor}"), "123");
}

TEST_F(ReportPlugins, SectionObjectAndMethodLoops) {
    // This is the only present-state object of its section, so leaving it out must make the whole
    // section disappear from the SECTION loop.
    TVXObject* unused = AddObject(*review, Catalogue().ostatni, "nepoužitý");
    unused->Data.SetBool("Is used", false);
    // The same flag does not hide an object of the future state: the SECTIONF loop below still
    // lists it.
    AddObject(*review, Catalogue().ostatni, "budoucí", {}, "ObjectsF")->Data.SetBool("Is used", false);
    AddObject(*review, Catalogue().objekty, "A");
    AddObject(*review, Catalogue().pozemky, "P");
    AddObject(*review, Catalogue().objekty, "B");
    AddObject(*review, Catalogue().orna, "pole");
    AddObject(*review, Catalogue().objekty, "C");
    // Objects were added as A, P, B, pole, C, yet come out grouped by section and in order of
    // adding within it. In "10A 21B 32C" each group is the loop variable, INDEX and the name, so B
    // is variable 2, INDEX 1.
    EXPECT_EQ(Run("{\\v for(s,SECTION,x)}[{\\v [SECTION_NAME]}/{\\v [StavSB]}"
                  "{\\v for(o,OBJECT,x)} {\\v [o]}{\\v [INDEX]}{\\v [OBJECT_NAME]}{\\v endfor}]{\\v endfor}"),
              "[Oddíl Objekty/Současný stav 10A 21B 32C][Oddíl Pozemky/Současný stav 10P]"
              "[Oddíl Orna/Současný stav 10pole]");
    EXPECT_EQ(Run("{\\v for(s,SECTIONF,x)}{\\v [SECTION_NAME]}/{\\v [StavSB]}"
                  "{\\v for(o,OBJECTF,x)} {\\v [Name]}{\\v endfor}{\\v endfor}"),
              "Oddíl Ostatni/Budoucí stav budoucí");
    // Only the land section passes, and its object offers three methods, so COUNT is 3 and
    // IS_ONLY_ONE never prints "jen".
    EXPECT_EQ(
        Run("{\\v for(s,SECTIONPUDA,x)}{\\v [SECTION_NAME]}{\\v if(IsPudaSection())}!{\\v endif}"
            "{\\v for(o,OBJECT,x)}{\\v for(m,METHOD,x)} {\\v [m]}/{\\v [COUNT]}"
            "{\\v if(IS_ONLY_ONE)}jen{\\v endif}<{\\v [METHOD_NAME]}>{\\v endfor}{\\v endfor}{\\v endfor}"),
        "Oddíl Orna! 1/3<> 2/3<> 3/3<>");
    // The single-method objects A, B, C and P print one digit each; the three passes of "pole"
    // print nothing.
    EXPECT_EQ(Run("{\\v for(s,SECTION,x)}{\\v for(o,OBJECT,x)}{\\v for(m,METHOD,x)}{\\v "
                  "if(IS_ONLY_ONE)}1{\\v endif}"
                  "{\\v endfor}{\\v endfor}{\\v endfor}"),
              "1111");
    // Without land objects the land-section loop makes no pass.
    auto bare = NewReview();
    AddObject(*bare, Catalogue().objekty, "A");
    // The report reaches its review through this pointer, so changing it lets the same reporter
    // run over another review.
    posudek->SetPointer("Posudek", bare.get());
    EXPECT_EQ(Run("<{\\v for(s,SECTIONPUDA,x)}{\\v [SECTION_NAME]}{\\v endfor}>"), "<>");
}

// Follows the full nesting of part, section, object and method, where each inner loop must keep to
// the objects of the part chosen by the outermost one.
TEST_F(ReportPlugins, NestedWalkOfAChamberAppraisalWithParts) {
    review->ReviewData.SetByte("Druh casti", 1);
    const uint32_t hala = AddPart(*review, "Hala")->Data.GetDword("Id");
    const uint32_t sklad = AddPart(*review, "Sklad")->Data.GetDword("Id");
    AddObject(*review, Catalogue().objekty, "hala", {{"Cena", 100}}, "Objects", hala);
    AddObject(*review, Catalogue().objekty, "sklad", {{"Cena", 20}}, "Objects", sklad);
    AddObject(*review, Catalogue().pozemky, "pozemek haly", {{"Cena", 5}}, "Objects", hala);
    // This object and the next two belong to no real part: one is for the whole appraisal, one has
    // an unset part, and one names the id 777 of a part that does not exist. All must appear under
    // the pseudo part, so that no used object is lost from the report.
    AddObject(*review, Catalogue().objekty, "všem", {{"Cena", 1}}, "Objects", kWholeAppraisalPart);
    AddObject(*review, Catalogue().objekty, "bez části", {{"Cena", 2}}, "Objects", 4294967295u);
    AddObject(*review, Catalogue().pozemky, "zrušená část", {{"Cena", 3}}, "Objects", 777);
    TVXObject* unused = AddObject(*review, Catalogue().objekty, "nepoužitý", {}, "Objects", hala);
    unused->Data.SetBool("Is used", false);
    // PrepareData runs in the innermost loop, on each method pass, before [Cena|0] is read. Within
    // "Hala" the building comes before the land because sections are walked in catalogue order.
    const std::string report =
        Run("{\\v for(p,PART,x)}{\\v [PART_NAME]}:{\\v for(s,SECTION,x)}{\\v for(o,OBJECT,x)}"
            "{\\v for(m,METHOD,x)}{\\v func(PrepareData)} {\\v [OBJECT_NAME]}={\\v [Cena|0]}{\\v endfor}{\\v "
            "endfor}"
            "{\\v endfor};{\\v endfor}");
    EXPECT_EQ(report, "Hala: hala=100 pozemek haly=5;Sklad: sklad=20;Bez rozlišení části: všem=1 bez části=2 "
                      "zrušená část=3;");
}

TEST_F(ReportPlugins, ItemFunctionsStayWithinTheirLists) {
    TVXObject* object = AddObject(*review, Catalogue().objekty, "dům");
    // The stack is set up by hand here, with the current object and method as the object and
    // method loops would provide them, so the functions can be called outside a report.
    TVXDataClassObject objTmp(DC_OBJ_TMP());
    objTmp.SetBasic("Object", object);
    objTmp.SetBasic("Method", object->GetMethod(0));
    reporter.InsertDataObj(posudek.get());
    reporter.InsertDataObj(&objTmp);
    TDataStack* s = &reporter.GetDataStack();
    // No "H konstrukce" list, no "multiidx", no "Seznam": nothing is answered or pushed.
    const uint32_t depth = s->Count();
    for (const char* name : {"HrbitovItemFce", "PrepareMultiItemFce", "ChmelniceItemFce", "OvocneItemFce",
                             "TrhKorekceFce", "VynosAdminFce"})
        EXPECT_EQ(reporter.FindFuncFce(name)(s), nullptr) << name;
    EXPECT_EQ(s->Count(), depth);
    EXPECT_EQ(ReportRunRecordCount(), 0u);
    // The wear report data of the method: a record of the run, released after it.
    s->ClearDataStack();
}

// A method whose "Seznam" lists several objects is reported part by part: for each entry,
// PrepareMultiItemFce makes that object's data available to the fields after it.
TEST_F(ReportPlugins, MultiPartItemsPushThePartsObjectInputAndResult) {
    TVXObject* multi = AddObject(*review, Catalogue().objekty, "vícečetný");
    TVXObject* first = AddObject(*review, Catalogue().objekty, "první", {{"BUZ_VHS", 77}});
    TVXObject* second = AddObject(*review, Catalogue().objekty, "druhá", {{"BUZ_VHS", 5}});
    for (TVXObject* o : {first, second}) {
        auto* entry = new TVXDataClassObject(multi->GetMethod(0)->Input.GetListClass("Seznam"));
        // The entry gets its own copy of the object; the originals stay in the review.
        entry->SetBasic("Object", new TVXObject(*o));
        multi->GetMethod(0)->Input.GetList("Seznam")->Insert(entry);
    }
    TVXDataClassObject objTmp(DC_OBJ_TMP());
    objTmp.SetBasic("Object", multi);
    objTmp.SetBasic("Method", multi->GetMethod(0));
    // The loop variable must be called multiidx, since PrepareMultiItemFce finds its entry by that
    // name. [Name] then comes from the entry's object and [BUZ_VHS|0] from its input, which gives
    // 77 and 5.
    EXPECT_EQ(Run("{\\v for(multiidx,Seznam)}{\\v func(PrepareMultiItemFce)}{\\v [multiidx]}.{\\v [Name]}="
                  "{\\v [BUZ_VHS|0]} {\\v endfor}",
                  {&objTmp, &multi->GetMethod(0)->Input}),
              "1.první=77 2.druhá=5 ");
    // Each pass made its record and its result for the run; the parts' own results stay untouched.
    EXPECT_EQ(ReportRunRecordCount(), 4u);
    EXPECT_EQ(first->GetMethod(0)->Result.GetDataClass(), nullptr);
    ReleaseReportRunRecords();
    EXPECT_EQ(ReportRunRecordCount(), 0u);
}

namespace fruit {
// Counters at namespace scope, so that the plain functions used as hooks can reach them. They are
// not reset between the runs of the test, which checks the totals.
int older = 0, newer = 0;
void Older(TVXDataObject*, uint8_t, TVXDataClassObject*) {
    ++older;
}
void Newer(TVXDataObject*, uint8_t, TVXDataClassObject*) {
    ++newer;
}
} // namespace fruit

// The decree number decides which fruit calculation is called: 4 goes to CalcOvocne, 5 and 6 go to
// CalcOvocne5.
TEST_F(ReportPlugins, FruitTreesByDecree) {
    ReportPluginHooks().CalcOvocne = &fruit::Older;
    ReportPluginHooks().CalcOvocne5 = &fruit::Newer;
    TVXObject* sad = AddObject(*review, Catalogue().objekty, "sad");
    // Two rows of any class will do, because the hooks only count their calls and do not look at
    // the row.
    for (int i = 0; i < 2; ++i)
        sad->GetMethod(0)->Input.GetList("Ovocne")->Insert(new TVXDataClassObject(DC_STRING_LIST()));
    TVXDataClassObject objTmp(DC_OBJ_TMP());
    objTmp.SetBasic("Object", sad);
    objTmp.SetBasic("Method", sad->GetMethod(0));
    for (uint32_t decree : {4u, 5u, 6u}) {
        // The decree is passed as 128 plus its number, so the three runs use 132, 133 and 134.
        review->ReviewData.SetDword("Submetodika", 128 + decree);
        Run("{\\v for(i,Ovocne)}{\\v func(OvocneItemFce)}{\\v endfor}", {&objTmp, &sad->GetMethod(0)->Input});
    }
    // Two rows in one run make 2 calls of the older hook; two rows in each of two runs make 4 of
    // the newer one.
    EXPECT_EQ(fruit::older, 2);
    EXPECT_EQ(fruit::newer, 4);
    // A position past the list's end answers nothing.
    reporter.InsertDataObj(posudek.get());
    reporter.InsertDataObj(&objTmp);
    TVXRowTable t;
    t.Add("INDEX", dtDword);
    TVXOwnedDataClass cls("DC_T_INDEX", std::move(t));
    TVXDataClassObject index(cls.Get());
    // Positions count from 0, so with two rows the index 2 is the first one past the end.
    index.SetDword("INDEX", 2);
    reporter.InsertDataObj(&index);
    EXPECT_EQ(reporter.FindFuncFce("OvocneItemFce")(&reporter.GetDataStack()), nullptr);
    // The total is still 2 + 4, so neither hook was called for the position out of range.
    EXPECT_EQ(fruit::older + fruit::newer, 6);
    reporter.GetDataStack().ClearDataStack();
    // The hooks are shared by the whole program; putting back the default set keeps the counting
    // functions out of later tests.
    ReportPluginHooks() = TReportPluginHooks();
}

} // namespace
