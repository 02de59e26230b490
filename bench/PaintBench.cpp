// Paint cost of TSevSeg and TSeparator on screen, side by side in one run
// with Qt's QLCDNumber and with a bare QWidget that fills the same polygons.
//
//   build-dir/bench/paint_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// After the usual table the program prints a summary: per size our time,
// QLCDNumber's, the floor's and the two ratios, the geometry's cost per digit,
// the separator's paint, and the heap allocations of one paint.

#include "AllocationCounter.h"
#include "FloorWidget.h"

#include "components/SevenSegment.h"
#include "framework/core/RunTime.h"
#include "framework/qt/ControlWidget.h"
#include "framework/qt/QtCanvas.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLCDNumber>
#include <QMetaEnum>
#include <QPainter>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using SevenSegment::TSeparator;
using SevenSegment::TSevSeg;

constexpr int IndicatorHeight = 80;

// Our paint against QLCDNumber's and against the floor's.
constexpr double QLCDNumberTarget = 0.35;
constexpr double FloorTarget = 1.2;

struct PaintSize {
    int Digits;
    int Width;
    std::int32_t Value;
};

// The demonstration form's two digits, a clock-sized row, and the most cells
// a QLCDNumber takes.
constexpr PaintSize Sizes[] = {{2, 100, 88}, {8, 400, 88888888}, {99, 5000, 88888888}};

std::string SizeName(const PaintSize& Size) {
    return "digits:" + std::to_string(Size.Digits);
}
std::string PaintName(const PaintSize& Size) {
    return "Paint/" + SizeName(Size);
}
std::string GeometryName(const PaintSize& Size) {
    return "Geometry/" + SizeName(Size);
}
const std::string SeparatorName = "Paint/TSeparator";

void Setup(TSevSeg& S, const PaintSize& Size) {
    S.SetDigitCount(Size.Digits);
    S.SetSize(static_cast<float>(Size.Width), IndicatorHeight);
    S.SetValue(Size.Value);
}

// What the cells of our control show: the value with leading zeros.
QString CellText(const PaintSize& Size) {
    const QString Digits = QString::fromStdString(fw::IntToStr(Size.Value));
    return QString(Size.Digits - Digits.size(), QLatin1Char('0')) + Digits;
}

QImage Target(int Width, int Height) {
    QImage Image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::black);
    return Image;
}

// Our host widget shows itself as soon as it is made (the control is
// visible), and a painter begins faster on a shown top-level widget, which
// knows its screen: every contender is shown, so that all start alike.
void Show(QWidget& Widget) {
    Widget.show();
    QApplication::processEvents();
}

// Every contender reaches its image the same way, through QWidget::render with
// no window background and no children, so they differ in their paintEvent
// alone. The image is the widget's own size, so no contender pays for
// clipping to a smaller image. The image is not cleared between
// paints: blending costs the same whatever lies beneath.
class Renderer {
public:
    explicit Renderer(QWidget& Widget) : FWidget(Widget) {
        Show(Widget);
        FImage = Target(Widget.width(), Widget.height());
    }

    void Render() { FWidget.render(&FImage, QPoint(), QRegion(), QWidget::RenderFlags()); }

    // Steady state: one paint to warm up, then one counted.
    std::uint64_t AllocationsPerRender() {
        Render();
        const bench::AllocationCounter Count;
        Render();
        return Count.Count();
    }

private:
    QWidget& FWidget;
    QImage FImage;
};

double Median(std::vector<double>& Samples) {
    if (Samples.empty()) return 0;
    const auto Mid = Samples.begin() + static_cast<std::ptrdiff_t>(Samples.size() / 2);
    std::nth_element(Samples.begin(), Mid, Samples.end());
    return *Mid;
}

