/*
 * Declares the plugin object that Qt Designer loads and the adapter it hands out for each widget.
 * Designer obtains the adapters through customWidgets(), and they answer largely from a stored
 * Entry, so a further widget takes another entry rather than another subclass.
 */
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QIcon>

#include <functional>

namespace SevenSegment {

// One entry of Designer's widget box.
class DesignerWidget final : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    // Filled by position in DesignerPlugin's constructor. The first five fields are all QString,
    // so a changed order would still compile and mix up their meanings.
    struct Entry {
        QString ClassName; // with its namespace, as in code
        QString Header;    // as a user includes it
        QString IconName;  // the unit's palette icon resource, or empty
        QString ToolTip;
        QString DomXml;
        std::function<QWidget*(QWidget*)> Create;
        // icon() tries this first and searches by IconName only when it is null.
        QIcon (*Icon)() = nullptr; // drawn, where there is no resource
    };

    DesignerWidget(Entry entry, QObject* parent);

    QString name() const override { return FEntry.ClassName; }
    QString group() const override;
    QString toolTip() const override { return FEntry.ToolTip; }
    QString whatsThis() const override { return FEntry.ToolTip; }
    QString includeFile() const override { return FEntry.Header; }
    QIcon icon() const override;
    bool isContainer() const override { return false; }
    QWidget* createWidget(QWidget* parent) override { return FEntry.Create(parent); }
    bool isInitialized() const override { return FInitialized; }
    // The form editor is not used; the flag only lets isInitialized() report that the call came.
    void initialize(QDesignerFormEditorInterface*) override { FInitialized = true; }
    QString domXml() const override { return FEntry.DomXml; }

private:
    Entry FEntry;
    bool FInitialized = false;
};

// What Designer loads: the widgets.
class DesignerPlugin final : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    explicit DesignerPlugin(QObject* parent = nullptr);
    QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return FWidgets; }

private:
    // Does not own its elements, which are deleted as QObject children of the plugin.
    QList<QDesignerCustomWidgetInterface*> FWidgets;
};

} // namespace SevenSegment
