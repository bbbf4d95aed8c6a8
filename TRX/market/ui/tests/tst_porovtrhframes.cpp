// The market comparison frames in the object window of a chamber appraisal: the factor rules, the
// comparable window's price chains, the message boxes, the areas taken from the appraisal, the
// typed unit price across saving and reopening, and the apartment building priced unit by unit.

#include "ReportTestKit.h"

#include "Grab.h"
#include "MarketComparisonRecords.h"
#include "MarketFrames.h"
#include "Method.h"
#include "Object.h"
#include "Objekt.h"
#include "PictureFiles.h"
#include "PorovTrh.h"
#include "PorovTrhFrame.h"
#include "PorovTrhFrame2.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXSelection.h"
#include "VXSheet.h"
#include "VXStream.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <cmath>

// The tolerance is absolute and the same for a coefficient near 1 and an amount in the millions. A
// double near 3,000,000 is spaced far below 1e-6, so rounding in the arithmetic passes while a
// difference of one hundredth fails.
#define ExpectNear(actual, expected) EXPECT_NEAR((actual), (expected), 1e-6)

namespace {

// A building whose single method carries the areas the frame sums, and a land object.
TVXDataClass* AddBuzClass() {
    // The table goes to the class without a count, so the row with the null name has to stay last.
    // Table and class are static because the caller gets a pointer that is used long after the
    // call, and repeated calls must give the same class.
    static DataItem rows[] = {
        {"PP obytna", dtDouble, 0, 0, 0, 1, nullptr},
        {"PP nebytova", dtDouble, 0, 0, 0, 1, nullptr},
        {"Prepoctena plocha", dtDouble, 0, 0, 0, 1, nullptr},
        {"Zastavena plocha", dtDouble, 0, 0, 0, 1, nullptr},
        {"Obestaveny prostor", dtDouble, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_TST_ADDBUZ", 0, rows);
    return &dc;
}

TVXDataClass* BuildingInput() {
    static DataItem rows[] = {
        {"AdditionalBUZ", dtDataObject, AddBuzClass(), 0, 0, 1, nullptr},
        {"Plocha celkem", dtDouble, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    // The callback creates the nested AdditionalBUZ object. Dotted names such as "AdditionalBUZ.PP
    // obytna" go through it, both in the fixture and in ComputeBuilding.
    static TVXDataClass dc("DC_TST_POROV_BUDOVA", 0, rows, 0,
                           [](TVXDataObject* r) { r->CreateDataObject("AdditionalBUZ"); });
    return &dc;
}

TVXDataClass* BuildingResult() {
    static DataItem rows[] = {
        {"BUZ_ZP", dtDouble, 0, 0, 0, 0, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_TST_POROV_BUDOVA_V", 0, rows);
    return &dc;
}

// Stands in for a real building calculation. The result's BUZ_ZP is deliberately one more than the
// input area, so 99 becomes 100 and a test can tell which of the two the frame has read. The
// result may be null, and then just the fixed price is returned.
double ComputeBuilding(TVXMethod* method, CalcInfo*, TVXDataClassObject* result) {
    if (result) result->SetDouble("BUZ_ZP", method->Input.GetDouble("AdditionalBUZ.Zastavena plocha") + 1.0);
    return 1000.0;
}

bool CheckBuilding(TVXMethod*, TVXConsistList&) {
    return false;
}

// The kind is made once, on the first call, and never deleted. The building, the land and the
// object of two methods all share it, which is why its input has both the nested areas and "Plocha
// celkem".
TVXMVariant* BuildingKind() {
    static TVXMVariant* kind =
        new TVXMVariant("TstPorovBudova", 931, 0, "Budova", "", "", 0, BuildingInput(), BuildingResult(),
                        CheckBuilding, nullptr, ComputeBuilding, 0, nullptr);
    return kind;
}

} // namespace

// Each test opens a chamber appraisal with OpenChamber, then works on the frame inside the object
// window and reads the outcome from the records. Tests often write to a record directly and then
// call the frame's handler themselves, because a direct write does not go through the widget that
// would normally report the change.
class PorovTrhFrames : public ReportWindowTest {
protected:
    void SetUp() override {
        InstallMarketFrames();
        ReportWindowTest::SetUp();
        RegisterPorovTrhClasses();
    }

    // The chamber appraisal of that property type: a building with its areas, a land object, an
    // object of two methods and the comparison object, whose window is opened.
    TFObjekt* OpenChamber(uint16_t type, const std::function<void(TVXObject*)>& prepare = {}) {
        TVXMReview* chamber = TVXRegReviewHierarchy::FindReview(2816);
        EXPECT_NE(chamber, nullptr);
        Open(chamber, [type](TVXReview& r) { r.ReviewData.SetWord("Typ nemovitosti", type); });
        EXPECT_NE(window, nullptr);
        TVXMSection* buildings = review->Methodology->FindSection("SG_OBJEKTY");
        auto* building = new TVXObject();
        building->Review = review.get();
        building->SetSection(buildings);
        building->SetMethodDesc(buildings->MethodDescs[0], BuildingKind());
        building->Section = buildings;
        TVXMethod* bm = building->GetMethod(0);
        bm->SetVariant(BuildingKind());
        // The areas differ from one another so that a wrong source shows in the sum: 60 + 20 gives
        // 80, the converted area is 55.5, and the built-up area is 99 here but 100 in the
        // calculated result.
        bm->Input.SetDouble("AdditionalBUZ.PP obytna", 60.0);
        bm->Input.SetDouble("AdditionalBUZ.PP nebytova", 20.0);
        bm->Input.SetDouble("AdditionalBUZ.Prepoctena plocha", 55.5);
        bm->Input.SetDouble("AdditionalBUZ.Zastavena plocha", 99.0);
        bm->Input.SetDouble("AdditionalBUZ.Obestaveny prostor", 500.0);
        review->GetObjects()->Insert(building);

        TVXMSection* lands = review->Methodology->FindSection("SG_POZEMKY");
        auto* land = new TVXObject();
        land->Review = review.get();
        land->SetSection(lands);
        land->SetMethodDesc(lands->MethodDescs[0], BuildingKind());
        land->Section = lands;
        land->GetMethod(0)->SetVariant(BuildingKind());
        // The land has its area in "Plocha celkem" and leaves the nested building areas unset, so
        // it can contribute to "Vymera" without changing the expected floor area.
        land->GetMethod(0)->Input.SetDouble("Plocha celkem", 800.0);
        review->GetObjects()->Insert(land);

        // Two methods: it adds nothing.
        auto* twice = new TVXObject();
        twice->Review = review.get();
        twice->SetSection(buildings);
        // SetSection has already given the object one method; a copy of it makes the second.
        twice->Methods()->Insert(new TVXMethod(*twice->GetMethod(0)));
        for (uint32_t i = 0; i < twice->MethodCount(); ++i) {
            twice->GetMethod(i)->SetVariant(BuildingKind());
            // A living area of 1000 in each method makes a mistake obvious: if this object were
            // counted, the expected floor area of 80 would be far exceeded.
            twice->GetMethod(i)->Input.SetDouble("AdditionalBUZ.PP obytna", 1000.0);
        }
        EXPECT_GE(twice->MethodCount(), 2u);
        review->GetObjects()->Insert(twice);

        TVXMSection* comparison = review->Methodology->FindSection("SG_POROVNANI");
        object = new TVXObject();
        object->Review = review.get();
        object->SetSection(comparison);
        object->Data.SetString("Name", "Porovnání"_vx);
        review->GetObjects()->Insert(object);
        // Method() and In() take index 0, so the comparison object has to have exactly one method.
        EXPECT_EQ(object->MethodCount(), 1u);
        // Preparation runs after the object has its method and its place in the review, and before
        // the window opens. A test can thus fill both the input and the review data, and the frame
        // starts from them.
        if (prepare) prepare(object);
        objekt = OpenObjektWindow(object, window, TVXDataSeqLine());
        QApplication::processEvents();
        return objekt;
    }
    TVXMethod* Method() { return object->GetMethod(0); }
    TVXDataObject& In() { return Method()->Input; }
    // The cast gives null when the window shows the other kind of frame, so asserting on the
    // result also checks which frame the property type has chosen. The frame is looked up on each
    // call because closing and reopening the window replaces it.
    TFPorovTrhFrame* Frame() { return dynamic_cast<TFPorovTrhFrame*>(objekt->VariantFrame()); }
    TFPorovTrhFrame2* Frame2() { return dynamic_cast<TFPorovTrhFrame2*>(objekt->VariantFrame()); }
    static TVXDataObject* Row(TVXDataObject& owner, const char* list, uint16_t i) {
        return dynamic_cast<TVXDataObject*>(owner.GetList(list)->GetItem(i));
    }
    // The new row takes its class from what the owner declares for that list, so the same helper
    // serves factors, comparables and units. The row is already in the list when it is returned
    // for filling in, and no sheet is told about it.
    static TVXDataObject* Add(TVXDataObject& owner, const char* list) {
        auto* row = new TVXDataClassObject(owner.GetListClass(list));
        owner.GetList(list)->Insert(row);
        return row;
    }
    // Identifier and name are joined, as in "F4=N5", so one comparison catches wrong numbering,
    // wrong names and wrong order together.
    static QStringList Ids(TVXDataObject& owner) {
        QStringList ids;
        for (uint16_t i = 0; i < owner.GetList("Koeficienty")->Count(); ++i)
            ids << VXToQString(Row(owner, "Koeficienty", i)->GetString("Id")) + "=" +
                       VXToQString(Row(owner, "Koeficienty", i)->GetString("Nazev"));
        return ids;
    }
    // The edit's text committed as when the valuer leaves it.
    static void TypeNumber(TVXDoubleEdit* edit, const char* text) {
        edit->setText(QString::fromUtf8(text));
        EXPECT_TRUE(edit->SetData(nullptr, soNormalSet));
        QApplication::processEvents();
    }
    // Returns whether the edit accepted the text instead of checking it, because one test needs
    // the refusal.
    static bool TypeText(TVXStringEdit* edit, const char* text) {
        edit->setText(QString::fromUtf8(text));
        const bool stored = edit->SetData(nullptr, soNormalSet);
        QApplication::processEvents();
        return stored;
    }
    // Qt does not delete objects scheduled with deleteLater in a bare processEvents call, so those
    // events are sent explicitly. The first pass lets pending closes schedule their deletions, and
    // the last one handles whatever the deletions have posted.
    static void Settle() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    // A window inside the MDI area is first brought to a fixed size, so pictures are comparable
    // between runs. The only check on the picture is that it is not a single colour, which catches
    // an unpainted window but not a wrong layout.
    void Look(QWidget* w, const char* name) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->resize(1000, 690);
        QApplication::processEvents();
        const QImage image = w->grab().toImage();
        image.save(testutils::GrabPath(QString::fromLatin1(name) + ".png"));
        EXPECT_TRUE(testutils::NotOneColour(image)) << name;
    }
    // Gives null for no window and also for several, so a non-null result proves that exactly one
    // comparable window is open.
    TFPorovTrhItem* OnlyItemWindow() {
        const std::vector<TFPorovTrhItem*> open = Frame()->ItemWindows();
        return open.size() == 1 ? open[0] : nullptr;
    }

    TVXObject* object = nullptr;
    // Set by OpenChamber. A test that closes the window and goes on has to store the newly opened
    // one here, because Frame() and Frame2() read through this pointer.
    TFObjekt* objekt = nullptr;
};

TEST_F(PorovTrhFrames, FactorsOfANewInputTheirLimitsAndRenumbering) {
    ASSERT_NE(OpenChamber(0), nullptr);
    TFPorovTrhFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Ids(In()), QStringList({"F1=Lokalita", "F2=Typ stavby", "F3=Stáří", "F4=Garáž",
                                      "F5=Velikost pozemku", "F6=Vybavení", "F7=Zdroj nabídky"}));
    // The button adds a comparable and opens its window. The new comparable starts with the same
    // factors as the frame, which the next check compares by identifier and name.
    frame->VXButton7->click();
    QApplication::processEvents();
    TVXDataObject* comparable = Row(In(), "Seznam", 0);
    ASSERT_NE(comparable, nullptr);
    EXPECT_EQ(Ids(*comparable), Ids(In()));
    ASSERT_NE(OnlyItemWindow(), nullptr);
    EXPECT_EQ(OnlyItemWindow()->windowTitle(), QString::fromUtf8("Zadání porovnatelné nemovitosti"));

    // Up to twelve factors, in the frame and in every comparable.
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(frame->VXSheet1->InsertLine(frame->VXSheet1->GetLineCnt() - 1), nullptr);
    EXPECT_EQ(frame->FactorCount(), 12u);
    // Seven factors and five inserted ones make twelve; the thirteenth insertion returns null and
    // leaves every list at twelve.
    EXPECT_EQ(frame->VXSheet1->InsertLine(frame->VXSheet1->GetLineCnt() - 1), nullptr);
    EXPECT_EQ(In().GetList("Koeficienty")->Count(), 12u);
    EXPECT_EQ(comparable->GetList("Koeficienty")->Count(), 12u);
    EXPECT_EQ(VXToQString(Row(*comparable, "Koeficienty", 11)->GetString("Id")), "F12");

    // The first two stay, with the message under "Upozornění".
    shown.clear();
    // Lines count from zero, so this is the second factor, F2, the last one that is protected.
    frame->VXSheet1->DeleteLine(1);
    EXPECT_EQ(shown, std::vector<std::string>({"Upozornění: Základní dva koeficienty nelze odstranit."}));
    EXPECT_EQ(In().GetList("Koeficienty")->Count(), 12u);

    // A name typed in the frame reaches every comparable.
    Row(In(), "Koeficienty", 7)->SetString("Nazev", "Parkování"_vx);
    frame->VXSheet1DataChanged(7);
    EXPECT_EQ(Row(*comparable, "Koeficienty", 7)->GetString("Nazev"), "Parkování"_vx);
    EXPECT_EQ(OnlyItemWindow()->VXSheet1->GetLineCnt(), 12);
    Look(objekt, "porovtrhframe");
}

TEST_F(PorovTrhFrames, DeletingAFactorRenumbersEverywhereAndSparesShortLists) {
    ASSERT_NE(OpenChamber(0,
                          [](TVXObject* o) {
                              TVXDataObject& in = o->GetMethod(0)->Input;
                              TVXDataObject* full = Add(in, "Seznam");
                              TVXDataObject* shorter = Add(in, "Seznam");
                              // The input and the first comparable get F1 to F6, the second
                              // comparable only F1 to F3. Names carry the original number, so
                              // after a deletion one can see which factor has moved where.
                              for (int k = 1; k <= 6; ++k) {
                                  TVXString id, name;
                                  id.PrintF("F%d", k);
                                  name.PrintF("N%d", k);
                                  for (TVXDataObject* owner : {&in, full}) {
                                      TVXDataObject* f = Add(*owner, "Koeficienty");
                                      f->SetString("Id", id);
                                      f->SetString("Nazev", name);
                                  }
                                  if (k <= 3) {
                                      TVXDataObject* f = Add(*shorter, "Koeficienty");
                                      f->SetString("Id", id);
                                      f->SetString("Nazev", name);
                                  }
                              }
                          }),
              nullptr);
    TFPorovTrhFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->FactorCount(), 6u);
    // Index 3 removes F4=N4. N5 and N6 move up and become F4 and F5, while the list of three has
    // no such index and must stay as it was.
    frame->VXSheet1->DeleteLine(3);
    const QStringList after({"F1=N1", "F2=N2", "F3=N3", "F4=N5", "F5=N6"});
    EXPECT_EQ(Ids(In()), after);
    EXPECT_EQ(Ids(*Row(In(), "Seznam", 0)), after);
    EXPECT_EQ(Ids(*Row(In(), "Seznam", 1)), QStringList({"F1=N1", "F2=N2", "F3=N3"}));
    EXPECT_EQ(frame->FactorCount(), 5u);
}

TEST_F(PorovTrhFrames, ComparableWindowChainsPricesAndTheValueFollows) {
    ASSERT_NE(OpenChamber(0), nullptr);
    TFPorovTrhFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    frame->VXCheckBox2->SetData(nullptr, soNormalSet);
    // While the box is ticked the area edits are disabled and the appraisal's 80 m2 would be used,
    // so it is unticked before 90 is typed.
    frame->VXCheckBox2->SetChecked(false);
    frame->VXCheckBox2->ChangeData(false);
    EXPECT_TRUE(frame->VXDoubleEdit1->isEnabled());
    TypeNumber(frame->VXDoubleEdit1, "90");
    ExpectNear(In().GetDouble("Plocha"), 90.0);

    // The first comparable: 100 m2 for 3,500,000, no factors changed.
    frame->VXButton7->click();
    QApplication::processEvents();
    TFPorovTrhItem* item = OnlyItemWindow();
    ASSERT_NE(item, nullptr);
    TypeNumber(item->VXDoubleEdit1, "100");
    TypeNumber(item->VXDoubleEdit4, "3500000");
    // 3,500,000 / 100 gives 35,000 per m2. The unchanged factors multiply to 1, so the adjusted
    // price UCena equals JCena.
    ExpectNear(item->Record()->GetDouble("JCena"), 35000.0);
    ExpectNear(item->Record()->GetDouble("UCena"), 35000.0);
    EXPECT_EQ(item->VXDoubleEdit5->text(), item->VXDoubleEdit5->FormatValue(35000.0));
    item->VXButton1->click();
    // The closed window has to be really gone before the second comparable is added, otherwise
    // OnlyItemWindow would find two windows and give null.
    Settle();
    EXPECT_EQ(frame->ItemWindows().size(), 0u);

    // The second: 80 m2 for 2,640,000 with factors 1.05 and 0.95 (KC 1.00 in the window).
    frame->VXButton7->click();
    QApplication::processEvents();
    item = OnlyItemWindow();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->VXSheet1->GetLine(1)->Cells[1]->Text, QString::fromUtf8("Typ stavby"));
    Look(item, "porovtrhitem");
    // The price is typed before the area to check that a zero area gives a unit price of 0 rather
    // than a division by zero. Once the area is known, 2,640,000 / 80 gives 33,000.
    TypeNumber(item->VXDoubleEdit4, "2640000");
    ExpectNear(item->Record()->GetDouble("JCena"), 0.0); // no area yet
    TypeNumber(item->VXDoubleEdit1, "80");
    ExpectNear(item->Record()->GetDouble("JCena"), 33000.0);
    TVXDataObject* second = item->Record();
    Row(*second, "Koeficienty", 0)->SetDouble("Hodnota", 1.05);
    Row(*second, "Koeficienty", 1)->SetDouble("Hodnota", 0.95);
    // The product 1.05 x 0.95 is 0.9975. The comparable's window rounds it to 1.00, so the
    // adjusted price stays at 33,000.
    item->VXSheet1DataChanged();
    ExpectNear(second->GetDouble("KC"), 1.0);
    ExpectNear(second->GetDouble("UCena"), 33000.0);
    // The table of comparables keeps KC unrounded.
    frame->VXSheet2DataChanged(1);
    ExpectNear(second->GetDouble("KC"), 0.9975);
    ExpectNear(second->GetDouble("UCena"), 32917.5);
    // Factors giving 1.05.
    Row(*second, "Koeficienty", 1)->SetDouble("Hodnota", 1.0);
    item->VXSheet1DataChanged();
    // 33,000 x 1.05 = 34,650; here rounding to two places changes nothing.
    ExpectNear(second->GetDouble("UCena"), 34650.0);
    item->VXButton1->click();
    Settle();
    // The mean of 35,000 and 34,650 is 34,825, and times 90 m2 it gives 3,134,250. The frame shows
    // this amount in full, while the review data receive it rounded to 3,134,000.
    ExpectNear(In().GetDouble("Porovnavaci hodnota"), 3134250.0);
    ExpectNear(review->ReviewData.GetDouble("Porovnavaci SS"), 3134000.0);
    EXPECT_EQ(frame->VXDoubleEdit9->text(), frame->VXDoubleEdit9->FormatValue(3134250.0));

    // "Odstranit" asks first; No keeps the comparable, Yes closes its window and deletes it.
    frame->VXSheet2ButtonClick(1, 5);
    ASSERT_NE(OnlyItemWindow(), nullptr);
    // The guarded pointer turns null when the window is destroyed, so it can be checked after the
    // deletion where a plain pointer could not.
    QPointer<TFPorovTrhItem> open(OnlyItemWindow());
    shown.clear();
    // SetMessageBoxHook returns the hook it replaces. The fixture's own hook is kept in answer and
    // put back at the end of the test.
    auto answer = SetMessageBoxHook([this](const TVXString& text, const TVXString& title, uint32_t) {
        shown.push_back(VXToUtf8(title) + ": " + VXToUtf8(text));
        return IDNO;
    });
    frame->VXSheet2ButtonClick(1, 6);
    EXPECT_EQ(shown, std::vector<std::string>({"Potvrzení: Chcete smazat vybranou nemovitost?"}));
    EXPECT_EQ(In().GetList("Seznam")->Count(), 2u);
    SetMessageBoxHook([](const TVXString&, const TVXString&, uint32_t) { return IDYES; });
    frame->VXSheet2ButtonClick(1, 6);
    QApplication::processEvents();
    EXPECT_EQ(In().GetList("Seznam")->Count(), 1u);
    EXPECT_TRUE(open.isNull());
    // Only the first comparable remains, so the value is 35,000 x 90 = 3,150,000 without any
    // further step in the test.
    ExpectNear(In().GetDouble("Porovnavaci hodnota"), 3150000.0);
    SetMessageBoxHook(answer);
}

TEST_F(PorovTrhFrames, AreasComeFromTheAppraisalWhileTheBoxIsTicked) {
    ASSERT_NE(OpenChamber(0), nullptr);
    TFPorovTrhFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->VXCheckBox2->GetChecked());
    for (TVXDoubleEdit* e :
         {frame->VXDoubleEdit1, frame->VXDoubleEdit2, frame->VXDoubleEdit3, frame->VXDoubleEdit4})
        EXPECT_FALSE(e->isEnabled());
    // The building's floor areas, its result's built-up area, its volume; the land's area.
    ExpectNear(In().GetDouble("Plocha"), 80.0);
    // 100 comes from the calculated result; the input says 99.
    ExpectNear(In().GetDouble("Zastavena plocha"), 100.0);
    ExpectNear(In().GetDouble("OP"), 500.0);
    ExpectNear(In().GetDouble("Vymera"), 800.0);
    EXPECT_EQ(frame->VXDoubleEdit1->text(), frame->VXDoubleEdit1->FormatValue(80.0));
    frame->VXCheckBox2->click();
    QApplication::processEvents();
    EXPECT_FALSE(In().GetBool("Plochy automaticky"));
    EXPECT_TRUE(frame->VXDoubleEdit1->isEnabled());
    // Unticking only unlocks the edits: the area last taken from the appraisal stays as a starting
    // point.
    ExpectNear(In().GetDouble("Plocha"), 80.0);
}

TEST_F(PorovTrhFrames, UnitsTakeTheConvertedAreaAndCheckTheLayout) {
    ASSERT_NE(OpenChamber(3), nullptr);
    TFPorovTrhFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->PropertyGroup(), 0xFF000001u);
    // For this property type the area is the converted one, 55.5, not the sum 60 + 20 that type 0
    // uses.
    ExpectNear(In().GetDouble("Plocha"), 55.5);
    // isVisibleTo asks whether the panel would show if the frame were shown, so the answer does
    // not depend on the windows above the frame.
    EXPECT_FALSE(frame->VXPanel9->isVisibleTo(frame));
    EXPECT_TRUE(frame->VXPanel1->isVisibleTo(frame));
    EXPECT_FALSE(frame->VolumeRow->isVisibleTo(frame));

