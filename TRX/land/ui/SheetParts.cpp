/*
 * Both helpers take UTF-8 literals and return the new object still open to change, so the caller
 * sets alignment, fixed text or decimals on it afterwards.
 */
#include "SheetParts.h"

TVXSheet* MakeListSheet(QWidget* parent, TVXComponent* owner, const char* name, const char* list,
                        bool extraLine) {
    auto* sheet = new TVXSheet(parent, owner);
    sheet->setObjectName(name);
    sheet->Reference = QString::fromUtf8(list);
    sheet->Ready = false;
    sheet->SetShowExtraLine(extraLine);
    return sheet;
}

TGridColumn* AddSheetColumn(TVXSheet* sheet, const char* item, const char* caption, TGridColumnType type,
                            int width) {
    TGridColumn* c = sheet->Columns.Add();
    // A caller that passes an empty item has to set Name itself.
    c->Reference = c->Name = QString::fromUtf8(item);
    c->Caption = QString::fromUtf8(caption);
    c->ColumnType = type;
    c->SetWidth(width);
    return c;
}
