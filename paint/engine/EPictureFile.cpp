/*
 * Words a picture file failure from its kind, file name and reason: once at construction as UTF-8
 * for what(), and again as a QString whenever Message() is called.
 */
#include "EPictureFile.h"

namespace {

QString Describe(EPictureFile::TKind kind, const QString &fileName, const QString &reason)
{
    QString text;
    // There is no default case: a new kind without its own case would leave only the reason.
    switch (kind) {
    case EPictureFile::pfCannotOpen:
        text = QStringLiteral("The file %1 could not be opened").arg(fileName);
        break;
    case EPictureFile::pfNotAPicture:
        text = QStringLiteral("The file %1 is not a picture that can be read").arg(fileName);
        break;
    case EPictureFile::pfCannotCreate:
        text = QStringLiteral("The file %1 could not be created").arg(fileName);
        break;
    case EPictureFile::pfWriteFailed:
        text = QStringLiteral("The file %1 could not be written").arg(fileName);
        break;
    }
    // With pfCannotOpen, "a.bmp" and "denied" this gives "The file a.bmp could not be opened:
    // denied"; an empty reason adds no colon.
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason;
    return text;
}

} // namespace

// The base is initialised before the fields, so Describe gets the parameters here.
EPictureFile::EPictureFile(TKind kind, const QString &fileName, const QString &reason)
    : std::runtime_error(Describe(kind, fileName, reason).toStdString()), FKind(kind), FFileName(fileName),
      FReason(reason)
{
}

QString EPictureFile::Message() const
{
    return Describe(FKind, FFileName, FReason);
}
