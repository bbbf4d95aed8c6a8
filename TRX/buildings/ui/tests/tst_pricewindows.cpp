// The two price-indicator database windows on the generated sample databases: opening from the
// main window's commands, the JKSO tree, an indicator's quantity rows and adjusted unit price, the
// variant options and variant change, picking into a caller's list in modal mode 1, and the
// records that fall back to their initial values.

#include "CostValueRecords.h"
#include "FRTS.h"
#include "FURS.h"
#include "FrameGrab.h"
#include "Options.h"
#include "TestUtils.h"
#include "Thu.h"
#include "ThuFolders.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMemo.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "VXSelection.h"
#include "VXStatusBar.h"
#include "VXStringEdit.h"
#include "VXTreeView.h"

#include <QApplication>
#include <QLocale>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kFixtures = TRX_THU_FIXTURES;

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}
QString Q(const TVXString& s) {
    return VXToQString(s);
}

// The tree as indented captions, one node a line.
QStringList TreeLines(TVXTreeView* tree) {
    QStringList lines;
    for (QTreeWidgetItemIterator it(tree->Tree()); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        lines << QString(depth * 2, ' ') + (*it)->text(0) + "=" + QString::number(tree->GetItemParam(*it));
    }
    return lines;
}

QTreeWidgetItem* Node(TVXTreeView* tree, int32_t data) {
    for (QTreeWidgetItemIterator it(tree->Tree()); *it; ++it)
        if (tree->GetItemParam(*it) == data) return *it;
    return nullptr;
}

// A user's change of a bound edit: the text, then the commit the focus loss would make.
void Type(TVXDoubleEdit* edit, const char* text) {
    edit->setText(text);
    edit->SetData(nullptr, soNormalSet);
}

class PriceWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { VXLibraryInit(); }
    void SetUp() override {
        testutils::UseCzechLocale();
        InitVXControls();
        Globals->SetDefaults();
        status_ = std::make_unique<TVXAppStatus>();
        ResetPriceDatabasesForTest();
        SetFolders(kFixtures + "/urs", kFixtures + "/rts");
    }
    void TearDown() override {
        delete UrsWindow().data();
        delete RtsWindow().data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetPriceDatabasesForTest();
        status_.reset();
        SetMessageBoxHook(nullptr);
    }
    bool IsPopup(TVXForm* w) const {
        const auto& p = status_->PopupWindows;
        return std::find(p.begin(), p.end(), w) != p.end();
    }
    std::unique_ptr<TVXAppStatus> status_;
};

TEST_F(PriceWindows, UrsCommandOpensTheLastLevelOnceAndClosingFreesIt) {
    TFURS* w = ShowUrsDatabase();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), U("Databáze dat THU - ÚRS Praha"));
    EXPECT_EQ(UrsWindow(), w);
    EXPECT_TRUE(IsPopup(w));
    EXPECT_EQ(status_->ActiveWindow, w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->IsModal());
    EXPECT_FALSE(w->VXButton1->isVisible()); // mode 0
    // The last level (the second file) and its first indicator.
    EXPECT_EQ(w->Record()->GetByte("ROCNIK"), 1);
    EXPECT_EQ(Q(w->Record()->GetString("NAZEV")), U("Nemocnice 2009 (vzor)"));
    EXPECT_EQ(w->VXStringEditNazev->text(), U("Nemocnice 2009 (vzor)"));
    EXPECT_EQ(TreeLines(w->VXTreeViewObjekty),
              QStringList({"Budovy=-1", "  pro zdravotní péči a služby=-1", "    Nemocnice 2009 (vzor)=0",
                           "    Ambulance 2009 (vzor)=1"}));
    EXPECT_EQ(w->VXStatusBar1->PanelText(1), U(" Součet objemových podílů: 100 %"));
    // The command again brings up the same window.
    EXPECT_EQ(ShowUrsDatabase(), w);
    QPointer<TFURS> guard(w);
    w->VXButton2->Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(UrsWindow(), nullptr);
    EXPECT_FALSE(IsPopup(w));
    // Without the main file nothing opens.
    ResetPriceDatabasesForTest();
    SetFolders(kFixtures + "/urs-second-only", kFixtures + "/rts");
    EXPECT_EQ(ShowUrsDatabase(), nullptr);
}

