// The paint engine's logging category.

#include "PaintLog_p.h"

namespace SevenSegment::fw::qt {

Q_LOGGING_CATEGORY(lcPaint, "sevensegment.paint", QtInfoMsg)

} // namespace SevenSegment::fw::qt
