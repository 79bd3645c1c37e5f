// The pointer-move path of the drawing pad with a rectangle rubber band: take the old band
// off, draw the new one, copy the picture to the displayed image, draw the raster marks.
// Baseline: one plain copy of the picture. (The path up to the window is in PadWidgetBench.)
#include "BenchSupport.h"
#include "PadDisplay.h"
#include "TPaint.h"


namespace {

void BM_PointerMoveRectangle(benchmark::State &state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    TBenchSettings settings(width, height);
    TPaint paint;
    TPaintInfo info;
    info.SetTool(ptRectangle);
    info.Points[0] = QPoint(width / 8, height / 8);
    info.Count = 1;
    QImage display(width, height, QImage::Format_RGB32);
    display.fill(0xFFFFFFFFu);
    TCopyBaseline baseline(paint.CurrentPicture().sizeInBytes());
    int step = 0;

    TRatioTimer timer;
    timer.Iterate(
        state, [&] { baseline(paint.CurrentPicture().constBits()); },
        [&] {
            // A large band whose far corner wanders over the lower right of the picture.
            ++step;
            info.Points[1] = QPoint(width / 2 + (step * 13) % (width / 2 - 1), height / 2 + (step * 7) % (height / 2 - 1));
            paint.Preview(info);
            ShowPicture(paint.CurrentPicture(), display);
            DrawRaster(display, 15);
            benchmark::DoNotOptimize(display.constBits());
        });
}

} // namespace

BENCHMARK(BM_PointerMoveRectangle)->Args({800, 600})->Args({3840, 2160})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
