#pragma once
// The hidden pattern controls of a constructions grid, which the grid copies into the cells of
// their columns: each is a component of the window that owns the grid.

#include "VXComboBox.h"
#include "VXDoubleEdit.h"
#include "VXGroupBox.h"
#include "VXWinControl.h"

#include <QString>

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
