#pragma once

#include <QDialog>
#include <QLocale>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>

class QLineEdit;
class TECButton;

// Which characters the keys type. All layouts put their keys in the same places: Backspace is
// always key 12 and Space key 61, so a user finds them wherever the keyboard comes up.
enum TKeyLayout : std::uint8_t { klGerman = 0, klEnglish = 1, klSpanish = 2 };

// The full-screen on-screen keyboard ("Virtual Keyboord"): 65 dwell keys in the German, English
// (US) or Spanish layout, a caps pair, a Watch/Write pair, help, Cancel and OK.
class TKbrd : public QDialog {
    Q_OBJECT
public:
    static constexpr int KeyCount = 65;

    // Places of every control for one screen size.
    struct TLayout {
        int KW = 0; // key width
        int KH = 0; // key height
        QRect Txtfld;
        std::array<QRect, KeyCount> Keys; // ECButton1 .. ECButton65 at index 0 .. 64
        QRect UnCaps, Caps, Watch, Write, OK, Cancel, Help;
    };

    // A keyboard in its initial state: empty field, "Unlock Caps" and "Write" down, in the
    // layout the settings choose (ChosenLayout) or in the one given.
    explicit TKbrd(QWidget *owner = nullptr);
    TKbrd(QWidget *owner, TKeyLayout layout);

    // The layout a settings value ("de", "en", "es") names; for an empty or unknown value the
    // one of the language: German and Spanish have their own, every other language the English.
    static TKeyLayout LayoutFor(const QString &setting, QLocale::Language language);
    // The layout for KeyboardLayout of the settings and the program's language (QLocale()).
    static TKeyLayout ChosenLayout();
    TKeyLayout Layout() const { return FLayout; }

    // Opens a fresh keyboard modally over `owner`. Returns the typed text after OK; empty
    // text after Cancel, after OK on an empty field, or when the window is closed otherwise.
    static QString Execute(QWidget *owner);
    // Runs this keyboard modally from its present state and returns ResultText.
    QString Run();

    // The layout for a screen of the given size and a text field `textHeight` pixels high.
    static TLayout ComputeLayout(QSize screen, int textHeight);
    // Places the controls for a screen of the given size.
    void ApplyLayout(QSize screen);

    // The character a key types in the lower and upper state (empty for Backspace).
    static QString KeyLower(TKeyLayout layout, int key);
    static QString KeyUpper(TKeyLayout layout, int key);

    const QString &ResultText() const { return FResultText; }
    TECButton *Key(int number) const { return FKeys[number - 1]; } // 1 .. 65

    QLineEdit *Txtfld;
    TECButton *ECUnCaps;
    TECButton *ECCaps;
    TECButton *ECWatch;
    TECButton *ECWrite;
    TECButton *ECOK;
    TECButton *ECCancel;
    TECButton *ECBHelp;

    // How long the text field flashes lime after a change, in ms (the thread is held).
    int FlashTime = 200;

    void KeyClick(int key);
    void ECUnCapsClick(QObject *sender);
    void ECCapsClick(QObject *sender);
    void ECWatchClick(QObject *sender);
    void ECWriteClick(QObject *sender);
    void ECOKClick(QObject *sender);
    void ECCancelClick(QObject *sender);
    void ECBHelpStare(QObject *sender);

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void TxtfldChange();
    QSize ScreenSize() const;

    std::array<TECButton *, KeyCount> FKeys{};
    QString FResultText;
    TKeyLayout FLayout;
};
