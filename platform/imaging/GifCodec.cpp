// GIF through giflib, record by record, so that each frame's size is checked before its lines are
// taken. The first frame is the picture.

#include "Codecs.h"

#include <cstring>
#include <vector>

#include <gif_lib.h>

namespace imaging::detail {
namespace {

// Read cursor over the caller's bytes, which it does not own. DecodeGif keeps it on its stack and
// giflib reaches it through UserData, so it must outlive the GIF handle.
struct Input {
    const unsigned char* data;
    size_t size;
    size_t pos;
};

// Hands giflib the next bytes and moves the cursor. Near the end it returns fewer than asked, and
// 0 once nothing is left, which giflib takes as a read failure.
extern "C" int GifRead(GifFileType* gif, GifByteType* buf, int count) {
    auto* in = static_cast<Input*>(gif->UserData);
    if (count <= 0 || in->pos >= in->size) return 0;
    const size_t n = std::min(static_cast<size_t>(count), in->size - in->pos);
    std::memcpy(buf, in->data + in->pos, n);
    in->pos += n;
    return static_cast<int>(n);
}

// Appends to the vector passed to EGifOpen. Returning the full count tells giflib that the write
// succeeded.
extern "C" int GifWrite(GifFileType* gif, const GifByteType* buf, int count) {
    auto* out = static_cast<std::vector<char>*>(gif->UserData);
    out->insert(out->end(), reinterpret_cast<const char*>(buf), reinterpret_cast<const char*>(buf) + count);
    return count;
}

// GifErrorString gives null for a code it does not know; the empty text then makes DamagedText
// leave out the brackets.
QString GifErrorText(int code) {
    const char* text = GifErrorString(code);
    return QString::fromLatin1(text ? text : "");
}

} // namespace

bool DecodeGif(const QByteArray& bytes, Picture& out, QString& error) {
    Input in{reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<size_t>(bytes.size()), 0};
    int code = 0;
    GifFileType* gif = DGifOpen(&in, GifRead, &code);
    if (!gif) {
        error = DamagedText("GIF", GifErrorText(code));
        return false;
    }
    // The text argument is built before the body runs, so callers can still read gif->Error; after
    // DGifCloseFile the handle is gone.
    auto fail = [&](const QString& text) {
        DGifCloseFile(gif, &code);
        error = text;
        return false;
    };
    // The screen size is checked first, because the canvas below is allocated from it.
    if (!SizeAllowed(gif->SWidth, gif->SHeight))
        return fail(gif->SWidth > 0 ? TooLargeText() : DamagedText("GIF"));
    int transparent = -1;
    GifRecordType record;
    do {
        if (DGifGetRecordType(gif, &record) == GIF_ERROR)
            return fail(DamagedText("GIF", GifErrorText(gif->Error)));
        if (record == EXTENSION_RECORD_TYPE) {
            int extCode = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &extCode, &ext) == GIF_ERROR)
                return fail(DamagedText("GIF", GifErrorText(gif->Error)));
            // In a graphics control block ext[0] is the length, bit 0 of ext[1] says that a
            // transparent colour is set, and ext[4] is its index. The block comes before the image
            // it applies to, so the index is known when the pixels are drawn.
            if (extCode == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4 && (ext[1] & 1)) transparent = ext[4];
            // An extension may have further data blocks. All must be read until ext is null, or
            // the next record type would be taken from the middle of the data.
            while (ext) {
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR)
                    return fail(DamagedText("GIF", GifErrorText(gif->Error)));
            }
        } else if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR) return fail(DamagedText("GIF", GifErrorText(gif->Error)));
            const GifImageDesc& d = gif->Image;
            // The frame has its own size, independent of the screen. It is checked before the line
            // buffer is sized by its width.
            if (!SizeAllowed(d.Width, d.Height)) return fail(TooLargeText());
            // A frame's own colour table takes precedence over the shared one; with neither, the
            // indexes have no colours.
            const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
            if (!map) return fail(DamagedText("GIF"));
            // The picture has the size of the screen, not of the frame. Parts that the frame does
            // not cover keep the fill: clear if a transparent index is set, white otherwise.
            QImage pixels(gif->SWidth, gif->SHeight, QImage::Format_ARGB32);
            if (pixels.isNull()) return fail(TooLargeText());
            pixels.fill(transparent >= 0 ? qRgba(0, 0, 0, 0) : qRgb(255, 255, 255));
            std::vector<GifPixelType> line(static_cast<size_t>(d.Width));
            // Interlaced frames hold their rows in four passes.
            static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
            // With 10 interlaced rows the passes deliver rows 0 and 8, then 4, then 2 and 6, then
            // 1, 3, 5, 7 and 9. A plain frame takes one pass with step 1.
            const int passes = d.Interlace ? 4 : 1;
            for (int pass = 0; pass < passes; ++pass) {
                for (int row = d.Interlace ? kStart[pass] : 0; row < d.Height;
                     row += d.Interlace ? kStep[pass] : 1) {
                    if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR)
                        return fail(DamagedText("GIF", GifErrorText(gif->Error)));
                    // The line is already decoded at this point even if it falls outside the
                    // canvas, because the compressed data can only be read in order.
                    const int y = d.Top + row;
                    if (y < 0 || y >= pixels.height()) continue;
                    auto* dst = reinterpret_cast<QRgb*>(pixels.scanLine(y));
                    for (int col = 0; col < d.Width; ++col) {
                        const int x = d.Left + col;
                        const int index = line[static_cast<size_t>(col)];
                        // Pixels off the canvas, transparent ones and indexes beyond the colour
                        // table leave the background as it is.
                        if (x < 0 || x >= pixels.width() || index == transparent || index >= map->ColorCount)
                            continue;
                        const GifColorType& c = map->Colors[index];
                        dst[x] = qRgb(c.Red, c.Green, c.Blue);
                    }
                }
            }
            // The map and the image description belong to the handle and are not used after this;
            // pixels has its own memory.
            DGifCloseFile(gif, &code);
            out.image = transparent >= 0 ? pixels : pixels.convertToFormat(QImage::Format_RGB32);
            out.format = Format::Gif;
            out.dpiX = out.dpiY = 0;
            return true;
        }
    } while (record != TERMINATE_RECORD_TYPE);
    // The end mark came before any image, so there is nothing to show.
    return fail(DamagedText("GIF"));
}

