/*
 * Builds the shared window and keeps its controls in step with one edited record. The work comes
 * in stages: the constructor lays out the controls, Finish adds the subclass's tree and binds the
 * record, and SetupCommon sets the mode and fills the choices, so each stage needs the one before
 * it. Level rows, tree rows and the price text come from the subclass through virtual calls. A
 * newly selected tree node is passed to TreeChange, and TakeRecord then lets a subclass load a
 * looked-up record into the edited one.
 */
#include "ThuWindow.h"

#include "CostValueRecords.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXGrid.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "VXSelection.h"
#include "VXStatusBar.h"
#include "VXStringEdit.h"
#include "VXTreeView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QSplitter>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

// The minimum width is the measured text plus 8 pixels, so the text has to be set before it is
// measured. A null name leaves the object name unset.
TVXLabel* TFThuWindow::CaptionLabel(QWidget* parent, TVXComponent* owner, const char* text,
                                    const char* name) {
    auto* l = new TVXLabel(parent, owner);
    l->SetAutoWidth(true);
    if (name) l->setObjectName(name);
    l->SetText(U(text));
    // The layout keeps the whole caption.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(l->text()) + 8);
    return l;
}

TVXDoubleEdit* TFThuWindow::AmountEdit(QWidget* parent, TVXComponent* owner, const QString& name,
                                       const char* reference, int decimals, bool readOnly) {
    auto* e = new TVXDoubleEdit(parent, owner);
    e->setObjectName(name);
    e->Reference = reference;
    e->SetDecimalPlaces(decimals);
    e->setFixedWidth(110);
    if (readOnly) e->SetReadOnly(true);
    return e;
}

// Only the pointer to the question text is kept, so the text must outlive the window, as a string
// literal does.
TFThuWindow::TFThuWindow(QWidget* parent, const char* name, const char* caption, const char* question)
    : TVXDialogForm(parent), question_(question) {
    setObjectName(name);
    setWindowTitle(U(caption));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setChildrenCollapsible(false);
    top->addWidget(Splitter1, 1);

    LeftPanel = new QWidget(Splitter1);
    LeftPanel->setObjectName("Panel1");
    auto* left = new QVBoxLayout(LeftPanel);
    left->setContentsMargins(4, 4, 2, 4);
    VXSelection1 = new TVXSelection(LeftPanel, this);
    VXSelection1->setObjectName("VXSelection1");
    VXSelection1->Reference = "ROCNIK";
    // Byte width matches the GetByte and SetByte calls that access ROCNIK in this class.
    VXSelection1->IntType = TVXSelection::itByte;
    VXSelection1->AutoWidth = false;
    left->addWidget(VXSelection1);
    TreeHost = new QWidget(LeftPanel);
    auto* treeLayout = new QVBoxLayout(TreeHost);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    left->addWidget(TreeHost, 1);

    auto* right = new QWidget(Splitter1);
    auto* r = new QVBoxLayout(right);
    r->setContentsMargins(2, 4, 4, 4);
    auto* head = new QGridLayout;
    head->addWidget(CaptionLabel(right, this, "Název:"), 0, 0);
    VXStringEditNazev = new TVXStringEdit(right, this);
    VXStringEditNazev->setObjectName("VXStringEditNazev");
    VXStringEditNazev->Reference = "NAZEV";
    head->addWidget(VXStringEditNazev, 0, 1);
    head->addWidget(CaptionLabel(right, this, "JKSO:"), 1, 0);
    VXStringEditJKSO = new TVXStringEdit(right, this);
    VXStringEditJKSO->setObjectName("VXStringEditJKSO");
    VXStringEditJKSO->Reference = "JKSO";
    head->addWidget(VXStringEditJKSO, 1, 1);
    head->setColumnStretch(1, 1);
    r->addLayout(head);
    AboveTabs = new QWidget(right);
    auto* above = new QVBoxLayout(AboveTabs);
    above->setContentsMargins(0, 0, 0, 0);
    r->addWidget(AboveTabs);

    PageControl1 = new TVXPageControl(right, this);
    PageControl1->setObjectName("PageControl1");
    // Both pages start without a parent and are not put into PageControl1 here; until they are
    // added there, nothing shows or owns them.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    r->addWidget(PageControl1, 1);

    // The element grid: its share and price columns edit through hidden patterns.
    auto* shares = new QVBoxLayout(TabSheet2);
    shares->setContentsMargins(4, 4, 4, 4);
    PatternOP = new TVXDoubleEdit(TabSheet2, this);
    PatternOP->setObjectName("PatternOP");
    PatternOP->Reference = "OP";
    PatternOP->SetDecimalPlaces(4);
    PatternOP->ControlFunction = cfGridPattern;
    PatternOP->hide();
    PatternPC = new TVXIntEdit(TabSheet2, this);
    PatternPC->setObjectName("PatternPC");
    PatternPC->Reference = "PC";
    // The width agrees with GridGetData, which reads the prices with GetDword.
    PatternPC->SetIntType(itDWord);
    PatternPC->ControlFunction = cfGridPattern;
    PatternPC->hide();
    VXGrid1 = new TVXGrid(TabSheet2, this);
    VXGrid1->setObjectName("VXGrid1");
    VXGrid1->ReferenceType = rtVector;
    VXGrid1->SetColCount(5);
    VXGrid1->SetRowCount(kThuElementCount);
    const int widths[] = {230, 90, 22, 100, 28};
    for (int c = 0; c < 5; ++c)
        VXGrid1->SetColWidth(c, widths[c]);
    // Columns 1 and 3 name their edit control by the object names set above, so the strings must
    // change together. The empty entries are the element name and the two unit columns, which have
    // no editor.
    VXGrid1->ColControls = {"", "PatternOP", "", "PatternPC", ""};
    // The cells take the look of their patterns, sized as their columns.
    PatternOP->setGeometry(0, 0, widths[1], 20);
    PatternPC->setGeometry(0, 0, widths[3], 20);
    VXGrid1->OnGetData = [this](TVXGrid*, bool& handled) { GridGetData(handled); };
    shares->addWidget(VXGrid1, 1);

    auto* buttons = new QHBoxLayout;
    VXButton1 = new TVXButton(right, this);
    VXButton1->setObjectName("VXButton1");
    VXButton1->setText(U("Přidat nemovitost do seznamu porovnatelných nemovitostí"));
    VXButton2 = new TVXButton(right, this);
    VXButton2->setObjectName("VXButton2");
    VXButton2->setText(U("Uzavřít databázi"));
    buttons->addWidget(VXButton1);
    buttons->addStretch(1);
    buttons->addWidget(VXButton2);
    r->addLayout(buttons);
    Splitter1->setStretchFactor(1, 1);

    VXStatusBar1 = new TVXStatusBar(this, this);
    VXStatusBar1->setObjectName("VXStatusBar1");
    top->addWidget(VXStatusBar1);

    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    VXButton2->OnClick = [this](TVXButton*) { VXButton2Click(); };
    VXSelection1->OnChangeData = [this](TVXSelection*, uint32_t v, bool onLoad) {
        VXSelection1ChangeData(v, onLoad);
    };
}

