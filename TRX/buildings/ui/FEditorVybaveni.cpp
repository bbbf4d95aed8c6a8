/*
 * Editor window for equipment constructions: a tab chooses the kind, a tree lists the
 * constructions under their elements, and a grid shows four class columns for the bound record.
 * Selecting a construction binds the form to the stored record itself, so grid changes go straight
 * into it; after a fill the form is bound to a blank working record. Tree nodes hold only record
 * addresses, while the store keeps the records. TFEditorItem dialogs return their results through
 * AddVybaveniItem and UpdateVybaveniItem. The filling_ flag keeps selection handling out while
 * nodes are built or deleted.
 */
#include "FEditorVybaveni.h"

#include "BuildingTables.h"
#include "EditorVybaveni.h"
#include "EditorVybaveniClass.h"
#include "FEditorItem.h"
#include "HouseTables.h"
#include "SharedRecords.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataClassObject.h"
#include "VXFiles.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXLabel.h"
#include "VXMemo.h"
#include "VXMessageBox.h"
#include "VXPopupMenu.h"
#include "VXToolBar.h"
#include "VXTreeView.h"
#include "VXWindowHooks.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The decree whose lists the editor shows.
constexpr VyhlaskaCode kTreeDecree = 10;
// Item data role that holds a construction's address as a quintptr. Element nodes leave it unset,
// which is how NodeConstruction tells the two sorts of node apart.
constexpr int kConstructionRole = Qt::UserRole + 1;

// Maps a tab index to its kind and runs parallel to kTabs. The last step is not consecutive: tab 5
// is kind 9, so an index must not be used as a kind.
const uint8_t kKinds[6] = {0, 1, 2, 3, 4, 9};
const char* const kTabs[6] = {"Budova", "Hala", "Rodinný dům", "Chata", "Garáž", "Vedlejší stavba"};

// In this and the next three tables the position of a row is its value, because Fixed numbers them
// from 0. "Typ CH" takes position 8 here, so "Typ I" is 9; inserting or reordering rows would
// shift the values.
const char* const kDomekTypy[] = {
    "Typ A - zděné, jedno NP, nepodsklpený",       "Typ B - zděné, dvě NP, nepodsklpený",
    "Typ C - zděné, jedno NP, podsklpený",         "Typ D - zděné, dvě NP, podsklpený",
    "Typ E - monolitické, jedno NP, nepodsklpený", "Typ F - monolitické, dvě NP, nepodsklpený",
    "Typ G - monolitické, jedno NP, podsklpený",   "Typ H - monolitické, dvě NP, podsklpený",
    "Typ CH - montované, jedno NP, nepodsklpený",  "Typ I - montované, dvě NP, nepodsklpený",
    "Typ J - montované, jedno NP, podsklpený",     "Typ K - montované, dvě NP, podsklpený",
    "Typ L - dřevěné, jedno NP, nepodsklpený",     "Typ M - dřevěné, dvě NP, nepodsklpený",
    "Typ N - dřevěné, jedno NP, podsklpený",       "Typ O - dřevěné, dvě NP, podsklpený",
};
const char* const kChataTypy[] = {
    "Typ A - zděné, umožňující podkroví",
    "Typ B - zděné, neumožňující podkroví",
    "Typ C - dřevěné srubové, umožňující p.",
    "Typ D - dřevěné srubové, neumožňující p.",
    "Typ E - dřevěné oboustraně ob., umožňující p.",
    "Typ F - dřevěné oboustraně ob., neumožňující p.",
    "Typ G - montované, umožňující podkroví",
    "Typ H - montované, neumožňující podkroví",
    "Typ CH - dřevěné jednostraně ob., neumožňující p.",
};
const char* const kGarazTypy[] = {
    "Typ A - zděné, umožňující podkroví",
    "Typ B - zděné, neumožňující podkroví",
    "Typ C - kovové, neumožňující podkroví",
};
const char* const kVedlejsiTypy[] = {
    "Typ A - zděné, umožňující podkroví",
    "Typ B - zděné, neumožňující podkroví",
    "Typ C - dřevěné oboustraně ob., umožňující p.",
    "Typ D - dřevěné oboustraně ob., neumožňující p.",
    "Typ E - dřev. nebo kov. jednostr. ob., umožňující p.",
    "Typ F - dřev. nebo kov. jednostr. ob., neumožňující p.",
    "Typ G - přístřešky, neumožňující podkroví",
};

// The position is the bit number in the record's "Vyhlaska" field: "178" is bit 0 and "3" is bit
// 12. Reordering the captions would change what saved bits mean.
const char* const kDecrees[13] = {"178", "295", "279", "127", "173", "338", "325",
                                  "540", "452", "640", "617", "76",  "3"};

template <size_t N> std::vector<std::pair<int32_t, QString>> Fixed(const char* const (&rows)[N]) {
    std::vector<std::pair<int32_t, QString>> out;
    for (size_t i = 0; i < N; ++i)
        out.emplace_back(int32_t(i), U(rows[i]));
    return out;
}