    EXPECT_TRUE(TypeText(frame->VXStringEdit4, "3+kk"));
    EXPECT_EQ(In().GetString("Dispozice"), "3+kk"_vx);
    shown.clear();
    // This layout has 13 characters against the limit of 10. The commit is refused with one
    // message, and the record keeps the earlier "3+kk".
    EXPECT_FALSE(TypeText(frame->VXStringEdit4, "4+1 s terasou"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Položka dispozice může mýt maximálně 10 znaků. Očekává se zápis dispozice ve "
                            "zkráceném tvaru, např. 3+kk."),
              std::string::npos);
    EXPECT_EQ(In().GetString("Dispozice"), "3+kk"_vx);
    Look(objekt, "porovtrhframe_units");
}

TEST_F(PorovTrhFrames, SimplifiedFlatShowsOnlyTheJustificationAndTheTypedValue) {
    ASSERT_NE(OpenChamber(1031), nullptr);
    TFPorovTrhFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    // The panel's name is added to each failure, because the loop would otherwise not tell which
    // of them was visible.
    for (QFrame* p : {frame->VXPanel1, frame->VXPanel2, frame->VXPanel3, frame->VXPanel5, frame->VXPanel6,
                      frame->VXPanel7, frame->VXPanel9, frame->VXPanel12, frame->VXPanel13})
        EXPECT_FALSE(p->isVisibleTo(frame)) << p->objectName().toStdString();
    EXPECT_TRUE(frame->VXPanel10->isVisibleTo(frame));
    EXPECT_TRUE(frame->VXPanel11->isVisibleTo(frame));
    EXPECT_TRUE(frame->VXDoubleEdit5->isEnabled());
    // With no comparables entered, the typed amount itself has to reach the review data.
    TypeNumber(frame->VXDoubleEdit5, "2750000");
    ExpectNear(review->ReviewData.GetDouble("Porovnavaci SS"), 2750000.0);
}

