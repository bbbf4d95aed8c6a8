/*
 * Runs the window in which the reporter's profiles, their templates and the template variants are
 * edited. Tree nodes carry a kind and a record id, and the records point back to their nodes, so
 * handlers go from node to record and back by id. A variant's text is loaded into the editor when
 * its node becomes current and written back to its record when the selection leaves it or the set
 * is saved. Edits stay in memory until ZapsatClick saves them; ZrusitClick drops the set and loads
 * it again. The enabled save button doubles as the mark for unsaved changes.
 */
#include "Profil.h"

#include "RichFormat.h"
#include "RichText.h"

#include "SouborProfilu.h"
#include "VXAppStatus.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXImageList.h"
#include "VXListBox.h"
#include "VXMdiChild.h"
#include "VXMessageBox.h"
#include "VXPopupMenu.h"
#include "VXReporter.h"
#include "VXRichText.h"
#include "VXSelection.h"
#include "VXStatusBar.h"
#include "VXStream.h"
#include "VXStyleCollection.h"
#include "VXTreeView.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstring>

namespace {

// The literals with Czech letters are UTF-8, so they are decoded explicitly rather than by an
// implicit conversion.
QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The slot for the single manager window. QPointer turns null by itself when the window is
// destroyed, so a reader never gets a dangling pointer.
QPointer<TFProfil>& ManagerSlot() {
    static QPointer<TFProfil> window;
    return window;
}

// The tree's five images: a template, then a system and a user variant, each not chosen and
// chosen by the current profile.
QPixmap NodeImage(int index) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The template folder returns early; the variants below share one sheet of paper and differ in
    // colour and tick.
    if (index == 0) {
        p.setPen(QColor(150, 110, 20));
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(1, 4, 13, 10);
        p.drawRect(1, 2, 6, 2);
        return pm;
    }
    // Indexes 1 and 2 are the system pair, 3 and 4 the user pair, the even one of each being the
    // chosen one. SetVariantImage computes its index from the same order, so both must change
    // together.
    const bool user = index >= 3;
    const bool chosen = index == 2 || index == 4;
    p.setPen(QColor(90, 90, 90));
    p.setBrush(user ? QColor(200, 220, 255) : QColor(250, 250, 250));
    p.drawRect(3, 1, 10, 14);
    p.setPen(QColor(140, 140, 140));
    for (int y = 4; y <= 10; y += 3)
        p.drawLine(5, y, 11, y);
    // A green tick over the sheet marks the variant that the current profile uses.
    if (chosen) {
        p.setPen(QPen(QColor(0, 150, 0), 2.2));
        p.drawLine(5, 10, 8, 13);
        p.drawLine(8, 13, 14, 5);
    }
    return pm;
}

// One figure in two colours: blue for a user profile, grey for a system one.
QPixmap ProfilePicture(bool user) {
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(user ? QColor(40, 110, 210) : QColor(110, 110, 110));
    p.drawEllipse(6, 2, 8, 8);
    p.drawRoundedRect(3, 11, 14, 8, 3, 3);
    return pm;
}

// Makes a button whose object name equals the member's name. The click action takes no argument,
// so it is wrapped to fit OnClick, which passes the button.
TVXButton* Button(TVXForm* form, QWidget* parent, const char* name, const char* caption,
                  std::function<void()> click) {
    auto* b = new TVXButton(parent, form);
    b->setObjectName(name);
    b->setText(Q(caption));
    b->OnClick = [click = std::move(click)](TVXButton*) { click(); };
    return b;
}

// The tree's in-place editing with the manager's rules before and after.
class TNodeDelegate : public QStyledItemDelegate {
public:
    TNodeDelegate(TFProfil* form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}

    // A null editor refuses the edit. CanEditNode uses up the one-time permission of a template
    // node, so it must be asked just once for each attempt.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QTreeWidgetItem* node = NodeOf(index);
        if (!node || !form_->CanEditNode(node)) return nullptr;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    // Nothing is written to the model here: NodeEdited decides whether the name is accepted and
    // then sets the node's text itself, which may be the old name again.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        QTreeWidgetItem* node = NodeOf(index);
        if (line && node) form_->NodeEdited(node, line->text());
    }

private:
    // The index gives kind and id, and the record found by that id gives the node. The two kinds
    // are looked up in separate lists, so the kind must be read along with the id.
    QTreeWidgetItem* NodeOf(const QModelIndex& index) const {
        const int32_t id = index.data(TFProfil::NodeIdRole).toInt();
        return index.data(TFProfil::NodeKindRole).toInt() == TFProfil::kTemplateNode
                   ? form_->NodeOfTemplate(id)
                   : form_->NodeOfVariant(id);
    }
    // Borrowed: the delegate is a child of the tree, which belongs to this form.
    TFProfil* form_;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// TFProfilDotaz

