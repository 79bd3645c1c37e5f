// What the user waits for on the drawing pad, measured through the real pad widget: from the
// pointer-move event (or the dwell) to the pixels in the window's backing store. The pad is a
// shown top-level window on the offscreen platform; after each operation the pending repaint is
// carried out at once, so the measured time ends when the backing store holds the new pixels.
// Baseline: one plain copy of the picture's bytes, in the same run.
#include "BenchSupport.h"
#include "IPointer.h"
#include "TControlUnit.h"
#include "TECDrawPad.h"

#include <QApplication>
#include <QMouseEvent>
#include <QBackingStore>
#include <QDeadlineTimer>
#include <QWindow>
#include <QPaintDevice>

namespace {

// The detector reads and warps this pointer instead of the desktop's.
class TStillPointer : public IPointer {
public:
    QPoint Pos() const override { return FPos; }
    void SetPos(QPoint screen) override { FPos = screen; }

private:
    QPoint FPos;
};

class TPadRig {
public:
    TPadRig(int width, int height) : FSettings(width, height), FUnit(std::make_unique<TStillPointer>())
    {
        FSaved = ControlUnit;
        ControlUnit = &FUnit;
        Pad = std::make_unique<TECDrawPad>();
        Pad->resize(width, height);
        Pad->show();
        // Shown for real: exposed, and painted once into the backing store.
        QDeadlineTimer deadline(5000);
        while (!(Pad->windowHandle() && Pad->windowHandle()->isExposed()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        Flush();
    }
    ~TPadRig()
    {
        Pad.reset();
        ControlUnit = FSaved;
    }

    // A pointer move as the window system delivers it.
    void Move(QPoint p)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(Pad->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Pad.get(), &move);
    }

    // A few moves before timing, so that one-time work (buffers of the picture's size, the
    // first raster marks) is not taken for the cost of a move.
    void WarmUp(int width, int height)
    {
        for (int i = 0; i < 4; ++i) {
            Move({width / 3 + i * 5, height / 3 + i * 3});
            Flush();
        }
    }

    // Carries out the repaints the last operation asked for, into the backing store.
    void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

    // True when the window's backing store holds what the pad displays. (On the offscreen
    // platform the backing store paints into an image.)
    bool BackingStoreShowsPad() const
    {
        QBackingStore *store = Pad->backingStore();
        QPaintDevice *device = store ? store->paintDevice() : nullptr;
        if (!device || device->devType() != QInternal::Image)
            return false;
        const QImage &held = *static_cast<const QImage *>(device);
        const QImage &expected = Pad->Picture();
        if (held.size() != expected.size())
            return false;
        return held.convertToFormat(QImage::Format_RGB32) == expected;
    }

    std::unique_ptr<TECDrawPad> Pad;

private:
    TBenchSettings FSettings;
    TControlUnit FUnit;
    TControlUnit *FSaved = nullptr;
};

void CheckReached(benchmark::State &state, const TPadRig &rig)
{
    if (!rig.BackingStoreShowsPad())
        state.SkipWithError("the backing store does not show the pad's pixels");
}

// A large rectangle band whose far corner wanders over the lower right of the picture.
QPoint Wander(int width, int height, int step)
{
    return {width / 2 + (step * 13) % (width / 2 - 1), height / 2 + (step * 7) % (height / 2 - 1)};
}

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

void BM_PadUndo(benchmark::State &state)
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
            ++step;
            rig.Move({width / 8 + step % 40, height / 8});
            pad.Stare(nullptr);
            rig.Move(Wander(width, height, step));
            pad.Stare(nullptr);
            rig.Flush();
        },
        [&] { baseline(pad.Paint().CurrentPicture().constBits()); },
        [&] {
            // What the menu's Undo does.
            pad.Paint().Undo();
            pad.ShowCurrentPicture();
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

void Sizes(benchmark::internal::Benchmark *b)
{
    for (auto [w, h] : {std::pair{800, 600}, {1920, 1080}, {3840, 2160}, {7680, 4320}})
        b->Args({w, h});
}

} // namespace

BENCHMARK(BM_PadPointerMoveRectangle)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PadPointerMoveSmallBand)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PadCompleteRectangle)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PadUndo)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PadTextPreview)
    ->Args({800, 600, 12})
    ->Args({800, 600, 72})
    ->Args({3840, 2160, 72})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
