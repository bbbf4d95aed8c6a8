// The comparable-plot dialog of the land comparison method, typed into as the valuer does: unit
// price, overall coefficient and adjusted price kept together, the refusals of OK, and who owns the
// record after OK, "Zrušit" and the close box.

#include "PorovPozemekPM2.h"

#include "Grab.h"
#include "LandWidgetFixture.h"
#include "MarketLandRecords.h"
#include "TestUtils.h"
#include "VXButton.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXString.h"
#include "VXStringEdit.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// input_ owns the list of comparable plots, and the dialog works on a separate record until OK.
// dialog_ is a QPointer because the dialog can delete itself during a test, and the pointer then
// turns null.
class PorovPozemekPM2 : public LandWidgetTest {
protected:
    void SetUp() override {
        LandWidgetTest::SetUp();
        // The recorder is in place before a dialog exists, so no message box can stop the test and
        // wait for a person.
        boxes_ = std::make_unique<testutils::MessageBoxRecorder>();
        input_ = std::make_unique<TVXDataClassObject>(DC_POZEMKY_PM());
    }
    void TearDown() override {
        // Deleting a null pointer does nothing, which covers a dialog that is already gone.
        // Deletions put off with deleteLater are carried out next, since no event loop runs here
        // to do it.
        delete dialog_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Released after the dialog, whose TargetList points into this record.
        input_.reset();
        boxes_.reset();
        LandWidgetTest::TearDown();
    }

    TVXDataClassObject* NewRecord() { return new TVXDataClassObject(input_->GetListClass("Porov_pozemky")); }
    TVXList* Comparables() { return input_->GetList("Porov_pozemky"); }

