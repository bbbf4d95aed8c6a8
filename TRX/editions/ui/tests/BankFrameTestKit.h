#pragma once
// What the frame tests of the savings-bank appraisal share: the report window with the bank's
// editions and section frames installed (BankWindowTest.h), and typing into a sheet's cell or an
// edit and choosing a menu's command as the valuer does.

#include "BankWindowTest.h"

#include "VXSheet.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

// Types the text into the cell and leaves it with Tab.
inline void EnterCell(TVXSheet* sheet, int row, int col, const char* text) {
    QApplication::setActiveWindow(sheet->window());
    sheet->setFocus();
    QApplication::processEvents();
    sheet->FocusOnColRow(col, row);
    QApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QString::fromUtf8(text));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
}

// Types the text into the edit and leaves it with Enter.
inline void TypeInto(QWidget* edit, const char* text) {
    QApplication::setActiveWindow(edit->window());
    edit->setFocus();
    QApplication::processEvents();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QString::fromUtf8(text));
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
}

// Runs the menu's command of that caption.
inline void Pick(QMenu* menu, const char* caption) {
    for (QAction* a : menu->actions())
        if (a->text() == QString::fromUtf8(caption)) {
            a->trigger();
            QApplication::processEvents();
            return;
        }
    ADD_FAILURE() << caption;
}
