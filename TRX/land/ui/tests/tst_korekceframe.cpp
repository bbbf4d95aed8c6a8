// The price-adjustment sheet inside a small host frame on a location-class record: the check box
// shows and hides the sheet, a line's operation gives its label and unit at once, the extra line
// adds a step and reads nothing of its own.

#include "KorekceCeny.h"
#include "KorekceFrame.h"

#include "Grab.h"
#include "Korekce.h"
#include "LandWidgetFixture.h"
#include "MarketLandRecords.h"
#include "VXCheckBox.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXForm.h"
#include "VXList.h"
#include "VXSelection.h"
#include "VXSheet.h"
#include "VXString.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A market land frame in small: its own label over the embedded sheet, bound after the sheet's
// frame was built, as the method frames are.
class THostFrame : public TVXFrame {
public:
    // FinishLoading runs last, once the label, the embedded frame and the stretch are in the
    // layout, so the host finishes loading with its child frame already in place.
    explicit THostFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QString::fromUtf8("Třídy polohy"), this));
        FKorekceFrame1 = new TFKorekceFrame(this, this);
        layout->addWidget(FKorekceFrame1);
        layout->addStretch(1);
        FinishLoading();
    }
    TFKorekceFrame* FKorekceFrame1;
};

// One adjustment step for Fill. The operation numbers pair with the menu captions used below: 1
// "odečíst", 2 "násobit", 3 "dělit", 4 "nastavit"; 0 is shown as an amount too.
struct StepRow {
    const char* name;
    uint8_t op;
    double value;
};

// Each test fills the record first, then calls Make, so the frame opens on steps that are already
// stored. The checks then compare the sheet's cells with the record behind them.
class KorekceFrameTest : public LandWidgetTest {
protected:
    void SetUp() override {
        LandWidgetTest::SetUp();
        record_ = std::make_unique<TVXDataClassObject>(DC_POZEMKY_TP());
    }
    void TearDown() override {
        // The form goes before the record because its frame is bound to the record's data. frame_
        // points into the form and must not be used after this.
        host_.reset();
        record_.reset();
        LandWidgetTest::TearDown();
    }

    TVXDataObject* Chain() { return GetKorekce(record_.get()); }
    TVXList* Steps() { return Chain()->GetList("Korekce"); }
    // Appends the steps in the order given, so step i appears on sheet line i. The rows are handed
    // to the list and never deleted here.
    void Fill(bool used, std::initializer_list<StepRow> steps) {
        Chain()->SetBool("Is_korekce", used);
        for (const StepRow& s : steps) {
            auto* row = new TVXDataClassObject(Chain()->GetListClass("Korekce"));
            row->SetString("Nazev", Utf8ToVX(s.name));
            row->SetByte("Operator", s.op);
            row->SetDouble("Hodnota", s.value);
            Steps()->Insert(row);
        }
    }
    // The index is that of the stored step. The extra line has no step, so its row number is one
    // past the last valid index.
    TVXDataObject* Step(uint16_t i) { return dynamic_cast<TVXDataObject*>(Steps()->GetItem(i)); }

