/*
 * Builds a grid whose rows alternate fixed labels with fields for a plot, and writes a record's
 * list into it. MakePlotGrid sets up the columns and their hidden editors, and FillPlotGrid later
 * sets the rows and texts, leaving the caller's extra columns to a callback. The column numbers 1,
 * 3 and 5 must agree between the editors, the fill and PlotGridCellState.
 */
#include "PlotGrid.h"

#include "ConstructionShares.h"
#include "FrameParts.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXGrid.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXScrollBox.h"
#include "VXString.h"
#include "VXStringEdit.h"

#include <QLocale>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

namespace {

constexpr int32_t kColumns = 7;
// The widths add up to 536, to which MakeLineGrid adds 4 for the grid's fixed width, before extra
// columns.
constexpr int32_t kWidths[kColumns] = {52, 170, 40, 90, 64, 90, 30};
// A null entry marks a column that holds a value.
const char* const kLabels[kColumns] = {"Název:", nullptr, "P.č.:", nullptr, "Výměra:", nullptr, "m2"};

} // namespace

TVXGrid* MakePlotGrid(QWidget* parent, TVXComponent* owner, const char* name, const char* list,
                      std::initializer_list<int32_t> extraWidths) {
    std::vector<int32_t> widths(kWidths, kWidths + kColumns);
    // Extra columns follow the base ones, so the first of them is column 7.
    widths.insert(widths.end(), extraWidths.begin(), extraWidths.end());
    TVXGrid* grid = MakeLineGrid(parent, owner, name, list, widths.data(), int32_t(widths.size()));
    // Label columns name their text, so that a row the grid inserts shows it before the next fill.
    for (int32_t c = 0; c < kColumns; ++c)
        if (kLabels[c]) grid->ColControls[c] = QLatin1Char('*') + QString::fromUtf8(kLabels[c]);
    const QString prefix = QString::fromLatin1(name);
    for (auto [col, item] : {std::pair{1, "Nazev"}, std::pair{3, "PC"}}) {
        auto* text = new TVXStringEdit(parent, owner);
        MakeGridPattern(grid, text, text, col, item, prefix + item);
    }
    auto* area = new TVXDoubleEdit(parent, owner);
    // An area may be left unset; PlotNumberText shows such a value as an empty cell.
    area->allowedNaN = true;
    VXRefuseNegative(area, QString::fromUtf8("Výměra"));
    MakeGridPattern(grid, area, area, 5, "Vymera", prefix + "Vymera");
    return grid;
}

TVXGrid* MakePlotGridPanel(TVXPanel* panel, TVXComponent* owner, const char* caption, const char* name,
                           const char* list, std::initializer_list<int32_t> extraWidths) {
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(2);
    column->addWidget(FrameLabel(panel, owner, QString::fromUtf8(caption), true));
    TVXGrid* grid = MakePlotGrid(panel, owner, name, list, extraWidths);
    column->addWidget(grid);
    return grid;
}

void FillPlotGrid(TVXGrid* grid, TVXDataObject* record,
                  const std::function<void(int32_t row, TVXDataObject* item)>& extra) {
    if (!grid) return;
    TVXList* list = record ? record->GetList(VXFromQString(grid->Reference).c_str()) : nullptr;
    const int32_t n = ListCount(list);
    // One row more than the list has items: with two plots, row 2 carries the labels only.
    grid->SetRowCount(n + 1);
    FitGridRows(grid);
    for (int32_t r = 0; r <= n; ++r) {
        TVXDataObject* item = r < n ? ListRecord(list, uint16_t(r)) : nullptr;
        // Every base cell is rewritten, which clears values left from an earlier fill.
        for (int32_t c = 0; c < kColumns; ++c)
            grid->SetCell(c, r, kLabels[c] ? QString::fromUtf8(kLabels[c]) : QString());
        if (item) {
            grid->SetCell(1, r, VXToQString(item->GetString("Nazev")));
            grid->SetCell(3, r, VXToQString(item->GetString("PC")));
            grid->SetCell(5, r, PlotNumberText(item->GetDouble("Vymera")));
        }
        // The callback also runs for the extra row and gets a null item there.
        if (extra) extra(r, item);
    }
}

// Extra columns, from 7 on, get 1 here just like the labels.
uint8_t PlotGridCellState(int32_t col) {
    return col == 1 || col == 3 || col == 5 ? 0 : 1;
}

QString PlotNumberText(double value) {
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 shows as 0.3 with the system's
    // decimal separator.
    return std::isnan(value) ? QString() : QLocale::system().toString(value, 'g', 15);
}
