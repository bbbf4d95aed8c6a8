#pragma once
// Columns of the sub-frames' sheets, set up as the designed sheets have them.

#include "VXSheet.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>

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

// A column at least as wide as its caption, so that the header is read whole; given decimals it
// shows them all, right-aligned; a choice column takes a new table on each opening and frees it.
inline TGridColumn* AddFittedSheetColumn(TVXSheet* sheet, const char* ref, const char* caption, int width,
                                         TGridColumnType type = gctAuto, int decimals = -1) {
    TGridColumn* c = AddSheetColumn(sheet, ref, caption, width, type);
    c->SetWidth(std::max(width, QFontMetrics(sheet->HeaderFont).horizontalAdvance(c->Caption) + 10));
    if (decimals >= 0) {
        c->ContentAlignment = taRightJustify;
        c->DblDecimalPlaces = decimals;
        c->DblDecimalPlacesFixed = true;
    }
    if (type == gctSelection) {
        c->SelEraseData = true;
        c->AllowedNaN = true;
    }
    return c;
}

inline TGridColumn* AddSheetButton(TVXSheet* sheet, const char* text, int width) {
    TGridColumn* c = AddSheetColumn(sheet, "", "", width, gctButton);
    c->StaticText = QString::fromUtf8(text);
    return c;
}
