#include "TfrmNumber.h"
#include "RunModal.h"

#include "ButtonLook.h"
#include "StartHelp.h"
#include "TControlUnit.h"
#include "TECButton.h"
#include "TECTrackBar.h"

#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>

TfrmNumber *frmNumber = nullptr;

namespace {

// Layout as designed for a client area of 1090 x 749; the window spans the screen's width.
constexpr int kDesignWidth = 1090;
constexpr int kDesignHeight = 749;
constexpr int kMessageHeight = 57;
constexpr int kSliderHeight = 45;
constexpr int kButtonTop = 56;
constexpr int kButtonHeight = 65;
constexpr int kTakeLeft = 40;
constexpr int kTakeRightMargin = kDesignWidth - (40 + 920);
constexpr int kHelpSize = 65;
constexpr int kHelpRightMargin = kDesignWidth - (983 + 65);

} // namespace

TfrmNumber::TfrmNumber(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Number chooser"));
    HelpStarter = [](const QString &topic) { StartHelp(topic); };

    lblMessage = new QLabel(tr("Please choose count"), this);
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setFont(ButtonLook::BoldFont(lblMessage->font(), 32));

    Image = new QLabel(this);
    Image->setAlignment(Qt::AlignCenter);

    ECTrackBar = new TECTrackBar(this);
    // Cursor id 1 as designed; the dwell detector keeps it up to date from here on.
    ECTrackBar->setCursor(ControlUnit->StareCursor(crStareHand));
    // The question names the number the slider chooses.
    lblMessage->setBuddy(ECTrackBar);

    ECBTake = new TECButton(this);
    ButtonLook::ShowCaption(ECBTake, tr("Take"), 19);
    ECBTake->CursorStyle = ecsHand;
    ECBTake->OnStare = [this](QObject *s) { ECBTakeStare(s); };

    ECBHelp = new TECButton(this);
    ECBHelp->resize(kHelpSize, kHelpSize);
    ECBHelp->CursorStyle = ecsHand;
    ButtonLook::ShowHelpGlyph(ECBHelp);
    ECBHelp->OnStare = [this](QObject *s) { ECBHelpStare(s); };

    resize(kDesignWidth, kDesignHeight);
    LayOut();

    ECTrackBar->OnChange = [this](QObject *s) { ECTrackBarChange(s); };
    ECTrackBar->SetMax(14);
    ECTrackBar->SetMin(5);
    ECTrackBar->SetValue(6);
}

TfrmNumber::~TfrmNumber()
{
    if (frmNumber == this)
        frmNumber = nullptr;
}

int TfrmNumber::Execute(int min, int max, int start, TPreviewProc previewProc, const QString &message,
                        const QString &topic)
{
    PreviewProc = std::move(previewProc);
    ECTrackBar->SetMin(min);
    ECTrackBar->SetMax(max);
    ECTrackBar->SetValue(start);
    lblMessage->setText(message);
    HelpTopic = topic;
    ECBHelp->setVisible(!HelpTopic.isEmpty());
    FormShow();
    // Drawn for the starting value as well: when the slider already held it no change is
    // reported, and the preview would still show the previous caller's kind of picture.
    ECTrackBarChange(ECTrackBar);
    RunModal(*this);
    return ECTrackBar->Value();
}

QRect TfrmNumber::PlaceOn(const QRect &area, const QMargins &frame)
{
    const int width = std::max(1, area.width() - frame.left() - frame.right());
    const int height = std::clamp(area.height() - frame.top() - frame.bottom(), 1, kDesignHeight);
    return QRect(area.x() + frame.left(), area.y() + area.height() - frame.bottom() - height, width, height);
}

void TfrmNumber::FitTo(const QRect &area)
{
    const QRect place = PlaceOn(area, FrameMargins());
    if (geometry() != place)
        setGeometry(place);
    LayOut();
}

QMargins TfrmNumber::FrameMargins() const
{
    const QWindow *window = windowHandle();
    return window ? window->frameMargins() : QMargins();
}

void TfrmNumber::FormShow()
{
    if (QScreen *s = screen())
        FitTo(s->availableGeometry());
}

void TfrmNumber::FormActivate()
{
    // A window manager adds its frame only once the window is up: the window is placed again
    // with it, so that neither the title nor the slider leaves the screen.
    FormShow();
    ECTrackBar->Repaint();
}

void TfrmNumber::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TfrmNumber::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfrmNumber::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    LayOut();
}

void TfrmNumber::LayOut()
{
    const int w = width();
    const int h = height();
    lblMessage->setGeometry(0, 0, w, kMessageHeight);
    ECTrackBar->setGeometry(0, h - kSliderHeight, w, kSliderHeight);
    Image->setGeometry(0, kMessageHeight, w, std::max(0, h - kMessageHeight - kSliderHeight));
    ECBTake->setGeometry(kTakeLeft, kButtonTop, std::max(0, w - kTakeLeft - kTakeRightMargin), kButtonHeight);
    ECBHelp->setGeometry(w - kHelpRightMargin - kHelpSize, kButtonTop, kHelpSize, kHelpSize);
    ECBTake->raise();
    ECBHelp->raise();
    // The cells follow the width at once, so a dwell never hits a table of an older width.
    ECTrackBar->Repaint();
}

void TfrmNumber::ECTrackBarChange(QObject *)
{
    FPreviewBitmap = QImage(Image->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    FPreviewBitmap.fill(Qt::white);
    if (PreviewProc)
        PreviewProc(ECTrackBar->Value(), FPreviewBitmap);
    Image->setPixmap(QPixmap::fromImage(FPreviewBitmap));
}

void TfrmNumber::ECBTakeStare(QObject *)
{
    done(QDialog::Accepted);
}

void TfrmNumber::ECBHelpStare(QObject *)
{
    // The button is hidden without a topic, but a hidden control can still be the detector's
    // current one from an earlier showing.
    if (HelpTopic.isEmpty() || !HelpStarter)
        return;
    HelpStarter(HelpTopic);
}
