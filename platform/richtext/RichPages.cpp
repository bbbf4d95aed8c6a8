/*
 * Lays a rich-text document out on pages of fixed size and draws them, on screen or into a PDF.
 * The paginator works on its own copy of the body without hidden text, lets Qt break it by page
 * height, then adjusts the copy for paragraphs and table rows that should stay whole. Drawing a
 * page shifts this one long layout until the page's slice falls into the text area, and lays
 * header and footer out afresh with their fields filled. For a PDF, JPEGs can be drawn as numbered
 * markers, which are exchanged for the original bytes once the file is written.
 */
#include "RichPages.h"

#include "Cp1250.h"
#include "RichDocument.h"
#include "RichFormat.h"
#include "RichPicture.h"
#include "RichTextGlobals.h"
#include "VXStream.h"
#include "VXString.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using RichFormat::TwipsToPixels;

// A round of KeepBlocks makes at most one change before the text is laid out again, so this also
// bounds the changes; keeps still open after the last round stay as Qt broke them.
constexpr int kMaxKeepRounds = 64;

// Laid out at 96 dpi whatever the screen, so the pages are the same on screen, in print and in PDF.
std::unique_ptr<QPaintDevice> LayoutDevice() {
    // QImage takes whole dots per metre: 3780 x 0.0254 is 96.012 per inch.
    auto image = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    image->setDotsPerMeterX(3780);
    image->setDotsPerMeterY(3780);
    return image;
}

// Mixes the colour with white, channel by channel. Pure red at 25 percent becomes (1, 0.75, 0.75);
// 0 gives white and 100 the colour itself.
QColor Shaded(QColor c, int percent) {
    const double k = std::clamp(percent, 0, 100) / 100.0;
    return QColor::fromRgbF(1 - k * (1 - c.redF()), 1 - k * (1 - c.greenF()), 1 - k * (1 - c.blueF()));
}

// Pages to lay out before anything is drawn need no picture's pixels for that.
std::unique_ptr<QTextDocument> Prepared(const QTextDocument* source, QPaintDevice* device, double width,
                                        double maxHeight, bool layoutFirst = false) {
    std::unique_ptr<QTextDocument> doc = VisibleCopy(source);
    // Has to come before the first layout; the constructor turns decoding on again once the page
    // breaks are settled.
    if (layoutFirst) SetDecodesPicturesForLayout(doc.get(), false);
    // The layout does not own the device, so the device must live as long as the document is laid
    // out or drawn.
    doc->documentLayout()->setPaintDevice(device);
    doc->setUseDesignMetrics(true);
    doc->setDocumentMargin(0);
    doc->setTextWidth(width);
    RestorePictures(doc.get(), QSizeF(width, maxHeight));
    // Shading is the block's own background, which Qt draws.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        if (!f.hasProperty(RichFormat::ShadingColor)) continue;
        QTextBlockFormat bg;
        // A block with a shading colour but no percentage takes the colour in full.
        bg.setBackground(Shaded(
            f.colorProperty(RichFormat::ShadingColor),
            f.hasProperty(RichFormat::ShadingPercent) ? f.intProperty(RichFormat::ShadingPercent) : 100));
        QTextCursor(b).mergeBlockFormat(bg);
    }
    return doc;
}

// The lines of a block as top and bottom in document coordinates.
struct LineSpan {
    // Without valid set, as for a block that has no laid-out lines, top and bottom mean nothing;
    // callers test it first.
    double top = 0, bottom = 0;
    bool valid = false;
};

// The top of the block's layout in the document: blocks in table cells are laid out in their cell.
double LayoutTop(const QTextBlock& b) {
    const QTextLayout* l = b.layout();
    // Lines count from the layout's own origin, not from the top of its rectangle. If the block's
    // rectangle starts at 500 and the layout's at 3, the origin is 497, and a first line at y 3
    // lands on 500 again.
    return b.document()->documentLayout()->blockBoundingRect(b).top() - l->boundingRect().top();
}

LineSpan FirstLine(const QTextBlock& b) {
    const QTextLayout* l = b.layout();
    if (!l || l->lineCount() == 0) return {};
    const QTextLine line = l->lineAt(0);
    const double y = LayoutTop(b) + line.y();
    return {y, y + line.height(), true};
}

LineSpan LastLine(const QTextBlock& b) {
    const QTextLayout* l = b.layout();
    if (!l || l->lineCount() == 0) return {};
    const QTextLine line = l->lineAt(l->lineCount() - 1);
    const double y = LayoutTop(b) + line.y();
    return {y, y + line.height(), true};
}

bool BreaksBefore(const QTextBlock& b) {
    return b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}

