/*
 * Paints a control through a short-lived canvas that borrows brushes kept between paints.
 */
#include "framework/qt/ScreenPainter.h"

#include "framework/core/Events.h"

namespace fw::qt {

void TScreenPainter::Paint(QPainter& APainter, TControl& AControl) {
    TQtCanvas Canvas(APainter, &FBrushes);
    Dispatch([&] { AControl.PaintTo(Canvas); });
}

void TScreenPainter::Invalidate() {}

} // namespace fw::qt
