#pragma once
// Building blocks of the pond and easement frames: plain panels, labels sized to their text, the
// constant choice tables, grids of labels and value cells edited through hidden patterns.

#include <QString>

#include <cstdint>

struct SelItem;
class QVBoxLayout;
class QWidget;
class TFTextEditorFrame;
class TVXMainFrame;
class TVXPageControl;
class TVXScrollBox;
class TVXComponent;
class TVXGrid;
class TVXLabel;
class TVXPanel;
class TVXSelection;
class TVXWinControl;

// A panel without a bevel; a null name leaves it unnamed.
TVXPanel* FramePanel(QWidget* parent, TVXComponent* owner, const char* name);
// The panel as a widget, for sources that cannot include the panel's header beside the sheet's.
QWidget* PanelWidget(TVXPanel* panel);
TVXLabel* FrameLabel(QWidget* parent, TVXComponent* owner, const QString& text, bool bold = false);
// The library's tables are constant; a choice never frees what it did not make.
void GiveChoiceTable(TVXSelection* sender, const SelItem* table);

// A sequence-editor grid on the list, one fixed-height row, columns of the widths given, without
// scroll bars; it grows with its rows (FitGridRows after every fill, insert and delete).
TVXGrid* MakeLineGrid(QWidget* parent, TVXComponent* owner, const char* name, const char* list,
                      const int32_t* widths, int32_t cols);
void FitGridRows(TVXGrid* grid);
// Makes the control the grid's hidden pattern for the column, bound to the row's item.
void MakeGridPattern(TVXGrid* grid, QWidget* widget, TVXWinControl* control, int32_t col, const char* item,
                     const QString& name);

// The two tabs of an object frame: the first a scroll box whose sections stack from the top, the
// second the description editor of the object's own "Description".
struct TFramePages {
    TVXPageControl* Pages;
    TVXScrollBox* ScrollBox;
    QWidget* Content;
    QVBoxLayout* Stack;
};
TFramePages MakeFramePages(TVXMainFrame* frame, const QString& firstTab);
TFTextEditorFrame* AddDescriptionPage(TVXMainFrame* frame, TVXPageControl* pages, const QString& caption);
