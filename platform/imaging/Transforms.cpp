/*
 * Turns, crops, resizes and recolours pictures, giving the result in 32 bits a pixel, with alpha
 * when the source has it. Each operation checks its input, works on a converted copy and sets out
 * once the result is ready; on a refused input it returns false with a text and leaves out as it
 * was. Brightness, contrast and gamma build a table of 256 levels and share one pixel loop with
 * the grey conversion. Progress goes to an optional callback: row by row in the loops written
 * here, otherwise just at the start and the end.
 */
#include "Transforms.h"

#include "Imaging.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace imaging {

namespace {

const char* const kNoPicture = "Obrázek je prázdný.";

bool CheckSource(const QImage& in, QString& error) {
    if (in.isNull()) {
        error = QString::fromUtf8(kNoPicture);
        return false;
    }
    return true;
}

// Takes 64-bit sizes, so that a computed size can be tested before it is narrowed to int. The text
// tells an empty result from one that is too large.
bool CheckSize(int64_t width, int64_t height, QString& error) {
    if (SizeAllowed(width, height)) return true;
    if (width <= 0 || height <= 0)
        error = QString::fromUtf8("Výsledný obrázek by neměl žádný bod.");
    else
        error =
            QString::fromUtf8("Výsledný obrázek by byl příliš velký (%1 x %2 bodů).").arg(width).arg(height);
    return false;
}

// Both formats hold plain QRgb words without premultiplied colours, which the casts of scanlines
// to QRgb depend on.
QImage::Format WorkFormat(const QImage& in) {
    return in.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
}

// Reports at most every 5 % and always the end.
class Reporter {
public:
    // Keeps a reference to the callback, which must outlive the reporter. At least one row is
    // assumed, so that Row cannot divide by zero.
    Reporter(const TransformProgress& progress, int rows) : progress_(progress), rows_(std::max(1, rows)) {}
    void Row(int y) {
        if (!progress_) return;
        const int p = static_cast<int>(int64_t(y) * 100 / rows_);
        // Leaves 100 to Done, so the end is reported once. With 200 rows the first report comes at
        // row 10, as 5.
        if (p >= last_ + 5 && p < 100) {
            last_ = p;
            progress_(p);
        }
    }
    void Done() {
        if (progress_) progress_(100);
    }

private:
    const TransformProgress& progress_;
    int rows_;
    int last_ = 0;
};

uint8_t Clamp(double v) {
    // Rounds halves upwards and limits before the cast, since converting a double outside the
    // range of uint8_t is undefined.
    const double r = std::floor(v + 0.5);
    return static_cast<uint8_t>(std::clamp(r, 0.0, 255.0));
}

// Every pixel of a 32-bit copy of the source through map, row by row with progress.
template <class Map>
bool MapPixels(const QImage& in, QImage& out, QString& error, const TransformProgress& progress, Map map) {
    if (!CheckSource(in, error)) return false;
    // The copy may share its data with the source until scanLine detaches it, so the source stays
    // unchanged.
    QImage result = in.convertToFormat(WorkFormat(in));
    Reporter report(progress, result.height());
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            line[x] = map(line[x]);
        report.Row(y);
    }
    out = result;
    report.Done();
    return true;
}

// A table of the channel mapping applied to R, G and B.
bool ApplyTable(const QImage& in, const std::array<uint8_t, 256>& table, QImage& out, QString& error,
                const TransformProgress& progress) {
    return MapPixels(in, out, error, progress, [&table](QRgb p) {
        return qRgba(table[qRed(p)], table[qGreen(p)], table[qBlue(p)], qAlpha(p));
    });
}

