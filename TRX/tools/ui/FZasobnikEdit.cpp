/*
 * Edits the text store in a tree of categories and items beside a full text editor. Selecting an
 * item loads its stream into the editor and makes it editing_; before another item takes over, the
 * typed text is written back to the one that editing_ names. Commands that may change or drop
 * items empty the editor first, and ShowAgain reloads the selected item when they end without
 * replacing it. The flag filling_ silences the selection handler while the tree is rebuilt or a
 * node removed. The store is saved when the window is destroyed.
 */
#include "FZasobnikEdit.h"

#include "FZasobnik.h"
#include "FZasobnikItem.h"
#include "TextEditorFrame.h"
#include "ToolWindowHooks.h"
#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXDataClassObject.h"
#include "VXImageList.h"
#include "VXLabel.h"
#include "VXMdiChild.h"
#include "VXMessageBox.h"
#include "VXPopupMenu.h"
#include "VXRichText.h"
#include "VXToolBar.h"
#include "VXTreeView.h"
#include "VXWindowHooks.h"
#include "WPRichText.h"
#include "ZasobnikTextu.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSplitter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// An item node carries the item's address, its category and its picture number. A category heading
// carries only the category, so NodeItem gives null for it, and that is how the handlers tell the
// two apart.
constexpr int kItemRole = Qt::UserRole + 1;
constexpr int kCategoryRole = Qt::UserRole + 2;
constexpr int kImageRole = Qt::UserRole + 3;

// The sentence is left open on purpose: Warn adds the verb of the refused command and the full
// stop, such as "zrušit.".
const char* const kNoItem = "Nemáte vybranou žádnou položku.\nKlikněte nejprve na nějaký popis v seznamu,\n"
                            "(objeví se u něj šipka) a tu pak můžete ";

void Warn(const char* what) {
    VXMessageBox(Utf8ToVX((std::string(kNoItem) + what).c_str()), "Upozornění"_vx, MB_OK | MB_ICONWARNING);
}

// A sheet of paper, the base of the item pictures.
void Sheet(QPainter& p, const QColor& fill) {
    p.setPen(QColor(70, 70, 70));
    p.setBrush(fill);
    p.drawRect(3, 1, 9, 13);
    p.setPen(QColor(140, 140, 140));
    for (int y = 4; y <= 11; y += 3)
        p.drawLine(5, y, 10, y);
}

// The star fills x 7 to 16 and y 6 to 15, over the lower right part of the sheet, so it has to be
// drawn after Sheet.
void Star(QPainter& p, const QColor& colour) {
    QPainterPath star;
    star.moveTo(11.5, 6);
    star.lineTo(12.8, 9.2);
    star.lineTo(16, 9.4);
    star.lineTo(13.5, 11.4);
    star.lineTo(14.4, 15);
    star.lineTo(11.5, 13);
    star.lineTo(8.6, 15);
    star.lineTo(9.5, 11.4);
    star.lineTo(7, 9.4);
    star.lineTo(10.2, 9.2);
    star.closeSubpath();
    p.setPen(QColor(120, 80, 0));
    p.setBrush(colour);
    p.drawPath(star);
}

