// The valuer's walk through each methodology in the program as its own start-up makes it: a new
// appraisal, its title page and location, an object of each kind the methodology values priced
// through its window, the report previewed and exported to PDF, saved through the save dialog and
// opened again. The PDF (judged by pdftotext) prints each object with the price its list line
// shows, the total as their sum and the address and location; after reopening everything is back.

#include "ProgramWalkTest.h"

#include "AdjustmentFrames.h"
#include "AdresaFrame.h"
#include "BUZRekapitulace.h"
#include "BUZTitulniStranaFrame.h"
#include "CalcInfo.h"
#include "DecreeMethodologies.h"
#include "FigureTexts.h"
#include "ILexikon.h"
#include "LVFrame.h"
#include "LVPozemek.h"
#include "MarketMethodologies.h"
#include "Method.h"
#include "Object.h"
#include "OceneniFrame.h"
#include "PolohaFrame.h"
#include "Porosty.h"
#include "Porosty4Frame.h"
#include "PorovTrhFrame.h"
#include "PozemkyFrames.h"
#include "PozemkyPMFrame.h"
#include "Rounding.h"
#include "StudnaFrame.h"
#include "TrhWindows.h"
#include "UpravaFrame.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDoubleEdit.h"
#include "VXIntEdit.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VynosFrame.h"
#include "VynosTrhFrame.h"

#include <QTreeWidget>

#include <cmath>
#include <map>
#include <numeric>