// The three contenders of one size take turns within every iteration, each
// render timed on its own: a shared machine's changing load then falls on all
// three alike, and the ratios hold still. The order is shuffled anew each
// iteration, since a render runs slower after one that has filled the caches
// with another image, and a fixed rotation would put one contender after
// QLCDNumber more often than another. Each contender's time is the median of
// its renders, which a preempted render does not move. The times are seconds,
// so the table shows them as u and m.
void PaintSideBySide(benchmark::State& State, const PaintSize& Size) {
    TSevSeg S(nullptr);
    Setup(S, Size);
    fw::qt::TControlWidget Ours(S);
    QLCDNumber Lcd;
    Lcd.setDigitCount(Size.Digits);
    Lcd.setFrameStyle(QFrame::NoFrame);
    Lcd.resize(Size.Width, IndicatorHeight);
    Lcd.display(CellText(Size));
    bench::FloorWidget Floor(S);
    // Our host widget is a pixel wider and higher than its control (for a
    // fractional position); the floor takes the same size, so that both
    // paint into images of the same shape.
    Floor.setGeometry(Ours.geometry());

    enum { OursIndex, LcdIndex, FloorIndex, Contenders };
    std::array<Renderer, Contenders> Renderers{Renderer(Ours), Renderer(Lcd), Renderer(Floor)};
    std::array<std::vector<double>, Contenders> Seconds;
    for (std::size_t I = 0; I < Contenders; ++I) {
        Renderers[I].Render(); // warm-up
        Seconds[I].reserve(static_cast<std::size_t>(State.max_iterations));
    }

    using Clock = std::chrono::steady_clock;
    std::array<std::size_t, Contenders> Order{OursIndex, LcdIndex, FloorIndex};
    std::minstd_rand Random(20240601); // the same sequence in every run
    for (auto _ : State) {
        std::shuffle(Order.begin(), Order.end(), Random);
        for (const std::size_t I : Order) {
            const auto Start = Clock::now();
            Renderers[I].Render();
            Seconds[I].push_back(std::chrono::duration<double>(Clock::now() - Start).count());
        }
        benchmark::ClobberMemory();
    }

    const double OursTime = Median(Seconds[OursIndex]);
    const double LcdTime = Median(Seconds[LcdIndex]);
    const double FloorTime = Median(Seconds[FloorIndex]);
    State.counters["TSevSeg"] = OursTime;
    State.counters["QLCDNumber"] = LcdTime;
    State.counters["floor"] = FloorTime;
    State.counters["/QLCDNumber"] = LcdTime > 0 ? OursTime / LcdTime : 0;
    State.counters["/floor"] = FloorTime > 0 ? OursTime / FloorTime : 0;
}

// Takes every fill and draws nothing: what is left is the geometry.
class DiscardCanvas final : public fw::TCanvas {
public:
    void FillPolygon(fw::TPolygonView Points, float) override {
        benchmark::DoNotOptimize(Points.data());
    }
    void FillRect(const fw::TRectF& ARect, float, float, fw::TCorners, float,
                  fw::TCornerType) override {
        benchmark::DoNotOptimize(&ARect);
    }
};

