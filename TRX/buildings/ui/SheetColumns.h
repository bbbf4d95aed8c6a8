#pragma once
// Columns of the sub-frames' sheets, set up as the designed sheets have them.

#include "VXSheet.h"

#include <QString>

inline TGridColumn* AddSheetColumn(TVXSheet* sheet, const char* ref, const char* caption, int width,
                                   TGridColumnType type = gctAuto) {
    TGridColumn* c = sheet->Columns.Add();
    c->Reference = QString::fromUtf8(ref);
    c->Name = QString::fromUtf8(ref);
    c->Caption = QString::fromUtf8(caption);
    c->ColumnType = type;
    c->SetWidth(width);
    return c;
}

inline TGridColumn* AddSheetButton(TVXSheet* sheet, const char* text, int width) {
    TGridColumn* c = AddSheetColumn(sheet, "", "", width, gctButton);
    c->StaticText = QString::fromUtf8(text);
    return c;
}
