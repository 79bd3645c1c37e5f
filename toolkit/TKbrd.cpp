#include "TKbrd.h"
#include "RunModal.h"

#include "ButtonLook.h"
#include "StartHelp.h"
#include "TControlUnit.h"
#include "TECButton.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <algorithm>

namespace {

struct KeyDef {
    const char16_t *lower;
    const char16_t *upper; // the same as lower where the key has no upper form
    const char16_t *caption;
};

// ECButton1 .. ECButton65, row by row. Backspace types nothing; Space types one blank.
constexpr KeyDef kKeys[TKbrd::KeyCount] = {
    // Row 1
    {u"!", u"!", u"!"}, {u"\"", u"\"", u"\""}, {u"§", u"§", u"§"}, {u"$", u"$", u"$"},
    {u"%", u"%", u"%"}, {u"&", u"&", u"&&"}, {u"/", u"/", u"/"}, {u"(", u"(", u"("},
    {u")", u")", u")"}, {u"=", u"=", u"="}, {u"?", u"?", u"?"}, {u"", u"", u"Backspace"},
    // Row 2
    {u"1", u"1", u"1"}, {u"2", u"2", u"2"}, {u"3", u"3", u"3"}, {u"4", u"4", u"4"},
    {u"5", u"5", u"5"}, {u"6", u"6", u"6"}, {u"7", u"7", u"7"}, {u"8", u"8", u"8"},
    {u"9", u"9", u"9"}, {u"0", u"0", u"0"}, {u"ß", u"ß", u"ß"}, {u"\\", u"\\", u"\\"},
    // Row 3
    {u"q", u"Q", u"q"}, {u"w", u"W", u"w"}, {u"e", u"E", u"e"}, {u"r", u"R", u"r"},
    {u"t", u"T", u"t"}, {u"z", u"Z", u"z"}, {u"u", u"U", u"u"}, {u"i", u"I", u"i"},
    {u"o", u"O", u"o"}, {u"p", u"P", u"p"}, {u"ü", u"Ü", u"ü"}, {u"+", u"+", u"+"},
    // Row 4
    {u"a", u"A", u"a"}, {u"s", u"S", u"s"}, {u"d", u"D", u"d"}, {u"f", u"F", u"f"},
    {u"g", u"G", u"g"}, {u"h", u"H", u"h"}, {u"j", u"J", u"j"}, {u"k", u"K", u"k"},
    {u"l", u"L", u"l"}, {u"ö", u"Ö", u"ö"}, {u"ä", u"Ä", u"ä"}, {u"#", u"#", u"#"},
    // Row 5
    {u"<", u"<", u"<"}, {u">", u">", u">"}, {u"y", u"Y", u"y"}, {u"x", u"X", u"x"},
    {u"c", u"C", u"c"}, {u"v", u"V", u"v"}, {u"b", u"B", u"b"}, {u"n", u"N", u"n"},
    {u"m", u"M", u"m"}, {u";", u";", u";"}, {u":", u":", u":"}, {u"*", u"*", u"*"},
    // Row 6
    {u" ", u" ", u"Space"}, {u"_", u"_", u"_"}, {u",", u",", u","}, {u".", u".", u"."},
    {u"-", u"-", u"-"},
};

constexpr int kBackspace = 12;
constexpr int kMaxTextLength = 99;

// Design widths of the buttons that keep their width on every screen.
constexpr int kUnCapsWidth = 153;
constexpr int kCapsWidth = 161;
constexpr int kWatchWidth = 153;
constexpr int kWriteWidth = 161;
constexpr int kOKWidth = 185;
constexpr int kCancelWidth = 177;
constexpr int kTextHeight = 37;
// A help button narrower than this would be hard to dwell on.
constexpr int kMinHelpWidth = 80;

// Word captions must fit the fixed-width buttons; single characters can be larger.
int CaptionPixels(const QString &caption)
{
    const bool word = caption.size() > 1 && caption != QStringLiteral("&&");
    return word ? 18 : 22;
}

TECButton *MakeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new TECButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFont(ButtonLook::BoldSans(CaptionPixels(caption)));
    button->setFocusPolicy(Qt::NoFocus);
    button->CursorStyle = ecsHand;
    return button;
}

// The form wires the handler to the click as well as to the dwell.
void Wire(TECButton *button, TNotifyEvent handler)
{
    button->OnClick = handler;
    button->OnStare = std::move(handler);
}

} // namespace