// The editor's pictures: 0 add, 1 delete, 2 change, 3 import, 4 export, 5 the valuer's default
// text, 6 the arrow of the selected text, 7 make default, 10 a maker's text, 11 a maker's default.
QPixmap Picture(int index) {
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined content, so it needs clearing before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor white(255, 255, 255), grey(205, 210, 220), gold(250, 200, 40);
    switch (index) {
    case 0:
        Sheet(p, white);
        p.setPen(QPen(QColor(0, 140, 0), 2.5));
        p.drawLine(12, 8, 12, 15);
        p.drawLine(8.5, 11.5, 15.5, 11.5);
        break;
    case 1:
        Sheet(p, white);
        p.setPen(QPen(QColor(200, 0, 0), 2.5));
        p.drawLine(9, 8, 15, 14);
        p.drawLine(15, 8, 9, 14);
        break;
    case 2:
        Sheet(p, white);
        p.setPen(QPen(QColor(40, 80, 200), 3));
        p.drawLine(8, 15, 15, 7);
        break;
    case 3:
    case 4: {
        p.setPen(QColor(90, 70, 20));
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(1, 8, 14, 7);
        p.setPen(QPen(index == 3 ? QColor(0, 140, 0) : QColor(40, 80, 200), 2));
        // Import draws from y 1 down to 11 with the head's ends at y 8; export draws from 11 up to
        // 1 with them at y 4. The sign of the 3 turns the head round.
        const int from = index == 3 ? 1 : 11, to = index == 3 ? 11 : 1;
        p.drawLine(8, from, 8, to);
        p.drawLine(8, to, 5, to + (index == 3 ? -3 : 3));
        p.drawLine(8, to, 11, to + (index == 3 ? -3 : 3));
        break;
    }
    case 5:
        Sheet(p, white);
        Star(p, gold);
        break;
    case 6: {
        QPainterPath arrow;
        arrow.moveTo(2, 5.5);
        arrow.lineTo(8, 5.5);
        arrow.lineTo(8, 2);
        arrow.lineTo(14.5, 8);
        arrow.lineTo(8, 14);
        arrow.lineTo(8, 10.5);
        arrow.lineTo(2, 10.5);
        arrow.closeSubpath();
        p.setPen(QColor(120, 0, 0));
        p.setBrush(QColor(220, 30, 30));
        p.drawPath(arrow);
        break;
    }
    case 7:
        Star(p, gold);
        break;
    case 10:
        Sheet(p, grey);
        break;
    case 11:
        Sheet(p, grey);
        Star(p, gold);
        break;
    // Numbers 8 and 9 have no drawing and give a transparent picture, but they still take a place
    // in the image list, so 10 and 11 keep their positions.
    default:
        break;
    }
    return pixmap;
}

} // namespace

// The guarded pointer empties itself when the window is destroyed, so a test for null is enough to
// see whether one is open.
QPointer<TFZasobnikEdit>& WZasobnikEdit() {
    static QPointer<TFZasobnikEdit> window;
    return window;
}

// Empty until something is assigned. ImportText calls it with 4 and ExportText with 5, each
// passing this window.
std::function<int(int, QWidget*)>& ZasobnikExpImpHook() {
    static std::function<int(int, QWidget*)> hook;
    return hook;
}