void SetBreakBefore(const QTextBlock& b) {
    QTextBlockFormat f;
    // Joined to the policy already there, so that a break asked for after the block survives the
    // merge.
    f.setPageBreakPolicy(b.blockFormat().pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    QTextCursor(b).mergeBlockFormat(f);
}

bool InTable(const QTextBlock& b) {
    return qobject_cast<QTextTable*>(QTextCursor(b).currentFrame()) != nullptr;
}

// The name of a page field, or of a field named by one word that the field-text hook may answer
// (the program's own fields of headers and footers); empty for anything else.
QString FieldNameOf(const QTextCharFormat& f, bool& hookOnly) {
    hookOnly = false;
    const QString page = f.stringProperty(RichFormat::PageField);
    if (!page.isEmpty()) return page;
    // A page field is recognised with or without a hook, an instruction only while a hook is
    // installed. An instruction with a space inside gives an empty name, and its result stays as
    // it stands in the text.
    const QString instruction = f.stringProperty(RichFormat::FieldInstruction).trimmed();
    if (instruction.isEmpty() || instruction.contains(QLatin1Char(' ')) || !WPFieldGetText())
        return QString();
    hookOnly = true;
    return instruction;
}

// Replaces the results of the page fields by their text on this page; a one-word field keeps its
// result unless the hook answers it.
void FillPageFields(QTextDocument* part, int page, int pageCount) {
    for (QTextBlock b = part->begin(); b.isValid(); b = b.next()) {
        // The runs are collected first and replaced afterwards, because editing the block would
        // invalidate the iterator that walks its fragments.
        std::vector<std::pair<int, int>> runs; // position, length of each field's result
        QString name;
        std::vector<QString> names;
        std::vector<bool> hookOnly;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            bool onlyHook = false;
            const QString field = FieldNameOf(f.charFormat(), onlyHook);
            if (field.isEmpty()) {
                name.clear();
                continue;
            }
            // Formatting can split one result into several fragments. Touching ones of the same
            // name are joined, so the text is put in once: fragments at 10 (length 1) and 11
            // (length 2) become the run 10, length 3.
            if (field == name && !runs.empty() && runs.back().first + runs.back().second == f.position()) {
                runs.back().second += f.length();
            } else {
                runs.push_back({f.position(), f.length()});
                names.push_back(field);
                hookOnly.push_back(onlyHook);
            }
            name = field;
        }
        // From the last run to the first: a replacement of another length would shift the
        // positions of the runs behind it.
        for (size_t i = runs.size(); i-- > 0;) {
            QString text;
            if (hookOnly[i]) {
                // Pages count from 0 in the paginator and from 1 in the fields, so page 0 is
                // passed as 1. When the hook returns false, the run is left alone.
                if (!WPFieldGetText()(names[i], page + 1, pageCount, text)) continue;
            } else {
                text = PageFieldText(names[i], page + 1, pageCount);
            }
            QTextCursor c(part);
            c.setPosition(runs[i].first);
            // A cursor reports the format of the character before it, so the field's first
            // character is read from one position further on. At the run's own start the new text
            // would take the look of whatever stands before the field.
            const QTextCharFormat format = [&] {
                QTextCursor at(part);
                at.setPosition(runs[i].first + 1);
                return at.charFormat();
            }();
            c.setPosition(runs[i].first + runs[i].second, QTextCursor::KeepAnchor);
            c.insertText(text, format);
        }
    }
}

} // namespace

// Builds a separate document, so that callers can change formats and delete text without touching
// the source. The default font is copied by hand, since a fragment carries only the formats set in
// the text.
std::unique_ptr<QTextDocument> VisibleCopy(const QTextDocument* doc) {
    std::unique_ptr<QTextDocument> copy = NewRichTextDocument();
    copy->setDefaultFont(doc->defaultFont());
    {
        QTextCursor(copy.get()).insertFragment(QTextDocumentFragment(doc));
        // insertFragment drops the first block's format: take it over.
        QTextCursor first(copy.get());
        first.setBlockFormat(doc->begin().blockFormat());
        first.setBlockCharFormat(doc->begin().charFormat());
    }
    // Switched off before the removals below, which would otherwise be recorded as undo steps.
    copy->setUndoRedoEnabled(false);
    std::vector<std::pair<int, int>> hidden;
    for (QTextBlock b = copy->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().isValid() && RichFormat::IsHidden(it.fragment().charFormat()))
                hidden.push_back({it.fragment().position(), it.fragment().length()});
    // Removed from the end backwards, so the positions collected for earlier fragments stay right.
    for (auto it = hidden.rbegin(); it != hidden.rend(); ++it) {
        QTextCursor c(copy.get());
        c.setPosition(it->first);
        c.setPosition(it->first + it->second, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    RestorePictures(copy.get());
    return copy;
}

// Joins the blocks with CR LF, except that the first block of another cell in the same table row
// follows a tab. A row with "a" and "b" above a row with "c" gives a, tab, b, CR LF, c; a second
// paragraph within a cell still starts a new line.
QString PlainText(const QTextDocument* doc) {
    QString text;
    QTextTable* lastTable = nullptr;
    int lastRow = -1;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QTextCursor at(b);
        QTextTable* table = qobject_cast<QTextTable*>(at.currentFrame());
        QString sep = QStringLiteral("\r\n");
        if (table && table == lastTable) {
            const QTextTableCell cell = table->cellAt(b.position());
            if (cell.row() == lastRow && b.position() == cell.firstPosition()) sep = QStringLiteral("\t");
            lastRow = cell.row();
        } else if (table) {
            lastRow = table->cellAt(b.position()).row();
        }
        // Becomes null outside tables, so the first cell of a table after ordinary text starts on
        // a new line whatever row was seen last.
        lastTable = table;
        if (b != doc->begin()) text += sep;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || RichFormat::IsHidden(f.charFormat())) continue;
            QString part = f.text();
            // Qt stores a line break inside a paragraph as U+2028, and an inline picture as the
            // object replacement character, which has no text to give.
            part.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
            part.remove(QChar::ObjectReplacementCharacter);
            text += part;
        }
    }
    return text;
}

