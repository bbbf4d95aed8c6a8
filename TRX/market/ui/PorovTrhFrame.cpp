/*
 * Edits a property's valuation by market comparison: its areas, the named price factors, the
 * comparable properties and the resulting value. The frame's record holds the factor definitions
 * in "Koeficienty" and the comparables in "Seznam"; a comparable has its own "Koeficienty",
 * matched to the definitions by position, so changes in the factor sheet are mirrored there. A
 * comparable is edited in a separate window that writes into the same record, and closing it
 * queues a recalculation of the owning method and a reload of the shown figures. Those windows
 * have to be closed before the records they show are removed.
 */
#include "PorovTrhFrame.h"

#include "Catalogue.h"
#include "EstimateData.h"
#include "Method.h"
#include "Object.h"
#include "ObjektWindow.h"
#include "PorovTrh.h"
#include "PorovTrhFrame2.h"
#include "PorovTrhLayout.h"
#include "PropertyTypes.h"
#include "RecordTables.h"
#include "Review.h"
#include "Rounding.h"
#include "SpellCheck.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXConfig.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMdiChild.h"
#include "VXMessageBox.h"
#include "VXRichText.h"
#include "VXSelection.h"
#include "VXSheet.h"
#include "VXStringEdit.h"
#include "WindowHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace porovtrh;

namespace {

// Upper limit on the factor list, checked before the sheet inserts a line. The seven general
// factors leave room for five more.
constexpr uint32_t kMaxFactors = 12;
// Marker for "no part filter" in TakeAreasFromEstimate; it must never be used as the index of a
// real part.
constexpr uint32_t kAllParts = 0xABCD;

// The default factor set. The labels follow the same F1, F2... pattern that RenumberFactors
// writes, so the rows must stay in numeric order. The first two rows are the ones the factor sheet
// refuses to delete.
const TPorovFactor kGeneralFactors[] = {
    {"F1", "Lokalita"},         {"F2", "Typ stavby"}, {"F3", "Stáří"},         {"F4", "Garáž"},
    {"F5", "Velikost pozemku"}, {"F6", "Vybavení"},   {"F7", "Zdroj nabídky"},
};

// Choice table for the comparison basis. The first member of an entry is the value stored in "Typ
// srovnani": 0 compares by floor area, 1 by volume, 2 in words only. The tables are static, so the
// returned pointer stays valid after the call and is shared by all frames. Any row count other
// than 1 or 2 gives the full table.
SelItem* BasisTable(int rows) {
    static SelItem one[] = {{0, VXKeptText("na základě užitné plochy"), nullptr, SEL_NO_IMAGE},
                            {SEL_END, nullptr, nullptr, 0}};
    static SelItem two[] = {{0, VXKeptText("na základě užitné plochy"), nullptr, SEL_NO_IMAGE},
                            {1, VXKeptText("na základě obestavěného prostoru"), nullptr, SEL_NO_IMAGE},
                            {SEL_END, nullptr, nullptr, 0}};
    static SelItem three[] = {{0, VXKeptText("na základě užitné plochy"), nullptr, SEL_NO_IMAGE},
                              {1, VXKeptText("na základě obestavěného prostoru"), nullptr, SEL_NO_IMAGE},
                              {2, VXKeptText("pouze slovně"), nullptr, SEL_NO_IMAGE},
                              {SEL_END, nullptr, nullptr, 0}};
    return rows == 1 ? one : rows == 2 ? two : three;
}

// A Double item of the record that holds a value; 0 otherwise.
double GivenDouble(TVXDataObject* record, const char* item) {
    // The type is tested before the read, so an item that is absent or holds another type counts
    // as nothing.
    if (!record || record->TestData(item) != dtDouble) return 0.0;
    const double v = record->GetDouble(item);
    // An empty figure is stored as NaN. It becomes 0 here because a single NaN added to a sum
    // would turn the whole total into NaN.
    return std::isnan(v) ? 0.0 : v;
}

// Tells a stored zero from an empty item; GivenDouble returns 0 for both.
bool HasGivenDouble(TVXDataObject* record, const char* item) {
    return record && record->TestData(item) == dtDouble && !std::isnan(record->GetDouble(item));
}

// A new factor of the owner's list "Koeficienty" at position at (appended past the end).
TVXDataObject* NewFactor(TVXDataObject* owner, const TVXString& id, const TVXString& name, uint32_t at) {
    TVXList* list = owner->GetList("Koeficienty");
    auto* f = new TVXDataClassObject(owner->GetListClass("Koeficienty"));
    f->SetString("Id", id);
    f->SetString("Nazev", name);
    // A position at or past the end appends, so VX_NO_INDEX works as "append" even on an empty
    // list. With seven factors, position 7 appends, while position 3 puts the new factor before
    // the present fourth.
    list->Insert(f, at >= list->Count() ? VX_NO_INDEX : static_cast<uint16_t>(at));
    return f;
}

// Rewrites the labels from a zero-based row to the end so that they match the positions again.
// After row 3 of F1 to F7 is removed, the old F5, F6 and F7 sit in rows 3 to 5 and become F4, F5
// and F6. Rows before the start keep their labels.
void RenumberFactors(TVXList* list, uint32_t from) {
    for (uint32_t i = from; i < Count(list); ++i) {
        TVXString id;
        id.PrintF("F%u", i + 1);
        if (TVXDataObject* f = Row(list, i)) f->SetString("Id", id);
    }
}

QFrame* MakePanel(QWidget* parent, const char* name, QVBoxLayout* into) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(3);
    if (into) into->addWidget(panel);
    return panel;
}

QHBoxLayout* RowOf(QWidget* row) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// A figure in m², m³ or Kč is an area, a volume or a price: a negative one is refused at its edit,
// the message naming the row's label.
void RefuseNegativeFigure(QWidget* control, const char* label, const char* unit) {
    if (!unit) return;
    const QString u = QString::fromUtf8(unit);
    // Only the beginning of the unit is compared, so "Kč/jedn." and "Kč / m2" count as prices too.
    // A control with another unit, or with none, gets no check.
    if (!u.startsWith(QLatin1String("m2")) && !u.startsWith(QLatin1String("m3")) &&
        !u.startsWith(QString::fromUtf8("Kč")))
        return;
    // The message needs the bare name, so "Cena:" is passed on as "Cena".
    QString field = QString::fromUtf8(label).trimmed();
    if (field.endsWith(QLatin1Char(':'))) field.chop(1);
    VXRefuseNegative(control, field);
}

// One labelled row of a panel: a widget holding the label, the control and its unit.
QWidget* EditRow(QFrame* panel, TVXComponent* owner, const char* label, QWidget* control, int width,
                 const char* unit, TVXLabel** labelOut = nullptr, TVXLabel** unitOut = nullptr) {
    RefuseNegativeFigure(control, label, unit);
    auto* row = new QWidget(panel);
    QHBoxLayout* layout = RowOf(row);
    TVXLabel* l = Label(row, owner, label, 230);
    layout->addWidget(l);
    control->setParent(row);
    // A positive width fixes the control and leaves the rest of the row to a stretch; width 0 lets
    // the control itself take the remaining space.
    if (width > 0) control->setFixedWidth(width);
    layout->addWidget(control, width > 0 ? 0 : 1);
    TVXLabel* u = nullptr;
    if (unit) {
        u = Label(row, owner, unit);
        u->SetAutoWidth(true);
        u->setMinimumWidth(u->sizeHint().width() + 4);
        layout->addWidget(u);
    }
    if (width > 0) layout->addStretch(1);
    panel->layout()->addWidget(row);
    if (labelOut) *labelOut = l;
    if (unitOut) *unitOut = u;
    return row;
}

// The box at its natural width, the rest of the row empty.
QWidget* CheckRow(QWidget* box, QWidget* parent) {
    auto* row = new QWidget(parent);
    QHBoxLayout* layout = RowOf(row);
    box->setParent(row);
    layout->addWidget(box);
    layout->addStretch(1);
    return row;
}

// Makes a numeric edit bound to an item of the record by Reference. NaN is allowed so that a
// figure can be left empty, and the decimals are fixed only when there are any: a whole-crown
// value with 0 decimals shows no fraction.
TVXDoubleEdit* Number(TVXComponent* owner, const char* name, const char* item, int decimals) {
    auto* edit = new TVXDoubleEdit(nullptr, owner);
    edit->setObjectName(name);
    edit->Reference = item;
    edit->DecimalPlaces = decimals;
    edit->DecimalPlacesFixed = decimals > 0;
    edit->allowedNaN = true;
    return edit;
}