TFProfilDotaz::TFProfilDotaz(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FProfilDotaz");
    setWindowTitle(Q("Zadání jména profilu"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    layout->addWidget(Label1);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setMinimumWidth(300);
    layout->addWidget(Edit1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BOK = Button(this, this, "BOK", "OK", [this] { EndModal(mrOk); });
    BOK->setDefault(true);
    BZrusit = Button(this, this, "BZrusit", "Zrušit", [this] { EndModal(mrCancel); });
    buttons->addWidget(BOK);
    buttons->addWidget(BZrusit);
    layout->addLayout(buttons);
    Loaded();
}

// The dialog is reused, so the field still holds the previous entry; selecting it lets typing
// replace it. The caller's text is written on OK alone, and any other way of closing counts as
// cancel.
int TFProfilDotaz::Dotaz(const QString& label, TVXString& text) {
    Label1->setText(label);
    Edit1->selectAll();
    Edit1->setFocus(Qt::OtherFocusReason);
    const int result = ShowModal();
    if (result == mrOk) text = VXFromQString(Edit1->text());
    return result == mrOk ? mrOk : mrCancel;
}

// ---------------------------------------------------------------------------------------------
// TFProfil

TFProfil* ProfilManager() {
    // Null while no manager window is open.
    return ManagerSlot();
}

// Reporter and area matter just for the call that creates the window; later calls bring the
// existing one forward. The reporter must not be null then, since the constructor uses it at once.
TFProfil* OpenProfilManager(TVXReporter* reporter, QMdiArea* area) {
    if (!ManagerSlot()) {
        auto* window = new TFProfil(reporter);
        // The slot is filled before the window is registered and shown, so ProfilManager already
        // finds it if something asks during those steps.
        ManagerSlot() = window;
        if (VXLBasedApplication) {
            VXLBasedApplication->InsertPopupWnd(window);
            VXLBasedApplication->ChangeActiveWnd(window);
        }
        ShowInMdiArea(area, window, QSize(1200, 740));
    }
    TFProfil* window = ManagerSlot();
    BringMdiChildForward(window);
    return window;
}

TFProfil::TFProfil(TVXReporter* reporter, QWidget* parent)
    : TVXChildForm(parent), ProgramFolder(GetExeDir()), reporter_(reporter) {
    setObjectName("FProfil");
    // A set that the reporter has already loaded is taken over as it is; loading happens here just
    // when there is none.
    if (!reporter_->GetSouborProfilu()) reporter_->InitProfiles(true, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);

    // Top: the profile group and the editing tools.
    auto* top = new QHBoxLayout;
    GBProfily = new QGroupBox(Q("Profily"), this);
    GBProfily->setObjectName("GBProfily");
    auto* gp = new QGridLayout(GBProfily);
    ProfileImage = new QLabel(GBProfily);
    ProfileImage->setObjectName("ProfileImage");
    ProfileImage->setFixedSize(20, 20);
    VXSelection1 = new TVXSelection(GBProfily, this);
    VXSelection1->setObjectName("VXSelection1");
    VXSelection1->IntType = TVXSelection::itInt32;
    VXSelection1->AlwaysChange = true;
    VXSelection1->AutoWidth = false;
    VXSelection1->setMinimumWidth(180);
    // The selection reports an unsigned value. The cast turns 4294967295 back into -1, which
    // ChooseProfile treats as no choice.
    VXSelection1->OnChange = [this](TVXSelection*, uint32_t v) { ChooseProfile(static_cast<int32_t>(v)); };
    BNovy = Button(this, GBProfily, "BNovy", "Nový", [this] { NovyClick(); });
    BOdstranit = Button(this, GBProfily, "BOdstranit", "Odstranit", [this] { OdstranitClick(); });
    BPrejmenovat = Button(this, GBProfily, "BPrejmenovat", "Přejmenovat", [this] { PrejmenovatClick(); });
    BKopirovat = Button(this, GBProfily, "BKopirovat", "Kopírovat", [this] { KopirovatClick(); });
    gp->addWidget(ProfileImage, 0, 0);
    gp->addWidget(VXSelection1, 0, 1, 1, 2);
    gp->addWidget(BNovy, 1, 1);
    gp->addWidget(BOdstranit, 1, 2);
    gp->addWidget(BPrejmenovat, 2, 1);
    gp->addWidget(BKopirovat, 2, 2);
    top->addWidget(GBProfily);

    auto* tools = new QGroupBox(this);
    tools->setObjectName("GBNastroje");
    auto* gt = new QGridLayout(tools);
    gt->setHorizontalSpacing(4);
    gt->setVerticalSpacing(2);
    // The paired buttons share a handler and tell it by the flag whether to set or to clear.
    BOznacitPrikaz =
        Button(this, tools, "BOznacitPrikaz", "Označit příkaz", [this] { OznacitPrikazClick(true); });
    BZrusitPrikaz =
        Button(this, tools, "BZrusitPrikaz", "Zrušit příkaz", [this] { OznacitPrikazClick(false); });
    CBShowCommands = new TVXCheckBox(tools, this);
    CBShowCommands->setObjectName("CBShowCommands");
    CBShowCommands->setText("Show commands");
    CBShowGridlines = new TVXCheckBox(tools, this);
    CBShowGridlines->setObjectName("CBShowGridlines");
    CBShowGridlines->setText("Show gridlines");
    BSetPageBreak =
        Button(this, tools, "BSetPageBreak", "Nastavit page break", [this] { PageBreakClick(true); });
    BClearPageBreak =
        Button(this, tools, "BClearPageBreak", "Zrušit page break", [this] { PageBreakClick(false); });
    BOstylovat = Button(this, tools, "BOstylovat", "Ostylovat", [this] { OstylovatClick(); });
    // The argument tells the three shading buttons apart: 0 white, 1 gray, 2 blue.
    BWhite = Button(this, tools, "BWhite", "White", [this] { ShadingClick(0); });
    BGray = Button(this, tools, "BGray", "Gray", [this] { ShadingClick(1); });
    BBlue = Button(this, tools, "BBlue", "Blue", [this] { ShadingClick(2); });
    BSpojitBunky = Button(this, tools, "BSpojitBunky", "Spojit buňky", [this] { SpojitBunkyClick(); });
    BPocetStranek = Button(this, tools, "BPocetStranek", "Vložit počet stránek",
                           [this] { InsertPageField(QStringLiteral("NP")); });
    BCisloStranky = Button(this, tools, "BCisloStranky", "Vložit číslo stránky",
                           [this] { InsertPageField(QStringLiteral("NPM2")); });
    BVytvorObrazek =
        Button(this, tools, "BVytvorObrazek", "Vytvoř obrázek", [this] { VytvorObrazekClick(); });
    BOpravObjTag = Button(this, tools, "BOpravObjTag", "Oprav ObjTag", [this] { OpravObjTagClick(); });
    EReference = new QLineEdit(tools);
    EReference->setObjectName("EReference");
    EReference->setMinimumWidth(90);
    BZjistiReferenci = Button(this, tools, "BZjistiReferenci", "Zjisti", [this] { ZjistiReferenciClick(); });
    BUlozReferenci = Button(this, tools, "BUlozReferenci", "Ulož", [this] { UlozReferenciClick(); });
    EVyska = new QLineEdit(QStringLiteral("1.0"), tools);
    EVyska->setObjectName("EVyska");
    ESirka = new QLineEdit(QStringLiteral("1.0"), tools);
    ESirka->setObjectName("ESirka");
    for (QLineEdit* e : {EVyska, ESirka})
        e->setMaximumWidth(60);
    BZjistiRozmery = Button(this, tools, "BZjistiRozmery", "Zjisti", [this] { ZjistiRozmeryClick(); });
    BUlozRozmery = Button(this, tools, "BUlozRozmery", "Ulož", [this] { UlozRozmeryClick(); });
    BNajit = Button(this, tools, "BNajit", "Najít...", [this] { NajitClick(); });
    BNajitDalsi = Button(this, tools, "BNajitDalsi", "Najít další", [this] { NajitDalsiClick(); });
    BExport = Button(this, tools, "BExport", "Export do RTF", [this] { ExportClick(); });

    gt->addWidget(BOznacitPrikaz, 0, 0);
    gt->addWidget(BZrusitPrikaz, 1, 0);
    gt->addWidget(CBShowCommands, 2, 0);
    gt->addWidget(CBShowGridlines, 3, 0);
    gt->addWidget(BSetPageBreak, 0, 1);
    gt->addWidget(BClearPageBreak, 1, 1);
    gt->addWidget(BOstylovat, 2, 1);
    gt->addWidget(BSpojitBunky, 3, 1);
    auto* shading = new QHBoxLayout;
    shading->setSpacing(2);
    for (TVXButton* b : {BWhite, BGray, BBlue})
        shading->addWidget(b);
    gt->addLayout(shading, 0, 2);
    gt->addWidget(BPocetStranek, 1, 2);
    gt->addWidget(BCisloStranky, 2, 2);
    auto* pictures = new QHBoxLayout;
    pictures->addWidget(BVytvorObrazek);
    pictures->addWidget(BOpravObjTag);
    gt->addLayout(pictures, 3, 2);
    auto* referenceLabel = new QLabel(Q("Reference u obrázku:"), tools);
    auto* sizeLabel = new QLabel(Q("Rozměry obrázku:"), tools);
    for (QLabel* l : {referenceLabel, sizeLabel})
        l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    for (TVXButton* b : {BZjistiReferenci, BUlozReferenci, BZjistiRozmery, BUlozRozmery})
        b->setMaximumWidth(64);
    auto* reference = new QHBoxLayout;
    reference->addWidget(referenceLabel);
    reference->addWidget(EReference, 1);
    reference->addWidget(BZjistiReferenci);
    reference->addWidget(BUlozReferenci);
    gt->addLayout(reference, 0, 3);
    auto* size = new QHBoxLayout;
    size->addWidget(sizeLabel);
    size->addWidget(EVyska);
    size->addWidget(ESirka);
    size->addStretch(1);
    size->addWidget(BZjistiRozmery);
    size->addWidget(BUlozRozmery);
    gt->addLayout(size, 1, 3);
    auto* search = new QHBoxLayout;
    search->addWidget(BNajit);
    search->addWidget(BNajitDalsi);
    search->addStretch(1);
    gt->addLayout(search, 2, 3);
    gt->addWidget(BExport, 3, 3, Qt::AlignLeft);
    gt->setColumnStretch(3, 1);
    top->addWidget(tools, 1);
    layout->addLayout(top);

    // Middle: tree, editor, styles.
    auto* split = new QSplitter(Qt::Horizontal, this);
    // The list must be filled in index order and before BuildTree, because nodes take their icons
    // from it by number.
    ImageList1 = new TVXImageList(16, 16, this, this);
    ImageList1->setObjectName("ImageList1");
    for (int i = 0; i < 5; ++i)
        ImageList1->Add(NodeImage(i));
    VXTreeView1 = new TVXTreeView(split, this);
    VXTreeView1->setObjectName("VXTreeView1");
    QTreeWidget* tree = VXTreeView1->Tree();
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    // With this policy the tree emits a signal instead of opening a menu of its own, and
    // ContextMenuAt decides what is offered.
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The key and the click on a selected node start editing for both kinds of node, but the
    // delegate turns a template down unless a menu command has just allowed it.
    tree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // A view does not take ownership of its delegate, so the tree is passed as parent to have it
    // deleted.
    tree->setItemDelegate(new TNodeDelegate(this, tree));
    connect(tree, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ContextMenuAt(pos); });
    // This also fires while nodes are being deleted or the tree is cleared; rebuilding_ lets
    // NodeChanged ignore the latter.
    connect(tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) { NodeChanged(current, previous); });
    VXRichText1 = new TVXRichText(split, this);
    VXRichText1->setObjectName("VXRichText1");
    VXRichText1->SetLayoutMode(wplayFullLayout);
    VXRichText1->OnChange = [this](TVXRichText*) { TextChanged(); };
    // Remembers that a printable character was typed, for TextChanged to check. Control characters
    // such as Enter (13) or Backspace (8) lie below the blank (32) and leave the flag false.
    VXRichText1->OnKeyPress = [this](TVXRichText*, QChar c) { typed_ = c.unicode() >= ' '; };
    // Clearing the flag here keeps a key that changed no text from being taken for typing when a
    // later change comes from a button.
    VXRichText1->OnKeyUp = [this](TVXRichText*, int, Qt::KeyboardModifiers) {
        typed_ = false;
        UpdatePosition();
    };
    auto* right = new QWidget(split);
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    VXListBox1 = new TVXListBox(right, this);
    VXListBox1->setObjectName("VXListBox1");
    VXListBox1->SetType(TVXListBox::tStrings);
    connect(VXListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { StyleListClick(VXListBox1->row(item)); });
    LPozice = new QLabel(Q("strana: 0 ř. 0 sl. 0"), right);
    LPozice->setObjectName("LPozice");
    rl->addWidget(VXListBox1, 1);
    rl->addWidget(LPozice);
    split->addWidget(VXTreeView1);
    split->addWidget(VXRichText1);
    split->addWidget(right);
    // Extra width goes to the editor in the middle; tree and style list keep theirs when the
    // window is resized.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setStretchFactor(2, 0);
    split->setSizes({230, 680, 170});
    layout->addWidget(split, 1);

    // Bottom.
    auto* bottom = new QHBoxLayout;
    BZapsat = Button(this, this, "BZapsat", "Zapsat změny", [this] { ZapsatClick(); });
    BZrusit = Button(this, this, "BZrusit", "Zrušit změny", [this] { ZrusitClick(); });
    BZavrit = Button(this, this, "BZavrit", "Zavřít", [this] { Close(); });
    bottom->addWidget(BZapsat);
    bottom->addWidget(BZrusit);
    bottom->addStretch(1);
    bottom->addWidget(BZavrit);
    layout->addLayout(bottom);
    StatusBar1 = new TVXStatusBar(this, this);
    StatusBar1->setObjectName("StatusBar1");
    TStatusPanel* panel = StatusBar1->AddPanel(0);
    // The one panel takes the bar's whole width, its text centred.
    panel->Label->setMinimumWidth(0);
    panel->Label->setMaximumWidth(QWIDGETSIZE_MAX);
    panel->Label->setAlignment(Qt::AlignCenter);
    // The label is taken out and put back to give it a stretch of 1. removeWidget hides what it
    // removes, hence the show() afterwards.
    StatusBar1->removeWidget(panel->Label);
    StatusBar1->addWidget(panel->Label, 1);
    panel->Label->show();
    layout->addWidget(StatusBar1);

    // ContextMenuAt sets currentNode_, currentTemplate_ and currentVariant_ and shows the matching
    // entries before the menu opens; the handlers act on those members, not on the tree's
    // selection.
    PopupMenu1 = new TVXPopupMenu(this, this);
    PopupMenu1->setObjectName("PopupMenu1");
    MNastavitVariantu =
        PopupMenu1->addAction(Q("Nastavit variantu"), this, [this] { NastavitVariantuClick(); });
    MPrejmenovat = PopupMenu1->addAction(Q("Přejmenovat"), this, [this] { PrejmenovatNodeClick(); });
    MNovaSablona = PopupMenu1->addAction(Q("Nová šablona"), this, [this] { NovaSablonaClick(); });
    MNovaVarianta = PopupMenu1->addAction(Q("Nová varianta"), this, [this] { NovaVariantaClick(); });
    MOdebratSablonu = PopupMenu1->addAction(Q("Odebrat šablonu"), this, [this] { OdebratSablonuClick(); });
    MOdebratVariantu = PopupMenu1->addAction(Q("Odebrat variantu"), this, [this] { OdebratVariantuClick(); });

    // One shot of 500 ms, after which the status panel loses its style sheet and looks normal
    // again.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (TStatusPanel* p = StatusBar1->Panel(0)) p->Label->setStyleSheet(QString());
    });

    // Without unsaved changes canClose stays as it came in. After Yes it takes the result of the
    // save, so a failed save keeps the window open with its changes.
    OnCloseQuery = [this](TVXForm*, bool& canClose) {
        if (!BZapsat->isEnabled()) return;
        if (VXMessageBox("Data Editoru profilů nejsou uloženy - Uložit?"_vx, "Upozornění - dotaz"_vx,
                         MB_YESNO | MB_ICONQUESTION) == IDYES)
            canClose = ZapsatClick();
    };
    // The slot is released on closing and not just on destruction, so that OpenProfilManager makes
    // a new window even if this one still exists for a while.
    OnClose = [this](TVXForm*, TCloseAction&) {
        if (ManagerSlot() == this) ManagerSlot() = nullptr;
    };
    Loaded();

    // Opening.
    BNovy->setEnabled(true);
    UpdateProfileButtons(false);
    setWindowTitle(Q("Správa profilů - ADMIN MODE"));
    // Both boxes are ticked before their handlers are attached, so the opening state does not run
    // them; the matching view options are set directly below.
    CBShowCommands->SetChecked(true);
    CBShowGridlines->SetChecked(true);
    CBShowCommands->OnCheckChanged = [this](TVXCheckBox*) { ShowCommandsClick(); };
    CBShowGridlines->OnCheckChanged = [this](TVXCheckBox*) { ShowGridlinesClick(); };
    VXRichText1->SetViewOptions(VXRichText1->ViewOptions() | wpShowInvisibleText | wpShowGridlines);
    // The editor stays disabled until a variant node is selected, as there is no record to take
    // its text before that.
    VXRichText1->setEnabled(false);
    // SelectRow needs both results: the table for the row and its id, the tree for the marks of
    // the chosen variants.
    RebuildProfileTable();
    BuildTree();
    TSouborProfilu* set = Soubor();
    // The tests run from left to right: with no set or no profile the table is not read at all,
    // and a first row equal to SEL_END means an empty table.
    if (set && set->SystemProfileCount + set->UserProfileCount >= 1 && profileTable_[0].value != SEL_END)
        SelectRow(0);
    else
        currentRow_ = -1;
    // Building the window may have touched the editor and the buttons, so the state is reset to
    // unchanged before text changes are allowed to count.
    SetChanged(false);
    changeHandling_ = true;
    if (TVXStyleCollection* styles = TVXRichText::GlobalStyleCollection())
        for (int i = 0; i < styles->Count(); ++i)
            VXListBox1->AddString(VXToQString(styles->Items(i)->Name));
}

