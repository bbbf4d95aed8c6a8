// The appraisal a control belongs to, the year of its valuation date, and the commit of the
// focused library control.

#include "ControlTestKit.h"
#include "ModelTestKit.h"
#include "Review.h"
#include "ReviewData.h"
#include "VXBasic.h"
#include "VXDateTime.h"
#include "WindowHelpers.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace kit;

namespace {

// The report window of the tests: a library window that shows one appraisal.
class TTestReportWindow : public TVXChildForm, public IReportWindow {
public:
    // The window keeps a bare pointer and does not own the appraisal, so the appraisal must
    // outlive it. The tests make the window a local, which is gone before TearDown releases the
    // appraisal.
    explicit TTestReportWindow(TVXReview* review) : review_(review) { resize(500, 400); }
    TVXReview* GetReview() const override { return review_; }

private:
    TVXReview* review_;
};

// Three panels, one inside the other, with the control innermost.
QWidget* NestThreeDeep(QWidget* window, QWidget* control) {
    QWidget* parent = window;
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QFrame(parent);
        // A layout built with a widget as its parent installs itself on that widget. Each panel
        // thus has a layout ready for the next level, and the innermost one for the control.
        new QVBoxLayout(panel);
        // The window may have no layout of its own. The outermost panel is then just its child,
        // which is enough for a search through the parents.
        if (parent->layout()) parent->layout()->addWidget(panel);
        parent = panel;
    }
    control->setParent(parent);
    parent->layout()->addWidget(control);
    return parent;
}

class WindowHelpers : public ControlTest {
protected:
    static void SetUpTestSuite() { modeltest::RegisterModel(); }
    void SetUp() override {
        ControlTest::SetUp();
        review = std::make_unique<TVXReview>();
        // The class is set before any test writes an item, since the items are addressed by the
        // names this class defines.
        review->ReviewData.SetDataClass(DC_REVIEW_DATA());
    }
    void TearDown() override {
        review.reset();
        ControlTest::TearDown();
    }
    std::unique_ptr<TVXReview> review;
};

TEST_F(WindowHelpers, ControlFindsTheAppraisalOfTheWindowItsFormWasOpenedFrom) {
    TTestReportWindow report(review.get());
    auto* onReport = new QLineEdit;
    NestThreeDeep(&report, onReport);
    // The report window has to be the active one when the next form's Loaded runs, because that
    // form is expected to take it as its CallerForm.
    Activate(&report);
    EXPECT_EQ(GetControlReview(onReport), review.get());
    EXPECT_EQ(GetControlReview(&report), review.get());

    // An object window opened from the report window: a control three panels deep in it.
    TTestForm objectWindow;
    auto* edit = new TTestEdit(nullptr, "A1");
    NestThreeDeep(&objectWindow, edit);
    objectWindow.Loaded();
    EXPECT_EQ(objectWindow.CallerForm.data(), &report);
    // The edit has no report window among its parents. The way leads up three panels to the object
    // window, from there to its CallerForm, and so to the appraisal.
    EXPECT_EQ(GetControlReview(edit), review.get());

    // A window opened from it again still leads back to the report window.
    Activate(&objectWindow);
    TTestForm detail;
    auto* deeper = new QLineEdit(&detail);
    detail.Loaded();
    // Two callers have to be followed here: detail was opened from objectWindow, and that from
    // report.
    EXPECT_EQ(GetControlReview(deeper), review.get());

    EXPECT_EQ(GetControlReview(nullptr), nullptr);
}

TEST_F(WindowHelpers, FormOpenedWithoutAReportWindowHasNoAppraisal) {
    // An ordinary dialog is a valid caller but shows no appraisal, so the search ends there with
    // null.
    QDialog plain;
    Activate(&plain);
    TTestForm form;
    auto* edit = new QLineEdit(&form);
    form.Loaded();
    EXPECT_EQ(form.CallerForm.data(), &plain);
    EXPECT_EQ(GetControlReview(edit), nullptr);

    // A plain widget inside a report window is found through its parents.
    TTestReportWindow report(review.get());
    // Panel and label are locals with parents. They are destroyed in reverse order, each before
    // its parent, so no parent deletes a local object.
    QFrame panel(&report);
    QLabel label(&panel);
    EXPECT_EQ(GetControlReview(&label), review.get());
}

