// A dwell button painted as the window shows it, when the style must draw its bevel afresh
// (the picture cache, held small, no longer has it). Baseline: the same button painted with
// the bevel from the cache. Sizes: a key of the keyboard and a large menu button at 1920 x 1080.
#include "BenchSupport.h"
#include "ButtonLook.h"
#include "TECButton.h"

#include <QImage>
#include <QPixmapCache>

namespace {

void BM_ButtonPaintBevelDrawnAfresh(benchmark::State &state)
{
    ButtonLook::LimitPictureCache();
    const QSize size(int(state.range(0)), int(state.range(1)));
    TECButton cached, fresh;
    for (TECButton *b : {&cached, &fresh}) {
        ButtonLook::ShowCaption(b, QStringLiteral("Save"), 28);
        b->resize(size);
    }
    QImage pixels(size + QSize(400, 0), QImage::Format_ARGB32_Premultiplied);
    cached.render(&pixels);
    int step = 0;

    TRatioTimer timer;
    timer.Iterate(
        state,
        [&] {
            cached.render(&pixels);
            benchmark::DoNotOptimize(pixels.constBits());
        },
        [&] {
            // A size not drawn for the last 400 paints: far more than the cache holds.
            fresh.resize(size.width() + 1 + step++ % 400, size.height());
            fresh.render(&pixels);
            benchmark::DoNotOptimize(pixels.constBits());
        });
}

} // namespace

BENCHMARK(BM_ButtonPaintBevelDrawnAfresh)->Args({120, 110})->Args({460, 200})->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);
