// The market-value pages of the savings-bank, chamber and general report windows: each page makes
// its section's object once and hosts the frame of the chosen variant; commercial properties get the
// valuation lists; the part and variant choices; the figures of the page's method in the status bar.

#include "ReportTestKit.h"

#include "CalcInfo.h"
#include "ConstructionShares.h"
#include "FigureTexts.h"
#include "Grab.h"
#include "HeaderFrame.h"
#include "IncomeRecords.h"
#include "MarketFrames.h"
#include "Method.h"
#include "Object.h"
#include "Part.h"
#include "PorovTrh.h"
#include "PorovTrhFrame.h"
#include "Rounding.h"
#include "TrhWindows.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataClass.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXSelection.h"
#include "VXSheet.h"
#include "VXStatusBar.h"
#include "VynosTrh.h"
#include "VynosTrhFrame.h"

#include <QScrollArea>

#include <cstring>
#include <vector>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Walks a choice table up to its SEL_END row. A null table gives an empty vector and a null
// caption an empty string, so a comparison fails with readable text instead of crashing. Captions
// become UTF-8 so that they compare with the literals in this source.
std::vector<std::pair<int32_t, std::string>> Rows(const SelItem* table) {
    std::vector<std::pair<int32_t, std::string>> rows;
    for (const SelItem* r = table; r && r->value != SEL_END; ++r)
        rows.emplace_back(r->value, VXToUtf8(TVXString(r->caption ? r->caption : "")));
    return rows;
}

// The window's picture for a person to look at; false when it is empty or of one colour.
bool GrabPage(QWidget* w, const char* name) {
    const QImage image = w->grab().toImage();
    // Saved before the checks, so that a picture that fails them can still be looked at.
    image.save(testutils::GrabPath(QString::fromLatin1(name) + ".png"));
    return !image.isNull() && image.width() > 50 && image.height() > 50 && testutils::NotOneColour(image);
}

} // namespace

// Shared steps of the page tests: OpenAppraisal sets up the appraisal, ShowPage switches the
// window to one page, and SectionObjects looks into the review to see what the page made there.
class TrhWindows : public ReportWindowTest {
protected:
    // The window classes and market frames are registered before the base SetUp runs. The status
    // handlers come last because they are installed on main, which belongs to the base fixture.
    void SetUp() override {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterVynosTrhClasses();
        RegisterPorovTrhClasses();
        InstallMarketFrames();
        ReportWindowTest::SetUp();
        main->InstallStatusHandlers();
    }

    // Fills the property type and the kind of parts while the review is being opened. A parts
    // value of 0 leaves the part list empty; any other value adds the same two parts, whatever the
    // number. A failed assertion in here leaves only this helper, so callers check what they get
    // from ShowPage.
    void OpenAppraisal(TVXMReview* methodology, uint16_t propertyType, uint8_t parts = 0) {
        ASSERT_TRUE(Open(methodology, [propertyType, parts](TVXReview& r) {
            r.ReviewData.SetWord("Typ nemovitosti", propertyType);
            r.ReviewData.SetByte("Druh casti", parts);
            if (!parts) return;
            // The ids run 7, 9, so that neither can be mistaken for a position in the list, 0 or
            // 1. PartChoicesByPositionOrById depends on these numbers.
            uint32_t id = 7;
            for (const char* name : {"Dům", "Garáž"}) {
                auto* part = new TVXPart(&r);
                part->Data.SetDword("Id", id);
                id += 2;
                part->Data.SetString("Název"_vx.c_str(), Utf8ToVX(name));
                r.Parts.Insert(part);
            }
        }));
    }

    // The page of that item id, chosen as the valuer chooses it.
    TVXCustomFrame* ShowPage(uint32_t id) {
        // The first item with the id is taken; an id the methodology does not offer gives null,
        // which the tests assert on.
        for (TVXReviewInterfaceItem* item : review->InterfaceItems)
            if (item->Id == id) {
                window->ActivateSection(item, true);
                // Lets the events posted by the switch arrive before anyone looks at the new page.
                QApplication::processEvents();
                return window->CurrentFrame;
            }
        return nullptr;
    }

    // The objects of the bundle whose section has the grid key.
    std::vector<TVXObject*> SectionObjects(const char* bundle, const char* gridKey) {
        // Keeps the order of the list. A missing bundle gives an empty vector, and entries that
        // are no TVXObject or have no section are passed over.
        std::vector<TVXObject*> found;
        TVXList* list = review->GetObjects(bundle);
        for (uint32_t i = 0; list && i < list->Count(); ++i) {
            auto* o = dynamic_cast<TVXObject*>(list->GetItem(static_cast<uint16_t>(i)));
            if (o && o->Section && std::strcmp(o->Section->GridKey, gridKey) == 0) found.push_back(o);
        }
        return found;
    }
};

