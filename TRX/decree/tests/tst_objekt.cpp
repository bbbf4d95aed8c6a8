// The object window of the valuation lists: the object taken from the slot once, the header and
// the editing frame made at once, method, variant and part choices, the list line kept in step,
// the questions on closing and the side bar.

#include "Catalogue.h"
#include "Grab.h"
#include "HeaderFrame.h"
#include "Method.h"
#include "Object.h"
#include "ObjectWindowKit.h"
#include "Objekt.h"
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
#include "VXDataSeq.h"
#include "VXDoubleEdit.h"
#include "VXFrame.h"
#include "VXImageList.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The table and the class are function-local statics: the rows must outlive the class built on
// them, and each call returns the same pointer, so tests can compare classes by address. The entry
// with a null name ends the table. "Spolecne" also stands in InputB and can survive a change of
// variant; "Jen A" cannot.
TVXDataClass* InputA() {
    static DataItem rows[] = {
        {"Spolecne", dtDouble, 0, 0, 0, 1, nullptr},
        {"Jen A", dtDouble, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_TST_OBJ_A", 0, rows);
    return &dc;
}

// Shares "Spolecne" with InputA but has no "Jen A", so a switch between the two shows which values
// are carried over.
TVXDataClass* InputB() {
    static DataItem rows[] = {
        {"Spolecne", dtDouble, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_TST_OBJ_B", 0, rows);
    return &dc;
}

// What the kinds' check reports (g_findings): bit 0 a warning, bit 1 an error.
bool CheckKind(TVXMethod*, TVXConsistList& list) {
    // The result is false whatever was found, so the window can learn of the findings only from
    // the list. With g_findings at 3 both entries are added, the error first.
    if (g_findings & 2) list.AddError("chybí cena"_vx, "Spolecne"_vx);
    if (g_findings & 1) list.AddWarning("chybí popis"_vx, "Popis"_vx);
    return false;
}

// The price is the input value itself, so 1250.5 in "Spolecne" has to turn up as 1250.50 in the
// price column of the list.
double ComputeKind(TVXMethod* method, CalcInfo*, TVXDataClassObject*) {
    return method->Input.GetDouble("Spolecne");
}

// Puts one object into a summary list and opens its window from that line. The window gets the
// line's handle, through which the line is renewed after a renaming or a close. Two variants with
// different input classes and frames let the tests tell by data class and frame name which one is
// in force. The window refers to both the list and the object, so it must go before them.
class ObjektWindow : public ObjectWindowTest {
protected:
    ObjektWindow() : ObjectWindowTest(IDNO, "Sklad") {}

    static void SetUpTestSuite() {
        // This function hides the base one of the same name, which therefore has to be called by
        // hand. gtest runs it once for each suite, so ObjektWindow and ObjektWindowClose each make
        // their own entries and the statics point to the latest.
        ObjectWindowTest::SetUpTestSuite();
        // The catalogue registry owns the kinds and the method entries.
        varA = new TVXMVariant("TstObjA", 910, 0, "Varianta A", "", "", 0, InputA(), nullptr, CheckKind,
                               FrameA, ComputeKind, 0, nullptr);
        varB = new TVXMVariant("TstObjB", 911, 0, "Varianta B", "", "", 1, InputB(), nullptr, CheckKind,
                               FrameB, ComputeKind, 0, nullptr);
        entry1 = new TVXMMethod("Nakladova metoda", 0, "");
        entry2 = new TVXMMethod("Vynosova metoda", 0, "");
    }

    void SetUp() override {
        ObjectWindowTest::SetUp();
        desc_ = new TVXMethodDesc(VYHLASKA_540_2002, "TstObj", "T", nullptr);
        // The position in this list is the variant's code in the header's choice and in "Variant
        // index": 0 for varA, 1 for varB.
        desc_->Variants = {varA, varB};
        desc_->Method = entry1;
        // Only varA's input class has this field; the 3 shows later whether choosing the same
        // variant again keeps the data.
        AddMethod(desc_, varA)->Input.SetDouble("Jen A", 3);

        // The summary window the list is on.
        list_ = std::make_unique<TReportStandIn>(review_.get());
        seq_ = new TVXDataSeq(list_.get(), list_.get());
        // The three handlers are set before AttachedData and Loaded, so they are in place
        // whichever of the two fills the list.
        seq_->OnSetColumns = [](TVXDataSeq* ds, void*) {
            ds->AddColumn(QStringLiteral("Č."), 40, false);
            ds->AddColumn(QStringLiteral("Název"), 200, false);
            ds->AddColumn(QStringLiteral("Cena"), 100, false);
        };
        // The line starts with a text that is not the object's name. While "starý název" is shown,
        // no update has run; the real name proves that OnUpdateItem did.
        seq_->OnFillItems = [](TVXDataSeq* ds, TVXList* list, void*) {
            for (uint32_t i = 0; i < list->Count(); ++i)
                ds->AddLine(list->GetItem(static_cast<uint16_t>(i)))
                    ->setText(1, QStringLiteral("starý název"));
        };
        seq_->OnUpdateItem = [](TVXDataSeq*, QTreeWidgetItem* item, void*) {
            // The cast holds because the lines are made from objects_, into which nothing but a
            // TVXObject is put.
            auto* o = static_cast<TVXObject*>(TVXDataSeq::LineObject(item));
            item->setText(1, VXToQString(o->Data.GetString("Name")));
            item->setText(2, QString::number(o->GetPrice(), 'f', 2));
        };
        objects_.Clear(false);
        // object_ stays the owner and the list only borrows the pointer, hence Clear with false
        // here and in TearDown.
        objects_.Insert(object_.get());
        seq_->AttachedData(&objects_, nullptr, nullptr);
        list_->Loaded();
    }

    void TearDown() override {
        // If the test has closed the window, window_ is null and the delete does nothing.
        // Otherwise the window goes first, while its list and object still stand, and objects_
        // drops the borrowed pointer before the base fixture cleans up.
        delete window_.data();
        objects_.Clear(false);
        list_.reset();
        // The hook is static and outlives a test. The side bar test puts in a lambda that refers
        // to its own local variable; left there, it could be called in a later test with a dead
        // reference.
        TFObjekt::ComputeObjectHook() = nullptr;
        ObjectWindowTest::TearDown();
    }

    TFObjekt* Open() {
        window_ = OpenObjektWindow(object_.get(), list_.get(), seq_->LineHandle(seq_->topLevelItem(0)));
        return window_;
    }

    bool CloseWindow() { return ObjectWindowTest::CloseWindow(window_); }

    // Null both when there is no frame and when the frame is of another type, so one check against
    // nullptr covers the two.
    TKindFrame* Frame() const { return dynamic_cast<TKindFrame*>(window_->VariantFrame()); }

    // Stands for a choice made by the valuer: the tests rely on the window's handlers having run
    // by the time the call returns.
    static void Choose(TVXSelection* s, uint32_t value) { s->SetData(&value, soNormalSet); }

    static TVXMVariant* varA;
    static TVXMVariant* varB;
    static TVXMMethod* entry1;
    static TVXMMethod* entry2;
    TVXMethodDesc* desc_ = nullptr;
    TVXList objects_;
    std::unique_ptr<TReportStandIn> list_;
    TVXDataSeq* seq_ = nullptr;
    // QPointer becomes null when the window is destroyed, so isNull tells whether it has gone,
    // whichever way it was closed.
    QPointer<TFObjekt> window_;
};

TVXMVariant* ObjektWindow::varA = nullptr;
TVXMVariant* ObjektWindow::varB = nullptr;
TVXMMethod* ObjektWindow::entry1 = nullptr;
TVXMMethod* ObjektWindow::entry2 = nullptr;

TEST_F(ObjektWindow, OpensWithHeaderAndFrameAtOnceAndTakesTheObjectOnce) {
    TFObjekt* w = Open();
    // The window has emptied the slot; otherwise the next window made would take the same object.
    EXPECT_EQ(TFObjekt::CreatingObject(), nullptr);
    EXPECT_EQ(w->Object(), object_.get());
    EXPECT_EQ(w->Method(), object_->GetMethod(0));
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Sklad"));
    EXPECT_EQ(w->size(), QSize(1043, 568));
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(g_framesMade, 1);
    EXPECT_EQ(Frame()->objectName(), "FrameA");
    EXPECT_EQ(Frame()->edit->DataObject(), &object_->GetMethod(0)->Input);
    EXPECT_LT(w->FHeaderFrame1->geometry().bottom(), Frame()->geometry().top());
    // The frames inside find the window, its object and method.
    IObjektWindow* found = FindOwnerObjektWindow(Frame()->edit);
    ASSERT_EQ(found, static_cast<IObjektWindow*>(w));
    EXPECT_EQ(found->Method(), object_->GetMethod(0));
    EXPECT_EQ(w->CurrentMethodVyhlaska(), std::optional<VyhlaskaCode>(VYHLASKA_540_2002));
    // The list's form has the window as its child and the window is the active one.
    EXPECT_EQ(status_->GetNumChildWnd4Parent(list_.get()), 1u);
    EXPECT_EQ(status_->GetActiveWindow(), static_cast<TVXForm*>(w));

    ASSERT_EQ(w->dxSideBar1->count(), 2);
    EXPECT_EQ(w->dxSideBar1->item(0)->text(), QString::fromUtf8("OK-Zavřít"));
    EXPECT_EQ(w->dxSideBar1->item(1)->text(), QString::fromUtf8("Ocenit objekt"));
    EXPECT_LE(w->dxSideBar1->maximumWidth(), 150);
    ASSERT_EQ(w->VXImageList1->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(w->VXImageList1->GetImage(i).size(), QSize(32, 32)) << i;
        EXPECT_FALSE(w->dxSideBar1->item(i)->icon().isNull()) << i;
    }
    // The picture is only saved for looking at; nothing here compares it.
    w->grab().save(testutils::GrabPath("objekt.png"));

    // A window made later without a new call shows no object at all.
    delete window_.data();
    TFObjekt stale;
    EXPECT_EQ(stale.Object(), nullptr);
    EXPECT_EQ(stale.VariantFrame(), nullptr);
    EXPECT_TRUE(stale.FHeaderFrame1->isHidden());
    EXPECT_EQ(g_framesMade, 1);
}

TEST_F(ObjektWindow, PartChoicesListThePartsByIdAndAllParts) {
    TFObjekt* w = Open();
    TVXSelection* lv = w->FHeaderFrame1->LVSelection;
    ASSERT_NE(lv->ChoiceTable(), nullptr);
    // t points into the current table, so it is read only before UpdateParams at the end replaces
    // that table.
    const SelItem* t = lv->ChoiceTable();
    auto* second = dynamic_cast<TVXPart*>(review_->Parts.GetItem(1));
    EXPECT_EQ(static_cast<uint32_t>(t[1].value), second->Data.GetDword("Id"));
    EXPECT_STREQ(t[1].caption, "Zahrada"_vx.c_str());
    EXPECT_EQ(t[2].value, 43981);
    EXPECT_STREQ(t[2].caption, "Pro všechny části"_vx.c_str());
    EXPECT_EQ(t[3].value, SEL_END);
    // 43981 is the code of the choice for all parts. "Part index" stores the chosen code, and for
    // a single part that is its "Id", not its position.
    Choose(lv, 43981);
    EXPECT_EQ(object_->Data.GetDword("Part index"), 43981u);
    Choose(lv, second->Data.GetDword("Id"));
    EXPECT_EQ(object_->Data.GetDword("Part index"), second->Data.GetDword("Id"));
    lv->UpdateParams(); // the previous table goes through the window's handler
}

TEST_F(ObjektWindow, VariantChoiceRemakesTheFrameEachTime) {
    TFObjekt* w = Open();
    TVXSelection* var = w->FHeaderFrame1->VarSelection;
    QPointer<TVXFrame> first = w->VariantFrame();
    Choose(var, 0); // the same variant: the data stay, the frame is new
    // No events are processed between the choice and this check, so the old frame must be
    // destroyed within the choice itself and not by a deferred delete.
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(g_framesMade, 2);
    TVXMethod* m = object_->GetMethod(0);
    EXPECT_EQ(m->Variant, varA);
    EXPECT_DOUBLE_EQ(m->Input.GetDouble("Jen A"), 3);

    Choose(var, 1);
    EXPECT_EQ(m->Variant, varB);
    EXPECT_EQ(m->Input.GetDataClass(), InputB());
    // "Spolecne" is in both input classes and keeps its value, while "Jen A" has no field to go to
    // in InputB.
    EXPECT_DOUBLE_EQ(m->Input.GetDouble("Spolecne"), 1250.5);
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->objectName(), "FrameB");
    EXPECT_EQ(Frame()->edit->DataObject(), &m->Input);
    EXPECT_EQ(object_->Data.GetWord("Variant index"), 1);

    // A disabled variant is left out and the others keep their positions.
    review_->DisableVariant(varA, nullptr);
    var->UpdateParams();
    ASSERT_NE(var->ChoiceTable(), nullptr);
    // The table now begins with varB, yet its code is still 1, the position in the descriptor's
    // list. Numbered anew it would be 0, which is varA's code.
    EXPECT_EQ(var->ChoiceTable()[0].value, 1);
    EXPECT_STREQ(var->ChoiceTable()[0].caption, "TstObjB");
    EXPECT_EQ(var->ChoiceTable()[1].value, SEL_END);
}

TEST_F(ObjektWindow, WithoutMethodOrFrameTheWindowShowsOnlyTheHeader) {
    // A kind whose frame operation makes nothing: the window stays without an editing frame.
    static TVXMVariant* bare = new TVXMVariant("TstObjBare", 912, 0, "Bez rámu", "", "", 2, InputB(), nullptr,
                                               CheckKind, VXCreateNoFrame, ComputeKind, 0, nullptr);
    // The new variant joins the descriptor's list and the method is switched to it before opening,
    // because the window makes its header and frame at once.
    desc_->Variants = {varA, varB, bare};
    object_->GetMethod(0)->SetVariant(bare);
    TFObjekt* w = Open();
    EXPECT_EQ(w->Method(), object_->GetMethod(0));
    EXPECT_EQ(w->VariantFrame(), nullptr);
    EXPECT_FALSE(w->FHeaderFrame1->VarSelection->isHidden());
    // The window refers to the method, so it has to go before the methods are cleared.
    delete window_.data();

    // No methods at all: no method, variant choice or frame, but the parts are offered.
    object_->Methods()->Clear(true);
    w = Open();
    EXPECT_EQ(w->Method(), nullptr);
    EXPECT_EQ(w->VariantFrame(), nullptr);
    EXPECT_TRUE(w->FHeaderFrame1->VarSelection->isHidden());
    EXPECT_TRUE(w->FHeaderFrame1->MetSelection->isHidden());
    ASSERT_NE(w->FHeaderFrame1->LVSelection->ChoiceTable(), nullptr);
    EXPECT_STREQ(w->FHeaderFrame1->LVSelection->ChoiceTable()[0].caption, "Dům"_vx.c_str());
    // Covers both windows of this test: the first kind makes no frame, the second window has no
    // method to make one for.
    EXPECT_EQ(g_framesMade, 0);
}

TEST_F(ObjektWindow, MethodChoiceMovesToTheMethodAndItsFrame) {
    auto* market = new TVXMethodDesc("TstObjTrh", "Trh", nullptr);
    market->Variants = {varB};
    market->Method = entry2;
    // Added before the window opens, this becomes method 1, and that position is the code chosen
    // below.
    AddMethod(market, varB);
    TFObjekt* w = Open();
    TVXSelection* met = w->FHeaderFrame1->MetSelection;
    EXPECT_FALSE(met->isHidden());
    ASSERT_NE(met->ChoiceTable(), nullptr);
    EXPECT_STREQ(met->ChoiceTable()[1].caption, "Vynosova metoda");
    EXPECT_EQ(Frame()->objectName(), "FrameA");

    Choose(met, 1);
    EXPECT_EQ(w->Method(), object_->GetMethod(1));
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->objectName(), "FrameB");
    EXPECT_EQ(Frame()->edit->DataObject(), &object_->GetMethod(1)->Input);
    // The optional holds a value here: there is a method and it has no decree, which differs from
    // an empty optional.
    EXPECT_EQ(w->CurrentMethodVyhlaska(), std::optional<VyhlaskaCode>(TVXMethodDesc::kNoDecree));
    EXPECT_FALSE(w->FHeaderFrame1->UsedCheckBox->isHidden());
}

TEST_F(ObjektWindow, RenamingRenamesTheLineAndTheWindow) {
    TFObjekt* w = Open();
    w->FHeaderFrame1->VXStringEdit1->setText(QString::fromUtf8("Sklad u silnice"));
    // SetData commits what was typed. No value is passed, so the edit's own text is what reaches
    // "Name", and the title and the line follow from there.
    w->FHeaderFrame1->VXStringEdit1->SetData(nullptr, soNormalSet);
    EXPECT_EQ(object_->Data.GetString("Name"), "Sklad u silnice"_vx);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Sklad u silnice"));
    EXPECT_EQ(seq_->topLevelItem(0)->text(1), QString::fromUtf8("Sklad u silnice"));
}

// One way of closing: findings holds the bits CheckKind reads, answer is given to each box shown,
// and titles lists the expected boxes in order, empty when nothing is asked.
struct CloseCase {
    int findings;
    int answer;
    bool closes;
    std::vector<std::string> titles;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one inherited through ObjektWindow.
class ObjektWindowClose : public ObjektWindow, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ObjektWindowClose, AsksAboutFindingsAndRefreshesTheLine) {
    const CloseCase& c = GetParam();
    g_findings = c.findings;
    Open();
    // Set up after Open, so it records only the boxes shown by closing.
    testutils::MessageBoxRecorder boxes(c.answer);
    EXPECT_EQ(CloseWindow(), c.closes);
    std::vector<std::string> titles;
    for (const auto& shown : boxes.Shown())
        titles.push_back(shown.title);
    EXPECT_EQ(titles, c.titles);
    if (c.findings == 3 && c.closes) {
        // The warning box repeats the error question and adds its own.
        const std::string& text = boxes.Shown()[1].text;
        const auto error = text.find("\r\nChcete chybu hned napravit?");
        ASSERT_NE(error, std::string::npos);
        // The search starts at the error question, so the warning's own question must come after
        // it in the same text.
        EXPECT_NE(text.find("\r\nChcete toto upravit?", error), std::string::npos);
    }
    // The line shows the object's name and price once the window has gone.
    EXPECT_EQ(seq_->topLevelItem(0)->text(1),
              c.closes ? QString::fromUtf8("Sklad") : QString::fromUtf8("starý název"));
    if (c.closes) {
        EXPECT_EQ(seq_->topLevelItem(0)->text(2), QStringLiteral("1250.50"));
    }
}

// With both findings, IDNO passes the error box and meets the warning box, then the window closes.
// IDYES at the error box stops there: the warning is not asked about and the window stays open.
INSTANTIATE_TEST_SUITE_P(Answers, ObjektWindowClose,
                         ::testing::Values(CloseCase{0, IDNO, true, {}},
                                           CloseCase{1, IDNO, true, {"Upozornění"}},
                                           CloseCase{1, IDYES, false, {"Upozornění"}},
                                           CloseCase{2, IDNO, true, {"Chyba"}},
                                           CloseCase{2, IDYES, false, {"Chyba"}},
                                           CloseCase{3, IDNO, true, {"Chyba", "Upozornění"}},
                                           CloseCase{3, IDYES, false, {"Chyba"}}));

TEST_F(ObjektWindow, SideBarClosesOrComputesThroughTheHook) {
    TFObjekt* w = Open();
    w->dxSideBar1ItemClick(1); // without the main window's hook nothing happens
    EXPECT_FALSE(window_.isNull());
    TFObjekt* computed = nullptr;
    TFObjekt::ComputeObjectHook() = [&computed](TFObjekt* win) { computed = win; };
    // Emitting the signal also tests its connection to the handler, which the direct call above
    // bypasses.
    w->dxSideBar1->itemClicked(w->dxSideBar1->item(1));
    EXPECT_EQ(computed, w);
    EXPECT_FALSE(window_.isNull());
    w->dxSideBar1->itemClicked(w->dxSideBar1->item(0));
    // Closing leaves the window to a deferred delete. No event loop runs in the test, so the
    // pending deletes are carried out by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
    EXPECT_EQ(status_->GetNumChildWnd4Parent(list_.get()), 0u);
}

TEST_F(ObjektWindow, OpensInTheMdiAreaOfItsList) {
    QMdiArea area;
    area.resize(1200, 800);
    TReportStandIn* form = list_.get();
    QMdiSubWindow* sub = area.addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    area.show();
    // The list's form has to be in the area by now, since the window takes its place from the
    // form. The area then holds two sub-windows, one for each.
    TFObjekt* w = Open();
    ASSERT_NE(w->parentWidget(), nullptr);
    EXPECT_EQ(area.subWindowList().size(), 2);
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(w->parentWidget()), nullptr);
    delete window_.data();
    // list_ owns the form. Left inside the area, it would be destroyed with the area at the end of
    // this test and a second time by TearDown, so it is taken out and given no parent.
    area.removeSubWindow(form);
    form->setParent(nullptr);
}

} // namespace
