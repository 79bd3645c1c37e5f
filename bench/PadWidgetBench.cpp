// What the user waits for on the drawing pad, measured through the real pad widget: from the
// pointer-move event (or the dwell) to the pixels in the window's backing store. The pad is a
// shown top-level window on the offscreen platform; after each operation the pending repaint is
// carried out at once, so the measured time ends when the backing store holds the new pixels.
// Baseline: one plain copy of the picture's bytes, in the same run.
#include "PadRig.h"

namespace {

using namespace bench;

void BM_PadPointerMoveRectangle(benchmark::State &state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    TPadRig rig(width, height);
    TECDrawPad &pad = *rig.Pad;
    pad.PaintInfo.SetTool(ptRectangle);
    rig.Move({width / 8, height / 8});
    pad.Stare(nullptr);
    rig.WarmUp(width, height);
    int step = 0;
    TCopyBaseline baseline(pad.Paint().CurrentPicture().sizeInBytes());
    TRatioTimer timer;
    timer.Iterate(
        state, [&] { baseline(pad.Paint().CurrentPicture().constBits()); },
        [&] {
            rig.Move(Wander(width, height, ++step));
            rig.Flush();
        });
    CheckReached(state, rig);
}

// A short band near a corner: its cost should not follow the picture's size.
void BM_PadPointerMoveSmallBand(benchmark::State &state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    TPadRig rig(width, height);
    TECDrawPad &pad = *rig.Pad;
    pad.PaintInfo.SetTool(ptRectangle);
    rig.Move({100, 100});
    pad.Stare(nullptr);
    rig.WarmUp(width, height);
    int step = 0;
    TCopyBaseline baseline(pad.Paint().CurrentPicture().sizeInBytes());
    TRatioTimer timer;
    timer.Iterate(
        state, [&] { baseline(pad.Paint().CurrentPicture().constBits()); },
        [&] {
            ++step;
            rig.Move({150 + step % 50, 140 + (step * 3) % 40});
            rig.Flush();
        });
    CheckReached(state, rig);
}

void BM_PadCompleteRectangle(benchmark::State &state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    TPadRig rig(width, height);
    TECDrawPad &pad = *rig.Pad;
    pad.PaintInfo.SetTool(ptRectangle);
    pad.PaintInfo.Hold = true;
    rig.WarmUp(width, height);
    int step = 0;
    TCopyBaseline baseline(pad.Paint().CurrentPicture().sizeInBytes());
    TRatioTimer timer;
    timer.Iterate(
        state,
        [&] {
            // First corner placed, band drawn to the second: the next dwell completes it.
            ++step;
            rig.Move({width / 8 + step % 40, height / 8});
            pad.Stare(nullptr);
            rig.Move(Wander(width, height, step));
            rig.Flush();
        },
        [&] { baseline(pad.Paint().CurrentPicture().constBits()); },
        [&] {
            pad.Stare(nullptr);
            rig.Flush();
        });
    CheckReached(state, rig);
}

void BM_PadTextPreview(benchmark::State &state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    TPadRig rig(width, height);
    TECDrawPad &pad = *rig.Pad;
    pad.PaintInfo.Text = QStringLiteral("Dwellpaint text");
    pad.PaintInfo.FontSize = int(state.range(2));
    pad.PaintInfo.SetTool(ptText);
    rig.WarmUp(width, height);
    int step = 0;
    TCopyBaseline baseline(pad.Paint().CurrentPicture().sizeInBytes());
    TRatioTimer timer;
    timer.Iterate(
        state, [&] { baseline(pad.Paint().CurrentPicture().constBits()); },
        [&] {
            ++step;
            rig.Move({width / 4 + (step * 7) % (width / 2), height / 4 + (step * 5) % (height / 2)});
            rig.Flush();
        });
    CheckReached(state, rig);
}

} // namespace

BENCHMARK(BM_PadPointerMoveRectangle)->Apply(PadSizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_PadPointerMoveSmallBand)->Apply(PadSizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_PadCompleteRectangle)->Apply(PadSizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_PadTextPreview)
    ->Args({800, 600, 12})
    ->Args({800, 600, 72})
    ->Args({3840, 2160, 72})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
