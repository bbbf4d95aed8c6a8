// The comparative index frame in an object window, its comparable dialog and the comparables
// window: the buttons and their states, the dialog's OK and cancel paths and its findings, adding
// several comparables from the prepared file, and the frame closing while both are open.

#include "PozemkySIM.h"
#include "PozemkySIMFrame.h"

#include "VyhlaskaCode.h"

#include "MarketLandRecords.h"
#include "ObjectFrameFixture.h"
#include "PozemkyIFrame.h"
#include "PozemkySIMdb.h"
#include "VXButton.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXFiles.h"
#include "VXGroupBox.h"
#include "VXListView.h"
#include "VXMessageBox.h"
#include "VXScrollBox.h"
#include "VXStream.h"
#include "VXStringEdit.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The expected texts are UTF-8 literals with Czech diacritics, so they are decoded explicitly
// before being compared with Qt strings.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The prepared file in the program folder while it lives: the signature's 19 bytes, then the list.
class PreparedFile {
public:
    // Builds records of the comparables' own class and serialises only their list. Each has its
    // index worked out beforehand, because the window shows and copies stored values.
    explicit PreparedFile(const std::vector<std::pair<const char*, double>>& entries) {
        TVXDataClassObject db(DC_POZEMKY_SIM_DB());
        for (auto [name, price] : entries) {
            auto* c = new TVXDataClassObject(DC_SROV_POZEMEK_SIM());
            c->SetString("Nazev", Utf8ToVX(name));
            c->SetDouble("Jedn_cena", price);
            // Position 2 gets option 0 while the other positions keep the class defaults, so these
            // records carry an index different from that of an untouched new comparable.
            c->SetByte("K_Idx.%", 2, 0);
            ComputeSrovPozemekIndex(*c);
            db.GetList("Seznam")->Insert(c);
        }
        TMemoryStream out;
        db.GetList("Seznam")->Write(&out);
        // The signature comes first, without a terminating zero, and the list's bytes follow it
        // directly.
        testutils::WriteBytes(Path(), "TAMVARONIX_v3_SIMdb" + testutils::Bytes(out));
    }
    // Removes the file even when a fatal assertion leaves the test early, so a later test does not
    // find it.
    ~PreparedFile() { std::remove(Path().c_str()); }
    static std::string Path() { return VXToUtf8(PozemkySIMdbPath()); }
};

// Drives the real widgets with mouse and keys. In the frame VXButton1 adds, VXButton2 opens the
// comparables window, VXButton3 edits and VXButton4 removes. In the dialog VXButton1 is OK and
// VXButton2 cancels. In the comparables window VXButton6 adds the selected lines and VXButton7
// closes.
class PozemkySIMFrame : public ObjectFrameTest {
protected:
    // Runs once for the whole suite, so the registered classes and frames serve all its tests.
    static void SetUpTestSuite() {
        SetUpModel();
        RegisterPozemkySIM();
        InstallLandFrames();
    }
    void SetUp() override {
        ObjectFrameTest::SetUp();
        // A file left by an interrupted run would fill the comparables window where a test expects
        // it empty.
        std::remove(PreparedFile::Path().c_str());
    }
    // The dialog and the comparables window can still be open when a test ends or fails halfway.
    // They go before the base fixture takes down the rest, and deleting null is harmless when
    // neither is open.
    void TearDown() override {
        delete DialogWindow(OpenSrovPozemekSIM());
        delete DialogWindow(OpenPozemkySIMdb());
        ObjectFrameTest::TearDown();
    }
    // Finds the widget to delete: the MDI subwindow when the form sits in one, since that takes
    // the form with it, otherwise the form itself. Null stays null.
    static QWidget* DialogWindow(QWidget* form) {
        if (!form) return nullptr;
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        return sub ? static_cast<QWidget*>(sub) : form;
    }

