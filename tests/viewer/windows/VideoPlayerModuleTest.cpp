// The help's video player is a module loaded on the first video: where it is missing, the user
// is told so in the dwell message box, and the viewer goes on.
#include "TOptions.h"
#include "TVideoPlayerModule.h"
#include "TfrmMsg.h"

#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

TEST(VideoPlayerModule, AMissingPlayerIsReportedAndNothingPlays)
{
    ASSERT_FALSE(QFileInfo::exists(TVideoPlayerModule::ModulePath())) << "the test's folder holds no player";
    QWidget owner;
    QString shown;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor([] { return frmMsg && frmMsg->isVisible(); }, 5000));
        shown = frmMsg->lblMessage->text();
        frmMsg->reject();
    });
    EXPECT_FALSE(TVideoPlayerModule::Play(&owner, QStringLiteral("help/menu.avi")));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("The video player could not be loaded:"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("dwellguide-video"))) << shown.toStdString();
}