// Flattens a selection table into value and caption pairs. Group marks are left out, so a row's
// position in the result can differ from its place in the table; a null table gives an empty list.
std::vector<std::pair<int32_t, QString>> FromTable(const SelItem* table) {
    std::vector<std::pair<int32_t, QString>> out;
    for (const SelItem* r = table; r && r->value != SEL_END; ++r)
        if (r->value != SEL_GROUP_BEGIN && r->value != SEL_GROUP_END)
            out.emplace_back(r->value, VXToQString(TVXString(r->caption)));
    return out;
}

// The purpose or type rows of a kind's class grid.
std::vector<std::pair<int32_t, QString>> RowTable(uint8_t kind) {
    switch (kind) {
    case 0:
        return FromTable(BudovaUcelItems(kTreeDecree, false));
    case 1:
        return FromTable(HalaUcelItems(kTreeDecree));
    case 2:
        return Fixed(kDomekTypy);
    case 3:
        return Fixed(kChataTypy);
    case 4:
        return Fixed(kGarazTypy);
    case 9:
        return Fixed(kVedlejsiTypy);
    default:
        return {};
    }
}

// The order of these rows numbers the elements: the first row is element 1 in a record's
// "Konstrukce" field. An unknown kind gives null, which the fill treats as no elements.
const ElementRow* Elements(uint8_t kind) {
    switch (kind) {
    case 0:
        return BudovaKonstrukce(kTreeDecree);
    case 1:
        return HalaKonstrukce(kTreeDecree);
    case 2:
        return DomekKonstrukce(kTreeDecree);
    case 3:
        return ChataKonstrukce(kTreeDecree);
    case 4:
        return GarazKonstrukce(kTreeDecree);
    case 9:
        return VedlejsiKonstrukce(kTreeDecree);
    default:
        return nullptr;
    }
}

// The standard descriptions of element konstrukce (from 1) for the type bits.
TVXString Popis(uint8_t kind, uint8_t konstrukce, uint32_t bits) {
    TVXString text;
    // Element 0 and NaN_Byte both stand for no element and give an empty text. The check also
    // keeps the konstrukce - 1 below from going under zero.
    if (konstrukce == 0 || konstrukce == NaN_Byte) return text;
    switch (kind) {
    case 0:
        // Kinds 0 and 1 take the element counted from 0, the other kinds take it counted from 1.
        // For element 3 this call passes 2, while DomekPopisOfMask gets 3.
        BudovaKonstrukcePopis(text, kTreeDecree, bits, konstrukce - 1);
        break;
    case 1:
        HalaKonstrukcePopis(text, kTreeDecree, bits, konstrukce - 1);
        break;
    case 2:
        DomekPopisOfMask(text, kTreeDecree, konstrukce, bits);
        break;
    case 3:
        ChataPopisOfMask(text, kTreeDecree, konstrukce, bits);
        break;
    case 4:
        GarazPopisOfMask(text, kTreeDecree, konstrukce, bits);
        break;
    case 9:
        VedlejsiPopisOfMask(text, kTreeDecree, konstrukce, bits);
        break;
    default:
        break;
    }
    return text;
}

// The tool bar's glyphs 0 to 5 and the tree's state images 6 (user), 7 (maker), 8 (temporary),
// a strip of 16 × 16 pictures beside the program.
const std::vector<QIcon>& Glyphs() {
    // Built once, on first use, which must come after the application object exists because
    // QPixmap needs it. If the picture cannot be loaded, the list still has nine empty icons, so
    // the fixed indexes 0 to 8 stay valid. Picture 7, for example, is cut from x = 112.
    static std::vector<QIcon> icons = [] {
        QImage strip(VXToQString(GetExeDir() + "Graphics/EditorVybaveni.png"));
        std::vector<QIcon> out;
        for (int i = 0; i < 9; ++i)
            out.push_back(strip.isNull() ? QIcon()
                                         : QIcon(QPixmap::fromImage(strip.copy(i * 16, 0, 16, 16))));
        return out;
    }();
    return icons;
}

// The Typ values do not follow the order of the pictures: Typ 0 (maker) uses picture 7, Typ 1
// (user) picture 6 and Typ 2 (temporary) picture 8.
QIcon StateIcon(uint8_t typ) {
    switch (typ) {
    case 0:
        return Glyphs()[7];
    case 1:
        return Glyphs()[6];
    case 2:
        return Glyphs()[8];
    default:
        return {};
    }
}

// Matches by address and never reads through record, so a pointer kept by a dialog can be checked
// here before anything uses it.
bool InStore(TEditorVybaveni* store, const TVXDataObject* record, uint8_t kind) {
    if (!store || !record) return false;
    for (uint16_t i = 0; i < store->GetCount(kind); ++i)
        if (store->GetItem(i, kind) == record) return true;
    return false;
}

} // namespace

