#include "ItemHost.h"

#include "SevenSegment/components/DisplayFace.h"

#include <QMetaType>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <QThread>
#include <QtQml/qqml.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

// The module's type registration, generated beside the items.
void qml_register_types_SevenSegment();

namespace SevenSegment::quick {

namespace {

// A picture never covers more than this many device pixels a side: an item
// far larger than its window is painted only where the window shows it, and
// one under a rotation or scale (where the window's part is not known here)
// is cut off at the smaller size.
constexpr int MaxSide = 16384;
constexpr int MaxTurnedSide = 2048;

// The picture, painted during synchronisation and shown by a node. Two images
// take turns, so that painting the next one never has to copy the one a
// texture may still hold. (A painter is made for each picture: the scene
// graph copies an image that a painter is still active on.)
struct Picture {
    std::array<QImage, 2> Images;
    int Current = 0;

    QImage& Next(QSize size) {
        Current = 1 - Current;
        QImage& image = Images[Current];
        if (image.size() != size || !image.isDetached())
            image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        return image;
    }
    const QImage& Shown() const { return Images[Current]; }
};

// On the software scene graph: the picture drawn straight onto the window's
// painter, one device pixel per picture pixel, with no texture in between.
class PaintedNode final : public QSGRenderNode {
public:
    explicit PaintedNode(QQuickWindow* window) : FWindow(window) {}

    Picture Pixels;
    QRectF ItemRect;      // the picture's place in item units, for the renderer's bookkeeping
    bool OneToOne = true; // false under a rotation or scale: drawn into ItemRect
    // Paints the control itself, with no picture of ours in between; set only
    // while the scene graph renders on the item's own thread.
    ItemHost* Direct = nullptr;

    void render(const RenderState* state) override {
        const QImage& image = Pixels.Shown();
        if ((!Direct && image.isNull()) || !FWindow) return;
        auto* painter = static_cast<QPainter*>(FWindow->rendererInterface()->getResource(
            FWindow, QSGRendererInterface::PainterResource));
        if (!painter) return;
        painter->save();
        if (const QRegion* clip = state->clipRegion(); clip && !clip->isEmpty())
            painter->setClipRegion(*clip, Qt::ReplaceClip);
        painter->setTransform(matrix()->toTransform());
        if (Direct) {
            Direct->PaintDirect(*painter);
            painter->restore();
            return;
        }
        painter->setOpacity(inheritedOpacity());
        if (!OneToOne) {
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(ItemRect, image);
            painter->restore();
            return;
        }
        // A world transform under which the picture's pixels land one to one
        // on device pixels, whatever scale the window's device has.
        // The item may have moved by whole device pixels since the picture was
        // painted; where it is now is read here, not kept.
        const QPointF at = painter->deviceTransform().map(ItemRect.topLeft());
        bool invertible = false;
        const QTransform toLogical = painter->deviceTransform().inverted(&invertible);
        if (invertible) {
            painter->setWorldTransform(
                QTransform::fromTranslate(std::round(at.x()), std::round(at.y())) * toLogical *
                painter->worldTransform());
            painter->drawImage(QPointF(0, 0), image);
        }
        painter->restore();
    }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return ItemRect; }

private:
    QPointer<QQuickWindow> FWindow;
};

// On every other scene graph: the picture as a texture, drawn at whole device
// pixels without filtering.
class TextureNode final : public QSGNode {
public:
    TextureNode(QQuickWindow* window) : FImage(window->createImageNode()) {
        FImage->setFiltering(QSGTexture::Nearest);
        FImage->setOwnsTexture(true);
        FImage->setFlag(QSGNode::OwnedByParent);
        appendChildNode(FImage);
    }
    Picture Pixels;
    QSGImageNode* FImage;
};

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
    FDirty = true;
    FPainter.Invalidate();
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
    // The item learns of its own moves, not of its parents': before each
    // frame it looks whether it now falls on other fractions of a pixel.
    if (window)
        FFrames = QObject::connect(window, &QQuickWindow::afterAnimating, &FItem,
                                   [this] { CheckPlacement(); });
    Invalidate();
}

void ItemHost::CheckPlacement() {
    if (FItem.isVisible() && !(Measure() == FPainted)) FItem.update();
}

void ItemHost::PaintDirect(QPainter& painter) {
    if (FControl) FPainter.Paint(painter, *FControl);
}

QRectF ItemHost::Bounds() {
    if (FBoundsKnown || !FControl) return FBounds;
    FBoundsKnown = true;
    // Fills may reach past the control's rectangle (a negative segment gap),
    // and an item, unlike a widget, does not clip what it draws. A paint
    // handler may draw anything, and a paint too large to record is cut off
    // at the rectangle. Nothing further than MaxSide from the item is ever
    // shown, and so recorded: the control then leaves out the cells beyond,
    // and a row of millions of cells is measured in milliseconds.
    FBounds = QRectF(0, 0, FControl->Width(), FControl->Height());
    if (FControl->OnPaint) return FBounds;
    fw::qt::TFillRecorder recorder(FFills);
    constexpr float Reach = MaxSide;
    recorder.SetVisibleArea({-Reach, -Reach, static_cast<float>(FControl->Width()) + Reach,
                             static_cast<float>(FControl->Height()) + Reach});
    FControl->PaintTo(recorder);
    if (!recorder.Supported()) return FBounds;
    float left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    for (const fw::qt::TRecordedFill& fill : FFills)
        for (std::size_t i = 0; i < fill.Count; ++i) {
            const fw::TPointF point = fill.Points[i];
            left = any ? std::min(left, point.X) : point.X;
            right = any ? std::max(right, point.X) : point.X;
            top = any ? std::min(top, point.Y) : point.Y;
            bottom = any ? std::max(bottom, point.Y) : point.Y;
            any = true;
        }
    FBounds = any ? QRectF(QPointF(left, top), QPointF(right, bottom)) : QRectF();
    return FBounds;
}

