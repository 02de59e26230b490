// Showing a new value in Qt Quick until the frame is rendered: the item
// SevenSegmentDisplay against what a QML user builds without it, a Text in
// the DSEG7 Classic font over a faint Text of 8s, at the same size. Each
// contender is a scene of its own in a QQuickRenderControl, rendered offscreen
// one frame at a time on the scene graph the environment chooses:
//
//   QT_QUICK_BACKEND=software build-dir/bench/quick_bench      (software)
//   xvfb-run -a build-dir/bench/quick_bench                    (OpenGL, Mesa)
//
// QUICK_BENCH_SHOTS=/tmp/shot- saves the first frame of every scene, to see
// that the contenders show the same thing.
//
// After the usual table the program prints a summary: ours against the font
// pair for every size and value class; the CPU a dashboard of 100 eight-digit
// items at 60 new values a second takes; and the heap allocations of a frame.

#include "AllocationCounter.h"

#include "SevenSegment/components/SevenSegment.h"
#include "SevenSegment/paint/FillRecorder.h"
#include "SevenSegment/paint/QtCanvas.h"

#include <SevenSegment/SevenSegmentDisplay.h>

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickGraphicsDevice>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickRenderTarget>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGRendererInterface>
#include <QSGVertexColorMaterial>
#include <QtQml/qqml.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fw = SevenSegment::fw;

namespace {

constexpr int Height = 80;
constexpr double Goal = 0.5; // ours against the font pair

struct Row {
    int Digits;
    int Width;
};
constexpr Row Rows[] = {{2, 100}, {8, 400}, {99, 5000}};

enum class ValueClass { Eights, Ones, Mixed, Negative, Random };
constexpr ValueClass Classes[] = {ValueClass::Eights, ValueClass::Ones, ValueClass::Mixed,
                                  ValueClass::Negative, ValueClass::Random};
const char* ClassName(ValueClass c) {
    constexpr const char* Names[] = {"eights", "ones", "mixed", "negative", "random"};
    return Names[static_cast<int>(c)];
}

std::int32_t Repeated(int digit, int count) {
    std::int32_t v = 0;
    for (int i = 0; i < count; ++i)
        v = v * 10 + digit;
    return v;
}

// The values of a class, shown in turn; as the widget benchmark's: pairs in
// which every cell changes or one does, and a run of random values.
std::vector<std::int32_t> ValuesOf(ValueClass c, int digits) {
    const int full = std::min(digits, 8);
    switch (c) {
    case ValueClass::Eights:
        return {Repeated(8, full), Repeated(8, full - 1)};
    case ValueClass::Ones:
        return {Repeated(1, full), Repeated(1, full - 1)};
    case ValueClass::Mixed:
        return digits == 2 ? std::vector<std::int32_t>{12, 17}
                           : std::vector<std::int32_t>{12345678, 17};
    case ValueClass::Negative:
        return digits == 2 ? std::vector<std::int32_t>{-1, -7}
                           : std::vector<std::int32_t>{-1234567, -7654321};
    case ValueClass::Random:
        break;
    }
    std::minstd_rand random(20240601);
    std::uniform_int_distribution<std::int32_t> pick(digits == 2 ? 10 : 10000000,
                                                     digits == 2 ? 99 : 99999999);
    std::vector<std::int32_t> values;
    while (values.size() < 64) {
        const std::int32_t v = pick(random);
        if (values.empty() || v != values.back()) values.push_back(v);
    }
    return values;
}

// The cells' text: the value behind leading zeros, as our item shows it.
QString CellText(int digits, std::int32_t value) {
    const QString text = QString::number(value);
    return QString(std::max<qsizetype>(0, digits - text.size()), QLatin1Char('0')) + text;
}

// One scene rendered offscreen on demand, on the scene graph the process
// uses: into an image on the software one, into a texture on OpenGL.
bool Software = false; // the software scene graph, else OpenGL

// The other way an item could draw the control: scene-graph geometry built
// from the same polygons, one triangle fan each, colours per vertex, without
// antialiasing (the scene graph has none for arbitrary triangles). Here only
// to be measured against the picture the items draw: the software scene graph
// draws no such geometry at all.
class GeometryDisplay : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(int digitCount READ digitCount WRITE setDigitCount)

public:
    GeometryDisplay() { setFlag(ItemHasContents); }
    int value() const { return FControl.Value(); }
    void setValue(int v) {
        FControl.SetValue(v);
        update();
    }
    int digitCount() const { return FControl.DigitCount(); }
    void setDigitCount(int c) {
        FControl.SetDigitCount(c);
        update();
    }

protected:
    void geometryChange(const QRectF& now, const QRectF& was) override {
        QQuickItem::geometryChange(now, was);
        FControl.SetSize(float(now.width()), float(now.height()));
        update();
    }
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override {
        auto* node = static_cast<QSGGeometryNode*>(old);
        fw::qt::TFillRecorder recorder(FFills);
        FControl.PaintTo(recorder);
        int vertices = 0;
        for (const fw::qt::TRecordedFill& f : FFills)
            vertices += 3 * (f.Count - 2);
        if (!node) {
            node = new QSGGeometryNode;
            node->setMaterial(new QSGVertexColorMaterial);
            node->setFlag(QSGNode::OwnsMaterial);
            node->setGeometry(
                new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), vertices));
            node->geometry()->setDrawingMode(QSGGeometry::DrawTriangles);
            node->setFlag(QSGNode::OwnsGeometry);
        }
        if (node->geometry()->vertexCount() != vertices) node->geometry()->allocate(vertices);
        QSGGeometry::ColoredPoint2D* v = node->geometry()->vertexDataAsColoredPoint2D();
        for (const fw::qt::TRecordedFill& f : FFills) {
            const QRgb c = qPremultiply(QColor::fromRgba(f.Color).rgba());
            const auto channel = [&](int x) { return static_cast<unsigned char>(x * f.Opacity); };
            for (int i = 1; i + 1 < f.Count; ++i)
                for (const int k : {0, i, i + 1})
                    (v++)->set(f.Points[k].X, f.Points[k].Y, channel(qRed(c)), channel(qGreen(c)),
                               channel(qBlue(c)), channel(qAlpha(c)));
        }
        node->markDirty(QSGNode::DirtyGeometry);
        return node;
    }

