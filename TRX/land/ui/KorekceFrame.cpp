/*
 * Builds a check box above a headerless sheet and keeps the label and unit of every line in step
 * with the operation chosen on it. The constructor creates the controls, connects their events and
 * finishes loading last. When the sheet asks for a cell's text, VXSheet1CellSetText supplies the
 * two dependent ones; when an operation changes, VXSheet1DataChanged writes them anew. Both read
 * the operation from the bound record through LineOperator and take the words from LabelText and
 * UnitText.
 */
#include "KorekceFrame.h"

#include "FrameParts.h"
#include "Korekce.h"
#include "VXCheckBox.h"
#include "VXDataObject.h"
#include "VXList.h"
#include "VXSheet.h"
#include "VXString.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

TGridColumn* AddColumn(TVXSheet* sheet, const char* name, const char* item, TGridColumnType type, int width) {
    TGridColumn* c = sheet->Columns.Add();
    c->Name = QString::fromUtf8(name);
    c->Reference = QString::fromUtf8(item);
    c->ColumnType = type;
    c->SetWidth(width);
    return c;
}

TGridColumn* AddStatic(TVXSheet* sheet, const char* name, const char* text, int width, bool right) {
    TGridColumn* c = AddColumn(sheet, name, "", gctStatic, width);
    c->StaticText = QString::fromUtf8(text);
    if (right) c->ContentAlignment = taRightJustify;
    return c;
}

// Zero-based positions that follow the order in which the constructor adds the columns: Operator
// is the fourth and so 3, HodnotaLabel 4, Jednotka 6. Adding or moving a column there means
// changing these too.
constexpr int32_t kLabelColumn = 4;
constexpr int32_t kUnitColumn = 6;
constexpr int32_t kOperatorColumn = 3;

} // namespace

TFKorekceFrame::TFKorekceFrame(TVXComponent* owner, QWidget* parent) : THostedFrame(owner, parent) {
    setObjectName("FKorekceFrame");
    Hint = "Korekce";
    AutoSize = true;
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);

    VXPanel1 = FramePanel(this, this, "VXPanel1");
    QWidget* panel1 = PanelWidget(VXPanel1);
    auto* row = new QHBoxLayout(panel1);
    row->setContentsMargins(4, 2, 4, 2);
    VXCheckBox1 = new TVXCheckBox(panel1, this);
    VXCheckBox1->setObjectName("VXCheckBox1");
    VXCheckBox1->Reference = "Is_korekce";
    VXCheckBox1->setText(QString::fromUtf8("Úprava ceny"));
    VXCheckBox1->SetTextAlignment(taRight);
    QFont bold = VXCheckBox1->font();
    bold.setBold(true);
    VXCheckBox1->setFont(bold);
    row->addWidget(VXCheckBox1);
    row->addStretch(1);
    top->addWidget(panel1);

    VXPanel2 = FramePanel(this, this, "VXPanel2");
    QWidget* panel2 = PanelWidget(VXPanel2);
    VXSheet1 = new TVXSheet(panel2, this);
    VXSheet1->setObjectName("VXSheet1");
    // No painting before the record is bound: the columns take their kinds from its items.
    VXSheet1->Ready = false;
    VXSheet1->Reference = "Korekce";
    VXSheet1->SetShowHeader(false);
    VXSheet1->SetShowGridLines(false);
    VXSheet1->SetShowBorder(false);
    VXSheet1->SetVisualStyle(svsGrid);
    VXSheet1->SetExtraLineStyle(elsGrid);
    AddStatic(VXSheet1, "NazevLabel", "Název:", 45, false);
    AddColumn(VXSheet1, "Nazev", "Nazev", gctAuto, 220);
    AddStatic(VXSheet1, "OperatorLabel", "Operace:", 62, true);
    AddColumn(VXSheet1, "Operator", "Operator", gctSelection, 90);
    AddStatic(VXSheet1, "HodnotaLabel", "Částka:", 72, true);
    TGridColumn* value = AddColumn(VXSheet1, "Hodnota", "Hodnota", gctAuto, 100);
    value->DblDecimalPlaces = 2;
    value->DblDecimalPlacesFixed = true;
    AddStatic(VXSheet1, "Jednotka", "Kč", 28, false);
    // The panel holds the sheet at its own size; the frame follows the panel.
    VXSheet1->move(0, 0);
    VXSheet1->OnResize = [panel2, this](TVXSheet* s) {
        panel2->setFixedSize(s->size());
        if (isVisible()) adjustSize();
    };
    // The handler above reports only later changes, so the size the sheet already has is applied
    // once here.
    panel2->setFixedSize(VXSheet1->size());
    top->addWidget(panel2, 0, Qt::AlignLeft);
    top->addStretch(1);

    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool v, bool) { VXCheckBox1ChangeData(v); };
    VXSheet1->OnSelectionSetParams = [this](void*, int32_t, int32_t, const QString&, SelItem** t) {
        VXSheet1SelectionSetParams(t);
    };
    VXSheet1->OnCellSetText = [this](void*, int32_t r, int32_t c, const QString&, QString& text) {
        VXSheet1CellSetText(r, c, text);
    };
    VXSheet1->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        VXSheet1DataChanged(r, c);
    };
    // Comes last, so that the controls have their references and handlers by the time loading
    // finishes.
    FinishLoading();
}