bool EncodeGif(const QImage& image, QByteArray& out, QString& error) {
    if (image.isNull()) {
        error = QStringLiteral("Prázdný obrázek nelze uložit.");
        return false;
    }
    const QImage indexed =
        image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    // The table has a full 256 entries because GifMakeMapObject accepts only powers of two.
    // Entries beyond the image's own table stay black.
    std::vector<GifColorType> colors(256);
    int transparent = -1;
    const QList<QRgb> table = indexed.colorTable();
    for (qsizetype i = 0; i < table.size() && i < 256; ++i) {
        colors[static_cast<size_t>(i)] = {static_cast<GifByteType>(qRed(table[i])),
                                          static_cast<GifByteType>(qGreen(table[i])),
                                          static_cast<GifByteType>(qBlue(table[i]))};
        // GIF has one transparent index and no partial alpha, so the first entry with alpha under
        // 128 is taken: 127 counts as transparent, 128 as opaque.
        if (transparent < 0 && qAlpha(table[i]) < 128) transparent = static_cast<int>(i);
    }
    std::vector<char> bytes;
    int code = 0;
    GifFileType* gif = EGifOpen(&bytes, GifWrite, &code);
    if (!gif) {
        error = QStringLiteral("Obrázek GIF nelze zapsat: ") + GifErrorText(code);
        return false;
    }
    ColorMapObject* map = GifMakeMapObject(256, colors.data());
    // From here ok carries the outcome, and a failed step skips the later writes but still reaches
    // the cleanup below. The order is that of the file: screen, control block, image description,
    // lines.
    bool ok = map && EGifPutScreenDesc(gif, indexed.width(), indexed.height(), 8, 0, map) != GIF_ERROR;
    if (ok && transparent >= 0) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.TransparentColor = transparent;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) != GIF_ERROR;
    }
    // No local colour table is given, so the frame uses the one written with the screen.
    ok = ok && EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < indexed.height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType*>(indexed.constScanLine(y)), indexed.width()) !=
             GIF_ERROR;
    // Read before closing, since EGifCloseFile frees the handle.
    const int failure = gif->Error;
    // Closing also writes the end mark through GifWrite, so bytes is complete only after this call
    // and a failure here spoils the file.
    if (EGifCloseFile(gif, &code) == GIF_ERROR) ok = false;
    // EGifPutScreenDesc keeps its own copy of the map, so this one remains ours to free.
    GifFreeMapObject(map);
    if (!ok) {
        error = QStringLiteral("Obrázek GIF nelze zapsat: ") + GifErrorText(failure ? failure : code);
        return false;
    }
    out = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return true;
}

} // namespace imaging::detail