private:
    SevenSegment::TSevSeg FControl{nullptr};
    std::vector<fw::qt::TRecordedFill> FFills;
};
int Shots = 0; // with QUICK_BENCH_SHOTS=<path prefix>, each scene's first frame

class Scene {
public:
    Scene(QQmlEngine& engine, const QByteArray& qml, QSize size) : FSize(size), FWindow(&FControl) {
        FSoftware = Software;
        QQmlComponent component(&engine);
        component.setData(qml, QUrl());
        FRoot.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!FRoot) {
            std::fprintf(stderr, "quick_bench: %s\n", qPrintable(component.errorString()));
            std::exit(2);
        }
        FRoot->setParentItem(FWindow.contentItem());
        FWindow.setGeometry(0, 0, size.width(), size.height());
        FWindow.contentItem()->setSize(size);
        FWindow.setColor(Qt::black);
        if (FSoftware) {
            // The software scene graph needs no initialize(), which would
            // look for a graphics device.
            FImage = QImage(size, QImage::Format_ARGB32_Premultiplied);
            FWindow.setRenderTarget(QQuickRenderTarget::fromPaintDevice(&FImage));
        } else {
            FContext.setFormat(QSurfaceFormat::defaultFormat());
            FContext.create();
            FSurface.setFormat(FContext.format());
            FSurface.create();
            FContext.makeCurrent(&FSurface);
            QOpenGLFunctions* gl = FContext.functions();
            gl->glGenTextures(1, &FTexture);
            gl->glBindTexture(GL_TEXTURE_2D, FTexture);
            gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width(), size.height(), 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, nullptr);
            FWindow.setGraphicsDevice(QQuickGraphicsDevice::fromOpenGLContext(&FContext));
            FControl.initialize();
            FWindow.setRenderTarget(QQuickRenderTarget::fromOpenGLTexture(FTexture, size));
        }
        Frame();
        if (qEnvironmentVariableIsSet("QUICK_BENCH_SHOTS"))
            Shot().save(qEnvironmentVariable("QUICK_BENCH_SHOTS") + QString::number(++Shots) +
                        QStringLiteral(".png"));
    }

    // What the last frame shows.
    QImage Shot() {
        if (FSoftware) return FImage;
        // Read back from the texture; OpenGL's rows run bottom up.
        FContext.makeCurrent(&FSurface);
        QOpenGLFunctions* gl = FContext.functions();
        GLuint framebuffer = 0;
        gl->glGenFramebuffers(1, &framebuffer);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, FTexture,
                                   0);
        QImage image(FSize, QImage::Format_RGBA8888_Premultiplied);
        gl->glReadPixels(0, 0, FSize.width(), FSize.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                         image.bits());
        gl->glBindFramebuffer(GL_FRAMEBUFFER, FContext.defaultFramebufferObject());
        gl->glDeleteFramebuffers(1, &framebuffer);
        return image.mirrored();
    }

    QQuickItem& Root() { return *FRoot; }

    // One frame, finished: on OpenGL until the GPU (Mesa's, on the CPU) is done.
    void Frame() {
        if (!FSoftware) FContext.makeCurrent(&FSurface);
        FControl.polishItems();
        FControl.beginFrame();
        FControl.sync();
        FControl.render();
        FControl.endFrame();
        if (!FSoftware) FContext.functions()->glFinish();
    }