// Holds the one open editor. Being a QPointer, it turns null by itself when the window is
// destroyed, and OpenEditorVybaveni then builds a new one.
QPointer<TFEditorVybaveni>& WEditorVybaveni() {
    static QPointer<TFEditorVybaveni> window;
    return window;
}

// Entry point for the import and export dialog, filled in from outside. The first argument is 0
// for import and 1 for export; while the hook is empty, both commands do nothing.
std::function<int(int, QWidget*)>& EditorVybaveniExpImpHook() {
    static std::function<int(int, QWidget*)> hook;
    return hook;
}

TFEditorVybaveni::TFEditorVybaveni(QWidget* parent) : TVXChildForm(parent) {
    setObjectName("FEditorVybaveni");
    setWindowTitle(U("Editor vybavení"));
    setWindowFlags(windowFlags() | Qt::Window);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(2);

    ToolBar1 = new TVXToolBar(this, this);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setIconSize(QSize(16, 16));
    const auto tool = [&](int glyph, const char* text, auto handler) {
        QAction* a = ToolBar1->addAction(Glyphs()[size_t(glyph)], U(text));
        QObject::connect(a, &QAction::triggered, this, handler);
        return a;
    };
    ToolAdd = tool(0, "Přidat konstrukci", [this] { AddConst(); });
    ToolDelete = tool(1, "Odstranit konstrukci", [this] { DelConst(); });
    ToolEdit = tool(2, "Upravit konstrukci", [this] { UpdateConst(); });
    ToolSave = tool(3, "Uložit dočasnou konstrukci", [this] { Tmp2UsrConst(); });
    ToolBar1->addSeparator();
    ToolImport = tool(4, "Import dat", [this] { ImportConst(); });
    ToolExport = tool(5, "Export dat", [this] { ExportConst(); });
    top->addWidget(ToolBar1);

    TabControl1 = new QTabBar(this);
    TabControl1->setObjectName("TabControl1");
    for (const char* t : kTabs)
        TabControl1->addTab(U(t));
    top->addWidget(TabControl1);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setChildrenCollapsible(false);
    top->addWidget(Splitter1, 1);
    BTreeView = new TVXTreeView(Splitter1, this);
    BTreeView->setObjectName("BTreeView");
    // The splitter refuses to make the tree 250 pixels wide or narrower.
    BTreeView->setMinimumWidth(251);
    BTreeView->Tree()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter routes the tree's key presses through eventFilter to TreeViewKeyDown before the
    // tree handles them itself.
    BTreeView->Tree()->installEventFilter(this);

    VXPopupMenu1 = new TVXPopupMenu(this, this);
    VXPopupMenu1->setObjectName("VXPopupMenu1");
    MenuAdd = VXPopupMenu1->addAction(U("Přidat konstrukci"), this, [this] { AddConst(); });
    MenuEdit = VXPopupMenu1->addAction(U("Upravit konstrukci"), this, [this] { UpdateConst(); });
    MenuDelete = VXPopupMenu1->addAction(U("Odstranit konstrukci"), this, [this] { DelConst(); });
    MenuSave = VXPopupMenu1->addAction(U("Uložit dočasnou konstrukci"), this, [this] { Tmp2UsrConst(); });

    auto* right = new QWidget(Splitter1);
    auto* r = new QVBoxLayout(right);
    r->setContentsMargins(6, 4, 6, 4);
    auto* head = new QHBoxLayout;
    auto* caption = new TVXLabel(right, this);
    caption->SetAutoWidth(true);
    caption->SetText(U("Konstrukce:"));
    head->addWidget(caption);
    KonstrukceLabel = new TVXLabel(right, this);
    KonstrukceLabel->setObjectName("KonstrukceLabel");
    QFont bold = KonstrukceLabel->font();
    bold.setBold(true);
    KonstrukceLabel->setFont(bold);
    head->addWidget(KonstrukceLabel, 1);
    r->addLayout(head);

    auto* decrees = new TVXLabel(right, this);
    decrees->SetAutoWidth(true);
    decrees->SetText(U("Platí pro vyhlášku:"));
    r->addWidget(decrees);
    auto* checks = new QGridLayout;
    checks->setHorizontalSpacing(4);
    for (int i = 0; i < 13; ++i) {
        auto* c = new TVXCheckBox(right, this);
        c->setObjectName("VyhlaskaCheck" + QString::number(i));
        c->setText(U(kDecrees[i]));
        c->Reference = "Vyhlaska";
        // All thirteen boxes share the one "Vyhlaska" double word and differ only in BitNr. They
        // are laid out seven to a row, so box 9 stands in row 1, column 2.
        c->IntType = TVXCheckBox::itDword;
        c->BitNr = i;
        VyhlaskaCheck[i] = c;
        checks->addWidget(c, i / 7, i % 7);
    }
    r->addLayout(checks);

    auto* purpose = new QHBoxLayout;
    auto* purposeLabel = new TVXLabel(right, this);
    purposeLabel->SetAutoWidth(true);
    purposeLabel->SetText(U("Účel užití stavby"));
    // The class buttons stand over their grid columns.
    purpose->setSpacing(0);
    // 262 is the width given to grid column 0 below, and 22 is that of the class columns. Change
    // them together, or the buttons no longer line up with their columns.
    purposeLabel->setFixedWidth(262 + 1);
    purpose->addWidget(purposeLabel);
    const auto classButton = [&](const char* name, const char* text, int column) {
        auto* b = new TVXButton(right, this);
        b->setObjectName(name);
        b->setText(U(text));
        b->setFixedWidth(22);
        // Class columns are counted from 0 here and in the record functions, but from 1 in the
        // grid, where column 0 holds the row's caption. Button N is column 2 and belongs to grid
        // column 3.
        b->OnClick = [this, column](TVXButton*) { ClassButton(column); };
        purpose->addWidget(b);
        return b;
    };
    ButtonP = classButton("ButtonP", "P", 0);
    ButtonS = classButton("ButtonS", "S", 1);
    ButtonN = classButton("ButtonN", "N", 2);
    ButtonC = classButton("ButtonC", "C", 3);
    purpose->addStretch(1);
    r->addLayout(purpose);

    const char* const refs[4] = {"P", "S", "N", "C"};
    for (int k = 0; k < 4; ++k) {
        auto* p = new TVXRadioButtonG(right, this);
        // These hidden radio buttons serve as the grid's column controls. Their object names must
        // match the names listed in ColControls.
        p->setObjectName(QString("Pattern") + refs[k]);
        p->Reference = refs[k];
        p->IntType = TVXRadioButtonG::itBool;
        p->AllowUncheck = true;
        p->ControlFunction = cfGridPattern;
        p->hide();
        PatternClass[k] = p;
    }
    Grid = new TVXGrid(right, this);
    Grid->setObjectName("Grid");
    Grid->ReferenceType = rtVector;
    Grid->SetColCount(5);
    Grid->SetColWidth(0, 262);
    for (int c = 1; c < 5; ++c)
        Grid->SetColWidth(c, 22);
    Grid->ColControls = {"", "PatternP", "PatternS", "PatternN", "PatternC"};
    Grid->OnGetData = [this](TVXGrid*, bool& handled) {
        // Setting handled tells the grid that its cells are supplied here, by GridGetData, which
        // computes them from the record's class data.
        handled = true;
        GridGetData();
    };
    Grid->OnEnableCell = [this](TVXGrid*, int32_t c, int32_t row, uint8_t& state) {
        GridEnableCell(c, row, state);
    };
    Grid->OnSelectCell = [this](TVXGrid*, int32_t c, int32_t row, bool&) { GridSelectCell(c, row); };
    Grid->OnDataChanged = [this](TVXGrid*, int32_t c, int32_t row) { GridDataChanged(c, row); };
    r->addWidget(Grid, 1);

    auto* popisLabel = new TVXLabel(right, this);
    popisLabel->SetAutoWidth(true);
    popisLabel->SetText(U("Popis standardu konstrukce:"));
    r->addWidget(popisLabel);
    Memo1 = new TVXMemo(right, this);
    Memo1->setObjectName("Memo1");
    Memo1->SetAutoWrap(true);
    Memo1->SetParentColor(false);
    Memo1->setFixedHeight(64);
    r->addWidget(Memo1);
    Splitter1->setStretchFactor(1, 1);

    // Connected only after the tabs were added: the first addTab makes a tab current and emits
    // currentChanged, which would otherwise start a fill before the tree exists.
    QObject::connect(TabControl1, &QTabBar::currentChanged, this, [this](int) { TabControl1Change(); });
    QObject::connect(BTreeView->Tree(), &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem* node, QTreeWidgetItem*) {
                         // Clearing or deleting nodes also changes the current item. Without this
                         // test BTreeViewSelected would run in the middle of a fill, update or
                         // deletion.
                         if (!filling_) BTreeViewSelected(node);
                     });
    QObject::connect(BTreeView->Tree(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        VXPopupMenu1Popup();
        VXPopupMenu1->popup(BTreeView->Tree()->viewport()->mapToGlobal(at));
    });

    Loaded();
    // The blank working record the opener handed over; one of its own otherwise.
    if (!DataObject) DataObject = new TVXDataClassObject(DC_EDITOR_ITEM());
    // working_ owns the blank record for the life of the window. Records of the store are bound in
    // its place but never put into working_.
    working_.reset(DataObject);
    rows_ = RowTable(Kind());
    BindTo(working_.get());
    EnableCommands(false);
    resize(720, 478);
    Splitter1->setSizes({251, 720 - 251});
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFEditorVybaveni::~TFEditorVybaveni() {
    FormDestroy();
}