TKbrd::TKbrd(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Kbrd"));
    setWindowTitle(tr("Virtual Keyboord"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    Txtfld = new QLineEdit(this);
    Txtfld->setObjectName(QStringLiteral("Txtfld"));
    // No label shows it: the text typed is all the window is about.
    Txtfld->setAccessibleName(tr("Text"));
    Txtfld->setFocusPolicy(Qt::ClickFocus);
    Txtfld->setFont(ButtonLook::BoldSans(24));
    Txtfld->setGeometry(10, 10, 1004, kTextHeight);
    connect(Txtfld, &QLineEdit::textChanged, this, [this] { TxtfldChange(); });

    for (int n = 1; n <= KeyCount; ++n) {
        TECButton *key = MakeButton(this, QStringLiteral("ECButton%1").arg(n),
                                    QString::fromUtf16(kKeys[n - 1].caption));
        Wire(key, [this, n](QObject *) { KeyClick(n); });
        FKeys[n - 1] = key;
    }

    ECUnCaps = MakeButton(this, QStringLiteral("ECUnCaps"), tr("Unlock Caps"));
    ECCaps = MakeButton(this, QStringLiteral("ECCaps"), tr("Caps Lock"));
    ECUnCaps->SetGroupIndex(1);
    ECCaps->SetGroupIndex(1);
    ECUnCaps->SetDown(true);
    Wire(ECUnCaps, [this](QObject *s) { ECUnCapsClick(s); });
    Wire(ECCaps, [this](QObject *s) { ECCapsClick(s); });

    ECWatch = MakeButton(this, QStringLiteral("ECWatch"), tr("Watch"));
    ECWrite = MakeButton(this, QStringLiteral("ECWrite"), tr("Write"));
    ECWatch->WatchButton = true;
    ECWrite->WatchButton = true;
    ECWatch->SetGroupIndex(2);
    ECWrite->SetGroupIndex(2);
    ECWrite->SetDown(true);
    Wire(ECWatch, [this](QObject *s) { ECWatchClick(s); });
    Wire(ECWrite, [this](QObject *s) { ECWriteClick(s); });

    ECOK = MakeButton(this, QStringLiteral("ECOK"), tr("OK"));
    ECCancel = MakeButton(this, QStringLiteral("ECCancel"), tr("Cancel"));
    Wire(ECOK, [this](QObject *s) { ECOKClick(s); });
    Wire(ECCancel, [this](QObject *s) { ECCancelClick(s); });

    ECBHelp = MakeButton(this, QStringLiteral("ECBHelp"), QString());
    ECBHelp->OnStare = [this](QObject *s) { ECBHelpStare(s); };

    ApplyLayout(ScreenSize());
}

QString TKbrd::Execute(QWidget *owner)
{
    TKbrd keyboard(owner);
    return keyboard.Run();
}

QString TKbrd::Run()
{
    FResultText.clear();
    // Without a window manager a maximise request changes nothing: cover the screen.
    const QSize size = ScreenSize();
    if (QScreen *s = parentWidget() ? parentWidget()->screen() : screen())
        setGeometry(s->geometry());
    else
        resize(size);
    RunModal(*this);
    return FResultText;
}

QSize TKbrd::ScreenSize() const
{
    QScreen *s = parentWidget() ? parentWidget()->screen() : screen();
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1024, 768);
}

TKbrd::TLayout TKbrd::ComputeLayout(QSize screen, int textHeight)
{
    const int SW = screen.width();
    const int SH = screen.height();
    const int TH = textHeight;
    TLayout l;
    l.Txtfld = QRect(10, 10, SW - 20, TH);
    l.KW = (SW - 180) / 12;
    l.KH = (SH - TH - 140) / 8;
    const int KW = l.KW;
    const int KH = l.KH;

    for (int n = 1; n <= 60; ++n) {
        const int r = (n - 1) / 12 + 1;
        const int c = (n - 1) % 12;
        const int width = n == kBackspace ? KW + 50 : KW;
        l.Keys[n - 1] = QRect(10 + c * (KW + 10), TH + 20 + (r - 1) * (KH + 10), width, KH);
    }
    const int spaceTop = TH + 20 + 5 * (KH + 10);
    const int spaceWidth = 8 * KW + 70;
    l.Keys[60] = QRect(10, spaceTop, spaceWidth, KH);
    for (int k = 0; k < 4; ++k)
        l.Keys[61 + k] = QRect(spaceWidth + 20 + k * (KW + 10), spaceTop, KW, KH);

    const int capsTop = TH + 6 * KH + 100;
    l.UnCaps = QRect(10, capsTop, kUnCapsWidth, KH);
    l.Caps = QRect(kUnCapsWidth + 20, capsTop, kCapsWidth, KH);

    const int bottomTop = TH + 7 * KH + 110;
    l.Watch = QRect(10, bottomTop, kWatchWidth, KH);
    l.Write = QRect(kWatchWidth + 20, bottomTop, kWriteWidth, KH);
    l.OK = QRect(SW - kOKWidth - 70, bottomTop, kOKWidth, KH);
    l.Cancel = QRect(SW - kOKWidth - kCancelWidth - 80, bottomTop, kCancelWidth, KH);
    // The help button is centred as wide as OK, but gives way to Write and Cancel: on a narrow
    // screen it moves left, then narrows, and where even a narrow one does not fit between
    // them it goes up into the Caps row above OK, which is free there.
    const int freeLeft = l.Write.right() + 1 + 10;
    const int freeRight = l.Cancel.left() - 10;
    const int helpWidth = std::min(kOKWidth, freeRight - freeLeft);
    if (helpWidth >= kMinHelpWidth) {
        const int left = std::clamp(SW / 2 - kOKWidth / 2, freeLeft, freeRight - helpWidth);
        l.Help = QRect(left, bottomTop, helpWidth, KH);
    } else {
        l.Help = QRect(l.OK.left(), capsTop, kOKWidth, KH);
    }
    return l;
}

void TKbrd::ApplyLayout(QSize screen)
{
    const TLayout l = ComputeLayout(screen, Txtfld->height());
    Txtfld->setGeometry(l.Txtfld);
    for (int i = 0; i < KeyCount; ++i) {
        FKeys[i]->setGeometry(l.Keys[i]);
        // The keys narrow with the screen: a word that no longer fits takes a smaller size.
        ButtonLook::FitCaption(FKeys[i], CaptionPixels(FKeys[i]->text()));
    }
    ECUnCaps->setGeometry(l.UnCaps);
    ECCaps->setGeometry(l.Caps);
    ECWatch->setGeometry(l.Watch);
    ECWrite->setGeometry(l.Write);
    ECOK->setGeometry(l.OK);
    ECCancel->setGeometry(l.Cancel);
    ECBHelp->setGeometry(l.Help);
    ButtonLook::ShowHelpGlyph(ECBHelp);
}

QString TKbrd::KeyLower(int key)
{
    return key >= 1 && key <= KeyCount ? QString::fromUtf16(kKeys[key - 1].lower) : QString();
}

QString TKbrd::KeyUpper(int key)
{
    return key >= 1 && key <= KeyCount ? QString::fromUtf16(kKeys[key - 1].upper) : QString();
}

void TKbrd::KeyClick(int key)
{
    if (!ECWrite->Down())
        return;
    QString text = Txtfld->text();
    // Keys append and Backspace shortens at the end, wherever the caret stands.
    if (key == kBackspace) {
        if (text.isEmpty())
            return;
        text.chop(1);
    } else {
        text += ECCaps->Down() ? KeyUpper(key) : KeyLower(key);
    }
    Txtfld->setText(text);
}

void TKbrd::TxtfldChange()
{
    const QPalette normal = Txtfld->palette();
    QPalette lime = normal;
    lime.setColor(QPalette::Base, QColor(0, 255, 0));
    Txtfld->setPalette(lime);
    Txtfld->repaint();
    // The flash holds the thread: no dwell completes meanwhile.
    if (FlashTime > 0)
        QThread::msleep(static_cast<unsigned long>(FlashTime));
    Txtfld->setPalette(normal);
    Txtfld->repaint();
    // A key adds one character, so this removes the last one (another change, another
    // flash). Text pasted into the field is cut in one step instead of one flash per character.
    if (Txtfld->text().size() > kMaxTextLength)
        Txtfld->setText(Txtfld->text().left(kMaxTextLength));
}

void TKbrd::ECUnCapsClick(QObject *)
{
    ECUnCaps->SetDown(true);
}

void TKbrd::ECCapsClick(QObject *)
{
    ECCaps->SetDown(true);
}

void TKbrd::ECWatchClick(QObject *)
{
    ECWatch->SetDown(true);
    ControlUnit->WatchMode = true;
}

void TKbrd::ECWriteClick(QObject *)
{
    ECWrite->SetDown(true);
    ControlUnit->WatchMode = false;
}

void TKbrd::ECOKClick(QObject *)
{
    FResultText = Txtfld->text();
    accept();
}

void TKbrd::ECCancelClick(QObject *)
{
    FResultText.clear();
    reject();
}

void TKbrd::ECBHelpStare(QObject *)
{
    StartHelp(QStringLiteral("6.8"));
}

bool TKbrd::event(QEvent *e)
{
    // Laid out afresh for the screen at every activation.
    if (e->type() == QEvent::WindowActivate)
        ApplyLayout(ScreenSize());
    return QDialog::event(e);
}

void TKbrd::showEvent(QShowEvent *e)
{
    ApplyLayout(ScreenSize());
    QDialog::showEvent(e);
}
