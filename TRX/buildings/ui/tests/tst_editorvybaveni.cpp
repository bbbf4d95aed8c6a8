// The equipment editor on an in-memory store with a maker's, a user's and a temporary
// construction per kind: opening, the tree by construction element with its state images, the
// class grid and its buttons, the decree check boxes, the standard descriptions, adding, editing,
// deleting and saving constructions with their warnings, and item dialogs that outlive the editor.

#include "EditorVybaveni.h"
#include "FEditorItem.h"
#include "FEditorVybaveni.h"
#include "FrameGrab.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXFiles.h"
#include "VXGrid.h"
#include "VXLabel.h"
#include "VXMemo.h"
#include "VXMessageBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"
#include "VXTreeView.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

const char* const kNoSelection =
    "Nemáte vybranou žádnou konstrukci.\nKlikněte nejprve na nějakou konstrukci v "
    "seznamu,\n(objeví se u ní šipka) a tu pak můžete dále upravovat.";

TVXDataObject* Construction(const char* name, uint8_t typ, uint8_t konstrukce) {
    auto* r = new TVXDataClassObject(DC_EDITOR_ITEM());
    r->SetString("Nazev", Utf8ToVX(name));
    r->SetByte("Typ", typ);
    r->SetByte("Konstrukce", konstrukce);
    return r;
}

// The state image of a node against picture k of the strip beside the program.
bool HasGlyph(QTreeWidgetItem* node, int k) {
    const QImage strip(VXToQString(GetExeDir() + "Graphics/EditorVybaveni.png"));
    if (strip.isNull() || node->icon(0).isNull()) return false;
    // Through a pixmap as the editor's icons go: a pixmap stores premultiplied alpha, whose rounding
    // of half-transparent pixels depends on the processor's code path.
    const QImage want = QPixmap::fromImage(strip.copy(k * 16, 0, 16, 16))
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32);
    return node->icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32) == want;
}

class EditorVybaveni : public ::testing::Test {
protected:
    static void SetUpTestSuite() { VXLibraryInit(); }
    void SetUp() override {
        testutils::UseCzechLocale();
        InitVXControls();
        Globals->SetDefaults();
        status_ = std::make_unique<TVXAppStatus>();
        store_ = std::make_unique<TEditorVybaveni>();
        SetEditorVybaveniStore(store_.get());
        for (uint8_t kind : {0, 1, 2, 3, 4, 9}) {
            store_->AddItem(Construction("Výrobce", 0, 1), kind);
            store_->AddItem(Construction("Uživatel", 1, 2), kind);
            store_->AddItem(Construction("Dočasná", 2, 2), kind);
        }
    }
    void TearDown() override {
        delete WEditorVybaveni().data();
        for (TFEditorItem* d : Dialogs())
            delete d;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetEditorVybaveniStore(nullptr);
        store_.reset();
        status_.reset();
        EditorVybaveniExpImpHook() = nullptr;
    }
    TFEditorVybaveni* Open() {
        TFEditorVybaveni* w = OpenEditorVybaveni(nullptr, QIcon());
        QCoreApplication::processEvents();
        return w;
    }
    static QList<TFEditorItem*> Dialogs() {
        QList<TFEditorItem*> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = dynamic_cast<TFEditorItem*>(w)) out << d;
        return out;
    }
    static TFEditorItem* OnlyDialog() {
        const QList<TFEditorItem*> d = Dialogs();
        return d.size() == 1 ? d.front() : nullptr;
    }
    static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QTreeWidgetItem* Element(TFEditorVybaveni* w, int i) { return w->BTreeView->Tree()->topLevelItem(i); }
    // The construction node of the element with the name.
    QTreeWidgetItem* Node(TFEditorVybaveni* w, int element, const char* name) {
        QTreeWidgetItem* e = Element(w, element);
        for (int i = 0; e && i < e->childCount(); ++i)
            if (e->child(i)->text(0) == U(name)) return e->child(i);
        return nullptr;
    }
    void Select(TFEditorVybaveni* w, QTreeWidgetItem* node) { w->BTreeView->Tree()->setCurrentItem(node); }
    void ClickCell(TVXGrid* grid, int32_t col, int32_t row) {
        ASSERT_TRUE(grid->NewSelection(col, row));
        QWidget* editor = grid->CurrentEditor();
        ASSERT_NE(editor, nullptr);
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(editor->width() / 2, editor->height() / 2));
        QCoreApplication::processEvents();
    }
    QStringList RowCells(TVXGrid* grid, int row) {
        QStringList c;
        for (int k = 1; k < 5; ++k)
            c << grid->Cell(k, row);
        return c;
    }
    TVXDataObject* Stored(uint8_t kind, uint16_t i) { return store_->GetItem(i, kind); }

    std::unique_ptr<TVXAppStatus> status_;
    std::unique_ptr<TEditorVybaveni> store_;
};