void Geometry(benchmark::State& State, const PaintSize& Size) {
    TSevSeg S(nullptr);
    Setup(S, Size);
    DiscardCanvas Canvas;
    for (auto _ : State)
        S.PaintTo(Canvas);
    State.counters["per digit"] = benchmark::Counter(
        Size.Digits, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void PaintTSeparator(benchmark::State& State) {
    TSeparator S(nullptr);
    fw::qt::TControlWidget Widget(S);
    Renderer R(Widget);
    R.Render();
    for (auto _ : State) {
        R.Render();
        benchmark::ClobberMemory();
    }
}

void RegisterAll() {
    for (const PaintSize& Size : Sizes)
        benchmark::RegisterBenchmark(PaintName(Size).c_str(), PaintSideBySide, Size)
            ->Unit(benchmark::kMicrosecond);
    for (const PaintSize& Size : Sizes)
        benchmark::RegisterBenchmark(GeometryName(Size).c_str(), Geometry, Size)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(SeparatorName.c_str(), PaintTSeparator)
        ->Unit(benchmark::kMicrosecond);
}

// ------------------------------------------------------------ allocations

// Heap allocations of one steady-state paint, counted three ways, since
// QWidget::render and QPainter allocate on their own, and that is Qt's share.
struct Allocations {
    std::string What;
    // Our host widget through QWidget::render, and the floor widget with the
    // same polygons the same way: the difference is what our layer adds.
    std::uint64_t Render = 0;
    std::uint64_t FloorRender = 0;
    // A TQtCanvas made, and the control painted, on a QPainter begun
    // beforehand: our canvas, our control and Qt's fills, without Qt's paint
    // set-up. Zero here means that nothing of ours allocates.
    std::uint64_t OnPainter = 0;
    // The control painted onto a canvas that discards fills.
    std::uint64_t Geometry = 0;

    std::int64_t Added() const {
        return static_cast<std::int64_t>(Render) - static_cast<std::int64_t>(FloorRender);
    }
    bool Clean() const { return OnPainter == 0 && Geometry == 0 && Added() <= 0; }
};

std::uint64_t AllocationsOnPainter(fw::TControl& Control) {
    QImage Image = Target(static_cast<int>(Control.Width()), static_cast<int>(Control.Height()));
    QPainter Painter(&Image);
    // Kept across paints, as the host widget keeps it.
    fw::qt::TQtBrushCache Brushes;
    auto Paint = [&] {
        fw::qt::TQtCanvas Canvas(Painter, &Brushes);
        Control.PaintTo(Canvas);
    };
    Paint();
    const bench::AllocationCounter Count;
    Paint();
    return Count.Count();
}

std::uint64_t AllocationsOfGeometry(fw::TControl& Control) {
    DiscardCanvas Canvas;
    Control.PaintTo(Canvas);
    const bench::AllocationCounter Count;
    Control.PaintTo(Canvas);
    return Count.Count();
}

std::uint64_t AllocationsPerRender(QWidget& Widget) {
    return Renderer(Widget).AllocationsPerRender();
}

std::vector<Allocations> MeasureAllocations() {
    std::vector<Allocations> Result;
    for (const PaintSize& Size : Sizes) {
        TSevSeg S(nullptr);
        Setup(S, Size);
        Allocations A;
        A.What = "TSevSeg " + SizeName(Size);
        A.OnPainter = AllocationsOnPainter(S);
        A.Geometry = AllocationsOfGeometry(S);
        {
            fw::qt::TControlWidget Widget(S);
            A.Render = AllocationsPerRender(Widget);
        }
        {
            const fw::qt::TControlWidget Widget(S);
            bench::FloorWidget Floor(S);
            Floor.setGeometry(Widget.geometry());
            A.FloorRender = AllocationsPerRender(Floor);
        }
        Result.push_back(A);
    }
    TSeparator Sep(nullptr);
    Allocations A;
    A.What = "TSeparator";
    A.OnPainter = AllocationsOnPainter(Sep);
    A.Geometry = AllocationsOfGeometry(Sep);
    {
        fw::qt::TControlWidget Widget(Sep);
        A.Render = AllocationsPerRender(Widget);
    }
    A.FloorRender = A.Render; // dots have no floor widget: nothing to compare
    Result.push_back(A);
    return Result;
}

// ------------------------------------------------------------ summary

// The console table as usual; each benchmark's CPU time and counters are kept
// for the summary: the median when repetitions ran, else the single run.
class SummaryReporter final : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& Runs) override {
        for (const Run& R : Runs)
            Record(R);
        ConsoleReporter::ReportRuns(Runs);
    }

    // CPU time in microseconds.
    std::optional<double> Micros(const std::string& Name) const {
        const auto It = FResults.find(Name);
        if (It == FResults.end()) return std::nullopt;
        return It->second.Micros;
    }
    std::optional<double> Counter(const std::string& Name, const std::string& Key) const {
        const auto It = FResults.find(Name);
        if (It == FResults.end()) return std::nullopt;
        const auto C = It->second.Counters.find(Key);
        if (C == It->second.Counters.end()) return std::nullopt;
        return C->second.value;
    }
    bool Medians() const { return FMedians; }

private:
    struct Result {
        double Micros = 0;
        benchmark::UserCounters Counters;
        bool Median = false;
    };

    void Record(const Run& R) {
        if (R.error_occurred) return;
        const bool Median = R.run_type == Run::RT_Aggregate;
        if (Median && R.aggregate_name != "median") return;
        Result& E = FResults[R.run_name.function_name];
        if (E.Median && !Median) return;
        E.Micros = R.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(R.time_unit) * 1e6;
        E.Counters = R.counters;
        E.Median = Median;
        FMedians = FMedians || Median;
    }

    std::map<std::string, Result> FResults;
    bool FMedians = false;
};

