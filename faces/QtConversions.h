#pragma once

// The glue both Qt faces (the widgets and the QML items) share: their
// toolkit's colours and text, to and from the framework's. Internal: built
// into both face libraries, never installed.

#include "SevenSegment/components/SevenSegment.h"
#include "SevenSegment/framework/core/Types.h"

#include <QColor>
#include <QString>
#include <QStringView>

#include <string>

namespace SevenSegment::faces {

// 0xAARRGGBB both ways; an invalid QColor is transparent.
fw::TAlphaColor ToAlphaColor(const QColor& color);
QColor ToQColor(fw::TAlphaColor color);

// Text as UTF-8 over Into, whose storage is reused; a lone surrogate is
// U+FFFD.
void ToUtf8(QStringView text, std::string& Into);

// What the cells show, as a screen reader hears them (ReadCells: "-05",
// "23.5", "Err"), written over Into through Utf8, whose memory both reuse
// (Into's when it is not shared), so that a new value costs no heap.
void ShownText(const TSevSeg& control, std::string& Utf8, QString& Into);

} // namespace SevenSegment::faces
