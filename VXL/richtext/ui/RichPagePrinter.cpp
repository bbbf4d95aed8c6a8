/*
 * Turns a print job into a flat list of zero-based page indexes, one entry per printed side, and
 * then draws that list in order. The requested pages are filtered first, the paper is set up from
 * the paginator's page size, and copies are expanded last. Printer settings are made before the
 * painter begins.
 */
#include "RichPagePrinter.h"

#include "RichDocument.h"
#include "RichPages.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>

#include <algorithm>

int TRichPagePrinter::Print(QPrinter& printer, const TRichPrintJob& job) const {
    const TRichPaginator pages(doc_);
    const int count = pages.PageCount();
    QList<int> order;
    if (!job.Pages.isEmpty()) {
        // Page numbers outside the document are dropped, while repeats and their order are kept.
        for (int p : job.Pages)
            if (p >= 1 && p <= count) order.append(p - 1);
    } else {
        const int from = job.FromPage > 0 ? job.FromPage : 1;
        const int to = job.ToPage > 0 ? std::min(job.ToPage, count) : count;
        for (int p = from; p <= to; ++p)
            order.append(p - 1);
    }
    if (order.isEmpty()) return 0;

    const QSizeF paper = pages.PageSize();
    const bool landscape = paper.width() > paper.height();
    // The size is given upright and the orientation separately: a 400 by 300 page becomes 225 by
    // 300 points plus Landscape.
    const QSizeF portrait = landscape ? paper.transposed() : paper;
    const QPageSize size(QSizeF(portrait.width() * 0.75, portrait.height() * 0.75), QPageSize::Point,
                         QString(), QPageSize::FuzzyMatch);
    printer.setFullPage(true);
    printer.setPageLayout(
        QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    printer.setDuplex(job.Sides);
    // Copies are made here, so every printer and a PDF file get them alike.
    printer.setCopyCount(1);

    const int copies = std::clamp(job.Copies, 1, 999);
    QList<int> sheets;
    QList<int> copyStarts; // index into sheets where a collated copy begins
    // Pages 1 and 2 in two copies give 0, 1, 0, 1 with copy starts 0 and 2 when collated, and 0,
    // 0, 1, 1 otherwise.
    for (int c = 0; c < (job.Collate ? copies : 1); ++c) {
        copyStarts.append(static_cast<int>(sheets.size()));
        for (int p : order)
            for (int k = 0; k < (job.Collate ? 1 : copies); ++k)
                sheets.append(p);
    }

    QPainter painter;
    if (!painter.begin(&printer)) return 0;
    int printed = 0;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        // Beginning the painter already opens the first page, so newPage is skipped for it.
        if (i && !printer.newPage()) break;
        const qsizetype copy = copyStarts.indexOf(static_cast<int>(i));
        if (job.BeforeCopy && job.Collate && copy >= 0) job.BeforeCopy(static_cast<int>(copy) + 1);
        pages.DrawPage(painter, sheets[i], 1.0);
        ++printed;
    }
    painter.end();
    return printed;
}
