// "Manažer objektů" on a land comparison record with three auxiliary plots and one plot of the
// object: moves by row and all at once, edits that travel with their row, no insert or delete,
// and the window's life tied to its opener and to its record.

#include "SubItemsList.h"

#include "Grab.h"
#include "LandWidgetFixture.h"
#include "MarketLandRecords.h"
#include "VXButton.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXSheet.h"
#include "VXString.h"

#include <QApplication>
#include <QFrame>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each test starts with a new record holding three plots in "Pozemky tmp" and one in "Pozemky",
// and with an opener frame. The window is opened by the test itself.
class SubItemsListTest : public LandWidgetTest {
protected:
    void SetUp() override {
        LandWidgetTest::SetUp();
        record_ = std::make_unique<TVXDataClassObject>(DC_POZEMKY_PM());
        // The rows differ on purpose in what they hold: Louka has an empty PozDíl and Cesta an
        // area with a fraction.
        Add("Pozemky tmp", "Zahrada", "120", "3", 450);
        Add("Pozemky tmp", "Louka", "121", "", 1200);
        Add("Pozemky tmp", "Cesta", "98", "12", 75.5);
        Add("Pozemky", "Stavební pozemek", "57", "1", 800);
        opener_ = std::make_unique<QFrame>();
    }
    void TearDown() override {
        // The window goes first, while the record and the opener it was given still exist.
        CloseSubItemsList(record_.get());
        // A closed window is destroyed by a posted deferred delete. No event loop runs here to
        // deliver it, so it is sent by hand before the record is freed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        opener_.reset();
        record_.reset();
        LandWidgetTest::TearDown();
    }

    // Item names with Czech letters are converted with _vx, as the values are with Utf8ToVX;
    // "Rozloha" is plain ASCII and needs no conversion. Insert appends, so the order of the calls
    // is the order of the rows, and the plot is left to the list.
    void Add(const char* list, const char* name, const char* stem, const char* sub, double area) {
        auto* plot = new TVXDataClassObject(DC_COJ_POZEMEK());
        plot->SetString("Název"_vx.c_str(), Utf8ToVX(name));
        plot->SetString("Parcelní číslo.Kmen"_vx.c_str(), Utf8ToVX(stem));
        plot->SetString("Parcelní číslo.PozDíl"_vx.c_str(), Utf8ToVX(sub));
        plot->SetDouble("Rozloha", area);
        record_->GetList(list)->Insert(plot);
    }
    TVXList* List(const char* name) { return record_->GetList(name); }
    // Reads the record and not the sheet, so a move is checked in the data apart from what the
    // window shows.
    std::vector<std::string> Names(const char* list) {
        std::vector<std::string> out;
        for (uint16_t i = 0; i < List(list)->Count(); ++i)
            out.push_back(VXToUtf8(Row(list, i)->GetString("Název"_vx.c_str())));
        return out;
    }
    // The pointer still belongs to the list. Tests keep it to tell a moved row from a copy.
    TVXDataObject* Row(const char* list, uint16_t i) {
        return dynamic_cast<TVXDataObject*>(List(list)->GetItem(i));
    }

