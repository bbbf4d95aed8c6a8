/*
 * Builds a form page that values an encumbrance on property and keeps its three item grids
 * consistent with the bound data object. The constructor binds the data first, builds the panels
 * from top to bottom, attaches the handlers and only then lets the controls report stored values,
 * because those handlers show, hide and enable widgets that must already exist. Grid handlers read
 * records from lists named by each grid's Reference and write them out as text. An edit in a grid
 * goes back through the record: the missing or dependent figure is computed there, then the row is
 * redrawn.
 */
#include "BremenaFrame.h"

#include "AdjustmentFrames.h"
#include "Bremena.h"
#include "ConstructionShares.h"
#include "ControlVyhlaska.h"
#include "FrameParts.h"
#include "Rounding.h"
#include "TextEditorFrame.h"
#include "VXBasic.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXForm.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMemo.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// One width per grid column, captions included, so the entries must stay in step with RentLabel
// and with the count of 9 passed in ItemGrid. The price widths pair with PriceLabel and 11 in the
// same way.
constexpr int32_t kRentWidths[9] = {48, 150, 60, 80, 130, 90, 130, 100, 50};
constexpr int32_t kPriceWidths[11] = {48, 150, 60, 80, 110, 100, 104, 100, 80, 50, 20};
constexpr int kLabelWidth = 250;

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Thousands separated, two decimals; empty while not given.
QString Amount(double value) {
    // Only NaN gives an empty text; a real zero is shown as a number with two decimals. Separators
    // follow the application's default locale, so under a Czech one 1234.5 reads 1 234,50.
    return std::isnan(value) ? QString() : QLocale().toString(value, 'f', 2);
}

// Zero counts as given, which is why the divisions in VXGridsDataChanged test for zero separately.
bool Given(double x) {
    return !std::isnan(x);
}

// The grid's labels: the rent grids' and the price grid's (null: a value column).
const char* RentLabel(int32_t col) {
    // Captions sit at even positions and values at odd ones, so a row reads as a sentence: area
    // times unit rent equals rent. ItemGrid, WriteRow and the enable-cell handlers repeat these
    // column numbers, so moving a column means changing them all.
    static const char* const labels[9] = {
        "Název:", nullptr, "Výměra:", nullptr, "m2 * roční nájemné:", nullptr, "Kč/m2/rok = nájem:",
        nullptr,  "Kč/rok"};
    // An index outside the table also yields null, so WriteRow would treat such a column as a
    // value column.
    return col >= 0 && col < 9 ? labels[col] : nullptr;
}
const char* PriceLabel(int32_t col) {
    static const char* const labels[11] = {
        "Název:", nullptr,      "Výměra:", nullptr, "m2 * jedn. cena:", nullptr, "Kč/m2 = cena:",
        nullptr,  "Kč  sazba:", nullptr,   "%"};
    return col >= 0 && col < 11 ? labels[col] : nullptr;
}

// A panel with its heading above its grid.
TVXPanel* GridPanel(QWidget* parent, TVXComponent* owner, const char* name, const char* heading,
                    QVBoxLayout*& column) {
    // The layout is handed back through column so that the caller can add the grid under the
    // heading. The constructor reuses one variable for this, so each grid has to be added before
    // the next GridPanel call.
    TVXPanel* panel = FramePanel(parent, owner, name);
    column = new QVBoxLayout(panel);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(2);
    column->addWidget(FrameLabel(panel, owner, U(heading), true));
    return panel;
}

