/*
 * Builds the editing page for a cemetery structure and keeps its grid of constructions in step
 * with the records in the list "H konstrukce". The constructor binds the record, makes the
 * controls, the hidden cell editors and the sub-frames, and then attaches the handlers.
 * VXGrid1GetData turns the records into cell texts, with one blank row after the last.
 * VXGrid1DataChanged takes an edit the other way: it reads the changed record, corrects the
 * material, writes the table price and repaints the dependent cells. A construction's kind ("Typ")
 * drives its unit, quantity template and materials, so those tables must agree on the numbering.
 */
#include "HrbitovFrame.h"

#include "AdjustmentFrames.h"
#include "ConstructionShares.h"
#include "ControlVyhlaska.h"
#include "DecreeCommon.h"
#include "FrameRows.h"
#include "KPFrame.h"
#include "ObjectFramePages.h"
#include "ObjectLists.h"
#include "Structures.h"
#include "TextEditorFrame.h"
#include "VXCheckBox.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXExpEdit.h"
#include "VXExpression.h"
#include "VXGrid.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char* kList = "H konstrukce";
// Even columns hold fixed captions, or the unit in column 10, and odd columns hold edited values.
// The widths add up to 827 before a caption widens its column. The hidden editors take their
// widths from the same array, less 2, so a change here reaches both.
constexpr int32_t kWidths[11] = {58, 140, 44, 176, 36, 96, 44, 92, 38, 64, 39};
constexpr uint16_t kContext = 13;

// Unit text and quantity template by kind 0..8; a kind beyond has neither.
const char* UnitText(uint8_t kind) {
    static const char* const texts[9] = {"Kč/m",  "Kč/m",  "Kč/m2", "Kč/m2", "Kč/ks",
                                         "Kč/ks", "Kč/ks", "Kč/m3", "Kč/ks"};
    // The kind is unsigned, so one upper bound keeps the index inside the table. A record with
    // kind 9 or more shows an empty unit instead of reading past the end.
    return kind < 9 ? texts[kind] : "";
}

// Uses the same kind order as UnitText, so a kind added to one table needs its entry in the other:
// kind 7 is priced in "Kč/m3" and measured with "= % m3".
const char* QuantityTemplate(uint8_t kind) {
    static const char* const texts[9] = {"= % m",  "= % m",  "= % m2", "= % m2", "= % ks",
                                         "= % ks", "= % ks", "= % m3", "= % ks"};
    return kind < 9 ? texts[kind] : "";
}

// The materials a construction of the kind may be made of.
const SelItem* MaterialTable(uint8_t kind) {
    // Kinds 0 to 3 and 8, and also an unknown kind, fall through to the general table. The
    // material correction in VXGrid1DataChanged repeats this split, so both have to change
    // together.
    if (kind == 4 || kind == 5) return HrbitovMaterialNoUmelyItems();
    if (kind == 6) return HrbitovUmelyKamenItems();
    if (kind == 7) return HrbitovVsechnyTypyItems();
    return HrbitovMaterialItems();
}

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The fixed text of a caption column; null for an edited one.
const char* CaptionText(int32_t col) {
    // Column 10 is not edited but still gives null: its unit depends on the row's kind, so
    // VXGrid1GetData fills it separately. The constructor takes null to mean that the width from
    // kWidths stands.
    switch (col) {
    case 0:
        return "konstrukce:";
    case 2:
        return "materiál:";
    case 4:
        return "popis:";
    case 6:
        return "množství:";
    case 8:
        return "j. cena:";
    default:
        return nullptr;
    }
}

QString Caption(int32_t code, const SelItem* table) {
    return VXToQString(ChoiceCaption(code, table));
}

// Joins the expression and its template with a semicolon, the form a quantity cell takes. The
// expression 2*3 in a row of kind 7 becomes "2*3;= % m3".
QString QuantityCell(TVXDataObject* item, uint8_t kind) {
    return VXToQString(item->GetExpression("Mnozstvi")) + ";" + Q(QuantityTemplate(kind));
}

