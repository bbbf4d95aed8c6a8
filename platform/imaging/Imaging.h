#pragma once
// Pictures as QImage: reading and writing JPEG, PNG, TIFF, GIF, BMP, PCX, DCX, TGA and the PPM family
// (PBM, PGM, PPM), the Lanczos-3 resize and the
// conversions that JPEG needs. Picture files are outside input: every failure is a Czech error text,
// and a picture whose declared size is beyond the limit is refused before memory is taken.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>

namespace imaging {

// Values are kept in stored pictures' format bytes; new formats go at the end.
enum class Format : uint8_t { Unknown, Jpeg, Png, Tiff, Gif, Bmp, Eps, Pcx, Dcx, Tga, Pnm };

// Pixels a decoded picture may have, and the longest side.
constexpr int64_t kMaxPixels = 120'000'000;
constexpr int kMaxSide = 65535;
inline bool SizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

// By the extension of a file name (or a bare extension), case-insensitive; Unknown when it names
// none of the formats.
Format FormatFromExtension(const QString& fileNameOrExtension);
// By the first bytes.
Format FormatFromContent(const QByteArray& bytes);
// The usual extension without the dot ("jpg"), empty for Unknown.
QString Extension(Format format);

struct Picture {
    QImage image;
    Format format = Format::Unknown;
    int dpiX = 0; // 0 when the file names no resolution
    int dpiY = 0;
};

// Reads the bytes as the given format; Unknown reads by content. page counts from 0 and picks one
// picture of a multi-page file (TIFF directories, DCX pages); the other formats have only page 0.
// False with a Czech text on any failure (damaged, truncated, unsupported, too large, no such page).
bool Decode(const QByteArray& bytes, Format format, Picture& out, QString& error, int page = 0);
// The number of pictures in the file (1 for single-picture formats). False with a Czech text when
// the file cannot be read.
bool PageCount(const QByteArray& bytes, Format format, int& count, QString& error);
// Writes the picture in the format (JPEG with the quality 1..100). False with a Czech text.
bool Encode(const QImage& image, Format format, QByteArray& out, QString& error, int jpegQuality = 90,
            int dpi = 0);

// Resampled with the Lanczos-3 filter to width x height (each at least 1).
QImage ResizeLanczos3(const QImage& image, int width, int height);
// Black-and-white and grey pictures to 256 greys, indexed colour pictures to true colour.
QImage ToJpegCompatible(const QImage& image);

// Filters of the open dialog (every readable format) and of the save dialog (all writable formats,
// the given one first).
QString OpenDialogFilter();
QString SaveDialogFilter(Format first);

} // namespace imaging
