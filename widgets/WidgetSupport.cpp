#include "WidgetSupport.h"

#include "SevenSegment/LCDNumber.h"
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

ControlHost::~ControlHost() {
    if (FWatched) HideWatcher::Instance().Forget(*FWatched);
}

void ControlHost::Resize(QSize size) {
    ResizeControl(static_cast<float>(size.width()), static_cast<float>(size.height()));
}

void ControlHost::Paint(QWidget& widget, const QRect& area) {
    QPainter painter(&widget);
    // A style sheet's background and border, as on any QWidget.
    if (widget.testAttribute(Qt::WA_StyleSheetTarget)) {
        QStyleOption option;
        option.initFrom(&widget);
        widget.style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, &widget);
    }
    Paint(widget, painter, area);
}

void ControlHost::Paint(QWidget& widget, QPainter& painter, const QRect& area) {
    // A hidden widget hears of its size late, someone may have sized the
    // control itself, and margins change without a resize: the area the
    // widget gives now is what counts.
    fw::TControl* control = Control();
    if (control && (control->Width() != area.width() || control->Height() != area.height()))
        Resize(area.size());
    if (!FWatched) {
        FWatched = &widget;
        HideWatcher::Instance().Watch(widget, *this);
    }
    if (!control || area.isEmpty()) return;
    painter.save();
    painter.translate(area.topLeft());
    FPainter.Paint(painter, *control);
    painter.restore();
}

namespace {

// A style sheet's border and padding, as insets of any rectangle large
// enough to hold them.
QMargins SheetBox(const QWidget& widget) {
    if (!widget.testAttribute(Qt::WA_StyleSheetTarget)) return {};
    QStyleOption option;
    option.initFrom(&widget);
    option.rect = QRect(0, 0, 1 << 20, 1 << 20);
    // Without a box the style has no frame contents to give: an empty rect.
    const QRect inner = widget.style()->subElementRect(QStyle::SE_FrameContents, &option, &widget);
    if (inner.isEmpty()) return {};
    return {inner.left(), inner.top(), option.rect.right() - inner.right(),
            option.rect.bottom() - inner.bottom()};
}

} // namespace

QMargins FrameMargins(const QWidget& widget) {
    return widget.contentsMargins() + SheetBox(widget);
}

QRect ContentsArea(const QWidget& widget) {
    return widget.contentsRect().marginsRemoved(SheetBox(widget));
}

std::optional<fw::TAlphaColor> LitOverride(const QWidget& widget) {
    if (widget.isEnabled()) return std::nullopt;
    return ToAlphaColor(widget.palette().color(QPalette::Disabled, QPalette::WindowText));
}

fw::TAlphaColor PaletteLit(const QWidget& widget) {
    return ToAlphaColor(widget.palette().color(QPalette::Active, QPalette::WindowText));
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

class LCDNumberAccessible final : public ShownTextAccessible {
public:
    using ShownTextAccessible::ShownTextAccessible;

private:
    QString Shown() const override { return static_cast<LCDNumber*>(widget())->shownText(); }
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
    if (auto* w = qobject_cast<LCDNumber*>(object)) return new LCDNumberAccessible(w);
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

namespace {

// Qt looks the widget's interface up for every event, on the heap; with no
// screen reader listening nobody hears it, so a new value is told for free.
bool NobodyListens() {
    return Update == &QAccessible::updateAccessibility && !QAccessible::isActive();
}

} // namespace

void NotifyNameChanged(QWidget& widget) {
    if (NobodyListens()) return;
    QAccessibleEvent event(&widget, QAccessible::NameChanged);
    Update(&event);
}

void NotifyStateChanged(QWidget& widget) {
    if (NobodyListens()) return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(&widget, changed);
    Update(&event);
}

} // namespace SevenSegment::detail