TVXStringEdit* Text(TVXComponent* owner, const char* name, const char* item) {
    auto* edit = new TVXStringEdit(nullptr, owner);
    edit->setObjectName(name);
    edit->Reference = item;
    return edit;
}

// Binds a column to an item of the line's record, with Reference and Name set to the same text.
// The handlers recognise columns by index, so the order of these calls is part of the sheet's
// contract.
TGridColumn* Column(TVXSheet* sheet, const char* item, const char* caption, int width, TGridColumnType type) {
    TGridColumn* c = sheet->Columns.Add();
    c->Reference = c->Name = U(item);
    c->Caption = U(caption);
    c->ColumnType = type;
    c->SetWidth(width);
    return c;
}

// A button column has no Reference, as it shows a fixed text and no item of the record.
TGridColumn* ButtonColumn(TVXSheet* sheet, const char* text, int width) {
    TGridColumn* c = sheet->Columns.Add();
    c->ColumnType = gctButton;
    c->StaticText = U(text);
    c->ContentAlignment = taCenter;
    c->SetWidth(width);
    return c;
}

QMdiArea* MdiAreaOf(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* area = qobject_cast<QMdiArea*>(w)) return area;
    return nullptr;
}

// Closes the window now and frees it, so that nothing in it outlives the record it edits.
void CloseAndFree(TFPorovTrhItem* window) {
    // Closing may already destroy the window, so it is watched through a QPointer and touched
    // again only if it survived.
    QPointer<TFPorovTrhItem> guard(window);
    window->CloseNow();
    if (!guard) return;
    // Inside an MDI area the window is the child of a QMdiSubWindow. Deleting that holder deletes
    // the window with it; deleting the window alone would leave an empty frame in the area.
    QWidget* holder = qobject_cast<QMdiSubWindow*>(guard->parentWidget());
    delete (holder ? holder : guard.data());
}

} // namespace

// Hands out the static default table and its length; the caller must neither free nor change it.
const TPorovFactor* GeneralFactors(int32_t& count) {
    count = static_cast<int32_t>(std::size(kGeneralFactors));
    return kGeneralFactors;
}

// ---- TFPorovTrhFrame

