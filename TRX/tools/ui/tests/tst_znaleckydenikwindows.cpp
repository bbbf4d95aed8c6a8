// The journal window, its dialogs and the client picker offscreen on the real journal files.

#include "FZnaleckyDenik.h"
#include "Grab.h"
#include "Options.h"
#include "SharedRecords.h"
#include "ToolWindowHooks.h"
#include "VXButton.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXGroupBox.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VXStringEdit.h"
#include "VXWinControl.h"
#include "WidgetTestUtils.h"
#include "ZnaleckyDenik.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The strings go into the nested "Objednatel" object, while the outer record is returned, because
// that is what AddObjednatel takes.
TVXDataObject* Client(const char* jmeno, const char* prijmeni, const char* mesto) {
    auto* r = new TVXDataClassObject(DC_OBJEDNATEL());
    TVXDataObject* a = r->GetDataObject("Objednatel");
    a->SetString("Jmeno", Utf8ToVX(jmeno));
    a->SetString("Prijmeni", Utf8ToVX(prijmeni));
    a->SetString("Mesto", Utf8ToVX(mesto));
    return r;
}

// Number and date sit on the record itself, surname and town in nested objects. The town is the
// same for each entry and no street is set.
TVXDataObject* Entry(const char* number, const char* done, const char* surname) {
    auto* r = new TVXDataClassObject(DC_DENIK());
    r->SetString(ZDItem("Číslo odhadu"), Utf8ToVX(number));
    r->SetString(ZDItem("Datum provedení"), Utf8ToVX(done));
    r->GetDataObject("Objednatel")->SetString("Prijmeni", Utf8ToVX(surname));
    r->GetDataObject("Nemovitost")->SetString("Mesto", "Brno"_vx);
    return r;
}

// Lines with a negative LineIndex are skipped, such as the prompt line at the end of the journal
// list, so the size of the result is the number of records listed.
QStringList Column(QTreeWidget* view, int column) {
    QStringList out;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (TVXListView::LineIndex(view->topLevelItem(i)) >= 0) out << view->topLevelItem(i)->text(column);
    return out;
}

// The row is a position in the view as displayed. Under a filter it differs from the journal
// index: with the entry of 2008 hidden, row 1 is "2/2009", which is journal entry 2.
void SelectRow(TVXListView* view, int row) {
    view->setCurrentItem(view->topLevelItem(row));
}

// Gives null when the dialog has no such edit, and the callers use the result unchecked, so the
// name must match the object name in the dialog.
TVXStringEdit* EditOf(QWidget* dialog, const char* name) {
    return dialog->findChild<TVXStringEdit*>(name);
}

// The text must be in place before SetData runs, so keep this order.
void Type(TVXStringEdit* edit, const char* text) {
    edit->setText(QString::fromUtf8(text));
    edit->SetData(nullptr, soNormalSet);
}

// click() runs the connected slots before it returns, so checks on the open dialog belong before
// this call.
void ClickOk(QWidget* dialog) {
    dialog->findChild<TVXButton*>("VXButton1")->click();
}

// Journal files, options and the list of open windows outlive a single test, so the fixture resets
// them around each one.
class JournalWindows : public ::testing::Test {
protected:
    void SetUp() override {
        InitVXControls();
        RegisterOptionsClasses();
        RegisterSharedRecordClasses();
        // The journal filter lives in this options section, so a value left by one test would hide
        // entries in the next.
        ResetOptionsSection(GetOptions(OPT_TREE), OPT_ZD);
        denik = VXToUtf8(TZnaleckyDenik::FilePath("denik.dat"));
        klienti = VXToUtf8(TZnaleckyDenik::FilePath("objednatele.dat"));
        fs::create_directories(fs::path(denik).parent_path());
        // Removing a file that does not exist is no error, so the first run on an empty folder
        // works too.
        fs::remove(denik);
        fs::remove(klienti);
        // A fixed year keeps the filtered lists the same whenever the tests run.
        TZnaleckyDenik::CurrentYearHook() = [] { return 2009; };
        InstallZnaleckyDenik();
    }
    void TearDown() override {
        // The loop runs over a copy, because a deleted window drops out of ZnaleckyDenikWindows()
        // and would change the list under the iteration.
        for (TFZnaleckyDenik* w : std::vector<TFZnaleckyDenik*>(ZnaleckyDenikWindows()))
            delete w;
        TZnaleckyDenik::CurrentYearHook() = nullptr;
        ResetOptionsSection(GetOptions(OPT_TREE), OPT_ZD);
    }
    // Journal files with three entries (two of 2009) and two clients.
    void Fill() {
        // This local journal ends with the function; the windows opened later show the entries it
        // left in the files.
        TZnaleckyDenik zd;
        // The order follows neither number nor surname, so a sort by either visibly changes the
        // list. The later tests rely on the indexes: 0 is "3/2009", 1 is "1/2008" and 2 is
        // "2/2009".
        zd.AddDenik(Entry("3/2009", "10.5.2009", "Novák"));
        zd.AddDenik(Entry("1/2008", "1.2.2008", "Adámek"));
        zd.AddDenik(Entry("2/2009", "3.4.2009", "Černý"));
        zd.AddObjednatel(Client("Jan", "Novák", "Praha"));
        zd.AddObjednatel(Client("Eva", "Čermáková", "Brno"));
    }
    std::string denik, klienti;
};

