// The verification window driven as the valuer meets it: progress, person and parcel choices
// answered by clicking rows and buttons while it waits, the problem list, and closing it mid-wait.

#include "FKatastr.h"
#include "FKatastrEval.h"
#include "Grab.h"
#include "VXBasic.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace testutils;

namespace {

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Builds a record with a fixed address, so each person lists as "Dlouhá 12, 28002 Kolín". Natural
// persons get jmeno and prijmeni, the other kinds only nazev. No personal or company number is
// set, which matters for the first column of the list.
TKatastrOS Person(const char* type, const char* jmeno, const char* prijmeni, const char* nazev = "") {
    TKatastrOS os;
    os.Osoba.vlastnikTyp = type;
    os.Osoba.jmeno = Utf8ToVX(jmeno);
    os.Osoba.prijmeni = Utf8ToVX(prijmeni);
    os.Osoba.nazev = Utf8ToVX(nazev);
    os.Osoba.ulice = "Dlouhá"_vx;
    os.Osoba.cisloDomovni = "12";
    os.Osoba.psc = "28002";
    os.Osoba.obecNazev = "Kolín"_vx;
    return os;
}

// Each test gets its own window, built together with the fixture object. Calls that wait for the
// valuer block the test, so the clicks are scheduled beforehand with WhenWaiting and run from
// inside the blocked call.
class KatastrEvalTest : public ::testing::Test {
protected:
    // Runs once, before the first fixture object and therefore before the first eval is
    // constructed.
    static void SetUpTestSuite() { VXLibraryInit(); }
    // Runs after a failed ASSERT too, so no hourglass leaks into the next test. Finish may already
    // have been called by the test body and has to bear a second call.
    void TearDown() override {
        eval.Finish();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is balanced";
    }
    // Runs action once the window waits for a button.
    void WhenWaiting(std::function<void()> action) {
        // Has no parent and outlives this function, so it must delete itself. WhenWaiting has to
        // come before the blocking call, and the action must end the wait with a click, a key or a
        // close, as nothing else in the test does.
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [this, timer, action] {
            // The timer may fire before the window is ready, for example while other events are
            // processed; it then simply tries again 5 ms later.
            if (!eval.Waiting()) return;
            // Stopped before the action runs, because Grab processes events inside it and a timer
            // still running could start the same action a second time.
            timer->stop();
            // Deleted later, not at once, since this code is running in a slot of that very timer.
            timer->deleteLater();
            EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the arrow while the valuer decides";
            action();
        });
        timer->start(5);
    }
    void ClickRow(int row) {
        QTreeWidgetItem* item = eval.VXListView1->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        // Item views receive mouse input on their viewport, and visualItemRect answers in the
        // viewport's coordinates, so the click has to go there and not to the list widget itself.
        QTest::mouseClick(eval.VXListView1->viewport(), Qt::LeftButton, {},
                          eval.VXListView1->visualItemRect(item).center());
    }
    void Grab(const char* name) {
        // Lets pending layout and painting finish before the picture is taken. The picture is only
        // saved, not compared with an expected one.
        QApplication::processEvents();
        EXPECT_TRUE(eval.grab().save(GrabPath(name)));
    }
    TFKatastrEval eval;
};

