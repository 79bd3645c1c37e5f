// Test main: one QApplication and one dwell detector for the whole test program.
#include "TControlUnit.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Headless, with the screens of TestScreens.json.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" DWELL_TEST_SCREENS);
    QApplication app(argc, argv);
    ControlUnit = new TControlUnit();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
