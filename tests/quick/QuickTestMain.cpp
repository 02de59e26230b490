#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// A Qt Quick program has a QGuiApplication, never a QApplication.
int main(int argc, char** argv) {
    // Headless unless the caller chose a platform (the OpenGL runs use Xvfb).
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication App(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