// A grid with the patterns of its value columns: name, area, unit price, amount (and the rate).
TVXGrid* ItemGrid(QWidget* parent, TVXComponent* owner, const char* name, const char* list, bool prices,
                  bool areaDecimals) {
    // The width array decays to a pointer and loses its length, so the count beside it must be
    // chosen by the same flag.
    TVXGrid* grid =
        MakeLineGrid(parent, owner, name, list, prices ? kPriceWidths : kRentWidths, prices ? 11 : 9);
    // The grid's name prefixes each pattern name, for example VXGrid1Vymera, which keeps the names
    // distinct between the three grids.
    const QString prefix = QString::fromLatin1(name);
    auto* text = new TVXStringEdit(parent, owner);
    MakeGridPattern(grid, text, text, 1, "Jmeno", prefix + "Jmeno");
    // Registers one numeric editor for a column and ties it to a record field. With decimals false
    // the editor keeps its default number of places; only the area column of VXGrid1 is made that
    // way.
    auto number = [&](int32_t col, const char* item, bool decimals) {
        auto* e = new TVXDoubleEdit(parent, owner);
        if (decimals) e->SetDecimalPlaces(2);
        // NaN stands for a figure not yet given, so a cell can be left empty and later derived
        // from the other two.
        e->allowedNaN = true;
        // Areas, rents and prices are never negative.
        if (col == 3) VXRefuseNegative(e, U("Výměra"));
        if (col == 5) VXRefuseNegative(e, U(prices ? "Jednotková cena" : "Roční nájemné"));
        if (col == 7) VXRefuseNegative(e, U(prices ? "Cena" : "Nájem"));
        MakeGridPattern(grid, e, e, col, item, prefix + item);
    };
    number(3, "Vymera", areaDecimals);
    number(5, "JCena", true);
    number(7, "KCena", true);
    // The rate column exists in the price grid alone, as the rent grids end at column 8.
    if (prices) number(9, "Procento", true);
    return grid;
}

} // namespace

