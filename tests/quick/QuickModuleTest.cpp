// The module as a QML file meets it when it imports nothing else: the items
// are Qt Quick items, so the module brings Qt Quick's value types along, and
// a colour written as a string reaches them. A process of its own, so that no
// other file has imported Qt Quick before.

#include <gtest/gtest.h>

#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

TEST(QuickModule, TakesColourStringsWithOnlyItsOwnImport) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(SEVSEG_QML_DIR));
    QQmlComponent component(&engine);
    component.setData("import SevenSegment\n"
                      "SevenSegmentDisplay { litColor: \"#ff3020\"; unlitColor: \"steelblue\" }",
                      QUrl());
    std::unique_ptr<QObject> item(component.create());
    ASSERT_NE(item, nullptr) << component.errorString().toStdString();
    EXPECT_EQ(item->property("litColor").value<QColor>(), QColor(0xff, 0x30, 0x20));
    EXPECT_EQ(item->property("unlitColor").value<QColor>(), QColor(70, 130, 180));
}