TFZasobnikEdit::TFZasobnikEdit(QWidget* parent) : TVXChildForm(parent) {
    setObjectName("FZasobnikEdit");
    setWindowTitle(U("Editor zásobníku textů"));
    setWindowFlags(windowFlags() | Qt::Window);
    VXImageList1 = new TVXImageList(16, 16, this, this);
    VXImageList1->setObjectName("VXImageList1");
    // Pictures go in by ascending number, so a number used with Picture is also the index for
    // GetImage.
    for (int i = 0; i < 12; ++i)
        VXImageList1->Add(Picture(i));

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(2);
    ToolBar1 = new TVXToolBar(this, this);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setIconSize(QSize(16, 16));
    // Takes the command as a member pointer, so a button runs the same method as the matching line
    // of the context menu.
    const auto tool = [&](const char* name, int image, const char* hint, void (TFZasobnikEdit::*handler)()) {
        QAction* a = ToolBar1->addAction(QIcon(VXImageList1->GetImage(image)), U(hint));
        a->setObjectName(name);
        a->setToolTip(U(hint));
        QObject::connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    ToolButton8 = tool("ToolButton8", 7, "Nastavit jako výchozí text", &TFZasobnikEdit::SetDefaultText);
    ToolBar1->addSeparator();
    ToolButton1 = tool("ToolButton1", 0, "Přidat položku", &TFZasobnikEdit::AddText);
    ToolButton2 = tool("ToolButton2", 1, "Odstranit položku", &TFZasobnikEdit::DelText);
    ToolButton3 = tool("ToolButton3", 2, "Upravit položku", &TFZasobnikEdit::UpdateText);
    ToolBar1->addSeparator();
    ToolButton6 = tool("ToolButton6", 3, "Importovat data", &TFZasobnikEdit::ImportText);
    ToolButton7 = tool("ToolButton7", 4, "Exportovat data", &TFZasobnikEdit::ExportText);
    top->addWidget(ToolBar1);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setChildrenCollapsible(false);
    top->addWidget(Splitter1, 1);
    VXTreeView1 = new TVXTreeView(Splitter1, this);
    VXTreeView1->setObjectName("VXTreeView1");
    VXTreeView1->setMinimumWidth(200);
    QTreeWidget* tree = VXTreeView1->Tree();
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setRootIsDecorated(true);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tree would otherwise get its key presses first; the filter lets Ctrl+Delete act as the
    // delete command.
    tree->installEventFilter(this);

    VXPopupMenu1 = new TVXPopupMenu(this, this);
    VXPopupMenu1->setObjectName("VXPopupMenu1");
    MenuAdd = VXPopupMenu1->addAction(U("Přidat položku"), this, [this] { AddText(); });
    VXPopupMenu1->addSeparator();
    MenuUpdate = VXPopupMenu1->addAction(U("Upravit položku"), this, [this] { UpdateText(); });
    MenuDelete = VXPopupMenu1->addAction(U("Odstranit položku"), this, [this] { DelText(); });
    MenuDefault = VXPopupMenu1->addAction(U("Nastavit jako výchozí"), this, [this] { SetDefaultText(); });

    auto* right = new QWidget(Splitter1);
    auto* r = new QVBoxLayout(right);
    r->setContentsMargins(4, 2, 0, 0);
    r->setSpacing(2);
    auto* head = new QHBoxLayout;
    const auto header = [&](const char* caption, const char* name) {
        auto* c = new TVXLabel(right, this);
        c->SetAutoWidth(true);
        c->SetText(U(caption));
        head->addWidget(c);
        auto* value = new TVXLabel(right, this);
        value->setObjectName(name);
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        value->SetText(U("Není"));
        head->addWidget(value, 1);
        return value;
    };
    NazevLabel = header("Název:", "NazevLabel");
    ShortcutLabel = header("Zkratka:", "ShortcutLabel");
    r->addLayout(head);
    FTextEditorFrame1 = new TFTextEditorFrame(this, right);
    r->addWidget(FTextEditorFrame1, 1);
    // A stored text is a piece of a chapter, not a page: it runs at the editor's width.
    FTextEditorFrame1->VXRichText1->SetLayoutMode(wplayNormal);
    FTextEditorFrame1->VXRichText1SetLayoutMode(FTextEditorFrame1->VXRichText1);
    FTextEditorFrame1->show();
    Splitter1->setStretchFactor(1, 1);

    QObject::connect(tree, &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem* node, QTreeWidgetItem* previous) {
                         // Clearing the tree or deleting a node also changes the current item, and
                         // the nodes passed then may be on their way out. FillTree and DelText do
                         // the needed updates themselves.
                         if (filling_) return;
                         VXTreeView1Changing(previous);
                         VXTreeView1Select(node);
                     });
    QObject::connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint& at) {
        // The menu's commands are switched to fit the current node just before it appears.
        VXPopupMenu1Popup();
        VXPopupMenu1->popup(tree->viewport()->mapToGlobal(at));
    });
    // Closing stores what was typed; the window is freed then.
    OnClose = [this](TVXForm*, TCloseAction&) { StoreEditedText(); };
    Loaded();
    // Nothing is selected yet, so the commands that need an item start switched off.
    EnableCommands(false);
    resize(820, 540);
    Splitter1->setSizes({260, 820 - 260});
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFZasobnikEdit::~TFZasobnikEdit() {
    FormDestroy();
}

