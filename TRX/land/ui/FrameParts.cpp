#include "FrameParts.h"

#include "VXBasic.h"
#include "VXGrid.h"
#include "VXLabel.h"
#include "VXScrollBox.h"
#include "VXSelection.h"

#include <algorithm>

TVXPanel* FramePanel(QWidget* parent, TVXComponent* owner, const char* name) {
    auto* panel = new TVXPanel(parent, owner);
    if (name) panel->setObjectName(name);
    panel->BevelOuter = bvNone;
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
    grid->ColControls = columns;
    FitGridRows(grid);
    // The grid counts the inserted or deleted row only after telling, so it is fitted once more
    // when it has.
    auto fit = [grid] {
        FitGridRows(grid);
        QMetaObject::invokeMethod(
            grid, [grid] { FitGridRows(grid); }, Qt::QueuedConnection);
    };
    grid->OnInsertLine = [fit](TVXGrid*, TVXDataObject*, TVXDataObject*&) { fit(); };
    grid->OnDeleteLine = [fit](TVXGrid*, TVXDataObject*, int32_t) { fit(); };
    return grid;
}

void FitGridRows(TVXGrid* grid) {
    grid->setFixedHeight(std::max<int32_t>(grid->RowCount(), 1) * grid->DefaultRowHeight + 4);
}

void MakeGridPattern(TVXGrid* grid, QWidget* widget, TVXWinControl* control, int32_t col, const char* item,
                     const QString& name) {
    widget->setObjectName(name);
    control->Reference = item;
    control->ControlFunction = cfGridPattern;
    widget->setFixedWidth(grid->ColWidth(col) - 2);
    widget->hide();
    QStringList columns = grid->ColControls;
    columns[col] = name;
    grid->ColControls = columns;
}