TFPorovTrhFrame::TFPorovTrhFrame(TVXComponent* owner, QWidget* parent) : TVXMainFrame(owner, parent) {
    setObjectName("FPorovTrhFrame");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    scroll->setWidget(content);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(6, 6, 6, 6);
    stack->setSpacing(4);

    VXPanel1 = MakePanel(content, "VXPanel1", stack);
    auto* heading = Label(VXPanel1, this, "Oceňovaná nemovitost");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    VXPanel1->layout()->addWidget(heading);
    VXStringEdit1 = Text(this, "VXStringEdit1", "Lokalita");
    EditRow(VXPanel1, this, "Lokalita:", VXStringEdit1, 0, nullptr);
    VXStringEdit2 = Text(this, "VXStringEdit2", "Popis");
    EditRow(VXPanel1, this, "Popis (typ, dispozice):", VXStringEdit2, 0, nullptr);
    VXStringEdit4 = Text(this, "VXStringEdit4", "Dispozice");
    DispoziceRow = EditRow(VXPanel1, this, "Dispozice:", VXStringEdit4, 120, nullptr);

    VXPanel2 = MakePanel(content, "VXPanel2", stack);
    VXDoubleEdit1 = Number(this, "VXDoubleEdit1", "Plocha", 2);
    FloorRow = EditRow(VXPanel2, this, "Užitná plocha stavby:", VXDoubleEdit1, 120, "m2", &AreaLabel);
    VXDoubleEdit2 = Number(this, "VXDoubleEdit2", "Vymera", 2);
    LandRow = EditRow(VXPanel2, this, "Plocha pozemku:", VXDoubleEdit2, 120, "m2");
    VXDoubleEdit3 = Number(this, "VXDoubleEdit3", "Zastavena plocha", 2);
    BuiltUpRow = EditRow(VXPanel2, this, "Zastavěná plocha:", VXDoubleEdit3, 120, "m2");
    VXDoubleEdit4 = Number(this, "VXDoubleEdit4", "OP", 2);
    VolumeRow = EditRow(VXPanel2, this, "Obestavěný prostor:", VXDoubleEdit4, 120, "m3");
    VXCheckBox2 = new TVXCheckBox(VXPanel2, this);
    VXCheckBox2->setObjectName("VXCheckBox2");
    VXCheckBox2->Reference = "Plochy automaticky";
    VXCheckBox2->setText(U("Přebírat plochy z odhadu automaticky"));
    VXPanel2->layout()->addWidget(CheckRow(VXCheckBox2, VXPanel2));

    VXPanel3 = MakePanel(content, "VXPanel3", stack);
    VXStringEdit3 = Text(this, "VXStringEdit3", "Podlazi");
    EditRow(VXPanel3, this, "Podlaží:", VXStringEdit3, 120, nullptr);
    VXStringEdit5 = Text(this, "VXStringEdit5", "Typ stavby");
    EditRow(VXPanel3, this, "Typ stavby:", VXStringEdit5, 0, nullptr);

    VXPanel4 = MakePanel(content, "VXPanel4", stack);
    VXPanel4->setFrameShape(QFrame::HLine);
    VXPanel4->setFixedHeight(6);

    VXPanel5 = MakePanel(content, "VXPanel5", stack);
    auto* factorsHeading = Label(VXPanel5, this, "Definice faktorů použitých pro srovnání");
    factorsHeading->setFont(bold);
    VXPanel5->layout()->addWidget(factorsHeading);
    VXSheet1 = new TVXSheet(VXPanel5, this);
    VXSheet1->setObjectName("VXSheet1");
    VXSheet1->Reference = "Koeficienty";
    VXSheet1->ExtraLineText = U("Poklepáním přidáte další faktor...");
    // Column 0 is the label, which the frame numbers itself; VXSheet1EditControlEnable relies on
    // that index.
    Column(VXSheet1, "Id", "F", 30, gctStatic);
    Column(VXSheet1, "Nazev", "Název faktoru", 300, gctEdit);
    VXPanel5->layout()->addWidget(SheetHolder(VXSheet1, VXPanel5));

    VXPanel6 = MakePanel(content, "VXPanel6", stack);
    auto* comparablesHeading = Label(VXPanel6, this, "Srovnatelné nemovitosti");
    comparablesHeading->setFont(bold);
    VXPanel6->layout()->addWidget(comparablesHeading);
    VXSheet2 = new TVXSheet(VXPanel6, this);
    VXSheet2->setObjectName("VXSheet2");
    VXSheet2->Reference = "Seznam";
    // The handlers of this sheet use fixed indexes: 2 is the area or volume column, 3 the unit
    // price, 5 the edit button and 6 the delete button. Inserting or moving a column means
    // changing VXSheet2ButtonClick, VXSheet2ColumnShow, VXSheet2EditControlEnable and
    // VXSelection1ChangeData as well.
    Column(VXSheet2, "Nazev", "Název", 190, gctEdit);
    Column(VXSheet2, "Cena", "Cena", 75, gctEdit);
    Column(VXSheet2, "Plocha", "Plocha", 120, gctEdit)->DblDecimalPlaces = 1;
    Column(VXSheet2, "JCena", "Jednotková cena", 140, gctEdit)->DblDecimalPlaces = 2;
    Column(VXSheet2, "UCena", "Upravená cena", 140, gctEdit)->DblDecimalPlaces = 2;
    ButtonColumn(VXSheet2, "Upravit", 80);
    ButtonColumn(VXSheet2, "Odstranit", 80);
    // After the columns: the sheet types its columns at its first layout.
    VXSheet2->SetShowExtraLine(false);
    VXPanel6->layout()->addWidget(SheetHolder(VXSheet2, VXPanel6));

    VXPanel7 = MakePanel(content, "VXPanel7", stack);
    auto* buttons = new QWidget(VXPanel7);
    QHBoxLayout* buttonRow = RowOf(buttons);
    VXButton7 = new TVXButton(buttons, this);
    VXButton7->setObjectName("VXButton7");
    VXButton7->setText(U("Přidat nemovitost"));
    buttonRow->addWidget(VXButton7);
    VXButton8 = new TVXButton(buttons, this);
    VXButton8->setObjectName("VXButton8");
    VXButton8->setText(U("Přidat nemovitost z databáze"));
    // The comparables database is not offered.
    VXButton8->setEnabled(false);
    buttonRow->addWidget(VXButton8);
    buttonRow->addStretch(1);
    VXPanel7->layout()->addWidget(buttons);

    VXPanel8 = MakePanel(content, "VXPanel8", stack);
    VXPanel8->setFrameShape(QFrame::HLine);
    VXPanel8->setFixedHeight(6);

    VXPanel9 = MakePanel(content, "VXPanel9", stack);
    VXSelection1 = new TVXSelection(nullptr, this);
    VXSelection1->setObjectName("VXSelection1");
    VXSelection1->Reference = "Typ srovnani";
    VXSelection1->IntType = TVXSelection::itByte;
    EditRow(VXPanel9, this, "Srovnání provádět:", VXSelection1, 260, nullptr);

    VXPanel10 = MakePanel(content, "VXPanel10", stack);
    VXPanel10->layout()->addWidget(Label(VXPanel10, this, "Zdůvodnění stanovené porovnávací hodnoty"));
    VXRichText2 = new TVXRichText(VXPanel10, this);
    VXRichText2->setObjectName("VXRichText2");
    VXRichText2->Reference = "Zduvodneni";
    VXRichText2->setMinimumHeight(90);
    VXPanel10->layout()->addWidget(VXRichText2);

    VXPanel11 = MakePanel(content, "VXPanel11", stack);
    VXDoubleEdit5 = Number(this, "VXDoubleEdit5", "Porovnavaci hodnota", 0);
    EditRow(VXPanel11, this, "Stanovená porovnávací hodnota:", VXDoubleEdit5, 140, "Kč");

    VXPanel12 = MakePanel(content, "VXPanel12", stack);
    VXCheckBox1 = new TVXCheckBox(VXPanel12, this);
    VXCheckBox1->setObjectName("VXCheckBox1");
    VXCheckBox1->Reference = "IsJCenaManual";
    VXCheckBox1->setText(U("Stanovit jednotkovou porovnávací cenu  ručně"));
    VXPanel12->layout()->addWidget(CheckRow(VXCheckBox1, VXPanel12));
    VXDoubleEdit6 = Number(this, "VXDoubleEdit6", "JCena", 2);
    EditRow(VXPanel12, this, "Jednotková porovnávací cena:", VXDoubleEdit6, 140, "Kč/jedn.");

    VXPanel13 = MakePanel(content, "VXPanel13", stack);
    // Shows the same item as VXDoubleEdit5, but only for reading. Which of the two panels matters
    // depends on the review's type, decided in InitFrameParams.
    VXDoubleEdit9 = Number(this, "VXDoubleEdit9", "Porovnavaci hodnota", 0);
    VXDoubleEdit9->setEnabled(false);
    EditRow(VXPanel13, this, "Porovnávací hodnota celkem:", VXDoubleEdit9, 140, "Kč");
    VXDoubleEdit7 = Number(this, "VXDoubleEdit7", "Porovnavaci hodnota stavby", 0);
    VXDoubleEdit8 = Number(this, "VXDoubleEdit8", "Porovnavaci hodnota pozemku", 0);
    // These two edits are never laid out; they are parented and hidden, and RefreshResults still
    // reloads them with the others.
    for (TVXDoubleEdit* hidden : {VXDoubleEdit7, VXDoubleEdit8}) {
        hidden->setParent(VXPanel13);
        hidden->hide();
    }
    stack->addStretch(1);

    // The handlers separate loading from typing by onLoad. Whether a control is open has to follow
    // the loaded value too, but a recalculation is started only by a real change; without that
    // guard, loading a record could recalculate and load again.
    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool v, bool onLoad) {
        VXCheckBox1ChangeData(v);
        if (!onLoad) RefreshResults();
    };
    VXCheckBox2->OnChangeData = [this](TVXCheckBox*, bool v, bool) { VXCheckBox2ChangeData(v); };
    VXSheet1->OnCanInsertLine = [this](TVXSheet*, int32_t, bool& can) { VXSheet1CanInsertLine(can); };
    VXSheet1->OnLineInserted = [this](TVXSheet*, TVXDataObject* line, TVXDataObject*, int32_t pos) {
        VXSheet1LineInserted(line, pos);
    };
    VXSheet1->OnCanDeleteLine = [this](TVXSheet*, int32_t line, bool& can) {
        VXSheet1CanDeleteLine(line, can);
    };
    VXSheet1->OnLineDeleted = [this](TVXSheet*, int32_t row, TVXBasic*) { VXSheet1LineDeleted(row); };
    VXSheet1->OnDataChanged = [this](TVXSheet*, int32_t row, int32_t, const QString&) {
        VXSheet1DataChanged(row);
    };
    // The sheet passes an enumeration while the handler takes a byte, so the state is carried over
    // in a local and cast back.
    VXSheet1->OnEditControlEnable = [this](void*, int32_t, int32_t col, const QString&, eEnableCell& state) {
        uint8_t s = state;
        VXSheet1EditControlEnable(col, s);
        state = static_cast<eEnableCell>(s);
    };
    VXSheet2->OnDataChanged = [this](TVXSheet*, int32_t row, int32_t, const QString&) {
        VXSheet2DataChanged(row);
    };
    VXSheet2->OnButtonClick = [this](TVXSheet*, int32_t row, int32_t col, const QString&) {
        VXSheet2ButtonClick(row, col);
    };
    VXSheet2->OnLineDeleted = [this](TVXSheet*, int32_t, TVXBasic* entry) {
        VXSheet2LineDeleted(dynamic_cast<TVXDataObject*>(entry));
    };
    VXSheet2->OnColumnShow = [this](TVXSheet*, int32_t col, const QString&, bool& visible) {
        VXSheet2ColumnShow(col, visible);
    };
    VXSheet2->OnEditControlEnable = [this](void*, int32_t, int32_t col, const QString&, eEnableCell& state) {
        uint8_t s = state;
        VXSheet2EditControlEnable(col, s);
        state = static_cast<eEnableCell>(s);
    };
    VXButton7->OnClick = [this](TVXButton*) { VXButton7Click(); };
    VXButton8->OnClick = [this](TVXButton*) { VXButton8Click(); };
    VXSelection1->OnSetParams = [this](TVXSelection*) { VXSelection1SetParams(); };
    VXSelection1->OnChangeData = [this](TVXSelection*, uint32_t v, bool onLoad) {
        VXSelection1ChangeData(v);
        if (!onLoad) RefreshResults();
    };
    VXStringEdit4->OnValidate = [this](TVXStringEdit*, const char* text, bool& valid, TVXString& message) {
        VXStringEdit4Validate(text, valid, message);
    };
    VXDoubleEdit1->OnChangeData = [this](TVXDoubleEdit*, double, bool onLoad) {
        if (!onLoad) VXDoubleEdit1ChangeData();
    };
    VXDoubleEdit4->OnChangeData = [this](TVXDoubleEdit*, double, bool onLoad) {
        if (!onLoad) VXDoubleEdit4ChangeData();
    };
    VXDoubleEdit6->OnChangeData = [this](TVXDoubleEdit*, double, bool onLoad) {
        if (!onLoad) RefreshResults();
    };
    VXDoubleEdit5->OnChangeData = [this](TVXDoubleEdit*, double, bool onLoad) {
        if (!onLoad) RefreshResults();
    };
    VXRichText2->OnGetContext = [this](TVXRichText*, uint16_t& context) { VXRichText2GetContext(context); };
    VXRichText2->SetOnSpellCheckWord([this](TVXRichText* sender, const QString& word, uint8_t& result) {
        VXRichText2SpellCheckWord(sender, word, result);
    });

    future_ = false;
    FinishLoading();
    CountFactors();
}

TFPorovTrhFrame::~TFPorovTrhFrame() {
    // The comparables' windows go before the records they edit can.
    CloseItemWindows(nullptr);
}

TVXDataObject* TFPorovTrhFrame::Input() const {
    return DataObject;
}

