// Import filters: a real filter library built by the tests delivers a record through ImportSS,
// the main window turns it into a new savings-bank appraisal.

#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "ImportRecords.h"
#include "MainWindow.h"
#include "MainWindowImport.h"
#include "MarketMethodologies.h"
#include "Method.h"
#include "MethodologyCallbacks.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Options.h"
#include "Posudek.h"
#include "ProgramTestSetup.h"
#include "Review.h"
#include "RtfStorage.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXStream.h"
#include "WidgetTestUtils.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QTest>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace testutils;
namespace fs = std::filesystem;

namespace {

// Both paths come from macros set by the build. FilterCalls looks the library up by this same
// kFilter path, so the slot a test clicks must be given kFilter for its calls to be counted.
const std::string kFilter = TRX_TEST_FILTER;
const std::string kFilterWithoutExport = TRX_TEST_FILTER_NOEXPORT;

// Creates the list on first use and then reads it back from the record, so callers insert into
// what the record holds, and repeated calls for one item keep adding to the same list.
TVXList* ListOf(TVXDataObject* record, const char* item) {
    if (!record->GetList(item)) record->SetList(item, new TVXList);
    return record->GetList(item);
}

// The class is looked up by name at run time, which is why OrderStream registers the import record
// classes before it builds anything. The result is a bare pointer that each caller here inserts
// into a list at once.
TVXDataClassObject* Entry(const char* dataClass) {
    return new TVXDataClassObject(TVXDataClass::FindDataClass(dataClass));
}

// The kind decides which section of the appraisal the object lands in. The main test expects 0 in
// SG_OBJEKTY, 2 in SG_PRISLUSENSTVI, 3 in SG_POZEMKY, 4 in SG_VYNOSY and 5 in SG_POROVNANI, while
// 7 finds no section.
TVXDataClassObject* Object(uint8_t kind, const char* name) {
    auto* o = new TVXDataClassObject(DC_SUPER_OBJECT());
    o->SetByte("Typ", kind);
    o->SetString("Name", Utf8ToVX(name));
    return o;
}

// An order of the bank: a client, a family house valued by cost with two floors and a
// reduction, a flat valued by income and by comparison, a plot, an accessory, and an entry of a
// kind the methodology has no section for.
std::string OrderStream(uint32_t subject) {
    RegisterImportRecordClasses();
    TVXDataClassObject data(DC_SUPER_DATA());
    // The subject is the only part of the order a test can vary. It ends up as the property type:
    // 91 gives 1, or 101 in internal-estimate mode.
    data.SetDword("Predmet oceneni", subject);
    data.SetByte("Druh casti", 1);
    data.SetString("Objednatel.Prijmeni", "Dvořák"_vx);
    data.SetString("Objednatel.Jmeno", "Jan");
    data.SetString("LV", "1234");

    auto* house = Object(0, "Rodinný dům č.p. 12");
    house->SetDouble("Jednotkova cena", 5400.0);
    house->SetByte("Opotrebeni typ", 1);
    house->SetWord("Stari", 35);
    house->SetWord("Rok v", 1989);
    house->SetWord("Dalsi zivotnost", 45);
    house->SetWord("Celkova zivotnost", 80);
    house->SetDouble("Opotrebeni", 43.75);
    house->GetRichText("Description")->SetRtfText("{\\rtf1\\ansi Zděný dům s podkrovím.}");
    for (const char* floorName : {"1. NP", "Podkroví"}) {
        auto* floor = Entry("DC_SUPER_PODLAZI");
        floor->SetString("Nazev", Utf8ToVX(floorName));
        // The area is stored as an expression with a decimal comma, not as a number. The test
        // evaluates it after the import: 12 * 8.5 = 102.
        floor->SetExpression("Plocha", TVXExpression("12*8,5"));
        ListOf(house, "Podlazi")->Insert(floor);
    }
    auto* reduction = Entry("DC_SUPER_OP");
    reduction->SetString("Nazev", "Sklep");
    reduction->SetExpression("OP", TVXExpression("24"));
    ListOf(house, "OP")->Insert(reduction);

    auto* income = Object(4, "Byt 2+1 k pronájmu");
    income->SetDouble("Urok", 4.5);
    income->SetDouble("Procento pronajmuti", 95.0);
    auto* rent = Entry("DC_SUPER_VYNOS_ITEM");
    rent->SetString("Nazev", "Nájem bytu");
    rent->SetDouble("Najem", 9500.0);
    ListOf(income, "Seznam vynos")->Insert(rent);

    auto* comparison = Object(5, "Byt 2+1 porovnáním");
    for (const char* name : {"Byt Sezimovo Ústí", "Byt Tábor"}) {
        auto* item = Entry("DC_SUPER_POROV_TRH_ITEM");
        item->SetString("Nazev", Utf8ToVX(name));
        item->SetDouble("Cena", 1850000.0);
        ListOf(comparison, "Seznam porov")->Insert(item);
    }

    // The order of insertion matters: the main test compares the imported objects by position with
    // its table of expectations and expects the UIDs 1 to 6 in this sequence.
    TVXList* objects = ListOf(&data, "Objects");
    objects->Insert(house);
    objects->Insert(income);
    objects->Insert(comparison);
    objects->Insert(Object(3, "Pozemek p.č. 88"));
    objects->Insert(Object(2, "Přípojky"));
    objects->Insert(Object(7, "Zvláštní položka"));

    TMemoryStream m;
    data.Write(&m);
    return Bytes(m);
}

// The calls of the loaded filter; -1 while it is not loaded.
int32_t FilterCalls() {
    // RTLD_NOLOAD returns a handle only when the library is already in the process, so asking for
    // the count never loads the filter itself. A successful call still raises the reference count,
    // which the dlclose below gives back.
    void* loaded = ::dlopen(kFilter.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!loaded) return -1;
    auto calls = reinterpret_cast<int32_t (*)()>(::dlsym(loaded, "TestFilterCalls"));
    // A loaded library without the counting function also gives -1, so callers see one value for
    // "no count available".
    const int32_t n = calls ? calls() : -1;
    ::dlclose(loaded);
    return n;
}

// Each test gets its own main window and temporary directory. A test writes the record to `input`,
// whose path the filter library receives through the environment, and then clicks slot 0, where
// SetUp has placed that library. TRX_TEST_FILTER_RESULT is cleared so that a failure forced by an
// earlier test does not carry over.
class ImportFilter : public ::testing::Test {
protected:
    void SetUp() override {
        StartProgramLibraries();
        BuildMethodologyCatalogue();
        InstallReportWindows();
        dir = MakeTempDir("filter");
        input = dir + "/order.bin";
        ::setenv("TRX_TEST_FILTER_INPUT", input.c_str(), 1);
        ::unsetenv("TRX_TEST_FILTER_RESULT");
        main = std::make_unique<TFMainWindow>();
        main->resize(1000, 700);
        main->show();
        SetSlot(0, kFilter);
    }
    void TearDown() override {
        // The window is destroyed first, while the program state it was built on is still in
        // place.
        main.reset();
        ForgetProgramState();
    }
    // The menu action is added only once per slot, so a test can call this repeatedly to try
    // different paths in the same slot. A slot never set here may have no action, and clicking
    // such a slot does nothing.
    void SetSlot(int slot, const std::string& path) {
        if (!main->FilterMenuItems[slot])
            main->FilterMenuItems[slot] = main->BImportMain->addAction(QStringLiteral("Filtr"));
        main->FilterPaths[slot] = TVXString(path.c_str());
    }
    int DocumentCount() { return main->TamApplication->GetDocumentCount(); }
    // Gives the newest document, or null when there is none or when it is not an appraisal. The
    // application keeps ownership.
    TVXReview* LastReview() {
        auto& docs = main->TamApplication->Documents;
        return docs.empty() ? nullptr : dynamic_cast<TVXReview*>(docs.back());
    }
    std::unique_ptr<TFMainWindow> main;
    std::string dir, input;
};

TEST(PropertyTypeFromSubject, MapsTheSubjectsOfTheBank) {
    struct Row {
        uint32_t subject;
        uint16_t external, internal;
    };
    // The codes up to 6 and code 50 have an internal twin 100 higher, as 91 gives 1 or 101; the
    // codes from 52 to 69 are the same in both modes. The last row holds subjects without a type
    // of their own, which fall back to 0 or 100. Subject 53 lies between two mapped ones and shows
    // that the match is exact, not by range.
    const Row rows[] = {
        {21, 6, 106}, {41, 53, 53},  {42, 59, 59},  {51, 61, 61},         {52, 56, 56},  {54, 62, 62},
        {55, 67, 67}, {56, 65, 65},  {75, 66, 66},  {76, 69, 69},         {79, 54, 54},  {81, 52, 52},
        {91, 1, 101}, {101, 3, 103}, {115, 4, 104}, {121, 2, 102},        {135, 5, 105}, {167, 50, 150},
        {11, 0, 100}, {0, 0, 100},   {53, 0, 100},  {0xFFFFFFFF, 0, 100},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(PropertyTypeFromSubject(r.subject, false), r.external) << r.subject;
        EXPECT_EQ(PropertyTypeFromSubject(r.subject, true), r.internal) << r.subject;
    }
}

TEST_F(ImportFilter, AnOrderBecomesANewBankAppraisalWithItsObjects) {
    WriteBytes(input, OrderStream(91));
    MessageBoxRecorder boxes;
    main->FiltrClick(0);
    // The message text is evaluated only when the check fails, that is when a box was shown, so
    // front() is not called on an empty list.
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.Shown().front().text;
    ASSERT_EQ(DocumentCount(), 1);
    TVXReview* review = LastReview();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->Methodology, GetMethodologyMarvelna());
    EXPECT_TRUE(review->FileName.IsEmpty());
    EXPECT_EQ(main->TamApplication->ActiveDocument, review);
    ASSERT_NE(review->Window, nullptr);
    EXPECT_TRUE(review->Window->FormWidget()->isVisible());

    TVXDataObject& data = review->ReviewData;
    EXPECT_EQ(data.GetWord("Typ nemovitosti"), 1);
    EXPECT_EQ(data.GetByte("Multi LV"), 1);
    EXPECT_EQ(data.GetString("Objednatel.Prijmeni"), "Dvořák"_vx);
    EXPECT_EQ(data.GetString("LV"), TVXString("1234"));

    TVXList* objects = review->GetObjects("Objects");
    ASSERT_NE(objects, nullptr);
    ASSERT_EQ(objects->Count(), 6u);
    struct Expected {
        const char* name;
        const char* section; // null: none
        bool hasMethod, computed;
    };
    // The bank's income section offers no variant in the catalogue, so its objects get no method.
    const Expected expected[] = {
        {"Rodinný dům č.p. 12", "SG_OBJEKTY", true, true},  {"Byt 2+1 k pronájmu", "SG_VYNOSY", false, false},
        {"Byt 2+1 porovnáním", "SG_POROVNANI", true, true}, {"Pozemek p.č. 88", "SG_POZEMKY", true, false},
        {"Přípojky", "SG_PRISLUSENSTVI", true, false},      {"Zvláštní položka", nullptr, false, false},
    };
    for (uint32_t i = 0; i < objects->Count(); ++i) {
        SCOPED_TRACE(i);
        auto* o = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Data.GetString("Name"), Utf8ToVX(expected[i].name));
        // The index starts at 0 and the UIDs at 1, so the six objects take 1 to 6 and the counter
        // checked after the loop stands at 7.
        EXPECT_EQ(o->Data.GetDword("UID"), i + 1) << "consecutive from the new appraisal's counter";
        if (!expected[i].section) {
            EXPECT_EQ(o->Section, nullptr);
            EXPECT_EQ(o->MethodCount(), 0u);
            continue;
        }
        ASSERT_NE(o->Section, nullptr);
        EXPECT_STREQ(o->Section->GridKey, expected[i].section);
        // This has to stop the test on a mismatch, because GetMethod(0) below needs a method to
        // exist. The plot and the accessory do have a method, but it is not computed, so their
        // result record stays empty.
        ASSERT_EQ(o->MethodCount() > 0, expected[i].hasMethod);
        if (!expected[i].hasMethod) continue;
        // Computing binds the result record to the variant's result class.
        EXPECT_EQ(!o->GetMethod(0)->Result.IsEmpty(), expected[i].computed);
    }
    EXPECT_EQ(data.GetDword("Object UID"), 7u);

    auto* house = dynamic_cast<TVXObject*>(objects->GetItem(0));
    TVXDataObject& cost = house->GetMethod(0)->Input;
    // The import renames fields on the way: "Jednotkova cena" of the exchange record arrives as
    // "Jedn_cena" in the input of the method.
    EXPECT_DOUBLE_EQ(cost.GetDouble("Jedn_cena"), 5400.0);
    ASSERT_NE(cost.GetList("Podlazi"), nullptr);
    ASSERT_EQ(cost.GetList("Podlazi")->Count(), 2u);
    // The % in the path stands for the list position given as the second argument, so 1 reads the
    // second floor.
    EXPECT_EQ(cost.GetString("Podlazi.%.Nazev", 1), "Podkroví"_vx);
    EXPECT_DOUBLE_EQ(cost.GetExpression("Podlazi.%.Plocha", 0).Evaluate(), 102.0);
    EXPECT_EQ(std::string(TVXClass(cost.GetList("Podlazi")->GetItem(0)).GetName()), "TVXDataClassObject");
    auto* floor = dynamic_cast<TVXDataClassObject*>(cost.GetList("Podlazi")->GetItem(0));
    // The floors were sent as DC_SUPER_PODLAZI records. The import must convert them to the class
    // the method declares for its list, not just move them across.
    EXPECT_EQ(floor->GetDataClass(), cost.GetListClass("Podlazi")) << "entries of the method's own class";
    ASSERT_NE(cost.GetList("OP"), nullptr);
    EXPECT_EQ(cost.GetList("OP")->Count(), 1u);
    // The wear fields lie flat in the exchange record but belong to the nested "Opotrebeni" record
    // of the method, hence the doubled name here and in the wear percentage below.
    EXPECT_EQ(cost.GetByte("Opotrebeni.Opotrebeni typ"), 1);
    EXPECT_EQ(cost.GetWord("Opotrebeni.Stari"), 35);
    EXPECT_EQ(cost.GetWord("Opotrebeni.Rok v"), 1989);
    EXPECT_EQ(cost.GetWord("Opotrebeni.Dalsi zivotnost"), 45);
    EXPECT_EQ(cost.GetWord("Opotrebeni.Celkova zivotnost"), 80);
    EXPECT_DOUBLE_EQ(cost.GetDouble("Opotrebeni.Opotrebeni"), 43.75);
    // The type is tested first, so GetList is asked only when the field really is a list. Either a
    // missing list or an empty one is accepted.
    TVXList* units = cost.TestData("Jednotky") == dtList ? cost.GetList("Jednotky") : nullptr;
    EXPECT_TRUE(!units || units->Count() == 0) << "no source in the exchange record";
    TWPRtfStorage* description = house->Data.GetRichText("Description");
    ASSERT_NE(description, nullptr);
    // Only the unaccented start of the word is searched for, so the check does not depend on how
    // the RTF encodes the accented letter after it.
    EXPECT_NE(description->RtfText().find("podkrov"), std::string::npos);

    auto* compared = dynamic_cast<TVXObject*>(objects->GetItem(2));
    TVXDataObject& market = compared->GetMethod(0)->Input;
    ASSERT_NE(market.GetList("Seznam"), nullptr);
    EXPECT_EQ(market.GetList("Seznam")->Count(), 2u);

    // The report window of the imported appraisal, as the valuer sees it.
    QWidget* window = review->Window->FormWidget();
    // A fixed size and a short run of the event loop let the layout settle before the picture is
    // compared.
    window->resize(900, 620);
    QTest::qWait(50);
    ExpectPicture(window, "imported_review");

    // Every import starts from a new appraisal's counter; internal-estimate mode maps the subject
    // to the internal codes.
    GetOptions(OPT_PROGRAM)->SetBool("Activate internal", true);
    // The same file is imported again, so only the option changed above can account for the type
    // 101 instead of 1.
    main->FiltrClick(0);
    ASSERT_EQ(DocumentCount(), 2);
    TVXReview* second = LastReview();
    EXPECT_NE(second, review);
    EXPECT_EQ(second->ReviewData.GetWord("Typ nemovitosti"), 101);
    auto* first = dynamic_cast<TVXObject*>(second->GetObjects("Objects")->GetItem(0));
    EXPECT_EQ(first->Data.GetDword("UID"), 1u);
}

