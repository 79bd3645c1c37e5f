// Any bytes handed to the picture loader as a JPEG or a bitmap must end in a picture or in
// EPictureFile: never a crash, a process exit, a hang or an allocation beyond the size limit.
#include "EPictureFile.h"
#include "FuzzTarget.h"
#include "TPictureFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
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

} // namespace

std::vector<QByteArray> FuzzSeeds()
{
    QImage image(37, 21, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7, y * 11, (x ^ y) * 5));
    // The first byte picks the type, so a mutation can carry a JPEG body into the bitmap path.
    return {QByteArray(1, 'j') + Encoded(image, "jpg"), QByteArray(1, 'b') + Encoded(image, "bmp")};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QString name = TempName(data[0] & 1 ? "bmp" : "jpg");
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    }
    QImage current(64, 48, QImage::Format_RGB32);
    current.fill(Qt::white);
    try {
        const QImage loaded = TPictureFile::Load(name, current);
        if (loaded.isNull() || loaded.width() > TPictureFile::MaxSide || loaded.height() > TPictureFile::MaxSide)
            abort();
    } catch (const EPictureFile &) {
    }
    QFile::remove(name);
    return 0;
}
