#include "SevenSegmentDesignerPlugin.h"

#include <SevenSegment/SeparatorWidget.h>
#include <SevenSegment/SevenSegmentWidget.h>

#include "SevenSegment/components/SevenSegment.h"
#include "SevenSegment/framework/core/Resources.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace SevenSegment {

DesignerWidget::DesignerWidget(Entry entry, QObject* parent)
    : QObject(parent), FEntry(std::move(entry)) {}

QString DesignerWidget::group() const {
    return QStringLiteral("Display Widgets");
}

// The palette icons are 16-colour bitmaps compiled into the unit.
QIcon DesignerWidget::icon() const {
    for (const SevenSegment::fw::TResource& resource : SevenSegment::Resources()) {
        if (QLatin1String(resource.Name.data(), qsizetype(resource.Name.size())) != FEntry.IconName)
            continue;
        const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(resource.Data.data()),
                                              static_cast<int>(resource.Data.size()), "BMP");
        return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
    }
    return {};
}

DesignerPlugin::DesignerPlugin(QObject* parent) : QObject(parent) {
    FWidgets.append(new DesignerWidget(
        {QStringLiteral("SevenSegment::SevenSegmentWidget"),
         QStringLiteral("SevenSegment/SevenSegmentWidget.h"), QStringLiteral("TSEVSEG"),
         QStringLiteral("Seven-segment digits showing an integer, like an LED panel"),
         QStringLiteral(R"(<ui language="c++">
 <widget class="SevenSegment::SevenSegmentWidget" name="sevenSegment">
  <property name="geometry"><rect><x>0</x><y>0</y><width>92</width><height>80</height></rect></property>
  <property name="digitCount"><number>2</number></property>
 </widget>
</ui>)"),
         [](QWidget* parent) { return new SevenSegmentWidget(parent); }},
        this));
    FWidgets.append(new DesignerWidget(
        {QStringLiteral("SevenSegment::SeparatorWidget"),
         QStringLiteral("SevenSegment/SeparatorWidget.h"), QStringLiteral("TSEPARATOR"),
         QStringLiteral(
             "The colon between groups of LED digits, lit or unlit, optionally blinking"),
         QStringLiteral(R"(<ui language="c++">
 <widget class="SevenSegment::SeparatorWidget" name="separator">
  <property name="geometry"><rect><x>0</x><y>0</y><width>12</width><height>48</height></rect></property>
 </widget>
</ui>)"),
         [](QWidget* parent) { return new SeparatorWidget(parent); }},
        this));
}

} // namespace SevenSegment