Placement ItemHost::Measure() {
    Placement p;
    const QQuickWindow* window = FItem.window();
    if (!window) return p;
    p.Ratio = window->effectiveDevicePixelRatio();
    if (!(p.Ratio > 0) || !std::isfinite(p.Ratio)) p.Ratio = 1;
    const QPointF origin = FItem.mapToScene(QPointF(0, 0));
    p.Translated = FItem.mapToScene(QPointF(1, 0)) - origin == QPointF(1, 0) &&
                   FItem.mapToScene(QPointF(0, 1)) - origin == QPointF(0, 1) &&
                   std::isfinite(origin.x()) && std::isfinite(origin.y()) &&
                   std::abs(origin.x()) < 1e9 && std::abs(origin.y()) < 1e9;
    const QRectF bounds = Bounds();
    if (bounds.isEmpty()) return p;
    // Device pixels, relative to the whole-pixel origin, rounded outwards.
    auto area = [](const QRectF& device, int maxSide) {
        auto at = [maxSide](double v) {
            return static_cast<int>(std::clamp<double>(v, -maxSide, maxSide));
        };
        return QRect(QPoint(at(std::floor(device.left())), at(std::floor(device.top()))),
                     QPoint(at(std::ceil(device.right())) - 1, at(std::ceil(device.bottom())) - 1));
    };
    if (!p.Translated) {
        p.Visible =
            area(QRectF(bounds.topLeft() * p.Ratio, bounds.size() * p.Ratio), MaxTurnedSide);
        return p;
    }
    const QPointF device = origin * p.Ratio;
    const QPointF whole(std::floor(device.x()), std::floor(device.y()));
    p.Fraction = device - whole;
    // Only what the window shows.
    const QRectF windowArea(-whole, QSizeF(window->width(), window->height()) * p.Ratio);
    const QRectF shown = QRectF(QPointF(bounds.left() * p.Ratio + p.Fraction.x(),
                                        bounds.top() * p.Ratio + p.Fraction.y()),
                                QPointF(bounds.right() * p.Ratio + p.Fraction.x(),
                                        bounds.bottom() * p.Ratio + p.Fraction.y())) &
                         windowArea;
    if (!shown.isEmpty()) p.Visible = area(shown, MaxSide);
    return p;
}

QSGNode* ItemHost::UpdateNode(QSGNode* old) {
    QQuickWindow* window = FItem.window();
    const Placement p = Measure();
    if (!window || !FControl || p.Visible.isEmpty()) {
        delete old;
        FPainted = p;
        return nullptr;
    }
    const bool software =
        window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    auto* painted = software ? dynamic_cast<PaintedNode*>(old) : nullptr;
    auto* textured = software ? nullptr : dynamic_cast<TextureNode*>(old);
    if (old && !painted && !textured) {
        delete old;
        old = nullptr;
    }
    if (!old) {
        if (software)
            painted = new PaintedNode(window);
        else
            textured = new TextureNode(window);
        FDirty = true;
    }
    Picture& pixels = software ? painted->Pixels : textured->Pixels;

    // The software scene graph renders on this thread, straight after this
    // synchronisation, unless asked to use a thread of its own: then the
    // control can be painted onto the window's painter as a widget is, the
    // kept picture drawn with one blit. The kept picture takes no opacity of
    // the painter's, so a faded item gets a picture of its own.
    qreal opacity = 1;
    for (const QQuickItem* item = &FItem; item; item = item->parentItem())
        opacity *= item->opacity();
    const bool direct =
        software && p.Translated && opacity == 1 && QThread::currentThread() == FItem.thread();
    if (direct) {
        FPainted = p;
        // Whatever picture of our own is there no longer shows what is drawn.
        FDirty = true;
        pixels.Images = {};
    }

    // Moved by whole device pixels only: the same picture, elsewhere.
    const bool samePicture = !FDirty && p.Ratio == FPainted.Ratio &&
                             p.Translated == FPainted.Translated &&
                             p.Fraction == FPainted.Fraction && p.Visible == FPainted.Visible;
    if (!samePicture && !direct) {
        QImage& image = pixels.Next(p.Visible.size());
        image.fill(0);
        QPainter painter(&image);
        painter.translate(p.Fraction.x() - p.Visible.left(), p.Fraction.y() - p.Visible.top());
        painter.scale(p.Ratio, p.Ratio);
        FPainter.Paint(painter, *FControl);
    }
    if (!direct) {
        FPainted = p;
        FDirty = false;
    }

    // The picture's top-left in item units; in device pixels a whole number.
    const QPointF origin = p.Translated ? FItem.mapToScene(QPointF(0, 0)) : QPointF();
    const QPointF whole = p.Translated ? origin * p.Ratio - p.Fraction : QPointF();
    const QPointF device = whole + QPointF(p.Visible.topLeft());
    const QRectF rect(device / p.Ratio - origin, QSizeF(p.Visible.size()) / p.Ratio);
    if (software) {
        painted->ItemRect = rect;
        painted->OneToOne = p.Translated;
        painted->Direct = direct ? this : nullptr;
        painted->markDirty(QSGNode::DirtyMaterial);
        return painted;
    }
    if (!samePicture)
        textured->FImage->setTexture(
            window->createTextureFromImage(pixels.Shown(), QQuickWindow::TextureHasAlphaChannel));
    textured->FImage->setRect(rect);
    textured->FImage->setSourceRect(QRectF(QPointF(0, 0), QSizeF(p.Visible.size())));
    return textured;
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
