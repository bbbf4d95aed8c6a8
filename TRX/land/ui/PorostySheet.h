#pragma once
// The sheet of the simplified forest rows of the growth frames from 617/2006. Kept apart from the
// frames because the sheet's and the panels' headers cannot meet in one source.

#include <cstdint>
#include <functional>

class QWidget;
class TVXComponent;
class TVXSheet;

// On "Lesni simple", without header, grid lines or border. bySpecies: the rows of 3/2008 (species,
// name, area, age, share, stocking, site class); otherwise name, area, age, rotation, share, the
// forest site code and its price, which is not typed.
TVXSheet* MakeSimpleForestSheet(QWidget* parent, TVXComponent* owner, bool bySpecies);
QWidget* SheetWidget(TVXSheet* sheet);
// changed(line, column) after a cell of the sheet was changed.
void OnSheetChanged(TVXSheet* sheet, std::function<void(int32_t line, int32_t col)> changed);
void RepaintSheetCell(TVXSheet* sheet, int32_t col, int32_t line);
