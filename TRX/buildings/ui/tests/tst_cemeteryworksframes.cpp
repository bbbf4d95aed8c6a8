// The frames of cemetery structures, outdoor works, multi-part buildings and the other structures
// of a building, made through their kinds in an object window of their own appraisal: the grid's
// unit prices and units, the outdoor works' sums and edits, and rows added and opened.

#include "AdjustmentFrames.h"
#include "Budova.h"
#include "BuildingRecords.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "ControlVyhlaska.h"
#include "DecreeMethodologies.h"
#include "FrameGrab.h"
#include "HrbitovFrame.h"
#include "KPFrame.h"
#include "MarketMethodologies.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "MultistavbaFrame.h"
#include "Object.h"
#include "Objekt.h"
#include "Objekt4Multi.h"
#include "ObjektWindow.h"
#include "OstatniStavbyFrame.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "StructureFrames.h"
#include "Structures.h"
#include "TestUtils.h"
#include "TextEditorFrame.h"
#include "UpravaFrame.h"
#include "VXAppStatus.h"
#include "VXCheckBox.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXExpression.h"
#include "VXFocusWalk.h"
#include "VXGrid.h"
#include "VXList.h"
#include "VXListView.h"
#include "VXMemo.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXSelection.h"
#include "VXUpDown.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A building whose bank figures are what its input says.
TVXDataClass* BuildingInput() {
    // The rows are static because the class made from them below is static too and must not
    // outlive them. The row of nulls ends the table.
    static DataItem rows[] = {
        {"RCS", dtDouble, 0, 0, 0, 1, nullptr},
        {"RCB", dtDouble, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_TST_SF_STAVBA", 0, rows);
    // Every call hands out the same class object, so all users of this input share one
    // description.
    return &dc;
}

// Holds the two figures that ComputeBuilding copies out of the input. They carry the BUZ_ prefix
// here, while the input calls them RCS and RCB.
TVXDataClass* BuildingResult() {
    static DataItem rows[] = {
        {"BUZ_RCS", dtDouble, 0, 0, 0, 0, nullptr},
        {"BUZ_RCB", dtDouble, 0, 0, 0, 0, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_TST_SF_STAVBA_V", 0, rows);
    return &dc;
}

// The result object may be null, in which case only the return value counts. That value is RCS in
// either case, so a test sets a building's price directly through its input.
double ComputeBuilding(TVXMethod* m, CalcInfo*, TVXDataClassObject* result) {
    if (result) {
        result->SetDouble("BUZ_RCS", m->Input.GetDouble("RCS"));
        result->SetDouble("BUZ_RCB", m->Input.GetDouble("RCB"));
    }
    return m->Input.GetDouble("RCS");
}

// The object window of the valuation lists, as the frames see it.
class TObjektStandIn : public TVXChildForm,
                       public IObjektWindow,
                       public IVyhlaskaWindow,
                       public IReportWindow {
public:
    // The window names itself as the frame host before Loaded runs. The layout has no margins, so
    // a frame added later fills the whole window.
    TObjektStandIn(TVXReview* review, TVXObject* object, VyhlaskaCode decree)
        : review_(review), object_(object), decree_(decree) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        FrameHost = this;
        resize(900, 640);
        Loaded();
    }
    TVXObject* Object() const override { return object_; }
    TVXMethod* Method() const override {
        // Null both without an object and for an object that has no method yet.
        return object_ && object_->MethodCount() ? object_->GetMethod(0) : nullptr;
    }
    std::optional<VyhlaskaCode> CurrentMethodVyhlaska() const override { return decree_; }
    VyhlaskaCode ReviewVyhlaska() const override { return decree_; }
    TVXReview* GetReview() const override { return review_; }

    // As the object window makes the frame of its method's variant.
    template <typename F> F* Open() {
        // The records must be set before CreateFrame, since the frame is built on the method's
        // input and the object's data. Method() is used unchecked here, so the object needs a
        // method with a variant.
        SetFrameData(this, &Method()->Input, &object_->Data);
        TVXFrame* frame = Method()->Variant->CreateFrame(Method(), this);
        if (frame) layout()->addWidget(frame);
        show();
        // Null when the variant made no frame or one of another type, which is why the tests check
        // the pointer before using it.
        return dynamic_cast<F*>(frame);
    }

private:
    TVXReview* review_;
    TVXObject* object_;
    VyhlaskaCode decree_;
};

// A plain window of the decree, hosting a frame on a record of its own.
class TPlainHost : public TVXChildForm, public IVyhlaskaWindow {
public:
    // Offers the decree and nothing else: a frame in this window can reach neither an object nor
    // an appraisal through it.
    explicit TPlainHost(VyhlaskaCode decree) : decree_(decree) { resize(700, 300); }
    std::optional<VyhlaskaCode> CurrentMethodVyhlaska() const override { return decree_; }
    VyhlaskaCode ReviewVyhlaska() const override { return decree_; }

private:
    VyhlaskaCode decree_;
};

class StructureFrames : public ::testing::Test {
protected:
    // Runs once for the whole suite, as the kinds and the catalogue are global. The single test
    // kind of building is made here too and shared by all tests.
    static void SetUpTestSuite() {
        testutils::UseCzechLocale();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterDecreeValuationKinds();
        RegisterStructureKinds();
        BuildMethodologyCatalogue();
        InstallStructureFrames();
        // The catalogue registry owns the kind.
        building = new TVXMVariant("TstSFStavba", 950, 0, "Stavba", "", "", 0, BuildingInput(),
                                   BuildingResult(), nullptr, nullptr, ComputeBuilding, 0, nullptr);
    }

    void SetUp() override {
        InitVXControls();
        Globals->SetDefaults();
        status_ = std::make_unique<TVXAppStatus>();
        // Message boxes raised during a test are answered with No, so that closing a window does
        // not wait for a user.
        quiet_ = std::make_unique<testutils::MessageBoxRecorder>(IDNO);
        // Every test gets an appraisal of its own, so sums over its objects see only what that
        // test added.
        review_ = std::make_unique<TVXReview>(GetDecreeMethodology(13));
        review_->ReviewData.SetByte("Druh casti", 0);
    }

    void TearDown() override {
        // The loop runs over a copy of the list, because a window may take itself off the original
        // while it is deleted. These child windows go first, before the windows they were opened
        // from.
        for (TVXChildWindow& c : std::vector<TVXChildWindow>(status_->ChildWindows))
            delete dynamic_cast<QWidget*>(c.Window);
        window_.reset();
        plain_.reset();
        // Widgets waiting for a deferred delete must be gone before the appraisal is freed, as
        // they work on its records.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        review_.reset();
        quiet_.reset();
        status_.reset();
        Globals->SetDefaults();
    }

    // An object of the kind in the bundle, in the section of the grid key, valued under the decree.
    TVXObject* AddObject(const char* kind, VyhlaskaCode decree, const char* gridKey = "SG_OBJEKTY",
                         const char* bundle = "Objects") {
        // The object is linked to the appraisal and its section, given one method with a
        // descriptor for the decree and a variant for the kind, and only then put in the bundle. A
        // null grid key leaves it without a section. The kind must be "TstSFStavba" or a name the
        // catalogue knows, because the result of KnownVariantFacts is dereferenced without a
        // check.
        auto* object = new TVXObject();
        object->Review = review_.get();
        object->Section = gridKey ? review_->Methodology->FindSection(gridKey) : nullptr;
        if (gridKey && !object->Section) {
            // The decree methodologies have no section of other structures; the registry owns it.
            static TVXMSection* other = new TVXMSection("TstSFOstatni", "SG_OSTATNI", "O", nullptr);
            object->Section = other;
        }
        auto* m = new TVXMethod(object);
        m->MethodDesc = new TVXMethodDesc(decree, "TstSFDesc", "T", nullptr);
        m->SetVariant(std::string(kind) == "TstSFStavba" ? building
                                                         : CatalogueVariant(*KnownVariantFacts(kind)));
        object->Methods()->Insert(m);
        review_->GetObjects(bundle)->Insert(object);
        return object;
    }

    // A building with known figures: rcs is also what its method computes, rcb is the bank figure.
    // The two differ in the tests, so a sum shows which one was taken. The decree is always
    // VYHLASKA_3_2008, whatever decree the frame under test uses.
    TVXObject* AddBuilding(double rcs, double rcb, const char* gridKey = "SG_OBJEKTY", uint32_t part = 0,
                           const char* bundle = "Objects") {
        TVXObject* o = AddObject("TstSFStavba", VYHLASKA_3_2008, gridKey, bundle);
        o->Data.SetDword("Part index", part);
        o->GetMethod(0)->Input.SetDouble("RCS", rcs);
        o->GetMethod(0)->Input.SetDouble("RCB", rcb);
        return o;
    }

    // The new window is built before the assignment destroys the previous one. Frame pointers from
    // an earlier call are therefore dangling after the next, which matters in the loops over
    // decrees.
    template <typename F> F* Open(TVXObject* object, VyhlaskaCode decree) {
        window_ = std::make_unique<TObjektStandIn>(review_.get(), object, decree);
        return window_->Open<F>();
    }

    // Set once in SetUpTestSuite and only read afterwards. AddObject picks it by the name
    // "TstSFStavba" instead of asking the catalogue.
    static TVXMVariant* building;
    std::unique_ptr<TVXAppStatus> status_;
    std::unique_ptr<testutils::MessageBoxRecorder> quiet_;
    std::unique_ptr<TVXReview> review_;
    std::unique_ptr<TObjektStandIn> window_;
    std::unique_ptr<TPlainHost> plain_;
};

TVXMVariant* StructureFrames::building = nullptr;

// ---------------------------------------------------------------------------------------------
// Cemetery structures

TVXDataObject* AddConstruction(TVXDataObject& in, uint8_t kind, uint8_t material, const char* quantity) {
    // The unit price is taken from the table for the kind and material given, so a row starts
    // consistent, and a later difference comes from the choice made in the grid.
    auto* item = new TVXDataClassObject(in.GetListClass("H konstrukce"));
    item->SetByte("Typ", kind);
    item->SetByte("Material", material);
    item->SetExpression("Mnozstvi", TVXExpression(quantity));
    item->SetDouble("Jed cena", HrbitovUnitPrice(kind, material));
    in.GetList("H konstrukce")->Insert(item);
    return item;
}

// Chooses the value in the cell's editor as a click in its list does.
void Choose(TVXGrid* grid, int32_t col, int32_t row, uint32_t value) {
    // A failed ASSERT leaves only this helper, and the calling test goes on with its own checks.
    // The selection comes first because the grid's current editor belongs to the selected cell.
    ASSERT_TRUE(grid->NewSelection(col, row));
    auto* editor = dynamic_cast<TVXSelection*>(grid->CurrentEditor());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->SetData(&value, soNormalSet));
    SendVXMessage(grid, WM_GRID_COMMAND, 7, 0);
}

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Five rows each get one choice, made in the kind column 1 or the material column 3. A new kind
// must replace a material it does not allow and bring its own price and unit, while a new material
// changes only the price.
TEST_F(StructureFrames, CemeteryGridCorrectsTheMaterialAndTakesTheTablesUnitPrice) {
    TVXObject* object = AddObject("Hrbitov", VYHLASKA_3_2008);
    TVXDataObject& in = object->GetMethod(0)->Input;
    struct Case {
        const char* name;
        uint8_t kind, material;
        int32_t col;
        uint32_t value;
        uint8_t material2;
        double price;
        const char* materialText;
        const char* unit;
        const char* quantity;
    };
    // In the first row kind 0 with material 4 becomes kind 4: the material falls back to 0 and the
    // price becomes 955. The fourth row changes its kind as well but keeps material 1. The last
    // one leaves the kind alone and moves the material from 0 to 1, for a price of 6180.
    const Case cases[] = {
        {"urns in artificial stone", 0, 4, 1, 4, 0, 955, "mramory, travertiny", "Kč/ks", "2;= % ks"},
        {"tombs", 2, 1, 1, 7, 0, 1800, "všechny typy", "Kč/m3", "2;= % m3"},
        {"columns", 0, 2, 1, 6, 0, 140, "umělý kámen", "Kč/ks", "2;= % ks"},
        {"a frame keeps its granite", 1, 1, 1, 0, 1, 1320, "žuly", "Kč/m", "2;= % m"},
        {"a large slab in granite", 3, 0, 3, 1, 1, 6180, "žuly", "Kč/m2", "2;= % m2"},
    };
    for (const Case& c : cases)
        AddConstruction(in, c.kind, c.material, "2");
    auto* f = Open<TFHrbitovFrame>(object, VYHLASKA_3_2008);
    ASSERT_NE(f, nullptr);
    TVXGrid* g = f->VXGrid1;
    // Five constructions and the line for a new one.
    ASSERT_EQ(g->RowCount(), 6);
    Grab(window_.get(), "hrbitov_frame");
    for (int32_t r = 0; r < 5; ++r) {
        const Case& c = cases[r];
        SCOPED_TRACE(c.name);
        Choose(g, c.col, r, c.value);
        TVXDataObject* item = dynamic_cast<TVXDataObject*>(in.GetList("H konstrukce")->GetItem(r));
        EXPECT_EQ(item->GetByte("Material"), c.material2);
        EXPECT_DOUBLE_EQ(item->GetDouble("Jed cena"), c.price);
        // The expected text comes from the edit's own formatting, so the check does not repeat the
        // number format.
        EXPECT_EQ(g->Cell(9, r), f->VXDoubleEdit1->FormatValue(c.price));
        if (c.col == 1) {
            EXPECT_EQ(g->Cell(3, r), U(c.materialText));
            EXPECT_EQ(g->Cell(10, r), U(c.unit));
            EXPECT_EQ(g->Cell(7, r), U(c.quantity));
        }
    }
    // The material list of an urn has no artificial stone; the new row's counts as a frame's.
    ASSERT_TRUE(g->NewSelection(3, 0));
    auto* material = dynamic_cast<TVXSelection*>(g->CurrentEditor());
    ASSERT_NE(material, nullptr);
    // The table is picked when the parameters are updated, so the editor is asked to do so before
    // its table is read.
    material->UpdateParams();
    EXPECT_EQ(material->ChoiceTable(), HrbitovMaterialNoUmelyItems());
    ASSERT_TRUE(g->NewSelection(3, 5));
    material = dynamic_cast<TVXSelection*>(g->CurrentEditor());
    material->UpdateParams();
    EXPECT_EQ(material->ChoiceTable(), HrbitovMaterialItems());
    // The quantity editor of a tomb row shows cubic metres.
    ASSERT_TRUE(g->NewSelection(7, 1));
    const QString* label = nullptr;
    f->VXGrid1GetExprLabelText(g, 7, 1, label);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(*label, U("= % m3"));
    // label still points to the tomb's text at this call, so the null expected next shows that the
    // handler clears it for the new row.
    f->VXGrid1GetExprLabelText(g, 7, 5, label);
    EXPECT_EQ(label, nullptr);
    // The new row's cells, and caption cells that are never entered.
    const QStringList extra = {U("konstrukce:"), "", U("materiál:"), "",
                               U("popis:"),      "", U("množství:"), U(";= ??? m"),
                               U("j. cena:"),    "", U("Kč/m")};
    for (int32_t c = 0; c < 11; ++c)
        EXPECT_EQ(g->Cell(c, 5), extra[c]) << c;
    // The even columns hold captions and units, and the odd ones hold values, apart from the price
    // unit's neighbours in between: selecting an even column must fail.
    for (int32_t c : {0, 2, 4, 6, 8, 10})
        EXPECT_FALSE(g->NewSelection(c, 0)) << c;
    ASSERT_TRUE(g->NewSelection(1, 0));
    // Moving right from column 1 skips the caption in column 2 and stops at 3.
    g->GoRight(1, 0);
    EXPECT_EQ(g->Col(), 3);
    // The assembly switch refills the grid from the records.
    dynamic_cast<TVXDataObject*>(in.GetList("H konstrukce")->GetItem(0))->SetString("Nazev", "Urna"_vx);
    // The name was written straight into the record, which the grid does not see by itself. Its
    // appearance in column 5 proves the refill.
    f->VXCheckBox1->SetChecked(true);
    EXPECT_TRUE(in.GetBool("Pripocist montaz"));
    EXPECT_EQ(g->Cell(5, 0), U("Urna"));
    // The description is the object's own, in context 13.
    TVXRichText* text = f->FTextEditorFrame1->VXRichText1;
    EXPECT_EQ(text->DataObjectType, dotExtra);
    EXPECT_EQ(GetExtraDataObject(text->Owner()), &object->Data);
    uint16_t context = 0;
    // The handler is called directly, and context starts at 0 so that 13 can only come from it.
    text->OnGetContext(text, context);
    EXPECT_EQ(context, 13);
}

TEST_F(StructureFrames, CemeterySubFramesFollowTheDecree) {
    struct Case {
        VyhlaskaCode decree;
        int32_t pamatka, kp, limit, radon, wear;
        bool kiShown;
    };
    // The last case adds the 0x80 bit to the decree: the wear frame then goes to mode 3, where the
    // other three decrees give mode 1.
    const Case cases[] = {
        {VYHLASKA_178_1994, 2, 0, 0, 0, 1, true},
        {VYHLASKA_338_2001, 0, 2, -1, 1, 1, true},
        {VYHLASKA_640_2004, 0, 2, 3, 1, 1, true},
        {static_cast<VyhlaskaCode>(VYHLASKA_3_2008 | 0x80), 0, 0, 0, 1, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decree);
        // Objects of earlier cases stay in the appraisal, but each frame is opened on the object
        // of its own case.
        TVXObject* object = AddObject("Hrbitov", c.decree);
        auto* f = Open<TFHrbitovFrame>(object, c.decree);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->FKPamatkaFrame1->Mode(), c.pamatka);
        EXPECT_EQ(f->FNedostavbaFrame1->Mode(), 1);
        EXPECT_EQ(f->FKPFrame1->Mode(), c.kp);
        EXPECT_EQ(f->FKPFrame1->LimitClass(), c.limit);
        EXPECT_EQ(f->FRadonFrame1->Mode(), c.radon);
        EXPECT_EQ(f->FOpotrebeniFrame1->Mode(), c.wear);
    }
}

// ---------------------------------------------------------------------------------------------
// Outdoor works

TEST_F(StructureFrames, OutdoorWorksSumTheBuildingsButNeverThemselves) {
    // The base is the sum of the first figures of the first three buildings: 1200000 + 800000 +
    // 50000 = 2050000. The fourth, in the section SG_POZEMKY, does not count. Five per cent of the
    // base gives the 102500 expected below.
    AddBuilding(1200000, 1500000);
    AddBuilding(800000, 900000);
    AddBuilding(50000, 60000, "SG_OSTATNI");
    AddBuilding(70000, 80000, "SG_POZEMKY");
    TVXObject* works = AddObject("Uprava", VYHLASKA_3_2008);
    TVXDataObject& in = works->GetMethod(0)->Input;
    // What an earlier sum left: counted again it would raise the base.
    in.SetDouble("Cena", 100000);
    auto* f = Open<TFUpravaFrame>(works, VYHLASKA_3_2008);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->VXPageControl1->currentWidget(), f->TabOceneni);
    EXPECT_FALSE(f->VXPageControl1->isTabVisible(f->VXPageControl1->indexOf(f->TabZatrideni)));
    EXPECT_TRUE(f->VXDoubleEdit6->isEnabled());
    EXPECT_FALSE(f->VXDoubleEdit5->isEnabled());

    // Ticking keeps the stored price and value; clearing sums the buildings.
    in.SetDouble("Jed cena", 5);
    f->VXCheckBox1->SetChecked(true);
    EXPECT_TRUE(f->VXDoubleEdit6->isEnabled());
    EXPECT_DOUBLE_EQ(in.GetDouble("Jed cena"), 5);
    EXPECT_DOUBLE_EQ(in.GetDouble("Cena"), 100000);
    // The first round leaves 102500 as the price of the works themselves. If the second sum
    // counted it, the base would rise from 2050000 to 2152500.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        f->VXCheckBox1->SetChecked(false);
        EXPECT_FALSE(f->VXDoubleEdit6->isEnabled());
        EXPECT_DOUBLE_EQ(in.GetDouble("Jed cena"), 2050000);
        for (const char* item : {"NCena", "ZCena", "Cena"})
            EXPECT_DOUBLE_EQ(in.GetDouble(item), 102500) << item;
        EXPECT_EQ(f->VXDoubleEdit5->text(), f->VXDoubleEdit5->FormatValue(102500));
        EXPECT_EQ(f->VXDoubleEdit6->text(), f->VXDoubleEdit6->FormatValue(2050000));
        // The box must be ticked again for the next clearing to be a change. After the last round
        // it also leaves the price open for typing.
        f->VXCheckBox1->SetChecked(true);
    }
    // The percentage and the price typed by hand.
    f->VXDoubleEdit6->setText(QLocale().toString(1000000.0, 'f', 2));
    ASSERT_TRUE(f->VXDoubleEdit6->SetData(nullptr, soNormalSet));
    EXPECT_DOUBLE_EQ(in.GetDouble("Cena"), 50000);
    f->VXDoubleEdit4->setText(QLocale().toString(4.5, 'f', 2));
    // The price typed before stays the base: 4.5 per cent of 1000000 is 45000.
    ASSERT_TRUE(f->VXDoubleEdit4->SetData(nullptr, soNormalSet));
    EXPECT_DOUBLE_EQ(in.GetDouble("Procento"), 4.5);
    EXPECT_DOUBLE_EQ(in.GetDouble("Cena"), 45000);
    EXPECT_DOUBLE_EQ(in.GetDouble("NCena"), 45000);
    f->VXDoubleEdit4->setText(QLocale().toString(150.0, 'f', 2));
    // 150 per cent is not accepted, and the record keeps 4.5.
    f->VXDoubleEdit4->SetData(nullptr, soNormalSet);
    EXPECT_DOUBLE_EQ(in.GetDouble("Procento"), 4.5);
    // The up-down steps the percentage by half a per cent.
    f->VXUpDown2->Klik();
    EXPECT_DOUBLE_EQ(in.GetDouble("Procento"), 5);
    EXPECT_DOUBLE_EQ(in.GetDouble("Cena"), 50000);
    uint16_t context = 0;
    f->FTextEditorFrame1->VXRichText1->OnGetContext(f->FTextEditorFrame1->VXRichText1, context);
    EXPECT_EQ(context, 15);
    Grab(window_.get(), "uprava_frame");
}