TEST_F(PriceWindows, UrsIndicatorFillsTheRecordAndQuantityRows) {
    TFURS* w = ShowUrsDatabase();
    ASSERT_NE(w, nullptr);
    // Another price level, picked by the user, rebuilds the tree by JKSO class.
    uint32_t level = 0;
    w->VXSelection1->SetData(&level, soNormalSet);
    const QStringList tree = TreeLines(w->VXTreeViewObjekty);
    ASSERT_GE(tree.size(), 6);
    EXPECT_EQ(tree.mid(0, 6),
              QStringList({"Budovy=-1", "  pro zdravotní péči a služby=-1", "    Nemocnice (vzor)=0",
                           "  pro komunální služby a osobní hygienu=-1", "    Sběrna (vzor)=1", "Haly=-1"}));
    EXPECT_EQ(w->VXStatusBar1->PanelText(0), U("Vzorová data URS 2010 (smyšlené ceny)"));

    // Indexes set by the user return to their defaults with the next indicator.
    Type(w->VXDoubleEditCIndex, "1,3");
    Type(w->VXDoubleEditVRN, "7");
    EXPECT_DOUBLE_EQ(w->Record()->GetDouble("C INDEX"), 1.3);
    w->VXTreeViewObjekty->Tree()->setCurrentItem(Node(w->VXTreeViewObjekty, 0));
    TVXDataObject* r = w->Record();
    EXPECT_EQ(Q(r->GetString("NAZEV")), U("Nemocnice (vzor)"));
    EXPECT_DOUBLE_EQ(r->GetDouble("C INDEX"), 1.0);
    EXPECT_DOUBLE_EQ(r->GetDouble("P INDEX"), 1.0);
    EXPECT_DOUBLE_EQ(r->GetDouble("VRN"), 0.0);
    EXPECT_EQ(w->VXDoubleEditCIndex->text(), U("1,000"));
    EXPECT_EQ(w->VXMemo1->Text(), U("Vzorový ukazatel, smyšlené ceny."));
    // Quantities 0 and 1 are given (4000 m3 and 800 m2), the others not.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w->VXDoubleEditMN[i]->isVisible(), i < 2) << i;
    EXPECT_EQ(w->VXLabelMN[0]->text(), U("Prostor:"));
    EXPECT_EQ(w->VXLabelUnit[0]->text(), U("m3"));
    EXPECT_EQ(w->VXLabelMN[1]->text(), U("Zastavěná plocha:"));
    EXPECT_EQ(w->VXLabelPriceUnit[1]->text(), U("Kč/m2"));
    EXPECT_EQ(w->VXLabel24->text(), U("Kč/m3"));
    EXPECT_EQ(w->VXDoubleEditJC[0]->text(), U("250,00"));
    EXPECT_DOUBLE_EQ(r->GetDouble("U CENA"), 250.0);
    // The element grid and the totals of the indicator.
    EXPECT_EQ(w->VXGrid1->Cell(0, 0), U("Zemní práce"));
    EXPECT_EQ(w->VXGrid1->Cell(1, 0), U("10,0000"));
    EXPECT_EQ(w->VXGrid1->Cell(3, 0), QLocale().toString(100000u));
    EXPECT_EQ(w->VXGrid1->Cell(0, 58), U("Ostatní práce dle ceníku M"));
    EXPECT_EQ(w->VXStatusBar1->PanelText(2),
              U(" Celková cena: ") + QLocale().toCurrencyString(1000000.0, QString(), 0));

    // "U CENA" follows the indexes and the secondary costs.
    r->SetDouble("JC.%", 1000, 0);
    Type(w->VXDoubleEditCIndex, "1,1");
    Type(w->VXDoubleEditPIndex, "0,9");
    Type(w->VXDoubleEditVRN, "5");
    EXPECT_NEAR(r->GetDouble("U CENA"), 1039.5, 1e-9);
    EXPECT_EQ(w->VXDoubleEditUCena->text(), QLocale().toString(1039.5, 'f', 2));
    // Editing a quantity recomputes nothing.
    Type(w->VXDoubleEditMN[0], "10");
    EXPECT_DOUBLE_EQ(r->GetDouble("MN.%", 0), 10.0);
    EXPECT_NEAR(r->GetDouble("U CENA"), 1039.5, 1e-9);

    // The level's own unit texts: code 129 is "t", 130 has none.
    w->VXTreeViewObjekty->Tree()->setCurrentItem(Node(w->VXTreeViewObjekty, 4));
    EXPECT_EQ(w->VXLabelMN[1]->text(), U("Množství:"));
    EXPECT_EQ(w->VXLabelUnit[1]->text(), U("t"));
    EXPECT_EQ(w->VXLabelPriceUnit[1]->text(), U("Kč"));
    EXPECT_TRUE(w->VXLabelUnit[2]->isVisible());
    EXPECT_EQ(w->VXLabelUnit[2]->text(), QString());
    Grab(w, "furs");
}