// The list row the editor's data path names ("H konstrukce.#3.Material"); -1 without one.
int32_t PathRow(const QString& path) {
    // In "H konstrukce.#3.Material" the marker is found at 12 and the next dot at 15, so mid(14,
    // 1) cuts out "3" and the result is 3.
    const int hash = path.indexOf(QStringLiteral(".#"));
    if (hash < 0) return -1;
    const int dot = path.indexOf('.', hash + 2);
    bool ok = false;
    // Without a dot after the number the length is -1, which makes mid take the rest of the
    // string. Text that is no number gives -1; a signed number would still be converted, so the
    // caller checks the range itself.
    const int row = path.mid(hash + 2, dot < 0 ? -1 : dot - hash - 2).toInt(&ok);
    return ok ? row : -1;
}

} // namespace

// Controls take their Qt parent first and this frame second, while the sub-frames take this frame
// first and the parent second. Keep the two orders apart when adding either sort.
TFHrbitovFrame::TFHrbitovFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FHrbitovFrame");
    // Bound first, so that the sub-frames made below find their records.
    Bind(false);
    const TObjectFramePages pages = MakeObjectFramePages(this, "Zatřídění:");
    VXPageControl1 = pages.Pages;
    VXScrollBox1 = pages.ScrollBox;
    QWidget* content = pages.Content;
    QVBoxLayout* stack = pages.Stack;

    VXPanelMain = new TVXPanel(content, this);
    VXPanelMain->setObjectName("VXPanelMain");
    VXPanelMain->BevelOuter = bvNone;
    auto* mainLayout = new QVBoxLayout(VXPanelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    VXPanel1 = new TVXPanel(VXPanelMain, this);
    VXPanel1->setObjectName("VXPanel1");
    VXPanel1->BevelOuter = bvNone;
    auto* gridLayout = new QVBoxLayout(VXPanel1);
    gridLayout->setContentsMargins(4, 2, 4, 2);
    gridLayout->setSpacing(1);
    VXLabel1 = MakeBoldLabel(this, VXPanel1, "VXLabel1", Q("Seznam hřbitovních staveb:"));
    gridLayout->addWidget(VXLabel1);

    VXGrid1 = new TVXGrid(VXPanel1, this);
    VXGrid1->setObjectName("VXGrid1");
    VXGrid1->Reference = kList;
    VXGrid1->ReferenceType = rtSeqEditor;
    VXGrid1->DefaultRowHeight = 20;
    VXGrid1->SetColCount(11);
    // One entry per column, empty for a column without an editor. The names repeat the object
    // names given to the editors below, so renaming an editor means changing it here too.
    VXGrid1->ColControls = {"", "VXSelection1", "", "VXSelection2",  "", "VXStringEdit1",
                            "", "VXExpEdit1",   "", "VXDoubleEdit1", ""};
    int32_t total = 0;
    const QFontMetrics metrics(VXGrid1->font());
    for (int32_t c = 0; c < 11; ++c) {
        // A caption column is at least as wide as its caption in the font shown.
        const char* caption = CaptionText(c);
        // A wide font can widen the caption columns, but the edited columns and the unit column
        // have no caption here and keep their width from kWidths. That is why the editors may be
        // sized from the array and not from the grid.
        const int32_t width =
            caption ? std::max(kWidths[c], metrics.horizontalAdvance(Q(caption)) + 6) : kWidths[c];
        VXGrid1->SetColWidth(c, width);
        total += width;
    }
    VXGrid1->setFrameShape(QFrame::NoFrame);
    VXGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VXGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both scroll bars are off, so the grid has to be wide enough for the summed columns; FitGrid
    // does the same for the height.
    VXGrid1->setFixedWidth(total + 4);
    gridLayout->addWidget(VXGrid1);

    // The grid's column editors: hidden patterns placed into the cell being edited.
    VXSelection1 = new TVXSelection(VXPanel1, this);
    VXSelection1->setObjectName("VXSelection1");
    VXSelection1->Reference = "Typ";
    VXSelection1->ControlFunction = cfGridPattern;
    VXSelection1->setFixedWidth(kWidths[1] - 2);
    VXSelection1->hide();
    VXSelection2 = new TVXSelection(VXPanel1, this);
    VXSelection2->setObjectName("VXSelection2");
    VXSelection2->Reference = "Material";
    VXSelection2->ControlFunction = cfGridPattern;
    // The table depends on the row: asked for whenever the list opens.
    VXSelection2->AlwaysSetParams = true;
    VXSelection2->setFixedWidth(kWidths[3] - 2);
    VXSelection2->hide();
    VXStringEdit1 = new TVXStringEdit(VXPanel1, this);
    VXStringEdit1->setObjectName("VXStringEdit1");
    VXStringEdit1->Reference = "Nazev";
    VXStringEdit1->ControlFunction = cfGridPattern;
    VXStringEdit1->setFixedWidth(kWidths[5] - 2);
    VXStringEdit1->hide();
    VXExpEdit1 = new TVXExpEdit(VXPanel1, this);
    VXExpEdit1->setObjectName("VXExpEdit1");
    VXExpEdit1->Reference = "Mnozstvi";
    VXExpEdit1->SetDecimalPlaces(1);
    VXRefuseNegative(VXExpEdit1, Q("Množství"));
    VXExpEdit1->SetEditWidth(40);
    VXExpEdit1->ControlFunction = cfGridPattern;
    VXExpEdit1->setFixedWidth(kWidths[7] - 2);
    VXExpEdit1->hide();
    VXDoubleEdit1 = new TVXDoubleEdit(VXPanel1, this);
    VXDoubleEdit1->setObjectName("VXDoubleEdit1");
    VXDoubleEdit1->Reference = "Jed cena";
    VXDoubleEdit1->SetDecimalPlaces(2);
    VXRefuseNegative(VXDoubleEdit1, Q("Jednotková cena"));
    VXDoubleEdit1->ControlFunction = cfGridPattern;
    VXDoubleEdit1->setFixedWidth(kWidths[9] - 2);
    VXDoubleEdit1->hide();
    mainLayout->addWidget(VXPanel1);

    VXPanel2 = new TVXPanel(VXPanelMain, this);
    VXPanel2->setObjectName("VXPanel2");
    VXPanel2->BevelOuter = bvNone;
    auto* row = new QHBoxLayout(VXPanel2);
    row->setContentsMargins(4, 2, 4, 2);
    auto* label2 = new TVXLabel(VXPanel2, this);
    label2->setObjectName("VXLabel2");
    label2->SetAutoWidth(true);
    label2->SetText(Q("Cena hřbitovního zařízení:"));
    FitLabel(label2);
    row->addWidget(label2);
    VXDoubleEdit2 = new TVXDoubleEdit(VXPanel2, this);
    VXDoubleEdit2->setObjectName("VXDoubleEdit2");
    VXDoubleEdit2->Reference = "Cena zarizeni";
    VXRefuseNegative(VXDoubleEdit2, Q("Cena hřbitovního zařízení"));
    VXDoubleEdit2->SetDecimalPlaces(2);
    VXDoubleEdit2->setFixedWidth(110);
    row->addWidget(VXDoubleEdit2);
    auto* kc = new TVXLabel(VXPanel2, this);
    kc->setObjectName("VXLabel3");
    kc->SetAutoWidth(true);
    kc->SetText(Q("Kč"));
    FitLabel(kc);
    row->addWidget(kc);
    row->addSpacing(24);
    VXCheckBox1 = new TVXCheckBox(VXPanel2, this);
    VXCheckBox1->setObjectName("VXCheckBox1");
    VXCheckBox1->Reference = "Pripocist montaz";
    VXCheckBox1->setText(Q("Připočíst cenu za montáž"));
    row->addWidget(VXCheckBox1);
    row->addStretch(1);
    mainLayout->addWidget(VXPanel2);
    stack->addWidget(VXPanelMain);

    FKPFrame1 = new TFKPFrame(this, content);
    FKPFrame1->setObjectName("FKPFrame1");
    FNedostavbaFrame1 = new TFNedostavbaFrame(this, content);
    FNedostavbaFrame1->setObjectName("FNedostavbaFrame1");
    FKPamatkaFrame1 = new TFKPamatkaFrame(this, content);
    FKPamatkaFrame1->setObjectName("FKPamatkaFrame1");
    FOpotrebeniFrame1 = new TFOpotrebeniFrame(this, content);
    FOpotrebeniFrame1->setObjectName("FOpotrebeniFrame1");
    FRadonFrame1 = new TFRadonFrame(this, content);
    FRadonFrame1->setObjectName("FRadonFrame1");
    FVPodilFrame1 = new TFVPodilFrame(this, content);
    FVPodilFrame1->setObjectName("FVPodilFrame1");
    // The order of this list is the order down the page. The stretch added afterwards takes up the
    // spare height, so the sub-frames stay packed at the top.
    for (QWidget* w : std::initializer_list<QWidget*>{FKPFrame1, FNedostavbaFrame1, FKPamatkaFrame1,
                                                      FOpotrebeniFrame1, FRadonFrame1, FVPodilFrame1})
        stack->addWidget(w);
    stack->addStretch(1);

    FTextEditorFrame1 = AddDescriptionPage(this, VXPageControl1, "Popis:");
    FTextEditorFrame1->VXRichText1->OnGetContext = [this](TVXRichText* s, uint16_t& context) {
        FTextEditorFrame1VXRichText1GetContext(s, context);
    };

    // The handlers are attached before FinishLoading and InitAsMainFrame, so that a load started
    // from there already finds them.
    VXGrid1->OnEnableCell = [this](TVXGrid* g, int32_t c, int32_t r, uint8_t& s) {
        VXGrid1EnableCell(g, c, r, s);
    };
    VXGrid1->OnGetData = [this](TVXGrid* g, bool& handled) { VXGrid1GetData(g, handled); };
    VXGrid1->OnGetExprLabelText = [this](TVXGrid* g, int32_t c, int32_t r, const QString*& t) {
        VXGrid1GetExprLabelText(g, c, r, t);
    };
    VXGrid1->OnDataChanged = [this](TVXGrid* g, int32_t c, int32_t r) { VXGrid1DataChanged(g, c, r); };
    // Inserting or deleting a line changes the row count, so the fixed height has to be set anew.
    // The insert handler leaves its record parameter as it came.
    VXGrid1->OnInsertLine = [this](TVXGrid*, TVXDataObject*, TVXDataObject*&) { FitGrid(); };
    VXGrid1->OnDeleteLine = [this](TVXGrid*, TVXDataObject*, int32_t) { FitGrid(); };
    VXSelection1->OnSetParams = [this](TVXSelection* s) { VXSelection1SetParams(s); };
    VXSelection2->OnSetParams = [this](TVXSelection* s) { VXSelection2SetParams(s); };
    VXCheckBox1->OnChangeData = [this](TVXCheckBox* s, bool state, bool onLoad) {
        VXCheckBox1ChangeData(s, state, onLoad);
    };
    FinishLoading();
    InitAsMainFrame(this);
}