// Looks for the review through the control first and falls back to the method of the owning object
// window. The result may be null, for instance when the frame stands outside such a window, so
// callers must allow for it.
TVXReview* TFPorovTrhFrame::Review() const {
    if (TVXReview* review = GetControlReview(this)) return review;
    IObjektWindow* window = FindOwnerObjektWindow(const_cast<TFPorovTrhFrame*>(this));
    return window && window->Method() ? window->Method()->Review : nullptr;
}

TVXDataObject* TFPorovTrhFrame::Comparable(uint32_t i) const {
    return Input() ? Row(Input()->GetList("Seznam"), i) : nullptr;
}

uint32_t TFPorovTrhFrame::ComparableCount() const {
    return Input() ? Count(Input()->GetList("Seznam")) : 0;
}

// Keeps the number of factors for VXSheet1CanInsertLine and for the label of a new line. It has to
// be called again after any change to the record's "Koeficienty", or the limit and the next label
// would work from a stale count.
void TFPorovTrhFrame::CountFactors() {
    factors_ = Input() ? Count(Input()->GetList("Koeficienty")) : 0;
}

// Fits the panels to the review: its type may reduce the frame to the typed value, an internal
// object decides whether that value is offered at all, and the property group picks the rows and
// labels. The decree parameter is not used. The default factors are filled in first, so they exist
// for these reduced layouts as well.
void TFPorovTrhFrame::InitFrameParams(uint8_t) {
    TVXReview* review = Review();
    group_ = PorovTrhPropertyGroup(review);
    int32_t count = 0;
    const TPorovFactor* table = GeneralFactors(count);
    SetPredefinedFactors(table, count);
    const uint16_t type = review ? review->ReviewData.GetWord("Typ nemovitosti") : 0;
    // For these two types only the justification and the typed value stay on screen, and both are
    // open whatever basis is stored, hence the return before the group and basis rules below.
    if (type == 31 || type == 1031) {
        for (QFrame* p : {VXPanel1, VXPanel2, VXPanel3, VXPanel4, VXPanel5, VXPanel6, VXPanel7, VXPanel8,
                          VXPanel9, VXPanel12, VXPanel13})
            p->hide();
        VXRichText2->setEnabled(true);
        VXDoubleEdit5->setEnabled(true);
        CountFactors();
        return;
    }
    // For an internal object the typed value starts locked and is opened further down only when
    // the stored basis asks for it; for others its panels are hidden.
    if (IsInternalObjectType(review)) {
        VXRichText2->setEnabled(false);
        VXDoubleEdit5->setEnabled(false);
    } else {
        VXPanel10->hide();
        VXPanel11->hide();
    }
    if (group_ == kPropertyGroupOther || group_ == kPropertyGroupCommercial) {
        VXPanel9->show();
        AreaLabel->SetText(U("Užitná plocha stavby:"));
        for (QWidget* w : {FloorRow, BuiltUpRow, LandRow, VolumeRow, DispoziceRow})
            w->show();
        VXPanel1->hide();
        VXPanel3->hide();
    } else if (group_ == kPropertyGroupUnits) {
        VXPanel9->hide();
        AreaLabel->SetText(U("Přep. plocha jedn.:"));
        FloorRow->show();
        for (QWidget* w : {BuiltUpRow, LandRow, VolumeRow})
            w->hide();
        DispoziceRow->show();
        VXPanel1->show();
        VXPanel3->show();
    } else if (group_ == kPropertyGroupLand) {
        VXPanel9->show();
        FloorRow->hide();
        BuiltUpRow->hide();
        LandRow->show();
        DispoziceRow->hide();
        VXPanel3->hide();
    }
    // The stored basis decides whether the typed value and its justification are open.
    if (VXPanel10->isVisibleTo(this)) VXSelection1ChangeData(Input() ? Input()->GetByte("Typ srovnani") : 0);
    CountFactors();
}

// Remembers which list of objects the areas are taken from: with the flag set, a commercial
// property reads "ObjectsF" in place of "Objects". The flag has no effect on other property
// groups.
void TFPorovTrhFrame::SetFuture(bool future) {
    future_ = future;
    VXCheckBox2->ChangeData(false);
}

// Gives the record its default factors, but only while it holds fewer than two, so a set the user
// has shaped is left alone. The comparables are brought to the same set in the same order, which
// keeps the matching by position intact.
void TFPorovTrhFrame::SetPredefinedFactors(const TPorovFactor* table, int32_t count) {
    TVXDataObject* in = Input();
    if (!in || Count(in->GetList("Koeficienty")) >= 2) return;
    // The comparables' windows show factor records that go now.
    CloseItemWindows(nullptr);
    TVXList* factors = in->GetList("Koeficienty");
    if (!factors) return;
    factors->Clear(true);
    for (uint32_t i = 0; i < ComparableCount(); ++i) {
        TVXDataObject* c = Comparable(i);
        if (TVXList* own = c->GetList("Koeficienty")) own->Clear(true);
        // With its factors cleared, nothing corrects the comparable any more: the total
        // coefficient returns to 1 and the adjusted price equals the unit price. An empty unit
        // price is not copied.
        c->SetDouble("KC", 1.0);
        if (!std::isnan(c->GetDouble("JCena"))) c->SetDouble("UCena", c->GetDouble("JCena"));
    }
    for (int32_t k = 0; k < count; ++k) {
        const TVXString id = Utf8ToVX(table[k].Id);
        const TVXString name = Utf8ToVX(table[k].Nazev);
        NewFactor(in, id, name, VX_NO_INDEX);
        for (uint32_t i = 0; i < ComparableCount(); ++i)
            if (Comparable(i)->GetList("Koeficienty")) NewFactor(Comparable(i), id, name, VX_NO_INDEX);
    }
    CountFactors();
    VXSheet1->Refresh();
    VXSheet2->Refresh();
}

void TFPorovTrhFrame::VXCheckBox1ChangeData(bool checked) {
    VXDoubleEdit6->setEnabled(checked);
}

// Switches between typed areas and areas taken from the estimate. While the box is checked the
// four edits are locked, and checking it overwrites their items at once with totals from the
// review's objects.
void TFPorovTrhFrame::VXCheckBox2ChangeData(bool checked) {
    for (TVXDoubleEdit* e : {VXDoubleEdit1, VXDoubleEdit2, VXDoubleEdit3, VXDoubleEdit4})
        e->setEnabled(!checked);
    if (checked) {
        TVXReview* review = Review();
        if (review) {
            const bool partKind = review->ReviewData.GetByte("Druh casti") != 0;
            // Starts with no filter. Only a commercial property narrows the sum to one part, and
            // only when a part is attached to the frame.
            uint32_t partIndex = kAllParts;
            TVXList* objects = review->GetObjects("Objects");
            if (PorovTrhPropertyGroup(review) == kPropertyGroupCommercial) {
                if (auto* object = static_cast<TVXDataObject*>(ExtraDataObject))
                    partIndex = object->GetDword("Part index");
                if (future_) objects = review->GetObjects("ObjectsF");
            }
            TakeAreasFromEstimate(review, objects, partKind, partIndex);
        }
    }
    for (TVXDoubleEdit* e : {VXDoubleEdit1, VXDoubleEdit2, VXDoubleEdit3, VXDoubleEdit4})
        e->setEnabled(!checked);
}

