#pragma once

#include <QHash>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <utility>
#include <vector>

enum TRubberScaleMode : std::uint8_t { rsOffset = 0, rsFactor = 1 };

// The history keeps at most this many undo steps: the one limit for every undo count, whether it
// comes from the file or is set in code.
constexpr int MaxUndoCount = 200;
constexpr int DefaultUndoCount = 100;
inline int LimitedUndoCount(int count) { return std::clamp(count, 0, MaxUndoCount); }
// The memory the history may hold, in MB; the oldest steps go first beyond it.
constexpr int DefaultUndoMemory = 256;
constexpr int MaxUndoMemory = 1 << 20;
inline int LimitedUndoMemory(int megabytes) { return std::clamp(megabytes, 0, MaxUndoMemory); }

// The user's settings, one field per key of Dwellpaint.ini beside the executable.
class TOptions {
public:
    // Loads the settings file of the program folder and hands the dwell values to ControlUnit.
    TOptions();
    // The same from another file (tests).
    explicit TOptions(const QString &fileName);

    int StarePhase1 = 1000;
    int StarePhase2 = 200;
    int StarePrecision = 5;
    int UndoCount = DefaultUndoCount;
    // MB the undo history may hold. Kept only by hand in the file: the options window shows
    // how many steps it holds but leaves it as it is.
    int UndoMemory = DefaultUndoMemory;
    QString PaintFont = QStringLiteral("Arial");
    // The points of text per step of the text size chooser.
    int FontFactor = DefaultFontFactor;
    int RubberScale = 5;
    TRubberScaleMode RubberScaleMode = rsOffset;
    int PicWidth = 800;
    int PicHeight = 600;
    double PrintFactor = 4;
    QString DefaultPath;
    QString DefaultFileName;
    int RasterWidth = 15;
    int StepSize = 50;
    // The gaze filter: cutoff at rest in Hz (0 turns it off) and how fast the cutoff rises
    // with the speed of the look. Kept only by hand in the file: the options window leaves
    // them as they are.
    double GazeFilterCutoff = DefaultGazeFilterCutoff;
    double GazeFilterBeta = DefaultGazeFilterBeta;
    // How far the samples of an eye's fixation may scatter, in degrees of visual angle, and how
    // far the user sits from the screen, in cm: together with the screen's size they give
    // the fixation's radius in pixels. Kept only by hand in the file.
    double FixationRadius = DefaultFixationRadius;
    double ViewingDistance = DefaultViewingDistance;
    // How near a placed point must come to a point worth meeting (the first point of the
    // figure, the corners and ends of figures drawn, the raster, the picture's edges) to be
    // put exactly on it, in screen pixels; 0 turns snapping off. Kept only by hand in the file.
    int SnapRadius = DefaultSnapRadius;
    // Whether a ring at the look shows how far a dwell has come (0 turns it off).
    bool DwellProgress = true;
    // Mouse clicks fire no control (1): for a user whose desktop also clicks where the look
    // rests, which would fire every control twice. Kept only by hand in the file.
    bool IgnoreClicks = false;
    // How many times the loupe beside the look on the pad magnifies the picture while a point is
    // counted; 0 turns the loupe off. Kept only by hand in the file.
    int LoupeZoom = DefaultLoupeZoom;
    // The on-screen keyboard's layout: "de", "en" or "es"; empty (or anything else) lets the
    // keyboard follow the program's language. Kept only by hand in the file.
    QString KeyboardLayout;
    // The language of the texts ("de", "en"); empty follows the desktop's locale. Read at start.
    QString Language;
    // The eye tracker's offset measured by the look check, in screen pixels (where the tracker
    // places the look, relative to where the eye is), and whether it is taken out of the looks.
    int LookOffsetX = 0;
    int LookOffsetY = 0;
    bool LookOffsetOn = false;
    // Whether the look check was offered at a start already: it is offered once.
    bool LookCheckOffered = false;

    static constexpr int DefaultFontFactor = 5;
    // The size the first text is written in, in points, until the user chooses another.
    static constexpr int DefaultTextPoints = 20;
    static constexpr int DefaultSnapRadius = 8;
    static constexpr int MaxSnapRadius = 100;
    static constexpr double DefaultGazeFilterCutoff = 0.5;
    static constexpr double DefaultGazeFilterBeta = 0.005;
    static constexpr double DefaultFixationRadius = 1.0;
    static constexpr double DefaultViewingDistance = 60;
    // The largest offset taken out, in pixels in each direction (some 2.5 degrees): a look that
    // lands further off needs the tracker's own calibration, and an offset read from a file
    // beyond it could leave the user unable to reach any control.
    static constexpr int MaxLookOffset = 100;
    static bool ValidLookOffset(int x, int y) { return std::abs(x) <= MaxLookOffset && std::abs(y) <= MaxLookOffset; }
    static constexpr int DefaultLoupeZoom = 4;
    static constexpr int MaxLoupeZoom = 16;

    // The bounds of the total dwell time (StarePhase1 + StarePhase2) in ms.
    static constexpr int MinDwellTime = 100;
    static constexpr int MaxDwellTime = 5000;
    // Whether the options window would accept these phases: the total within the bounds, the
    // warning phase not negative and shorter than the total.
    static bool ValidDwellTimes(int phase1, int phase2);

    // Reads the file. Dwell times outside ValidDwellTimes, a negative precision and a step
    // size below 1 take their defaults; the undo count is brought into 0..200 and the undo
    // memory into 0..MaxUndoMemory.
    void Load();
    // Reads the file afresh and writes into it only the keys whose values were changed since
    // the load or the last save, so that what another running program saved meanwhile stays;
    // then applies the dwell values. A failed write changes nothing on disk; the values hold
    // for this run all the same. False when the file could not be written (a read-only file or
    // folder, a file over the size limit).
    bool Save();
    // Why the last Save failed, in the system's words.
    const QString &SaveError() const { return FSaveError; }
    void ApplyDwellTimes();

    const QString &FileName() const { return FFileName; }
    // Why the settings file exists and could not be read at the last load (its defaults are
    // then in use); empty when it was read or is missing.
    const QString &LoadError() const { return FLoadError; }
    // The notice that names the unreadable settings file, for the start of a program.
    QString LoadErrorNotice() const;
    // The settings file the programs use.
    static QString SettingsFile();
    // The Language key of that file, for what is shown before the settings are loaded.
    static QString ReadLanguage();

private:
    // Each key with the text it is written as, from the fields, in the order of a new file.
    using TKeyTexts = std::vector<std::pair<QString, QString>>;
    TKeyTexts KeyTexts() const;
    void RememberSavedTexts(const TKeyTexts &texts);

    QString FFileName;
    QString FSaveError;
    QString FLoadError;
    // The texts of the keys as the file was read or last written by this object.
    QHash<QString, QString> FSavedTexts;
};

extern TOptions *Options;

// The folder of the running executable, without a trailing separator.
QString ProgramFolder();

// The settings file: Dwellpaint.ini in the program folder while the user may write it there,
// else Dwellpaint.ini in userFolder, first copied from the program folder's file if that exists.
QString SettingsFileName(const QString &programFolder, const QString &userFolder);