private:
    // Destroyed bottom up: the scene, then the window, then its context.
    QOpenGLContext FContext;
    QOffscreenSurface FSurface;
    unsigned FTexture = 0;
    QImage FImage;
    QSize FSize;
    QQuickRenderControl FControl;
    QQuickWindow FWindow;
    bool FSoftware = true;
    std::unique_ptr<QQuickItem> FRoot;
};

QByteArray OurScene(int digits, int width) {
    return QStringLiteral("import QtQuick\nimport SevenSegment\n"
                          "SevenSegmentDisplay { width: %1; height: %2; digitCount: %3 }")
        .arg(width)
        .arg(Height)
        .arg(digits)
        .toUtf8();
}

// The font pair, as the widget benchmark's font display: the largest pixel
// size at which the row of 8s fits the width and 0.8 of the height, right
// aligned, the unlit 8s at the control's default faintness.
QByteArray FontScene(int digits, int width) {
    return QStringLiteral(
               "import QtQuick\n"
               "Item {\n"
               "  width: %1; height: %2\n"
               "  property alias text: lit.text\n"
               "  FontMetrics { id: m; font.family: 'DSEG7 Classic'; font.pixelSize: 100 }\n"
               "  property int size: Math.max(1, Math.floor(Math.min(0.8 * height,\n"
               "    100 * width / m.advanceWidth('%3'))))\n"
               "  Text { anchors.fill: parent; horizontalAlignment: Text.AlignRight;\n"
               "    verticalAlignment: Text.AlignVCenter; font.family: 'DSEG7 Classic';\n"
               "    font.pixelSize: size; color: Qt.rgba(0, 0.5, 0, 0.1); text: '%3' }\n"
               "  Text { id: lit; anchors.fill: parent; horizontalAlignment: Text.AlignRight;\n"
               "    verticalAlignment: Text.AlignVCenter; font.family: 'DSEG7 Classic';\n"
               "    font.pixelSize: size; color: '#00ff00' }\n"
               "}")
        .arg(width)
        .arg(Height)
        .arg(QString(digits, QLatin1Char('8')))
        .toUtf8();
}

QQmlEngine* Engine = nullptr;

double Median(std::vector<double>& samples) {
    if (samples.empty()) return 0;
    const auto mid = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), mid, samples.end());
    return *mid;
}

struct Contender {
    const char* Name;
    std::unique_ptr<Scene> Frames;
    std::function<void(std::size_t)> Take;
};