// The steps build on one another: the sort by column 2 is still set when the new entry arrives,
// and the closing checks count that entry.
TEST_F(JournalWindows, TheMainCommandsWindowListsAddsAndSorts) {
    Fill();
    // Taken after Fill, so a different time at the end can come only from the work done in the
    // window.
    const auto before = fs::last_write_time(denik);
    ToolWindowHooks().OpenZnaleckyDenik();
    ASSERT_EQ(ZnaleckyDenikWindows().size(), 1u);
    TFZnaleckyDenik* w = ZnaleckyDenikWindows()[0];
    ToolWindowHooks().OpenZnaleckyDenik();
    EXPECT_EQ(ZnaleckyDenikWindows().size(), 1u); // reused
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Znalecký deník"));
    EXPECT_FALSE(w->VXPageControl1->isTabVisible(2));
    EXPECT_EQ(w->VXPageControl1->tabText(2), QString::fromUtf8("Daňová evidence"));
    // isVisibleTo asks about the panel relative to the window, so the answer does not depend on
    // the window itself being on screen.
    EXPECT_FALSE(w->VXPanel2->isVisibleTo(w));
    EXPECT_EQ(w->VXListView3->headerItem()->text(3), QString::fromUtf8("Adresa nemovitosti"));
    // Before any header click the list keeps the order in which Fill added the entries.
    EXPECT_EQ(Column(w->VXListView3, 1), (QStringList{"3/2009", "1/2008", "2/2009"}));
    QTreeWidgetItem* last = w->VXListView3->topLevelItem(w->VXListView3->topLevelItemCount() - 1);
    EXPECT_EQ(last->text(0), QString::fromUtf8("Vložte další položku zanleckého deníku"));
    // Fill sets only surname and town; the separators of the empty parts stay in the text.
    EXPECT_EQ(Column(w->VXListView3, 2)[0], QString::fromUtf8("Novák, ,"));
    EXPECT_EQ(Column(w->VXListView3, 3)[0], QString::fromUtf8(", Brno"));

    // "Číslo odhadu" twice: ascending, then descending, the mark following.
    w->VXListView3->header()->sectionClicked(1);
    EXPECT_EQ(Column(w->VXListView3, 1), (QStringList{"1/2008", "2/2009", "3/2009"}));
    EXPECT_FALSE(w->VXListView3->headerItem()->icon(1).isNull());
    EXPECT_TRUE(w->VXListView3->headerItem()->icon(0).isNull());
    // Emitting the header's signal directly starts the sort without needing the screen position of
    // a section.
    w->VXListView3->header()->sectionClicked(1);
    EXPECT_EQ(Column(w->VXListView3, 1), (QStringList{"3/2009", "2/2009", "1/2008"}));
    // A newly chosen column starts ascending, although the previous one was last sorted
    // descending.
    w->VXListView3->header()->sectionClicked(2);
    EXPECT_EQ(Column(w->VXListView3, 2)[0], QString::fromUtf8("Adámek, ,"));

    // A new entry through its dialog; its display texts show at once.
    testutils::OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Položka znaleckého deníku"));
        EXPECT_TRUE(dialog->findChild<QWidget*>("VXPanel3")->isVisible());
        EXPECT_FALSE(dialog->findChild<QWidget*>("VXPanel4")->isVisible());
        Type(EditOf(dialog, "CisloOdhaduEdit"), "4/2009");
        Type(EditOf(dialog, "ObjednatelEdit4"), "Dvořák");
        ClickOk(dialog);
    });
    // trigger() returns only when the modal dialog has ended, so the handler has to be registered
    // beforehand.
    w->AddButton->trigger();
    ASSERT_EQ(Column(w->VXListView3, 1).size(), 4);
    // The place of the new entry depends on the sort in force, so only its presence is checked.
    EXPECT_TRUE(Column(w->VXListView3, 1).contains("4/2009"));
    EXPECT_TRUE(Column(w->VXListView3, 2).contains(QString::fromUtf8("Dvořák, ,")));

    // The clients sort by surname in Czech order.
    w->VXPageControl1->setCurrentWidget(w->ClientTab);
    EXPECT_EQ(Column(w->VXListView2, 0),
              (QStringList{QString::fromUtf8("Novák"), QString::fromUtf8("Čermáková")}));
    // Two clicks end in descending order, which here equals the starting order. By code point Č
    // (U+010C) would follow N (U+004E), so a plain comparison would fail both this check and the
    // ascending one after the third click.
    w->VXListView2->header()->sectionClicked(0);
    w->VXListView2->header()->sectionClicked(0);
    EXPECT_EQ(Column(w->VXListView2, 0),
              (QStringList{QString::fromUtf8("Novák"), QString::fromUtf8("Čermáková")}));
    w->VXListView2->header()->sectionClicked(0);
    EXPECT_EQ(Column(w->VXListView2, 0),
              (QStringList{QString::fromUtf8("Čermáková"), QString::fromUtf8("Novák")}));

    w->VXPageControl1->setCurrentWidget(w->JournalTab);
    w->resize(900, 420);
    // Lets the tab change and the new size take effect before the picture is taken.
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->grab().save(testutils::GrabPath("znalecky_denik.png")));
    w->close();
    QCoreApplication::processEvents();
    // processEvents() does not deliver deferred deletions, so they are sent explicitly. From here
    // on w points to a destroyed window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ZnaleckyDenikWindows().empty());
    EXPECT_NE(fs::last_write_time(denik), before);
    // A fresh object shows what reached the file: three entries from Fill and one from the dialog.
    TZnaleckyDenik again;
    EXPECT_EQ(again.DenikCount(), 4);
}

