// The calculation sheets of the sample profile, each run on an object that its kind's own
// computation priced, with the data the "Ocenit objekt" command hands over: the sheet prints the
// object's name, the figures of its result record as the record holds them and the final price,
// and nothing of the template's own language.

// The decree codes before the fixture that takes them.
#include "VyhlaskaCode.h"

#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "KindSamples.h"
#include "KindValuationFixture.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Options.h"
#include "ReportJudging.h"
#include "ReportPlugins.h"
#include "Review.h"
#include "ReviewData.h"
#include "RichDocument.h"
#include "RichPages.h"
#include "RichText.h"
#include "ServerLibrary.h"
#include "TemplateRecords.h"
#include "TestUtils.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXReporter.h"
#include "VXStream.h"
#include "VynosAdmin.h"

#include "Budova.h"
#include "Porosty.h"
#include "PorovAdmin.h"
#include "PorovTrh.h"
#include "Pozemky.h"
#include "PozemkyCM.h"
#include "PozemkyIM.h"
#include "PozemkyPM.h"
#include "PozemkySIM.h"
#include "PozemkyTP.h"
#include "Rybnik.h"
#include "Structures.h"
#include "VynosTrh.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace testutils {
// Qt needs an application object before fonts and documents are used, so this has to run before
// the first sheet is loaded. The last argument of setenv is 0: a platform already chosen in the
// environment stays, and offscreen is set just when there is none, which lets the tests run
// without a display.
void PrepareTestProgram(int& argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The static pointer makes the application once, even if the function is entered again, and
    // nothing deletes it. QGuiApplication keeps a reference to argc and uses argv for its whole
    // life, so both must outlive it.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}
} // namespace testutils

namespace {

using testutils::Figure;
using testutils::Lines;
using testutils::Squeezed;

// What a sheet must print: an item of the result record or of the input, or the item of every
// entry of an input list, with the decimals the sheet gives it.
struct Shown {
    // The place the expected figure is read from. Input is read after the computation has run, so
    // an Input entry can also test an amount the computation wrote back there, not just one the
    // case filled in.
    enum From { Result, Input, InputRows } from;
    // The item's name as the record's getters take it. A dot leads into a nested record, as in
    // "Opotrebeni.Opotrebeni".
    const char* item;
    // The figure is compared as text, so this must equal the number of decimals the template
    // prints: a factor printed to 4 places is not found when it is looked up with 2.
    int decimals;
    // Used with InputRows alone. The cases fill this struct by position, so a captioned Result
    // entry has to pass nullptr here to reach the caption.
    const char* list = nullptr;
    // With a caption the figure stands on the caption's line, with the text of the named item
    // of the result record.
    const char* caption = nullptr;
    // Must be given whenever caption is, because the test reads this item without a null check. It
    // is taken from the result record whatever from says.
    const char* text = nullptr;
};

// One round of the test's loop. The same kind may stand in several cases with other input or
// another decree, as "Jina stavba" and "Porosty 5" do, so kind is not a unique key.
struct SheetCase {
    const char* kind; // the variant
    VyhlaskaCode decree;
    // Called after the method is created and before it is computed. The review is passed as well
    // because some kinds need data in the appraisal itself, such as "Typ nemovitosti", besides the
    // method's own input.
    std::function<void(TVXReview&, TVXMethod*)> fill;
    std::vector<Shown> shown;
};

// Sheet does the work for one method and leaves the raw RTF, the price and a copy of the result
// record in members, so the test can compare the printed text with the very figures it was printed
// from.
class CalculationSheets : public KindValuationTest {
protected:
    // Runs once, before the first test's SetUp. The library is initialised first and the kinds and
    // their record classes are registered after it; a new kind in the case table needs its
    // registration here too.
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterDecreeValuationKinds();
        RegisterPozemky();
        RegisterRybnik();
        RegisterStructureKinds();
        RegisterPozemkyPM();
        RegisterPozemkyCM();
        RegisterPorosty();
        RegisterPozemkyTP();
        RegisterPozemkyIM();
        RegisterPozemkySIM();
        RegisterPorovTrhClasses();
        RegisterVynosTrhClasses();
        RegisterVynosAdminClasses();
        RegisterPorovAdminClasses();
        // The records of the template functions, as the program's start-up registers them.
        RegisterTemplateDataClasses();
    }
    // Runs once after the last test, so the options stay in place while the cases are computed.
    static void TearDownTestSuite() { FreeOptions(); }

    // The file names come before InitProfiles, which is given no path of its own, and the profile
    // is chosen before a template is asked for.
    void SetUp() override {
        reporter_.ProfileFileName = TRX_SAMPLE_PROFILE_DIR "/sysprof.dat";
        reporter_.VariantFileName = TRX_SAMPLE_PROFILE_DIR "/sysvar.rtf";
        reporter_.InitProfiles(true, false);
        reporter_.IdAktualnihoProfilu = 1;
        RegisterReportFunctions(&reporter_);
        // The report plug-ins' computations, as the program's start-up installs them.
        InstallReportPlugins();
    }