// The contenders take turns within every iteration, each step (a new value,
// one frame) timed on its own, in an order shuffled anew each iteration; the
// median step is the contender's time. As in the widget benchmark.
void SideBySide(benchmark::State& state, std::vector<Contender>& contenders, std::size_t values) {
    using Clock = std::chrono::steady_clock;
    std::vector<std::vector<double>> seconds(contenders.size());
    for (Contender& c : contenders)
        for (std::size_t k = 0; k < values; ++k) {
            c.Take(k);
            c.Frames->Frame();
        }
    std::vector<std::size_t> order(contenders.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::minstd_rand random(20240601);
    std::size_t k = 0;
    for (auto _ : state) {
        k = (k + 1) % values;
        std::shuffle(order.begin(), order.end(), random);
        for (const std::size_t i : order) {
            const auto start = Clock::now();
            contenders[i].Take(k);
            contenders[i].Frames->Frame();
            seconds[i].push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
    }
    for (std::size_t i = 0; i < contenders.size(); ++i)
        state.counters[contenders[i].Name] = Median(seconds[i]);
}

QByteArray GeometryScene(int digits, int width) {
    return QStringLiteral("import QtQuick\nimport BenchOnly\n"
                          "GeometryDisplay { width: %1; height: %2; digitCount: %3 }")
        .arg(width)
        .arg(Height)
        .arg(digits)
        .toUtf8();
}

std::vector<Contender> MakeContenders(const Row& row, const std::vector<std::int32_t>& values,
                                      std::vector<QString>& texts) {
    for (const std::int32_t v : values)
        texts.push_back(CellText(row.Digits, v));
    std::vector<Contender> contenders;
    const QSize size(row.Width, Height);
    auto ours = std::make_unique<Scene>(*Engine, OurScene(row.Digits, row.Width), size);
    auto* item = qobject_cast<SevenSegment::SevenSegmentDisplay*>(&ours->Root());
    if (!item) {
        std::fputs("quick_bench: the module's items are not the linked ones\n", stderr);
        std::exit(2);
    }
    contenders.push_back(
        {"ours", std::move(ours), [item, &values](std::size_t k) { item->setValue(values[k]); }});
    auto font = std::make_unique<Scene>(*Engine, FontScene(row.Digits, row.Width), size);
    QQuickItem* pair = &font->Root();
    contenders.push_back({"font", std::move(font),
                          [pair, &texts](std::size_t k) { pair->setProperty("text", texts[k]); }});
    if (!Software) {
        auto geometry =
            std::make_unique<Scene>(*Engine, GeometryScene(row.Digits, row.Width), size);
        QQuickItem* mesh = &geometry->Root();
        contenders.push_back({"geometry", std::move(geometry), [mesh, &values](std::size_t k) {
                                  mesh->setProperty("value", values[k]);
                              }});
    }
    return contenders;
}

void NewValue(benchmark::State& state, Row row, ValueClass c) {
    const std::vector<std::int32_t> values = ValuesOf(c, row.Digits);
    std::vector<QString> texts;
    std::vector<Contender> contenders = MakeContenders(row, values, texts);
    SideBySide(state, contenders, values.size());
}

std::string RowName(const Row& row, ValueClass c) {
    return "NewValue/" + std::to_string(row.Digits) + "x" + std::to_string(row.Width) + "/" +
           ClassName(c);
}

// 100 eight-digit displays in one window, each showing a new random value 60
// times a second: the process's CPU seconds per second of that, Qt's threads
// and Mesa's included, for ours and for 100 font pairs.
double DashboardCpu(bool ours) {
    constexpr int Columns = 10, Count = 100, Frames = 120, PerSecond = 60;
    QByteArray qml = "import QtQuick\nimport SevenSegment\nGrid { columns: 10\n";
    for (int i = 0; i < Count; ++i) {
        if (ours)
            qml += "SevenSegmentDisplay { width: 400; height: 80; digitCount: 8 }\n";
        else
            qml += "Loader { sourceComponent: pair }\n";
    }
    if (!ours) {
        const QByteArray pair = FontScene(8, 400);
        qml += "Component { id: pair\n" + pair.mid(pair.indexOf("Item {")) + "}\n";
    }
    qml += "}\n";
    Scene scene(*Engine, qml, QSize(400 * Columns, Height * Count / Columns));
    std::vector<QQuickItem*> items;
    for (QQuickItem* child : scene.Root().childItems()) {
        if (ours) {
            if (qobject_cast<SevenSegment::SevenSegmentDisplay*>(child)) items.push_back(child);
        } else if (auto* loaded = child->property("item").value<QQuickItem*>()) {
            items.push_back(loaded);
        }
    }
    std::minstd_rand random(20240601);
    std::uniform_int_distribution<std::int32_t> pick(10000000, 99999999);
    auto step = [&] {
        for (QQuickItem* item : items) {
            const std::int32_t v = pick(random);
            if (ours)
                static_cast<SevenSegment::SevenSegmentDisplay*>(item)->setValue(v);
            else
                item->setProperty("text", CellText(8, v));
        }
        scene.Frame();
    };
    for (int i = 0; i < 10; ++i)
        step();
    timespec start{}, end{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    for (int i = 0; i < Frames; ++i)
        step();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    const double cpu =
        double(end.tv_sec - start.tv_sec) + 1e-9 * double(end.tv_nsec - start.tv_nsec);
    return cpu / (double(Frames) / PerSecond);
}

// Allocations on the rendering thread (the only one: the render control
// renders on it) while a new value is shown, once the picture exists.
std::uint64_t FrameAllocations(Contender& c, std::size_t values) {
    for (std::size_t k = 0; k < 2 * values; ++k) {
        c.Take(k % values);
        c.Frames->Frame();
    }
    std::uint64_t most = 0;
    for (std::size_t k = 0; k < values; ++k) {
        const bench::AllocationCounter count;
        c.Take(k);
        c.Frames->Frame();
        most = std::max(most, count.Count());
    }
    return most;
}

class Summary : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::map<std::string, double>> Counters;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            for (const auto& [name, counter] : run.counters)
                Counters[run.run_name.function_name][name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    // The render control takes the scene graph the process asks for.
    Software = qgetenv("QT_QUICK_BACKEND") == "software";
    QQuickWindow::setGraphicsApi(Software ? QSGRendererInterface::Software
                                          : QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(SEVSEG_QML_DIR));
    Engine = &engine;
    qmlRegisterType<GeometryDisplay>("BenchOnly", 1, 0, "GeometryDisplay");

    for (const Row& row : Rows)
        for (const ValueClass c : Classes)
            benchmark::RegisterBenchmark(RowName(row, c).c_str(), NewValue, row, c)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    Summary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nScene graph: %s. New value until the frame is rendered, median step:\n",
                Software ? "software" : "OpenGL (RHI)");
    bool met = true;
    for (const Row& row : Rows) {
        std::printf("%3d digits, %4dx%d:", row.Digits, row.Width, Height);
        for (const ValueClass c : Classes) {
            auto& counters = reporter.Counters[RowName(row, c)];
            if (counters.empty()) continue;
            const double ours = counters["ours"], font = counters["font"];
            const double ratio = font > 0 ? ours / font : 0;
            met = met && ratio <= Goal;
            std::printf("  %s %.0f us / %.0f us = %.2f", ClassName(c), ours * 1e6, font * 1e6,
                        ratio);
            if (counters.count("geometry"))
                std::printf(" (geometry %.0f us)", counters["geometry"] * 1e6);
        }
        std::printf("\n");
    }
    const double dashOurs = DashboardCpu(true), dashFont = DashboardCpu(false);
    std::printf("Dashboard, 100 items 8 digits 400x80, 60 new values a second each: ours %.2f "
                "CPU s/s, font pair %.2f CPU s/s = %.2f\n",
                dashOurs, dashFont, dashOurs / dashFont);
    met = met && dashOurs <= Goal * dashFont;

    // How far each way of drawing strays from the control's polygons filled
    // one by one with QPainter (antialiased), on a frame of 8 digits.
    {
        const QSize size(400, Height);
        SevenSegment::TSevSeg control(nullptr);
        control.SetDigitCount(8);
        control.SetSize(400, Height);
        control.SetValue(12345678);
        QImage reference(size, QImage::Format_ARGB32_Premultiplied);
        reference.fill(Qt::black);
        {
            QPainter painter(&reference);
            fw::qt::TQtCanvas canvas(painter);
            control.PaintTo(canvas);
        }
        auto worst = [&](const QByteArray& qml) {
            Scene scene(*Engine, qml, size);
            scene.Root().setProperty("value", 12345678);
            scene.Frame();
            const QImage shown = scene.Shot().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            // Our item's lengths scale with its cells: its own control is the
            // one to fill polygon by polygon.
            QImage own = reference;
            if (auto* item = qobject_cast<SevenSegment::SevenSegmentDisplay*>(&scene.Root())) {
                own.fill(Qt::black);
                QPainter painter(&own);
                fw::qt::TQtCanvas canvas(painter);
                item->control().PaintTo(canvas);
            }
            int most = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    const QRgb a = own.pixel(x, y), b = shown.pixel(x, y);
                    most =
                        std::max({most, std::abs(qRed(a) - qRed(b)),
                                  std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
                }
            return most;
        };
        std::printf("Largest difference from the polygons filled one by one, 8 digits 400x80, "
                    "per channel: ours %d/255",
                    worst(OurScene(8, 400)));
        std::printf(", geometry nodes %d/255%s\n", worst(GeometryScene(8, 400)),
                    Software ? " (the software scene graph draws none of it)" : "");
    }

    std::vector<std::int32_t> values = ValuesOf(ValueClass::Random, 8);
    std::vector<QString> texts;
    std::vector<Contender> contenders = MakeContenders({8, 400}, values, texts);
    const std::uint64_t ours = FrameAllocations(contenders[0], values.size());
    const std::uint64_t font = FrameAllocations(contenders[1], values.size());
    std::printf("Heap allocations of a frame with a new value (most of 64, operator new%s): "
                "ours %llu, font pair %llu\n",
                bench::AllocationCounter::CountsMalloc() ? " and malloc" : "",
                static_cast<unsigned long long>(ours), static_cast<unsigned long long>(font));
    std::printf("Goal (ours <= %.1f x the font pair in every row and the dashboard): %s\n", Goal,
                met ? "met" : "NOT met");
    return 0;
}

#include "QuickBench.moc"