TFProfil::~TFProfil() {
    // The comparison matters because OnClose may have released the slot earlier and a newer window
    // may sit in it by now.
    if (ManagerSlot() == this) ManagerSlot() = nullptr;
    // The table was made by the reporter's CreateProfilesSelItem and belongs to this window, so it
    // is given back here.
    TVXReporter::DestroyProfilesSelItem(profileTable_);
}

// Asked from the reporter on each use and not stored, because ZrusitClick deletes the set and
// loads another; a kept pointer would dangle. Callers check for null.
TSouborProfilu* TFProfil::Soubor() const {
    return reporter_->GetSouborProfilu();
}

// There is no separate flag: the state of the save button is the record of unsaved changes, which
// is why SetChanged alone should switch it.
bool TFProfil::Changed() const {
    return BZapsat->isEnabled();
}

void TFProfil::SetChanged(bool changed) {
    BZapsat->setEnabled(changed);
    BZrusit->setEnabled(changed);
}

// These three act on the current profile and need one. BNovy is left out because a new profile can
// be made without it.
void TFProfil::UpdateProfileButtons(bool enabled) {
    for (TVXButton* b : {BPrejmenovat, BOdstranit, BKopirovat})
        b->setEnabled(enabled);
}

// Accepts null and answers false, which NodeChanged relies on when there was no previous node or
// there is no current one.
bool TFProfil::IsVariant(const QTreeWidgetItem* node) const {
    return node && node->data(0, NodeKindRole).toInt() == kVariantNode;
}

