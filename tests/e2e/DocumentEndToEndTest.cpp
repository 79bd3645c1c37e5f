// Dwellpaint keeps its work, driven as an eye-tracker user drives it: only pointer moves and
// waiting. A figure is saved as a JPEG into a folder chosen in the browser under a name typed on
// the on-screen keyboard, opened again through the file browser, printed through a print server
// of the test's own into a PDF, and printed once more with that server stopped. The options
// window changes the dwell time, and Exit asks before an unsaved picture is lost.
#include "KeyboardPlaces.h"
#include "StateFolderPerTest.h"
#include "TControlUnit.h"
#include "TECButton.h"
#include "TECFileList.h"
#include <QLabel>
#include "TFolderListing.h"
#include "TKbrd.h"
#include "TOpenForm.h"
#include "TPrintJob.h"
#include "TSaveFileListForm1.h"
#include "TSaveForm.h"
#include "TestPrintServer.h"
#include "TfrmMain.h"
#include "TfrmMenu.h"
#include "TfrmOptions.h"
#include "TfrmTools.h"
#include "WaitUntil.h"
#include "XDesktop.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QTranslator>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <csignal>
#include <cups/cups.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr QSize kScreen(1280, 1024);
const QRect kScreenRect(QPoint(0, 0), kScreen);
// The pad's top-left corner on the screen, right of and below the strips.
constexpr QPoint kPad(TfrmMain::PadLeft, TfrmMain::PadTop);
const QColor kPanel(253, 252, 155);
// The windows' titles, as the programs set them.
const QString kMain = QStringLiteral("Dwellpaint");
const QString kMenu = QStringLiteral("Menu");
const QString kTools = QStringLiteral("Tools");
const QString kSave = QStringLiteral("Save");
const QString kLoad = QStringLiteral("Load");
const QString kOptions = QStringLiteral("Options");
// The message box is titled after the kind of its message.
const QString kInformation = QStringLiteral("Information");
const QString kQuestion = QStringLiteral("Question");
const QString kKeyboard = QStringLiteral("Virtual Keyboord");
const QString kSaveBrowser = QStringLiteral("Please select your destination path...");
const QString kLoadBrowser = QStringLiteral("Please select the file you want to load...");