TEST_F(PriceWindows, UrsRecordsFallBackToInitialValues) {
    const std::string dir = CopyFolder(kFixtures + "/urs", "urs-gone");
    SetFolders(dir, kFixtures + "/rts");
    ASSERT_NE(UrsDatabase(), nullptr);
    // The last level's detail records can no longer be read: a new record all the same.
    fs::resize_file(dir + "/urs2009.dat", 100);
    TFURS* w = CreateUrsWindow();
    ASSERT_NE(w, nullptr);
    w->Setup(0, nullptr, -1);
    ASSERT_NE(w->Record(), nullptr);
    EXPECT_TRUE(w->Record()->GetString("NAZEV").IsEmpty());
    EXPECT_EQ(w->Record()->GetByte("ROCNIK"), 0);
    EXPECT_EQ(w->VXTreeViewObjekty->Tree()->topLevelItem(0)->text(0), U("Budovy"));
    // An unreadable indicator picked in the tree: initial values in the level shown.
    uint32_t level = 1;
    w->VXSelection1->SetData(&level, soNormalSet);
    w->Record()->SetDouble("C INDEX", 2.0);
    w->VXTreeViewObjekty->Tree()->setCurrentItem(Node(w->VXTreeViewObjekty, 1));
    EXPECT_TRUE(w->Record()->GetString("NAZEV").IsEmpty());
    EXPECT_DOUBLE_EQ(w->Record()->GetDouble("C INDEX"), 1.0);
    EXPECT_EQ(w->Record()->GetByte("ROCNIK"), 1);
    delete w;

    // A stored level that is not installed: the record starts anew on the first level.
    auto* stored = new TVXDataClassObject(DC_THU_ITEM());
    stored->SetByte("ROCNIK", 7);
    stored->SetString("NAZEV", "Stary"_vx);
    SetNextFormData(stored, nullptr);
    auto* mine = new TFURS();
    mine->Setup(0, nullptr, -1);
    EXPECT_EQ(mine->Record(), stored);
    EXPECT_EQ(stored->GetByte("ROCNIK"), 0);
    EXPECT_TRUE(stored->GetString("NAZEV").IsEmpty());
    EXPECT_EQ(mine->VXTreeViewObjekty->Tree()->topLevelItem(0)->text(0), U("Budovy"));
    delete mine;
}