// Sums floor area, land, built-up area and volume over the estimate's objects and stores the four
// totals. The totals replace the old items even when no object matched, in which case all four
// become 0.
void TFPorovTrhFrame::TakeAreasFromEstimate(TVXReview* review, TVXList* objects, bool partKind,
                                            uint32_t partIndex) {
    TVXDataObject* in = Input();
    if (!in) return;
    double floor = 0.0, land = 0.0, builtUp = 0.0, volume = 0.0;
    for (uint32_t i = 0; i < Count(objects); ++i) {
        auto* object = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        if (!object) continue;
        const uint32_t part = object->Data.GetDword("Part index");
        // An object is skipped only when a part is asked for, the review is divided into parts and
        // the object belongs elsewhere. With part 2 wanted, an object of part 3 is left out if
        // "Druh casti" is 1 and counted if it is 0.
        if (part != partIndex && partIndex != kAllParts && partKind) continue;
        // Called for its effect, as the price itself is dropped: the method's Result is read
        // below, so this must stay ahead of those reads.
        object->GetPrice();
        // Only an object valued by exactly one method and placed in a section contributes; with
        // several methods it would not be clear whose areas to take.
        if (object->MethodCount() != 1 || !object->Section) continue;
        TVXMethod* m = object->GetMethod(0);
        if (!m) continue;
        const std::string key = object->Section->GridKey ? object->Section->GridKey : "";
        if (key == "SG_POZEMKY") {
            land += GivenDouble(&m->Input, "Plocha celkem");
        } else if (key == "SG_OBJEKTY") {
            group_ = PorovTrhPropertyGroup(review);
            if (group_ == kPropertyGroupUnits) {
                floor += GivenDouble(&m->Input, "AdditionalBUZ.Prepoctena plocha");
            } else {
                builtUp += HasGivenDouble(&m->Result, "BUZ_ZP") || m->Result.TestData("BUZ_ZP") == dtDouble
                               ? GivenDouble(&m->Result, "BUZ_ZP")
                               : GivenDouble(&m->Input, "AdditionalBUZ.Zastavena plocha");
                // A calculated volume has precedence over the entered one. The entered item is
                // used only when the result holds no number item of that name.
                volume += m->Result.TestData("BUZ_OP") == dtDouble
                              ? GivenDouble(&m->Result, "BUZ_OP")
                              : GivenDouble(&m->Input, "AdditionalBUZ.Obestaveny prostor");
                // The floor area is the sum of two entered items, an empty one counting as 0: 60
                // and 15 give 75, 60 and an empty item give 60.
                floor += GivenDouble(&m->Input, "AdditionalBUZ.PP obytna") +
                         GivenDouble(&m->Input, "AdditionalBUZ.PP nebytova");
            }
        }
    }
    in->SetDouble("Plocha", floor);
    in->SetDouble("Vymera", land);
    in->SetDouble("Zastavena plocha", builtUp);
    in->SetDouble("OP", volume);
    // The totals went straight into the record, so the edits have to be told to read them.
    for (TVXDoubleEdit* e : {VXDoubleEdit1, VXDoubleEdit2, VXDoubleEdit3, VXDoubleEdit4})
        e->GetData();
}

// Recalculates the method that owns this frame. The form around the parent widget is tried first
// and the general search for an object window second; outside such a window nothing happens.
void TFPorovTrhFrame::RecalculateOwners() {
    IObjektWindow* window = nullptr;
    if (QWidget* p = parentWidget())
        if (TVXForm* form = ParentFormOf(p)) window = dynamic_cast<IObjektWindow*>(form);
    if (!window) window = FindOwnerObjektWindow(this);
    if (window && window->Method()) window->Method()->Calculate(nullptr);
}

// The common end of a change that affects the value. The order is essential: the method calculates
// into the record, listeners are told, and only then do the edits and the sheet read the new
// figures. Reading earlier would show the previous result.
void TFPorovTrhFrame::RefreshResults() {
    RecalculateOwners();
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
    for (TVXDoubleEdit* e : {VXDoubleEdit4, VXDoubleEdit6, VXDoubleEdit7, VXDoubleEdit8, VXDoubleEdit9})
        e->GetData();
    // The typed value is reloaded only where its panel is in use.
    if (VXDoubleEdit5->isVisibleTo(this)) VXDoubleEdit5->GetData();
    VXSheet2->GetData();
}

void TFPorovTrhFrame::VXSheet1CanInsertLine(bool& can) {
    can = factors_ < kMaxFactors;
}

// Runs after the sheet has put the new line into the record, so the fresh count is also the number
// of the new label: a line appended to seven factors becomes F8. The comparables get a factor with
// the same label and name at the same position, or at their end if they hold fewer.
void TFPorovTrhFrame::VXSheet1LineInserted(TVXDataObject* line, int32_t k) {
    CountFactors();
    TVXString id;
    id.PrintF("F%u", factors_);
    if (line) line->SetString("Id", id);
    for (uint32_t i = 0; i < ComparableCount(); ++i)
        if (Comparable(i)->GetList("Koeficienty"))
            NewFactor(Comparable(i), id, line ? line->GetString("Nazev") : TVXString(),
                      static_cast<uint32_t>(std::max(k, 0)));
    CountFactors();
    VXSheet1->Refresh();
    VXSheet2->Refresh();
    RefreshItemWindows();
}

// The first two factors cannot be removed through the sheet. This also keeps the list at two or
// more entries, below which SetPredefinedFactors would replace it with the defaults.
void TFPorovTrhFrame::VXSheet1CanDeleteLine(int32_t line, bool& can) {
    if (line == 0 || line == 1) {
        VXMessageBox("Základní dva koeficienty nelze odstranit."_vx, "Upozornění"_vx,
                     MB_OK | MB_ICONINFORMATION);
        can = false;
        return;
    }
    can = true;
}

// The sheet has already removed the record's own factor when this runs. What remains is to close
// the gap in the labels and to remove the factor at the same position from the comparables.
void TFPorovTrhFrame::VXSheet1LineDeleted(int32_t k) {
    CountFactors();
    const auto from = static_cast<uint32_t>(std::max(k, 0));
    RenumberFactors(Input()->GetList("Koeficienty"), from);
    for (uint32_t i = 0; i < ComparableCount(); ++i) {
        TVXList* own = Comparable(i)->GetList("Koeficienty");
        // A comparable of a stored file may hold fewer factors: it is left as it is.
        if (!own || from >= own->Count()) continue;
        own->Remove(own->GetItem(static_cast<uint16_t>(from)));
        RenumberFactors(own, from);
    }
    VXSheet1->Refresh();
    VXSheet2->Refresh();
    RefreshItemWindows();
}

// Carries a renamed factor to the comparables by position. Only the name and label are copied; the
// value and description belong to the comparable and stay.
void TFPorovTrhFrame::VXSheet1DataChanged(int32_t k) {
    TVXDataObject* factor = Row(Input()->GetList("Koeficienty"), static_cast<uint32_t>(std::max(k, 0)));
    if (!factor) return;
    for (uint32_t i = 0; i < ComparableCount(); ++i) {
        TVXDataObject* own = Row(Comparable(i)->GetList("Koeficienty"), static_cast<uint32_t>(k));
        if (!own) continue;
        own->SetString("Nazev", factor->GetString("Nazev"));
        own->SetString("Id", factor->GetString("Id"));
    }
    RefreshItemWindows();
}

void TFPorovTrhFrame::VXSheet1EditControlEnable(int32_t col, uint8_t& state) {
    // The factor's label is numbered by the frame; only its name is typed.
    state = col == 0 ? ecDisabled : ecEnabled;
}

// Recalculates a comparable after an edit in the sheet. The product of its factor values becomes
// KC, and the adjusted price is the unit price times KC: factors 1.10 and 0.90 give 0.99, so 60
// 000 becomes 59 400. Without factors KC is 1, and an empty unit price leaves the adjusted price
// as it was.
void TFPorovTrhFrame::VXSheet2DataChanged(int32_t line) {
    TVXDataObject* c = Comparable(static_cast<uint32_t>(std::max(line, 0)));
    if (!c) return;
    double kc = 1.0;
    TVXList* own = c->GetList("Koeficienty");
    for (uint32_t k = 0; k < Count(own); ++k)
        kc *= Row(own, k)->GetDouble("Hodnota");
    c->SetDouble("KC", kc);
    if (!std::isnan(c->GetDouble("JCena"))) c->SetDouble("UCena", RoundTo2(c->GetDouble("JCena") * kc));
    VXSheet2->RepaintLine(line);
}

void TFPorovTrhFrame::VXSheet2ButtonClick(int32_t line, int32_t col) {
    TVXDataObject* c = Comparable(static_cast<uint32_t>(std::max(line, 0)));
    if (!c) return;
    if (col == 5) {
        OpenItem(c);
    } else if (col == 6) {
        // Only the line is deleted here; closing its window and recalculating follow from the
        // sheet's OnLineDeleted.
        if (VXMessageBox("Chcete smazat vybranou nemovitost?"_vx, "Potvrzení"_vx,
                         MB_YESNO | MB_ICONQUESTION) == IDYES)
            VXSheet2->DeleteLine(line);
    }
}