bool Near(const QColor &a, const QColor &b, int tolerance = 0)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Stands between a program and a print server: passes the first `passed` connections on (the
// program's first question) and then behaves as a server that hung: it takes every later
// connection and never answers, as a server frozen between the check and the job.
class THangingProxy {
public:
    THangingProxy(quint16 serverPort, int passed) : FServerPort(serverPort), FPassed(passed)
    {
        FListen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (bind(FListen, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && listen(FListen, 16) == 0 &&
            getsockname(FListen, reinterpret_cast<sockaddr *>(&a), &length) == 0)
            FPort = ntohs(a.sin_port);
        FThread = std::thread([this] { Run(); });
    }
    ~THangingProxy()
    {
        FStop = true;
        FThread.join();
        close(FListen);
    }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(FPort); }
    // Connections taken and never answered so far.
    int Held() const { return FHeld; }

private:
    void Run()
    {
        std::vector<int> held;
        std::vector<std::pair<int, int>> pipes; // program side, server side
        while (!FStop) {
            std::vector<pollfd> fds{{FListen, POLLIN, 0}};
            for (const auto &p : pipes) {
                fds.push_back({p.first, POLLIN, 0});
                fds.push_back({p.second, POLLIN, 0});
            }
            if (poll(fds.data(), fds.size(), 50) <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                const int c = accept(FListen, nullptr, nullptr);
                if (c >= 0 && FAccepted++ < FPassed) {
                    const int up = socket(AF_INET, SOCK_STREAM, 0);
                    sockaddr_in a{};
                    a.sin_family = AF_INET;
                    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                    a.sin_port = htons(FServerPort);
                    connect(up, reinterpret_cast<sockaddr *>(&a), sizeof a);
                    pipes.push_back({c, up});
                } else if (c >= 0) {
                    held.push_back(c);
                    ++FHeld;
                }
            }
            // Only the pipes polled this round: one accepted just now has no entry in fds yet.
            const size_t polled = (fds.size() - 1) / 2;
            for (size_t i = 0; i < polled; ++i) {
                for (int side = 0; side < 2; ++side) {
                    if (!(fds[1 + 2 * i + side].revents & (POLLIN | POLLHUP | POLLERR)))
                        continue;
                    const int from = side ? pipes[i].second : pipes[i].first;
                    const int to = side ? pipes[i].first : pipes[i].second;
                    char buffer[65536];
                    const ssize_t n = read(from, buffer, sizeof buffer);
                    if (n <= 0 || write(to, buffer, size_t(n)) != n) {
                        shutdown(to, SHUT_WR);
                        shutdown(from, SHUT_RD);
                    }
                }
            }
        }
        for (const auto &p : pipes) {
            close(p.first);
            close(p.second);
        }
        for (int c : held)
            close(c);
    }

    quint16 FServerPort;
    int FPassed;
    int FListen = -1;
    quint16 FPort = 0;
    int FAccepted = 0;
    std::atomic<int> FHeld{0};
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

// What the print job learns from the print server before it builds a printer, against the
// test's own server in each state a user may meet.
struct TServerCase {
    const char *Name;
    const char *Command; // run with the queue's name; empty: none
    bool WithQueue;
    const char *Message; // empty: the printer takes jobs
};

class PrintServerAnswer : public ::testing::TestWithParam<TServerCase> {};

TEST_P(PrintServerAnswer, TellsWhatStandsInTheWay)
{
    const TServerCase &c = GetParam();
    TestPrintServer server;
    ASSERT_TRUE(server.Start(c.WithQueue));
    if (*c.Command) {
        ASSERT_TRUE(server.Command(QString::fromLatin1(c.Command), {server.Queue}));
    }
    QString printer;
    const QString message = TPrintJob::CheckDefaultPrinter(printer);
    if (!*c.Message) {
        EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        EXPECT_EQ(printer, server.Queue);
        return;
    }
    EXPECT_TRUE(message.startsWith(QString::fromLatin1(c.Message))) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Printing, PrintServerAnswer,
    ::testing::Values(TServerCase{"Ready", "", true, ""},
                      TServerCase{"NoPrinter", "", false, "There is no default printer."},
                      TServerCase{"Stopped", "cupsdisable", true, "The default printer \""},
                      TServerCase{"Rejecting", "cupsreject", true, "The default printer \""}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(PrintServerSilent, AServerThatDoesNotAnswerCostsASecond)
{
    // A port that takes connections into its backlog and never answers, like a hung server.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    ASSERT_EQ(listen(s, 8), 0);
    ASSERT_EQ(getsockname(s, reinterpret_cast<sockaddr *>(&a), &length), 0);
    cupsSetServer(QStringLiteral("127.0.0.1:%1").arg(ntohs(a.sin_port)).toUtf8().constData());
    QString printer;
    const double start = MonotonicMs();
    const QString message = TPrintJob::CheckDefaultPrinter(printer);
    const double took = MonotonicMs() - start;
    std::printf("[ MEASURED ] print server that does not answer: given up after %.0f ms\n", took);
    EXPECT_EQ(message, QStringLiteral("The print server does not answer."));
    EXPECT_LT(took, 1000.0);
    close(s);
}

class DocumentByDwelling : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desktop.Open()) << "no X server (run under xvfb-run)";
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("work/pics")));
        work = folder.filePath(QStringLiteral("work"));
        clock.start();
    }

    // Starts Dwellpaint from a program folder of its own with the given settings lines.
    void StartPaint(const QByteArray &settings, const QString &printServer = QString())
    {
        const QString program = folder.filePath(QStringLiteral("dwellpaint"));
        if (!QFile::exists(program)) {
            ASSERT_TRUE(
                QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/dwellpaint"), program));
        }
        ini = folder.filePath(QStringLiteral("Dwellpaint.ini"));
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A warning phase long enough to be seen on a busy machine. The pad's pixels are compared
        // with saved and printed pictures, so the dwell progress ring must not be drawn over them,
        // and figures lie where the pointer rested (no snapping).
        file.write("[Dwellpaint]\nStarePhase1=450\nStarePhase2=300\nDwellProgress=0\nSnapRadius=0\n" + settings);
        file.close();

        desktop.MoveTo(QPoint(640, 1010));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No per-user printer choice of the machine's user may override the server's default.
        env.insert(QStringLiteral("HOME"), folder.path());
        env.insert(QStringLiteral("CUPS_SERVER"), printServer.isEmpty() ? QStringLiteral("127.0.0.1:9") : printServer);
        for (const auto &[name, value] : environment)
            env.insert(name, value);
        paint.setProcessEnvironment(env);
        paint.setProcessChannelMode(QProcess::ForwardedChannels);
        paint.setWorkingDirectory(folder.path());
        paint.start(program, {});
        ASSERT_TRUE(paint.waitForStarted(10000));
        ASSERT_TRUE(WaitUntil([this] { return Near(Screen(QPoint(640, 1010)), kPanel); }, 10000))
            << "the main window did not appear";
    }

    void TearDown() override
    {
        const QString shots = qEnvironmentVariable("DWELL_E2E_SHOTS");
        if (!shots.isEmpty())
            desktop.Grab(kScreenRect).save(shots + QStringLiteral("/document_e2e.png"));
        std::printf("[ MEASURED ] %s took %.1f s\n", ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                    clock.elapsed() / 1000.0);
        if (paint.state() != QProcess::NotRunning) {
            paint.terminate();
            if (!paint.waitForFinished(3000))
                paint.kill();
        }
        // A program the one under test started anew (not a child of this test).
        if (restarted > 0) {
            ::kill(pid_t(restarted), SIGTERM);
            if (!WaitUntil([this] { return ::kill(pid_t(restarted), 0) != 0; }, 3000))
                ::kill(pid_t(restarted), SIGKILL);
        }
    }

    QColor Screen(QPoint p) const { return desktop.Grab(QRect(p, QSize(1, 1))).pixelColor(0, 0); }

    // Puts the pointer on p and waits until the control there fires: its cursor turns into the
    // warning cursor and changes again when the dwell completes. `firedAt` gets the moment.
    // Then waits until the window titled `then` has the focus (the one the dwell opened, went
    // back to, or stayed in), so that the next move lands on the window it is meant for; an
    // empty `then` waits for nothing.
    bool DwellAt(QPoint p, const QString &then, double *firedAt = nullptr, double *warnedAfter = nullptr)
    {
        const double start = MonotonicMs();
        // A control that appeared under the resting pointer starts counting when it moves.
        if ((desktop.Pointer() - p).manhattanLength() < 3)
            desktop.MoveTo(p + QPoint(8, 8));
        desktop.MoveTo(p);
        const QImage handDown(QStringLiteral(":/cursors/HANDDOWN.png"));
        const QImage crossLow(QStringLiteral(":/cursors/CROSSLOW.png"));
        bool warned = false;
        while (MonotonicMs() - start < 5000) {
            const QImage shown = desktop.Cursor();
            if (SameShape(shown, handDown) || SameShape(shown, crossLow)) {
                if (!warned && warnedAfter)
                    *warnedAfter = MonotonicMs() - start;
                warned = true;
            } else if (warned) {
                if (firedAt)
                    *firedAt = MonotonicMs();
                return then.isEmpty() || WaitUntil([&] { return desktop.HasFocus(then); }, 5000);
            }
            QThread::msleep(5);
        }
        return false;
    }

    static bool SameShape(const QImage &shown, const QImage &want)
    {
        if (shown.size() != want.size())
            return false;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                if ((qAlpha(shown.pixel(x, y)) > 127) != (qAlpha(want.pixel(x, y)) > 127))
                    return false;
        return true;
    }

    // Places of the windows' controls on this screen, from the windows' own layouts.
    static QPoint MenuButton(int index) { return TfrmMenu::ComputeLayout(kScreen.width())[size_t(index)].center(); }
    enum { New = 0, Save = 1, Print = 2, Undo = 3, Exit = 4, Open = 5, SaveAs = 6, Options = 7 };
    void OpenMenu() { ASSERT_TRUE(DwellAt(QPoint(640, 28), kMenu)) << "menu strip"; }
    // Dwells on a menu command; `then` is the window it leads to.
    void Menu(int index, const QString &then)
    {
        OpenMenu();
        ASSERT_TRUE(DwellAt(MenuButton(index), then)) << "menu button " << index;
    }
    // The message box is centred: 409 x 162 with its answer buttons 104 pixels down.
    static QPoint MsgButton(int which)
    {
        const QPoint box((kScreen.width() - 409) / 2, (kScreen.height() - 162) / 2);
        return box + QPoint(16 + 136 * which + 52, 104 + 24);
    }
    static QRect MsgIcon()
    {
        return QRect(QPoint((kScreen.width() - 409) / 2 + 8, (kScreen.height() - 162) / 2 + 24), QSize(32, 32));
    }
    template <class Form>
    static QPoint On(Form &form, QWidget *control)
    {
        form.FitTo(kScreenRect);
        return form.pos() + control->geometry().center();
    }
    // The entry with `caption` in a browser showing `entries`.
    static QPoint Entry(const QList<TListEntry> &entries, const QString &caption)
    {
        TSaveFileListForm1 browser;
        browser.FitTo(kScreenRect);
        const QRect list = browser.ListView1->geometry();
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].Caption == caption)
                return browser.pos() + list.topLeft() + QPoint(2, 2) +
                       TECFileList::CellRect(i, list.width() - 4).center();
        ADD_FAILURE() << "no entry " << caption.toStdString();
        return {};
    }
    static QPoint BrowserOK()
    {
        TSaveFileListForm1 browser;
        return On(browser, browser.ECButton4);
    }
    QPoint KeyFor(const QString &character) const { return KeyboardKeyCentre(character, kScreen, LanguageKeyboardLayout()); }
    QPoint KeyboardOK() const { return KeyboardOKCentre(kScreen, LanguageKeyboardLayout()); }

    // A rectangle from (100, 100) to (400, 300) on the pad, in the black default pen.
    void DrawRectangle()
    {
        ASSERT_TRUE(DwellAt(QPoint(28, 500), kTools)) << "tools strip";
        ASSERT_TRUE(DwellAt(TfrmTools::ControlRect(kScreen.height(), 4, 1).center(), kMain)) << "rectangle button";
        ASSERT_TRUE(DwellAt(kPad + QPoint(100, 100), kMain)) << "first corner";
        ASSERT_TRUE(DwellAt(kPad + QPoint(400, 300), kMain)) << "second corner";
        desktop.MoveTo(QPoint(640, 1010));
        ASSERT_TRUE(WaitUntil([this] { return HasRectangle(PadShot()); }, 5000)) << "the rectangle on the pad";
    }
    QImage PadShot() const { return desktop.Grab(QRect(kPad, QSize(800, 600))); }
    static bool HasRectangle(const QImage &picture)
    {
        return qGray(picture.pixel(250, 100)) < 80 && qGray(picture.pixel(100, 200)) < 80 &&
               qGray(picture.pixel(250, 200)) > 200 && qGray(picture.pixel(600, 450)) > 200;
    }
    // How far two pictures of one size are apart: the mean and the largest channel difference.
    static void Difference(const QImage &a, const QImage &b, double &mean, int &largest)
    {
        qint64 sum = 0;
        largest = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const int d = std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
                sum += d;
                largest = std::max(largest, d);
            }
        mean = double(sum) / (a.width() * a.height());
    }
    int RedPixelsInMsgIcon() const
    {
        const QImage icon = desktop.Grab(MsgIcon());
        int red = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                const QColor c = icon.pixelColor(x, y);
                red += c.red() > 150 && c.green() < 100 && c.blue() < 100;
            }
        return red;
    }

    XDesktop desktop;
    QTemporaryDir folder;
    // Set for the program besides HOME, which is the test's folder.
    std::vector<std::pair<QString, QString>> environment;
    QString work;
    QString ini;
    QProcess paint;
    // The process id of a Dwellpaint that the one under test started in its place.
    qint64 restarted = 0;
    QElapsedTimer clock;
};

