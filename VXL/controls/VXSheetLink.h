#pragma once
// What the library's controls call on the sheet they edit for (the control base's Sheet link).
// The sheet implements it; until then tests stand in for it.

#include <QPixmap>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;
class TVXWinControl;

class IVXSheet {
public:
    virtual ~IVXSheet() = default;
    // A cell control wrote its item.
    virtual void DataChanged() = 0;
    // Refreshes the active line's other cells bound to ref (empty: the active cell's column).
    virtual void UpdateCells(const QString& ref) = 0;
    virtual void ButtonFocused(TVXWinControl* button) = 0;
    // The line index, cell index and column name of the cell that holds the control; false when
    // no cell holds it.
    virtual bool FindCellByControl(TVXWinControl* control, int32_t& line, int32_t& cell, QString& column) = 0;
    // Lines including the extra line while it is shown.
    virtual int32_t GetLineCnt() const = 0;
    // The index of the active line, -1 without one.
    virtual int32_t LastActiveLine() const = 0;
    virtual bool ShowExtraLine() const = 0;

    // The handler may replace the image of an image or button cell.
    std::function<void(QWidget* sender, int32_t row, int32_t col, const QString& colName, QPixmap& image)>
        OnCellSetImage;
};

// The sheet behind a control's Sheet link, null when there is none.
IVXSheet* VXSheetOf(const TVXWinControl* control);
