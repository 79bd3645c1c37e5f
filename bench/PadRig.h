// The real drawing pad shown as a top-level window on the offscreen platform, for the
// benchmarks that measure up to the pixels in the window's backing store: after each operation
// the pending repaint is carried out at once (Flush).
#pragma once

#include "BenchRig.h"
#include "BenchSupport.h"
#include "TControlUnit.h"
#include "TECDrawPad.h"

#include <QApplication>
#include <QBackingStore>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QWindow>

namespace bench {

class TPadRig {
public:
    TPadRig(int width, int height) : FSettings(width, height), FUnit(std::make_unique<TBenchPointer>())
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
        const QImage expected = Pad->DisplayedImage();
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

inline void CheckReached(benchmark::State &state, const TPadRig &rig)
{
    if (!rig.BackingStoreShowsPad())
        state.SkipWithError("the backing store does not show the pad's pixels");
}

// A large rectangle band whose far corner wanders over the lower right of the picture.
inline QPoint Wander(int width, int height, int step)
{
    return {width / 2 + (step * 13) % (width / 2 - 1), height / 2 + (step * 7) % (height / 2 - 1)};
}

// The picture sizes of the pad benchmarks, from the default to 8K.
inline void PadSizes(benchmark::internal::Benchmark *b)
{
    for (auto [w, h] : {std::pair{800, 600}, {1920, 1080}, {3840, 2160}, {7680, 4320}})
        b->Args({w, h});
}

} // namespace bench
