#pragma once

#include <QDialog>
#include <QImage>
#include <QMargins>
#include <QRect>
#include <QString>
#include <functional>

class QLabel;
class TECButton;
class TECTrackBar;

// The caller's preview drawing: draws `Value` into `Bitmap`, which comes in at the size of the
// preview area and may be given another size.
using TPreviewProc = std::function<void(int Value, QImage &Bitmap)>;

// The modal number chooser along the bottom of the screen: a message, the caller's preview of
// the value on the slider, the dwell slider and "Take". There is no cancel.
class TfrmNumber : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNumber(QWidget *parent = nullptr);
    ~TfrmNumber() override;

    // Sets up the slider (min, max, start), shows `message`, offers help at `topic` (no help
    // button when it is empty), shows the window modally and returns the value on the slider.
    int Execute(int min, int max, int start, TPreviewProc previewProc, const QString &message,
                const QString &topic);

    TPreviewProc PreviewProc;
    QString HelpTopic;
    // The window's place on a screen whose usable area is `area`, `frame` being the margins a
    // window manager puts around it: along the bottom edge across the whole width, at the
    // designed height or, on a lower screen, as high as the area allows with its frame, so
    // that the message, Take, help and the slider all show.
    static QRect PlaceOn(const QRect &area, const QMargins &frame = {});
    // Takes its place on that area and lays the controls out.
    void FitTo(const QRect &area);

    // The picture the preview was last drawn into, as shown in Image.
    const QImage &PreviewBitmap() const { return FPreviewBitmap; }

    // Starts the help viewer; the help launch by default, replaceable so that nothing is
    // started where no viewer is wanted.
    std::function<void(const QString &topic)> HelpStarter;

    QLabel *lblMessage;
    QLabel *Image;
    TECTrackBar *ECTrackBar;
    TECButton *ECBTake;
    TECButton *ECBHelp;

    void ECTrackBarChange(QObject *sender);
    void ECBTakeStare(QObject *sender);
    void ECBHelpStare(QObject *sender);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void FormActivate();
    void LayOut();
    // The frame a window manager has put around the window, none before it has one.
    QMargins FrameMargins() const;

    QImage FPreviewBitmap;
};

// The program's number chooser, created at start and reused.
extern TfrmNumber *frmNumber;
