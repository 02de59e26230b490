// Showing new values in Qt Quick, measured as CPU time per frame above an
// empty frame of the same window: the item SevenSegmentDisplay against what a
// QML user builds without it, each written as a competent QML developer would
// write it:
//
//   font    a Text in the DSEG7 Classic font over a faint Text of 8s
//   shapes  a QtQuick.Shapes display, one Shape a digit, one ShapePath a
//           segment whose fill colour follows the digit shown
//   canvas  a QML Canvas that fills the lit and the unlit segments as two
//           paths whenever the text changes
//
// Each contender is a scene of its own in a QQuickRenderControl, rendered
// offscreen one frame at a time on the scene graph the environment chooses:
//
//   QT_QUICK_BACKEND=software build-dir/bench/quick_bench      (software)
//   xvfb-run -a build-dir/bench/quick_bench                    (OpenGL, Mesa)
//
// A step gives every display of the scene a new random value and renders one
// frame to the end (on OpenGL until glFinish returns); its cost is the
// process's CPU time, so that the threads Mesa rasterises on count too. The
// contenders take turns within every iteration, in an order shuffled anew each
// time, and an empty scene of the same window takes its turn with them: the
// figure of a contender is its median step less the empty scene's.
//
// QUICK_BENCH_SHOTS=/tmp/shot- saves the first frame of every scene, to see
// that the contenders show the same thing.

#include "AllocationCounter.h"

#include <SevenSegment/SevenSegmentDisplay.h>

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickGraphicsDevice>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickRenderTarget>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Height = 80;
constexpr double Goal = 0.5; // ours against the best peer, on OpenGL

// Displays of Digits cells, Width wide, Count of them in a grid of Columns.
struct Row {
    int Count;
    int Digits;
    int Width;
    int Columns;
};
constexpr Row Rows[] = {{1, 2, 100, 1}, {1, 8, 400, 1}, {100, 4, 200, 10}, {1, 99, 5000, 1}};

std::string RowName(const Row& row) {
    return "NewValue/" + std::to_string(row.Count) + "x" + std::to_string(row.Digits);
}

bool Software = false; // the software scene graph, else OpenGL

double CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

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
        FWindow.setGeometry(0, 0, size.width(), size.height());
        FWindow.contentItem()->setSize(size);
        FWindow.setColor(Qt::black);
        if (FSoftware) {
            FImage = QImage(size, QImage::Format_ARGB32_Premultiplied);
            FWindow.setRenderTarget(QQuickRenderTarget::fromPaintDevice(&FImage));
            FControl.initialize();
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
        // Into the window once its scene graph is there: a Canvas asks for it
        // when it arrives, and paints nothing without it.
        FRoot->setParentItem(FWindow.contentItem());
        // A Repeater's items are the grid's child items, not its QObject children.
        for (QQuickItem* child : FRoot->childItems())
            if (child->objectName() == QLatin1String("display")) FDisplays.push_back(child);
        // The grid lays the displays out in reading order.
        std::sort(FDisplays.begin(), FDisplays.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
        });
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

    // The displays, in reading order.
    const std::vector<QQuickItem*>& Displays() const { return FDisplays; }

    // One frame, finished: on OpenGL until the GPU (Mesa's, on the CPU) is done.
    void Frame() {
        // What a window's event loop does between frames: a Canvas, for one,
        // hears that it may paint through a queued call.
        QCoreApplication::processEvents();
        if (!FSoftware) FContext.makeCurrent(&FSurface);
        FControl.polishItems();
        FControl.beginFrame();
        FControl.sync();
        FControl.render();
        FControl.endFrame();
        if (!FSoftware) FContext.functions()->glFinish();
    }

    void SaveShot() {
        if (qEnvironmentVariableIsSet("QUICK_BENCH_SHOTS"))
            Shot().save(qEnvironmentVariable("QUICK_BENCH_SHOTS") + QString::number(++Shots) +
                        QStringLiteral(".png"));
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
    std::vector<QQuickItem*> FDisplays;
};

// The look every contender draws: cells Width / Digits wide less a gap, lit
// segments in lime, unlit ones in green at 0.1, as our item's defaults.
struct Look {
    double Cell, Gap, Thickness, SegmentGap;
    static Look Of(const Row& row) {
        const double gap = 8.0 * Height / 80;
        const double cell = (double(row.Width) - gap * (row.Digits - 1)) / row.Digits;
        return {cell, gap, std::min(10.0, cell / 4), 1};
    }
};