// The typed text must reach its item before Save writes the store. This runs in the destructor's
// body, while the child widgets, the text editor among them, still exist.
void TFZasobnikEdit::FormDestroy() {
    StoreEditedText();
    if (TZasobnikTextu* store = ZasobnikTextu()) store->Save();
    editing_ = nullptr;
    // The slot is cleared only if it holds this very window, so another one registered there is
    // kept.
    if (WZasobnikEdit() == this) WZasobnikEdit() = nullptr;
    if (VXLBasedApplication) VXLBasedApplication->DeletePopupWnd(this);
}

// The address is kept as a plain number, and a heading or a null node yields null. It is good only
// while the store holds that item at the same address, so a node must not outlive its item.
ZTItem* TFZasobnikEdit::NodeItem(const QTreeWidgetItem* node) {
    return node ? reinterpret_cast<ZTItem*>(node->data(0, kItemRole).value<quintptr>()) : nullptr;
}

ZTItem* TFZasobnikEdit::SelectedItem() const {
    return NodeItem(VXTreeView1->Tree()->currentItem());
}

// With Kind set, only a default text has a picture (5), and -1 stands for a blank one. Without
// Kind the grey sheet is used, 11 for a default and 10 otherwise.
int TFZasobnikEdit::StateImage(const ZTItem& item) {
    if (item.Kind) return item.Default ? 5 : -1;
    return item.Default ? 11 : 10;
}

// Remembers the number beside the icon, since the number can't be read back from the icon. A
// negative one is kept as it is.
void TFZasobnikEdit::SetNodeImage(QTreeWidgetItem* node, int image) {
    node->setData(0, kImageRole, image);
    if (image < 0) {
        // A blank picture keeps the names in line.
        QPixmap blank(16, 16);
        blank.fill(Qt::transparent);
        node->setIcon(0, QIcon(blank));
    } else {
        node->setIcon(0, QIcon(VXImageList1->GetImage(image)));
    }
}

// Covers only the commands that act on a selected item; adding, importing and exporting stay
// available.
void TFZasobnikEdit::EnableCommands(bool item) {
    for (QAction* a : {ToolButton2, ToolButton3, ToolButton8})
        a->setEnabled(item);
}

bool TFZasobnikEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == VXTreeView1->Tree() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Returning true stops the tree from handling the key as well.
        if (VXTreeView1KeyDown(key->key(), key->modifiers())) return true;
    }
    return TVXChildForm::eventFilter(watched, event);
}

bool TFZasobnikEdit::VXTreeView1KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // Delete alone is left to the tree. Only Control is tested, so Ctrl+Shift+Delete passes too.
    if (key != Qt::Key_Delete || !(modifiers & Qt::ControlModifier)) return false;
    DelText();
    return true;
}

// Rebuilds the whole tree from the store and then selects the item with the given store index. An
// index outside the store, such as the -1 of the first fill, leaves nothing selected and the item
// commands off.
void TFZasobnikEdit::FillTree(int32_t index) {
    TZasobnikTextu* store = ZasobnikTextu();
    if (!store) return;
    // From now on every save writes the file anew, edited maker's texts stay in memory.
    store->RewriteFlag = true;
    QTreeWidget* tree = VXTreeView1->Tree();
    // The wanted item is held by address because its place in the tree depends on its category,
    // not on its index alone.
    const ZTItem* wanted =
        index >= 0 && size_t(index) < store->ItemCount() ? &store->GetItem(size_t(index)) : nullptr;
    QTreeWidgetItem* remembered = nullptr;
    filling_ = true;
    tree->setUpdatesEnabled(false);
    tree->clear();
    // Each category of the table gets its heading even when it has no items. An item whose
    // category isn't in the table gets no node.
    for (const SelItem* row = ZTCategoryTable(); row->value != SEL_END; ++row) {
        auto* top = new QTreeWidgetItem(tree);
        top->setText(0, VXToQString(TVXString(row->caption)));
        top->setData(0, kCategoryRole, row->value);
        for (size_t i = 0; i < store->ItemCount(); ++i) {
            ZTItem& item = store->GetItem(i);
            if (item.Category != row->value) continue;
            // StoreEditedText passes over an item without a stream, so the texts are loaded here,
            // before one can be picked for editing.
            if (!item.Text) store->LoadText(i);
            item.Modified = true;
            auto* node = new QTreeWidgetItem(top);
            node->setText(0, VXToQString(item.Name));
            node->setData(0, kItemRole, QVariant::fromValue(quintptr(&item)));
            node->setData(0, kCategoryRole, row->value);
            SetNodeImage(node, StateImage(item));
            if (&item == wanted) remembered = node;
        }
    }
    tree->setUpdatesEnabled(true);
    if (remembered) {
        // The handler is still silenced here, so this only marks the node; the call of
        // VXTreeView1Select below loads the text, once the tree is complete.
        tree->setCurrentItem(remembered);
        tree->scrollToItem(remembered);
    }
    filling_ = false;
    EnableCommands(false);
    if (remembered) {
        VXTreeView1Select(remembered);
        if (FTextEditorFrame1->VXRichText1->CanFocus()) FTextEditorFrame1->VXRichText1->SetFocus();
    }
}

