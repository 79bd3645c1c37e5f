/*
 * Checks the on-screen keyboard from its geometry to the text it returns. Most tests build a
 * Keyboard and call OnStare on its buttons, which does what a finished dwell does without waiting
 * for one. Tests of Execute go through ExecuteWhile instead, because Execute blocks in a modal
 * loop and the steps have to run inside it. The watch mode sits in the shared ControlUnit and
 * outlives the keyboard that set it, and the Options pointer and default locale are shared as
 * well, so tests that change them affect those that follow unless they put them back.
 */
#include "FakeHelpViewer.h"
#include "NoPressPause.h"
#include "TECButton.h"
#include "TKbrd.h"
#include "TOptions.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Key numbers of the keys the cases use.
enum Key : int { Backspace = 12, Ss = 23, A = 37, B = 55, C = 53, Space = 61, Amp = 6, Ue = 35 };

// A keyboard that flashes without holding the thread; German unless told.
struct Keyboard {
    TKbrd kbrd;
    explicit Keyboard(TKeyLayout layout = klGerman) : kbrd(nullptr, layout) { kbrd.FlashTime = 0; }

    // One dwell on the control, as the detector fires it.
    static void Fire(TECButton *button) { button->OnStare(ControlUnit); }
    // Takes the key number, which counts from 1; the rectangles in TLayout count from 0, so key n
    // is Keys[n - 1] there.
    void Type(int key) { Fire(kbrd.Key(key)); }
    QString Text() const { return kbrd.Txtfld->text(); }
};

// Runs `during` on the keyboard that TKbrd::Execute opens, inside its modal loop.
QString ExecuteWhile(const std::function<void(TKbrd &)> &during)
{
    // A zero timer set before Execute fires only once an event loop runs, which is the modal loop
    // Execute opens. Capturing by reference holds because Execute does not return before the steps
    // are done.
    QTimer::singleShot(0, [&] {
        auto *kbrd = qobject_cast<TKbrd *>(QApplication::activeModalWidget());
        EXPECT_NE(kbrd, nullptr);
        if (!kbrd)
            return;
        kbrd->FlashTime = 0;
        during(*kbrd);
        // The steps may have closed the keyboard themselves through OK or Cancel. If not, it is
        // closed here, or Execute would never return.
        if (kbrd->isVisible())
            kbrd->close();
    });
    return TKbrd::Execute(nullptr);
}

} // namespace

// A screen size with the key size and positions it must give. The rows follow from the field: at
// height 600 the first row is at 10 + 37 + 10 = 57 and each further one is 52 + 10 = 62 lower.
struct LayoutCase {
    int sw, sh, kw, kh;
    int rowTops[5];
    int spaceTop, capsTop, bottomTop, okLeft, cancelLeft;
    QRect help;
};

class KbrdLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(KbrdLayout, FollowsTheScreenSize)
{
    const LayoutCase c = GetParam();
    const TKbrd::TLayout l = TKbrd::ComputeLayout(QSize(c.sw, c.sh), 37);
    EXPECT_EQ(l.KW, c.kw);
    EXPECT_EQ(l.KH, c.kh);
    EXPECT_EQ(l.Txtfld, QRect(10, 10, c.sw - 20, 37));
    // Keys 1 to 60 form five rows of twelve. Left edges advance by the key width plus a gap of 10:
    // on a 1024 screen the twelfth key starts at 10 + 11 * 80 = 890.
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 12; ++col) {
            const QRect key = l.Keys[row * 12 + col];
            EXPECT_EQ(key.top(), c.rowTops[row]);
            EXPECT_EQ(key.left(), 10 + col * (c.kw + 10));
            EXPECT_EQ(key.height(), c.kh);
        }
    }
    // Backspace ends the first row, so its extra 50 pixels push no other key aside.
    EXPECT_EQ(l.Keys[Backspace - 1].width(), c.kw + 50);
    EXPECT_EQ(l.Keys[0].width(), c.kw);
    // The space bar takes the place of eight keys and the seven gaps between them. At 1024 that is
    // 8 * 70 + 70 = 630 wide, ending at 640, and the four keys after it go on in the ninth column
    // at 650.
    EXPECT_EQ(l.Keys[Space - 1], QRect(10, c.spaceTop, 8 * c.kw + 70, c.kh));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(l.Keys[61 + k], QRect(10 + (8 + k) * (c.kw + 10), c.spaceTop, c.kw, c.kh)) << k;
    EXPECT_EQ(l.UnCaps, QRect(10, c.capsTop, 153, c.kh));
    EXPECT_EQ(l.Caps, QRect(173, c.capsTop, 161, c.kh));
    EXPECT_EQ(l.Watch, QRect(10, c.bottomTop, 153, c.kh));
    EXPECT_EQ(l.Write, QRect(173, c.bottomTop, 161, c.kh));
    EXPECT_EQ(l.OK, QRect(c.okLeft, c.bottomTop, 185, c.kh));
    EXPECT_EQ(l.Cancel, QRect(c.cancelLeft, c.bottomTop, 177, c.kh));
    EXPECT_EQ(l.Help, c.help);
}

// At 1024 the help button ends at 387 + 185 = 572, ten pixels before Cancel. At 800 only 24 pixels
// lie between Write, which ends at 334, and Cancel at 358, so no place is left in the bottom row.
INSTANTIATE_TEST_SUITE_P(TKbrd, KbrdLayout,
                         // The help button gives way to Cancel at 1024 (centred it would cover
                         // Cancel's left 24 pixels) and to Write and Cancel at 800, where it goes
                         // up into the Caps row above OK.
                         ::testing::Values(LayoutCase{800, 600, 51, 52, {57, 119, 181, 243, 305}, 367, 449, 511, 545, 358,
                                                      QRect(545, 449, 185, 52)},
                                           LayoutCase{1024, 768, 70, 73, {57, 140, 223, 306, 389}, 472, 575, 658, 769, 582,
                                                      QRect(387, 658, 185, 73)},
                                           LayoutCase{1280, 1024, 91, 105, {57, 172, 287, 402, 517}, 632, 767, 882, 1025, 838,
                                                      QRect(548, 882, 185, 105)}));

TEST(TKbrd, ShownKeyboardCoversTheScreenAndIsLaidOutForIt)
{
    const QString text = ExecuteWhile([](TKbrd &k) {
        const QRect screen = k.screen()->geometry();
        EXPECT_EQ(k.size(), screen.size());
        // The expected layout is computed from the real screen and the field's real height, so the
        // test holds on a display of whatever size.
        const TKbrd::TLayout l = TKbrd::ComputeLayout(screen.size(), k.Txtfld->height());
        for (int n = 1; n <= TKbrd::KeyCount; ++n)
            EXPECT_EQ(k.Key(n)->geometry(), l.Keys[n - 1]) << n;
        EXPECT_EQ(k.ECOK->geometry(), l.OK);
        EXPECT_EQ(k.ECBHelp->geometry(), l.Help);
        EXPECT_EQ(k.Txtfld->geometry(), l.Txtfld);
    });
    EXPECT_EQ(text, QString());
}

// One run of dwells and the text it must leave. Negative numbers stand for the buttons that are no
// keys, which is possible because key numbers start at 1.
struct TypingCase {
    const char *name;
    std::vector<int> keys; // key numbers; negative: -1 Caps Lock, -2 Unlock Caps, -3 Watch, -4 Write
    const char16_t *expected;
};

class KbrdTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(KbrdTyping, GivesTheText)
{
    const TypingCase c = GetParam();
    Keyboard k;
    for (int key : c.keys) {
        switch (key) {
        case -1: Keyboard::Fire(k.kbrd.ECCaps); break;
        case -2: Keyboard::Fire(k.kbrd.ECUnCaps); break;
        case -3: Keyboard::Fire(k.kbrd.ECWatch); break;
        case -4: Keyboard::Fire(k.kbrd.ECWrite); break;
        default: k.Type(key);
        }
    }
    EXPECT_EQ(k.Text(), QString::fromUtf16(c.expected));
    // The watch mode is shared, so a case that failed to leave it would stop the typing in the
    // tests after it.
    ControlUnit->WatchMode = false;
}

// In the first case B gives a capital, ß stays ß under Caps Lock, and c is small again after the
// unlock: aBßc. In the last one B and Backspace fall between Watch and Write and do nothing, so a
// and c remain.
INSTANTIATE_TEST_SUITE_P(
    TKbrd, KbrdTyping,
    ::testing::Values(TypingCase{"CapsForOneLetter", {A, -1, B, Ss, -2, C}, u"aBßc"},
                      TypingCase{"CapsStaysInForce", {-1, A, B, Ue, C}, u"ABÜC"},
                      TypingCase{"CapsTwiceStillCaps", {-1, -1, A}, u"A"},
                      TypingCase{"UnlockWhileUnlocked", {-2, A}, u"a"},
                      TypingCase{"SpaceAndAmpersand", {A, Space, Amp}, u"a &"},
                      TypingCase{"BackspaceOnEmpty", {Backspace, Backspace}, u""},
                      TypingCase{"BackspaceShortens", {A, B, Backspace, C}, u"ac"},
                      TypingCase{"WatchStopsTyping", {A, -3, B, Backspace, -4, C}, u"ac"}),
    [](const auto &info) { return std::string(info.param.name); });

// Types `text` as a user does: the key that shows the character, with Caps Lock down for a
// character only the upper state of a key gives. False when no key gives a character.
bool TypeText(Keyboard &k, const QString &text)
{
    for (const QChar c : text) {
        // 0 means not found, as key numbers start at 1, and the first match is kept. A sign that
        // looks the same in both states counts as lower, so Caps Lock is used only where it is
        // needed.
        int lower = 0, upper = 0;
        for (int key = 1; key <= TKbrd::KeyCount; ++key) {
            if (TKbrd::KeyLower(k.kbrd.Layout(), key) == c)
                lower = lower ? lower : key;
            else if (TKbrd::KeyUpper(k.kbrd.Layout(), key) == c)
                upper = upper ? upper : key;
        }
        // The characters before the missing one have been typed already, so the field is not empty
        // after a false.
        if (!lower && !upper)
            return false;
        // Fired for each character even if that state is already in force; pressing Caps Lock or
        // Unlock Caps twice changes nothing, as the typing cases show.
        Keyboard::Fire(lower ? k.kbrd.ECUnCaps : k.kbrd.ECCaps);
        k.Type(lower ? lower : upper);
    }
    return true;
}

struct LayoutTextCase {
    const char *name;
    TKeyLayout layout;
    const char16_t *text;
};

class KbrdLayoutText : public ::testing::TestWithParam<LayoutTextCase> {};

