#pragma once
// Helpers of the widget tests: answering the next modal window and judging grabs. Header only,
// because the testutils library links no Qt Widgets; the widget test programs do.

#include "TestUtils.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace testutils {

// Runs the action on the next modal widget that opens.
inline void OnNextModal(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start(10);
}

// Chooses the file in a file dialog as a valuer typing its name would. A name typed with the focus
// in the field drops the rows chosen before; set from here, a row chosen at an earlier use of the
// dialog would stay and win over the text.
inline void ChooseFile(QFileDialog* dialog, const QString& path) {
    for (const char* view : {"listView", "treeView"})
        if (auto* rows = dialog->findChild<QAbstractItemView*>(view)) rows->clearSelection();
    if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
        name->setText(path);
    else
        dialog->selectFile(path);
    QMetaObject::invokeMethod(dialog, "accept");
    if (dialog->isVisible()) dialog->reject(); // never left open to hang the test
}

// False for an empty picture or one of a single colour (sampled every third pixel).
inline bool NotOneColour(const QImage& image) {
    if (image.isNull()) return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first) return true;
    return false;
}

// The widget's grab is a picture of more than one colour; it is saved as grabs/<name>.png in the
// sandbox.
inline void ExpectPicture(QWidget* w, const std::string& name) {
    const QImage image = w->grab().toImage();
    ASSERT_FALSE(image.isNull()) << name;
    EXPECT_TRUE(NotOneColour(image)) << name << " is of one colour";
    const std::string dir = SandboxDir() + "/grabs";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(image.save(QString::fromStdString(dir + "/" + name + ".png")));
}

} // namespace testutils