// Rows of the filtered view and journal indexes differ here, so each command has to translate the
// row before it touches an entry.
TEST_F(JournalWindows, WithAFilterEditAndRemoveReachTheListedEntry) {
    Fill();
    // Set before the window opens, so its first listing is already filtered; the value 1 leaves
    // the two entries of 2009.
    GetOptions(OPT_ZD)->GetDataObject("Filtr")->SetByte(ZDItem("Datum vyhotovení"), 1);
    TFZnaleckyDenik* w = OpenZnaleckyDenik(nullptr);
    EXPECT_EQ(Column(w->VXListView3, 1), (QStringList{"3/2009", "2/2009"}));

    SelectRow(w->VXListView3, 1);
    testutils::OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(EditOf(dialog, "CisloOdhaduEdit")->text(), "2/2009");
        Type(EditOf(dialog, "PredmetOceneniEdit"), "byt 3+1");
        ClickOk(dialog);
    });
    // Item views take mouse events on their viewport, and visualItemRect gives its rectangle in
    // viewport coordinates.
    QTest::mouseDClick(w->VXListView3->viewport(), Qt::LeftButton, {},
                       w->VXListView3->visualItemRect(w->VXListView3->topLevelItem(1)).center());
    TZnaleckyDenik* zd = SharedZnaleckyDenik();
    ASSERT_NE(zd, nullptr);
    // Row 1 must reach journal entry 2. Entry 1, which the untranslated row number would hit, has
    // to stay empty.
    EXPECT_EQ(VXToUtf8(zd->GetDenik(2)->GetString(ZDItem("Předmět ocenění"))), "byt 3+1");
    EXPECT_EQ(VXToUtf8(zd->GetDenik(1)->GetString(ZDItem("Předmět ocenění"))), "");

    {
        // The answer 7 keeps the entry, while 6 further down removes it. The block ends this
        // recorder before the next one is created.
        testutils::MessageBoxRecorder no(7);
        SelectRow(w->VXListView3, 0);
        w->SubButton->trigger();
        ASSERT_EQ(no.Shown().size(), 1u);
        EXPECT_EQ(no.Shown()[0].text, "Opravdu chcete odstranit záznam?");
        EXPECT_EQ(no.Shown()[0].title, "Dotaz");
        EXPECT_EQ(zd->DenikCount(), 3);
    }
    // Row 0 is "3/2009" at journal index 0. After its removal "1/2008" moves up to index 0, still
    // hidden by the filter.
    testutils::MessageBoxRecorder yes(6);
    SelectRow(w->VXListView3, 0);
    w->SubButton->trigger();
    EXPECT_EQ(zd->DenikCount(), 2);
    EXPECT_EQ(Column(w->VXListView3, 1), (QStringList{"2/2009"}));
    EXPECT_EQ(VXToUtf8(zd->GetDenik(0)->GetString(ZDItem("Číslo odhadu"))), "1/2008");

    // The filter dialog takes the options' filter and gives it back on OK.
    testutils::OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(),
                  QString::fromUtf8("Nastavení filtru pro zobrazení znaleckého deníku"));
        auto* all = dialog->findChild<TVXRadioButton*>("DateRadio0");
        ASSERT_NE(all, nullptr);
        all->click();
        ASSERT_TRUE(dialog->findChild<TVXRadioButton*>("MethodRadio2") != nullptr);
        ASSERT_TRUE(dialog->grab().save(testutils::GrabPath("znalecky_denik_filtr.png")));
        ClickOk(dialog);
    });
    w->FilterButton->trigger();
    EXPECT_EQ(GetOptions(OPT_ZD)->GetDataObject("Filtr")->GetByte(ZDItem("Datum vyhotovení")), 0);
    // With the filter value back at 0 the entry of 2008 is listed again, in journal order.
    EXPECT_EQ(Column(w->VXListView3, 1), (QStringList{"1/2008", "2/2009"}));
}