    // The fill callback changes the input data before the frame opens, so the frame starts with
    // those comparables already in its list.
    TPozemkySIMMainFrame* OpenObject(const std::function<void(TVXDataObject&)>& fill = {}) {
        TVXObject* object = MakeObject(VYHLASKA_NOT_SET, "Pozemky SIM", "Pozemek");
        if (fill) fill(Input(object));
        frame_ = Open<TPozemkySIMMainFrame>(object, 1100);
        // A fatal assertion cannot be used in a function that returns a value, so callers repeat
        // the check with ASSERT_NE.
        EXPECT_NE(frame_, nullptr);
        return frame_;
    }
    // Stores the index as given instead of computing it. A value such as 2.0 therefore reveals
    // whether a later step recalculated it.
    static void AddComparable(TVXDataObject& in, const char* name, double price, double index) {
        auto* c = new TVXDataClassObject(DC_SROV_POZEMEK_SIM());
        c->SetString("Nazev", Utf8ToVX(name));
        c->SetDouble("Jedn_cena", price);
        c->SetDouble("Index", index);
        in.GetList("Srov_pozemky")->Insert(c);
    }
    TVXList* List() { return frame_->Comparables(); }
    // Looks the entry up again at each call, so it follows replacements and removals. The result
    // is null for an item of another type, and callers check the count first.
    TVXDataObject* Comparable(uint16_t i) { return dynamic_cast<TVXDataObject*>(List()->GetItem(i)); }
    void Click(TVXButton* b) {
        // A disabled button would swallow the click, so this fails with the button's name instead.
        // The fatal assertion leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    void SelectLine(QTreeWidget* view, int i) {
        QTreeWidgetItem* item = view->topLevelItem(i);
        // visualItemRect is in viewport coordinates, so the click has to go to the viewport and
        // not to the tree itself.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
        QCoreApplication::processEvents();
    }
    // Replaces the content as a user would: Ctrl+A selects the old text, typing overwrites it and
    // Tab leaves the field. Tab goes to the widget holding the focus at that moment, which need
    // not be the edit passed in.
    void Type(QWidget* edit, const char* text) {
        edit->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, U(text));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // Looks for the button by its Index within group j, so the order in which the buttons are
    // found does not matter. A missing code is reported as a failure without stopping the test.
    void ChooseOption(TFPozemkyIFrame* sheet, int j, int code) {
        for (TVXRadioButton* b : sheet->Groups[j]->findChildren<TVXRadioButton*>())
            if (b->Index == code) {
                // Clicks near the left edge, where the indicator is. The centre of a wide radio
                // button can lie outside its clickable area.
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
                QCoreApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no option " << code;
    }
    // Reads the top-level lines in displayed order, including the closing line for adding.
    QStringList Lines(QTreeWidget* view, int col = 0) {
        QStringList out;
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            out << view->topLevelItem(i)->text(col);
        return out;
    }
    // Saves a picture for viewing and compares nothing. Pending events run first so that the
    // widget is laid out before it is drawn.
    void GrabWidget(QWidget* w, const char* name) {
        QCoreApplication::processEvents();
        w->grab().save(testutils::GrabPath(QString("%1.png").arg(name)));
    }

    // Null until OpenObject sets it. Frames opened directly through Open do not change it.
    TPozemkySIMMainFrame* frame_ = nullptr;
};

TEST_F(PozemkySIMFrame, NewComparableGetsItsIndexOnOkAndShowsAtOnce) {
    ASSERT_NE(OpenObject(), nullptr);
    EXPECT_EQ(window_->FrameParam, 0);
    // With nothing selected there is no comparable to edit or remove, though the list already has
    // its adding line.
    EXPECT_FALSE(frame_->VXButton3->isEnabled());
    EXPECT_FALSE(frame_->VXButton4->isEnabled());
    EXPECT_EQ(Lines(frame_->VXListView1), QStringList{U("Přidat")});
    EXPECT_EQ(frame_->VXListView1->headerItem()->text(1), U("Jednotková cena [Kč/m2]"));
    Grab("pozemkysim_frame");

    // Records message boxes for the rest of the test. The count accumulates, so it goes from 1 to
    // 2 over the two refusals and must still be 2 after the successful OK.
    testutils::MessageBoxRecorder boxes;
    Click(frame_->VXButton1);
    TFSrovPozemekSIM* dialog = OpenSrovPozemekSIM();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), U("Přidat srovnávací pozemek"));
    // The new record belongs to the dialog while it is open, and the object's list stays empty
    // until OK.
    EXPECT_TRUE(dialog->OwnsRecord());
    for (int j = 0; j < 6; ++j)
        EXPECT_EQ(dialog->Record()->GetByte("K_Idx.%", uint16_t(j)), 1);

    // Without a name, then without a price, it stays open.
    Click(dialog->VXButton1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Nelze přidat srovnávací pozemek. Musí být zadán název.");
    EXPECT_EQ(boxes.Shown()[0].title, "Chyba");
    EXPECT_EQ(boxes.Shown()[0].flags, uint32_t(MB_OK | MB_ICONSTOP));
    Type(dialog->VXStringEdit1, "Parcela 12/3");
    Click(dialog->VXButton1);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[1].text, "Nelze přidat srovnávací pozemek. Musí být zadána jednotková cena.");
    EXPECT_EQ(OpenSrovPozemekSIM(), dialog);
    EXPECT_EQ(List()->Count(), 0u);

    Type(dialog->VXDoubleEdit1, "1200");
    GrabWidget(dialog, "pozemkysim_dialog");
    Click(dialog->VXButton1);
    // processEvents does not deliver deferred deletes when no event loop is running, so they are
    // sent explicitly. Without this the closed dialog would still be found as open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenSrovPozemekSIM(), nullptr);
    ASSERT_EQ(List()->Count(), 1u);
    // No option was touched, so OK worked the index out from the default option 1 at all six
    // positions.
    EXPECT_DOUBLE_EQ(Comparable(0)->GetDouble("Index"), 0.01);
    EXPECT_DOUBLE_EQ(Comparable(0)->GetDouble("K.%", 3), 0.7);
    EXPECT_EQ(Lines(frame_->VXListView1), (QStringList{U("Parcela 12/3"), U("Přidat")}));
    // Scrolls to the end so that the saved picture shows the list with the new comparable.
    frame_->VXScrollBox1->verticalScrollBar()->setValue(frame_->VXScrollBox1->verticalScrollBar()->maximum());
    Grab("pozemkysim_frame_comparables");
    EXPECT_EQ(boxes.Shown().size(), 2u);

    // Cancelling a new one adds nothing.
    Click(frame_->VXButton1);
    Type(OpenSrovPozemekSIM()->VXStringEdit1, "zruseny");
    Click(OpenSrovPozemekSIM()->VXButton2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenSrovPozemekSIM(), nullptr);
    EXPECT_EQ(List()->Count(), 1u);
}

