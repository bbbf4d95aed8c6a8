#pragma once
// The photo editor's transforms on QImage. Each reads its source and writes a new picture; a
// transform that cannot give a picture refuses with a Czech text before it allocates and leaves the
// output untouched. Progress goes to the callback in percent, ending with 100.
//
// The arithmetic, per colour channel of 0..255 (alpha kept):
// - Rotate: clockwise by the angle in degrees; multiples of 90 move pixels exactly, any other angle
//   samples bilinearly into a picture grown to hold the turned corners, the corners left white.
// - Crop: removes borders of the given widths.
// - Brightness: v + round(255 * percent / 100).
// - Contrast: 128 + (v - 128) * k, k = 1 + factor / 10 when raising, 1 / (1 + factor / 10) when
//   lowering.
// - Gamma: 255 * (v / 255) ^ (1 / gamma); a gamma above 1 brightens the mid tones.
// - Greys: the luma 0.299 R + 0.587 G + 0.114 B into all three channels.
// - Resize: the Lanczos-3 resampling of Imaging.h.
// Results are rounded half up and clamped to 0..255; the result is of Format_RGB32, or
// Format_ARGB32 when the source has alpha.

#include <QImage>
#include <QString>

#include <functional>

namespace imaging {

using TransformProgress = std::function<void(int percent)>;

bool Rotate(const QImage& in, double degrees, QImage& out, QString& error,
            const TransformProgress& progress = {});
bool Crop(const QImage& in, int left, int top, int right, int bottom, QImage& out, QString& error,
          const TransformProgress& progress = {});
bool Brightness(const QImage& in, int percent, QImage& out, QString& error,
                const TransformProgress& progress = {});
bool Contrast(const QImage& in, double factor, bool raise, QImage& out, QString& error,
              const TransformProgress& progress = {});
bool Gamma(const QImage& in, double gamma, QImage& out, QString& error,
           const TransformProgress& progress = {});
bool Greys(const QImage& in, QImage& out, QString& error, const TransformProgress& progress = {});
bool Resize(const QImage& in, int width, int height, QImage& out, QString& error,
            const TransformProgress& progress = {});

} // namespace imaging