// Draws the borders from the formats' own border properties. The painter must already be moved to
// the document's coordinates, in which clip is given too; blocks whose rectangle misses clip are
// passed over.
void DrawParagraphBorders(QPainter& painter, const QTextDocument* doc, const QRectF& clip) {
    using namespace RichFormat;
    constexpr int kSides = BorderTop | BorderBottom | BorderLeft | BorderRight | BorderBetween;
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    auto sidesOf = [](const QTextBlock& b) {
        const int flags = b.isValid() ? b.blockFormat().intProperty(BorderFlags) : 0;
        // Side bits count only together with BorderHas. An invalid block counts as borderless, so
        // the group tests below can ask for the neighbours of the first and the last block.
        return (flags & BorderHas) ? flags : 0;
    };
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        const int flags = sidesOf(b);
        if (!(flags & kSides)) continue;
        QRectF r = layout->blockBoundingRect(b);
        if (!r.intersects(clip)) continue;
        // The paragraph's margins are taken off, then the spacing is put back around the text:
        // with a left margin of 20 and a spacing of 4 the left line stands 16 in from the block's
        // edge.
        r.adjust(f.leftMargin(), f.topMargin(), -f.rightMargin(), -f.bottomMargin());
        const double gap = TwipsToPixels(f.intProperty(BorderSpacing));
        r.adjust(-gap, -gap, gap, gap);
        const double width =
            (flags & BorderThin) ? 0.5 : std::max(0.5, TwipsToPixels(f.intProperty(BorderWidth)));
        // The first argument is the format property that holds a side's colour, black when unset.
        // The last one points into the box: for a double border the second line runs two widths
        // further in, which leaves a gap one width wide.
        auto line = [&](int colour, QPointF a, QPointF z, QPointF inward) {
            QPen pen(f.hasProperty(colour) ? f.colorProperty(colour) : QColor(Qt::black), width);
            pen.setCapStyle(Qt::FlatCap);
            if (flags & BorderDotted) pen.setStyle(Qt::DotLine);
            painter.setPen(pen);
            painter.drawLine(a, z);
            if (flags & BorderDouble) painter.drawLine(a + inward * (2 * width), z + inward * (2 * width));
        };
        // Paragraphs of one group (same flags, with a line between) share one box.
        const bool groupAbove = (flags & BorderBetween) && sidesOf(b.previous()) == flags;
        // In a group of three, the first paragraph draws the top, the second and third draw the
        // line above themselves as the separator, and the third draws the bottom. Left and right
        // are drawn by each, and together they form the sides of the one box.
        const bool groupBelow = (flags & BorderBetween) && sidesOf(b.next()) == flags;
        painter.save();
        // The lines lie outside the text by the spacing: only the page's own paragraphs get them.
        const double out = gap + 3 * width;
        painter.setClipRect(clip.adjusted(-out, -out, out, out));
        if ((flags & BorderTop) && !groupAbove) line(BorderColorTop, r.topLeft(), r.topRight(), {0, 1});
        // With no inward direction the second line of a double border falls on the first, so the
        // separator looks single.
        if (groupAbove) line(BorderColorTop, r.topLeft(), r.topRight(), {0, 0});
        if ((flags & BorderBottom) && !groupBelow)
            line(BorderColorBottom, r.bottomLeft(), r.bottomRight(), {0, -1});
        if (flags & BorderLeft) line(BorderColorLeft, r.topLeft(), r.bottomLeft(), {1, 0});
        if (flags & BorderRight) line(BorderColorRight, r.topRight(), r.bottomRight(), {-1, 0});
        painter.restore();
    }
}

TRichPaginator::TRichPaginator(const TRichDocument& doc, bool dontBreakTableRows)
    : doc_(doc), device_(LayoutDevice()), dontBreakRows_(dontBreakTableRows) {
    TRichPageLayout page = doc.Page;
    page.Normalize();
    double w = TwipsToPixels(page.PaperWidth), h = TwipsToPixels(page.PaperHeight);
    // The flag decides, not the order in which the sides were stored: 794 x 1123 with Landscape
    // set becomes 1123 x 794.
    if (page.Landscape != (w > h)) std::swap(w, h);
    paper_ = {w, h};
    text_ = QRectF(TwipsToPixels(page.MarginLeft), TwipsToPixels(page.MarginTop),
                   w - TwipsToPixels(page.MarginLeft) - TwipsToPixels(page.MarginRight),
                   h - TwipsToPixels(page.MarginTop) - TwipsToPixels(page.MarginBottom));
    body_ = Prepared(doc.Body(), device_.get(), text_.width(), text_.height(), true);
    // The page is the text area, not the paper, so page n covers the layout from n to n + 1 text
    // heights. The keeps, PageOfBlock and DrawPage all build on this.
    body_->setPageSize(text_.size());
    KeepBlocks();
    // Drawn from here on: a picture is decoded when it is first drawn.
    SetDecodesPicturesForLayout(body_.get(), true);
}