QTreeWidgetItem* TFProfil::SelectedNode() const {
    return VXTreeView1->Tree()->currentItem();
}

// The record holds its node as an untyped pointer, set when the node is made. Null when the id is
// unknown.
QTreeWidgetItem* TFProfil::NodeOfTemplate(int32_t templateId) const {
    const TSouborProfilu* set = Soubor();
    const TSablona* t = set ? set->Sablony.Find(templateId) : nullptr;
    return t ? static_cast<QTreeWidgetItem*>(t->Node) : nullptr;
}

// Null for an unknown id and also for a variant whose template was not found when the tree was
// built.
QTreeWidgetItem* TFProfil::NodeOfVariant(int32_t variantId) const {
    const TSouborProfilu* set = Soubor();
    const TVariantaSablony* v = set ? set->Varianty.Find(variantId) : nullptr;
    return v ? static_cast<QTreeWidgetItem*>(v->Node) : nullptr;
}

// Gives -1 when no profile is chosen or the profile has no entry for the template. currentRow_ is
// tested first because currentProfile_ has a meaning just while a row is chosen.
int32_t TFProfil::ChosenVariant(int32_t templateId) const {
    const TSouborProfilu* set = Soubor();
    const TProfil* p = set && currentRow_ >= 0 ? set->Profily.Find(currentProfile_) : nullptr;
    if (!p) return -1;
    const auto it = p->Choices.find(templateId);
    return it == p->Choices.end() ? -1 : it->second;
}

// The old rows are destroyed first, so the selection control must be given the new table straight
// away. currentRow_ may no longer fit afterwards; callers select a row again or reset it.
void TFProfil::RebuildProfileTable() {
    TVXReporter::DestroyProfilesSelItem(profileTable_);
    profileTable_ = reporter_->CreateProfilesSelItem();
    VXSelection1->SetParams(profileTable_);
}

