#pragma once
// Building blocks of the object frames' rows: a borderless panel with a horizontal layout, and
// labels made the same way everywhere.

#include "VXLabel.h"
#include "VXScrollBox.h"

#include <QHBoxLayout>
#include <QString>

class TVXComponent;

// A row panel of the frame: no bevel, its controls laid out from the left.
inline TVXPanel* MakeRowPanel(QWidget* parent, TVXComponent* owner, const char* name) {
    auto* panel = new TVXPanel(parent, owner);
    panel->setObjectName(name);
    panel->BevelOuter = bvNone;
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(6);
    return panel;
}

// The label paints itself inset: room for its whole text.
inline void FitLabel(TVXLabel* label) {
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->text()) + 8);
    label->setMinimumHeight(label->fontMetrics().height() + 6);
}

// A label of the given UTF-8 text, appended to the panel's row when the panel has one.
inline TVXLabel* AddRowLabel(QWidget* parent, TVXComponent* owner, const char* text,
                             const char* name = nullptr) {
    auto* label = new TVXLabel(parent, owner);
    if (name) label->setObjectName(name);
    label->SetText(QString::fromUtf8(text));
    FitLabel(label);
    if (auto* row = qobject_cast<QHBoxLayout*>(parent->layout())) row->addWidget(label);
    return label;
}

// Appends a control to the panel's row.
inline void AddToRow(QWidget* parent, QWidget* control, int width = 0) {
    if (width > 0) control->setFixedWidth(width);
    if (auto* row = qobject_cast<QHBoxLayout*>(parent->layout())) row->addWidget(control);
}

// Ends the row: the rest of its width stays empty.
inline void EndRow(QWidget* parent) {
    if (auto* row = qobject_cast<QHBoxLayout*>(parent->layout())) row->addStretch(1);
}
