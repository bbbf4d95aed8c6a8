#pragma once
// What the market comparison frames and the comparable window share to lay out their controls and
// to walk their record lists.

#include "VXDataObject.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXSheet.h"

#include <QString>
#include <QWidget>

namespace porovtrh {

inline QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

inline TVXDataObject* Row(TVXList* list, uint32_t i) {
    return list && i < list->Count() ? dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)))
                                     : nullptr;
}

inline uint32_t Count(TVXList* list) {
    return list ? list->Count() : 0;
}

inline TVXLabel* Label(QWidget* parent, TVXComponent* owner, const char* text, int width = 0) {
    auto* label = new TVXLabel(parent, owner);
    label->SetText(U(text));
    if (width > 0)
        label->setFixedWidth(width);
    else
        label->setMinimumWidth(label->sizeHint().width() + 10);
    return label;
}

// A sheet sizes itself to its columns and lines; a layout takes the holder, which follows it.
inline QWidget* SheetHolder(TVXSheet* sheet, QWidget* parent) {
    auto* holder = new QWidget(parent);
    sheet->setParent(holder);
    sheet->move(0, 0);
    sheet->OnResize = [holder](TVXSheet* s) { holder->setFixedSize(s->size()); };
    holder->setFixedSize(sheet->size());
    return holder;
}

} // namespace porovtrh