TRichPaginator::~TRichPaginator() = default;

void TRichPaginator::RecodePictures(int jpegQuality) {
    const int quality = std::clamp(jpegQuality, 1, 100);
    QSet<QString> done;
    for (QTextBlock b = body_->begin(); b.isValid(); b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) continue;
            const QString name = f.toImageFormat().name();
            // Pictures that share a name share one resource; recoding it again for a second use
            // would lose quality twice.
            if (done.contains(name)) continue;
            done.insert(name);
            const QUrl url(name);
            const QImage image = body_->resource(QTextDocument::ImageResource, url).value<QImage>();
            // JPEG has no transparency, so pictures with an alpha channel keep their resource, as
            // do those that yield no image.
            if (image.isNull() || image.hasAlphaChannel()) continue;
            QBuffer bytes;
            bytes.open(QIODevice::WriteOnly);
            if (!image.save(&bytes, "JPEG", quality)) continue;
            // Decoded again at once, so what is drawn later shows the chosen quality. The resource
            // keeps its name, and the text needs no change.
            const QImage recoded = QImage::fromData(bytes.data(), "JPEG");
            if (!recoded.isNull()) body_->addResource(QTextDocument::ImageResource, url, QVariant(recoded));
        }
    }
}

namespace {

// A JPEG's frame header: 8-bit samples of one (grey) or three (colour) components, as a PDF's
// DCTDecode filter takes them unchanged. Others (CMYK, 12 bits, damaged) are drawn from pixels.
bool PlainJpeg(const QByteArray& data) {
    const auto* b = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype n = data.size();
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    // Steps from segment to segment after the two opening bytes. A segment is FF, a marker and a
    // big-endian length that counts its own two bytes: one at 2 with length 16 ends at 20, where
    // the next begins.
    for (qsizetype i = 2; i + 4 <= n;) {
        if (b[i] != 0xFF) return false;
        const uchar marker = b[i + 1];
        // FF may be repeated as filling before a marker; one byte is skipped at a time.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        const int length = (b[i + 2] << 8) | b[i + 3];
        if (length < 2) return false;
        // C4, C8 and CC lie among the frame markers but start no frame: they are Huffman tables, a
        // reserved code and arithmetic conditioning.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (i + 10 > n) return false;
            const int precision = b[i + 4], height = (b[i + 5] << 8) | b[i + 6],
                      width = (b[i + 7] << 8) | b[i + 8];
            const int components = b[i + 9];
            return precision == 8 && height > 0 && width > 0 && (components == 1 || components == 3);
        }
        // Scan data or the end of the image came before any frame header, so size and components
        // are unknown.
        if (marker == 0xDA || marker == 0xD9) return false;
        i += 2 + length;
    }
    return false;
}

// The marker drawn for the pass-through JPEG of that number: blocks of 8 x 8 pixels, black for 0
// and white for 1, a fixed word in the first row and the number in the second. Solid blocks on the
// grid of a JPEG's blocks come out of the PDF engine's JPEG as they went in.
constexpr int kMarkerWidth = 256, kMarkerHeight = 16;
// Tells a marker from a real picture of the same size: MarkerNumber accepts an image only when its
// first row reads as this word.
constexpr quint32 kMarkerMagic = 0x5e0b6d82u;

// Bits run from the highest at the left to the lowest at the right, the order in which
// MarkerNumber reads them. Number 5 turns blocks 29 and 31 of the second row white, which are the
// columns 232 to 239 and 248 to 255.
QPixmap MarkerImage(quint32 number) {
    QImage image(kMarkerWidth, kMarkerHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int bit = 0; bit < 64; ++bit) {
        const quint32 word = bit < 32 ? kMarkerMagic : number;
        if (!((word >> (31 - bit % 32)) & 1)) continue;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                image.setPixel((bit % 32) * 8 + x, (bit / 32) * 8 + y, qRgb(255, 255, 255));
    }
    return QPixmap::fromImage(image);
}

} // namespace

// Gives equal pictures of the body one common pixmap and returns the JPEGs in the order of their
// marker numbers. With passJpegs set, the pages show markers in place of those JPEGs from here on,
// so the output has to go through PutJpegsInPlace. Header and footer pictures are not covered, as
// those parts are copied anew at each drawing.
std::vector<QByteArray> TRichPaginator::SharePictures(bool passJpegs) {
    std::vector<QByteArray> jpegs;
    // Pixmaps, since the text's layout draws its pictures as pixmaps: one made from an image
    // resource at every drawing would be embedded at every drawing.
    QHash<QByteArray, QPixmap> images; // by kind and bytes
    QSet<QString> done;
    for (QTextBlock b = body_->begin(); b.isValid(); b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat cf = it.fragment().charFormat();
            if (!cf.isImageFormat()) continue;
            const QTextImageFormat f = cf.toImageFormat();
            if (!f.hasProperty(RichFormat::PictureData) || done.contains(f.name())) continue;
            done.insert(f.name());
            const TRichPicture picture = PictureOf(f);
            // The kind stands before the bytes, so the same data under two kinds gets two images.
            const QByteArray key = QByteArray::number(int(picture.Kind)) + ':' + picture.Data;
            auto found = images.find(key);
            if (found == images.end()) {
                QPixmap image;
                if (passJpegs && picture.Kind == TRichPicture::Jpeg && PlainJpeg(picture.Data)) {
                    // The number is the index that the JPEG takes in the next line, 0 for the
                    // first; the two lines must keep this order.
                    image = MarkerImage(static_cast<quint32>(jpegs.size()));
                    jpegs.push_back(picture.Data);
                } else {
                    image = QPixmap::fromImage(PictureImage(f));
                }
                found = images.insert(key, image);
            }
            // Copies of one pixmap share its cache key, by which the PDF engine embeds it once.
            body_->addResource(QTextDocument::ImageResource, QUrl(f.name()), QVariant(found.value()));
        }
    }
    return jpegs;
}