// The polygons of the seven segments of a cell, in QML's JavaScript, as a
// function segments(w, h, t, g) returning [a, b, c, d, e, f, g] lists of
// points: what both drawn peers share.
constexpr const char* SegmentsJs = R"(
    function segments(w, h, t, g) {
        function across(x0, x1, y) {
            x0 += g; x1 -= g; var s = t / 2;
            return [x0, y, x0 + s, y - s, x1 - s, y - s, x1, y, x1 - s, y + s, x0 + s, y + s];
        }
        function down(x, y0, y1) {
            y0 += g; y1 -= g; var s = t / 2;
            return [x, y0, x + s, y0 + s, x + s, y1 - s, x, y1, x - s, y1 - s, x - s, y0 + s];
        }
        var l = t / 2, r = w - t / 2, top = t / 2, mid = h / 2, bottom = h - t / 2;
        return [across(l, r, top), down(r, top, mid), down(r, mid, bottom), across(l, r, bottom),
                down(l, mid, bottom), down(l, top, mid), across(l, r, mid)];
    }
    readonly property var codes: [0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f]
)";

// One display of each kind as an inline component named Display, taking the
// text of its cells (ours takes the value).
QString DisplayComponent(const std::string& kind, const Row& row) {
    const Look look = Look::Of(row);
    const QString size = QStringLiteral("width: %1; height: %2").arg(row.Width).arg(Height);
    if (kind == "ours")
        return QStringLiteral("component Display: SevenSegmentDisplay { %1; digitCount: %2 }")
            .arg(size)
            .arg(row.Digits);
    if (kind == "empty") return QStringLiteral("component Display: Item { %1 }").arg(size);
    if (kind == "font")
        // The largest pixel size at which the row of 8s fits the width and 0.8
        // of the height, right aligned, the unlit 8s at the control's default
        // faintness.
        return QStringLiteral(
                   "component Display: Item {\n"
                   "  %1\n"
                   "  property alias text: lit.text\n"
                   "  FontMetrics { id: m; font.family: 'DSEG7 Classic'; font.pixelSize: 100 }\n"
                   "  property int size: Math.max(1, Math.floor(Math.min(0.8 * height,\n"
                   "    100 * width / m.advanceWidth('%2'))))\n"
                   "  Text { anchors.fill: parent; horizontalAlignment: Text.AlignRight;\n"
                   "    verticalAlignment: Text.AlignVCenter; font.family: 'DSEG7 Classic';\n"
                   "    font.pixelSize: size; color: Qt.rgba(0, 0.5, 0, 0.1); text: '%2' }\n"
                   "  Text { id: lit; anchors.fill: parent; horizontalAlignment: Text.AlignRight;\n"
                   "    verticalAlignment: Text.AlignVCenter; font.family: 'DSEG7 Classic';\n"
                   "    font.pixelSize: size; color: '#00ff00' }\n"
                   "}\n")
            .arg(size, QString(row.Digits, QLatin1Char('8')));
    const QString common = QStringLiteral("  %1\n  property string text\n"
                                          "  readonly property real cell: %2\n"
                                          "  readonly property real gap: %3\n"
                                          "  readonly property var shape: segments(cell, height, "
                                          "%4, %5)\n%6")
                               .arg(size)
                               .arg(look.Cell)
                               .arg(look.Gap)
                               .arg(look.Thickness)
                               .arg(look.SegmentGap)
                               .arg(QString::fromUtf8(SegmentsJs));
    if (kind == "shapes")
        // A Shape per digit, a ShapePath per segment; a new digit changes
        // fill colours only, which Shapes takes without triangulating again.
        return QStringLiteral("component Segment: ShapePath {\n"
                              "  property var points\n"
                              "  property bool on\n"
                              "  strokeWidth: -1\n"
                              "  fillColor: on ? '#00ff00' : Qt.rgba(0, 0.5, 0, 0.1)\n"
                              "  PathPolyline {\n"
                              "    path: { var r = [];\n"
                              "            for (var i = 0; i < points.length; i += 2)\n"
                              "              r.push(Qt.point(points[i], points[i + 1]));\n"
                              "            r.push(r[0]); return r; }\n"
                              "  }\n"
                              "}\n"
                              "component Display: Item {\n"
                              "  id: display\n%1"
                              "  Row {\n"
                              "    spacing: display.gap\n"
                              "    Repeater {\n"
                              "      model: %2\n"
                              "      Shape {\n"
                              "        id: digit\n"
                              "        width: display.cell; height: display.height\n"
                              "        readonly property int code: "
                              "display.codes[display.text.charCodeAt(index) "
                              "- 48] || 0\n"
                              "        Segment { points: display.shape[0]; on: digit.code & 1 }\n"
                              "        Segment { points: display.shape[1]; on: digit.code & 2 }\n"
                              "        Segment { points: display.shape[2]; on: digit.code & 4 }\n"
                              "        Segment { points: display.shape[3]; on: digit.code & 8 }\n"
                              "        Segment { points: display.shape[4]; on: digit.code & 16 }\n"
                              "        Segment { points: display.shape[5]; on: digit.code & 32 }\n"
                              "        Segment { points: display.shape[6]; on: digit.code & 64 }\n"
                              "      }\n"
                              "    }\n"
                              "  }\n"
                              "}\n")
            .arg(common)
            .arg(row.Digits);
    // The canvas: all unlit segments as one path, then all lit ones, so that a
    // frame is two fills whatever the digits.
    return QStringLiteral(
               "component Display: Canvas {\n"
               "  id: display\n%1"
               "  onTextChanged: requestPaint()\n"
               "  onPaint: {\n"
               "    var ctx = getContext('2d');\n"
               "    ctx.clearRect(0, 0, width, height);\n"
               "    for (var pass = 0; pass < 2; ++pass) {\n"
               "      ctx.beginPath();\n"
               "      for (var i = 0; i < %2; ++i) {\n"
               "        var code = codes[text.charCodeAt(i) - 48] || 0, x = i * (cell + gap);\n"
               "        for (var s = 0; s < 7; ++s) {\n"
               "          if (((code >> s) & 1) != pass) continue;\n"
               "          var p = shape[s];\n"
               "          ctx.moveTo(x + p[0], p[1]);\n"
               "          for (var k = 2; k < p.length; k += 2) ctx.lineTo(x + p[k], p[k + 1]);\n"
               "          ctx.closePath();\n"
               "        }\n"
               "      }\n"
               "      ctx.fillStyle = pass ? '#00ff00' : Qt.rgba(0, 0.5, 0, 0.1);\n"
               "      ctx.fill();\n"
               "    }\n"
               "  }\n"
               "}\n")
        .arg(common)
        .arg(row.Digits);
}