    // The dialog on the record (owned by it), for a new plot or for a change of plot.
    TFPorovPozemekPM2* Open(TVXDataClassObject* record, TVXDataObject* change = nullptr) {
        // The record is announced before the constructor runs, because the constructor takes no
        // argument. The target list and the plot to change follow before the dialog is shown.
        SetNextFormData(record, nullptr);
        dialog_ = new TFPorovPozemekPM2();
        dialog_->TargetList = Comparables();
        dialog_->PlotToChange = change;
        dialog_->show();
        QApplication::setActiveWindow(dialog_);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog_));
        return dialog_;
    }
    TVXDataObject& Record() { return *dialog_->DataObject; }
    // Types the text into the edit and leaves it with Tab.
    void Type(QWidget* edit, const char* text) {
        // Ctrl+A selects the old text so that the typed one replaces it; an empty text needs
        // Backspace, as there is no key to type. Tab then moves the focus away, which makes the
        // edit pass on its value.
        edit->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        if (*text)
            QTest::keyClicks(edit, QString::fromUtf8(text));
        else
            QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // Expects exactly six texts, in the order of the edits listed here. The edits are not numbered
    // consecutively: the sixth value goes to VXDoubleEdit11.
    void TypeCoefficients(const char* const values[6]) {
        TVXDoubleEdit* edits[] = {dialog_->VXDoubleEdit1, dialog_->VXDoubleEdit6, dialog_->VXDoubleEdit7,
                                  dialog_->VXDoubleEdit8, dialog_->VXDoubleEdit9, dialog_->VXDoubleEdit11};
        for (int i = 0; i < 6; ++i)
            Type(edits[i], values[i]);
    }
    void PressOk() {
        QTest::mouseClick(dialog_->VXButton1, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<testutils::MessageBoxRecorder> boxes_;
    std::unique_ptr<TVXDataClassObject> input_;
    QPointer<TFPorovPozemekPM2> dialog_;
};

TEST_F(PorovPozemekPM2, TypedFiguresKeepUnitPriceCoefficientAndAdjustedPriceTogether) {
    Open(NewRecord());
    EXPECT_EQ(TFPorovPozemekPM2::Open(), dialog_.data());
    Type(dialog_->VXDoubleEdit2, "1000000");
    EXPECT_DOUBLE_EQ(Record().GetDouble("Realiz_jedn_cena"), 0.0); // no area yet
    Type(dialog_->VXDoubleEdit3, "800");
    // 1000000 / 800 = 1250. The adjusted price is the same, since the coefficients of a new record
    // multiply to 1.
    EXPECT_DOUBLE_EQ(Record().GetDouble("Realiz_jedn_cena"), 1250.0);
    EXPECT_DOUBLE_EQ(Record().GetDouble("Uprav_jedn_cena"), 1250.0);
    const char* const k[6] = {"0,9", "1,1", "1", "1", "1", "1"};
    TypeCoefficients(k);
    // 0.9 * 1.1 is not exactly 0.99 in binary, hence the tolerance. The adjusted price is 1250 *
    // 0.99 = 1237.5.
    EXPECT_NEAR(Record().GetDouble("Kp"), 0.99, 1e-12);
    EXPECT_DOUBLE_EQ(Record().GetDouble("Uprav_jedn_cena"), 1237.5);
    EXPECT_EQ(dialog_->VXLabel24->text(), QString::fromUtf8("0,99"));
    // The thousands are set apart by a no-break space, so an ordinary blank would not match.
    EXPECT_EQ(dialog_->VXLabel11->text(), QString::fromUtf8("1\u00a0237,50"));
    QCoreApplication::processEvents();
    dialog_->grab().save(testutils::GrabPath("porovpozemekpm2.png"));

    // A typed unit price replaces the price and area it came from.
    Type(dialog_->VXDoubleEdit4, "500");
    // NaN means no value here, and the edit is blank. The coefficient is kept: 500 * 0.99 = 495.
    EXPECT_TRUE(std::isnan(Record().GetDouble("Realiz_cena")));
    EXPECT_TRUE(std::isnan(Record().GetDouble("Vymera")));
    EXPECT_TRUE(dialog_->VXDoubleEdit2->text().isEmpty());
    EXPECT_DOUBLE_EQ(Record().GetDouble("Uprav_jedn_cena"), 495.0);

    // With area 0 a price changes nothing.
    Type(dialog_->VXDoubleEdit3, "0");
    Type(dialog_->VXDoubleEdit2, "300000");
    EXPECT_DOUBLE_EQ(Record().GetDouble("Realiz_jedn_cena"), 500.0);

    // A coefficient of 0 makes Kp 0, and OK is refused for it.
    Type(dialog_->VXDoubleEdit7, "0");
    EXPECT_DOUBLE_EQ(Record().GetDouble("Kp"), 0.0);
    EXPECT_DOUBLE_EQ(Record().GetDouble("Uprav_jedn_cena"), 0.0);
    // With a name and a unit price of 500 present, the zero coefficient is the only reason left to
    // refuse.
    Type(dialog_->VXStringEdit1, "Brno-Lisen");
    PressOk();
    ASSERT_EQ(boxes_->Shown().size(), 1u);
    EXPECT_EQ(boxes_->Shown()[0].text,
              "Nelze přidat porovnávací pozemek. Musí být zadán koeficient prodejnosti.");
    EXPECT_EQ(boxes_->Shown()[0].title, "Chyba");
    EXPECT_EQ(boxes_->Shown()[0].flags & MB_ICONSTOP, static_cast<uint32_t>(MB_ICONSTOP));
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(Comparables()->Count(), 0u);
}

TEST_F(PorovPozemekPM2, OkRefusesAnIncompletePlotAndHandsOverAGoodOne) {
    Open(NewRecord());
    // The name is checked before the unit price, and each OK reports one refusal: first the name,
    // then, once it is typed, the price.
    PressOk();
    Type(dialog_->VXStringEdit1, "Lokalita U Lesa");
    PressOk();
    const std::vector<std::string> refused = {
        "Nelze přidat porovnávací pozemek. Musí být zadána položka Název / Lokalita.",
        "Nelze přidat porovnávací pozemek. Musí být zadána jednotková realizovaná cena"};
    ASSERT_EQ(boxes_->Shown().size(), refused.size());
    for (size_t i = 0; i < refused.size(); ++i)
        EXPECT_EQ(boxes_->Shown()[i].text, refused[i]) << i;
    EXPECT_EQ(Comparables()->Count(), 0u);

    Type(dialog_->VXDoubleEdit4, "1500");
    // Kept from before OK, to show that the very same object enters the list and not a copy.
    TVXDataObject* record = dialog_->DataObject;
    PressOk();
    EXPECT_EQ(boxes_->Shown().size(), refused.size());
    EXPECT_EQ(dialog_->result(), mrOk);
    ASSERT_EQ(Comparables()->Count(), 1u);
    EXPECT_EQ(Comparables()->GetItem(0), record); // the list owns the dialog's record now
    // With the flag cleared the dialog no longer frees the record, so the list's item can still be
    // read after the dialog is deleted.
    EXPECT_FALSE(dialog_->OwnsRecord);
    delete dialog_.data();
    EXPECT_EQ(TFPorovPozemekPM2::Open(), nullptr);
    EXPECT_DOUBLE_EQ(dynamic_cast<TVXDataObject*>(Comparables()->GetItem(0))->GetDouble("Uprav_jedn_cena"),
                     1500);
}

TEST_F(PorovPozemekPM2, ChangeGoesToThePlotOnlyWithOk) {
    // The list takes this plot over. Each dialog below edits a copy made from it, which is why the
    // original can be compared after a cancel.
    TVXDataClassObject* plot = NewRecord();
    plot->SetString("Nazev", "Sad"_vx);
    plot->SetDouble("Realiz_jedn_cena", 800);
    plot->SetDouble("Uprav_jedn_cena", 800);
    Comparables()->Insert(plot);

    // "Zrušit": the plot stays as it was, the copy goes with the dialog.
    Open(new TVXDataClassObject(*plot), plot);
    Type(dialog_->VXDoubleEdit4, "900");
    QTest::mouseClick(dialog_->VXButton2, Qt::LeftButton);
    // The dialog deletes itself through a posted event, which has to be delivered here before the
    // pointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog_.isNull());
    EXPECT_DOUBLE_EQ(plot->GetDouble("Realiz_jedn_cena"), 800);
    EXPECT_EQ(Comparables()->Count(), 1u);

    // The close box discards as well.
    Open(new TVXDataClassObject(*plot), plot);
    Type(dialog_->VXDoubleEdit4, "950");
    dialog_->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_DOUBLE_EQ(plot->GetDouble("Realiz_jedn_cena"), 800);

    // OK assigns the copy to the plot; a refusal names the change.
    Open(new TVXDataClassObject(*plot), plot);
    Type(dialog_->VXStringEdit1, "");
    PressOk();
    ASSERT_EQ(boxes_->Shown().size(), 1u);
    EXPECT_EQ(boxes_->Shown()[0].text,
              "Nelze upravit porovnávací pozemek. Musí být zadána položka Název / Lokalita.");
    Type(dialog_->VXStringEdit1, "Sad za humny");
    Type(dialog_->VXDoubleEdit4, "1000");
    PressOk();
    EXPECT_EQ(dialog_->result(), mrOk);
    // A change copies the values into the existing plot, so the edited record does not enter the
    // list and the dialog still has to free it. The count therefore stays at 1.
    EXPECT_TRUE(dialog_->OwnsRecord);
    EXPECT_EQ(VXToUtf8(plot->GetString("Nazev")), "Sad za humny");
    EXPECT_DOUBLE_EQ(plot->GetDouble("Realiz_jedn_cena"), 1000);
    EXPECT_DOUBLE_EQ(plot->GetDouble("Uprav_jedn_cena"), 1000);
    EXPECT_EQ(Comparables()->Count(), 1u);
}

} // namespace