// The order of steps matters here: records are bound before sub-frames are created, and handlers
// are attached after the last widget exists.
TFBremenaFrame::TFBremenaFrame(TVXComponent* owner) : TVXMainFrame(owner) {
    setObjectName("FBremenaFrame");
    // Bound first, so that the sub-frames made below find their records.
    Loaded();
    const TFramePages pages = MakeFramePages(this, U("Ocenění"));
    VXPageControl1 = pages.Pages;
    VXScrollBox1 = pages.ScrollBox;
    QWidget* content = pages.Content;
    QVBoxLayout* stack = pages.Stack;

    VXPanel1 = FramePanel(content, this, "VXPanel1");
    {
        auto* line = new QHBoxLayout(VXPanel1);
        line->setContentsMargins(8, 4, 8, 4);
        line->addWidget(FrameLabel(VXPanel1, this, U("Varianta výpočtu věcného břemene:")));
        VXSelection1 = new TVXSelection(VXPanel1, this);
        VXSelection1->setObjectName("VXSelection1");
        VXSelection1->Reference = "Druh";
        VXSelection1->AutoWidth = false;
        VXSelection1->setFixedWidth(360);
        line->addWidget(VXSelection1);
        line->addStretch(1);
    }
    stack->addWidget(VXPanel1);

    QVBoxLayout* column = nullptr;
    VXPanel2 = GridPanel(content, this, "VXPanel2", "Obvyklé nájemné:", column);
    // The list name passed here selects the records that FillGrid and Row work on.
    VXGrid1 = ItemGrid(VXPanel2, this, "VXGrid1", "O Najem", false, false);
    column->addWidget(VXGrid1);
    stack->addWidget(VXPanel2);

    VXPanel3 = GridPanel(content, this, "VXPanel3", "Obvyklá cena:", column);
    VXGrid2 = ItemGrid(VXPanel3, this, "VXGrid2", "O Cena", true, true);
    column->addWidget(VXGrid2);
    stack->addWidget(VXPanel3);

    VXPanel4 = FramePanel(content, this, "VXPanel4");
    {
        auto* line = new QVBoxLayout(VXPanel4);
        line->setContentsMargins(8, 4, 8, 4);
        VXMemo1 = new TVXMemo(VXPanel4, this);
        VXMemo1->setObjectName("VXMemo1");
        const QStringList legend = {U("Legenda:"),
                                    U("  Sazba ...... Obvyklá hodnota nájemného z ceny věci."),
                                    U("Doporučené hodnoty:"),
                                    U("  stavby ........................... 3,4 %"),
                                    U("  stavební pozemky ......... 4,0 až 5,0 %"),
                                    U("  zemědělské pozemky .... 1,0 %")};
        VXMemo1->SetLines(legend);
        // The height follows the font so that all six lines fit: at a font height of 16 it is (16
        // + 2) * 6 + 8 = 116 pixels.
        VXMemo1->setFixedSize(420, (VXMemo1->fontMetrics().height() + 2) * legend.size() + 8);
        line->addWidget(VXMemo1);
    }
    stack->addWidget(VXPanel4);

    VXPanel5 = GridPanel(content, this, "VXPanel5", "Sjednané nájemné:", column);
    VXGrid3 = ItemGrid(VXPanel5, this, "VXGrid3", "S Najem", false, true);
    column->addWidget(VXGrid3);
    stack->addWidget(VXPanel5);

    VXPanel7 = FramePanel(content, this, "VXPanel7");
    {
        auto* outer = new QVBoxLayout(VXPanel7);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(2);
        VXPanel6 = FramePanel(VXPanel7, this, "VXPanel6");
        auto* rows = new QVBoxLayout(VXPanel6);
        rows->setContentsMargins(8, 4, 8, 4);
        rows->setSpacing(2);
        // Makes one caption row and returns its layout so the caller can append the editor. The
        // row's panel comes back through the first argument, and the caption too if a label
        // pointer is passed, which lets a handler reach the row later.
        auto line = [&](TVXPanel*& panel, const char* text, TVXLabel** label = nullptr) {
            panel = FramePanel(VXPanel6, this, nullptr);
            auto* l = new QHBoxLayout(panel);
            l->setContentsMargins(0, 0, 0, 0);
            TVXLabel* caption = FrameLabel(panel, this, U(text));
            // Shorter captions are widened to 250 so the editors line up in a column; a caption
            // that needs more keeps its own width.
            caption->setMinimumWidth(std::max(kLabelWidth, caption->minimumWidth()));
            l->addWidget(caption);
            if (label) *label = caption;
            rows->addWidget(panel);
            return l;
        };
        QHBoxLayout* l = line(UzitekRow, "Roční užitek:");
        VXDoubleEdit4 = new TVXDoubleEdit(UzitekRow, this);
        VXDoubleEdit4->setObjectName("VXDoubleEdit4");
        VXDoubleEdit4->Reference = "Uzitek";
        VXDoubleEdit4->SetDecimalPlaces(2);
        VXDoubleEdit4->allowedNaN = true;
        VXDoubleEdit4->setFixedWidth(120);
        VXRefuseNegative(VXDoubleEdit4, U("Roční užitek"));
        l->addWidget(VXDoubleEdit4);
        l->addWidget(FrameLabel(UzitekRow, this, U("Kč")));
        l->addStretch(1);

        TVXPanel* omezeni = nullptr;
        l = line(omezeni, "Stupeň omezení vlastnického práva:");
        VXIntEdit1 = new TVXIntEdit(omezeni, this);
        VXIntEdit1->setObjectName("VXIntEdit1");
        VXIntEdit1->Reference = "Omezeni";
        VXIntEdit1->SetIntType(itByte);
        VXIntEdit1->SetMaxValue(100);
        VXIntEdit1->setFixedWidth(60);
        l->addWidget(VXIntEdit1);
        l->addWidget(FrameLabel(omezeni, this, U("%")));
        l->addStretch(1);

        VXGroupBox1 = new TVXGroupBox(VXPanel6, this);
        VXGroupBox1->setObjectName("VXGroupBox1");
        // This field name contains Czech letters, so it goes through U, unlike the plain ASCII
        // names such as Uzitek.
        VXGroupBox1->Reference = U("Doba trvání");
        VXGroupBox1->setTitle(U("Doba trvání věcného břemene"));
        auto* options = new QVBoxLayout(VXGroupBox1);
        options->setContentsMargins(8, 18, 8, 6);
        options->setSpacing(2);
        // The index is not the position on screen: the first button carries 1 and the second 0.
        // VXGroupBox1ChangeData relies on 1 belonging to the number of years, so reorder the
        // buttons freely but keep their indexes.
        const struct {
            const char* name;
            int32_t index;
            const char* caption;
        } buttons[] = {{"VXRadioButton1", 1, "Na konkrétní počet let"},
                       {"VXRadioButton2", 0, "Na dobu dožití konkrétní osoby"},
                       {"VXRadioButton3", 2, "Na neurčito"}};
        for (const auto& b : buttons) {
            auto* button = new TVXRadioButton(VXGroupBox1, this);
            button->setObjectName(b.name);
            button->Index = b.index;
            button->SetText(U(b.caption));
            options->addWidget(button);
        }
        VXGroupBox1->setFixedWidth(kLabelWidth + 120);
        rows->addWidget(VXGroupBox1);

        TVXPanel* years = nullptr;
        // The caption is kept in PocetLetLabel because its parent is this row's panel, which
        // VXGroupBox1ChangeData shows or hides as a whole.
        l = line(years, "Počet let trvání věcného břemene:", &PocetLetLabel);
        VXIntEdit2 = new TVXIntEdit(years, this);
        VXIntEdit2->setObjectName("VXIntEdit2");
        VXIntEdit2->Reference = U("Počet let");
        VXIntEdit2->SetIntType(itWord);
        VXIntEdit2->setFixedWidth(60);
        l->addWidget(VXIntEdit2);
        l->addStretch(1);
        outer->addWidget(VXPanel6);

        VXPanel9 = FramePanel(VXPanel7, this, "VXPanel9");
        auto* typ = new QHBoxLayout(VXPanel9);
        typ->setContentsMargins(8, 4, 8, 4);
        TVXLabel* caption = FrameLabel(VXPanel9, this, U("Způsob započtení věcného břemene:"));
        caption->setMinimumWidth(std::max(kLabelWidth, caption->minimumWidth()));
        typ->addWidget(caption);
        VXSelection3 = new TVXSelection(VXPanel9, this);
        VXSelection3->setObjectName("VXSelection3");
        VXSelection3->Reference = "Typ";
        VXSelection3->AutoWidth = false;
        VXSelection3->setFixedWidth(300);
        typ->addWidget(VXSelection3);
        typ->addStretch(1);
        outer->addWidget(VXPanel9);
    }
    stack->addWidget(VXPanel7);

    VXPanel8 = FramePanel(content, this, "VXPanel8");
    {
        auto* l = new QVBoxLayout(VXPanel8);
        l->setContentsMargins(0, 0, 0, 0);
        FVPodilFrame1 = new TFVPodilFrame(this, VXPanel8);
        FVPodilFrame1->setObjectName("FVPodilFrame1");
        l->addWidget(FVPodilFrame1);
    }
    stack->addWidget(VXPanel8);
    // An empty panel with stretch 1 takes up the spare height, so the sections above stay packed
    // at the top when some of them are hidden.
    stack->addWidget(FramePanel(content, this, nullptr), 1);

    FTextEditorFrame1 = AddDescriptionPage(this, VXPageControl1, U("Popis"));

    // Both rent grids have the same columns and share handlers; the price grid needs its own
    // enable-cell rule for the additional rate column.
    for (TVXGrid* g : {VXGrid1, VXGrid3}) {
        g->OnGetData = [this](TVXGrid* s, bool& h) { VXGridsGetData(s, h); };
        g->OnEnableCell = [this](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
            VXGridsEnableCell(s, c, r, st);
        };
    }
    VXGrid2->OnGetData = [this](TVXGrid* s, bool& h) { VXGrid2GetData(s, h); };
    VXGrid2->OnEnableCell = [this](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
        VXGrid2EnableCell(s, c, r, st);
    };
    for (TVXGrid* g : {VXGrid1, VXGrid2, VXGrid3})
        g->OnDataChanged = [this](TVXGrid* s, int32_t c, int32_t r) { VXGridsDataChanged(s, c, r); };
    VXSelection1->OnSetParams = [this](TVXSelection* s) { VXSelection1SetParams(s); };
    VXSelection3->OnSetParams = [this](TVXSelection* s) { VXSelection3SetParams(s); };
    VXSelection1->OnChangeData = [this](TVXSelection* s, uint32_t v, bool l) {
        VXSelection1ChangeData(s, v, l);
    };
    VXGroupBox1->OnChangeData = [this](TVXGroupBox* s, int32_t v, bool l) { VXGroupBox1ChangeData(s, v, l); };

    // The set-up first, then the controls report their stored values.
    if (TVXComponent* o = Owner(); o && o->Tag == TAG_VX_FORM)
        if (TVXForm* form = o->AsForm()) InitFrameParams(static_cast<uint8_t>(form->FrameParam));
    // Must stay last, since the values reported here drive the visibility handlers attached above.
    TVXCustomFrame::FinishLoading();
}