// The row must be a real one, not the SEL_END row. Setting the text does the display, and the
// explicit call does the work of the choice.
void TFProfil::SelectRow(int row) {
    const int32_t value = profileTable_[row].value;
    VXSelection1->SetText(VXToQString(TVXString(profileTable_[row].caption)));
    ChooseProfile(value);
}

// Makes a profile current for the reporter, the tree and the buttons. Switching profiles is not an
// edit, so the changed mark is left alone.
void TFProfil::ChooseProfile(int32_t id) {
    TSouborProfilu* set = Soubor();
    if (id == -1 || !set || set->Profily.Count() == 0) {
        VXSelection1->SetText(QString());
        return;
    }
    reporter_->SetIdProfilu(id);
    if (!set->Profily.Find(id)) return;
    // Finds the table row of the id. The table has no count, so SEL_END ends the walk; reaching it
    // means the id has no row and the former choice stays in this window.
    int row = 0;
    while (profileTable_[row].value != SEL_END && profileTable_[row].value != id)
        ++row;
    if (profileTable_[row].value == SEL_END) return;
    // Both members must be set before ShowProfileInTree, which reads them through ChosenVariant.
    currentRow_ = row;
    currentProfile_ = id;
    ShowProfileInTree();
    UpdateProfileButtons(true);
    ProfileImage->setPixmap(ProfilePicture(set->Profily.Find(id)->User));
}

void TFProfil::SetVariantImage(QTreeWidgetItem* node, bool chosen) {
    const TSouborProfilu* set = Soubor();
    const TVariantaSablony* v = set ? set->Varianty.Find(node->data(0, NodeIdRole).toInt()) : nullptr;
    // The base is 1 for a system variant and 3 for a user one, plus 1 when chosen: a chosen user
    // variant gets 3 + 1 = 4, a system one not chosen 1 + 0 = 1. A missing record counts as
    // system.
    const int image = (v && v->User ? 3 : 1) + (chosen ? 1 : 0);
    node->setData(0, NodeImageRole, image);
    node->setIcon(0, QIcon(ImageList1->GetImage(image)));
}

// Shows the template's name with the chosen variant in brackets, as in "A (B)" for template A and
// variant B; without a chosen variant the name stands alone. The node's text is therefore not the
// template's name and must not be read back as such.
void TFProfil::ShowTemplateText(QTreeWidgetItem* templateNode) {
    const TSouborProfilu* set = Soubor();
    const TSablona* t = set ? set->Sablony.Find(templateNode->data(0, NodeIdRole).toInt()) : nullptr;
    if (!t) return;
    QString text = VXToQString(t->Name);
    if (const TVariantaSablony* v = set->Varianty.Find(ChosenVariant(t->Id)))
        text += QStringLiteral(" (") + VXToQString(v->Name) + QStringLiteral(")");
    templateNode->setText(0, text);
}

void TFProfil::ShowProfileInTree() {
    QTreeWidget* tree = VXTreeView1->Tree();
    // Repainting is held back until all marks and captions are set, so the tree does not flicker
    // through half-changed states.
    tree->setUpdatesEnabled(false);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* t = tree->topLevelItem(i);
        // With no profile or no entry this is -1, which matches no variant, so the old marks
        // disappear.
        const int32_t chosen = ChosenVariant(t->data(0, NodeIdRole).toInt());
        for (int k = 0; k < t->childCount(); ++k)
            SetVariantImage(t->child(k), t->child(k)->data(0, NodeIdRole).toInt() == chosen);
        ShowTemplateText(t);
    }
    tree->setUpdatesEnabled(true);
}

void TFProfil::BuildTree() {
    QTreeWidget* tree = VXTreeView1->Tree();
    // Clearing the tree moves the current item. Without this flag NodeChanged would try to write
    // the editor's text back for a node that is being deleted.
    rebuilding_ = true;
    tree->clear();
    // Both members may point to nodes that clear() has just deleted.
    SearchNode = nullptr;
    currentNode_ = nullptr;
    TSouborProfilu* set = Soubor();
    if (set) {
        // Templates come first: a variant finds its parent node through the Node pointer that is
        // set in this loop.
        for (int i = 0; i < set->Sablony.Count(); ++i) {
            TSablona* t = set->Sablony.Items(i);
            auto* node = new QTreeWidgetItem(tree, QStringList(VXToQString(t->Name)));
            node->setFlags(node->flags() | Qt::ItemIsEditable);
            node->setData(0, NodeKindRole, kTemplateNode);
            node->setData(0, NodeIdRole, t->Id);
            node->setData(0, NodeImageRole, 0);
            node->setIcon(0, QIcon(ImageList1->GetImage(0)));
            t->Node = node;
        }
        for (int i = 0; i < set->Varianty.Count(); ++i) {
            TVariantaSablony* v = set->Varianty.Items(i);
            auto* parent = NodeOfTemplate(v->TemplateId);
            // Cleared before the parent test, so that a variant without a template node does not
            // keep a pointer into the old tree.
            v->Node = nullptr;
            if (!parent) continue;
            auto* node = new QTreeWidgetItem(parent, QStringList(VXToQString(v->Name)));
            node->setFlags(node->flags() | Qt::ItemIsEditable);
            node->setData(0, NodeKindRole, kVariantNode);
            node->setData(0, NodeIdRole, v->Id);
            v->Node = node;
            // Variants start unmarked; ShowProfileInTree sets the marks once a profile is chosen.
            SetVariantImage(node, false);
        }
    }
    rebuilding_ = false;
    // After a rebuild no variant is being edited, so the editor is emptied and locked until a node
    // is selected.
    VXRichText1->Editor().Clear();
    VXRichText1->setEnabled(false);
    StatusBar1->SetPanelText(0, QString());
}

// ---- the tree ---------------------------------------------------------------------------------

