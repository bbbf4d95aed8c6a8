#pragma once
// The plot grid that the market land frames share: name, parcel number and area of each plot of
// a list, labels between them, and one new row after the last plot. A frame may add columns after
// the seven and writes them itself.

#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>

class QWidget;
class TVXComponent;
class TVXDataObject;
class TVXGrid;
class TVXPanel;

// The grid on the list (a sequence editor), its hidden patterns on "Nazev", "PC" and "Vymera";
// extraWidths give the widths of further columns.
TVXGrid* MakePlotGrid(QWidget* parent, TVXComponent* owner, const char* name, const char* list,
                      std::initializer_list<int32_t> extraWidths = {});
// The panel's content: a bold caption over the plot grid.
TVXGrid* MakePlotGridPanel(TVXPanel* panel, TVXComponent* owner, const char* caption, const char* name,
                           const char* list, std::initializer_list<int32_t> extraWidths = {});
// Writes every plot of the grid's list in record and the new row; extra writes the further columns
// of a row (item null for the new row).
void FillPlotGrid(TVXGrid* grid, TVXDataObject* record,
                  const std::function<void(int32_t row, TVXDataObject* item)>& extra = {});
// Labels closed, the three values open (0 open, 1 closed).
uint8_t PlotGridCellState(int32_t col);
// A number as the grid shows it: shortest form of at most 15 significant digits, the user's locale.
QString PlotNumberText(double value);