// Whatever goes wrong before an appraisal exists, the user must get exactly one message, and
// neither a document nor a window may remain.
TEST_F(ImportFilter, AFailingFilterOrADamagedStreamShowsOneMessageAndMakesNothing) {
    const std::string order = OrderStream(11);
    struct Case {
        const char* what;
        std::string bytes;
        const char* result;
    };
    RegisterImportRecordClasses();
    TVXDataClassObject address(DC_SUPER_ADRESA());
    TMemoryStream other;
    // This is a well-formed record of another class, so it is the class, not damage to the stream,
    // that must get it refused.
    address.Write(&other);
    const Case cases[] = {
        {"the filter reports a failure", order, "3"},
        {"a truncated record", order.substr(0, order.size() / 2), nullptr},
        {"nothing written", std::string(), nullptr},
        {"another record than DC_SUPER_DATA", Bytes(other), nullptr},
        {"a record of a newer class version",
         std::string("\x0D\x00\x00\x00", 4) + "DC_SUPER_DATA" + "\x07\x00", nullptr},
    };
    // FilterCalls gives -1 while the filter is not loaded. Without the clamp to 0, five calls
    // after a first load would count as 5 - (-1) = 6.
    const int32_t callsBefore = std::max(0, FilterCalls());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(input, c.bytes);
        if (c.result)
            ::setenv("TRX_TEST_FILTER_RESULT", c.result, 1);
        else
            ::unsetenv("TRX_TEST_FILTER_RESULT");
        MessageBoxRecorder boxes;
        main->FiltrClick(0);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Import se nezdařil.");
        EXPECT_EQ(boxes.Shown()[0].title, "Zpráva");
        EXPECT_EQ(DocumentCount(), 0);
        EXPECT_TRUE(main->TamApplication->DocWindows.empty());
    }
    // The filter stays loaded between the imports: the calls add up in one copy of it.
    EXPECT_EQ(FilterCalls() - callsBefore, static_cast<int32_t>(std::size(cases)));
}