void TFBremenaFrame::InitFrameParams(uint8_t param) {
    // A decree found through the control takes precedence; the form's parameter is used only when
    // there is none.
    VyhlaskaCode decree = GetControlVyhlaska(this);
    if (decree == VYHLASKA_NONE) decree = param;
    // The top bit is dropped before the range test, so 0x85 counts as 5 and is accepted, while
    // 0x0E gives 14 and leaves the share frame untouched.
    const uint8_t code = decree & 0x7F;
    // The share takes no parameters; nothing else depends on the decree.
    if (code >= 1 && code <= 13) FVPodilFrame1->InitFrameParams(0xFF);
}

// Returns null for a missing grid, a negative row or a row beyond the list. With three records,
// rows 0 to 2 give records and row 3, the blank entry row, gives null.
TVXDataObject* TFBremenaFrame::Row(TVXGrid* grid, int32_t row) {
    if (!grid || row < 0) return nullptr;
    // Binds on first need, so a grid may ask for data before the frame has its data object.
    if (!DataObject) Bind(false);
    TVXList* list = DataObject ? DataObject->GetList(VXFromQString(grid->Reference).c_str()) : nullptr;
    return row < ListCount(list) ? ListRecord(list, static_cast<uint16_t>(row)) : nullptr;
}

void TFBremenaFrame::FillGrid(TVXGrid* grid) {
    if (!DataObject) Bind(false);
    TVXList* list = DataObject ? DataObject->GetList(VXFromQString(grid->Reference).c_str()) : nullptr;
    const int32_t n = ListCount(list);
    // One row more than there are records, leaving a blank line for a new entry; an empty list
    // still shows that line.
    grid->SetRowCount(n + 1);
    FitGridRows(grid);
    // The loop runs up to n inclusive: the last pass has no record and writes only captions and
    // blanks.
    for (int32_t r = 0; r <= n; ++r)
        WriteRow(grid, r, r < n ? ListRecord(list, static_cast<uint16_t>(r)) : nullptr);
}

