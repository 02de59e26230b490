#include "ItemHost.h"

#include "scenegraph/ItemNodes.h"

#include <QMetaType>
#include <QPolygonF>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTransform>
#include <QtQml/qqml.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

// The module's type registration, generated beside the items.
void qml_register_types_SevenSegment();

namespace SevenSegment::quick {

namespace {

QObject* AccessibleOf(QQuickItem& item) {
    // Qt Quick's Accessible attached type, found by name: its header is
    // private, its registration is not. The attached object is the one QML's
    // Accessible.name reaches, so a name the program gives wins either way;
    // but where there is an engine it has to be asked, or another object is
    // made. An item made in C++ asks the engine of the first QML-made item
    // above it.
    const QMetaType type = QMetaType::fromName("QQuickAccessibleAttached*");
    const QMetaObject* meta = type.isValid() ? type.metaObject() : nullptr;
    if (!meta) return nullptr;
    QQuickItem* known = &item;
    while (known && !qmlEngine(known))
        known = known->parentItem();
    // With no engine at all, as Qt's own accessibility code asks.
    return qmlAttachedPropertiesObject(&item,
                                       qmlAttachedPropertiesFunction(known ? known : &item, meta));
}

} // namespace

ItemHost::ItemHost(QQuickItem& item, fw::TControl& control, std::function<void()> changed)
    : ControlBridge(control, std::move(changed)), FItem(item) {
    // A program that links the items statically gets the module registered
    // along with them: this reference brings its registration into the link,
    // so that QML finds the types already there and loads no second copy
    // from the plugin.
    [[maybe_unused]] volatile auto registration = &qml_register_types_SevenSegment;
    FItem.setFlag(QQuickItem::ItemHasContents);
}

ItemHost::~ItemHost() {
    QObject::disconnect(FFrames);
}

void ItemHost::Invalidate() {
    FItem.update();
}

void ItemHost::Resize(QSizeF size) {
    FBoundsKnown = false;
    auto length = [](qreal v) {
        return std::isfinite(v) && v > 0 ? static_cast<float>(std::min<qreal>(v, 1e9)) : 0.0f;
    };
    ResizeControl(length(size.width()), length(size.height()));
}

bool ItemHost::ItemChanged(QQuickItem::ItemChange change, const QQuickItem::ItemChangeData& data) {
    if (change == QQuickItem::ItemDevicePixelRatioHasChanged) Invalidate();
    if (change != QQuickItem::ItemSceneChange) return false;
    WindowChanged(data.window);
    return true;
}

void ItemHost::WindowChanged(QQuickWindow* window) {
    QObject::disconnect(FFrames);
    // The item learns of its own moves, not of its parents'.
    if (window)
        FFrames = QObject::connect(window, &QQuickWindow::afterAnimating, &FItem,
                                   [this] { CheckPlacement(); });
    Invalidate();
}

void ItemHost::CheckPlacement() {
    if (!FItem.isVisible()) return;
    // An item that recorded less than itself looks whether the window now
    // shows more of it; one on the software scene graph whether it now shows
    // smaller, so that the area it reports still holds its edge pixels.
    if ((FCut && !FRecorded.contains(RecordedArea(0))) ||
        (FPaintedScale > 0 && DeviceScale() < FPaintedScale * 0.99))
        FItem.update();
}

qreal ItemHost::DeviceScale() const {
    const QQuickWindow* window = FItem.window();
    if (!window) return 0;
    const QTransform t = FItem.itemTransform(nullptr, nullptr);
    // The smaller singular value of the map's Jacobian.
    const qreal sum = t.m11() * t.m11() + t.m12() * t.m12() + t.m21() * t.m21() + t.m22() * t.m22();
    const qreal det = t.m11() * t.m22() - t.m12() * t.m21();
    const qreal least = std::sqrt(
        std::max<qreal>(0, (sum - std::sqrt(std::max<qreal>(0, sum * sum - 4 * det * det))) / 2));
    const qreal scale = least * window->effectiveDevicePixelRatio();
    return std::isfinite(scale) ? scale : 0;
}

QRectF ItemHost::RecordedArea(qreal windows) const {
    if (!FControl) return {};
    const QRectF item(0, 0, FControl->Width(), FControl->Height());
    const QQuickWindow* window = FItem.window();
    bool invertible = false;
    const QTransform fromScene = FItem.itemTransform(nullptr, nullptr).inverted(&invertible);
    if (!window || !invertible) return item;
    // The window's rectangle and as much again on every side, in item units:
    // what any transform of the item, a layer's included, will likely show.
    const QSizeF size(window->width(), window->height());
    const QRectF scene(QPointF(-size.width() * windows, -size.height() * windows),
                       size * (1 + 2 * windows));
    const QPolygonF corners = fromScene.map(QPolygonF(scene));
    for (const QPointF& c : corners)
        if (!std::isfinite(c.x()) || !std::isfinite(c.y())) return item;
    return corners.boundingRect() & item;
}

QSGNode* ItemHost::UpdateNode(QSGNode* old) {
    QQuickWindow* window = FItem.window();
    const QRectF item = FControl ? QRectF(0, 0, FControl->Width(), FControl->Height()) : QRectF();
    if (!window || !FControl || item.isEmpty()) {
        delete old;
        return nullptr;
    }
    FRecorded = RecordedArea();
    FCut = FRecorded != item;
    FFills.Record(*FControl, FRecorded);
    FBoundsKnown = true;
    if (window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        auto* painted = dynamic_cast<PaintedNode*>(old);
        if (!painted) {
            delete old;
            painted = new PaintedNode(window);
        }
        // The software scene graph repaints the node's area in whole device
        // pixels, rounded: the area reaches a pixel past the item, so that
        // the partly covered pixels at its edge are painted too.
        FPaintedScale = DeviceScale();
        const qreal margin = FPaintedScale > 0 ? std::min<qreal>(1e6, 1.5 / FPaintedScale) : 1;
        painted->Update(FFills, item.adjusted(-margin, -margin, margin, margin), item.size());
        return painted;
    }
    FPaintedScale = 0;
    auto* covered = dynamic_cast<CoverageNode*>(old);
    if (!covered) {
        delete old;
        covered = new CoverageNode;
    }
    covered->Update(FFills);
    return covered;
}

bool ItemHost::SetUpAccessibility(QAccessible::Role role) {
    if (!FAccessible) FAccessible = AccessibleOf(FItem);
    if (FAccessible) FAccessible->setProperty("role", QVariant::fromValue(role));
    return FAccessible;
}

void ItemHost::ShowChecked(bool checked) {
    if (!FAccessible) return;
    FAccessible->setProperty("checkable", true);
    FAccessible->setProperty("checked", checked);
}

void ItemHost::ShowName(const QString& name) {
    if (!FAccessible || name == FNameShown) return;
    // A name other than the last one shown was given by the program.
    const QString current = FAccessible->property("name").toString();
    if (!current.isEmpty() && current != FNameShown) return;
    FNameShown = name;
    FAccessible->setProperty("name", name);
}

std::optional<fw::TAlphaColor> LitOverride(const QQuickItem& item, fw::TAlphaColor lit) {
    if (item.isEnabled()) return std::nullopt;
    constexpr double Strength = 0.4;
    const auto alpha = static_cast<fw::TAlphaColor>(std::lround((lit >> 24) * Strength));
    return (lit & 0x00FFFFFFu) | (alpha << 24);
}

} // namespace SevenSegment::quick