TEST_F(PriceWindows, UrsModalPickAddsCopiesUntilNo) {
    TVXList picked;
    std::vector<int> answers = {IDYES, IDYES, IDNO};
    std::vector<testutils::ShownMessage> shown;
    SetMessageBoxHook([&](const TVXString& text, const TVXString& title, uint32_t flags) {
        shown.push_back({VXToUtf8(text), VXToUtf8(title), flags});
        const int a = answers.front();
        answers.erase(answers.begin());
        return a;
    });
    TFURS* w = CreateUrsWindow();
    ASSERT_NE(w, nullptr);
    // The caller's indicator to preselect.
    w->Setup(1, &picked, 1);
    EXPECT_EQ(Q(w->Record()->GetString("NAZEV")), U("Ambulance 2009 (vzor)"));
    QTimer::singleShot(0, [w] {
        EXPECT_TRUE(w->VXButton1->isVisible());
        for (int i = 0; i < 3; ++i)
            w->VXButton1->Click();
    });
    EXPECT_EQ(w->ShowModal(), mrOk);
    ASSERT_EQ(picked.Count(), 3u);
    for (uint16_t i = 0; i < 3; ++i) {
        auto* r = static_cast<TVXDataObject*>(picked.GetItem(i));
        EXPECT_NE(r, w->Record());
        EXPECT_EQ(Q(r->GetString("NAZEV")), U("Ambulance 2009 (vzor)"));
        EXPECT_DOUBLE_EQ(r->GetDouble("JC.%", 0), 400.0);
    }
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].title, "Zpráva - dotaz");
    EXPECT_EQ(shown[0].text, "Nemovitost byla přidána do seznamu porovnatelných nemovitostí.\n"
                             "Chcete přidat další nemovitost ze seznamu URS Praha?");
    EXPECT_EQ(shown[0].flags, uint32_t(MB_YESNO | MB_ICONQUESTION));
    // Closing the modal window by its button ends with cancel.
    QTimer::singleShot(0, [w] { w->VXButton2->Click(); });
    EXPECT_EQ(w->ShowModal(), mrCancel);
    EXPECT_EQ(picked.Count(), 3u);
    delete w;

    // Mode 2: neither the tree nor the level choice can be used.
    TFURS* browse = CreateUrsWindow();
    browse->Setup(2, nullptr, -1);
    EXPECT_FALSE(browse->VXTreeViewObjekty->isEnabled());
    EXPECT_FALSE(browse->VXSelection1->isEnabled());
    EXPECT_FALSE(browse->VXButton1->isVisibleTo(browse));
    picked.Clear(true);
}

