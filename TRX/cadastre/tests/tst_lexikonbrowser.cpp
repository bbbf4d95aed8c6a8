// The municipality lexicon browser over a small lexicon of its own: the list and its search, the
// validity periods, the data of an area, the tree of areas, the calendar, the transfer and the
// openings without a server.

#include "FLexikon.h"
#include "Grab.h"
#include "ILexikon.h"
#include "LexikonWriter.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "ToolWindowHooks.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXLabel.h"
#include "VXListBox.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "VXStringEdit.h"
#include "VXTreeView.h"
#include "WidgetTestUtils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

uint32_t Day(int y, int m, int d) {
    return static_cast<uint32_t>(QDate(1899, 12, 30).daysTo(QDate(y, m, d)));
}

// Ten municipalities of one district, each with one part and one area. "Lhota" changes on 1.1.2003
// and 1.7.2005; "Bor" has a price map without an end, amenities 4 and a satellite area.
const char* const kNames[10] = {"Bor",   "Cheb", "Dvůr",  "Hora",  "Chlum",
                                "Lhota", "Most", "Rokle", "Tábor", "Zlín"};

TLexSource Source() {
    TLexSource s;
    s.Header = "Test";
    s.DataVersion = "2024.1";
    s.Regions.push_back({1, "Kraj Jeden", 1, LEX_DAY_LAST});
    s.Regions.push_back({2, "Kraj Dva", 1, LEX_DAY_LAST});
    s.Districts.push_back({1, 1, "Okres A", 1, LEX_DAY_LAST});
    s.Districts.push_back({2, 1, "Okres B", 1, LEX_DAY_LAST});
    for (uint32_t i = 0; i < 10; ++i) {
        const std::string name = AnsiString(Utf8ToVX(kNames[i]));
        const uint32_t obec = 500000 + i;
        TLexObecHistory h;
        h.Statut = 1;
        h.PocetCasti = 1;
        h.PocetKU = 1;
        h.PocetObyvatel = 1000 + i;
        h.PSC = 11000 + i;
        h.Vybaveni = i == 0 ? 4 : 0;
        h.PlatnostOd = 1;
        h.PlatnostDo = LEX_DAY_LAST;
        std::vector<TLexObecHistory> history{h};
        if (i == 5) {
            // Three periods: before 2003, 2003 to mid-2005, and after.
            history.clear();
            TLexObecHistory a = h, b = h, c = h;
            a.PlatnostDo = Day(2002, 12, 31);
            b.PlatnostOd = Day(2003, 1, 1);
            b.PlatnostDo = Day(2005, 6, 30);
            b.PocetObyvatel = 2003;
            c.PlatnostOd = Day(2005, 7, 1);
            c.PocetObyvatel = 2005;
            history = {a, b, c};
        }
        s.Obce.push_back({1, 1, obec, name, history, 1, LEX_DAY_LAST});
        s.Parts.push_back({obec, 10000 + i, name, 11000 + i, 1, LEX_DAY_LAST});
        TLexKUHistory k;
        k.PrumCenaZem = 12.3456;
        k.IsSatelit = i == 0 ? 1 : 0;
        k.PlatnostOd = 1;
        k.PlatnostDo = LEX_DAY_LAST;
        s.Areas.push_back(
            {1, 1, obec, "KU " + name, {k}, 600000 + i, 1, uint8_t(i == 0 ? 0 : 1), 1, LEX_DAY_LAST});
    }
    // One area in the second region, for the tree.
    s.Obce.push_back({2, 1, 510000, "Obec B", {TLexObecHistory{}}, 1, LEX_DAY_LAST});
    s.Obce.back().History[0].PlatnostOd = 1;
    s.Obce.back().History[0].PlatnostDo = LEX_DAY_LAST;
    s.Parts.push_back({510000, 20000, "Obec B", 0, 1, LEX_DAY_LAST});
    TLexKUHistory k;
    k.PlatnostOd = 1;
    k.PlatnostDo = LEX_DAY_LAST;
    s.Areas.push_back({2, 1, 510000, "KU B", {k}, 610000, 1, 1, 1, LEX_DAY_LAST});
    s.Offices.push_back({1, "KP Jedna", "Ulice 1", "123", "456", "kp@example.cz"});
    TLexPriceMapRow map;
    map.KodObce = 500000;
    map.Nazev = "Mapa Bor";
    map.CisloVyhlasky = "1/2004";
    map.CastkaVestniku = "5/2004";
    map.PlatnostOd = Day(2004, 1, 1);
    map.PlatnostDo = 72051;
    s.PriceMaps.push_back(map);
    return s;
}

std::string g_library;

