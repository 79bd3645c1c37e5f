#include "TfrmMain.h"

#include "ButtonLook.h"
#include "ColourName.h"
#include "StartHelp.h"
#include "TControlUnit.h"
#include "TECButton.h"
#include "TECCenteredImage.h"
#include "TECDrawPad.h"
#include "TKeptCopy.h"
#include "TOptions.h"
#include "TfrmTools.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <utility>

TfrmMain *frmMain = nullptr;

namespace {

constexpr int kFontPixels = 16;
// Status bar, as designed.
constexpr int kLabel1Left = 88;
constexpr int kForecolorLeft = 184;
constexpr int kLabel2Left = 224;
constexpr int kBackcolorLeft = 320;
constexpr int kStatusLeft = 376;
constexpr int kRowTop = 16;
constexpr int kSwatchSize = 25;
constexpr int kStatusWidth = 777;
constexpr int kStatusHeight = 33;
constexpr int kDefaultRaster = 15;
constexpr int kArrowPixels = 36;

QFrame *MakePanel(QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setAutoFillBackground(true);
    return panel;
}

TECButton *MakeCaptionButton(QWidget *parent, const QString &caption)
{
    auto *b = new TECButton(parent);
    ButtonLook::ShowCaption(b, caption, kFontPixels);
    b->CursorStyle = ecsHand;
    b->WatchButton = false;
    return b;
}

QRect Within(const QRect &child, const QRect &parent)
{
    return child.translated(-parent.topLeft());
}

} // namespace

TfrmMain::TfrmMain(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Dwellpaint"));
    // Arial's metrics keep the captions inside the designed places ("Edgecolor:" ends before
    // its swatch); any sans face stands in where Arial's look-alike is missing.
    QFont face(QStringLiteral("Liberation Sans"));
    face.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    face.setStyleHint(QFont::SansSerif);
    setFont(ButtonLook::BoldFont(face, kFontPixels));
    HelpStarter = [](const QString &topic) { StartHelp(topic); };

    ECDrawPad = new TECDrawPad(this);
    ECDrawPad->move(PadLeft, PadTop);
    ECDrawPad->setAccessibleName(tr("Picture"));

    panMenu = MakePanel(this);
    ECIMenu = new TECCenteredImage(panMenu);
    ECIMenu->SetPicture(QImage(QStringLiteral(":/banners/menu.png")).convertToFormat(QImage::Format_RGB32));
    ECIMenu->SetCursorStyle(ecsHand);
    ECIMenu->OnStare = [this](QObject *s) { ECIMenuStare(s); };
    ECIMenu->setAccessibleName(tr("Menu"));
    ECBWatch = MakeCaptionButton(panMenu, tr("Watch"));
    ECBWatch->SetGroupIndex(1);
    ECBWatch->SetDown(true);
    ECBWatch->OnStare = [this](QObject *s) { ECBWatchStare(s); };
    ECBSketch = MakeCaptionButton(panMenu, tr("Sketch"));
    ECBSketch->SetGroupIndex(1);
    ECBSketch->setVisible(false);

    panTools = MakePanel(this);
    ECITools = new TECCenteredImage(panTools);
    ECITools->SetPicture(QImage(QStringLiteral(":/banners/tools.png")).convertToFormat(QImage::Format_RGB32));
    ECITools->SetCursorStyle(ecsHand);
    ECITools->OnStare = [this](QObject *s) { ECIToolsStare(s); };
    ECITools->setAccessibleName(tr("Tools"));

    panBottom = MakePanel(this);
    ECBHold = MakeCaptionButton(panBottom, tr("Hold"));
    ECBHold->SetGroupIndex(1);
    ECBHold->OnStare = [this](QObject *s) { ECBHoldStare(s); };
    ECBNotHold = MakeCaptionButton(panBottom, tr("NotHold"));
    ECBNotHold->SetGroupIndex(1);
    ECBNotHold->setVisible(false);
    ECBNotHold->SetDown(true);
    Label1 = new QLabel(tr("Edgecolor:"), panBottom);
    imForecolor = new QLabel(panBottom);
    imForecolor->resize(kSwatchSize, kSwatchSize);
    Label2 = new QLabel(tr("Fillcolor:"), panBottom);
    imBackcolor = new QLabel(panBottom);
    imBackcolor->resize(kSwatchSize, kSwatchSize);
    lblStatus = new QLabel(panBottom);
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblStatus->setWordWrap(false);
    lblStatus->setTextFormat(Qt::PlainText);
    ECBTakeBack = MakeCaptionButton(panBottom, tr("Take back point"));
    ECBTakeBack->OnStare = [this](QObject *s) { ECBTakeBackStare(s); };
    ECBTakeBack->setVisible(false);
    ECBLookCheck = MakeCaptionButton(panBottom, tr("Check the look"));
    ECBLookCheck->OnStare = [this](QObject *s) { ECBLookCheckStare(s); };
    ECBLookCheck->setAccessibleDescription(tr("Measures where the eye tracker puts the pointer when you look"));
    ECBLookCheck->setVisible(false);
    ECBHelp = new TECButton(panBottom);
    ECBHelp->resize(StripSize, StripSize);
    ECBHelp->CursorStyle = ecsHand;
    ButtonLook::ShowHelpGlyph(ECBHelp);
    ECBHelp->OnStare = [this](QObject *s) { ECBHelpStare(s); };

    // Above the pad, which they move where the picture is larger than the room for it.
    ECBScrollUp = MakeCaptionButton(this, QStringLiteral("\u25B2"));
    ECBScrollUp->OnStare = [this](QObject *s) { ECBScrollUpStare(s); };
    ECBScrollDown = MakeCaptionButton(this, QStringLiteral("\u25BC"));
    ECBScrollDown->OnStare = [this](QObject *s) { ECBScrollDownStare(s); };
    ECBScrollLeft = MakeCaptionButton(this, QStringLiteral("\u25C4"));
    ECBScrollLeft->OnStare = [this](QObject *s) { ECBScrollLeftStare(s); };
    ECBScrollRight = MakeCaptionButton(this, QStringLiteral("\u25BA"));
    ECBScrollRight->OnStare = [this](QObject *s) { ECBScrollRightStare(s); };
    for (TECButton *arrow : {ECBScrollUp, ECBScrollDown, ECBScrollLeft, ECBScrollRight})
        arrow->setFont(ButtonLook::BoldFont(font(), kArrowPixels));
    // The arrows' glyphs say nothing to assistive technology.
    ECBScrollUp->setAccessibleName(tr("Scroll up"));
    ECBScrollDown->setAccessibleName(tr("Scroll down"));
    ECBScrollLeft->setAccessibleName(tr("Scroll left"));
    ECBScrollRight->setAccessibleName(tr("Scroll right"));
    // Where both bars show, the corner between them is ground, not picture.
    panCorner = MakePanel(this);

    // The size of the design until the window is given the screen.
    resize(865, 606);
    FormCreate();
    FormResize();
}