// Follows one income object through creation, a change of variant and a return to its page. The
// pointers taken at the start are compared again at the end, so a silently replaced object or
// method would be noticed.
TEST_F(TrhWindows, IncomePageMakesItsObjectOnceAndSwitchesTheVariantFrame) {
    OpenAppraisal(GetMethodologyZmor(), 0);
    auto* page = dynamic_cast<TFVynosTrh*>(ShowPage(9));
    ASSERT_NE(page, nullptr);
    // The pending method is static and would outlive this page, so it must be empty again once the
    // page stands.
    EXPECT_EQ(TFVynosTrh::PendingMethod(), nullptr);
    std::vector<TVXObject*> objects = SectionObjects("Objects", "SG_VYNOSY");
    ASSERT_EQ(objects.size(), 1u);
    TVXObject* object = objects[0];
    // A new income object counts, so its value reaches the recapitulation.
    EXPECT_TRUE(object->Data.GetBool("Is used"));
    // This page stores the variant's code, 35 for the first one, not its position. The comparison
    // page stores the position instead, see the 0 in the next test.
    EXPECT_EQ(object->Data.GetWord("Variant index"), 35);
    TVXMethod* method = page->Method();
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(page->Object(), object);
    // The link must hold in both directions: the page leads to the object, and the page's method
    // points back to it.
    EXPECT_EQ(method->Object, object);
    EXPECT_EQ(method->Variant->Kind, 211);
    EXPECT_FALSE(method->Input.GetBool("IsFuture"));
    TFHeaderFrame* header = page->FHeaderFrame1;
    EXPECT_EQ(header->VarSelection->text(), U("ŽMOR Konstantní zisk po neomezenou dobu"));
    EXPECT_FALSE(page->findChild<QWidget*>("VXPanel1")->isVisibleTo(page));
    // The chamber's variants by their codes; the fourth shares the third's code.
    EXPECT_EQ(Rows(header->VarSelection->ChoiceTable()),
              (std::vector<std::pair<int32_t, std::string>>{
                  {35, "ŽMOR Konstantní zisk po neomezenou dobu"},
                  {36, VXToUtf8(TVXString(method->MethodDesc->Variants[1]->Title))},
                  {37, VXToUtf8(TVXString(method->MethodDesc->Variants[2]->Title))},
                  {37, VXToUtf8(TVXString(method->MethodDesc->Variants[3]->Title))}}));
    auto* frame = dynamic_cast<TFVynosTrhFrame*>(page->VariantFrame());
    ASSERT_NE(frame, nullptr);
    // The addresses are compared: the frame edits the method's own Input, so what is typed needs
    // no copying back.
    EXPECT_EQ(frame->DataObject, &method->Input);
    EXPECT_EQ(frame->parentWidget(), page);
    // The rows are checked with isVisibleTo, which asks whether the row itself is hidden inside
    // the frame and does not depend on the window being on screen.
    EXPECT_FALSE(frame->GrowthRow->isVisibleTo(frame));
    EXPECT_FALSE(frame->InflationRow->isVisibleTo(frame));
    EXPECT_TRUE(GrabPage(window, "trh_vynos_page"));

    // Code 37: the third variant's frame replaces the first's, growth and inflation show.
    const uint32_t code = 37;
    // The cast is there because SetData takes a non-const pointer; the code is passed by address
    // and so needs a variable.
    ASSERT_TRUE(header->VarSelection->SetData(const_cast<uint32_t*>(&code), soNormalSet));
    QApplication::processEvents();
    // Two rows of the table carry code 37. The choice settles on the first of them, Variants[2],
    // and not on Variants[3].
    EXPECT_EQ(method->Variant, method->MethodDesc->Variants[2]);
    EXPECT_EQ(object->Data.GetWord("Variant index"), 37);
    auto* next = dynamic_cast<TFVynosTrhFrame*>(page->VariantFrame());
    ASSERT_NE(next, nullptr);
    // Only the address is compared; the old frame must not be dereferenced after the switch.
    EXPECT_NE(next, frame);
    // Counting the frames under the page shows that the old one is gone and not merely hidden
    // behind the new one.
    int frames = 0;
    for (QFrame* f : page->findChildren<QFrame*>())
        frames += dynamic_cast<TFVynosTrhFrame*>(f) != nullptr;
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(next->GrowthRow->isVisibleTo(next));
    EXPECT_TRUE(next->InflationRow->isVisibleTo(next));

    // Another page and back: the same object, its variant kept.
    ShowPage(1);
    // The page is fetched again, because the pointer from before the switch need not be valid any
    // more.
    page = dynamic_cast<TFVynosTrh*>(ShowPage(9));
    ASSERT_NE(page, nullptr);
    // The vectors hold pointers, so this fails both on a second object and on a new one in place
    // of the first.
    EXPECT_EQ(SectionObjects("Objects", "SG_VYNOSY"), objects);
    EXPECT_EQ(page->Method(), method);
    EXPECT_EQ(object->Data.GetWord("Variant index"), 37);
    EXPECT_EQ(method->Variant, method->MethodDesc->Variants[2]);
}