class LexikonBrowser : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        VXLibraryInit();
        InitGlobals();
        InitVXControls();
        const std::string dir = testutils::MakeTempDir("lexikon");
        g_library = dir + "/ComVXLexikon.so";
        fs::copy_file(TRX_LEXIKON_SERVER, g_library, fs::copy_options::overwrite_existing);
        testutils::WriteBytes(dir + "/LEXIKON.DAT", LexWriteFile(Source(), 5));
        ASSERT_EQ(testutils::CallServerEntry(g_library, "DllRegisterServer"), 0);
    }
    void SetUp() override {
        previous = SetMessageBoxHook([this](const TVXString& text, const TVXString& title, uint32_t) {
            shown.push_back(VXToUtf8(title) + ": " + VXToUtf8(text));
            return IDOK;
        });
    }
    void TearDown() override {
        SetMessageBoxHook(previous);
        ToolWindowHooks().ShowCalendar = nullptr;
        delete WLexikon();
    }
    // A browser at the date, as an opener makes it (not shown).
    TFLexikon* Browser(uint32_t date) {
        auto* b = new TFLexikon;
        WLexikon() = b;
        b->SetDatum(date);
        return b;
    }
    static int Row(TFLexikon* b, const char* utf8) {
        for (int i = 0; i < b->VXListBox1->GetCount(); ++i)
            if (b->VXListBox1->GetItemText(i) == QString::fromUtf8(utf8)) return i;
        return -1;
    }
    static void Search(TFLexikon* b, const char* utf8) {
        b->VXStringEdit1->setText(QString::fromUtf8(utf8));
        b->VXStringEdit1Change();
    }
    static QString Text(const TVXLabel* l) { return l->text(); }
    static QString Date(int y, int m, int d) {
        return QLocale().toString(QDate(y, m, d), QLocale::ShortFormat);
    }

    TVXMessageBoxHook previous;
    std::vector<std::string> shown;
};

TEST_F(LexikonBrowser, TodayWithoutTransferAndTheListInCzechOrder) {
    TFLexikon* b = Browser(0);
    EXPECT_EQ(b->windowTitle(), QString::fromUtf8("Lexikon měst a obcí (ke dni ") +
                                    QLocale().toString(QDate::currentDate(), QLocale::ShortFormat) + ")");
    EXPECT_FALSE(b->PrenestButton->isEnabled());
    EXPECT_FALSE(b->Prenest1->isEnabled());
    EXPECT_TRUE(Text(b->VersionLabel).startsWith("verze COM: ")) << Text(b->VersionLabel).toStdString();
    EXPECT_TRUE(Text(b->VersionLabel).endsWith(", verze dat: 2024.1"));
    ASSERT_EQ(b->VXListBox1->GetCount(), 11);
    // "Ch" sorts after "H".
    EXPECT_LT(Row(b, "Hora"), Row(b, "Cheb"));
    EXPECT_LT(Row(b, "Dvůr"), Row(b, "Hora"));
    // The first entry is selected and shown.
    EXPECT_EQ(b->VXListBox1->GetCurSel(), 0);
    EXPECT_EQ(b->VXStringEdit2->text(), QString::fromUtf8("Bor"));
    // A date of its own enables the transfer.
    b->SetDatum(Day(2010, 1, 1));
    EXPECT_TRUE(b->PrenestButton->isEnabled());
    EXPECT_EQ(b->windowTitle(), QString::fromUtf8("Lexikon měst a obcí (ke dni ") + Date(2010, 1, 1) + ")");
}

TEST_F(LexikonBrowser, SearchSelectsTheMatchOrTheLastProbe) {
    TFLexikon* b = Browser(Day(2010, 1, 1));
    // Eleven rows in the lexicon's order; every exact name finds its row, the first included.
    for (int i = 0; i < b->VXListBox1->GetCount(); ++i) {
        const QString name = b->VXListBox1->GetItemText(i);
        Search(b, name.toUtf8().constData());
        EXPECT_EQ(b->VXListBox1->GetCurSel(), i) << name.toStdString();
        EXPECT_EQ(b->VXStringEdit2->text(), name);
    }
    Search(b, "Aaa"); // before every entry: the last probe, the second row
    EXPECT_EQ(b->VXListBox1->GetCurSel(), 1);
    Search(b, "Žžž"); // after every entry: the last row
    EXPECT_EQ(b->VXListBox1->GetCurSel(), b->VXListBox1->GetCount() - 1);
}