// Writes the editor's content to the item in editing_, and does nothing if there is none.
void TFZasobnikEdit::StoreEditedText() {
    TZasobnikTextu* store = ZasobnikTextu();
    // The order of the tests matters: the item is looked up in the store before its Text is read,
    // because it may have been removed since it was loaded.
    if (!editing_ || !store || store->IndexOf(editing_) < 0 || !editing_->Text) return;
    const std::string rtf = FTextEditorFrame1->VXRichText1->RtfText();
    // A new stream is made instead of overwriting the old one, so a shorter text leaves no tail of
    // the longer one behind.
    editing_->Text = std::make_unique<TMemoryStream>();
    if (!rtf.empty()) editing_->Text->WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
    editing_->Text->SetPosition(0);
    editing_->Size = static_cast<uint32_t>(rtf.size());
}

// Leaves no item in editing_, so later typing would belong to nothing. A caller that keeps the
// node selected has to load it again, which ShowAgain does.
void TFZasobnikEdit::ClearEditor() {
    // What was typed belongs to its item before the editor is emptied.
    StoreEditedText();
    editing_ = nullptr;
    NazevLabel->SetText(QString());
    ShortcutLabel->SetText(QString());
    FTextEditorFrame1->VXRichText1->Editor().Clear();
    FTextEditorFrame1->VXRichText1->GetData();
}

// Takes the arrow off the node being left and restores the picture its item calls for. A heading
// or null is passed over.
void TFZasobnikEdit::VXTreeView1Changing(QTreeWidgetItem* node) {
    if (ZTItem* item = NodeItem(node)) SetNodeImage(node, StateImage(*item));
}

// Loads an item's text into the editor. A heading only switches the commands off: the editor and
// editing_ stay, and the text shown still belongs to the earlier item.
void TFZasobnikEdit::VXTreeView1Select(QTreeWidgetItem* node) {
    ZTItem* item = NodeItem(node);
    EnableCommands(item != nullptr);
    TZasobnikTextu* store = ZasobnikTextu();
    if (!item || !store) return;
    // Must come before loading, as it stores the old text first. If the same item is chosen again,
    // its typed text goes into its stream here and is read back below.
    ClearEditor();
    SetNodeImage(node, kArrowImage);
    TVXRichText* e = FTextEditorFrame1->VXRichText1;
    if (item->Text) {
        item->Text->SetPosition(0);
        e->LoadFromStream(*item->Text);
        item->Text->SetPosition(0);
    }
    // Set only after the load, so that at no point is the emptied editor taken for this item's
    // text.
    editing_ = item;
    // Puts the caret at the start of the loaded text.
    QTextCursor c = e->Internal()->textCursor();
    c.setPosition(0);
    e->Internal()->setTextCursor(c);
    NazevLabel->SetText(VXToQString(item->Name));
    ShortcutLabel->SetText(VXToQString(item->Shortcut));
}