namespace {

using walk::Type;
using walk::TypeInto;

// The wear frame shown in the object's frame (not by qobject_cast: the frame classes carry no
// meta-object of their own).
TFOpotrebeniFrame* Wear(QWidget* frame) {
    for (QWidget* w : frame->findChildren<QWidget*>())
        if (auto* f = dynamic_cast<TFOpotrebeniFrame*>(w); f && f->isVisibleTo(frame)) return f;
    return nullptr;
}

// Age, remaining and total life typed into the wear frame; each edit looked up afresh, as a typed
// value may remake the frame.
void TypeWear(QWidget* frame, const char* age, const char* remaining, const char* total) {
    ASSERT_TRUE(Wear(frame));
    Type(Wear(frame)->VXIntEdit1, age);
    Type(Wear(frame)->VXIntEdit2, remaining);
    Type(Wear(frame)->VXIntEdit3, total);
}

// The lines of the valuation page's lists: name → the price its line shows. A list of several
// methods has a column of each, and the switched-on ones count; otherwise the one price column.
std::map<QString, double> ListedPrices(TFOceneniFrame* page) {
    std::map<QString, double> listed;
    for (TVXDataSeq* list : {page->VXDataSeq1, page->VXDataSeq2, page->VXDataSeq3, page->VXDataSeq4}) {
        if (!list) continue;
        std::vector<int> columns;
        for (int c = 2; c < list->columnCount(); ++c)
            if (list->headerItem()->data(c, VXColumnImageRole).toInt() == 1) columns.push_back(c);
        if (columns.empty()) columns.push_back(2);
        for (int i = 0; i + 1 < list->topLevelItemCount(); ++i)
            for (int c : columns)
                listed[list->topLevelItem(i)->text(1)] += walk::Amount(list->topLevelItem(i)->text(c));
    }
    return listed;
}

std::string Lines(const std::map<QString, double>& listed) {
    std::string out;
    for (const auto& [name, price] : listed)
        out += name.toStdString() + " " + std::to_string(price) + "; ";
    return out;
}

class DecreeWalks : public ProgramWalk {
protected:
    // The cadastral area of the municipality part of that name in the appraisal's lexicon.
    uint32_t AreaOf(const char* utf8) {
        ILexikon* lex = Review()->GetLexicon();
        const TVXString name = Utf8ToVX(utf8);
        std::vector<TObceList> found(
            static_cast<size_t>(std::max(lex->GetObceList(name.c_str(), nullptr), 1)));
        if (found.size() < 2 || lex->GetObceList(name.c_str(), found.data()) != 0) return 0;
        return lex->GetKUForCast(found[0].Kod);
    }
    // The property's address typed into the address frame of the title page.
    void TypeAddress(TFAdresaFrame* address) {
        ASSERT_TRUE(address);
        Type(address->VXStringEdit2, "Lipová");
        Type(address->VXStringEdit3, "12");
        // The town has parts: the lexicon's list asks which, and the valuer takes Benešov itself.
        testutils::OnNextModal([](QWidget* w) {
            auto* parts = w->findChild<QTreeWidget*>("VXListView1");
            if (!parts) return;
            parts->setCurrentItem(parts->topLevelItem(0));
            for (int i = 0; i < parts->topLevelItemCount(); ++i)
                if (parts->topLevelItem(i)->text(0) == QString::fromUtf8("Benešov"))
                    parts->setCurrentItem(parts->topLevelItem(i));
            parts->setFocus();
            QTest::keyClick(parts, Qt::Key_Return);
        });
        Type(address->VXStringEdit5, "Benešov");
        Type(address->VXStringEdit6, "256 01");
    }
    // The location from the cadastral area's code typed in; what its choices then show.
    std::vector<QString> TypeLocation(TFPolohaFrame* location) {
        EXPECT_TRUE(location);
        if (!location) return {};
        const uint32_t area = AreaOf("Benešov");
        EXPECT_NE(area, 0u);
        Type(location->VXIntEdit7, std::to_string(area).c_str());
        return LocationShown(location);
    }
    static std::vector<QString> LocationShown(TFPolohaFrame* location) {
        return {location->VXSelection4->text(), location->VXSelection5->text(),
                location->VXSelection6->text(), location->VXSelection8->text(), location->VXIntEdit7->text()};
    }
    // Each object's line in the PDF's recapitulation carries its list line's price; the total is
    // their sum and not 0; the address and the location are printed.
    void ExpectReport(const QString& text, const std::map<QString, double>& listed,
                      const std::vector<QString>& location) {
        // An object of several methods has a line for each; those not switched on print 0.
        std::map<QString, double> printed;
        double sum = 0;
        for (const auto& [name, amount] : walk::RecapitulationLines(text)) {
            printed[name] += amount;
            sum += amount;
        }
        ASSERT_EQ(printed.size(), listed.size()) << text.toStdString();
        for (const auto& [name, amount] : printed) {
            const auto found = listed.find(name);
            ASSERT_NE(found, listed.end()) << name.toStdString() << "\n" << text.toStdString();
            // The list shows whole crowns, the report the price to the haléř.
            EXPECT_EQ(std::round(amount), found->second) << name.toStdString();
            EXPECT_GT(amount, 0) << name.toStdString();
        }
        const double total = walk::AmountAfter(text, "Cena celkem");
        EXPECT_NEAR(total, sum, 0.001) << text.toStdString();
        EXPECT_GT(total, 0);
        const QString flat = QString(text).replace(QChar(0xA0), ' ').simplified();
        EXPECT_TRUE(flat.contains(QString::fromUtf8("Adresa: Lipová 12, 256 01 Benešov")))
            << text.toStdString();
        ASSERT_EQ(location.size(), 5u);
        walk::ExpectLocationPrinted(flat, location, text.toStdString());
    }
    // What a walk values besides the plot: the fruit trees on it (the simplified way of 3/2008),
    // and from the buildings list a well, outdoor works and an income valuation.
    struct TKinds {
        bool growth;
        bool buildings;
        // The land section's method by its place in the object window's choice; -1: the first.
        int32_t landMethod = -1;
    };
    void Walk(TVXMReview* methodology, TKinds kinds, const std::string& tag);
};

// An appraisal of a building plot and what the methodology values beside it.
void DecreeWalks::Walk(TVXMReview* methodology, TKinds kinds, const std::string& tag) {
    ASSERT_TRUE(NewAppraisal(methodology));
    auto* title = Show<TFTitulniStranaFrame>("Titulní strana");
    ASSERT_TRUE(title);
    TypeAddress(title->FAdresaFrame1);
    Type(title->DatumVyhotoveniEdit, "17.12.2026");
    Type(title->PocetVyhotoveniEdit, "3");
    Window()->FormWidget()->window()->grab().save(
        testutils::GrabPath(QString::fromStdString(tag) + "_title.png"));
    const std::vector<QString> location = TypeLocation(Show<TFPolohaFrame>("Poloha nemovitosti"));
    Window()->FormWidget()->window()->grab().save(
        testutils::GrabPath(QString::fromStdString(tag) + "_location.png"));

    auto* page = Show<TFOceneniFrame>("Ocenění");
    ASSERT_TRUE(page);
    // The plot, typed into the land frame's grid.
    TFObjekt* land = walk::InsertInto(main, page->VXDataSeq2, "Vložte další pozemky ...");
    ASSERT_TRUE(land);
    if (kinds.landMethod >= 0) {
        uint32_t method = static_cast<uint32_t>(kinds.landMethod);
        ASSERT_TRUE(land->FHeaderFrame1->MetSelection->SetData(&method, soNormalSet));
        QApplication::processEvents();
    }
    auto* plots = dynamic_cast<TFPozemkyFrame*>(land->VariantFrame());
    ASSERT_TRUE(plots);
    plots->VXPageControl1->ChangePage(1);
    QApplication::processEvents();
    TypeInto(plots->VXGrid2, 3, 0, QString::fromUtf8("Zahrada u domu"));
    TypeInto(plots->VXGrid2, 7, 0, "800");
    TypeInto(plots->VXGrid2, 10, 0, "1500");
    walk::Name(land, "Stavební pozemek");
    const uint32_t plotId = land->Object()->Data.GetDword("UID");
    const QString method =
        kinds.landMethod < 0
            ? QString()
            : VXToQString(TVXString(land->Object()->GetMethod(kinds.landMethod)->MethodDesc->Title));
    walk::CloseByOk(land);
    ASSERT_FALSE(walk::ObjectWindow(main));
    if (kinds.landMethod >= 0) {
        // The method whose prices count is switched on in its column's heading of the list.
        ASSERT_TRUE(walk::SwitchColumn(page->VXDataSeq2, method)) << method.toStdString();
    }

    if (kinds.growth) {
        TFObjekt* trees = walk::InsertInto(main, page->VXDataSeq4, "Vložte další porosty ...");
        ASSERT_TRUE(trees);
        auto* growths = dynamic_cast<TFPorosty4Frame*>(trees->VariantFrame());
        ASSERT_TRUE(growths);
        walk::ShowFruitTrees(growths, plotId, tgOvocne);
        growths->VXCheckBox1->click();
        QApplication::processEvents();
        walk::Name(trees, "Ovocné stromy");
        walk::CloseByOk(trees);
    }

    if (kinds.buildings) {
        // A dug well of 8 m.
        TFObjekt* well = walk::InsertInto(main, page->VXDataSeq1);
        ASSERT_TRUE(well);
        ASSERT_TRUE(walk::ChooseVariant(well, "Studna"));
        auto* wellFrame = dynamic_cast<TFStudnaFrame*>(well->VariantFrame());
        ASSERT_TRUE(wellFrame);
        uint32_t dug = 0;
        wellFrame->VXSelection1->SetData(&dug, soNormalSet);
        Type(wellFrame->VXDoubleEdit1, "8");
        TypeWear(wellFrame, "10", "70", "80");
        walk::Name(well, "Studna");
        walk::CloseByOk(well);

        // Outdoor works at 4 % of the main buildings' reproduction price, which the valuer states by
        // hand, worn by 20 of their 50 years.
        TFObjekt* works = walk::InsertInto(main, page->VXDataSeq1);
        ASSERT_TRUE(works);
        ASSERT_TRUE(walk::ChooseVariant(works, "Uprava"));
        auto* worksFrame = dynamic_cast<TFUpravaFrame*>(works->VariantFrame());
        ASSERT_TRUE(worksFrame);
        worksFrame->VXPageControl1->ChangePage(worksFrame->VXPageControl1->indexOf(worksFrame->TabOceneni));
        QApplication::processEvents();
        if (!worksFrame->VXCheckBox1->isChecked()) worksFrame->VXCheckBox1->click();
        QApplication::processEvents();
        Type(worksFrame->VXDoubleEdit6, "2000000");
        Type(worksFrame->VXDoubleEdit4, "4");
        TypeWear(worksFrame, "20", "30", "50");
        walk::Name(works, "Venkovní úpravy");
        works->window()->grab().save(testutils::GrabPath(QString::fromStdString(tag) + "_outdoor_works.png"));
        walk::CloseByOk(works);

        // The income valuation: one rent a year.
        TFObjekt* income = walk::InsertInto(main, page->VXDataSeq1);
        ASSERT_TRUE(income);
        ASSERT_TRUE(walk::ChooseVariant(income, "Výnosová metoda 3"));
        auto* incomeFrame = dynamic_cast<TFVynosFrame*>(income->VariantFrame());
        ASSERT_TRUE(incomeFrame);
        TypeInto(incomeFrame->VXGrid1, 1, 0, "Kancelare v prizemi");
        TypeInto(incomeFrame->VXGrid1, 8, 0, "150000");
        walk::Name(income, "Výnosové ocenění");
        income->window()->grab().save(testutils::GrabPath(QString::fromStdString(tag) + "_income.png"));
        walk::CloseByOk(income);
        ASSERT_FALSE(walk::ObjectWindow(main));
    }
    ASSERT_FALSE(walk::ObjectWindow(main));

    const std::map<QString, double> listed = ListedPrices(page);
    ASSERT_EQ(listed.size(), 1u + (kinds.growth ? 1u : 0u) + (kinds.buildings ? 3u : 0u));
    for (const auto& [name, price] : listed)
        EXPECT_GT(price, 0) << name.toStdString();
    Window()->FormWidget()->window()->grab().save(
        testutils::GrabPath(QString::fromStdString(tag) + "_valuation.png"));

    const std::string pdf = PreviewAndPdf(tag.c_str());
    ASSERT_FALSE(pdf.empty()) << testing::PrintToString(shown);
    const QString text = walk::PdfText(pdf, tag + "_report");
    ExpectReport(text, listed, location);
    EXPECT_EQ(walk::StatusFigure(main), "CC = " + StatusLineCurrency(walk::AmountAfter(text, "Cena celkem")));

    const std::string file = testutils::MakeTempDir("walk") + "/" + tag + ".pos";
    ASSERT_TRUE(SaveAs(file)) << testing::PrintToString(shown);
    ASSERT_TRUE(CloseAndReopen(file));
    title = Show<TFTitulniStranaFrame>("Titulní strana");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->FAdresaFrame1->VXStringEdit2->text(), QString::fromUtf8("Lipová"));
    EXPECT_EQ(title->FAdresaFrame1->VXStringEdit3->text(), "12");
    EXPECT_EQ(title->FAdresaFrame1->VXStringEdit5->text(), QString::fromUtf8("Benešov"));
    EXPECT_EQ(title->FAdresaFrame1->VXStringEdit6->text(), "256 01");
    EXPECT_EQ(title->DatumVyhotoveniEdit->text(), "17.12.2026");
    EXPECT_EQ(title->PocetVyhotoveniEdit->text(), "3");
    auto* reopened = Show<TFPolohaFrame>("Poloha nemovitosti");
    ASSERT_TRUE(reopened);
    EXPECT_EQ(LocationShown(reopened), location);
    page = Show<TFOceneniFrame>("Ocenění");
    ASSERT_TRUE(page);
    const std::map<QString, double> again = ListedPrices(page);
    EXPECT_EQ(again, listed) << Lines(again) << "\nbefore: " << Lines(listed);
    // Reopened, the appraisal prints the same report.
    const std::string reprinted = PreviewAndPdf((tag + "_reopened").c_str());
    ASSERT_FALSE(reprinted.empty());
    EXPECT_EQ(walk::PdfText(reprinted), text);
}

} // namespace