TEST_F(WindowHelpers, ValuationYearComesFromTheAppraisalOrToday) {
    const uint16_t thisYear = TVXDateTime::Today().DecodeDate().year;
    const TVXString dateItem = Utf8ToVX("Datum započtení");
    TTestReportWindow report(review.get());
    auto* control = new QLineEdit(&report);
    struct Row {
        const char* text;
        uint16_t year;
    };
    // A real date gives its own year, so 15.3.2007 gives 2007. Empty text, text that is no date,
    // and 32.13.2007 all fall back to the current year. The last shows that the year is not simply
    // cut from the end of the text.
    for (const Row& r : {Row{"15.3.2007", 2007}, Row{"1.1.1995", 1995}, Row{"", thisYear},
                         Row{"neplatné", thisYear}, Row{"32.13.2007", thisYear}}) {
        // Each row overwrites the date in the same appraisal, so a year kept from the 1995 row
        // would show up in the empty one after it.
        review->ReviewData.SetString(dateItem.c_str(), Utf8ToVX(r.text));
        EXPECT_EQ(GetValuationDateYear(control), r.year) << r.text;
    }
    // A control outside any report window has no appraisal to ask, and the current year is
    // expected again.
    QLineEdit alone;
    EXPECT_EQ(GetValuationDateYear(&alone), thisYear);
}

TEST_F(WindowHelpers, CommitStoresTheFocusedEditorsValueAndKeepsTheFocus) {
    // Called before the form is made, as the record is meant for the next form.
    SetNextFormData(record.get(), nullptr);
    auto* form = new TTestForm;
    auto* a1 = new TTestEdit(form, "A1");
    auto* plain = new QLineEdit(form);
    plain->move(0, 40);
    form->Loaded();
    Activate(form);
    a1->SetFocus();
    // Focus changes reach the widgets through events, which must be processed before the focus is
    // checked or keys are typed.
    QCoreApplication::processEvents();
    ASSERT_EQ(Focused(), a1);
    Type("77");
    // Makes sure there is a pending edit. Otherwise the zero counts below would prove nothing.
    ASSERT_EQ(a1->MStatus, stEdited);

    // Without a form nothing is committed, although a1 has the focus and holds an edit.
    CommitActiveEditor(nullptr);
    EXPECT_EQ(a1->SetDataCalls, 0);

    // Another window is active: the form is not, and nothing is committed.
    QDialog other;
    Activate(&other);
    CommitActiveEditor(form);
    EXPECT_EQ(a1->SetDataCalls, 0);
    other.hide();
    Activate(form);
    a1->SetFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(Focused(), a1);

    CommitActiveEditor(form);
    EXPECT_EQ(record->GetString("A1"), TVXString("77"));
    // The count covers the whole test, so 1 means that this call stored the value once and the two
    // before it stored nothing.
    EXPECT_EQ(a1->SetDataCalls, 1);
    EXPECT_EQ(Focused(), a1) << "the focus stays";

    // A plain Qt edit with the focus gets nothing.
    plain->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(Focused(), plain);
    plain->setText("x");
    CommitActiveEditor(form);
    // Still 1: neither the move of the focus away from a1 nor this call stored its value again.
    EXPECT_EQ(a1->SetDataCalls, 1);
    EXPECT_EQ(plain->text(), "x");
    form->CloseNow();
}

TEST_F(WindowHelpers, GridCellEditorIsCommittedEvenWhenNotYetEdited) {
    struct Row {
        eControlFunction function;
        int commits;
    };
    // Both rounds differ only in the control's function. A normal control that was not edited is
    // left alone, while a grid cell's editor is stored once.
    for (const Row& r : {Row{cfNormal, 0}, Row{cfGridControl, 1}}) {
        SCOPED_TRACE(int(r.function));
        SetNextFormData(record.get(), nullptr);
        auto* form = new TTestForm;
        auto* edit = new TTestEdit(form, "B1");
        edit->ControlFunction = r.function;
        form->Loaded();
        Activate(form);
        edit->SetFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(Focused(), edit);
        // Sets the state to active, not edited, so that the control function alone decides the
        // outcome.
        edit->SetMStatus(stActive);
        CommitActiveEditor(form);
        EXPECT_EQ(edit->SetDataCalls, r.commits);
        form->CloseNow();
        // Qt frees an object given to deleteLater only when its DeferredDelete event is delivered.
        // Sending these events here clears such leftovers before the next round builds its form.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
