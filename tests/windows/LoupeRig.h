// The drawing pad in a window of the recordings' 1280 x 1024, with a dwell button beside it,
// fed by the recorded-gaze player (the detector with the programs' default settings) on a clock
// of the test's own; every point the pad places is recorded with its time.
#pragma once

#include "ActivateWindow.h"
#include "GazeTrace.h"
#include "RecordedGaze.h"
#include "RecordedGazePlayer.h"
#include "TECButton.h"
#include "TECDrawPad.h"
#include "TOptions.h"
#include "TPadLoupe.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class TLoupeRig {
public:
    static constexpr QRect PadArea{0, 0, 1000, 1024};
    static constexpr QRect ButtonArea{1040, 400, 200, 200};

    explicit TLoupeRig(int loupeZoom) : FSettings(FEmpty.filePath(QStringLiteral("Dwellpaint.ini")))
    {
        FSettings.LoupeZoom = loupeZoom;
        FSaved = Options;
        Options = &FSettings;
        window.setGeometry(0, 0, TRecordedGaze::ScreenWidth, TRecordedGaze::ScreenHeight);
        pad = new TECDrawPad(&window);
        pad->setGeometry(PadArea);
        button = new TECButton(&window);
        button->setGeometry(ButtonArea);
        button->OnStare = [this](QObject *) { ++buttonFires; };
        // Every dwell that placed a point (also the one that completed a figure) leaves it in
        // DwellX, DwellY.
        pad->OnPointsChange = [this](QObject *) { placed.push_back({player.Now(), QPoint(pad->DwellX, pad->DwellY)}); };
        window.show();
        ActivateWindow(window);
        player.Windows = {&window};
    }
    ~TLoupeRig() { Options = FSaved; }

    struct TPlaced {
        qint64 t;
        QPoint at;
    };

    // A fresh rectangle whose first corner is to be placed; the look rests on `home` first.
    void StartFigure()
    {
        pad->PaintInfo.SetTool(ptRectangle);
        pad->PaintInfo.Hold = true;
        placed.clear();
    }
    // Where the loupe shows the picture point `p`, on the screen.
    QPoint LoupeShows(QPoint p) const { return pad->mapToGlobal(pad->Loupe()->Geometry().Shows(p)); }
    bool LoupeOpen() const { return pad->Loupe() && pad->Loupe()->IsOpen() && pad->Loupe()->isVisible(); }

    // Gaze-like samples: a saccade from where the eye is to `to` (none when `from` is null),
    // then a rest there for `ms`, at `rate` with noise `sigma` and a drift of `drift` px/s.
    void Rest(QPoint from, QPoint to, qint64 ms, double rate, double sigma, std::uint32_t seed, double drift = 0)
    {
        TGazeTrace trace(rate, sigma, seed);
        trace.DriftPxPerS = drift;
        if (!from.isNull())
            trace.Fixate(from, 1000 / int(rate) + 1).Saccade(to);
        trace.Fixate(to, ms);
        const qint64 offset = player.Now() + 1;
        player.Play(trace.Samples(), offset);
        player.RunUntil(offset + trace.End());
    }
    // A recorded human fixation moved onto `at`, after a saccade from `from` (none when null).
    void RestRecorded(QPoint from, QPoint at, qint64 ms)
    {
        if (!from.isNull()) {
            TGazeTrace trace(60, 0, 1);
            trace.Fixate(from, 17).Saccade(at);
            const qint64 offset = player.Now() + 1;
            player.Play(trace.Samples(), offset);
            player.RunUntil(offset + trace.End());
        }
        player.RestRecorded(at, ms);
    }

    TRecordedGazePlayer player;
    QWidget window;
    TECDrawPad *pad = nullptr;
    TECButton *button = nullptr;
    int buttonFires = 0;
    std::vector<TPlaced> placed;

private:
    QTemporaryDir FEmpty;
    TOptions FSettings;
    TOptions *FSaved = nullptr;
};
