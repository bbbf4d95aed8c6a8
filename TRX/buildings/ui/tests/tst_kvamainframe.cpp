// The common building frame on a building of a small appraisal, hosted by an object window of
// the test's own: the constructions table and its buttons, the analytic wear tab, and the
// insert-construction dialog with its share priced by the window's method.

#include "Budova.h"
#include "BuildingData.h"
#include "BuildingRecords.h"
#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "CatalogueVariants.h"
#include "ConstructionShares.h"
#include "ControlVyhlaska.h"
#include "DecreeEntries.h"
#include "EditorVybaveni.h"
#include "FrameGrab.h"
#include "HouseRecords.h"
#include "KVAMainFrame.h"
#include "KonstrukceTable.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "ObjektWindow.h"
#include "Options.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXComboBox.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXExpression.h"
#include "VXForm.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMemo.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "VXStream.h"
#include "VXStringEdit.h"
#include "VlozKonstr.h"

#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

// Drives a building frame through its grids, buttons and dialogs and checks the records behind
// them. The fixture builds a review, an object and a method with floors and a volume; Open then
// hosts the frame in a small object window bound to the method's input. Edits go through the grid
// editors, and the results are read back from two lists, the construction parts and their wear
// rows, which have to stay in step. The equipment store, the global settings and this change
// counter are shared state, so tests set them up before the edits they check. The last tests run
// the insert-construction dialog alone on a record of its own.
int g_changes = 0;
// Installed as Globals->OnDataChanged. The counter lives across tests, so a test sets it to zero
// itself before installing this.
void CountChange(QWidget*) {
    ++g_changes;
}

const char* Nazev() {
    // Static, because the returned pointer refers to the string's buffer and has to stay valid
    // after the call.
    static const TVXString s = "Název konstrukce"_vx;
    return s.c_str();
}

// The object window of the valuation lists as the frames see it.
class TTestObjekt : public TVXChildForm, public IObjektWindow, public IVyhlaskaWindow {
public:
    explicit TTestObjekt(TVXMethod* method) : method_(method) { resize(1000, 700); }
    TVXObject* Object() const override { return method_ ? method_->Object : nullptr; }
    TVXMethod* Method() const override { return method_; }
    // Gives no decree when there is no method or the method has no description; otherwise the
    // decree of that description.
    std::optional<VyhlaskaCode> CurrentMethodVyhlaska() const override {
        return method_ && method_->MethodDesc ? std::optional<VyhlaskaCode>(method_->MethodDesc->Vyhlaska)
                                              : std::nullopt;
    }
    // The review reports no decree, so the one the frame works with has to come from the method.
    VyhlaskaCode ReviewVyhlaska() const override { return VYHLASKA_NONE; }

private:
    // Not owned: the fixture holds the method and destroys this window first.
    TVXMethod* method_;
};

// A building frame of the test: the building category, its tables built on set-up.
class TTestBudovaFrame : public TFKVAMainFrame {
public:
    explicit TTestBudovaFrame(TVXComponent* owner, QWidget* parent) : TFKVAMainFrame(owner, parent) {
        // Called in this constructor's body, where virtual calls already reach the overrides
        // below; from the base constructor they would not.
        FinishLoading();
    }
    // Category 0 with 26 constructions; the row counts and the number 27 of an added construction
    // in the tests rest on this.
    uint8_t InitCategory() override {
        FConstCount = 26;
        return 0;
    }
    void InitFrameParams(uint8_t) override { RebuildKonstrukce(); }
};