// The works belong to part 1 in the bundle ObjectsF. Of the three buildings only the first shares
// both: the second is in part 2 and the third in the bundle Objects. The base is its second
// figure, 3000000, and not the first, 1000000, and 5 per cent of it is 150000.
TEST_F(StructureFrames, OutdoorWorksOfAFuturePartCountThatPartsFutureBuildings) {
    review_->ReviewData.SetByte("Druh casti", 1);
    AddBuilding(1000000, 3000000, "SG_OBJEKTY", 1, "ObjectsF");
    AddBuilding(1000000, 7000000, "SG_OBJEKTY", 2, "ObjectsF");
    AddBuilding(1000000, 5000000, "SG_OBJEKTY", 1, "Objects");
    TVXObject* works = AddObject("Uprava", VYHLASKA_3_2008, "SG_OBJEKTY", "ObjectsF");
    works->Data.SetDword("Part index", 1);
    auto* f = Open<TFUpravaFrame>(works, VYHLASKA_3_2008);
    ASSERT_NE(f, nullptr);
    // The box is ticked only so that clearing it afterwards is a change that starts the sum.
    f->VXCheckBox1->SetChecked(true);
    f->VXCheckBox1->SetChecked(false);
    TVXDataObject& in = works->GetMethod(0)->Input;
    EXPECT_DOUBLE_EQ(in.GetDouble("Jed cena"), 3000000);
    EXPECT_DOUBLE_EQ(in.GetDouble("Cena"), 150000);
}