void TFHrbitovFrame::InitFrameParams(uint8_t param) {
    VyhlaskaCode decree = GetControlVyhlaska(this);
    // A frame not placed in its window yet has only the window's parameter.
    if (decree == VYHLASKA_NONE) decree = param;
    // The low seven bits choose the table row, while the full value is still needed below by
    // VyhlaskaIsBank and FOpotrebeniFrame1.
    const uint8_t code = decree & 0x7F;
    struct Row {
        int32_t pamatka, nedostavba, kp, kpLimit, radon;
    };
    // By decree code 1..13; the ownership share's frame takes no parameters.
    static const Row rows[13] = {
        {2, 1, 0, 0, 0},  {1, 1, 0, 0, 0}, {1, 1, 1, 0, 1}, {0, 1, 1, 0, 1}, {0, 1, 2, 0, 1},
        {0, 1, 2, -1, 1}, {0, 1, 2, 1, 1}, {0, 1, 2, 2, 1}, {0, 1, 2, 2, 1}, {0, 1, 2, 3, 1},
        {0, 1, 2, 4, 1},  {0, 1, 2, 4, 1}, {0, 1, 2, 4, 1},
    };
    // Decree 3 reads rows[2], {1, 1, 1, 0, 1}: monument mode 1, unfinished mode 1, Kp mode 1 with
    // limit 0, and radon mode 1. A code outside 1 to 13 skips the block and leaves these frames as
    // they were.
    if (code >= 1 && code <= 13) {
        const Row& r = rows[code - 1];
        FKPamatkaFrame1->SetMode(r.pamatka);
        FNedostavbaFrame1->SetMode(r.nedostavba);
        FKPFrame1->InitFrameParams(r.kp, r.kpLimit);
        FRadonFrame1->SetMode(r.radon);
        FVPodilFrame1->InitFrameParams(0xFF);
    }
    // This has to follow the table, because for a bank decree it replaces the Kp set-up just made
    // with 0, 0.
    if (VyhlaskaIsBank(decree)) {
        FKPFrame1->InitFrameParams(0, 0);
        FOpotrebeniFrame1->SetMode(3, decree);
    } else {
        FOpotrebeniFrame1->SetMode(1, decree);
    }
}