void TFZasobnikEdit::VXPopupMenu1Popup() {
    const bool item = SelectedItem() != nullptr;
    for (QAction* a : {MenuUpdate, MenuDelete, MenuDefault})
        a->setEnabled(item);
}

// The record is handed over before the dialog is constructed, as it is meant for the next form to
// be made. Mode 0 with index -1 adds an item, and mode 1 changes the one at the index.
int TFZasobnikEdit::OpenItemDialog(TVXDataObject* record, int mode, int32_t index) {
    SetNextFormData(record, nullptr);
    TFZasobnikItem dialog(this);
    dialog.SetMode(mode);
    dialog.Index = index;
    dialog.Editor = this;
    return dialog.ShowModal();
}

void TFZasobnikEdit::AddText() {
    QTreeWidgetItem* node = VXTreeView1->Tree()->currentItem();
    // The new text is offered the category of the current item or heading, and 0 if nothing is
    // selected. With the cursor on an item of category 3, the dialog starts with 3.
    uint16_t preset = 0;
    if (ZTItem* item = NodeItem(node))
        preset = item->Category;
    else if (node)
        preset = static_cast<uint16_t>(node->data(0, kCategoryRole).toInt());
    ClearEditor();
    auto* record = new TVXDataClassObject(DC_ZT_ITEM());
    record->SetWord("Typ", preset);
    // A cancelled dialog brings the selected item back into the editor that was emptied above;
    // after OK the caret goes to the editor.
    if (OpenItemDialog(record, 0, -1) != mrOk) return ShowAgain();
    if (FTextEditorFrame1->VXRichText1->CanFocus()) FTextEditorFrame1->VXRichText1->SetFocus();
}

void TFZasobnikEdit::UpdateText() {
    TZasobnikTextu* store = ZasobnikTextu();
    ZTItem* item = SelectedItem();
    if (!item || !store) return Warn("dále upravovat.");
    auto* record = new TVXDataClassObject(DC_ZT_ITEM());
    record->SetString("Nazev", item->Name);
    record->SetString("Shortcut", item->Shortcut);
    record->SetWord("Typ", item->Category);
    record->SetBool("Default", item->Default);
    // The index is taken from the store, because the order of the tree nodes, grouped by category,
    // is not the store's order.
    OpenItemDialog(record, 1, store->IndexOf(item));
}

void TFZasobnikEdit::DelText() {
    // The editor lets go of its item before that item can be deleted, so no later StoreEditedText
    // writes to it. Each way out with an item still selected goes through ShowAgain.
    ClearEditor();
    TZasobnikTextu* store = ZasobnikTextu();
    QTreeWidgetItem* node = VXTreeView1->Tree()->currentItem();
    ZTItem* item = NodeItem(node);
    if (!item || !store) return Warn("zrušit.");
    const QString question = U("Chystáte se odstranit položku - ") + node->text(0);
    if (VXMessageBox(VXFromQString(question), "Upozornění"_vx, MB_YESNO | MB_ICONWARNING) != IDYES)
        return ShowAgain();
    const int32_t index = store->IndexOf(item);
    if (index < 0 || !store->DeleteItem(size_t(index))) return ShowAgain();
    // Deleting the current node makes the tree pick a neighbour, which would load that text. The
    // handler is silenced until the selection is cleared, so the window ends with an empty editor
    // and nothing selected.
    filling_ = true;
    delete node;
    VXTreeView1->Tree()->setCurrentItem(nullptr);
    filling_ = false;
    EnableCommands(false);
}

void TFZasobnikEdit::SetDefaultText() {
    TZasobnikTextu* store = ZasobnikTextu();
    ZTItem* item = SelectedItem();
    if (!item || !store) return Warn("nastavit jako výchozí.");
    const int32_t index = store->IndexOf(item);
    store->SetDefault(size_t(index));
    // The refill recomputes all the pictures from the items and selects this one again. Selecting
    // it also stores the text typed so far, since the editor wasn't emptied before.
    FillTree(index);
}

