/*
 * Builds and runs the modal price dialog for one unit type, with one constructor serving both
 * garages and non-residential spaces. An opener hands over the type row, the constructor lays out
 * the sheet of comparables, wires its handlers and then calls Loaded. A changed comparable is
 * recomputed in its own data object, its computed cells are repainted, and the average goes into
 * the type row, from which the edit below the sheet is refreshed. The kind set at construction
 * decides captions, columns and column indexes, so these must change together.
 */
#include "BUZPrehledJednotekTypy.h"

#include "UnitsOverview.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXSheet.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Appends a column bound to the given item, so the order of calls sets the column indexes. Items
// other than Lokalita and Dispozice are treated as numbers; a new text item must be added to that
// test or it gets numeric formatting.
void AddColumn(TVXSheet* sheet, const char* item, const char* caption, int width, bool readOnly = false) {
    TGridColumn* c = sheet->Columns.Add();
    c->Reference = U(item);
    c->Name = c->Reference;
    c->Caption = U(caption);
    const bool text = std::string(item) == "Lokalita" || std::string(item) == "Dispozice";
    c->ColumnType = readOnly ? gctStatic : gctAuto;
    // At least as wide as its caption and, for a number, as a coefficient of two decimals.
    int fit = QFontMetrics(sheet->HeaderFont).horizontalAdvance(c->Caption) + 10;
    if (!text)
        fit = std::max(fit, QFontMetrics(sheet->font()).horizontalAdvance(QStringLiteral("00,00")) + 12);
    // The requested width is only a minimum: a K column asks for 30 pixels but grows if its
    // caption or "00,00" with padding needs more.
    c->SetWidth(std::max(width, fit));
    if (!text) {
        c->ContentAlignment = taRightJustify;
        c->DblDecimalPlaces = 2;
        c->DblDecimalPlacesFixed = true;
        c->AllowedNaN = true;
    }
    // Only the entered area and price get the non-negative rule; the coefficients and computed
    // columns do not.
    if (std::string(item) == "Plocha" || std::string(item) == "Cena") VXNonNegativeColumn(c);
}

QLabel* Legend(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(U(text), parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setMargin(4);
    return l;
}

} // namespace

TVXLabel* UnitsOverviewBoldLabel(QWidget* parent, TVXComponent* owner, const char* utf8Text) {
    auto* l = new TVXLabel(parent, owner);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->SetAutoWidth(true);
    l->SetText(QString::fromUtf8(utf8Text));
    // The size hint depends on font and text, so both are set before it is read.
    l->setMinimumHeight(l->sizeHint().height() + 2);
    return l;
}

TFBUZTypePriceDialog::TFBUZTypePriceDialog(QWidget* parent, TUnitKind kind)
    : TVXDialogForm(parent), kind_(kind) {
    const bool garages = kind == TUnitKind::Garage;
    setWindowTitle(U(garages ? "Stanovení ceny garáží" : "Stanovení ceny nebytových jednotek"));
    auto* top = new QVBoxLayout(this);

    auto* panel = new QWidget(this);
    panel->setObjectName("VXPanel1");
    auto* stack = new QVBoxLayout(panel);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    head->addWidget(UnitsOverviewBoldLabel(panel, this, "Srovnávací nemovitosti:"), 0, Qt::AlignTop);
    head->addStretch(1);
    VXMemo1 =
        Legend(panel, "VXMemo1",
               garages ? "Legenda:\nK1 ... koeficient stavu (stáří, standard)\nK3 ... koeficient podlaží\n"
                         "K5 ... koeficient velikosti\nK7 ... koeficient zdroje nabídky\nUC .. upravená cena"
                       : "Legenda:\nK1 ... koeficient stavu (stáří, standard)\nK3 ... koeficient podlaží\n"
                         "K5 ... koeficient velikosti\nK7 ... koeficient zdroje nabídky\n"
                         "JC ... jednotková cena");
    // The leading line break leaves the first line empty beside "Legenda:", so K2 stands level
    // with K1 in the left half.
    VXMemo2 = Legend(panel, "VXMemo2",
                     garages ? "\nK2 ... koeficient typu stavby\nK4 ... koeficient orientace\n"
                               "K6 ... koeficient lokality\nKC ... celkový koeficient"
                             : "\nK2 ... koeficient typu stavby\nK4 ... koeficient orientace\n"
                               "K6 ... koeficient lokality\nKC ... celkový koeficient\n"
                               "UJC .. upravená jednotková cena");
    head->addWidget(VXMemo1);
    head->addWidget(VXMemo2);
    stack->addLayout(head);

    JednotkySheet = new TVXSheet(panel, this);
    JednotkySheet->setObjectName("JednotkySheet");
    // The same list name is read by UpdateAverage, so the two must match.
    JednotkySheet->Reference = QStringLiteral("Jednotky");
    AddColumn(JednotkySheet, "Lokalita", "Lokalita", 150);
    AddColumn(JednotkySheet, "Dispozice", "Dispozice", 100);
    // JednotkySheetDataChanged addresses columns by number, so adding, removing or moving one here
    // means changing its indexes too.
    if (garages) {
        AddColumn(JednotkySheet, "Cena", "Cena", 100);
    } else {
        AddColumn(JednotkySheet, "Plocha", "Plocha", 80);
        AddColumn(JednotkySheet, "Cena", "Cena", 100);
        AddColumn(JednotkySheet, "JC", "JC", 80, true);
    }
    for (const char* k : {"K1", "K2", "K3", "K4", "K5", "K6", "K7"})
        AddColumn(JednotkySheet, k, k, 30);
    AddColumn(JednotkySheet, "KC", "KC", 30, true);
    // Both kinds store the adjusted price under UJC; only the caption differs for garages.
    AddColumn(JednotkySheet, "UJC", garages ? "UC" : "UJC", 80, true);
    auto* box = new QScrollArea(panel);
    box->setObjectName("JednotkyBox");
    box->setFrameShape(QFrame::NoFrame);
    box->setWidget(JednotkySheet);
    box->setWidgetResizable(false);
    stack->addWidget(box, 1);
    top->addWidget(panel, 1);

    auto* bottom = new QHBoxLayout;
    VXButton1 = new TVXButton(this, this);
    VXButton1->setObjectName("VXButton1");
    VXButton1->setText(U("Ok"));
    bottom->addWidget(VXButton1);
    bottom->addStretch(1);
    bottom->addWidget(
        UnitsOverviewBoldLabel(this, this, garages ? "Průměrná cena:" : "Průměrná jednotková cena:"));
    VXDoubleEdit1 = new TVXDoubleEdit(this, this);
    VXDoubleEdit1->setObjectName("VXDoubleEdit1");
    // This UJC belongs to the type row and holds the average, unlike the sheet's UJC column, which
    // belongs to each comparable.
    VXDoubleEdit1->Reference = QStringLiteral("UJC");
    VXDoubleEdit1->SetDecimalPlaces(2);
    VXDoubleEdit1->DecimalPlacesFixed = true;
    VXDoubleEdit1->allowedNaN = true;
    VXDoubleEdit1->setFixedWidth(120);
    bottom->addWidget(VXDoubleEdit1);
    bottom->addWidget(UnitsOverviewBoldLabel(this, this, garages ? "Kč/ks" : "Kč/m2"));
    top->addLayout(bottom);

    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    JednotkySheet->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        JednotkySheetDataChanged(r, c);
    };
    JednotkySheet->OnLineDeleted = [this](TVXSheet*, int32_t, TVXBasic*) { JednotkySheetLineDeleted(); };
    // The box follows the sheet's height up to 400 pixels: a sheet 200 high asks for 204, one 600
    // high asks for 400 and scrolls. The width has no such cap.
    JednotkySheet->OnResize = [box, this](TVXSheet* s) {
        box->setMinimumHeight(std::min(s->height() + 4, 400));
        box->setMinimumWidth(s->width() + 4);
        (void)this;
    };
    int sheetWidth = 0;
    for (int32_t i = 0; i < JednotkySheet->Columns.Count(); ++i)
        sheetWidth += JednotkySheet->Columns.GetItem(i)->Width;
    // For non-residential spaces the requested column widths sum to 830, giving at least 890 with
    // the margin, so the sheet outgrows the 820 floor.
    resize(std::max(garages ? 700 : 820, sheetWidth + 60), 380);
    // Called last, when the controls, their references and the handlers are in place.
    Loaded();
}