// Items 19 and 18 are the future pages and work in the bundle "ObjectsF"; item 15 is the present
// comparison and works in "Objects". Besides the bundle, the method's own "IsFuture" must agree,
// since it is stored separately.
TEST_F(TrhWindows, FuturePagesValueTheFutureStateAndComparisonCountsAlways) {
    OpenAppraisal(GetMethodologyZmor(), 0);
    auto* income = dynamic_cast<TFVynosTrh*>(ShowPage(19));
    ASSERT_NE(income, nullptr);
    EXPECT_TRUE(income->FutureState());
    ASSERT_EQ(SectionObjects("ObjectsF", "SG_VYNOSY").size(), 1u);
    // Opening the future page must not leave an object among the present ones.
    EXPECT_TRUE(SectionObjects("Objects", "SG_VYNOSY").empty());
    ASSERT_NE(income->Method(), nullptr);
    EXPECT_TRUE(income->Method()->Input.GetBool("IsFuture"));
    EXPECT_NE(dynamic_cast<TFVynosTrhFrame*>(income->VariantFrame()), nullptr);

    auto* comparison = dynamic_cast<TFPorovTrh*>(ShowPage(15));
    ASSERT_NE(comparison, nullptr);
    std::vector<TVXObject*> objects = SectionObjects("Objects", "SG_POROVNANI");
    ASSERT_EQ(objects.size(), 1u);
    TVXMethod* method = comparison->Method();
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->Variant->Kind, 212);
    EXPECT_FALSE(method->Input.GetBool("IsFuture"));
    // Chosen by position: the only variant is the first.
    EXPECT_EQ(objects[0]->Data.GetWord("Variant index"), 0);
    EXPECT_EQ(
        Rows(comparison->FHeaderFrame1->VarSelection->ChoiceTable()),
        (std::vector<std::pair<int32_t, std::string>>{{0, VXToUtf8(TVXString(method->Variant->Title))}}));
    EXPECT_NE(dynamic_cast<TFPorovTrhFrame*>(comparison->VariantFrame()), nullptr);
    // Not a commercial property: the comparison always counts, and the box says so unseen.
    TVXCheckBox* used = comparison->FHeaderFrame1->UsedCheckBox;
    EXPECT_TRUE(used->GetChecked());
    EXPECT_FALSE(used->isVisibleTo(comparison));
    // The box alone is not enough: the object's data and the method's Used flag must say the same.
    EXPECT_TRUE(objects[0]->Data.GetBool("Is used"));
    EXPECT_TRUE(method->Used);
    EXPECT_TRUE(GrabPage(window, "trh_porov_page"));

    auto* future = dynamic_cast<TFPorovTrh*>(ShowPage(18));
    ASSERT_NE(future, nullptr);
    ASSERT_EQ(SectionObjects("ObjectsF", "SG_POROVNANI").size(), 1u);
    EXPECT_TRUE(future->Method()->Input.GetBool("IsFuture"));
}