void TFProfil::ContextMenuAt(const QPoint& pos, bool show) {
    QTreeWidget* tree = VXTreeView1->Tree();
    QTreeWidgetItem* node = tree->itemAt(pos.x(), pos.y() - 1);
    currentNode_ = node;
    // Everything is hidden first, and the branches below show just what fits the node under the
    // mouse.
    for (QAction* a : PopupMenu1->actions())
        a->setVisible(false);
    const TSouborProfilu* set = Soubor();
    if (!node || !set) {
        MNovaSablona->setVisible(true);
    } else {
        // Selecting the node runs NodeChanged when it was not current, so the text of the variant
        // left behind is stored before any command works on the set.
        tree->setCurrentItem(node);
        if (IsVariant(node)) {
            currentTemplate_ = node->parent()->data(0, NodeIdRole).toInt();
            currentVariant_ = node->data(0, NodeIdRole).toInt();
            // Offered when a profile is chosen and uses another variant; for its present choice
            // there is nothing to set.
            MNastavitVariantu->setVisible(currentRow_ >= 0 &&
                                          ChosenVariant(currentTemplate_) != currentVariant_);
            // The set must keep at least one variant, and one that a profile still uses cannot be
            // removed.
            MOdebratVariantu->setVisible(set->SystemVariantCount + set->UserVariantCount > 1 &&
                                         !set->jeVariantaPouzita(currentVariant_));
            MPrejmenovat->setVisible(true);
            MNovaVarianta->setVisible(true);
        } else {
            // currentVariant_ keeps its former value here, which does no harm as the two commands
            // that read it stay hidden for a template.
            currentTemplate_ = node->data(0, NodeIdRole).toInt();
            MPrejmenovat->setVisible(true);
            MNovaSablona->setVisible(true);
            MNovaVarianta->setVisible(true);
            // The last template cannot be removed; OdebratSablonuClick checks the same limit
            // again.
            MOdebratSablonu->setVisible(set->Sablony.Count() >= 2);
        }
    }
    // With show false the entries and the current ids are prepared without opening the menu.
    if (show) PopupMenu1->popup(tree->viewport()->mapToGlobal(pos));
}

void TFProfil::NastavitVariantuClick() {
    TSouborProfilu* set = Soubor();
    TProfil* p = set && currentRow_ >= 0 ? set->Profily.Find(currentProfile_) : nullptr;
    QTreeWidgetItem* node = NodeOfVariant(currentVariant_);
    // Replaces an existing choice and adds none: a template without an entry in the profile is
    // left as it is. This test also keeps the operator[] below from inserting one.
    if (!p || !node || !p->Choices.count(currentTemplate_)) return;
    // The old variant's mark goes before the entry is overwritten, since the entry is what names
    // the old variant.
    if (QTreeWidgetItem* old = NodeOfVariant(p->Choices[currentTemplate_])) SetVariantImage(old, false);
    p->Choices[currentTemplate_] = currentVariant_;
    SetVariantImage(node, true);
    if (QTreeWidgetItem* t = NodeOfTemplate(currentTemplate_)) ShowTemplateText(t);
    SetChanged(true);
}

void TFProfil::PrejmenovatNodeClick() {
    QTreeWidgetItem* node = currentNode_;
    if (!node) return;
    if (!IsVariant(node)) {
        const TSablona* t = Soubor()->Sablony.Find(node->data(0, NodeIdRole).toInt());
        // The node may show the variant in brackets, so the bare name is put in first; otherwise
        // the in-place editor would start with the brackets as part of the name.
        if (t) node->setText(0, VXToQString(t->Name));
        renameAllowed_ = true;
    }
    VXTreeView1->Tree()->editItem(node);
}

void TFProfil::NovaSablonaClick() {
    TSouborProfilu* set = Soubor();
    if (!set) return;
    // A second template without a name cannot be had: the list holds each name once.
    const int32_t id = set->pridejSablonu(TVXString(""));
    // -1 means that no template was added, so no node is made for it.
    if (id == -1) return;
    TSablona* t = set->Sablony.Find(id);
    QTreeWidget* tree = VXTreeView1->Tree();
    auto* node = new QTreeWidgetItem(tree, QStringList(QString()));
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    node->setData(0, NodeKindRole, kTemplateNode);
    node->setData(0, NodeIdRole, id);
    node->setData(0, NodeImageRole, 0);
    node->setIcon(0, QIcon(ImageList1->GetImage(0)));
    t->Node = node;
    // Must precede editItem, which asks the delegate at once; without the permission a template
    // node refuses editing.
    renameAllowed_ = true;
    // Moving the selection first lets NodeChanged store the text of the variant edited until now.
    tree->setCurrentItem(node);
    tree->editItem(node);
}

void TFProfil::NovaVariantaClick() {
    TSouborProfilu* set = Soubor();
    // The command works from a template as well as from one of its variants, in which case the
    // parent is taken.
    QTreeWidgetItem* templateNode =
        currentNode_ && IsVariant(currentNode_) ? currentNode_->parent() : currentNode_;
    if (!set || !templateNode) return;
    templateNode->setExpanded(true);
    // Set before pridejVariantu, which works on the set this name is stored in. That call can fail
    // with an exception, shown to the user, or return -1; either way no node is made.
    set->EmptyVariantFileName = ProgramFolder + "emptyvar.rtf";
    int32_t id = -1;
    try {
        id = set->pridejVariantu(TVXString(""), templateNode->data(0, NodeIdRole).toInt(), false);
    } catch (const EVXException& e) {
        VXMessageBox(e.Message(), "Chyba"_vx, MB_OK | MB_ICONSTOP);
        return;
    }
    if (id == -1) return;
    auto* node = new QTreeWidgetItem(templateNode, QStringList(QString()));
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    node->setData(0, NodeKindRole, kVariantNode);
    node->setData(0, NodeIdRole, id);
    // The record must know its node, and the node its id, before the selection moves below:
    // NodeChanged and the delegate look the variant up through them.
    set->Varianty.Find(id)->Node = node;
    SetVariantImage(node, false);
    QTreeWidget* tree = VXTreeView1->Tree();
    // Selecting the node loads the variant's text into the editor, so the page settings below must
    // come after it or the load could replace them.
    tree->setCurrentItem(node);
    tree->editItem(node);
    // A new variant starts on A4 with margins of 2.0 cm right and 2.5 cm elsewhere.
    TRichPageLayout& page = VXRichText1->Editor().Document().Page;
    // The sizes are in twips, 567 to the centimetre: 1134 / 567 = 2.0 cm and 1417 / 567 = 2.5 cm,
    // and 11906 by 16838 is 210 by 297 mm.
    page.PageSize = wp_DinA4;
    page.PaperWidth = 11906;
    page.PaperHeight = 16838;
    page.Landscape = false;
    page.MarginRight = 1134;
    page.MarginLeft = page.MarginTop = page.MarginBottom = 1417;
    // Setting the mode it already has makes the editor take up the page values, which were written
    // straight into the document.
    VXRichText1->SetLayoutMode(VXRichText1->LayoutMode());
    VXRichText1->Internal()->viewport()->update();
}

// Clears the members that point to the node or to one of its children, because deleting a template
// node deletes its variants too. It must run before the delete, as it asks the nodes for their
// parents.
void TFProfil::ForgetNode(QTreeWidgetItem* node) {
    if (!node) return;
    if (SearchNode == node || (SearchNode && SearchNode->parent() == node)) SearchNode = nullptr;
    if (currentNode_ == node || (currentNode_ && currentNode_->parent() == node)) currentNode_ = nullptr;
}