// Members are destroyed after this body and the base class with its child widgets later still, so
// record_ frees the record while the controls exist.
TFThuWindow::~TFThuWindow() {
    // The controls go after this body: none may reach the record meanwhile.
    DataObject = nullptr;
}

// Call this once: a second call would make record_ delete the very record it is given again.
void TFThuWindow::Finish(TVXTreeView* tree, QWidget* aboveTabs) {
    Tree = tree;
    TreeHost->layout()->addWidget(tree);
    if (aboveTabs) AboveTabs->layout()->addWidget(aboveTabs);
    // A null node means that nothing is current any more, and filling_ marks changes caused by a
    // refill; neither counts as a choice.
    QObject::connect(tree->Tree(), &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem* node, QTreeWidgetItem*) {
                         if (!filling_ && node) TreeChange(Tree->GetItemParam(node));
                     });
    Loaded();
    // The window always edits a record of its own, also when none was handed over.
    if (!DataObject) DataObject = new TVXDataClassObject(DC_THU_ITEM());
    record_.reset(DataObject);
    SetDataObject(DataObject, ExtraDataObject);
    Splitter1->setSizes({260, 560});
    resize(860, 600);
}

// RebuildTree reads the record without a null check, so Finish must have run first.
void TFThuWindow::SetupCommon(int8_t mode, TVXList* target) {
    mode_ = mode;
    VXButton1->setVisible(mode == 1);
    target_ = target;
    RebuildTree();
    if (mode == 2) {
        Tree->setEnabled(false);
        VXSelection1->setEnabled(false);
    }
}

