/*
 * Shows and edits the journal of estimates and its client database in one window class, with
 * dialogs for an entry, a client and the filter. All open windows work on one shared
 * TZnaleckyDenik, made by the first window and destroyed with the last. Each dialog gets its
 * record through SetNextFormData just before it is constructed, and the window's commands pass the
 * result on to the journal or the options only on mrOk. The journal tab shows a separate filtered
 * list, so a line there must be translated to a journal position before use, and sorting must be
 * followed by filtering and then reloading the view. InstallZnaleckyDenik connects all this to the
 * hooks used by the rest of the program.
 */
#include "FZnaleckyDenik.h"

#include "AdresaFrame.h"
#include "MethodologyChoice.h"
#include "Options.h"
#include "ToolWindowHooks.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXGroupBox.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "VXSelection.h"
#include "VXStringEdit.h"
#include "ZnaleckyDenik.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The constructor adds a window and the destructor takes it out. Whether this list is empty
// decides when the shared journal is made and destroyed.
std::vector<TFZnaleckyDenik*>& OpenWindows() {
    static std::vector<TFZnaleckyDenik*> windows;
    return windows;
}

// The owner of the journal. SharedZnaleckyDenik() holds a bare pointer to the same object, so the
// two have to be set and cleared together.
std::unique_ptr<TZnaleckyDenik>& SharedJournal() {
    static std::unique_ptr<TZnaleckyDenik> journal;
    return journal;
}

// The window that OpenZnaleckyDenik reuses. A window made by ChooseObjednatel is not stored here,
// and the QPointer turns null by itself when the window is deleted.
QPointer<TFZnaleckyDenik>& MainJournalWindow() {
    static QPointer<TFZnaleckyDenik> window;
    return window;
}

// The tool bar's glyphs: add, remove, edit, filter.
QIcon Glyph(int which) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor green(20, 140, 40), red(190, 30, 30), blue(30, 70, 170);
    switch (which) {
    case 0:
        p.fillRect(6, 2, 4, 12, green);
        p.fillRect(2, 6, 12, 4, green);
        break;
    case 1:
        p.fillRect(2, 6, 12, 4, red);
        break;
    case 2: {
        p.setPen(QPen(blue, 1));
        p.setBrush(QColor(250, 210, 90));
        QPainterPath pen;
        pen.moveTo(3, 13);
        pen.lineTo(4, 10);
        pen.lineTo(11, 3);
        pen.lineTo(13, 5);
        pen.lineTo(6, 12);
        pen.closeSubpath();
        p.drawPath(pen);
        break;
    }
    default: {
        p.setPen(QPen(blue, 1));
        p.setBrush(QColor(120, 160, 230));
        QPainterPath funnel;
        funnel.moveTo(2, 3);
        funnel.lineTo(14, 3);
        funnel.lineTo(9.5, 8);
        funnel.lineTo(9.5, 14);
        funnel.lineTo(6.5, 12);
        funnel.lineTo(6.5, 8);
        funnel.closeSubpath();
        p.drawPath(funnel);
        break;
    }
    }
    return QIcon(pm);
}

// The sort marks of the column headers: 0 ascending, 1 descending.
QIcon SortMark(int which) {
    QPixmap pm(10, 10);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 80, 80));
    const QPointF up[3] = {{5, 2}, {9, 8}, {1, 8}};
    const QPointF down[3] = {{1, 2}, {9, 2}, {5, 8}};
    p.drawPolygon(which == 0 ? up : down, 3);
    return QIcon(pm);
}

// Gives null for an object of another type. The comparisons below use the result unchecked, so the
// lists they sort may hold TVXDataObject records only.
TVXDataObject* Rec(TVXBasic* b) {
    return dynamic_cast<TVXDataObject*>(b);
}

// The path may lead into a nested object, as "Objednatel.Prijmeni" does, so the same comparison
// serves client records and journal entries.
int Czech(TVXBasic* a, TVXBasic* b, const char* path) {
    return str_cmp(Rec(a)->GetString(path).c_str(), Rec(b)->GetString(path).c_str());
}

bool SurnameAsc(TVXBasic* a, TVXBasic* b) {
    return Czech(a, b, "Objednatel.Prijmeni") < 0;
}
// Not the plain negation of SurnameAsc: for equal surnames both functions return false, as a
// strict ordering requires.
bool SurnameDesc(TVXBasic* a, TVXBasic* b) {
    return Czech(a, b, "Objednatel.Prijmeni") > 0;
}
// Orders by the numeric methodology code, while the column displays "Metodika string"; the order
// seen need not be alphabetical.
bool MethodAsc(TVXBasic* a, TVXBasic* b) {
    return Rec(a)->GetDword("Metodika") < Rec(b)->GetDword("Metodika");
}
bool MethodDesc(TVXBasic* a, TVXBasic* b) {
    return Rec(a)->GetDword("Metodika") > Rec(b)->GetDword("Metodika");
}
bool NumberAsc(TVXBasic* a, TVXBasic* b) {
    return Czech(a, b, ZDItem("Číslo odhadu")) < 0;
}
bool NumberDesc(TVXBasic* a, TVXBasic* b) {
    return Czech(a, b, ZDItem("Číslo odhadu")) > 0;
}

