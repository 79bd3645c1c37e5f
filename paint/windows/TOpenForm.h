#pragma once

#include "DialogHooks.h"
#include "TCentredDialog.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QLineEdit;
class TECButton;

// The open dialog: the chosen file's full name, a button into the file browser, and a
// 233 x 233 preview of the picture.
class TOpenForm : public TCentredDialog {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 623;
    static constexpr int DesignHeight = 355;
    static constexpr int PreviewSide = 233;

    explicit TOpenForm(QWidget *parent = nullptr);

    // Shows the dialog starting at `startFolder` (DefaultPath when that is no folder); returns
    // the name accepted by OK, or empty text.
    QString Execute(const QString &startFolder);

    // Where a picture of `picture` size is drawn in a preview of `box` size: keeping its
    // aspect ratio, touching two opposite edges, centred.
    static QRect PreviewRect(QSize picture, QSize box);
    // The file decoded for the preview; a null image when it cannot be decoded.
    static QImage DecodePreview(const QString &fileName);

    QString ResultFileName;

    QLabel *Label1;
    QLineEdit *Edit1;
    TECButton *ECButton3; // Select a file...
    TECButton *ECBHelp;
    TECButton *ECButton5; // Cancel
    TECButton *ECButton6; // OK
    TECButton *ECButton7; // Watch
    TECButton *ECButton8; // Work
    // The preview only shows: a plain image, so no dwell cursor suggests it could be chosen.
    QLabel *Image1;
    // The picture the preview shows now.
    const QImage &PreviewPicture() const { return FPreview; }

    // The file browser started from `path`; returns the chosen file or empty text.
    std::function<QString(const QString &path)> BrowseFile;
    TNoteProc ShowNote;
    THelpProc HelpStarter;

    void FormActivate() override;
    void Edit1Change();
    void ECButton3Stare(QObject *sender);
    void ECButton5Stare(QObject *sender);
    void ECButton6Stare(QObject *sender);
    void ECButton7Stare(QObject *sender);
    void ECButton8Stare(QObject *sender);
    void ECBHelpStare(QObject *sender);

private:
    QImage FPreview;
};

extern TOpenForm *OpenForm;