void TFZasobnikEdit::ImportText() {
    // Typed text is put into its item and the editor emptied before the hook may touch the store.
    ClearEditor();
    if (ZasobnikExpImpHook()) ZasobnikExpImpHook()(4, this);
    ShowAgain();
}

void TFZasobnikEdit::ExportText() {
    // Here the same step makes sure that the export finds the latest typed text in the item.
    ClearEditor();
    if (ZasobnikExpImpHook()) ZasobnikExpImpHook()(5, this);
    ShowAgain();
}

void TFZasobnikEdit::ShowAgain() {
    // A node that stays selected shows its text again, so that what is typed next has its item.
    QTreeWidgetItem* node = VXTreeView1->Tree()->currentItem();
    // Does nothing if an item is already being edited, for example when a refill has selected one
    // in the meantime, or if the current node is a heading.
    if (!editing_ && NodeItem(node)) VXTreeView1Select(node);
}

// Builds and fills the window only when the slot is empty; a further call just brings the open one
// forward, with its tree and typed text as they are.
TFZasobnikEdit* OpenZasobnikEdit(QMdiArea* area, const QIcon& icon) {
    if (!WZasobnikEdit()) {
        MessageWindow message("Načítá se zásobník textů ..."_vx);
        auto* window = new TFZasobnikEdit();
        WZasobnikEdit() = window;
        window->setWindowIcon(icon);
        window->FillTree(-1);
        if (VXLBasedApplication) {
            VXLBasedApplication->InsertPopupWnd(window);
            VXLBasedApplication->ChangeActiveWnd(window);
        }
        // The notice covers the time FillTree needs to load the texts, and goes away before the
        // window is shown.
        message.Hide();
        ShowInMdiArea(area, window, QSize(820, 540));
        // The frame around the window exists only after ShowInMdiArea, so its icon can't be set
        // earlier. The cast gives null when the parent is no MDI frame.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) sub->setWindowIcon(icon);
    }
    TFZasobnikEdit* window = WZasobnikEdit();
    BringMdiChildForward(window);
    return window;
}

std::string OldParagraphsToRtf(const std::vector<TOldParagraph>& paragraphs) {
    TWPRichText editor;
    QTextCursor c(editor.Body());
    QTextBlockFormat block = c.blockFormat();
    block.setAlignment(Qt::AlignJustify);
    QTextCharFormat font;
    const bool ce = Globals && Globals->CEFonts;
    font.setFontFamilies({ce ? QStringLiteral("Times New Roman CE") : QStringLiteral("Times New Roman")});
    font.setFontPointSize(12);
    // The document already has a first block, which insertBlock never formats, so it gets its
    // alignment and font here.
    c.setBlockFormat(block);
    c.setBlockCharFormat(font);
    for (const TOldParagraph& paragraph : paragraphs) {
        c.insertText(VXToQString(TVXString(paragraph.Text.c_str())), font);
        // Without Break the next piece continues on the same line: "A" with Break, then "B" and
        // "C" without, give two paragraphs, "A" and "BC". A Break on the last piece leaves an
        // empty paragraph at the end.
        if (paragraph.Break) c.insertBlock(block, font);
    }
    return editor.RtfText();
}

// The hooks keep copies of the two functions and call them at each opening, so the area and icon
// are those of that moment. If a function is empty, a null area or an empty icon is passed.
void InstallZasobnikWindows(std::function<QMdiArea*()> area, std::function<QIcon()> icon) {
    ToolWindowHooks().OpenZasobnik = [](TVXRichText* editor, int mode, bool modal) {
        OpenZasobnik(editor, mode, modal);
    };
    ToolWindowHooks().OpenZasobnikEdit = [area, icon] {
        OpenZasobnikEdit(area ? area() : nullptr, icon ? icon() : QIcon());
    };
    OldTextRtfConverter() = &OldParagraphsToRtf;
}