TVXLabel* Label(QWidget* parent, TVXComponent* owner, const char* text) {
    auto* l = new TVXLabel(parent, owner);
    l->SetAutoWidth(true);
    l->SetText(U(text));
    return l;
}

// The parent places the edit in the Qt widget tree, while the owner is the VX form or frame it
// belongs to; they differ for controls inside a group box or tab. The item becomes the Reference,
// the field of the bound record.
TVXStringEdit* Edit(QWidget* parent, TVXComponent* owner, const char* name, const char* item) {
    auto* e = new TVXStringEdit(parent, owner);
    e->setObjectName(name);
    e->Reference = U(item);
    return e;
}

TVXButton* Button(QWidget* parent, TVXComponent* owner, const char* name, const char* text,
                  std::function<void()> click) {
    auto* b = new TVXButton(parent, owner);
    b->setObjectName(name);
    b->setText(U(text));
    // The handler is captured by value, so it lives as long as the button does, although the click
    // parameter is gone when this function returns.
    b->OnClick = [click](TVXButton*) { click(); };
    return b;
}

// A panel of buttons on the right.
QWidget* ButtonPanel(QWidget* parent, const char* name, std::initializer_list<QWidget*> buttons) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    for (QWidget* b : buttons) {
        // The buttons were created with another parent. Moving them into the panel makes them show
        // and hide together with it.
        b->setParent(panel);
        row->addWidget(b);
    }
    return panel;
}

// OK and "Zrušit" of a dialog (shown), "Zavřít" (hidden).
void OkCancelClose(TVXDialogForm* form, QLayout* layout, QWidget*& okPanel, const char* okName,
                   QWidget*& closePanel, const char* closeName) {
    // Both panels are handed back through the reference parameters so that the form can reach them
    // later. "Zrušit" and "Zavřít" both end with mrCancel, so a caller that tests for mrOk treats
    // them alike.
    okPanel = ButtonPanel(form, okName,
                          {Button(form, form, "VXButton1", "OK", [form] { form->done(mrOk); }),
                           Button(form, form, "VXButton2", "Zrušit", [form] { form->done(mrCancel); })});
    closePanel = ButtonPanel(form, closeName,
                             {Button(form, form, "VXButton3", "Zavřít", [form] { form->done(mrCancel); })});
    closePanel->hide();
    layout->addWidget(okPanel);
    layout->addWidget(closePanel);
}

// The client's fields as (label, item, object name).
struct Field {
    const char* label;
    // Becomes the Reference of the edit, so it must match the field name in the bound record
    // exactly, accents and spaces included.
    const char* item;
};
// The order fixes both the place of a field in the grid and its object name, so inserting a field
// in the middle renames all the edits after it.
constexpr Field kClientFields[11] = {{"Oslovení:", "Osloveni"},
                                     {"Titul:", "Titul pred"},
                                     {"Jméno:", "Jmeno"},
                                     {"Příjmení:", "Prijmeni"},
                                     {"Společnost:", "Spolecnost"},
                                     {"IČO:", "ICO"},
                                     {"Ulice:", "Ulice"},
                                     {"č. p.:", "CP"},
                                     {"č. o.:", "CO"},
                                     {"Město:", "Mesto"},
                                     {"PSČ:", "PSC"}};

} // namespace

// --- list view ----------------------------------------------------------------------------------

void TFDenikListView::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Index -1 marks the adding line at the end of the list: Enter there starts a new record,
        // and on other lines it opens the existing one.
        if (LineIndex(currentItem()) == -1) {
            if (OnAdd) OnAdd();
        } else if (OnOpen) {
            OnOpen();
        }
        return;
    case Qt::Key_Delete:
        if (OnRemove) OnRemove();
        return;
    case Qt::Key_Insert:
        if (OnAdd) OnAdd();
        return;
    default:
        TVXListView::keyPressEvent(e);
    }
}

void TFDenikListView::GetData() {
    // The lines have to be loaded first, because the spanning below is set on the line items
    // themselves.
    TVXListView::GetData();
    // The adding line's text runs across the columns.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (LineIndex(topLevelItem(i)) == -1) topLevelItem(i)->setFirstColumnSpanned(true);
}

void TFDenikListView::mouseDoubleClickEvent(QMouseEvent* e) {
    // Calls the Qt class directly and so passes over TVXListView; the opening of a line is decided
    // below.
    QTreeWidget::mouseDoubleClickEvent(e);
    QTreeWidgetItem* line = itemAt(e->position().toPoint());
    if (!line) return;
    // The handlers take no line argument and read currentItem(), so the clicked line has to be
    // made current first. They may also reload the list, so the line pointer must not be used
    // after them.
    setCurrentItem(line);
    if (LineIndex(line) == -1) {
        if (OnAdd) OnAdd();
    } else if (OnOpen) {
        OnOpen();
    }
}

