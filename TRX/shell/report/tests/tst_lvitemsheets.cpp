// The owners, buildings, parcels and units sheets of "Identifikace nemovitosti" in the program's
// report window over the build's lexicon (Prague's parts): their columns, which cells a row edits,
// numbering, what a changed cell forgets, building numbers, and the verification of one row against
// the cadastre's server on loopback.

#include "ReportTestKit.h"

#include "KatastrServerTest.h"

#include "FKatastrEval.h"
#include "ILexikon.h"
#include "KatastrEval.h"
#include "LVFrame.h"
#include "LVJednotka.h"
#include "LVPozemek.h"
#include "LVTestSupport.h"
#include "Method.h"
#include "Object.h"
#include "TestUtils.h"
#include "VXButton.h"
#include "VXDataClassObject.h"
#include "VXIntEdit.h"
#include "VXList.h"
#include "VXSelection.h"
#include "VXSheet.h"
#include "VXStream.h"
#include "VXStringEdit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <set>
#include <string>
#include <vector>

using namespace lvtest;

namespace {

// This municipality code goes into the "Obec" item of the prepared sheet and later into
// GetKUForObec, so the sheet and the lexicon lookup speak of the same town.
constexpr uint32_t kPraha = 554782;

// The list index is narrowed to 16 bits and the cast is unchecked, so the caller must pass a
// position that exists in a list of data objects.
TVXDataObject* At(TVXList* list, uint32_t i) {
    return static_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)));
}

