// Draws every glyph of one kind of cell into a PNG, each over the characters
// that show it, as the pictures in docs/ were made:
//
//   sevseg-glyph-sheet 7|14|16 out.png [slant]
//
// Needs a platform for its text (QT_QPA_PLATFORM=offscreen will do).

#include <SevenSegment/components/Glyphs.h>
#include <SevenSegment/components/SevenSegment.h>
#include <SevenSegment/paint/QtCanvas.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string Code;
    QString Label;
    std::string Text; // UTF-8 of the first character, set as the cell's text
};

QString Name(char32_t Ch) {
    if (Ch == U' ') return QStringLiteral("space");
    return QString::fromUcs4(&Ch, 1);
}

std::string Utf8(char32_t Ch) {
    return QString::fromUcs4(&Ch, 1).toStdString();
}

// One entry per code, in the table's order, with every character that shows it.
std::vector<Entry> Entries(int Segments) {
    std::vector<Entry> Out;
    for (const SevenSegment::TGlyph& G : SevenSegment::GlyphTable(Segments)) {
        const std::string Code(G.Code);
        auto Same =
            std::find_if(Out.begin(), Out.end(), [&](const Entry& E) { return E.Code == Code; });
        if (Same != Out.end()) {
            Same->Label += QLatin1Char(' ') + Name(G.Char);
            continue;
        }
        Out.push_back({Code, Name(G.Char), Utf8(G.Char)});
    }
    return Out;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fputs("usage: sevseg-glyph-sheet 7|14|16 out.png [slant]\n", stderr);
        return 2;
    }
    const int Segments = SevenSegment::CellSegments(std::atoi(argv[1]));
    const float Slant = argc == 4 ? std::strtof(argv[3], nullptr) : 0;
    const std::vector<Entry> Glyphs = Entries(Segments);

    // Cells as the widgets draw them at their preferred size, a little wider
    // for the starburst cells, whose diagonals want the room.
    const int CellWidth = Segments == 7 ? 44 : 52, CellHeight = 80;
    const float Thickness = Segments == 7 ? 10 : 7, Gap = Segments == 7 ? 2 : 1.5f;
    const int Lean = int(std::ceil(CellHeight * std::tan(std::abs(Slant) * 3.14159265 / 180)));
    const int PitchX = CellWidth + Lean + 14, PitchY = CellHeight + 26;
    const int Columns = Segments == 7 ? 13 : 16;
    const int Rows = int((Glyphs.size() + Columns - 1) / Columns);

    QImage image(Columns * PitchX + 10, Rows * PitchY + 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x1c, 0x1c, 0x1c));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    for (std::size_t I = 0; I < Glyphs.size(); ++I) {
        const int X = 10 + int(I % Columns) * PitchX, Y = 10 + int(I / Columns) * PitchY;
        SevenSegment::TSevSeg Cell(nullptr);
        Cell.SetSegmentCount(Segments);
        Cell.SetSlant(Slant);
        Cell.SetDigitCount(1);
        Cell.SetSize(float(CellWidth + Lean), float(CellHeight));
        Cell.SetCellSize(Thickness);
        Cell.SetCellSpace(Gap);
        Cell.SetColorOn(0xFFFF5533);
        Cell.SetColorOff(0xFFFF5533);
        Cell.SetOpacity(0.1f);
        Cell.SetContent(SevenSegment::TSevSegContent::ctText);
        Cell.SetText(Glyphs[I].Text);
        painter.save();
        painter.translate(X, Y);
        SevenSegment::fw::qt::TQtCanvas canvas(painter);
        Cell.PaintTo(canvas);
        painter.restore();
        painter.setPen(QColor(0xd0, 0xd0, 0xd0));
        painter.drawText(QRect(X - 6, Y + CellHeight + 4, CellWidth + Lean + 12, 18),
                         Qt::AlignCenter, Glyphs[I].Label);
    }
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "sevseg-glyph-sheet: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