TEST_F(DocumentByDwelling, SaveAsNewOpenPrintAndPrintWithTheServerStopped)
{
    TestPrintServer server;
    ASSERT_TRUE(server.Start()) << "print server";
    StartPaint("DefaultPath=" + work.toUtf8() + "\nDefaultFileName=Bild\nPrintFactor=4\n", QString::fromLatin1(server.Address));
    DrawRectangle();
    const QImage drawn = PadShot();
    ASSERT_TRUE(HasRectangle(drawn));

    // Save as: the proposal's folder is the default folder; the browser goes one folder down,
    // the keyboard types the name.
    Menu(SaveAs, kSave);
    TSaveForm saveForm;
    ASSERT_TRUE(DwellAt(On(saveForm, saveForm.ECButton3), kSaveBrowser)) << "Choose a path";
    ASSERT_TRUE(DwellAt(Entry(TFolderListing::Folders(work), QStringLiteral("pics")), kSaveBrowser)) << "folder pics";
    ASSERT_TRUE(DwellAt(BrowserOK(), kSave)) << "browser OK";
    ASSERT_TRUE(DwellAt(On(saveForm, saveForm.ECButton1), kKeyboard)) << "keyboard for the name";
    for (const char *c : {"f", "i", "g"})
        ASSERT_TRUE(DwellAt(KeyFor(QString::fromLatin1(c)), kKeyboard)) << "key " << c;
    ASSERT_TRUE(DwellAt(KeyboardOK(), kSave)) << "keyboard OK";
    ASSERT_TRUE(DwellAt(On(saveForm, saveForm.ECButton6), kMain)) << "save OK";
    const QString saved = work + QStringLiteral("/pics/fig.jpg");
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(saved); }, 5000))
        << "no " << saved.toStdString() << "; the folder holds "
        << QDir(work + QStringLiteral("/pics")).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
    QImageReader reader(saved);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage file = reader.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(file.size(), QSize(800, 600));
    double mean = 0;
    int largest = 0;
    Difference(file, drawn, mean, largest);
    EXPECT_LT(mean, 1.0) << "the file holds the picture shown";
    EXPECT_LT(largest, 100);

    // New: the picture was saved, so nothing is asked.
    Menu(New, kMain);
    ASSERT_TRUE(WaitUntil([&] { return !HasRectangle(PadShot()); }, 3000)) << "a new white picture";

    // Open through the file browser, from the default folder into pics.
    Menu(Open, kLoad);
    TOpenForm openForm;
    ASSERT_TRUE(DwellAt(On(openForm, openForm.ECButton3), kLoadBrowser)) << "Select a file...";
    ASSERT_TRUE(DwellAt(Entry(TFolderListing::FoldersAndPictures(work), QStringLiteral("pics")), kLoadBrowser))
        << "folder pics";
    ASSERT_TRUE(DwellAt(Entry(TFolderListing::FoldersAndPictures(work + QStringLiteral("/pics")),
                              QStringLiteral("fig.jpg")),
                        kLoadBrowser))
        << "fig.jpg";
    ASSERT_TRUE(DwellAt(BrowserOK(), kLoad)) << "browser OK";
    const QRect preview(openForm.pos() + openForm.Image1->geometry().topLeft(), openForm.Image1->size());
    EXPECT_TRUE(WaitUntil(
        [&] {
            // The rectangle's top edge, 100 of 600 pixels down the 175-pixel high preview.
            const QImage shot = desktop.Grab(preview);
            return qGray(shot.pixel(80, 29 + 29)) < 160;
        },
        3000))
        << "preview";
    ASSERT_TRUE(DwellAt(On(openForm, openForm.ECButton6), kMain)) << "open OK";
    ASSERT_TRUE(WaitUntil([&] { return HasRectangle(PadShot()); }, 3000)) << "the figure is back";

    // Print: a PDF with the picture at its place on the page.
    Menu(Print, kInformation);
    ASSERT_TRUE(DwellAt(MsgButton(0), kMain)) << "OK of the print question";
    QString pdf;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const QStringList found = QDir(server.Out).entryList({QStringLiteral("*.pdf")}, QDir::Files);
            if (found.isEmpty() || !server.Idle())
                return false;
            pdf = server.Out + QLatin1Char('/') + found[0];
            return true;
        },
        60000))
        << "no PDF arrived; server log:\n"
        << server.Log().toStdString();
    QTemporaryDir render;
    const QString png = render.filePath(QStringLiteral("page"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                 QStringLiteral("-singlefile"), pdf, png}),
              0);
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    if (!qEnvironmentVariableIsEmpty("DWELL_E2E_SHOTS"))
        QFile::copy(pdf, qEnvironmentVariable("DWELL_E2E_SHOTS") + QStringLiteral("/document_e2e.pdf"));
    // Where the rectangle must lie: the picture four times enlarged in printer pixels of
    // 1200 dpi, centred across the printable area and 300 pixels below its top; here in pixels
    // of 300 dpi, where its one-pixel edge is one pixel wide.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(server.Queue);
    const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect place = TPrintJob::PrintRect(QSize(800, 600), 4, printable.width()).translated(printable.topLeft());
    const double scale = 300.0 / printer.resolution();
    const QRect expected(QPoint(int((place.left() + 4 * 100) * scale), int((place.top() + 4 * 100) * scale)),
                         QPoint(int((place.left() + 4 * 401) * scale) - 1, int((place.top() + 4 * 301) * scale) - 1));
    QRect dark;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 160)
                dark |= QRect(x, y, 1, 1);
    EXPECT_NEAR(dark.left(), expected.left(), 2) << "page " << page.width() << "x" << page.height();
    EXPECT_NEAR(dark.top(), expected.top(), 2);
    EXPECT_NEAR(dark.right(), expected.right(), 2);
    EXPECT_NEAR(dark.bottom(), expected.bottom(), 2);

    // The server stops: the error box comes within a second of the dwell on OK.
    server.Stop();
    Menu(Print, kInformation);
    double fired = 0;
    // The error box may come before the main window has the focus back: wait for the box alone.
    ASSERT_TRUE(DwellAt(MsgButton(0), QString(), &fired)) << "OK of the print question";
    ASSERT_TRUE(WaitUntil([&] { return RedPixelsInMsgIcon() > 40; }, 5000)) << "no error box";
    const double took = MonotonicMs() - fired;
    std::printf("[ MEASURED ] Print dwell to error box with the server stopped: %.0f ms\n", took);
    EXPECT_LT(took, 1000.0);
    ASSERT_TRUE(DwellAt(MsgButton(1), kMain)) << "OK of the error box";
}