QByteArray SceneQml(const std::string& kind, const Row& row) {
    return QStringLiteral("import QtQuick\nimport QtQuick.Shapes\nimport SevenSegment\n"
                          "Grid {\n  columns: %1\n%2\n"
                          "  Repeater { model: %3; Display { objectName: 'display' } }\n}\n")
        .arg(row.Columns)
        .arg(DisplayComponent(kind, row))
        .arg(row.Count)
        .toUtf8();
}

QQmlEngine* Engine = nullptr;

double Median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    const auto mid = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), mid, samples.end());
    return *mid;
}

// The cells' text: the value behind leading zeros.
QString CellText(int digits, std::int32_t value) {
    const QString text = QString::number(value);
    return QString(std::max<qsizetype>(0, digits - text.size()), QLatin1Char('0')) + text;
}

constexpr const char* Kinds[] = {"empty", "ours", "font", "shapes", "canvas"};

struct Contender {
    std::string Kind;
    std::unique_ptr<Scene> Frames;
    std::vector<double> Seconds; // CPU time of each step
};

// Random values for every display, a new set each step: values[step][display].
struct Values {
    std::vector<std::vector<std::int32_t>> Numbers;
    std::vector<std::vector<QString>> Texts;
    Values(const Row& row, std::size_t steps) {
        std::minstd_rand random(20240601);
        const std::int32_t top = row.Digits >= 9 ? INT32_MAX : Repeat9(row.Digits);
        std::uniform_int_distribution<std::int32_t> pick(0, top);
        Numbers.resize(steps);
        Texts.resize(steps);
        for (std::size_t s = 0; s < steps; ++s)
            for (int d = 0; d < row.Count; ++d) {
                Numbers[s].push_back(pick(random));
                Texts[s].push_back(CellText(row.Digits, Numbers[s].back()));
            }
    }
    static std::int32_t Repeat9(int digits) {
        std::int32_t v = 0;
        for (int i = 0; i < digits; ++i)
            v = v * 10 + 9;
        return v;
    }
};

void Take(Contender& c, const Values& values, std::size_t step) {
    const auto& displays = c.Frames->Displays();
    for (std::size_t d = 0; d < displays.size(); ++d) {
        if (c.Kind == "ours")
            static_cast<SevenSegment::SevenSegmentDisplay*>(displays[d])
                ->setValue(values.Numbers[step][d]);
        else if (c.Kind != "empty")
            displays[d]->setProperty("text", values.Texts[step][d]);
    }
}

