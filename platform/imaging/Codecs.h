#pragma once
// The codecs behind Decode and Encode, one file each.

#include "Imaging.h"

namespace imaging::detail {

bool DecodeJpeg(const QByteArray& bytes, Picture& out, QString& error);
bool EncodeJpeg(const QImage& image, int quality, int dpi, QByteArray& out, QString& error);
bool DecodePng(const QByteArray& bytes, Picture& out, QString& error);
bool EncodePng(const QImage& image, QByteArray& out, QString& error);
bool DecodeTiff(const QByteArray& bytes, Picture& out, QString& error);
bool EncodeTiff(const QImage& image, int dpi, QByteArray& out, QString& error);
bool DecodeGif(const QByteArray& bytes, Picture& out, QString& error);
bool EncodeGif(const QImage& image, QByteArray& out, QString& error);

QString DamagedText(const char* format, const QString& detail = {});
QString TooLargeText();

} // namespace imaging::detail
