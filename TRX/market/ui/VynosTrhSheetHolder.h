#pragma once
// A sheet sizes itself to its columns and lines; a layout would squeeze it. The holder takes the
// sheet's size whenever the sheet changes it, and the layout places the holder.

#include "VXSheet.h"

#include <QWidget>

inline QWidget* HoldSheet(TVXSheet* sheet) {
    auto* holder = new QWidget(sheet->parentWidget());
    sheet->setParent(holder);
    sheet->move(0, 0);
    sheet->OnResize = [holder](TVXSheet* s) { holder->setFixedSize(s->width(), s->height() + 2); };
    holder->setFixedSize(sheet->size());
    return holder;
}
