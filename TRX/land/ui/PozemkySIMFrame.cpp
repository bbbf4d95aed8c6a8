/*
 * Builds and drives the land valuation page and the two modeless windows that feed its list of
 * comparable plots: a dialog for one comparable and a window listing stored ones. The page's
 * record holds the list; both windows reach it through Comparables() when they store something and
 * then have the page's list view reread. The dialog edits a working record that is assigned back
 * to the entry or handed to the list on OK, while the database window inserts copies. One dialog
 * and one window at most are tracked, in guarded slots. A form's record is announced with
 * SetNextFormData before that form is constructed, so this order must stay.
 */
#include "PozemkySIMFrame.h"

#include "FrameParts.h"
#include "KorekceFrame.h"
#include "MarketLandRecords.h"
#include "PlotGrid.h"
#include "PozemkyIFrame.h"
#include "PozemkySIM.h"
#include "PozemkySIMdb.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXListView.h"
#include "VXMdiChild.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "VXScrollBox.h"
#include "VXString.h"
#include "VXStringEdit.h"

#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Captions with Czech letters are UTF-8 literals and need this conversion; the item references in
// ListView go through fromLatin1 instead.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Returned by reference so that OpenDialog can store into it. The QPointer turns null by itself
// when the dialog is destroyed, so callers only test it and no code has to clear it on close.
QPointer<TFSrovPozemekSIM>& DialogSlot() {
    static QPointer<TFSrovPozemekSIM> dialog;
    return dialog;
}

// Works like DialogSlot, but the window is not bound to one page: the page's destructor leaves it
// open, and ShowPozemkySIMdb points it at whichever page asks next.
QPointer<TFPozemkySIMdb>& WindowSlot() {
    static QPointer<TFPozemkySIMdb> window;
    return window;
}

// The search starts at w itself and climbs the parents. A null w, or no MDI area above it, gives
// null, which makes ShowChildForm open the form as a window of its own.
QMdiArea* MdiAreaOf(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* area = qobject_cast<QMdiArea*>(w)) return area;
    return nullptr;
}

// Into the MDI area of the form that holds near (a window of its own without one), registered
// with the application status, in front and active; a centred one in the middle of the area.
void ShowChildForm(TVXChildForm* form, QWidget* near, bool childOfHost, bool centred) {
    TVXForm* host = ParentFormOf(near);
    if (VXLBasedApplication) {
        // Registration as a child needs a host form; without one even a childOfHost form is
        // registered as a popup.
        if (childOfHost && host)
            VXLBasedApplication->InsertChildWnd(form, host);
        else
            VXLBasedApplication->InsertPopupWnd(form);
    }
    if (QMdiArea* area = MdiAreaOf(host ? host->FormWidget() : nullptr)) {
        // Read before addSubWindow puts the form into a frame, which may change its size.
        const QSize size = form->size();
        QMdiSubWindow* sub = area->addSubWindow(form);
        // Grows the frame only, each dimension by itself: a 640 x 480 sub-window around an 800 x
        // 420 form becomes 800 x 480.
        sub->resize(sub->size().expandedTo(size));
        // An area 1000 wide and a window 800 wide give x = 100. With an area of only 700 the
        // result would be -50, and the clamp to 0 keeps the left and top edges within the area.
        if (centred)
            sub->move(std::max(0, (area->width() - sub->width()) / 2),
                      std::max(0, (area->height() - sub->height()) / 2));
        sub->show();
        KeepInsideMdiArea(sub);
        area->setActiveSubWindow(sub);
    } else {
        form->show();
    }
    form->raise();
    form->activateWindow();
    if (VXLBasedApplication) VXLBasedApplication->ChangeActiveWnd(form);
}

// The form's own window: its MDI frame when it has one.
void BringToFront(TVXChildForm* form) {
    QWidget* w = form;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        // A minimized frame must be restored first, otherwise activating it would leave the form's
        // content hidden.
        if (sub->isMinimized()) sub->showNormal();
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
        w = sub;
    }
    w->show();
    w->raise();
    form->activateWindow();
}