TEST_F(PriceWindows, RtsOptionsFollowCaptionsAndPricesAndVariantChangeRecomputes) {
    TFRTS* w = ShowRtsDatabase();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), U("Databáze dat THU - RTS Brno"));
    EXPECT_EQ(RtsWindow(), w);
    EXPECT_TRUE(IsPopup(w));
    EXPECT_EQ(w->Record()->GetByte("ROCNIK"), 1);
    EXPECT_EQ(Q(w->Record()->GetString("NAZEV")), U("801 Budovy občanské (vzor)"));
    // Every node of the tree stands for a record, groups included.
    const QStringList tree = TreeLines(w->VXTV);
    EXPECT_EQ(tree.mid(0, 4),
              QStringList({"801 Budovy občanské (vzor)=0", "  801.1 Zdravotnictví (vzor)=1",
                           "    801.11 Nemocnice (vzor)=2", "    801.12 Poliklinika (vzor)=3"}));

    // Variant 0 priced without caption, variant 2 with caption but no price, variant 9 priced.
    w->VXTV->Tree()->setCurrentItem(Node(w->VXTV, 5));
    EXPECT_EQ(Q(w->Record()->GetString("NAZEV")), U("801.21 Prádelna (vzor)"));
    EXPECT_FALSE(w->VXRadioButton[0]->isEnabled());
    EXPECT_EQ(w->VXRadioButton[0]->text(), U("Nepoužito"));
    EXPECT_TRUE(w->VXRadioButton[1]->isEnabled());
    EXPECT_EQ(w->VXRadioButton[1]->text(), U("lehké"));
    EXPECT_FALSE(w->VXRadioButton[2]->isEnabled());
    EXPECT_EQ(w->VXRadioButton[2]->text(), U("Nepoužito"));
    EXPECT_TRUE(w->VXRadioButton[9]->isEnabled());
    EXPECT_EQ(w->VXRadioButton[9]->text(), U("Neuvedeno"));
    EXPECT_EQ(w->VXLabel4->text(), U("Kč/m"));
    EXPECT_EQ(w->VXLabel6->text(), U("Kč/m"));

    // The user picks variant 2 of the hospital: price, shares, element prices, "U CENA".
    w->VXTV->Tree()->setCurrentItem(Node(w->VXTV, 2));
    EXPECT_TRUE(w->VXRadioButton[2]->isEnabled());
    EXPECT_EQ(w->VXRadioButton[2]->text(), U("ocelové"));
    EXPECT_TRUE(w->VXRadioButton[9]->isChecked());
    EXPECT_EQ(w->VXGrid1->Cell(1, 0), U("25,0000"));
    int32_t variant = 2;
    w->VXGroupBox1->SetData(&variant, soNormalSet);
    TVXDataObject* r = w->Record();
    EXPECT_EQ(r->GetByte("KMCH"), 2);
    EXPECT_DOUBLE_EQ(r->GetDouble("JC.%", 0), 5000.0);
    EXPECT_DOUBLE_EQ(r->GetDouble("U CENA"), 5000.0);
    EXPECT_DOUBLE_EQ(r->GetDouble("OP.%", 3), 50.0);
    EXPECT_EQ(r->GetDword("PC.%", 0), 2500u);
    EXPECT_EQ(w->VXDoubleEditJC->text(), QLocale().toString(5000.0, 'f', 2));
    EXPECT_EQ(w->VXGrid1->Cell(1, 0), U("50,0000"));
    EXPECT_EQ(w->VXGrid1->Cell(1, 1), U("0,0000"));
    EXPECT_EQ(w->VXGrid1->Cell(3, 0), QLocale().toString(2500.0, 'f', 2));
    // Changing the coefficient or the secondary costs stores the value only.
    Type(w->VXDoubleEditKoeficient, "1,2");
    Type(w->VXDoubleEditVRN, "3");
    EXPECT_DOUBLE_EQ(r->GetDouble("KOEFICIENT"), 1.2);
    EXPECT_DOUBLE_EQ(r->GetDouble("U CENA"), 5000.0);
    Grab(w, "frts");
    w->PageControl1->setCurrentIndex(1);
    Grab(w, "frts_podily");
    w->PageControl1->setCurrentIndex(0);

    // Variant change on a record without share table: all shares and prices 0.
    w->VXTV->Tree()->setCurrentItem(Node(w->VXTV, 3));
    variant = 9;
    r->SetDouble("OP.%", 5, 0);
    w->VXGroupBox1->SetData(&variant, soNormalSet);
    EXPECT_DOUBLE_EQ(r->GetDouble("JC.%", 0), 70000.0);
    EXPECT_DOUBLE_EQ(r->GetDouble("OP.%", 0), 0.0);
    EXPECT_EQ(w->VXGrid1->Cell(1, 0), U("0,0000"));
}

TEST_F(PriceWindows, RtsPickInModelessModeClosesOnNo) {
    testutils::MessageBoxRecorder boxes(IDNO);
    TVXList picked;
    TFRTS* w = CreateRtsWindow();
    ASSERT_NE(w, nullptr);
    w->Setup(1, &picked);
    w->show();
    w->VXTV->Tree()->setCurrentItem(Node(w->VXTV, 3));
    QPointer<TFRTS> guard(w);
    w->VXButton1->Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    ASSERT_EQ(picked.Count(), 1u);
    EXPECT_EQ(Q(static_cast<TVXDataObject*>(picked.GetItem(0))->GetString("NAZEV")),
              U("801.12 Poliklinika (vzor)"));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Nemovitost byla přidána do seznamu porovnatelných nemovitostí.\n"
                                     "Chcete přidat další nemovitost ze seznamu RTS Brno?");
    picked.Clear(true);
}

} // namespace
