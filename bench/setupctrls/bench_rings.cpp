// Time of building a highlight's three ring images, per pixel. Run with
// QT_QPA_PLATFORM=offscreen build/bin/bench_rings
#include "TBoardHighlight.h"
#include "TBoardImage.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

QImage photo(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x ^ y) % 256));
    return image;
}

void timePerPixel(benchmark::State& state, int pixels) {
    state.counters["time_per_pixel"] = benchmark::Counter(
        pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The connector hot spot of the settings program: 465 × 161 over the photograph.
void BM_BuildImages(benchmark::State& state) {
    TBoardImage board;
    board.setAutoSize(false);
    board.resize(600, 435);
    board.setStretch(true);
    board.setPicture(photo(600, 435));
    TBoardHighlight highlight(&board);
    highlight.setGeometry(64, 0, 465, 161);
    for (auto _ : state) {
        highlight.BuildImages();
        benchmark::DoNotOptimize(highlight.FocusImage().constBits());
    }
    timePerPixel(state, 465 * 161);
}
BENCHMARK(BM_BuildImages)->Unit(benchmark::kMicrosecond);

// One ring alone, for comparison with the three of BuildImages.
void BM_RenderRing(benchmark::State& state) {
    const QImage background = photo(465, 161);
    for (auto _ : state) {
        QImage image = background;
        TBoardHighlight::RenderRing(image, clYellow, 1.0f, true);
        benchmark::DoNotOptimize(image.constBits());
    }
    timePerPixel(state, 465 * 161);
}
BENCHMARK(BM_RenderRing)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