// For a page that is no TFTrhWindow only the object name is compared, and hostsFrame is not read.
// A window is also checked for its variant frame, its header, its part selection and its object.
TEST_F(TrhWindows, EachPageByMethodologyAndPropertyType) {
    struct Case {
        const char* what;
        TVXMReview* (*methodology)();
        uint16_t type;
        uint8_t parts;
        uint32_t page;
        const char* shown; // the page's object name
        bool hostsFrame;
    };
    // Property type and parts decide together. Type 50 with parts gets the list on page 9, while
    // the same type without parts gets the window; on page 16 type 50 gets a list even without
    // parts. Type 0 with parts still gets the income window.
    const Case cases[] = {
        {"commercial in parts: income list", &GetMethodologyZmor, 50, 1, 9, "FOceneniVynosyFrame", false},
        {"commercial in parts: future income list", &GetMethodologyZmor, 50, 1, 19, "FOceneniVynosyFrame",
         false},
        {"commercial in parts: comparison list", &GetMethodologyZmor, 60, 2, 15, "FOceneniPorovTrhFrame",
         false},
        {"commercial in parts: land list", &GetMethodologyMarvelna, 150, 1, 8, "FOceneniPozemkyTrhFrame",
         false},
        {"commercial: present cost list", &GetMethodologyZmor, 50, 0, 16, "FOceneniVecnaFrame", false},
        {"commercial: future cost list", &GetMethodologyZmor, 72, 0, 17, "FOceneniVecnaFFrame", false},
        {"commercial without parts: income window", &GetMethodologyZmor, 50, 0, 9, "FVynosTrh", true},
        {"commercial without parts: land window", &GetMethodologyZmor, 50, 0, 8, "FPozemkyTrh", false},
        {"house in parts: income window", &GetMethodologyZmor, 0, 1, 9, "FVynosTrh", true},
        {"house: cost window", &GetMethodologyZmor, 0, 0, 16, "FVecnaTrh", false},
        {"house: future cost window", &GetMethodologyZmor, 0, 0, 17, "FVecnaFTrh", false},
        {"house: future land window", &GetMethodologyMarvelna, 0, 0, 22, "FPozemkyTrh", false},
        {"savings bank: income without variants", &GetMethodologyMarvelna, 0, 0, 9, "FVynosTrh", false},
        {"general: income without variants", &GetMethodologyObecna, 0, 0, 9, "FVynosTrh", false},
        {"general: comparison window", &GetMethodologyObecna, 0, 0, 15, "FPorovTrh", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens an appraisal of its own, so the objects made by the previous page do not
        // count here.
        OpenAppraisal(c.methodology(), c.type, c.parts);
        TVXCustomFrame* page = ShowPage(c.page);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName().toStdString(), c.shown);
        if (auto* w = dynamic_cast<TFTrhWindow*>(page)) {
            EXPECT_EQ(w->VariantFrame() != nullptr, c.hostsFrame);
            EXPECT_TRUE(w->FHeaderFrame1->isVisibleTo(w));
            // The part selection is shown exactly when the appraisal was opened with a kind of
            // parts other than 0.
            EXPECT_EQ(w->FHeaderFrame1->LVSelection->isVisibleTo(w), c.parts != 0);
            // The section's object, one only, in the page's bundle.
            const bool future = c.page == 17 || c.page == 22;
            // Pages 17 and 22 look in "ObjectsF". Page 19 is a future page too, but in this table
            // it appears only as a list and does not get here. An empty result makes at(0) throw,
            // which fails the test.
            EXPECT_EQ(w->Object(), SectionObjects(future ? "ObjectsF" : "Objects", w->Rules().GridKey).at(0));
        }
    }
}

// Covers two different lacks: a methodology with the section but no method for it still gets a
// page and an object, while one without the section gets neither.
TEST_F(TrhWindows, WithoutAMethodOfTheKindOrASectionNothingIsValued) {
    int runs = 0;
    ObjectWindowReportHook() = [&runs](IObjektWindow*) { ++runs; };
    OpenAppraisal(GetMethodologyObecna(), 0);
    auto* page = dynamic_cast<TFVynosTrh*>(ShowPage(9));
    ASSERT_NE(page, nullptr);
    // The object is made all the same; only its method is missing.
    ASSERT_EQ(SectionObjects("Objects", "SG_VYNOSY").size(), 1u);
    EXPECT_EQ(page->Method(), nullptr);
    EXPECT_EQ(page->VariantFrame(), nullptr);
    EXPECT_FALSE(page->FHeaderFrame1->VarSelection->isVisibleTo(page));
    EXPECT_EQ(page->FHeaderFrame1->VarSelection->ChoiceTable(), nullptr);
    EXPECT_EQ(TFVynosTrh::PendingMethod(), nullptr);
    // Called directly, without a method to report on; the counter in the hook must stay at 0.
    page->VXButton1Click();
    EXPECT_EQ(runs, 0);

    // A page with a method runs the report of its own window.
    IObjektWindow* ran = nullptr;
    ObjectWindowReportHook() = [&ran](IObjektWindow* w) { ran = w; };
    auto* comparison = dynamic_cast<TFPorovTrh*>(ShowPage(15));
    ASSERT_NE(comparison, nullptr);
    comparison->VXButton1->click();
    EXPECT_EQ(ran, comparison);
    // The hook refers to the local variable ran, so it is cleared before that goes out of scope.
    ObjectWindowReportHook() = nullptr;

    // A methodology without the section: no object, no page.
    OpenAppraisal(GetDecreeMethodology(13), 0);
    // Counted before the call, so that an object left behind by a refused creation would show.
    const uint32_t before = review->GetObjects()->Count();
    // The creating function is called directly here, not through a section item, with the content
    // of the scroll box as parent.
    EXPECT_EQ(CreateVynosTrhWindow(window, window->findChild<QScrollArea*>("ScrollBox")->widget()), nullptr);
    EXPECT_EQ(review->GetObjects()->Count(), before);
    EXPECT_EQ(TFVynosTrh::PendingMethod(), nullptr);
}

