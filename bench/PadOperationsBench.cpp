// Every operation the user starts on the drawing pad, at every picture size from 800 x 600 to
// 7680 x 4320, through the real pad up to the pixels in the window's backing store: completing
// a figure, undo, redo, a flood fill, a new picture and placing a text. The pad lies in a window
// of a 4K screen's size, as in the main window: what the window shows costs the screen's size at
// most, what the operation does to the picture costs the picture's. Baseline, in the same run:
// one plain fill of a picture's bytes, what touching every pixel once costs.
//
// BM_PadOperationsMemory gives the program's memory after a session of these operations beside
// what it may hold: the picture, the history's budget and two screen-sized buffers above the
// memory the program held before the pad was made.
#include "BenchRig.h"
#include "BenchSupport.h"
#include "PadRig.h"
#include "TControlUnit.h"
#include "TECDrawPad.h"
#include "TKeptCopy.h"

#include <QApplication>
#include <QBackingStore>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <fstream>
#include <unistd.h>

namespace {

using namespace bench;

const QSize kScreen(3840, 2160);

// The pad, of the picture's size, at the top-left corner of a screen-sized window.
class TScreenPadRig {
public:
    TScreenPadRig(int width, int height) : FSettings(width, height), FUnit(std::make_unique<TBenchPointer>())
    {
        FSaved = ControlUnit;
        ControlUnit = &FUnit;
        Window = std::make_unique<QWidget>();
        Window->resize(kScreen);
        Pad = new TECDrawPad(Window.get());
        Pad->setGeometry(0, 0, width, height);
        Window->show();
        QDeadlineTimer deadline(5000);
        while (!(Window->windowHandle() && Window->windowHandle()->isExposed()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        Flush();
    }
    ~TScreenPadRig()
    {
        Window.reset();
        ControlUnit = FSaved;
    }

    void Move(QPoint p)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(Pad->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Pad, &move);
    }
    void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

    // The visible part of the pad in the backing store holds what the pad shows there.
    bool BackingStoreShowsPad() const
    {
        QBackingStore *store = Window->backingStore();
        QPaintDevice *device = store ? store->paintDevice() : nullptr;
        if (!device || device->devType() != QInternal::Image)
            return false;
        const QImage &held = *static_cast<const QImage *>(device);
        const QRect visible = Pad->geometry() & Window->rect();
        return held.copy(visible).convertToFormat(QImage::Format_RGB32) == Pad->DisplayedImage().copy(visible);
    }

    std::unique_ptr<QWidget> Window;
    TECDrawPad *Pad = nullptr;

private:
    TBenchSettings FSettings;
    TControlUnit FUnit;
    TControlUnit *FSaved = nullptr;
};

// One fill of a picture's bytes, a value of its own each time, kept from the optimiser.
class TFillBaseline {
public:
    explicit TFillBaseline(QSize size) : FBytes(size_t(size.width()) * size_t(size.height()) * 4) {}
    void operator()()
    {
        std::fill(FBytes.begin(), FBytes.end(), ++FValue);
        benchmark::DoNotOptimize(FBytes.data());
        benchmark::ClobberMemory();
    }

private:
    std::vector<unsigned char> FBytes;
    unsigned char FValue = 0;
};

void Check(benchmark::State &state, const TScreenPadRig &rig)
{
    if (!rig.BackingStoreShowsPad())
        state.SkipWithError("the backing store does not show the pad's pixels");
}

// A rectangle from near the top-left corner to a place that wanders over the lower right, filled
// with a colour of its own: every pixel of its box changes.
void PlaceFirstCorner(TScreenPadRig &rig, int width, int height, int step)
{
    TECDrawPad &pad = *rig.Pad;
    pad.PaintInfo.Brush->Color = (step % 2) ? 0x3366CCu : 0x22AA44u;
    rig.Move({width / 8 + step % 40, height / 8});
    pad.Stare(nullptr);
    rig.Move(Wander(width, height, step));
    rig.Flush();
}

TECDrawPad &Prepared(TScreenPadRig &rig, TPaintTool tool)
{
    TECDrawPad &pad = *rig.Pad;
    pad.PaintInfo.SetTool(tool);
    pad.PaintInfo.Hold = true;
    pad.PaintInfo.Brush->Style = bsSolid;
    return pad;
}

template <class Prepare, class Operation>
void Run(benchmark::State &state, Prepare &&prepare, Operation &&operation)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    TFillBaseline baseline({width, height});
    TRatioTimer timer;
    timer.Iterate(state, prepare, baseline, operation);
    state.counters["pixels"] = double(width) * height;
}

void BM_PadOpCommit(benchmark::State &state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    TScreenPadRig rig(width, height);
    TECDrawPad &pad = Prepared(rig, ptRectangle);
    int step = 0;
    Run(
        state, [&] { PlaceFirstCorner(rig, width, height, ++step); },
        [&] {
            pad.Stare(nullptr);
            rig.Flush();
        });
    Check(state, rig);
}

void BM_PadOpUndo(benchmark::State &state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    TScreenPadRig rig(width, height);
    TECDrawPad &pad = Prepared(rig, ptRectangle);
    int step = 0;
    Run(
        state,
        [&] {
            PlaceFirstCorner(rig, width, height, ++step);
            pad.Stare(nullptr);
            rig.Flush();
        },
        [&] {
            pad.Undo();
            rig.Flush();
        });
    Check(state, rig);
}

void BM_PadOpRedo(benchmark::State &state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    TScreenPadRig rig(width, height);
    TECDrawPad &pad = Prepared(rig, ptRectangle);
    int step = 0;
    Run(
        state,
        [&] {
            PlaceFirstCorner(rig, width, height, ++step);
            pad.Stare(nullptr);
            pad.Undo();
            rig.Flush();
        },
        [&] {
            pad.Redo();
            rig.Flush();
        });
    Check(state, rig);
}

// The largest fill there is: the whole picture, from one colour to another, each time.
void BM_PadOpFloodFill(benchmark::State &state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    TScreenPadRig rig(width, height);
    TECDrawPad &pad = Prepared(rig, ptFloodFill);
    int step = 0;
    Run(
        state,
        [&] {
            pad.PaintInfo.Brush->Color = (++step % 2) ? 0x3300FFu : 0x00CC33u;
            rig.Move({width / 2, height / 2});
            rig.Flush();
        },
        [&] {
            pad.Stare(nullptr);
            rig.Flush();
        });
    Check(state, rig);
}

// What the menu's New does once the user has said what becomes of the old picture.
void BM_PadOpNewPicture(benchmark::State &state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    TScreenPadRig rig(width, height);
    TECDrawPad &pad = Prepared(rig, ptRectangle);
    int step = 0;
    Run(
        state,
        [&] {
            PlaceFirstCorner(rig, width, height, ++step);
            pad.Stare(nullptr);
            rig.Flush();
        },
        [&] {
            pad.Paint().NewPicture();
            pad.ShowCurrentPicture();
            pad.ShowChange();
            rig.Flush();
        });
    Check(state, rig);
}

// The dwell that places a text whose preview follows the pointer.
void BM_PadOpPlaceText(benchmark::State &state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    TScreenPadRig rig(width, height);
    TECDrawPad &pad = Prepared(rig, ptText);
    pad.PaintInfo.Text = QStringLiteral("Dwellpaint text");
    pad.PaintInfo.FontSize = 72;
    int step = 0;
    Run(
        state,
        [&] {
            ++step;
            rig.Move({width / 4 + (step * 7) % (width / 2), height / 4 + (step * 5) % (height / 2)});
            rig.Flush();
        },
        [&] {
            pad.Stare(nullptr);
            rig.Flush();
        });
    Check(state, rig);
}

double ResidentMB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// A session: figures, fills, undo and redo, a text, a new picture and figures on it; then the
// program's resident memory. With the second argument 1 the document keeps its copy through a
// crash as the program's does, which mirrors the picture on its worker.
void BM_PadOperationsMemory(benchmark::State &state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    const bool kept = state.range(2) != 0;
    const double base = ResidentMB();
    double resident = 0, history = 0, budget = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        TScreenPadRig rig(width, height);
        TECDrawPad &pad = Prepared(rig, ptRectangle);
        auto keep = kept ? std::make_shared<TKeptCopy>(folder.path()) : nullptr;
        if (keep)
            pad.Paint().Document().KeepCopyIn(keep);
        int step = 0;
        const auto figures = [&](int n) {
            pad.PaintInfo.SetTool(ptRectangle);
            for (int i = 0; i < n; ++i) {
                PlaceFirstCorner(rig, width, height, ++step);
                pad.Stare(nullptr);
                rig.Flush();
            }
        };
        figures(10);
        pad.PaintInfo.SetTool(ptFloodFill);
        for (int i = 0; i < 3; ++i) {
            pad.PaintInfo.Brush->Color = (i % 2) ? 0x3300FFu : 0x00CC33u;
            rig.Move({width - 2, height - 2});
            pad.Stare(nullptr);
            rig.Flush();
        }
        pad.Undo();
        pad.Undo();
        pad.Redo();
        pad.PaintInfo.Text = QStringLiteral("Dwellpaint text");
        pad.PaintInfo.FontSize = 72;
        pad.PaintInfo.SetTool(ptText);
        rig.Move({width / 2, height / 2});
        pad.Stare(nullptr);
        pad.Paint().NewPicture();
        pad.ShowCurrentPicture();
        rig.Flush();
        figures(10);
        if (keep)
            keep->Flush();
        resident = ResidentMB();
        history = double(pad.Paint().Document().History().Bytes()) / (1 << 20);
        budget = double(pad.Paint().Document().History().ByteLimit()) / (1 << 20);
        Check(state, rig);
    }
    const double picture = double(width) * height * 4 / (1 << 20);
    const double screen = double(kScreen.width()) * kScreen.height() * 4 / (1 << 20);
    state.counters["base_MB"] = base;
    state.counters["rss_MB"] = resident;
    state.counters["above_base_MB"] = resident - base;
    state.counters["picture_MB"] = picture;
    state.counters["history_MB"] = history;
    state.counters["budget_MB"] = budget;
    // The picture, the history's budget and two screen-sized buffers.
    state.counters["allowed_above_base_MB"] = picture + budget + 2 * screen;
    // The same with the history as it is rather than its whole budget.
    state.counters["bound_with_history_MB"] = picture + history + 2 * screen;
}

void Sizes(benchmark::internal::Benchmark *b)
{
    PadSizes(b);
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
}

void MemorySizes(benchmark::internal::Benchmark *b)
{
    for (int kept : {0, 1})
        for (auto [w, h] : {std::pair{800, 600}, {1920, 1080}, {3840, 2160}, {7680, 4320}})
            b->Args({w, h, kept});
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}

} // namespace

BENCHMARK(BM_PadOpCommit)->Apply(Sizes);
BENCHMARK(BM_PadOpUndo)->Apply(Sizes);
BENCHMARK(BM_PadOpRedo)->Apply(Sizes);
BENCHMARK(BM_PadOpFloodFill)->Apply(Sizes);
BENCHMARK(BM_PadOpNewPicture)->Apply(Sizes);
BENCHMARK(BM_PadOpPlaceText)->Apply(Sizes);
BENCHMARK(BM_PadOperationsMemory)->Apply(MemorySizes);