// The picker is a second window of the same class as the journal window, so its closing must not
// disturb the rows and the index mapping of the one already open.
TEST_F(JournalWindows, ThePickerCopiesTheClientAndLeavesTheJournalWindowWhole) {
    Fill();
    TFZnaleckyDenik* journal = OpenZnaleckyDenik(nullptr);
    ASSERT_EQ(Column(journal->VXListView3, 1).size(), 3);
    // An address record, not a client record: the chosen client's fields have to arrive here under
    // the same item names.
    TVXDataClassObject target(DC_ADRESA());
    testutils::OnNextModal([](QWidget* picker) {
        auto* w = dynamic_cast<TFZnaleckyDenik*>(picker);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->VXPageControl1->currentWidget(), w->ClientTab);
        EXPECT_FALSE(w->VXPageControl1->isTabVisible(0));
        EXPECT_FALSE(w->ToolBar->isVisible());
        EXPECT_TRUE(w->VXPanel2->isVisible());
        ASSERT_TRUE(picker->grab().save(testutils::GrabPath("znalecky_denik_vyber.png")));
        // The client list is unsorted, so row 1 is the second client added, Čermáková from Brno.
        SelectRow(w->VXListView2, 1);
        w->VXButton1->click();
    });
    EXPECT_TRUE(ChooseObjednatel(nullptr, &target));
    EXPECT_EQ(VXToUtf8(target.GetString("Prijmeni")), "Čermáková");
    EXPECT_EQ(VXToUtf8(target.GetString("Mesto")), "Brno");
    // The picker's closing leaves the journal window's rows in place.
    ASSERT_EQ(ZnaleckyDenikWindows().size(), 1u);
    EXPECT_EQ(Column(journal->VXListView3, 1).size(), 3);
    SelectRow(journal->VXListView3, 2);
    // Without a filter each row maps to itself, so row 2 still giving 2 shows that the mapping
    // survived the picker.
    EXPECT_EQ(SharedZnaleckyDenik()->FilteredToDenik(2), 2);

    // Without a selected client the picker ends with 1 and the target stays.
    testutils::OnNextModal(
        [](QWidget* picker) { dynamic_cast<TFZnaleckyDenik*>(picker)->VXButton1->click(); });
    // True means only that the picker ended with VXButton1. It does not tell that a client was
    // copied, so callers cannot take it as a sign of a changed target.
    EXPECT_TRUE(ChooseObjednatel(nullptr, &target));
    EXPECT_EQ(VXToUtf8(target.GetString("Prijmeni")), "Čermáková");
    testutils::OnNextModal(
        [](QWidget* picker) { dynamic_cast<TFZnaleckyDenik*>(picker)->VXButton2->click(); });
    EXPECT_FALSE(ChooseObjednatel(nullptr, &target));
}

// Calls the hook directly on a record that is in no journal; leaving the dialog by VXButton2 makes
// it return false.
TEST_F(JournalWindows, ARecordedAppraisalShowsTheEntryDialog) {
    TVXDataClassObject entry(DC_DENIK());
    entry.SetString(ZDItem("Číslo odhadu"), "9/2009"_vx);
    entry.GetDataObject("Nemovitost")->SetString("Ulice", "Dlouhá"_vx);
    testutils::OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(EditOf(dialog, "CisloOdhaduEdit")->text(), "9/2009");
        // The size hint gives the layout the room it asks for, so the picture shows the dialog at
        // its natural size.
        dialog->resize(dialog->sizeHint());
        ASSERT_TRUE(dialog->grab().save(testutils::GrabPath("znalecky_denik_polozka.png")));
        dialog->findChild<TVXButton*>("VXButton2")->click();
    });
    EXPECT_FALSE(TZnaleckyDenik::DetailDialogHook()(&entry));
}

} // namespace