void TFBUZTypePriceDialog::VXButton1Click() {
    CloseNow();
}

void TFBUZTypePriceDialog::JednotkySheetDataChanged(int32_t row, int32_t col) {
    // The location and the layout price nothing.
    if (col < 2) return;
    TVXDataObject* r = JednotkySheet->GetRowDataObject(row);
    if (!r) return;
    // The row is recomputed before the repaint and the average, because both depend on its new
    // results.
    RecomputeComparable(*r, kind_);
    const bool garages = kind_ == TUnitKind::Garage;
    // Garages have KC at 10 and UJC at 11. The other kind has the extra columns Plocha and JC, so
    // JC is at 4, KC at 12 and UJC at 13.
    const std::vector<int32_t> computed =
        garages ? std::vector<int32_t>{10, 11} : std::vector<int32_t>{4, 12, 13};
    for (int32_t c : computed)
        JednotkySheet->ClearAndRepaintCell(c, row);
    UpdateAverage();
}

void TFBUZTypePriceDialog::JednotkySheetLineDeleted() {
    UpdateAverage();
}

// Writes the average over whatever UJC held in the type row, then makes the edit reread it.
// Without a data object there is nothing to average or write to.
void TFBUZTypePriceDialog::UpdateAverage() {
    if (!DataObject) return;
    DataObject->SetDouble("UJC", AverageComparablePrice(DataObject->GetList("Jednotky")));
    VXDoubleEdit1->GetData();
}

TFBUZPrehledJednotekTypyGarazi::TFBUZPrehledJednotekTypyGarazi(QWidget* parent)
    : TFBUZTypePriceDialog(parent, TUnitKind::Garage) {
    setObjectName("FBUZPrehledJednotekTypyGarazi");
}

TFBUZPrehledJednotekTypyNebytu::TFBUZPrehledJednotekTypyNebytu(QWidget* parent)
    : TFBUZTypePriceDialog(parent, TUnitKind::NonResidential) {
    setObjectName("FBUZPrehledJednotekTypyNebytu");
}

void EditGarageTypePrice(TVXDataObject* typeRow, QWidget* parent) {
    if (!typeRow) return;
    // The row must be set before the dialog is constructed, because the base constructor already
    // calls Loaded.
    SetNextFormData(typeRow, nullptr);
    TFBUZPrehledJednotekTypyGarazi dialog(parent);
    (void)dialog.ShowModal();
}

// Follows the same order as the garage opener; a null row opens no dialog.
void EditNonResidentialTypePrice(TVXDataObject* typeRow, QWidget* parent) {
    if (!typeRow) return;
    SetNextFormData(typeRow, nullptr);
    TFBUZPrehledJednotekTypyNebytu dialog(parent);
    (void)dialog.ShowModal();
}
