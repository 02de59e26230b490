#include "WidgetSupport.h"

#include "SevenSegment/SeparatorWidget.h"
#include "SevenSegment/SevenSegmentWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <cmath>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace SevenSegment::detail {

namespace {

// Hears when a painted widget hides. One for all widgets, so that a display
// pays a map entry for it, not an object of its own.
class HideWatcher final : public QObject {
public:
    static HideWatcher& Instance() {
        // Never destroyed: widgets may outlive the statics of the program.
        static HideWatcher* const Watcher = new HideWatcher;
        return *Watcher;
    }
    void Watch(QWidget& widget, ControlHost& host) {
        Hosts[&widget] = &host;
        widget.installEventFilter(this);
    }
    void Forget(QWidget& widget) {
        Hosts.erase(&widget);
        widget.removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            if (const auto It = Hosts.find(watched); It != Hosts.end()) It->second->Release();
        return QObject::eventFilter(watched, event);
    }

private:
    std::unordered_map<QObject*, ControlHost*> Hosts;
};

} // namespace

ControlHost::ControlHost(fw::TControl& control, std::function<void()> changed)
    : FControl(&control), FChanged(std::move(changed)) {
    FControl->SetHost(this);
}

ControlHost::~ControlHost() {
    if (FControl) FControl->SetHost(nullptr);
    if (FWatched) HideWatcher::Instance().Forget(*FWatched);
}

void ControlHost::RepaintRequested() {
    FPainter.Invalidate();
    if (!FResizing) FChanged();
}

void ControlHost::BoundsChanged() {
    RepaintRequested();
}

void ControlHost::Resize(QSize size) {
    if (!FControl) return;
    FResizing = true;
    FControl->SetSize(static_cast<float>(size.width()), static_cast<float>(size.height()));
    FResizing = false;
    FPainter.Invalidate();
}

void ControlHost::Paint(QWidget& widget) {
    // A hidden widget hears of its size late, and someone may have sized the
    // control itself: the widget's size is what counts.
    if (FControl && (FControl->Width() != widget.width() || FControl->Height() != widget.height()))
        Resize(widget.size());
    if (!FWatched) {
        FWatched = &widget;
        HideWatcher::Instance().Watch(widget, *this);
    }
    QPainter painter(&widget);
    // A style sheet's background and border, as on any QWidget.
    if (widget.testAttribute(Qt::WA_StyleSheetTarget)) {
        QStyleOption option;
        option.initFrom(&widget);
        widget.style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, &widget);
    }
    if (FControl) FPainter.Paint(painter, *FControl);
}

fw::TAlphaColor ToAlphaColor(const QColor& color) {
    return color.isValid() ? color.rgba() : 0;
}

QColor ToQColor(fw::TAlphaColor color) {
    return QColor::fromRgba(color);
}

namespace {

// Static text whose name is what the widget shows; a name the application
// gave the widget wins, as on any widget.
class ShownTextAccessible : public QAccessibleWidget {
public:
    explicit ShownTextAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        const QString given = widget()->accessibleName();
        return given.isEmpty() ? Shown() : given;
    }

protected:
    virtual QString Shown() const = 0;
};

class SevenSegmentAccessible final : public ShownTextAccessible {
public:
    using ShownTextAccessible::ShownTextAccessible;

private:
    QString Shown() const override {
        return static_cast<SevenSegmentWidget*>(widget())->shownText();
    }
};

class SeparatorAccessible final : public ShownTextAccessible {
public:
    using ShownTextAccessible::ShownTextAccessible;

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = separator()->isLit();
        return s;
    }

private:
    SeparatorWidget* separator() const { return static_cast<SeparatorWidget*>(widget()); }
    QString Shown() const override {
        return separator()->dotCount() == 2 ? QStringLiteral(":") : QStringLiteral(".");
    }
};

// Qt asks once per class up the hierarchy, the object's own first; a class
// derived from ours is read as ours.
QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* w = qobject_cast<SevenSegmentWidget*>(object)) return new SevenSegmentAccessible(w);
    if (auto* w = qobject_cast<SeparatorWidget*>(object)) return new SeparatorAccessible(w);
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(Factory); });
}

namespace {
AccessibleUpdate Update = &QAccessible::updateAccessibility;
}

AccessibleUpdate SetAccessibleUpdate(AccessibleUpdate update) {
    return std::exchange(Update, update ? update : &QAccessible::updateAccessibility);
}

void NotifyNameChanged(QWidget& widget) {
    QAccessibleEvent event(&widget, QAccessible::NameChanged);
    Update(&event);
}

void NotifyStateChanged(QWidget& widget) {
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(&widget, changed);
    Update(&event);
}

} // namespace SevenSegment::detail
