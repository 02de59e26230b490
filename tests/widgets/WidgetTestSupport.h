#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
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
