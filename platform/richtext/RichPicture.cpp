/*
 * Turns stored picture bytes into image formats and drawable images, and back again.
 * PictureFromFile and PictureFromData make a TRichPicture from outside bytes; PictureFormat packs
 * it into the properties of a QTextImageFormat, and PictureOf unpacks it, so the picture travels
 * with the text and not with the document's resources. Documents that decode pictures when drawn
 * get no resource here; for others the image is decoded at once and stored under the format's
 * name, which is why RestorePictures has to run after text was copied into such a document.
 */
#include "RichPicture.h"

#include "RichDocument.h"
#include "RichFormat.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace {

using namespace RichFormat;

// Reads four bytes with the lowest first: 28 00 00 00 (hex) gives 40. The caller must make sure
// that at + 3 lies within the data.
uint32_t U32(const QByteArray& d, int at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(d[at + i]);
    return v;
}

// A device-independent bitmap is a BMP file without its file header.
QImage DecodeDib(const QByteArray& dib) {
    // The 40 bytes also cover the fixed reads below, the last of which takes bytes 32 to 35.
    if (dib.size() < 40) return {};
    const uint32_t header = U32(dib, 0);
    if (header < 12 || header > static_cast<uint32_t>(dib.size())) return {};
    uint32_t palette = 0;
    if (header >= 40) {
        const int bits = static_cast<unsigned char>(dib[14]) | (static_cast<unsigned char>(dib[15]) << 8);
        const uint32_t used = U32(dib, 32);
        // A colour count of 0 means the full palette of the bit depth: 8 bits give 256 entries of
        // 4 bytes, 1024 in all, while 24 bits give none.
        palette = used ? std::min<uint32_t>(used, 256) : (bits <= 8 ? (1u << bits) : 0);
        palette *= 4;
        // With a 40-byte header the three masks of 4 bytes follow it and push the pixels back;
        // longer headers hold the masks themselves.
        if (U32(dib, 16) == 3 && header == 40) palette += 12; // colour masks
    }
    // Where the pixels start in the finished file: 14 + 40 + 1024 = 1078 for a plain 8-bit bitmap,
    // 54 for a 24-bit one.
    const uint32_t offset = 14 + header + palette;
    const uint32_t size = 14 + static_cast<uint32_t>(dib.size());
    QByteArray file("BM", 2);
    for (uint32_t v : {size, 0u, offset})
        for (int i = 0; i < 4; ++i)
            file.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    file += dib;
    return QImage::fromData(file, "BMP");
}

// Gives a null image for kinds without a decoder here as well as for damaged data; PictureImage
// and AddResource put a frame in its place.
QImage Decode(const TRichPicture& p) {
    switch (p.Kind) {
    case TRichPicture::Png:
        return QImage::fromData(p.Data, "PNG");
    case TRichPicture::Jpeg:
        return QImage::fromData(p.Data, "JPEG");
    case TRichPicture::Dib:
        return DecodeDib(p.Data);
    default:
        return {};
    }
}

// The pixel size that a PNG or JPEG states in its header, without decoding it; invalid for others.
QSize HeaderSize(const TRichPicture& p) {
    if (p.Kind != TRichPicture::Png && p.Kind != TRichPicture::Jpeg) return {};
    QBuffer buffer;
    buffer.setData(p.Data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, p.Kind == TRichPicture::Png ? "PNG" : "JPEG");
    return reader.size();
}

// The size to show in pixels of 96 dpi.
QSizeF ShownSize(const TRichPicture& p, const QSize& image) {
    // The goal size wins over the image's own pixels, and these win over the stated width and
    // height; with none of them the picture is 96 pixels square. The scale applies to whichever
    // was chosen: 1440 twips are 96 pixels, and at 50 percent 48.
    double w = 0, h = 0;
    if (p.GoalWidth > 0 && p.GoalHeight > 0) {
        w = TwipsToPixels(p.GoalWidth);
        h = TwipsToPixels(p.GoalHeight);
    } else if (!image.isEmpty()) {
        w = image.width();
        h = image.height();
    } else if (p.Width > 0 && p.Height > 0) {
        const bool metafile = p.Kind == TRichPicture::Wmf || p.Kind == TRichPicture::Emf;
        // Metafile sizes are in 0.01 mm, 2540 to the inch, so a width of 5080 becomes 192 pixels.
        w = metafile ? p.Width * 96.0 / 2540 : p.Width;
        h = metafile ? p.Height * 96.0 / 2540 : p.Height;
    } else {
        w = h = 96;
    }
    // At least one pixel each way, so a scale of 0 or a tiny goal still leaves a picture with an
    // area.
    return {std::max(1.0, w * p.ScaleX / 100.0), std::max(1.0, h * p.ScaleY / 100.0)};
}

// The clamp keeps a huge stated size from allocating a huge image; the frame is then smaller than
// the size shown.
QImage Frame(const QSizeF& size) {
    QImage frame(std::clamp(qRound(size.width()), 1, kMaxPictureFrame),
                 std::clamp(qRound(size.height()), 1, kMaxPictureFrame), QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    QPainter p(&frame);
    p.setPen(QColor(160, 160, 160));
    // A one-pixel outline reaches one pixel beyond the given width and height, hence the - 1 to
    // keep the right and bottom edges inside.
    p.drawRect(0, 0, frame.width() - 1, frame.height() - 1);
    return frame;
}

void AddResource(QTextDocument* doc, QImage image, const QString& name, const QSizeF& shown) {
    if (image.isNull()) image = Frame(shown);
    doc->addResource(QTextDocument::ImageResource, QUrl(name), QVariant(image));
}

} // namespace

