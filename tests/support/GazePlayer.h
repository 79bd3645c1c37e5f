#pragma once

#include "FakePointer.h"
#include "GazeTrace.h"
#include "ManualClock.h"
#include "TControlUnit.h"

#include <QWidget>
#include <memory>
#include <vector>

// A dwell detector of the test's own that is fed gaze traces through real windows: each sample
// moves the fake pointer and goes to the widget under it as a mouse move, as the desktop would
// deliver it, and the detector's timer and rest gap are run by hand on a manual clock when they
// fall due. Results are exact and the same on every run. Stands in for the process's
// ControlUnit while it lives.
class TGazePlayer {
public:
    // The gaze filter as given; no press pause, so that time is only what the trace says.
    TGazePlayer(double filterCutoff, double filterBeta);
    ~TGazePlayer();
    TGazePlayer(const TGazePlayer &) = delete;
    TGazePlayer &operator=(const TGazePlayer &) = delete;

    // The windows that receive the samples, topmost first.
    std::vector<QWidget *> Windows;

    // Plays the samples, each at `offset` + its time; ticks and settles due in between run first.
    void Play(const std::vector<TGazeSample> &samples, qint64 offset = 0);
    // One sample at the clock's present time.
    void Sample(QPoint screen);
    // Runs the clock on to `t`, with the ticks and settles that fall due until then.
    void RunUntil(qint64 t);
    qint64 Now() const { return clock->now; }

    std::unique_ptr<TControlUnit> unit;
    FakePointer *pointer = nullptr;
    ManualClock *clock = nullptr;

private:
    TControlUnit *FSaved = nullptr;
};
