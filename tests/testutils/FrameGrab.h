#pragma once
// The grabs of the building frames' tests, saved where the frames are looked at.

#include "Grab.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

// Saves the widget's picture as <name>.png in the tests' grab folder.
inline void Grab(QWidget* w, const char* name) {
    w->grab().save(testutils::GrabPath(QString("%1.png").arg(name)));
}