void TFProfil::OdebratSablonuClick() {
    TSouborProfilu* set = Soubor();
    QTreeWidgetItem* node = NodeOfTemplate(currentTemplate_);
    if (!set || !node || set->Sablony.Count() < 2) return;
    QTreeWidget* tree = VXTreeView1->Tree();
    const int at = tree->indexOfTopLevelItem(node);
    // The next template, or the previous one for the last: with three templates and index 2 there
    // is no item 3, so item 1 is taken. Two or more templates are ensured above, so a neighbour
    // exists.
    QTreeWidgetItem* neighbour =
        tree->topLevelItem(at + 1) ? tree->topLevelItem(at + 1) : tree->topLevelItem(at - 1);
    // The selection leaves the template's nodes while their records still exist, so the editor's
    // text goes into a variant that is still there.
    tree->setCurrentItem(neighbour);
    set->odeberSablonu(currentTemplate_);
    ForgetNode(node);
    // Deleting the item also removes it from the tree, together with its variant nodes.
    delete node;
}

void TFProfil::OdebratVariantuClick() {
    TSouborProfilu* set = Soubor();
    QTreeWidgetItem* node = NodeOfVariant(currentVariant_);
    if (!set || !node || set->jeVariantaPouzita(currentVariant_)) return;
    // The selection goes to the template while the record still exists, so NodeChanged can store
    // the text and empty the editor without touching a deleted variant.
    VXTreeView1->Tree()->setCurrentItem(node->parent());
    // When the set refuses, the node stays, so tree and set still agree.
    if (!set->odeberVariantu(currentVariant_)) return;
    ForgetNode(node);
    delete node;
}

// Variants can be edited at any time. For a template the permission holds for one attempt: after
// the rename command the first call gives true and the next one false, so a plain click or key
// does not open the combined caption for editing.
bool TFProfil::CanEditNode(QTreeWidgetItem* node) {
    if (IsVariant(node)) return true;
    const bool allowed = renameAllowed_;
    renameAllowed_ = false;
    return allowed;
}

void TFProfil::NodeEdited(QTreeWidgetItem* node, const QString& text) {
    TSouborProfilu* set = Soubor();
    if (!set || !node) return;
    const TVXString name = VXFromQString(text);
    const bool profile = currentRow_ >= 0 && set->Profily.Find(currentProfile_);
    if (!IsVariant(node)) {
        TSablona* t = set->Sablony.Find(node->data(0, NodeIdRole).toInt());
        if (!t) return;
        // An unchanged name is no edit: the caption is restored and the changed mark is not set.
        if (name == t->Name && profile) {
            ShowTemplateText(node);
            return;
        }
        // A name that another template has is refused without a message; the old name stays and is
        // shown again by the next line.
        if (!(name == t->Name) && !set->Sablony.Existuje(name)) t->Name = name;
        ShowTemplateText(node);
    } else {
        TVariantaSablony* v = set->Varianty.Find(node->data(0, NodeIdRole).toInt());
        if (!v) return;
        if (name == v->Name && profile) {
            node->setText(0, VXToQString(v->Name));
            return;
        }
        // Names need to be unique within one template only, so variants of different templates may
        // share a name.
        if (!(name == v->Name) && !set->Varianty.existuje(v->TemplateId, name)) v->Name = name;
        node->setText(0, VXToQString(v->Name));
        // The template's caption names its chosen variant in brackets and may have to follow the
        // rename.
        if (QTreeWidgetItem* t = node->parent()) ShowTemplateText(t);
        if (node == SelectedNode()) ShowEditedInStatus();
    }
    SetChanged(true);
}

// Moves the text between editor and records when the selection changes. The order is fixed: store
// the old variant, empty the editor, then load the new one.
void TFProfil::NodeChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    if (rebuilding_) return;
    // Clearing and loading change the text as typing does; with the flag off TextChanged does not
    // take them for edits.
    changeHandling_ = false;
    // Must come before Clear(), or an empty text would replace the variant's own.
    if (IsVariant(previous)) CommitVariant(previous);
    VXRichText1->Editor().Clear();
    StatusBar1->SetPanelText(0, QString());
    if (!IsVariant(current)) {
        VXRichText1->setEnabled(false);
    } else {
        VXRichText1->setEnabled(true);
        ShowEditedInStatus();
        LoadVariant(current);
        VXRichText1->SetReadOnly(false);
    }
    changeHandling_ = true;
}

// Takes whatever the editor holds as the text of the given node, so it may be called just while
// the editor shows that variant. The changed mark is not touched.
void TFProfil::CommitVariant(QTreeWidgetItem* node) {
    TSouborProfilu* set = Soubor();
    TVariantaSablony* v = set && node ? set->Varianty.Find(node->data(0, NodeIdRole).toInt()) : nullptr;
    if (!v) return;
    const std::string rtf = VXRichText1->RtfText();
    auto text = std::make_unique<TMemoryStream>();
    if (!rtf.empty()) text->WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
    // Rewound so that the next reader starts at the beginning and not behind the last byte
    // written.
    text->SetPosition(0);
    // The variant owns its stream; the assignment frees the former one.
    v->Text = std::move(text);
}

void TFProfil::LoadVariant(QTreeWidgetItem* node) {
    TSouborProfilu* set = Soubor();
    TVariantaSablony* v = set && node ? set->Varianty.Find(node->data(0, NodeIdRole).toInt()) : nullptr;
    // A variant without a text leaves the editor as NodeChanged prepared it, which is empty.
    if (!v || !v->Text) return;
    v->Text->SetPosition(0);
    VXRichText1->LoadFromStream(*v->Text);
    // Reading leaves the position at the end, so the stream is rewound for its next reader.
    v->Text->SetPosition(0);
    // Loading brings in new formats, so the look of hidden text is applied again to fit the
    // current view option.
    ApplyHiddenTextLook(VXRichText1->Internal()->document(),
                        VXRichText1->ViewOptions() & wpShowInvisibleText);
}

void TFProfil::ShowEditedInStatus() {
    QTreeWidgetItem* node = SelectedNode();
    if (!IsVariant(node)) return;
    // Uses the captions as the tree shows them, so the template part can include the chosen
    // variant in brackets.
    StatusBar1->SetPanelText(0, Q("Upravovaná šablona: ") + node->parent()->text(0) + QStringLiteral(" - ") +
                                    node->text(0));
}

void TFProfil::Activate() {
    TVXChildForm::Activate();
    ShowEditedInStatus();
}