// The window of the deleted comparable is closed first, since it still points at that record. A
// null entry closes every open comparable window, because CloseItemWindows takes null as "all",
// and skips the recalculation.
void TFPorovTrhFrame::VXSheet2LineDeleted(TVXDataObject* entry) {
    CloseItemWindows(entry);
    if (!entry) return;
    RefreshResults();
}

// The unit price column is hidden only when the stored basis is 1; without a record it is shown.
void TFPorovTrhFrame::VXSheet2ColumnShow(int32_t col, bool& visible) {
    if (col == 3) visible = !Input() || Input()->GetByte("Typ srovnani") != 1;
}

// The two button columns get no cell editor; their clicks arrive through VXSheet2ButtonClick.
void TFPorovTrhFrame::VXSheet2EditControlEnable(int32_t col, uint8_t& state) {
    state = col == 5 || col == 6 ? ecDisabled : ecEnabled;
}

// Adds a comparable and opens its window. The record's factors are copied to it in their order,
// label and name only, so that position k means the same factor in both lists, and this must be
// done before the window opens because the window shows them.
void TFPorovTrhFrame::VXButton7Click() {
    TVXDataObject* in = Input();
    TVXList* list = in ? in->GetList("Seznam") : nullptr;
    if (!list) return;
    auto* c = new TVXDataClassObject(in->GetListClass("Seznam"));
    list->Insert(c);
    TVXList* factors = in->GetList("Koeficienty");
    if (c->GetList("Koeficienty"))
        for (uint32_t k = 0; k < Count(factors); ++k)
            NewFactor(c, Row(factors, k)->GetString("Id"), Row(factors, k)->GetString("Nazev"), VX_NO_INDEX);
    OpenItem(c);
    VXSheet2->Refresh();
    RefreshResults();
}

// Opens the editing window of a comparable. One record has at most one window: a second request
// brings the open one to the front, so two windows never edit the same data.
void TFPorovTrhFrame::OpenItem(TVXDataObject* comparable) {
    if (!comparable) return;
    for (const QPointer<TFPorovTrhItem>& open : items_)
        if (open && open->Record() == comparable) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget()))
                sub->mdiArea()->setActiveSubWindow(sub);
            return;
        }
    // The record is handed over before construction, because the window's constructor already
    // needs it to type the columns of its sheet. Nothing that creates another form may come
    // between these two lines.
    SetNextFormData(comparable, nullptr);
    auto* window = new TFPorovTrhItem();
    window->Setup(group_, Input()->GetByte("Typ srovnani"), true);
    // Entries of windows destroyed meanwhile have turned null and are dropped before the new one
    // is added.
    items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
    items_.emplace_back(window);
    // The window may outlive the frame, so its closing handler holds a guarded pointer and not the
    // bare this.
    QPointer<TFPorovTrhFrame> self(this);
    window->OnClose = [self, window](TVXForm*, TCloseAction&) {
        // The edit still in progress is stored first, even when the frame has gone, because it
        // belongs to the record and not to the frame.
        window->FormClose();
        if (!self) return;
        // The value follows what the window stored.
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                if (self) self->RefreshResults();
            },
            Qt::QueuedConnection);
    };
    TVXForm* host = ParentFormOf(this);
    if (VXLBasedApplication && host) VXLBasedApplication->InsertChildWnd(window, host);
    if (QMdiArea* area = MdiAreaOf(host ? host->FormWidget() : nullptr)) {
        QMdiSubWindow* sub = area->addSubWindow(window);
        // Enlarges the window to at least 1024 by 717 and never shrinks it: a size of 1200 by 600
        // becomes 1200 by 717.
        sub->resize(sub->size().expandedTo(QSize(1024, 717)));
        sub->show();
        KeepInsideMdiArea(sub);
    } else {
        window->show();
    }
    if (VXLBasedApplication) VXLBasedApplication->ChangeActiveWnd(window);
}

// Closes the window of one comparable, or all of them when given null. It returns only after the
// windows are freed, so the caller may remove the records right after.
void TFPorovTrhFrame::CloseItemWindows(TVXDataObject* comparable) {
    // The loop runs over a copy, as closing a window runs handlers and the list must not change
    // under the iteration.
    std::vector<QPointer<TFPorovTrhItem>> open = items_;
    for (const QPointer<TFPorovTrhItem>& w : open)
        if (w && (!comparable || w->Record() == comparable)) CloseAndFree(w.data());
    items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
}

// Only the factor sheets are repainted from their records; the other edits of the windows do not
// depend on the frame's factor definitions.
void TFPorovTrhFrame::RefreshItemWindows() {
    for (const QPointer<TFPorovTrhItem>& w : items_)
        if (w) w->VXSheet1->Refresh();
}

std::vector<TFPorovTrhItem*> TFPorovTrhFrame::ItemWindows() const {
    std::vector<TFPorovTrhItem*> out;
    for (const QPointer<TFPorovTrhItem>& w : items_)
        if (w) out.push_back(w.data());
    return out;
}

// Offers as many bases as the property admits: an internal object all three, a commercial one area
// and volume, and the rest area alone. The internal type is tested first and so wins over the
// group.
void TFPorovTrhFrame::VXSelection1SetParams() {
    TVXReview* review = Review();
    const int rows = IsInternalObjectType(review)                                ? 3
                     : PorovTrhPropertyGroup(review) == kPropertyGroupCommercial ? 2
                                                                                 : 1;
    VXSelection1->SetParams(BasisTable(rows));
}

// Points the third column of the comparables at the item the basis works with, "Plocha" for 0 and
// "OP" for 1, and locks the typed value, which is then calculated. With any other basis the value
// and its justification are typed and the column keeps its last item. The sheet is rebuilt in both
// cases so that its columns follow.
void TFPorovTrhFrame::VXSelection1ChangeData(uint32_t basis) {
    TGridColumn* area = VXSheet2->Columns.GetItem(2);
    if (basis == 0 || basis == 1) {
        const char* item = basis == 0 ? "Plocha" : "OP";
        area->SetCaption(U(item));
        area->SetReference(U(item));
        area->Name = U(item);
        VXRichText2->setEnabled(false);
        VXDoubleEdit5->setEnabled(false);
    } else {
        VXRichText2->setEnabled(true);
        VXDoubleEdit5->setEnabled(true);
    }
    VXSheet2->RecreateSheet();
}

void TFPorovTrhFrame::VXStringEdit4Validate(const char* text, bool& valid, TVXString& message) {
    // Ten characters as the valuer sees them, whatever their byte count.
    valid = VXToQString(TVXString(text ? text : "")).size() <= 10;
    if (!valid)
        message = "Položka dispozice může mýt maximálně 10 znaků. Očekává se zápis dispozice ve zkráceném "
                  "tvaru, např. 3+kk."_vx;
}

void TFPorovTrhFrame::VXRichText2SpellCheckWord(TVXRichText* sender, const QString& word, uint8_t& result) {
    SpellCheckWord(sender, word, result);
}

// ---- TFPorovTrhItem