TEST_F(PorovTrhFrames, InWordsOnlyTheTypedValueStaysTheValue) {
    ASSERT_NE(OpenChamber(100), nullptr);
    TFPorovTrhFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->VXDoubleEdit5->isEnabled());
    // The selection takes its value through a pointer to a 32-bit number, although the record
    // stores it as a byte. Value 2 unlocks both the amount and the text.
    uint32_t words = 2;
    frame->VXSelection1->SetData(&words, soNormalSet);
    QApplication::processEvents();
    EXPECT_EQ(In().GetByte("Typ srovnani"), 2);
    EXPECT_TRUE(frame->VXDoubleEdit5->isEnabled());
    EXPECT_TRUE(frame->VXRichText2->isEnabled());
    TypeNumber(frame->VXDoubleEdit5, "2750000");
    ExpectNear(In().GetDouble("Porovnavaci hodnota"), 2750000.0);
    ExpectNear(review->ReviewData.GetDouble("Porovnavaci SS"), 2750000.0);
}

TEST_F(PorovTrhFrames, TypedUnitPriceSurvivesSavingAndReopening) {
    ASSERT_NE(OpenChamber(0,
                          [](TVXObject* o) {
                              TVXDataObject& in = o->GetMethod(0)->Input;
                              // Without this the frame would replace the area of 90 with the
                              // appraisal's 80 on opening, and the expected amounts would not
                              // hold.
                              in.SetBool("Plochy automaticky", false);
                              in.SetDouble("Plocha", 90.0);
                              TVXDataObject* c = Add(in, "Seznam");
                              c->SetDouble("Plocha", 100.0);
                              c->SetDouble("Cena", 3500000.0);
                          }),
              nullptr);
    TFPorovTrhFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->VXDoubleEdit6->isEnabled());
    frame->VXCheckBox1->click();
    QApplication::processEvents();
    EXPECT_TRUE(frame->VXDoubleEdit6->isEnabled());
    TypeNumber(frame->VXDoubleEdit6, "30000");
    // The comparable alone would give 35,000 x 90 = 3,150,000. The typed unit price takes
    // precedence: 30,000 x 90 = 2,700,000.
    ExpectNear(In().GetDouble("Porovnavaci hodnota"), 2700000.0);

    // Saved and read back as the appraisal's file does.
    TMemoryStream stream;
    In().Write(&stream);
    // The window is closed and its deletion carried out before the input is overwritten, so that
    // no open frame is working on the record while it changes.
    objekt->CloseNow();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TVXDataClassObject back(DC_POROVNAVACI_TRH());
    // Writing has left the stream at its end, so it is rewound before reading.
    stream.SetPosition(0);
    back.Read(&stream);
    EXPECT_TRUE(back.GetBool("IsJCenaManual"));
    // The values read back are assigned into the object's existing input, so the new window opens
    // on the same object with restored data.
    In().Assign(&back);
    objekt = OpenObjektWindow(object, window, TVXDataSeqLine());
    QApplication::processEvents();
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->VXCheckBox1->GetChecked());
    EXPECT_TRUE(Frame()->VXDoubleEdit6->isEnabled());
    // The calculation must not bring back the comparable's 35,000. An unchanged 2,700,000 shows
    // that the manual flag is respected after reopening and not merely stored.
    ExpectNear(Method()->Calculate(nullptr), 2700000.0);
    ExpectNear(In().GetDouble("JCena"), 30000.0);
}