namespace {

// The chamber's and the savings bank's appraisals value on market pages of their own: the property
// is identified on "Identifikace nemovitosti" (its ownership sheet, the location from the cadastral
// area's code), each method on its page, and the recapitulation takes the methods' values.
class MethodologyWalks : public DecreeWalks {
protected:
    // The title page of a bank or chamber appraisal: the property's name, the estimate's number,
    // the date and the purpose.
    void FillBankTitle() {
        auto* title = Show<TFBUZTitulniStranaFrame>("Titulní strana");
        ASSERT_TRUE(title);
        Type(title->VXStringEdit10, "Rodinný dům Lipová 12");
        Type(title->VXStringEdit16, "45");
        Type(title->VXStringEdit7, "17.12.2026");
        Type(title->VXStringEdit1, "Zjištění obvyklé ceny");
    }
    std::vector<QString> BankTitleShown() {
        auto* title = Show<TFBUZTitulniStranaFrame>("Titulní strana");
        if (!title) return {};
        return {title->VXStringEdit10->text(), title->VXStringEdit16->text(), title->VXStringEdit7->text(),
                title->VXStringEdit1->text()};
    }
    // The ownership sheet's location from the cadastral area's code, the street and number.
    std::vector<QString> FillIdentification() {
        auto* lv = Show<TFLVFrame>("Identifikace nemovitosti");
        EXPECT_TRUE(lv);
        if (!lv) return {};
        const uint32_t area = AreaOf("Benešov");
        EXPECT_NE(area, 0u);
        Type(lv->VXIntEdit3, std::to_string(area).c_str());
        Type(lv->VXStringEdit8, "Lipová");
        Type(lv->VXStringEdit9, "12");
        return IdentificationShown();
    }
    std::vector<QString> IdentificationShown() {
        auto* lv = Show<TFLVFrame>("Identifikace nemovitosti");
        if (!lv) return {};
        return {lv->VXSelection4->text(), lv->VXSelection6->text(), lv->VXSelection7->text(),
                lv->VXSelection8->text(), lv->VXIntEdit3->text(),   lv->VXStringEdit8->text(),
                lv->VXStringEdit9->text()};
    }
    // A parcel on the ownership sheet's "POZEMKY": its number typed in the line, its area in the
    // parcel's detail window, which the line's "Detail" opens.
    void AddParcel(const char* number, const char* area, const std::string& grab) {
        auto* lv = Show<TFLVFrame>("Identifikace nemovitosti");
        ASSERT_TRUE(lv);
        TVXSheet* parcels = lv->VXSheet3;
        walk::NewSheetLine(parcels);
        walk::EnterCell(parcels, 0, 0, number);
        bool detailShown = false;
        testutils::OnNextModal([&detailShown, area, grab](QWidget* w) {
            auto* detail = dynamic_cast<TFLVPozemek*>(w);
            if (!detail) {
                w->close();
                return;
            }
            detailShown = true;
            detail->grab().save(testutils::GrabPath(QString::fromStdString(grab) + ".png"));
            Type(detail->VXIntEdit1, area);
            detail->VXButton1Click();
        });
        parcels->FocusOnColRow(10, 0);
        QApplication::processEvents();
        auto* detailButton = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        ASSERT_TRUE(detailButton);
        QTest::mouseClick(detailButton, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(detailShown);
    }
    // The land page lists the ownership sheet's parcel; the object named, the unit price typed.
    // Gives the page's price as it shows it.
    QString PriceLand(const char* unitPrice, const std::string& grab) {
        auto* land = Show<TFPozemkyTrh>("Pozemky");
        EXPECT_TRUE(land);
        if (!land) return {};
        auto* plots = dynamic_cast<TPozemkyPMMainFrame*>(land->VariantFrame());
        EXPECT_TRUE(plots);
        if (!plots) return {};
        EXPECT_EQ(plots->PozemkySheet->GetLineCnt(), 1);
        Type(land->FHeaderFrame1->VXStringEdit1, "Pozemek u domu");
        walk::EnterCell(plots->PozemkySheet, 0, 7, unitPrice);
        Grab(grab);
        return plots->VXDoubleEdit3->text();
    }
    // The land page's name, plot lines and price as it shows them.
    std::vector<QString> LandShown() {
        auto* land = Show<TFPozemkyTrh>("Pozemky");
        if (!land) return {};
        auto* plots = dynamic_cast<TPozemkyPMMainFrame*>(land->VariantFrame());
        if (!plots) return {};
        return {land->FHeaderFrame1->VXStringEdit1->text(),
                QString::number(plots->PozemkySheet->GetLineCnt()), plots->VXDoubleEdit3->text()};
    }
    void Grab(const std::string& name) {
        Window()->FormWidget()->window()->grab().save(
            testutils::GrabPath(QString::fromStdString(name) + ".png"));
    }
    // The recapitulation's shown edit of that item.
    static TVXDoubleEdit* RecapEdit(TFBUZRekapitulace* recap, const char* item) {
        for (auto* e : recap->findChildren<TVXDoubleEdit*>())
            if (e->Reference == QString::fromUtf8(item) && e->isVisibleTo(recap)) return e;
        return nullptr;
    }
};

TEST_F(MethodologyWalks, Decree3Of2008) {
    Walk(GetDecreeMethodology(13), {true, true}, "walk_3_2008");
}

// An older decree values fruit trees species by species in the grid's choice cells, which the
// land tests type; this walk leaves them out.
TEST_F(MethodologyWalks, Decree76Of2007) {
    Walk(GetDecreeMethodology(12), {false, true}, "walk_76_2007");
}

// The general methodology values buildings by the cost indicators of its price databases and
// income and comparison on their own market pages; its land section's administrative price
// ("Administrativní cena", the fifth method) and its growths follow 3/2008.
TEST_F(MethodologyWalks, GeneralMethodology) {
    Walk(GetMethodologyObecna(), {true, false, 4}, "walk_obecna");
}

// A family house valued by its income and its plot: one rent row on the income page, the ownership
// sheet's parcel priced on the land page; the recapitulation and the report carry the income as
// the chamber rounds it, the land's value, their sum, and the valuer's usual price.
TEST_F(MethodologyWalks, Chamber) {
    ASSERT_TRUE(NewAppraisal(GetMethodologyZmor()));
    FillBankTitle();
    Grab("walk_zmor_title");
    const std::vector<QString> title = BankTitleShown();
    const std::vector<QString> identification = FillIdentification();
    AddParcel("125", "1200", "walk_zmor_parcel");
    Grab("walk_zmor_identification");
    // The land's yield stays below the rent's, so the income value is more than the land's price
    // and not in whole thousands.
    const QString landText = PriceLand("500", "walk_zmor_land");
    const double landPrice = walk::Amount(landText);
    EXPECT_EQ(landPrice, 1200.0 * 500.0) << landText.toStdString();
    const std::vector<QString> landShown = LandShown();

    auto* page = Show<TFVynosTrh>("Výnosová metoda");
    ASSERT_TRUE(page);
    auto* income = dynamic_cast<TFVynosTrhFrame*>(page->VariantFrame());
    ASSERT_TRUE(income);
    Type(page->FHeaderFrame1->VXStringEdit1, "Pronájem domu");
    walk::NewSheetLine(income->VXSheet1);
    ASSERT_EQ(page->Method()->Input.GetList("Vynosy")->Count(), 1u);
    walk::EnterCell(income->VXSheet1, 0, 1, "Přízemí a patro");
    walk::EnterCell(income->VXSheet1, 0, 2, "100");
    walk::EnterCell(income->VXSheet1, 0, 5, "120000");
    Type(income->VXIntEdit1, "30");
    const QString value = income->VXDoubleEdit[12]->text();
    const double incomeValue = walk::Amount(value);
    EXPECT_GT(incomeValue, landPrice) << value.toStdString();
    EXPECT_NE(incomeValue, RoundToThousands(incomeValue)) << value.toStdString();
    Grab("walk_zmor_income");

    // The comparison page: the house's area typed (there is no building to take it from), two
    // comparables entered through their own windows, no factor changed.
    auto* comparisonPage = Show<TFPorovTrh>("Porovnávací metoda");
    ASSERT_TRUE(comparisonPage);
    auto* comparison = dynamic_cast<TFPorovTrhFrame*>(comparisonPage->VariantFrame());
    ASSERT_TRUE(comparison);
    Type(comparisonPage->FHeaderFrame1->VXStringEdit1, "Porovnání domu");
    if (comparison->VXCheckBox2->isChecked()) QTest::mouseClick(comparison->VXCheckBox2, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(comparison->VXDoubleEdit1->isEnabled());
    Type(comparison->VXDoubleEdit1, "90");
    for (const auto& [area, offered] : {std::pair{"100", "3500000"}, {"80", "2640000"}}) {
        QTest::mouseClick(comparison->VXButton7, Qt::LeftButton);
        QApplication::processEvents();
        const std::vector<TFPorovTrhItem*> open = comparison->ItemWindows();
        ASSERT_EQ(open.size(), 1u);
        TFPorovTrhItem* item = open[0];
        Type(item->VXDoubleEdit1, area);
        Type(item->VXDoubleEdit4, offered);
        item->window()->grab().save(testutils::GrabPath(QString("walk_zmor_comparable_") + area + ".png"));
        QTest::mouseClick(item->VXButton1, Qt::LeftButton);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_TRUE(comparison->ItemWindows().empty());
        // The appraisal's window is in front again, maximised as it was.
        auto* appraisal = qobject_cast<QMdiSubWindow*>(Window()->FormWidget()->parentWidget());
        ASSERT_TRUE(appraisal);
        EXPECT_TRUE(appraisal->isMaximized());
        EXPECT_EQ(appraisal->mdiArea()->activeSubWindow(), appraisal);
    }
    ASSERT_EQ(comparisonPage->Method()->Input.GetList("Seznam")->Count(), 2u);
    // 35 000 and 33 000 Kč a m2, their mean for 90 m2.
    const QString comparisonText = comparison->VXDoubleEdit9->text();
    const double comparisonValue = walk::Amount(comparisonText);
    EXPECT_EQ(comparisonValue, 34000.0 * 90.0) << comparisonText.toStdString();
    Grab("walk_zmor_comparison");

    auto* recap = Show<TFBUZRekapitulace>("Rekapitulace");
    ASSERT_TRUE(recap);
    TVXDoubleEdit* recapIncome = RecapEdit(recap, "Vynosova SS");
    ASSERT_TRUE(recapIncome);
    // The chamber takes the method's value in whole thousands.
    EXPECT_EQ(walk::Amount(recapIncome->text()), RoundToThousands(incomeValue))
        << recapIncome->text().toStdString();
    TVXDoubleEdit* recapComparison = RecapEdit(recap, "Porovnavaci SS");
    ASSERT_TRUE(recapComparison);
    EXPECT_EQ(walk::Amount(recapComparison->text()), RoundToThousands(comparisonValue))
        << recapComparison->text().toStdString();
    // The land enters the cost side as the land's value, not the income.
    TVXDoubleEdit* recapLand = RecapEdit(recap, "Vecna poz SS");
    ASSERT_TRUE(recapLand);
    EXPECT_EQ(walk::Amount(recapLand->text()), landPrice) << recapLand->text().toStdString();
    TVXDoubleEdit* usual = RecapEdit(recap, "Obvykla cena SS");
    ASSERT_TRUE(usual);
    const double usualPrice = RoundToThousands(incomeValue);
    Type(usual, std::to_string(static_cast<long long>(usualPrice)).c_str());
    EXPECT_EQ(walk::Amount(usual->text()), usualPrice);
    Grab("walk_zmor_recapitulation");

    const std::string pdf = PreviewAndPdf("walk_zmor");
    ASSERT_FALSE(pdf.empty()) << testing::PrintToString(shown);
    const QString text = walk::PdfText(pdf, "walk_zmor_report");
    const QString flat = QString(text).replace(QChar(0xA0), ' ').simplified();
    const std::string all = text.toStdString();
    // The method's line carries the page's value to the haléř; the totals are its sum.
    EXPECT_NEAR(walk::AmountAfter(text, "Výnosová hodnota Pronájem domu"), incomeValue, 0.005) << all;
    EXPECT_NEAR(walk::AmountAfter(text, "  Pronájem domu"), incomeValue, 0.005) << all;
    // The report's recapitulation lists each method's price, the land's among them, and sums them.
    const qsizetype recapFrom = text.indexOf(QString::fromUtf8("Rekapitulace výsledných cen"));
    ASSERT_GE(recapFrom, 0) << all;
    EXPECT_EQ(walk::AmountAfter(text.mid(recapFrom), "  Pozemek u domu"), landPrice) << all;
    EXPECT_EQ(walk::AmountAfter(text, "Cena Pozemek u domu"), landPrice) << all;
    EXPECT_TRUE(flat.contains(QString::fromUtf8("125 1 200,00 m2 500,00 600 000,00"))) << all;
    EXPECT_EQ(walk::AmountAfter(text.mid(recapFrom), "  Porovnání domu"), comparisonValue) << all;
    EXPECT_NEAR(walk::AmountAfter(text.mid(recapFrom), "Cena celkem"),
                incomeValue + landPrice + comparisonValue, 0.005)
        << all;
    // The usual price's block: the income value as the recapitulation rounds it, the valuer's price.
    const qsizetype usualBlock = text.indexOf(QString::fromUtf8("Obvyklá cena\n"));
    ASSERT_GE(usualBlock, 0) << all;
    EXPECT_EQ(walk::AmountAfter(text.mid(usualBlock), "Výnosová hodnota"), RoundToThousands(incomeValue))
        << all;
    EXPECT_EQ(walk::AmountAfter(text.mid(usualBlock + 12), "Obvyklá cena"), usualPrice) << all;
    EXPECT_EQ(walk::AmountAfter(text.mid(usualBlock), "Porovnávací hodnota"),
              RoundToThousands(comparisonValue))
        << all;
    // The rent line: area, yearly rent a m2 and the year's rent under "Kč/rok" (a page may end
    // between the heading and the line).
    EXPECT_TRUE(flat.contains(QString::fromUtf8("Předmět nájmu Výměra Kč/m2 Kč/rok"))) << all;
    EXPECT_TRUE(flat.contains(QString::fromUtf8("Přízemí a patro 100,00 m2 1 200,00 120 000,00"))) << all;
    EXPECT_TRUE(flat.contains(QString::fromUtf8("č. 45 Rodinný dům"))) << all;
    EXPECT_TRUE(flat.contains(QString::fromUtf8("Lipová 12, Benešov"))) << all;
    EXPECT_TRUE(flat.contains(QString::fromUtf8("Účel ocenění: Zjištění obvyklé ceny"))) << all;
    EXPECT_TRUE(flat.contains(QString::fromUtf8("Datum vyhotovení: 17.12.2026"))) << all;
    ASSERT_EQ(identification.size(), 7u);
    walk::ExpectLocationPrinted(flat, identification, all);

    const std::string file = testutils::MakeTempDir("walk") + "/walk_zmor.pos";
    ASSERT_TRUE(SaveAs(file)) << testing::PrintToString(shown);
    ASSERT_TRUE(CloseAndReopen(file));
    EXPECT_EQ(BankTitleShown(), title);
    EXPECT_EQ(IdentificationShown(), identification);
    page = Show<TFVynosTrh>("Výnosová metoda");
    ASSERT_TRUE(page);
    income = dynamic_cast<TFVynosTrhFrame*>(page->VariantFrame());
    ASSERT_TRUE(income);
    EXPECT_EQ(page->FHeaderFrame1->VXStringEdit1->text(), QString::fromUtf8("Pronájem domu"));
    EXPECT_EQ(income->VXDoubleEdit[12]->text(), value);
    EXPECT_EQ(income->VXIntEdit1->text(), "30");
    EXPECT_EQ(LandShown(), landShown);
    comparisonPage = Show<TFPorovTrh>("Porovnávací metoda");
    ASSERT_TRUE(comparisonPage);
    comparison = dynamic_cast<TFPorovTrhFrame*>(comparisonPage->VariantFrame());
    ASSERT_TRUE(comparison);
    EXPECT_EQ(comparisonPage->FHeaderFrame1->VXStringEdit1->text(), QString::fromUtf8("Porovnání domu"));
    EXPECT_EQ(comparison->VXDoubleEdit1->text(), comparison->VXDoubleEdit1->FormatValue(90.0));
    EXPECT_EQ(comparisonPage->Method()->Input.GetList("Seznam")->Count(), 2u);
    EXPECT_EQ(comparison->VXDoubleEdit9->text(), comparisonText);
    recap = Show<TFBUZRekapitulace>("Rekapitulace");
    ASSERT_TRUE(recap);
    EXPECT_EQ(walk::Amount(RecapEdit(recap, "Vynosova SS")->text()), RoundToThousands(incomeValue));
    EXPECT_EQ(walk::Amount(RecapEdit(recap, "Vecna poz SS")->text()), landPrice);
    EXPECT_EQ(walk::Amount(RecapEdit(recap, "Porovnavaci SS")->text()), RoundToThousands(comparisonValue));
    EXPECT_EQ(walk::Amount(RecapEdit(recap, "Obvykla cena SS")->text()), usualPrice);
    const std::string reprinted = PreviewAndPdf("walk_zmor_reopened");
    ASSERT_FALSE(reprinted.empty());
    EXPECT_EQ(walk::PdfText(reprinted), text);
}

} // namespace
namespace {

// A family house's plot in the savings bank's appraisal: the parcel on the ownership sheet (its area
// in the parcel's detail window), its unit price on the land page; the report's recapitulation and
// total carry the page's price.
TEST_F(MethodologyWalks, SavingsBank) {
    ASSERT_TRUE(NewAppraisal(GetMethodologyMarvelna()));
    FillBankTitle();
    Grab("walk_buz_title");
    const std::vector<QString> title = BankTitleShown();
    const std::vector<QString> identification = FillIdentification();
    AddParcel("125", "1200", "walk_buz_parcel");
    Grab("walk_buz_identification");
    const QString price = PriceLand("1500", "walk_buz_land");
    EXPECT_EQ(walk::Amount(price), 1200.0 * 1500.0) << price.toStdString();
    const std::vector<QString> landShown = LandShown();

    const std::string pdf = PreviewAndPdf("walk_buz");
    ASSERT_FALSE(pdf.empty()) << testing::PrintToString(shown);
    const QString text = walk::PdfText(pdf, "walk_buz_report");
    const QString flat = QString(text).replace(QChar(0xA0), ' ').simplified();
    const std::string all = text.toStdString();
    // The recapitulation ends where the total starts in this report.
    const qsizetype from = text.indexOf(QString::fromUtf8("Rekapitulace výsledných cen"));
    ASSERT_GE(from, 0) << all;
    EXPECT_EQ(walk::AmountAfter(text.mid(from), "  Pozemek u domu"), walk::Amount(price)) << all;
    EXPECT_EQ(walk::AmountAfter(text.mid(from), "Cena celkem"), walk::Amount(price)) << all;
    EXPECT_EQ(walk::AmountAfter(text, "Cena Pozemek u domu"), walk::Amount(price)) << all;
    EXPECT_TRUE(flat.contains(QString::fromUtf8("125 1 200,00 m2 1 500,00 1 800 000,00"))) << all;
    EXPECT_TRUE(flat.contains(QString::fromUtf8("125 1 200 m2"))) << all;
    EXPECT_TRUE(flat.contains(QString::fromUtf8("č. 45/2026 Rodinný dům"))) << all;
    EXPECT_TRUE(flat.contains(QString::fromUtf8("Lipová 12, Benešov"))) << all;
    EXPECT_TRUE(flat.contains(QString::fromUtf8("Účel ocenění: Zjištění obvyklé ceny"))) << all;
    walk::ExpectLocationPrinted(flat, identification, all);

    const std::string file = testutils::MakeTempDir("walk") + "/walk_buz.pos";
    ASSERT_TRUE(SaveAs(file)) << testing::PrintToString(shown);
    ASSERT_TRUE(CloseAndReopen(file));
    EXPECT_EQ(BankTitleShown(), title);
    EXPECT_EQ(IdentificationShown(), identification);
    EXPECT_EQ(LandShown(), landShown);
    const std::string reprinted = PreviewAndPdf("walk_buz_reopened");
    ASSERT_FALSE(reprinted.empty());
    EXPECT_EQ(walk::PdfText(reprinted), text);
}

} // namespace
