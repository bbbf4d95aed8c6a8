#pragma once
// The hidden pattern controls of a constructions grid, which the grid copies into the cells of
// their columns: each is a component of the window that owns the grid.

#include "VXComboBox.h"
#include "VXDoubleEdit.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXWinControl.h"

#include <QFont>
#include <QLabel>
#include <QString>
#include <QStringList>

class TVXImageList;

template <typename E>
E* GridPattern(TVXComponent* owner, QWidget* parent, const char* name, const char* item, int width,
               int height) {
    auto* e = new E(parent, owner);
    e->setObjectName(name);
    e->Reference = QString::fromUtf8(item);
    e->ControlFunction = cfGridPattern;
    e->resize(width, height);
    e->hide();
    return e;
}

// A share or progress in per cent: 2 decimals, at most 100.005.
inline TVXDoubleEdit* PercentPattern(TVXComponent* owner, QWidget* parent, const char* name, const char* item,
                                     int width, int height) {
    auto* e = GridPattern<TVXDoubleEdit>(owner, parent, name, item, width, height);
    e->SetDecimalPlaces(2);
    e->SetMaxValue(100.005);
    return e;
}

// The description "Popis": offers with pictures, typing allowed, the picked offer into "Select".
inline TVXComboBox* DescriptionPattern(TVXComponent* owner, QWidget* parent, TVXImageList* images, int width,
                                       int height) {
    auto* c = GridPattern<TVXComboBox>(owner, parent, "VSComboBox1", "Popis", width, height);
    c->WriteInEdit = true;
    c->setEditable(true);
    c->ReferenceInt = "Select";
    c->IntType = TVXComboBox::itWord;
    c->SetImages(images);
    c->SetType(TVXComboBox::tImageList);
    return c;
}

// The standards "S1" to "S4" as the radio cells VSRadioButtonG1 to VSRadioButtonG4 of four
// columns starting at first.
inline void StandardPatterns(TVXComponent* owner, QWidget* parent, TVXRadioButtonG** const radios[4],
                             const int* widths, int first, int height) {
    const char* names[4] = {"VSRadioButtonG1", "VSRadioButtonG2", "VSRadioButtonG3", "VSRadioButtonG4"};
    const char* items[4] = {"S1", "S2", "S3", "S4"};
    for (int m = 0; m < 4; ++m) {
        *radios[m] =
            GridPattern<TVXRadioButtonG>(owner, parent, names[m], items[m], widths[first + m], height);
        (*radios[m])->IntType = TVXRadioButtonG::itBool;
    }
}

// The left edge of column col of a grid with these column widths.
inline int GridColumnX(const int* widths, int col) {
    int x = 0;
    for (int c = 0; c < col; ++c)
        x += widths[c];
    return x;
}

// The grid "VSGrid1" of construction rows bound to the list reference, its columns edited through
// the named pattern controls; room for all its columns and eight rows.
inline TVXGrid* ConstructionsGrid(QWidget* parent, TVXComponent* owner, const char* reference,
                                  const QStringList& controls, const int* widths, int rowHeight) {
    auto* g = new TVXGrid(parent, owner);
    g->setObjectName("VSGrid1");
    g->Reference = QString::fromUtf8(reference);
    g->ReferenceType = rtSeq;
    g->DefaultRowHeight = rowHeight;
    g->SkipOrder = soAlwaysManual;
    const int count = int(controls.size());
    g->SetColCount(count);
    g->ColControls = controls;
    for (int c = 0; c < count; ++c)
        g->SetColWidth(c, widths[c]);
    g->setMinimumWidth(GridColumnX(widths, count) + 20);
    g->setMinimumHeight(rowHeight * 8);
    return g;
}

// A heading above a grid's columns: bold, a little smaller, wrapping onto a second line rather
// than running under the next heading.
inline QLabel* GridHeading(QWidget* header, const QString& text) {
    auto* l = new QLabel(text, header);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 0.8);
    l->setFont(f);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return l;
}
