#pragma once
// What the frame tests of the savings-bank appraisal share: the report window with the bank's
// editions and section frames installed (BankWindowTest.h), and typing into a sheet's cell as the
// valuer does.

#include "BankWindowTest.h"

#include "VXSheet.h"

#include <gtest/gtest.h>

#include <QApplication>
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
