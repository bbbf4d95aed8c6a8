// The floors and enclosed-volume frame on a building record in a plain form: button 3's volume
// lines, the button columns, group numbers and name locks, and the extensions notifications.

#include "FloorLines.h"
#include "HouseRecords.h"
#include "ModelRegistration.h"
#include "PodlaziFrame.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXExpression.h"
#include "VXForm.h"
#include "VXList.h"
#include "VXSheet.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class TTestHost : public TVXDialogForm {
public:
    TTestHost() { resize(900, 600); }
};

class PodlaziFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterHouseRecordClasses();
    }
    void SetUp() override {
        InitVXControls();
        Globals->SetDefaults();
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        status_ = std::make_unique<TVXAppStatus>();
        record_ = std::make_unique<TVXDataClassObject>(DC_BUDOVA_A_HALA());
    }
    void TearDown() override {
        host_.reset();
        record_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        status_.reset();
        Globals->SetDefaults();
        QLocale::setDefault(QLocale::c());
    }

    TFPodlaziFrameVecna* Make() {
        host_ = std::make_unique<TTestHost>();
        host_->SetDataObject(record_.get(), nullptr);
        frame_ = new TFPodlaziFrameVecna(host_.get(), host_.get());
        frame_->resize(880, 560);
        host_->show();
        QCoreApplication::processEvents();
        return frame_;
    }
    TVXDataObject* Add(const char* list, uint8_t idx, const char* name, const char* area = "",
                       double height = 0.0, uint8_t pristavba = kPuvodniCast) {
        auto* row = new TVXDataClassObject(record_->GetListClass(list));
        row->SetByte("Idx", idx);
        row->SetString("Nazev", Utf8ToVX(name));
        row->SetByte("Pristavba", pristavba);
        if (std::string(list) == "Podlazi") {
            row->SetExpression("Plocha", TVXExpression(area));
            row->SetDouble("Vyska", height);
        }
        record_->GetList(list)->Insert(row);
        return row;
    }
    TVXDataObject* Row(const char* list, uint16_t i) {
        return dynamic_cast<TVXDataObject*>(record_->GetList(list)->GetItem(i));
    }
    uint32_t Count(const char* list) { return record_->GetList(list)->Count(); }
    std::vector<int> Column(const char* list, const char* item) {
        std::vector<int> out;
        for (uint32_t i = 0; i < Count(list); ++i)
            out.push_back(Row(list, static_cast<uint16_t>(i))->GetByte(item));
        return out;
    }
    static void Grab(QWidget* w, const char* name) {
        QDir().mkpath("/work/notes/grabs");
        w->grab().save(QString("/work/notes/grabs/%1.png").arg(name));
    }

    std::unique_ptr<TVXAppStatus> status_;
    std::unique_ptr<TVXDataClassObject> record_;
    std::unique_ptr<TTestHost> host_;
    TFPodlaziFrameVecna* frame_ = nullptr;
};

TEST_F(PodlaziFrame, ButtonThreeTurnsFloorsIntoVolumeLines) {
    Add("Podlazi", 1, "1.NP", "10*12", 3.0);
    Add("Podlazi", 2, "2.NP", "100", 2.5);
    Add("OP", 1, "stará");
    Make();
    ASSERT_EQ(frame_->VXSheet2->GetLineCnt(), 2); // one line and the extra line
    QTest::mouseClick(frame_->VXButton3, Qt::LeftButton);
    ASSERT_EQ(Count("OP"), 2u);
    EXPECT_STREQ(Row("OP", 0)->GetExpression("OP").c_str(), "(10*12)*(3,00)");
    EXPECT_STREQ(Row("OP", 1)->GetExpression("OP").c_str(), "(100)*(2,50)");
    EXPECT_EQ(frame_->VXSheet2->GetLineCnt(), 3);
    EXPECT_TRUE(frame_->VXSheet2->GetLine(1)->Cells[3]->Text.startsWith("= 250"))
        << frame_->VXSheet2->GetLine(1)->Cells[3]->Text.toStdString();
    Grab(frame_, "podlazi_frame_vecna");
}

