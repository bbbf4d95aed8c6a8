// The extensions sub-frame beside the floors frame on one building record: the check box, the
// edit dialog for new and listed extensions, and the notifications the floors frame acts on.

#include "AdjustmentFrames.h"
#include "BuildingRecordFixture.h"
#include "FloorLines.h"
#include "HouseRecords.h"
#include "ModelRegistration.h"
#include "PodlaziFrame.h"
#include "PristavbyFrame.h"
#include "VXAppStatus.h"
#include "VXBasic.h"
#include "VXCheckBox.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXForm.h"
#include "VXList.h"
#include "VXSheet.h"
#include "VXStringEdit.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Tests put extensions and floors into record_ first and call Make() after that, so both frames
// start on a filled record. list_ and floors_ stay null until then.
class PristavbyFrame : public BuildingRecordTest {
protected:
    PristavbyFrame() : BuildingRecordTest(false) {}

    // Both frames stand on the same host and the same record, one below the other, so a change
    // made in list_ can be checked in floors_ and both fit into one grabbed picture.
    void Make() {
        MakeHost(900, 700);
        list_ = new TFPristavbyFrame(host_.get(), host_.get());
        list_->setGeometry(0, 0, 400, 200);
        floors_ = new TFPodlaziFrameVecna(host_.get(), host_.get());
        floors_->setGeometry(0, 210, 880, 400);
        ShowHost();
    }
    void AddExtension(const char* name) {
        auto* e = new TVXDataClassObject(record_->GetListClass("Pristavba"));
        e->SetString("Nazev", Utf8ToVX(name));
        record_->GetList("Pristavba")->Insert(e);
    }
    // The byte is the zero-based position of an extension in the "Pristavba" list, or kPuvodniCast
    // for a floor that belongs to none.
    void AddFloor(uint8_t pristavba) {
        auto* row = new TVXDataClassObject(record_->GetListClass("Podlazi"));
        row->SetByte("Pristavba", pristavba);
        record_->GetList("Podlazi")->Insert(row);
    }
    // The bytes are widened to int so that they compare with a plain list of ints and print as
    // numbers on a failure.
    std::vector<int> FloorRefs() {
        std::vector<int> out;
        TVXList* l = record_->GetList("Podlazi");
        for (uint32_t i = 0; i < l->Count(); ++i)
            out.push_back(
                static_cast<TVXDataObject*>(l->GetItem(static_cast<uint16_t>(i)))->GetByte("Pristavba"));
        return out;
    }
    // Closes the next modal dialog, noting the record it edits.
    void CloseNextDialog() {
        // Has to be armed before the call that opens the dialog: that call blocks in the dialog's
        // own event loop, which then runs this lambda. The ASSERT leaves only the lambda, so tests
        // also check the size of dialogs_.
        QTimer::singleShot(0, [this] {
            auto* d = dynamic_cast<TFPristavbaItem*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            dialogs_.push_back(d->DataObject);
            modes_.push_back(d->FOpotrebeniFrame1->Mode());
            d->reject();
        });
    }

    TFPristavbyFrame* list_ = nullptr;
    TFPodlaziFrameVecna* floors_ = nullptr;
    std::vector<TVXDataObject*> dialogs_;
    std::vector<int32_t> modes_;
};

TEST_F(PristavbyFrame, CheckBoxShowsListAndTellsFloors) {
    AddExtension("Garáž");
    Make();
    // isVisibleTo asks about the sheet within its frame, so the answer does not depend on the
    // state of the host window.
    EXPECT_FALSE(list_->VXSheet1->isVisibleTo(list_));
    EXPECT_FALSE(list_->VXSheet1->Columns.GetItem(1)->Visible);
    list_->VXCheckBox1->SetChecked(!list_->VXCheckBox1->GetChecked());
    EXPECT_TRUE(record_->GetBool("Is pristavba"));
    EXPECT_TRUE(list_->VXSheet1->isVisibleTo(list_));
    // The table holds two entries more than there are extensions: one extension gives 3, with its
    // caption at index 1, and two give 4 in the next test.
    ASSERT_EQ(floors_->FPristavbaItems.size(), 3u); // code 2 reached the floors frame
    EXPECT_STREQ(floors_->FPristavbaItems[1].caption, Utf8ToVX("Garáž").c_str());

    list_->VXCheckBox1->SetChecked(!list_->VXCheckBox1->GetChecked());
    EXPECT_FALSE(list_->VXSheet1->isVisibleTo(list_));
    // Unchecking only hides the sheet; the extension stays in the record.
    EXPECT_EQ(record_->GetList("Pristavba")->Count(), 1u);
}

TEST_F(PristavbyFrame, EditAndInsertOpenTheDialogOnTheExtension) {
    AddExtension("Garáž");
    record_->SetBool("Is pristavba", true);
    Make();
    CloseNextDialog();
    list_->VXSheet1ButtonClick(0);
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0], record_->GetList("Pristavba")->GetItem(0));
    EXPECT_EQ(modes_[0], 1);
    // No closing is armed here, so a dialog opened by mistake would stop the test.
    list_->VXSheet1ButtonClick(5); // no line: no dialog
    EXPECT_EQ(dialogs_.size(), 1u);

    // A new line keeps its record with an empty name after the dialog is cancelled.
    CloseNextDialog();
    list_->VXSheet1->InsertLine(1);
    // Runs whatever InsertLine left in the event queue, so the dialog has come and gone before the
    // counts are read.
    QCoreApplication::processEvents();
    ASSERT_EQ(record_->GetList("Pristavba")->Count(), 2u);
    ASSERT_EQ(dialogs_.size(), 2u);
    EXPECT_EQ(dialogs_[1], record_->GetList("Pristavba")->GetItem(1));
    EXPECT_EQ(
        static_cast<TVXDataObject*>(record_->GetList("Pristavba")->GetItem(1))->GetString("Nazev").Length(),
        0u);
    EXPECT_EQ(floors_->FPristavbaItems.size(), 4u);
}

TEST_F(PristavbyFrame, DeletionRenumbersTheFloorsReferences) {
    AddExtension("Garáž");
    AddExtension("Dílna");
    record_->SetBool("Is pristavba", true);
    AddFloor(0);
    AddFloor(1);
    AddFloor(kPuvodniCast);
    Make();
    // Deleted through the sheet and not in the record's list, because the floors are renumbered in
    // answer to the sheet's change.
    list_->VXSheet1->DeleteLine(0);
    EXPECT_EQ(record_->GetList("Pristavba")->Count(), 1u);
    // With extension 0 gone, its floor falls back to 255, the floor of extension 1 moves down to
    // 0, and the floor outside the extensions reads 255.
    EXPECT_EQ(FloorRefs(), (std::vector<int>{255, 0, 255}));
    ASSERT_EQ(floors_->FPristavbaItems.size(), 3u);
    EXPECT_STREQ(floors_->FPristavbaItems[1].caption, Utf8ToVX("Dílna").c_str());
    Grab(host_.get(), "pristavby_frame");
}

} // namespace