TEST_F(PozemkySIMFrame, EditingReplacesTheEntryOnOkOnlyAndRemovingAsksFirst) {
    ASSERT_NE(OpenObject([](TVXDataObject& in) {
                  AddComparable(in, "první", 1000, 2.5);
                  AddComparable(in, "druhý", 840, 2.0);
              }),
              nullptr);
    // Values appear with a decimal comma and two decimals. The third, empty text belongs to the
    // adding line.
    EXPECT_EQ(Lines(frame_->VXListView1, 2), (QStringList{U("2,50"), U("2,00"), ""}));
    SelectLine(frame_->VXListView1, 1);
    EXPECT_TRUE(frame_->VXButton3->isEnabled());
    EXPECT_TRUE(frame_->VXButton4->isEnabled());

    // Edit and cancel: unchanged.
    Click(frame_->VXButton3);
    TFSrovPozemekSIM* dialog = OpenSrovPozemekSIM();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), U("Upravit srovnávací pozemek"));
    EXPECT_EQ(dialog->VXStringEdit1->text(), U("druhý"));
    Type(dialog->VXStringEdit1, "prepsany");
    // Changes an option as well as the name, so cancelling has to leave the text, the option code
    // and the stored index 2.0 alone.
    ChooseOption(dialog->FPozemkyIFrame1, 0, 2);
    Click(dialog->VXButton2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(VXToUtf8(Comparable(1)->GetString("Nazev")), "druhý");
    EXPECT_EQ(Comparable(1)->GetByte("K_Idx.%", 0), 1);
    EXPECT_DOUBLE_EQ(Comparable(1)->GetDouble("Index"), 2.0);

    // Edit and OK: every stored item replaced, the index worked out anew.
    SelectLine(frame_->VXListView1, 1);
    Click(frame_->VXButton3);
    dialog = OpenSrovPozemekSIM();
    ASSERT_NE(dialog, nullptr);
    Type(dialog->VXStringEdit1, "prepsany");
    Type(dialog->VXDoubleEdit1, "900,5");
    // Pairs of position and option code. Only the first names its type, which lets the compiler
    // deduce it for the others.
    for (auto [j, code] : {std::pair{0, 2}, {1, 3}, {2, 5}, {3, 3}, {4, 3}, {5, 2}})
        ChooseOption(dialog->FPozemkyIFrame1, j, code);
    // A second command only brings it to the front, on its first target.
    SelectLine(frame_->VXListView1, 0);
    Click(frame_->VXButton1);
    EXPECT_EQ(OpenSrovPozemekSIM(), dialog);
    EXPECT_EQ(dialog->windowTitle(), U("Upravit srovnávací pozemek"));
    Click(dialog->VXButton1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(List()->Count(), 2u);
    TVXDataObject* edited = Comparable(1);
    EXPECT_EQ(VXToUtf8(edited->GetString("Nazev")), "prepsany");
    EXPECT_DOUBLE_EQ(edited->GetDouble("Jedn_cena"), 900.5);
    // The index is the product of the six coefficients chosen above: 1.5 * 1.5 * 1.2 * 1.3 * 1.0 *
    // 1.0 = 3.51. The stored 2.0 is gone.
    EXPECT_DOUBLE_EQ(edited->GetDouble("Index"), 3.51);
    const double k[6] = {1.5, 1.5, 1.2, 1.3, 1.0, 1.0};
    for (uint16_t j = 0; j < 6; ++j)
        EXPECT_DOUBLE_EQ(edited->GetDouble("K.%", j), k[j]) << j;
    EXPECT_EQ(VXToUtf8(Comparable(0)->GetString("Nazev")), "první");
    EXPECT_EQ(frame_->VXListView1->topLevelItem(1)->text(0), U("prepsany"));

    // Removing: No keeps, Yes removes, and the buttons follow the lost selection.
    SelectLine(frame_->VXListView1, 0);
    {
        // The recorder's answer applies only inside this block, so the next one can answer Yes to
        // the same question.
        testutils::MessageBoxRecorder no(IDNO);
        Click(frame_->VXButton4);
        ASSERT_EQ(no.Shown().size(), 1u);
        EXPECT_EQ(no.Shown()[0].text, "Odebrat srovnávací pozemek?");
        EXPECT_EQ(no.Shown()[0].title, "Dotaz");
        EXPECT_EQ(no.Shown()[0].flags, uint32_t(MB_YESNO | MB_ICONQUESTION));
    }
    EXPECT_EQ(List()->Count(), 2u);
    {
        testutils::MessageBoxRecorder yes(IDYES);
        Click(frame_->VXButton4);
    }
    ASSERT_EQ(List()->Count(), 1u);
    EXPECT_EQ(VXToUtf8(Comparable(0)->GetString("Nazev")), "prepsany");
    EXPECT_EQ(Lines(frame_->VXListView1), (QStringList{U("prepsany"), U("Přidat")}));
    // Whether a line stays selected after the removal is left open. The button only has to agree
    // with SelectedComparable, and the selection is then cleared to test the disabled state for
    // certain.
    EXPECT_EQ(frame_->VXButton3->isEnabled(), frame_->SelectedComparable() != nullptr);
    frame_->VXListView1->clearSelection();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame_->VXButton3->isEnabled());
    EXPECT_FALSE(frame_->VXButton4->isEnabled());
    // The adding line is no comparable to edit.
    SelectLine(frame_->VXListView1, 1);
    EXPECT_FALSE(frame_->VXButton3->isEnabled());
}