TEST_F(LexikonBrowser, AMunicipalityShowsItsAreasPartsAndData) {
    TFLexikon* b = Browser(Day(2010, 1, 1));
    b->VXListBox1->SetCurSel(Row(b, "Bor"));
    ASSERT_EQ(b->VXListView2->topLevelItemCount(), 1);
    EXPECT_EQ(b->VXListView2->topLevelItem(0)->text(0), QString::fromUtf8("KU Bor"));
    ASSERT_EQ(b->VXListView1->topLevelItemCount(), 1);
    EXPECT_EQ(b->VXListView1->topLevelItem(0)->text(0), QString::fromUtf8("Bor"));
    EXPECT_EQ(b->VXIntEdit7->text(), "600000");
    EXPECT_EQ(b->VXStringEdit3->text(), QString::fromUtf8("Bor"));
    EXPECT_EQ(b->VXStringEdit4->text(), QString::fromUtf8("Kraj Jeden"));
    EXPECT_EQ(b->VXStringEdit5->text(), QString::fromUtf8("Okres A"));
    EXPECT_EQ(b->VXStringEdit8->text(), "11000");
    EXPECT_EQ(b->VXIntEdit4->text(), "1000");
    EXPECT_EQ(b->VXDoubleEdit1->text(), "12,35");
    EXPECT_EQ(Text(b->SatelitLabel),
              QString::fromUtf8("k.ú. územně odděleno od sídelní části obce územím jiné obce"));
    // The price map without an end: only its start.
    EXPECT_TRUE(b->CMNeniLabel->isHidden());
    EXPECT_EQ(Text(b->CMNazevLabel), "Mapa Bor");
    EXPECT_EQ(Text(b->CMPlatnostLabel), "od " + Date(2004, 1, 1));
    EXPECT_EQ(Text(b->KPNazevLabel), "KP Jedna");
    EXPECT_EQ(Text(b->KPTelFaxEmailLabel), "123 / 456 / kp@example.cz");
    EXPECT_EQ(Text(b->ZemPozLabel),
              QString::fromUtf8("Prům. cena zem. poz. dle vyhl. 412/08 a 427/09 Sb. :"));
    // Amenities 4: both school boxes.
    std::vector<bool> ticks;
    for (QCheckBox* c : b->Vybaveni)
        ticks.push_back(c->isChecked());
    EXPECT_EQ(ticks, (std::vector<bool>{false, true, true, false, false, false, false, false}));

    // Another municipality: its own area, the seat, no price map.
    b->VXListBox1->SetCurSel(Row(b, "Most"));
    EXPECT_EQ(b->VXIntEdit7->text(), "600006");
    EXPECT_EQ(Text(b->SidloLabel), QString::fromUtf8("k.ú. je sídelní částí obce"));
    EXPECT_FALSE(b->CMNeniLabel->isHidden());
    EXPECT_EQ(Text(b->SatelitLabel), QString());
    testutils::ExpectPicture(b, "lexikon_test_data");
}

TEST_F(LexikonBrowser, ValidityPeriodsWalkBackAndForth) {
    TFLexikon* b = Browser(Day(2004, 1, 1));
    b->VXListBox1->SetCurSel(Row(b, "Lhota"));
    EXPECT_EQ(Text(b->OdLabel), Date(2003, 1, 1));
    EXPECT_EQ(Text(b->DoLabel), Date(2005, 6, 30));
    EXPECT_EQ(b->VXIntEdit4->text(), "2003");
    b->NextButtonClick();
    EXPECT_EQ(Text(b->OdLabel), Date(2005, 7, 1));
    EXPECT_EQ(Text(b->DoLabel), QString());
    EXPECT_EQ(b->VXIntEdit4->text(), "2005");
    b->NextButtonClick(); // no later period
    EXPECT_EQ(Text(b->OdLabel), Date(2005, 7, 1));
    b->PreviousButtonClick();
    EXPECT_EQ(Text(b->OdLabel), Date(2003, 1, 1));
    EXPECT_EQ(Text(b->DoLabel), Date(2005, 6, 30));
    EXPECT_EQ(b->VXIntEdit4->text(), "2003");
    b->PreviousButtonClick(); // the first period starts on day 1: no start shown
    EXPECT_EQ(Text(b->OdLabel), QString());
    EXPECT_EQ(Text(b->DoLabel), Date(2002, 12, 31));

    // Only day 1 and no later change: both empty, the buttons do nothing.
    b->VXListBox1->SetCurSel(Row(b, "Most"));
    EXPECT_EQ(Text(b->OdLabel), QString());
    EXPECT_EQ(Text(b->DoLabel), QString());
    b->PreviousButtonClick();
    b->NextButtonClick();
    EXPECT_EQ(Text(b->OdLabel), QString());
    EXPECT_EQ(Text(b->DoLabel), QString());
    EXPECT_EQ(b->VXIntEdit7->text(), "600006");
}