// What each language's users write, file names among it, in both cases where a letter has two.
TEST_P(KbrdLayoutText, EveryCharacterTheLanguageNeedsIsOnAKey)
{
    const LayoutTextCase c = GetParam();
    Keyboard k(c.layout);
    // Finding a key for each character proves only what the tables say; the comparison after it
    // proves that the keys really type it. The texts stay well below the field's 99 characters, so
    // none is cut.
    ASSERT_TRUE(TypeText(k, QString::fromUtf16(c.text)));
    EXPECT_EQ(k.Text(), QString::fromUtf16(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    TKbrd, KbrdLayoutText,
    ::testing::Values(
        LayoutTextCase{"GermanLetters", klGerman, u"Straße Übergröße ÄÖÜäöü quxyz QUXYZ"},
        LayoutTextCase{"GermanSigns", klGerman, u"0123456789 !\"§$%&/()=?\\+#<>;:*_,.-"},
        LayoutTextCase{"EnglishLetters", klEnglish, u"The quick brown fox jumps over the lazy dog ZY"},
        LayoutTextCase{"EnglishSigns", klEnglish, u"0123456789 !@#$%^&*()?+=[];'\"<>/\\:_,.-"},
        LayoutTextCase{"SpanishLetters", klSpanish, u"año Año ñandú pingüino ÁÉÍÓÚÜÑ áéíóúüñ"},
        LayoutTextCase{"SpanishSigns", klSpanish, u"¿Qué? ¡Sí! 0123456789 \"@$%&/()';:€_,.-"}),
    [](const auto &info) { return std::string(info.param.name); });

// Every layout: 63 different characters and the blank, Backspace at 12 and Space at 61 as in
// the others, and an upper form wherever the character has one of its own (ß has none: "SS" is
// two letters).
TEST(TKbrd, EveryLayoutHasEachCharacterOnceAndItsCapitals)
{
    for (const TKeyLayout layout : {klGerman, klEnglish, klSpanish}) {
        SCOPED_TRACE(int(layout));
        Keyboard k(layout);
        QStringList seen;
        for (int key = 1; key <= TKbrd::KeyCount; ++key) {
            const QString lower = TKbrd::KeyLower(layout, key);
            const QString upper = TKbrd::KeyUpper(layout, key);
            // Backspace gives no character and is left out of the list, or its empty string would
            // be counted as one.
            if (key == 12) {
                EXPECT_EQ(lower, QString());
                EXPECT_EQ(k.kbrd.Key(key)->text(), QStringLiteral("Backspace"));
                continue;
            }
            ASSERT_EQ(lower.size(), 1) << key;
            EXPECT_FALSE(seen.contains(lower)) << lower.toStdString() << " twice";
            seen << lower;
            // ä becomes Ä, a digit stays itself, and ß becomes the two letters SS; since a key
            // gives one character, ß has to keep its lower form in the upper state.
            const QString capital = lower.toUpper();
            EXPECT_EQ(upper, capital.size() == 1 ? capital : lower) << key;
            // Qt takes a single ampersand in a button's text as the mark of a shortcut letter, so
            // the caption doubles it. A blank would leave the key without a visible caption, so
            // that key carries a word.
            if (key == 61)
                EXPECT_EQ(k.kbrd.Key(key)->text(), QStringLiteral("Space"));
            else if (lower == QStringLiteral("&"))
                EXPECT_EQ(k.kbrd.Key(key)->text(), QStringLiteral("&&"));
            else
                EXPECT_EQ(k.kbrd.Key(key)->text(), lower) << key;
        }
        EXPECT_EQ(TKbrd::KeyLower(layout, 61), QStringLiteral(" "));
        EXPECT_EQ(seen.size(), 64) << "63 characters and the blank";
    }
}

struct ChoiceCase {
    const char *setting;
    QLocale::Language language;
    TKeyLayout expected;
};

TEST(TKbrd, TheSettingChoosesTheLayoutElseTheLanguage)
{
    // A known code wins over the language, whatever its case and with blanks around it ignored. An
    // unknown one, such as fr or german, counts as no setting: with German it gives the German
    // layout, with French the English one, which also serves languages without a layout of their
    // own.
    const ChoiceCase cases[] = {
        {"", QLocale::German, klGerman},      {"", QLocale::Spanish, klSpanish},
        {"", QLocale::English, klEnglish},    {"", QLocale::French, klEnglish},
        {"", QLocale::C, klEnglish},          {"de", QLocale::Spanish, klGerman},
        {"en", QLocale::German, klEnglish},   {"es", QLocale::English, klSpanish},
        {"ES", QLocale::German, klSpanish},   {" de ", QLocale::English, klGerman},
        {"fr", QLocale::German, klGerman},    {"fr", QLocale::French, klEnglish},
        {"german", QLocale::Spanish, klSpanish},
    };
    for (const ChoiceCase &c : cases)
        EXPECT_EQ(TKbrd::LayoutFor(QString::fromLatin1(c.setting), c.language), c.expected)
            << "\"" << c.setting << "\" " << QLocale::languageToString(c.language).toStdString();
}

// The keyboard a program opens: the settings file's KeyboardLayout, else the language the
// program runs in (the default locale).
TEST(TKbrd, AKeyboardTakesTheLayoutOfTheSettingsAndTheLanguage)
{
    struct Case {
        const char *lines;
        QLocale locale;
        TKeyLayout expected;
    };
    const Case cases[] = {
        {"", QLocale(QLocale::German, QLocale::Germany), klGerman},
        {"", QLocale(QLocale::Spanish, QLocale::Mexico), klSpanish},
        {"", QLocale(QLocale::English, QLocale::UnitedKingdom), klEnglish},
        {"KeyboardLayout=es\n", QLocale(QLocale::German, QLocale::Germany), klSpanish},
        {"KeyboardLayout=\n", QLocale(QLocale::Spanish, QLocale::Spain), klSpanish},
        {"KeyboardLayout=xx\n", QLocale(QLocale::German, QLocale::Austria), klGerman},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Dwellpaint.ini"));
    // Both are shared by the whole process and put back after the loop. Options above all must not
    // keep pointing at the object of the last round, which is gone by then.
    TOptions *const before = Options;
    const QLocale locale;
    for (const Case &c : cases) {
        QFile file(path);
        // Opening for writing empties the file, so no line of the round before is left. It is
        // closed before TOptions gets the path, so that the lines are on the disk.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[Dwellpaint]\n") + c.lines);
        file.close();
        TOptions options(path);
        Options = &options;
        QLocale::setDefault(c.locale);
        // Built without a layout, unlike the Keyboard helper, which passes one; only so do the
        // settings and the locale decide. Both have to be in place before this line. Being
        // declared after options, it is also destroyed before it.
        TKbrd shown;
        EXPECT_EQ(shown.Layout(), c.expected) << c.lines << c.locale.name().toStdString();
        // The keys type that layout: the key right of l gives ö, ñ or ;.
        shown.FlashTime = 0;
        Keyboard::Fire(shown.Key(46));
        EXPECT_EQ(shown.Txtfld->text(), TKbrd::KeyLower(c.expected, 46));
    }
    Options = before;
    QLocale::setDefault(locale);
}

TEST(TKbrd, KeysAppendAndBackspaceShortensAtTheEndWhereverTheCaret)
{
    Keyboard k;
    k.Type(A);
    k.Type(B);
    // With the caret at the start, typing at the caret would give cab. Later, with the caret
    // behind the a, deleting at the caret would leave bc; the expected ab shows that both work on
    // the end of the text.
    k.kbrd.Txtfld->setCursorPosition(0);
    k.Type(C);
    EXPECT_EQ(k.Text(), QStringLiteral("abc"));
    k.kbrd.Txtfld->setCursorPosition(1);
    k.Type(Backspace);
    EXPECT_EQ(k.Text(), QStringLiteral("ab"));
}

TEST(TKbrd, TextHoldsAtMost99Characters)
{
    Keyboard k;
    for (int i = 0; i < 99; ++i)
        k.Type(A);
    ASSERT_EQ(k.Text().size(), 99);
    // Created after the 99 keys, so it counts only the signals of the one key that is too many.
    QSignalSpy changes(k.kbrd.Txtfld, &QLineEdit::textChanged);
    k.Type(B);
    EXPECT_EQ(k.Text(), QString(99, QLatin1Char('a')));
    // The 100th character is a change and its removal another: the field flashes twice.
    EXPECT_EQ(changes.count(), 2);
}

TEST(TKbrd, LongTextPutIntoTheFieldIsCutTo99)
{
    Keyboard k;
    QSignalSpy changes(k.kbrd.Txtfld, &QLineEdit::textChanged);
    // Of these 152 characters the first 99 stay, so the y and z at the end are lost. Setting the
    // long text is one change and cutting it the second, the same pair as for a typed character.
    k.kbrd.Txtfld->setText(QString(150, QLatin1Char('x')) + QStringLiteral("yz"));
    EXPECT_EQ(k.Text(), QString(99, QLatin1Char('x')));
    EXPECT_EQ(changes.count(), 2);
}

// Records the field's background at every paint of the field.
class PaintRecorder : public QObject {
public:
    QList<QColor> colours;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter runs before the field handles its paint event, so this is the colour it is
        // about to be drawn with. Changes of the palette that never reach a paint are not
        // recorded.
        if (event->type() == QEvent::Paint)
            colours << static_cast<QWidget *>(watched)->palette().color(QPalette::Base);
        // False lets the event go on to the field, which would otherwise not be painted.
        return false;
    }
};

TEST(TKbrd, FieldFlashesLimeAtOnceAndReturnsToNormal)
{
    Keyboard k;
    k.kbrd.setGeometry(0, 0, 1024, 768);
    k.kbrd.show();
    // A hidden widget gets no paint events, so the keyboard has to be on the screen before
    // anything can be recorded.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&k.kbrd));
    const QColor normal = k.kbrd.Txtfld->palette().color(QPalette::Base);
    PaintRecorder recorder;
    k.kbrd.Txtfld->installEventFilter(&recorder);
    k.Type(A);
    k.kbrd.Txtfld->removeEventFilter(&recorder);
    // One paint would mean that the flash or the return to normal was never drawn. It also guards
    // the access to the first entry below.
    ASSERT_GE(recorder.colours.size(), 2);
    EXPECT_EQ(recorder.colours[0], QColor(0, 255, 0));
    EXPECT_EQ(recorder.colours.back(), normal);
    EXPECT_EQ(k.kbrd.Txtfld->palette().color(QPalette::Base), normal);
}

TEST(TKbrd, WatchAndWriteSwitchTheGlobalWatchMode)
{
    Keyboard k;
    EXPECT_TRUE(k.kbrd.ECWrite->Down());
    // Watch and Write carry the mark and OK does not. Write has to go on working in watch mode, as
    // it is the button that ends it.
    EXPECT_TRUE(k.kbrd.ECWatch->WatchButton);
    EXPECT_TRUE(k.kbrd.ECWrite->WatchButton);
    EXPECT_FALSE(k.kbrd.ECOK->WatchButton);
    Keyboard::Fire(k.kbrd.ECWatch);
    EXPECT_TRUE(ControlUnit->WatchMode);
    EXPECT_TRUE(k.kbrd.ECWatch->Down());
    EXPECT_FALSE(k.kbrd.ECWrite->Down());
    Keyboard::Fire(k.kbrd.ECWrite);
    EXPECT_FALSE(ControlUnit->WatchMode);
    EXPECT_TRUE(k.kbrd.ECWrite->Down());
    EXPECT_FALSE(k.kbrd.ECWatch->Down());
}

TEST(TKbrd, ExecuteReturnsTheTextOnlyAfterOK)
{
    NoPressPause noPause;
    // Typed and confirmed by real dwells inside the modal loop.
    EXPECT_EQ(ExecuteWhile([](TKbrd &k) {
                  // Each button is stared at in full: the pointer moves onto it, the unit takes it
                  // as current, the first tick starts the warning and the second fires. Waiting
                  // before the ticks matters, since they would otherwise count for the button
                  // before it. The sequence is a, Caps Lock, B, OK.
                  for (TECButton *b : {k.Key(A), k.ECCaps, k.Key(B), k.ECOK}) {
                      QTest::mouseMove(b, b->rect().center());
                      ASSERT_TRUE(QTest::qWaitFor([&] { return ControlUnit->Current() == b; }, 2000));
                      ControlUnit->TimerTick();
                      ControlUnit->TimerTick();
                  }
                  EXPECT_FALSE(k.isVisible());
              }),
              QStringLiteral("aB"));
    EXPECT_EQ(ExecuteWhile([](TKbrd &k) {
                  k.Key(A)->OnStare(ControlUnit);
                  k.ECCancel->OnStare(ControlUnit);
              }),
              QString());
    // OK with nothing typed gives the same empty string as Cancel or closing the window, so a
    // caller cannot tell these apart by the result.
    EXPECT_EQ(ExecuteWhile([](TKbrd &k) { k.ECOK->OnStare(ControlUnit); }), QString());
    EXPECT_EQ(ExecuteWhile([](TKbrd &k) {
                  k.Key(A)->OnStare(ControlUnit);
                  k.close();
              }),
              QString());
}

TEST(TKbrd, EveryExecuteStartsInTheInitialState)
{
    NoPressPause noPause;
    // Leaves Caps Lock down, a letter typed and watch mode on, so that the next keyboard has
    // something to inherit. Watch comes after the letter because no key types once it is on.
    ExecuteWhile([](TKbrd &k) {
        k.ECCaps->OnStare(ControlUnit);
        k.Key(A)->OnStare(ControlUnit);
        k.ECWatch->OnStare(ControlUnit);
        k.ECOK->OnStare(ControlUnit);
    });
    ASSERT_TRUE(ControlUnit->WatchMode);
    ExecuteWhile([](TKbrd &k) {
        EXPECT_EQ(k.Txtfld->text(), QString());
        EXPECT_TRUE(k.ECUnCaps->Down());
        // Watch mode stays as left, yet the new keyboard shows Write down.
        EXPECT_TRUE(ControlUnit->WatchMode);
        EXPECT_TRUE(k.ECWrite->Down());
        EXPECT_EQ(k.windowTitle(), QStringLiteral("Virtual Keyboord"));
    });
}

TEST(TKbrd, HelpStartsTheViewerAtTopic68)
{
    FakeHelpViewer viewer;
    if (!viewer.Usable)
        GTEST_SKIP() << "cannot place a stand-in viewer beside the test program";
    Keyboard k;
    k.kbrd.ECBHelp->OnStare(ControlUnit);
    // The viewer's arguments come back joined by a blank: the content file, then the topic.
    EXPECT_EQ(viewer.WaitForCall(), QStringLiteral("help/englisch.txt 6.8"));
}

TEST(TKbrd, CaptionsShowTheLowerCharacter)
{
    Keyboard k;
    EXPECT_EQ(k.kbrd.Key(A)->text(), QStringLiteral("a"));
    EXPECT_EQ(k.kbrd.Key(Ss)->text(), QString::fromUtf16(u"ß"));
    EXPECT_EQ(k.kbrd.Key(Amp)->text(), QStringLiteral("&&")); // one ampersand on screen
    EXPECT_EQ(k.kbrd.Key(Backspace)->text(), QStringLiteral("Backspace"));
    EXPECT_EQ(k.kbrd.Key(Space)->text(), QStringLiteral("Space"));
}

TEST(TKbrd, ActivatesThePreviousWindowAgainWhenItCloses)
{
    QWidget main;
    main.setGeometry(0, 0, 200, 100);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // Set before Execute, so it fires inside the modal loop and closes the keyboard by Cancel. The
    // main window has been made active first; otherwise there would be no earlier window to return
    // to.
    QTimer::singleShot(0, [] {
        if (auto *kbrd = qobject_cast<TKbrd *>(QApplication::activeModalWidget()))
            kbrd->ECCancel->OnStare(ControlUnit);
    });
    EXPECT_EQ(TKbrd::Execute(&main), QString());
    // The X server may hand the focus elsewhere a little after the keyboard has gone.
    QTest::qWait(200);
    EXPECT_EQ(QApplication::activeWindow(), &main);
}