// Three forms of the same choice: pages 9 and 15 list the parts by id and add a row for all parts,
// page 16 lists them by id without that row, and page 8 lists them by position. The second part is
// therefore 9 on page 16 but 1 on page 8.
TEST_F(TrhWindows, PartChoicesByPositionOrById) {
    OpenAppraisal(GetMethodologyZmor(), 0, 1);
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < review->Parts.Count(); ++i)
        ids.push_back(
            dynamic_cast<TVXPart*>(review->Parts.GetItem(static_cast<uint16_t>(i)))->Data.GetDword("Id"));
    // Must stop the test when it fails, since ids[0] and ids[1] are used below.
    ASSERT_EQ(ids, (std::vector<uint32_t>{7, 9}));
    using Table = std::vector<std::pair<int32_t, std::string>>;
    const Table byId = {{static_cast<int32_t>(ids[0]), "Dům"},
                        {static_cast<int32_t>(ids[1]), "Garáž"},
                        {43981, "Pro všechny části"}};
    const struct {
        uint32_t page;
        Table rows;
    } cases[] = {
        {9, byId},
        {15, byId},
        {8, {{0, "Dům"}, {1, "Garáž"}}},
        {16, {{static_cast<int32_t>(ids[0]), "Dům"}, {static_cast<int32_t>(ids[1]), "Garáž"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        auto* page = dynamic_cast<TFTrhWindow*>(ShowPage(c.page));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Rows(page->FHeaderFrame1->LVSelection->ChoiceTable()), c.rows);
    }
}

// Checks the way of a figure from the method to the status bar and the review, not the arithmetic:
// the expected value comes from the method's own Calculate.
TEST_F(TrhWindows, StatusBarShowsTheFiguresOfThePageMethod) {
    OpenAppraisal(GetMethodologyZmor(), 0);
    auto* page = dynamic_cast<TFVynosTrh*>(ShowPage(9));
    ASSERT_NE(page, nullptr);
    auto* frame = dynamic_cast<TFVynosTrhFrame*>(page->VariantFrame());
    ASSERT_NE(frame, nullptr);
    TVXMethod* method = page->Method();
    // A rate of 8 % typed by hand, over thirty years.
    method->Input.SetBool("Stanovit míru"_vx.c_str(), true);
    method->Input.SetDouble("Urok", 8);
    method->Input.SetWord("Doba pronajmuti", 30);
    // The sheet adds the record to the method's "Vynosy" list, where the next line picks it up.
    frame->VXSheet1->AddLine();
    TVXDataObject* row = ListRecord(method->Input.GetList("Vynosy"), 0);
    ASSERT_NE(row, nullptr);
    row->SetDouble("Vymera", 100);
    row->SetDouble("Hodnota", 120000);
    // The record was written directly, past the sheet, so the sheet's change handler is called by
    // hand to pass the change on.
    frame->VXSheet1->OnDataChanged(frame->VXSheet1, 0, 5, QString());
    QApplication::processEvents();

    CalcInfo info;
    const double value = method->Calculate(&info);
    // Rules out that an empty calculation agrees with an empty display.
    EXPECT_GT(value, 0);
    QStringList panels;
    for (int i = 0; i < main->VXStatusBar1->PanelCount(); ++i)
        panels << main->VXStatusBar1->PanelText(i);
    // The panel is sought by its text, not its position; on failure all panels are printed.
    EXPECT_TRUE(panels.contains("CC = " + StatusLineCurrency(value))) << panels.join('|').toStdString();
    // The status bar shows the value as calculated, while the review keeps it after
    // RoundToThousands.
    EXPECT_DOUBLE_EQ(review->ReviewData.GetDouble("Vynosova SS"), RoundToThousands(value));
}