TEST_F(LexikonBrowser, TreeOfAreasAndTheCalendar) {
    TFLexikon* b = Browser(Day(2010, 1, 1));
    EXPECT_EQ(b->VXTreeView1->Tree()->topLevelItemCount(), 0);
    b->VXPageControl1->setCurrentIndex(1);
    QTreeWidget* tree = b->VXTreeView1->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QString::fromUtf8("Kraj Jeden"));
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QString::fromUtf8("Okres A"));
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->childCount(), 10);

    // A calendar closed without a date changes nothing; a date re-reads the lists at it.
    int answer = 2;
    ToolWindowHooks().ShowCalendar = [&answer] { return answer; };
    b->Seznamkdatu1Click();
    EXPECT_EQ(b->VXPageControl1->currentIndex(), 1);
    EXPECT_EQ(b->windowTitle(), QString::fromUtf8("Lexikon měst a obcí (ke dni ") + Date(2010, 1, 1) + ")");
    answer = static_cast<int>(Day(2004, 1, 1));
    b->Seznamkdatu1Click();
    EXPECT_EQ(b->VXPageControl1->currentIndex(), 0);
    EXPECT_EQ(b->windowTitle(), QString::fromUtf8("Lexikon měst a obcí (ke dni ") + Date(2004, 1, 1) + ")");
    EXPECT_EQ(b->VXListBox1->GetCount(), 11);
    EXPECT_EQ(b->VXTreeView1->Tree()->topLevelItemCount(), 2);
    // The transfer stays as the opener set it.
    EXPECT_TRUE(b->PrenestButton->isEnabled());
}

TEST_F(LexikonBrowser, AnEmptyListSelectsNothing) {
    TFLexikon* b = Browser(Day(2010, 1, 1));
    b->VXListBox1->SetCurSel(Row(b, "Most"));
    const QString area = b->VXIntEdit7->text();
    // A date at which the lexicon lists nothing leaves the search and the selection without rows.
    b->Casti.clear();
    b->VXListBox1->Clear();
    Search(b, "Bor");
    b->VXListBox1Select();
    EXPECT_EQ(b->VXListBox1->GetCurSel(), -1);
    EXPECT_EQ(b->VXIntEdit7->text(), area);
}

TEST_F(LexikonBrowser, TransferAndCloseBoxAndReuse) {
    // Konec keeps the browser; the next opening takes its own date and transfer state.
    testutils::OnNextModal([](QWidget* w) {
        auto* b = dynamic_cast<TFLexikon*>(w);
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->PrenestButton->isEnabled());
        b->close(); // the close box is "Konec"
    });
    EXPECT_FALSE(ShowLexikonBrowser(Day(2004, 1, 1), nullptr).has_value());
    TFLexikon* kept = WLexikon();
    ASSERT_TRUE(kept);
    testutils::OnNextModal([kept](QWidget* w) {
        EXPECT_EQ(w, kept);
        EXPECT_FALSE(kept->PrenestButton->isEnabled());
        EXPECT_EQ(kept->windowTitle(), QString::fromUtf8("Lexikon měst a obcí (ke dni ") +
                                           QLocale().toString(QDate::currentDate(), QLocale::ShortFormat) +
                                           ")");
        // Disabled: the menu item does nothing.
        kept->PrenestClick();
        kept->Konec1Click();
    });
    EXPECT_FALSE(ShowLexikonBrowser(0, nullptr).has_value());
    ASSERT_EQ(WLexikon(), kept);
    // A transfer hands the shown area over and empties the reference.
    testutils::OnNextModal([](QWidget* w) {
        auto* b = dynamic_cast<TFLexikon*>(w);
        b->VXListBox1->SetCurSel(Row(b, "Rokle"));
        QTest::mouseClick(b->PrenestButton, Qt::LeftButton);
    });
    const std::optional<uint32_t> area = ShowLexikonBrowser(Day(2004, 1, 1), nullptr);
    ASSERT_TRUE(area.has_value());
    EXPECT_EQ(*area, 600007u);
    EXPECT_EQ(WLexikon(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Last: it takes the server away.
TEST_F(LexikonBrowser, WithoutAServerNothingOpens) {
    ASSERT_EQ(testutils::CallServerEntry(g_library, "DllUnregisterServer"), 0);
    EXPECT_FALSE(ShowLexikonBrowser(0, nullptr).has_value());
    EXPECT_EQ(WLexikon(), nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Chyba: Nelze nalézt lexikon měst a obcí. Program nebyl asi správně nainstalován.");
    ASSERT_EQ(testutils::CallServerEntry(g_library, "DllRegisterServer"), 0);
}

} // namespace