class KVAMainFrame : public ::testing::Test {
protected:
    // Runs once per suite. The dialog fixture derived from this class inherits it, so in a run of
    // both suites the registrations are made twice in one process.
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterHouseRecordClasses();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterDecreeValuationKinds();
    }
    static void TearDownTestSuite() { FreeOptions(); }
    void SetUp() override {
        testutils::UseCzechLocale();
        InitVXControls();
        Globals->SetDefaults();
        status_ = std::make_unique<TVXAppStatus>();
        // The store is a member of the fixture, so the global pointer to it has to be cleared
        // before the fixture goes.
        SetEditorVybaveniStore(&store_);
        desc_ = new TVXMethodDesc(VYHLASKA_540_2002, "TstKva", "T", nullptr);
        review_ = std::make_unique<TVXReview>();
        review_->ReviewData.SetDataClass(DC_REVIEW_DATA());
        review_->ReviewData.SetDouble("Koeficient K5", 1.05);
        review_->ReviewData.SetDword("Kód obce"_vx.c_str(), 210106);
        review_->ReviewData.SetByte("Druh casti", 0);
        object_ = std::make_unique<TVXObject>();
        object_->Review = review_.get();
        method_ = std::make_unique<TVXMethod>(object_.get());
        method_->Review = review_.get();
        method_->MethodDesc = desc_;
        // The variant comes before the lists are filled, as the record classes for floors and
        // volumes are asked from the method's input.
        method_->SetVariant(CatalogueVariant(*KnownVariantFacts("Budova")));
        // 150 m2 of floors, 350.4 m3: a building whose price the added constructions are set against.
        TVXDataObject& in = method_->Input;
        // 100 + 50 gives the 150 m2. The volume below is entered on its own: the floors times
        // their heights would make 425 m3, not 350.4.
        for (auto [idx, area, height] : {std::tuple{1, "100", 3.0}, std::tuple{2, "50", 2.5}}) {
            auto* row = new TVXDataClassObject(in.GetListClass("Podlazi"));
            row->SetByte("Idx", static_cast<uint8_t>(idx));
            row->SetExpression("Plocha", TVXExpression(area));
            row->SetDouble("Vyska", height);
            in.GetList("Podlazi")->Insert(row);
        }
        auto* op = new TVXDataClassObject(in.GetListClass("OP"));
        op->SetExpression("OP", TVXExpression("350,4"));
        in.GetList("OP")->Insert(op);
    }
    // Takes things down from the outside in: the window with its frame first, then the deletions
    // Qt has deferred, and only then the method, object and review that the frame works on. The
    // store pointer is cleared last of these, when no frame uses it.
    void TearDown() override {
        host_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        method_.reset();
        object_.reset();
        review_.reset();
        SetEditorVybaveniStore(nullptr);
        status_.reset();
        Globals->SetDefaults();
    }
    // Binds the input record to the window before the frame is created in it. The frame is a child
    // of the window and goes with it, so calling this again or resetting host_ makes earlier frame
    // pointers stale.
    TTestBudovaFrame* Open() {
        host_ = std::make_unique<TTestObjekt>(method_.get());
        host_->SetDataObject(&method_->Input, nullptr);
        frame_ = new TTestBudovaFrame(host_.get(), host_.get());
        frame_->setGeometry(0, 0, 1000, 700);
        host_->show();
        QCoreApplication::processEvents();
        return frame_;
    }
    TVXDataObject& In() { return method_->Input; }
    TVXList* Parts() { return In().GetList("Vybaveni"); }
    TVXList* Rows() { return In().GetList("Opotrebeni.Items"); }
    // Looked up on each call, so the index follows the current order. After a split or a deletion
    // the same index may mean another part.
    TVXDataObject* Part(uint16_t i) { return ListRecord(Parts(), i); }
    TVXDataObject* Row(uint16_t i) { return ListRecord(Rows(), i); }
    // Opens the grid's editor over the cell and clicks it.
    void ClickCell(TVXGrid* grid, int32_t col, int32_t row) {
        // A failed assertion in this helper leaves only the helper; the calling test goes on.
        ASSERT_TRUE(grid->NewSelection(col, row));
        QWidget* editor = grid->CurrentEditor();
        ASSERT_NE(editor, nullptr);
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(editor->width() / 2, editor->height() / 2));
    }
    // Runs action on the next modal dialog once it is shown.
    void OnNextDialog(std::function<void(TFVlozKonstr*)> action) {
        // Has to be called before the click that opens the dialog: the click returns only when the
        // dialog closes, and the timer fires inside the dialog's own event loop. The action must
        // therefore close the dialog, or the test hangs.
        QTimer::singleShot(0, [action] {
            auto* d = dynamic_cast<TFVlozKonstr*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            action(d);
        });
    }

    // A new, empty store for each test, so the item counts start from 0.
    TEditorVybaveni store_;
    std::unique_ptr<TVXAppStatus> status_;
    TVXMethodDesc* desc_ = nullptr;
    std::unique_ptr<TVXReview> review_;
    std::unique_ptr<TVXObject> object_;
    std::unique_ptr<TVXMethod> method_;
    std::unique_ptr<TTestObjekt> host_;
    // Owned by host_ through the widget parent; never deleted here.
    TTestBudovaFrame* frame_ = nullptr;
};

TEST_F(KVAMainFrame, OpeningBuildsBothTablesFromTheDecree) {
    TTestBudovaFrame* f = Open();
    EXPECT_EQ(GetControlVyhlaska(f), VYHLASKA_540_2002);
    ASSERT_EQ(Parts()->Count(), 26u);
    ASSERT_EQ(f->VSGrid1->RowCount(), 26);
    ASSERT_EQ(f->AMOGrid1->RowCount(), 26);
    EXPECT_EQ(f->VSGrid1->Cell(1, 0), QString::fromUtf8("1. Základy včetně zemních prací"));
    EXPECT_EQ(f->VSGrid1->Cell(8, 0), "1");
    EXPECT_EQ(f->VSGrid1->Cell(5, 0), "100");
    EXPECT_EQ(f->AMOGrid1->Cell(11, 0), "150 - 200 let");
    EXPECT_EQ(f->FAmoMode, 1);
    // Share mode 1: no volume-share column.
    EXPECT_TRUE(f->VXLabel2->isHidden());
    // The column stays in the grid with width 0, so the column numbers are the same in both share
    // modes.
    EXPECT_EQ(f->AMOGrid1->ColWidth(2), 0);

    // A standard construction without a share cannot be edited.
    Part(0)->SetDouble("ZP", 0.0);
    // The handler answers through the reference: 0 leaves the cell open, 1 locks it. Starting from
    // 0, the expected 1 has to come from the call.
    uint8_t state = 0;
    f->VSGrid1EnableCell(4, 0, state);
    EXPECT_EQ(state, 1);
    Part(0)->SetDouble("ZP", 5.0);
    state = 0;
    f->VSGrid1EnableCell(4, 0, state);
    EXPECT_EQ(state, 0);
    // The share column is locked for a standard construction even when it has a share; for an
    // added one it is open.
    f->VSGrid1EnableCell(2, 0, state);
    EXPECT_EQ(state, 1);
    f->VSGrid1EnableCell(11, 0, state);
    EXPECT_EQ(state, 1); // progress only for an unfinished building

    f->VXPageControl1->setCurrentWidget(f->TabSheet3);
    QCoreApplication::processEvents();
    Grab(f, "kva_vybaveni");
    f->VXPageControl1->setCurrentWidget(f->TabSheet4);
    QCoreApplication::processEvents();
    Grab(f, "kva_amo");
}