void TFHrbitovFrame::FitGrid() {
    // Two constructions and the blank row make 3 rows of 20, so the height is 3 * 20 + 4 = 64.
    // Call this after each change of the row count, since rows beyond the height could not be
    // scrolled to.
    VXGrid1->setFixedHeight(VXGrid1->RowCount() * VXGrid1->DefaultRowHeight + 4);
}

void TFHrbitovFrame::VXGrid1EnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    // The caption columns are passed over.
    state = col % 2 == 0 ? 1 : 0;
}

void TFHrbitovFrame::VXGrid1GetData(TVXGrid* sender, bool& handled) {
    // The cells are filled here by hand, and the flag tells the grid so.
    handled = true;
    if (!DataObject) Bind(false);
    TVXList* list = DataObject ? DataObject->GetList(kList) : nullptr;
    const int32_t n = ListCount(list);
    // The extra row at index n has no record behind it. It shows the captions and blank values,
    // and the other handlers leave it alone by checking the row against the list count.
    sender->SetRowCount(n + 1);
    FitGrid();
    for (int32_t r = 0; r <= n; ++r) {
        TVXDataObject* item = r < n ? ListRecord(list, static_cast<uint16_t>(r)) : nullptr;
        for (int32_t c = 0; c < 10; c += 2)
            sender->SetCell(c, r, Q(CaptionText(c)));
        // Reached for the blank row and also for a list position that yields no record. Old texts
        // are overwritten, because a row may have held a construction before the reload.
        if (!item) {
            for (int32_t c : {1, 3, 5, 9})
                sender->SetCell(c, r, QString());
            // The same form as QuantityCell gives, with nothing before the semicolon. Without a
            // kind the row shows the unit of kind 0, metres.
            sender->SetCell(7, r, Q(";= ??? m"));
            sender->SetCell(10, r, Q("Kč/m"));
            continue;
        }
        // The kind is read first because the caption of the material is looked up in the table for
        // that kind.
        const uint8_t kind = item->GetByte("Typ");
        sender->SetCell(1, r, Caption(kind, HrbitovTypItems()));
        sender->SetCell(3, r, Caption(item->GetByte("Material"), MaterialTable(kind)));
        sender->SetCell(5, r, VXToQString(item->GetString("Nazev")));
        sender->SetCell(7, r, QuantityCell(item, kind));
        // Formatting goes through the column's own editor, so the cell follows the editor's
        // setting of two decimals.
        sender->SetCell(9, r, VXDoubleEdit1->FormatValue(item->GetDouble("Jed cena")));
        sender->SetCell(10, r, Q(UnitText(kind)));
    }
}