    // The sheet of the method's kind as "Ocenit objekt" makes it, as plain text; empty when the
    // profile has no such template.
    QString Sheet(TVXMethod* m) {
        // The variant supplies the result class, the computation and the template name alike, so
        // the three belong to the same kind.
        TVXMVariant* variant = m->Variant;
        TVXDataClassObject result(variant->ResultClass);
        CalcInfo info;
        // The computation fills the result record and returns the price. It has to come before the
        // templates run, since they print what the records hold at that moment.
        price_ = variant->Compute(m, &info, &result);
        // The local record ends with this function, while the test compares its figures
        // afterwards, hence the copy.
        result_.Assign(&result);
        // A short-lived record that hands the templates the object and the method themselves, next
        // to their data.
        TVXDataClassObject objTmp(DC_OBJ_TMP());
        objTmp.SetBasic("Object", m->Object);
        objTmp.SetBasic("Method", m);
        // The templates get four records: this temporary one, the object's data, the method's
        // input and the result. They are inserted anew for each sheet, because the reporter is
        // shared by all cases of the test.
        reporter_.InsertDataObj(&objTmp);
        reporter_.InsertDataObj(&m->Object->Data);
        reporter_.InsertDataObj(&m->Input);
        reporter_.InsertDataObj(&result);
        std::unique_ptr<TMemoryStream> out = reporter_.ProcessTemplates(variant->TemplateName);
        // objTmp and result are locals whose addresses were handed to the reporter, so the stack
        // is emptied before they go out of scope. Doing it ahead of the null check means that a
        // kind without a template leaves no stale record for the next case either.
        reporter_.GetDataStack().ClearDataStack();
        ReleaseReportRunRecords();
        // A null stream becomes an empty string, which the test reports as a missing sheet; the
        // same happens below when the RTF cannot be loaded.
        if (!out) return {};
        // The bytes are copied out because the stream is freed on return, and the loader below
        // reads from the copy.
        rtf_.assign(out->Bytes().begin(), out->Bytes().end());
        TRichDocument doc;
        if (!LoadRichText(doc, rtf_, QStringLiteral("RTF"))) return {};
        // Kept in the sandbox for a look at the page.
        WriteRichPdf(
            doc, QString::fromStdString(testutils::SandboxDir() + "/" + VXToUtf8(variant->Name) + ".pdf"));
        return doc.Body()->toPlainText();
    }

    // One reporter serves the whole loop over the cases, so whatever Sheet puts into it must be
    // taken out again there.
    TVXReporter reporter_;
    std::string rtf_;
    // The price returned by the last computation; the test checks the end of the sheet against it.
    double price_ = 0;
};

using testutils::Row;
using testutils::Wear;

// Turns the share on and sets its two numbers together; the callers pass 1 and 2, a share of one
// half.
void Share(TVXDataObject& in, uint32_t p1, uint32_t p2) {
    in.SetBool("VPodil.Is vpodil", true);
    in.SetDword("VPodil.Podil 1", p1);
    in.SetDword("VPodil.Podil 2", p2);
}

// Adds one row to the list for each text. The areas are stored as expressions, so a text may be a
// sum such as "41+9" or use the decimal comma, as "20,5" does. The rows of the list must have a
// "Plocha" item.
void Areas(TVXDataObject& in, const char* list, std::initializer_list<const char*> areas) {
    for (const char* a : areas)
        Row(in, list)->SetExpression("Plocha", TVXExpression(a));
}

// Leaves the input with exactly one equipment row. The list is cleared first, because rows already
// in it would otherwise be priced along with the one added here.
void Equipment(TVXDataObject& in) {
    in.GetList("Vybaveni")->Clear(true);
    TVXDataObject* row = Row(in, "Vybaveni");
    row->SetDouble("ZP", 100);
    row->SetBool("S2", true);
    row->SetByte("Podil", 100);
    row->SetDouble("Rozestavenost", 100.0);
}

// A part of a building of several systems, valued as a dug well of the given depth.
void AddWellPart(TVXMethod* building, const char* name, double depth) {
    // The part is a complete object with a method of its own, hung into a row of the building's
    // list. Its input exists only through that method, so the order is row, object, method
    // description, then input.
    TVXDataObject* row = Row(building->Input, "Seznam");
    row->SetString("Name", Utf8ToVX(name));
    auto* part = new TVXObject;
    // GetBasic returns a reference to the slot, so the assignment stores the new object's pointer
    // in the row itself.
    row->GetBasic("Object") = part;
    part->SetMethodDesc(BuildVyhlMultiDesc(building->MethodDesc->Vyhlaska),
                        CatalogueVariant(*KnownVariantFacts("Studna")));
    // The part has just been described with a single method, number 0. The description above took
    // the decree from the building's method, so the well is valued under the same decree as the
    // whole.
    TVXDataObject& in = part->GetMethod(0)->Input;
    in.SetByte("Typ", 0);
    in.SetWord("Prumer", 0);
    // The depth is what tells the two wells of the case apart: 12 m passes both the 5 m and the 10
    // m limit, while 5 m passes neither.
    in.SetDouble("Hloubka", depth);
    Wear(in, 20);
}