// Clockwise quarter turns without any blending. The source must have 32 bits a pixel. In a 3 x 2
// picture one turn sends the top left pixel to x 1, y 0, the top right corner of the 2 x 3 result.
QImage QuarterTurns(const QImage& src, int turns) {
    const int w = src.width(), h = src.height();
    QImage dst(turns % 2 ? h : w, turns % 2 ? w : h, src.format());
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            int dx = x, dy = y;
            if (turns == 1) {
                dx = h - 1 - y;
                dy = x;
            } else if (turns == 2) {
                dx = w - 1 - x;
                dy = h - 1 - y;
            } else if (turns == 3) {
                dx = y;
                dy = w - 1 - x;
            }
            reinterpret_cast<QRgb*>(dst.scanLine(dy))[dx] = line[x];
        }
    }
    return dst;
}

} // namespace

bool Rotate(const QImage& in, double degrees, QImage& out, QString& error,
            const TransformProgress& progress) {
    if (!CheckSource(in, error)) return false;
    if (!std::isfinite(degrees)) {
        error = QString::fromUtf8("Úhel otočení není číslo.");
        return false;
    }
    double angle = std::fmod(degrees, 360.0);
    // fmod keeps the sign, so -90 stays negative and becomes 270 here.
    if (angle < 0) angle += 360.0;
    const QImage src = in.convertToFormat(WorkFormat(in));
    const double quarter = angle / 90.0;
    // Multiples of 90 degrees are copied exactly; interpolation is left for the other angles. The
    // remainder by 4 is needed because an angle just below 360 rounds to 4 turns, which means
    // none.
    if (std::abs(quarter - std::round(quarter)) < 1e-9) {
        const int turns = static_cast<int>(std::lround(quarter)) % 4;
        if (progress) progress(0);
        out = turns == 0 ? src : QuarterTurns(src, turns);
        if (progress) progress(100);
        return true;
    }
    const double rad = angle * M_PI / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const int w = src.width(), h = src.height();
    // The bounding box of the turned picture; a hair's tolerance keeps float noise from adding a pixel.
    const double bw = std::abs(w * c) + std::abs(h * s), bh = std::abs(w * s) + std::abs(h * c);
    const int64_t ow = static_cast<int64_t>(std::ceil(bw - 1e-6)),
                  oh = static_cast<int64_t>(std::ceil(bh - 1e-6));
    if (!CheckSize(ow, oh, error)) return false;
    QImage dst(static_cast<int>(ow), static_cast<int>(oh), src.format());
    const QRgb background = src.hasAlphaChannel() ? qRgba(255, 255, 255, 0) : qRgb(255, 255, 255);
    const double icx = w / 2.0, icy = h / 2.0, ocx = ow / 2.0, ocy = oh / 2.0;
    // Repeats the edge pixel for neighbours outside the source, so the background is not blended
    // into the border.
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return reinterpret_cast<const QRgb*>(src.constScanLine(y))[x];
    };
    Reporter report(progress, static_cast<int>(oh));
    for (int y = 0; y < oh; ++y) {
        auto* line = reinterpret_cast<QRgb*>(dst.scanLine(y));
        for (int x = 0; x < ow; ++x) {
            // Back to the source by the opposite turn (y grows downwards, so clockwise is +angle).
            const double dx = x + 0.5 - ocx, dy = y + 0.5 - ocy;
            const double sx = dx * c + dy * s + icx, sy = -dx * s + dy * c + icy;
            // Corners of the result that no source pixel covers get the background.
            if (sx < 0 || sy < 0 || sx >= w || sy >= h) {
                line[x] = background;
                continue;
            }
            // Pixel centres lie at halves, so 0.5 is taken off to count from centres. fx can fall
            // to -0.5; floor makes that -1, where a plain cast would give 0 and a negative weight.
            const double fx = sx - 0.5, fy = sy - 0.5;
            const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
            const double ax = fx - x0, ay = fy - y0;
            const QRgb p00 = at(x0, y0), p10 = at(x0 + 1, y0), p01 = at(x0, y0 + 1), p11 = at(x0 + 1, y0 + 1);
            // Blends one channel of the four neighbours, first across and then down. With 100 and
            // 200 on both rows and ax 0.25 the result is 125.
            auto mix = [&](int (*channel)(QRgb)) {
                const double top = channel(p00) * (1 - ax) + channel(p10) * ax;
                const double bottom = channel(p01) * (1 - ax) + channel(p11) * ax;
                return Clamp(top * (1 - ay) + bottom * ay);
            };
            line[x] = qRgba(mix(qRed), mix(qGreen), mix(qBlue), mix(qAlpha));
        }
        report.Row(y);
    }
    out = dst;
    report.Done();
    return true;
}