TEST_F(PorovTrhFrames, ClosingTheObjectWindowClosesTheComparableWindowsFirst) {
    ASSERT_NE(OpenChamber(0), nullptr);
    Frame()->VXButton7->click();
    QApplication::processEvents();
    QPointer<TFPorovTrhItem> item(OnlyItemWindow());
    ASSERT_FALSE(item.isNull());
    item->VXStringEdit1->setText(QStringLiteral("Byt Praha"));
    // The name is committed while both windows are open. It must still be in the comparable's
    // record after they close, since the record belongs to the input and not to the window.
    ASSERT_TRUE(item->VXStringEdit1->SetData(nullptr, soNormalSet));
    objekt->CloseNow();
    Settle();
    EXPECT_TRUE(item.isNull());
    EXPECT_EQ(Row(In(), "Seznam", 0)->GetString("Nazev"), "Byt Praha"_vx);
}

TEST_F(PorovTrhFrames, PhotoEditGoesThroughTheSafeCopyOfThePhotoEditor) {
    ASSERT_NE(OpenChamber(0), nullptr);
    Frame()->VXButton7->click();
    QApplication::processEvents();
    TFPorovTrhItem* item = OnlyItemWindow();
    ASSERT_NE(item, nullptr);
    TVXDataObject* edited = nullptr;
    QObject* sender = nullptr;
    // The hook takes the place of the photo editor and only notes its arguments. It refers to
    // local variables, so it is removed right after the call.
    EditPictureFileHook() = [&](TVXDataObject* data, QObject* s) {
        edited = data;
        sender = s;
    };
    item->VXImage1ImageEdit();
    EditPictureFileHook() = nullptr;
    EXPECT_EQ(edited, item->Record());
    EXPECT_EQ(sender, static_cast<QObject*>(ImageWidget(item->VXImage1)));
    int32_t dpi = 0;
    item->VXImage1GetPictureMatrix(dpi);
    EXPECT_EQ(dpi, GetOptions(OPT_PROGRAM)->GetWord("DPI"));
}