// Marks the set as changed and, for a typed character, carries on hidden text: a character typed
// right behind hidden text becomes hidden as well.
void TFProfil::TextChanged() {
    if (!changeHandling_) return;
    if (typed_) {
        // Cleared before the format is changed, since that change may report a text change again;
        // the second pass then skips this block.
        typed_ = false;
        QTextCursor c = VXRichText1->Internal()->textCursor();
        // The cursor stands behind the typed character, so 2 is the least position with another
        // character before it in the same paragraph.
        if (!c.hasSelection() && c.positionInBlock() >= 2) {
            const int p = c.position();
            QTextCursor typedChar(c.document());
            // With the cursor at 3 the selection covers 2 to 3, the typed character, while the
            // cursor set to 2 reports the format of the character before it.
            typedChar.setPosition(p - 1);
            typedChar.setPosition(p, QTextCursor::KeepAnchor);
            QTextCursor before(c.document());
            before.setPosition(p - 1);
            if (RichFormat::IsHidden(before.charFormat()) && !RichFormat::IsHidden(typedChar.charFormat())) {
                // Only the hidden property is merged, so font, size and the rest of the typed
                // character's format stay.
                QTextCharFormat hidden;
                hidden.setProperty(RichFormat::Hidden, true);
                typedChar.mergeCharFormat(hidden);
                ApplyHiddenTextLook(c.block(), VXRichText1->ViewOptions() & wpShowInvisibleText);
            }
        }
    }
    SetChanged(true);
}

// ---- profile buttons --------------------------------------------------------------------------

bool TFProfil::AskProfileName(const QString& label, TVXString& name) {
    // Made on first use and kept as a child of this window, so later questions reuse it.
    if (!dotaz_) dotaz_ = new TFProfilDotaz(this);
    return dotaz_->Dotaz(label, name) == mrOk;
}

void TFProfil::RebuildAndSelect(const TVXString& name) {
    RebuildProfileTable();
    // The table's captions carry a blank before the name, so "Byt" is found as " Byt". Without a
    // match no row is selected.
    const TVXString caption = " "_vx + name;
    for (int row = 0; profileTable_[row].value != SEL_END; ++row)
        if (caption == profileTable_[row].caption) {
            SelectRow(row);
            break;
        }
}

void TFProfil::NovyClick() {
    TVXString name;
    if (!AskProfileName(Q("Zadejte jméno nového profilu:"), name)) return;
    // When the set does not accept the name nothing changes, and the changed mark stays as it was.
    if (!Soubor() || !Soubor()->pridejProfil(name, false)) return;
    RebuildAndSelect(name);
    SetChanged(true);
}

void TFProfil::OdstranitClick() {
    TSouborProfilu* set = Soubor();
    const TProfil* p = set && currentRow_ >= 0 ? set->Profily.Find(currentProfile_) : nullptr;
    if (!p) return;
    if (VXMessageBox("Chcete skutečně odstranit profil '"_vx + p->Name + "'?"_vx, "Dotaz"_vx, MB_OKCANCEL) !=
        IDOK)
        return;
    if (!set->smazProfil(currentProfile_)) return;
    // The table still lists the removed profile, so it is rebuilt before a row is chosen. The
    // first remaining profile then becomes current.
    RebuildProfileTable();
    if (profileTable_[0].value != SEL_END) {
        SelectRow(0);
    } else {
        // Nothing is chosen any more: the tree shows no profile's marks.
        currentRow_ = -1;
        currentProfile_ = -1;
        VXSelection1->SetText(QString());
        ShowProfileInTree();
        UpdateProfileButtons(false);
    }
    SetChanged(true);
}

void TFProfil::PrejmenovatClick() {
    TSouborProfilu* set = Soubor();
    const TProfil* p = set && currentRow_ >= 0 ? set->Profily.Find(currentProfile_) : nullptr;
    if (!p) return;
    TVXString name;
    if (!AskProfileName(VXToQString("Zadejte nové jméno pro profil '"_vx + p->Name + "':"_vx), name)) return;
    if (!set->prejmenujProfil(currentProfile_, name)) return;
    // The list keeps name order, so the rows are made anew.
    const int32_t id = currentProfile_;
    RebuildProfileTable();
    for (int row = 0; profileTable_[row].value != SEL_END; ++row)
        if (profileTable_[row].value == id) {
            SelectRow(row);
            break;
        }
    SetChanged(true);
}

void TFProfil::KopirovatClick() {
    TSouborProfilu* set = Soubor();
    const TProfil* p = set && currentRow_ >= 0 ? set->Profily.Find(currentProfile_) : nullptr;
    if (!p) return;
    TVXString name;
    if (!AskProfileName(VXToQString("Zadejte jméno pro kopii profilu '"_vx + p->Name + "':"_vx), name))
        return;
    if (!set->kopirujProfil(currentProfile_, name, false)) return;
    // The copy becomes the current profile, so further changes go to it and not to its source.
    RebuildAndSelect(name);
    SetChanged(true);
}

// ---- bottom buttons ---------------------------------------------------------------------------

bool TFProfil::ZapsatClick() {
    // The text of the selected variant may exist only in the editor, as it is otherwise stored
    // when the selection leaves; without this step the latest typing would be missing from the
    // saved set.
    if (QTreeWidgetItem* node = SelectedNode(); IsVariant(node)) CommitVariant(node);
    TVXString reason;
    if (!reporter_->SaveProfiles(true, &reason)) {
        // Both buttons stay: the changes are still only in memory.
        VXMessageBox("Profily nelze zapsat do složky programu: "_vx +
                         GetDir(reporter_->SystemProfilePath().c_str()) + "\n"_vx + reason,
                     "Chyba"_vx, MB_OK | MB_ICONSTOP);
        return false;
    }
    SetChanged(false);
    reporter_->Clear();
    // OnCloseQuery takes this result as permission to close.
    return true;
}

// Drops all changes by loading the profiles afresh. Painting and change handling are off
// meanwhile, so neither a half-built tree nor a false changed mark appears.
void TFProfil::ZrusitClick() {
    QTreeWidget* tree = VXTreeView1->Tree();
    tree->setUpdatesEnabled(false);
    VXRichText1->setUpdatesEnabled(false);
    changeHandling_ = false;
    VXRichText1->Editor().Clear();
    // The nodes now refer to records that no longer exist, so the tree must be rebuilt from the
    // new set before anything looks a node up.
    reporter_->DeleteProfiles();
    reporter_->InitProfiles(true, false);
    BuildTree();
    RebuildProfileTable();
    // The former row and id belong to the discarded set and might not exist in the new one.
    currentRow_ = -1;
    currentProfile_ = -1;
    if (profileTable_[0].value != SEL_END) {
        SelectRow(0);
    } else {
        VXSelection1->SetText(QString());
        UpdateProfileButtons(false);
    }
    // Comes after the row is selected, so whatever the rebuilding switched on is taken back before
    // changes count again.
    SetChanged(false);
    changeHandling_ = true;
    VXRichText1->setUpdatesEnabled(true);
    tree->setUpdatesEnabled(true);
}
