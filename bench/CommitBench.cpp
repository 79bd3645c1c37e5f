// One completed figure: the whole-picture copy into the next ring place plus a short line,
// against one plain memcpy of the picture.
#include "BenchSupport.h"
#include "TPaint.h"


namespace {

void BM_Commit(benchmark::State &state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    TBenchSettings settings(width, height);
    TPaint paint;
    TPaintInfo info;
    info.Hold = true;
    info.SetTool(ptLine);
    TCopyBaseline baseline(paint.CurrentPicture().sizeInBytes());
    int step = 0;
    TRatioTimer timer;
    timer.Iterate(
        state, [&] { baseline(paint.CurrentPicture().constBits()); },
        [&] {
            ++step;
            info.Points[0] = QPoint(step % width, 10);
            info.Points[1] = QPoint(step % width, 40);
            info.Count = 2;
            paint.Commit(info);
        });
}

} // namespace

BENCHMARK(BM_Commit)->Args({800, 600})->Args({3840, 2160})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