// Writes captions on every call, then the record's values. Without a record the value cells are
// blanked instead, so text from an earlier row does not linger.
void TFBremenaFrame::WriteRow(TVXGrid* grid, int32_t row, TVXDataObject* item) {
    // The grid's identity decides the caption set and whether the rate is written, as records
    // carry no such mark.
    const bool prices = grid == VXGrid2;
    for (int32_t c = 0; c < grid->ColCount(); ++c) {
        const char* label = prices ? PriceLabel(c) : RentLabel(c);
        if (label || !item) grid->SetCell(c, row, label ? U(label) : QString());
    }
    if (!item) return;
    grid->SetCell(1, row, VXToQString(item->GetString("Jmeno")));
    grid->SetCell(3, row, Amount(item->GetDouble("Vymera")));
    grid->SetCell(5, row, Amount(item->GetDouble("JCena")));
    grid->SetCell(7, row, Amount(item->GetDouble("KCena")));
    if (prices) grid->SetCell(9, row, Amount(item->GetDouble("Procento")));
}

void TFBremenaFrame::VXGridsGetData(TVXGrid* sender, bool& handled) {
    handled = true;
    if (sender) FillGrid(sender);
}

void TFBremenaFrame::VXGrid2GetData(TVXGrid* sender, bool& handled) {
    handled = true;
    if (sender) FillGrid(sender);
}

