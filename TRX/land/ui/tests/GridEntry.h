#pragma once
// Enters a value into a grid cell through the cell's editor and commits it as Enter does; in the
// new row the entry is made first, as the insert command does.

#include "VXGrid.h"
#include "VXWinControl.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// value: what the column's editor takes (a double for number edits, a uint32_t for choices).
template <typename T> void EnterCell(TVXGrid* grid, int32_t col, int32_t row, T value) {
    ASSERT_TRUE(grid->NewSelection(col, row));
    if (row == grid->RowCount() - 1) {
        SendVXMessage(grid, WM_GRID_COMMAND, 6, 0);
        QCoreApplication::processEvents();
        ASSERT_TRUE(grid->NewSelection(col, row));
    }
    auto* editor = TVXWinControl::Of(grid->CurrentEditor());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->SetData(&value, soNormalSet));
    SendVXMessage(grid, WM_GRID_COMMAND, 7, 0);
    QCoreApplication::processEvents();
}
