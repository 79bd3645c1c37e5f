#include "TPictureFile.h"

#include "EPictureFile.h"
#include "TJpegCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>

namespace {

std::uint32_t ReadLe(const QByteArray &data, int offset, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | std::uint8_t(data[offset + i]);
    return value;
}

// Checks a bitmap file's headers before the decoder sees it: the signature, a sane size,
// and enough pixel data in the file. Qt's decoder itself accepts a cut-off file and returns
// a partly empty picture. Returns an empty text when the file looks whole.
QString CheckBitmapHeader(QFile &file, int maxSide)
{
    const qint64 fileSize = file.size();
    const QByteArray head = file.peek(14 + 40);
    if (head.size() < 14 + 12 || head[0] != 'B' || head[1] != 'M')
        return QStringLiteral("not a Windows bitmap");
    const std::uint32_t offBits = ReadLe(head, 10, 4);
    const std::uint32_t infoSize = ReadLe(head, 14, 4);
    qint64 width, height;
    std::uint32_t bitCount, compression = 0, sizeImage = 0;
    if (infoSize == 12) {
        width = ReadLe(head, 18, 2);
        height = ReadLe(head, 20, 2);
        bitCount = ReadLe(head, 24, 2);
    } else if (infoSize >= 40 && head.size() >= 14 + 40) {
        width = std::int32_t(ReadLe(head, 18, 4));
        height = std::int32_t(ReadLe(head, 22, 4));
        bitCount = ReadLe(head, 28, 2);
        compression = ReadLe(head, 30, 4);
        sizeImage = ReadLe(head, 34, 4);
    } else {
        return QStringLiteral("unknown bitmap header");
    }
    if (height < 0)
        height = -height; // rows stored top-down
    if (width <= 0 || height <= 0)
        return QStringLiteral("the bitmap has no pixels");
    if (width > maxSide || height > maxSide)
        return QStringLiteral("the picture claims %1 x %2 pixels, more than %3 x %3").arg(width).arg(height).arg(maxSide);
    if (offBits < 14 + infoSize || offBits > fileSize)
        return QStringLiteral("the bitmap data lies outside the file");
    qint64 needed;
    switch (compression) {
    case 0: // BI_RGB
    case 3: // BI_BITFIELDS
    case 6: // BI_ALPHABITFIELDS
        needed = ((width * bitCount + 31) / 32) * 4 * height;
        break;
    case 1: // BI_RLE8
    case 2: // BI_RLE4
        needed = sizeImage;
        break;
    default:
        return QStringLiteral("unsupported bitmap compression");
    }
    // The decoder reads the colour masks and the palette after the header and never goes back
    // for pixel data that the file says starts before their end: it reads the pixels from there.
    qint64 tables = 0;
    if (infoSize < 108 && bitCount >= 16 && (compression == 3 || compression == 6))
        tables = compression == 6 ? 16 : 12;
    if (bitCount <= 8) {
        const std::uint32_t used = infoSize >= 40 ? ReadLe(head, 46, 4) : 0;
        tables = qint64(used ? used : 1u << bitCount) * (infoSize == 12 ? 3 : 4);
    }
    const qint64 dataStart = std::max<qint64>(offBits, 14 + qint64(infoSize) + tables);
    if (dataStart + needed > fileSize)
        return QStringLiteral("the bitmap data ends too early");
    return {};
}

// Writes everything it is given to the target or fails with the system's reason. A file
// device reports a write cut short by a full disk as a short count without any error, and
// the writers above it then only know "Unknown error": the rest is written again, and that
// second write fails with the system's own words ("No space left on device").
class TWriteThrough : public QIODevice {
public:
    explicit TWriteThrough(QIODevice &target) : FTarget(target) { open(QIODevice::WriteOnly); }
    bool Failed() const { return FFailed; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        qint64 done = 0;
        while (done < size) {
            const qint64 n = FTarget.write(data + done, size - done);
            if (n <= 0) {
                FFailed = true;
                setErrorString(FTarget.errorString());
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    QIODevice &FTarget;
    bool FFailed = false;
};

void OpenForReading(QFile &file, const QString &fileName)
{
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists())
        throw EPictureFile(EPictureFile::pfCannotOpen, fileName, QStringLiteral("the file does not exist"));
    if (info.isDir())
        throw EPictureFile(EPictureFile::pfCannotOpen, fileName, QStringLiteral("it is a folder"));
    // A FIFO or a device would block the program, or never end.
    if (!info.isFile())
        throw EPictureFile(EPictureFile::pfCannotOpen, fileName, QStringLiteral("it is not a regular file"));
    if (!file.open(QIODevice::ReadOnly))
        throw EPictureFile(EPictureFile::pfCannotOpen, fileName, file.errorString());
}

} // namespace

bool TPictureFile::IsJpegName(const QString &fileName)
{
    // Cameras name their files "DSC0001.JPG": the ending counts in any letter case.
    return fileName.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)
        || fileName.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

void TPictureFile::Save(const QImage &picture, const QString &fileName)
{
    if (fileName.isEmpty())
        throw EPictureFile(EPictureFile::pfCannotCreate, fileName, QStringLiteral("no file name"));
    const QFileInfo existing(fileName);
    if (existing.isDir())
        throw EPictureFile(EPictureFile::pfCannotCreate, fileName, QStringLiteral("it is a folder"));
    QSaveFile out(fileName);
    // Unbuffered: a buffered file device loses the reason of a write that fails on flushing.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EPictureFile(EPictureFile::pfCannotCreate, fileName, out.errorString());
    // The new file takes the place of the old one with the old one's permission bits.
    struct stat old {};
    const bool replacing = existing.isFile() && ::stat(QFile::encodeName(fileName).constData(), &old) == 0;

    QString reason;
    bool written;
    TWriteThrough device(out);
    if (IsJpegName(fileName)) {
        written = TJpegCodec::Write(picture, device, reason) == TJpegCodec::jrOk;
    } else {
        QImageWriter writer(&device, "BMP");
        written = writer.write(picture.format() == QImage::Format_RGB32 ? picture
                                                                         : picture.convertToFormat(QImage::Format_RGB32));
        if (!written)
            reason = writer.errorString();
    }
    if (device.Failed()) {
        written = false;
        reason = device.errorString();
    }
    if (written && !out.flush()) {
        written = false;
        reason = out.errorString();
    }
    if (!written) {
        out.cancelWriting();
        throw EPictureFile(EPictureFile::pfWriteFailed, fileName, reason);
    }
    if (!out.commit())
        throw EPictureFile(EPictureFile::pfWriteFailed, fileName, out.errorString());
    if (replacing)
        ::chmod(QFile::encodeName(fileName).constData(), old.st_mode & 07777);
}

QImage TPictureFile::Load(const QString &fileName, const QImage &current)
{
    QFile file(fileName);
    OpenForReading(file, fileName);

    if (IsJpegName(fileName)) {
        QImage result;
        QString reason;
        if (TJpegCodec::Read(file, current, MaxSide, result, reason) != TJpegCodec::jrOk)
            throw EPictureFile(EPictureFile::pfNotAPicture, fileName, reason);
        return result;
    }

    const QString problem = CheckBitmapHeader(file, MaxSide);
    if (!problem.isEmpty())
        throw EPictureFile(EPictureFile::pfNotAPicture, fileName, problem);
    QImageReader reader(&file, "BMP");
    reader.setAutoDetectImageFormat(false);
    // Qt's default bound (128 MB) refuses pictures from about 5800 x 5800 up; every size up to
    // MaxSide x MaxSide at 32 bits must load, as every such size can be saved.
    reader.setAllocationLimit(BitmapAllocationLimitMB);
    QImage image = reader.read();
    if (image.isNull())
        throw EPictureFile(EPictureFile::pfNotAPicture, fileName, reader.errorString());
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        throw EPictureFile(EPictureFile::pfNotAPicture, fileName, QStringLiteral("not enough memory for the picture"));
    return image;
}