// The cases are independent, for each gets a new appraisal. The expected amounts are not written
// here: shown names the items and the test reads their values after the computation, so a change
// of a price alone does not break a case.
const SheetCase kCases[] = {
    {"Pozemky 8",
     VYHLASKA_3_2008,
     [](TVXReview& review, TVXMethod* m) {
         TVXDataObject& in = m->Input;
         testutils::FillPlots(review, in);
         // The value comes before the index that replaces the % in the name: 10 is stored at index
         // 21, and the next line stores 5 at index 0.
         in.SetWord("Stav1 srazky.%", 10, 21);
         in.SetWord("Stav1 srazky.%", 5, 0);
         Share(in, 1, 2);
     },
     {{Shown::Result, "K cena 1", 2},
      {Shown::Result, "C srazka", 2},
      {Shown::InputRows, "Rozloha", 2, "Stav1"},
      {Shown::InputRows, "Jcena", 2, "Stav1"},
      {Shown::InputRows, "Item cena", 2, "Stav1"},
      {Shown::Input, "Cena", 2}}},
    {"Domek",
     VYHLASKA_540_2002,
     [](TVXReview&, TVXMethod* m) {
         TVXDataObject& in = m->Input;
         in.SetByte("Radovy", 2);
         // Two rows of volume, 400 and 100, so the sheet has to cope with more than one entry.
         for (const char* v : {"400", "100"}) {
             TVXDataObject* row = Row(in, "OP");
             row->SetExpression("OP", TVXExpression(v));
             row->SetByte("Pristavba", 255);
         }
         // The list is emptied so that the row added below is the only equipment the house has.
         in.GetList("Vybaveni")->Clear(true);
         TVXDataObject* row = Row(in, "Vybaveni");
         row->SetDouble("ZP", 100);
         row->SetBool("S2", true);
         row->SetByte("Podil", 100);
         row->SetDouble("Rozestavenost", 100.0);
         Wear(in, 20);
         Share(in, 1, 2);
     },
     {{Shown::Result, "Celkem OP", 2},
      {Shown::Result, "Jed cena", 2},
      {Shown::Result, "K4", 4},
      {Shown::Result, "K radovy", 4},
      {Shown::Result, "KI", 4},
      {Shown::Result, "KP", 4},
      {Shown::Result, "Upravena cena", 2},
      {Shown::Result, "Zakladni cena", 2},
      {Shown::Input, "Opotrebeni.Opotrebeni", 2},
      {Shown::Input, "Opotrebeni.Vychozi cena", 2},
      {Shown::Input, "Cena", 2}}},
    {"Byt v budově",
     VYHLASKA_178_1994,
     [](TVXReview&, TVXMethod* m) {
         TVXDataObject& in = m->Input;
         Equipment(in);
         // Two rows of area: "41+9" gives 50 and "20,5" gives 20.5, together 70.5. The
         // balcony-style list on the next line is kept apart from them.
         Areas(in, "Plocha", {"41+9", "20,5"});
         Areas(in, "Plocha B", {"4"});
         Wear(in, 20);
         Share(in, 1, 2);
     },
     {{Shown::Result, "Jed cena", 2},
      {Shown::Result, "K1", 4},
      {Shown::Result, "K5", 4},
      {Shown::Result, "PP C", 2},
      {Shown::Result, "Upravena cena", 2},
      {Shown::Result, "Zakladni cena", 2},
      {Shown::Input, "Opotrebeni.Opotrebeni", 2},
      {Shown::Input, "Cena", 2}}},
    {"Byt domek",
     VYHLASKA_178_1994,
     [](TVXReview&, TVXMethod* m) {
         TVXDataObject& in = m->Input;
         Equipment(in);
         in.SetByte("Strecha", 1);
         in.SetByte("Podsklepena", 1);
         in.SetByte("D konstrukce", 2);
         // The volume is entered as a product, 20*30, that is 600.
         Row(in, "OP")->SetExpression("OP", TVXExpression("20*30"));
         Areas(in, "P plocha", {"60"});
         // The total against which the 60 entered above stands, a ratio of 0.4.
         in.SetDouble("Plocha celkem", 150);
     },
     {{Shown::Result, "Celkem OP", 2},
      {Shown::Result, "Jed cena", 2},
      {Shown::Result, "Podil bytu", 4},
      {Shown::Result, "Zakladni cena", 2},
      {Shown::Input, "Cena", 2}}},
    {"Jina stavba",
     VYHLASKA_3_2008,
     [](TVXReview&, TVXMethod* m) { testutils::FillOtherBuilding(m->Input); },
     {{Shown::Input, "Vychozi cena", 2},
      {Shown::Input, "Ki", 4},
      {Shown::Input, "Kp", 4},
      {Shown::Input, "ZCENA", 2},
      {Shown::Input, "Opotrebeni.Opotrebeni", 2},
      {Shown::Input, "Cena", 2}}},
    // Under 127/1999 a leased building's price is the average of its cost price and its income value.
    {"Jina stavba",
     VYHLASKA_127_1999,
     [](TVXReview&, TVXMethod* m) {
         TVXDataObject& in = m->Input;
         // This is the item at the top level. The nested "Vynos.Vychozi cena", which the sheet
         // must also show, is not filled by this case, so its figure is not one typed in here.
         in.SetDouble("Vychozi cena", 1250000);
         // Without this flag the amounts below would be mere data of a building that is not
         // leased.
         in.SetBool("Vynos.Is vynos", true);
         in.SetByte("Vynos.Druh kap", 2);
         in.SetDouble("Vynos.Rocni najemne", 180000);
         in.SetDouble("Vynos.Dan z nemovitosti", 4000);
         in.SetDouble("Vynos.Pojistne nemovitosti", 3000);
         in.SetDouble("Vynos.Odpisy", 20000);
     },
     {{Shown::Input, "Vynos.Rocni najemne", 2},
      {Shown::Input, "Vynos.Dan z nemovitosti", 2},
      {Shown::Input, "Vynos.Vychozi cena", 2},
      {Shown::Input, "Cena", 2}}},
    // Two granite frames of 4 m with the assembly surcharge.
    {"Hrbitov",
     VYHLASKA_540_2002,
     [](TVXReview&, TVXMethod* m) { testutils::FillGraveFrames(m->Input); },
     {{Shown::InputRows, "Jed cena", 2, "H konstrukce"},
      {Shown::Result, "Zakladni cena", 2},
      {Shown::Result, "Cena montaze", 2},
      {Shown::Result, "Upravena cena", 2},
      {Shown::Input, "Cena", 2}}},
    // The administrative income method in its three variants: the rents, the costs, the rate, and
    // from 617/2006 the combination with the cost value.
    {"Výnosová metoda 1",
     VYHLASKA_338_2001,
     [](TVXReview&, TVXMethod* m) {
         TVXDataObject& in = m->Input;
         in.SetByte("Druh kap", 3);
         Row(in, "Vynosy")->SetDouble("Hodnota", 100000);
         in.SetDouble("Najemne z pozemku", 0);
     },
     {{Shown::InputRows, "Hodnota", 2, "Vynosy"},
      {Shown::Result, "Naklady", 2},
      {Shown::Result, "Zisk", 2},
      {Shown::Result, "Kapitalizace", 2},
      {Shown::Result, "Vynosova hodnota", 2}}},
    {"Výnosová metoda 2",
     VYHLASKA_540_2002,
     [](TVXReview&, TVXMethod* m) {
         TVXDataObject& in = m->Input;
         in.SetByte("Oceneni", 1);
         in.SetByte("Druh kap", 1);
         Row(in, "Vynosy")->SetDouble("Hodnota", 100000);
         Row(in, "Vynosy obvykle")->SetDouble("Hodnota", 20000);
         // Both automatic flags are turned off because the case gives the cost figures itself in
         // the lines below.
         in.SetBool("Is auto stavba", false);
         in.SetBool("Is auto poz", false);
         in.SetDouble("Nakl cena", 1000000);
         in.SetDouble("Nakl cena bez opot", 1200000);
         // Three different amounts, so that each of the three printed costs can be told from the
         // others.
         in.SetDouble("Sprava", 1000);
         in.SetDouble("Dane", 500);
         in.SetDouble("Pojistne", 480);
     },
     {{Shown::Result, "Odpisy", 2},
      {Shown::Result, "Udrzba", 2},
      {Shown::Input, "Sprava", 2},
      {Shown::Input, "Dane", 2},
      {Shown::Input, "Pojistne", 2},
      {Shown::Result, "Naklady", 2},
      {Shown::Result, "Zisk", 2},
      {Shown::Result, "Kapitalizace", 2},
      {Shown::Result, "Vynosova hodnota", 2}}},
    {"Výnosová metoda 3",
     VYHLASKA_3_2008,
     [](TVXReview&, TVXMethod* m) {
         TVXDataObject& in = m->Input;
         in.SetByte("Druh kap", 8);
         in.SetByte("Korekce multistavba", 1);
         in.SetByte("Skupina", 3);
         Row(in, "Vynosy")->SetDouble("Hodnota", 150000);
         in.SetBool("Is auto stavba", false);
         in.SetBool("Is auto poz", false);
         in.SetDouble("Nakl cena", 1400000);
         in.SetDouble("Nakl cena bez opot", 0);
         in.SetDouble("Cena poz", 400000);
         // The part taken is 125 of 500, one quarter.
         in.SetDouble("Celk vymera", 500);
         in.SetDouble("Real vymera", 125);
     },
     {{Shown::Result, "Naklady", 2},
      {Shown::Result, "Zisk", 2},
      {Shown::Result, "Kapitalizace", 2},
      {Shown::Result, "CN", 2},
      {Shown::Result, "CV", 2},
      {Shown::Result, "Hodnota", 2}}},
    // A flat of 50 m2 with a balcony, compared by the decree's characteristics, the first rated V
    // with a correction.
    {"PorovAdminByt",
     VYHLASKA_3_2008,
     [](TVXReview&, TVXMethod* m) {
         TVXDataObject& in = m->Input;
         in.SetByte("Typ porov", 1);
         in.SetBool("Take zatrideni", false);
         // The comparison needs one row for each characteristic, and their number depends on the
         // type and the decree. The 1 and the decree in this call must therefore stay equal to the
         // "Typ porov" set above and to the decree of the case.
         for (uint8_t i = 0; i < GetPorovZnakCount(1, VYHLASKA_3_2008); ++i)
             Row(in, "Porovnani");
         in.SetWord("Zatrideni", 90);
         Row(in, "Plocha")->SetExpression("Plocha", TVXExpression("50"));
         Row(in, "Plocha B")->SetExpression("Plocha", TVXExpression("5"));
         // Row 0 exists only once the loop above has added the rows. The other rows keep the
         // values they were created with.
         auto* first = dynamic_cast<TVXDataObject*>(in.GetList("Porovnani")->GetItem(0));
         // The ratings count from zero, so 4 is the fifth, V.
         first->SetByte("Hodnota", 4);
         first->SetInt8("Korekce", 4);
     },
     {{Shown::Result, "SS", 4},
      {Shown::Result, "SV", 4},
      {Shown::Result, "KCPR", 4},
      {Shown::Result, "ZCK", 2},
      {Shown::Result, "PP", 2},
      {Shown::Result, "P cena", 2},
      {Shown::Input, "Cena", 2}}},
    {"Věcná břemena",
     VYHLASKA_3_2008,
     [](TVXReview&, TVXMethod* m) { testutils::FillEasement(m->Input); },
     {{Shown::Result, "Rocni uzitek", 2}, {Shown::Result, "Bremeno", 2}, {Shown::Result, "Cena", 2}}},
    {"Rybnik",
     VYHLASKA_540_2002,
     [](TVXReview& review, TVXMethod* m) {
         testutils::FillPond(review, m->Input);
         Share(m->Input, 1, 2);
     },
     {{Shown::Result, "Jed cena pozemku", 2},
      {Shown::Result, "Cena pozemku", 2},
      {Shown::Result, "Objem hraze", 2},
      {Shown::Result, "Cena hraze", 2},
      {Shown::Result, "Cena kbel", 2},
      {Shown::Result, "Reprodukcni cena", 2},
      {Shown::Result, "KR1", 4},
      {Shown::Result, "Upravena cena", 2},
      {Shown::Input, "Cena", 2}}},
    {"Porosty 5",
     VYHLASKA_3_2008,
     [](TVXReview&, TVXMethod* m) { testutils::FillFruitGrowth(m->Input); },
     {{Shown::Result, "Simple cena ovocne", 2}, {Shown::Input, "Cena", 2}}},
    // Fruit trees of two ages: each row priced through its own report record.
    {"Porosty 5",
     VYHLASKA_3_2008,
     [](TVXReview&, TVXMethod* m) {
         TVXDataObject& in = m->Input;
         in.SetBool("Is auto cena poz", false);
         // Both rows have the same "Typ", so only the count and the age tell them apart: 3 trees
         // of 8 years here, 2 of 15 years below.
         TVXDataObject* younger = Row(in, "Ovocne");
         younger->SetByte("Typ", 10);
         younger->SetDouble("Mnozstvi", 3);
         younger->SetWord("Stari", 8);
         TVXDataObject* older = Row(in, "Ovocne");
         older->SetByte("Typ", 10);
         older->SetDouble("Mnozstvi", 2);
         older->SetWord("Stari", 15);
     },
     {{Shown::InputRows, "Mnozstvi", 2, "Ovocne"}, {Shown::Input, "Cena", 2}}},
    {"Demolice",
     VYHLASKA_540_2002,
     [](TVXReview&, TVXMethod* m) {
         testutils::FillDemolition(m->Input);
         Share(m->Input, 1, 2);
     },
     {{Shown::Input, "Zbyt cena materialu", 2},
      {Shown::Input, "Naklady na odstraneni", 2},
      {Shown::Input, "ZCena", 2}}},
    {"Stavba z více konstrukčních systémů",
     VYHLASKA_295_1995,
     [](TVXReview&, TVXMethod* m) {
         AddWellPart(m, "Studna 1", 12.0);
         // A part the valuer left without a name is named by its place.
         AddWellPart(m, "", 5.0);
         TVXConsistList links; // the check links the parts to the appraisal
         // Has to follow both AddWellPart calls, since it works on the parts already in the list,
         // and to precede the computation. The list of links is needed for this call alone.
         CheckMultistavba(m, links);
     },
     {{Shown::InputRows, "Cena", 2, "Seznam"}, {Shown::Input, "Cena", 2}}},
    {"Uprava",
     VYHLASKA_3_2008,
     [](TVXReview&, TVXMethod* m) { testutils::FillOutdoorWorks(m->Input); },
     {{Shown::Result, "BUZ_RCS", 2}, {Shown::Result, "BUZ_VHS", 2}}},
    {"Studna",
     VYHLASKA_3_2008,
     [](TVXReview&, TVXMethod* m) { testutils::FillWell(m->Input); },
     {{Shown::Result, "ZAKLADNI CENA", 2}, {Shown::Input, "Cena", 2}}},
    {"Pozemky PM",
     VYHLASKA_NOT_SET,
     [](TVXReview& review, TVXMethod* m) {
         // Set in the appraisal's data and not in the method's input, which is why this case takes
         // the review.
         review.ReviewData.SetWord("Typ nemovitosti", 5);
         TVXDataObject& in = m->Input;
         TVXDataObject* plot = Row(in, "Pozemky");
         // Names with Czech letters are converted with _vx before they are looked up, while plain
         // ASCII names such as "Rozloha" can be passed as they are.
         plot->SetString("Název"_vx.c_str(), "zahrada"_vx);
         plot->SetString("Parcelní číslo.PC"_vx.c_str(), "125/3"_vx);
         plot->SetDouble("Rozloha", 1234.5);
         plot->SetDouble("Jednotková cena"_vx.c_str(), 150.25);
         // Two sales around 1500, one 20 below and one 20 above, so each of them prints a figure
         // of its own.
         for (double price : {1480.0, 1520.0}) {
             TVXDataObject* sale = Row(in, "Porov_pozemky");
             sale->SetString("Nazev", "prodej v obci"_vx);
             sale->SetDouble("Uprav_jedn_cena", price);
         }
     },
     {{Shown::InputRows, "Rozloha", 2, "Pozemky"},
      {Shown::InputRows, "Cena", 2, "Pozemky"},
      {Shown::InputRows, "Uprav_jedn_cena", 2, "Porov_pozemky"},
      {Shown::Result, "Vymera", 2},
      {Shown::Result, "Cena", 2}}},
    {"Pozemky TP",
     VYHLASKA_NOT_SET,
     [](TVXReview&, TVXMethod* m) {
         TVXDataObject& in = m->Input;
         // One level for each of the five rows that a new method already has in "Tridy_polohy".
         // They are fetched with GetItem, not added with Row, and the result of the cast is used
         // unchecked, so the list must hold at least five.
         const uint8_t levels[] = {3, 4, 0, 0, 0};
         for (uint16_t i = 0; i < 5; ++i)
             dynamic_cast<TVXDataObject*>(in.GetList("Tridy_polohy")->GetItem(i))
                 ->SetByte("Hodnota_byte", levels[i]);
         // Two plots with 1500 in all, so the total differs from either row.
         for (double area : {1000.0, 500.0}) {
             TVXDataObject* plot = Row(in, "Pozemky");
             plot->SetString("Nazev", "parcela"_vx);
             plot->SetDouble("Vymera", area);
         }
         in.SetDouble("Repr_cena", 1e6);
         in.SetDouble("Zast_plocha", 400);
         in.SetByte("Vyuziti", 0);
         in.SetDouble("Podil_provoz", 100.0);
         in.SetDouble("Podil_trida_8", 0.0);
     },
     {{Shown::InputRows, "Vymera", 2, "Pozemky"},
      {Shown::Result, "Podil_ceny", 2},
      {Shown::Result, "Cena_stav", 2},
      {Shown::Result, "Celkova_cena", 2},
      {Shown::Input, "Cena_final", 2}}},
    {"Pozemky IM",
     VYHLASKA_NOT_SET,
     [](TVXReview&, TVXMethod* m) {
         TVXDataObject& in = m->Input;
         // Six codes, stored at indexes 0 to 5 through the % in the name. The captions A to F in
         // the list below follow the same order, with "K.#0" on the line of A.
         const uint8_t codes[] = {2, 3, 5, 3, 3, 2};
         for (uint16_t j = 0; j < 6; ++j)
             in.SetByte("K_Idx.%", codes[j], j);
         in.SetDouble("Zakl_cena", 200);
         // One plot for each of the two lists, so both tables of the sheet have a row. The first
         // tuple fixes the element type, which lets the second be a plain brace list.
         for (const auto& [list, name, area] :
              {std::tuple{"Pozemky", "stavební", 10.0}, {"Pozemky_ostatni", "zahrada", 20.0}}) {
             TVXDataObject* plot = Row(in, list);
             plot->SetString("Nazev", Utf8ToVX(name));
             plot->SetDouble("Vymera", area);
         }
     },
     {{Shown::InputRows, "Cena", 2, "Pozemky"},
      {Shown::InputRows, "Cena", 2, "Pozemky_ostatni"},
      {Shown::Result, "K.#0", 2, nullptr, "A - Územní struktura", "K_popis.#0"},
      {Shown::Result, "K.#1", 2, nullptr, "B - Typ stavebního pozemku", "K_popis.#1"},
      {Shown::Result, "K.#2", 2, nullptr, "C - Třída velikosti obce", "K_popis.#2"},
      {Shown::Result, "K.#3", 2, nullptr, "D - Obchodní resp. průmyslová poloha", "K_popis.#3"},
      {Shown::Result, "K.#4", 2, nullptr, "E - Územní připravenost", "K_popis.#4"},
      {Shown::Result, "K.#5", 2, nullptr, "F - Speciální charakteristiky", "K_popis.#5"},
      {Shown::Result, "Index", 4},
      {Shown::Result, "Cena_stavebni", 2},
      {Shown::Result, "Cena_ostatni", 2},
      {Shown::Result, "Cena", 2}}},
    // Two comparable plots brought to the valued plot by their own indexes and the plot's one.
    {"Pozemky SIM",
     VYHLASKA_NOT_SET,
     [](TVXReview&, TVXMethod* m) {
         TVXDataObject& in = m->Input;
         // Only the first and the last of the six factors are checked against their captions here.
         const uint8_t codes[] = {2, 3, 5, 3, 3, 2};
         for (uint16_t j = 0; j < 6; ++j)
             in.SetByte("K_Idx.%", codes[j], j);
         TVXDataObject* plot = Row(in, "Pozemky");
         plot->SetString("Nazev", "zahrada"_vx);
         plot->SetString("PC", "88/1"_vx);
         plot->SetDouble("Vymera", 640);
         const struct {
             const char* name;
             double price, index;
         } comparables[] = {{"Lhota, stavební parcela", 850, 1.1}, {"Dolní Lhota, zahrada", 620, 0.95}};
         // Just the name, the unit price and the index are given; the adjusted unit price that the
         // sheet must show for each row is left to the computation.
         for (const auto& c : comparables) {
             TVXDataObject* row = Row(in, "Srov_pozemky");
             row->SetString("Nazev", Utf8ToVX(c.name));
             row->SetDouble("Jedn_cena", c.price);
             row->SetDouble("Index", c.index);
         }
     },
     {{Shown::InputRows, "Jedn_cena", 2, "Srov_pozemky"},
      {Shown::InputRows, "Jedn_cena_uprav", 2, "Srov_pozemky"},
      {Shown::InputRows, "Vymera", 2, "Pozemky"},
      {Shown::Result, "Prum_jedn_cena_uprav", 2},
      {Shown::Result, "K.#0", 2, nullptr, "A - Územní struktura", "K_popis.#0"},
      {Shown::Result, "K.#5", 2, nullptr, "F - Speciální charakteristiky", "K_popis.#5"},
      {Shown::Result, "Index", 4},
      {Shown::Result, "Jedn_cena_oc", 2},
      {Shown::Result, "Cena_oc", 2},
      {Shown::Result, "Cena", 2}}},
    {"POROVNAVACI_HODNOTA_VAR",
     VYHLASKA_NOT_SET,
     [](TVXReview& review, TVXMethod* m) {
         review.ReviewData.SetWord("Typ nemovitosti", 0);
         TVXDataObject& in = m->Input;
         in.SetByte("Typ srovnani", 0);
         in.SetDouble("Plocha", 90);
         // Both sales have an area of 100, so they come to 35000 and 33000 per unit of area, and a
         // "KC" of 1.0 leaves the factor neutral. The valued area is 90, different from theirs.
         for (double price : {3500000.0, 3300000.0}) {
             TVXDataObject* sale = Row(in, "Seznam");
             sale->SetDouble("Plocha", 100);
             sale->SetDouble("Cena", price);
             sale->SetDouble("KC", 1.0);
         }
     },
     {{Shown::InputRows, "Cena", 2, "Seznam"},
      {Shown::InputRows, "UCena", 2, "Seznam"},
      {Shown::Result, "Prum_jedn_cena", 2},
      {Shown::Result, "Vymera", 2},
      {Shown::Result, "Cena", 2}}},
    {"VYNOSOVA_HODNOTA_VAR1_ZMOR",
     VYHLASKA_NOT_SET,
     [](TVXReview&, TVXMethod* m) {
         // The items listed for this case are both entered values. What the computation yields is
         // still covered, through the price that the test checks at the end of the sheet.
         TVXDataObject& in = m->Input;
         TVXDataObject* rent = Row(in, "Vynosy");
         rent->SetDword("Typ", 1);
         rent->SetDouble("Vymera", 100);
         rent->SetDouble("Hodnota", 120000);
         in.SetDouble("Procento pronajmuti", 20);
         in.SetDouble("Urok pozemek", 5);
         in.SetDouble("Udrzba P", 1);
         in.SetByte("Udrzba D", 1);
         in.SetDouble("Urok", 8);
         in.SetWord("Doba pronajmuti", 30);
         in.SetDouble("Progres", 0);
         in.SetDouble("Inflace", 0);
     },
     {{Shown::InputRows, "Hodnota", 2, "Vynosy"}, {Shown::Input, "Urok", 2}}},
    {"Pozemky CM",
     VYHLASKA_NOT_SET,
     [](TVXReview&, TVXMethod* m) {
         TVXDataObject& in = m->Input;
         // Area times unit price gives 120.25 * 45 = 5411.25 and 3000 * 12.5 = 37500, together
         // 42911.25. The fractions make sure that the decimals are printed as well.
         const struct {
             const char* name;
             double area, price;
         } plots[] = {{"louka", 120.25, 45.0}, {"orná půda", 3000.0, 12.5}};
         for (const auto& p : plots) {
             TVXDataObject* plot = Row(in, "Pozemky");
             plot->SetString("Nazev", Utf8ToVX(p.name));
             plot->SetString("PC", "88/1"_vx);
             plot->SetDouble("Vymera", p.area);
             plot->SetDouble("Jedn_cena", p.price);
         }
     },
     {{Shown::InputRows, "Vymera", 2, "Pozemky"},
      {Shown::InputRows, "Jedn_cena", 2, "Pozemky"},
      {Shown::InputRows, "Cena", 2, "Pozemky"},
      {Shown::Result, "Celk_cena", 2},
      {Shown::Input, "Cena_final", 2}}},
};