TEST_F(PodlaziFrame, ButtonColumnsSplitAndCycleType) {
    Add("Podlazi", 1, "1.PP", "50", 2.6);
    Add("Podlazi", 2, "1.NP", "60", 3.0);
    Make();
    TVXSheet* s = frame_->VXSheet1;
    frame_->VXSheet1ButtonClick(0, 7); // split
    EXPECT_EQ(Column("Podlazi", "Idx"), (std::vector<int>{1, 1, 2}));
    eEnableCell name = ecEnabled, first = ecEnabled;
    frame_->VXSheet1EditControlEnable(1, 1, name);
    frame_->VXSheet1EditControlEnable(0, 1, first);
    EXPECT_EQ(name, ecDisabled);
    EXPECT_EQ(first, ecEnabled);

    Row("Podlazi", 0)->SetString("Nazev", Utf8ToVX("Suterén"));
    frame_->VXSheet1DataChanged(0, 1);
    EXPECT_EQ(Row("Podlazi", 1)->GetString("Nazev"), Utf8ToVX("Suterén"));
    EXPECT_EQ(Row("Podlazi", 2)->GetString("Nazev"), Utf8ToVX("1.NP"));

    for (int expected : {1, 2, 0}) {
        frame_->VXSheet1ButtonClick(2, 0);
        EXPECT_EQ(Row("Podlazi", 2)->GetByte("Typ"), expected);
        EXPECT_EQ(s->GetLine(2)->Cells[0]->ImageIndex, expected);
    }
    frame_->VXSheet1ButtonClick(3, 7); // the extra line
    EXPECT_EQ(Count("Podlazi"), 3u);

    // The sheet's copy command raises the insert event, which numbers the copy.
    ASSERT_TRUE(s->internalInsertCopyOfDataLine(3, 2, true));
    EXPECT_EQ(Column("Podlazi", "Idx"), (std::vector<int>{1, 1, 2, 4}));
    EXPECT_EQ(s->ExtraLineStyle, elsTable);

    // A floor with rooms has its usable area locked.
    Row("Podlazi", 0)
        ->GetList("Jednotky")
        ->Insert(new TVXDataClassObject(Row("Podlazi", 0)->GetListClass("Jednotky")));
    eEnableCell area0 = ecEnabled, area2 = ecEnabled;
    frame_->VXSheet1EditControlEnable(0, 5, area0);
    frame_->VXSheet1EditControlEnable(2, 5, area2);
    EXPECT_EQ(area0, ecDisabled);
    EXPECT_EQ(area2, ecEnabled);
}

TEST_F(PodlaziFrame, ExtensionNotificationsRebuildChoiceAndReferences) {
    for (const char* n : {"Garáž", "Dílna"}) {
        auto* e = new TVXDataClassObject(record_->GetListClass("Pristavba"));
        e->SetString("Nazev", Utf8ToVX(n));
        record_->GetList("Pristavba")->Insert(e);
    }
    record_->SetBool("Is pristavba", true);
    Add("Podlazi", 1, "A", "1", 1, 0);
    Add("Podlazi", 2, "B", "1", 1, 1);
    Add("OP", 1, "C", "", 0, 1);
    Make();
    EXPECT_TRUE(frame_->FPristavbaItems.empty());
    bool shown = false;
    frame_->VXSheet1ColumnShow(8, shown);
    EXPECT_TRUE(shown);

    frame_->FrameNotify(nullptr, 2, 0);
    ASSERT_EQ(frame_->FPristavbaItems.size(), 4u);
    EXPECT_EQ(frame_->FPristavbaItems[0].value, 255);
    EXPECT_STREQ(frame_->FPristavbaItems[0].caption, Utf8ToVX("Původní část").c_str());
    EXPECT_EQ(frame_->FPristavbaItems[2].value, 1);
    EXPECT_STREQ(frame_->FPristavbaItems[2].caption, Utf8ToVX("Dílna").c_str());
    EXPECT_EQ(frame_->FPristavbaItems[3].value, SEL_END);
    SelItem* table = nullptr;
    frame_->VXSheet1SelectionSetParams(&table);
    EXPECT_EQ(table, frame_->FPristavbaItems.data());

    // The first extension is deleted; a value past the list changes no line.
    record_->GetList("Pristavba")->Remove(record_->GetList("Pristavba")->GetItem(0));
    frame_->FrameNotify(nullptr, 3, 7);
    EXPECT_EQ(Column("Podlazi", "Pristavba"), (std::vector<int>{0, 1}));
    EXPECT_EQ(frame_->FPristavbaItems.size(), 3u);
    frame_->FrameNotify(nullptr, 3, 0);
    EXPECT_EQ(Column("Podlazi", "Pristavba"), (std::vector<int>{255, 0}));
    EXPECT_EQ(Column("OP", "Pristavba"), (std::vector<int>{0}));
    frame_->FrameNotify(nullptr, 9, 0); // ignored
    EXPECT_EQ(Column("Podlazi", "Pristavba"), (std::vector<int>{255, 0}));

    record_->SetBool("Is pristavba", false);
    frame_->VXSheet2ColumnShow(5, shown);
    EXPECT_FALSE(shown);
    frame_->VXSheet2ColumnShow(2, shown);
    EXPECT_TRUE(shown);
}

} // namespace