// The entry being edited is removed meanwhile: OK keeps the valuer's work as a new comparable.
TEST_F(PozemkySIMFrame, EditOfARemovedEntryIsAddedAnew) {
    ASSERT_NE(OpenObject([](TVXDataObject& in) { AddComparable(in, "puvodni", 1000, 2.5); }), nullptr);
    SelectLine(frame_->VXListView1, 0);
    Click(frame_->VXButton3);
    TFSrovPozemekSIM* dialog = OpenSrovPozemekSIM();
    ASSERT_NE(dialog, nullptr);
    Type(dialog->VXStringEdit1, "upraveny");
    SelectLine(frame_->VXListView1, 0);
    {
        testutils::MessageBoxRecorder yes(IDYES);
        Click(frame_->VXButton4);
    }
    ASSERT_EQ(List()->Count(), 0u);
    // The dialog's target is no longer in the list. OK has to detect that and insert, which takes
    // the count from 0 back to 1.
    Click(dialog->VXButton1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(List()->Count(), 1u);
    EXPECT_EQ(VXToUtf8(Comparable(0)->GetString("Nazev")), "upraveny");
    // The price was never typed in this test, so 1000 shows that the dialog kept its own values
    // after the entry was removed.
    EXPECT_DOUBLE_EQ(Comparable(0)->GetDouble("Jedn_cena"), 1000);
}

TEST_F(PozemkySIMFrame, ComparablesWindowAddsCopiesOfTheSelectedLines) {
    ASSERT_NE(OpenObject(), nullptr);
    // Without the file: empty, nothing to add.
    Click(frame_->VXButton2);
    TFPozemkySIMdb* window = OpenPozemkySIMdb();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), U("Databáze srovnávacích pozemků pro srovnávací indexovou metodu"));
    EXPECT_EQ(window->VXListView1->topLevelItemCount(), 0);
    EXPECT_FALSE(window->VXButton6->isEnabled());
    Click(window->VXButton7);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenPozemkySIMdb(), nullptr);

    // The earlier window is gone by now, so the next click builds a new one, which finds the file.
    // The object lives to the end of the test, and so does the file.
    PreparedFile file({{"louka", 850}, {"zahrada", 1200.5}, {"pole", 90}, {"les", 40}});
    Click(frame_->VXButton2);
    window = OpenPozemkySIMdb();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Lines(window->VXListView1), (QStringList{"louka", "zahrada", "pole", "les"}));
    EXPECT_EQ(window->VXListView1->topLevelItem(0)->text(2), U("1,50"));
    // Three lines, picked out of order; they are added in list order.
    window->VXListView1->topLevelItem(3)->setSelected(true);
    window->VXListView1->topLevelItem(0)->setSelected(true);
    window->VXListView1->topLevelItem(1)->setSelected(true);
    QCoreApplication::processEvents();
    GrabWidget(window, "pozemkysim_window");
    Click(window->VXButton6);
    ASSERT_EQ(List()->Count(), 3u);
    EXPECT_EQ(Lines(frame_->VXListView1), (QStringList{"louka", "zahrada", "les", U("Přidat")}));
    // The index stored in the file arrives with the copy: 0.03 for option 0 at position 2, against
    // 0.01 for a new comparable with only defaults.
    EXPECT_DOUBLE_EQ(Comparable(1)->GetDouble("Index"), 0.03);
    // The same line twice: two independent comparables.
    for (int i = 0; i < 4; ++i)
        window->VXListView1->topLevelItem(i)->setSelected(i == 2);
    Click(window->VXButton6);
    Click(window->VXButton6);
    ASSERT_EQ(List()->Count(), 5u);
    EXPECT_NE(Comparable(3), Comparable(4));
    // Renaming one copy must not show in the other, which proves that they share no record.
    Comparable(3)->SetString("Nazev", "změněný"_vx);
    EXPECT_EQ(VXToUtf8(Comparable(4)->GetString("Nazev")), "pole");
    // The copies stay with the object when the window closes.
    Click(window->VXButton7);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(List()->Count(), 5u);
    EXPECT_NEAR(CalcPozemkySIMRecord(*frame_->DataObject, nullptr), 0.0, 1e-9); // no plots valued yet
}

