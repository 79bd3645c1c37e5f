#pragma once

#include <QImage>
#include <QSize>

// The white pictures the documents start from. The program's first one can be made ahead, on a
// thread of its own, while the application object and the first windows are being made: the
// pixels of a large picture are fresh memory whose first touch costs about as long as all the
// rest of the start (a 3840 x 2160 picture: 33 MB, some 15 ms here).
class TWhitePicture {
public:
    // Starts making a white picture of size on a thread of its own. Only the first call does.
    static void Prepare(QSize size);
    // A white QImage::Format_RGB32 picture of size: the prepared one when it has that size
    // (waiting for it if need be; it is handed out once), else a new one.
    static QImage Take(QSize size);
    // Lets go of the prepared picture, waiting for it if need be, so that none is kept unused.
    static void Discard();
    // A new white picture of size, made at once.
    static QImage Make(QSize size);
};
