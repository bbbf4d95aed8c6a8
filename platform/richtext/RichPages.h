#pragma once
// A rich text laid out on the pages of its page layout: margins, first-page and other headers and
// footers with their page fields, keeps, paragraph borders. The paginator works on a copy without
// hidden text, so the text being edited never changes; it needs a QGuiApplication, no widgets.

#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;
class QTextDocument;
class TRichDocument;

class TRichPaginator {
public:
    // dontBreakTableRows: no table row breaks over pages (else only rows marked to keep).
    explicit TRichPaginator(const TRichDocument& doc, bool dontBreakTableRows = false);
    ~TRichPaginator();
    TRichPaginator(const TRichPaginator&) = delete;
    TRichPaginator& operator=(const TRichPaginator&) = delete;

    int PageCount() const;
    // The paper as laid out (orientation applied) and the text area on it, in pixels of 96 dpi.
    QSizeF PageSize() const { return paper_; }
    QRectF TextRect() const { return text_; }
    // The page (from 0) on which a block of the document's body starts; -1 for a block left out.
    int PageOfBlock(int blockNumber) const;
    // Draws page (from 0) with the paper white: one layout pixel becomes zoom device pixels of a
    // 96 dpi device, and the page's top left corner lands on offset (device pixels). Without the
    // body only the paper, the header and the footer are drawn (an editor draws the body itself).
    void DrawPage(QPainter& painter, int page, double zoom, QPointF offset = {}, bool body = true) const;
    // The body's pictures encoded as JPEG of that quality (1..100) and decoded again, as a PDF
    // of that quality shows them; pictures with transparency stay as they are.
    void RecodePictures(int jpegQuality);
    // Every picture of the body drawn from one image per distinct picture, so that a PDF holds it
    // once. A JPEG that needs no change is drawn as a marker image whose number the PDF writer finds
    // again, to put the JPEG's own bytes in its place: its bytes by number.
    std::vector<QByteArray> SharePictures(bool passJpegs);
    // The laid-out copy of the body, for tests and previews.
    const QTextDocument* Layout() const { return body_.get(); }

private:
    void KeepBlocks();
    bool KeepRows();
    void DrawPart(QPainter& painter, const QTextDocument* part, int page, bool header) const;

    const TRichDocument& doc_;
    std::unique_ptr<QPaintDevice> device_;
    std::unique_ptr<QTextDocument> body_;
    QSizeF paper_;
    QRectF text_;
    bool dontBreakRows_ = false;
};

// A copy of a text without its hidden characters (tables, images and formats kept).
std::unique_ptr<QTextDocument> VisibleCopy(const QTextDocument* doc);
// The visible text of a whole document: table cells separated by tabs, paragraphs by CR LF.
QString PlainText(const QTextDocument* doc);
// Draws the borders of the paragraphs of a laid-out text that lie in clip (Qt draws none).
void DrawParagraphBorders(QPainter& painter, const QTextDocument* doc, const QRectF& clip);

struct TRichPdfSettings {
    QString Title = QStringLiteral("Posudek");
    // The document's author (dc:creator of its XMP metadata, as the PDF's own fields have none
    // but the producing program); empty: none.
    QString Author;
    QString Creator = QStringLiteral("Created by Tamvaronix");
    int JpegQuality = 0; // 1..100; 0: pictures as they are
    int Resolution = 600;
};

// Writes the pages as PDF beside path and renames the file over it, so a failed export never
// leaves half a PDF over a good one; raises EVXException when the file cannot be written.
void WriteRichPdf(const TRichDocument& doc, const QString& path, const TRichPdfSettings& settings = {});
