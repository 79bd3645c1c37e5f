// What the gaze filter and the progress ring add to a pointer move, up to the pixels in the
// window's backing store: a jittering pointer over the real drawing pad (rectangle band drawn
// to the look) with the filter and the ring on, beside the same move with both off, timed
// alternately in the same run. And one frame of the ring (40 a second) beside a plain move.
#include "BenchRig.h"
#include "BenchSupport.h"
#include "IClock.h"
#include "IPointer.h"
#include "TControlUnit.h"
#include "TDwellProgress.h"
#include "TECDrawPad.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QWindow>
#include <random>

namespace {

// A shown pad with a detector of its own; the detector is the process's while the rig acts.
class TGazeRig : public TBenchDetector {
public:
    TGazeRig(bool gaze, QPoint place, bool ring = true) : TBenchDetector(true)
    {
        Unit->PressTime = 0;
        // The dwell keeps counting and never fires: each sample costs the same.
        Unit->Phase1Time = 1000000000;
        if (gaze) {
            Unit->SetGazeFilter(TOptions::DefaultGazeFilterCutoff, TOptions::DefaultGazeFilterBeta);
            Unit->SetShowProgress(ring);
        }
        Act([&] {
            Window = std::make_unique<QWidget>();
            Window->setGeometry(QRect(place, QSize(800, 600)));
            Pad = new TECDrawPad(Window.get());
            Pad->setGeometry(0, 0, 800, 600);
            ShowExposedAndActive(*Window);
            Pad->PaintInfo.SetTool(ptRectangle);
            Pad->PaintInfo.Points[0] = QPoint(100, 100);
            Pad->PaintInfo.Count = 1;
            for (int i = 0; i < 20; ++i)
                Move();
        });
    }

    ~TGazeRig()
    {
        Act([&] { Window.reset(); });
    }


    // One sample of a pointer resting near (400, 300) with a few pixels of jitter, delivered
    // as the window system delivers a move, and its repaint carried out.
    void Move()
    {
        FClock->FNow += 8;
        const QPoint local(400 + FJitter(FRandom), 300 + FJitter(FRandom));
        FPointer->FPos = Pad->mapToGlobal(local);
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(FPointer->FPos), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        move.setTimestamp(quint64(FClock->FNow));
        QApplication::sendEvent(Pad, &move);
        Flush();
    }

    // One frame of the ring, a little further on (a degree of the long dwell a frame).
    void RingFrame(TDwellProgress &ring)
    {
        FClock->FNow += Unit->Phase1Time / 360 + 1;
        ring.Refresh();
        Flush();
    }

    static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

    std::unique_ptr<QWidget> Window;
    TECDrawPad *Pad = nullptr;

private:
    std::mt19937 FRandom{5};
    std::uniform_int_distribution<int> FJitter{-3, 3};
};

void BM_PadMoveWithGazeFilterAndRing(benchmark::State &state)
{
    TBenchSettings settings(800, 600);
    TGazeRig plain(false, QPoint(0, 0));
    TGazeRig gaze(true, QPoint(900, 0));
    TRatioTimer timer;
    timer.Iterate(
        state, [&] { plain.Act([&] { plain.Move(); }); }, [&] { gaze.Act([&] { gaze.Move(); }); });
    gaze.Act([&] {
        if (!gaze.Unit->GazeMode() || gaze.Unit->Progress() < 0)
            state.SkipWithError("the dwell under the look is not counting");
    });
}

void BM_PadMoveWithGazeFilterOnly(benchmark::State &state)
{
    TBenchSettings settings(800, 600);
    TGazeRig plain(false, QPoint(0, 0));
    TGazeRig gaze(true, QPoint(900, 0), false);
    TRatioTimer timer;
    timer.Iterate(
        state, [&] { plain.Act([&] { plain.Move(); }); }, [&] { gaze.Act([&] { gaze.Move(); }); });
}

void BM_ProgressRingFrame(benchmark::State &state)
{
    TBenchSettings settings(800, 600);
    TGazeRig plain(false, QPoint(0, 0));
    TGazeRig gaze(true, QPoint(900, 0));
    TDwellProgress *ring = gaze.Window->findChild<TDwellProgress *>();
    if (!ring) {
        state.SkipWithError("no progress ring");
        return;
    }
    TRatioTimer timer;
    timer.Iterate(
        state, [&] { plain.Act([&] { plain.Move(); }); },
        [&] {
            gaze.Act([&] {
                gaze.RingFrame(*ring);
            });
        });
    benchmark::DoNotOptimize(ring->Shown());
}

} // namespace

BENCHMARK(BM_PadMoveWithGazeFilterAndRing)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_PadMoveWithGazeFilterOnly)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_ProgressRingFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