void TFBremenaFrame::VXGridsEnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    // Value columns get state 0 and caption columns 1, matching the null entries in RentLabel.
    state = col == 1 || col == 3 || col == 5 || col == 7 ? 0 : 1;
}

void TFBremenaFrame::VXGrid2EnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    state = col == 1 || col == 3 || col == 5 || col == 7 || col == 9 ? 0 : 1;
}

// Keeps area * unit price = amount after an edit. The figure just typed is never altered; one of
// the other two is recomputed from it. Clearing a cell leaves the rest as they are, and so does an
// edit with both other figures missing.
void TFBremenaFrame::VXGridsDataChanged(TVXGrid* sender, int32_t col, int32_t row) {
    TVXDataObject* item = Row(sender, row);
    if (!item) return;
    // A row typed into the new row gets its labels here.
    WriteRow(sender, row, item);
    const double area = item->GetDouble("Vymera");
    const double unit = item->GetDouble("JCena");
    const double amount = item->GetDouble("KCena");
    switch (col) {
    case 3:
        if (!Given(area) || (!Given(unit) && !Given(amount))) return;
        // When all three figures are present the unit price wins and the amount follows: area 120
        // at 50 gives 6000. Only without a unit price is it derived, so area 120 and amount 6000
        // give 50.
        if (Given(unit))
            item->SetDouble("KCena", RoundTo2(area * unit));
        else if (area != 0.0)
            item->SetDouble("JCena", RoundTo2(amount / area));
        else
            return;
        break;
    case 5:
        if (!Given(unit) || (!Given(area) && !Given(amount))) return;
        // The area is preferred here too, giving a new amount; otherwise amount 6000 at unit 50
        // yields area 120. A zero unit price cannot be divided by, so nothing changes then.
        if (Given(area))
            item->SetDouble("KCena", RoundTo2(area * unit));
        else if (unit != 0.0)
            item->SetDouble("Vymera", RoundTo2(amount / unit));
        else
            return;
        break;
    case 7:
        if (!Given(amount) || (!Given(area) && !Given(unit))) return;
        // A typed amount changes the unit price, not the area, as long as the area is usable.
        // Amount 100 over area 3 stores 33.33, and the amount stays 100 rather than becoming
        // 99.99. With area missing or zero, the area is derived from a nonzero unit price.
        if (Given(area) && area != 0.0)
            item->SetDouble("JCena", RoundTo2(amount / area));
        else if (Given(unit) && unit != 0.0)
            item->SetDouble("Vymera", RoundTo2(amount / unit));
        else
            return;
        break;
    // Names and the rate take no part in the product, so editing them derives nothing.
    default:
        return;
    }
    // Redraws the row because the derived figure was set in the record, not in the grid.
    WriteRow(sender, row, item);
}

// Value 0 shows both rent grids, 1 shows the prices with their legend and the agreed rent, and 2
// shows neither. The common panel remains for all three, and a larger value hides it as well.
void TFBremenaFrame::VXSelection1ChangeData(TVXSelection*, uint32_t value, bool) {
    VXPanel2->setVisible(value == 0);
    VXPanel3->setVisible(value == 1);
    VXPanel4->setVisible(value == 1);
    VXPanel5->setVisible(value == 0 || value == 1);
    VXPanel7->setVisible(value <= 2);
    // The annual benefit can be typed only for value 2; for 0 and 1 it stays visible but disabled.
    VXDoubleEdit4->setEnabled(value == 2);
    UzitekRow->setVisible(value <= 2);
}

void TFBremenaFrame::VXGroupBox1ChangeData(TVXGroupBox*, int32_t value, bool) {
    // Hiding the caption's parent removes the editor along with it; the number of years matters
    // only for index 1.
    PocetLetLabel->parentWidget()->setVisible(value == 1);
}

void TFBremenaFrame::VXSelection1SetParams(TVXSelection* sender) {
    GiveChoiceTable(sender, BremenaDruhItems());
}
void TFBremenaFrame::VXSelection3SetParams(TVXSelection* sender) {
    GiveChoiceTable(sender, BremenaTypItems());
}
