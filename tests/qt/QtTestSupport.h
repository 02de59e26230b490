#pragma once

#include "SevenSegment/framework/core/Events.h"
#include "SevenSegment/framework/qt/Form.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

namespace fw = SevenSegment::fw;

// Replaces the error report with one that records the messages, for as long
// as it lives, and puts back whatever report was there before.
struct TRecordedErrors {
    std::vector<std::string> Messages;
    fw::TErrorReport Previous = fw::SetErrorReport(
        [this](const std::exception& E) { Messages.push_back(fw::MessageOf(E)); });
    TRecordedErrors() = default;
    TRecordedErrors(const TRecordedErrors&) = delete;
    TRecordedErrors& operator=(const TRecordedErrors&) = delete;
    ~TRecordedErrors() { fw::SetErrorReport(std::move(Previous)); }
};

// A shown form to put controls on; controls made on it join its window.
struct OnAForm : ::testing::Test {
    fw::qt::TForm Form{nullptr};

    void SetUp() override {
        Form.SetClientWidth(400);
        Form.SetClientHeight(300);
        Form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.Window()));
    }
};

// The widget as painted over white, so that what it leaves unpainted is white.
inline QImage RenderOnWhite(QWidget& Widget) {
    QImage Image(Widget.size(), QImage::Format_ARGB32);
    Image.fill(Qt::white);
    Widget.render(&Image, {}, {}, QWidget::DrawChildren);
    return Image;
}