// Only creates the button; the caller puts it into a layout and sets OnClick.
TVXButton* Button(QWidget* parent, TVXComponent* owner, const char* name, const char* text) {
    auto* b = new TVXButton(parent, owner);
    b->setObjectName(name);
    b->setText(U(text));
    return b;
}

// Each column is a pair of header text and the item reference it shows; list is the reference of
// the list itself. Widths follow the column order, so there must not be more of them than columns.
// The selection mode is left to the caller, since the page allows one line and the database window
// several.
TVXListView* ListView(QWidget* parent, TVXComponent* owner, const char* list,
                      std::initializer_list<std::pair<const char*, const char*>> columns,
                      std::initializer_list<int> widths) {
    auto* view = new TVXListView(parent, owner);
    view->setObjectName("VXListView1");
    view->Reference = list;
    QStringList headers, references;
    for (auto [header, item] : columns) {
        headers << U(header);
        references << QString::fromLatin1(item);
    }
    view->ColumnReferences = references;
    view->setColumnCount(int(headers.size()));
    view->setHeaderLabels(headers);
    int c = 0;
    for (int w : widths)
        view->setColumnWidth(c++, w);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

// The form's scroll box VXScrollBox1 filling it, and the stack of its content.
QVBoxLayout* ScrolledContent(TVXChildForm* form, TVXScrollBox*& box) {
    auto* top = new QVBoxLayout(form);
    top->setContentsMargins(0, 0, 0, 0);
    box = new TVXScrollBox(form, form);
    box->setObjectName("VXScrollBox1");
    // Lets the content follow the size of the box, so the stretches that callers add to the stack
    // have an effect.
    box->setWidgetResizable(true);
    top->addWidget(box);
    auto* stack = new QVBoxLayout(box->Content());
    stack->setContentsMargins(4, 4, 4, 4);
    return stack;
}

// A selected row with a negative LineIndex is no entry of the list and does not count, so callers
// may go on to ask for its LineObject.
bool LineSelected(const QTreeWidgetItem* item) {
    return item && item->isSelected() && TVXListView::LineIndex(item) >= 0;
}

// The page may be gone while a window that served it is still open; then there is nothing to
// reread.
void Refresh(TPozemkySIMMainFrame* frame) {
    if (frame) frame->VXListView1->GetData();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The frame

TPozemkySIMMainFrame::TPozemkySIMMainFrame(TVXComponent* owner) : TVXMainFrame(owner) {
    setObjectName("PozemkySIMMainFrame");
    // Bound first, so that the embedded sheets find their record.
    Loaded();
    const TFramePages pages = MakeFramePages(this, U("Zatřídění"));
    VXPageControl1 = pages.Pages;
    VXScrollBox1 = pages.ScrollBox;
    QWidget* content = pages.Content;
    QVBoxLayout* stack = pages.Stack;

    VXPanel2 = FramePanel(content, this, "VXPanel2");
    VXPanel2->SetBevelOuter(bvRaised);
    VXGrid1 = MakePlotGridPanel(VXPanel2, this, "Oceňované pozemky", "VXGrid1", "Pozemky");
    stack->addWidget(VXPanel2, 0, Qt::AlignLeft);

    FPozemkyIFrame1 = new TFPozemkyIFrame(this, content);
    FPozemkyIFrame1->setObjectName("FPozemkyIFrame1");
    stack->addWidget(FPozemkyIFrame1);

    VXPanel1 = FramePanel(content, this, "VXPanel1");
    {
        auto* l = new QVBoxLayout(VXPanel1);
        l->setContentsMargins(4, 2, 4, 2);
        VXGroupBox1 = new TVXGroupBox(VXPanel1, this);
        VXGroupBox1->setObjectName("VXGroupBox1");
        VXGroupBox1->setTitle(U("Srovnatelné pozemky"));
        VXGroupBox1->setFixedWidth(640);
        auto* g = new QVBoxLayout(VXGroupBox1);
        g->setContentsMargins(8, 18, 8, 6);
        auto* buttons = new QHBoxLayout();
        VXButton1 = Button(VXGroupBox1, this, "VXButton1", "Přidat nový");
        VXButton2 = Button(VXGroupBox1, this, "VXButton2", "Přidat z databáze");
        VXButton3 = Button(VXGroupBox1, this, "VXButton3", "Upravit");
        VXButton4 = Button(VXGroupBox1, this, "VXButton4", "Odebrat");
        for (TVXButton* b : {VXButton1, VXButton2, VXButton3, VXButton4})
            buttons->addWidget(b);
        buttons->addStretch(1);
        // Both act on the selected comparable, so they stay disabled until VXListView1SelectItem
        // reports one.
        VXButton3->setEnabled(false);
        VXButton4->setEnabled(false);
        g->addLayout(buttons);
        VXListView1 =
            ListView(VXGroupBox1, this, "Srov_pozemky",
                     {{"Název", "Nazev"}, {"Jednotková cena [Kč/m2]", "Jedn_cena"}, {"Index", "Index"}},
                     {330, 170, 80});
        // Editing and removal work on the current line alone, so no more than one may be selected.
        VXListView1->setSelectionMode(QAbstractItemView::SingleSelection);
        VXListView1->EnableAdding = true;
        VXListView1->LastLineText = U("Přidat");
        VXListView1->AutoHeight = false;
        VXListView1->setMinimumHeight(140);
        g->addWidget(VXListView1);
        l->addWidget(VXGroupBox1, 0, Qt::AlignLeft);
    }
    stack->addWidget(VXPanel1);

    FKorekceFrame1 = new TFKorekceFrame(this, content);
    FKorekceFrame1->setObjectName("FKorekceFrame1");
    stack->addWidget(FKorekceFrame1);
    stack->addStretch(1);

    VXGrid1->OnGetData = [this](TVXGrid* s, bool& h) { VXGrid1GetData(s, h); };
    VXGrid1->OnEnableCell = [this](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
        VXGrid1EnableCell(s, c, r, st);
    };
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    VXButton2->OnClick = [this](TVXButton*) { VXButton2Click(); };
    VXButton3->OnClick = [this](TVXButton*) { VXButton3Click(); };
    VXButton4->OnClick = [this](TVXButton*) { VXButton4Click(); };
    // The flag comes from SelectedComparable, not from the mere presence of a current item,
    // because an item can be current without being selected.
    connect(VXListView1, &QTreeWidget::itemSelectionChanged, this,
            [this] { VXListView1SelectItem(VXListView1->currentItem(), SelectedComparable() != nullptr); });
    // The list is edited through the dialog only: its adding line and Enter open it, its keys
    // neither add nor remove entries by themselves.
    VXListView1->OnInsertItem = [this](TVXListView*, TVXList* list, TVXDataObject* object) {
        // The view has already put a new object into the list. It is taken out and freed, because
        // the dialog makes its own record and inserts it only on OK.
        delete list->Extract(uint16_t(list->IndexOf(object)));
        // Queued so that the view finishes its own handling before the dialog opens. With this as
        // the context, the call is dropped if the page is destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { VXButton1Click(); }, Qt::QueuedConnection);
    };
    VXListView1->OnCreateInterface = [this](TVXListView*, TVXList*, TVXDataObject*) {
        QMetaObject::invokeMethod(
            this, [this] { VXButton3Click(); }, Qt::QueuedConnection);
    };
    // Removal goes through VXButton4Click, which asks first.
    VXListView1->OnCanDeleteItem = [](TVXListView*, TVXList*, TVXDataObject*, bool& can) { can = false; };
    TVXMainFrame::FinishLoading();
}

// Closes the dialog only if it was opened for this page; one that belongs to another page stays.
TPozemkySIMMainFrame::~TPozemkySIMMainFrame() {
    TFSrovPozemekSIM* dialog = DialogSlot();
    if (!dialog || dialog->Frame() != this) return;
    // CloseNow may free the dialog, as FormClose asks for; the guard then reads null and the
    // second deletion is skipped.
    QPointer<TFSrovPozemekSIM> guard(dialog);
    // Its object window may have closed it already; it is freed now in any case.
    if (dialog->isVisible()) dialog->CloseNow();
    if (!guard) return;
    // Inside an MDI area the frame is deleted, and the form goes with it as its child.
    QWidget* holder = qobject_cast<QMdiSubWindow*>(guard->parentWidget());
    delete (holder ? holder : static_cast<QWidget*>(guard.data()));
}

void TPozemkySIMMainFrame::VXGrid1GetData(TVXGrid* sender, bool& handled) {
    handled = true;
    // The grid can ask for its rows before the page has its record, so the binding is made on
    // demand.
    if (!DataObject) Bind(false);
    FillPlotGrid(sender, DataObject);
}

// The state depends on the column alone, so all rows of a column behave alike.
void TPozemkySIMMainFrame::VXGrid1EnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    state = PlotGridCellState(col);
}

// The item is ignored and the flag decides, which lets VXButton4Click pass null after a removal.
void TPozemkySIMMainFrame::VXListView1SelectItem(QTreeWidgetItem*, bool selected) {
    VXButton3->setEnabled(selected);
    VXButton4->setEnabled(selected);
}

// The list name is taken from the view's Reference, so the view and the code that edits the list
// always address the same one. Returns null if there is no record even after binding; callers must
// test for that. The windows call it at each use instead of keeping the pointer.
TVXList* TPozemkySIMMainFrame::Comparables() {
    if (!DataObject) Bind(false);
    return DataObject ? DataObject->GetList(VXFromQString(VXListView1->Reference).c_str()) : nullptr;
}

// Null stands for no usable selection: no current line, a line that is not selected, or one that
// is no entry.
TVXDataObject* TPozemkySIMMainFrame::SelectedComparable() const {
    QTreeWidgetItem* item = VXListView1->currentItem();
    return LineSelected(item) ? VXListView1->LineObject(item) : nullptr;
}

// Serves both adding and editing. For editing it needs a selected entry and does nothing without
// one; for adding, selected stays null, which later tells the dialog to insert instead of assign.
void TPozemkySIMMainFrame::OpenDialog(bool edit) {
    TVXDataObject* selected = edit ? SelectedComparable() : nullptr;
    if (edit && !selected) return;
    if (TFSrovPozemekSIM* open = DialogSlot()) {
        // Only brought to the front: its OK stores what it shows where it was opened for.
        BringToFront(open);
        return;
    }
    // Tested before the record is created, so this exit leaves nothing to free.
    if (!Comparables()) return;
    // The dialog edits this separate record, so cancelling leaves the list entry as it was. The
    // dialog frees it unless the list takes it over.
    auto* record = new TVXDataClassObject(DC_SROV_POZEMEK_SIM());
    if (selected) record->Assign(selected);
    SetNextFormData(record, nullptr);
    auto* dialog = new TFSrovPozemekSIM();
    DialogSlot() = dialog;
    // Passes the original entry, not the copy, so that OK knows what to write back to.
    dialog->Setup(this, selected);
    dialog->setWindowTitle(U(edit ? "Upravit srovnávací pozemek" : "Přidat srovnávací pozemek"));
    ShowChildForm(dialog, this, true, false);
}

void TPozemkySIMMainFrame::VXButton1Click() {
    OpenDialog(false);
}

void TPozemkySIMMainFrame::VXButton3Click() {
    OpenDialog(true);
}

void TPozemkySIMMainFrame::VXButton2Click() {
    ShowPozemkySIMdb(this);
}

void TPozemkySIMMainFrame::VXButton4Click() {
    TVXDataObject* selected = SelectedComparable();
    TVXList* list = Comparables();
    if (!selected || !list) return;
    if (VXMessageBox("Odebrat srovnávací pozemek?"_vx, "Dotaz"_vx, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Looked up after the question has been answered; a negative index means the entry is not in
    // the list, and nothing is deleted.
    const int32_t index = list->IndexOf(selected);
    // The dialog that edits it keeps its copy and adds it anew on OK.
    if (index >= 0) delete list->Extract(uint16_t(index));
    VXListView1->GetData();
    // The reread may change the selection, so the buttons are set again from what is selected now.
    VXListView1SelectItem(nullptr, SelectedComparable() != nullptr);
}

// ---------------------------------------------------------------------------------------------
// The comparable dialog

TFSrovPozemekSIM::TFSrovPozemekSIM(QWidget* parent, TVXComponent* owner) : TVXChildForm(parent, owner) {
    setObjectName("FSrovPozemekSIM");
    HandleNeeded();
    // Sets VXScrollBox1 through its reference parameter, so it has to run before Content() is
    // called on it.
    QVBoxLayout* stack = ScrolledContent(this, VXScrollBox1);
    QWidget* content = VXScrollBox1->Content();

    FPozemkyIFrame1 = new TFPozemkyIFrame(this, content);
    FPozemkyIFrame1->setObjectName("FPozemkyIFrame1");
    stack->addWidget(FPozemkyIFrame1);

    VXPanel1 = FramePanel(content, this, "VXPanel1");
    {
        auto* g = new QGridLayout(VXPanel1);
        g->setContentsMargins(8, 4, 8, 4);
        g->addWidget(FrameLabel(VXPanel1, this, U("Název:")), 0, 0);
        VXStringEdit1 = new TVXStringEdit(VXPanel1, this);
        VXStringEdit1->setObjectName("VXStringEdit1");
        VXStringEdit1->Reference = "Nazev";
        g->addWidget(VXStringEdit1, 0, 1, 1, 2);
        g->addWidget(FrameLabel(VXPanel1, this, U("Jednotková cena:")), 1, 0);
        VXDoubleEdit1 = new TVXDoubleEdit(VXPanel1, this);
        VXDoubleEdit1->setObjectName("VXDoubleEdit1");
        VXDoubleEdit1->Reference = "Jedn_cena";
        // Applies while typing; CheckSrovPozemek further demands a price above 0 on OK.
        VXRefuseNegative(VXDoubleEdit1, U("Jednotková cena"));
        VXDoubleEdit1->SetDecimalPlaces(2);
        VXDoubleEdit1->setFixedWidth(110);
        g->addWidget(VXDoubleEdit1, 1, 1);
        auto* unit = new QHBoxLayout();
        unit->addWidget(FrameLabel(VXPanel1, this, U("Kč/m2")));
        unit->addStretch(1);
        g->addLayout(unit, 1, 2);
        g->setColumnStretch(2, 1);
    }
    VXPanel1->setFixedWidth(FPozemkyIFrame1->sizeHint().width());
    stack->addWidget(VXPanel1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    VXButton1 = Button(content, this, "VXButton1", "OK");
    VXButton2 = Button(content, this, "VXButton2", "Zrušit");
    buttons->addWidget(VXButton1);
    buttons->addWidget(VXButton2);
    buttons->addStretch(1);
    stack->addLayout(buttons);
    stack->addStretch(1);

    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    VXButton2->OnClick = [this](TVXButton*) { VXButton2Click(); };
    OnClose = [this](TVXForm*, TCloseAction& action) { FormClose(action); };
    // Of the 40 extra pixels the stack's side margins use 8 (4 + 4), which leaves 32 beside the
    // embedded frame.
    resize(FPozemkyIFrame1->sizeHint().width() + 40, 760);
    Loaded();
}

TFSrovPozemekSIM::~TFSrovPozemekSIM() {
    // owns_ is cleared only when the list takes the record. After a cancel, or after an assignment
    // to an existing entry, the working record is freed here.
    if (owns_) delete DataObject;
}

// A null edited means a new comparable. The entry belongs to the page's list and may be removed
// while the dialog is open, so VXButton1Click looks it up again before writing to it.
void TFSrovPozemekSIM::Setup(TPozemkySIMMainFrame* frame, TVXDataObject* edited) {
    frame_ = frame;
    edited_ = edited;
}

// Reports the first fault only: with both name and price missing, the message is about the name. A
// missing record is reported the same way. The opening of the message depends on whether an entry
// is being edited.
bool TFSrovPozemekSIM::CheckSrovPozemek() {
    const TVXString prefix =
        edited_ ? "Nelze upravit srovnávací pozemek. "_vx : "Nelze přidat srovnávací pozemek. "_vx;
    TVXDataObject* r = DataObject;
    const char* fault = nullptr;
    if (!r || r->GetString("Nazev").IsEmpty())
        fault = "Musí být zadán název.";
    else if (!(r->GetDouble("Jedn_cena") > 0.0))
        fault = "Musí být zadána jednotková cena.";
    if (!fault) return true;
    VXMessageBox(prefix + Utf8ToVX(fault), "Chyba"_vx, MB_OK | MB_ICONSTOP);
    return false;
}

void TFSrovPozemekSIM::VXButton1Click() {
    if (!CheckSrovPozemek()) return;
    // Computed before storing, so the record carries its index on both paths below and the list's
    // Index column can show it.
    ComputeSrovPozemekIndex(*DataObject);
    // Nothing goes into the list of a frame that is gone.
    TVXList* list = frame_ ? frame_->Comparables() : nullptr;
    if (list) {
        // The pointer is only compared here, not followed. If the entry was removed from the list
        // in the meantime, the record is inserted as a new one.
        if (edited_ && list->IndexOf(edited_) >= 0) {
            // Assigning in place keeps the entry's position and its address in the list.
            static_cast<TVXDataClassObject*>(edited_)->Assign(DataObject);
        } else {
            list->Insert(DataObject);
            // The list holds the record from here on; without this the destructor would delete an
            // object still in the list.
            owns_ = false;
        }
        Refresh(frame_);
    }
    CloseNow();
}

// The list is not touched; the working record is freed together with the dialog.
void TFSrovPozemekSIM::VXButton2Click() {
    CloseNow();
}

void TFSrovPozemekSIM::FormClose(TCloseAction& action) {
    // Freed after the close; the record it still owns goes with it.
    action = caFree;
}

// Null when no dialog is open.
TFSrovPozemekSIM* OpenSrovPozemekSIM() {
    return DialogSlot();
}

// ---------------------------------------------------------------------------------------------
// The comparables window

TFPozemkySIMdb::TFPozemkySIMdb(QWidget* parent, TVXComponent* owner) : TVXChildForm(parent, owner) {
    setObjectName("FPozemkySIMdb");
    HandleNeeded();
    setWindowTitle(U("Databáze srovnávacích pozemků pro srovnávací indexovou metodu"));
    QVBoxLayout* stack = ScrolledContent(this, VXScrollBox1);
    QWidget* content = VXScrollBox1->Content();

    VXPanel1 = FramePanel(content, this, "VXPanel1");
    {
        auto* l = new QVBoxLayout(VXPanel1);
        l->setContentsMargins(0, 0, 0, 0);
        VXListView1 = ListView(VXPanel1, this, "Seznam",
                               {{"Název", "Nazev"},
                                {"Jednotková cena", "Jedn_cena"},
                                {"A", "K.#0"},
                                {"B", "K.#1"},
                                {"C", "K.#2"},
                                {"D", "K.#3"},
                                {"E", "K.#4"},
                                {"F", "K.#5"},
                                {"Index", "Index"}},
                               {260, 110, 44, 44, 44, 44, 44, 44, 60});
        // Several entries can be marked and copied to the page in one step.
        VXListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
        VXListView1->AutoHeight = false;
        l->addWidget(VXListView1);
    }
    stack->addWidget(VXPanel1, 1);
    VXPanel3 = FramePanel(content, this, "VXPanel3");
    {
        auto* l = new QHBoxLayout(VXPanel3);
        l->setContentsMargins(4, 4, 4, 4);
        l->addStretch(1);
        VXButton6 = Button(VXPanel3, this, "VXButton6", "Přidat");
        VXButton7 = Button(VXPanel3, this, "VXButton7", "Zavřít");
        VXButton6->setEnabled(false);
        l->addWidget(VXButton6);
        l->addWidget(VXButton7);
    }
    stack->addWidget(VXPanel3);

    VXButton6->OnClick = [this](TVXButton*) { VXButton6Click(); };
    VXButton7->OnClick = [this](TVXButton*) { VXButton7Click(); };
    // With several lines selected the current one may itself be unselected, so the selected lines
    // are searched for a real entry instead of asking the current item alone.
    connect(VXListView1, &QTreeWidget::itemSelectionChanged, this, [this] {
        bool any = false;
        for (QTreeWidgetItem* item : VXListView1->selectedItems())
            any = any || LineSelected(item);
        VXListView1SelectItem(VXListView1->currentItem(), any);
    });
    // Closing frees the window and so empties its slot; the next ShowPozemkySIMdb builds a new one
    // and reads the data again.
    OnClose = [](TVXForm*, TCloseAction& action) { action = caFree; };
    // The nine columns take 694 pixels (260 + 110 + 6 x 44 + 60), which fits into the width of
    // 800.
    resize(800, 420);
    Loaded();
}

// No ownership flag is needed as in the dialog: entries leave this window only as copies, so the
// record remains its own.
TFPozemkySIMdb::~TFPozemkySIMdb() {
    delete DataObject;
}

void TFPozemkySIMdb::VXListView1SelectItem(QTreeWidgetItem*, bool selected) {
    VXButton6->setEnabled(selected);
}

void TFPozemkySIMdb::VXButton6Click() {
    // The page may have been closed while this window stayed open; then nothing is copied.
    TVXList* target = target_ ? target_->Comparables() : nullptr;
    if (!target) return;
    // Goes through the lines from top to bottom, so entries are inserted in the order shown and
    // not in the order they were clicked.
    for (int i = 0; i < VXListView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = VXListView1->topLevelItem(i);
        if (!LineSelected(item)) continue;
        TVXDataObject* entry = VXListView1->LineObject(item);
        if (!entry) continue;
        // The page's list gets its own object, so later edits there do not reach the entry in this
        // window. Existing entries are not compared, so adding the same line twice gives two
        // comparables.
        auto* copy = new TVXDataClassObject(DC_SROV_POZEMEK_SIM());
        copy->Assign(entry);
        target->Insert(copy);
    }
    Refresh(target_);
}

void TFPozemkySIMdb::VXButton7Click() {
    CloseNow();
}

TFPozemkySIMdb* OpenPozemkySIMdb() {
    return WindowSlot();
}

// Creates the window or reuses the open one. In both cases the requesting page becomes the target,
// so the add button copies into the page that asked last.
TFPozemkySIMdb* ShowPozemkySIMdb(TPozemkySIMMainFrame* frame) {
    TFPozemkySIMdb* window = WindowSlot();
    if (!window) {
        auto* record = new TVXDataClassObject(DC_POZEMKY_SIM_DB());
        // Read only when the window is created; bringing an open one to the front keeps the
        // entries it already shows.
        ReadPozemkySIMdb(PozemkySIMdbPath(), *record);
        SetNextFormData(record, nullptr);
        window = new TFPozemkySIMdb();
        WindowSlot() = window;
        window->VXListView1->GetData();
        window->SetTarget(frame);
        window->VXPanel3->show();
        // Registered as a popup, not as a child of the page's form, and centred in the MDI area,
        // unlike the comparable dialog.
        ShowChildForm(window, frame, false, true);
    } else {
        window->SetTarget(frame);
        window->VXPanel3->show();
        BringToFront(window);
    }
    return window;
}