TFPorovTrhItem::TFPorovTrhItem(QWidget* parent, TVXComponent* owner) : TVXChildForm(parent, owner) {
    setObjectName("FPorovTrhItem");
    // The comparable's record first: the sheet types its columns from it as soon as it is laid out.
    HandleNeeded();
    setWindowTitle(U("Zadání porovnatelné nemovitosti"));
    resize(1024, 717);
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    auto* grid = new QGridLayout(Panel1);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);

    // Places a label in one grid cell and the control with its unit in the next, and returns the
    // label so that the caller can enable or rename it later.
    auto labelled = [this](QGridLayout* g, int row, int col, const char* label, QWidget* control, int width,
                           const char* unit, TVXLabel** unitOut = nullptr) {
        RefuseNegativeFigure(control, label, unit);
        TVXLabel* l = Label(Panel1, this, label);
        g->addWidget(l, row, col);
        auto* box = new QWidget(Panel1);
        QHBoxLayout* layout = RowOf(box);
        control->setParent(box);
        if (width > 0) control->setFixedWidth(width);
        layout->addWidget(control, width > 0 ? 0 : 1);
        if (unit) {
            TVXLabel* u = Label(box, this, unit);
            layout->addWidget(u);
            if (unitOut) *unitOut = u;
        }
        if (width > 0) layout->addStretch(1);
        g->addWidget(box, row, col + 1);
        return l;
    };

    VXStringEdit1 = Text(this, "VXStringEdit1", "Nazev");
    labelled(grid, 0, 0, "Název:", VXStringEdit1, 0, nullptr);
    VXStringEdit2 = Text(this, "VXStringEdit2", "Lokalita");
    labelled(grid, 1, 0, "Lokalita:", VXStringEdit2, 0, nullptr);
    VXStringEdit3 = Text(this, "VXStringEdit3", "Podlazi");
    // The labels collected here and in OthersOnlyLabels are switched by Setup together with their
    // edits, so a new row for one kind of property needs both its label listed and its edit added
    // there.
    UnitsOnlyLabels.push_back(labelled(grid, 2, 0, "Podlaží:", VXStringEdit3, 160, nullptr));
    VXStringEdit4 = Text(this, "VXStringEdit4", "Typ stavby");
    UnitsOnlyLabels.push_back(labelled(grid, 3, 0, "Typ stavby:", VXStringEdit4, 0, nullptr));
    VXStringEdit5 = Text(this, "VXStringEdit5", "Dispozice");
    UnitsOnlyLabels.push_back(labelled(grid, 4, 0, "Dispozice:", VXStringEdit5, 160, nullptr));

    VXDoubleEdit1 = Number(this, "VXDoubleEdit1", "Plocha", 2);
    AreaLabel = labelled(grid, 5, 0, "Užitná plocha stavby:", VXDoubleEdit1, 120, "m2");
    VXDoubleEdit2 = Number(this, "VXDoubleEdit2", "Zastavena plocha", 2);
    OthersOnlyLabels.push_back(labelled(grid, 6, 0, "Zastavěná plocha:", VXDoubleEdit2, 120, "m2"));
    VXDoubleEdit3 = Number(this, "VXDoubleEdit3", "Vymera", 2);
    OthersOnlyLabels.push_back(labelled(grid, 7, 0, "Plocha pozemku:", VXDoubleEdit3, 120, "m2"));
    VXDoubleEdit7 = Number(this, "VXDoubleEdit7", "OP", 2);
    OthersOnlyLabels.push_back(labelled(grid, 8, 0, "Obestavěný prostor:", VXDoubleEdit7, 120, "m3"));
    VXDoubleEdit4 = Number(this, "VXDoubleEdit4", "Cena", 2);
    labelled(grid, 9, 0, "Cena:", VXDoubleEdit4, 120, "Kč");
    // The unit price and the adjusted price below are results: they are locked for typing and
    // filled only through SetThrough.
    VXDoubleEdit5 = Number(this, "VXDoubleEdit5", "JCena", 2);
    VXDoubleEdit5->setEnabled(false);
    labelled(grid, 10, 0, "Základní jednotková cena:", VXDoubleEdit5, 120, "Kč / m2", &UnitLabel1);
    VXDoubleEdit6 = Number(this, "VXDoubleEdit6", "UCena", 2);
    VXDoubleEdit6->setEnabled(false);
    labelled(grid, 11, 0, "Upravená jednotková cena:", VXDoubleEdit6, 120, "Kč / m2", &UnitLabel2);

    grid->addWidget(Label(Panel1, this, "Popis"), 0, 2);
    VXRichText1 = new TVXRichText(Panel1, this);
    VXRichText1->setObjectName("VXRichText1");
    VXRichText1->Reference = "Popis";
    VXRichText1->setFixedWidth(260);
    grid->addWidget(VXRichText1, 1, 2, 5, 1);
    VXImage1 = MakeImage(Panel1);
    grid->addWidget(ImageWidget(VXImage1), 6, 2, 6, 1);

    grid->addWidget(Label(Panel1, this, "Úprava ceny:"), 12, 0, Qt::AlignTop);
    VXSheet1 = new TVXSheet(Panel1, this);
    VXSheet1->setObjectName("VXSheet1");
    VXSheet1->Reference = "Koeficienty";
    Column(VXSheet1, "Id", "[ K ]", 30, gctStatic);
    Column(VXSheet1, "Nazev", "Název koeficientu", 150, gctStatic);
    Column(VXSheet1, "Popis", "Popis", 250, gctEdit);
    Column(VXSheet1, "Hodnota", "Hodnota", 60, gctEdit)->DblDecimalPlaces = 2;
    VXSheet1->SetShowExtraLine(false);
    grid->addWidget(SheetHolder(VXSheet1, Panel1), 12, 1, Qt::AlignTop);
    // A plain label: the library's label draws one line, and this text needs several.
    auto* note = new QLabel(U("Koeficienty vyjadřující předpokládaný cenový vztah mezi srovnávací a "
                              "oceňovanou nemovitostí. Jeví-li se v daném kritériu oceňovaná nemovitost "
                              "cenově lepší než srovnatelná, je koeficient větší než 1, jeví-li se horší, "
                              "je menší než 1."),
                            Panel1);
    note->setWordWrap(true);
    note->setFixedWidth(260);
    grid->addWidget(note, 12, 2, Qt::AlignTop);

    KCDoubleEdit = Number(this, "KCDoubleEdit", "KC", 2);
    labelled(grid, 13, 0, "Celkový koeficient KC:", KCDoubleEdit, 80, nullptr);
    grid->addWidget(Label(Panel1, this, "Zdůvodnění koeficientu KC:"), 14, 0, Qt::AlignTop);
    VXRichText2 = new TVXRichText(Panel1, this);
    VXRichText2->setObjectName("VXRichText2");
    VXRichText2->Reference = "Zduvodneni KC";
    VXRichText2->setMinimumHeight(60);
    VXRichText2->setMaximumHeight(80);
    grid->addWidget(VXRichText2, 14, 1, 1, 2);

    auto* buttons = new QWidget(Panel1);
    QHBoxLayout* buttonRow = RowOf(buttons);
    VXButton2 = new TVXButton(buttons, this);
    VXButton2->setObjectName("VXButton2");
    VXButton2->setText(U("Převzít zdůvodnění koeficientu Kc z popisu dílčích koeficientů"));
    buttonRow->addWidget(VXButton2);
    buttonRow->addStretch(1);
    VXButton1 = new TVXButton(buttons, this);
    VXButton1->setObjectName("VXButton1");
    VXButton1->setText(U("Uložit údaje"));
    buttonRow->addWidget(VXButton1);
    grid->addWidget(buttons, 15, 0, 1, 3);
    grid->setColumnMinimumWidth(1, 400);
    grid->setColumnMinimumWidth(0, 190);

    VXSheet1->OnDataChanged = [this](TVXSheet*, int32_t, int32_t, const QString&) { VXSheet1DataChanged(); };
    // Factors are added and removed only in the frame, which mirrors the change into the
    // comparables. A line changed here alone would break the matching by position.
    VXSheet1->OnCanInsertLine = [](TVXSheet*, int32_t, bool& can) { can = false; };
    VXSheet1->OnCanDeleteLine = [](TVXSheet*, int32_t, bool& can) { can = false; };
    KCDoubleEdit->OnChangeData = [this](TVXDoubleEdit*, double v, bool onLoad) {
        KCDoubleEditChangeData(v, onLoad);
    };
    VXDoubleEdit1->OnChangeData = [this](TVXDoubleEdit*, double v, bool onLoad) {
        VXDoubleEdit1ChangeData(v, onLoad);
    };
    VXDoubleEdit4->OnChangeData = [this](TVXDoubleEdit*, double v, bool onLoad) {
        VXDoubleEdit4ChangeData(v, onLoad);
    };
    VXDoubleEdit7->OnChangeData = [this](TVXDoubleEdit*, double v, bool onLoad) {
        VXDoubleEdit7ChangeData(v, onLoad);
    };
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    VXButton2->OnClick = [this](TVXButton*) { VXButton2Click(); };
    for (TVXRichText* rich : {VXRichText1, VXRichText2}) {
        rich->OnGetContext = [this](TVXRichText*, uint16_t& context) { VXRichText1GetContext(context); };
        rich->SetOnSpellCheckWord([this](TVXRichText* sender, const QString& word, uint8_t& result) {
            VXRichText1SpellCheckWord(sender, word, result);
        });
    }
    Loaded();
    Panel1->adjustSize();
    FormResize();
}