// For each case an appraisal and a method are built, filled, computed and printed, and then the
// text is searched for the figures. An ASSERT ends the whole test, so the cases after it do not
// run; a failed EXPECT lets them go on.
TEST_F(CalculationSheets, EveryKindPrintsTheFiguresOfItsResultRecord) {
    for (const SheetCase& c : kCases) {
        SCOPED_TRACE(c.kind);
        // A new appraisal for each case, so no input of the previous one can reach this sheet.
        NewAppraisal(c.decree, "TstSheet");
        // The report functions take the decree from the appraisal, as the methodology gives it.
        if (c.decree >= 1 && c.decree <= VYHLASKA_LAST)
            review_->ReviewData.SetDword("Submetodika", VYHLASKA_METHOD_ID_BASE + c.decree);
        SetTerritory(1.0);
        // The name has a letter outside ASCII, so finding it in the sheet also shows that the text
        // came through the RTF with its encoding intact.
        object_->Data.SetString("Name", "Objekt č. 7"_vx);
        TVXMethod* m = NewMethod(c.kind);
        c.fill(*review_, m);
        // No-break blanks read as blanks.
        const std::string plain = Sheet(m).replace(QChar::Nbsp, QLatin1Char(' ')).toStdString();
        ASSERT_FALSE(plain.empty()) << "no sheet " << VXToUtf8(m->Variant->TemplateName);
        // The squeezed text is what the figures and names are searched in; plain is kept beside it
        // because the captions need the separate lines.
        const std::string text = Squeezed(plain);
        EXPECT_NE(text.find("Objekt č. 7"), std::string::npos) << text;
        for (const Shown& s : c.shown) {
            std::vector<double> values;
            if (s.from == Shown::InputRows) {
                // A missing list leaves values empty just as a list without rows does, and the
                // assertion below turns both into a failure instead of a check that passes on
                // nothing.
                TVXList* rows = m->Input.GetList(s.list);
                for (uint16_t i = 0; rows && i < rows->Count(); ++i)
                    values.push_back(dynamic_cast<TVXDataObject*>(rows->GetItem(i))->GetDouble(s.item));
            } else {
                // The cast gives both branches the same type, so record is bound to the record
                // itself.
                TVXDataObject& record =
                    s.from == Shown::Result ? static_cast<TVXDataObject&>(result_) : m->Input;
                values.push_back(record.GetDouble(s.item));
            }
            ASSERT_FALSE(values.empty()) << s.item;
            // Every row's figure must be found somewhere in the text. Two rows with the same
            // figure are satisfied by a single print of it, which is why the cases use different
            // amounts where rows are to be told apart.
            for (double v : values) {
                // A figure the computation did not give is no test of the sheet.
                ASSERT_FALSE(std::isnan(v)) << s.item;
                EXPECT_NE(text.find(Figure(v, s.decimals)), std::string::npos)
                    << s.item << " = " << Figure(v, s.decimals) << "\n"
                    << plain;
            }
            if (s.caption) {
                std::string line = "<none>";
                for (const std::string& l : Lines(plain))
                    if (l.find(s.caption) != std::string::npos) line = Squeezed(l);
                // The line is searched and not the whole text, since a small factor could well be
                // printed elsewhere too. Captioned entries name a single result item, so the first
                // value is the only one.
                EXPECT_NE(line.find(Figure(values.front(), s.decimals)), std::string::npos)
                    << s.caption << " " << s.item << "\n"
                    << plain;
                const std::string named = VXToUtf8(result_.GetString(s.text));
                // An empty string is found in every line, so without this check the next one would
                // pass for a description that was never filled.
                EXPECT_FALSE(named.empty()) << s.text;
                EXPECT_NE(line.find(named), std::string::npos) << s.caption << " " << named;
            }
        }
        // The sheet ends with the price the computation gave; no command, field name, empty
        // amount or caption without its value reaches the valuer, and a figure the object lacks
        // prints nothing: no classification code of a kind without one, no paragraph line of an
        // enclosing object.
        testutils::ExpectCalculationSheet(plain, price_);
        // Matches a paragraph line followed at once by another, such as "Ocenění podle: § 5
        // Ocenění podle:". The search needs the squeezed text, where the two stand next to each
        // other.
        EXPECT_FALSE(QString::fromStdString(text).contains(
            QRegularExpression(QString::fromUtf8("Ocenění podle: § [0-9]+ Ocenění podle:"))))
            << text;
        // The kind is a plain char pointer, so it is turned into a string to compare the
        // characters and not the addresses.
        if (std::string(c.kind) == "Stavba z více konstrukčních systémů") {
            // The blank at the end closes the name, so "Studna 1" is not found inside a longer
            // number such as "Studna 12". The same holds for the second part, which has no name
            // and is printed by its position.
            EXPECT_NE(text.find("Studna 1 "), std::string::npos) << text;
            EXPECT_NE(text.find("Část 2 "), std::string::npos) << text;
            // The well of 5 m counts no depth surcharge, the one of 12 m both.
            for (const char* surcharge : {"hloubku nad 5 m", "hloubku nad 10 m"}) {
                // The surcharge must occur exactly once: the second search starts one character
                // after the first hit. If there is no hit, npos + 1 wraps to 0 and the second
                // search finds nothing either, so only the first expectation fails.
                const size_t first = text.find(surcharge);
                EXPECT_NE(first, std::string::npos) << text;
                EXPECT_EQ(text.find(surcharge, first + 1), std::string::npos) << surcharge << "\n" << text;
            }
        }
    }
}

} // namespace
