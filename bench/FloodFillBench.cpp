// Flood fill of a 3840 x 2160 picture against std::fill of the same picture's bytes, on the
// pictures of FillPictures.h. Both start from the same untouched picture in every iteration.
#include "BenchSupport.h"
#include "FillPictures.h"
#include "FloodFill.h"

#include <algorithm>

namespace {

constexpr QRgb FillColour = 0xFF2080F0u;

void BM_FloodFill(benchmark::State &state)
{
    const FillPictures::TCase c = FillPictures::Cases()[size_t(state.range(0))];
    state.SetLabel(c.Name);
    const QImage expected = FillPictures::ReferenceFill(c.Picture, c.Start, FillColour);
    QImage picture = c.Picture.copy();
    auto *bits = reinterpret_cast<std::uint32_t *>(picture.bits());
    const size_t pixels = size_t(picture.sizeInBytes()) / 4;
    TRatioTimer timer;
    timer.IterateFromSameState(
        state, [&] { std::memcpy(bits, c.Picture.constBits(), pixels * 4); },
        [&] {
            std::fill(bits, bits + pixels, FillColour);
            benchmark::DoNotOptimize(bits);
            benchmark::ClobberMemory();
        },
        [&] {
            FloodFill(picture, c.Start, FillColour);
            benchmark::DoNotOptimize(bits);
            benchmark::ClobberMemory();
        });
    if (picture != expected)
        state.SkipWithError("the fill differs from the reference fill");
}

} // namespace

BENCHMARK(BM_FloodFill)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
