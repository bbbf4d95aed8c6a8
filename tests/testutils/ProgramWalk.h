#pragma once
// What the valuer's walks through the program share: the object windows opened from the valuation
// page's insert lines, typed into and closed by "OK-Zavřít", the figures of the status bar and of
// the list lines, and the report as its PDF's text. ProgramWalk runs them in the main window as the
// program's own start-up makes it.

#include "Catalogue.h"
#include "HeaderFrame.h"
#include "MainWindow.h"
#include "Method.h"
#include "Object.h"
#include "Objekt.h"
#include "TestUtils.h"
#include "VXDataSeq.h"
#include "VXGrid.h"
#include "VXSelection.h"
#include "VXSheet.h"
#include "VXStatusBar.h"
#include "VXStringEdit.h"
#include "VXWinControl.h"
#include "WidgetTestUtils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

namespace walk {

// "1 234 567,00 Kč" or "1 234 567,- Kč" as a number.
inline double Amount(QString text) {
    text.remove(QChar(0xA0)).remove(QChar(0x202F)).remove(' ').remove(QString::fromUtf8("Kč"));
    text.replace(",-", "").replace(',', '.');
    return text.toDouble();
}

// Types the text into the cell's editor as the valuer does (in the new row the first key makes the
// entry and hands the typing to a new editor) and commits it as Enter does.
inline void TypeInto(TVXGrid* grid, int32_t col, int32_t row, const QString& text) {
    ASSERT_TRUE(grid->NewSelection(col, row));
    auto* line = qobject_cast<QLineEdit*>(grid->CurrentEditor());
    ASSERT_NE(line, nullptr);
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, text.left(1));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QWidget* editor = grid->CurrentEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, text.mid(1));
    QCoreApplication::processEvents();
    SendVXMessage(grid, WM_GRID_COMMAND, 7, 0);
    QCoreApplication::processEvents();
}

// One key a character, as a Czech keyboard gives them (QTest knows ASCII keys only).
inline void Keys(QWidget* edit, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QApplication::sendEvent(edit, &release);
    }
}

// Types the text into the sheet's cell as the valuer does, the old text replaced, and leaves the
// cell with Tab.
inline void EnterCell(TVXSheet* sheet, int row, int col, const char* text) {
    QApplication::setActiveWindow(sheet->window());
    sheet->setFocus();
    QApplication::processEvents();
    sheet->FocusOnColRow(col, row);
    QApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    Keys(editor, QString::fromUtf8(text));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
}

// A new line of the sheet, as Enter on its insert line makes one.
inline void NewSheetLine(TVXSheet* sheet) {
    QApplication::setActiveWindow(sheet->window());
    sheet->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
}

// Types into the edit, the old text replaced, and leaves it with Tab.
inline void Type(QLineEdit* edit, const char* utf8) {
    ASSERT_TRUE(edit);
    QApplication::setActiveWindow(edit->window());
    edit->setFocus();
    QApplication::processEvents();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    Keys(edit, QString::fromUtf8(utf8));
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
}

// Types the object's name into "Název:" of its window and leaves the edit with Tab.
inline void Name(TFObjekt* window, const char* name) {
    TVXStringEdit* edit = window->FHeaderFrame1->VXStringEdit1;
    edit->setFocus();
    Keys(edit, QString::fromUtf8(name));
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
}

inline TFObjekt* ObjectWindow(TFMainWindow* main) {
    for (QMdiSubWindow* sub : main->MdiArea->subWindowList())
        if (auto* w = dynamic_cast<TFObjekt*>(sub->widget())) return w;
    return nullptr;
}

// Closes the object window by its side bar's "OK-Zavřít", as the valuer does.
inline void CloseByOk(TFObjekt* window) {
    const QString close = QString::fromUtf8("OK-Zavřít");
    for (int i = 0; i < window->dxSideBar1->count(); ++i)
        if (QListWidgetItem* item = window->dxSideBar1->item(i); item->text() == close)
            QTest::mouseClick(window->dxSideBar1->viewport(), Qt::LeftButton, {},
                              window->dxSideBar1->visualItemRect(item).center());
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Enter on the insert line of a list of the valuation page opens the new object's window; when
// lastLine is given, the insert line must read so.
inline TFObjekt* InsertInto(TFMainWindow* main, TVXDataSeq* list, const char* lastLine = nullptr) {
    const int last = list->topLevelItemCount() - 1;
    if (lastLine) {
        EXPECT_EQ(list->topLevelItem(last)->text(1), QString::fromUtf8(lastLine));
    }
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(last));
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    return ObjectWindow(main);
}