TEST_F(KVAMainFrame, GridEditsOfMarksAndDescriptions) {
    TTestBudovaFrame* f = Open();
    // A standard construction without a share has its description locked, so each part gets one
    // before the descriptions are edited.
    for (uint16_t i = 0; i < 26; ++i)
        Part(i)->SetDouble("ZP", 3.0);
    // The records were changed behind the grid's back; this makes it read them again.
    f->VSGrid1->GetData();
    f->VXPageControl1->setCurrentWidget(f->TabSheet3);
    QCoreApplication::processEvents();
    // Counting starts only after the set-up, so just the edits below are counted.
    g_changes = 0;
    Globals->OnDataChanged = &CountChange;

    // The mark "N" of the third construction: only S3 on, its wear row of kind 2.
    ClickCell(f->VSGrid1, 9, 2);
    EXPECT_TRUE(Part(2)->GetBool("S3"));
    EXPECT_FALSE(Part(2)->GetBool("S2"));
    EXPECT_EQ(f->VSGrid1->Cell(8, 2), "0");
    // The wear row's kind follows the mark: 2 under S3, and 1 once the part is marked S2 again
    // further down.
    EXPECT_EQ(Row(2)->GetByte("Typ"), 2);
    EXPECT_GT(g_changes, 0);

    // A typed description is kept in the store and leaves the marks alone; chosen later from the
    // list it is a typed text (image 8), which marks the part standard.
    ASSERT_TRUE(f->VSGrid1->NewSelection(4, 2));
    auto* combo = dynamic_cast<TVXComboBox*>(f->VSGrid1->CurrentEditor());
    ASSERT_NE(combo, nullptr);
    combo->setEditText(QString::fromUtf8("vlastní zdivo"));
    // setEditText changes only the editor; this call commits the text to the record and the store.
    ASSERT_TRUE(f->VSGrid1->SetData(4, 2));
    EXPECT_EQ(VXToUtf8(Part(2)->GetString("Popis")), "vlastní zdivo");
    // No entry of the list was chosen, so the selection is empty, not 0.
    EXPECT_EQ(Part(2)->GetWord("Select"), NaN_Word);
    EXPECT_TRUE(Part(2)->GetBool("S3"));
    ASSERT_EQ(store_.GetCount(0), 1);

    ASSERT_TRUE(f->VSGrid1->NewSelection(4, 5));
    combo = dynamic_cast<TVXComboBox*>(f->VSGrid1->CurrentEditor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 0); // another construction: nothing offered
    ASSERT_TRUE(f->VSGrid1->NewSelection(4, 2));
    combo = dynamic_cast<TVXComboBox*>(f->VSGrid1->CurrentEditor());
    ASSERT_EQ(combo->count(), 1);
    combo->setCurrentIndex(0);
    ASSERT_TRUE(f->VSGrid1->SetData(4, 2));
    EXPECT_EQ(Part(2)->GetWord("Select"), 8);
    // Picking from the list sets the marks, unlike typing: S3 set by the click above gives way to
    // S2.
    EXPECT_TRUE(Part(2)->GetBool("S2"));
    EXPECT_FALSE(Part(2)->GetBool("S3"));
    EXPECT_EQ(Row(2)->GetByte("Typ"), 1);
    EXPECT_EQ(store_.GetItem(0, 0)->GetByte("Typ"), 2);
    EXPECT_EQ(store_.GetItem(0, 0)->GetByte("Counter"), 0);

    // The offer edited into another text is a typed description again.
    ASSERT_TRUE(f->VSGrid1->NewSelection(4, 2));
    combo = dynamic_cast<TVXComboBox*>(f->VSGrid1->CurrentEditor());
    ASSERT_EQ(combo->GetCurSel(), 0);
    combo->setEditText(QString::fromUtf8("vlastní zdivo 2"));
    ASSERT_TRUE(f->VSGrid1->SetData(4, 2));
    EXPECT_EQ(Part(2)->GetWord("Select"), NaN_Word);
    // The changed text becomes a second item of the store; the first one is kept, not overwritten.
    EXPECT_EQ(store_.GetCount(0), 2);
    EXPECT_EQ(store_.GetItem(0, 0)->GetByte("Counter"), 1); // the newer typed text ages it
    EXPECT_TRUE(Part(2)->GetBool("S2"));

    // Selecting a row shows its standard description and the buttons of added constructions.
    ASSERT_TRUE(f->VSGrid1->NewSelection(4, 1));
    // Row 1 is a standard construction, so there is nothing to edit or delete through these
    // buttons.
    EXPECT_TRUE(f->EditConstButton->isHidden());
}

// A maker's or valuer's description of the third construction of buildings under the decrees
// of the mask, of one class at every use.
TVXDataClassObject* Vybaveni(const char* text, uint8_t typ, uint32_t mask, uint8_t stav) {
    auto* r = new TVXDataClassObject(DC_EDITOR_ITEM());
    r->SetString("Nazev", Utf8ToVX(text));
    r->SetByte("Typ", typ);
    // The store counts constructions from 1, so 3 here is grid row 2, while the "Konstrukce" of a
    // part counts from 0.
    r->SetByte("Konstrukce", 3);
    r->SetDword("Vyhlaska", mask);
    for (uint16_t u = 0; u < 26; ++u)
        r->SetByte("Stav.%", stav, u);
    return r;
}