std::vector<Contender> MakeContenders(const Row& row) {
    std::vector<Contender> contenders;
    const QSize size(row.Width * row.Columns,
                     Height * ((row.Count + row.Columns - 1) / row.Columns));
    // QUICK_BENCH_KINDS=empty,ours narrows the contenders, for a profiler.
    const QByteArray only = qgetenv("QUICK_BENCH_KINDS");
    for (const char* kind : Kinds) {
        if (!only.isEmpty() && !only.split(',').contains(kind)) continue;
        Contender c{kind, std::make_unique<Scene>(*Engine, SceneQml(kind, row), size), {}};
        if (c.Kind != "empty" && int(c.Frames->Displays().size()) != row.Count) {
            std::fprintf(stderr, "quick_bench: %s has %zu displays, not %d\n", kind,
                         c.Frames->Displays().size(), row.Count);
            std::exit(2);
        }
        contenders.push_back(std::move(c));
    }
    return contenders;
}

constexpr std::size_t Steps = 64;

void NewValue(benchmark::State& state, Row row) {
    const Values values(row, Steps);
    std::vector<Contender> contenders = MakeContenders(row);
    for (Contender& c : contenders) {
        for (std::size_t k = 0; k < Steps; ++k) {
            Take(c, values, k);
            c.Frames->Frame();
            if (k == 0) c.Frames->SaveShot();
        }
    }
    std::vector<std::size_t> order(contenders.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::minstd_rand random(20240601);
    std::size_t k = 0;
    for (auto _ : state) {
        k = (k + 1) % Steps;
        std::shuffle(order.begin(), order.end(), random);
        for (const std::size_t i : order) {
            Contender& c = contenders[i];
            const double start = CpuNow();
            Take(c, values, k);
            c.Frames->Frame();
            c.Seconds.push_back(CpuNow() - start);
        }
    }
    const double empty = Median(contenders[0].Seconds);
    state.counters["empty"] = empty;
    for (std::size_t i = 1; i < contenders.size(); ++i)
        state.counters[contenders[i].Kind] = Median(contenders[i].Seconds) - empty;
}

// Allocations on the rendering thread (the only one: the render control
// renders on it) while a new value is shown, once the scene is warm.
std::uint64_t FrameAllocations(const Row& row) {
    const Values values(row, Steps);
    Contender c{"ours",
                std::make_unique<Scene>(*Engine, SceneQml("ours", row), QSize(row.Width, Height)),
                {}};
    for (std::size_t k = 0; k < 2 * Steps; ++k) {
        Take(c, values, k % Steps);
        c.Frames->Frame();
    }
    std::uint64_t most = 0;
    for (std::size_t k = 0; k < Steps; ++k) {
        const bench::AllocationCounter count;
        Take(c, values, k);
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

    for (const Row& row : Rows)
        benchmark::RegisterBenchmark(RowName(row).c_str(), NewValue, row)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    Summary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nScene graph: %s. CPU per frame above an empty frame of the same window, every "
                "display a new value each frame (median step):\n",
                Software ? "software" : "OpenGL (RHI)");
    std::printf("%-10s %9s %9s %9s %9s %9s  %s\n", "row", "empty", "ours", "font", "shapes",
                "canvas", "ours / best peer");
    bool met = true;
    for (const Row& row : Rows) {
        auto& counters = reporter.Counters[RowName(row)];
        if (counters.empty()) continue;
        double best = 0;
        for (const char* peer : {"font", "shapes", "canvas"})
            if (counters.count(peer) && (best == 0 || counters[peer] < best)) best = counters[peer];
        const double ratio = best > 0 ? counters["ours"] / best : 0;
        met = met && ratio <= Goal;
        std::printf("%3d x %-4d %7.0f us %7.0f us %7.0f us %7.0f us %7.0f us  %.2f\n", row.Count,
                    row.Digits, counters["empty"] * 1e6, counters["ours"] * 1e6,
                    counters["font"] * 1e6, counters["shapes"] * 1e6, counters["canvas"] * 1e6,
                    ratio);
    }
    if (!Software)
        std::printf("Goal on OpenGL (ours <= %.1f x the best peer in every row): %s\n", Goal,
                    met ? "met" : "NOT met");

    const std::uint64_t allocations = FrameAllocations({1, 8, 400, 1});
    std::printf("Heap allocations of a frame with a new value, 8 digits (most of %zu, operator "
                "new%s): %llu\n",
                Steps, bench::AllocationCounter::CountsMalloc() ? " and malloc" : "",
                static_cast<unsigned long long>(allocations));
    return 0;
}