QTextImageFormat PictureFormat(QTextDocument* doc, const TRichPicture& p, const QString& name) {
    // A document of ours decodes the picture when it is drawn; the size needs the picture only
    // where the text gives none, and then only the header of a PNG or JPEG.
    const bool later = DecodesPicturesWhenDrawn(doc);
    QImage image;
    QSizeF shown;
    if (later && p.GoalWidth > 0 && p.GoalHeight > 0) {
        shown = ShownSize(p, {});
    } else if (const QSize size = later ? HeaderSize(p) : QSize(); size.isValid()) {
        // An invalid size, which the other kinds and unreadable headers give, leads to the full
        // decoding below.
        shown = ShownSize(p, size);
    } else {
        image = Decode(p);
        shown = ShownSize(p, image.size());
    }
    // The size must be known by now, because an image that could not be decoded gets a frame of
    // that size.
    if (!later) AddResource(doc, std::move(image), name, shown);
    QTextImageFormat f;
    f.setName(name);
    f.setWidth(shown.width());
    f.setHeight(shown.height());
    f.setProperty(PictureData, p.Data);
    f.setProperty(PictureKind, static_cast<int>(p.Kind));
    // Only values that differ from the defaults are stored from here on; PictureOf must fill in
    // the same defaults, -1 for the parameter, 0 for sizes and 100 for scales.
    if (p.KindParam >= 0) f.setProperty(PictureKindParam, p.KindParam);
    if (p.Width) f.setProperty(PictureWidth, p.Width);
    if (p.Height) f.setProperty(PictureHeight, p.Height);
    if (p.GoalWidth) f.setProperty(PictureGoalWidth, p.GoalWidth);
    if (p.GoalHeight) f.setProperty(PictureGoalHeight, p.GoalHeight);
    if (p.ScaleX != 100) f.setProperty(PictureScaleX, p.ScaleX);
    if (p.ScaleY != 100) f.setProperty(PictureScaleY, p.ScaleY);
    return f;
}

QImage PictureImage(const QTextImageFormat& f) {
    QImage image = Decode(PictureOf(f));
    return image.isNull() ? Frame({f.width(), f.height()}) : image;
}

TRichPicture PictureOf(const QTextFormat& f) {
    TRichPicture p;
    p.Data = f.property(PictureData).toByteArray();
    p.Kind = static_cast<TRichPicture::TKind>(
        std::clamp(f.intProperty(PictureKind), 0, int(TRichPicture::KindCount) - 1));
    p.KindParam = f.hasProperty(PictureKindParam) ? f.intProperty(PictureKindParam) : -1;
    p.Width = f.intProperty(PictureWidth);
    p.Height = f.intProperty(PictureHeight);
    p.GoalWidth = f.intProperty(PictureGoalWidth);
    p.GoalHeight = f.intProperty(PictureGoalHeight);
    p.ScaleX = f.hasProperty(PictureScaleX) ? f.intProperty(PictureScaleX) : 100;
    p.ScaleY = f.hasProperty(PictureScaleY) ? f.intProperty(PictureScaleY) : 100;
    return p;
}

// Shrinks only the shown size in the character format; the picture's bytes and its goal size stay,
// so PictureOf still returns the original measures.
void RestorePictures(QTextDocument* doc, const QSizeF& maxSize) {
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat f = fragment.charFormat().toImageFormat();
            if (!f.isValid() || !f.hasProperty(PictureData)) continue;
            // A document of ours decodes the picture when it is drawn (a PDF may never decode it).
            if (!DecodesPicturesWhenDrawn(doc))
                AddResource(doc, Decode(PictureOf(f)), f.name(), {f.width(), f.height()});
            // A default QSizeF is invalid and means no limit; the resource has been added by then.
            if (!maxSize.isValid()) continue;
            // The smaller ratio decides, and 1.0 prevents enlarging: 800 x 600 in 400 x 400 gives
            // 0.5 and so 400 x 300.
            const double k = std::min({1.0, maxSize.width() / std::max(1.0, f.width()),
                                       maxSize.height() / std::max(1.0, f.height())});
            if (k >= 1.0) continue;
            f.setWidth(f.width() * k);
            f.setHeight(f.height() * k);
            QTextCursor c(doc);
            c.setPosition(fragment.position());
            c.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(f);
        }
    }
}

std::optional<TRichPicture> PictureFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return PictureFromData(file.readAll(), QFileInfo(path).suffix());
}

// Decoding the whole image here proves that the bytes are readable before the picture is accepted,
// and gives its pixel size.
std::optional<TRichPicture> PictureFromData(const QByteArray& data, const QString& extension) {
    static const char* const kExtensions[] = {"BMP", "GIF", "JPG", "JPEG", "PNG", "PPM", "ICO"};
    const QString ext = extension.toUpper();
    if (std::none_of(std::begin(kExtensions), std::end(kExtensions), [&](const char* e) { return ext == e; }))
        return std::nullopt;
    TRichPicture p;
    p.Data = data;
    const QImage image = QImage::fromData(p.Data);
    if (image.isNull()) return std::nullopt;
    if (ext == "PNG" || ext == "JPG" || ext == "JPEG") {
        p.Kind = ext == "PNG" ? TRichPicture::Png : TRichPicture::Jpeg;
    } else {
        p.Kind = TRichPicture::Png;
        // The image was decoded before this, so the source bytes can make way for the PNG written
        // into the same array.
        p.Data.clear();
        QBuffer buffer(&p.Data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    p.Width = image.width();
    p.Height = image.height();
    p.GoalWidth = RichFormat::PixelsToTwips(image.width());
    p.GoalHeight = RichFormat::PixelsToTwips(image.height());
    return p;
}