// Qt breaks pages before a paragraph that asks for it and between lines; keeps are ours: a
// paragraph that breaks where it must not starts the next page (unless it stands at a page's top).
void TRichPaginator::KeepBlocks() {
    const double h = text_.height();
    // Half a pixel of tolerance for rounding in the layout: with a height of 900, a line at 899.7
    // counts as the top of page 1, not as the foot of page 0.
    auto pageOf = [h](double y) { return static_cast<int>(std::floor((y + 0.5) / h)); };
    auto atPageTop = [&](const QTextBlock& b) {
        const LineSpan l = FirstLine(b);
        // Within a pixel of the page's edge is the top. The first block and a block without lines
        // count as well, since a break before them would gain nothing.
        return !l.valid || l.top - pageOf(l.top) * h < 1.0 || !b.previous().isValid();
    };
    for (int round = 0; round < kMaxKeepRounds; ++round) {
        body_->documentLayout()->documentSize(); // lays out
        // A change moves the text below it and makes the measured positions stale, so the round
        // ends there and the next one measures afresh.
        bool changed = false;
        for (QTextBlock b = body_->begin(); b.isValid() && !changed; b = b.next()) {
            if (InTable(b)) continue;
            const QTextBlockFormat f = b.blockFormat();
            const LineSpan first = FirstLine(b), last = LastLine(b);
            if (!first.valid) continue;
            // Only a paragraph that fits a page is moved, since a taller one would split on the
            // next page as well. One that already breaks before is left out, or it would be marked
            // again in every round.
            if (f.boolProperty(RichFormat::KeepTogether) && pageOf(first.top) != pageOf(last.top) &&
                last.bottom - first.top <= h && !atPageTop(b) && !BreaksBefore(b)) {
                SetBreakBefore(b);
                changed = true;
                break;
            }
            const QTextBlock next = b.next();
            // A page break asked for between two paragraphs outranks the wish to keep them
            // together.
            if (!f.boolProperty(RichFormat::KeepWithNext) || !next.isValid() || BreaksBefore(next)) continue;
            const LineSpan nextFirst = FirstLine(next);
            if (!nextFirst.valid || pageOf(nextFirst.top) == pageOf(last.top)) continue;
            // The chain of paragraphs kept with each other moves as one, when it fits a page.
            QTextBlock start = b;
            // Climbs to the first paragraph of the chain. If A is kept with B and B with C, and
            // the page ends between B and C, the break goes before A; a break already set or a
            // table above ends the climb.
            while (start.previous().isValid() && !BreaksBefore(start) && !InTable(start.previous()) &&
                   start.previous().blockFormat().boolProperty(RichFormat::KeepWithNext))
                start = start.previous();
            const LineSpan startLine = FirstLine(start);
            // A chain that starts at a page's top, or whose start and the next paragraph's first
            // line lie more than a page apart, stays split: a break before it would not bring them
            // together.
            if (atPageTop(start) || BreaksBefore(start) || nextFirst.top + 1 - startLine.top > h) continue;
            SetBreakBefore(start);
            changed = true;
        }
        // Rows wait until the paragraphs are settled, because a moved paragraph shifts the tables
        // below it.
        if (!changed) changed = KeepRows();
        if (!changed) return;
    }
}