// The texts and images of the description list of the third construction.
std::vector<std::pair<std::string, int>> Offered(TTestBudovaFrame* f) {
    std::vector<std::pair<std::string, int>> out;
    // If the cell cannot be selected the list comes back empty, which the caller's comparison then
    // reports.
    if (!f->VSGrid1->NewSelection(4, 2)) return out;
    auto* combo = dynamic_cast<TVXComboBox*>(f->VSGrid1->CurrentEditor());
    if (!combo) return out;
    // The item value carries the image above its low 16 bits: 0x20000 gives image 2.
    for (int i = 0; i < combo->count(); ++i)
        out.emplace_back(combo->itemText(i).toStdString(), static_cast<int>(combo->ItemValue(i) >> 16));
    return out;
}

TEST_F(KVAMainFrame, TheDescriptionListOffersTheStoresFilesAndKeepsATypedTextAfterARestart) {
    // The slash is needed because the file names are appended directly to the folder.
    const std::string program = testutils::MakeTempDir("kva_program") + "/";
    const std::string user = testutils::MakeTempDir("kva_user") + "/";
    {
        // A store used only to write the two files; it is gone before the stores under test read
        // them.
        TEditorVybaveni files;
        const uint32_t all = 0xFFFFFFFF;
        files.AddItem(Vybaveni("cihelné zdivo", 0, all, 4), 0);
        files.AddItem(Vybaveni("kamenné zdivo", 0, VybaveniDecreeBit(1), 4), 0); // another decree
        files.AddItem(Vybaveni("smíšené zdivo", 0, all, 0), 0);
        files.AddItem(Vybaveni("vlastní zdivo", 0, all, 8), 0); // the valuer has his own
        // Same text as the maker's item before it, but of another class. Only one of the two may
        // be offered, and image 0 instead of the maker's shows that it is the valuer's.
        files.AddItem(Vybaveni("vlastní zdivo", 1, all, 1), 0);
        TMemoryStream maker, own;
        // True writes the maker's items and false the valuer's, so one filled store yields both
        // files.
        files.WriteFile(maker, true);
        files.WriteFile(own, false);
        testutils::WriteBytes(program + "EVYB_OWN.DAT", testutils::Bytes(maker));
        testutils::WriteBytes(user + "EVYB_USR.DAT", testutils::Bytes(own));
    }
    // Kept to prove at the end that saving the valuer's texts did not change the maker's file.
    const std::string makersBytes = testutils::ReadBytes(program + "EVYB_OWN.DAT");
    testutils::MessageBoxRecorder boxes;
    // Imitates a program start: the folders are set before Load, which reads from them, and the
    // loaded store then takes the fixture's place as the global one.
    auto run = [&](TEditorVybaveni& store) {
        store.MakerFolder = program.c_str();
        store.UserFolder = user.c_str();
        store.Load();
        SetEditorVybaveniStore(&store);
    };

    TEditorVybaveni first;
    run(first);
    TTestBudovaFrame* f = Open();
    f->VXPageControl1->setCurrentWidget(f->TabSheet3);
    QCoreApplication::processEvents();
    // The expected list leaves out the item bound to another decree and has "vlastní zdivo" once.
    // Classes 4, 0 and 1 appear as images 2, 1 and 0.
    const std::vector<std::pair<std::string, int>> files = {
        {"cihelné zdivo", 2}, {"smíšené zdivo", 1}, {"vlastní zdivo", 0}};
    EXPECT_EQ(Offered(f), files);
    // Offered has left the editor open over the description cell, so it can be used without
    // selecting again.
    auto* combo = dynamic_cast<TVXComboBox*>(f->VSGrid1->CurrentEditor());
    ASSERT_NE(combo, nullptr);
    combo->setEditText(QString::fromUtf8("zdivo z tvárnic"));
    ASSERT_TRUE(f->VSGrid1->SetData(4, 2));
    // The window goes before the store is saved and taken away, as its frame works with that
    // store.
    host_.reset();
    first.Save();
    SetEditorVybaveniStore(nullptr);

    // The next run offers the typed text too; the maker's file stayed as it was.
    TEditorVybaveni second;
    run(second);
    f = Open();
    f->VXPageControl1->setCurrentWidget(f->TabSheet3);
    QCoreApplication::processEvents();
    std::vector<std::pair<std::string, int>> again = files;
    // The typed text comes after the items of the files, with image 8 for a typed description.
    again.emplace_back("zdivo z tvárnic", 8);
    EXPECT_EQ(Offered(f), again);
    EXPECT_EQ(testutils::ReadBytes(program + "EVYB_OWN.DAT"), makersBytes);
    EXPECT_TRUE(boxes.Shown().empty());
    // The second store is a local that dies before TearDown runs, so the window and the global
    // pointer have to let go of it here.
    host_.reset();
    SetEditorVybaveniStore(nullptr);
}