    TFSubItemsList* Open() {
        TFSubItemsList* w = OpenSubItemsList(record_.get(), opener_.get());
        // ASSERT cannot be used in a function that returns a value, so a failure is noted here and
        // the caller asserts on the null pointer.
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        // The helpers below find the editor through the application's focus widget, which is null
        // while no window of the application is active.
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    // Takes the row before the column, unlike FocusOnColRow, which the helpers below call with the
    // column first.
    static QString Cell(TVXSheet* sheet, int row, int col) {
        return sheet->GetLine(row)->Cells[static_cast<size_t>(col)]->Text;
    }
    // Presses the move button of the sheet's line as the valuer does.
    static void PressRowButton(TVXSheet* sheet, int row, int col) {
        sheet->setFocus();
        QCoreApplication::processEvents();
        sheet->FocusOnColRow(col, row);
        QCoreApplication::processEvents();
        // The button belongs to the column and serves all its rows, so the wanted row must have
        // the focus before the click; otherwise another row would move.
        auto* button = dynamic_cast<TVXButton*>(sheet->Columns.GetItem(col)->EditControl);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Types the text into the sheet's cell and leaves it with Tab.
    static void Enter(TVXSheet* sheet, int row, int col, const char* text) {
        sheet->setFocus();
        QCoreApplication::processEvents();
        sheet->FocusOnColRow(col, row);
        QCoreApplication::processEvents();
        // The cell's editor is whatever holds the focus once the sheet has moved to the cell.
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        // Selects the old text so that the typed one replaces it instead of being added to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QString::fromUtf8(text));
        // The focus widget is asked for again, as it need not be the same one after typing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TVXDataClassObject> record_;
    std::unique_ptr<QFrame> opener_;
};

using TNames = std::vector<std::string>;

TEST_F(SubItemsListTest, ShowsBothListsAndMovesOneRowEachWay) {
    TFSubItemsList* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Manažer objektů"));
    ASSERT_EQ(w->VXSheet2->GetLineCnt(), 3);
    ASSERT_EQ(w->VXSheet5->GetLineCnt(), 1);
    // The two sheets mirror each other: the left one has its move button in column 5, the right
    // one in column 0, which shifts the plot's own columns by one. The area is thus column 4 on
    // the left and 5 on the right.
    const QStringList left = {Cell(w->VXSheet2, 0, 0), Cell(w->VXSheet2, 0, 1), Cell(w->VXSheet2, 0, 2),
                              Cell(w->VXSheet2, 0, 3), Cell(w->VXSheet2, 0, 4), Cell(w->VXSheet2, 0, 5)};
    EXPECT_EQ(left, (QStringList{"Zahrada", "120", "/", "3", "450,00", ">>>"}));
    const QStringList right = {Cell(w->VXSheet5, 0, 0), Cell(w->VXSheet5, 0, 1), Cell(w->VXSheet5, 0, 2),
                               Cell(w->VXSheet5, 0, 3), Cell(w->VXSheet5, 0, 4), Cell(w->VXSheet5, 0, 5)};
    EXPECT_EQ(right, (QStringList{"<<<", QString::fromUtf8("Stavební pozemek"), "57", "/", "1", "800,00"}));
    w->adjustSize();
    QCoreApplication::processEvents();
    w->grab().save(testutils::GrabPath("subitemslist.png"));

    // Taken before the move, to be compared with the row found in the other list afterwards.
    TVXDataObject* louka = Row("Pozemky tmp", 1);
    PressRowButton(w->VXSheet2, 1, 5);
    EXPECT_EQ(Names("Pozemky tmp"), (TNames{"Zahrada", "Cesta"}));
    EXPECT_EQ(Names("Pozemky"), (TNames{"Stavební pozemek", "Louka"}));
    EXPECT_EQ(Row("Pozemky", 1), louka); // the row itself, not a copy
    EXPECT_EQ(w->VXSheet2->GetLineCnt(), 2);
    EXPECT_EQ(Cell(w->VXSheet5, 1, 1), "Louka");

    // Row 0 is the building plot. A moved row goes to the end of the other list, so it arrives as
    // the third row on the left.
    PressRowButton(w->VXSheet5, 0, 0);
    EXPECT_EQ(Names("Pozemky tmp"), (TNames{"Zahrada", "Cesta", "Stavební pozemek"}));
    EXPECT_EQ(Names("Pozemky"), (TNames{"Louka"}));
    EXPECT_EQ(Cell(w->VXSheet2, 2, 0), QString::fromUtf8("Stavební pozemek"));
    w->grab().save(testutils::GrabPath("subitemslist_moved.png"));
}

TEST_F(SubItemsListTest, MovingAllAndBackKeepsTheOrder) {
    TFSubItemsList* w = Open();
    ASSERT_NE(w, nullptr);
    std::vector<TVXDataObject*> rows;
    // ButtonPozAdd gathers all rows in "Pozemky tmp", ButtonPozDel all in "Pozemky". The single
    // plot lands behind the three already there.
    QTest::mouseClick(w->ButtonPozAdd, Qt::LeftButton);
    EXPECT_TRUE(List("Pozemky")->Count() == 0);
    // The order after this first move is the reference; the rows are compared by pointer once they
    // have gone there and back.
    for (uint16_t i = 0; i < List("Pozemky tmp")->Count(); ++i)
        rows.push_back(Row("Pozemky tmp", i));
    ASSERT_EQ(rows.size(), 4u);
    // All from an empty list: nothing changes.
    QTest::mouseClick(w->ButtonPozAdd, Qt::LeftButton);
    EXPECT_EQ(List("Pozemky tmp")->Count(), 4u);

    QTest::mouseClick(w->ButtonPozDel, Qt::LeftButton);
    EXPECT_EQ(List("Pozemky tmp")->Count(), 0u);
    EXPECT_EQ(Names("Pozemky"), (TNames{"Zahrada", "Louka", "Cesta", "Stavební pozemek"}));
    EXPECT_EQ(w->VXSheet2->GetLineCnt(), 0);
    EXPECT_EQ(w->VXSheet5->GetLineCnt(), 4);
    // The left list is empty now, so this click must leave the four rows as they are.
    QTest::mouseClick(w->ButtonPozDel, Qt::LeftButton);
    EXPECT_EQ(List("Pozemky")->Count(), 4u);

    QTest::mouseClick(w->ButtonPozAdd, Qt::LeftButton);
    ASSERT_EQ(List("Pozemky tmp")->Count(), 4u);
    for (uint16_t i = 0; i < 4; ++i)
        EXPECT_EQ(Row("Pozemky tmp", i), rows[i]) << i;
    EXPECT_EQ(w->VXSheet2->GetLineCnt(), 4);
    EXPECT_EQ(Cell(w->VXSheet2, 3, 0), QString::fromUtf8("Stavební pozemek"));
}

TEST_F(SubItemsListTest, EditsGoIntoTheRowThatALaterMoveCarries) {
    TFSubItemsList* w = Open();
    ASSERT_NE(w, nullptr);
    TVXDataObject* zahrada = Row("Pozemky tmp", 0);
    // The area is typed with a decimal comma and has to be in the record as soon as Tab leaves the
    // cell.
    Enter(w->VXSheet2, 0, 4, "462,5");
    EXPECT_DOUBLE_EQ(zahrada->GetDouble("Rozloha"), 462.5);
    Enter(w->VXSheet2, 0, 3, "4");
    EXPECT_EQ(VXToUtf8(zahrada->GetString("Parcelní číslo.PozDíl"_vx.c_str())), "4");

    PressRowButton(w->VXSheet2, 0, 5);
    ASSERT_EQ(Row("Pozemky", 1), zahrada);
    // Zahrada now stands behind the building plot as row 1. Its typed 462,5 shows with two
    // decimals and, like PozDíl, one column further right than before.
    EXPECT_EQ(Cell(w->VXSheet5, 1, 5), "462,50");
    EXPECT_EQ(Cell(w->VXSheet5, 1, 4), "4");
    Enter(w->VXSheet5, 1, 2, "130");
    EXPECT_EQ(VXToUtf8(zahrada->GetString("Parcelní číslo.Kmen"_vx.c_str())), "130");
    Enter(w->VXSheet5, 1, 5, "500");
    EXPECT_DOUBLE_EQ(zahrada->GetDouble("Rozloha"), 500);
}

TEST_F(SubItemsListTest, NoRowCanBeInsertedOrDeleted) {
    TFSubItemsList* w = Open();
    ASSERT_NE(w, nullptr);
    for (TVXSheet* sheet : {w->VXSheet2, w->VXSheet5}) {
        // The bound list gives the expected count, 3 on the left and 1 on the right.
        const uint32_t before = sheet->BoundList()->Count();
        sheet->setFocus();
        QCoreApplication::processEvents();
        // The area column of either sheet, so the keys go to an editable cell and not to the move
        // button.
        sheet->FocusOnColRow(sheet == w->VXSheet2 ? 4 : 5, 0);
        QCoreApplication::processEvents();
        // Both pairs spell out Qt::KeyboardModifiers, as the elements of the braced list must have
        // one type.
        for (auto [key, mods] : {std::pair{Qt::Key_Insert, Qt::KeyboardModifiers()},
                                 std::pair{Qt::Key_Delete, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
            QTest::keyClick(QApplication::focusWidget(), key, mods);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(sheet->BoundList()->Count(), before) << sheet->objectName().toStdString();
        // The sheet's own methods refuse as well as the keys: nothing is returned and the count
        // stays.
        EXPECT_EQ(sheet->InsertLine(0), nullptr);
        sheet->DeleteLine(0);
        EXPECT_EQ(sheet->BoundList()->Count(), before) << sheet->objectName().toStdString();
        EXPECT_EQ(sheet->GetLineCnt(), static_cast<int32_t>(before));
    }
    EXPECT_EQ(Names("Pozemky tmp"), (TNames{"Zahrada", "Louka", "Cesta"}));
}

TEST_F(SubItemsListTest, WindowClosesWithItsOpenerAndOnTheNextOpening) {
    // The opener's frame goes (a variant switch, the object window closing): so does the window.
    QPointer<TFSubItemsList> first = Open();
    ASSERT_TRUE(first);
    // Closing and destroying are two steps: the window is hidden and lets go of the record at
    // once, and the object itself goes with the deferred delete.
    opener_.reset();
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->DataObject, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    // A second opening on the record closes the first window.
    opener_ = std::make_unique<QFrame>();
    first = Open();
    QPointer<TFSubItemsList> second = OpenSubItemsList(record_.get(), opener_.get());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.data(), second.data());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->DataObject, nullptr);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->DataObject, record_.get());

    // A window on another record stays while this one's is closed.
    TVXDataClassObject other(DC_POZEMKY_PM());
    // Shares the opener but not the record, so its staying open shows that closing goes by the
    // record.
    QPointer<TFSubItemsList> third = OpenSubItemsList(&other, opener_.get());
    CloseSubItemsList(record_.get());
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(third->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    ASSERT_TRUE(third);
    // The record is a local variable of this test, so its window must be closed before the test
    // returns.
    CloseSubItemsList(&other);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(third.isNull());
    // The refill after closing frees the auxiliary rows: nothing is left to reach them.
    List("Pozemky tmp")->Clear(true);
    EXPECT_EQ(OpenSubItemsList(nullptr, nullptr), nullptr);
}

} // namespace
