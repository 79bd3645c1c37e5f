// Any bytes handed to the picture loader as a JPEG or a bitmap must end in a picture or in
// EPictureFile: never a crash, a process exit, a hang or an allocation beyond the size limit.
#include "EPictureFile.h"
#include "FuzzTarget.h"
#include "TPictureFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

QString TempName(const char *extension)
{
    return QDir::tempPath() + QStringLiteral("/dwell-fuzz-%1.%2").arg(getpid()).arg(QLatin1String(extension));
}

QByteArray Encoded(const QImage &image, const char *extension)
{
    const QString name = TempName(extension);
    TPictureFile::Save(image, name);
    QFile file(name);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    QFile::remove(name);
    return bytes;
}

// The input's first byte picks the reader: odd the bitmap's, even the JPEG's; the rest is the
// file. A mutation of the first byte carries a body into the other reader.
constexpr char JpegSelector = 0;
constexpr char BitmapSelector = 1;

// Loads the input as the target does; throws EPictureFile for a file that is no picture.
QImage LoadInput(const std::uint8_t *data, std::size_t size)
{
    const QString name = TempName(data[0] & 1 ? "bmp" : "jpg");
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    }
    QImage current(64, 48, QImage::Format_RGB32);
    current.fill(Qt::white);
    struct TRemove {
        QString Name;
        ~TRemove() { QFile::remove(Name); }
    } remove{name};
    return TPictureFile::Load(name, current);
}

} // namespace

std::vector<QByteArray> FuzzSeeds()
{
    QImage image(37, 21, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7, y * 11, (x ^ y) * 5));
    const std::vector<QByteArray> seeds = {QByteArray(1, JpegSelector) + Encoded(image, "jpg"),
                                           QByteArray(1, BitmapSelector) + Encoded(image, "bmp")};
    // Each seed must reach the reader it was made for: one that lands in the other reader is
    // refused at once, and its reader would hardly be fuzzed at all.
    for (const QByteArray &seed : seeds) {
        try {
            if (LoadInput(reinterpret_cast<const std::uint8_t *>(seed.constData()), std::size_t(seed.size())).isNull())
                abort();
        } catch (const EPictureFile &e) {
            std::fprintf(stderr, "a seed does not load: %s\n", e.what());
            abort();
        }
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    try {
        const QImage loaded = LoadInput(data, size);
        if (loaded.width() > TPictureFile::MaxSide || loaded.height() > TPictureFile::MaxSide)
            abort();
    } catch (const EPictureFile &) {
    }
    return 0;
}