TEST_F(KVAMainFrame, SplitButtonAndDeleteCommand) {
    TTestBudovaFrame* f = Open();
    for (uint16_t i = 0; i < 26; ++i)
        Part(i)->SetDouble("ZP", 3.0);
    f->VSGrid1->GetData();
    f->VXPageControl1->setCurrentWidget(f->TabSheet3);
    QCoreApplication::processEvents();

    // The only part of a construction stays.
    {
        testutils::MessageBoxRecorder boxes;
        // The refusal shows in both ways: the call returns false and one message appears.
        EXPECT_FALSE(f->VSGrid1->DeleteLine(0));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Poslední položku dané konstrukce nelze odstranit.");
        EXPECT_EQ(boxes.Shown()[0].title, "Chyba!!");
    }
    ClickCell(f->VSGrid1, 13, 0);
    // The button halves the part: 100 becomes 50 and 50. The new part follows directly with the
    // same construction name and index 1, and the wear table gains a row for it.
    ASSERT_EQ(Parts()->Count(), 27u);
    EXPECT_EQ(f->VSGrid1->RowCount(), 27);
    EXPECT_EQ(f->VSGrid1->Cell(5, 0), "50");
    EXPECT_EQ(f->VSGrid1->Cell(5, 1), "50");
    EXPECT_EQ(f->VSGrid1->Cell(1, 1), QString::fromUtf8("1. Základy včetně zemních prací"));
    ASSERT_EQ(Rows()->Count(), 27u);
    EXPECT_EQ(Row(1)->GetByte("Index"), 1);
    EXPECT_EQ(f->AMOGrid1->RowCount(), 27);

    {
        testutils::MessageBoxRecorder boxes;
        // Deleting the first half hands its share to the remaining one, 50 + 50 = 100, whose index
        // moves from 1 back to 0. No message appears, since another part of the construction
        // remains.
        EXPECT_TRUE(f->VSGrid1->DeleteLine(0));
        EXPECT_TRUE(boxes.Shown().empty());
    }
    ASSERT_EQ(Parts()->Count(), 26u);
    EXPECT_EQ(Part(0)->GetByte("Podil"), 100);
    EXPECT_EQ(Part(0)->GetByte("Index"), 0);
    EXPECT_EQ(Rows()->Count(), 26u);
    EXPECT_EQ(f->AMOGrid1->RowCount(), 26);
    EXPECT_EQ(f->VSGrid1->Cell(5, 0), "100");
}

TEST_F(KVAMainFrame, AddEditAndDeleteAnAddedConstruction) {
    TTestBudovaFrame* f = Open();
    f->VXPageControl1->setCurrentWidget(f->TabSheet3);
    QCoreApplication::processEvents();

    // The dialog's second button cancels; the list must stay at 26 parts.
    OnNextDialog([](TFVlozKonstr* d) { d->VXButton2->click(); });
    f->AddConstButton->click();
    EXPECT_EQ(Parts()->Count(), 26u);

    OnNextDialog([](TFVlozKonstr* d) {
        d->VXStringEdit1->setText(QString::fromUtf8("Přístavek"));
        // setText alone does not reach the record; SetData commits the edit as leaving the field
        // would.
        ASSERT_TRUE(d->VXStringEdit1->SetData(nullptr, soNormalSet));
        d->VXDoubleEdit1->setText("4");
        ASSERT_TRUE(d->VXDoubleEdit1->SetData(nullptr, soNormalSet));
        d->VXButton1->click();
    });
    f->AddConstButton->click();
    ASSERT_EQ(Parts()->Count(), 27u);
    // The name is prefixed with the construction's number: after 26 standard ones the first added
    // gets 27.
    EXPECT_EQ(VXToUtf8(Part(26)->GetString(Nazev())), "27. Přístavek");
    EXPECT_DOUBLE_EQ(Part(26)->GetDouble("K4"), 4.0);
    EXPECT_EQ(f->VSGrid1->Cell(1, 26), QString::fromUtf8("27. Přístavek"));
    ASSERT_EQ(Rows()->Count(), 27u);
    // An added construction has its own kind of wear row, 4, and its share of 4 is passed on to
    // that row.
    EXPECT_EQ(Row(26)->GetByte("Typ"), 4);
    EXPECT_DOUBLE_EQ(Row(26)->GetDouble("OP"), 4.0);

    // The added construction's own icon; no standard mark, its share editable.
    uint8_t state = 1;
    // The state starts at 1, so the expected 0 has to come from the handler.
    f->VSGrid1EnableCell(2, 26, state);
    EXPECT_EQ(state, 0);
    f->VSGrid1EnableCell(8, 26, state);
    EXPECT_EQ(state, 1);
    ASSERT_TRUE(f->VSGrid1->NewSelection(4, 26));
    EXPECT_FALSE(f->EditConstButton->isHidden());
    EXPECT_FALSE(f->DelConstButton->isHidden());

    OnNextDialog([](TFVlozKonstr* d) {
        d->VXDoubleEdit1->setText("6");
        ASSERT_TRUE(d->VXDoubleEdit1->SetData(nullptr, soNormalSet));
        d->VXButton1->click();
    });
    f->EditConstButton->click();
    EXPECT_DOUBLE_EQ(Part(26)->GetDouble("ZP"), 6.0);
    EXPECT_EQ(f->VSGrid1->Cell(2, 26), "6,00");

    // No dialog action is prepared, as this deletion asks nothing; a question would block the test
    // here.
    f->DelConstButton->click();
    EXPECT_EQ(Parts()->Count(), 26u);
    EXPECT_EQ(Rows()->Count(), 26u);
    EXPECT_EQ(f->VSGrid1->RowCount(), 26);
    EXPECT_TRUE(f->DelConstButton->isHidden());
}

