/*
 * Paints the grey ground and the page sheets with their headers and footers behind an editor's
 * text, and answers where those sheets lie. A paint request fetches the paginator kept from the
 * last one, rebuilds it when its key no longer matches, and walks down the pages that meet the
 * exposed area. The painting and the two geometry functions share one origin, which keeps paper
 * and text aligned. One static painter holds one paginator, so painting two documents in turn lays
 * the pages out at each change of document.
 */
#include "RichPagePainter.h"

#include "RichDocument.h"
#include "RichFormat.h"
#include "RichPages.h"

#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

// The full-page layout of an editor: its pages laid out again only when the text, a header, a
// footer or the page layout changed since the last paint.
class TPaginatorPagePainter final : public TRichPagePainter {
public:
    void PaintPages(QPainter& painter, const TRichDocument& doc, const QRectF& exposed,
                    double zoom) override {
        const TRichPaginator& pages = PagesOf(doc);
        const QPointF origin = RichPageOrigin(doc.Page, zoom);
        const double step = pages.PageSize().height() * zoom + kRichPageGap;
        painter.fillRect(exposed, QColor(0x80, 0x80, 0x80));
        // Counts the whole steps above the exposed top: with pages 1000 high, the gap of 16 and a
        // top 2100 below the origin, 2100 / 1016 makes page 2 the first.
        const int first = std::max(0, static_cast<int>(std::floor((exposed.top() - origin.y()) / step)));
        for (int n = first; n < pages.PageCount(); ++n) {
            const QPointF at = origin + QPointF(0, n * step);
            if (at.y() > exposed.bottom()) break;
            if (!QRectF(at, pages.PageSize() * zoom).intersects(exposed)) continue;
            pages.DrawPage(painter, n, zoom, at, false);
        }
    }

private:
    struct Key {
        const TRichDocument* doc = nullptr;
        std::array<int, 1 + TRichDocument::hfCount> revisions{};
        TRichPageLayout page;
        bool operator==(const Key&) const = default;
    };

    const TRichPaginator& PagesOf(const TRichDocument& doc) {
        Key key{&doc, {doc.Body()->revision()}, doc.Page};
        for (int i = 0; i < TRichDocument::hfCount; ++i)
            key.revisions[i + 1] = doc.HeaderFooter(TRichDocument::THeaderFooter(i))->revision();
        // A new text at the address of a deleted one may repeat its revisions, not its blocks too.
        if (!pages_ || !(key == key_) || doc.Body()->blockCount() != blocks_) {
            pages_ = std::make_unique<TRichPaginator>(doc);
            key_ = key;
            blocks_ = doc.Body()->blockCount();
        }
        return *pages_;
    }

    std::unique_ptr<TRichPaginator> pages_;
    Key key_;
    int blocks_ = 0;
};

} // namespace

QPointF RichPageOrigin(const TRichPageLayout& layout, double zoom) {
    TRichPageLayout page = layout;
    page.Normalize();
    return {kRichEditorMargin - RichFormat::TwipsToPixels(page.MarginLeft) * zoom,
            kRichEditorMargin - RichFormat::TwipsToPixels(page.MarginTop) * zoom};
}

double RichPageRight(const TRichPageLayout& layout, double zoom) {
    TRichPageLayout page = layout;
    page.Normalize();
    // The sides change places when the orientation flag disagrees with them. The paginator's
    // constructor decides in the same way, and the two must agree.
    const int32_t width =
        page.Landscape == (page.PaperWidth > page.PaperHeight) ? page.PaperWidth : page.PaperHeight;
    return RichPageOrigin(page, zoom).x() + RichFormat::TwipsToPixels(width) * zoom + kRichPageGap;
}

void InstallRichPagePainter() {
    static TPaginatorPagePainter painter;
    if (!RichPagePainter()) SetRichPagePainter(&painter);
}