void TFHrbitovFrame::VXGrid1GetExprLabelText(TVXGrid*, int32_t, int32_t row, const QString*& text) {
    // Null stands for no template, and it remains so for the blank row and for a row without a
    // record.
    text = nullptr;
    if (!DataObject) Bind(false);
    TVXList* list = DataObject ? DataObject->GetList(kList) : nullptr;
    if (row < 0 || row >= ListCount(list)) return;
    TVXDataObject* item = ListRecord(list, static_cast<uint16_t>(row));
    if (!item) return;
    // The caller receives a pointer, so the text must outlive this call and is kept in a member.
    // The next call for a valid row overwrites it.
    exprLabel_ = Q(QuantityTemplate(item->GetByte("Typ")));
    text = &exprLabel_;
}

void TFHrbitovFrame::VXGrid1DataChanged(TVXGrid* sender, int32_t col, int32_t row) {
    // Just the kind (1) and the material (3) affect other cells; an edit of the description,
    // quantity or price ends here.
    if (col != 1 && col != 3) return;
    if (!DataObject) Bind(false);
    TVXList* list = DataObject ? DataObject->GetList(kList) : nullptr;
    if (row < 0 || row >= ListCount(list)) return;
    TVXDataObject* item = ListRecord(list, static_cast<uint16_t>(row));
    if (!item) return;
    const uint8_t kind = item->GetByte("Typ");
    uint8_t material = item->GetByte("Material");
    if (col == 1) {
        // Urns and vases come in no artificial stone; columns and tombs have one material each.
        if (((kind == 4 || kind == 5) && material > 3) || ((kind == 6 || kind == 7) && material != 0)) {
            // Material 4 on kind 5 falls back to 0, while material 3 stays. On kind 6 or 7
            // anything but 0 is reset. This comes before the pricing, so the price is looked up
            // for a material the kind can have.
            material = 0;
            item->SetByte("Material", material);
        }
    }
    // The table price replaces whatever was there, including one typed by the user, whenever the
    // kind or material changes.
    item->SetDouble("Jed cena", HrbitovUnitPrice(kind, material));
    sender->SetCell(9, row, VXDoubleEdit1->FormatValue(item->GetDouble("Jed cena")));
    sender->RepaintCell(9, row);
    // The unit, the material caption and the quantity template depend on the kind, so a change of
    // material alone needs no more than the new price.
    if (col != 1) return;
    sender->SetCell(10, row, Q(UnitText(kind)));
    sender->SetCell(3, row, Caption(material, MaterialTable(kind)));
    sender->SetCell(7, row, QuantityCell(item, kind));
    for (int32_t c : {10, 7, 3})
        sender->RepaintCell(c, row);
}

