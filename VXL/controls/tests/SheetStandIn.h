/*
 * Answers a control's questions about its sheet from public fields a test can set beforehand, and
 * counts or collects the notifications so that the test can check them afterwards.
 */
#pragma once
// A sheet for the controls that edit for one: records the calls it receives.

#include "VXSheetLink.h"

#include <QWidget>

#include <vector>

namespace kit {

class SheetStandIn : public QWidget, public IVXSheet {
public:
    void DataChanged() override { ++dataChanged; }
    void UpdateCells(const QString& ref) override { updated.push_back(ref); }
    void ButtonFocused(TVXWinControl*) override { ++buttonFocused; }
    // The position and column name are filled in even when found is false, so a caller has to go
    // by the result.
    bool FindCellByControl(TVXWinControl*, int32_t& l, int32_t& c, QString& column) override {
        l = line;
        c = cell;
        column = "Stav";
        return found;
    }
    int32_t GetLineCnt() const override { return lines; }
    int32_t LastActiveLine() const override { return active; }
    bool ShowExtraLine() const override { return extra; }

    int dataChanged = 0, buttonFocused = 0;
    std::vector<QString> updated;
    int32_t lines = 3, active = 1, line = 2, cell = 4;
    bool extra = true, found = true;
};

} // namespace kit