TEST_F(PorovTrhFrames, ApartmentBuildingPricesEveryUnit) {
    ASSERT_NE(OpenChamber(106,
                          [](TVXObject* o) {
                              TVXDataObject& in = o->GetMethod(0)->Input;
                              // The size band 0 to 60 with 1.02 covers the flat of 55 m2 but not
                              // the one of 70 m2, so a single band tests both a match and a miss.
                              TVXDataObject* size = Add(in, "Koef byty velikost");
                              size->SetInt32("Od", 0);
                              size->SetInt32("Do", 60);
                              size->SetDouble("Hodnota", 1.02);
                              in.SetDouble("JCP", 0.0);
                              TVXDataObject* orientation = Add(in, "Koef byty orientace");
                              orientation->SetWord("Id", 3);
                              orientation->SetString("Nazev", "jih"_vx);
                              orientation->SetDouble("Hodnota", 1.1);
                              TVXDataObject* top = Add(in, "Koef byty orientace");
                              top->SetWord("Id", 65533);
                              top->SetDouble("Hodnota", 1.0);
                              TVXDataObject& data = o->Review->ReviewData;
                              TVXDataObject* overview = data.GetDataObject("Přehled jednotek"_vx.c_str());
                              TVXDataObject* flat = Add(*overview, "Byty");
                              flat->SetDouble("Upravena plocha", 55.0);
                              flat->SetDouble("Koef vybaveni", 1.0);
                              flat->SetDouble("Koef typu", 1.0);
                              // No orientation row has this value, so the flat must get the
                              // neutral coefficient 1.0.
                              flat->SetWord("Orientace", 65534);
                              flat->SetDouble("Plocha zahrada", 0.0);
                              TVXDataObject* south = Add(*overview, "Byty");
                              south->SetDouble("Upravena plocha", 70.0);
                              south->SetDouble("Koef vybaveni", 1.0);
                              south->SetDouble("Koef typu", 1.0);
                              south->SetWord("Orientace", 3);
                              south->SetDouble("Plocha zahrada", 0.0);
                              TVXDataObject* type = Add(*overview, "Typy garazi");
                              type->SetWord("Id", 1);
                              type->SetString("Nazev", "Garáž"_vx);
                              type->SetDouble("UJC", 200000.0);
                              TVXDataObject* garage = Add(*overview, "Garaze");
                              garage->SetWord("Typ prostoru", 1);
                              garage->SetDouble("Koef vybaveni", 0.95);
                          }),
              nullptr);
    TFPorovTrhFrame2* frame = Frame2();
    ASSERT_NE(frame, nullptr);
    TVXDataObject* overview = In().GetDataObject("Přehled jednotek"_vx.c_str());
    // Both names lead to the same object, not to equal copies, so prices calculated in the frame
    // are at once in the appraisal's review data.
    ASSERT_EQ(overview, review->ReviewData.GetDataObject("Přehled jednotek"_vx.c_str()));

    struct Flat {
        double area, price, k1;
    };
    for (const Flat& f : {Flat{50, 2000000, 1.1}, Flat{70, 2520000, 1.0}}) {
        TVXDataObject* c = Add(In(), "Srovnavaci byty");
        c->SetDouble("Plocha", f.area);
        c->SetDouble("Cena", f.price);
        c->SetDouble("K1", f.k1);
        // The row was added to the list directly, so the sheet has to pick it up before its
        // handler is called with that row's index.
        frame->BytySrovnaniSheet->Refresh();
        frame->BytySrovnaniSheetDataChanged(
            static_cast<int32_t>(In().GetList("Srovnavaci byty")->Count() - 1), 3);
    }
    // 2,000,000 / 50 x 1.1 = 44,000 and 2,520,000 / 70 x 1.0 = 36,000; their mean of 40,000 is the
    // base price for the flats.
    ExpectNear(Row(In(), "Srovnavaci byty", 0)->GetDouble("UJC"), 44000.0);
    ExpectNear(Row(In(), "Srovnavaci byty", 1)->GetDouble("UJC"), 36000.0);
    ExpectNear(In().GetDouble("SJC byty"), 40000.0);
    EXPECT_EQ(frame->VXDoubleEdit1->text(), frame->VXDoubleEdit1->FormatValue(40000.0));

    TVXDataObject* flat = Row(*overview, "Byty", 0);
    ExpectNear(flat->GetDouble("Koef velikost"), 1.02);
    ExpectNear(flat->GetDouble("Koef podlazi"), 1.0);
    ExpectNear(flat->GetDouble("Koef orientace"), 1.0);
    // The coefficients multiply to 1.02, so the unit price is 40,000 x 1.02 = 40,800, and for 55
    // m2 the flat costs 2,244,000.
    ExpectNear(flat->GetDouble("KC"), 1.02);
    ExpectNear(flat->GetDouble("UJC"), 40800.0);
    ExpectNear(flat->GetDouble("UC"), 2244000.0);
    // 70 m2 is outside 0-60; south gives 1.1.
    TVXDataObject* south = Row(*overview, "Byty", 1);
    ExpectNear(south->GetDouble("Koef velikost"), 1.0);
    ExpectNear(south->GetDouble("KC"), 1.1);
    // 40,000 x 1.1 x 70 = 3,080,000.
    ExpectNear(south->GetDouble("UC"), 3080000.0);
    TVXDataObject* garage = Row(*overview, "Garaze", 0);
    // A garage is priced by the piece: its type's 200,000 times the equipment coefficient 0.95,
    // with no area involved.
    ExpectNear(garage->GetDouble("UJC"), 190000.0);
    ExpectNear(garage->GetDouble("UC"), 190000.0);

    // Units cannot be added.
    for (TVXSheet* s : {frame->BytySheet, frame->GarazeSheet, frame->TypyGaraziSheet}) {
        const int32_t lines = s->GetLineCnt();
        EXPECT_EQ(s->InsertLine(0), nullptr);
        EXPECT_EQ(s->GetLineCnt(), lines);
    }
    EXPECT_EQ(overview->GetList("Byty")->Count(), 2u);

    // A new orientation skips the reserved codes; deleting one clears the flats that used it.
    ASSERT_NE(frame->BytyOrientaceSheet->InsertLine(2), nullptr);
    // The rows above have 3 and 65533. Counting on from the highest would give 65534, the value
    // the first flat already holds without a row, so the new row gets 0.
    EXPECT_EQ(Row(In(), "Koef byty orientace", 2)->GetWord("Id"), 0);
    // The new row is neutral until its coefficient is typed: a flat given it keeps its price.
    ExpectNear(Row(In(), "Koef byty orientace", 2)->GetDouble("Hodnota"), 1.0);
    flat->SetWord("Orientace", 0);
    frame->RecalcFlats();
    ExpectNear(flat->GetDouble("Koef orientace"), 1.0);
    ExpectNear(flat->GetDouble("UC"), 2244000.0);
    // The first flat is moved off the new row again, so the deletion below can show that a flat
    // with another orientation is left alone.
    flat->SetWord("Orientace", 65534);
    frame->BytyOrientaceSheet->DeleteLine(0);
    EXPECT_EQ(south->GetWord("Orientace"), 65535);
    EXPECT_EQ(flat->GetWord("Orientace"), 65534);
    frame->RecalcFlats();
    ExpectNear(south->GetDouble("Koef orientace"), 1.0);

    // The type sheet's button on its extra line does nothing; on a type it prices again.
    frame->TypyGaraziSheetButtonClick(1, 2);
    Row(*overview, "Typy garazi", 0)->SetDouble("UJC", 100000.0);
    // The new type price was written directly, so the garage follows only when the button is
    // pressed: 100,000 x 0.95 = 95,000.
    frame->TypyGaraziSheetButtonClick(0, 2);
    ExpectNear(garage->GetDouble("UC"), 95000.0);
    Look(objekt, "porovtrhframe2");
    frame->VXPageControl1->setCurrentIndex(2);
    Look(objekt, "porovtrhframe2_garaze");

    // Without an overview nothing reads through it.
    In().SetDataObject("Přehled jednotek"_vx.c_str(), nullptr);
    frame->BytySheet->Refresh();
    frame->RecalcFlats();
    frame->RecalcSpaces();
    frame->RecalcGarages();
    frame->TypyNebytuSheetButtonClick(0, 2);
    SelItem* table = nullptr;
    frame->GarazeSheetSelectionSetParams(4, &table);
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(frame->BytySheet->GetLineCnt(), 0);
}
