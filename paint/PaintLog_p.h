#pragma once

// The paint engine's logging category, sevensegment.paint: when a display is
// painted plainly instead of from its kept picture, when kept pictures are
// dropped, and when a pile of fills too deep to paint within a frame is
// thinned. Debug messages are off by default (QT_LOGGING_RULES turns them on);
// the engine tells once per change of state, not once a paint.

#include <QLoggingCategory>

namespace SevenSegment::fw::qt {

Q_DECLARE_LOGGING_CATEGORY(lcPaint)

} // namespace SevenSegment::fw::qt
