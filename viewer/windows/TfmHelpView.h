#pragma once

#include "THelpText.h"

#include <QFrame>
#include <QString>
#include <functional>

class QLabel;
class QTextDocument;
class QLineEdit;
class QTextEdit;
class TECButton;

// The right-hand side of the viewer: the title path, the page (a rich-text document moved as a
// whole in 100-pixel steps), the scroll buttons, the previous / next page buttons and the video
// button of a page that has a video beside it.
class TfmHelpView : public QFrame {
    Q_OBJECT
public:
    static constexpr int MinPageHeight = 3000;
    static constexpr int ScrollStep = 100;
    static constexpr int PageLeft = 8;

    explicit TfmHelpView(QWidget *parent = nullptr);

    // The text shown; setting a text shows its page, title, page buttons and video button.
    THelpText *HelpText() const { return FHelpText; }
    void SetHelpText(THelpText *Text);
    // Fired after the page buttons moved the view to another text.
    THelpTextEvent OnNavigateTo;
    // Plays a video file modally (the main window's video window).
    std::function<void(const QString &fileName)> PlayVideo;
    // The full name of the video that belongs to the shown page.
    QString VideoFile;

    void ShowPage(THelpText *Text);
    void SetPageTop(int Top);
    int PageTop() const;
    int PageHeight() const;

    void ECBScrollUpStare(QObject *sender);
    void ECBScrollDownStare(QObject *sender);
    void ECBPrevTextStare(QObject *sender);
    void ECBNextTextStare(QObject *sender);
    void ECBVideoStare(QObject *sender);

    QFrame *panTop;
    QLabel *lblTitle;
    QTextEdit *RxRichEdit;
    QFrame *panRight;
    TECButton *ECBScrollUp;
    TECButton *ECBScrollDown;
    QFrame *panBrowseButtons;
    TECButton *ECBPrevText;
    TECButton *ECBVideo;
    TECButton *ECBNextText;
    QLineEdit *Edit1;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FrameResize();
    // The title and the page are fitted to the width the user sees: a hidden view's children
    // have no real size yet, and fitting costs as much as showing. True, and the fitting left
    // for the view's showing, where the view is hidden.
    bool DeferredWhileHidden();
    void FitTitle();
    // The page is as tall as its laid-out document, and never shorter than 3000 pixels.
    void FitPageHeight();
    // Keeps the widths the page's tables were written with, which FitTables goes back to, before
    // the page is first laid out; FitTables then changes only tables that do not fit.
    static void RememberWrittenWidths(QTextDocument *doc);
    // Narrows tables written wider than the page, in proportion, and widens them back up to
    // their written widths where the page allows.
    static void FitTables(QTextDocument *doc);
    // Makes pictures written wider than the page as wide as the page, keeping their shape.
    static void FitPictures(QTextDocument *doc);
    void MoveTo(THelpText *Text);

    THelpText *FHelpText = nullptr;
    bool FFitPending = false;  // fitting left for the view's showing
};
