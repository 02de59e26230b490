/*
 * Turns an exception into a sentence and shows it in a modal box, or on standard error when no
 * QApplication exists.
 */
#include "SevenSegment/framework/qt/ErrorReport.h"

#include "SevenSegment/framework/core/Events.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace SevenSegment::fw::qt {

std::string ErrorBoxText(const std::exception& E) {
    std::string Text = MessageOf(E);
    // Testing for empty first keeps back() off an empty string; an empty message becomes a lone
    // full stop.
    if (Text.empty() || Text.back() != '.') Text += '.';
    return Text;
}

void ShowErrorBox(const std::exception& E) {
    const std::string Text = ErrorBoxText(E);
    // The cast also fails for a plain QCoreApplication, under which no widget may be created.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s\n", Text.c_str());
        return;
    }
    QMessageBox Box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                    QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())),
                    QMessageBox::Ok, QApplication::activeWindow());
    Box.exec();
}

} // namespace SevenSegment::fw::qt
