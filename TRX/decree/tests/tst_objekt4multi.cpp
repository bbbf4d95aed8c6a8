// The object window and its header: the controls the header shows for a method, the variant
// switch that replaces the frame and converts the input, and closing with its write-back.

#include "Catalogue.h"
#include "Grab.h"
#include "HeaderFrame.h"
#include "Method.h"
#include "Object.h"
#include "ObjectWindowKit.h"
#include "Objekt4Multi.h"
#include "Part.h"
#include "Review.h"
#include "ReviewData.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXCheckBox.h"
#include "VXConfig.h"
#include "VXConsistList.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXFrame.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXListView.h"
#include "VXMessageBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Has one field in common with InputB and one of its own, so a switch shows what the conversion
// carries over and what it drops. Rows and class are static: the class keeps using the rows, and
// tests compare classes by address.
TVXDataClass* InputA() {
    static DataItem rows[] = {
        {"Spolecne", dtDouble, 0, 0, 0, 1, nullptr},
        {"Jen A", dtDouble, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_TST_O4M_A", 0, rows);
    return &dc;
}

TVXDataClass* InputB() {
    static DataItem rows[] = {
        {"Spolecne", dtDouble, 0, 0, 0, 1, nullptr},
        {"Jen B", dtDouble, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_TST_O4M_B", 0, rows);
    return &dc;
}

// The record behind one line of the opener's list. "Name", "Cena" and "Status" are the fields the
// window writes on closing.
TVXDataClass* RowClass() {
    static DataItem rows[] = {
        {"Name", dtString, 0, 0, 0, 1, nullptr},
        {"Cena", dtDouble, 0, 0, 0, 1, nullptr},
        {"Status", dtInt8, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_TST_O4M_ROW", 0, rows);
    return &dc;
}

// The data of the calling form: a single list field whose records are of RowClass. RowClass() is
// called while the table is initialised, so the row class exists before the class that refers to
// it.
TVXDataClass* HostClass() {
    static DataItem rows[] = {
        {"Seznam", dtList, RowClass(), 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_TST_O4M_HOST", 0, rows);
    return &dc;
}

// What the kinds' check reports (g_findings): 0 nothing, 1 a warning, 2 an error and a warning,
// 3 an error.
bool CheckKind(TVXMethod*, TVXConsistList& list) {
    // The two bits are tested separately, so 3 gives both entries. The result stays false in each
    // case; what was found travels in the list.
    if (g_findings & 1) list.AddWarning("chybí popis"_vx, "Popis"_vx);
    if (g_findings & 2) list.AddError("chybí cena"_vx, "Spolecne"_vx);
    return false;
}

// Doubling keeps the price apart from the input: 1250.5 gives 2501, so a row showing 2501 got the
// computed price and not a copy of the field.
double ComputeKind(TVXMethod* method, CalcInfo*, TVXDataClassObject*) {
    return method->Input.GetDouble("Spolecne") * 2;
}

// Builds a calling form with a two-row list and opens the object window on one of the rows or on
// none. On closing, the window writes name, price and status into that row's record and the list
// view shows the new name. host_ holds the records and is destroyed after TearDown, so it outlives
// both the window and the form that use it.
class ObjectWindow : public ObjectWindowTest {
protected:
    ObjectWindow() : ObjectWindowTest(IDOK, "Garáž") {}

    static void SetUpTestSuite() {
        ObjectWindowTest::SetUpTestSuite();
        // The catalogue registry owns the kinds.
        varA = new TVXMVariant("TstO4MA", 900, 0, "Varianta A", "", "", 0, InputA(), nullptr, CheckKind,
                               FrameA, ComputeKind, 0, nullptr);
        varB = new TVXMVariant("TstO4MB", 901, 0, "Varianta B", "", "", 1, InputB(), nullptr, CheckKind,
                               FrameB, ComputeKind, 0, nullptr);
    }

    void SetUp() override {
        ObjectWindowTest::SetUp();
        desc_ = new TVXMethodDesc(VYHLASKA_540_2002, "TstO4M", "T", nullptr);
        desc_->Variants = {varA, varB};
        // With this set the header hides the box for use and shows it ticked, as the header test
        // expects.
        desc_->AlwaysUsed = 1;
        AddMethod(desc_, varA);

        host_ = std::make_unique<TVXDataClassObject>(HostClass());
        for (const TVXString& name : {"první"_vx, "druhý"_vx}) {
            auto* row = new TVXDataClassObject(RowClass());
            row->SetString("Name", name);
            // Both rows start at 7, a price the kinds here do not compute, so an unwanted write
            // shows up.
            row->SetDouble("Cena", 7);
            host_->GetList("Seznam")->Insert(row);
        }
        SetNextFormData(host_.get(), nullptr);
        report_ = new TReportStandIn(review_.get());
        list_ = new TVXListView(report_, report_);
        // The view finds its records by field name in the form's data; both references are set
        // before Loaded brings the form up.
        list_->Reference = "Seznam";
        list_->SetColumnReferences({"Name"});
        report_->Loaded();
    }

    void TearDown() override {
        // The window goes before the form, because it keeps the form as its caller. If it has
        // closed already, the pointer is null and the delete does nothing.
        delete window_.data();
        delete report_;
        ObjectWindowTest::TearDown();
    }

    // Looks up the list afresh on each call, so the same index can mean another record after an
    // insert or a removal. The result is null if the item is not a TVXDataObject.
    TVXDataObject* Row(uint32_t i) {
        return dynamic_cast<TVXDataObject*>(host_->GetList("Seznam")->GetItem(i));
    }

    TFObjekt4Multi* Open(TVXDataObject* row) {
        // The order matters: the constructor takes the object from the slot, so the slot is filled
        // first, and the caller and the row are set before the window is shown. With a null row no
        // opener is set and closing writes nowhere.
        TFObjekt4Multi::SetCreatingObject(object_.get());
        window_ = new TFObjekt4Multi();
        window_->CallerForm = report_;
        if (row) window_->SetOpenerRow(list_, row);
        window_->show();
        return window_;
    }

    bool CloseWindow() { return ObjectWindowTest::CloseWindow(window_); }

    static TVXMVariant* varA;
    static TVXMVariant* varB;
    TVXMethodDesc* desc_ = nullptr;
    std::unique_ptr<TVXDataClassObject> host_;
    TReportStandIn* report_ = nullptr;
    TVXListView* list_ = nullptr;
    QPointer<TFObjekt4Multi> window_;
};

TVXMVariant* ObjectWindow::varA = nullptr;
TVXMVariant* ObjectWindow::varB = nullptr;

TEST_F(ObjectWindow, OpensWithHeaderAndTheKindsFrameAndTakesTheObjectOnce) {
    TFObjekt4Multi* w = Open(nullptr);
    EXPECT_EQ(TFObjekt4Multi::CreatingObject(), nullptr);
    EXPECT_EQ(w->Object(), object_.get());
    EXPECT_EQ(w->Method(), object_->GetMethod(0));
    ASSERT_NE(w->VariantFrame(), nullptr);
    EXPECT_EQ(w->VariantFrame()->objectName(), "FrameA");
    EXPECT_EQ(static_cast<TKindFrame*>(w->VariantFrame())->edit->DataObject(), &object_->GetMethod(0)->Input);
    TFHeaderFrame* h = w->FHeaderFrame1;
    EXPECT_EQ(h->VXStringEdit1->text(), QString::fromUtf8("Garáž"));
    EXPECT_LT(h->geometry().bottom(), w->VariantFrame()->geometry().top());
    EXPECT_EQ(w->dxSideBar1->count(), 1);
    EXPECT_EQ(w->dxSideBar1->item(0)->text(), QString::fromUtf8("OK-Zavřít"));
    EXPECT_EQ(w->CurrentMethodVyhlaska(), std::optional<VyhlaskaCode>(VYHLASKA_540_2002));
    // The part choice lists the appraisal's parts under their names.
    ASSERT_NE(h->LVSelection->ChoiceTable(), nullptr);
    EXPECT_STREQ(h->LVSelection->ChoiceTable()[1].caption, "Zahrada"_vx.c_str());
    // The end mark follows the second part directly, so this window offers no choice for all
    // parts.
    EXPECT_EQ(h->LVSelection->ChoiceTable()[2].value, SEL_END);
    w->FHeaderFrame1->LVSelection->UpdateParams(); // the previous table is released by its handler
    w->resize(700, 300);
    w->grab().save(testutils::GrabPath("objekt4multi.png"));

    // A second window without a new call binds no object.
    delete window_.data();
    // window_ does not track this window, so the test deletes it itself.
    auto* stale = new TFObjekt4Multi();
    EXPECT_EQ(stale->Object(), nullptr);
    EXPECT_EQ(stale->VariantFrame(), nullptr);
    delete stale;
}

TEST_F(ObjectWindow, HeaderShowsTheControlsTheMethodAsksFor) {
    TFObjekt4Multi* w = Open(nullptr);
    TFHeaderFrame* h = w->FHeaderFrame1;
    // One decree method: no method choice, the variant at the name edit, the box hidden and ticked.
    EXPECT_TRUE(h->MetSelection->isHidden());
    EXPECT_FALSE(h->VarSelection->isHidden());
    // With no method choice shown, the variant moves to the left edge of the name edit, and its
    // label to that of the name label.
    EXPECT_EQ(h->VarSelection->x(), h->VXStringEdit1->x());
    EXPECT_EQ(h->VarLabel->x(), h->NameLabel->x());
    EXPECT_TRUE(h->UsedCheckBox->isHidden());
    EXPECT_TRUE(h->UsedCheckBox->isChecked());
    EXPECT_FALSE(h->LVSelection->isHidden());

    // A second, market method: the method choice with the variant to its right, the box shown.
    auto* market = new TVXMethodDesc("TstO4MTrh", "Trh", nullptr);
    market->Variants = {varA};
    object_->Data.SetBool("Is used", false);
    TVXMethod* second = AddMethod(market, varA);
    h->SetObject(second, false);
    EXPECT_FALSE(h->MetSelection->isHidden());
    // QRect::right() is the last column inside the rectangle, so 1 is added to get past it. A
    // choice at x 100 with width 50 has right() 149, which puts the label at 149 + 1 + 60 = 210.
    EXPECT_EQ(h->VarLabel->x(), h->MetSelection->geometry().right() + 1 + 60);
    EXPECT_EQ(h->VarSelection->x(), h->VarLabel->geometry().right() + 1 + 10);
    EXPECT_FALSE(h->UsedCheckBox->isHidden());
    EXPECT_TRUE(h->NameLabel->isHidden());

    // Every variant disabled: no variant choice; no report parts: no "Část/LV:".
    review_->DisableVariant(varA, nullptr);
    review_->ReviewData.SetByte("Druh casti", 0);
    h->SetObject(second, true);
    EXPECT_TRUE(h->VarSelection->isHidden());
    EXPECT_TRUE(h->VarLabel->isHidden());
    EXPECT_TRUE(h->LVSelection->isHidden());
    EXPECT_TRUE(h->LVLabel->isHidden());
    // Without a method neither the method nor the variant shows.
    h->SetObject(nullptr, true);
    EXPECT_TRUE(h->MetSelection->isHidden());
    EXPECT_TRUE(h->VarSelection->isHidden());
    // Mode 0 hides the header.
    h->InitFrameParams(0);
    EXPECT_TRUE(h->isHidden());
}

TEST_F(ObjectWindow, VariantChoiceSwitchesTheKindAndItsFrame) {
    // Disabling takes the variant out of the choice only; the method still has it and the window
    // opens with its frame.
    review_->DisableVariant(varA, nullptr);
    desc_->Variants = {varA, varB};
    object_->GetMethod(0)->Input.SetDouble("Jen A", 3);
    TFObjekt4Multi* w = Open(nullptr);
    TVXSelection* var = w->FHeaderFrame1->VarSelection;
    // The disabled variant is left out; codes are positions in the descriptor's list.
    ASSERT_NE(var->ChoiceTable(), nullptr);
    EXPECT_EQ(var->ChoiceTable()[0].value, 1);
    EXPECT_EQ(var->ChoiceTable()[1].value, SEL_END);
    // Kept to show that the old frame is destroyed by the switch and not merely hidden behind the
    // new one.
    QPointer<TVXFrame> before = w->VariantFrame();

    uint32_t b = 1;
    var->SetData(&b, soNormalSet);
    TVXMethod* m = object_->GetMethod(0);
    EXPECT_EQ(m->Variant, varB);
    EXPECT_EQ(m->Input.GetDataClass(), InputB());
    // The common field keeps its value through the conversion; the 3 in "Jen A" has no field in
    // InputB.
    EXPECT_DOUBLE_EQ(m->Input.GetDouble("Spolecne"), 1250.5);
    EXPECT_TRUE(before.isNull());
    ASSERT_NE(w->VariantFrame(), nullptr);
    EXPECT_EQ(w->VariantFrame()->objectName(), "FrameB");
    EXPECT_EQ(static_cast<TKindFrame*>(w->VariantFrame())->edit->DataObject(), &m->Input);
}

// findings holds the bits CheckKind reads and answer goes to each box. price and status are what
// the row must hold after closing; when closes is false the test returns before reading them.
struct CloseCase {
    int findings;
    int answer;
    bool closes;
    double price;
    int8_t status;
};

class ObjectWindowClose : public ObjectWindow, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ObjectWindowClose, WritesPriceAndStatusIntoItsRow) {
    const CloseCase& c = GetParam();
    g_findings = c.findings;
    // No closing case expects a price of 7 or a status of 5, so these values tell an untouched row
    // from a written one.
    Row(1)->SetDouble("Cena", 7);
    Row(1)->SetInt8("Status", 5);
    TFObjekt4Multi* w = Open(Row(1));
    // Changed after opening, so the new name can reach the row only through the write on closing.
    object_->Data.SetString("Name", "Garáž u domu"_vx);
    testutils::MessageBoxRecorder boxes(c.answer);
    EXPECT_EQ(CloseWindow(), c.closes);
    // One box at most, even when an error and a warning are both found.
    EXPECT_EQ(boxes.Shown().size(), c.findings ? 1u : 0u);
    if (c.findings) {
        EXPECT_EQ(boxes.Shown()[0].title, "Upozornění");
        EXPECT_NE(boxes.Shown()[0].text.find("\nChcete chybu hned napravit?"), std::string::npos);
    }
    if (!c.closes) {
        // The valuer fixes the problem: the row is untouched.
        EXPECT_EQ(w, window_.data());
        EXPECT_DOUBLE_EQ(Row(1)->GetDouble("Cena"), 7);
        EXPECT_EQ(Row(1)->GetInt8("Status"), 5);
        return;
    }
    EXPECT_DOUBLE_EQ(Row(1)->GetDouble("Cena"), c.price);
    EXPECT_EQ(Row(1)->GetInt8("Status"), c.status);
    EXPECT_EQ(Row(1)->GetString("Name"), "Garáž u domu"_vx);
    // The neighbouring row keeps its name, so the write hit the opener's row alone.
    EXPECT_EQ(Row(0)->GetString("Name"), "první"_vx);
    EXPECT_EQ(list_->topLevelItem(1)->text(0), QString::fromUtf8("Garáž u domu"));
}

// Without findings the price is 1250.5 * 2 = 2501 and the status -1. Any finding makes the price
// 0; the status is then 1 for warnings alone and 0 as soon as there is an error.
INSTANTIATE_TEST_SUITE_P(Answers, ObjectWindowClose,
                         ::testing::Values(CloseCase{0, IDNO, true, 2501, -1}, // consistent: its price
                                           CloseCase{1, IDNO, true, 0, 1},     // warnings only
                                           CloseCase{3, IDNO, true, 0, 0},     // error and warning
                                           CloseCase{2, IDNO, true, 0, 0},     // error only
                                           CloseCase{1, IDYES, false, 0, 0})); // stays open

TEST_F(ObjectWindow, WritesBackOnlyIntoItsOwnRowWhileTheListHoldsIt) {
    TVXList* rows = host_->GetList("Seznam");
    // The row goes while the window is open: nothing lands in another row or past the list.
    Open(Row(1));
    // After the removal the list has one row, so a write by the remembered position 1 would go
    // past its end.
    rows->Remove(Row(1));
    ASSERT_TRUE(CloseWindow());
    EXPECT_EQ(rows->Count(), 1u);
    EXPECT_EQ(Row(0)->GetString("Name"), "první"_vx);
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Cena"), 7);

    // A row put in front: the window writes into its own record, now the second.
    Open(Row(0));
    auto* front = new TVXDataClassObject(RowClass());
    front->SetDouble("Cena", 7);
    rows->Insert(front, 0);
    ASSERT_TRUE(CloseWindow());
    // A write by position would have put 2501 here. The window follows the record it was opened
    // on, which the insert moved from 0 to 1.
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Cena"), 7);
    EXPECT_DOUBLE_EQ(Row(1)->GetDouble("Cena"), 2501);
    EXPECT_EQ(Row(1)->GetString("Name"), "Garáž"_vx);

    // A window opened without a row writes nowhere.
    Open(nullptr);
    ASSERT_TRUE(CloseWindow());
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Cena"), 7);
}

TEST_F(ObjectWindow, GoesWithItsObjectAskingAndWritingNothing) {
    // Closed by the valuer, the window would offer to mend the error and write into its row.
    g_findings = 2;
    Open(Row(1));
    ASSERT_TRUE(window_);
    // Destroying the object takes the window with it at once, without a deferred delete. The error
    // set above would bring up a box if the usual closing ran, so the empty recorder shows that it
    // did not.
    object_.reset();
    EXPECT_TRUE(window_.isNull());
    EXPECT_TRUE(quiet_->Shown().empty());
    EXPECT_DOUBLE_EQ(Row(1)->GetDouble("Cena"), 7);
    EXPECT_EQ(Row(1)->GetString("Name"), "druhý"_vx);
}

TEST_F(ObjectWindow, SideBarClosesOnlyThroughItsFirstItem) {
    Open(Row(0));
    // The side bar has a single item, so index 1 belongs to none and the handler must leave the
    // window open.
    window_->dxSideBar1ItemClick(1);
    EXPECT_FALSE(window_.isNull());
    window_->dxSideBar1ItemClick(0);
    // The closed window waits for a deferred delete, which has to be carried out by hand without
    // an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
    // Closing from the side bar takes the same path as any other close, write-back included: the 7
    // becomes 2501.
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Cena"), 2501);
}

} // namespace
