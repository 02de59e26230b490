#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QMetaProperty>
#include <QRect>
#include <QSignalSpy>
#include <QVariant>
#include <QWidget>

#include <functional>

// The bounding box of the pixels that match, or an empty rect.
inline QRect BoxOf(const QImage& image, const std::function<bool(QColor)>& match) {
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixelColor(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Near pure red: a lit segment's inside, not its antialiased rim.
inline bool IsRed(QColor c) {
    return c.red() > 200 && c.green() < 60 && c.blue() < 60 && c.alpha() > 200;
}

inline QImage Shot(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// One row of a property table: the value set through setProperty, what reads
// back (what the control made of it), and how often the NOTIFY signal fires:
// once for a real change, never when the control saw none.
struct PropertyCase {
    const char* Name;
    QVariant Set;
    QVariant Expected;
    int Notifications;
};

inline void ExpectProperty(QObject& object, const PropertyCase& c) {
    const int index = object.metaObject()->indexOfProperty(c.Name);
    ASSERT_GE(index, 0) << c.Name;
    const QMetaProperty property = object.metaObject()->property(index);
    ASSERT_TRUE(property.hasNotifySignal()) << c.Name;
    QSignalSpy spy(&object, property.notifySignal());
    const std::string row = std::string(c.Name) + " set to " + c.Set.toString().toStdString();
    EXPECT_TRUE(object.setProperty(c.Name, c.Set)) << row;
    const QVariant got = object.property(c.Name);
    if (c.Expected.typeId() == QMetaType::Double)
        EXPECT_NEAR(got.toDouble(), c.Expected.toDouble(), 1e-6) << row;
    else
        EXPECT_EQ(got, c.Expected) << row;
    ASSERT_EQ(spy.count(), c.Notifications) << row;
    if (c.Notifications) {
        EXPECT_EQ(spy.at(0).at(0), got) << row;
    }
}