// A row that must not break and fits a page starts the next page with all its cells.
bool TRichPaginator::KeepRows() {
    const double h = text_.height();
    auto pageOf = [h](double y) { return static_cast<int>(std::floor((y + 0.5) / h)); };
    QTextTable* seen = nullptr;
    for (QTextBlock b = body_->begin(); b.isValid(); b = b.next()) {
        QTextTable* table = QTextCursor(b).currentTable();
        if (!table || table == seen) continue;
        seen = table;
        for (int r = 0; r < table->rows(); ++r) {
            // Starting values that the first measured line replaces. In a row without laid-out
            // lines top stays above bottom, and the test below passes the row over.
            double top = 1e300, bottom = -1e300;
            bool keep = dontBreakRows_, broken = false, moved = false;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // A merged cell is returned for each position it covers; it is taken only at its
                // upper left one, so it does not stretch the rows below its first.
                if (cell.row() != r || cell.column() != c) continue;
                keep = keep || cell.format().boolProperty(RichFormat::RowKeep);
                // RowKeep present but false is the mark set below on a row that was moved. Without
                // this test such a row could be given room again in a later round.
                moved = moved || (cell.format().hasProperty(RichFormat::RowKeep) &&
                                  !cell.format().boolProperty(RichFormat::RowKeep));
                const QTextBlock first = cell.firstCursorPosition().block();
                broken = broken || BreaksBefore(first);
                if (const LineSpan l = FirstLine(first); l.valid) top = std::min(top, l.top);
                if (const LineSpan l = LastLine(cell.lastCursorPosition().block()); l.valid)
                    bottom = std::max(bottom, l.bottom);
            }
            // The bottom is measured one pixel up, so a row that ends exactly at 900 on pages 900
            // high does not count as reaching the next page. A row taller than a page or already
            // at a page's top stays where it is.
            if (!keep || moved || broken || top > bottom || pageOf(top) == pageOf(bottom - 1) ||
                bottom - top > h || top - pageOf(top) * h < 1.0)
                continue;
            // Qt breaks pages inside cells by cell coordinates: the row's cells get room above instead.
            const double room = (pageOf(top) + 1) * h - top + 0.5;
            for (int c = 0; c < table->columns(); ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() != r || cell.column() != c) continue;
                QTextTableCellFormat f = cell.format().toTableCellFormat();
                // The room is added to the padding in force, the cell's own or else the table's,
                // so the text keeps its distance from the cell's edge.
                const double padding = f.hasProperty(QTextFormat::TableCellTopPadding)
                                           ? f.topPadding()
                                           : table->format().cellPadding();
                f.setTopPadding(padding + room);
                f.setProperty(RichFormat::RowKeep, false); // moved once
                cell.setFormat(f);
            }
            // The rows below have moved now, so KeepBlocks must lay out again before it asks for
            // another.
            return true;
        }
    }
    return false;
}

int TRichPaginator::PageCount() const {
    return std::max(1, body_->documentLayout()->pageCount());
}

// Gives the page counted from 0, or -1 when no block has this number. A block without lines is
// placed by the top of its rectangle.
int TRichPaginator::PageOfBlock(int blockNumber) const {
    // The copy has the same paragraphs as the body: hidden text never removes a paragraph mark.
    const QTextBlock b = body_->findBlockByNumber(blockNumber);
    const LineSpan l = FirstLine(b);
    if (!b.isValid()) return -1;
    const double y = l.valid ? l.top : body_->documentLayout()->blockBoundingRect(b).top();
    return static_cast<int>(std::floor((y + 0.5) / text_.height()));
}

void TRichPaginator::DrawPart(QPainter& painter, const QTextDocument* source, int page, bool header) const {
    if (source->isEmpty()) return;
    std::unique_ptr<QTextDocument> part = Prepared(source, device_.get(), text_.width(), text_.height());
    FillPageFields(part.get(), page, PageCount());
    // Measured after the fields are filled, since their text can change the line breaks. A footer
    // grows upwards from its distance to the paper's edge: on paper 1123 high, with a distance of
    // 48 and a height of 30, it starts at 1045.
    const double height = part->documentLayout()->documentSize().height();
    const double y = header ? TwipsToPixels(doc_.Page.HeaderDistance)
                            : paper_.height() - TwipsToPixels(doc_.Page.FooterDistance) - height;
    painter.save();
    painter.translate(text_.left(), y);
    QAbstractTextDocumentLayout::PaintContext context;
    // The palette colours text that has no colour of its own; fixed black keeps a screen theme off
    // the paper.
    context.palette.setColor(QPalette::Text, Qt::black);
    context.clip = QRectF(0, 0, text_.width(), height);
    part->documentLayout()->draw(&painter, context);
    DrawParagraphBorders(painter, part.get(), context.clip);
    painter.restore();
}

void TRichPaginator::DrawPage(QPainter& painter, int page, double zoom, QPointF offset, bool body) const {
    painter.save();
    painter.translate(offset);
    // A 96 dpi pixel in the device's own pixels.
    const double dpi = painter.device() ? painter.device()->logicalDpiX() : 96;
    // Pages are measured at 96 dpi, so a PDF writer at 1200 dpi gets a scale of 12.5 at zoom 1.
    const double scale = zoom * (dpi > 0 ? dpi / 96.0 : 1.0);
    painter.scale(scale, scale);
    painter.fillRect(QRectF(QPointF(), paper_), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);

    if (body) {
        painter.save();
        const double h = text_.height();
        // Shifts the layout up by whole pages: for page 2 and a height of 900, the slice from 1800
        // to 2700 comes to lie in the text area.
        painter.translate(text_.left(), text_.top() - page * h);
        const QRectF clip(0, page * h, text_.width(), h);
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, Qt::black);
        // Lines that touch the page's edges belong to the pages around it: never drawn here, not even
        // clipped away, as PDF readers would still find their text.
        context.clip = clip.adjusted(0, 0.5, 0, -0.5);
        body_->documentLayout()->draw(&painter, context);
        // Borders may reach outside the text area; DrawParagraphBorders sets a wider clip of its
        // own for each paragraph.
        painter.setClipping(false);
        DrawParagraphBorders(painter, body_.get(), clip);
        painter.restore();
    }

    DrawPart(painter, doc_.HeaderFooter(doc_.PartOfPage(page, true)), page, true);
    DrawPart(painter, doc_.HeaderFooter(doc_.PartOfPage(page, false)), page, false);
    painter.restore();
}

