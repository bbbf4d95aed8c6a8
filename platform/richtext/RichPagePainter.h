#pragma once
// The hook through which an editor in the full-page layout shows its pages: the paginator's side
// installs a painter; without one the editor shows the text at the page's text width alone.

#include <QPointF>
#include <QRectF>

class QPainter;
class TRichDocument;
struct TRichPageLayout;

class TRichPagePainter {
public:
    virtual ~TRichPagePainter() = default;
    // Paints the paper, the header and the footer of every page that meets `exposed` (in the
    // editor's content coordinates, pixels at the zoom), the body's text left out: the editor draws
    // it on top, placed at the page's margins.
    virtual void PaintPages(QPainter& painter, const TRichDocument& doc, const QRectF& exposed,
                            double zoom) = 0;
};

// Not owned; null uninstalls. Returns the painter installed before.
TRichPagePainter* SetRichPagePainter(TRichPagePainter* painter);
TRichPagePainter* RichPagePainter();

// Where the pages of the full-page layout sit in the editor's content coordinates: the editor's
// text starts at its document margin, which is the first page's text corner; the paper begins
// above and left of it (the editor scrolls there), with room around and between the pages.
constexpr double kRichEditorMargin = 4; // Qt's document margin
constexpr double kRichPageGap = 16;
QPointF RichPageOrigin(const TRichPageLayout& page, double zoom);
// The paper's right edge and room, as far as the editor must let its text scroll.
double RichPageRight(const TRichPageLayout& page, double zoom);

// Installs the paginator's page painter (once; later calls change nothing).
void InstallRichPagePainter();
