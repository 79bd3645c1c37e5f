// The loupe's cost per pointer move on the drawing pad, up to the pixels in the window's
// backing store: a move of a rectangle's rubber band with the loupe following the look, beside
// the same kind of move without the loupe (the baseline), in the same run. The loupe is the
// pad's own widget, made and driven as the pad drives it; the pad's timer-free rig keeps the
// dwell from ever firing.
#include "PadRig.h"
#include "TPadLoupe.h"

namespace {

using namespace bench;

// True when the window's backing store holds the loupe where it lies, and the pad elsewhere.
bool ShowsLoupe(TECDrawPad &pad, TPadLoupe &loupe)
{
    QBackingStore *store = pad.backingStore();
    QPaintDevice *device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return false;
    const QImage held = static_cast<const QImage *>(device)->convertToFormat(QImage::Format_RGB32);
    const QRect r = loupe.geometry();
    if (held.copy(r) != loupe.grab().toImage().convertToFormat(QImage::Format_RGB32))
        return false;
    // A row through the loupe: the pad's own pixels beside it.
    const int y = r.center().y();
    const QImage shown = pad.DisplayedImage();
    for (int x = 0; x < held.width(); ++x)
        if (!r.contains(x, y) && held.pixel(x, y) != shown.pixel(x, y))
            return false;
    return true;
}

void BM_PadMoveWithLoupe(benchmark::State &state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    TPadRig rig(width, height);
    TECDrawPad &pad = *rig.Pad;
    pad.PaintInfo.SetTool(ptRectangle);
    rig.Move({width / 8, height / 8});
    pad.Stare(nullptr);
    rig.WarmUp(width, height);
    TPadLoupe loupe(
        &pad, [&pad](const QRect &area) { return pad.ShownPart(area); }, [&pad] { return pad.PointHere(); }, TOptions::DefaultLoupeZoom, 81);
    int step = 0;
    qint64 now = 0;
    // The look wanders within one fixation near the band's far corner, as an eye's does.
    auto look = [&](int s) { return QPoint(width / 2 + (s * 7) % 23, height / 2 + (s * 5) % 19); };
    TRatioTimer timer;
    timer.Iterate(
        state,
        [&] {
            rig.Move(look(++step));
            rig.Flush();
        },
        [&] {
            const QPoint p = look(++step);
            rig.Move(p);
            loupe.Follow(p, true, 1, now += 16, pad.rect());
            rig.Flush();
        });
    if (!loupe.isVisible() || !ShowsLoupe(pad, loupe))
        state.SkipWithError("the backing store does not show the loupe's pixels over the pad");
}

} // namespace

BENCHMARK(BM_PadMoveWithLoupe)
    ->Args({800, 600})
    ->Args({7680, 4320})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400);