// --- client frame and dialog --------------------------------------------------------------------

TFObjednatelFrame::TFObjednatelFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FObjednatelFrame");
    Hint = "Objednatel";
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* title = Label(this, this, "Objednatel:");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 0, 1, 4);
    for (int i = 0; i < 11; ++i) {
        // Two fields share a row, each with a label and an edit. Field 0 goes to row 1, column 0,
        // field 1 to row 1, column 2, and field 10 alone to row 6. Row 0 is the title, and the
        // edit stands one column right of its label.
        const int row = 1 + i / 2, col = (i % 2) * 2;
        grid->addWidget(Label(this, this, kClientFields[i].label), row, col);
        // The object names count from 1, so Edits[0] is "ObjednatelEdit1" and Edits[10] is
        // "ObjednatelEdit11".
        Edits[i] = Edit(this, this, (std::string("ObjednatelEdit") + std::to_string(i + 1)).c_str(),
                        kClientFields[i].item);
        grid->addWidget(Edits[i], row, col + 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    FinishLoading();
}

// Edits a record that the caller has put into the next-form-data slot just before construction.
// The dialog does not store anything itself: the caller looks at the ShowModal result and decides.
TFObjednatelDetail::TFObjednatelDetail(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FObjednatelDetail");
    setWindowTitle(U("Detail objednatele"));
    auto* top = new QVBoxLayout(this);
    ObjednatelFrame = new TFObjednatelFrame(this, this);
    top->addWidget(ObjednatelFrame);
    OkCancelClose(this, top, VXPanel1, "VXPanel1", VXPanel2, "VXPanel2");
    setMinimumWidth(520);
    AutoSize = true;
    Loaded();
}

void TFObjednatelDetail::VXButton1Click() {
    done(mrOk);
}
void TFObjednatelDetail::VXButton2Click() {
    done(mrCancel);
}
void TFObjednatelDetail::VXButton3Click() {
    done(mrCancel);
}

// --- journal entry dialog -----------------------------------------------------------------------

TFDenikDetail::TFDenikDetail(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FDenikDetail");
    setWindowTitle(U("Položka znaleckého deníku"));
    auto* top = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    head->addWidget(Label(this, this, "Číslo odhadu:"), 0, 0);
    CisloEdit = Edit(this, this, "CisloOdhaduEdit", "Číslo odhadu");
    head->addWidget(CisloEdit, 0, 1);
    head->addWidget(Label(this, this, "Metodika:"), 0, 2);
    VXSelection1 = new TVXSelection(this, this);
    VXSelection1->setObjectName("VXSelection1");
    VXSelection1->Reference = "Metodika";
    VXSelection1->IntType = TVXSelection::itDWord;
    // The choices are supplied on request through this event; the handler has to be in place
    // before Loaded() at the end of the constructor.
    VXSelection1->OnSetParams = [this](TVXSelection*) { VXSelection1SetParams(); };
    head->addWidget(VXSelection1, 0, 3);
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 2);
    top->addLayout(head);
    ObjednatelFrame = new TFObjednatelFrame(this, this);
    top->addWidget(ObjednatelFrame);
    AdresaFrame = new TFAdresaFrame(this, this);
    AdresaFrame->setObjectName("FAdresaFrame1");
    top->addWidget(AdresaFrame);

    auto* more = new QGridLayout;
    const Field texts[] = {
        {"Předmět úkonu:", "Předmět úkonu"},     {"Předmět ocenění:", "Předmět ocenění"},
        {"Datum zadání:", "Datum zadání"},       {"Datum dokončení:", "Datum dokončení"},
        {"Datum provedení:", "Datum provedení"}, {"Datum proplacení:", "Datum proplacení"}};
    int r = 0;
    more->addWidget(Label(this, this, texts[0].label), r, 0);
    more->addWidget(Edit(this, this, "PredmetUkonuEdit", texts[0].item), r, 1, 1, 3);
    ++r;
    more->addWidget(Label(this, this, texts[1].label), r, 0);
    more->addWidget(Edit(this, this, "PredmetOceneniEdit", texts[1].item), r, 1, 1, 3);
    ++r;
    for (int i = 2; i < 6; ++i) {
        // The four dates fill a 2 by 2 block: i = 2 gives the first row, column 0, i = 3 the same
        // row, column 2, and i = 5 the second row, column 2. With i - 1 their names run from
        // "DatumEdit1" to "DatumEdit4".
        const int row = r + (i - 2) / 2, col = ((i - 2) % 2) * 2;
        more->addWidget(Label(this, this, texts[i].label), row, col);
        more->addWidget(
            Edit(this, this, (std::string("DatumEdit") + std::to_string(i - 1)).c_str(), texts[i].item), row,
            col + 1);
    }
    // Steps over the two rows the dates have just taken; the amounts further down need the same
    // step.
    r += 2;
    more->addWidget(Label(this, this, "Účtované hodiny:"), r, 0);
    auto* hours = new TVXIntEdit(this, this);
    hours->setObjectName("HodinyEdit");
    hours->Reference = U("Účtované hodiny");
    hours->IntType = itWord;
    more->addWidget(hours, r, 1);
    ++r;
    const Field amounts[] = {{"Účtovaná odměna:", "Účtovaná odměna"},
                             {"Účtované náklady:", "Účtované náklady"},
                             {"Přiznaná odměna:", "Přiznaná odměna"},
                             {"Přiznané náklady:", "Přiznané náklady"}};
    for (int i = 0; i < 4; ++i) {
        auto* e = new TVXDoubleEdit(this, this);
        e->setObjectName(QString("CastkaEdit%1").arg(i + 1));
        e->Reference = U(amounts[i].item);
        e->DecimalPlaces = 2;
        // Again two pairs to a row: i = 3 comes to row r + 1, with the label in column 2 and the
        // edit in column 3.
        more->addWidget(Label(this, this, amounts[i].label), r + i / 2, (i % 2) * 2);
        more->addWidget(e, r + i / 2, (i % 2) * 2 + 1);
    }
    r += 2;
    more->addWidget(Label(this, this, "Poznámka:"), r, 0);
    more->addWidget(Edit(this, this, "PoznamkaEdit", "Poznámka"), r, 1, 1, 3);
    ++r;
    auto* checks = new QHBoxLayout;
    // One string serves as object name, field reference and caption. To change what the user
    // reads, separate the caption first, or the box loses its field in the record.
    for (const char* item : {"Vytisknuto", "Odesláno", "Potvrzeno", "Zálohováno"}) {
        auto* c = new TVXCheckBox(this, this);
        c->setObjectName(U(item));
        c->Reference = U(item);
        c->setText(U(item));
        checks->addWidget(c);
    }
    checks->addStretch(1);
    more->addLayout(checks, r, 0, 1, 4);
    more->setColumnStretch(1, 1);
    more->setColumnStretch(3, 1);
    top->addLayout(more);
    OkCancelClose(this, top, VXPanel3, "VXPanel3", VXPanel4, "VXPanel4");
    setMinimumWidth(640);
    AutoSize = true;
    Loaded();
}

