/*
 * Supplies Qt Designer with three widgets, each described by one Entry that carries its names,
 * starting XML, factory and icon source. The plugin constructor builds the entries, and Designer
 * then queries the resulting DesignerWidget objects. Icons are made on request, either by an
 * entry's drawing function or from a bitmap among the library's resources.
 */
#include "SevenSegmentDesignerPlugin.h"

#include <SevenSegment/LCDNumber.h>
#include <SevenSegment/SeparatorWidget.h>
#include <SevenSegment/SevenSegmentWidget.h>

#include "SevenSegment/components/SevenSegment.h"
#include "SevenSegment/framework/core/Resources.h"
#include "SevenSegment/paint/QtCanvas.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace SevenSegment {

namespace {

// LCDNumber's icon, 24 x 24 as the unit's: a raised frame round two dark
// digits on a light panel, drawn by the engine itself.
QIcon LcdIcon() {
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the area outside the panel has to be cleared.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(1, 4, 22, 16), QColor(0xDD, 0xE6, 0xD0));
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // With a one-pixel pen drawRect covers one pixel more than its width and height, so 21 x 15
    // outlines the 22 x 16 fill exactly.
    painter.drawRect(QRect(1, 4, 21, 15));
    TSevSeg digits(nullptr);
    digits.SetDigitCount(2);
    digits.SetValue(42);
    digits.SetCellSize(2);
    digits.SetCellSpace(0);
    digits.SetDigitSpace(2);
    digits.SetColorOn(0xFF183018);
    digits.SetOpacity(0);
    // Moved by (4, 6), these 16 x 12 pixels span x 4 to 19 and y 6 to 17, which leaves two pixels
    // inside the frame at the sides and one above and below.
    digits.SetSize(16, 12);
    // Whole pixels at this size read better than smooth edges.
    painter.translate(4, 6);
    {
        // The inner block destroys the canvas before the painter it draws through is ended.
        fw::qt::TQtCanvas canvas(painter);
        digits.PaintTo(canvas);
    }
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

DesignerWidget::DesignerWidget(Entry entry, QObject* parent)
    : QObject(parent), FEntry(std::move(entry)) {}

QString DesignerWidget::group() const {
    return QStringLiteral("Display Widgets");
}

// The palette icons are 16-colour bitmaps compiled into the unit.
QIcon DesignerWidget::icon() const {
    if (FEntry.Icon) return FEntry.Icon();
    for (const SevenSegment::fw::TResource& resource : SevenSegment::Resources()) {
        if (QLatin1String(resource.Name.data(), qsizetype(resource.Name.size())) != FEntry.IconName)
            continue;
        const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(resource.Data.data()),
                                              static_cast<int>(resource.Data.size()), "BMP");
        // The first match ends the search, even where its data does not decode and an empty icon
        // results.
        return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
    }
    return {};
}

DesignerPlugin::DesignerPlugin(QObject* parent) : QObject(parent) {
    // The initialisers follow the field order of Entry. Passing this as parent lets QObject delete
    // each widget with the plugin, since FWidgets holds plain pointers.
    FWidgets.append(new DesignerWidget(
        {QStringLiteral("SevenSegment::SevenSegmentWidget"),
         QStringLiteral("SevenSegment/SevenSegmentWidget.h"),
         QStringLiteral("TSEVSEG"),
         QStringLiteral("Seven-segment digits showing an integer, like an LED panel"),
         QStringLiteral(R"(<ui language="c++">
 <widget class="SevenSegment::SevenSegmentWidget" name="sevenSegment">
  <property name="geometry"><rect><x>0</x><y>0</y><width>92</width><height>80</height></rect></property>
  <property name="digitCount"><number>2</number></property>
 </widget>
</ui>)"),
         [](QWidget* parent) { return new SevenSegmentWidget(parent); },
         {}},
        this));
    // The class attribute in the XML has to equal the entry's first string, which name() returns
    // to Designer.
    FWidgets.append(new DesignerWidget(
        {QStringLiteral("SevenSegment::SeparatorWidget"),
         QStringLiteral("SevenSegment/SeparatorWidget.h"),
         QStringLiteral("TSEPARATOR"),
         QStringLiteral(
             "The colon between groups of LED digits, lit or unlit, optionally blinking"),
         QStringLiteral(R"(<ui language="c++">
 <widget class="SevenSegment::SeparatorWidget" name="separator">
  <property name="geometry"><rect><x>0</x><y>0</y><width>12</width><height>48</height></rect></property>
 </widget>
</ui>)"),
         [](QWidget* parent) { return new SeparatorWidget(parent); },
         {}},
        this));
    // This entry names no resource and passes LcdIcon instead; the empty braces that end the two
    // entries above leave Icon null, so icon() searches the resources for them.
    FWidgets.append(new DesignerWidget(
        {QStringLiteral("SevenSegment::LCDNumber"), QStringLiteral("SevenSegment/LCDNumber.h"),
         QString(), QStringLiteral("A drop-in for QLCDNumber, drawn as LED segments"),
         QStringLiteral(R"(<ui language="c++">
 <widget class="SevenSegment::LCDNumber" name="lcdNumber">
  <property name="geometry"><rect><x>0</x><y>0</y><width>64</width><height>23</height></rect></property>
 </widget>
</ui>)"),
         [](QWidget* parent) { return new LCDNumber(parent); }, LcdIcon},
        this));
}

} // namespace SevenSegment
