// Colour and text conversion for both Qt faces, with Qt's own codecs.

#include "QtConversions.h"

#include "SevenSegment/components/DisplayFace.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace SevenSegment::faces {

fw::TAlphaColor ToAlphaColor(const QColor& color) {
    return color.isValid() ? color.rgba() : 0;
}

QColor ToQColor(fw::TAlphaColor color) {
    return QColor::fromRgba(color);
}

void ToUtf8(QStringView text, std::string& Into) {
    // Stateless: a high surrogate at the end is replaced, not kept for more.
    QStringEncoder encode(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    Into.resize(static_cast<std::size_t>(encode.requiredSpace(text.size())));
    const char* end = encode.appendToBuffer(Into.data(), text);
    Into.resize(static_cast<std::size_t>(end - Into.data()));
}

void ShownText(const TSevSeg& control, std::string& Utf8, QString& Into) {
    ReadCells(control.CellText(), Utf8);
    QStringDecoder decode(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    Into.resize(decode.requiredSpace(static_cast<qsizetype>(Utf8.size())));
    const QChar* end = decode.appendToBuffer(Into.data(), Utf8);
    Into.resize(end - Into.constData());
}

} // namespace SevenSegment::faces