TEST_F(KVAMainFrame, EditAndDeleteLeaveTheStandardConstructionsAlone) {
    TTestBudovaFrame* f = Open();
    f->VXPageControl1->setCurrentWidget(f->TabSheet3);
    QCoreApplication::processEvents();
    // The first and the last standard construction: the valuer's own start right after it.
    for (const uint16_t row : {uint16_t{0}, uint16_t{25}}) {
        SCOPED_TRACE(row);
        const std::string name = VXToUtf8(Part(row)->GetString(Nazev()));
        // A nonzero share opens the description cell for the selection below, and 7 serves as the
        // marker that must survive both clicks.
        Part(row)->SetDouble("ZP", 7.0);
        ASSERT_TRUE(f->VSGrid1->NewSelection(4, row));
        int dialogs = 0;
        for (TVXButton* button : {f->EditConstButton, f->DelConstButton}) {
            // A dialog opened by mistake is counted and closed, so the test fails instead of
            // hanging. Without one, the processEvents after the click runs the timer before the
            // next button's turn.
            QTimer::singleShot(0, [&dialogs] {
                if (QWidget* d = QApplication::activeModalWidget()) {
                    ++dialogs;
                    d->close();
                }
            });
            button->click();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(dialogs, 0);
        ASSERT_EQ(Parts()->Count(), 26u);
        EXPECT_EQ(Rows()->Count(), 26u);
        EXPECT_EQ(f->VSGrid1->RowCount(), 26);
        EXPECT_EQ(VXToUtf8(Part(row)->GetString(Nazev())), name);
        EXPECT_EQ(Part(row)->GetByte("Konstrukce"), row);
        EXPECT_DOUBLE_EQ(Part(row)->GetDouble("ZP"), 7.0);
    }
}

TEST_F(KVAMainFrame, UnfinishedBuildingSwitch) {
    TTestBudovaFrame* f = Open();
    Part(3)->SetDouble("Rozestavenost", 40.0);
    f->VXCheckBox1->SetChecked(true);
    EXPECT_TRUE(In().GetBool("Is nedostavba"));
    EXPECT_DOUBLE_EQ(Part(3)->GetDouble("Rozestavenost"), 40.0);
    // Switching off resets the progress to 100, so the 40 entered earlier is lost; switching on
    // had left it alone.
    f->VXCheckBox1->SetChecked(false);
    EXPECT_DOUBLE_EQ(Part(3)->GetDouble("Rozestavenost"), 100.0);
    EXPECT_EQ(f->VSGrid1->Cell(11, 3), "100,00");
}

TEST_F(KVAMainFrame, ShareModeSwitchBothWays) {
    TTestBudovaFrame* f = Open();
    f->VXPageControl1->setCurrentWidget(f->TabSheet4);
    QCoreApplication::processEvents();
    Part(0)->SetByte("Podil", 60);
    // Splits the part of 60 into two of 30, so the construction holds less than the full 100 %.
    SplitKonstrukcePart(In(), 0, 1);
    // Both grids have to be read again because the records were changed directly.
    f->VSGrid1->GetData();
    f->AMOGrid1->GetData();

    f->K4RadioButton2->click();
    EXPECT_EQ(f->FAmoMode, 2);
    EXPECT_EQ(In().GetByte("Manual"), 2);
    EXPECT_FALSE(f->VXLabel2->isHidden());
    EXPECT_EQ(f->AMOGrid1->ColWidth(2), 44);
    EXPECT_EQ(f->AMOGrid1->Cell(4, 0), "50,00"); // 30 of the 60 % that the parts hold
    EXPECT_EQ(Row(0)->GetInt8("Image idx"), 5);
    // Only the first row of a construction's block edits the volume share.
    uint8_t state = 9;
    // The state starts at 9, a value neither check expects, so the handler must have written it.
    f->AMOGrid1EnableCell(2, 0, state);
    EXPECT_EQ(state, 0);
    f->AMOGrid1EnableCell(2, 1, state);
    EXPECT_EQ(state, 1);
    Grab(f, "kva_amo_manual");

    f->K4RadioButton1->click();
    EXPECT_EQ(f->FAmoMode, 1);
    EXPECT_TRUE(f->VXLabel2->isHidden());
    EXPECT_EQ(f->AMOGrid1->ColWidth(2), 0);
    // Back in the automatic mode the row counts within its own part again: 100 instead of the 50
    // it had among two parts.
    EXPECT_EQ(f->AMOGrid1->Cell(4, 0), "100,00");
    f->AMOGrid1EnableCell(2, 0, state);
    // With the column hidden the handler answers 2, distinct from the 0 and 1 it gives when shares
    // are entered by hand.
    EXPECT_EQ(state, 2);
}

TEST_F(KVAMainFrame, WearTabButtonsAndRows) {
    TTestBudovaFrame* f = Open();
    f->VXPageControl1->setCurrentWidget(f->TabSheet4);
    QCoreApplication::processEvents();
    {
        testutils::MessageBoxRecorder boxes;
        // One text is no number, the other exceeds 65535, the largest value of the 16-bit age
        // field. Both must be refused with a message and leave the ages empty.
        for (const char* bad : {"abc", "70000"}) {
            f->VXIntEdit1->setText(bad);
            f->SetStariButton->click();
        }
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[1].text, "Chybni zadané výchozí stáří.");
        EXPECT_EQ(boxes.Shown()[1].title, "Chyba!!");
        EXPECT_EQ(Row(0)->GetWord("Stari"), NaN_Word);
    }
    g_changes = 0;
    Globals->OnDataChanged = &CountChange;
    f->VXIntEdit1->setText("120");
    f->SetStariButton->click();
    EXPECT_EQ(Row(5)->GetWord("Stari"), 120);
    EXPECT_EQ(f->AMOGrid1->Cell(6, 5), "120");
    f->MinButton->click();
    // Construction 2 lives 80 to 200 years: the age wins.
    EXPECT_EQ(Row(1)->GetWord("Celk ziv"), 120);
    EXPECT_EQ(f->AMOGrid1->Cell(9, 1), "100,00");
    // One notification for each of the two buttons, however many rows they changed.
    EXPECT_EQ(g_changes, 2);

    // A wear typed by hand clears the lifetimes.
    ASSERT_TRUE(f->AMOGrid1->NewSelection(9, 3));
    auto* wear = dynamic_cast<TVXDoubleEdit*>(f->AMOGrid1->CurrentEditor());
    ASSERT_NE(wear, nullptr);
    wear->setText("35");
    ASSERT_TRUE(f->AMOGrid1->SetData(9, 3));
    EXPECT_DOUBLE_EQ(Row(3)->GetDouble("Opot"), 35.0);
    // The typed 35 % no longer follows from age and lifetime, so the lifetime is emptied.
    EXPECT_EQ(Row(3)->GetWord("Celk ziv"), NaN_Word);
    EXPECT_EQ(f->AMOGrid1->Cell(8, 3), "");

    // A lifetime may be emptied.
    ASSERT_TRUE(f->AMOGrid1->NewSelection(6, 4));
    auto* age = dynamic_cast<TVXIntEdit*>(f->AMOGrid1->CurrentEditor());
    ASSERT_NE(age, nullptr);
    age->setText("");
    ASSERT_TRUE(f->AMOGrid1->SetData(6, 4));
    // An emptied edit is stored as the missing value, not as an age of 0.
    EXPECT_EQ(Row(4)->GetWord("Stari"), NaN_Word);
    EXPECT_EQ(f->AMOGrid1->Cell(6, 4), "");

    // The row button splits the row in halves.
    ClickCell(f->AMOGrid1, 12, 0);
    ASSERT_EQ(Rows()->Count(), 27u);
    EXPECT_EQ(f->AMOGrid1->Cell(4, 0), "50,00");
    EXPECT_EQ(f->AMOGrid1->Cell(4, 1), "50,00");

    // The context menu: by sections (main building only: the share is only rounded), then
    // delete the split half; the last row of a part stays.
    f->AMOGrid1->SetRow(1);
    f->Rozdelit_OP->trigger();
    EXPECT_EQ(Rows()->Count(), 27u);
    f->Odstranit_konstr->trigger();
    ASSERT_EQ(Rows()->Count(), 26u);
    // The remaining row takes over the share of the deleted half, 50 + 50.
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Podil"), 100.0);
    {
        testutils::MessageBoxRecorder boxes;
        f->AMOGrid1->SetRow(0);
        f->Odstranit_konstr->trigger();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Poslední položku dané konstrukce a typu nelze odstranit.");
        EXPECT_EQ(Rows()->Count(), 26u);
    }
}