// A first save in two dwells: with no default folder set, Save as proposes the numbered picture
// in the user's pictures folder (as the desktop's user-dirs.dirs names it), and OK saves it there.
TEST_F(DocumentByDwelling, SaveAsAndOKWithoutADefaultFolderSaveIntoThePicturesFolder)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Bilder")));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("config")));
    QFile dirs(folder.filePath(QStringLiteral("config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    dirs.close();
    environment = {{QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config"))}};
    StartPaint("Language=en\n");
    DrawRectangle();
    const QImage drawn = PadShot();

    Menu(SaveAs, kSave);
    TSaveForm saveForm;
    ASSERT_TRUE(DwellAt(On(saveForm, saveForm.ECButton6), kMain)) << "save OK";
    const QString saved = folder.filePath(QStringLiteral("Bilder/Picture1.jpg"));
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(saved); }, 5000))
        << "no " << saved.toStdString() << "; the pictures folder holds "
        << QDir(folder.filePath(QStringLiteral("Bilder"))).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
    QImageReader reader(saved);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage file = reader.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(file.size(), QSize(800, 600));
    double mean = 0;
    int largest = 0;
    Difference(file, drawn, mean, largest);
    EXPECT_LT(mean, 1.0) << "the file holds the picture shown";

    // Saved: Exit asks nothing and the program ends.
    Menu(Exit, QString());
    EXPECT_TRUE(paint.waitForFinished(5000)) << "Exit asked about a picture that was saved";
}

// The print server answers the first question and then hangs, before the job reaches it: the
// window goes on answering dwells all the while, and the error box comes in the end.
TEST_F(DocumentByDwelling, PrintServerThatHangsAfterItsFirstAnswerHoldsNothingUp)
{
    TestPrintServer server;
    ASSERT_TRUE(server.Start()) << "print server";
    THangingProxy proxy(server.Port(), 1);
    StartPaint(QByteArray(), proxy.Address());
    Menu(Print, kInformation);
    ASSERT_TRUE(DwellAt(MsgButton(0), QString())) << "OK of the print question";
    ASSERT_TRUE(WaitUntil([&] { return proxy.Held() > 0; }, 10000)) << "the job never reached the hung server";
    // The main window answers: the menu opens by dwelling and closes again.
    ASSERT_TRUE(DwellAt(QPoint(640, 28), kMenu)) << "the menu strip does not answer while the job hangs";
    ASSERT_TRUE(DwellAt(MenuButton(9), kMain)) << "Cancel menu";
    desktop.MoveTo(QPoint(640, 1010));
    ASSERT_TRUE(WaitUntil([&] { return RedPixelsInMsgIcon() > 40; }, 30000))
        << "no error box";
    ASSERT_TRUE(DwellAt(MsgButton(1), kMain)) << "OK of the error box";
    // The job's thread still waits on the hung server: the program ends all the same.
    OpenMenu();
    ASSERT_TRUE(DwellAt(MenuButton(Exit), QString())) << "Exit";
    EXPECT_TRUE(paint.waitForFinished(5000)) << "the program does not end";
    EXPECT_EQ(paint.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(paint.exitCode(), 0);
}

// The print server is frozen (stopped by a signal) before it answers: the error box comes
// about a second after the dwell, and the windows answer dwells as before.
TEST_F(DocumentByDwelling, PrintServerFrozenBeforeItAnswersIsReportedAndHoldsNothingUp)
{
    TestPrintServer server;
    ASSERT_TRUE(server.Start()) << "print server";
    StartPaint(QByteArray(), QString::fromLatin1(server.Address));
    server.Freeze();
    Menu(Print, kInformation);
    double fired = 0;
    ASSERT_TRUE(DwellAt(MsgButton(0), QString(), &fired)) << "OK of the print question";
    ASSERT_TRUE(WaitUntil([&] { return RedPixelsInMsgIcon() > 40; }, 10000)) << "no error box";
    std::printf("[ MEASURED ] Print dwell to error box with the server frozen: %.0f ms\n", MonotonicMs() - fired);
    ASSERT_TRUE(DwellAt(MsgButton(1), kMain)) << "OK of the error box";
    ASSERT_TRUE(DwellAt(QPoint(640, 28), kMenu)) << "the menu strip";
    ASSERT_TRUE(DwellAt(MenuButton(9), kMain)) << "Cancel menu";
}

// A name in the user's language, typed on that language's keyboard, becomes the file's name.
// German runs the whole program in German (its keyboard follows the language); Spanish, which
// has no catalogue of texts, chooses its keyboard by the settings key.
struct TTypedNameCase {
    const char *Name;
    const char *Settings;
    const char *Language; // the catalogue the program's window titles come from
    TKeyLayout Layout;
    const char16_t *Typed;
};

class TypedName : public DocumentByDwelling, public ::testing::WithParamInterface<TTypedNameCase> {
protected:
    // A window title as the program shows it in the case's language.
    QString Title(const char *context, const char *source)
    {
        if (!FLoaded) {
            FLoaded = true;
            if (qstrcmp(GetParam().Language, "en") != 0) {
                EXPECT_TRUE(FCatalogue.load(QStringLiteral(":/i18n/dwell_%1.qm").arg(QLatin1String(GetParam().Language))));
            }
        }
        const QString translated = FCatalogue.translate(context, source);
        return translated.isEmpty() ? QString::fromUtf8(source) : translated;
    }

private:
    QTranslator FCatalogue;
    bool FLoaded = false;
};

TEST_P(TypedName, NamesTheSavedPicture)
{
    const TTypedNameCase &c = GetParam();
    const QString typed = QString::fromUtf16(c.Typed);
    const QString menu = Title("TfrmMenu", "Menu");
    const QString save = Title("TSaveForm", "Save");
    const QString keyboard = Title("TKbrd", "Virtual Keyboord");
    if (qstrcmp(c.Language, "de") == 0) {
        ASSERT_EQ(keyboard, QStringLiteral("Bildschirmtastatur")) << "the German catalogue is not there";
    }
    StartPaint("DefaultPath=" + work.toUtf8() + "\nDefaultFileName=Bild\n" + c.Settings);
    ASSERT_TRUE(DwellAt(QPoint(640, 28), menu)) << "menu strip";
    ASSERT_TRUE(DwellAt(MenuButton(SaveAs), save)) << "Save as";
    TSaveForm saveForm;
    ASSERT_TRUE(DwellAt(On(saveForm, saveForm.ECButton1), keyboard)) << "keyboard for the name";
    const QList<QPoint> dwells = KeyboardDwellsFor(typed, kScreen, c.Layout);
    ASSERT_FALSE(dwells.isEmpty()) << "a character of the name is on no key";
    for (int i = 0; i < dwells.size(); ++i)
        ASSERT_TRUE(DwellAt(dwells[i], keyboard)) << "dwell " << i << " of the name";
    const QString shots = qEnvironmentVariable("DWELL_E2E_SHOTS");
    if (!shots.isEmpty())
        desktop.Grab(kScreenRect).save(shots + QStringLiteral("/keyboard_%1.png").arg(QString::fromLatin1(c.Name)));
    ASSERT_TRUE(DwellAt(KeyboardOKCentre(kScreen, c.Layout), save)) << "keyboard OK";
    ASSERT_TRUE(DwellAt(On(saveForm, saveForm.ECButton6), kMain)) << "save OK";
    const QString saved = work + QLatin1Char('/') + typed + QStringLiteral(".jpg");
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(saved); }, 5000))
        << "no " << saved.toStdString() << "; the folder holds "
        << QDir(work).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
    // The name on disk is the text's UTF-8, as every other program of the desktop reads it.
    EXPECT_EQ(QFile::encodeName(saved), work.toUtf8() + '/' + typed.toUtf8() + ".jpg");
    EXPECT_EQ(access(QFile::encodeName(saved).constData(), R_OK), 0);
    EXPECT_EQ(QImageReader(saved).format(), QByteArray("jpeg"));
}

