// Every window at every screen size the programs support: no two visible dwell controls may
// overlap (a dwell on the overlap fires whichever the pointer reports first), and none may
// reach beyond its window. A new window joins by one line in kWindows.
#include "IEyeControl.h"
#include "ScopedDetector.h"
#include "TKbrd.h"
#include "TfrmColor.h"
#include "TfrmMain.h"
#include "TfrmMsg.h"
#include "TfrmNumber.h"
#include "TfrmTools.h"
#include "TfrmMenu.h"
#include "TfrmOptions.h"
#include "TOpenFileListForm1.h"
#include "TOpenForm.h"
#include "TSaveFileListForm1.h"
#include "TSaveForm.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds a window and lays it out as it would be shown on a screen of the given size.
using TWindowMaker = std::function<std::unique_ptr<QWidget>(QSize screen)>;

struct TWindowCase {
    const char *Name;
    TWindowMaker Make;
    // Class of a control that lies beneath the others by design, like the drawing pad under
    // the strips that cover its first row and column: it may be overlapped and may reach
    // beyond the window (a large picture is cut off at the window's edge).
    const char *Beneath = nullptr;
};

// A hidden window gets its resize event only when it is shown: send it now, so that the
// window lays itself out as it does on the screen.
void LayOut(QWidget &window, QSize size)
{
    const QSize old = window.size();
    window.resize(size);
    QResizeEvent event(size, old);
    QCoreApplication::sendEvent(&window, &event);
}

template <class Window> std::unique_ptr<QWidget> Sized(QSize size)
{
    auto window = std::make_unique<Window>();
    LayOut(*window, size);
    return window;
}

// Windows that place and size themselves for the screen they are shown on.
template <class Window> std::unique_ptr<QWidget> Fitted(QSize size)
{
    auto window = std::make_unique<Window>();
    window->FitTo(QRect(QPoint(0, 0), size));
    return window;
}

const TWindowCase kWindows[] = {
    {"main window", [](QSize s) { return Sized<TfrmMain>(s); }, "TECDrawPad"},
    {"tools palette", [](QSize s) { return Sized<TfrmTools>(QSize(TfrmTools::DesignWidth, s.height())); }},
    {"colour chooser", [](QSize s) { return Sized<TfrmColor>(s); }},
    {"number chooser", [](QSize s) { return Sized<TfrmNumber>(QSize(s.width(), TfrmNumber().height())); }},
    {"keyboard",
     [](QSize s) {
         auto k = std::make_unique<TKbrd>(nullptr);
         LayOut(*k, s);
         k->ApplyLayout(s);
         return std::unique_ptr<QWidget>(std::move(k));
     }},
    {"document menu", [](QSize s) { return Fitted<TfrmMenu>(s); }},
    {"save dialog", [](QSize s) { return Fitted<TSaveForm>(s); }},
    {"save folder browser", [](QSize s) { return Fitted<TSaveFileListForm1>(s); }},
    {"open dialog", [](QSize s) { return Fitted<TOpenForm>(s); }},
    {"open file browser", [](QSize s) { return Fitted<TOpenFileListForm1>(s); }},
    {"options", [](QSize s) { return Fitted<TfrmOptions>(s); }},
    {"message box with help",
     [](QSize) {
         auto m = std::make_unique<TfrmMsg>(nullptr);
         m->Prepare(QStringLiteral("The picture has changed. Should it be saved before?"), mbsYesNoCancel, mkQuestion,
                    QStringLiteral("3.3"));
         return std::unique_ptr<QWidget>(std::move(m));
     }},
};

const QSize kScreens[] = {{800, 600}, {1024, 768}, {1280, 1024}, {1920, 1080}};

struct TPlaced {
    QString Name;
    QRect Rect; // in window coordinates
    bool Beneath;
};

std::vector<TPlaced> VisibleDwellControls(QWidget &window, const char *beneath)
{
    std::vector<TPlaced> found;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!dynamic_cast<IEyeControl *>(w) || !w->isVisibleTo(&window))
            continue;
        const QRect rect(w->mapTo(&window, QPoint(0, 0)), w->size());
        const QString name = QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
                                 .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                                : w->objectName())
                                 .arg(w->property("text").toString())
                                 .arg(rect.x())
                                 .arg(rect.y())
                                 .arg(rect.width())
                                 .arg(rect.height());
        found.push_back({name, rect,
                         beneath && w->inherits(beneath)});
    }
    return found;
}

class DwellControlOverlap : public ::testing::TestWithParam<QSize> {
protected:
    ScopedDetector detector;
};

TEST_P(DwellControlOverlap, NoTwoDwellControlsOfAWindowOverlapAndNoneLeavesIt)
{
    const QSize screen = GetParam();
    for (const TWindowCase &c : kWindows) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<QWidget> window = c.Make(screen);
        const std::vector<TPlaced> controls = VisibleDwellControls(*window, c.Beneath);
        ASSERT_FALSE(controls.empty());
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (controls[i].Beneath)
                continue;
            EXPECT_TRUE(window->rect().contains(controls[i].Rect))
                << controls[i].Name.toStdString() << " reaches beyond the window";
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_TRUE(controls[j].Beneath || !controls[i].Rect.intersects(controls[j].Rect))
                    << controls[i].Name.toStdString() << " and " << controls[j].Name.toStdString() << " overlap";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DwellControlOverlap, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace
