#ifdef DESIGNER_PLUGIN

#include <gtest/gtest.h>

#include <SevenSegment/LCDNumber.h>
#include <SevenSegment/SeparatorWidget.h>
#include <SevenSegment/SevenSegmentWidget.h>

#include <QPluginLoader>
#include <QSignalSpy>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QMetaProperty>

#include <memory>
#include <vector>

namespace {

QList<QDesignerCustomWidgetInterface*> LoadPlugin(QPluginLoader& loader) {
    if (!loader.load()) {
        ADD_FAILURE() << loader.errorString().toStdString();
        return {};
    }
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance());
    if (!collection) {
        ADD_FAILURE() << "no widget collection";
        return {};
    }
    return collection->customWidgets();
}

} // namespace

// The plugin as Designer loads it: from its file, through its interface.
// What it makes is checked through Qt's meta-object system, which holds in
// every build; the C++ types are the next test's subject.
TEST(DesignerPlugin, OffersTheWidgetsThatWork) {
    QPluginLoader loader(QStringLiteral(DESIGNER_PLUGIN));
    const auto widgets = LoadPlugin(loader);
    ASSERT_EQ(widgets.size(), 3);

    struct Expected {
        const char* Name;
        const char* Header;
        const char* Property;
        QVariant Value;
    };
    const Expected expected[] = {
        {"SevenSegment::SevenSegmentWidget", "SevenSegment/SevenSegmentWidget.h", "value", 42},
        {"SevenSegment::SeparatorWidget", "SevenSegment/SeparatorWidget.h", "lit", false},
        {"SevenSegment::LCDNumber", "SevenSegment/LCDNumber.h", "digitCount", 8},
    };
    for (int i = 0; i < 3; ++i) {
        QDesignerCustomWidgetInterface* entry = widgets[i];
        const Expected& e = expected[i];
        EXPECT_EQ(entry->name(), e.Name);
        EXPECT_EQ(entry->group(), "Display Widgets");
        EXPECT_EQ(entry->includeFile(), e.Header);
        EXPECT_FALSE(entry->icon().isNull()) << e.Name;
        EXPECT_EQ(entry->icon().availableSizes().value(0), QSize(24, 24)) << e.Name;
        EXPECT_FALSE(entry->toolTip().isEmpty());
        EXPECT_FALSE(entry->isContainer());
        EXPECT_TRUE(entry->domXml().contains(QString("class=\"%1\"").arg(e.Name))) << e.Name;

        QWidget parent;
        QWidget* made = entry->createWidget(&parent);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->parentWidget(), &parent);
        EXPECT_STREQ(made->metaObject()->className(), e.Name);
        EXPECT_TRUE(made->setProperty(e.Property, e.Value));
        EXPECT_EQ(made->property(e.Property), e.Value);
        EXPECT_TRUE(made->sizeHint().isValid());
    }
}

// A program that links the widgets and loads the plugin (Designer itself, a
// form previewer, a test like this one). In a shared build the plugin uses
// the program's own widgets library, so there is one meta-object per class:
// what the plugin makes is the program's C++ class, qobject_cast finds it and
// typed connections work. In a static build the plugin carries a copy of the
// widgets of its own; what it makes is a class of the same name and
// properties, which qobject_cast and typed connections do not take for the
// program's (name-based access, as Designer uses, still works).
template <class W>
void ExpectSameClassAcrossThePlugin(QWidget* made, const char* property, const QVariant& value) {
    SCOPED_TRACE(W::staticMetaObject.className());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->inherits(W::staticMetaObject.className()));
    EXPECT_TRUE(made->setProperty(property, value));
#ifdef SEVSEG_WIDGETS_STATIC_DEFINE
    EXPECT_EQ(qobject_cast<W*>(made), nullptr);
    EXPECT_NE(made->metaObject(), &W::staticMetaObject);
#else
    W* typed = qobject_cast<W*>(made);
    ASSERT_EQ(typed, made);
    EXPECT_EQ(made->metaObject(), &W::staticMetaObject);
    EXPECT_EQ(typed->property(property), value);
#endif
}