INSTANTIATE_TEST_SUITE_P(Languages, TypedName,
                         ::testing::Values(TTypedNameCase{"German", "Language=de\n", "de", klGerman, u"Straße"},
                                           TTypedNameCase{"Spanish", "KeyboardLayout=es\n", "en", klSpanish, u"año"}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(DocumentByDwelling, OptionsTwoStepsDownOnTheDwellTimeActAtOnce)
{
    StartPaint("StepSize=50\n");
    double before = 0;
    ASSERT_TRUE(DwellAt(QPoint(640, 28), kMenu, nullptr, &before)) << "menu strip";
    ASSERT_TRUE(DwellAt(MenuButton(Options), kOptions)) << "Options";
    TfrmOptions options;
    ASSERT_TRUE(DwellAt(On(options, options.ECBFixDown), kOptions)) << "down 1";
    ASSERT_TRUE(DwellAt(On(options, options.ECBFixDown), kOptions)) << "down 2";
    ASSERT_TRUE(DwellAt(On(options, options.ECBOK), kMain)) << "OK";
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("StarePhase1=350\n")) << written.constData();
    EXPECT_TRUE(written.contains("StarePhase2=300\n")) << written.constData();
    // The first phase was 450 ms and is 350 ms now; the warning cursor is seen a few tens of
    // milliseconds late, as the screen is polled.
    double after = 0;
    ASSERT_TRUE(DwellAt(QPoint(640, 28), kMenu, nullptr, &after)) << "menu strip";
    std::printf("[ MEASURED ] first dwell phase before %.0f ms, after %.0f ms\n", before, after);
    EXPECT_GE(after, 350);
    EXPECT_GE(before, 450);
    EXPECT_NEAR(before - after, 100, 60);
    ASSERT_TRUE(DwellAt(MenuButton(9), kMain)) << "Cancel menu";
}

// A new language chosen in the options window and the offer to start again taken: the program
// ends, starts anew, and shows the changed picture, from the copy written before the restart,
// without a question on the way.
TEST_F(DocumentByDwelling, ARestartForANewLanguageBringsTheChangedPictureBack)
{
    StartPaint(QByteArray());
    DrawRectangle();
    const qint64 first = paint.processId();
    Menu(Options, kOptions);
    TfrmOptions options;
    ASSERT_TRUE(DwellAt(On(options, options.ECBDeutsch), kOptions)) << "Deutsch";
    ASSERT_TRUE(DwellAt(On(options, options.ECBOK), kQuestion)) << "OK";
    // While the program starts anew no window may have the focus.
    ASSERT_TRUE(DwellAt(MsgButton(0), QString())) << "Yes, start again now";
    ASSERT_TRUE(paint.waitForFinished(10000)) << "the program did not end for the restart";
    EXPECT_EQ(paint.exitCode(), 0);
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const XDesktop::TTopWindow &w : desktop.TopWindows())
                if (w.Title == kMain && w.Pid > 0 && w.Pid != first)
                    restarted = w.Pid;
            return restarted > 0;
        },
        20000))
        << "no new main window";
    EXPECT_TRUE(WaitUntil([this] { return HasRectangle(PadShot()); }, 10000)) << "the picture did not come along";
    EXPECT_FALSE(desktop.WindowShown(kQuestion)) << "nothing to ask after the restart";
}

TEST_F(DocumentByDwelling, ExitWithUnsavedChangesAsksAndNoEndsTheProgram)
{
    StartPaint(QByteArray());
    DrawRectangle();
    Menu(Exit, kQuestion);
    EXPECT_TRUE(paint.state() == QProcess::Running) << "asks first";
    // The program ends: no window is left to have the focus.
    ASSERT_TRUE(DwellAt(MsgButton(1), QString())) << "No";
    EXPECT_TRUE(paint.waitForFinished(5000)) << "the program ends";
    EXPECT_EQ(paint.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(paint.exitCode(), 0);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ControlUnit = new TControlUnit();
    ::testing::InitGoogleTest(&argc, argv);
    StateFolderPerTest::Install();
    return RUN_ALL_TESTS();
}