TEST_F(ImportFilter, AFailureOnceTheAppraisalExistsFreesItAndItsWindow) {
    WriteBytes(input, OrderStream(91));
    TMethodologyHooks& hooks = MethodologyHooks();
    // The hooks and page creators are shared by the whole program, so their values are kept here
    // and put back after each case. The creators are stored in the order of InterfaceItems,
    // because they are restored by index.
    const auto makeWindow = hooks.CreateReportWindow;
    std::vector<TVXReviewInterfaceItem::PageCreator> creators;
    for (TVXReviewInterfaceItem* item : GetMethodologyMarvelna()->InterfaceItems)
        creators.push_back(item->Creator);
    // Being static, the counter can be used by the page creator below without a capture.
    static int built;
    built = 0;
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int pagesTried;
    };
    const Case cases[] = {
        {"the methodology makes no report window", [&] { hooks.CreateReportWindow = nullptr; }, 0},
        // The window exists, shown in the main window, when its first page fails to build.
        {"the first page of the new window fails",
         [&] {
             // Every page gets the failing creator, so a count of exactly 1 proves that building
             // stopped at the first failure and did not go on to the other pages.
             for (TVXReviewInterfaceItem* item : GetMethodologyMarvelna()->InterfaceItems)
                 item->Creator = [](TVXForm*, QWidget*) -> TVXFrame* {
                     ++built;
                     throw EVXException("Stránku nelze vytvořit."_vx);
                 };
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        built = 0;
        c.arrange();
        MessageBoxRecorder boxes;
        main->FiltrClick(0);
        // Hook and creators are restored before any assertion, since a failed ASSERT leaves the
        // test at once and would pass the broken ones on to later tests.
        hooks.CreateReportWindow = makeWindow;
        for (size_t i = 0; i < creators.size(); ++i)
            GetMethodologyMarvelna()->InterfaceItems[i]->Creator = creators[i];
        EXPECT_EQ(built, c.pagesTried);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Import se nezdařil.");
        EXPECT_EQ(DocumentCount(), 0);
        EXPECT_TRUE(main->TamApplication->DocWindows.empty());
        EXPECT_TRUE(main->MdiArea->subWindowList().isEmpty()) << "the window and its frame are freed";
        // allWidgets also lists hidden widgets and those without a parent, so a report window that
        // was merely closed or detached would still be found here.
        const QWidgetList all = QApplication::allWidgets();
        EXPECT_FALSE(
            std::any_of(all.begin(), all.end(), [](QWidget* w) { return dynamic_cast<TFPosudek*>(w); }));
    }
    // Nothing of the failed imports stands in the way of the next one.
    main->FiltrClick(0);
    // The second case reached the window before failing, so a clean import here shows that no
    // half-made document or frame is left to be counted.
    EXPECT_EQ(DocumentCount(), 1);
    EXPECT_EQ(main->MdiArea->subWindowList().size(), 1);
}

TEST_F(ImportFilter, AMissingLibraryExportOrPathDoesNothing) {
    // The order itself is valid, so only the path in the slot can be the reason that nothing is
    // imported.
    WriteBytes(input, OrderStream(91));
    // The copy has a path no other test uses. The original filter may still be loaded from an
    // earlier import, which would make the check for a loaded library below meaningless.
    const std::string copy = dir + "/Filtr.so";
    fs::copy_file(kFilter, copy);
    // The relative path leads to an existing, working library, so being relative is the only
    // ground for refusing it.
    const std::string relative = fs::relative(copy, fs::current_path()).string();
    const std::string cases[] = {
        dir + "/Chybi.so",    // no such library
        kFilterWithoutExport, // no ImportSS
        "",                   // no path
        relative,             // only an absolute path is loaded
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        SetSlot(1, path);
        MessageBoxRecorder boxes;
        // Unlike a failing filter, an unusable path is passed over silently: no message box is
        // expected.
        main->FiltrClick(1);
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_EQ(DocumentCount(), 0);
    }
    EXPECT_EQ(::dlopen(copy.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the relative path was loaded";
    // A slot without a menu item offers nothing either.
    main->FiltrClick(5);
    // kFilterSlots itself, used as an index, must be ignored just like a slot without a menu item.
    main->FiltrClick(TFMainWindow::kFilterSlots);
    EXPECT_EQ(DocumentCount(), 0);
}

} // namespace