TEST_F(KVAMainFrame, SplitBySectionsFromTheContextMenu) {
    // The main building of 350.4 m3 and an extension of 116.8 m3: three quarters and a quarter.
    auto* ext = new TVXDataClassObject(In().GetListClass("Pristavba"));
    In().GetList("Pristavba")->Insert(ext);
    auto* op = new TVXDataClassObject(In().GetListClass("OP"));
    op->SetExpression("OP", TVXExpression("116,8"));
    // Ties the volume to the first extension, counted from 0; the fixture's own entry names none
    // and so belongs to the main building.
    op->SetByte("Pristavba", 0);
    In().GetList("OP")->Insert(op);
    TTestBudovaFrame* f = Open();
    f->AMOGrid1->SetRow(4);
    f->Rozdelit_OP->trigger();
    ASSERT_EQ(Rows()->Count(), 27u);
    // 350.4 + 116.8 = 467.2 m3 in all, so the main building has 350.4 / 467.2 = 75 % and the
    // extension 25 %.
    EXPECT_DOUBLE_EQ(Row(4)->GetDouble("Podil"), 75.0);
    EXPECT_DOUBLE_EQ(Row(5)->GetDouble("Podil"), 25.0);
    EXPECT_EQ(f->AMOGrid1->Cell(4, 5), "25,00");
    // No floor areas entered: splitting by area does nothing.
    In().GetList("Podlazi")->Clear(true);
    f->Rozdelit_ZP->trigger();
    EXPECT_EQ(Rows()->Count(), 27u);
}

