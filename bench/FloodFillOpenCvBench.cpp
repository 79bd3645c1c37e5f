// Flood fill against OpenCV's cv::floodFill (4-connected, on the same 32-bit pixels seen as one
// 32-bit integer each), on the pictures of FillPictures.h. Built only when OpenCV's
// development files are installed; the programs never use OpenCV.
#if DWELL_BENCH_OPENCV
#include "BenchSupport.h"
#include "FillPictures.h"
#include "FloodFill.h"

#include <opencv2/imgproc.hpp>

namespace {

constexpr QRgb FillColour = 0xFF2080F0u;

void BM_FloodFillVsOpenCv(benchmark::State &state)
{
    const FillPictures::TCase c = FillPictures::Cases()[size_t(state.range(0))];
    state.SetLabel(c.Name);
    QImage picture = c.Picture.copy();
    auto *bits = picture.bits();
    cv::Mat mat(picture.height(), picture.width(), CV_32SC1, bits, size_t(picture.bytesPerLine()));
    TRatioTimer timer;
    timer.IterateFromSameState(
        state, [&] { std::memcpy(bits, c.Picture.constBits(), size_t(picture.sizeInBytes())); },
        [&] {
            cv::floodFill(mat, cv::Point(c.Start.x(), c.Start.y()), cv::Scalar(double(std::int32_t(FillColour))),
                          nullptr, cv::Scalar(0), cv::Scalar(0), 4);
            benchmark::DoNotOptimize(bits);
            benchmark::ClobberMemory();
        },
        [&] {
            FloodFill(picture, c.Start, FillColour);
            benchmark::DoNotOptimize(bits);
            benchmark::ClobberMemory();
        });
}

} // namespace

BENCHMARK(BM_FloodFillVsOpenCv)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
#endif
