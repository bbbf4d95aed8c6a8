#pragma once
// The hook through which an editor in the full-page layout shows its pages: the paginator's side
// installs a painter; without one the editor shows the text at the page's text width alone.

#include <QRectF>

class QPainter;
class TRichDocument;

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