TEST_F(StructureFrames, OutdoorWorksSubFramesFollowTheDecree) {
    struct Case {
        VyhlaskaCode decree;
        int32_t pamatka, radon, wear;
    };
    // The mode of the monument frame differs over the first three decrees, going 2, 1, 0, while
    // the radon frame is off only under the first. The 0x80 bit again turns the wear mode from 1
    // to 3.
    const Case cases[] = {
        {VYHLASKA_178_1994, 2, 0, 1},
        {VYHLASKA_279_1997, 1, 1, 1},
        {VYHLASKA_617_2006, 0, 1, 1},
        {static_cast<VyhlaskaCode>(VYHLASKA_3_2008 | 0x80), 0, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decree);
        auto* f = Open<TFUpravaFrame>(AddObject("Uprava", c.decree), c.decree);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->FKPamatkaFrame1->Mode(), c.pamatka);
        EXPECT_EQ(f->FNedostavbaFrame1->Mode(), 1);
        EXPECT_EQ(f->FRadonFrame1->Mode(), c.radon);
        EXPECT_EQ(f->FOpotrebeniFrame1->Mode(), c.wear);
        // The hidden kind choice offers the decree's outdoor-works items.
        ASSERT_NE(f->VXSelection1->ChoiceTable(), nullptr);
        // A first entry other than the end mark means the list is not empty.
        EXPECT_NE(f->VXSelection1->ChoiceTable()[0].value, SEL_END);
    }
}