bool Crop(const QImage& in, int left, int top, int right, int bottom, QImage& out, QString& error,
          const TransformProgress& progress) {
    if (!CheckSource(in, error)) return false;
    if (left < 0 || top < 0 || right < 0 || bottom < 0) {
        error = QString::fromUtf8("Okraje oříznutí nesmí být záporné.");
        return false;
    }
    // The arguments are margins, not coordinates: width 10 with left 2 and right 3 leaves 5. In 64
    // bits two huge margins cannot overflow.
    const int64_t w = int64_t(in.width()) - left - right, h = int64_t(in.height()) - top - bottom;
    if (w <= 0 || h <= 0) {
        error = QString::fromUtf8("Oříznutím by z obrázku nezůstal žádný bod.");
        return false;
    }
    if (progress) progress(0);
    out = in.convertToFormat(WorkFormat(in)).copy(left, top, static_cast<int>(w), static_cast<int>(h));
    if (progress) progress(100);
    return true;
}

bool Brightness(const QImage& in, int percent, QImage& out, QString& error,
                const TransformProgress& progress) {
    std::array<uint8_t, 256> table{};
    // 10 percent shifts by 26 levels and -10 percent by -25, as halves round upwards. Levels
    // pushed beyond 0 or 255 stay at that limit.
    const double shift = std::floor(255.0 * percent / 100.0 + 0.5);
    for (int v = 0; v < 256; ++v)
        table[v] = Clamp(v + shift);
    return ApplyTable(in, table, out, error, progress);
}

bool Contrast(const QImage& in, double factor, bool raise, QImage& out, QString& error,
              const TransformProgress& progress) {
    // The negated comparison also refuses NaN.
    if (!(factor >= 0) || !std::isfinite(factor)) {
        error = QString::fromUtf8("Neplatná míra kontrastu.");
        return false;
    }
    // Lowering uses the reciprocal of raising, and factor 0 changes nothing. Factor 10 gives 2 or
    // 0.5, so level 100 moves to 72 or 114, while 128 stays in place.
    const double k = raise ? 1 + factor / 10 : 1 / (1 + factor / 10);
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[v] = Clamp(128 + (v - 128) * k);
    return ApplyTable(in, table, out, error, progress);
}

bool Gamma(const QImage& in, double gamma, QImage& out, QString& error, const TransformProgress& progress) {
    if (!(gamma > 0) || !std::isfinite(gamma)) {
        error = QString::fromUtf8("Neplatná hodnota gama korekce.");
        return false;
    }
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[v] = Clamp(255.0 * std::pow(v / 255.0, 1.0 / gamma));
    return ApplyTable(in, table, out, error, progress);
}

bool Greys(const QImage& in, QImage& out, QString& error, const TransformProgress& progress) {
    return MapPixels(in, out, error, progress, [](QRgb p) {
        // The weights add up to 1, so greys keep their level; pure red gives 76. The result still
        // has three equal channels and the source's alpha.
        const uint8_t g = Clamp(0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p));
        return qRgba(g, g, g, qAlpha(p));
    });
}

bool Resize(const QImage& in, int width, int height, QImage& out, QString& error,
            const TransformProgress& progress) {
    // The source is checked first, so an empty picture gets its own text whatever size was asked
    // for.
    if (!CheckSource(in, error) || !CheckSize(width, height, error)) return false;
    if (progress) progress(0);
    // The conversion brings the result to the same 32-bit format as the other operations, whatever
    // the resampling returns.
    out = ResizeLanczos3(in, width, height).convertToFormat(WorkFormat(in));
    if (progress) progress(100);
    return true;
}

} // namespace imaging