TEST_F(PozemkySIMFrame, ClosingTheFrameClosesItsDialogAndLeavesTheWindowWithoutTarget) {
    PreparedFile file({{"louka", 850}});
    ASSERT_NE(OpenObject(), nullptr);
    Click(frame_->VXButton2);
    Click(frame_->VXButton1);
    // QPointer turns null when its object is destroyed, so the checks below can tell a closed
    // window from an open one without touching freed memory.
    QPointer<TFSrovPozemekSIM> dialog = OpenSrovPozemekSIM();
    QPointer<TFPozemkySIMdb> window = OpenPozemkySIMdb();
    ASSERT_TRUE(dialog && window);
    EXPECT_EQ(window->Target(), frame_);
    Type(dialog->VXStringEdit1, "rozepsany");

    // A second object's frame takes the window over.
    TVXObject* first = objects_.back().get();
    QPointer<TFObjekt> firstWindow = window_;
    // The first window is set aside so that window_ can receive the second one from Open. frame_
    // keeps pointing to the first object's frame.
    window_ = nullptr;
    TVXObject* second = MakeObject(VYHLASKA_NOT_SET, "Pozemky SIM", "Druhý");
    auto* other = Open<TPozemkySIMMainFrame>(second, 900);
    ASSERT_NE(other, nullptr);
    QPointer<TFObjekt> secondWindow = window_;
    // Calls the handler directly. The open window is reused, and only its target moves to the
    // other frame.
    other->VXButton2Click();
    EXPECT_EQ(OpenPozemkySIMdb(), window.data());
    EXPECT_EQ(window->Target(), other);

    // The second object's window closes: the comparables window adds nowhere.
    delete secondWindow.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Target(), nullptr);
    window->VXListView1->topLevelItem(0)->setSelected(true);
    QCoreApplication::processEvents();
    // Bypasses the button's enabled state to reach the handler itself, which must do nothing
    // without a target even with a line selected.
    window->VXButton6Click();
    // The object outlives its window, so its list can still be read here.
    EXPECT_EQ(Input(second).GetList("Srov_pozemky")->Count(), 0u);

    // The first object's window closes with its dialog open: the dialog goes with it.
    window_ = firstWindow;
    // The dialog holds a half-typed name. It must close with the frame without adding that record
    // to the object.
    firstWindow->CloseNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog);
    EXPECT_EQ(OpenSrovPozemekSIM(), nullptr);
    EXPECT_EQ(Input(first).GetList("Srov_pozemky")->Count(), 0u);
    ASSERT_TRUE(window);
    // The comparables window outlives both frames and still closes by its own button.
    Click(window->VXButton7);
}

} // namespace
