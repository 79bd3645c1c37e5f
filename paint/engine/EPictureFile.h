#pragma once

#include <QString>
#include <stdexcept>

// The failure of reading or writing a picture file. The menu shows one message for
// pfCannotOpen and another for every other load failure; a save reports pfCannotCreate when
// the file cannot be created at all and pfWriteFailed when writing or replacing it failed
// (an existing file of that name is then left as it was).
class EPictureFile : public std::runtime_error {
public:
    enum TKind {
        pfCannotOpen,   // missing, unreadable or a folder
        pfNotAPicture,  // not decodable, truncated, or larger than the size limit
        pfCannotCreate, // the file (or its temporary twin) cannot be created in that folder
        pfWriteFailed,  // the picture could not be written out completely
    };

    EPictureFile(TKind kind, const QString &fileName, const QString &reason);

    TKind Kind() const { return FKind; }
    const QString &FileName() const { return FFileName; }
    // What went wrong, e.g. "No such file or directory" or "truncated JPEG data".
    const QString &Reason() const { return FReason; }
    // One line for a message box, naming the file and the reason.
    QString Message() const;

private:
    TKind FKind;
    QString FFileName;
    QString FReason;
};
