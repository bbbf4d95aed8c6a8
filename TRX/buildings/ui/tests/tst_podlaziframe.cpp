// The floors frames on a building record in a plain form: button 3's volume lines, the button
// columns, group numbers and name locks, the extensions notifications, the rooms window of a floor,
// and the unit version's deletions, type carrying and sheet styles.

#include "BuildingRecordFixture.h"
#include "FloorLines.h"
#include "HouseRecords.h"
#include "MistnostiForm.h"
#include "MistnostiFrame.h"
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
#include "VXLabel.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXSheet.h"
#include "VXStatusBar.h"

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives both kinds of floors frame on a building record and reads the results back from that
// record. A test fills record_ through Add, has Make or MakeUnit build and show the frame, then
// clicks, types or calls the frame's handlers directly. Rows written straight into the record
// after the frame is shown need a GetData or a handler call before the sheet is checked. Row,
// Count and Column read the lists after the handlers have run. The unit tests put a new record in
// place before the frame is made.
class PodlaziFrame : public BuildingRecordTest {
protected:
    TFPodlaziFrameVecna* Make() {
        MakeHost(900, 600);
        frame_ = new TFPodlaziFrameVecna(host_.get(), host_.get());
        frame_->resize(880, 560);
        ShowHost();
        return frame_;
    }
    TFPodlaziFrame* MakeUnit() {
        MakeHost(900, 600);
        unit_ = new TFPodlaziFrame(host_.get(), host_.get());
        unit_->resize(880, 560);
        ShowHost();
        return unit_;
    }
    // Area and height are stored for "Podlazi" rows alone; for "OP" they are ignored. The row
    // belongs to a list of record_ once inserted, yet the returned pointer stays usable for
    // setting further items, as the rooms test does.
    TVXDataObject* Add(const char* list, uint8_t idx, const char* name, const char* area = "",
                       double height = 0.0, uint8_t pristavba = kPuvodniCast) {
        auto* row = new TVXDataClassObject(record_->GetListClass(list));
        row->SetByte("Idx", idx);
        row->SetString("Nazev", Utf8ToVX(name));
        row->SetByte("Pristavba", pristavba);
        // Converted to std::string so that the characters are compared; two const char pointers
        // would compare by address.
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
    // Collects one byte item of every row in list order, so a single comparison checks the number
    // of lines and their order as well as the values.
    std::vector<int> Column(const char* list, const char* item) {
        std::vector<int> out;
        for (uint32_t i = 0; i < Count(list); ++i)
            out.push_back(Row(list, static_cast<uint16_t>(i))->GetByte(item));
        return out;
    }

    TFPodlaziFrameVecna* frame_ = nullptr;
    TFPodlaziFrame* unit_ = nullptr;
};

TEST_F(PodlaziFrame, ButtonThreeTurnsFloorsIntoVolumeLines) {
    Add("Podlazi", 1, "1.NP", "10*12", 3.0);
    Add("Podlazi", 2, "2.NP", "100", 2.5);
    // An old volume line that must be gone afterwards: two floors have to leave two lines, not
    // three.
    Add("OP", 1, "stará");
    Make();
    ASSERT_EQ(frame_->VXSheet2->GetLineCnt(), 2); // one line and the extra line
    QTest::mouseClick(frame_->VXButton3, Qt::LeftButton);
    ASSERT_EQ(Count("OP"), 2u);
    // The area formula is kept unevaluated in brackets and the height follows with two decimals
    // and a comma, so "10*12" and 3.0 become "(10*12)*(3,00)".
    EXPECT_STREQ(Row("OP", 0)->GetExpression("OP").c_str(), "(10*12)*(3,00)");
    EXPECT_STREQ(Row("OP", 1)->GetExpression("OP").c_str(), "(100)*(2,50)");
    EXPECT_EQ(frame_->VXSheet2->GetLineCnt(), 3);
    // The second line's result is 100 * 2.5 = 250. Just the start is compared, which leaves the
    // decimals and the unit open.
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
    // The split puts a second line into group 1 with the same number; the floor of group 2 moves
    // down a line but keeps its number.
    EXPECT_EQ(Column("Podlazi", "Idx"), (std::vector<int>{1, 1, 2}));
    eEnableCell name = ecEnabled, first = ecEnabled;
    frame_->VXSheet1EditControlEnable(1, 1, name);
    frame_->VXSheet1EditControlEnable(0, 1, first);
    EXPECT_EQ(name, ecDisabled);
    EXPECT_EQ(first, ecEnabled);

    Row("Podlazi", 0)->SetString("Nazev", Utf8ToVX("Suterén"));
    // Setting the row's item bypasses the sheet, so the change is announced by hand. The handler
    // then copies the name to the other line numbered 1 and leaves group 2 alone.
    frame_->VXSheet1DataChanged(0, 1);
    EXPECT_EQ(Row("Podlazi", 1)->GetString("Nazev"), Utf8ToVX("Suterén"));
    EXPECT_EQ(Row("Podlazi", 2)->GetString("Nazev"), Utf8ToVX("1.NP"));

    // Three clicks go round the types from 0 through 1 and 2 back to 0, and the picture in the
    // cell has to keep step with the stored value.
    for (int expected : {1, 2, 0}) {
        frame_->VXSheet1ButtonClick(2, 0);
        EXPECT_EQ(Row("Podlazi", 2)->GetByte("Typ"), expected);
        EXPECT_EQ(s->GetLine(2)->Cells[0]->ImageIndex, expected);
    }
    // With three floors, index 3 is the line for new entries; splitting there must add nothing.
    frame_->VXSheet1ButtonClick(3, 7); // the extra line
    EXPECT_EQ(Count("Podlazi"), 3u);

    // The sheet's copy command raises the insert event, which numbers the copy.
    ASSERT_TRUE(s->internalInsertCopyOfDataLine(3, 2, true));
    // The copy made at index 3 becomes 4, its position counted from one, and does not join group 2
    // that it was copied from.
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
    // Extensions are referred to by their zero-based place in the list: A belongs to 0, the
    // garage, while B and the volume line C belong to 1, the workshop.
    Add("Podlazi", 1, "A", "1", 1, 0);
    Add("Podlazi", 2, "B", "1", 1, 1);
    Add("OP", 1, "C", "", 0, 1);
    Make();
    // The choice is not built with the frame; it stays empty until the first notification.
    EXPECT_TRUE(frame_->FPristavbaItems.empty());
    bool shown = false;
    frame_->VXSheet1ColumnShow(8, shown);
    EXPECT_TRUE(shown);

    frame_->FrameNotify(nullptr, 2, 0);
    // Four entries: the original part under 255, the two extensions under 0 and 1, and the end
    // mark that closes the table.
    ASSERT_EQ(frame_->FPristavbaItems.size(), 4u);
    EXPECT_EQ(frame_->FPristavbaItems[0].value, 255);
    EXPECT_STREQ(frame_->FPristavbaItems[0].caption, Utf8ToVX("Původní část").c_str());
    EXPECT_EQ(frame_->FPristavbaItems[2].value, 1);
    EXPECT_STREQ(frame_->FPristavbaItems[2].caption, Utf8ToVX("Dílna").c_str());
    EXPECT_EQ(frame_->FPristavbaItems[3].value, SEL_END);
    SelItem* table = nullptr;
    frame_->VXSheet1SelectionSetParams(&table);
    // The sheet gets the address of the frame's own array, not of a copy, so a rebuild that moves
    // the vector's storage makes an earlier pointer stale.
    EXPECT_EQ(table, frame_->FPristavbaItems.data());

    // The first extension is deleted; a value past the list changes no line.
    record_->GetList("Pristavba")->Remove(record_->GetList("Pristavba")->GetItem(0));
    // The extension is removed from the list before the notification, because the rebuilt choice
    // reflects what the list holds by then. Index 7 matches or precedes no reference, so 0 and 1
    // stay, while the choice still shrinks to three entries.
    frame_->FrameNotify(nullptr, 3, 7);
    EXPECT_EQ(Column("Podlazi", "Pristavba"), (std::vector<int>{0, 1}));
    EXPECT_EQ(frame_->FPristavbaItems.size(), 3u);
    // For deleted index 0, references to it fall back to 255 and higher ones drop by one: A goes
    // from 0 to 255, B and C from 1 to 0.
    frame_->FrameNotify(nullptr, 3, 0);
    EXPECT_EQ(Column("Podlazi", "Pristavba"), (std::vector<int>{255, 0}));
    EXPECT_EQ(Column("OP", "Pristavba"), (std::vector<int>{0}));
    frame_->FrameNotify(nullptr, 9, 0); // ignored
    EXPECT_EQ(Column("Podlazi", "Pristavba"), (std::vector<int>{255, 0}));

    record_->SetBool("Is pristavba", false);
    // The flag is still true from the earlier call, so false here, and true again for column 2,
    // both have to be set by the handler.
    frame_->VXSheet2ColumnShow(5, shown);
    EXPECT_FALSE(shown);
    frame_->VXSheet2ColumnShow(2, shown);
    EXPECT_TRUE(shown);
}

TEST_F(PodlaziFrame, RoomsButtonOpensRoomsWindowOfTheFloor) {
    Add("Podlazi", 1, "1.NP", "100", 3.0);
    TVXDataObject* floor = Add("Podlazi", 2, "2.NP", "100", 3.0);
    // A figure unlike the rooms' total, so that its replacement by 30 shows.
    floor->SetDouble("UPlocha", 80.0);
    for (auto [area, k] : {std::pair{"20", 1.0}, std::pair{"16", 0.5}}) {
        auto* room = new TVXDataClassObject(floor->GetListClass("Jednotky"));
        room->SetExpression("Plocha", TVXExpression(area));
        room->SetDouble("Koeficient", k);
        // Stores 20 and 10. The second differs from 16 * 0.5 = 8 on purpose of the check below:
        // the expected 30 is the sum of these stored figures, where recomputing from area and
        // coefficient would give 28.
        room->SetDouble("Prepoctena_plocha", 20.0 * k);
        floor->GetList("Jednotky")->Insert(room);
    }
    Make();
    TVXDataObject* shown = nullptr;
    QString totals;
    // Queued before the button handler is called, since that call does not return until the rooms
    // window closes; the timer fires inside the window's own event loop.
    QTimer::singleShot(0, [&] {
        auto* rooms = dynamic_cast<TFMistnostiForm*>(QApplication::activeModalWidget());
        ASSERT_NE(rooms, nullptr);
        // The object and the status texts are copied out while the window is open and compared
        // after it has closed.
        shown = rooms->DataObject;
        totals = rooms->VXStatusBar1->PanelText(0) + "|" + rooms->VXStatusBar1->PanelText(1);
        EXPECT_EQ(rooms->windowTitle(), QString::fromUtf8("Výčet místností"));
        QCoreApplication::processEvents();
        Grab(rooms, "mistnosti_form");
        rooms->reject();
    });
    frame_->VXSheet1ButtonClick(1, 6);
    EXPECT_EQ(shown, floor);
    EXPECT_EQ(totals, QString::fromUtf8("Součet ploch: 36|Součet upravených ploch: 30"));
    // The window was left by reject, yet the totals reach the floor: 20 + 10 = 30 replaces the
    // former 80, and the plain areas give 20 + 16 = 36.
    EXPECT_DOUBLE_EQ(floor->GetDouble("UPlocha"), 30.0);
    EXPECT_DOUBLE_EQ(floor->GetDouble("PPlocha"), 36.0);
    EXPECT_TRUE(frame_->VXSheet1->GetLine(1)->Cells[5]->Text.startsWith("30"))
        << frame_->VXSheet1->GetLine(1)->Cells[5]->Text.toStdString();
    EXPECT_EQ(PendingFormData(), nullptr);
}

TEST_F(PodlaziFrame, UnitFrameTurnsFloorsIntoQuantities) {
    // The assignment frees the former record with its rows, so it has to come before anything is
    // added and before the host and frame are made.
    record_ = std::make_unique<TVXDataClassObject>(DC_DOMKY());
    MakeUnit();
    EXPECT_EQ(unit_->VXButton3->text(),
              QString::fromUtf8("(zastavěná plocha) X (výška) => (jednotkové množství)"));
    EXPECT_EQ(unit_->VXLabel2->text(), QString::fromUtf8("Jednotková množství:"));
    EXPECT_EQ(unit_->VXSheet1->Columns.GetItem(3)->StaticText, "m");
    EXPECT_EQ(unit_->VXSheet2->Columns.GetItem(3)->StaticText, "= % m2");
    unit_->VXButton3Click(); // no floors: the sheet keeps its grid style
    EXPECT_EQ(unit_->VXSheet2->ExtraLineStyle, elsGrid);

    Add("Podlazi", 1, "1.NP", "10*12", 3.0);
    Add("Podlazi", 2, "2.NP", "100", 2.5);
    // These floors were inserted into the record behind the sheet's back after the frame was
    // shown, so the sheet is told to read them.
    unit_->VXSheet1->GetData();
    QTest::mouseClick(unit_->VXButton3, Qt::LeftButton);
    ASSERT_EQ(Count("OP"), 2u);
    EXPECT_STREQ(Row("OP", 0)->GetExpression("OP").c_str(), "(10*12)*(3,00)");
    EXPECT_STREQ(Row("OP", 1)->GetExpression("OP").c_str(), "(100)*(2,50)");
    EXPECT_EQ(unit_->VXSheet2->ExtraLineStyle, elsTable);

    bool shown = true;
    // The extension column is 7 here, against 8 in the other frame. The flag starts true so that
    // hiding it is a visible act of the handler.
    unit_->VXSheet1ColumnShow(7, shown);
    EXPECT_FALSE(shown);
    record_->SetBool("Is pristavba", true);
    unit_->VXSheet1ColumnShow(7, shown);
    EXPECT_TRUE(shown);
    // The extensions frame's notification reaches the unit version alike.
    auto* e = new TVXDataClassObject(record_->GetListClass("Pristavba"));
    e->SetString("Nazev", Utf8ToVX("Veranda"));
    record_->GetList("Pristavba")->Insert(e);
    unit_->FrameNotify(nullptr, 2, 0);
    ASSERT_EQ(unit_->FPristavbaItems.size(), 3u);
    EXPECT_STREQ(unit_->FPristavbaItems[1].caption, Utf8ToVX("Veranda").c_str());
    Grab(unit_, "podlazi_frame_unit");
}

TEST_F(PodlaziFrame, UnitFrameSplitsAndCarriesTypeToItsGroup) {
    record_ = std::make_unique<TVXDataClassObject>(DC_DOMKY());
    Add("Podlazi", 1, "1.NP", "50", 2.6);
    Add("Podlazi", 2, "2.NP", "60", 3.0);
    MakeUnit();
    unit_->VXSheet1ButtonClick(0, 6); // any button but the type splits
    EXPECT_EQ(Column("Podlazi", "Idx"), (std::vector<int>{1, 1, 2}));
    struct Lock {
        int row, col;
        eEnableCell state;
    } locks[] = {
        {1, 0, ecDisabled}, {1, 1, ecDisabled}, {0, 0, ecEnabled}, {2, 1, ecEnabled}, {1, 4, ecEnabled}};
    for (const Lock& l : locks) {
        eEnableCell s = ecEnabled;
        unit_->VXSheet1EditControlEnable(l.row, l.col, s);
        EXPECT_EQ(s, l.state) << l.row << "," << l.col;
    }
    // Asked about a type or name cell below the first line, the volume sheet turns to table style.
    EXPECT_EQ(unit_->VXSheet2->ExtraLineStyle, elsTable);

    unit_->VXSheet1ButtonClick(0, 0);
    // Unlike a name typed into a cell, the type is carried by the button click itself: both lines
    // of group 1 become 1, group 2 stays 0.
    EXPECT_EQ(Column("Podlazi", "Typ"), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(unit_->VXSheet1->GetLine(1)->Cells[0]->ImageIndex, 1);
    Row("Podlazi", 0)->SetByte("Typ", 2);
    // The same carrying when the type is changed as data: 2 is set on the first line and the
    // handler brings it to the second.
    unit_->VXSheet1DataChanged(0, 0);
    EXPECT_EQ(Column("Podlazi", "Typ"), (std::vector<int>{2, 2, 0}));
    Row("Podlazi", 0)->SetString("Nazev", Utf8ToVX("Suterén"));
    unit_->VXSheet1DataChanged(0, 1);
    EXPECT_EQ(Row("Podlazi", 1)->GetString("Nazev"), Utf8ToVX("Suterén"));
    EXPECT_EQ(Row("Podlazi", 2)->GetString("Nazev"), Utf8ToVX("2.NP"));
}

TEST_F(PodlaziFrame, UnitFrameDeletionRenumbersLaterGroups) {
    record_ = std::make_unique<TVXDataClassObject>(DC_DOMKY());
    Add("OP", 1, "A");
    Add("OP", 2, "B");
    Add("OP", 2, "B");
    Add("OP", 3, "C");
    MakeUnit();
    TVXSheet* s = unit_->VXSheet2;
    // Set by hand so that the return to grid style at the end can be told from a style that never
    // changed.
    s->SetExtraLineStyle(elsTable);
    s->DeleteLine(1); // one of two lines of group 2
    // From 1, 2, 2, 3 one line of group 2 goes; the group still exists, so 3 keeps its number.
    EXPECT_EQ(Column("OP", "Idx"), (std::vector<int>{1, 2, 3}));
    s->DeleteLine(1); // the only line of group 2
    // Now group 2 is gone and 1, 3 closes up to 1, 2, leaving no gap in the numbers.
    EXPECT_EQ(Column("OP", "Idx"), (std::vector<int>{1, 2}));
    EXPECT_EQ(s->ExtraLineStyle, elsTable);
    s->DeleteLine(0);
    EXPECT_EQ(Column("OP", "Idx"), (std::vector<int>{1}));
    s->DeleteLine(0);
    EXPECT_EQ(Count("OP"), 0u);
    // Removing the last line brings the grid style back; while lines remained it was table.
    EXPECT_EQ(s->ExtraLineStyle, elsGrid);
}

} // namespace

namespace {

// Types the text into whatever has the focus, as the keyboard does.
void Keys(const QString& text) {
    // The focus is looked up anew for each character, as a key may open an editor or move the
    // focus. A failed assertion leaves this helper, not the calling test.
    for (const QChar ch : text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    QApplication::processEvents();
}

void Tab() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
}

} // namespace

// The first click into the empty line of a sheet that has not had the focus starts editing the cell
// clicked: what is typed then lands there, and the next values in the next cells.
TEST_F(PodlaziFrame, TheFirstClickIntoTheNewLineEditsTheCellClickedAndKeepsEveryKey) {
    Make();
    // Key events go to the application's focus widget, so the host is made the active window
    // before the click.
    QApplication::setActiveWindow(host_.get());
    TVXSheet* s = frame_->VXSheet1;
    ASSERT_EQ(s->GetLineCnt(), 1); // the extra line only
    // The middle of the name cell of the extra line.
    const int32_t x = s->Columns.GetItem(1)->Left + s->Columns.GetItem(1)->Width / 2;
    // The sheet has no floors, so the first line's place is that of the extra line; half a field
    // height down hits its middle.
    const int32_t y = s->FirstLineTop() + TVXSheet::FieldHeight() / 2;
    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(x, y));
    QApplication::processEvents();
    Keys("1.NP");
    Tab();
    Keys("3");
    Tab();
    Keys("12*10");
    // The last Tab leaves the area cell too, so its formula is stored before the record is read.
    Tab();
    ASSERT_EQ(Count("Podlazi"), 1u);
    EXPECT_EQ(VXToUtf8(Row("Podlazi", 0)->GetString("Nazev")), "1.NP");
    EXPECT_DOUBLE_EQ(Row("Podlazi", 0)->GetDouble("Vyska"), 3.0);
    EXPECT_STREQ(Row("Podlazi", 0)->GetExpression("Plocha").c_str(), "12*10");
}