// Fixture for the four item sheets. OpenPage fills an appraisal and shows its page, the static
// helpers drive a sheet by focus, keys and clicks as a user would, and SheetRecord and Item read
// the records behind it. The tests compare the two sides: what was typed or clicked against what
// the records and the message texts in shown hold afterwards.
class ItemSheets : public ReportWindowTest {
protected:
    // The page over an appraisal whose first sheet is Prague's, area "Nusle"; fill adds its items.
    TFLVFrame* OpenPage(const std::function<void(TVXReview&, TVXDataObject&)>& fill = {}) {
        // A failed Open gives nullptr, as does a page that cannot be shown, so each test asserts
        // on the result before it touches frame.
        if (!Open(GetMethodologyMarvelna(), [&fill](TVXReview& r) {
                TItem sheet = lvtest::Sheet(900101, "456");
                sheet->SetDword("Obec", kPraha);
                sheet->SetString("KU TXT", "Nusle"_vx);
                // The raw pointer is taken before release() empties the holder. The list keeps the
                // same object, so the pointer stays good for fill.
                TVXDataObject* first = sheet.get();
                r.ReviewData.GetList("Listy vlastnictvi")->Insert(sheet.release());
                // The hook runs after the first sheet is in the list. It can add items to that
                // sheet and also append further sheets to the review, which then start at position
                // 1.
                if (fill) fill(r, *first);
            }))
            return nullptr;
        frame = Show<TFLVFrame>("Identifikace nemovitosti");
        // Tests begin in mode 0; a test that needs another mode switches after OpenPage. Reopen
        // does not repeat this call.
        if (frame) frame->SetMode(0);
        return frame;
    }
    // The record is looked up through review on each call, so the helper still works after Reopen
    // has put another review in place. A pointer obtained earlier does not.
    TVXDataObject* SheetRecord(uint32_t i = 0) {
        return At(review->ReviewData.GetList("Listy vlastnictvi"), i);
    }
    TVXDataObject* Item(const char* list, uint32_t i) { return At(SheetRecord()->GetList(list), i); }
    // There is one edit control per column, not per cell. It stands for the focused row, so Focus
    // has to come before its state or text means anything.
    static QWidget* Editor(TVXSheet* sheet, int col) {
        return sheet->Columns.GetItem(col)->EditControl->Widget();
    }
    // The arguments here are row then column, while FocusOnColRow takes the column first. Events
    // are processed before and after the move so that activation and the editor's appearance have
    // taken effect when the caller goes on.
    static void Focus(TVXSheet* sheet, int row, int col) {
        QApplication::setActiveWindow(sheet->window());
        sheet->setFocus();
        QApplication::processEvents();
        sheet->FocusOnColRow(col, row);
        QApplication::processEvents();
    }
    // Types into the cell as the valuer does and leaves it with Tab.
    static void Enter(TVXSheet* sheet, int row, int col, const char* text) {
        // The cell must be focused first, because the keys go to the column's shared editor and
        // would otherwise change another row.
        Focus(sheet, row, col);
        QWidget* editor = Editor(sheet, col);
        // A failed ASSERT leaves just this helper, not the calling test, so the test goes on to
        // its own checks with the cell unchanged.
        ASSERT_EQ(QApplication::focusWidget(), editor);
        // Ctrl+A selects the old content so that the typed text replaces it instead of being added
        // to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QString::fromUtf8(text));
        // Tab goes to whichever widget has the focus by now, which need not be the editor any
        // more. Leaving the cell is what makes the sheet take over the text.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Sets a choice cell by its code, not by its position in the drop-down. The code is passed to
    // the column's selection control directly, so no Tab is needed to commit it.
    static void Choose(TVXSheet* sheet, int row, int col, uint32_t code) {
        Focus(sheet, row, col);
        auto* choice = dynamic_cast<TVXSelection*>(sheet->Columns.GetItem(col)->EditControl);
        ASSERT_NE(choice, nullptr);
        choice->SetData(&code, soNormalSet);
        QApplication::processEvents();
    }
    // Clicks the cell of the row (the extra line for a new row).
    static void ClickCell(TVXSheet* sheet, int row, int col) {
        // The click lands in the middle of the cell: a column with Left 100 and Width 60 is hit at
        // x 130. Button cells are pressed in the same way, which is how the tests open details and
        // start verification.
        const TGridColumn* c = sheet->Columns.GetItem(col);
        const TGridLine* line = sheet->GetLine(row);
        QApplication::setActiveWindow(sheet->window());
        QTest::mouseClick(sheet, Qt::LeftButton, {},
                          QPoint(c->Left + c->Width / 2, line->Top + line->Height / 2));
        QApplication::processEvents();
    }
    static void NewRow(TVXSheet* sheet) { ClickCell(sheet, sheet->GetLineCnt() - 1, 0); }
    // The columns whose cell the row edits, and the caption of its verify button.
    static std::pair<std::set<int>, std::string> Editable(TVXSheet* sheet, int row) {
        // The verify button is the last column and "Detail" the one before it.
        const int last = sheet->GetColCnt() - 1;
        // Enabled states belong to the focused row, so the row is entered before they are read.
        // The "Detail" column serves as the way in because it is editable in each kind of row,
        // even in those entered by hand.
        Focus(sheet, row, last - 1);
        std::set<int> out;
        for (int col = 0; col < sheet->GetColCnt(); ++col)
            if (TVXWinControl* c = sheet->Columns.GetItem(col)->EditControl; c && c->Widget()->isEnabled())
                out.insert(col);
        // The question mark stands for a column without a button, to keep that apart from the
        // empty caption a row entered by hand has.
        auto* verify = dynamic_cast<TVXButton*>(sheet->Columns.GetItem(last)->EditControl);
        return {out, verify ? verify->text().toStdString() : "?"};
    }
    // Reads the part names in list order, so a comparison with the result also checks the order of
    // the parts.
    static std::vector<std::string> Parts(TVXDataObject* building) {
        std::vector<std::string> out;
        TVXList* parts = building->GetList("CastiBudovy");
        for (uint32_t i = 0; i < parts->Count(); ++i)
            out.push_back(U(At(parts, i)->GetString("Název"_vx.c_str())));
        return out;
    }
    // The appraisal written, read back and its page opened in a new report window.
    bool Reopen() {
        // The review is written while the window is still open, since the window and then the
        // review itself are thrown away below.
        TMemoryStream file;
        review->Write(&file);
        review->Saved = true;
        window->CloseNow();
        QApplication::processEvents();
        // Plain event processing may leave deferred deletions pending. They are sent here so that
        // widgets of the old window are gone before the review they worked on is destroyed.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Writing left the stream at its end; reading has to start from the beginning.
        file.SetPosition(0);
        // This destroys the old review. Pointers got from Item or SheetRecord before the call
        // dangle from here on, so tests carry plain numbers across it and fetch records again.
        review = std::make_unique<TVXReview>();
        review->Read(&file);
        window = dynamic_cast<TFPosudekBar*>(CreateReportWindowOfMethodology(review.get()));
        if (!window) return false;
        window->show();
        // The old page went with its window, so frame is replaced. The caller sets the mode again
        // if its checks depend on one.
        frame = Show<TFLVFrame>("Identifikace nemovitosti");
        return frame != nullptr;
    }
    // Not owned by the fixture: it points at the page of the current window and is null until
    // OpenPage succeeds.
    TFLVFrame* frame = nullptr;
};

// Checks for each sheet the caption of a column together with the data item it is bound to. The
// later tests address cells by column number, so a column moved here breaks them too.
TEST_F(ItemSheets, TheSheetsShowTheirColumnsAndCaptions) {
    ASSERT_NE(OpenPage(), nullptr);
    struct Case {
        TVXSheet* sheet;
        // Both vectors run parallel to the columns: position i of each describes column i. An
        // empty item name marks a column bound to no data, such as the slash or the buttons.
        std::vector<std::string> captions, items;
    };
    // Captions are compared exactly, so leading blanks and the single blank of the parcels' second
    // column count.
    const Case cases[] = {
        {frame->VXSheet1,
         {"Typ", "RČ / IČO", "  Jméno a příjmení / SJM / Společnost", "Adresa", "Vlastnický podíl", "/",
          "VP jmenovatel", "Ověřeno", "Detail", ""},
         {"TypVlastnictviCode", "Vlastnik.ICO", "Nazev", "Adresa", "Podil 1", "", "Podil 2", "IsValidated",
          "", ""}},
        {frame->VXSheet2,
         {"  Část obce", "Typ stavby", "Číslo budovy", "Použít", "Ověřeno", "Detail", ""},
         {"CastObceCode", "TypStavbyCode", "CPAll", "IsUsed", "IsValidated", "", ""}},
        {frame->VXSheet3,
         {"PČ kmen", " ", "PČ poddělení", "PČ díl", "Druh číslování", "Původ pozemku", "Výměra",
          "Druh pozemku", "Použít", "Ověřeno", "Detail", ""},
         {"PCKmen", "", "PCPoddeleni", "PCDil", "Cislovani", "TypParcely", "Vymera", "DruhPozemku", "IsUsed",
          "IsValidated", "", ""}},
        {frame->VXSheet4,
         {"  Jednotka v budově", "Č. p.", "Číslo jednotky", "Spoluvlastnický podíl", "/", "SP jmenovatel",
          "Způsob využití", "Použít", "Ověřeno", "Detail", ""},
         {"StavbaIdx", "CisloStavby", "CisloJednotky", "SPodil 1", "", "SPodil 2", "ZpusobVyuziti", "IsUsed",
          "IsValidated", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet->objectName().toStdString());
        std::vector<std::string> captions, items;
        // The whole sheet is collected before comparing, so a missing or extra column shows up as
        // a difference in length as well.
        for (int col = 0; col < c.sheet->GetColCnt(); ++col) {
            captions.push_back(c.sheet->Columns.GetItem(col)->Caption.toStdString());
            items.push_back(c.sheet->Columns.GetItem(col)->Reference.toStdString());
        }
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(items, c.items);
    }
    // The header of the share's first part also covers the slash column beside it: column 4 covers
    // 5 for owners, and column 3 covers 4 for units.
    EXPECT_EQ(frame->VXSheet1->Columns.GetItem(4)->HeaderColSpan, 2);
    EXPECT_EQ(frame->VXSheet4->Columns.GetItem(3)->HeaderColSpan, 2);
    EXPECT_TRUE(frame->VXSheet2->Columns.GetItem(0)->SelEraseData);
}

// Each sheet gets three rows: one unverified, one verified, one entered by hand. The focused row's
// state decides which cells are enabled and what the button says, and the test reads both back
// with Editable.
TEST_F(ItemSheets, ARowEditsOnlyItsCellsAndItsButtonSaysWhetherItIsVerified) {
    ASSERT_NE(OpenPage([](TVXReview&, TVXDataObject& s) {
                  // The flags are set before release(), since the holder is empty afterwards and
                  // the object belongs to the list.
                  const auto add = [&s](const char* list, TItem item, bool manual, bool verified) {
                      item->SetBool("IsManual", manual);
                      item->SetBool("IsValidated", verified);
                      s.GetList(list)->Insert(item.release());
                  };
                  add("Vlastnici", Owner(0, "515101/1234", ""), false, false);
                  add("Vlastnici", Owner(2, "515101/1234", "515101/1235"), false, true);
                  add("Vlastnici", Owner(0, "", ""), true, false);
                  add("Stavby", Building("12", 0, kNone), false, false);
                  add("Stavby", Building("", 2, kNone), false, true);
                  add("Stavby", Building("", 0, kNone), true, false);
                  add("Pozemky", Parcel("1024", ""), false, false);
                  add("Pozemky", Parcel("1024", "2"), false, true);
                  // This parcel is both entered by hand and marked verified. The expected result
                  // is that of hand entry, with just "Detail" editable and no caption, so hand
                  // entry outranks verification.
                  add("Pozemky", Parcel("", ""), true, true);
                  add("Jednotky", Unit("", "12", "3"), false, false);
                  add("Jednotky", Unit("", "12", "4"), false, true);
                  add("Jednotky", Unit("", "", ""), true, false);
              }),
              nullptr);
    struct Case {
        TVXSheet* sheet;
        int row;
        std::set<int> editable;
        const char* button;
    };
    // The sets hold column numbers. For owners, 4 and 6 are the two halves of the share and 5 is
    // the slash. A verified parcel keeps its editable cells but its button changes to the viewer's
    // caption, while rows entered by hand leave just "Detail".
    const Case cases[] = {
        {frame->VXSheet1, 0, {0, 1, 4, 6, 8, 9}, "Ověřit v KN"},
        {frame->VXSheet1, 1, {0, 8, 9}, "Ověřeno"}, // joint ownership of spouses
        {frame->VXSheet1, 2, {8}, ""},
        {frame->VXSheet2, 0, {0, 1, 2, 3, 5, 6}, "Ověřit v KN"},
        {frame->VXSheet2, 1, {0, 1, 3, 5, 6}, "Ověřeno"}, // without a number
        {frame->VXSheet2, 2, {5}, ""},
        {frame->VXSheet3, 0, {0, 2, 8, 10, 11}, "Ověřit v KN"},
        {frame->VXSheet3, 1, {0, 2, 8, 10, 11}, "Nahlížení do KN"},
        {frame->VXSheet3, 2, {10}, ""},
        {frame->VXSheet4, 0, {0, 1, 2, 3, 5, 7, 9, 10}, "Ověřit v KN"},
        {frame->VXSheet4, 1, {0, 1, 2, 3, 5, 7, 9, 10}, "Ověřeno"},
        {frame->VXSheet4, 2, {9}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet->objectName().toStdString() + " row " + std::to_string(c.row));
        // Editable moves the focus to the row of the case, so the cases do not depend on the order
        // in which they run.
        const auto [editable, button] = Editable(c.sheet, c.row);
        EXPECT_EQ(editable, c.editable);
        EXPECT_EQ(button, c.button);
    }
    frame->SetMode(1); // all four sheets
    QApplication::processEvents();
    EXPECT_TRUE(Grab(frame, "lv_item_sheets"));
}

// Items of all four sheets draw their "Index" from a single counter in the review. Links between
// items use these numbers, so two items of different kinds may not share one either.
TEST_F(ItemSheets, NewRowsTakeOneCounterAndThePartNamedLikeTheArea) {
    ASSERT_NE(OpenPage([](TVXReview& r, TVXDataObject&) { r.ReviewData.SetDword("Last LV ID", 40); }),
              nullptr);
    // Set beforehand so that the check further down can see the new rows clear it.
    review->ReviewData.SetBool("IsValidated", true);
    for (TVXSheet* s : {frame->VXSheet1, frame->VXSheet2, frame->VXSheet3, frame->VXSheet4})
        NewRow(s);
    // Starting from 40, the rows get 41 to 44 in the order in which the sheets were clicked, and
    // the counter ends on the last number given.
    EXPECT_EQ(Item("Vlastnici", 0)->GetDword("Index"), 41u);
    EXPECT_EQ(Item("Stavby", 0)->GetDword("Index"), 42u);
    EXPECT_EQ(Item("Pozemky", 0)->GetDword("Index"), 43u);
    EXPECT_EQ(Item("Jednotky", 0)->GetDword("Index"), 44u);
    EXPECT_EQ(review->ReviewData.GetDword("Last LV ID"), 44u);
    EXPECT_EQ(U(Item("Stavby", 0)->GetString("CastObce")), "Nusle");
    EXPECT_EQ(U(Item("Jednotky", 0)->GetString("CastObce")), "Nusle");
    EXPECT_FALSE(review->ReviewData.GetBool("IsValidated"));

    // An area named like no part: the first part of the municipality.
    SheetRecord()->SetString("KU TXT", "Jinde"_vx);
    // The building list already holds one row, so this one lands at position 1 and leaves the
    // "Nusle" row alone.
    NewRow(frame->VXSheet2);
    const TVXString first = Item("Stavby", 1)->GetString("CastObce");
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_NE(U(first), "Nusle");
    EXPECT_EQ(Item("Stavby", 1)->GetDword("Index"), 45u);

    // A counter behind the items in use (an older file) never gives a number twice.
    review->ReviewData.SetDword("Last LV ID", 3);
    // With the counter set back to 3 while 41 to 45 are in use, the next number is 46 and not 4:
    // the highest index present counts as well as the stored counter.
    NewRow(frame->VXSheet1);
    EXPECT_EQ(Item("Vlastnici", 1)->GetDword("Index"), 46u);
}

// Mode 2 allows one building and one unit. Each further attempt must leave the list as it was and
// explain itself in a message.
TEST_F(ItemSheets, InModeTwoASecondBuildingOrUnitIsRefused) {
    ASSERT_NE(OpenPage(), nullptr);
    frame->SetMode(2);
    shown.clear();
    // The first click on each sheet adds a row and the second is refused, which makes one message
    // per sheet, the building's before the unit's.
    for (TVXSheet* s : {frame->VXSheet2, frame->VXSheet4}) {
        NewRow(s);
        NewRow(s);
    }
    EXPECT_EQ(SheetRecord()->GetList("Stavby")->Count(), 1u);
    EXPECT_EQ(SheetRecord()->GetList("Jednotky")->Count(), 1u);
    const std::string tail =
        "\n\nPokud potřebujete zadat více %s nastavte na záložce Titulní strana položku "
        "Nemovitosti jsou zapsány na: na hodnotu Více listech vlastnictví v jednom (nebo "
        "více) k.ú.";
    // Builds the expected text from a copy of tail, because the placeholder is replaced with a
    // different word for each of the two messages.
    const auto message = [&tail](const char* one, const char* more) {
        std::string t = tail;
        t.replace(t.find("%s"), 2, more);
        return std::string("Upozornění: V tomto režimu je možné zadat pouze jednu ") + one + "." + t;
    };
    EXPECT_EQ(shown,
              (std::vector<std::string>{message("stavbu", "staveb"), message("jednotku", "jednotek")}));
}

// Goes through the dependencies between cells: a change drops what was derived from the old value
// in the same row, in linked units on any sheet prepared here, and in the verified flags above.
// The steps build on each other, so their order matters.
TEST_F(ItemSheets, ChangedCellsForgetWhatTheCadastreGave) {
    ASSERT_NE(OpenPage([](TVXReview& r, TVXDataObject& s) {
                  TItem owner = Owner(0, "515101/1234", "");
                  owner->SetString("Id", "OS1");
                  owner->SetString("Nazev", "Jan Novák"_vx);
                  owner->SetString("Adresa", "Dlouhá 12"_vx);
                  // A share of 2/3 is used so that the later reset to 1/1 can be told from a share
                  // that was left alone.
                  owner->SetDword("Podil 1", 2);
                  owner->SetDword("Podil 2", 3);
                  owner->SetBool("IsValidated", true);
                  s.GetList("Vlastnici")->Insert(owner.release());
                  TItem building = Building("12", 0, kNone);
                  building->SetDword("Index", 5);
                  building->SetString("Id", "ST5");
                  building->SetString("CastObce", "Nusle"_vx);
                  building->SetBool("IsValidated", true);
                  s.GetList("Stavby")->Insert(building.release());
                  TItem unit = Unit("", "12", "3");
                  // The unit starts in no building, so the choice below is what creates the link.
                  unit->SetDword("StavbaIdx", kNone);
                  s.GetList("Jednotky")->Insert(unit.release());
                  // A unit of the building on another sheet.
                  TItem other = lvtest::Sheet(900101, "457");
                  TItem far = Unit("ST5", "12", "9");
                  // "StavbaIdx" holds the building's "Index" value 5, not its position in the
                  // list, which is 0. That is why a unit on another sheet can refer to it.
                  far->SetDword("StavbaIdx", 5);
                  far->SetBool("IsValidated", true);
                  other->GetList("Jednotky")->Insert(far.release());
                  r.ReviewData.GetList("Listy vlastnictvi")->Insert(other.release());
              }),
              nullptr);
    // Both flags start as verified, the sheet's and the whole appraisal's, so that it shows when
    // an edit in one row clears them.
    SheetRecord()->SetBool("IsValidated", true);
    review->ReviewData.SetBool("IsValidated", true);

    // A unit put in the verified building takes its identifier and part.
    Choose(frame->VXSheet4, 0, 0, 5);
    // The code chosen above is the building's Index. The record is never removed in this test, so
    // the pointer can be kept to its end.
    TVXDataObject* unit = Item("Jednotky", 0);
    EXPECT_EQ(unit->GetDword("StavbaIdx"), 5u);
    EXPECT_EQ(U(unit->GetString("IdStavba")), "ST5");
    EXPECT_EQ(U(unit->GetString("CastObce")), "Nusle");
    EXPECT_FALSE(SheetRecord()->GetBool("IsValidated"));
    EXPECT_FALSE(review->ReviewData.GetBool("IsValidated"));
    // The land share follows the share in the common parts.
    Enter(frame->VXSheet4, 0, 3, "3");
    Enter(frame->VXSheet4, 0, 5, "10");
    EXPECT_EQ(unit->GetDword("SPodil P1"), 3u);
    EXPECT_EQ(unit->GetDword("SPodil P2"), 10u);
    // Editing the share also drops the building identifier "ST5" that the unit had taken over with
    // the choice above.
    EXPECT_TRUE(U(unit->GetString("IdStavba")).empty());

    // A new owner type: no number, name or address, share 1/1, nothing verified.
    Choose(frame->VXSheet1, 0, 0, 1);
    TVXDataObject* owner = Item("Vlastnici", 0);
    EXPECT_EQ(U(owner->GetString("Vlastnik.ICO")), "");
    EXPECT_EQ(U(owner->GetString("Nazev")), "");
    EXPECT_EQ(U(owner->GetString("Adresa")), "");
    EXPECT_EQ(U(owner->GetString("Id")), "");
    EXPECT_EQ(owner->GetDword("Podil 1"), 1u);
    EXPECT_EQ(owner->GetDword("Podil 2"), 1u);
    EXPECT_FALSE(owner->GetBool("IsValidated"));
    // A share of 0 is refused, its old value kept.
    shown.clear();
    // The reset has just made the share 1/1, so a refused 0 must leave 1 behind.
    Enter(frame->VXSheet1, 0, 4, "0");
    EXPECT_EQ(owner->GetDword("Podil 1"), 1u);

    // A building's new part reaches its units on every sheet.
    SelItem* parts = nullptr;
    // Asks the sheet's handler directly for the parts on offer in row 0, which gives the code
    // belonging to a name. The array comes back allocated and is freed below.
    frame->VXSheet2SelectionSetParams(0, 0, &parts);
    ASSERT_NE(parts, nullptr);
    const SelItem* krc = nullptr;
    // SEL_END closes the array; entries without a caption are skipped before the name is compared.
    for (const SelItem* p = parts; p->value != SEL_END; ++p)
        if (p->caption && U(TVXString(p->caption)) == "Krč") krc = p;
    ASSERT_NE(krc, nullptr);
    // The code is copied out before delete[], because krc points into the array being freed.
    const uint32_t code = static_cast<uint32_t>(krc->value);
    delete[] parts;
    Choose(frame->VXSheet2, 0, 0, code);
    TVXDataObject* building = Item("Stavby", 0);
    EXPECT_EQ(U(building->GetString("CastObce")), "Krč");
    EXPECT_EQ(U(building->GetString("Id")), "");
    EXPECT_FALSE(building->GetBool("IsValidated"));
    // This unit sits on the second sheet and was marked verified. It loses the flag and takes the
    // new part because its "StavbaIdx" names the changed building.
    TVXDataObject* far = At(SheetRecord(1)->GetList("Jednotky"), 0);
    EXPECT_FALSE(far->GetBool("IsValidated"));
    EXPECT_EQ(U(far->GetString("CastObce")), "Krč");
    EXPECT_EQ(U(unit->GetString("CastObce")), "Krč");

    // A type without a number loses the number.
    Choose(frame->VXSheet2, 0, 1, 2);
    // The building carried the number 12 until now; type 2 empties both the single number and the
    // text of all numbers.
    EXPECT_EQ(U(building->GetString("CP")), "");
    EXPECT_EQ(U(building->GetString("CPAll")), "");
}

// Feeds one building cell a row of texts. A list or range is spread into parts and the first part
// becomes "CP"; a plain number sets "CP" and leaves no parts.
TEST_F(ItemSheets, BuildingNumbersGiveThePartsOrShowWhatIsWrong) {
    ASSERT_NE(OpenPage([](TVXReview&, TVXDataObject& s) {
                  TItem building = Building("", 0, kNone);
                  building->SetDword("Index", 5);
                  s.GetList("Stavby")->Insert(building.release());
              }),
              nullptr);
    TVXDataObject* building = Item("Stavby", 0);
    struct Case {
        const char* text;
        std::vector<std::string> parts;
        const char* cp;
        std::vector<std::string> shown;
    };
    // The cases share one building and run in order, so an expected value may come from an earlier
    // case. "1-3,5" gives parts 1, 2, 3, 5 and CP 1, then "77" clears the parts and sets CP 77.
    // The bad range "12-10" leaves that 77 standing, and "12,,13" keeps the 12 read before the
    // empty item. The last case empties the parts while CP stays 12.
    const Case cases[] = {
        {"1-3,5", {"1", "2", "3", "5"}, "1", {}},
        {"77", {}, "77", {}},
        {"12-10",
         {},
         "77",
         {"Chyba: Číslo části budovy v rozsahu nalevo musí být menší než číslo části budovy v "
          "rozsahu napravo"}},
        {"1-a", {}, "77", {"Chyba: Nesprávně zadaný rozsah 1-a"}},
        {"12,,13", {"12"}, "12", {"Chyba: "}},
        {"1-100000", {}, "12", {"Chyba: Zadané číslo musí být maximálně 99 999."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Messages of the previous case are dropped so that the exact comparison below sees those
        // of this text alone.
        shown.clear();
        Enter(frame->VXSheet2, 0, 2, c.text);
        EXPECT_EQ(Parts(building), c.parts);
        EXPECT_EQ(U(building->GetString("CP")), c.cp);
        EXPECT_EQ(shown, c.shown);
    }
    // A single number is checked in the cell: refused, the old text stays.
    shown.clear();
    Enter(frame->VXSheet2, 0, 2, "abc");
    // The text left by the last case of the table is still there, which also shows that a rejected
    // range stays in the cell as typed.
    EXPECT_EQ(U(building->GetString("CPAll")), "1-100000");
    EXPECT_FALSE(shown.empty());
}

// Links between buildings and parcels live in a list of the review, apart from the items they
// join, so deleting an item has to clean that list as well.
TEST_F(ItemSheets, DeletingABuildingOrParcelRemovesItsLinks) {
    ASSERT_NE(OpenPage([](TVXReview& r, TVXDataObject& s) {
                  TItem building = Building("12", 0, kNone);
                  building->SetDword("Index", 5);
                  s.GetList("Stavby")->Insert(building.release());
                  for (uint32_t index : {6u, 7u}) {
                      TItem parcel = Parcel("1024", "");
                      parcel->SetDword("Index", index);
                      s.GetList("Pozemky")->Insert(parcel.release());
                  }
                  // The arguments are the building's Index and then the parcel's. The second link
                  // names a building 9 that is on no sheet, so it can disappear through its parcel
                  // alone.
                  LinkParcelToBuilding(&r.ReviewData, 5, 6);
                  LinkParcelToBuilding(&r.ReviewData, 9, 7);
              }),
              nullptr);
    TVXList* links = review->ReviewData.GetList("Vazby");
    ASSERT_EQ(links->Count(), 2u);
    frame->VXSheet3->DeleteLine(1);
    ASSERT_EQ(links->Count(), 1u);
    EXPECT_EQ(At(links, 0)->GetDword("IdxParcela"), 6u);
    // Deleting building 5 takes the last link with it, although parcel 6 itself stays on the
    // sheet.
    frame->VXSheet2->DeleteLine(0);
    EXPECT_EQ(links->Count(), 0u);
    EXPECT_EQ(SheetRecord()->GetList("Stavby")->Count(), 0u);
}

TEST_F(ItemSheets, ASheetSurvivesSaveAndReopen) {
    ASSERT_NE(OpenPage(), nullptr);
    for (TVXSheet* s : {frame->VXSheet1, frame->VXSheet2, frame->VXSheet3, frame->VXSheet4})
        NewRow(s);
    // The first column number after the row selects the owner's number, the second the building's
    // numbers and the third the parcel's main number.
    Enter(frame->VXSheet1, 0, 1, "515101/1234");
    Enter(frame->VXSheet2, 0, 2, "12,14");
    Enter(frame->VXSheet3, 0, 0, "1024");
    // Kept as a number, not as a record, because it is needed again after Reopen has destroyed the
    // records.
    const uint32_t building = Item("Stavby", 0)->GetDword("Index");
    Choose(frame->VXSheet4, 0, 0, building);
    const uint32_t parcel = Item("Pozemky", 0)->GetDword("Index");
    LinkParcelToBuilding(&review->ReviewData, building, parcel);
    // The flag and the identifier are written straight into the record once the typing is over,
    // since edits in the cells are what clear such data.
    Item("Pozemky", 0)->SetBool("IsValidated", true);
    Item("Pozemky", 0)->SetString("Id", "P1");

    ASSERT_TRUE(Reopen());

    EXPECT_EQ(frame->VXSheet2->GetLineCnt(), 2); // the building and the extra line
    EXPECT_EQ(Parts(Item("Stavby", 0)), (std::vector<std::string>{"12", "14"}));
    EXPECT_EQ(U(Item("Stavby", 0)->GetString("CP")), "12");
    EXPECT_EQ(U(Item("Vlastnici", 0)->GetString("Vlastnik.ICO")), "515101/1234");
    EXPECT_EQ(Item("Jednotky", 0)->GetDword("StavbaIdx"), building);
    // The lookup returns a signed number, with a negative one for a parcel without a building,
    // hence the cast for the comparison.
    EXPECT_EQ(FindBuildingOfParcel(&review->ReviewData, parcel), static_cast<int32_t>(building));
    EXPECT_TRUE(Item("Pozemky", 0)->GetBool("IsValidated"));
    EXPECT_EQ(Editable(frame->VXSheet3, 0).second, "Nahlížení do KN");
    // The unit's row was the last one created, so after loading the counter must still equal its
    // Index.
    EXPECT_EQ(review->ReviewData.GetDword("Last LV ID"), Item("Jednotky", 0)->GetDword("Index"));
}

// Puts the loopback server under the same fixture. A test has to queue or set the reply before the
// click that sends the request.
class ItemSheetsVerification : public WithKatastrServer<ItemSheets> {};

// Each row's button sends its own request. The owner is tried first with an empty answer and then
// with a match, the parcel with a match, and the request count shows which clicks reached the
// server.
TEST_F(ItemSheetsVerification, EachRowVerifiesItselfAgainstTheCadastre) {
    ASSERT_NE(OpenPage([](TVXReview&, TVXDataObject& s) {
                  s.GetList("Vlastnici")->Insert(Owner(0, "515101/1234", "").release());
                  TItem parcel = Parcel("1024", "");
                  parcel->SetDword("Index", 7);
                  s.GetList("Pozemky")->Insert(parcel.release());
              }),
              nullptr);
    // The last column of each sheet is its verify button.
    const int owners = frame->VXSheet1->GetColCnt() - 1, parcels = frame->VXSheet3->GetColCnt() - 1;

    shown.clear();
    // A successful answer that lists nobody. The failure under test is thus an unknown owner, not
    // a broken connection.
    server->Queue(200, OSAnswer({}));
    // Focus goes to the column next to the button, which makes the row current without pressing
    // the button itself.
    Focus(frame->VXSheet1, 0, owners - 1);
    ClickCell(frame->VXSheet1, 0, owners);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Ověření v KN: ", 0), 0u) << shown[0];
    EXPECT_NE(shown[0].find("515101/1234"), std::string::npos) << shown[0];
    EXPECT_FALSE(Item("Vlastnici", 0)->GetBool("IsValidated"));
    EXPECT_EQ(Editable(frame->VXSheet1, 0).second, "Ověřit v KN");

    server->Queue(200, OSAnswer({Person("OS1", "OFO", "Jan", "Novák")}));
    // No Focus is needed here, because the Editable call above left the focus in this row.
    ClickCell(frame->VXSheet1, 0, owners);
    EXPECT_TRUE(Item("Vlastnici", 0)->GetBool("IsValidated"));
    EXPECT_EQ(Editable(frame->VXSheet1, 0).second, "Ověřeno");
    // A verified owner's button does nothing.
    const int requests = server->RequestCount();
    // The count was taken after the owner's two requests, so an equal number proves that this
    // click sent nothing.
    ClickCell(frame->VXSheet1, 0, owners);
    EXPECT_EQ(server->RequestCount(), requests);

    server->Queue(200, ParcelaAnswer({ParcelaRecord("P77", 640, "")}));
    Focus(frame->VXSheet3, 0, parcels - 1);
    ClickCell(frame->VXSheet3, 0, parcels);
    TVXDataObject* parcel = Item("Pozemky", 0);
    EXPECT_TRUE(parcel->GetBool("IsValidated"));
    EXPECT_EQ(U(parcel->GetString("Id")), "P77");
    EXPECT_EQ(Editable(frame->VXSheet3, 0).second, "Nahlížení do KN");
    // A verified parcel opens the viewer, which asks for its address first.
    shown.clear();
    ClickCell(frame->VXSheet3, 0, parcels);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Adresa pro nahlížení"), std::string::npos) << shown[0];
    // The one additional request is the parcel's verification; opening the viewer afterwards sent
    // none to the server.
    EXPECT_EQ(server->RequestCount(), requests + 1);
}

} // namespace

namespace {

// The valued land object's plots (the first kind-202 method of the appraisal's objects).
TVXList* PlotList(TVXReview* review) {
    // The list is borrowed from the method it belongs to. Callers get null when the review has no
    // objects or none of their methods is of that kind.
    TVXList* objects = review->GetObjects();
    for (uint32_t i = 0; objects && i < objects->Count(); ++i) {
        auto* o = static_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        // A method may have no variant, so that is tested before its kind is read.
        for (uint32_t m = 0; m < o->MethodCount(); ++m)
            if (o->GetMethod(m)->Variant && o->GetMethod(m)->Variant->Kind == 202)
                return o->GetMethod(m)->Input.GetList("Pozemky");
    }
    return nullptr;
}

// A walk through the whole page: find a flat type, set the location, fill one row per sheet, pass
// through two detail forms, verify everything with one button, then save and reopen. Each stage
// uses the records the one before it left.
TEST_F(ItemSheetsVerification, AFlatOnOneSheetIsDescribedInTheSheetsAndFormsAndVerifiedWhole) {
    // A flat: the first property type of that kind.
    ASSERT_TRUE(Open(GetMethodologyMarvelna()));
    // The category can be asked for just with a review open, hence the first Open. The search
    // stops at 1000 so that a catalogue without such a type fails the assertion instead of looping
    // on.
    uint16_t flat = 0;
    while (flat < 1000 && GetPropertyCategory(review.get(), flat) != 4)
        ++flat;
    ASSERT_LT(flat, 1000);
    // Opened a second time so that the property type is already set when the page is built.
    ASSERT_TRUE(Open(GetMethodologyMarvelna(),
                     [flat](TVXReview& r) { r.ReviewData.SetWord("Typ nemovitosti", flat); }));
    frame = Show<TFLVFrame>("Identifikace nemovitosti");
    ASSERT_NE(frame, nullptr);
    frame->InitFrameParams(0, 2);
    QApplication::processEvents();
    // The location from the lexicon: Prague's area Nusle.
    ILexikon* lex = review->GetLexicon();
    ASSERT_NE(lex, nullptr);
    // Called with null, the function returns the number of entries needed. The lower bound of 1
    // keeps the vector non-empty even if that call reports zero or an error; the second call fills
    // it and returns 0 on success.
    std::vector<TStrCode> areas(static_cast<size_t>(std::max(lex->GetKUForObec(kPraha, nullptr), 1)));
    ASSERT_EQ(lex->GetKUForObec(kPraha, areas.data()), 0);
    uint32_t area = 0;
    // Entries without text are skipped before the comparison.
    for (const TStrCode& a : areas)
        if (a.Text && U(TVXString(a.Text)) == "Nusle") area = a.Kod;
    ASSERT_NE(area, 0u);
    // Giving the control the area's code has to fill three items of the sheet: the area, its name
    // and the separate code item.
    frame->VXIntEdit3->SetData(&area, soNormalSet);
    QApplication::processEvents();
    ASSERT_EQ(SheetRecord()->GetDword("KU"), area) << (shown.empty() ? "" : shown[0]);
    ASSERT_EQ(U(SheetRecord()->GetString("KU TXT")), "Nusle");
    ASSERT_EQ(SheetRecord()->GetDword("Kód KU"_vx.c_str()), area);

    Type(frame->VXStringEdit4, "456"); // the house's sheet
    for (TVXSheet* s : {frame->VXSheet1, frame->VXSheet2, frame->VXSheet3, frame->VXSheet4})
        NewRow(s);
    Enter(frame->VXSheet1, 0, 1, "515101/1234");
    Enter(frame->VXSheet2, 0, 2, "123");
    Enter(frame->VXSheet3, 0, 0, "1024");
    Enter(frame->VXSheet4, 0, 1, "123");
    Enter(frame->VXSheet4, 0, 2, "5");
    // The unit in its form: its building (a changed number would drop it again).
    const uint32_t building = Item("Stavby", 0)->GetDword("Index");
    bool unitForm = false;
    // The handler is registered before the click, because the click does not return while the form
    // is open. It works inside the form and then presses OK, and the flag proves that it ran.
    testutils::OnNextModal([&](QWidget* w) {
        auto* f = dynamic_cast<TFLVJednotka*>(w);
        ASSERT_NE(f, nullptr);
        unitForm = true;
        uint32_t b = building;
        f->VXSelection2->SetData(&b, soNormalSet);
        f->VXButton1Click();
    });
    ClickCell(frame->VXSheet4, 0, frame->VXSheet4->GetColCnt() - 2);
    ASSERT_TRUE(unitForm);
    TVXDataObject* unit = Item("Jednotky", 0);
    EXPECT_EQ(unit->GetDword("StavbaIdx"), building);
    EXPECT_EQ(U(unit->GetString("CisloJednotky")), "5");
    // The parcel's form shows what the cadastre will fill; OK leaves it as it is.
    bool parcelForm = false;
    testutils::OnNextModal([&](QWidget* w) {
        auto* f = dynamic_cast<TFLVPozemek*>(w);
        ASSERT_NE(f, nullptr);
        // The flag also checks that the form was handed the record of this very sheet.
        parcelForm = f->Sheet == SheetRecord();
        f->VXButton1Click();
    });
    ClickCell(frame->VXSheet3, 0, frame->VXSheet3->GetColCnt() - 2);
    ASSERT_TRUE(parcelForm);

    // The cadastre: the owner, the building on its parcel and the unit in the building.
    server->SetReply("NajdiOSRequest", OSAnswer({Person("OS1", "OFO", "Jan", "Novák")}));
    // SetReply binds an answer to a request's name, so the order of the requests does not matter.
    // The records must agree with one another: building ST1 names parcel P1, the parcel names ST1,
    // and so does the unit.
    server->SetReply("NajdiStavbuRequest", StavbaAnswer({StavbaRecord("ST1", "123", "LV1", "P1", "")}));
    server->SetReply("NajdiParceluRequest", ParcelaAnswer({ParcelaRecord("P1", 640, "ST1")}));
    server->SetReply("NajdiJednotkuRequest", JednotkaAnswer({JednotkaRecord("J1", "", "", "ST1", "LV1")}));
    std::vector<std::string> problems;
    // Watches for the evaluation window stopping to wait for the user while click() is still
    // running. In that case its text is kept and its button pressed, so that the test fails with a
    // reason instead of hanging.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [this, timer, &problems] {
        if (!eval->Waiting()) return;
        // The timer is stopped first, so that events handled during the click below cannot run
        // this handler again.
        timer->stop();
        timer->deleteLater();
        problems.push_back(eval->Memo1->toPlainText().toStdString());
        QTest::mouseClick(eval->BitBtn3, Qt::LeftButton);
    });
    timer->start(5);
    frame->VXButton2->click();
    QApplication::processEvents();
    // An empty list means that the timer never got to delete itself, so it is deleted here. In the
    // other case deleteLater has already been called and a second delete would be wrong.
    if (problems.empty()) delete timer;
    EXPECT_TRUE(problems.empty()) << problems.front();

    // Called once after verification and once after reopening. It reads frame and review at the
    // time of the call, so the second run checks the loaded data and not the old page.
    const auto verified = [this] {
        EXPECT_EQ(Editable(frame->VXSheet1, 0).second, "Ověřeno");
        EXPECT_EQ(Editable(frame->VXSheet2, 0).second, "Ověřeno");
        EXPECT_EQ(Editable(frame->VXSheet3, 0).second, "Nahlížení do KN");
        EXPECT_EQ(Editable(frame->VXSheet4, 0).second, "Ověřeno");
        EXPECT_EQ(frame->VXButton2->text(), QString::fromUtf8("Úspěšně ověřeno v katastru nemovitostí"));
        // The test itself never links the parcel to the building, so this link must come from the
        // verification.
        EXPECT_EQ(FindBuildingOfParcel(&review->ReviewData, Item("Pozemky", 0)->GetDword("Index")),
                  static_cast<int32_t>(Item("Stavby", 0)->GetDword("Index")));
        // The verified parcel must also have arrived, exactly once, among the plots of the land
        // valuation.
        TVXList* plots = PlotList(review.get());
        ASSERT_NE(plots, nullptr);
        EXPECT_EQ(plots->Count(), 1u);
    };
    verified();
    EXPECT_TRUE(Grab(frame, "lv_walk_verified"));

    ASSERT_TRUE(Reopen());
    // Reopen does not restore the page's parameters, so the call from the beginning is repeated
    // before the second check.
    frame->InitFrameParams(0, 2);
    QApplication::processEvents();
    verified();
}

// With no service configured the row must fail with a message of its own, and neither the row nor
// its sheet may become verified.
TEST_F(ItemSheetsVerification, WithoutAServiceARowSaysSoAndStaysUnverified) {
    GetOptions(OPT_KOMUNIKACE)->SetString("KN sluzba", TVXString());
    ASSERT_NE(OpenPage([](TVXReview&, TVXDataObject& s) {
                  s.GetList("Vlastnici")->Insert(Owner(0, "515101/1234", "").release());
              }),
              nullptr);
    shown.clear();
    const int verify = frame->VXSheet1->GetColCnt() - 1;
    Focus(frame->VXSheet1, 0, verify - 1);
    ClickCell(frame->VXSheet1, 0, verify);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Ověření v KN: ", 0), 0u) << shown[0];
    // The message has to say something beyond its heading: more than five bytes must follow the
    // common prefix.
    EXPECT_GT(shown[0].size(), std::string("Ověření v KN: ").size() + 5) << shown[0];
    EXPECT_FALSE(Item("Vlastnici", 0)->GetBool("IsValidated"));
    EXPECT_FALSE(SheetRecord()->GetBool("IsValidated"));
    EXPECT_EQ(Editable(frame->VXSheet1, 0).second, "Ověřit v KN");
}

} // namespace