TFDenikDetail::~TFDenikDetail() = default;

void TFDenikDetail::VXSelection1SetParams() {
    // Made at the first request and then kept by the dialog, because the selection gets just a
    // bare pointer and the list has to outlive that call.
    if (!methodologies_) methodologies_ = MakeMethodologyChoiceList(0xFFFFFFFFu);
    VXSelection1->SetParams(methodologies_.get());
}

void TFDenikDetail::VXButton1Click() {
    done(mrOk);
}
void TFDenikDetail::VXButton2Click() {
    done(mrCancel);
}
void TFDenikDetail::VXButton3Click() {
    done(mrCancel);
}

// --- filter -------------------------------------------------------------------------------------

TFDenikFilterFrame::TFDenikFilterFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FDenikFilterFrame");
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    DateGroup = new TVXGroupBox(this, this);
    DateGroup->setObjectName("VXGroupBox1");
    DateGroup->setTitle(U("Zobrazení podle data vyhotovení:"));
    DateGroup->Reference = U("Datum vyhotovení");
    auto* dates = new QGridLayout(DateGroup);
    const char* dateCaptions[] = {"Vše", "Aktuální rok", "Rozsah datumu - od"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new TVXRadioButton(DateGroup, this);
        radio->setObjectName(QString("DateRadio%1").arg(i));
        radio->SetText(U(dateCaptions[i]));
        // The captions are matched to choices by position: 0 is everything, 1 the current year and
        // 2 the date range. Reordering the captions would change what an already stored filter
        // value means.
        radio->Index = i;
        dates->addWidget(radio, i, 0);
    }
    // The two dates sit in row 2, beside the radio button with Index 2, the range they belong to.
    // They lie in the group box but are owned by the frame.
    OdEdit = Edit(DateGroup, this, "OdEdit", "Datum od");
    DoEdit = Edit(DateGroup, this, "DoEdit", "Datum do");
    dates->addWidget(OdEdit, 2, 1);
    dates->addWidget(Label(DateGroup, this, "do"), 2, 2);
    dates->addWidget(DoEdit, 2, 3);
    top->addWidget(DateGroup);
    MethodGroup = new TVXGroupBox(this, this);
    MethodGroup->setObjectName("VXGroupBox2");
    MethodGroup->setTitle(U("Zobrazení podle metodiky"));
    MethodGroup->Reference = "Metodiky";
    auto* methods = new QVBoxLayout(MethodGroup);
    const char* methodCaptions[] = {"Vše", "Jen vyhláškové", "Jen tržní"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new TVXRadioButton(MethodGroup, this);
        radio->setObjectName(QString("MethodRadio%1").arg(i));
        radio->SetText(U(methodCaptions[i]));
        radio->Index = i;
        methods->addWidget(radio);
    }
    top->addWidget(MethodGroup);
    FinishLoading();
}