TEST_F(EditorVybaveni, OpensOnceWithTreeGridAndStateImages) {
    TFEditorVybaveni* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(WEditorVybaveni(), w);
    EXPECT_EQ(w->windowTitle(), U("Editor vybavení"));
    EXPECT_EQ(w->size(), QSize(720, 478));
    EXPECT_TRUE(std::count(status_->PopupWindows.begin(), status_->PopupWindows.end(), w) == 1);
    EXPECT_EQ(status_->ActiveWindow, w);
    ASSERT_EQ(w->TabControl1->count(), 6);
    EXPECT_EQ(w->TabControl1->tabText(2), U("Rodinný dům"));
    EXPECT_EQ(w->TabControl1->tabText(5), U("Vedlejší stavba"));
    // The building's 26 elements, the store's constructions below their element.
    QTreeWidget* tree = w->BTreeView->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 26);
    EXPECT_EQ(Element(w, 0)->text(0), U("Základy včetně zemních prací"));
    EXPECT_EQ(Element(w, 0)->childCount(), 1);
    EXPECT_EQ(Element(w, 1)->childCount(), 2);
    EXPECT_TRUE(HasGlyph(Node(w, 0, "Výrobce"), 7));
    EXPECT_TRUE(HasGlyph(Node(w, 1, "Uživatel"), 6));
    EXPECT_TRUE(HasGlyph(Node(w, 1, "Dočasná"), 8));
    // The grid: the building purposes, the working record's standard class.
    EXPECT_EQ(w->Grid->RowCount(), 19);
    EXPECT_EQ(w->Grid->Cell(0, 0), U("A. zdravotní péče"));
    EXPECT_EQ(w->Grid->Cell(0, 18), U("Z. skladování a úprava zemědělských produktů"));
    EXPECT_EQ(RowCells(w->Grid, 0), QStringList({"0", "1", "0", "0"}));
    EXPECT_TRUE(w->Grid->AllowedCell(0, 0)); // the caption column cannot be entered
    EXPECT_FALSE(w->Grid->AllowedCell(1, 0));
    EXPECT_FALSE(w->ToolEdit->isEnabled());
    // Other tabs: their kinds' elements and type rows.
    w->TabControl1->setCurrentIndex(4);
    EXPECT_EQ(w->Kind(), 4);
    EXPECT_EQ(tree->topLevelItemCount(), 12);
    EXPECT_EQ(w->Grid->RowCount(), 3);
    EXPECT_EQ(w->Grid->Cell(0, 2), U("Typ C - kovové, neumožňující podkroví"));
    w->TabControl1->setCurrentIndex(1);
    EXPECT_EQ(tree->topLevelItemCount(), 25);
    EXPECT_EQ(w->Grid->RowCount(), 13);
    w->TabControl1->setCurrentIndex(0);
    Select(w, Node(w, 1, "Uživatel"));
    Grab(w, "feditorvybaveni");
    // The command again shows the same window; closing frees it.
    EXPECT_EQ(OpenEditorVybaveni(nullptr, QIcon()), w);
    w->close();
    Flush();
    EXPECT_EQ(WEditorVybaveni(), nullptr);
    EXPECT_TRUE(std::count(status_->PopupWindows.begin(), status_->PopupWindows.end(), w) == 0);
}