// Adapts the window to the property group and basis, and has to follow construction, since it
// reads the record's factors. Without factors, or when they are not to be shown, the factor sheet
// is hidden and KC is typed by hand; otherwise KC is locked because it is the product of the
// factors. Apartment rows and building rows are enabled in turn, never together.
void TFPorovTrhItem::Setup(uint32_t group, uint8_t basis, bool factorsInWindow) {
    TVXDataObject* record = DataObject;
    const bool noFactors = !record || Count(record->GetList("Koeficienty")) == 0;
    if (noFactors || !factorsInWindow) {
        VXSheet1->parentWidget()->hide();
        KCDoubleEdit->setEnabled(true);
    } else {
        VXSheet1->parentWidget()->show();
        KCDoubleEdit->setEnabled(false);
    }
    const bool units = group == kPropertyGroupUnits;
    for (TVXLabel* l : UnitsOnlyLabels)
        l->SetEnabled(units);
    for (TVXStringEdit* e : {VXStringEdit3, VXStringEdit4, VXStringEdit5})
        e->setEnabled(units);
    for (TVXLabel* l : OthersOnlyLabels)
        l->SetEnabled(!units);
    for (TVXDoubleEdit* e : {VXDoubleEdit2, VXDoubleEdit3, VXDoubleEdit7})
        e->setEnabled(!units);
    AreaLabel->SetText(U(units ? "Užitná plocha jednotky:" : "Užitná plocha stavby:"));
    ShowImage(VXImage1);
    VXSheet1->Refresh();
    // Kept for the price handlers: it decides whether the price is divided by the area or by the
    // volume. The unit shown beside both unit prices must agree with it.
    basis_ = basis;
    const char* unit = basis != 0 ? "Kč/m3" : "Kč/m2";
    UnitLabel1->SetText(U(unit));
    UnitLabel2->SetText(U(unit));
    Panel1->adjustSize();
    FormResize();
}

void TFPorovTrhItem::resizeEvent(QResizeEvent* event) {
    TVXChildForm::resizeEvent(event);
    FormResize();
}

// Centres the panel in the window. A client width of 1024 and a panel of 900 give an offset of 62;
// a panel larger than the window is put at 0, so that its upper left corner stays in view.
void TFPorovTrhItem::FormResize() {
    // Guards a call that comes before the constructor has made the panel.
    if (!Panel1) return;
    const QSize client = size();
    const QSize panel = Panel1->size();
    Panel1->move(client.width() > panel.width() ? (client.width() - panel.width()) / 2 : 0,
                 client.height() > panel.height() ? (client.height() - panel.height()) / 2 : 0);
}

// Stores what is still being typed. It has to run before the window goes, or the last edit would
// be lost; OpenItem ties it to OnClose.
void TFPorovTrhItem::FormClose() {
    CommitActiveEditor(this);
}

// Sets a value through its edit and not directly in the record, so that the control and the item
// it is bound to stay in step.
void TFPorovTrhItem::SetThrough(TVXDoubleEdit* edit, double value) {
    edit->SetData(&value, soNormalSet);
}

// Multiplies the factor values into KC, rounded to two decimals. The adjusted price is not touched
// here; it follows from the change of KC in KCDoubleEditChangeData, whether KC came from the
// factors or was typed.
void TFPorovTrhItem::VXSheet1DataChanged() {
    double kc = 1.0;
    TVXList* own = DataObject ? DataObject->GetList("Koeficienty") : nullptr;
    for (uint32_t k = 0; k < Count(own); ++k)
        kc *= Row(own, k)->GetDouble("Hodnota");
    SetThrough(KCDoubleEdit, RoundTo2(kc));
}

// Adjusted price from KC: a unit price of 60 000 and KC 0.95 give 57 000. Loading a record
// recalculates nothing, so stored prices are kept as they are, and without a unit price there is
// nothing to adjust.
void TFPorovTrhItem::KCDoubleEditChangeData(double kc, bool onLoad) {
    if (onLoad || !DataObject) return;
    const double unit = DataObject->GetDouble("JCena");
    if (!std::isnan(unit)) SetThrough(VXDoubleEdit6, RoundTo2(unit * kc));
}

void TFPorovTrhItem::VXDoubleEdit4ChangeData(double price, bool onLoad) {
    if (onLoad || !DataObject) return;
    const double a = DataObject->GetDouble(basis_ == 0 ? "Plocha" : "OP");
    // An empty area, or one under 1, yields no unit price: the division would fail or give a
    // meaningless figure, so the earlier prices stay.
    if (std::isnan(a) || std::fabs(a) < 1.0) return;
    // The order matters, as the next line reads the new unit price back from the record. A price
    // of 4 500 000 for 75 m2 gives 60 000, and with KC 0.95 an adjusted price of 57 000.
    SetThrough(VXDoubleEdit5, RoundTo2(price / a));
    SetThrough(VXDoubleEdit6, RoundTo2(DataObject->GetDouble("JCena") * DataObject->GetDouble("KC")));
}

// With the volume as basis, a change of the floor area does not touch the prices.
// VXDoubleEdit7ChangeData is the counterpart and ignores the volume when the area is the basis.
void TFPorovTrhItem::VXDoubleEdit1ChangeData(double area, bool onLoad) {
    if (!onLoad && basis_ != 1) PriceFromArea(area);
}

void TFPorovTrhItem::VXDoubleEdit7ChangeData(double volume, bool onLoad) {
    if (!onLoad && basis_ != 0) PriceFromArea(volume);
}

// Recalculates both unit prices after the area or volume has changed, the price itself being
// fixed. The measure comes as an argument, already chosen by the caller. An empty price or a
// measure under 1 leaves everything as it was, and an empty KC leaves just the adjusted price.
void TFPorovTrhItem::PriceFromArea(double area) {
    if (!DataObject) return;
    const double price = DataObject->GetDouble("Cena");
    if (std::isnan(price) || std::isnan(area) || std::fabs(area) < 1.0) return;
    SetThrough(VXDoubleEdit5, RoundTo2(price / area));
    const double kc = DataObject->GetDouble("KC");
    if (!std::isnan(kc)) SetThrough(VXDoubleEdit6, RoundTo2(DataObject->GetDouble("JCena") * kc));
}

// The button only closes the window; the last edit is stored by FormClose on the way out.
void TFPorovTrhItem::VXButton1Click() {
    CloseNow();
}

// Builds the justification of KC from the factors that have a description, as "name - description;
// " for each. A factor "Lokalita" described as "horší dostupnost" adds "Lokalita - horší
// dostupnost; ". When no factor is described, the justification is left untouched.
void TFPorovTrhItem::VXButton2Click() {
    TVXList* own = DataObject ? DataObject->GetList("Koeficienty") : nullptr;
    QString text;
    for (uint32_t k = 0; k < Count(own); ++k) {
        TVXDataObject* f = Row(own, k);
        if (f->GetString("Popis").IsEmpty()) continue;
        text += VXToQString(f->GetString("Nazev")) + QStringLiteral(" - ") +
                VXToQString(f->GetString("Popis")) + QStringLiteral("; ");
    }
    if (text.isEmpty()) return;
    // The text takes the character format at the cursor, so it blends with what is already written
    // there.
    VXRichText2->InsertTextAtCP(text, VXRichText2->Editor().Cursor().charFormat(), nullptr);
    // Inserting changes only the editor; this call passes its content on to the record.
    VXRichText2->SetData(nullptr, soNormalSet);
}

void TFPorovTrhItem::VXRichText1SpellCheckWord(TVXRichText* sender, const QString& word, uint8_t& result) {
    SpellCheckWord(sender, word, result);
}

// ---- the creator

TVXFrame* CreatePorovTrhFrame(TVXForm* objectWindow, uint8_t frameParam, bool future) {
    if (!objectWindow) return nullptr;
    objectWindow->FrameParam = frameParam;
    auto* frame = new TFPorovTrhFrame(objectWindow);
    frame->SetFuture(future);
    return frame;
}

// Registers the creators through hooks, so that the code which opens the frames need not depend on
// this user interface. It has to run before a comparison frame is first requested through them.
void InstallPorovTrhFrames() {
    TPorovTrhFrameHooks& hooks = PorovTrhFrameHooks();
    hooks.CreateComparisonFrame = &CreatePorovTrhFrame;
    hooks.CreateApartmentFrame = &CreatePorovTrhFrame2;
}