TEST(DesignerPlugin, SharesTheProgramsClassesInASharedBuildOnly) {
    QPluginLoader loader(QStringLiteral(DESIGNER_PLUGIN));
    const auto widgets = LoadPlugin(loader);
    ASSERT_EQ(widgets.size(), 3);
    QWidget parent;

    QWidget* digits = widgets[0]->createWidget(&parent);
    ExpectSameClassAcrossThePlugin<SevenSegment::SevenSegmentWidget>(digits, "digitCount", 3);
    ExpectSameClassAcrossThePlugin<SevenSegment::SeparatorWidget>(widgets[1]->createWidget(&parent),
                                                                  "dotCount", 1);
    ExpectSameClassAcrossThePlugin<SevenSegment::LCDNumber>(widgets[2]->createWidget(&parent),
                                                            "digitCount", 7);

#ifndef SEVSEG_WIDGETS_STATIC_DEFINE
    // A typed connection to a widget the plugin made, and a change through the
    // program's own setter.
    auto* typed = qobject_cast<SevenSegment::SevenSegmentWidget*>(digits);
    ASSERT_NE(typed, nullptr);
    QSignalSpy spy(typed, &SevenSegment::SevenSegmentWidget::valueChanged);
    typed->setValue(42);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 42);
#endif
}

// Designer's property sheet lists what the meta-object system publishes:
// every property of the widgets, the new ones included, writable and told.
TEST(DesignerPlugin, ThePropertySheetOffersEveryProperty) {
    QPluginLoader loader(QStringLiteral(DESIGNER_PLUGIN));
    const std::vector<std::vector<const char*>> expected = {
        {"value", "realValue", "decimals", "mode", "text", "digitCount", "segmentThickness",
         "segmentGap", "digitGap", "scaleWithSize", "hideLeadingZeros", "alwaysShowDecimalPoints",
         "litColor", "unlitColor", "unlitOpacity", "keepAspectRatio", "segmentCount", "slant",
         "stretchDigits"},
        {"dotCount", "lit", "litColor", "unlitColor", "unlitOpacity", "blinkInterval",
         "scaleWithSize"},
        {"smallDecimalPoint", "digitCount", "mode", "segmentStyle", "value", "intValue",
         "unlitOpacity", "segmentCount", "slant"},
    };
    const auto widgets = LoadPlugin(loader);
    ASSERT_EQ(widgets.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QWidget parent;
        QWidget* made = widgets[i]->createWidget(&parent);
        const QMetaObject* meta = made->metaObject();
        for (const char* name : expected[i]) {
            const int index = meta->indexOfProperty(name);
            ASSERT_GE(index, meta->propertyOffset()) << name << ": the widget's own";
            const QMetaProperty property = meta->property(index);
            EXPECT_TRUE(property.isWritable()) << name;
            EXPECT_TRUE(property.isDesignable()) << name;
            // LCDNumber's are QLCDNumber's, which tell of no change.
            if (i < 2 || property.name() == QByteArrayView("unlitOpacity")) {
                EXPECT_TRUE(property.hasNotifySignal()) << name;
            }
        }
        EXPECT_EQ(meta->propertyCount() - meta->propertyOffset(), int(expected[i].size()))
            << meta->className() << ": a property the sheet shows is missing here";
    }
    // An enumeration is offered by its names.
    QWidget parent;
    QWidget* digits = widgets[0]->createWidget(&parent);
    const QMetaProperty mode =
        digits->metaObject()->property(digits->metaObject()->indexOfProperty("mode"));
    ASSERT_TRUE(mode.isEnumType());
    EXPECT_STREQ(mode.enumerator().valueToKey(1), "Dec");
    EXPECT_TRUE(digits->setProperty("mode", "Hex"));
    EXPECT_TRUE(digits->setProperty("value", 255));
    EXPECT_EQ(digits->property("text").toString(), "FF");
    QWidget* lcd = widgets[2]->createWidget(&parent);
    EXPECT_TRUE(lcd->setProperty("segmentStyle", "Flat"));
    EXPECT_EQ(lcd->property("segmentStyle").toInt(), 2);
}

#endif