TEST_F(EditorVybaveni, SelectingBindsTheConstructionAndTheGridEditsItsClass) {
    TFEditorVybaveni* w = Open();
    TVXDataObject* user = Stored(0, 1);
    user->SetByte("Stav.%", 1, 0); // "P" in the first row
    user->SetDword("Vyhlaska", 0);
    Select(w, Node(w, 1, "Uživatel"));
    EXPECT_EQ(w->DataObject, user);
    EXPECT_EQ(w->KonstrukceLabel->text(), U("Uživatel"));
    EXPECT_TRUE(w->ToolEdit->isEnabled());
    EXPECT_TRUE(w->ToolDelete->isEnabled());
    w->VXPopupMenu1Popup();
    EXPECT_TRUE(w->MenuEdit->isEnabled());
    EXPECT_EQ(RowCells(w->Grid, 0), QStringList({"1", "0", "0", "0"}));
    // "S" clicked where "P" is set: only "S", class 2; clicked again: no class.
    user->SetDword("Datum", 0);
    ClickCell(w->Grid, 2, 0);
    EXPECT_EQ(user->GetByte("Stav.%", 0), 2);
    EXPECT_EQ(RowCells(w->Grid, 0), QStringList({"0", "1", "0", "0"}));
    EXPECT_NE(user->GetDword("Datum"), 0u);
    ClickCell(w->Grid, 2, 0);
    EXPECT_EQ(user->GetByte("Stav.%", 0), 0);
    EXPECT_EQ(RowCells(w->Grid, 0), QStringList({"0", "0", "0", "0"}));
    // "N" for every purpose row.
    w->ButtonN->Click();
    EXPECT_EQ(user->GetByte("Stav.%", 0), 4);
    EXPECT_EQ(user->GetByte("Stav.%", 18), 4);
    EXPECT_EQ(user->GetByte("Stav.%", 19), 2); // beyond the building's rows
    EXPECT_EQ(RowCells(w->Grid, 5), QStringList({"0", "0", "1", "0"}));
    // The decree check boxes are bits of "Vyhlaska".
    EXPECT_FALSE(w->VyhlaskaCheck[2]->isChecked());
    w->VyhlaskaCheck[2]->click();
    w->VyhlaskaCheck[12]->click();
    EXPECT_EQ(user->GetDword("Vyhlaska"), (1u << 2) | (1u << 12));
    EXPECT_EQ(w->VyhlaskaCheck[12]->text(), "3");
    // A maker's construction responds as well.
    Select(w, Node(w, 0, "Výrobce"));
    ClickCell(w->Grid, 4, 1);
    EXPECT_EQ(Stored(0, 0)->GetByte("Stav.%", 1), 8);
    // An element node: the working record again is not bound, the commands go off.
    Select(w, Element(w, 3));
    EXPECT_FALSE(w->ToolEdit->isEnabled());
    w->VXPopupMenu1Popup();
    EXPECT_FALSE(w->MenuDelete->isEnabled());
    EXPECT_TRUE(w->MenuAdd->isEnabled());
}

TEST_F(EditorVybaveni, StandardDescriptionOfTheElementAtTheRowsType) {
    TFEditorVybaveni* w = Open();
    w->TabControl1->setCurrentIndex(2);
    // Type "CH" (code 8) of a family house is the bit 0x100 of the house descriptions.
    Select(w, Node(w, 1, "Uživatel"));
    EXPECT_EQ(w->Memo1->Text(), QString()); // row "Typ A": no description of walls for it
    ASSERT_TRUE(w->Grid->NewSelection(1, 8));
    EXPECT_EQ(w->Memo1->Text(),
              U("Montovaný (prefa železobeton) s tepelnou izolací, jakékoliv výplňové zdivo"));
    // Selecting a construction shows it for the grid's current row; element 1 has no text.
    Select(w, Node(w, 0, "Výrobce"));
    EXPECT_EQ(w->Grid->Row(), 8);
    EXPECT_EQ(w->Memo1->Text(), QString());
    Select(w, Node(w, 1, "Dočasná"));
    EXPECT_EQ(w->Memo1->Text(),
              U("Montovaný (prefa železobeton) s tepelnou izolací, jakékoliv výplňové zdivo"));
    ASSERT_TRUE(w->Grid->NewSelection(1, 12)); // "Typ L", timber: bit 0x1000
    EXPECT_EQ(w->Memo1->Text(), U("Montované panely na bázi dřevní hmoty s tepelnou izolací"));
}

