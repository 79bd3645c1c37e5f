#pragma once

#include <QImage>
#include <QString>

class QIODevice;

// JPEG through libjpeg-turbo's own API. libjpeg's fatal errors come back as a false result
// with a reason; they never end the process, and nothing is written to stderr.
class TJpegCodec {
public:
    enum TResult {
        jrOk,
        jrNotJpeg,  // not decodable or truncated
        jrTooLarge, // the header claims a side above maxSide; refused before any allocation
        jrNoMemory, // the target picture could not be allocated
        jrWriteFailed,
    };

    // Compresses picture (any format; RGB32 is used as it is) with the library's defaults,
    // quality 90, colour, sequential, and writes it to device.
    static TResult Write(const QImage &picture, QIODevice &device, QString &reason);

    // Decodes the JPEG read from device and draws it 1:1 at the top-left corner of a picture
    // of canvas's size, returned in result (RGB32): where the JPEG does not reach, result
    // holds canvas's pixels; what lies beyond canvas is cut off. canvas is never changed.
    static TResult Read(QIODevice &device, const QImage &canvas, int maxSide, QImage &result, QString &reason);
};