// ---------------------------------------------------------------------------------------------
// Multi-part buildings

TEST_F(StructureFrames, MultiPartNotesAndKpFollowKindAndDecree) {
    struct Case {
        const char* kind;
        VyhlaskaCode decree;
        bool memo1, memo2;
        int32_t limit;
    };
    // The kind alone decides which note shows, as the last two cases prove with one kind under two
    // decrees. The limit class follows the decree: 3, 0 and 4.
    const Case cases[] = {
        {"Stavba z více konstrukčních systémů", VYHLASKA_640_2004, true, false, 3},
        {"Stavba s víceúčelovým užitím", VYHLASKA_178_1994, false, true, 0},
        {"Stavba s víceúčelovým užitím", VYHLASKA_3_2008, false, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto* f = Open<TFMultistavbaFrame>(AddObject(c.kind, c.decree), c.decree);
        ASSERT_NE(f, nullptr);
        // isVisibleTo asks about the note within its frame, so the state of the window around it
        // does not matter.
        EXPECT_EQ(f->VXMemo1->isVisibleTo(f), c.memo1);
        EXPECT_EQ(f->VXMemo2->isVisibleTo(f), c.memo2);
        EXPECT_EQ(f->FKPFrame1->Mode(), 0);
        EXPECT_EQ(f->FKPFrame1->LimitClass(), c.limit);
        EXPECT_EQ(f->FKPFrame1->KiSwitch(), 0u);
    }
    // Without a host there is no method to tell the kind, and neither note is hidden.
    TFMultistavbaFrame both(nullptr);
    EXPECT_FALSE(both.VXMemo1->isHidden());
    EXPECT_FALSE(both.VXMemo2->isHidden());
}

// Follows one row from the adding line through its new object and second window to the closing,
// after which the row carries the object's name.
TEST_F(StructureFrames, MultiPartRowGetsAPartAndOpensItInASecondWindow) {
    TVXObject* building = AddObject("Stavba z více konstrukčních systémů", VYHLASKA_3_2008);
    TVXDataObject& in = building->GetMethod(0)->Input;
    auto* f = Open<TFMultistavbaFrame>(building, VYHLASKA_3_2008);
    ASSERT_NE(f, nullptr);
    TVXListView* view = f->VXListView1;
    // The list is still empty, so the only line is the one that adds.
    ASSERT_EQ(view->topLevelItemCount(), 1);
    EXPECT_EQ(view->topLevelItem(0)->text(0), U("Přidat další část stavby"));
    // Enter on the adding line adds the row and opens it.
    view->setCurrentItem(view->topLevelItem(0));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(in.GetList("Seznam")->Count(), 1u);
    auto* row = dynamic_cast<TVXDataObject*>(in.GetList("Seznam")->GetItem(0));
    auto* part = dynamic_cast<TVXObject*>(row->GetBasic("Object"));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Review, review_.get());
    // The part points back to the method whose list holds it, which ties it to the multi-part
    // building.
    EXPECT_EQ(part->HostMethod, building->GetMethod(0));
    ASSERT_NE(part->Section, nullptr);
    EXPECT_STREQ(part->Section->GridKey, "SG_OBJEKTY");
    ASSERT_EQ(part->MethodCount(), 1u);
    // The descriptor is chosen by the decree of the window: VYHLASKA_3_2008 gives "Vyhl003Multi",
    // and the test with VYHLASKA_640_2004 below gets "Vyhl640Multi".
    EXPECT_STREQ(part->GetMethod(0)->MethodDesc->Identifier, "Vyhl003Multi");
    EXPECT_STREQ(part->GetMethod(0)->Variant->Name, "Budova");

    ASSERT_EQ(status_->ChildWindows.size(), 1u);
    auto* second = dynamic_cast<TFObjekt4Multi*>(status_->ChildWindows[0].Window);
    ASSERT_NE(second, nullptr);
    // The second window hangs on the window of the building, and both stay visible side by side.
    EXPECT_EQ(status_->ChildWindows[0].Parent, window_.get());
    EXPECT_EQ(status_->ActiveWindow, second);
    EXPECT_EQ(second->Object(), part);
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(GetControlReview(second), review_.get());

    // Closed with its findings answered, the window names and prices the row.
    part->Data.SetString("Name", "Přístavek"_vx);
    // A QPointer turns null when its window is destroyed, which a plain pointer would not show.
    QPointer<TFObjekt4Multi> closing = second;
    second->Close();
    // The closed window is deleted only when its deferred delete is delivered, so this is forced
    // before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
    EXPECT_EQ(VXToQString(row->GetString("Name")), U("Přístavek"));
    EXPECT_EQ(view->topLevelItem(0)->text(0), U("Přístavek"));
    Grab(window_.get(), "multistavba_frame");
}