void TFEditorVybaveni::FormDestroy() {
    if (VXLBasedApplication) VXLBasedApplication->DeletePopupWnd(this);
    // Only the registered window clears the registration, so destroying another instance leaves
    // the open editor known.
    if (WEditorVybaveni() == this) WEditorVybaveni() = nullptr;
    // The controls go after this body: none may reach a record meanwhile.
    DataObject = nullptr;
}

// Falls back to the first tab's kind when there is no tab bar or no current tab (index -1), so
// callers get a kind from kKinds in any case.
uint8_t TFEditorVybaveni::Kind() const {
    const int i = TabControl1 ? TabControl1->currentIndex() : 0;
    return kKinds[i >= 0 && i < 6 ? i : 0];
}

// Gives null for a null node and also for an element node, whose unset role reads as 0. Callers
// use that as the test for "a construction is selected".
TVXDataObject* TFEditorVybaveni::NodeConstruction(const QTreeWidgetItem* node) {
    return node ? reinterpret_cast<TVXDataObject*>(node->data(0, kConstructionRole).value<quintptr>())
                : nullptr;
}

TVXDataObject* TFEditorVybaveni::SelectedConstruction() const {
    return NodeConstruction(BTreeView->Tree()->currentItem());
}

bool TFEditorVybaveni::eventFilter(QObject* watched, QEvent* event) {
    // Returning true ends the handling of the key, so the tree does not also act on Enter or
    // Delete.
    if (watched == BTreeView->Tree() && event->type() == QEvent::KeyPress &&
        TreeViewKeyDown(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return TVXChildForm::eventFilter(watched, event);
}

void TFEditorVybaveni::Warn(const char* text) {
    VXMessageBox(VXFromQString(U(text)), "Upozornění"_vx, MB_OK | MB_ICONWARNING);
}

void TFEditorVybaveni::BindTo(TVXDataObject* record) {
    SetDataObject(record, nullptr);
}

void TFEditorVybaveni::EnableCommands(bool construction) {
    for (QAction* a : {ToolDelete, ToolEdit, ToolSave})
        a->setEnabled(construction);
}

QTreeWidgetItem* TFEditorVybaveni::ElementNode(uint8_t konstrukce) const {
    // Elements count from 1 and elements_ from 0, so element 3 is elements_[2]. A number past the
    // list has no node and gives null.
    if (konstrukce == 0 || konstrukce > elements_.size()) return nullptr;
    return elements_[konstrukce - 1u];
}

QTreeWidgetItem* TFEditorVybaveni::AddNode(TVXDataObject* record) {
    QTreeWidgetItem* parent = ElementNode(record->GetByte("Konstrukce"));
    // A record whose element is not in this kind's list gets no node. It stays in the store but is
    // not shown, so callers must expect null.
    if (!parent) return nullptr;
    auto* node = new QTreeWidgetItem(parent);
    node->setText(0, VXToQString(record->GetString("Nazev")));
    node->setData(0, kConstructionRole, QVariant::fromValue(quintptr(record)));
    node->setIcon(0, StateIcon(record->GetByte("Typ")));
    return node;
}

// Searches the children of each element by record address. The address identifies a construction
// even when several have the same name.
QTreeWidgetItem* TFEditorVybaveni::FindNode(const TVXDataObject* record) const {
    for (QTreeWidgetItem* e : elements_)
        for (int i = 0; i < e->childCount(); ++i)
            if (NodeConstruction(e->child(i)) == record) return e->child(i);
    return nullptr;
}

void TFEditorVybaveni::FillVybaveniTree() {
    // A refill asked for under a running fill (a tab changed by a pending event) runs after it.
    if (filling_) {
        refill_ = true;
        return;
    }
    // Events processed during the fill may destroy the window, so the loop checks this guard
    // before it touches a member again.
    QPointer<TFEditorVybaveni> self(this);
    QTreeWidget* tree = BTreeView->Tree();
    do {
        refill_ = false;
        filling_ = true;
        tree->setUpdatesEnabled(false);
        tree->clear();
        // clear() has just deleted the nodes that elements_ points to, so the list must be emptied
        // with it.
        elements_.clear();
        const uint8_t kind = Kind();
        for (const ElementRow* e = Elements(kind); e && e->Code != SEL_END; ++e) {
            auto* node = new QTreeWidgetItem(tree);
            node->setText(0, VXToQString(TVXString(e->Name)));
            // The parameter is the element's position counted from 0; AddConst adds 1 to get the
            // element number for a new record.
            BTreeView->SetItemParam(node, int32_t(elements_.size()));
            elements_.push_back(node);
        }
        if (TEditorVybaveni* store = EditorVybaveniStore()) {
            for (uint16_t i = 0; i < store->GetCount(kind) && !refill_; ++i) {
                // Pending events run now and then, but no user input: the editor is neither
                // closed nor refilled by the user under a running fill.
                if (i % 10 == 9) {
                    // Reached at i = 9, 19, 29 and so on. An event may change the tab, which only
                    // sets refill_; the loop then stops and starts again with the new Kind().
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                    if (!self) return;
                    if (refill_) break;
                }
                AddNode(store->GetItem(i, kind));
            }
        }
        tree->setUpdatesEnabled(true);
        filling_ = false;
    } while (refill_);
    // The previous selection went with the old nodes, so the form returns to the blank record and
    // the name, description and commands are reset to match.
    BindTo(working_.get());
    KonstrukceLabel->SetText(QString());
    Memo1->SetText(QString());
    EnableCommands(false);
}

void TFEditorVybaveni::BTreeViewSelected(QTreeWidgetItem* node) {
    TVXDataObject* construction = NodeConstruction(node);
    EnableCommands(construction != nullptr);
    // An element node only switches the commands off; the record bound before stays bound, and its
    // name and description stay shown.
    if (!construction) return;
    // Binding comes first, because ShowVybaveniPopis reads the element from DataObject and would
    // otherwise describe the record selected before.
    BindTo(construction);
    ShowVybaveniPopis();
    KonstrukceLabel->SetText(VXToQString(construction->GetString("Nazev")));
}

void TFEditorVybaveni::VXPopupMenu1Popup() {
    const bool construction = SelectedConstruction() != nullptr;
    for (QAction* a : {MenuEdit, MenuDelete, MenuSave})
        a->setEnabled(construction);
}

void TFEditorVybaveni::GridGetData() {
    rows_ = RowTable(Kind());
    Grid->SetRowCount(int32_t(rows_.size()));
    TVXDataObject* r = DataObject;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const auto row = int32_t(i);
        Grid->SetCell(0, row, rows_[i].second);
        // The record's classes for this row are turned into flags before the flags are read in the
        // next loop. Flag k goes to grid column k + 1; with no record every cell shows "0".
        if (r) VybaveniClassToFlags(r, uint16_t(i));
        for (int k = 0; k < 4; ++k)
            Grid->SetCell(k + 1, row, r && VybaveniClassFlag(r, uint16_t(i), k) ? "1" : "0");
    }
}

void TFEditorVybaveni::GridEnableCell(int32_t col, int32_t, uint8_t& state) {
    if (col == 0) state = 1;
}

void TFEditorVybaveni::ShowPopis(int32_t row) {
    TVXDataObject* r = DataObject;
    if (!r || row < 0 || size_t(row) >= rows_.size()) return;
    // The lookup takes the row's own value, not its position, since skipped group marks can make
    // the two differ. The resulting bits choose the standard descriptions of the record's element.
    const auto bits = uint32_t(LookupConstructionCode(rows_[size_t(row)].first));
    Memo1->SetText(VXToQString(Popis(Kind(), r->GetByte("Konstrukce"), bits)));
}

void TFEditorVybaveni::GridSelectCell(int32_t, int32_t row) {
    ShowPopis(row);
}

void TFEditorVybaveni::ShowVybaveniPopis() {
    ShowPopis(Grid->Row());
}

void TFEditorVybaveni::GridDataChanged(int32_t col, int32_t row) {
    TVXDataObject* r = DataObject;
    // Only the class columns 1 to 4 of a known row change the record; the caption column and
    // out-of-range cells are ignored.
    if (!r || col < 1 || col > 4 || row < 0 || size_t(row) >= rows_.size()) return;
    r->SetDword("Datum", GetTimeStamp());
    VybaveniClassChanged(r, uint16_t(row), col - 1);
    // All four cells are read back, not only the changed one, because setting one class may alter
    // the others in the same row.
    for (int k = 0; k < 4; ++k)
        Grid->SetCell(k + 1, row, VybaveniClassFlag(r, uint16_t(row), k) ? "1" : "0");
}

void TFEditorVybaveni::ClassButton(int column) {
    TVXDataObject* r = DataObject;
    if (!r) return;
    // Sets one class for all rows of the record, then redraws the grid to match. For column 2,
    // each row gets "1" in grid column 3 and "0" in columns 1, 2 and 4.
    VybaveniClassAll(r, column, uint16_t(rows_.size()));
    for (size_t i = 0; i < rows_.size(); ++i)
        for (int k = 0; k < 4; ++k)
            Grid->SetCell(k + 1, int32_t(i), k == column ? "1" : "0");
}

TFEditorItem* TFEditorVybaveni::OpenDialog(TVXDataObject* record, int mode) {
    // Must come directly before the dialog is constructed: its constructor finds the record as its
    // DataObject and takes ownership. Without it the dialog would make a blank record of its own.
    SetNextFormData(record, nullptr);
    // Not a child of the editor: a dialog may outlive it.
    auto* dialog = new TFEditorItem();
    if (VXLBasedApplication) {
        VXLBasedApplication->InsertPopupWnd(dialog);
        VXLBasedApplication->ChangeActiveWnd(dialog);
    }
    // The dialog keeps the kind of the tab that is current now. The user may switch tabs while it
    // is open, so its result comes back with that kind.
    dialog->InitEditorItem(mode, Kind());
    dialog->Editor = this;
    // Dialogs closed since the last call have left null pointers in the list; they are removed
    // here so that it does not grow.
    dialogs_.erase(std::remove(dialogs_.begin(), dialogs_.end(), nullptr), dialogs_.end());
    dialogs_.emplace_back(dialog);
    return dialog;
}

void TFEditorVybaveni::AddConst() {
    QTreeWidgetItem* node = BTreeView->Tree()->currentItem();
    // A new construction starts with the element of the selected construction or element node. An
    // element node with parameter 2 gives element 3; with nothing selected, the field is left as
    // the new record has it.
    uint8_t preset = 0;
    if (TVXDataObject* c = NodeConstruction(node))
        preset = c->GetByte("Konstrukce");
    else if (node)
        preset = uint8_t(BTreeView->GetItemParam(node) + 1);
    auto* record = new TVXDataClassObject(DC_EDITOR_ITEM());
    if (preset) record->SetByte("Konstrukce", preset);
    OpenDialog(record, TFEditorItem::kAdd)->show();
}

// Takes ownership of record on every path: it goes into the store, or is deleted when no element
// was chosen or there is no store.
void TFEditorVybaveni::AddVybaveniItem(TVXDataObject* record, uint8_t kind) {
    const uint8_t konstrukce = record ? record->GetByte("Konstrukce") : 0;
    TEditorVybaveni* store = EditorVybaveniStore();
    if (!record || konstrukce == 0 || konstrukce == NaN_Byte || !store) {
        delete record;
        return;
    }
    record->SetDword("Datum", GetTimeStamp());
    store->AddItem(record, kind);
    // The tree shows another kind since the dialog opened: nothing to show there.
    if (kind != Kind()) return;
    if (QTreeWidgetItem* node = AddNode(record)) BTreeView->Tree()->scrollToItem(node);
}

void TFEditorVybaveni::UpdateConst() {
    TVXDataObject* stored = SelectedConstruction();
    if (!stored) {
        Warn("Nemáte vybranou žádnou konstrukci.\nKlikněte nejprve na nějakou konstrukci v seznamu,\n"
             "(objeví se u ní šipka) a tu pak můžete dále upravovat.");
        return;
    }
    // Typ 0 marks the maker's constructions, which are refused here and in DelConst; only the
    // others can be renamed, moved or deleted.
    if (stored->GetByte("Typ") == 0) {
        Warn("Tato konstrukce nelze upravovat!\nUpravovat lze pouze konstrukce přidané uživatelem.");
        return;
    }
    // The dialog edits a copy, so Cancel leaves the stored record untouched. The cast relies on
    // the records in the store being TVXDataClassObject.
    auto* copy = new TVXDataClassObject(*static_cast<TVXDataClassObject*>(stored));
    TFEditorItem* dialog = OpenDialog(copy, TFEditorItem::kEdit);
    // Set before the dialog is shown, because Ok needs Stored to know which record to overwrite,
    // and DelConst looks for it to detach dialogs of a deleted construction.
    dialog->Stored = stored;
    dialog->show();
}

void TFEditorVybaveni::UpdateVybaveniItem(TVXDataObject* copy, TVXDataObject* stored, uint8_t kind) {
    std::unique_ptr<TVXDataObject> owned(copy);
    // stored may have been deleted while the dialog was open, so it must be found in the store
    // before it is used. owned frees the copy on every return.
    if (!copy || !InStore(EditorVybaveniStore(), stored, kind)) return;
    copy->SetDword("Datum", GetTimeStamp());
    if (copy->GetByte("Typ") == 2) copy->SetByte("Typ", 1);
    const bool shown = kind == Kind();
    if (shown) {
        KonstrukceLabel->SetText(VXToQString(copy->GetString("Nazev")));
        filling_ = true;
        // The node is removed and built anew because the edit may have changed the element: going
        // from element 2 to 5 moves it under elements_[4].
        delete FindNode(stored);
        filling_ = false;
    }
    // The contents are copied into the existing record, so its address stays the same for the
    // store and for other dialogs that refer to it.
    stored->Assign(copy);
    if (!shown) return;
    if (QTreeWidgetItem* node = AddNode(stored)) {
        BTreeView->Tree()->scrollToItem(node);
        // Making the node current runs BTreeViewSelected, now that filling_ is off again, which
        // binds the form to the record.
        BTreeView->Tree()->setCurrentItem(node);
    } else {
        // The new element has no node in this tree, so nothing is selected and the form goes back
        // to the blank record.
        BindTo(working_.get());
        EnableCommands(false);
    }
    ShowVybaveniPopis();
}

void TFEditorVybaveni::DelConst() {
    QTreeWidgetItem* node = BTreeView->Tree()->currentItem();
    TVXDataObject* c = NodeConstruction(node);
    if (!c) {
        Warn("Nemáte vybranou žádnou konstrukci.\nKlikněte nejprve na nějakou konstrukci v seznamu,"
             "(objeví se u ní šipka) a tu pak můžete odstranit.");
        return;
    }
    if (c->GetByte("Typ") == 0) {
        Warn("Tato konstrukce nelze smazat!\nMazat lze pouze konstrukce přidané uživatelem.");
        return;
    }
    const QString question =
        U("Chystáte se odstranit konstrukci - ") + node->text(0) + U(".\nChcete jí opravdu odstranit?");
    if (VXMessageBox(VXFromQString(question), "Upozornění"_vx, MB_YESNO | MB_ICONWARNING) == IDYES) {
        // An open dialog of this construction has nothing left to update.
        for (const QPointer<TFEditorItem>& d : dialogs_)
            if (d && d->Stored == c) d->Stored = nullptr;
        filling_ = true;
        // The node goes before the record, so that no node in the tree holds the address of a
        // construction the store has removed.
        delete node;
        filling_ = false;
        if (TEditorVybaveni* store = EditorVybaveniStore()) store->RemoveItem(c, Kind());
    }
    BindTo(working_.get());
    // Qt may have made another node current while filling_ held selection handling back, so the
    // commands are set from the tree's present selection.
    EnableCommands(SelectedConstruction() != nullptr);
    Memo1->SetText(QString());
    KonstrukceLabel->SetText(QString());
}

void TFEditorVybaveni::Tmp2UsrConst() {
    QTreeWidgetItem* node = BTreeView->Tree()->currentItem();
    TVXDataObject* c = NodeConstruction(node);
    if (!c) {
        Warn("Nemáte vybranou žádnou konstrukci.\nKlikněte nejprve na nějakou konstrukci v seznamu,"
             "(objeví se u ní šipka) a tu pak můžete uložit.");
        return;
    }
    // Only a temporary construction (Typ 2) can be kept this way. It becomes Typ 1 in the stored
    // record itself, so the node needs just a new icon and no refill.
    if (c->GetByte("Typ") != 2) {
        Warn("Tato konstrukce je již uložena!\nUložit lze pouze dočasně přidané konstrukce.");
        return;
    }
    c->SetByte("Typ", 1);
    node->setIcon(0, StateIcon(1));
}

void TFEditorVybaveni::ImportConst() {
    if (EditorVybaveniExpImpHook()) EditorVybaveniExpImpHook()(0, this);
}

void TFEditorVybaveni::ExportConst() {
    if (EditorVybaveniExpImpHook()) EditorVybaveniExpImpHook()(1, nullptr);
}

// Returns true when the key was used up. Enter edits a construction but folds or unfolds an
// element, Insert works with nothing selected, and Delete on anything but a construction is left
// to the tree.
bool TFEditorVybaveni::TreeViewKeyDown(int key) {
    QTreeWidgetItem* node = BTreeView->Tree()->currentItem();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!node) return false;
        if (NodeConstruction(node))
            UpdateConst();
        else
            node->setExpanded(!node->isExpanded());
        return true;
    case Qt::Key_Insert:
        AddConst();
        return true;
    case Qt::Key_Delete:
        if (!NodeConstruction(node)) return false;
        DelConst();
        return true;
    default:
        return false;
    }
}

