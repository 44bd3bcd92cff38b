#include <QApplication>

#include <gtest/gtest.h>

// Saving and printing need a Qt application (fonts, printer plugins, the
// file dialog); the tests run it without a display.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