void TFThuWindow::RebuildTree() {
    TVXDataObject* r = DataObject;
    // A stored level that is no longer installed leaves the record as a new one.
    if (!LevelExists(r->GetByte("ROCNIK"))) {
        TVXDataClassObject fresh(DC_THU_ITEM());
        // The values go into the existing object, so record_ and the bound controls keep a valid
        // pointer.
        r->Assign(&fresh);
        SetDataObject(r, ExtraDataObject);
    }
    TThuSelTable levels = LevelTable();
    // The selection receives the new rows before levels_ gives up the old ones, so it is not left
    // pointing at freed rows. This relies on the move keeping the row storage at the same address.
    VXSelection1->SetParams(const_cast<SelItem*>(levels.Rows()));
    levels_ = std::move(levels);
    VXSelection1->GetData();
    VXSelection1->setCursorPosition(0);
    tree_ = TreeTable(r->GetByte("ROCNIK"));
    // The look-ups write a group's number as its short text; the tree takes the field itself.
    treeRows_.assign(tree_.Rows(), tree_.Rows() + tree_.Count());
    // A group row with the short text "12" ends up with the number 12 as the pointer itself, which
    // must no longer be read as a string. Only the copy is changed; its other texts still belong
    // to tree_, which has to stay alive with it.
    for (SelItem& row : treeRows_)
        if (row.value == SEL_GROUP_BEGIN && row.shortText)
            row.shortText = reinterpret_cast<const char*>(intptr_t(std::atol(row.shortText)));
    // Filling can change the current item, and without the flag the handler from Finish would call
    // TreeChange for a node nobody picked.
    filling_ = true;
    Tree->SetParams(treeRows_.data());
    Tree->FillByParams();
    filling_ = false;
}

void TFThuWindow::TakeRecord(TVXDataObject* looked) {
    TVXDataObject* r = DataObject;
    if (looked) {
        r->Assign(looked);
    } else {
        // The level is saved first because assigning the fresh record overwrites ROCNIK too.
        const uint8_t level = r->GetByte("ROCNIK");
        TVXDataClassObject fresh(DC_THU_ITEM());
        r->Assign(&fresh);
        r->SetByte("ROCNIK", level);
    }
    SetDataObject(r, ExtraDataObject);
}

// Walks the whole tree, nested nodes included; if several nodes carry the value, the first in tree
// order wins.
QTreeWidgetItem* TFThuWindow::FindNode(int32_t value) const {
    for (QTreeWidgetItemIterator it(Tree->Tree()); *it; ++it)
        if (Tree->GetItemParam(*it) == value) return *it;
    return nullptr;
}

bool TFThuWindow::SelectNode(int32_t value) {
    QTreeWidgetItem* node = FindNode(value);
    if (!node) return false;
    Tree->Tree()->scrollToItem(node);
    // Qt sends no change signal when the item is already current, so TreeChange is called
    // directly; otherwise the signal leads there. Either way it runs once.
    if (Tree->Tree()->currentItem() == node)
        TreeChange(value);
    else
        Tree->Tree()->setCurrentItem(node);
    return true;
}

// The level parameter is ignored: RebuildTree reads ROCNIK from the record, so the selection must
// have stored the choice by now. Returning on load keeps the refill inside RebuildTree from
// starting another one.
void TFThuWindow::VXSelection1ChangeData(uint32_t, bool onLoad) {
    if (onLoad || !Tree) return;
    RebuildTree();
    LevelChanged();
}

void TFThuWindow::GridGetData(bool& handled) {
    // Set before the record check, so the request counts as handled even without a record, and the
    // cells then keep their content.
    handled = true;
    TVXDataObject* r = DataObject;
    if (!r) return;
    const QLocale locale;
    for (int j = 0; j < kThuElementCount; ++j) {
        const auto e = uint16_t(j);
        VXGrid1->SetCell(0, j, VXToQString(TVXString(ThuElementName(j))));
        // Four decimals as in PatternOP, with the default locale's separator: 0.25 shows as 0,2500
        // under a Czech locale.
        VXGrid1->SetCell(1, j, locale.toString(r->GetDouble("OP.%", e), 'f', 4));
        VXGrid1->SetCell(2, j, "%");
        VXGrid1->SetCell(3, j, PriceCell(r->GetDword("PC.%", e)));
        VXGrid1->SetCell(4, j, U("Kč"));
    }
}

void TFThuWindow::VXButton1Click() {
    if (!target_) return;
    // The list gets a separate object, so later edits or tree choices do not alter it. It is
    // inserted before the question, so it stays whatever the answer.
    auto* copy = new TVXDataClassObject(DC_THU_ITEM());
    copy->Assign(DataObject);
    target_->Insert(copy);
    const int answer =
        VXMessageBox(VXFromQString(U(question_)), "Zpráva - dotaz"_vx, MB_YESNO | MB_ICONQUESTION);
    // Yes keeps the window open for further picks. Any other answer ends it, with mrOk when modal
    // so that the caller can tell it from a cancel.
    if (answer == IDYES) return;
    if (IsModal())
        done(mrOk);
    else
        Close();
}

// Records already added to the target list stay there.
void TFThuWindow::VXButton2Click() {
    Close();
}
