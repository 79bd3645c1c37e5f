// The viewer's windows as assistive technology sees them on each of the four screens: the main
// window in each of its three modes and the chooser of several texts. Every visible control that
// can be acted on says what it is and can be pressed, and every edit field has its label.
#include "AccessibleAudit.h"
#include "ScopedDetector.h"
#include "THelpFile.h"
#include "TestScreens.h"
#include "TfmHelpNavigator.h"
#include "TfrmChooseHelpText.h"
#include "TfrmMain.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A chapter deep enough for the path rows, more texts than the list shows, a keyword index
// and a question.
QByteArray Content()
{
    QByteArray content = "content\r\n1;Basics\r\n1.1;Drawing;page.rtf;[draw,pen]\r\n";
    for (int i = 1; i <= 30; ++i)
        content += "1.1." + QByteArray::number(i) + ";Sub " + QByteArray::number(i) + ";page.rtf;[many]\r\n";
    return content + "content_end\r\nquestions\r\n1;Why;page.rtf\r\nquestions_end\r\n";
}

// Shows the window on the screen and hands it to `check` while it is shown.
using TShow = std::function<void(const QString &contentFile, QSize screen, const std::function<void(QWidget &)> &check)>;

struct TWindowCase {
    const char *Name;
    TShow Show;
};

// The main window on a topic, after `mode` (the mode button's handler) when one is given.
TShow MainWindow(void (TfrmMain::*mode)(QObject *))
{
    return [mode](const QString &file, QSize screen, const std::function<void(QWidget &)> &check) {
        TfrmMain w({file, QStringLiteral("1.1.2")});
        TestScreens::PutOn(w, screen);
        w.resize(screen);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        if (mode)
            (w.*mode)(nullptr);
        QApplication::processEvents();
        check(w);
    };
}

void Chooser(const QString &file, QSize screen, const std::function<void(QWidget &)> &check)
{
    const THelpFile help = ParseHelpFile([&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }(), QStringLiteral("."), [](const QString &m) { FAIL() << m.toStdString(); });
    ASSERT_NE(help.Index, nullptr);
    TfrmChooseHelpText chooser;
    TestScreens::PutOn(chooser, screen);
    QTimer::singleShot(0, &chooser, [&] {
        check(chooser);
        chooser.reject();
    });
    // The keyword all thirty texts share: more than the chooser offers.
    TIndex *many = FindIndexEntry(QByteArrayLiteral("many"), help.Index);
    ASSERT_NE(many, nullptr);
    chooser.Execute(many->Items);
}

void PrintTo(const TWindowCase &c, std::ostream *os)
{
    *os << c.Name;
}

const TWindowCase kWindows[] = {
    {"Contents", MainWindow(nullptr)},
    {"Index", MainWindow(&TfrmMain::ECBIndexStare)},
    {"Questions", MainWindow(&TfrmMain::ECBFAQStare)},
    {"Chooser", Chooser},
};

class AccessibleHelpWindow : public ::testing::TestWithParam<std::tuple<TWindowCase, QSize>> {
protected:
    ScopedDetector detector;
};

TEST_P(AccessibleHelpWindow, EveryControlHasANameAndItsAction)
{
    const auto &[c, size] = GetParam();
    if (!TestScreens::Of(size))
        GTEST_SKIP() << "no screen of " << TestScreens::Name(size);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("englisch.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Content());
    f.close();
    bool checked = false;
    c.Show(file, size, [&](QWidget &window) {
        checked = true;
        const QStringList faults = AccessibleAudit::Faults(window);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    });
    EXPECT_TRUE(checked) << "the window was never shown";
}

INSTANTIATE_TEST_SUITE_P(Windows, AccessibleHelpWindow,
                         ::testing::Combine(::testing::ValuesIn(kWindows), ::testing::ValuesIn(TestScreens::Sizes())),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).Name) + "_" +
                                    TestScreens::Name(std::get<1>(info.param));
                         });

} // namespace