TEST_F(EditorVybaveni, AddingThroughTheItemDialog) {
    TFEditorVybaveni* w = Open();
    // The first element selected presets its number.
    Select(w, Element(w, 0));
    w->AddConst();
    TFEditorItem* d = OnlyDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), U("Položka editoru vybavení:"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->IsModal());
    EXPECT_EQ(status_->ActiveWindow, d);
    EXPECT_EQ(d->ClassLabel->text(), U("Zatřídit do Budov"));
    EXPECT_EQ(d->VXSelection1->text(), U("1. Základy včetně zemních prací"));
    d->VXStringEdit1->setText(U("Pasy z prostého betonu"));
    d->VXStringEdit1->SetData(nullptr, soNormalSet);
    Grab(d, "feditoritem");
    d->OKButton->Click();
    Flush();
    EXPECT_TRUE(Dialogs().isEmpty());
    ASSERT_EQ(store_->GetCount(0), 4);
    TVXDataObject* added = Stored(0, 3);
    EXPECT_EQ(VXToQString(added->GetString("Nazev")), U("Pasy z prostého betonu"));
    EXPECT_EQ(added->GetByte("Konstrukce"), 1);
    EXPECT_NE(added->GetDword("Datum"), 0u);
    QTreeWidgetItem* node = Node(w, 0, "Pasy z prostého betonu");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(HasGlyph(node, 6));
    // A construction node presets its own element; the Insert key adds too.
    Select(w, Node(w, 1, "Uživatel"));
    ASSERT_TRUE(w->TreeViewKeyDown(Qt::Key_Insert));
    d = OnlyDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->VXSelection1->text(), U("2. Svislé konstrukce"));
    d->CancelButton->Click(); // discards
    Flush();
    EXPECT_EQ(store_->GetCount(0), 4);
    // Nothing selected presets nothing, and a record without element is not added.
    w->FillVybaveniTree();
    w->AddConst();
    d = OnlyDialog();
    ASSERT_NE(d, nullptr);
    const uint8_t none = d->Record()->GetByte("Konstrukce");
    EXPECT_TRUE(none == 0 || none == NaN_Byte) << int(none);
    d->OKButton->Click();
    Flush();
    EXPECT_EQ(store_->GetCount(0), 4);
}

