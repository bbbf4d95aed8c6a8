/*
 * Builds the common pieces of the land frames out of VX controls and Qt layouts. MakeFramePages
 * creates the tab control with a scrollable first page and returns the layout that takes the
 * sections; AddDescriptionPage then adds the text page to the same tab control. MakeLineGrid makes
 * a grid without editors, after which MakeGridPattern is called once for a column that is to be
 * edited. FitGridRows derives the grid's height from its row count.
 */
#include "FrameParts.h"

#include "TextEditorFrame.h"
#include "VXBasic.h"
#include "VXFrame.h"
#include "VXGrid.h"
#include "VXLabel.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"

#include <QVBoxLayout>

#include <algorithm>

TVXPanel* FramePanel(QWidget* parent, TVXComponent* owner, const char* name) {
    auto* panel = new TVXPanel(parent, owner);
    if (name) panel->setObjectName(name);
    panel->BevelOuter = bvNone;
    return panel;
}

QWidget* PanelWidget(TVXPanel* panel) {
    return panel;
}

TVXLabel* FrameLabel(QWidget* parent, TVXComponent* owner, const QString& text, bool bold) {
    auto* label = new TVXLabel(parent, owner);
    label->SetText(text);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    // Measured after the font is set, so that a bold text gets the width it really needs.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 8);
    label->setMinimumHeight(label->fontMetrics().height() + 4);
    return label;
}

void GiveChoiceTable(TVXSelection* sender, const SelItem* table) {
    if (sender && table) sender->SetParams(const_cast<SelItem*>(table));
}

TVXGrid* MakeLineGrid(QWidget* parent, TVXComponent* owner, const char* name, const char* list,
                      const int32_t* widths, int32_t cols) {
    auto* grid = new TVXGrid(parent, owner);
    grid->setObjectName(name);
    grid->Reference = list;
    grid->ReferenceType = rtSeqEditor;
    grid->SetColCount(cols);
    int32_t total = 0;
    for (int32_t c = 0; c < cols; ++c) {
        grid->SetColWidth(c, widths[c]);
        total += widths[c];
    }
    grid->setFrameShape(QFrame::NoFrame);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setFixedWidth(total + 4);
    QStringList columns;
    for (int32_t c = 0; c < cols; ++c)
        columns << QString();
    // One empty entry per column must exist before MakeGridPattern, which replaces the entry at
    // its column index.
    grid->ColControls = columns;
    FitGridRows(grid);
    // The grid counts the inserted or deleted row only after telling, so it is fitted once more
    // when it has.
    auto fit = [grid] {
        FitGridRows(grid);
        // The grid is the context of the queued call, so Qt drops the call if the grid is
        // destroyed first.
        QMetaObject::invokeMethod(
            grid, [grid] { FitGridRows(grid); }, Qt::QueuedConnection);
    };
    grid->OnInsertLine = [fit](TVXGrid*, TVXDataObject*, TVXDataObject*&) { fit(); };
    grid->OnDeleteLine = [fit](TVXGrid*, TVXDataObject*, int32_t) { fit(); };
    return grid;
}

void FitGridRows(TVXGrid* grid) {
    // An empty grid keeps the height of one row. With a row height of 20, three rows give 3 * 20 +
    // 4 = 64 and no rows give 24.
    grid->setFixedHeight(std::max<int32_t>(grid->RowCount(), 1) * grid->DefaultRowHeight + 4);
}

void MakeGridPattern(TVXGrid* grid, QWidget* widget, TVXWinControl* control, int32_t col, const char* item,
                     const QString& name) {
    widget->setObjectName(name);
    control->Reference = item;
    control->ControlFunction = cfGridPattern;
    // Taken from the column's present width, so the widths must be set before; a later change does
    // not reach the editor.
    widget->setFixedWidth(grid->ColWidth(col) - 2);
    widget->hide();
    QStringList columns = grid->ColControls;
    columns[col] = name;
    grid->ColControls = columns;
}

TFramePages MakeFramePages(TVXMainFrame* frame, const QString& firstTab) {
    auto* top = new QVBoxLayout(frame);
    top->setContentsMargins(0, 0, 0, 0);
    auto* pages = new TVXPageControl(frame, frame);
    pages->setObjectName("VXPageControl1");
    top->addWidget(pages);
    auto* box = new TVXScrollBox(frame, pages);
    box->setObjectName("VXScrollBox1");
    box->setWidgetResizable(true);
    pages->AddPage(box, firstTab);
    QWidget* content = box->Content();
    auto* stack = new QVBoxLayout(content);
    // The content cannot shrink below what its sections need, so a small window scrolls instead of
    // squeezing them.
    stack->setSizeConstraint(QLayout::SetMinimumSize);
    stack->setContentsMargins(4, 4, 4, 4);
    stack->setSpacing(2);
    return {pages, box, content, stack};
}

TFTextEditorFrame* AddDescriptionPage(TVXMainFrame* frame, TVXPageControl* pages, const QString& caption) {
    auto* editor = new TFTextEditorFrame(frame, pages);
    editor->setObjectName("FTextEditorFrame1");
    // The reference and object type are set before FinishLoading, so the editor finishes loading
    // with its binding in place.
    editor->VXRichText1->Reference = "Description";
    editor->VXRichText1->DataObjectType = dotExtra;
    pages->AddPage(editor, caption);
    editor->FinishLoading();
    editor->show();
    return editor;
}
