#include "XDesktop.h"

#include <QProcess>
#include <QRect>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <ctime>

double MonotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

XDesktop::XDesktop() : FDisplay(XOpenDisplay(nullptr)) {}

XDesktop::~XDesktop()
{
    if (FDisplay)
        XCloseDisplay(FDisplay);
}

void XDesktop::MoveTo(QPoint p)
{
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
}

QPoint XDesktop::Pointer() const
{
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(FDisplay, DefaultRootWindow(FDisplay), &root, &child, &rx, &ry, &wx, &wy, &mask);
    return QPoint(rx, ry);
}

QImage XDesktop::Cursor(QPoint *hotSpot) const
{
    XFixesCursorImage *c = XFixesGetCursorImage(FDisplay);
    if (!c)
        return {};
    QImage image(c->width, c->height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < c->height; ++y)
        for (int x = 0; x < c->width; ++x)
            image.setPixel(x, y, uint(c->pixels[y * c->width + x] & 0xffffffffu));
    if (hotSpot)
        *hotSpot = QPoint(c->xhot, c->yhot);
    XFree(c);
    return image;
}

QImage XDesktop::Grab(QRect area) const
{
    XImage *x = XGetImage(FDisplay, DefaultRootWindow(FDisplay), area.x(), area.y(), unsigned(area.width()),
                          unsigned(area.height()), AllPlanes, ZPixmap);
    if (!x)
        return {};
    QImage image(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y)
        for (int x0 = 0; x0 < area.width(); ++x0)
            image.setPixel(x0, y, uint(XGetPixel(x, x0, y)) | 0xff000000u);
    XDestroyImage(x);
    return image;
}
