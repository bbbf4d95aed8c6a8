#pragma once
// The income frames' sheets. A sheet sizes itself to its columns and lines; a layout would squeeze it. The
// holder takes the sheet's size whenever the sheet changes it, and the layout places the holder.

#include "VXSheet.h"

#include <QString>
#include <QWidget>

// A column of the item, with its caption and width; decimals fixed when not negative.
inline TGridColumn* AddVynosColumn(TVXSheet* sheet, const char* ref, const char* caption, int width,
                                   TGridColumnType type, bool enabled, int decimals) {
    TGridColumn* c = sheet->Columns.Add();
    c->Reference = QString::fromUtf8(ref);
    c->Name = c->Reference;
    c->Caption = QString::fromUtf8(caption);
    c->ColumnType = type;
    c->SetWidth(width);
    c->Enabled = enabled;
    if (decimals >= 0) {
        c->DblDecimalPlaces = decimals;
        c->DblDecimalPlacesFixed = true;
    }
    return c;
}

inline QWidget* HoldSheet(TVXSheet* sheet) {
    auto* holder = new QWidget(sheet->parentWidget());
    sheet->setParent(holder);
    sheet->move(0, 0);
    sheet->OnResize = [holder](TVXSheet* s) { holder->setFixedSize(s->width(), s->height() + 6); };
    holder->setFixedSize(sheet->size());
    return holder;
}