    TFKorekceFrame* Make() {
        // The record has to be announced before the form is constructed, as it is meant for the
        // next form created. Loaded follows only when the host frame sits in the layout.
        SetNextFormData(record_.get(), nullptr);
        host_ = std::make_unique<TVXDialogForm>();
        auto* layout = new QVBoxLayout(host_.get());
        auto* frame = new THostFrame(host_.get(), host_.get());
        layout->addWidget(frame);
        host_->Loaded();
        host_->resize(720, 220);
        host_->show();
        QApplication::setActiveWindow(host_.get());
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns a pointer.
        EXPECT_TRUE(QTest::qWaitForWindowActive(host_.get()));
        frame_ = frame->FKorekceFrame1;
        return frame_;
    }
    // isVisibleTo asks about the panel relative to the frame, so the answer does not depend on
    // whether the window itself is on screen.
    bool SheetShown() const { return frame_->findChild<QWidget*>("VXPanel2")->isVisibleTo(frame_); }
    QString Cell(int row, int col) const {
        return frame_->VXSheet1->GetLine(row)->Cells[static_cast<size_t>(col)]->Text;
    }
    // Chooses the operation of the line through the choice cell's own menu.
    void ChooseOperation(int row, const char* caption) {
        TVXSheet* sheet = frame_->VXSheet1;
        sheet->setFocus();
        QCoreApplication::processEvents();
        // The column comes first here, whereas Cell takes the row first. Column 3 holds the
        // operation, 4 its label, 5 the value and 6 the unit.
        sheet->FocusOnColRow(3, row);
        QCoreApplication::processEvents();
        auto* sel = dynamic_cast<TVXSelection*>(sheet->Columns.GetItem(3)->EditControl);
        // A failed ASSERT leaves only this helper; the calling test carries on with its next
        // check.
        ASSERT_NE(sel, nullptr);
        sel->Launch();
        auto* menu = qobject_cast<QMenu*>(sel->MenuWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text() == QString::fromUtf8(caption)) {
                a->trigger();
                menu->hide();
                QCoreApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no operation " << caption;
    }
    void Grab(const char* name) {
        QCoreApplication::processEvents();
        host_->grab().save(testutils::GrabPath(QString("%1.png").arg(name)));
    }

    // Declared before host_, so even plain member destruction would release the form first and the
    // record after it.
    std::unique_ptr<TVXDataClassObject> record_;
    std::unique_ptr<TVXDialogForm> host_;
    TFKorekceFrame* frame_ = nullptr;
};

TEST_F(KorekceFrameTest, StoredChainOpensWithItsSheetAndTheLinesLabels) {
    Fill(true, {{"Koeficient lokality", 2, 1.1}, {"Tržní odhad", 4, 5000}, {"Neznámá", 9, 1}});
    Make();
    EXPECT_TRUE(frame_->VXCheckBox1->isChecked());
    EXPECT_TRUE(SheetShown());
    ASSERT_EQ(frame_->VXSheet1->GetLineCnt(), 4);
    const struct {
        int row;
        const char* label;
        const char* unit;
    } lines[] = {{0, "Koeficient:", ""}, {1, "Částka:", "Kč"}, {2, "", ""}};
    for (const auto& l : lines) {
        EXPECT_EQ(Cell(l.row, 4), QString::fromUtf8(l.label)) << l.row;
        EXPECT_EQ(Cell(l.row, 6), QString::fromUtf8(l.unit)) << l.row;
    }
    EXPECT_EQ(Cell(0, 1), QString::fromUtf8("Koeficient lokality"));
    // The thousands separator is a no-break space, so 5000 reads "5 000,00" and a plain space
    // would not match.
    EXPECT_EQ(Cell(1, 5), QString::fromUtf8("5\u00a0000,00"));
    // The extra line has no step: its cells keep the declared texts.
    ASSERT_TRUE(frame_->VXSheet1->GetLine(3)->IsExtraLine());
    QString text = QString::fromUtf8("Částka:");
    frame_->VXSheet1CellSetText(3, 4, text);
    EXPECT_EQ(text, QString::fromUtf8("Částka:"));
    text = QString::fromUtf8("Kč");
    frame_->VXSheet1CellSetText(3, 6, text);
    EXPECT_EQ(text, QString::fromUtf8("Kč"));
    Grab("korekce_frame");
}

TEST_F(KorekceFrameTest, CheckBoxShowsAndHidesTheSheetAndKeepsTheSteps) {
    Fill(false, {{"Sleva", 1, 20000}});
    Make();
    EXPECT_FALSE(frame_->VXCheckBox1->isChecked());
    EXPECT_FALSE(SheetShown());
    // The click lands near the left edge at half height, to hit the box itself.
    QTest::mouseClick(frame_->VXCheckBox1, Qt::LeftButton, {}, QPoint(8, frame_->VXCheckBox1->height() / 2));
    EXPECT_TRUE(Chain()->GetBool("Is_korekce"));
    EXPECT_TRUE(SheetShown());
    EXPECT_EQ(Cell(0, 1), QString::fromUtf8("Sleva"));
    QTest::mouseClick(frame_->VXCheckBox1, Qt::LeftButton, {}, QPoint(8, frame_->VXCheckBox1->height() / 2));
    EXPECT_FALSE(Chain()->GetBool("Is_korekce"));
    EXPECT_FALSE(SheetShown());
    ASSERT_EQ(Steps()->Count(), 1u);
    EXPECT_EQ(VXToUtf8(Step(0)->GetString("Nazev")), "Sleva");
    // Off, the steps stay but the price passes unchanged.
    EXPECT_DOUBLE_EQ(ApplyKorekce(Chain(), 100000), 100000);
}

TEST_F(KorekceFrameTest, ChangedOperationShowsItsLabelAndUnitAtOnce) {
    Fill(true, {{"Poloha", 2, 1.1}, {"Další", 0, 100}});
    Make();
    const struct {
        const char* caption;
        uint8_t op;
        const char* label;
        const char* unit;
    } choices[] = {{"nastavit", 4, "Částka:", "Kč"},
                   {"násobit", 2, "Koeficient:", ""},
                   {"odečíst", 1, "Částka:", "Kč"},
                   {"dělit", 3, "Koeficient:", ""}};
    for (const auto& c : choices) {
        ChooseOperation(0, c.caption);
        EXPECT_EQ(Step(0)->GetByte("Operator"), c.op) << c.caption;
        EXPECT_EQ(Cell(0, 4), QString::fromUtf8(c.label)) << c.caption;
        EXPECT_EQ(Cell(0, 6), QString::fromUtf8(c.unit)) << c.caption;
        // The other line keeps its own.
        EXPECT_EQ(Cell(1, 4), QString::fromUtf8("Částka:")) << c.caption;
    }
    Grab("korekce_frame_operation");
}

TEST_F(KorekceFrameTest, ExtraLineAddsAStepThatTheCheckRefuses) {
    Fill(true, {});
    Make();
    TVXSheet* sheet = frame_->VXSheet1;
    ASSERT_EQ(sheet->GetLineCnt(), 1);
    ASSERT_TRUE(sheet->GetLine(0)->IsExtraLine());
    // A change reported on the extra line reads no step.
    frame_->VXSheet1DataChanged(0, 3);
    EXPECT_EQ(Steps()->Count(), 0u);

    sheet->setFocus();
    QCoreApplication::processEvents();
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(20, sheet->GetLine(0)->Top + 5));
    QCoreApplication::processEvents();
    ASSERT_EQ(Steps()->Count(), 1u);
    EXPECT_EQ(Step(0)->GetByte("Operator"), 0);
    EXPECT_DOUBLE_EQ(Step(0)->GetDouble("Hodnota"), 0.0);
    ASSERT_EQ(sheet->GetLineCnt(), 2);
    EXPECT_EQ(Cell(0, 4), QString::fromUtf8("Částka:"));
    EXPECT_EQ(Cell(0, 6), QString::fromUtf8("Kč"));
    TVXConsistList findings;
    CheckKorekce(Chain(), findings);
    // The untouched step yields two findings. The one at index 1 concerns the amount: the new
    // value is 0.0, which is not positive.
    ASSERT_EQ(findings.Count(), 2);
    EXPECT_EQ(VXToUtf8(findings.GetItem(1).text), "V úpravě ceny musí být zadána kladná částka.");
}

} // namespace
