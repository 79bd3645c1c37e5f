#pragma once

#include "DialogHooks.h"
#include "TDotRest.h"

#include <QDialog>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QTimer>
#include <array>
#include <optional>
#include <vector>

class QLabel;
class TECButton;

// The look check: a window of its own, covering the screen, that measures the eye tracker's
// constant offset with nothing but looks. Five dots come one after another (the middle and near
// the four corners); where the look rests on each is measured from the pointer itself, and the
// offset of those rests from the dots is shown in plain words, with the choice to use it, to
// try again, or to leave.
class TfrmCalibration : public QDialog {
    Q_OBJECT
public:
    enum class TStage { Intro, Dots, Result };
    static constexpr int DotCount = 5;
    // A dot that no look has rested on after this long is given up: the next one comes.
    static constexpr qint64 DotTimeoutMs = 8000;
    // Where the dots lie in from the edges, as a share of the screen's width and height: the
    // corners, where a tracker is least exact, stay out of reach.
    static constexpr double DotInset = 0.15;
    static constexpr int DotRadius = 18;

    explicit TfrmCalibration(QWidget *parent = nullptr);

    // Shows the window modally over the whole screen, at its introduction.
    void Execute();
    // The dots for a window of `size`, in window coordinates, in the order they come.
    static std::array<QPointF, DotCount> DotPlaces(QSize size);
    // The offset in plain words.
    static QString OffsetText(QPointF offset);
    static QString NoResultText();

    // One sample of the tracker's pointer, in screen coordinates, at the detector's clock.
    void TakeSample(QPoint screen);
    // Gives up a dot that waited too long; run by a timer, public for the tests' clock.
    void Tick();

    TStage Stage() const { return FStage; }
    // The dot on show, 0 to DotCount - 1.
    int DotIndex() const { return FDot; }
    // The dot on show in screen coordinates.
    QPointF DotOnScreen() const;
    // What the last round of dots measured, none when it could not.
    const std::optional<QPointF> &Measured() const { return FMeasured; }

    QLabel *lblText;
    TECButton *ECBStart;
    TECButton *ECBUse;
    TECButton *ECBAgain;
    TECButton *ECBLeave;
    TECButton *ECBHelp;

    TAskProc AskUser;
    THelpProc HelpStarter;

    void ECBStartStare(QObject *sender);
    void ECBUseStare(QObject *sender);
    void ECBAgainStare(QObject *sender);
    void ECBLeaveStare(QObject *sender);
    void ECBHelpStare(QObject *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowStage(TStage stage);
    void StartDot(int index);
    void NextDot();
    void Finish();
    void LayOut();
    // A fixation's radius on this screen, in pixels (one degree).
    double Radius() const;

    TStage FStage = TStage::Intro;
    int FDot = 0;
    qint64 FDotShownAt = 0;
    std::vector<TDotRest> FRests;
    std::optional<QPointF> FMeasured;
    QTimer FTimer;
};