TEST_F(StructureFrames, MultiPartFrameWorksInTheObjectWindowOfTheValuationLists) {
    TVXObject* building = AddObject("Stavba s víceúčelovým užitím", VYHLASKA_640_2004);
    // TFObjekt takes no object in its constructor, so the object to show must be set before the
    // window is made.
    TFObjekt::SetCreatingObject(building);
    // The window is local to the test and is destroyed at its end, before TearDown frees the
    // appraisal and the object in it.
    auto window = std::make_unique<TFObjekt>();
    window->show();
    auto* f = dynamic_cast<TFMultistavbaFrame*>(window->VariantFrame());
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->VXMemo2->isVisibleTo(f));
    EXPECT_FALSE(f->VXMemo1->isVisibleTo(f));
    EXPECT_EQ(f->FKPFrame1->LimitClass(), 3);
    // Adds a part directly, without a key press on the adding line.
    f->VXListView1->InsertOneItem(-1, nullptr);
    auto* row = dynamic_cast<TVXDataObject*>(building->GetMethod(0)->Input.GetList("Seznam")->GetItem(0));
    auto* part = dynamic_cast<TVXObject*>(row->GetBasic("Object"));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->HostMethod, window->Method());
    EXPECT_EQ(part->Review, review_.get());
    ASSERT_EQ(part->MethodCount(), 1u);
    EXPECT_STREQ(part->GetMethod(0)->MethodDesc->Identifier, "Vyhl640Multi");
    Grab(window.get(), "objekt_multistavba");
}

