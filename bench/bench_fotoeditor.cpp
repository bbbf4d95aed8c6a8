// The photo editor's heaviest steps on a 4000 x 3000 photograph: the area fill of a picture of one
// colour (every pixel is taken) and a series of ten moves of the brightness slider, each applied
// afresh to the picture saved at the start of the series.

#include "FotoEditorFrame.h"
#include "Transforms.h"

#include <benchmark/benchmark.h>

static void BM_AreaFillOfOneColour(benchmark::State& state) {
    const QImage photo = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        image.fill(qRgb(200, 180, 160));
        return image;
    }();
    for (auto _ : state) {
        QImage canvas = photo.copy();
        TFFotoEditorFrame::BoundaryFill(canvas, 2000, 1500,
                                        TFFotoEditorFrame::PixelColour(canvas, 2000, 1500), 0x00FF00, 15);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_AreaFillOfOneColour)->Unit(benchmark::kMillisecond);

static void BM_BrightnessSeriesOfTenMoves(benchmark::State& state) {
    QImage photo(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            row[x] = qRgb(x % 256, y % 256, (x ^ y) % 256);
    }
    for (auto _ : state) {
        QImage shown;
        QString error;
        for (int move = 1; move <= 10; ++move)
            imaging::Brightness(photo, move * 5, shown, error);
        benchmark::DoNotOptimize(shown.constBits());
    }
}
BENCHMARK(BM_BrightnessSeriesOfTenMoves)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