// Prints the summary; false when our code allocated during a paint.
bool PrintSummary(const SummaryReporter& Results, const std::vector<Allocations>& Allocs) {
    std::printf("\nPaint through QWidget::render into a QImage (ARGB32 premultiplied), the three\n"
                "contenders in turn; median render time, %s\n",
                Results.Medians() ? "median over the repetitions" : "one run");
    std::printf("%-10s %-8s %11s %14s %10s %12s %8s\n", "size", "pixels", "TSevSeg us",
                "QLCDNumber us", "floor us", "/QLCDNumber", "/floor");
    int Rows = 0;
    bool AllMet = true;
    for (const PaintSize& Size : Sizes) {
        const std::string Name = PaintName(Size);
        const auto Ours = Results.Counter(Name, "TSevSeg");
        const auto Lcd = Results.Counter(Name, "QLCDNumber");
        const auto Floor = Results.Counter(Name, "floor");
        const auto ToLcd = Results.Counter(Name, "/QLCDNumber");
        const auto ToFloor = Results.Counter(Name, "/floor");
        if (!Ours || !Lcd || !Floor || !ToLcd || !ToFloor) continue;
        const bool Met = *ToLcd <= QLCDNumberTarget && *ToFloor <= FloorTarget;
        AllMet = AllMet && Met;
        ++Rows;
        const std::string Pixels =
            std::to_string(Size.Width) + "x" + std::to_string(IndicatorHeight);
        std::printf("%-10s %-8s %11.2f %14.2f %10.2f %12.3f %8.3f%s\n", SizeName(Size).c_str(),
                    Pixels.c_str(), *Ours * 1e6, *Lcd * 1e6, *Floor * 1e6, *ToLcd, *ToFloor,
                    Met ? "" : "  target missed");
    }
    if (Rows > 0) {
        std::printf("targets: /QLCDNumber <= %.2f and /floor <= %.2f at every size: %s\n",
                    QLCDNumberTarget, FloorTarget, AllMet ? "met" : "NOT met");
        const QLCDNumber Lcd;
        std::printf("QLCDNumber: its default segment style (%s), no frame; floor: the same\n"
                    "polygons as TSevSeg, antialiased QPainter::drawPolygon on a bare QWidget\n",
                    QMetaEnum::fromType<QLCDNumber::SegmentStyle>().valueToKey(Lcd.segmentStyle()));
    }

    for (const PaintSize& Size : Sizes)
        if (const auto G = Results.Micros(GeometryName(Size)))
            std::printf("geometry alone (CPU time), %-9s %5.1f ns per digit\n",
                        SizeName(Size).c_str(), *G * 1000 / Size.Digits);
    if (const auto Sep = Results.Micros(SeparatorName))
        std::printf("TSeparator paint, 10x50, two dots (CPU time): %.2f us\n", *Sep);

    std::printf("\nHeap allocations in one steady-state paint (operator new%s, painting thread)\n",
                bench::AllocationCounter::CountsMalloc() ? " and malloc" : "");
    std::printf("%-18s %7s %7s %7s %11s %9s\n", "", "render", "floor", "added", "on painter",
                "geometry");
    bool Clean = true;
    for (const Allocations& A : Allocs) {
        std::printf("%-18s %7llu %7llu %7lld %11llu %9llu\n", A.What.c_str(),
                    static_cast<unsigned long long>(A.Render),
                    static_cast<unsigned long long>(A.FloorRender),
                    static_cast<long long>(A.Added()), static_cast<unsigned long long>(A.OnPainter),
                    static_cast<unsigned long long>(A.Geometry));
        Clean = Clean && A.Clean();
    }
    std::printf("our code: %s\n", Clean ? "0 allocations per paint" : "ALLOCATES during a paint");
    return Clean;
}

} // namespace

int main(int argc, char** argv) {
    // Headless unless the caller chose a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication App(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    RegisterAll();
    const std::vector<Allocations> Allocs = MeasureAllocations();
    SummaryReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    const bool Clean = PrintSummary(Reporter, Allocs);
    benchmark::Shutdown();
    // Allocation counts do not hang on timing: a paint that allocates is a
    // fault, and the exit status says so. Times never fail the run.
    return Clean ? 0 : 1;
}
