#include "TOptions.h"

#include "TControlUnit.h"
#include "TIniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

TOptions *Options = nullptr;

namespace {

const QString Section = QStringLiteral("Dwellpaint");

const int DefaultPhase1 = 1000;
const int DefaultPhase2 = 200;
const int DefaultPrecision = 5;
const int DefaultStepSize = 50;
const int DefaultPrintFactor = 4;

// A whole-string signed decimal; anything else (letters, blanks inside, out of range) gives
// the key's default, so a hand-edited file cannot turn a setting into 0.
int ReadInteger(const TIniFile &ini, const QString &key, int defaultValue)
{
    bool ok = false;
    const int value = ini.ReadString(Section, key, QString::number(defaultValue)).toInt(&ok, 10);
    return ok ? value : defaultValue;
}

// A decimal with a point, whatever the user's locale, so a file means the same on every
// machine. A decimal comma is understood too: earlier versions wrote the locale's separator,
// and never a group separator, so "4,5" in such a file can only be four and a half.
double ReadDecimal(const TIniFile &ini, const QString &key, double defaultValue)
{
    QString text = ini.ReadString(Section, key, QString()).trimmed();
    if (text.count(QLatin1Char(',')) == 1 && !text.contains(QLatin1Char('.')))
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    return ok && std::isfinite(value) ? value : defaultValue;
}

// The shortest general form, up to 15 significant digits, with a point; whole numbers carry
// no point at all.
QString FormatDecimal(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace

bool TOptions::ValidDwellTimes(int phase1, int phase2)
{
    const qint64 total = qint64(phase1) + phase2;
    return total >= MinDwellTime && total <= MaxDwellTime && phase2 >= 0 && phase2 < total;
}

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString SettingsFileName(const QString &programFolder, const QString &userFolder)
{
    const QString beside = programFolder + QStringLiteral("/Dwellpaint.ini");
    const QFileInfo file(beside);
    if (file.exists() ? file.isWritable() : QFileInfo(programFolder).isWritable())
        return beside;
    // An installed program folder belongs to the system: each user keeps a file of their own,
    // which starts as a copy of the program folder's (the administrator's defaults).
    const QString own = userFolder + QStringLiteral("/Dwellpaint.ini");
    if (!QFileInfo::exists(own)) {
        QDir().mkpath(userFolder);
        // The copy keeps the source's permissions, which may not let its owner write.
        if (file.exists() && QFile::copy(beside, own))
            QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner);
    }
    return own;
}

QString TOptions::SettingsFile()
{
    return SettingsFileName(ProgramFolder(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                                 + QStringLiteral("/dwellpaint"));
}

TOptions::TOptions() : TOptions(SettingsFile()) {}

TOptions::TOptions(const QString &fileName) : FFileName(fileName)
{
    Load();
    ApplyDwellTimes();
}

void TOptions::Load()
{
    const TIniFile ini(FFileName);

    // Values the options window would refuse could lock the user out (a dwell of days, a
    // precision nothing stays within) with no way to reach that window: they take their
    // defaults, the two dwell phases together.
    StarePhase1 = ReadInteger(ini, QStringLiteral("StarePhase1"), DefaultPhase1);
    StarePhase2 = ReadInteger(ini, QStringLiteral("StarePhase2"), DefaultPhase2);
    if (!ValidDwellTimes(StarePhase1, StarePhase2)) {
        StarePhase1 = DefaultPhase1;
        StarePhase2 = DefaultPhase2;
    }
    StarePrecision = ReadInteger(ini, QStringLiteral("StarePrecision"), DefaultPrecision);
    if (StarePrecision < 0)
        StarePrecision = DefaultPrecision;
    UndoCount = LimitedUndoCount(ReadInteger(ini, QStringLiteral("UndoCount"), DefaultUndoCount));
    UndoMemory = LimitedUndoMemory(ReadInteger(ini, QStringLiteral("UndoMemory"), DefaultUndoMemory));
    PaintFont = ini.ReadString(Section, QStringLiteral("PaintFont"), QStringLiteral("Arial"));
    FontFactor = ReadInteger(ini, QStringLiteral("FontFactor"), DefaultFontFactor);
    if (FontFactor < 1) // text of size 0 or below cannot be drawn
        FontFactor = DefaultFontFactor;
    RubberScale = ReadInteger(ini, QStringLiteral("RubberScale"), 5);
    RubberScaleMode =
        ini.ReadString(Section, QStringLiteral("RubberScaleMode"), QStringLiteral("offset"))
                == QLatin1String("factor")
            ? rsFactor
            : rsOffset;
    PicWidth = ReadInteger(ini, QStringLiteral("PicWidth"), 800);
    PicHeight = ReadInteger(ini, QStringLiteral("PicHeight"), 600);
    PrintFactor = ReadDecimal(ini, QStringLiteral("PrintFactor"), DefaultPrintFactor);
    DefaultPath = ini.ReadString(Section, QStringLiteral("DefaultPath"), QString());
    DefaultFileName = ini.ReadString(Section, QStringLiteral("DefaultFileName"), QString());
    RasterWidth = ReadInteger(ini, QStringLiteral("RasterWidth"), 15);
    StepSize = ReadInteger(ini, QStringLiteral("StepSize"), DefaultStepSize);
    if (StepSize <= 0) // the up/down buttons would not change anything, or run backwards
        StepSize = DefaultStepSize;
    // A negative value means nothing; 0 is the way to turn the filter off.
    GazeFilterCutoff = ReadDecimal(ini, QStringLiteral("GazeFilterCutoff"), DefaultGazeFilterCutoff);
    if (GazeFilterCutoff < 0)
        GazeFilterCutoff = DefaultGazeFilterCutoff;
    GazeFilterBeta = ReadDecimal(ini, QStringLiteral("GazeFilterBeta"), DefaultGazeFilterBeta);
    if (GazeFilterBeta < 0)
        GazeFilterBeta = DefaultGazeFilterBeta;
    // Radii and distances that mean nothing (none, negative, or far beyond a desk) take their
    // defaults.
    FixationRadius = ReadDecimal(ini, QStringLiteral("FixationRadius"), DefaultFixationRadius);
    if (!(FixationRadius > 0 && FixationRadius <= 10))
        FixationRadius = DefaultFixationRadius;
    ViewingDistance = ReadDecimal(ini, QStringLiteral("ViewingDistance"), DefaultViewingDistance);
    if (!(ViewingDistance >= 10 && ViewingDistance <= 500))
        ViewingDistance = DefaultViewingDistance;
    // A radius beyond any sensible one would pull every point somewhere else.
    SnapRadius = ReadInteger(ini, QStringLiteral("SnapRadius"), DefaultSnapRadius);
    if (SnapRadius < 0 || SnapRadius > MaxSnapRadius)
        SnapRadius = DefaultSnapRadius;
    DwellProgress = ReadInteger(ini, QStringLiteral("DwellProgress"), 1) != 0;
    IgnoreClicks = ReadInteger(ini, QStringLiteral("IgnoreClicks"), 0) != 0;
    // 1 would magnify nothing; beyond the maximum the loupe shows too few pixels to aim among.
    LoupeZoom = ReadInteger(ini, QStringLiteral("LoupeZoom"), DefaultLoupeZoom);
    if (LoupeZoom != 0 && (LoupeZoom < 2 || LoupeZoom > MaxLoupeZoom))
        LoupeZoom = DefaultLoupeZoom;
    KeyboardLayout = ini.ReadString(Section, QStringLiteral("KeyboardLayout"), QString());
    Language = ini.ReadString(Section, QStringLiteral("Language"), QString()).trimmed();
    LookOffsetX = ReadInteger(ini, QStringLiteral("LookOffsetX"), 0);
    LookOffsetY = ReadInteger(ini, QStringLiteral("LookOffsetY"), 0);
    LookOffsetOn = ReadInteger(ini, QStringLiteral("LookOffsetOn"), 0) != 0;
    if (!ValidLookOffset(LookOffsetX, LookOffsetY)) {
        LookOffsetX = LookOffsetY = 0;
        LookOffsetOn = false;
    }
    LookCheckOffered = ReadInteger(ini, QStringLiteral("LookCheckOffered"), 0) != 0;

    FLoadError = ini.ReadError();
    // What the file stands for now: a save writes only the keys that differ from it.
    RememberSavedTexts(KeyTexts());
}

QString TOptions::LoadErrorNotice() const
{
    if (FLoadError.isEmpty())
        return QString();
    return QCoreApplication::translate("TOptions", "The settings file \"%1\" cannot be read (%2): the default settings are in use.")
        .arg(FFileName, FLoadError);
}

QString TOptions::ReadLanguage()
{
    return TOptions(SettingsFile()).Language;
}

TOptions::TKeyTexts TOptions::KeyTexts() const
{
    TKeyTexts texts;
    auto write = [&texts](const char *key, const QString &value) { texts.push_back({QLatin1String(key), value}); };

    write("StarePhase1", QString::number(StarePhase1));
    write("StarePhase2", QString::number(StarePhase2));
    write("StarePrecision", QString::number(StarePrecision));
    write("UndoCount", QString::number(UndoCount));
    write("PaintFont", PaintFont);
    write("FontFactor", QString::number(FontFactor));
    write("RubberScale", QString::number(RubberScale));
    write("RubberScaleMode", RubberScaleMode == rsFactor ? QStringLiteral("factor")
                                                         : QStringLiteral("offset"));
    write("PicWidth", QString::number(PicWidth));
    write("PicHeight", QString::number(PicHeight));
    write("PrintFactor", FormatDecimal(PrintFactor));
    write("DefaultPath", DefaultPath);
    write("DefaultFileName", DefaultFileName);
    write("RasterWidth", QString::number(RasterWidth));
    write("StepSize", QString::number(StepSize));
    write("Language", Language);
    write("LookOffsetX", QString::number(LookOffsetX));
    write("LookOffsetY", QString::number(LookOffsetY));
    write("LookOffsetOn", LookOffsetOn ? QStringLiteral("1") : QStringLiteral("0"));
    write("LookCheckOffered", LookCheckOffered ? QStringLiteral("1") : QStringLiteral("0"));
    return texts;
}

bool TOptions::Save()
{
    // The folder is kept without its closing separator, in memory as well; the root folder
    // "/" is all separator and stays, or the user's choice of it would be lost.
    if (DefaultPath.size() > 1 && DefaultPath.endsWith(QLatin1Char('/')))
        DefaultPath.chop(1);

    // The file as it is now, with what another running program wrote since this one read it:
    // only the keys changed here are written over, so the other program's changes stay.
    TIniFile ini(FFileName);
    const TKeyTexts texts = KeyTexts();
    for (const auto &[key, text] : texts)
        if (FSavedTexts.value(key) != text)
            ini.WriteString(Section, key, text);

    // A file that cannot be written (a read-only program folder) stops nothing: the new values
    // stay in force for this run, and the caller tells the user they will not last. They stay
    // changed, so that the next save tries them again.
    const bool written = ini.UpdateFile();
    FSaveError = written ? QString() : ini.ErrorString();
    if (written)
        RememberSavedTexts(texts);

    ApplyDwellTimes();
    return written;
}

void TOptions::RememberSavedTexts(const TKeyTexts &texts)
{
    FSavedTexts.clear();
    for (const auto &[key, text] : texts)
        FSavedTexts.insert(key, text);
}

void TOptions::ApplyDwellTimes()
{
    if (!ControlUnit)
        return;
    ControlUnit->Phase1Time = StarePhase1;
    ControlUnit->Phase2Time = StarePhase2;
    ControlUnit->Precision = StarePrecision;
    ControlUnit->SetGazeFilter(GazeFilterCutoff, GazeFilterBeta);
    ControlUnit->SetViewing(FixationRadius, ViewingDistance);
    ControlUnit->SetShowProgress(DwellProgress);
    ControlUnit->SetLookOffset(LookOffsetOn ? QPointF(LookOffsetX, LookOffsetY) : QPointF());
}