namespace {

QString XmlEscaped(const QString& text) {
    return text.toHtmlEscaped();
}

// The XMP packet: title, the author as dc:creator and the producing program.
QByteArray XmpMetadata(const TRichPdfSettings& settings) {
    const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");
    QString xmp = QStringLiteral("<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                                 "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                                 "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                                 "<rdf:Description rdf:about=\"\" xmlns:dc=\"%1\" "
                                 "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n")
                      .arg(dc);
    // Each piece is filled on its own, so a "%1" typed into the title cannot catch the text of a
    // later field.
    xmp +=
        QStringLiteral("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n")
            .arg(XmlEscaped(settings.Title));
    xmp += QStringLiteral("<dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n")
               .arg(XmlEscaped(settings.Author));
    xmp += QStringLiteral("<xmp:CreatorTool>%1</xmp:CreatorTool>\n").arg(XmlEscaped(settings.Creator));
    xmp += QStringLiteral("</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>");
    return xmp.toUtf8();
}

// The JPEG's pixel size and components from its frame header (checked by PlainJpeg).
void JpegFrame(const QByteArray& data, int& width, int& height, int& components) {
    const auto* b = reinterpret_cast<const uchar*>(data.constData());
    // Takes the same steps as PlainJpeg but leaves out its tests, so the data must have passed
    // there. If no frame is found, the caller's values stay as they were.
    for (qsizetype i = 2; i + 10 <= data.size();) {
        const uchar marker = b[i + 1];
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            height = (b[i + 5] << 8) | b[i + 6];
            width = (b[i + 7] << 8) | b[i + 8];
            components = b[i + 9];
            return;
        }
        i += 2 + ((b[i + 2] << 8) | b[i + 3]);
    }
}

// The number of the marker image that an image object of the PDF holds, or -1.
qint64 MarkerNumber(const QByteArray& object) {
    // Matches the exact spelling of the entries in the PDF, with the marker's size written out in
    // figures: a change to kMarkerWidth or kMarkerHeight has to be repeated here.
    static const QByteArray head = QByteArrayLiteral("/Subtype /Image\n/Width 256\n/Height 16\n");
    const qsizetype at = object.indexOf(head);
    // The entries have to stand near the object's start, so the same words deep inside a stream
    // are not taken for an image's dictionary.
    if (at < 0 || at > 64) return -1;
    const qsizetype start = object.indexOf(">>\nstream\n", at);
    // Searched from the end, because the picture's data may contain these bytes by chance.
    const qsizetype end = object.lastIndexOf("\nendstream");
    if (start < 0 || end < start) return -1;
    const QByteArray dict = object.mid(at, start - at);
    const QByteArray data = object.mid(start + 10, end - start - 10);
    QImage image;
    if (dict.contains("/DCTDecode")) {
        image = QImage::fromData(data, "JPEG");
    } else if (dict.contains("/FlateDecode") && dict.contains("/DeviceRGB")) {
        // qUncompress expects the unpacked size as four big-endian bytes before the zlib data,
        // which a PDF stream does not have. For 256 x 16 x 3 = 12288 these are 0, 0, 0x30, 0.
        const quint32 size = kMarkerWidth * kMarkerHeight * 3;
        QByteArray sized(4, '\0');
        for (int i = 0; i < 4; ++i)
            sized[i] = static_cast<char>((size >> (8 * (3 - i))) & 0xFF);
        const QByteArray rgb = qUncompress(sized + data);
        // The QImage only refers to the memory of rgb, which ends with this block, hence the deep
        // copy.
        if (rgb.size() == qsizetype(size))
            image = QImage(reinterpret_cast<const uchar*>(rgb.constData()), kMarkerWidth, kMarkerHeight,
                           kMarkerWidth * 3, QImage::Format_RGB888)
                        .copy();
    }
    if (image.width() != kMarkerWidth || image.height() != kMarkerHeight) return -1;
    quint32 words[2] = {0, 0};
    for (int bit = 0; bit < 64; ++bit) {
        // Reads the middle of each block and splits at mid grey, so slight changes from JPEG
        // coding do not flip a bit.
        const bool white = qGray(image.pixel((bit % 32) * 8 + 4, (bit / 32) * 8 + 4)) > 128;
        words[bit / 32] = words[bit / 32] << 1 | (white ? 1u : 0u);
    }
    return words[0] == kMarkerMagic ? qint64(words[1]) : -1;
}