TEST_F(EditorVybaveni, EditingDeletingAndSavingWithTheirWarnings) {
    testutils::MessageBoxRecorder boxes(IDNO);
    TFEditorVybaveni* w = Open();
    // Without a selected construction: the warnings.
    w->UpdateConst();
    w->DelConst();
    w->Tmp2UsrConst();
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[0].text, kNoSelection);
    EXPECT_EQ(boxes.Shown()[0].title, "Upozornění");
    EXPECT_EQ(boxes.Shown()[0].flags, uint32_t(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(boxes.Shown()[1].text,
              "Nemáte vybranou žádnou konstrukci.\nKlikněte nejprve na nějakou konstrukci v "
              "seznamu,(objeví se u ní šipka) a tu pak můžete odstranit.");
    EXPECT_EQ(boxes.Shown()[2].text,
              "Nemáte vybranou žádnou konstrukci.\nKlikněte nejprve na nějakou konstrukci v "
              "seznamu,(objeví se u ní šipka) a tu pak můžete uložit.");
    // A maker's construction can be neither edited nor deleted.
    Select(w, Node(w, 0, "Výrobce"));
    w->UpdateConst();
    w->DelConst();
    EXPECT_EQ(boxes.Shown()[3].text,
              "Tato konstrukce nelze upravovat!\nUpravovat lze pouze konstrukce přidané "
              "uživatelem.");
    EXPECT_EQ(boxes.Shown()[4].text,
              "Tato konstrukce nelze smazat!\nMazat lze pouze konstrukce přidané uživatelem.");
    EXPECT_TRUE(Dialogs().isEmpty());
    EXPECT_EQ(store_->GetCount(0), 3);
    // Saving a user's construction: it is saved already.
    Select(w, Node(w, 1, "Uživatel"));
    w->Tmp2UsrConst();
    EXPECT_EQ(boxes.Shown()[5].text,
              "Tato konstrukce je již uložena!\nUložit lze pouze dočasně přidané konstrukce.");
    // Answering No to the delete question keeps it but shows the working record.
    ASSERT_TRUE(w->TreeViewKeyDown(Qt::Key_Delete));
    EXPECT_EQ(boxes.Shown()[6].text,
              "Chystáte se odstranit konstrukci - Uživatel.\nChcete jí opravdu odstranit?");
    EXPECT_EQ(boxes.Shown()[6].flags, uint32_t(MB_YESNO | MB_ICONWARNING));
    EXPECT_EQ(store_->GetCount(0), 3);
    EXPECT_EQ(w->DataObject, w->WorkingRecord());
    EXPECT_EQ(w->KonstrukceLabel->text(), QString());

    // Editing the temporary construction makes it the user's, under its new name.
    TVXDataObject* temporary = Stored(0, 2);
    Select(w, Node(w, 1, "Dočasná"));
    ASSERT_TRUE(w->TreeViewKeyDown(Qt::Key_Return));
    TFEditorItem* d = OnlyDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d->Record(), temporary); // a copy
    d->VXStringEdit1->setText(U("Zdivo smíšené"));
    d->VXStringEdit1->SetData(nullptr, soNormalSet);
    EXPECT_EQ(VXToQString(temporary->GetString("Nazev")), U("Dočasná"));
    d->OKButton->Click();
    Flush();
    EXPECT_EQ(VXToQString(temporary->GetString("Nazev")), U("Zdivo smíšené"));
    EXPECT_EQ(temporary->GetByte("Typ"), 1);
    EXPECT_EQ(w->KonstrukceLabel->text(), U("Zdivo smíšené"));
    QTreeWidgetItem* node = Node(w, 1, "Zdivo smíšené");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Node(w, 1, "Dočasná"), nullptr);
    EXPECT_TRUE(HasGlyph(node, 6));
    EXPECT_EQ(TFEditorVybaveni::NodeConstruction(node), temporary);
    // Saving a temporary construction of another kind.
    w->TabControl1->setCurrentIndex(3);
    Select(w, Node(w, 1, "Dočasná"));
    w->Tmp2UsrConst();
    EXPECT_EQ(Stored(3, 2)->GetByte("Typ"), 1);
    EXPECT_TRUE(HasGlyph(Node(w, 1, "Dočasná"), 6));
    // Yes deletes it from the tree and the store.
    testutils::MessageBoxRecorder yes(IDYES);
    w->DelConst();
    EXPECT_EQ(store_->GetCount(3), 2);
    EXPECT_EQ(Node(w, 1, "Dočasná"), nullptr);
    EXPECT_EQ(w->DataObject, w->WorkingRecord());
    // Enter on an element node opens and closes it.
    Select(w, Element(w, 5));
    const bool expanded = Element(w, 5)->isExpanded();
    w->TreeViewKeyDown(Qt::Key_Return);
    EXPECT_NE(Element(w, 5)->isExpanded(), expanded);
}