void TFHrbitovFrame::VXSelection1SetParams(TVXSelection* sender) {
    // The library's tables are constant; the choice never frees what it did not make.
    sender->SetParams(const_cast<SelItem*>(HrbitovTypItems()));
}

void TFHrbitovFrame::VXSelection2SetParams(TVXSelection* sender) {
    if (!DataObject) Bind(false);
    TVXList* list = DataObject ? DataObject->GetList(kList) : nullptr;
    // The editor serves every row of its column, so its data path tells which construction is
    // being edited. The bare pattern reference "Material" has no row marker and gives -1.
    const int32_t row = PathRow(sender->Reference);
    TVXDataObject* item =
        row >= 0 && row < ListCount(list) ? ListRecord(list, static_cast<uint16_t>(row)) : nullptr;
    // With no construction behind the row, kind 0 selects the general material table, so the list
    // still has something to offer.
    const uint8_t kind = item ? item->GetByte("Typ") : 0;
    sender->SetParams(const_cast<SelItem*>(MaterialTable(kind)));
}

void TFHrbitovFrame::VXCheckBox1ChangeData(TVXCheckBox*, bool, bool) {
    // Reloads the whole grid through VXGrid1GetData, whatever the new state is and also when the
    // change comes from loading.
    VXGrid1->GetData();
}

void TFHrbitovFrame::FTextEditorFrame1VXRichText1GetContext(TVXRichText*, uint16_t& context) {
    context = kContext;
}
