// Paints an indicator into a PNG and an SVG file, without a window and
// without a QApplication: the Qt canvas only needs a QPainter.
//
//   sevseg-render out-dir

#include <SevenSegment/components/SevenSegment.h>
#include <SevenSegment/paint/QtCanvas.h>

#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: sevseg-render out-dir\n", stderr);
        return 2;
    }
    // The argument's bytes are in the system's local encoding, so they are decoded before being
    // joined with file names.
    const QString dir = QString::fromLocal8Bit(argv[1]);

    SevenSegment::TSevSeg digits(nullptr);
    digits.SetDigitCount(4);
    digits.SetSize(200, 80);
    digits.SetValue(-42);
    digits.SetColorOn(0xFFFF3020);
    digits.SetColorOff(0xFFFF3020);

    // The image has the size given to SetSize above, so one control unit is one pixel.
    QImage image(200, 80, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it is filled before anything is blended onto it.
    image.fill(Qt::black);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        SevenSegment::fw::qt::TQtCanvas canvas(painter);
        digits.PaintTo(canvas);
    }
    if (!image.save(dir + "/digits.png")) {
        std::fprintf(stderr, "sevseg-render: cannot write %s/digits.png\n", argv[1]);
        return 1;
    }

    QSvgGenerator svg;
    svg.setFileName(dir + "/digits.svg");
    svg.setSize(QSize(200, 80));
    // A view box equal to the size keeps one user unit to one pixel in the SVG.
    svg.setViewBox(QRect(0, 0, 200, 80));
    {
        // The generator completes its file when painting ends, so this painter too must go before
        // success is reported.
        QPainter painter(&svg);
        SevenSegment::fw::qt::TQtCanvas canvas(painter);
        digits.PaintTo(canvas);
    }
    std::printf("sevseg-render: wrote digits.png and digits.svg to %s\n", argv[1]);
    return 0;
}
