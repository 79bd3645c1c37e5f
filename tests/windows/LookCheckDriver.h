#pragma once

// Runs the look check with a gaze player: the eye dwells on the buttons and rests on each dot
// as it comes, seen by the tracker `offset` away; the settings are a file of the test's own.
#include "ActivateWindow.h"
#include "GazePlayer.h"
#include "TECButton.h"
#include "TOptions.h"
#include "TfrmCalibration.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

// The samples of an eye resting on `at` for `ms`, times from 0.
using TEyeRest = std::function<std::vector<TGazeSample>(QPointF at, qint64 ms)>;

class TLookCheckDriver {
public:
    explicit TLookCheckDriver(TGazePlayer &player) : FPlayer(player)
    {
        FSaved = Options;
        options = std::make_unique<TOptions>(dir.filePath(QStringLiteral("Dwellpaint.ini")));
        Options = options.get();
    }
    ~TLookCheckDriver() { Options = FSaved; }

    // The eye rests on `at` (screen) for `ms`, seen `offset` away.
    void Rest(const TEyeRest &eye, QPointF at, qint64 ms)
    {
        std::vector<TGazeSample> samples = eye(at + offset, ms);
        const qint64 from = FPlayer.Now() + 1;
        FPlayer.Play(samples, from);
        FPlayer.RunUntil(from + ms);
    }
    void DwellOn(const TEyeRest &eye, TECButton *button)
    {
        Rest(eye, QPointF(button->mapToGlobal(button->rect().center())), 1700);
    }
    // From the introduction to the result: Start, then each dot as it comes.
    void RunDots(const TEyeRest &eye, TfrmCalibration &check, int skippedDot = -1)
    {
        DwellOn(eye, check.ECBStart);
        for (int guard = 0; guard < 10 && check.Stage() == TfrmCalibration::TStage::Dots; ++guard) {
            const int dot = check.DotIndex();
            if (dot == skippedDot) {
                // Looks at nothing of the check until the dot is given up.
                Rest(eye, QPointF(check.mapToGlobal(QPoint(check.width() / 2, check.height() / 2 + 150))),
                     TfrmCalibration::DotTimeoutMs + 300);
                check.Tick();
            } else {
                Rest(eye, check.DotOnScreen(), 1600);
            }
        }
    }

    QPointF offset;
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;

private:
    TGazePlayer &FPlayer;
    TOptions *FSaved = nullptr;
};