void TFEditorVybaveni::TabControl1Change() {
    FillVybaveniTree();
    // The grid's rows depend on the kind too, so they are read again after the tree. If a fill is
    // already running, FillVybaveniTree only notes the request and the grid is updated ahead of
    // the tree.
    Grid->GetData();
}

void ShowEditorVybaveni(TFEditorVybaveni* editor) {
    if (!editor) return;
    MessageWindow message("Připravují se data pro Editor vybavení ..."_vx);
    editor->FillVybaveniTree();
    message.Hide();
}

// Reuses the open window if there is one; parent and icon then have no effect. Either way the tree
// is filled again, so it shows the present contents of the store.
TFEditorVybaveni* OpenEditorVybaveni(QWidget* parent, const QIcon& icon) {
    TFEditorVybaveni* window = WEditorVybaveni();
    if (!window) {
        // The blank record must be handed over before the constructor runs, which takes it as the
        // working record.
        SetNextFormData(new TVXDataClassObject(DC_EDITOR_ITEM()), nullptr);
        window = new TFEditorVybaveni(parent);
        window->setWindowIcon(icon);
        if (VXLBasedApplication) {
            VXLBasedApplication->InsertPopupWnd(window);
            VXLBasedApplication->ChangeActiveWnd(window);
        }
    }
    WEditorVybaveni() = window;
    ShowEditorVybaveni(window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