TfrmMain::~TfrmMain()
{
    if (frmMain == this)
        frmMain = nullptr;
}

QSize TfrmMain::PictureSize()
{
    // The same bounds the renderer gives the picture.
    return TPaint::PictureSize();
}

TfrmMain::TLayout TfrmMain::ComputeLayout(QSize window, QSize picture, QPoint padOffset)
{
    const int w = window.width();
    const int h = window.height();
    TLayout l;
    l.panMenu = QRect(0, 0, w, StripSize);
    l.panBottom = QRect(0, h - StripSize, w, StripSize);
    l.panTools = QRect(0, StripSize, StripSize, std::max(0, h - 2 * StripSize));

    l.ECBWatch = QRect(0, 0, StripSize, StripSize);
    // The menu strip takes the rest of the top panel, right of Watch.
    l.ECIMenu = QRect(StripSize, 0, std::max(0, w - StripSize), StripSize);
    l.ECITools = l.panTools;

    // The pad can be dwelled on between the strips, all of it. Where the picture is wider or higher than that room, a bar of two arrows takes the
    // room's right or bottom edge (the one bar can make the other needed).
    const int roomWidth = std::max(0, w - StripSize);
    const int roomHeight = std::max(0, h - 2 * StripSize);
    bool across = false;
    bool down = false;
    for (int pass = 0; pass < 2; ++pass) {
        across = picture.width() > roomWidth - (down ? ScrollBarSize : 0);
        down = picture.height() > roomHeight - (across ? ScrollBarSize : 0);
    }
    const int viewWidth = std::max(0, roomWidth - (down ? ScrollBarSize : 0));
    const int viewHeight = std::max(0, roomHeight - (across ? ScrollBarSize : 0));
    l.PadView = QRect(StripSize, StripSize, viewWidth, viewHeight);
    l.MaxPadOffset = QPoint(std::max(0, picture.width() - viewWidth), std::max(0, picture.height() - viewHeight));
    const QPoint offset(std::clamp(padOffset.x(), 0, l.MaxPadOffset.x()), std::clamp(padOffset.y(), 0, l.MaxPadOffset.y()));
    l.ECDrawPad = QRect(QPoint(PadLeft, PadTop) - offset, picture);
    if (down) {
        const int half = viewHeight / 2;
        l.ECBScrollUp = QRect(StripSize + viewWidth, StripSize, ScrollBarSize, half);
        l.ECBScrollDown = QRect(StripSize + viewWidth, StripSize + half, ScrollBarSize, viewHeight - half);
    }
    if (across) {
        const int half = viewWidth / 2;
        l.ECBScrollLeft = QRect(StripSize, StripSize + viewHeight, half, ScrollBarSize);
        l.ECBScrollRight = QRect(StripSize + half, StripSize + viewHeight, viewWidth - half, ScrollBarSize);
    }

    const int bottom = l.panBottom.top();
    l.ECBHold = QRect(0, bottom, StripSize, StripSize);
    l.ECBHelp = QRect(w - StripSize, bottom, StripSize, StripSize);
    l.imForecolor = QRect(kForecolorLeft, bottom + kRowTop, kSwatchSize, kSwatchSize);
    l.imBackcolor = QRect(kBackcolorLeft, bottom + kRowTop, kSwatchSize, kSwatchSize);
    l.Label1 = QRect(kLabel1Left, bottom + kRowTop, kForecolorLeft - kLabel1Left, kSwatchSize);
    l.Label2 = QRect(kLabel2Left, bottom + kRowTop, kBackcolorLeft - kLabel2Left, kSwatchSize);
    l.ECBTakeBack = QRect(std::max(kStatusLeft, l.ECBHelp.left() - TakeBackWidth), bottom, TakeBackWidth, StripSize);
    // The status line ends where the help button begins on narrow screens; the take-back
    // button, shown only while a polygon or polyline is being built, lies over its end.
    const int statusWidth = std::clamp(l.ECBHelp.left() - kStatusLeft, 0, kStatusWidth);
    l.lblStatus = QRect(kStatusLeft, bottom + kRowTop, statusWidth, kStatusHeight);
    return l;
}

