#pragma once
// Prints the pages of a rich text through the paginator's painter, as the print dialog hands
// them over: a page range or a list of pages, copies, collation and sides.

#include <QList>
#include <QPrinter>

#include <functional>

class TRichDocument;

struct TRichPrintJob {
    int FromPage = 0; // 1-based; 0: from the first page
    int ToPage = 0;   // 1-based; 0: to the last page
    QList<int> Pages; // 1-based pages in this order; when given, the range is not used
    int Copies = 1;
    bool Collate = true; // copy after copy; else each page as many times as there are copies
    QPrinter::DuplexMode Sides = QPrinter::DuplexNone;
    // Called with the copy's number (from 1) before a collated copy is drawn, so that page
    // fields can show it; the fields are filled as each page is drawn.
    std::function<void(int copy)> BeforeCopy;
};

class TRichPagePrinter {
public:
    explicit TRichPagePrinter(const TRichDocument& doc) : doc_(doc) {}
    // The number of sheets sides printed; 0 when nothing was printed (no page in the range, or
    // the printer could not start).
    int Print(QPrinter& printer, const TRichPrintJob& job) const;

private:
    const TRichDocument& doc_;
};