// The PDF with every marker image replaced by the JPEG of its number, its bytes as they are; the
// cross-reference table written anew for the moved objects. A PDF of another shape stays as it is.
QByteArray PutJpegsInPlace(const QByteArray& pdf, const std::vector<QByteArray>& jpegs) {
    if (jpegs.empty()) return pdf;
    const qsizetype startxref = pdf.lastIndexOf("startxref\n");
    if (startxref < 0) return pdf;
    bool ok = false;
    const qsizetype xref = pdf.mid(startxref + 10, 20).split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || xref <= 0 || xref >= startxref || !pdf.mid(xref).startsWith("xref\n0 ")) return pdf;
    const qsizetype countEnd = pdf.indexOf('\n', xref + 5);
    const int count = pdf.mid(xref + 7, countEnd - xref - 7).trimmed().toInt(&ok);
    // A table entry takes 20 bytes, so a count of 12 needs 240 bytes between the count's line and
    // startxref.
    if (!ok || count <= 1 || countEnd + 1 + qsizetype(count) * 20 > startxref) return pdf;
    // Objects by their place in the file; object 0 is the free list's head.
    std::vector<std::pair<qsizetype, int>> places;
    for (int i = 1; i < count; ++i) {
        const QByteArray entry = pdf.mid(countEnd + 1 + qsizetype(i) * 20, 20);
        // Ten digits of offset, a space, five digits of generation and a space put the type at
        // index 17. A free entry other than the head's gives the PDF back unchanged.
        if (entry.size() != 20 || entry[17] != 'n') return pdf;
        const qsizetype at = entry.left(10).toLongLong(&ok);
        if (!ok || at <= 0 || at >= xref) return pdf;
        places.emplace_back(at, i);
    }
    // The table runs by object number, but an object's end is known only from the next one in the
    // file, or from the table for the last.
    std::sort(places.begin(), places.end());
    QByteArray out = pdf.left(places.front().first);
    std::vector<qsizetype> offsets(count, 0);
    for (size_t k = 0; k < places.size(); ++k) {
        const qsizetype begin = places[k].first;
        const qsizetype end = k + 1 < places.size() ? places[k + 1].first : xref;
        QByteArray object = pdf.mid(begin, end - begin);
        const qint64 number = MarkerNumber(object);
        // Taken before the object is appended, so it is the object's start in the new file,
        // including all shifts by replacements before it.
        offsets[places[k].second] = out.size();
        if (number >= 0 && number < qint64(jpegs.size())) {
            const QByteArray& jpeg = jpegs[size_t(number)];
            int width = 0, height = 0, components = 0;
            JpegFrame(jpeg, width, height, components);
            // The object keeps its number, so the pages' references still hold. A PDF draws an
            // image into a unit square that the page scales, so the new pixel size does not change
            // the picture's place or extent.
            object = QByteArray::number(places[k].second) +
                     " 0 obj\n<<\n/Type /XObject\n/Subtype /Image\n/Width " + QByteArray::number(width) +
                     "\n/Height " + QByteArray::number(height) + "\n/BitsPerComponent 8\n/ColorSpace " +
                     (components == 1 ? "/DeviceGray" : "/DeviceRGB") + "\n/Length " +
                     QByteArray::number(jpeg.size()) + "\n/Filter /DCTDecode\n>>\nstream\n" + jpeg +
                     "\nendstream\nendobj\n";
        }
        out += object;
    }
    const qsizetype newXref = out.size();
    out += "xref\n0 " + QByteArray::number(count) + "\n0000000000 65535 f \n";
    for (int i = 1; i < count; ++i)
        out += QByteArray::number(offsets[i]).rightJustified(10, '0') + " 00000 n \n";
    // The trailer as written, with the table's new place.
    out += pdf.mid(countEnd + 1 + qsizetype(count) * 20, startxref - (countEnd + 1 + qsizetype(count) * 20));
    out += "startxref\n" + QByteArray::number(newXref) + "\n%%EOF\n";
    return out;
}

} // namespace

// Pictures are prepared before the first page is drawn, since the writer embeds what the resources
// hold at that moment. The PDF is collected in memory, as exchanging the markers needs the
// complete file, and reaches the path in one step at the end.
void WriteRichPdf(const TRichDocument& doc, const QString& path, const TRichPdfSettings& settings) {
    TRichPaginator pages(doc);
    // Pictures recoded to a quality are drawn from their pixels; otherwise a JPEG keeps its bytes.
    std::vector<QByteArray> jpegs;
    if (settings.JpegQuality > 0)
        pages.RecodePictures(settings.JpegQuality);
    else
        jpegs = pages.SharePictures(true);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(settings.Resolution);
        writer.setTitle(settings.Title);
        writer.setCreator(settings.Creator);
        if (!settings.Author.isEmpty()) writer.setDocumentXmpMetadata(XmpMetadata(settings));
        const QSizeF paper = pages.PageSize();
        const bool landscape = paper.width() > paper.height();
        // The page layout takes the size upright and turns it by the orientation, so landscape
        // paper is transposed first; otherwise it would be turned twice.
        const QSizeF portrait = landscape ? paper.transposed() : paper;
        // Paper sizes in points; a listed size keeps its name in the PDF.
        const QPageSize size(QPageSize(QSizeF(portrait.width() * 0.75, portrait.height() * 0.75),
                                       QPageSize::Point, QString(), QPageSize::FuzzyMatch));
        writer.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        for (int i = 0; i < pages.PageCount(); ++i) {
            // The writer begins with a page open, so a new one is asked for only from the second
            // page on.
            if (i) writer.newPage();
            pages.DrawPage(painter, i, 1.0);
        }
        // Ending the painter completes the PDF; before that the buffer lacks the cross-reference
        // table that PutJpegsInPlace reads.
        painter.end();
    }
    const QByteArray bytes = PutJpegsInPlace(buffer.data(), jpegs);
    SaveBytesReplacing(Utf8ToVX(path.toStdString().c_str()), bytes.constData(),
                       static_cast<size_t>(bytes.size()));
}