// Must agree with UnitText on which operations take an amount. Changing a line from 1 to 2 turns
// "Částka:" with "Kč" into "Koeficient:" with an empty unit.
QString TFKorekceFrame::LabelText(uint8_t op) {
    switch (op) {
    case 0:
    case 1:
    case 4:
        return QString::fromUtf8("Částka:");
    case 2:
    case 3:
        return QString::fromUtf8("Koeficient:");
    default:
        return {};
    }
}

QString TFKorekceFrame::UnitText(uint8_t op) {
    return op == 0 || op == 1 || op == 4 ? QString::fromUtf8("Kč") : QString();
}

void TFKorekceFrame::VXCheckBox1ChangeData(bool checked) {
    // Unticking only hides the sheet here; the steps in the list stay as they are.
    PanelWidget(VXPanel2)->setVisible(checked);
    if (isVisible()) adjustSize();
}

void TFKorekceFrame::VXSheet1SelectionSetParams(SelItem** table) {
    if (table) *table = const_cast<SelItem*>(KorekceOperatorItems());
}

// Binds the record first if that has not happened yet. The row is compared with the count before
// it is cast to 16 bits, as row 65536 would otherwise wrap to 0. With two steps, rows 0 and 1
// succeed, while row 2, the extra line, returns false and leaves op untouched.
bool TFKorekceFrame::LineOperator(int32_t row, uint8_t& op) {
    if (!DataObject) Bind(true);
    if (!DataObject || row < 0) return false;
    TVXList* steps = DataObject->GetList(VXFromQString(VXSheet1->Reference).c_str());
    if (!steps || row >= static_cast<int32_t>(steps->Count())) return false;
    auto* step = dynamic_cast<TVXDataObject*>(steps->GetItem(static_cast<uint16_t>(row)));
    if (!step) return false;
    op = step->GetByte("Operator");
    return true;
}

void TFKorekceFrame::VXSheet1CellSetText(int32_t row, int32_t col, QString& text) {
    if (col != kLabelColumn && col != kUnitColumn) return;
    uint8_t op = 0;
    if (!LineOperator(row, op)) return; // the extra line keeps the declared texts
    text = col == kLabelColumn ? LabelText(op) : UnitText(op);
}

void TFKorekceFrame::VXSheet1DataChanged(int32_t row, int32_t col) {
    // The two texts depend on the operation alone, so an edited name or amount needs no refresh.
    if (col != kOperatorColumn) return;
    uint8_t op = 0;
    if (!LineOperator(row, op)) return;
    VXSheet1->SetCellText(kLabelColumn, row, LabelText(op));
    VXSheet1->SetCellText(kUnitColumn, row, UnitText(op));
}