// Edits whatever filter object the caller put into the slot. FilterButtonClick passes a copy, so
// cancelling leaves the filter in force as it is.
TFDenikFilter::TFDenikFilter(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FDenikFilter");
    setWindowTitle(U("Nastavení filtru pro zobrazení znaleckého deníku"));
    auto* top = new QVBoxLayout(this);
    FilterFrame = new TFDenikFilterFrame(this, this);
    top->addWidget(FilterFrame);
    top->addWidget(ButtonPanel(this, "VXPanel1",
                               {Button(this, this, "VXButton1", "OK", [this] { VXButton1Click(); }),
                                Button(this, this, "VXButton2", "Zrušit", [this] { VXButton2Click(); })}));
    AutoSize = true;
    Loaded();
}

void TFDenikFilter::VXButton1Click() {
    done(mrOk);
}
void TFDenikFilter::VXButton2Click() {
    done(mrCancel);
}

// --- journal window -----------------------------------------------------------------------------

TFZnaleckyDenik::TFZnaleckyDenik(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FZnaleckyDenik");
    setWindowTitle(U("Znalecký deník"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    // The journal must exist before the next steps use it, and the emptiness test must come before
    // this window is added to the list.
    if (OpenWindows().empty()) {
        SharedJournal() = std::make_unique<TZnaleckyDenik>();
        SharedZnaleckyDenik() = SharedJournal().get();
    }
    OpenWindows().push_back(this);
    // Each window is bound to the same data object, so the lists of all windows show the same
    // records. It has to be in the slot before Loaded() runs.
    SetNextFormData(SharedJournal()->GetData(), nullptr);

    auto* top = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    InvoiceItem = menu->addAction(U("Vytisknout fakturu"));
    InvoiceItem->setVisible(false);
    menu->hide();
    top->setMenuBar(menu);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName("ToolBar1");
    ToolBar->setIconSize(QSize(16, 16));
    AddButton = ToolBar->addAction(Glyph(0), U("Přidat"), [this] { AddButtonClick(); });
    AddButton->setObjectName("AddButton");
    SubButton = ToolBar->addAction(Glyph(1), U("Odstranit"), [this] { SubButtonClick(); });
    SubButton->setObjectName("SubButton");
    EditButton = ToolBar->addAction(Glyph(2), U("Upravit"), [this] { EditButtonClick(); });
    EditButton->setObjectName("EditButton");
    ToolBar->addSeparator();
    FilterButton = ToolBar->addAction(Glyph(3), U("Filtr"), [this] { FilterButtonClick(); });
    FilterButton->setObjectName("FilterButton");
    top->addWidget(ToolBar);

    VXPageControl1 = new TVXPageControl(this, this);
    VXPageControl1->setObjectName("VXPageControl1");
    // The pages are added in the order journal, clients, tax records, which gives them the tab
    // numbers 0, 1 and 2. SetMode shows and hides them by these numbers.
    JournalTab = new QWidget;
    JournalTab->setObjectName("TabSheet1");
    auto* jl = new QVBoxLayout(JournalTab);
    VXListView3 = new TFDenikListView(JournalTab, this);
    VXListView3->setObjectName("VXListView3");
    // The list is bound to the filtered entries and not to "Deník" itself, so a line number here
    // is not a journal position; FilteredToDenik translates it.
    VXListView3->Reference = U("Deník filtered");
    // The order must match the header labels below and also VXListView3ColumnClick and
    // ShowSortMarks, which take columns 0 to 2 as methodology, number and client.
    VXListView3->SetColumnReferences({U("Metodika string"), U("Číslo odhadu"), U("Objednatel string"),
                                      U("Nemovitost string"), U("Stav"), U("Předmět ocenění")});
    VXListView3->setColumnCount(6);
    VXListView3->setHeaderLabels({U("Metodika"), U("Číslo odhadu"), U("Objednatel"), U("Adresa nemovitosti"),
                                  U("Stav"), U("Předmět ocenění")});
    const int widths[] = {80, 80, 150, 150, 60, 100};
    for (int i = 0; i < 6; ++i)
        VXListView3->setColumnWidth(i, widths[i]);
    // Adds the extra line for a new record, the one whose LineIndex is -1.
    VXListView3->EnableAdding = true;
    VXListView3->LastLineText = U("Vložte další položku zanleckého deníku");
    VXListView3->LastLineColor = 0xFF0000; // blue
    VXListView3->setSelectionBehavior(QAbstractItemView::SelectRows);
    VXListView3->OnOpen = [this] { VXListView3DblClick(); };
    VXListView3->OnAdd = [this] { AddButtonClick(); };
    VXListView3->OnRemove = [this] { SubButtonClick(); };
    jl->addWidget(VXListView3);
    VXPageControl1->AddPage(JournalTab, U("Znalecký deník"));

    ClientTab = new QWidget;
    ClientTab->setObjectName("TabSheet2");
    auto* cl = new QVBoxLayout(ClientTab);
    VXListView2 = new TFDenikListView(ClientTab, this);
    VXListView2->setObjectName("VXListView2");
    VXListView2->Reference = U("Databáze objednatelů");
    VXListView2->SetColumnReferences({"Objednatel.Prijmeni", "Objednatel.Jmeno", "Objednatel.Titul pred",
                                      "Objednatel.Spolecnost", "Objednatel.Mesto"});
    VXListView2->setColumnCount(5);
    VXListView2->setHeaderLabels({U("Příjmení"), U("Jméno"), U("Titul"), U("Společnost"), U("Adresa")});
    const int clientWidths[] = {120, 120, 60, 120, 120};
    for (int i = 0; i < 5; ++i)
        VXListView2->setColumnWidth(i, clientWidths[i]);
    VXListView2->setSelectionBehavior(QAbstractItemView::SelectRows);
    VXListView2->OnOpen = [this] { VXListView2DblClick(); };
    VXListView2->OnAdd = [this] { AddButtonClick(); };
    VXListView2->OnRemove = [this] { SubButtonClick(); };
    cl->addWidget(VXListView2);
    VXButton1 = Button(ClientTab, this, "VXButton1", "Převzít do odhadu", [this] { VXButton1Click(); });
    VXButton2 = Button(ClientTab, this, "VXButton2", "Zrušit", [this] { VXButton2Click(); });
    VXPanel2 = ButtonPanel(ClientTab, "VXPanel2", {VXButton1, VXButton2});
    cl->addWidget(VXPanel2);
    VXPageControl1->AddPage(ClientTab, U("Databáze objednatelů"));

    TaxTab = new QWidget;
    TaxTab->setObjectName("TabSheet3");
    VXPageControl1->AddPage(TaxTab, U("Daňová evidence"));
    VXPageControl1->setTabVisible(2, false);
    top->addWidget(VXPageControl1);

    for (TVXListView* view : {static_cast<TVXListView*>(VXListView2), static_cast<TVXListView*>(VXListView3)})
        view->header()->setStretchLastSection(true);
    connect(VXListView2->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { VXListView2ColumnClick(column); });
    connect(VXListView3->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { VXListView3ColumnClick(column); });
    OnClose = [this](TVXForm*, TCloseAction&) { FormClose(); };
    resize(760, 460);
    if (parent) move(parent->geometry().center() - rect().center());
    Loaded();
    ShowSortMarks();
}

TFZnaleckyDenik::~TFZnaleckyDenik() {
    auto& windows = OpenWindows();
    // The window leaves the list first, so that the test below sees whether any other window still
    // needs the journal.
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    if (MainJournalWindow() == this) MainJournalWindow() = nullptr;
    if (windows.empty()) {
        // The public pointer is cleared before the journal is destroyed, so code reached from the
        // journal's destructor cannot pick up a dying object through it.
        SharedZnaleckyDenik() = nullptr;
        SharedJournal().reset();
    }
}

bool TFZnaleckyDenik::OnClientTab() const {
    return VXPageControl1->currentWidget() == ClientTab;
}

// Mode 1 turns the window into a client picker: one tab, no tool bar, and the take-over buttons.
// Mode 2 is the full journal with both tabs and the tool bar. Another value is stored in Mode and
// changes nothing else.
void TFZnaleckyDenik::SetMode(uint8_t mode, TVXDataObject* target) {
    Mode = mode;
    if (mode == 1) {
        VXPageControl1->setTabVisible(0, false);
        VXPageControl1->setTabVisible(2, false);
        VXPageControl1->setTabVisible(1, true);
        VXPageControl1->setCurrentWidget(ClientTab);
        ToolBar->hide();
        InvoiceItem->setVisible(false);
        VXPanel2->show();
        // A borrowed pointer: the caller's object has to live until the picker is closed, since
        // VXButton1Click writes into it.
        Target = target;
        VXListView2->GetData();
    } else if (mode == 2) {
        VXPageControl1->setTabVisible(0, true);
        VXPageControl1->setTabVisible(1, true);
        VXPageControl1->setTabVisible(2, false);
        ToolBar->show();
        InvoiceItem->setVisible(false);
        VXPanel2->hide();
        VXPageControl1->setCurrentWidget(JournalTab);
        VXListView2->GetData();
        // The filtered list has to be rebuilt before the view reads it, or the view would show the
        // entries of the previous filtering.
        SharedJournal()->ApplyFilter();
        VXListView3->GetData();
    }
}

// Reloads the views and does not filter again, so the filtered list must be up to date when the
// refresh hook calls this.
void TFZnaleckyDenik::RefreshLists() {
    VXListView2->GetData();
    VXListView3->GetData();
}

void TFZnaleckyDenik::AddButtonClick() {
    TZnaleckyDenik* zd = SharedJournal().get();
    if (OnClientTab()) {
        // The record is declared before the dialog, so the dialog, which is bound to it, is
        // destroyed first. On mrOk release() hands the record over to the journal; otherwise it is
        // freed at the end of the block.
        auto record = std::make_unique<TVXDataClassObject>(DC_OBJEDNATEL());
        SetNextFormData(record.get(), nullptr);
        TFObjednatelDetail dialog(this);
        if (dialog.ShowModal() == mrOk) zd->AddObjednatel(record.release());
        VXListView2->GetData();
    } else {
        auto record = std::make_unique<TVXDataClassObject>(DC_DENIK());
        SetNextFormData(record.get(), nullptr);
        TFDenikDetail dialog(this);
        if (dialog.ShowModal() == mrOk) zd->AddDenik(record.release());
        VXListView3->GetData();
    }
}

void TFZnaleckyDenik::EditButtonClick() {
    TZnaleckyDenik* zd = SharedJournal().get();
    if (OnClientTab()) {
        // The client list is not filtered, so its line number is directly the position in the
        // database.
        const int32_t row = TVXListView::LineIndex(VXListView2->currentItem());
        auto* client = row >= 0 ? zd->GetObjednatel(static_cast<uint16_t>(row)) : nullptr;
        if (!client) return;
        // The dialog works on a copy, so cancelling leaves the stored client untouched. The copy
        // lives on the stack, so SetObjednatel has to take over its contents and must not keep the
        // pointer.
        TVXDataClassObject copy(dynamic_cast<TVXDataClassObject*>(client));
        SetNextFormData(&copy, nullptr);
        TFObjednatelDetail dialog(this);
        if (dialog.ShowModal() == mrOk) zd->SetObjednatel(static_cast<uint16_t>(row), &copy);
        VXListView2->GetData();
        return;
    }
    const int32_t position = zd->FilteredToDenik(TVXListView::LineIndex(VXListView3->currentItem()));
    TVXDataObject* entry = position >= 0 ? zd->GetDenik(static_cast<uint16_t>(position)) : nullptr;
    if (!entry) return;
    TVXDataClassObject copy(dynamic_cast<TVXDataClassObject*>(entry));
    SetNextFormData(&copy, nullptr);
    TFDenikDetail dialog(this);
    if (dialog.ShowModal() == mrOk) {
        // Runs on the copy before it is stored, so that whatever it updates reaches the journal
        // together with the user's changes.
        zd->UpdateDenikStrings(&copy);
        zd->SetDenik(static_cast<uint16_t>(position), &copy);
    }
    VXListView3->GetData();
}

void TFZnaleckyDenik::SubButtonClick() {
    TZnaleckyDenik* zd = SharedJournal().get();
    const bool clients = OnClientTab();
    const int32_t row = TVXListView::LineIndex((clients ? VXListView2 : VXListView3)->currentItem());
    // Both branches give a position in the full list, or a negative number when there is nothing
    // to remove. Clients need just a range check, while journal lines go through the filter's
    // translation.
    const int32_t position =
        clients ? (row >= 0 && row < zd->ObjednatelCount() ? row : -1) : zd->FilteredToDenik(row);
    // Has to come before the casts below: as a 16-bit number, -1 would turn into position 65535.
    // It also spares the user the question when no record is selected.
    if (position < 0) return;
    if (VXMessageBox("Opravdu chcete odstranit záznam?"_vx, "Dotaz"_vx, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (clients)
        zd->RemoveObjednatel(static_cast<uint16_t>(position));
    else
        zd->RemoveDenik(static_cast<uint16_t>(position));
}

void TFZnaleckyDenik::FilterButtonClick() {
    TVXDataObject* options = GetOptions(OPT_ZD);
    TVXDataObject* filtr = options ? options->GetDataObject("Filtr") : nullptr;
    // The copy below needs the class object. When the options or the filter in them are missing,
    // the command ends without opening a dialog.
    auto* filtrClass = dynamic_cast<TVXDataClassObject*>(filtr);
    if (!filtrClass) return;
    TVXDataClassObject copy(filtrClass);
    SetNextFormData(&copy, nullptr);
    TFDenikFilter dialog(this);
    if (dialog.ShowModal() != mrOk) return;
    // The accepted values go into the live options object first, and only then are the entries
    // filtered again and the view reloaded.
    filtr->Assign(&copy);
    SharedJournal()->ApplyFilter();
    VXListView3->GetData();
}

void TFZnaleckyDenik::VXButton1Click() {
    const int32_t row = TVXListView::LineIndex(VXListView2->currentItem());
    TVXDataObject* client = row >= 0 ? SharedJournal()->GetObjednatel(static_cast<uint16_t>(row)) : nullptr;
    // Copies just the nested "Objednatel" object out of the database record; the target is an
    // object of that inner kind, not a whole client record.
    if (client && Target) Target->Assign(client->GetDataObject("Objednatel"));
    done(mrOk);
}

void TFZnaleckyDenik::VXButton2Click() {
    done(mrCancel);
}

void TFZnaleckyDenik::VXListView2ColumnClick(int column) {
    // Clients can be sorted by the surname column alone; clicks on the other headers are ignored.
    if (column != 0) return;
    // 0 is ascending and 1 descending. The sort then reorders the journal's own list and not just
    // the view, so line numbers still equal database positions once the view is reloaded.
    ClientSort = ClientSort == 0 ? 1 : 0;
    if (TVXList* list = SharedJournal()->GetData()->GetList(ZDItem("Databáze objednatelů")))
        list->Sort(ClientSort == 0 ? &SurnameAsc : &SurnameDesc);
    ShowSortMarks();
    VXListView2->GetData();
}

void TFZnaleckyDenik::VXListView3ColumnClick(int column) {
    // JournalSort holds column and direction in one number: column * 2, plus 1 for descending. A
    // click on the column already sorted flips the direction, another column starts ascending.
    // From 2 (number, ascending) a click on column 1 gives 3, and a click on column 2 gives 4.
    if (column == 0)
        JournalSort = JournalSort == 0 ? 1 : 0;
    else if (column == 1)
        JournalSort = JournalSort == 2 ? 3 : 2;
    else if (column == 2)
        JournalSort = JournalSort == 4 ? 5 : 4;
    else
        return;
    // Indexed by JournalSort, so the order has to stay in ascending and descending pairs, column
    // by column.
    static TVXList::CompareFunc const sorts[6] = {&MethodAsc,  &MethodDesc, &NumberAsc,
                                                  &NumberDesc, &SurnameAsc, &SurnameDesc};
    if (TVXList* list = SharedJournal()->GetData()->GetList(ZDItem("Deník"))) list->Sort(sorts[JournalSort]);
    ShowSortMarks();
    // The sort changed the full journal, but the view reads the filtered list; filtering again
    // carries the new order over.
    SharedJournal()->ApplyFilter();
    VXListView3->GetData();
}

void TFZnaleckyDenik::ShowSortMarks() {
    VXListView2->headerItem()->setIcon(0, SortMark(ClientSort));
    // Takes JournalSort apart again: 5 gives column 2 and mark 1, descending. The other two
    // columns get an empty icon, which removes an older mark.
    for (int c = 0; c < 3; ++c)
        VXListView3->headerItem()->setIcon(c, JournalSort / 2 == c ? SortMark(JournalSort % 2) : QIcon());
}

void TFZnaleckyDenik::VXListView2DblClick() {}

void TFZnaleckyDenik::VXListView3DblClick() {
    EditButtonClick();
}

// Runs while the window is still in OpenWindows(), as it leaves that list in its destructor. That
// is why a size of 1 means that this is the last window.
void TFZnaleckyDenik::FormClose() {
    // The shared filtered list serves every open window: only the last one empties it.
    if (OpenWindows().size() == 1 && OpenWindows().front() == this)
        if (TVXList* filtered = SharedJournal()->GetData()->GetList(ZDItem("Deník filtered")))
            filtered->Clear(false);
    // After this the next OpenZnaleckyDenik makes a new window, even if this one has not been
    // destroyed yet.
    if (!Picker && MainJournalWindow() == this) MainJournalWindow() = nullptr;
}

const std::vector<TFZnaleckyDenik*>& ZnaleckyDenikWindows() {
    return OpenWindows();
}

// Keeps one main journal window: a second call brings the existing one forward. SetMode(2) runs on
// each call, so a reused window is also filtered again, reloaded and switched to the journal tab.
TFZnaleckyDenik* OpenZnaleckyDenik(QWidget* parent) {
    TFZnaleckyDenik* window = MainJournalWindow();
    if (!window) {
        window = new TFZnaleckyDenik(parent);
        MainJournalWindow() = window;
    }
    window->SetMode(2);
    window->Picker = false;
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// Lets the user pick a client and copies it into the target; returns true when the window was
// closed with mrOk. It makes its own window even when the journal is already open, and both then
// share the same data.
bool ChooseObjednatel(QWidget* parent, TVXDataObject* target) {
    auto* window = new TFZnaleckyDenik(parent);
    window->SetMode(1, target);
    // Marks the window so that FormClose leaves the pointer to the main journal window alone.
    window->Picker = true;
    // Should the window be deleted while it runs modally, the guard becomes null and the delete
    // below does nothing, instead of freeing it twice.
    const QPointer<TFZnaleckyDenik> guard(window);
    const int result = window->ShowModal();
    delete guard.data();
    return result == mrOk;
}

void InstallZnaleckyDenik() {
    TZnaleckyDenik::RefreshHook() = [] {
        // Goes through the windows open at the time of the call, not of the installation.
        // RefreshLists must not open or close a journal window, as that would change the vector
        // during the loop.
        for (TFZnaleckyDenik* w : OpenWindows())
            w->RefreshLists();
    };
    TZnaleckyDenik::DetailDialogHook() = [](TVXDataObject* entry) {
        // The dialog is bound to the caller's entry itself. EditButtonClick makes a copy first;
        // here a caller who wants to discard changes after false has to do that.
        SetNextFormData(entry, nullptr);
        TFDenikDetail dialog(TVXForm::MainForm() ? TVXForm::MainForm()->FormWidget() : nullptr);
        return dialog.ShowModal() == mrOk;
    };
    ToolWindowHooks().OpenZnaleckyDenik = [] {
        OpenZnaleckyDenik(TVXForm::MainForm() ? TVXForm::MainForm()->FormWidget() : nullptr);
    };
}
