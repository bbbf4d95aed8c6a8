/*
 * Declares the per-format readers and writers, which report success as a bool and take an error
 * string for the text. Decode and Encode in Imaging.cpp pick one of them by format, and only the
 * TIFF and DCX readers are handed a page number. The text builders are defined in Imaging.cpp too,
 * so that codecs word the same failure alike.
 */
#pragma once
// The codecs behind Decode and Encode, one file each.

#include "Imaging.h"

namespace imaging::detail {

bool DecodeJpeg(const QByteArray& bytes, Picture& out, QString& error);
bool EncodeJpeg(const QImage& image, int quality, int dpi, QByteArray& out, QString& error);
bool DecodePng(const QByteArray& bytes, Picture& out, QString& error);
bool EncodePng(const QImage& image, QByteArray& out, QString& error);
bool DecodeTiff(const QByteArray& bytes, int page, Picture& out, QString& error);
bool TiffPageCount(const QByteArray& bytes, int& count, QString& error);
bool EncodeTiff(const QImage& image, int dpi, QByteArray& out, QString& error);
bool DecodeGif(const QByteArray& bytes, Picture& out, QString& error);
bool EncodeGif(const QImage& image, QByteArray& out, QString& error);

bool DecodeBmpRle(const QByteArray& bytes, Picture& out, QString& error);
bool DecodePcx(const QByteArray& bytes, Picture& out, QString& error);
bool EncodePcx(const QImage& image, int dpi, QByteArray& out, QString& error);
bool DecodeDcx(const QByteArray& bytes, int page, Picture& out, QString& error);
bool DcxPageCount(const QByteArray& bytes, int& count, QString& error);
bool EncodeDcx(const QImage& image, int dpi, QByteArray& out, QString& error);
bool LooksLikeTga(const QByteArray& bytes);
bool DecodeTga(const QByteArray& bytes, Picture& out, QString& error);
bool EncodeTga(const QImage& image, QByteArray& out, QString& error);
bool DecodePnm(const QByteArray& bytes, Picture& out, QString& error);
bool EncodePnm(const QImage& image, QByteArray& out, QString& error);

QString DamagedText(const char* format, const QString& detail = {});
QString TooLargeText();
QString NoPageText(int page);

// Little-endian reads; the caller has checked the bounds.
inline uint16_t Le16(const unsigned char* p) {
    // The low byte comes first: 0x34 0x12 gives 0x1234.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t Le32(const unsigned char* p) {
    // The top byte is widened to unsigned before its shift, because 0x80 or more shifted by 24
    // does not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace imaging::detail