void TfrmMain::FormCreate()
{
    // The panels take the ground colour of the banner pictures, so the strips blend in.
    const QImage &banner = ECIMenu->Picture();
    if (banner.width() > 1 && banner.height() > 1) {
        const QColor ground = QColor::fromRgb(banner.pixel(1, 1));
        for (QFrame *panel : {panMenu, panTools, panBottom, panCorner}) {
            QPalette pal = panel->palette();
            pal.setColor(QPalette::Window, ground);
            panel->setPalette(pal);
        }
    }
    ApplyPadSettings();
    ECDrawPad->SetOnPictureChange([this](QObject *s) { RefreshStatus(s); });
    ECDrawPad->OnPointsChange = [this](QObject *) { RefreshTakeBack(); };
    RefreshStatus();
}

bool TfrmMain::FitsCaptionsNow() const
{
    return isVisible();
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The captions are fitted at the size the window is shown at.
    FormResize();
    if (AfterFirstPicture && windowHandle())
        windowHandle()->installEventFilter(this);
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        // Queued: the expose paints the window and sends the picture to the screen first.
        QTimer::singleShot(0, this, [this] {
            if (const auto after = std::exchange(AfterFirstPicture, nullptr))
                after();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TfrmMain::FormResize()
{
    const TLayout l = ComputeLayout(size(), PictureSize(), FPadOffset);
    FPadOffset = QPoint(PadLeft, PadTop) - l.ECDrawPad.topLeft();
    panMenu->setGeometry(l.panMenu);
    panTools->setGeometry(l.panTools);
    panBottom->setGeometry(l.panBottom);

    ECBWatch->setGeometry(Within(l.ECBWatch, l.panMenu));
    ECIMenu->setGeometry(Within(l.ECIMenu, l.panMenu));
    ECITools->setGeometry(Within(l.ECITools, l.panTools));
    // Setting the size it already has keeps the picture; another size starts a new one.
    ECDrawPad->setGeometry(l.ECDrawPad);

    ECBHold->setGeometry(Within(l.ECBHold, l.panBottom));
    ECBNotHold->setGeometry(Within(l.ECBHold, l.panBottom));
    Label1->move(Within(l.Label1, l.panBottom).topLeft());
    Label1->adjustSize();
    imForecolor->setGeometry(Within(l.imForecolor, l.panBottom));
    Label2->move(Within(l.Label2, l.panBottom).topLeft());
    Label2->adjustSize();
    imBackcolor->setGeometry(Within(l.imBackcolor, l.panBottom));
    lblStatus->setGeometry(Within(l.lblStatus, l.panBottom));
    ECBHelp->setGeometry(Within(l.ECBHelp, l.panBottom));
    ECBTakeBack->setGeometry(Within(l.ECBTakeBack, l.panBottom));
    ECBLookCheck->setGeometry(Within(l.ECBTakeBack, l.panBottom));
    ECBSketch->setGeometry(Within(l.ECBWatch, l.panMenu));
    if (FitsCaptionsNow()) {
        ButtonLook::FitCaption(lblStatus, kFontPixels);
        for (TECButton *b : {ECBWatch, ECBHold, ECBTakeBack, ECBLookCheck})
            ButtonLook::FitCaption(b, kFontPixels);
    }

    const struct {
        TECButton *button;
        QRect place;
        bool usable;
    } arrows[] = {{ECBScrollUp, l.ECBScrollUp, FPadOffset.y() > 0},
                  {ECBScrollDown, l.ECBScrollDown, FPadOffset.y() < l.MaxPadOffset.y()},
                  {ECBScrollLeft, l.ECBScrollLeft, FPadOffset.x() > 0},
                  {ECBScrollRight, l.ECBScrollRight, FPadOffset.x() < l.MaxPadOffset.x()}};
    for (const auto &a : arrows) {
        a.button->setGeometry(a.place);
        a.button->setVisible(!a.place.isEmpty());
        // At the end of the picture an arrow has nothing to move.
        a.button->setEnabled(a.usable);
    }
    panCorner->setGeometry(l.ECBScrollDown.left(), l.ECBScrollRight.top(), ScrollBarSize, ScrollBarSize);
    panCorner->setVisible(!l.ECBScrollDown.isEmpty() && !l.ECBScrollRight.isEmpty());
    ShowNoticeText();
}

void TfrmMain::ScrollPad(int dx, int dy)
{
    FPadOffset += QPoint(dx, dy);
    FormResize();
}

// A dwell on an arrow moves the picture by half the view, which reaches the end of the
// picture in a few dwells while keeping part of what was seen in view.
void TfrmMain::ECBScrollUpStare(QObject *)
{
    ScrollPad(0, -std::max(1, ECBScrollUp->height()));
}

void TfrmMain::ECBScrollDownStare(QObject *)
{
    ScrollPad(0, std::max(1, ECBScrollDown->height()));
}

void TfrmMain::ECBScrollLeftStare(QObject *)
{
    ScrollPad(-std::max(1, ECBScrollLeft->width()), 0);
}

void TfrmMain::ECBScrollRightStare(QObject *)
{
    ScrollPad(std::max(1, ECBScrollRight->width()), 0);
}

void TfrmMain::DrawSwatch(QImage &picture, QLabel *target, TColor color, bool transparent)
{
    picture = QImage(kSwatchSize, kSwatchSize, QImage::Format_RGB32);
    if (transparent) {
        // The usual sign of "nothing": white would look like a white fill.
        for (int y = 0; y < kSwatchSize; ++y)
            for (int x = 0; x < kSwatchSize; ++x)
                picture.setPixel(x, y, (x / CheckerSize + y / CheckerSize) % 2 ? CheckerDark : CheckerLight);
    }
    QPainter p(&picture);
    p.setPen(Qt::black);
    if (transparent)
        p.setBrush(Qt::NoBrush);
    else
        p.setBrush(ColorToQColor(color));
    p.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    p.end();
    target->setPixmap(QPixmap::fromImage(picture));
}

void TfrmMain::ShowNotice(const QString &text)
{
    FNotice = text;
    ShowNoticeText();
}

void TfrmMain::ShowNoticeText()
{
    if (FNotice.isEmpty())
        return;
    // Cut to the line's width, so the start (what happened, the file's name) stays readable.
    lblStatus->setText(lblStatus->fontMetrics().elidedText(FNotice, Qt::ElideRight, lblStatus->width()));
}

void TfrmMain::RefreshStatus(QObject *)
{
    const TPaintInfo &info = ECDrawPad->PaintInfo;
    FNotice.clear();
    lblStatus->setText(info.StatusText());
    // On a narrow screen a long status takes a smaller size rather than losing its end.
    if (FitsCaptionsNow())
        ButtonLook::FitCaption(lblStatus, kFontPixels);
    DrawSwatch(FForecolor, imForecolor, info.Pen->Color);
    DrawSwatch(FBackcolor, imBackcolor, info.Brush->Color, info.Brush->Style == bsClear);
    imForecolor->setAccessibleName(tr("Edge colour: ") + ColourName(info.Pen->Color));
    imBackcolor->setAccessibleName(tr("Fill colour: ") +
                                   (info.Brush->Style == bsClear ? tr("transparent") : ColourName(info.Brush->Color)));
    if (info.Tool == ptWatch)
        ECBWatch->SetDown(true);
    else
        ECBSketch->SetDown(true);
    RefreshTakeBack();
}

void TfrmMain::RefreshTakeBack()
{
    ECBTakeBack->setVisible(ECDrawPad->CanTakeBackPoint());
    ECBTakeBack->raise();
    // The user is drawing: the offer has had its time.
    if (ECBTakeBack->isVisible())
        ECBLookCheck->setVisible(false);
}

void TfrmMain::OfferLookCheck()
{
    if (ECBTakeBack->isVisible())
        return;
    ECBLookCheck->setVisible(true);
    ECBLookCheck->raise();
}

void TfrmMain::ECBLookCheckStare(QObject *)
{
    ECBLookCheck->setVisible(false);
    if (RunLookCheck)
        RunLookCheck();
}

void TfrmMain::ECBTakeBackStare(QObject *)
{
    ECDrawPad->TakeBackPoint();
    RefreshTakeBack();
}

QString TfrmMain::BroughtBackNotice(const QDateTime &time)
{
    return tr("The unsaved picture of %1 was brought back.").arg(QLocale().toString(time, QLocale::ShortFormat));
}

bool TfrmMain::KeepCopyIn(std::shared_ptr<TKeptCopy> keep)
{
    std::optional<TKeptCopy::TFound> found = keep ? keep->TakeFound() : std::nullopt;
    if (found)
        ECDrawPad->Paint().BringBack(std::move(found->Picture), found->FileName);
    ECDrawPad->Paint().Document().KeepCopyIn(std::move(keep));
    if (!found)
        return false;
    ECDrawPad->ShowCurrentPicture();
    RefreshStatus();
    ShowNotice(BroughtBackNotice(found->Time));
    return true;
}

void TfrmMain::ECIMenuStare(QObject *)
{
    if (OpenDocumentMenu)
        OpenDocumentMenu(ECDrawPad);
    // A raster width changed in the options window shows at the next move over the pad.
    ApplyPadSettings();
}

void TfrmMain::ApplyPadSettings()
{
    ECDrawPad->Raster = Options ? Options->RasterWidth : kDefaultRaster;
    ECDrawPad->SnapRadius = Options ? Options->SnapRadius : TOptions::DefaultSnapRadius;
}

void TfrmMain::ECIToolsStare(QObject *)
{
    if (frmTools)
        frmTools->Execute(ECDrawPad);
    RefreshStatus();
}

void TfrmMain::ECBWatchStare(QObject *)
{
    ECDrawPad->PaintInfo.SetTool(ptWatch);
    ECBWatch->SetDown(true);
    RefreshStatus();
}

void TfrmMain::ECBHoldStare(QObject *)
{
    TPaintInfo &info = ECDrawPad->PaintInfo;
    if (info.Hold) {
        ECBNotHold->SetDown(true);
        info.Hold = false;
    } else {
        ECBHold->SetDown(true);
        info.Hold = true;
    }
}

void TfrmMain::ECBHelpStare(QObject *)
{
    if (HelpStarter)
        HelpStarter(QStringLiteral("6.1"));
}
