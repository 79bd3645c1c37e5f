#include "TfrmMain.h"

#include "ButtonLook.h"
#include "StartHelp.h"
#include "TControlUnit.h"
#include "TECButton.h"
#include "TECCenteredImage.h"
#include "TECDrawPad.h"
#include "TOptions.h"
#include "TfrmTools.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <algorithm>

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

    // The pad lies below the strips: they overlap its first row and column by one pixel.
    ECDrawPad = new TECDrawPad(this);
    ECDrawPad->move(PadLeft, PadTop);

    panMenu = MakePanel(this);
    ECIMenu = new TECCenteredImage(panMenu);
    ECIMenu->SetPicture(QImage(QStringLiteral(":/banners/menu.png")).convertToFormat(QImage::Format_RGB32));
    ECIMenu->SetCursorStyle(ecsHand);
    ECIMenu->OnStare = [this](QObject *s) { ECIMenuStare(s); };
    ECBWatch = MakeCaptionButton(panMenu, QStringLiteral("Watch"));
    ECBWatch->SetGroupIndex(1);
    ECBWatch->SetDown(true);
    ECBWatch->OnStare = [this](QObject *s) { ECBWatchStare(s); };
    ECBSketch = MakeCaptionButton(panMenu, QStringLiteral("Sketch"));
    ECBSketch->SetGroupIndex(1);
    ECBSketch->setVisible(false);

    panTools = MakePanel(this);
    ECITools = new TECCenteredImage(panTools);
    ECITools->SetPicture(QImage(QStringLiteral(":/banners/tools.png")).convertToFormat(QImage::Format_RGB32));
    ECITools->SetCursorStyle(ecsHand);
    ECITools->OnStare = [this](QObject *s) { ECIToolsStare(s); };

    panBottom = MakePanel(this);
    ECBHold = MakeCaptionButton(panBottom, QStringLiteral("Hold"));
    ECBHold->SetGroupIndex(1);
    ECBHold->OnStare = [this](QObject *s) { ECBHoldStare(s); };
    ECBNotHold = MakeCaptionButton(panBottom, QStringLiteral("NotHold"));
    ECBNotHold->SetGroupIndex(1);
    ECBNotHold->setVisible(false);
    ECBNotHold->SetDown(true);
    Label1 = new QLabel(QStringLiteral("Edgecolor:"), panBottom);
    imForecolor = new QLabel(panBottom);
    imForecolor->resize(kSwatchSize, kSwatchSize);
    Label2 = new QLabel(QStringLiteral("Fillcolor:"), panBottom);
    imBackcolor = new QLabel(panBottom);
    imBackcolor->resize(kSwatchSize, kSwatchSize);
    lblStatus = new QLabel(panBottom);
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblStatus->setWordWrap(false);
    lblStatus->setTextFormat(Qt::PlainText);
    ECBHelp = new TECButton(panBottom);
    ECBHelp->resize(StripSize, StripSize);
    ECBHelp->CursorStyle = ecsHand;
    ButtonLook::ShowHelpGlyph(ECBHelp);
    ECBHelp->OnStare = [this](QObject *s) { ECBHelpStare(s); };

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

TfrmMain::TLayout TfrmMain::ComputeLayout(QSize window, QSize picture)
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
    l.ECDrawPad = QRect(QPoint(PadLeft, PadTop), picture);

    const int bottom = l.panBottom.top();
    l.ECBHold = QRect(0, bottom, StripSize, StripSize);
    l.ECBHelp = QRect(w - StripSize, bottom, StripSize, StripSize);
    l.imForecolor = QRect(kForecolorLeft, bottom + kRowTop, kSwatchSize, kSwatchSize);
    l.imBackcolor = QRect(kBackcolorLeft, bottom + kRowTop, kSwatchSize, kSwatchSize);
    l.Label1 = QRect(kLabel1Left, bottom + kRowTop, kForecolorLeft - kLabel1Left, kSwatchSize);
    l.Label2 = QRect(kLabel2Left, bottom + kRowTop, kBackcolorLeft - kLabel2Left, kSwatchSize);
    // The status line ends where the help button begins on narrow screens.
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
        for (QFrame *panel : {panMenu, panTools, panBottom}) {
            QPalette pal = panel->palette();
            pal.setColor(QPalette::Window, ground);
            panel->setPalette(pal);
        }
    }
    ECDrawPad->Raster = Options ? Options->RasterWidth : kDefaultRaster;
    ECDrawPad->SetOnPictureChange([this](QObject *s) { RefreshStatus(s); });
    RefreshStatus();
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TfrmMain::FormResize()
{
    const TLayout l = ComputeLayout(size(), PictureSize());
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
    ECBSketch->setGeometry(Within(l.ECBWatch, l.panMenu));
    ShowNoticeText();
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
    DrawSwatch(FForecolor, imForecolor, info.Pen->Color);
    DrawSwatch(FBackcolor, imBackcolor, info.Brush->Color, info.Brush->Style == bsClear);
    if (info.Tool == ptWatch)
        ECBWatch->SetDown(true);
    else
        ECBSketch->SetDown(true);
}

void TfrmMain::ECIMenuStare(QObject *)
{
    if (OpenDocumentMenu)
        OpenDocumentMenu(ECDrawPad);
    // A raster width changed in the options window shows at the next move over the pad.
    ECDrawPad->Raster = Options ? Options->RasterWidth : kDefaultRaster;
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