TEST_F(KVAMainFrame, ResetAsksFirst) {
    TTestBudovaFrame* f = Open();
    auto* item = new TVXDataClassObject(DC_VYBAVENI_ITEM());
    item->SetString(Nazev(), "Navíc"_vx);
    f->AddKonstrukce(item);
    // The share mode and the unfinished flag are moved off their defaults, so that the reset has
    // something visible to undo.
    f->K4RadioButton2->click();
    In().SetBool("Is nedostavba", true);
    {
        testutils::MessageBoxRecorder no(IDNO);
        f->ResetButton->click();
        ASSERT_EQ(no.Shown().size(), 1u);
        EXPECT_EQ(no.Shown()[0].title, "Varování!");
        EXPECT_EQ(no.Shown()[0].flags & MB_YESNO, MB_YESNO);
    }
    // After No, the added construction is still there.
    EXPECT_EQ(Parts()->Count(), 27u);
    {
        testutils::MessageBoxRecorder yes(IDYES);
        // A second button with the same reset; Yes removes the added construction and restores the
        // share mode, the flag and the radio button.
        f->VXButton9->click();
    }
    EXPECT_EQ(Parts()->Count(), 26u);
    EXPECT_EQ(Rows()->Count(), 26u);
    EXPECT_EQ(In().GetByte("Typ stavby"), 0);
    EXPECT_EQ(In().GetByte("Manual"), 1);
    EXPECT_EQ(f->FAmoMode, 1);
    EXPECT_FALSE(In().GetBool("Is nedostavba"));
    EXPECT_TRUE(f->K4RadioButton1->isChecked());
    EXPECT_TRUE(f->VXLabel2->isHidden());
}

TEST_F(KVAMainFrame, UpdatePodilyWarnsOnlyWithSharesByHand) {
    TTestBudovaFrame* f = Open();
    f->K4RadioButton2->click();
    testutils::MessageBoxRecorder boxes;
    // True keeps the call silent although the shares are entered by hand; false in the same state
    // warns once.
    f->UpdatePodily(true);
    EXPECT_TRUE(boxes.Shown().empty());
    f->UpdatePodily(false);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].title, "Upozornění");
}

// Reuses the building fixture, because the price of a construction is turned into a share by the
// method's building. The tests open the dialog directly, without the frame.
class VlozKonstr : public KVAMainFrame {
protected:
    std::unique_ptr<TFVlozKonstr> Make(TVXDataObject* record, IObjektWindow* owner) {
        // The record is handed over before the dialog is constructed, which picks it up on
        // creation. It stays the caller's and has to outlive the dialog, so tests declare it
        // first.
        SetNextFormData(record, nullptr);
        auto d = std::make_unique<TFVlozKonstr>();
        // Set after construction; a null window is allowed and makes the automatic share 0.
        d->OwnerObjekt = owner;
        return d;
    }
    static void Type(TVXDoubleEdit* e, const char* text) {
        e->setText(text);
        ASSERT_TRUE(e->SetData(nullptr, soNormalSet));
    }
};

TEST_F(VlozKonstr, SharePricedByTheWindowsMethod) {
    TTestObjekt window(method_.get());
    TVXDataClassObject record(DC_VYBAVENI_ITEM());
    auto d = Make(&record, &window);
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Další konstrukce"));
    EXPECT_EQ(d->size(), QSize(457, 158));
    EXPECT_TRUE(d->VXDoubleEdit1->isEnabled());
    d->VXCheckBox1->SetChecked(true);
    // With the automatic share on, the share follows the price, so its own edit is locked.
    EXPECT_FALSE(d->VXDoubleEdit1->isEnabled());
    Type(d->VXDoubleEdit2, "50000");
    // Taken from the same function the dialog relies on, so this checks that the price reaches it
    // and the result lands in both fields, not the formula itself.
    const double expected = AddedConstructionShare(method_.get(), 50000.0);
    EXPECT_GT(expected, 0.0);
    EXPECT_DOUBLE_EQ(record.GetDouble("ZP"), expected);
    EXPECT_DOUBLE_EQ(record.GetDouble("K4"), expected);
    Type(d->VXDoubleEdit2, "0,004");
    // For a price this small the share has to be exactly 0, hence the exact comparison.
    EXPECT_EQ(record.GetDouble("ZP"), 0.0);
    d->show();
    QCoreApplication::processEvents();
    Grab(d.get(), "vlozkonstr");
}

TEST_F(VlozKonstr, WithoutWindowByHandAndCancelled) {
    TVXDataClassObject record(DC_VYBAVENI_ITEM());
    record.SetDouble("Cena konstrukce", 80000.0);
    auto d = Make(&record, nullptr);
    // Turning the automatic share on prices at once; without a window the share is 0.
    record.SetDouble("ZP", 7.0);
    d->VXCheckBox1->SetChecked(true);
    EXPECT_EQ(record.GetDouble("ZP"), 0.0);
    // Switched back to entry by hand, so the 12.5 typed next goes to both share fields unchanged.
    d->VXCheckBox1->SetChecked(false);
    Type(d->VXDoubleEdit1, "12,5");
    EXPECT_DOUBLE_EQ(record.GetDouble("ZP"), 12.5);
    EXPECT_DOUBLE_EQ(record.GetDouble("K4"), 12.5);
    // Queued before ShowModal, which does not return until a button is clicked from within its
    // event loop.
    QTimer::singleShot(0, [&] { d->VXButton2->click(); });
    EXPECT_EQ(d->ShowModal(), mrCancel);
    // Cancel only sets the result; the typed share stays in the record, so discarding it is up to
    // the caller.
    EXPECT_DOUBLE_EQ(record.GetDouble("ZP"), 12.5);
    QTimer::singleShot(0, [&] { d->VXButton1->click(); });
    EXPECT_EQ(d->ShowModal(), mrOk);
}

} // namespace
