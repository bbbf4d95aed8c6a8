#pragma once
// The main window's output commands (their handlers are TFMainWindow's): the menu "Výstup" with
// its tool buttons, the new text and picture documents, and the helpers of printing and exports.

#include "VXString.h"

#include <QList>

#include <cstdint>
#include <functional>

class QAction;
class TFMainWindow;
class TVXReview;

using TMainCommandBinder = std::function<void(QAction*, void (TFMainWindow::*)())>;

// The menu items and tool buttons of the commands, bound through bind; installs the text editors'
// template fragments.
void InstallReportCommands(TFMainWindow* main, const TMainCommandBinder& bind);
// Removes what the window installed.
void ReleaseReportCommands(TFMainWindow* main);

// The pages (from 1) of a sheet list such as "1, 3-5; 8", in the order given, each within
// 1..pageCount; entries that are no page are left out.
QList<int> PageListOf(const TVXString& list, int pageCount);
// The pages of a print: the listed sheets when range is not 0, else all, then only the even
// (sides 1) or odd (sides 2) ones.
QList<int> PrintPages(uint8_t range, const TVXString& list, uint8_t sides, int pageCount);

// The file the last successful PDFCreate wrote.
const TVXString& LastPdfFileName();