TEST_F(EditorVybaveni, DialogsOutliveTheirEditor) {
    TFEditorVybaveni* w = Open();
    Select(w, Element(w, 4));
    w->AddConst();
    TFEditorItem* add = OnlyDialog();
    ASSERT_NE(add, nullptr);
    Select(w, Node(w, 1, "Uživatel"));
    w->UpdateConst();
    TFEditorItem* edit = nullptr;
    for (TFEditorItem* d : Dialogs())
        if (d != add) edit = d;
    ASSERT_NE(edit, nullptr);
    delete w;
    EXPECT_EQ(WEditorVybaveni(), nullptr);
    EXPECT_TRUE(add->Editor.isNull());
    // "Ok" still reaches the store; closing shows no editor.
    add->VXStringEdit1->setText(U("Stropy trámové"));
    add->VXStringEdit1->SetData(nullptr, soNormalSet);
    add->OKButton->Click();
    edit->VXStringEdit1->setText(U("Přejmenovaná"));
    edit->VXStringEdit1->SetData(nullptr, soNormalSet);
    edit->OKButton->Click();
    Flush();
    EXPECT_TRUE(Dialogs().isEmpty());
    ASSERT_EQ(store_->GetCount(0), 4);
    EXPECT_EQ(VXToQString(Stored(0, 3)->GetString("Nazev")), U("Stropy trámové"));
    EXPECT_EQ(Stored(0, 3)->GetByte("Konstrukce"), 5);
    EXPECT_EQ(VXToQString(Stored(0, 1)->GetString("Nazev")), U("Přejmenovaná"));

    // An edited construction deleted meanwhile is not touched.
    testutils::MessageBoxRecorder yes(IDYES);
    w = Open();
    Select(w, Node(w, 1, "Dočasná"));
    w->UpdateConst();
    TFEditorItem* late = OnlyDialog();
    ASSERT_NE(late, nullptr);
    Select(w, Node(w, 1, "Dočasná"));
    w->DelConst();
    EXPECT_EQ(late->Stored, nullptr);
    late->OKButton->Click();
    Flush();
    EXPECT_EQ(store_->GetCount(0), 3);
}

TEST_F(EditorVybaveni, PendingEventsDuringAFillNeverLeaveAMixedTree) {
    for (int i = 0; i < 30; ++i)
        store_->AddItem(Construction("Vzor", 1, uint8_t(1 + i % 26)), 0);
    TFEditorVybaveni* w = Open();
    // A tab changed by a pending event in the middle of the fill: the tree ends as the new tab's.
    int ran = 0;
    QTimer::singleShot(0, w, [w, &ran] {
        ++ran;
        w->TabControl1->setCurrentIndex(2);
    });
    w->FillVybaveniTree();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(w->Kind(), 2);
    QTreeWidget* tree = w->BTreeView->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 26);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), U("Základy"));
    int constructions = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        constructions += tree->topLevelItem(i)->childCount();
    EXPECT_EQ(constructions, 3);
    // The editor closed by a pending event: the fill stops without touching it.
    w->TabControl1->setCurrentIndex(0);
    QPointer<TFEditorVybaveni> guard(w);
    QTimer::singleShot(0, w, [w] { delete w; });
    w->FillVybaveniTree();
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(WEditorVybaveni(), nullptr);
}

TEST_F(EditorVybaveni, SplitterAndImportExport) {
    TFEditorVybaveni* w = Open();
    EXPECT_FALSE(w->SplitterCanResize(250));
    EXPECT_TRUE(w->SplitterCanResize(251));
    w->Splitter1->setSizes({100, 600});
    EXPECT_GT(w->BTreeView->width(), 250);
    std::vector<std::pair<int, QWidget*>> calls;
    EditorVybaveniExpImpHook() = [&](int mode, QWidget* owner) {
        calls.emplace_back(mode, owner);
        return 0;
    };
    w->ToolImport->trigger();
    w->ToolExport->trigger();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair(0, static_cast<QWidget*>(w)));
    EXPECT_EQ(calls[1], std::make_pair(1, static_cast<QWidget*>(nullptr)));
    EXPECT_EQ(w->BTreeView->Tree()->topLevelItemCount(), 26); // not filled again
}

} // namespace
