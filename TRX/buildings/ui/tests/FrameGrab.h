#pragma once
// The grabs of the building frames' tests, saved where the frames are looked at.

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

// Saves the widget's picture as /work/notes/grabs/<name>.png.
inline void Grab(QWidget* w, const char* name) {
    QDir().mkpath("/work/notes/grabs");
    w->grab().save(QString("/work/notes/grabs/%1.png").arg(name));
}

// Saves the widget's picture as <name> in the folder TRX_GRAB_DIR names; without it, nothing.
inline void GrabIfAsked(QWidget* w, const char* name) {
    const QString dir = qEnvironmentVariable("TRX_GRAB_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w->grab().save(dir + "/" + name);
}