// A negative height or area of a floor is refused in its cell, the message naming the column;
// the stored figure stays.
TEST_F(PodlaziFrame, ANegativeFloorFigureIsRefusedInItsCell) {
    Add("Podlazi", 1, "1.NP", "100", 3.0);
    Make();
    QApplication::setActiveWindow(host_.get());
    std::vector<std::string> shown;
    const TVXMessageBoxHook previous =
        SetMessageBoxHook([&](const TVXString& text, const TVXString& title, uint32_t) {
            shown.push_back(VXToUtf8(title) + ": " + VXToUtf8(text));
            return IDOK;
        });
    TVXSheet* s = frame_->VXSheet1;
    const int32_t x = s->Columns.GetItem(2)->Left + s->Columns.GetItem(2)->Width / 2;
    const int32_t y = s->FirstLineTop() + TVXSheet::FieldHeight() / 2;
    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(x, y));
    QApplication::processEvents();
    QWidget* cell = QApplication::focusWidget();
    ASSERT_NE(cell, nullptr);
    // Selects the old figure so that "-3" replaces it instead of being added to it.
    QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
    Keys("-3");
    Tab();
    // Put back before the assertions, since a failing one ends the test and the hook refers to the
    // local list of messages.
    SetMessageBoxHook(previous);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Upozornění: Údaj „Výška“ nesmí být záporný.");
    EXPECT_DOUBLE_EQ(Row("Podlazi", 0)->GetDouble("Vyska"), 3.0);
}