TEST_F(StructureFrames, MultiPartNewRowMarksTheAppraisalChanged) {
    TVXObject* building = AddObject("Stavba z více konstrukčních systémů", VYHLASKA_3_2008);
    auto* f = Open<TFMultistavbaFrame>(building, VYHLASKA_3_2008);
    ASSERT_NE(f, nullptr);
    // The lambda captures nothing, so it can only reach a static counter. That counter outlives
    // the test and is therefore set to zero on its own line.
    static int changes;
    changes = 0;
    Globals->OnDataChanged = [](QWidget*) { ++changes; };
    f->VXListView1->InsertOneItem(-1, nullptr);
    f->VXListView1->InsertOneItem(-1, nullptr);
    // The hook is global and is removed before the checks, so later changes no longer reach this
    // counter.
    Globals->OnDataChanged = nullptr;
    EXPECT_EQ(building->GetMethod(0)->Input.GetList("Seznam")->Count(), 2u);
    EXPECT_EQ(changes, 2) << "each new part once";
}

// ---------------------------------------------------------------------------------------------
// Other structures of a building

TEST_F(StructureFrames, OtherStructuresEntryTakesTheAccessoryDescriptorOfTheDecree) {
    struct Case {
        VyhlaskaCode decree;
        const char* descriptor;
    };
    // Decree 14 has no descriptor. Its entry is still added and linked to the appraisal and the
    // host method, but its object has no method.
    const Case cases[] = {
        {VYHLASKA_173_2000, "Byt173PrislusenstviObjektyMD"},
        {static_cast<VyhlaskaCode>(VYHLASKA_3_2008 | 0x80), "Byt003PrislusenstviObjektyMD"},
        {static_cast<VyhlaskaCode>(14), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decree);
        TVXObject* house = AddObject("Budova", c.decree);
        window_ = std::make_unique<TObjektStandIn>(review_.get(), house, c.decree);
        // As a building frame hands its record on to the sub-frame.
        window_->SetFrameData(window_.get(), &house->GetMethod(0)->Input, &house->Data);
        auto* f = new TFOstatniStavbyFrame(window_.get(), window_.get());
        window_->layout()->addWidget(f);
        window_->show();
        static int changes;
        changes = 0;
        Globals->OnDataChanged = [](QWidget*) { ++changes; };
        f->VXListView1->InsertOneItem(-1, nullptr);
        // The new object marks the appraisal changed.
        EXPECT_EQ(changes, 1);
        Globals->OnDataChanged = nullptr;
        TVXList* list = house->GetMethod(0)->Input.GetList("Prislusenstvi objekty");
        ASSERT_EQ(list->Count(), 1u);
        auto* object =
            dynamic_cast<TVXObject*>(dynamic_cast<TVXDataObject*>(list->GetItem(0))->GetBasic("Object"));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->Review, review_.get());
        EXPECT_EQ(object->HostMethod, house->GetMethod(0));
        if (!c.descriptor) {
            EXPECT_EQ(object->MethodCount(), 0u);
            // Without a method there is no descriptor to compare.
            continue;
        }
        ASSERT_EQ(object->MethodCount(), 1u);
        EXPECT_STREQ(object->GetMethod(0)->MethodDesc->Identifier, c.descriptor);
    }
}