// The object's kind chosen under "Varianta:" of its window by the variant's name; false when the
// window's method offers no such kind.
inline bool ChooseVariant(TFObjekt* window, const char* variant) {
    const TVXMethodDesc* desc = window->Object()->GetMethod(0)->MethodDesc;
    if (!desc) return false;
    const TVXString name = Utf8ToVX(variant);
    uint32_t index = 0;
    while (index < desc->Variants.size() && TVXString(desc->Variants[index]->Name) != name)
        ++index;
    if (index >= desc->Variants.size()) return false;
    if (!window->FHeaderFrame1->VarSelection->SetData(&index, soNormalSet)) return false;
    QApplication::processEvents();
    return true;
}

// Clicks the heading of the list's column with that title, which switches its method on or off
// for the list's objects; false when the list has no such column.
inline bool SwitchColumn(TVXDataSeq* list, const QString& title) {
    for (int c = 0; c < list->columnCount(); ++c) {
        if (list->headerItem()->text(c) != title) continue;
        QHeaderView* header = list->header();
        const QPoint at(header->sectionViewportPosition(c) + header->sectionSize(c) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        return true;
    }
    return false;
}

// The status bar's "CC = …" panel.
inline QString StatusFigure(TFMainWindow* main) {
    for (int i = 0; i < main->VXStatusBar1->PanelCount(); ++i)
        if (main->VXStatusBar1->PanelText(i).startsWith("CC = ")) return main->VXStatusBar1->PanelText(i);
    return {};
}

// The PDF's text as pdftotext lays it out; its first page also as a picture among the grabs.
inline QString PdfText(const std::string& pdf, const std::string& grab = {}) {
    if (!grab.empty()) {
        const char* folder = std::getenv("TRX_GRAB_DIR");
        const std::string dir = folder ? folder : testutils::SandboxDir() + "/grabs";
        testutils::RunCommand("mkdir -p '" + dir + "' && pdftoppm -r 60 -png '" + pdf + "' '" + dir + "/" +
                              grab + "'");
    }
    return QString::fromStdString(testutils::RunCommand("pdftotext -layout -enc UTF-8 '" + pdf + "' -"));
}

// The object lines of the report's recapitulation, up to "Součet cen všech objektů": their names
// and amounts in the report's order.
inline std::vector<std::pair<QString, double>> RecapitulationLines(const QString& text) {
    std::vector<std::pair<QString, double>> lines;
    const qsizetype from = text.indexOf(QString::fromUtf8("Rekapitulace"));
    const qsizetype to = text.indexOf(QString::fromUtf8("Součet cen všech objektů"), from);
    if (from < 0 || to <= from) return lines;
    const QRegularExpression priceLine(QString::fromUtf8("^  (\\S.*?)\\s{2,}([0-9 \u00a0,.\\-]+) Kč$"),
                                       QRegularExpression::MultilineOption);
    // A page may break inside the recapitulation (a form feed in pdftotext's text).
    for (auto it = priceLine.globalMatch(text.mid(from, to - from).remove(QChar('\f'))); it.hasNext();) {
        const QRegularExpressionMatch line = it.next();
        lines.emplace_back(line.captured(1), Amount(line.captured(2)));
    }
    return lines;
}

// The amount after the caption ("Cena celkem"), or NaN when the text has none.
inline double AmountAfter(const QString& text, const char* caption) {
    const QRegularExpressionMatch m =
        QRegularExpression(QRegularExpression::escape(QString::fromUtf8(caption)) +
                           "\\s+([0-9 \u00a0,.\\-]+) Kč")
            .match(text);
    return m.hasMatch() ? Amount(m.captured(1)) : std::numeric_limits<double>::quiet_NaN();
}

// The report's location lines as the location or identification page shows its first four choices
// (region, district, municipality, cadastral area); `flat` is the report's text on one line.
inline void ExpectLocationPrinted(const QString& flat, const std::vector<QString>& shown,
                                  const std::string& all) {
    ASSERT_GE(shown.size(), 4u);
    for (const auto& [caption, shownText] : {std::pair{"Kraj:", shown[0]},
                                             {"Okres:", shown[1]},
                                             {"Obec:", shown[2]},
                                             {"Katastrální území:", shown[3]}}) {
        EXPECT_FALSE(shownText.isEmpty()) << caption;
        EXPECT_TRUE(flat.contains(QString::fromUtf8(caption) + " " + shownText.simplified()))
            << caption << " " << shownText.toStdString() << "\n"
            << all;
    }
}

// A growth window on the plot `plotId`, valued the simplified way, with its fruit-tree page shown.
template <class TFrame, class TTab> void ShowFruitTrees(TFrame* frame, uint32_t plotId, TTab fruitTab) {
    uint32_t id = plotId;
    ASSERT_TRUE(frame->VXSelectionPozemek()->SetData(&id, soNormalSet));
    if (!frame->VXCheckBox6->isChecked()) frame->VXCheckBox6->click();
    QApplication::processEvents();
    frame->VXPageControl1->ChangePage(frame->VXPageControl1->indexOf(frame->TabPage(fruitTab)));
    QApplication::processEvents();
}

} // namespace walk
