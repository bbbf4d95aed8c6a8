// The market income frames in the object window of a chamber appraisal's report window: the rent
// rows, the risk build-up of the rate, the rows each variant and cost basis shows, the take-over of
// the buildings' floors and the re-pricing from the rent analysis, the status bar; and the frame of
// an apartment building that prices its flats, spaces and garages unit by unit.

#include "ReportTestKit.h"

#include "BuildingRecords.h"
#include "CalcInfo.h"
#include "CatalogueVariants.h"
#include "ConstructionShares.h"
#include "IncomeRecords.h"
#include "MarketFrames.h"
#include "Method.h"
#include "Object.h"
#include "Objekt.h"
#include "Rounding.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataClass.h"
#include "VXDoubleEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VXSelection.h"
#include "VXSheet.h"
#include "VXStatusBar.h"
#include "VynosTrh.h"
#include "VynosTrhFrame.h"
#include "VynosTrhFrame2.h"

#include <QScrollArea>
#include <QScrollBar>

#include <cmath>
#include <limits>
#include <tuple>

namespace {

// Stands for a field without a value. NaN is not equal even to itself, so the tests check such
// fields with std::isnan instead of an equality macro.
constexpr double NG = std::numeric_limits<double>::quiet_NaN();

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A building kind for the take-over and the reproduction cost: its floors, and a result that
// carries the reproduction cost its input names.
TVXDataClass* BuildingInput() {
    // Rows and class are function-local statics: they last for the whole run, and DC_PODLAZI() is
    // called on first use, not while the program loads. The row with a null name ends the table.
    static DataItem rows[] = {
        {"Podlazi", dtList, DataItemSub(DC_PODLAZI()), 0, 0, 1, nullptr},
        {"RC", dtDouble, DataItemSub(), 0, 0, 1, nullptr},
        {nullptr, 0, DataItemSub(), 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_TST_VYNOS_BUDOVA", 0, rows);
    return &dc;
}
TVXDataClass* BuildingResult() {
    static DataItem rows[] = {
        {"BUZ_RCB", dtDouble, DataItemSub(), 0, 0, 0, nullptr},
        {nullptr, 0, DataItemSub(), 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_TST_VYNOS_BUDOVA_V", 0, rows);
    return &dc;
}
// Works for both building kinds, as both inputs declare RC and both kinds share one result class.
// The cost is returned as well as stored, so a call without a result record still yields it.
double ComputeBuilding(TVXMethod* m, CalcInfo*, TVXDataClassObject* result) {
    const double rc = m->Input.GetDouble("RC");
    if (result) result->SetDouble("BUZ_RCB", rc);
    return rc;
}
// Another kind of the same section, without floors.
TVXDataClass* ShedInput() {
    static DataItem rows[] = {
        {"RC", dtDouble, DataItemSub(), 0, 0, 1, nullptr},
        {nullptr, 0, DataItemSub(), 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_TST_VYNOS_KULNA", 0, rows);
    return &dc;
}
TVXMVariant* ShedKind() {
    // Differs from BuildingKind in its input class, which has no Podlazi list. The pointer is made
    // once and kept for the run, so every object of this kind shares the same variant.
    static TVXMVariant* kind =
        new TVXMVariant("TstVynosKulna", 933, 0, "Kůlna", "", "", 0, ShedInput(), BuildingResult(),
                        &VXCheckNothing, &VXCreateNoFrame, &ComputeBuilding, 0, nullptr);
    return kind;
}
TVXMVariant* BuildingKind() {
    static TVXMVariant* kind =
        new TVXMVariant("TstVynosBudova", 932, 0, "Budova", "", "", 0, BuildingInput(), BuildingResult(),
                        &VXCheckNothing, &VXCreateNoFrame, &ComputeBuilding, 0, nullptr);
    return kind;
}

TVXMVariant* IncomeVariant(int n) {
    // The index is n - 1, so n must be 1 to 4; nothing here checks it.
    static const char* const names[] = {"VYNOSOVA_HODNOTA_VAR1_ZMOR", "VYNOSOVA_HODNOTA_VAR2_ZMOR",
                                        "VYNOSOVA_HODNOTA_VAR3_ZMOR", "VYNOSOVA_HODNOTA_VAR4_ZMOR"};
    return CatalogueVariant(*KnownVariantFacts(names[n - 1]));
}

TVXDataObject* Append(TVXList* list, TVXDataClass* dc) {
    // The record goes into the list still unfilled; callers set its fields through the returned
    // pointer.
    auto* r = new TVXDataClassObject(dc);
    list->Insert(r);
    return r;
}

QStringList PanelTexts(TVXStatusBar* bar) {
    // The texts are copied, so a failed check can print all panels as they stood at one moment.
    QStringList texts;
    for (int i = 0; i < bar->PanelCount(); ++i)
        texts << bar->PanelText(i);
    return texts;
}

// Compares the start of a panel's text, because the figure behind the label changes with the input
// and is not what these checks are about.
bool HasPanel(const QStringList& texts, const char* prefix) {
    for (const QString& t : texts)
        if (t.startsWith(U(prefix))) return true;
    return false;
}

} // namespace

// Opens a chamber appraisal, adds objects to it and shows the object window on one of them. The
// usual order is OpenAppraisal, then AddBuilding and AddIncome, then OpenFrame; records filled
// before OpenFrame test what opening does, changes afterwards test the frame's handlers.
class VynosTrhFrames : public ReportWindowTest {
protected:
    void SetUp() override {
        // The record classes and the frames are registered before the base class sets up, so they
        // are in place when a test opens its first appraisal.
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterVynosTrhClasses();
        InstallMarketFrames();
        ReportWindowTest::SetUp();
        main->InstallStatusHandlers();
    }
    void TearDown() override {
        // The object window goes before the base class tears down what it was opened on. Deleting
        // is harmless when no window was opened, as the pointer is then null. Sending the deferred
        // deletes by hand removes widgets that were given to deleteLater, which would otherwise
        // wait for an event loop.
        delete objektWindow.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReportWindowTest::TearDown();
    }

    // A chamber appraisal of the property type, with the rent analysis's usual rents.
    void OpenAppraisal(uint16_t propertyType) {
        // The property type decides which frame the income object gets: the tests use 3 for
        // TFVynosTrhFrame and 6 for TFVynosTrhFrame2. The storage rent is left without a value so
        // that a row of that kind has no price to take. A failed ASSERT leaves this helper but not
        // the test that called it.
        ASSERT_TRUE(Open(GetMethodologyZmor(), [propertyType](TVXReview& r) {
            r.ReviewData.SetWord("Typ nemovitosti", propertyType);
            r.ReviewData.SetDouble("Analyza.Obvykle najemne obytne", 1500);
            r.ReviewData.SetDouble("Analyza.Obvykle najemne kancelar", 2400);
            r.ReviewData.SetDouble("Analyza.Obvykle najemne sklady", NG);
        }));
    }

    TVXObject* AddObject(const char* gridKey, const char* name) {
        auto* object = new TVXObject();
        object->Review = review.get();
        object->SetSection(review->Methodology->FindSection(gridKey));
        object->Data.SetString("Name", Utf8ToVX(name));
        // Every object gets part 0, so the income object and the buildings added beside it belong
        // to the same part.
        object->Data.SetDword("Part index", 0);
        review->GetObjects()->Insert(object);
        return object;
    }

    // A building of the part with its floors, each a list of (unit name, kind, area).
    TVXObject* AddBuilding(
        const char* name, double rc,
        const std::vector<std::pair<const char*, std::vector<std::tuple<const char*, uint8_t, double>>>>&
            floors,
        bool withFloors = true) {
        // Floors may be passed only together with withFloors: the shed's input class declares no
        // Podlazi list for the loop to fill.
        TVXObject* object = AddObject("SG_OBJEKTY", name);
        TVXMethod* m = object->GetMethod(0);
        // The variant is set before the input, since its input class is what declares RC and
        // Podlazi.
        m->SetVariant(withFloors ? BuildingKind() : ShedKind());
        m->Input.SetDouble("RC", rc);
        for (const auto& [floorName, units] : floors) {
            TVXDataObject* floor = Append(m->Input.GetList("Podlazi"), DC_PODLAZI());
            floor->SetString("Nazev", Utf8ToVX(floorName));
            for (const auto& [unitName, kind, area] : units) {
                TVXDataObject* unit = Append(floor->GetList("Jednotky"), DC_JEDNOTKA());
                unit->SetString("Nazev", Utf8ToVX(unitName));
                // The kind uses the same numbers as Typ of a rent row (0 flat, 1 office, 2 storage
                // in these tests), which the take-over test relies on.
                unit->SetByte("Typ_vymery", kind);
                unit->SetDouble("Prepoctena_plocha", area);
            }
        }
        return object;
    }

    TVXObject* AddIncome(int variant) {
        TVXObject* object = AddObject("SG_VYNOSY", "Výnosová hodnota");
        object->GetMethod(0)->SetVariant(IncomeVariant(variant));
        return object;
    }

    template <class F> F* OpenFrame(TVXObject* object) {
        // The previous window is deleted first, so a frame pointer from an earlier call dangles
        // and the test must take the new one.
        delete objektWindow.data();
        objektWindow = OpenObjektWindow(object, window, TVXDataSeqLine());
        if (!objektWindow) return nullptr;
        objektWindow->resize(1100, 900);
        objektWindow->show();
        // Lets the pending show and layout events run before a test asks for visibility, texts or
        // positions.
        QApplication::processEvents();
        // Gives null when the variant opened a frame of another type, so the callers' null check
        // also proves that the right frame was chosen.
        return dynamic_cast<F*>(objektWindow->VariantFrame());
    }

    // Goes through the edit's own SetData, so the change reaches the record and the recomputation;
    // the tests read new results right after the call.
    static void Set(TVXDoubleEdit* edit, double value) { ASSERT_TRUE(edit->SetData(&value, soNormalSet)); }
    static void Choose(TVXSelection* selection, uint32_t value) {
        ASSERT_TRUE(selection->SetData(&value, soNormalSet));
    }
    // A rent row as the valuer fills it: the cell's value written, then the sheet's change.
    static void Cell(TVXSheet* sheet, int32_t row, int32_t col, const char* item, double value) {
        TVXDataObject* line = sheet->GetRowDataObject(row);
        ASSERT_NE(line, nullptr);
        line->SetDouble(item, value);
        sheet->OnDataChanged(sheet, row, col, QString());
    }

    // Turns null by itself when the window is destroyed, so OpenFrame and TearDown can both delete
    // through it.
    QPointer<TFObjekt> objektWindow;
};

// Starts from an input filled before the frame opens, then types into rows and edits, and checks
// after each step that the record, the result and the shown text agree.
TEST_F(VynosTrhFrames, RentRowsCostsAndTheValueFollowEveryChange) {
    OpenAppraisal(3);
    TVXObject* object = AddIncome(1);
    TVXDataObject& in = object->GetMethod(0)->Input;
    in.SetDouble("Procento pronajmuti", 20);
    in.SetDouble("Udrzba P", 1);
    in.SetDouble("Provoz P", 2);
    in.SetDouble("Pojisteni P", 0.5);
    in.SetDouble("Dan H", 2000);
    // Marks the rate as typed, so the 8 % below is used as it stands and not replaced by a sum of
    // premiums.
    in.SetBool("Stanovit míru"_vx.c_str(), true);
    in.SetDouble("Urok", 8);
    in.SetWord("Doba pronajmuti", 30);
    TVXDataObject* office = Append(in.GetList("Vynosy"), DC_VYNOS_ITEM());
    office->SetDword("Typ", 1);
    office->SetDouble("Vymera", 100);
    // The analysis would price this office at 2,400 × 100 = 240,000. The totals expected below
    // rest on 120,000, which shows that opening the frame does not reprice a row.
    office->SetDouble("Hodnota", 120000);

    auto* f = OpenFrame<TFVynosTrhFrame>(object);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->DataObject, &in);
    EXPECT_EQ(f->VXPageControl1->tabText(0), U("Zatřídění"));
    EXPECT_EQ(f->VXPageControl1->tabText(1), U("Popis"));
    // The worked example: 96,000 adjusted, maintenance 960 from its percentage, 90,640 a year.
    EXPECT_DOUBLE_EQ(in.GetDouble("Vynosy celkem"), 96000);
    EXPECT_DOUBLE_EQ(in.GetDouble("Udrzba H"), 960);
    // The source is "NB" while the amount comes from the percentage, and is emptied once the
    // amount is typed, as checked further down.
    EXPECT_EQ(in.GetString("Udrzba source"), TVXString("NB"));
    EXPECT_DOUBLE_EQ(in.GetDouble("Zisk stavba"), 90640);
    EXPECT_NEAR(in.GetDouble("Cena"), 1020405.48, 1e-6);
    EXPECT_DOUBLE_EQ(object->GetMethod(0)->Result.GetDouble("Prumer JC"), 1200);
    // The appraisal receives a rounded value while the record keeps the exact one; the field
    // beside it stays without a value.
    EXPECT_DOUBLE_EQ(review->ReviewData.GetDouble("Vynosova SS"), 1020000);
    EXPECT_TRUE(std::isnan(review->ReviewData.GetDouble("Vynosova BS")));
    EXPECT_EQ(f->VXDoubleEdit[12]->text(), QLocale().toString(1020405.48, 'f', 2));
    // The price is a computed figure, so its edit is for display and cannot be typed into.
    EXPECT_FALSE(f->VXDoubleEdit[12]->isEnabled());

    // A monthly rent of 1,500 on 60 m2: 18,000 a year, 300 per m2 and year.
    f->VXSheet1->AddLine();
    // Must hold before the steps below, which reach into the second row; a failed ASSERT inside
    // Cell would end Cell and not this test.
    ASSERT_EQ(ListCount(in.GetList("Vynosy")), 2);
    Cell(f->VXSheet1, 1, 2, "Vymera", 60);
    Cell(f->VXSheet1, 1, 4, "Najem", 1500);
    TVXDataObject* flat = ListRecord(in.GetList("Vynosy"), 1);
    EXPECT_DOUBLE_EQ(flat->GetDouble("Hodnota"), 18000);
    EXPECT_DOUBLE_EQ(flat->GetDouble("JCena"), 300);
    // The yearly rent typed: the monthly one is its plain twelfth; no area leaves no unit rent.
    Cell(f->VXSheet1, 1, 5, "Hodnota", 10000);
    EXPECT_DOUBLE_EQ(flat->GetDouble("Najem"), 10000.0 / 12.0);
    Cell(f->VXSheet1, 1, 2, "Vymera", NG);
    Cell(f->VXSheet1, 1, 4, "Najem", 1000);
    EXPECT_TRUE(std::isnan(flat->GetDouble("JCena")));
    // The kind's usual rent from the analysis prices the row.
    Cell(f->VXSheet1, 1, 2, "Vymera", 50);
    // Cell writes doubles, but the kind is a dword, so the two steps are done here by hand, with
    // column 0 for the kind. The analysis gives 1,500 for flats: 1,500 × 50 = 75,000 a year, 6,250
    // a month, and with the office's 120,000 an income of 195,000.
    flat->SetDword("Typ", 0);
    f->VXSheet1->OnDataChanged(f->VXSheet1, 1, 0, QString());
    EXPECT_DOUBLE_EQ(flat->GetDouble("JCena"), 1500);
    EXPECT_DOUBLE_EQ(flat->GetDouble("Hodnota"), 75000);
    EXPECT_DOUBLE_EQ(flat->GetDouble("Najem"), 6250);
    EXPECT_DOUBLE_EQ(in.GetDouble("Prijmy celkem"), 195000);
    EXPECT_EQ(f->VXDoubleEdit[2]->text(), QLocale().toString(195000.0, 'f', 2));
    EXPECT_EQ(f->VXDoubleEdit[12]->text(), QLocale().toString(in.GetDouble("Cena"), 'f', 2));

    // Each edit runs the method again and the status bar shows the income figures.
    const double before = in.GetDouble("Cena");
    Set(f->VXDoubleEdit[1], 10);
    EXPECT_GT(in.GetDouble("Cena"), before);
    EXPECT_EQ(f->VXDoubleEdit[12]->text(), QLocale().toString(in.GetDouble("Cena"), 'f', 2));
    const QStringList panels = PanelTexts(main->VXStatusBar1);
    for (const char* label : {"CC = ", "Příj. = ", "Nákl. = ", "Zisk = ", "Kap. = "})
        EXPECT_TRUE(HasPanel(panels, label)) << label << " in " << panels.join('|').toStdString();

    // Basis 2: the percentage goes, the amount is typed and kept.
    EXPECT_FALSE(f->VXDoubleEdit[4]->isEnabled());
    Choose(f->VXSelection2, 2);
    EXPECT_FALSE(f->VXDoubleEdit[30]->isVisibleTo(f));
    EXPECT_TRUE(f->VXDoubleEdit[4]->isEnabled());
    Set(f->VXDoubleEdit[4], 3333);
    EXPECT_DOUBLE_EQ(in.GetDouble("Udrzba H"), 3333);
    EXPECT_TRUE(in.GetString("Udrzba source").IsEmpty());
    // Going back to the percentage overwrites the typed 3,333. The 1 % entered at the start
    // outlived being hidden, and the amount is again its share of Podil stavby, rounded to two
    // decimals.
    Choose(f->VXSelection2, 1);
    EXPECT_TRUE(f->VXDoubleEdit[30]->isVisibleTo(f));
    EXPECT_DOUBLE_EQ(in.GetDouble("Udrzba H"), RoundTo2(0.01 * in.GetDouble("Podil stavby")));

    // Brings the first page to its top, since the edits above may have scrolled it, so that the
    // picture shows the rent rows.
    f->VXPageControl1->setCurrentIndex(0);
    f->VXScrollBox1->verticalScrollBar()->setValue(0);
    EXPECT_TRUE(Grab(objektWindow->FormWidget(), "vynostrh_rents"));
}

// Follows the rate through its two modes, summed from a risk-free rate and premiums or typed by
// the valuer, and then checks which rows each variant's frame shows.
TEST_F(VynosTrhFrames, RiskBuildUpAndTheRowsOfEachVariant) {
    OpenAppraisal(3);
    TVXObject* object = AddIncome(1);
    TVXDataObject& in = object->GetMethod(0)->Input;
    auto* f = OpenFrame<TFVynosTrhFrame>(object);
    ASSERT_NE(f, nullptr);
    // A new object's rate of 8 % is shown as it is, not rebuilt from premiums nobody gave yet.
    EXPECT_DOUBLE_EQ(in.GetDouble("Urok"), 8);
    EXPECT_EQ(f->VXDoubleEdit[23]->text(), QLocale().toString(8.0, 'f', 2));
    // The first variant has neither growth nor inflation; the loop at the end checks the same rows
    // for the other three.
    EXPECT_FALSE(f->GrowthRow->isVisibleTo(f));
    EXPECT_FALSE(f->InflationRow->isVisibleTo(f));
    EXPECT_FALSE(f->VXPanel5->isVisibleTo(f));
    EXPECT_FALSE(f->VXPanel6->isVisibleTo(f));
    EXPECT_TRUE(f->VXPanel4->isVisibleTo(f));
    EXPECT_DOUBLE_EQ(f->VXDoubleEdit[30]->MinValue, 1);

    // Premiums 0.2, 0.5, 0.8, 1.5 and 0 on a risk-free 2.5: 3 in all, the rate 5.5.
    Choose(f->VXSelection4, 1);
    EXPECT_EQ(f->VXLabel54->text(), U("(doporučená hodnota 0,10 - 0,25)"));
    EXPECT_EQ(in.GetString("Tržní rizika txt"_vx.c_str()), "nízké (doporučená hodnota 0,10 - 0,25)"_vx);
    Choose(f->VXSelection7, 4);
    EXPECT_EQ(f->VXLabel74->text(), U("(doporučená hodnota 1,00 - 2,00)"));
    Set(f->VXDoubleEdit[27], 2.5);
    Set(f->VXDoubleEdit[24], 0.2);
    Set(f->VXDoubleEdit[25], 0.5);
    Set(f->VXDoubleEdit[26], 0.8);
    Set(f->VXDoubleEdit[29], 1.5);
    // The last premium is given as an explicit 0. The sum is checked only now, because each edit
    // before it recomputed the rate from premiums that were still incomplete.
    Set(f->VXDoubleEdit[32], 0);
    EXPECT_DOUBLE_EQ(in.GetDouble("Celková přirážka"_vx.c_str()), 3);
    EXPECT_DOUBLE_EQ(in.GetDouble("Urok"), 5.5);
    EXPECT_EQ(f->VXDoubleEdit[31]->text(), QLocale().toString(3.0, 'f', 2));
    EXPECT_EQ(f->VXDoubleEdit[23]->text(), QLocale().toString(5.5, 'f', 2));
    EXPECT_FALSE(f->VXDoubleEdit[23]->isEnabled());
    // The factor is one plus the rate: 1 + 5.5 / 100 = 1.055.
    EXPECT_DOUBLE_EQ(object->GetMethod(0)->Result.GetDouble("Urocitel"), 1.055);
    f->VXScrollBox1->verticalScrollBar()->setValue(f->VXPanel4->y());
    EXPECT_TRUE(Grab(objektWindow->FormWidget(), "vynostrh_buildup"));

    // A typed rate hides the whole build-up and is kept when the frame opens again.
    f->VXCheckBox1->click();
    EXPECT_TRUE(in.GetBool("Stanovit míru"_vx.c_str()));
    EXPECT_TRUE(f->VXDoubleEdit[23]->isEnabled());
    EXPECT_FALSE(f->RiskBuildUp->isVisibleTo(f));
    EXPECT_FALSE(f->VXLabel54->isVisibleTo(f));
    Set(f->VXDoubleEdit[23], 7.25);
    EXPECT_DOUBLE_EQ(in.GetDouble("Urok"), 7.25);
    // The premiums still in the record would sum to 5.5, so finding 7.25 after reopening shows
    // that the flag wins over them.
    f = OpenFrame<TFVynosTrhFrame>(object);
    ASSERT_NE(f, nullptr);
    EXPECT_DOUBLE_EQ(in.GetDouble("Urok"), 7.25);
    EXPECT_FALSE(f->RiskBuildUp->isVisibleTo(f));
    f->VXCheckBox1->click();
    EXPECT_FALSE(in.GetBool("Stanovit míru"_vx.c_str()));
    EXPECT_TRUE(f->RiskBuildUp->isVisibleTo(f));
    EXPECT_FALSE(f->VXDoubleEdit[23]->isEnabled());
    // The premiums were kept while hidden, and this one goes from 0.2 to 0.3: 2.5 + 0.3 + 0.5 +
    // 0.8 + 1.5 = 5.6.
    Set(f->VXDoubleEdit[24], 0.3);
    EXPECT_DOUBLE_EQ(in.GetDouble("Urok"), 5.6);

    // The growing yield shows its growth; the third and fourth variants inflation too.
    const struct {
        int variant;
        bool growth, inflation;
    } cases[] = {{2, true, false}, {3, true, true}, {4, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        // The same object changes its variant, but the open window still shows the old frame; the
        // window has to be opened again to get the rows of the new one.
        object->GetMethod(0)->SetVariant(IncomeVariant(c.variant));
        f = OpenFrame<TFVynosTrhFrame>(object);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GrowthRow->isVisibleTo(f), c.growth);
        EXPECT_EQ(f->InflationRow->isVisibleTo(f), c.inflation);
        EXPECT_EQ(objektWindow->FrameParam, c.variant == 2 ? 36 : 37);
    }
}

// Three buildings feed one income object: their costs are summed when the frame opens, the first
// button turns their units into rent rows, and the second prices those rows again after the
// analysis has changed.
TEST_F(VynosTrhFrames, TakeOverTheFloorsAndRepriceFromTheAnalysis) {
    OpenAppraisal(3);
    AddBuilding("Dům", 2000000,
                {{"1.NP", {{"Byt 1", 0, 60}, {"Kancelář", 1, 40}}}, {"2.NP", {{"Byt 2", 0, 55}}}});
    // Has a cost but no units. It adds to the sum and yields no rows, yet it keeps its number,
    // which is why the garages below come out as "Stavba 3".
    AddBuilding("Kůlna", 500000, {}, false);
    AddBuilding("Garáže", 300000, {{"1.PP", {{"Sklad", 2, 30}}}});
    TVXObject* object = AddIncome(1);
    TVXDataObject& in = object->GetMethod(0)->Input;
    auto* f = OpenFrame<TFVynosTrhFrame>(object);
    ASSERT_NE(f, nullptr);
    // Only the buildings with exactly one method in the sections of buildings count.
    EXPECT_DOUBLE_EQ(in.GetDouble("Reprodukci cena"), 2000000 + 500000 + 300000);

    f->VXButton1->click();
    TVXList* rows = in.GetList("Vynosy");
    // Stops the test here if rows are missing, as the loop below reads four of them by index.
    ASSERT_EQ(ListCount(rows), 4);
    const struct {
        const char* name;
        uint32_t kind;
        double area, rent, yearly, monthly;
    } expected[] = {{"Stavba 1, 1.NP, Byt 1", 0, 60, 1500, 90000, 7500},
                    {"Stavba 1, 1.NP, Kancelář", 1, 40, 2400, 96000, 8000},
                    {"Stavba 1, 2.NP, Byt 2", 0, 55, 1500, 82500, 6875},
                    {"Stavba 3, 1.PP, Sklad", 2, 30, NG, NG, NG}};
    // The yearly rent is area times usual rent and the monthly one its twelfth: 60 × 1,500 =
    // 90,000 and 7,500. Storage has no usual rent yet, so its row is taken over with its area and
    // without prices.
    for (uint16_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        TVXDataObject* r = ListRecord(rows, i);
        EXPECT_EQ(r->GetString("Nazev"), Utf8ToVX(expected[i].name));
        EXPECT_EQ(r->GetDword("Typ"), expected[i].kind);
        EXPECT_DOUBLE_EQ(r->GetDouble("Vymera"), expected[i].area);
        for (auto [item, value] :
             {std::pair{"JCena", expected[i].rent}, std::pair{"Hodnota", expected[i].yearly},
              std::pair{"Najem", expected[i].monthly}})
            if (std::isnan(value))
                EXPECT_TRUE(std::isnan(r->GetDouble(item))) << item;
            else
                EXPECT_DOUBLE_EQ(r->GetDouble(item), value) << item;
    }
    EXPECT_EQ(f->VXSheet1->GetLineCnt(), 5) << "the four rows and the line that adds one";

    // The analysis changes: every row is priced again, a row without its rent keeps its values.
    review->ReviewData.SetDouble("Analyza.Obvykle najemne obytne", 1800);
    review->ReviewData.SetDouble("Analyza.Obvykle najemne sklady", 600);
    // The office keeps its usual rent of 2,400 but loses its area, so there is nothing to multiply
    // and its 96,000 must survive. The others follow the new rents: 60 × 1,800 = 108,000, 55 ×
    // 1,800 = 99,000 and 30 × 600 = 18,000.
    ListRecord(rows, 1)->SetDouble("Vymera", NG);
    f->VXButton2->click();
    EXPECT_DOUBLE_EQ(ListRecord(rows, 0)->GetDouble("Hodnota"), 108000);
    EXPECT_DOUBLE_EQ(ListRecord(rows, 0)->GetDouble("Najem"), 9000);
    EXPECT_DOUBLE_EQ(ListRecord(rows, 1)->GetDouble("Hodnota"), 96000);
    EXPECT_DOUBLE_EQ(ListRecord(rows, 2)->GetDouble("Hodnota"), 99000);
    EXPECT_DOUBLE_EQ(ListRecord(rows, 3)->GetDouble("Hodnota"), 18000);
    EXPECT_DOUBLE_EQ(ListRecord(rows, 3)->GetDouble("JCena"), 600);

    // Outside a report window there is no appraisal: nothing is taken over, no cost summed.
    auto* loose = new TFVynosTrhFrame(nullptr, nullptr);
    loose->DataObject = &in;
    loose->ExtraDataObject = &object->Data;
    EXPECT_DOUBLE_EQ(loose->SumReprodukciCena(), 0);
    loose->VXButton1Click();
    EXPECT_EQ(ListCount(rows), 4);
    delete loose;
}

// Two flats of one type are valued in the overview that belongs to the appraisal. Rents are pushed
// from the type to its units, from a monthly rent to a yearly one, and the unit values are summed
// into the totals.
TEST_F(VynosTrhFrames, ApartmentBuildingPricedUnitByUnit) {
    OpenAppraisal(6);
    TVXDataObject* overview = review->ReviewData.GetDataObject("Přehled jednotek"_vx.c_str());
    ASSERT_NE(overview, nullptr);
    TVXDataObject* type = Append(overview->GetList("Typy bytu"), overview->GetListClass("Typy bytu"));
    type->SetString("Nazev", "2+1"_vx);
    // The flats below point to their type by this number, in "Typ prostoru".
    type->SetWord("Id", 1);
    type->SetDouble("OC", 1300);
    type->SetDouble("Naklady P", 1);
    type->SetDouble("ON", 30);
    // Here the percentage is the share that is let, so 90 multiplies the rent by 0.9; in the
    // rent-row frame 20 takes a fifth off.
    type->SetDouble("Procento pronajmuti", 90);
    type->SetDouble("Urok", 6);
    auto flat = [&](const char* number, double area, bool present) {
        TVXDataObject* u = Append(overview->GetList("Byty"), overview->GetListClass("Byty"));
        u->SetString("Cislo", Utf8ToVX(number));
        u->SetString("Objekt", "Dům"_vx);
        u->SetWord("Typ prostoru", 1);
        u->SetDouble("Upravena plocha", area);
        u->SetDouble("RC", 1200000);
        u->SetBool("Present", present);
        return u;
    };
    // One flat is marked as present and one is not, to show that only the first is valued and
    // counted.
    TVXDataObject* a = flat("1", 50, true);
    TVXDataObject* b = flat("2", 50, false);
    TVXObject* object = AddIncome(4);
    TVXDataObject& in = object->GetMethod(0)->Input;
    TVXDataObject* size = Append(in.GetList("Koef byty velikost"), in.GetListClass("Koef byty velikost"));
    // The band from 0 to 60 covers both flats of 50 m2, so each gets the coefficient 1.1.
    size->SetInt32("Od", 0);
    size->SetInt32("Do", 60);
    size->SetDouble("Hodnota", 1.1);

    auto* f = OpenFrame<TFVynosTrhFrame2>(object);
    ASSERT_NE(f, nullptr);
    // Compares pointers: the input refers to the appraisal's own overview, not to a copy, so what
    // the frame writes shows directly in a and b.
    EXPECT_EQ(in.GetDataObject("Přehled jednotek"_vx.c_str()), overview);
    EXPECT_EQ(f->Param(), 37);
    // Two flats give exactly two lines, with no extra line for adding one.
    EXPECT_EQ(f->BytySheet->GetLineCnt(), 2);
    EXPECT_EQ(f->VXPageControl1->count(), 3);

    // "Přepočíst tabulku": the type's usual rent goes into its units, the flat is valued.
    f->VXButton3->click();
    // Rent 1,300 × 1.1 × 50 = 71,500. Costs are 1 % of 1,200,000 plus 30 × 50, together 13,500.
    // Nine tenths of the rent, 64,350, less the costs leave 50,850, and at 6 % that is worth
    // 50,850 / 0.06 = 847,500.
    EXPECT_DOUBLE_EQ(a->GetDouble("ON"), 1300);
    EXPECT_DOUBLE_EQ(a->GetDouble("KV"), 1.1);
    EXPECT_DOUBLE_EQ(a->GetDouble("Najem"), 71500);
    EXPECT_DOUBLE_EQ(a->GetDouble("Naklady"), 13500);
    EXPECT_DOUBLE_EQ(a->GetDouble("Zisk"), 50850);
    EXPECT_DOUBLE_EQ(a->GetDouble("CV"), 847500);
    EXPECT_TRUE(std::isnan(b->GetDouble("CV")));
    EXPECT_DOUBLE_EQ(in.GetDouble("CVB"), 847500);
    EXPECT_EQ(f->VXDoubleEdit1->text(), QLocale().toString(847500.0, 'f', 0));
    // Painted before the cells are read, so their texts reflect the values just computed. Column 5
    // shows the type's name although the unit stores its number.
    f->BytySheet->Paint();
    EXPECT_EQ(f->BytySheet->GetLine(0)->Cells[2]->Text, U("1"));
    EXPECT_EQ(f->BytySheet->GetLine(0)->Cells[5]->Text, U("2+1"));
    EXPECT_EQ(f->BytySheet->GetLine(0)->Cells[13]->Text, QLocale().toString(847500.0, 'f', 0));
    EXPECT_TRUE(f->BytySheet->GetLine(1)->Cells[13]->Text.isEmpty()) << "a unit not valued shows no value";

    // A monthly rent for the whole flat gives its yearly rent per m2.
    b->SetBool("Present", true);
    b->SetDouble("MN", 5000);
    // Column 6 tells the handler that the monthly rent was typed: 5,000 × 12 / 50 = 1,200 per m2
    // and year.
    f->BytySheet->OnDataChanged(f->BytySheet, 1, 6, QString());
    EXPECT_DOUBLE_EQ(b->GetDouble("ON"), 1200);
    EXPECT_DOUBLE_EQ(in.GetDouble("CVB"), 847500 + b->GetDouble("CV"));
    // A new usual rent of the type reaches its units.
    type->SetDouble("OC", 1000);
    // The push overwrites whatever the units held, including the 1,200 that the second flat had
    // derived from its monthly rent.
    f->VXSheet2->OnDataChanged(f->VXSheet2, 0, 1, QString());
    EXPECT_DOUBLE_EQ(a->GetDouble("ON"), 1000);
    EXPECT_DOUBLE_EQ(b->GetDouble("ON"), 1000);

    // "Ocenit vše" marks every unit; the values wait for the next recomputation.
    b->SetBool("Present", false);
    f->Button1->click();
    EXPECT_TRUE(b->GetBool("Present"));

    // Units and types cannot be added here; the coefficient sheets take rows.
    for (TVXSheet* s : {f->BytySheet, f->VXSheet2, f->NebytySheet, f->TypyNebytuSheet, f->GarazeSheet,
                        f->TypyGaraziSheet}) {
        // Starts as true, so a false afterwards can come only from the sheet's handler.
        bool can = true;
        s->OnCanInsertLine(s, 0, can);
        EXPECT_FALSE(can) << s->objectName().toStdString();
        EXPECT_FALSE(s->ShowExtraLine());
    }
    EXPECT_TRUE(f->BytyVelikostSheet->ShowExtraLine());
    // The type column offers the group's types.
    SelItem* table = nullptr;
    // The handler allocates the table and the caller frees it with delete[]. An entry's value is
    // the type's number and its caption the name; SEL_END closes the list.
    f->BytySheet->OnSelectionSetParams(nullptr, 0, 5, QString(), &table);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0].value, 1);
    EXPECT_EQ(TVXString(table[0].caption), "2+1"_vx);
    EXPECT_EQ(table[1].value, SEL_END);
    delete[] table;
    EXPECT_TRUE(Grab(objektWindow->FormWidget(), "vynostrh2_byty"));

    // Without an overview the sheets stay empty and the totals 0.
    in.SetDataObject("Přehled jednotek"_vx.c_str(), nullptr);
    review->ReviewData.SetWord("Typ nemovitosti", 106);
    auto* empty = new TFVynosTrhFrame2(objektWindow.data(), nullptr);
    empty->DataObject = &in;
    // Each handler is called directly with no overview behind it and has to return without
    // touching a unit or a type.
    empty->BytySheet->GetData();
    EXPECT_EQ(empty->BytySheet->GetLineCnt(), 0);
    empty->VXButton3Click();
    empty->VXButton4Click();
    empty->VXButton5Click();
    empty->Button1Click();
    empty->BytySheetDataChanged(0, 6);
    empty->VXSheet2DataChanged(0, 1);
    SelItem* none = nullptr;
    empty->GarazeSheetSelectionSetParams(&none);
    // Even with no types a table is returned, holding just the end mark, so a caller can walk and
    // free it without a special case.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none[0].value, SEL_END);
    delete[] none;
    // The flats had left a value in CVB, so the 0 shows that the totals are written again and not
    // merely left alone.
    for (const char* total : {"CVB", "CVN", "CVG"})
        EXPECT_DOUBLE_EQ(in.GetDouble(total), 0) << total;
    delete empty;
}