TEST_F(StructureFrames, OtherStructuresOutsideAnObjectWindowKeepNoLinksAndOpenAWindow) {
    TVXObject* house = AddObject("Budova", VYHLASKA_540_2002);
    TVXDataObject& in = house->GetMethod(0)->Input;
    plain_ = std::make_unique<TPlainHost>(VYHLASKA_540_2002);
    // The input record is set for the next frame to be built, so this must come before the
    // constructor below. There is no object data to pass.
    SetNextFormData(&in, nullptr);
    auto* f = new TFOstatniStavbyFrame(plain_.get(), plain_.get());
    plain_->Loaded();
    f->resize(680, 200);
    plain_->show();
    f->VXListView1->InsertOneItem(-1, nullptr);
    auto* row = dynamic_cast<TVXDataObject*>(in.GetList("Prislusenstvi objekty")->GetItem(0));
    auto* object = dynamic_cast<TVXObject*>(row->GetBasic("Object"));
    ASSERT_NE(object, nullptr);
    // The plain window offers neither an appraisal nor a method, so both links stay null.
    EXPECT_EQ(object->Review, nullptr);
    EXPECT_EQ(object->HostMethod, nullptr);
    ASSERT_EQ(object->MethodCount(), 1u);
    // The decree is still known through the window's interface, and the object gets the matching
    // descriptor even without the links.
    EXPECT_STREQ(object->GetMethod(0)->MethodDesc->Identifier, "Byt540PrislusenstviObjektyMD");
    row->SetString("Name", "Kůlna"_vx);
    row->SetDouble("Cena", 15000);
    row->SetInt8("Status", 1);
    // The name and price were written past the list view, which shows them only after it reads its
    // data again.
    f->VXListView1->GetData();
    EXPECT_EQ(f->VXListView1->topLevelItem(0)->text(1), QLocale().toString(15000.0, 'f', 2));

    // Opening the line gives the object its window, a child of the host.
    f->VXListView1->setCurrentItem(f->VXListView1->topLevelItem(0));
    QTest::keyClick(f->VXListView1, Qt::Key_Return);
    ASSERT_EQ(status_->ChildWindows.size(), 1u);
    auto* window = dynamic_cast<TFObjekt4Multi*>(status_->ChildWindows[0].Window);
    ASSERT_NE(window, nullptr);
    // The new window is registered under the plain window, so TearDown deletes it first and its
    // parent afterwards.
    EXPECT_EQ(status_->ChildWindows[0].Parent, plain_.get());
    EXPECT_EQ(window->Object(), object);
    EXPECT_EQ(status_->ActiveWindow, window);
    Grab(f, "ostatnistavby_frame");
}

} // namespace
