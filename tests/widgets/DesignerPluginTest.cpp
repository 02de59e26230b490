#ifdef DESIGNER_PLUGIN

#include <gtest/gtest.h>

#include <QPluginLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QMetaProperty>

#include <memory>
#include <vector>

// The plugin as Designer loads it: from its file, through its interface.
// The plugin carries its own copy of the widgets, so what it makes is
// checked through Qt's meta-object system rather than by C++ type.
TEST(DesignerPlugin, OffersBothWidgetsThatWork) {
    QPluginLoader loader(QStringLiteral(DESIGNER_PLUGIN));
    ASSERT_TRUE(loader.load()) << loader.errorString().toStdString();
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance());
    ASSERT_NE(collection, nullptr);
    const auto widgets = collection->customWidgets();
    ASSERT_EQ(widgets.size(), 2);

    struct Expected {
        const char* Name;
        const char* Header;
        const char* Property;
        QVariant Value;
    };
    const Expected expected[] = {
        {"SevenSegment::SevenSegmentWidget", "SevenSegment/SevenSegmentWidget.h", "value", 42},
        {"SevenSegment::SeparatorWidget", "SevenSegment/SeparatorWidget.h", "lit", false},
    };
    for (int i = 0; i < 2; ++i) {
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

// Designer's property sheet lists what the meta-object system publishes:
// every property of the widgets, the new ones included, writable and told.
TEST(DesignerPlugin, ThePropertySheetOffersEveryProperty) {
    QPluginLoader loader(QStringLiteral(DESIGNER_PLUGIN));
    ASSERT_TRUE(loader.load()) << loader.errorString().toStdString();
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance());
    ASSERT_NE(collection, nullptr);
    const std::vector<std::vector<const char*>> expected = {
        {"value", "realValue", "decimals", "mode", "text", "digitCount", "segmentThickness",
         "segmentGap", "digitGap", "scaleWithSize", "hideLeadingZeros", "alwaysShowDecimalPoints",
         "litColor", "unlitColor", "unlitOpacity", "keepAspectRatio"},
        {"dotCount", "lit", "litColor", "unlitColor", "unlitOpacity", "blinkInterval",
         "scaleWithSize"},
    };
    const auto widgets = collection->customWidgets();
    ASSERT_EQ(widgets.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QWidget parent;
        QWidget* made = widgets[i]->createWidget(&parent);
        const QMetaObject* meta = made->metaObject();
        for (const char* name : expected[i]) {
            const int index = meta->indexOfProperty(name);
            ASSERT_GE(index, meta->propertyOffset()) << name << ": the widget's own";
            const QMetaProperty property = meta->property(index);
            EXPECT_TRUE(property.isWritable()) << name;
            EXPECT_TRUE(property.isDesignable()) << name;
            EXPECT_TRUE(property.hasNotifySignal()) << name;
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
}

#endif