// The second button depends on the total: with a single item there is no next one, so it offers
// "Zrušit", otherwise "Další". Start is called three times before the one Finish, which must still
// leave no hourglass behind.
TEST_F(KatastrEvalTest, ProgressShowsTheItemAndTheSecondButtonsCaption) {
    struct Case {
        int32_t total, item;
        const char* label;
        const char* second;
    };
    const Case cases[] = {
        {1, 0, "Položka 1/1", "Zrušit"}, {12, 5, "Položka 5/12", "Další"}, {3, 0, "Položka 1/3", "Další"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        eval.Start(c.total);
        // Zero means that SetItem is not called: Start alone must already show the first item, as
        // in "Položka 1/3".
        if (c.item) eval.SetItem(c.item);
        EXPECT_TRUE(eval.isVisible());
        EXPECT_EQ(eval.windowTitle(), Q("Ověřování údajů v katastru nemovitostí"));
        EXPECT_TRUE(eval.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(eval.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(eval.VXLabel1->text(), Q("Probíhá ověřování údajů v katastru nemovitostí ..."));
        EXPECT_TRUE(eval.VXLabel1->font().bold());
        EXPECT_EQ(eval.VXLabel2->text(), Q(c.label));
        EXPECT_EQ(eval.BitBtn2->text(), Q(c.second));
        // isVisible is also false for a child of a hidden window, so these values mean something
        // only because the window was checked to be visible above.
        const bool shown[] = {eval.VXPanel1->isVisible(), eval.VXPanel2->isVisible(),
                              eval.VXPanel3->isVisible(), eval.VXPanel4->isVisible(),
                              eval.VXLabel3->isVisible(), eval.VXLabel4->isVisible()};
        const bool expected[] = {true, false, false, false, false, false};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(shown[i], expected[i]) << i;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_EQ(eval.height(), 73) << "sized to its visible panels";
    }
    Grab("katastr_eval_progress.png");
    eval.Finish();
    EXPECT_FALSE(eval.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The kinds are 0 for OFO, 1 for OPO and 2 for SJM records. The list is filtered, but the answer
// is a position in the full vector, so a row number and a result can differ.
TEST_F(KatastrEvalTest, APersonChoiceListsOnlyTheAskedKind) {
    const std::vector<TKatastrOS> records = {Person("SJM", "", "", "SJM Novák Jan a Nováková Marie"),
                                             Person("OFO", "Jan", "Novák"), Person("OFO", "Jana", "Nováková"),
                                             Person("OPO", "", "", "Stavby Tábor s.r.o.")};
    eval.Start(3);
    // Set inside the action. Without it the expectations there could be skipped unnoticed if the
    // call returned without waiting.
    bool checked = false;
    WhenWaiting([&] {
        EXPECT_EQ(eval.VXLabel3->text(),
                  Q("Došlo k nejednoznačné identifikaci fyzické osoby v katastru nemovitostí."));
        EXPECT_EQ(eval.VXLabel4->text(),
                  Q("Vyberte ze zobrazeného seznamu oprávněnou osobu a stiskněte OK. Pokud "
                    "neodpovídá žádný záznam stiskněte Další"));
        EXPECT_TRUE(eval.VXPanel2->isVisible() && eval.VXPanel3->isVisible());
        EXPECT_FALSE(eval.VXPanel4->isVisible());
        ASSERT_EQ(eval.VXListView1->topLevelItemCount(), 2);
        const QTreeWidgetItem* header = eval.VXListView1->headerItem();
        EXPECT_EQ(header->text(0), Q("RČ"));
        EXPECT_EQ(header->text(1), Q("Jméno a příjmení"));
        EXPECT_EQ(header->text(2), Q("Adresa"));
        EXPECT_EQ(eval.VXListView1->columnWidth(0), 100);
        EXPECT_EQ(eval.VXListView1->columnWidth(2), 150) << "the last column keeps its width";
        // The records hold no such number: the column repeats the text passed to ChooseOS, the one
        // that was searched for.
        EXPECT_EQ(eval.VXListView1->topLevelItem(1)->text(0), Q("123456/7890"));
        EXPECT_EQ(eval.VXListView1->topLevelItem(1)->text(1), Q("Jana Nováková"));
        EXPECT_EQ(eval.VXListView1->topLevelItem(1)->text(2), Q("Dlouhá 12, 28002 Kolín"));
        EXPECT_FALSE(eval.BitBtn1->isEnabled()) << "no row chosen yet";
        // Row 1 of the list is Jana, who is records[2], because the SJM record at position 0 is
        // filtered out. ChooseOS must therefore answer 2.
        ClickRow(1);
        EXPECT_TRUE(eval.BitBtn1->isEnabled());
        Grab("katastr_eval_osoba.png");
        checked = true;
        QTest::mouseClick(eval.BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(eval.ChooseOS(records, "123456/7890", 0), 2) << "the position of the third record";
    EXPECT_TRUE(checked);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor) << "the hourglass again";

    struct Case {
        int32_t kind;
        const char* headline;
        int rows;
        const char* first;
    };
    // For kind 1 the first column is again the number passed in. Kind 2 has one column, which
    // shows nazev, so the number does not appear in it.
    const Case cases[] = {
        {1, "Došlo k nejednoznačné identifikaci právnické osoby v katastru nemovitostí.", 1, "12345678"},
        {2, "Došlo k nejednoznačné identifikaci společného jmění manželů v katastru nemovitostí.", 1,
         "SJM Novák Jan a Nováková Marie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        WhenWaiting([&] {
            EXPECT_EQ(eval.VXLabel3->text(), Q(c.headline));
            EXPECT_EQ(eval.VXListView1->topLevelItemCount(), c.rows);
            EXPECT_EQ(eval.VXListView1->topLevelItem(0)->text(0), Q(c.first));
            if (c.kind == 2) {
                EXPECT_EQ(eval.VXListView1->columnWidth(0), 300) << "the one column keeps its width";
            }
            // A row is selected first, so the -1 below comes from the button pressed and not from
            // a missing selection.
            ClickRow(0);
            QTest::mouseClick(eval.BitBtn2, Qt::LeftButton);
        });
        EXPECT_EQ(eval.ChooseOS(records, "12345678", c.kind), -1) << "the second button chooses nothing";
    }
}

// Parcels are not filtered, so row and record positions agree here. The service's codes in the
// records are turned into short texts, for example "PZE" into "Parcela ZE" and "43" into
// "zbořeniště".
TEST_F(KatastrEvalTest, AParcelChoiceShowsEveryRecordWithTheCodesShortTexts) {
    std::vector<TKatastrParcela> records(3);
    const char* numbers[] = {"1024", "1024", "1025"};
    for (int i = 0; i < 3; ++i) {
        records[i].kmenoveCislo = numbers[i];
        records[i].vymera = 100 * (i + 1);
        records[i].parcelaType = i == 1 ? "PZE" : "PKN";
        records[i].druhCislovaniPar = "2";
        // "99" is not in DruhPozemkuCodes, so the third record meets the unknown row, whose empty
        // short text leaves the cell blank.
        records[i].drupozKod = i == 2 ? "99" : "13";
        records[i].zpuvypaKod = "43";
    }
    // Records 0 and 1 share the number 1024; this subdivision is part of what lets the valuer tell
    // them apart.
    records[1].poddeleniCisla = "3";
    eval.Start(1);
    WhenWaiting([&] {
        EXPECT_EQ(eval.VXLabel3->text(),
                  Q("Došlo k nejednoznačné identifikaci parcely v katastru nemovitostí."));
        ASSERT_EQ(eval.VXListView1->topLevelItemCount(), 3);
        ASSERT_EQ(eval.VXListView1->columnCount(), 8);
        EXPECT_EQ(eval.VXListView1->headerItem()->text(7), Q("Způsob využití"));
        // Holds the widths of columns 1 to 4, hence the index c - 1.
        const int widths[] = {50, 80, 50, 50};
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(eval.VXListView1->columnWidth(c), widths[c - 1]) << c;
        const QFontMetrics metrics = eval.VXListView1->header()->fontMetrics();
        EXPECT_EQ(eval.VXListView1->columnWidth(7), metrics.horizontalAdvance(Q("Způsob využití")) + 16)
            << "the last column as wide as its heading, not the rest of the list";
        const QTreeWidgetItem* row = eval.VXListView1->topLevelItem(1);
        const char* texts[] = {
            "1024",      "3", "", "200", "Parcela ZE", "Pozemková parcela", "zastavěná plocha a nádvoří",
            "zbořeniště"};
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(row->text(c), Q(texts[c])) << c;
        EXPECT_EQ(eval.VXListView1->topLevelItem(2)->text(6), QString()) << "an unknown code shows no text";
        EXPECT_EQ(eval.BitBtn2->text(), Q("Zrušit"));
        ClickRow(1);
        Grab("katastr_eval_parcela.png");
        QTest::mouseClick(eval.BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(eval.ChooseParcela(records), 1);
}

// ShowProblems waits for OK even when the list is empty, and leaves the window open when it
// returns.
TEST_F(KatastrEvalTest, ProblemsAreListedUntilOk) {
    eval.Start(4);
    for (const std::vector<TVXString>& lines :
         {std::vector<TVXString>{},
          std::vector<TVXString>{"LV 12: Parcelu číslo 1024/ se nepodařilo ověřit."_vx,
                                 "Duplicitní výskyt parcel"_vx}}) {
        SCOPED_TRACE(lines.size());
        bool waited = false;
        WhenWaiting([&] {
            EXPECT_FALSE(eval.VXLabel3->isVisible());
            EXPECT_EQ(eval.VXLabel4->text(),
                      Q("Při validaci nemovitostí v katastru nemovitostí došlo k následujícím potížím:"));
            EXPECT_TRUE(eval.VXPanel4->isVisible());
            EXPECT_FALSE(eval.VXPanel2->isVisible() || eval.VXPanel3->isVisible());
            // An empty text document still has one block, so no lines and one line both count as
            // 1; two lines give 2.
            EXPECT_EQ(eval.Memo1->document()->blockCount(), std::max<int>(1, static_cast<int>(lines.size())));
            if (!lines.empty()) {
                EXPECT_EQ(eval.Memo1->document()->findBlockByNumber(0).text(),
                          Q("LV 12: Parcelu číslo 1024/ se nepodařilo ověřit."));
                Grab("katastr_eval_problemy.png");
            } else {
                EXPECT_TRUE(eval.Memo1->toPlainText().isEmpty());
            }
            waited = true;
            QTest::mouseClick(eval.BitBtn3, Qt::LeftButton);
        });
        eval.ShowProblems(lines);
        EXPECT_TRUE(waited);
        EXPECT_TRUE(eval.isVisible()) << "the caller closes it";
    }
}

// Escape and the close box end a wait but do not hide the window. ChooseParcela then answers -1
// and ShowProblems returns as after OK, so the caller continues on its usual path.
TEST_F(KatastrEvalTest, ClosingWhileItWaitsAnswersForTheValuer) {
    eval.Start(2);
    std::vector<TKatastrParcela> records(2);
    // Escape during a choice: nothing chosen, even with a row selected.
    WhenWaiting([&] {
        ClickRow(0);
        QTest::keyClick(&eval, Qt::Key_Escape);
    });
    // With OK the selected row would have given 0, so -1 shows that Escape overrides the
    // selection.
    EXPECT_EQ(eval.ChooseParcela(records), -1);
    EXPECT_TRUE(eval.isVisible());
    // The close box during the problem list: as OK.
    WhenWaiting([&] { eval.close(); });
    eval.ShowProblems({"Chyba"_vx});
    EXPECT_TRUE(eval.isVisible());
    // Neither closes it outside a wait.
    eval.close();
    // With no wait to end, the close request has no effect on the window; hiding it is left to
    // Finish, which TearDown calls.
    EXPECT_TRUE(eval.isVisible());
}

} // namespace
