// The document menu: default names, the question before a picture is lost, saving with its
// overwrite question and failures, opening, printing geometry and errors, Undo, the layout.
#include "WindowsFixture.h"

#include "FileSizeLimit.h"

#include "TECButton.h"
#include "TECDrawPad.h"
#include "TKeptCopy.h"
#include "TPaintDocument.h"
#include "TPrintJob.h"
#include "TSaveForm.h"
#include "TSaveJob.h"
#include "TfrmMenu.h"

#include <QFileInfo>
#include <QImageReader>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QDir>
#include <csignal>
#include <cstring>
#include <optional>
#include <sys/resource.h>

namespace {

// One row of the naming table. The files in Existing are created in the test folder before a
// proposal is asked for; Expected has no ending, because the proposal is a bare numbered name and
// an ending matters only for the files it is compared with.
struct TNameCase {
    const char *Name;
    QStringList Existing;
    const char *DefaultFileName;
    const char *Expected; // below the folder; empty: the bare folder
};

class DefaultFileName : public WindowsFixture, public ::testing::WithParamInterface<TNameCase> {};

TEST_P(DefaultFileName, CountsOnlyExistingJpegFiles)
{
    const TNameCase &c = GetParam();
    for (const QString &file : c.Existing)
        Touch(file);
    // An empty Expected compares with the folder itself, without going through Path(), so a
    // proposal with a slash left at its end would fail.
    const QString expected = *c.Expected ? Path(QString::fromLatin1(c.Expected)) : dir.path();
    EXPECT_EQ(TfrmMenu::MakeDefaultFileName(dir.path(), QString::fromLatin1(c.DefaultFileName)), expected);
}

// The number is the first free one, not the count plus one: with Bild1.jpg and Bild3.jpg there the
// proposal is Bild2, not Bild3 or Bild4. The case with other letter cases needs a file system that
// tells Bild1.JPG and bild1.jpg from Bild1.jpg.
INSTANTIATE_TEST_SUITE_P(
    Menu, DefaultFileName,
    ::testing::Values(TNameCase{"NoFiles", {}, "Bild", "Bild1"},
                      TNameCase{"TwoJpegs", {"Bild1.jpg", "Bild2.jpg"}, "Bild", "Bild3"},
                      TNameCase{"GapIsFilled", {"Bild1.jpg", "Bild3.jpg"}, "Bild", "Bild2"},
                      TNameCase{"BitmapDoesNotCount", {"Bild1.bmp"}, "Bild", "Bild1"},
                      TNameCase{"OtherCaseDoesNotCount", {"Bild1.JPG", "bild1.jpg"}, "Bild", "Bild1"},
                      TNameCase{"EmptyNameGivesFolder", {"Bild1.jpg"}, "", ""}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(MenuDefaultName, EmptyFolderGivesEmptyProposalAndRootJoinsWithOneSlash)
{
    EXPECT_EQ(TfrmMenu::MakeDefaultFileName(QString(), QStringLiteral("Bild")), QString());
    // The root already ends in a slash, so joining with another one would give two. Only the start
    // is compared, because the number depends on what lies in the root folder.
    EXPECT_TRUE(TfrmMenu::MakeDefaultFileName(QStringLiteral("/"), QStringLiteral("NoSuchPictureName"))
                    .startsWith(QStringLiteral("/NoSuchPictureName")));
}

// The menu on a pad, with each dialog, message box, print job and program end it asks for replaced
// by a function that records the call and gives a prepared result. A test fills answers and
// dialogResults first, runs one command, then compares the records. Results are taken from the
// front, so they must stand in the order in which the command asks for them.
class Menu : public WindowsFixture {
protected:
    Menu()
    {
        // The size comes before any drawing: the tests read fixed pixels and expect saved pictures
        // of 800 by 600.
        pad.resize(800, 600);
        menu.DrawPad = &pad;
        menu.AskUser = [this](const QString &m, TMsgButtons b, TMsgKind k, const QString &t) { return Ask(m, b, k, t); };
        menu.SaveDialog = [this](const QString &proposal) {
            proposals << proposal;
            // With no result left the dialog counts as left with Cancel, which the menu sees as an
            // empty name. A test that wants a cancelled dialog therefore just prepares nothing.
            if (dialogResults.empty())
                return QString();
            const QString r = dialogResults.front();
            dialogResults.pop_front();
            return r;
        };
        // Takes from the same queue as SaveDialog, so one list covers a whole save with its
        // reopened dialogs. The separate counter tells a reopened dialog from one opened with a
        // fresh proposal.
        menu.SaveDialogAgain = [this] {
            ++reopened;
            if (dialogResults.empty())
                return QString();
            const QString r = dialogResults.front();
            dialogResults.pop_front();
            return r;
        };
        menu.OpenDialog = [this](const QString &start) {
            openStarts << start;
            return openResult;
        };
        // The picture and factor are recorded even when the answer is false, which tells the menu
        // that an earlier job is still being sent. No job is started, so a test that needs an
        // outcome calls PrintFinished itself.
        menu.PrintPicture = [this](const QImage &picture, double factor) {
            printed.push_back({picture, factor});
            return !printBusy;
        };
        menu.ShowNotice = [this](const QString &text) { notices << text; };
        menu.HelpStarter = [this](const QString &topic) { helpTopics << topic; };
        menu.Quit = [this] { ++quits; };
        menu.ShowOptions = [this] { ++optionsShown; };
        menu.RestartAsked = [this] { return restartAsked; };
        // True means that the new program was started. The test program goes on all the same, so
        // one test can ask for several restarts in a row.
        menu.Restart = [this](const QStringList &arguments) {
            restartArguments.push_back(arguments);
            return true;
        };
        // Both defaults point into the test folder, so proposals are predictable. Tests about
        // missing defaults must clear or replace them before their first command.
        options->DefaultPath = dir.path();
        options->DefaultFileName = QStringLiteral("Bild");
    }

    // A rectangle placed with two dwells: the picture counts as changed afterwards.
    void DrawFigure()
    {
        pad.PaintInfo.SetTool(ptRectangle);
        // Each one somewhere new: the same rectangle again would change no pixel.
        const QPoint shift(0, 7 * FiguresDrawn++);
        // Two opposite corners, moved down by 7 for each figure drawn before: the first runs from
        // (100, 100) to (300, 200), the second from (100, 107) to (300, 207).
        for (QPoint p : {QPoint(100, 100) + shift, QPoint(300, 200) + shift}) {
            // The pointer has to be moved before the dwell, since Stare is given no position of
            // its own. The first dwell sets one corner and the second finishes the rectangle.
            pad.EyeMouseMove({}, p.x(), p.y());
            pad.Stare(unit);
        }
        // A failure here leaves only this helper; the test that called it goes on and may report
        // follow-up failures.
        ASSERT_FALSE(pad.Paint().Unchanged());
    }

    int FiguresDrawn = 0;
    // The point lies on the top edge of the first figure, which runs from x 100 to 300 at y 100.
    // Later figures have their top edge lower, so this tells only about the first.
    QRgb PixelOnFigure() { return pad.Paint().CurrentPicture().pixel(200, 100); }

    // Declared before the menu, which holds a plain pointer to it: members are destroyed in
    // reverse order, so the pad outlives the menu.
    TECDrawPad pad;
    TfrmMenu menu;
    QStringList proposals;
    int reopened = 0;
    // Shared by the first dialog and the reopened one, and used up from the front.
    std::deque<QString> dialogResults;
    QStringList notices;
    QStringList openStarts;
    QString openResult;
    struct TPrinted {
        QImage Picture;
        double Factor;
    };
    std::vector<TPrinted> printed;
    // Set to true to make PrintPicture refuse the next picture.
    bool printBusy = false;
    int quits = 0;
    std::vector<QStringList> restartArguments;
    bool restartAsked = false;
    int optionsShown = 0;
};

const QString kChanged = QStringLiteral("The picture has changed. Should it be saved before?");

// One answer to the question about a changed picture. Without DialogGivesName the save dialog is
// cancelled, and GoesOn is what QuerySaveChanges must return: true only if the picture was saved
// or given up on purpose.
struct TQueryCase {
    const char *Name;
    TMsgAnswer Answer;
    bool DialogGivesName;
    bool GoesOn;
};

class MenuQuery : public Menu, public ::testing::WithParamInterface<TQueryCase> {};

TEST_P(MenuQuery, ChangedPictureAsksAndGoesOnOnlyWhenItIsSafe)
{
    const TQueryCase &c = GetParam();
    DrawFigure();
    answers = {c.Answer};
    if (c.DialogGivesName)
        dialogResults = {Path(QStringLiteral("kept.jpg"))};
    EXPECT_EQ(menu.QuerySaveChanges(), c.GoesOn);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], kChanged);
    EXPECT_EQ(askedKinds[0].Buttons, mbsYesNoCancel);
    EXPECT_EQ(askedKinds[0].Kind, mkQuestion);
    EXPECT_EQ(askedKinds[0].Topic, QStringLiteral("3.3"));
    // The file may be there only after Yes with a name. No and Cancel must write nothing, and
    // neither may a cancelled dialog.
    EXPECT_EQ(QFileInfo::exists(Path(QStringLiteral("kept.jpg"))), c.Answer == maYes && c.DialogGivesName);
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuQuery,
                         ::testing::Values(TQueryCase{"YesAndSaved", maYes, true, true},
                                           // The save dialog was left: the picture would be lost.
                                           TQueryCase{"YesButSaveCancelled", maYes, false, false},
                                           TQueryCase{"NoDiscards", maNo, false, true},
                                           TQueryCase{"CancelStops", maCancel, false, false}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(Menu, UnchangedPictureGoesOnWithoutAsking)
{
    EXPECT_TRUE(menu.QuerySaveChanges());
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(Menu, QuestionComesBackAfterTheNextFigureOnly)
{
    DrawFigure();
    dialogResults = {Path(QStringLiteral("a.jpg"))};
    // Saving makes the picture count as unchanged, which is why the next query passes without a
    // question and needs no prepared answer.
    ASSERT_TRUE(menu.SavePicture(true));
    EXPECT_TRUE(menu.QuerySaveChanges());
    EXPECT_TRUE(asked.isEmpty());
    // The second figure lies 7 pixels lower and so really changes the picture. The list of
    // questions was empty until here, so exactly one entry is expected at the end.
    DrawFigure();
    answers = {maNo};
    EXPECT_TRUE(menu.QuerySaveChanges());
    EXPECT_EQ(asked, QStringList{kChanged});
}

TEST_F(Menu, SaveAsProposesTheNextFreeNameAndWritesAJpegOfThePicture)
{
    Touch(QStringLiteral("Bild1.jpg"));
    DrawFigure();
    // The chosen name differs from the proposed one on purpose: the menu must take over what the
    // dialog returns, not what it proposed.
    dialogResults = {Path(QStringLiteral("mine.jpg"))};
    ASSERT_TRUE(menu.SavePicture(true));
    EXPECT_EQ(proposals, QStringList{Path(QStringLiteral("Bild2"))});
    EXPECT_EQ(menu.FileName(), Path(QStringLiteral("mine.jpg")));
    QImageReader reader(Path(QStringLiteral("mine.jpg")));
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage back = reader.read();
    ASSERT_EQ(back.size(), QSize(800, 600));
    // JPEG does not keep pixels exactly, so dark and light are tested with wide margins instead of
    // exact colours.
    EXPECT_LT(qGray(back.pixel(200, 100)), 60) << "the rectangle's edge";
    EXPECT_GT(qGray(back.pixel(50, 50)), 200);
    EXPECT_TRUE(pad.Paint().Unchanged());
}

TEST_F(Menu, PlainSaveWritesBackWithoutDialogAndOfANewPictureAsksForAName)
{
    DrawFigure();
    // Nothing is prepared for the dialog, so this save is cancelled and its result does not
    // matter. The one proposal shows that a picture without a name went the way of Save as.
    menu.SavePicture(false);
    EXPECT_EQ(proposals.size(), 1) << "a new picture is saved as";
    // From here on the document has a name, so a plain save goes straight to it. The count of
    // proposals must stay at 1, and the .bmp ending decides the format written.
    menu.Document()->SetFileName(Path(QStringLiteral("opened.bmp")));
    DrawFigure();
    ASSERT_TRUE(menu.SavePicture(false));
    EXPECT_EQ(proposals.size(), 1) << "no dialog for a picture that has a file";
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(QImageReader(Path(QStringLiteral("opened.bmp"))).format(), QByteArray("bmp"));
}

TEST_F(Menu, OverwriteAnsweredNoReopensTheDialogAsTheUserLeftItAndCancelKeepsEverything)
{
    Touch(QStringLiteral("old.jpg"), "old content");
    // A name from before, so that the end of the test can show that a cancelled Save as leaves it
    // alone.
    menu.Document()->SetFileName(QStringLiteral("/before"));
    DrawFigure();
    answers = {maNo};
    // One result only: the first dialog gives old.jpg, the question is answered No, the reopened
    // dialog finds the queue empty and counts as cancelled, and SavePicture returns false.
    dialogResults = {Path(QStringLiteral("old.jpg"))};
    EXPECT_FALSE(menu.SavePicture(true));
    EXPECT_EQ(asked, QStringList{QStringLiteral("File already exists! Overwrite it?")});
    EXPECT_EQ(askedKinds[0].Buttons, mbsYesNo);
    EXPECT_EQ(askedKinds[0].Kind, mkWarning);
    // No fresh proposal: the name and folder the user entered come back to be changed.
    EXPECT_EQ(proposals, QStringList{Path(QStringLiteral("Bild1"))});
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(menu.FileName(), QStringLiteral("/before"));
    EXPECT_TRUE(notices.isEmpty());
    QFile old(Path(QStringLiteral("old.jpg")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The old bytes are compared and not just the file's presence, since a file opened for writing
    // too early would still exist but be empty.
    EXPECT_EQ(old.readAll(), QByteArray("old content"));
}

TEST_F(Menu, OverwriteAnsweredNoThenANewNameSavesThere)
{
    Touch(QStringLiteral("old.jpg"), "old content");
    DrawFigure();
    answers = {maNo};
    // The first dialog gives old.jpg, which exists and is refused; the reopened one gives new.jpg,
    // which does not exist and so is saved without a second question. That is why one answer is
    // enough.
    dialogResults = {Path(QStringLiteral("old.jpg")), Path(QStringLiteral("new.jpg"))};
    ASSERT_TRUE(menu.SavePicture(true));
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(menu.FileName(), Path(QStringLiteral("new.jpg")));
    EXPECT_EQ(QImageReader(Path(QStringLiteral("new.jpg"))).format(), QByteArray("jpeg"));
}

TEST_F(Menu, OverwriteAnsweredYesReplacesTheFile)
{
    Touch(QStringLiteral("old.jpg"), "old content");
    DrawFigure();
    answers = {maYes};
    dialogResults = {Path(QStringLiteral("old.jpg"))};
    ASSERT_TRUE(menu.SavePicture(true));
    // The file held plain text before, so a readable JPEG shows that its content was replaced.
    EXPECT_EQ(QImageReader(Path(QStringLiteral("old.jpg"))).format(), QByteArray("jpeg"));
}

// One way for a write to fail. Message is only the start of the text expected, because the file
// and the reason come after it.
struct TFailCase {
    const char *Name;
    const char *Target; // below the test folder
    rlim_t SizeLimit;   // 0: none
    const char *Message;
};

class MenuSaveFailure : public Menu, public ::testing::WithParamInterface<TFailCase> {};

TEST_P(MenuSaveFailure, IsReportedKeepsThePictureChangedAndStopsTheCommand)
{
    const TFailCase &c = GetParam();
    // A folder with the name of the target, so that no file can be created there.
    MakeFolder(QStringLiteral("folder.jpg"));
    // Both files are made in each case, not just where they are the target, so the checks at the
    // end can always expect two untouched files.
    Touch(QStringLiteral("existing.jpg"), "old content");
    Touch(QStringLiteral("existing.bmp"), "old content");
    DrawFigure();
    // With a name already set, Yes writes without a dialog. The message boxes are then exactly
    // two: the question, then the error.
    menu.Document()->SetFileName(Path(QString::fromLatin1(c.Target)));
    answers = {maYes};
    // The error box lies over the menu: a menu still held for the write would hold it too.
    std::vector<bool> menuEnabled;
    // Replaces the fixture's function to note the menu's state at the moment each box comes up,
    // then answers in the same way as before.
    menu.AskUser = [this, &menuEnabled](const QString &m, TMsgButtons b, TMsgKind k, const QString &t) {
        menuEnabled.push_back(menu.isEnabled());
        return Ask(m, b, k, t);
    };
    {
        // The limit lasts only as long as this block, so that it meets the save and not the files
        // the test or its report may write later.
        std::optional<TFileSizeLimit> limit;
        if (c.SizeLimit)
            limit.emplace(c.SizeLimit);
        EXPECT_FALSE(menu.QuerySaveChanges()) << "the picture would be lost";
    }
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[1].startsWith(QString::fromUtf8(c.Message))) << asked[1].toStdString();
    EXPECT_EQ(askedKinds[1].Kind, mkError);
    // A failed save must leave the picture marked as changed, or the next command would drop it
    // without asking.
    EXPECT_TRUE(menu.PictureChanged());
    EXPECT_TRUE(asked[1].contains(Path(QString::fromLatin1(c.Target)))) << "says which file, and why";
    // One entry for the question and one for the error; the menu has to be released again before
    // the error is shown.
    EXPECT_EQ(menuEnabled, std::vector<bool>({true, true}));
    EXPECT_EQ(menu.FileName(), Path(QString::fromLatin1(c.Target)));
    // A write beyond the size limit of a process fails with EFBIG, so the whole text is known here
    // and is compared in full.
    if (c.SizeLimit) {
        // Which file, and the system's words, as for a full disk ("No space left on device").
        EXPECT_EQ(asked[1], QStringLiteral("The picture could not be saved!\n%1: %2")
                                .arg(Path(QString::fromLatin1(c.Target)), QString::fromLocal8Bit(std::strerror(EFBIG))));
    }
    for (const char *name : {"existing.jpg", "existing.bmp"}) {
        QFile existing(Path(QString::fromLatin1(name)));
        ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
        EXPECT_EQ(existing.readAll(), QByteArray("old content")) << name;
    }
    // Hidden files are listed too, since a temporary file may start with a dot. One that carries
    // the target's name would be a third entry.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("existing")).size(), 2)
        << "no temporary file is left";
}

// The limits are in bytes. An 800 by 600 bitmap with three bytes a pixel has rows of 2400 bytes,
// so 20000 lets about eight rows out before the write fails, while 200 stops a JPEG almost at
// once.
INSTANTIATE_TEST_SUITE_P(
    Menu, MenuSaveFailure,
    ::testing::Values(TFailCase{"MissingFolder", "no/such/folder/x.jpg", 0, "Could not create file!"},
                      TFailCase{"FolderInTheWay", "folder.jpg", 0, "Could not create file!"},
                      // The file can be created but not written out whole: a disk that fills up.
                      TFailCase{"DiskFullOverExistingJpeg", "existing.jpg", 200, "The picture could not be saved!"},
                      // A bitmap's rows go out one by one: the disk fills after the first few.
                      TFailCase{"DiskFullOverExistingBitmap", "existing.bmp", 20000, "The picture could not be saved!"}),
    [](const auto &info) { return std::string(info.param.Name); });

// Without a default folder the proposal and the open dialog start where the user last saved or
// opened a picture in this run (before that in the pictures folder); a default folder always
// comes first.
struct TRecentCase {
    const char *Name;
    const char *DefaultPath;     // "@" stands for the test folder
    const char *DefaultFileName;
    bool ByOpening;              // the folder was last used by Open, else by Save as
    const char *Proposal;        // the next Save as proposal, "@" as above
    const char *OpenStart;       // where the next Open starts
};

class MenuRecentFolder : public Menu, public ::testing::WithParamInterface<TRecentCase> {};

TEST_P(MenuRecentFolder, StartsWhereThePictureLastWent)
{
    const TRecentCase &c = GetParam();
    // Puts the test folder in place of "@", so "@/Pics/Bild1" becomes the folder's path followed
    // by /Pics/Bild1. The table is built before the folder exists and cannot hold the path itself.
    auto at = [this](const char *s) { return QString::fromLatin1(s).replace(QLatin1Char('@'), dir.path()); };
    MakeFolder(QStringLiteral("Pics"));
    options->DefaultPath = at(c.DefaultPath);
    options->DefaultFileName = QString::fromLatin1(c.DefaultFileName);
    // This must come before the first save or open below, because either of them sets the folder
    // that is used from then on.
    if (options->DefaultPath.isEmpty()) {
        EXPECT_EQ(menu.MakeDefaultFileName(),
                  Home() + QLatin1Char('/') + (*c.DefaultFileName ? QString::fromLatin1(c.DefaultFileName) : QStringLiteral("Picture")) +
                      QLatin1Char('1'))
            << "nothing used yet: the home folder, which is the pictures folder here";
    }
    if (c.ByOpening) {
        WritePicture(QStringLiteral("Pics/in.bmp"), QSize(800, 600), "BMP");
        openResult = Path(QStringLiteral("Pics/in.bmp"));
        // The picture is still unchanged, so opening asks nothing and needs no answer.
        menu.ECBOpenStare(nullptr);
        ASSERT_EQ(menu.FileName(), openResult);
    } else {
        DrawFigure();
        dialogResults = {Path(QStringLiteral("Pics/first.jpg"))};
        ASSERT_TRUE(menu.SavePicture(true));
    }
    // Drops what the first save or open recorded, so that only the starting places of the second
    // round are compared.
    proposals.clear();
    openStarts.clear();
    DrawFigure();
    // No result is left for the dialog, so this save is cancelled after its proposal was recorded.
    // The picture stays changed, which is why the open below is asked about and needs the answer
    // No.
    menu.SavePicture(true);
    EXPECT_EQ(proposals, QStringList{at(c.Proposal)});
    answers = {maNo};
    menu.ECBOpenStare(nullptr);
    EXPECT_EQ(openStarts, QStringList{at(c.OpenStart)});
}

// In the first row Pics/first.jpg was saved and no Bild1.jpg lies beside it, so the next proposal
// is Bild1 in Pics. In the last row a picture was opened from Pics as well, yet the default folder
// gives both starting places.
INSTANTIATE_TEST_SUITE_P(
    Menu, MenuRecentFolder,
    ::testing::Values(TRecentCase{"SavedWithAName", "", "Bild", false, "@/Pics/Bild1", "@/Pics"},
                      // Without a default name the numbered "Picture": Save as and OK save.
                      TRecentCase{"SavedWithoutAName", "", "", false, "@/Pics/Picture1", "@/Pics"},
                      TRecentCase{"Opened", "", "", true, "@/Pics/Picture1", "@/Pics"},
                      TRecentCase{"DefaultFolderComesFirst", "@", "Bild", true, "@/Bild1", "@"}),
    [](const auto &info) { return std::string(info.param.Name); });

// The picture is written on a thread of its own: while it is written the window thread goes on
// (its timers fire), the menu takes no second command, and the notice comes once the file is
// whole on the disk.
TEST_F(Menu, PictureIsWrittenOffTheWindowThreadWhichGoesOnMeanwhile)
{
    DrawFigure();
    const QString file = Path(QStringLiteral("mine.jpg"));
    dialogResults = {file};
    // Starts with nothing to acquire, so the writing thread is held until the timer on the window
    // thread releases it.
    QSemaphore released;
    Qt::HANDLE writer = nullptr;
    // The hook belongs to the class and runs on the thread that writes, just before the file is
    // written. Holding it there keeps the save unfinished while the timer looks at the menu.
    TSaveJob::BeforeWrite = [&] {
        writer = QThread::currentThreadId();
        // Waits for the window thread's timer below; a write on the window thread would wait
        // in vain and fail here.
        EXPECT_TRUE(released.tryAcquire(1, 5000)) << "the window thread stood still during the write";
    };
    bool answered = false;
    // The timer is set before SavePicture, which returns only when the write is over. It can fire
    // in between only if SavePicture goes on handling events while it waits.
    QTimer::singleShot(50, &menu, [&] {
        answered = true;
        EXPECT_FALSE(menu.isEnabled()) << "no second command while the picture is written";
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_TRUE(notices.isEmpty()) << "the notice comes when the write is done";
        released.release();
    });
    const bool saved = menu.SavePicture(true);
    // Taken away at once, before the assertion that may leave the test: the hook refers to local
    // variables and would otherwise be called by the saves of later tests.
    TSaveJob::BeforeWrite = nullptr;
    ASSERT_TRUE(saved);
    // Without this check the test could pass with the timer's own checks never run.
    EXPECT_TRUE(answered);
    EXPECT_NE(writer, QThread::currentThreadId());
    EXPECT_TRUE(menu.isEnabled());
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(QImageReader(file).size(), QSize(800, 600));
    EXPECT_FALSE(menu.PictureChanged());
}

// A first save in two dwells: with no default folder and no default name, Save as proposes the
// numbered picture in the user's pictures folder, and OK of the save dialog saves it there.
TEST_F(Menu, FirstSaveAsWithoutDefaultsIsSaveAsAndOK)
{
    options->DefaultPath.clear();
    options->DefaultFileName.clear();
    SetPicturesFolder(QStringLiteral("Bilder"));
    // Number 1 is taken in the pictures folder, so the proposal must be Picture2. This shows that
    // the numbering looks there and not in the test folder.
    Touch(QStringLiteral("home/Bilder/Picture1.jpg"));
    TSaveForm form;
    menu.SaveDialog = [&form](const QString &proposal) {
        // What to do in the dialog is arranged before Execute, which does not return until the
        // form has been left. The form is the real one here, so its OK button and the name it
        // hands back are tested too.
        WhileModal(&form, [&form] {
            EXPECT_TRUE(form.ECButton6->isEnabled()) << "OK is there at once";
            form.ECButton6Stare(nullptr);
        });
        return form.Execute(proposal);
    };
    DrawFigure();
    ASSERT_TRUE(menu.SavePicture(true));
    EXPECT_EQ(menu.FileName(), Home() + QStringLiteral("/Bilder/Picture2.jpg"));
    EXPECT_EQ(QImageReader(menu.FileName()).format(), QByteArray("jpeg"));
    EXPECT_TRUE(asked.isEmpty());
}

struct TSavedCase {
    const char *Name;
    bool SaveAs;
};

class MenuSavedNotice : public Menu, public ::testing::WithParamInterface<TSavedCase> {};

TEST_P(MenuSavedNotice, NamesTheFileAndItsFolderAndAsksNothing)
{
    MakeFolder(QStringLiteral("Pics"));
    const QString file = Path(QStringLiteral("Pics/mine.jpg"));
    DrawFigure();
    // Save as gets its name from the dialog, a plain save from the document. Both ways must end in
    // the same single notice.
    if (GetParam().SaveAs)
        dialogResults = {file};
    else
        menu.Document()->SetFileName(file);
    ASSERT_TRUE(menu.SavePicture(GetParam().SaveAs));
    EXPECT_EQ(notices, QStringList{QStringLiteral("Saved as mine.jpg in ") + Path(QStringLiteral("Pics"))});
    EXPECT_TRUE(asked.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuSavedNotice,
                         ::testing::Values(TSavedCase{"SaveAs", true}, TSavedCase{"PlainSave", false}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(Menu, NoNoticeWhenNothingWasSaved)
{
    DrawFigure();
    menu.SavePicture(true); // the dialog is left with Cancel
    // The second way to save nothing: the document has a name, but its folder does not exist, so
    // the write fails and its error box takes the prepared OK.
    menu.Document()->SetFileName(Path(QStringLiteral("no/such/folder/x.jpg")));
    answers = {maOK};
    menu.SavePicture(false);
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(Menu, NewAfterSaveClearsFileNameAndExitAsksFirst)
{
    DrawFigure();
    answers = {maNo};
    // The name is only there to be cleared. The question is answered No, so nothing is written to
    // it.
    menu.Document()->SetFileName(QStringLiteral("/x.jpg"));
    menu.ECBNewStare(nullptr);
    EXPECT_TRUE(menu.FileName().isEmpty());
    EXPECT_TRUE(pad.Paint().Unchanged());
    // The pad shows an image of its own, apart from the document's picture, so it is checked
    // separately.
    EXPECT_EQ(pad.DisplayedImage().pixel(200, 100), qRgb(255, 255, 255)) << "the pad shows the new picture";

    DrawFigure();
    // Cancel leaves the picture changed and the program running, so the second Exit asks again.
    // With the question before New that makes three.
    answers = {maCancel};
    menu.ECBExitStare(nullptr);
    EXPECT_EQ(quits, 0);
    answers = {maNo};
    menu.ECBExitStare(nullptr);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(asked, QStringList({kChanged, kChanged, kChanged}));
}

// A restart for a new language, asked in the options window, keeps the picture. Without a kept
// copy to carry it, a changed picture is offered for saving first, as Exit does, and Cancel
// keeps the program running; a picture that is its file's is opened from it again.
TEST_F(Menu, ARestartWithoutAKeptCopyOffersThePictureFirst)
{
    // The options window closes without a restart being asked for, so nothing may happen beyond
    // showing it.
    menu.ECBOptionsStare(nullptr);
    EXPECT_TRUE(restartArguments.empty()) << "no restart asked";
    restartAsked = true;
    DrawFigure();
    answers = {maCancel};
    menu.ECBOptionsStare(nullptr);
    EXPECT_TRUE(restartArguments.empty());
    answers = {maNo};
    menu.ECBOptionsStare(nullptr);
    ASSERT_EQ(restartArguments.size(), 1u);
    EXPECT_EQ(restartArguments[0], QStringList()) << "a picture given up is not opened again";
    // The picture still counts as changed after the answer No, since the replaced Restart did not
    // end the program. Yes now saves it under the name from the dialog, as it has none yet.
    answers = {maYes};
    dialogResults = {Path(QStringLiteral("kept.bmp"))};
    menu.ECBOptionsStare(nullptr);
    ASSERT_EQ(restartArguments.size(), 2u);
    // By the usual convention "--" ends the options, so a file name that starts with a dash is
    // still taken as a file.
    EXPECT_EQ(restartArguments[1], QStringList({QStringLiteral("--"), Path(QStringLiteral("kept.bmp"))}));
    EXPECT_EQ(quits, 0) << "the restart ends the program itself";
    EXPECT_EQ(optionsShown, 4);
}

// With a kept copy a changed picture goes over without a question: the copy is whole on the
// disk before the new program starts, and that program, taking over the slot, finds it.
TEST_F(Menu, ARestartHandsTheChangedPictureOverInItsKeptCopy)
{
    QTemporaryDir state;
    // Shared with the document, which goes on using it while the test asks it for its state.
    auto keep = std::make_shared<TKeptCopy>(state.path());
    ASSERT_TRUE(keep->IsActive());
    pad.Paint().Document().KeepCopyIn(keep);
    DrawFigure();
    // The name is set but the file is never written. The picture must therefore travel in the kept
    // copy, and the name along with it, instead of as a file to open.
    menu.Document()->SetFileName(Path(QStringLiteral("mine.bmp")));
    restartAsked = true;
    std::optional<TKeptCopy::TFound> found;
    // Runs at the moment the new program would start. A second TKeptCopy on the same folder plays
    // that program: it finds the picture only if the copy has been written and its slot given up
    // before Restart is called.
    menu.Restart = [&](const QStringList &arguments) {
        restartArguments.push_back(arguments);
        TKeptCopy next(state.path());
        found = next.TakeFound();
        return true;
    };
    menu.ECBOptionsStare(nullptr);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(restartArguments.size(), 1u);
    EXPECT_EQ(restartArguments[0], QStringList()) << "the kept copy carries the picture";
    ASSERT_TRUE(found) << "the copy was not on the disk, or its slot was still held";
    EXPECT_EQ(found->Picture.size(), pad.Paint().CurrentPicture().size());
    EXPECT_EQ(found->Picture.pixel(200, 100), PixelOnFigure());
    EXPECT_EQ(found->FileName, Path(QStringLiteral("mine.bmp")));
}

// A new start that fails leaves the program running, and its kept copy goes on.
TEST_F(Menu, ARestartThatFailsKeepsTheCopyGoing)
{
    QTemporaryDir state;
    auto keep = std::make_shared<TKeptCopy>(state.path());
    pad.Paint().Document().KeepCopyIn(keep);
    DrawFigure();
    restartAsked = true;
    // False means that the new program did not start, so the menu has to take up the kept copy
    // again that it had let go for the restart.
    menu.Restart = [this](const QStringList &arguments) {
        restartArguments.push_back(arguments);
        return false;
    };
    menu.ECBOptionsStare(nullptr);
    ASSERT_EQ(restartArguments.size(), 1u);
    EXPECT_TRUE(keep->IsActive());
    DrawFigure();
    // Flush comes before reading, so that the file on the disk holds the figure just drawn.
    keep->Flush();
    const std::optional<TKeptCopy::TFound> found = TKeptCopy::Read(keep->FilePath());
    ASSERT_TRUE(found);
    // The second figure's top edge is at y 107, since each figure lies 7 lower than the last. The
    // first has its edge at y 100, so a copy from before the restart would fail here.
    EXPECT_EQ(found->Picture.pixel(200, 107), qRgb(0, 0, 0)) << "the figure after the failed restart is kept";
}

TEST_F(Menu, OpenLoadsThePictureAndRemembersItsName)
{
    WritePicture(QStringLiteral("in.bmp"), QSize(800, 600), "BMP");
    openResult = Path(QStringLiteral("in.bmp"));
    menu.ECBOpenStare(nullptr);
    EXPECT_EQ(openStarts, QStringList{dir.path()});
    EXPECT_EQ(menu.FileName(), openResult);
    // The written picture is black at this point and a new one is white, so the pixel tells
    // whether the file was loaded.
    EXPECT_EQ(pad.Paint().CurrentPicture().pixel(0, 10), qRgb(0, 0, 0));
    EXPECT_TRUE(asked.isEmpty());
}

// A picture named on the command line: opened as Open opens a chosen file, its ending in any
// letter case, with Open's messages and no question before it.
TEST_F(Menu, OpenPictureTakesEveryEndingInAnyCaseWithOpensMessages)
{
    struct Case {
        const char *File;
        const char *Format; // null: no picture written
        QByteArray Content;
        const char *Message; // null: opened
    };
    const Case cases[] = {
        {"CAMERA.JPG", "JPEG", {}, nullptr},
        {"photo.Jpeg", "JPEG", {}, nullptr},
        {"drawing.BMP", "BMP", {}, nullptr},
        {"gone.jpg", nullptr, {}, "The file could not be opened!"},
        {"words.JPG", nullptr, "just some words", "Unknown format of the file"},
        {"words.bmp", nullptr, "just some words", "Unknown format of the file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        const QString file = QString::fromLatin1(c.File);
        // Each round starts from a new, unchanged picture without a name, so a result left by the
        // round before cannot make this one pass.
        pad.Paint().NewPicture();
        pad.ShowCurrentPicture();
        menu.Document()->SetFileName(QString());
        asked.clear();
        askedKinds.clear();
        if (c.Format)
            WritePicture(file, QSize(800, 600), c.Format);
        else if (!c.Content.isEmpty())
            Touch(file, c.Content);
        // Meant for the error box. In a round that opens its file it stays unused and is replaced
        // in the next.
        answers = {maOK};
        const bool opened = menu.OpenPicture(Path(file));
        EXPECT_EQ(opened, c.Message == nullptr);
        if (c.Message) {
            EXPECT_EQ(asked, QStringList{QString::fromLatin1(c.Message)});
            EXPECT_EQ(askedKinds.front().Kind, mkError);
            EXPECT_TRUE(menu.FileName().isEmpty());
            // White at the point where a written picture is black: the failed open left the
            // picture alone.
            EXPECT_EQ(pad.Paint().CurrentPicture().pixel(0, 10), qRgb(255, 255, 255));
        } else {
            EXPECT_TRUE(asked.isEmpty());
            EXPECT_EQ(menu.FileName(), Path(file));
            EXPECT_LT(qGray(pad.Paint().CurrentPicture().pixel(2, 10)), 40) << "the picture was not loaded";
            // A picture just loaded is the same as its file, so the next command must not ask
            // about saving it.
            EXPECT_TRUE(pad.Paint().Unchanged());
        }
    }
}

// A file that cannot be opened. Both the picture and its name must come through the failure, since
// otherwise a later save could write the old picture under the new name.
struct TOpenFailCase {
    const char *Name;
    const char *File;
    QByteArray Content; // empty: the file does not exist
    const char *Message;
};

class MenuOpenFailure : public Menu, public ::testing::WithParamInterface<TOpenFailCase> {};

TEST_P(MenuOpenFailure, ShowsItsMessageAndKeepsPictureAndName)
{
    const TOpenFailCase &c = GetParam();
    if (!c.Content.isEmpty())
        Touch(QString::fromLatin1(c.File), c.Content);
    DrawFigure();
    const QRgb before = PixelOnFigure();
    menu.Document()->SetFileName(QStringLiteral("/earlier.jpg"));
    // No goes to the question about the changed picture, OK to the error box that follows the
    // chosen file.
    answers = {maNo, maOK};
    openResult = Path(QString::fromLatin1(c.File));
    menu.ECBOpenStare(nullptr);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1], QString::fromLatin1(c.Message));
    EXPECT_EQ(askedKinds[1].Kind, mkError);
    EXPECT_EQ(menu.FileName(), QStringLiteral("/earlier.jpg"));
    EXPECT_EQ(PixelOnFigure(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuOpenFailure,
    ::testing::Values(TOpenFailCase{"Missing", "gone.jpg", {}, "The file could not be opened!"},
                      TOpenFailCase{"NotAJpeg", "text.jpg", "just some words", "Unknown format of the file"},
                      TOpenFailCase{"CutOffJpeg", "cut.jpg", QByteArray::fromHex("ffd8ffe000104a464946"),
                                    "Unknown format of the file"}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(Menu, OpenCancelledAtTheQuestionShowsNoDialog)
{
    DrawFigure();
    answers = {maCancel};
    menu.ECBOpenStare(nullptr);
    // The question comes before the dialog, so Cancel must keep the dialog from being shown at
    // all.
    EXPECT_TRUE(openStarts.isEmpty());
}

struct TRectCase {
    const char *Name;
    QSize Picture;
    double Factor;
    int PageWidth;
    QRect Expected;
};

class PrintGeometry : public ::testing::TestWithParam<TRectCase> {};

TEST_P(PrintGeometry, ScaledCentredAcrossAnd300Down)
{
    const TRectCase &c = GetParam();
    EXPECT_EQ(TPrintJob::PrintRect(c.Picture, c.Factor, c.PageWidth), c.Expected);
}

// The left edge is half of what the page leaves over. 800 by 600 at factor 4 is 3200 by 2400, so
// on 4800 it starts at (4800 - 3200) / 2 = 800 and ends at 3999, as QRect's second corner is
// inclusive. In the odd case (10 - 3) / 2 gives 3, and for the wider picture (800 - 801) / 2 gives
// 0.
INSTANTIATE_TEST_SUITE_P(
    Menu, PrintGeometry,
    ::testing::Values(TRectCase{"Factor4On4800", {800, 600}, 4, 4800, QRect(QPoint(800, 300), QPoint(3999, 2699))},
                      TRectCase{"Factor1", {800, 600}, 1, 4800, QRect(2000, 300, 800, 600)},
                      // 1.5 x 5 = 7.5 and 1.5 x 3 = 4.5 round to the even neighbours.
                      TRectCase{"HalvesToEven", {5, 3}, 1.5, 100, QRect(46, 300, 8, 4)},
                      // Wider than the page: the left edge goes negative, truncated toward zero.
                      TRectCase{"WiderThanPage", {801, 10}, 1, 800, QRect(0, 300, 801, 10)},
                      TRectCase{"OddRemainder", {3, 1}, 1, 10, QRect(3, 300, 3, 1)}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(Menu, PrintSendsThePadsDisplayedImageOnlyAfterOK)
{
    options->PrintFactor = 3;
    // The raster makes the displayed image differ from the document's picture; without it the test
    // could not tell which of the two was printed.
    pad.Raster = 15;
    pad.PaintInfo.SetTool(ptRectangle);
    pad.EyeMouseMove({}, 10, 10); // shows the raster marks
    answers = {maCancel};
    menu.ECBPrintStare(nullptr);
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(asked, QStringList{QStringLiteral("The picture will be sent to the default printer.")});
    EXPECT_EQ(askedKinds[0].Buttons, mbsOKCancel);
    EXPECT_EQ(askedKinds[0].Topic, QStringLiteral("3.5"));

    EXPECT_TRUE(notices.isEmpty());

    answers = {maOK};
    menu.ECBPrintStare(nullptr);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].Factor, 3.0);
    EXPECT_EQ(printed[0].Picture, pad.DisplayedImage());
    EXPECT_NE(printed[0].Picture, pad.Paint().CurrentPicture()) << "the raster marks are printed too";
    EXPECT_EQ(asked.size(), 2) << "the job goes on its own; nothing more is asked";
    // The outcome is handed in by the test, because the replaced PrintPicture starts no job. An
    // empty error means success, and the second text is the printer's name.
    menu.PrintFinished(QString(), QStringLiteral("Office"));
    EXPECT_EQ(asked.size(), 2) << "no question after a print that went through";
    EXPECT_EQ(notices, QStringList{QStringLiteral("Sent to the printer \"Office\"")}) << "only a notice";
}

TEST_F(Menu, FailedPrintIsShownAsAnError)
{
    const QString error = QStringLiteral("The print server does not answer.");
    // The first OK sends the picture, the second closes the error box that PrintFinished brings
    // up.
    answers = {maOK, maOK};
    menu.ECBPrintStare(nullptr);
    menu.PrintFinished(error, QString());
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1], error);
    EXPECT_EQ(askedKinds[1].Kind, mkError);
    EXPECT_TRUE(notices.isEmpty());
}

// The job's outcome may come while another message box is up (the next command's question):
// there is one box, so the error waits until that one is answered.
TEST_F(Menu, PrintErrorWaitsForTheMessageBoxThatIsUp)
{
    // The test puts up a message box of its own as the shared one, so none may be there yet.
    ASSERT_FALSE(frmMsg);
    frmMsg = new TfrmMsg(nullptr);
    frmMsg->Prepare(QStringLiteral("The picture has changed. Should it be saved before?"), mbsYesNoCancel, mkQuestion,
                    QString());
    frmMsg->show();
    menu.PrintFinished(QStringLiteral("The print server does not answer."), QString());
    EXPECT_TRUE(asked.isEmpty()) << "a second message over the first";
    // Hiding the box stands for an answer. The error follows only once events are handled, so the
    // test waits for it, for at most two seconds.
    frmMsg->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, 2000));
    EXPECT_EQ(asked, QStringList{QStringLiteral("The print server does not answer.")});
    delete frmMsg.data();
}

TEST_F(Menu, PrintWhileTheLastPictureIsStillBeingSentSaysSo)
{
    printBusy = true;
    answers = {maOK, maOK};
    menu.ECBPrintStare(nullptr);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1], QStringLiteral("The picture before is still being sent to the printer."));
    // A job still under way is no failure, so the box is an information and not an error.
    EXPECT_EQ(askedKinds[1].Kind, mkInformation);
}

TEST_F(Menu, UndoIsEnabledExactlyWhenThereIsAStep)
{
    menu.FitTo(QRect(0, 0, 1280, 1024));
    EXPECT_FALSE(menu.ECBUndo->isEnabled());
    DrawFigure();
    // FitTo is called again before each look at the button, so that its state follows the steps
    // there are now.
    menu.FitTo(QRect(0, 0, 1280, 1024));
    EXPECT_TRUE(menu.ECBUndo->isEnabled());
    menu.ECBUndoStare(nullptr);
    EXPECT_EQ(PixelOnFigure(), qRgb(255, 255, 255));
    EXPECT_EQ(pad.DisplayedImage().pixel(200, 100), qRgb(255, 255, 255)) << "the pad shows the step back";
    menu.ECBNewStare(nullptr);
    menu.FitTo(QRect(0, 0, 1280, 1024));
    EXPECT_FALSE(menu.ECBUndo->isEnabled()) << "a new picture has no steps";
}

TEST_F(Menu, HelpStaysOpenAtItsTopic)
{
    menu.ECBHelpStare(nullptr);
    EXPECT_EQ(helpTopics, QStringList{QStringLiteral("6.2")});
}

class MenuLayout : public ::testing::TestWithParam<QSize> {};

TEST_P(MenuLayout, TwoRowsAcrossTheTopWithExitAndCancelAtTheRightEdge)
{
    const QSize screen = GetParam();
    // The layout is worked out from the width alone, so it can be tested without a window or a
    // screen of that size.
    const auto r = TfrmMenu::ComputeLayout(screen.width());
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_TRUE(QRect(0, 0, screen.width(), TfrmMenu::ClientHeight).contains(r[i])) << i;
        // Starting at i + 1 compares each pair of buttons once and no button with itself.
        for (size_t j = i + 1; j < r.size(); ++j)
            EXPECT_FALSE(r[i].intersects(r[j])) << i << " " << j;
    }
    // Entries 4 and 9 are at the right end of the upper and the lower row. Both must start at the
    // same place, 16 pixels plus the width of entry 4 from the right edge.
    const int exitLeft = screen.width() - r[4].width() - 16;
    EXPECT_EQ(r[4].left(), exitLeft);
    EXPECT_EQ(r[9].left(), exitLeft);
    EXPECT_EQ(r[0].top(), r[4].top());
    EXPECT_GT(r[5].top(), r[0].bottom());
}

// Only the widths matter to the layout; the heights are there to make up familiar screen sizes.
INSTANTIATE_TEST_SUITE_P(Menu, MenuLayout,
                         ::testing::Values(QSize(800, 600), QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080)));

} // namespace
