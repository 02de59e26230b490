// Paint cost of TSevSeg and TSeparator on screen, side by side in one run
// with Qt's QLCDNumber, with a seven-segment font in two QLabels, and with a
// bare QWidget that fills the same polygons plainly.
//
//   build-dir/bench/paint_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// After the usual table the program prints a summary: for every size and
// value class the cost of showing a new value and of a repaint with nothing
// changed, against each contender; the CPU a dashboard of 100 eight-digit
// displays at 60 updates a second would take; the geometry's cost per digit,
// the separator's paint, and the heap allocations of our paints.

#include "AllocationCounter.h"
#include "FloorWidget.h"

#include "SevenSegment/components/SevenSegment.h"
#include "SevenSegment/framework/core/RunTime.h"
#include "SevenSegment/framework/qt/ControlWidget.h"
#include "SevenSegment/paint/QtCanvas.h"
#include "SevenSegment/paint/ScreenPainter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLCDNumber>
#include <QLabel>
#include <QMetaEnum>
#include <QPainter>
#include <QPointer>

#include <SevenSegment/SevenSegmentWidget.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using SevenSegment::TSeparator;
using SevenSegment::TSevSeg;

constexpr int IndicatorHeight = 80;

// Ours against QLCDNumber, for a new value and for a repaint; and a repaint
// against drawing a finished image of the same size.
constexpr double QLCDNumberTarget = 0.25;
constexpr double ImageTarget = 1.5;
// A new value against a repaint of the same widget.
constexpr double RepaintTarget = 1.5;

struct PaintSize {
    int Digits;
    int Width;
};

// The demonstration form's two digits; a clock-sized row whose cells fall on
// half pixels (39.5 px) and one whose cells are whole (40 px); and the most
// cells a QLCDNumber takes.
constexpr PaintSize Sizes[] = {{2, 100}, {8, 400}, {8, 404}, {99, 5000}};

enum class ValueClass { Eights, Ones, OnesSevens, EightsNines, Mixed, Negative, Random };
constexpr ValueClass Classes[] = {
    ValueClass::Eights, ValueClass::Ones,     ValueClass::OnesSevens, ValueClass::EightsNines,
    ValueClass::Mixed,  ValueClass::Negative, ValueClass::Random};

const char* ClassName(ValueClass C) {
    switch (C) {
    case ValueClass::Eights:
        return "eights";
    case ValueClass::Ones:
        return "ones";
    case ValueClass::OnesSevens:
        return "ones-sevens";
    case ValueClass::EightsNines:
        return "eights-nines";
    case ValueClass::Mixed:
        return "mixed";
    case ValueClass::Negative:
        return "negative";
    case ValueClass::Random:
        return "random";
    }
    return "?";
}

std::int32_t Repeated(int Digit, int Count) {
    std::int32_t V = 0;
    for (int I = 0; I < Count; ++I)
        V = V * 10 + Digit;
    return V;
}

// The values a display of a class goes through, in turn; each differs from
// the one before. All 8s and all 1s lose their first digit to a leading 0
// (88888888, 08888888), so one cell changes; 1s against 7s and 8s against 9s
// change every cell of the value, mixed values most of them; random ones
// (a run of 64) nearly every one.
std::vector<std::int32_t> ValuesOf(ValueClass C, int Digits) {
    const int Full = std::min(Digits, 8);
    switch (C) {
    case ValueClass::Eights:
        return {Repeated(8, Full), Repeated(8, Full - 1)};
    case ValueClass::Ones:
        return {Repeated(1, Full), Repeated(1, Full - 1)};
    case ValueClass::OnesSevens:
        return {Repeated(1, Full), Repeated(7, Full)};
    case ValueClass::EightsNines:
        return {Repeated(8, Full), Repeated(9, Full)};
    case ValueClass::Mixed:
        return Digits == 2 ? std::vector<std::int32_t>{12, 17}
                           : std::vector<std::int32_t>{12345678, 17};
    case ValueClass::Negative:
        return Digits == 2 ? std::vector<std::int32_t>{-1, -7}
                           : std::vector<std::int32_t>{-1234567, -7654321};
    case ValueClass::Random: {
        std::minstd_rand Random(20240601);
        std::uniform_int_distribution<std::int32_t> Pick(Digits == 2 ? 10 : 10000000,
                                                         Digits == 2 ? 99 : 99999999);
        std::vector<std::int32_t> Values;
        while (Values.size() < 64) {
            const std::int32_t V = Pick(Random);
            if (Values.empty() || V != Values.back()) Values.push_back(V);
        }
        if (Values.front() == Values.back()) Values.pop_back();
        return Values;
    }
    }
    return {0, 1};
}

std::string SizeName(const PaintSize& Size) {
    return std::to_string(Size.Digits) + "x" + std::to_string(Size.Width);
}
std::string NewValueName(const PaintSize& Size, ValueClass C) {
    return "NewValue/" + SizeName(Size) + "/" + ClassName(C);
}
std::string ExposeName(const PaintSize& Size, ValueClass C) {
    return "Expose/" + SizeName(Size) + "/" + ClassName(C);
}
std::string GeometryName(int Digits) {
    return "Geometry/digits:" + std::to_string(Digits);
}
const std::string SeparatorName = "Paint/TSeparator";
const std::string DashboardName = "Dashboard/8x400/random";

void Setup(TSevSeg& S, const PaintSize& Size, std::int32_t Value) {
    S.SetDigitCount(Size.Digits);
    S.SetSize(static_cast<float>(Size.Width), IndicatorHeight);
    S.SetValue(Value);
}

// What the cells of our control show: the value with leading zeros.
QString CellText(int Digits, std::int32_t Value) {
    const QString Text = QString::fromStdString(fw::IntToStr(Value));
    return QString(std::max<qsizetype>(0, Digits - Text.size()), QLatin1Char('0')) + Text;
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
// no window background, so they differ in their paint events alone. The image
// is the widget's own size, so no contender pays for clipping to a smaller
// image. The image is not cleared between paints: blending costs the same
// whatever lies beneath.
class Renderer {
public:
    explicit Renderer(QWidget& Widget, QWidget::RenderFlags Flags = QWidget::RenderFlags())
        : FWidget(&Widget), FFlags(Flags) {
        Show(Widget);
        FImage = Target(Widget.width(), Widget.height());
    }

    void Render() { FWidget->render(&FImage, QPoint(), QRegion(), FFlags); }

private:
    QWidget* FWidget;
    QWidget::RenderFlags FFlags;
    QImage FImage;
};

// The other display peers build: a seven-segment font (DSEG7 Classic) in a
// label, over a second label of faint 8s for the unlit look.
class FontDisplay final : public QWidget {
public:
    FontDisplay(int Digits, int Width) {
        resize(Width, IndicatorHeight);
        QFont Font(QStringLiteral("DSEG7 Classic"));
        Font.setPixelSize(100);
        const QString Eights(Digits, QLatin1Char('8'));
        const qreal Advance = QFontMetricsF(Font).horizontalAdvance(Eights);
        const qreal Fit = std::min(0.8 * IndicatorHeight, 100.0 * Width / Advance);
        Font.setPixelSize(std::max(1, static_cast<int>(Fit)));
        FFound = QFontInfo(Font).family() == QStringLiteral("DSEG7 Classic");
        for (QLabel* L : {&FBack, &FFront}) {
            L->setParent(this);
            L->setGeometry(rect());
            L->setFont(Font);
            L->setTextFormat(Qt::PlainText);
            L->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        QPalette Back = FBack.palette();
        Back.setColor(QPalette::WindowText, QColor(0, 128, 0, 26));
        FBack.setPalette(Back);
        QPalette Front = FFront.palette();
        Front.setColor(QPalette::WindowText, QColor(0, 255, 0));
        FFront.setPalette(Front);
        FBack.setText(Eights);
    }
    void SetText(const QString& Text) { FFront.setText(Text); }
    bool FontFound() const { return FFound; }

private:
    QLabel FBack, FFront;
    bool FFound = false;
};

// What drawing a finished picture of the control costs: the floor of any
// cache a repaint could use.
class ImageWidget final : public QWidget {
public:
    ImageWidget(fw::TControl& Control, QSize Size)
        : FImage(Size, QImage::Format_ARGB32_Premultiplied) {
        resize(Size);
        FImage.fill(Qt::transparent);
        QPainter Painter(&FImage);
        fw::qt::TQtCanvas Canvas(Painter);
        Control.PaintTo(Canvas);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter Painter(this);
        Painter.drawImage(QPoint(0, 0), FImage);
    }

private:
    QImage FImage;
};

double Median(std::vector<double>& Samples) {
    if (Samples.empty()) return 0;
    const auto Mid = Samples.begin() + static_cast<std::ptrdiff_t>(Samples.size() / 2);
    std::nth_element(Samples.begin(), Mid, Samples.end());
    return *Mid;
}

// One contender: how it takes value number K of the sequence (nothing, for a
// repaint) and how it paints.
struct Contender {
    const char* Name;
    std::function<void(std::size_t K)> Take;
    Renderer Paint;
};

// The contenders take turns within every iteration, each step (take a value,
// render) timed on its own: a shared machine's changing load then falls on
// all alike, and the ratios hold still. The order is shuffled anew each
// iteration, since a render runs slower after one that has filled the caches
// with another image. Each contender's time is the median of its steps, which
// a preempted step does not move. Times are seconds.
void SideBySide(benchmark::State& State, std::vector<Contender>& Contenders, std::size_t Values) {
    using Clock = std::chrono::steady_clock;
    std::vector<std::vector<double>> Seconds(Contenders.size());
    for (Contender& C : Contenders) // warm-up: every value once
        for (std::size_t K = 0; K < Values; ++K) {
            C.Take(K);
            C.Paint.Render();
        }
    std::vector<std::size_t> Order(Contenders.size());
    for (std::size_t I = 0; I < Order.size(); ++I)
        Order[I] = I;
    std::minstd_rand Random(20240601); // the same sequence in every run
    std::size_t K = 0;
    for (auto _ : State) {
        K = (K + 1) % Values;
        std::shuffle(Order.begin(), Order.end(), Random);
        for (const std::size_t I : Order) {
            const auto Start = Clock::now();
            Contenders[I].Take(K);
            Contenders[I].Paint.Render();
            Seconds[I].push_back(std::chrono::duration<double>(Clock::now() - Start).count());
        }
        benchmark::ClobberMemory();
    }
    for (std::size_t I = 0; I < Contenders.size(); ++I)
        State.counters[Contenders[I].Name] = Median(Seconds[I]);
}

struct Display {
    TSevSeg Control{nullptr};
    TSevSeg FloorControl{nullptr};
    fw::qt::TControlWidget Host{Control};
    QLCDNumber Lcd;
    std::vector<std::int32_t> Values;
    std::vector<QString> Texts;

    Display(const PaintSize& Size, ValueClass C) : Values(ValuesOf(C, Size.Digits)) {
        Setup(Control, Size, Values[0]);
        Setup(FloorControl, Size, Values[0]);
        Host.setGeometry(0, 0, Size.Width + 1, IndicatorHeight + 1);
        Lcd.setDigitCount(Size.Digits);
        Lcd.setFrameStyle(QFrame::NoFrame);
        Lcd.resize(Host.size());
        for (const std::int32_t V : Values)
            Texts.push_back(CellText(Size.Digits, V));
        Lcd.display(Texts[0]);
    }
};

// Show a new value: set the next value of the sequence, then one full paint.
// Beside the contenders, a second host of the same settings that only
// repaints: what a new value costs over a paint with nothing changed.
void NewValue(benchmark::State& State, PaintSize Size, ValueClass C) {
    Display D(Size, C);
    FontDisplay Font(Size.Digits, D.Host.width());
    bench::FloorWidget Floor(D.FloorControl);
    // Our host widget is a pixel wider and higher than its control (for a
    // fractional position); the others take the same size, so that all
    // paint into images of the same shape.
    Floor.setGeometry(D.Host.geometry());
    TSevSeg Still(nullptr);
    Setup(Still, Size, D.Values[0]);
    fw::qt::TControlWidget StillHost(Still);
    StillHost.setGeometry(D.Host.geometry());
    std::vector<Contender> Contenders;
    Contenders.push_back(
        {"TSevSeg", [&](std::size_t K) { D.Control.SetValue(D.Values[K]); }, Renderer(D.Host)});
    Contenders.push_back({"repaint", [](std::size_t) {}, Renderer(StillHost)});
    Contenders.push_back(
        {"QLCDNumber", [&](std::size_t K) { D.Lcd.display(D.Texts[K]); }, Renderer(D.Lcd)});
    Contenders.push_back({"font", [&](std::size_t K) { Font.SetText(D.Texts[K]); },
                          Renderer(Font, QWidget::DrawChildren)});
    Contenders.push_back({"floor",
                          [&](std::size_t K) {
                              D.FloorControl.SetValue(D.Values[K]);
                              Floor.Take(D.FloorControl);
                          },
                          Renderer(Floor)});
    SideBySide(State, Contenders, D.Values.size());
    State.counters["font found"] = Font.FontFound() ? 1 : 0;
}

// A repaint with nothing changed.
void Expose(benchmark::State& State, PaintSize Size, ValueClass C) {
    Display D(Size, C);
    ImageWidget Image(D.Control, D.Host.size());
    std::vector<Contender> Contenders;
    auto Nothing = [](std::size_t) {};
    Contenders.push_back({"TSevSeg", Nothing, Renderer(D.Host)});
    Contenders.push_back({"QLCDNumber", Nothing, Renderer(D.Lcd)});
    Contenders.push_back({"image", Nothing, Renderer(Image)});
    SideBySide(State, Contenders, 1);
}

double ProcessCpuSeconds() {
    timespec T{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
    return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

// CPU time of the whole process (Qt's helper threads included) per new value
// shown at 8 digits, 400x80, random values: what a dashboard pays. Batches of
// each contender alternate; the median batch counts.
void Dashboard(benchmark::State& State) {
    const PaintSize Size{8, 400};
    Display D(Size, ValueClass::Random);
    Renderer Ours(D.Host), Lcd(D.Lcd);
    constexpr int Batch = 200;
    std::vector<double> OursSeconds, LcdSeconds;
    std::size_t K = 0;
    auto Run = [&](auto&& Take, Renderer& R) {
        const double Start = ProcessCpuSeconds();
        for (int I = 0; I < Batch; ++I) {
            K = (K + 1) % D.Values.size();
            Take(K);
            R.Render();
        }
        return (ProcessCpuSeconds() - Start) / Batch;
    };
    for (auto _ : State) {
        OursSeconds.push_back(Run([&](std::size_t V) { D.Control.SetValue(D.Values[V]); }, Ours));
        LcdSeconds.push_back(Run([&](std::size_t V) { D.Lcd.display(D.Texts[V]); }, Lcd));
    }
    State.counters["TSevSeg"] = Median(OursSeconds);
    State.counters["QLCDNumber"] = Median(LcdSeconds);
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

void Geometry(benchmark::State& State, int Digits) {
    TSevSeg S(nullptr);
    Setup(S, {Digits, Digits * 50}, 88888888);
    DiscardCanvas Canvas;
    for (auto _ : State)
        S.PaintTo(Canvas);
    State.counters["per digit"] = benchmark::Counter(
        Digits, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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

// Settings far out, on a target 4k pixels wide: a first paint (a fresh
// screen painter, nothing kept) and a repaint, each through the screen
// painter onto a QImage. Any of them should stay within a frame or three.
struct Extreme {
    const char* Name;
    int Digits;
    float Width, Height, Thickness, SegmentGap, DigitGap;
    int TargetHeight;
    qreal Ratio;
    int Segments = 7;
    float Slant = 0;
};
constexpr Extreme Extremes[] = {
    {"8 digits 3840x200", 8, 3840, 200, 10, 2, 12, 200, 1},
    {"1 digit 3840x2160", 1, 3840, 2160, 10, 2, 12, 2160, 1},
    {"1000 cells, digit gap 1e30", 1000, 90, 80, 10, 2, 1e30f, 200, 1},
    {"353 cells, digit gap 1e30, ratio 1.5", 353, 399, 103, 10, 2, 1e30f, 200, 1.5},
    {"8 cells, segment gap -1e6", 8, 400, 80, 10, -1e6f, 12, 200, 1},
    {"thickness 1e30", 3, 300, 80, 1e30f, 2, 12, 200, 1},
    {"length 1e30", 2, 1e30f, 1e30f, 10, 2, 12, 200, 1},
    {"10000 cells over 1e6 px", 10000, 1e6f, 100, 3, 1, 1, 200, 1},
    {"100000 cells in 3840 px", 100000, 3840, 100, 3, 1, 1, 200, 1},
    {"2^31 - 1 cells in 3840 px", 2147483647, 3840, 100, 3, 1, 1, 200, 1},
    {"8 digits slanted 10, 1900x1000", 8, 1900, 1000, 60, 6, 40, 1000, 1, 7, 10},
    {"40 digits of 16 segments slanted 30, 3840x300", 40, 3840, 300, 12, 2, 8, 300, 1, 16, 30},
};
const std::string ExtremeFirst = "Extreme/first/";
const std::string ExtremeRepaint = "Extreme/repaint/";

void ExtremePaint(benchmark::State& State, Extreme E, bool First) {
    TSevSeg S(nullptr);
    S.SetDigitCount(E.Digits);
    S.SetSize(E.Width, E.Height);
    S.SetCellSize(E.Thickness);
    S.SetCellSpace(E.SegmentGap);
    S.SetDigitSpace(E.DigitGap);
    S.SetSegmentCount(E.Segments);
    S.SetSlant(E.Slant);
    S.SetValue(-1234567);
    QImage Image(int(3840 * E.Ratio), int(E.TargetHeight * E.Ratio),
                 QImage::Format_ARGB32_Premultiplied);
    Image.setDevicePixelRatio(E.Ratio);
    Image.fill(Qt::black);
    QPainter Painter(&Image);
    std::optional<fw::qt::TScreenPainter> Screen(std::in_place);
    Screen->Paint(Painter, S);
    for (auto _ : State) {
        if (First) Screen.emplace();
        Screen->Paint(Painter, S);
        benchmark::ClobberMemory();
    }
}

// The same goal on random settings from a fixed seed, through the widget
// (SevenSegmentWidget, whose setters take their own rules: lengths clamped,
// decimals, real values, texts, scaled lengths) and through the bare control
// on a screen painter: digit counts up to 2^31 - 1, lengths (thickness,
// gaps, and for the bare control its size) from a thousandth to 1e30 either
// way, widget sizes up to the target's, device pixel ratios from 1 to 2. The
// target is a 4k screen: 3840 x 2160 device pixels. Each setting gets a first
// paint (nothing kept) and a repaint, timed by the wall clock; the slowest of
// each path and how many went over 50 ms are reported, with the slowest
// setting in full.
const std::string RandomExtremeName = "Extreme/random settings";
constexpr int RandomExtremeCases = 10000;

// SEVSEG_RANDOM_SETTINGS=FIRST:COUNT times only those settings of each path
// (the rest are still drawn from the generator, so numbers stay the same):
// a profiler's way to one slow setting, or a run split over processes.
std::pair<int, int> RandomSettingsSlice() {
    int First = 0, Count = RandomExtremeCases;
    if (const char* Slice = std::getenv("SEVSEG_RANDOM_SETTINGS"))
        if (std::sscanf(Slice, "%d:%d", &First, &Count) != 2) {
            std::fprintf(stderr, "SEVSEG_RANDOM_SETTINGS wants FIRST:COUNT, not '%s'\n", Slice);
            std::exit(2);
        }
    return {std::clamp(First, 0, RandomExtremeCases),
            std::clamp(Count, 0, RandomExtremeCases - std::clamp(First, 0, RandomExtremeCases))};
}
constexpr double StallMs = 50;
std::string SlowestRandomSetting[2];

struct RandomSetting {
    bool Widget = false;
    std::int32_t Digits = 1;
    double Width = 1, Height = 1, Thickness = 0, SegmentGap = 0, DigitGap = 0;
    qreal Ratio = 1;
    float Opacity = 0.1f;
    bool Points = false, Scale = true, HideZeros = false;
    int Decimals = 0;
    int Content = 0; // 0: an integer, 1: a real value, 2: a text
    std::int32_t Value = 0;
    double Real = 0;
    std::string Text;

    std::string Describe() const {
        char Line[512];
        std::snprintf(Line, sizeof Line,
                      "%s, %d digits, %gx%g, ratio %g, thickness %g, segment gap %g, digit gap "
                      "%g, unlit opacity %g, points %d, scaled %d, decimals %d, %s",
                      Widget ? "widget" : "bare control", Digits, Width, Height, double(Ratio),
                      Thickness, SegmentGap, DigitGap, double(Opacity), int(Points), int(Scale),
                      Decimals,
                      Content == 0   ? ("value " + std::to_string(Value)).c_str()
                      : Content == 1 ? ("real value " + std::to_string(Real)).c_str()
                                     : ("text '" + Text + "'").c_str());
        return Line;
    }
};

class SettingGenerator {
public:
    explicit SettingGenerator(unsigned Seed) : FRandom(Seed) {}

    RandomSetting Next(bool Widget) {
        RandomSetting S;
        S.Widget = Widget;
        S.Digits = static_cast<std::int32_t>(
            std::clamp(std::exp(Uniform(0, std::log(2147483647.0))), 1.0, 2147483647.0));
        if (Chance(0.3)) S.Digits = int(Uniform(1, 13));
        S.Ratio = Chance(0.7) ? std::array<qreal, 5>{1, 1.25, 1.5, 1.75, 2}[Pick(5)]
                              : std::round(Uniform(1, 2) * 100) / 100;
        if (Widget) {
            S.Width = std::round(std::pow(10.0, Uniform(0, std::log10(3840 / S.Ratio))));
            S.Height = std::round(std::pow(10.0, Uniform(0, std::log10(2160 / S.Ratio))));
        } else {
            S.Width = Chance(0.05) ? Length(false) : std::pow(10.0, Uniform(0, 6));
            S.Height = Chance(0.05) ? Length(false) : std::pow(10.0, Uniform(0, 4));
        }
        S.Thickness = Length(Chance(0.2));
        S.SegmentGap = Length(true);
        S.DigitGap = Length(true);
        S.Opacity = float(Chance(0.2) ? Pick(2) : Uniform(0, 1));
        S.Points = Chance(0.4);
        S.Scale = Widget && Chance(0.5);
        S.HideZeros = Chance(0.3);
        S.Decimals = Chance(0.5) ? 0 : Pick(100);
        S.Content = Pick(3);
        S.Value = std::uniform_int_distribution<std::int32_t>(INT32_MIN, INT32_MAX)(FRandom);
        S.Real = Chance(0.1)   ? std::array<double, 3>{NAN, INFINITY, -INFINITY}[Pick(3)]
                 : Chance(0.5) ? Uniform(-1e6, 1e6)
                               : std::pow(10.0, Uniform(-30, 300)) * (Chance(0.5) ? -1 : 1);
        static const char Alphabet[] = "0123456789-. AbCdEFHLoPrtU_.:'";
        const int Length = Chance(0.1) ? 5000 : Pick(24);
        for (int I = 0; I < Length; ++I)
            S.Text += Alphabet[Pick(sizeof Alphabet - 1)];
        return S;
    }

private:
    double Uniform(double Low, double High) {
        return std::uniform_real_distribution<double>(Low, High)(FRandom);
    }
    int Pick(int Count) { return std::uniform_int_distribution<int>(0, Count - 1)(FRandom); }
    bool Chance(double P) { return Uniform(0, 1) < P; }
    // A thousandth to 1e30, evenly over the orders of magnitude, often an
    // ordinary length, now and then exactly 0 or 1e30.
    double Length(bool Signed) {
        const double Pick = Uniform(0, 1);
        double L = Pick < 0.05 ? 0 : Pick < 0.1 ? 1e30 : std::pow(10.0, Uniform(-3, 30));
        if (Pick >= 0.1 && Uniform(0, 1) < 0.6) L = std::pow(10.0, Uniform(-1, 3));
        return Signed && Uniform(0, 1) < 0.5 ? -L : L;
    }

    std::mt19937 FRandom;
};

QImage FourK(qreal Ratio) {
    QImage Image(3840, 2160, QImage::Format_ARGB32_Premultiplied);
    Image.setDevicePixelRatio(Ratio);
    Image.fill(Qt::black);
    return Image;
}

// A first paint and a repaint of one setting, in milliseconds of the
// process's CPU time (Qt's helper threads included), which a machine shared
// with other work does not stretch, and of the wall clock.
struct TSettingTimes {
    double First = 0, Again = 0;         // CPU
    double WallFirst = 0, WallAgain = 0; // wall clock
};

class TStopwatch {
public:
    TStopwatch() : FWall(std::chrono::steady_clock::now()), FCpu(ProcessCpuSeconds()) {}
    // Milliseconds since the last lap (or the start), CPU and wall.
    std::pair<double, double> Lap() {
        const auto Wall = std::chrono::steady_clock::now();
        const double Cpu = ProcessCpuSeconds();
        const std::pair<double, double> Times{
            (Cpu - FCpu) * 1e3, std::chrono::duration<double, std::milli>(Wall - FWall).count()};
        FWall = Wall;
        FCpu = Cpu;
        return Times;
    }

private:
    std::chrono::steady_clock::time_point FWall;
    double FCpu;
};

TSettingTimes TimeSetting(const RandomSetting& S, QImage& Target) {
    TSettingTimes Times;
    auto Take = [&](auto&& First, auto&& Again) {
        TStopwatch Watch;
        First();
        std::tie(Times.First, Times.WallFirst) = Watch.Lap();
        Again();
        std::tie(Times.Again, Times.WallAgain) = Watch.Lap();
    };
    if (S.Widget) {
        SevenSegment::SevenSegmentWidget W;
        W.setDigitCount(S.Digits);
        W.setScaleWithSize(S.Scale);
        W.setSegmentThickness(S.Thickness);
        W.setSegmentGap(S.SegmentGap);
        W.setDigitGap(S.DigitGap);
        W.setUnlitOpacity(S.Opacity);
        W.setHideLeadingZeros(S.HideZeros);
        W.setAlwaysShowDecimalPoints(S.Points);
        W.setDecimals(S.Decimals);
        if (S.Content == 0) W.setValue(S.Value);
        if (S.Content == 1) W.setRealValue(S.Real);
        if (S.Content == 2) W.setText(QString::fromStdString(S.Text));
        W.resize(int(S.Width), int(S.Height));
        const QRegion Shown(0, 0, int(3840 / S.Ratio), int(2160 / S.Ratio));
        auto Render = [&] { W.render(&Target, QPoint(), Shown, QWidget::RenderFlags()); };
        Take(Render, Render);
        return Times;
    }
    TSevSeg C(nullptr);
    C.SetDigitCount(S.Digits);
    C.SetSize(float(S.Width), float(S.Height));
    C.SetCellSize(float(S.Thickness));
    C.SetCellSpace(float(S.SegmentGap));
    C.SetDigitSpace(float(S.DigitGap));
    C.SetOpacity(S.Opacity);
    C.SetHideNonsign(S.HideZeros);
    C.SetDecimalPoints(S.Points);
    C.SetValue(S.Value);
    if (S.Content == 2) {
        C.SetText(S.Text);
        C.SetContent(SevenSegment::TSevSegContent::ctText);
    }
    QPainter Painter(&Target);
    fw::qt::TScreenPainter Screen;
    auto Paint = [&] { Screen.Paint(Painter, C); };
    Take(Paint, Paint);
    return Times;
}

void RandomExtremes(benchmark::State& State) {
    SettingGenerator Generator(20261215);
    double Worst[2][2] = {}, WorstWall[2] = {};
    double Slowest[2] = {};
    int Over[2] = {}, OverWall[2] = {};
    const auto [FirstCase, Cases] = RandomSettingsSlice();
    for (auto _ : State) {
        for (int Case = 0; Case < FirstCase + Cases; ++Case) {
            // So that a run cut short still tells how far it got.
            if (Case >= FirstCase && (Case - FirstCase) % 500 == 0)
                std::fprintf(stderr, "%d settings of each path done, %d and %d over %.0f ms\n",
                             Case - FirstCase, Over[1], Over[0], StallMs);
            for (const bool Widget : {true, false}) {
                const RandomSetting S = Generator.Next(Widget);
                if (Case < FirstCase) continue;
                QImage Target = FourK(S.Ratio);
                const TSettingTimes T = TimeSetting(S, Target);
                OverWall[Widget] += std::max(T.WallFirst, T.WallAgain) > StallMs;
                WorstWall[Widget] = std::max({WorstWall[Widget], T.WallFirst, T.WallAgain});
                if (T.First > StallMs || T.Again > StallMs) {
                    ++Over[Widget];
                    std::fprintf(stderr,
                                 "over %.0f ms: setting %d: %s: first %.2f ms, repaint %.2f ms (CPU; wall "
                                 "%.2f, %.2f)\n",
                                 StallMs, Case, S.Describe().c_str(), T.First, T.Again, T.WallFirst,
                                 T.WallAgain);
                }
                Worst[Widget][0] = std::max(Worst[Widget][0], T.First);
                Worst[Widget][1] = std::max(Worst[Widget][1], T.Again);
                if (std::max(T.First, T.Again) > Slowest[Widget]) {
                    Slowest[Widget] = std::max(T.First, T.Again);
                    char Times[96];
                    std::snprintf(Times, sizeof Times,
                                  ": first %.2f ms, repaint %.2f ms (CPU; wall %.2f, %.2f)",
                                  T.First, T.Again, T.WallFirst, T.WallAgain);
                    SlowestRandomSetting[Widget] =
                        "setting " + std::to_string(Case) + ": " + S.Describe() + Times;
                }
            }
        }
    }
    for (const bool Widget : {true, false}) {
        const std::string Path = Widget ? "widget " : "control ";
        State.counters[Path + "worst first ms"] = Worst[Widget][0];
        State.counters[Path + "worst repaint ms"] = Worst[Widget][1];
        State.counters[Path + "over 50 ms"] = Over[Widget];
        State.counters[Path + "worst wall ms"] = WorstWall[Widget];
        State.counters[Path + "over 50 ms wall"] = OverWall[Widget];
    }
}

// A new value of our host alone, one render each, for a profiler: in the
// side-by-side steps above the other contenders take most of the samples.
// perf record build-rel/bench/paint_bench --benchmark_filter='Alone/99x5000/random'
void Alone(benchmark::State& State, PaintSize Size, ValueClass C) {
    Display D(Size, C);
    Renderer Render(D.Host);
    std::size_t K = 0;
    for (auto _ : State) {
        K = (K + 1) % D.Values.size();
        D.Control.SetValue(D.Values[K]);
        Render.Render();
    }
}

void RegisterAll() {
    for (const PaintSize& Size : Sizes)
        for (const ValueClass C : Classes)
            benchmark::RegisterBenchmark(NewValueName(Size, C).c_str(), NewValue, Size, C)
                ->Unit(benchmark::kMicrosecond);
    for (const PaintSize& Size : Sizes)
        for (const ValueClass C : Classes)
            benchmark::RegisterBenchmark(ExposeName(Size, C).c_str(), Expose, Size, C)
                ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(DashboardName.c_str(), Dashboard)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    for (const int Digits : {2, 8, 99})
        benchmark::RegisterBenchmark(GeometryName(Digits).c_str(), Geometry, Digits)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(SeparatorName.c_str(), PaintTSeparator)
        ->Unit(benchmark::kMicrosecond);
    for (const Extreme& E : Extremes)
        for (const bool First : {true, false})
            benchmark::RegisterBenchmark(((First ? ExtremeFirst : ExtremeRepaint) + E.Name).c_str(),
                                         ExtremePaint, E, First)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.2);
    benchmark::RegisterBenchmark(RandomExtremeName.c_str(), RandomExtremes)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    for (const PaintSize& Size : Sizes)
        benchmark::RegisterBenchmark(("Alone/" + SizeName(Size) + "/random").c_str(), Alone, Size,
                                     ValueClass::Random)
            ->Unit(benchmark::kMicrosecond);
}

// ------------------------------------------------------------ allocations

// Heap allocations of steady-state paints. QWidget::render and QPainter
// allocate on their own, and that is Qt's share; so the host widget's paints
// are set against the floor widget's, and our painter is also counted alone.
struct Allocations {
    std::string What;
    // A repaint, and a new value then a paint, of our host widget through
    // QWidget::render, and the same of the floor widget: the difference is
    // what our layer adds.
    std::uint64_t Render = 0;
    std::uint64_t FloorRender = 0;
    std::uint64_t NewRender = 0;
    std::uint64_t NewFloorRender = 0;
    // Our screen painter on a QPainter begun beforehand, new values and
    // repaints in turn: our control, our painter and its cache, without Qt's
    // paint set-up. Zero here means that nothing of ours allocates.
    std::uint64_t OnPainter = 0;
    // The control painted onto a canvas that discards fills.
    std::uint64_t Geometry = 0;

    std::int64_t Added() const {
        return std::max(std::int64_t(Render) - std::int64_t(FloorRender),
                        std::int64_t(NewRender) - std::int64_t(NewFloorRender));
    }
    bool Clean() const { return OnPainter == 0 && Geometry == 0 && Added() <= 0; }
};

// Steps through the changes (or just paints, when there are none): once over
// all of them to warm up, then twice over counted.
template <class F> std::uint64_t CountSteps(std::size_t Steps, F&& Step) {
    for (std::size_t K = 0; K < Steps; ++K)
        Step(K);
    const bench::AllocationCounter Count;
    for (std::size_t K = 0; K < 2 * Steps; ++K)
        Step(K % Steps);
    return Count.Count();
}

std::uint64_t AllocationsOnPainter(fw::TControl& Control, QSize Size,
                                   const std::function<void(std::size_t)>& Change,
                                   std::size_t Changes) {
    QImage Image = Target(Size.width(), Size.height());
    QPainter Painter(&Image);
    // Kept across paints, as a host widget keeps it.
    fw::qt::TScreenPainter Screen;
    return CountSteps(Changes, [&](std::size_t K) {
        Change(K);
        Screen.Invalidate();
        Screen.Paint(Painter, Control);
        Screen.Paint(Painter, Control);
    });
}

std::uint64_t AllocationsOfGeometry(fw::TControl& Control) {
    DiscardCanvas Canvas;
    return CountSteps(1, [&](std::size_t) { Control.PaintTo(Canvas); });
}

std::vector<Allocations> MeasureAllocations() {
    std::vector<Allocations> Result;
    for (const PaintSize& Size : Sizes) {
        Display D(Size, ValueClass::Random);
        bench::FloorWidget Floor(D.FloorControl);
        Floor.setGeometry(D.Host.geometry());
        Renderer Ours(D.Host), Plain(Floor);
        const std::size_t N = D.Values.size();
        Allocations A;
        A.What = "TSevSeg " + SizeName(Size);
        A.OnPainter = AllocationsOnPainter(
            D.Control, D.Host.size(), [&](std::size_t K) { D.Control.SetValue(D.Values[K]); }, N);
        A.Geometry = AllocationsOfGeometry(D.Control);
        A.Render = CountSteps(1, [&](std::size_t) { Ours.Render(); });
        A.FloorRender = CountSteps(1, [&](std::size_t) { Plain.Render(); });
        A.NewRender = CountSteps(N, [&](std::size_t K) {
            D.Control.SetValue(D.Values[K]);
            Ours.Render();
        });
        A.NewFloorRender = CountSteps(N, [&](std::size_t K) {
            D.FloorControl.SetValue(D.Values[K]);
            Floor.Take(D.FloorControl);
            Plain.Render();
        });
        Result.push_back(A);
    }
    TSeparator Sep(nullptr);
    fw::qt::TControlWidget Widget(Sep);
    Renderer R(Widget);
    Allocations A;
    A.What = "TSeparator";
    A.OnPainter = AllocationsOnPainter(
        Sep, Widget.size(), [&](std::size_t K) { Sep.SetIndOn(K == 0); }, 2);
    A.Geometry = AllocationsOfGeometry(Sep);
    A.Render = CountSteps(1, [&](std::size_t) { R.Render(); });
    A.NewRender = CountSteps(2, [&](std::size_t K) {
        Sep.SetIndOn(K == 0);
        R.Render();
    });
    // Dots have no floor widget: nothing to compare.
    A.FloorRender = A.Render;
    A.NewFloorRender = A.NewRender;
    Result.push_back(A);
    return Result;
}

// ------------------------------------------------------------ many displays

// A dashboard: 1,000 eight-digit displays of one look in one window, ours
// (SevenSegmentWidget) against QLCDNumber. Memory is the heap the displays
// add once shown (malloc's own count, the window's backing store taken out,
// as both contenders need the same one) and the resident set it grew by;
// first show is the window's show() until every display has painted; a new
// value is a fresh random value for every display and the paint that
// follows, a repaint the whole window again, both per display.
constexpr int ManyCount = 1000;
constexpr QSize ManySizes[] = {{120, 32}, {404, 80}};

struct ManyResult {
    double HeapPerDisplay = 0; // bytes
    double RssPerDisplay = 0;  // bytes
    double FirstShow = 0;      // seconds, median of the rounds
    double NewValue = 0;       // seconds per display
    double Repaint = 0;        // seconds per display
};

std::int64_t HeapInUse() {
    const struct mallinfo2 M = mallinfo2();
    return std::int64_t(M.uordblks + M.hblkhd);
}

std::int64_t ResidentBytes() {
    std::ifstream Statm("/proc/self/statm");
    std::int64_t Size = 0, Resident = 0;
    Statm >> Size >> Resident;
    return Resident * 4096;
}

// Counts the paints of the widgets it watches.
class PaintCounter final : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) ++Paints;
        return QObject::eventFilter(Watched, Event);
    }
};

template <class W, class Make, class SetValue>
ManyResult MeasureMany(QSize Size, Make&& MakeOne, SetValue&& Set) {
    using Clock = std::chrono::steady_clock;
    const int Columns = std::max(1, 4000 / Size.width());
    const int Rows = (ManyCount + Columns - 1) / Columns;
    std::minstd_rand Random(20240601);
    std::uniform_int_distribution<std::int32_t> Pick(10000000, 99999999);
    ManyResult Result;
    std::vector<double> Shows;
    for (int Round = 0; Round < 3; ++Round) {
        malloc_trim(0);
        const std::int64_t Heap0 = HeapInUse(), Rss0 = ResidentBytes();
        auto Window = std::make_unique<QWidget>();
        Window->resize(Columns * Size.width(), Rows * Size.height());
        std::vector<W*> Displays;
        PaintCounter Counter;
        for (int I = 0; I < ManyCount; ++I) {
            W* D = MakeOne(Window.get());
            D->setGeometry((I % Columns) * Size.width(), (I / Columns) * Size.height(),
                           Size.width(), Size.height());
            D->installEventFilter(&Counter);
            Set(*D, Pick(Random));
            Displays.push_back(D);
        }
        auto PaintAll = [&] {
            const int Before = Counter.Paints;
            while (Counter.Paints < Before + ManyCount)
                QApplication::processEvents();
        };
        const auto Start = Clock::now();
        Window->show();
        PaintAll();
        Shows.push_back(std::chrono::duration<double>(Clock::now() - Start).count());
        if (Round == 0) {
            const qreal Ratio = Window->devicePixelRatioF();
            const double Backing = double(Window->width()) * Window->height() * 4 * Ratio * Ratio;
            Result.HeapPerDisplay = (double(HeapInUse() - Heap0) - Backing) / ManyCount;
            Result.RssPerDisplay = (double(ResidentBytes() - Rss0) - Backing) / ManyCount;
            std::vector<double> News, Repaints;
            for (int Step = 0; Step < 8; ++Step) {
                auto T = Clock::now();
                for (W* D : Displays)
                    Set(*D, Pick(Random));
                PaintAll();
                News.push_back(std::chrono::duration<double>(Clock::now() - T).count());
                T = Clock::now();
                Window->repaint();
                Repaints.push_back(std::chrono::duration<double>(Clock::now() - T).count());
            }
            Result.NewValue = Median(News) / ManyCount;
            Result.Repaint = Median(Repaints) / ManyCount;
        }
    }
    Result.FirstShow = Median(Shows);
    return Result;
}

struct ManyRow {
    QSize Size;
    ManyResult Ours, Lcd;
};

std::vector<ManyRow> MeasureManyDisplays() {
    std::vector<ManyRow> Rows;
    for (const QSize Size : ManySizes) {
        ManyRow Row;
        Row.Size = Size;
        Row.Lcd = MeasureMany<QLCDNumber>(
            Size,
            [](QWidget* Parent) {
                auto* L = new QLCDNumber(8, Parent);
                L->setFrameStyle(QFrame::NoFrame);
                return L;
            },
            [](QLCDNumber& L, std::int32_t V) { L.display(CellText(8, V)); });
        Row.Ours = MeasureMany<SevenSegment::SevenSegmentWidget>(
            Size,
            [](QWidget* Parent) {
                auto* S = new SevenSegment::SevenSegmentWidget(Parent);
                S->setDigitCount(8);
                return S;
            },
            [](SevenSegment::SevenSegmentWidget& S, std::int32_t V) { S.setValue(V); });
        Rows.push_back(Row);
    }
    return Rows;
}

void PrintManyDisplays(const std::vector<ManyRow>& Rows) {
    if (Rows.empty()) return;
    std::printf("\n%d eight-digit displays of one look in one window (SevenSegmentWidget, "
                "QLCDNumber)\n",
                ManyCount);
    std::printf("%-8s %-11s %10s %10s %10s %10s %10s %10s\n", "size", "", "heap/disp", "RSS/disp",
                "first show", "new value", "repaint", "visible");
    bool Met = true;
    for (const ManyRow& R : Rows) {
        const double Visible = 4.0 * R.Size.width() * R.Size.height();
        const std::string Size =
            std::to_string(R.Size.width()) + "x" + std::to_string(R.Size.height());
        for (const auto& [Name, M] :
             {std::pair<const char*, const ManyResult&>{"TSevSeg", R.Ours}, {"QLCDNumber", R.Lcd}})
            std::printf("%-8s %-11s %9.1fk %9.1fk %8.0fms %8.2fus %8.2fus %9.1fk\n", Size.c_str(),
                        Name, M.HeapPerDisplay / 1000, M.RssPerDisplay / 1000, M.FirstShow * 1e3,
                        M.NewValue * 1e6, M.Repaint * 1e6, Visible / 1000);
        const bool Memory = R.Ours.HeapPerDisplay <= 2 * R.Lcd.HeapPerDisplay + Visible;
        const bool Show = R.Ours.FirstShow <= 1.5 * R.Lcd.FirstShow;
        std::printf("%-8s ours/QLCDNumber: heap %.2f (goal: <= 2 x QLCDNumber's + its visible "
                    "pixels: %s), first show %.2f (goal <= 1.5: %s), new value %.2f, repaint "
                    "%.2f\n",
                    Size.c_str(), R.Ours.HeapPerDisplay / R.Lcd.HeapPerDisplay,
                    Memory ? "met" : "NOT met", R.Ours.FirstShow / R.Lcd.FirstShow,
                    Show ? "met" : "NOT met", R.Ours.NewValue / R.Lcd.NewValue,
                    R.Ours.Repaint / R.Lcd.Repaint);
        Met = Met && Memory && Show;
    }
    std::printf("targets: %s\n", Met ? "met" : "NOT met");
}

// ------------------------------------------------------------ summary

// The console table as usual; each benchmark's counters are kept for the
// summary: the median when repetitions ran, else the single run.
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

std::string Pixels(const PaintSize& Size) {
    return std::to_string(Size.Width) + "x" + std::to_string(IndicatorHeight);
}

void PrintNewValues(const SummaryReporter& Results) {
    std::printf("\nShow a new value (set the next value of the class, then one paint through\n"
                "QWidget::render into a QImage, ARGB32 premultiplied), contenders in turn;\n"
                "median step time in us, %s\n",
                Results.Medians() ? "median over the repetitions" : "one run");
    std::printf("%-6s %-8s %-13s %8s %8s %8s %8s %8s %7s %6s %6s %6s\n", "digits", "pixels",
                "values", "TSevSeg", "repaint", "QLCDNum", "font", "floor", "/repnt", "/QLCD",
                "/font", "/floor");
    bool AllMet = true, Any = false, FontFound = true;
    for (const PaintSize& Size : Sizes)
        for (const ValueClass C : Classes) {
            const std::string Name = NewValueName(Size, C);
            const auto Ours = Results.Counter(Name, "TSevSeg");
            const auto Still = Results.Counter(Name, "repaint");
            const auto Lcd = Results.Counter(Name, "QLCDNumber");
            const auto Font = Results.Counter(Name, "font");
            const auto Floor = Results.Counter(Name, "floor");
            if (!Ours || !Still || !Lcd || !Font || !Floor) continue;
            FontFound = FontFound && Results.Counter(Name, "font found").value_or(0) > 0;
            const bool Met = *Ours <= QLCDNumberTarget * *Lcd && *Ours <= RepaintTarget * *Still;
            AllMet = AllMet && Met;
            Any = true;
            std::printf("%-6d %-8s %-13s %8.2f %8.2f %8.2f %8.2f %8.2f %7.2f %6.3f %6.3f %6.3f%s\n",
                        Size.Digits, Pixels(Size).c_str(), ClassName(C), *Ours * 1e6, *Still * 1e6,
                        *Lcd * 1e6, *Font * 1e6, *Floor * 1e6, *Ours / *Still, *Ours / *Lcd,
                        *Ours / *Font, *Ours / *Floor, Met ? "" : "  target missed");
        }
    if (!Any) return;
    std::printf("targets: /repaint <= %.2f and /QLCDNumber <= %.2f for every size and value "
                "class: %s\n",
                RepaintTarget, QLCDNumberTarget, AllMet ? "met" : "NOT met");
    const QLCDNumber Lcd;
    std::printf("repaint: a second host of the same settings, painted with nothing changed;\n"
                "QLCDNumber: its default segment style (%s), no frame, the same padded text;\n"
                "font: two QLabels in DSEG7 Classic, faint 8s behind the text%s;\n"
                "floor: the same polygons, antialiased QPainter::drawPolygon on a bare QWidget\n",
                QMetaEnum::fromType<QLCDNumber::SegmentStyle>().valueToKey(Lcd.segmentStyle()),
                FontFound ? "" : " (FONT NOT FOUND: Qt used a fallback)");
}

void PrintExposes(const SummaryReporter& Results) {
    std::printf("\nRepaint with nothing changed, same set-up; median step time in us\n");
    std::printf("%-6s %-8s %-9s %8s %8s %8s %8s %8s\n", "digits", "pixels", "values", "TSevSeg",
                "QLCDNum", "image", "/QLCD", "/image");
    bool AllMet = true, Any = false;
    for (const PaintSize& Size : Sizes)
        for (const ValueClass C : Classes) {
            const std::string Name = ExposeName(Size, C);
            const auto Ours = Results.Counter(Name, "TSevSeg");
            const auto Lcd = Results.Counter(Name, "QLCDNumber");
            const auto Image = Results.Counter(Name, "image");
            if (!Ours || !Lcd || !Image) continue;
            const bool Met = *Ours <= QLCDNumberTarget * *Lcd && *Ours <= ImageTarget * *Image;
            AllMet = AllMet && Met;
            Any = true;
            std::printf("%-6d %-8s %-9s %8.2f %8.2f %8.2f %8.3f %8.3f%s\n", Size.Digits,
                        Pixels(Size).c_str(), ClassName(C), *Ours * 1e6, *Lcd * 1e6, *Image * 1e6,
                        *Ours / *Lcd, *Ours / *Image, Met ? "" : "  target missed");
        }
    if (!Any) return;
    std::printf("targets: /QLCDNumber <= %.2f and /image <= %.2f: %s\n"
                "image: a QWidget that draws a finished ARGB32 premultiplied image of the size\n",
                QLCDNumberTarget, ImageTarget, AllMet ? "met" : "NOT met");
}

// Prints the summary; false when our code allocated during a paint.
bool PrintSummary(const SummaryReporter& Results, const std::vector<Allocations>& Allocs) {
    PrintNewValues(Results);
    PrintExposes(Results);

    const auto Ours = Results.Counter(DashboardName, "TSevSeg");
    const auto Lcd = Results.Counter(DashboardName, "QLCDNumber");
    if (Ours && Lcd)
        std::printf("\nDashboard, 100 displays of 8 digits (400x80) at 60 random values a second:\n"
                    "process CPU %.3f s per second with TSevSeg, %.3f s with QLCDNumber\n",
                    *Ours * 6000, *Lcd * 6000);

    std::printf("\n");
    for (const int Digits : {2, 8, 99})
        if (const auto G = Results.Micros(GeometryName(Digits)))
            std::printf("geometry alone (CPU time), %2d digits: %5.1f ns per digit\n", Digits,
                        *G * 1000 / Digits);
    if (const auto Sep = Results.Micros(SeparatorName))
        std::printf("TSeparator repaint, 10x50, two dots (CPU time): %.2f us\n", *Sep);

    std::printf("\nSettings far out on a target 3840 px wide, through the screen painter (CPU "
                "time, ms)\n%-40s %10s %10s\n",
                "", "first", "repaint");
    double WorstExtreme = 0;
    for (const Extreme& E : Extremes) {
        const auto First = Results.Micros(ExtremeFirst + E.Name);
        const auto Again = Results.Micros(ExtremeRepaint + E.Name);
        if (!First || !Again) continue;
        WorstExtreme = std::max({WorstExtreme, *First, *Again});
        std::printf("%-40s %10.2f %10.2f\n", E.Name, *First / 1000, *Again / 1000);
    }
    if (WorstExtreme > 0)
        std::printf("goal: every paint <= 50 ms: %s\n", WorstExtreme <= 50000 ? "met" : "NOT met");
    for (const bool Widget : {true, false}) {
        const std::string Path = Widget ? "widget " : "control ";
        const auto Over = Results.Counter(RandomExtremeName, Path + "over 50 ms");
        if (!Over) continue;
        std::printf("%d random settings through the %s (fixed seed, 4k target, process CPU "
                    "time): worst first paint %.2f ms, worst repaint %.2f ms, %.0f over %.0f ms: "
                    "%s; by the wall clock worst %.2f ms, %.0f over\nslowest: %s\n",
                    RandomSettingsSlice().second, Widget ? "widget" : "bare control",
                    *Results.Counter(RandomExtremeName, Path + "worst first ms"),
                    *Results.Counter(RandomExtremeName, Path + "worst repaint ms"), *Over, StallMs,
                    *Over == 0 ? "met" : "NOT met",
                    *Results.Counter(RandomExtremeName, Path + "worst wall ms"),
                    *Results.Counter(RandomExtremeName, Path + "over 50 ms wall"),
                    SlowestRandomSetting[Widget].c_str());
    }

    if (Allocs.empty()) return true;
    std::printf("\nHeap allocations over steady-state paints (operator new%s, painting thread)\n",
                bench::AllocationCounter::CountsMalloc() ? " and malloc" : "");
    std::printf("%-18s %7s %7s %9s %9s %7s %11s %9s\n", "", "repaint", "floor", "new value",
                "floor", "added", "on painter", "geometry");
    bool Clean = true;
    for (const Allocations& A : Allocs) {
        std::printf("%-18s %7llu %7llu %9llu %9llu %7lld %11llu %9llu\n", A.What.c_str(),
                    static_cast<unsigned long long>(A.Render),
                    static_cast<unsigned long long>(A.FloorRender),
                    static_cast<unsigned long long>(A.NewRender),
                    static_cast<unsigned long long>(A.NewFloorRender),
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
    // A run of some benchmarks (a filter given) leaves out the measurements
    // that are not benchmarks: allocations and the many displays. A filter
    // that only leaves some out ("-...") keeps them.
    // --no_many_displays leaves out the thousand displays alone (the test
    // run's smoke check, which wants the allocation count but not a minute
    // and a half of memory measurement).
    bool Filtered = false, SkipMany = false;
    for (int I = 1; I < argc;) {
        const std::string Arg = argv[I];
        const std::string Filter = "--benchmark_filter=";
        Filtered =
            Filtered || (Arg.rfind(Filter, 0) == 0 && Arg.compare(Filter.size(), 1, "-") != 0);
        if (Arg != "--no_many_displays") {
            ++I;
            continue;
        }
        SkipMany = true;
        for (int J = I; J + 1 < argc; ++J)
            argv[J] = argv[J + 1];
        --argc;
    }
    benchmark::Initialize(&argc, argv);
    QApplication App(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    RegisterAll();
    const std::vector<Allocations> Allocs =
        Filtered ? std::vector<Allocations>{} : MeasureAllocations();
    // Before the timed runs, while the heap is young: its growth is the
    // displays' own.
    const std::vector<ManyRow> Many =
        Filtered || SkipMany ? std::vector<ManyRow>{} : MeasureManyDisplays();
    SummaryReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    const bool Clean = PrintSummary(Reporter, Allocs);
    PrintManyDisplays(Many);
    benchmark::Shutdown();
    // Allocation counts do not hang on timing: a paint that allocates is a
    // fault, and the exit status says so. Times never fail the run.
    return Clean ? 0 : 1;
}

// ------------------------------------------------------------ the widget face
//
// New values of every kind through SevenSegmentWidget, 8 cells at 400x80: an
// integer, a real value written with two decimals (a text with a point), a
// hexadecimal value and a status text, each set and then painted in full,
// side by side with QLCDNumber showing the same cells; showing a real value
// or a text should cost what an integer does. Each row also counts, as
// "allocs", the heap allocations of steady-state new values set through the
// widget with two paints of its control by our screen painter on a bare
// QPainter each: our code's share, which must be 0.

#include <SevenSegment/SevenSegmentWidget.h>

namespace fw = SevenSegment::fw;

namespace {

enum class FaceValue { Integer, Real, Hex, Text };

struct FaceRow {
    FaceValue Kind;
    const char* Name;
};
constexpr FaceRow FaceRows[] = {{FaceValue::Integer, "integer"},
                                {FaceValue::Real, "real with a point"},
                                {FaceValue::Hex, "hexadecimal"},
                                {FaceValue::Text, "text with points"}};

// 64 values of a kind (fixed seed), each unlike the one before.
std::vector<std::function<void(SevenSegment::SevenSegmentWidget&)>> FaceValues(FaceValue Kind) {
    using SevenSegment::SevenSegmentWidget;
    std::minstd_rand Random(20240601);
    std::uniform_int_distribution<std::int32_t> Eight(10000000, 99999999);
    std::uniform_int_distribution<std::int32_t> Hex(0x10000000, 0x7FFFFFFF);
    std::uniform_int_distribution<int> Cents(-999999, 9999999);
    // Every word with a point, as a status display that keeps its layout
    // shows them: a word without one would take the points away and widen
    // the cells (alwaysShowDecimalPoints keeps them).
    static const char* const Words[] = {"Err.", "H.I.",  "L.O.",  "--.-",    "OPEn.",
                                        "E.01", "PASS.", "donE.", "88.8.8.", "CAL.2"};
    std::vector<std::function<void(SevenSegmentWidget&)>> Values;
    for (int I = 0; I < 64; ++I) {
        switch (Kind) {
        case FaceValue::Integer:
            Values.push_back([V = Eight(Random)](SevenSegmentWidget& W) { W.setValue(V); });
            break;
        case FaceValue::Real:
            Values.push_back(
                [V = Cents(Random) / 100.0](SevenSegmentWidget& W) { W.setRealValue(V); });
            break;
        case FaceValue::Hex:
            Values.push_back([V = Hex(Random)](SevenSegmentWidget& W) { W.setValue(V); });
            break;
        case FaceValue::Text:
            Values.push_back(
                [T = QString::fromLatin1(Words[I % 10])](SevenSegmentWidget& W) { W.setText(T); });
            break;
        }
    }
    return Values;
}

void SetUpFace(SevenSegment::SevenSegmentWidget& W, FaceValue Kind) {
    // The control of the other rows' hosts has this size: its cells are
    // 39.5 wide, on half pixels.
    W.setDigitCount(8);
    W.setGeometry(0, 0, 400, IndicatorHeight);
    if (Kind == FaceValue::Real) W.setDecimals(2);
    if (Kind == FaceValue::Hex) W.setMode(SevenSegment::SevenSegmentWidget::Hex);
}

void FaceNewValue(benchmark::State& State, FaceValue Kind) {
    const auto Values = FaceValues(Kind);
    SevenSegment::SevenSegmentWidget Face;
    SetUpFace(Face, Kind);
    // QLCDNumber shows the cells ours read, its point between cells as ours.
    QLCDNumber Lcd;
    Lcd.setDigitCount(8);
    Lcd.setSmallDecimalPoint(true);
    Lcd.setFrameStyle(QFrame::NoFrame);
    Lcd.resize(Face.size());
    std::vector<QString> Texts;
    for (const auto& Take : Values) {
        Take(Face);
        Texts.push_back(Face.shownText().rightJustified(8 + Face.shownText().count('.')));
    }
    std::vector<Contender> Contenders;
    Contenders.push_back({"TSevSeg", [&](std::size_t K) { Values[K](Face); }, Renderer(Face)});
    Contenders.push_back(
        {"QLCDNumber", [&](std::size_t K) { Lcd.display(Texts[K]); }, Renderer(Lcd)});
    SideBySide(State, Contenders, Values.size());

    SevenSegment::SevenSegmentWidget Counted;
    SetUpFace(Counted, Kind);
    State.counters["allocs"] = double(AllocationsOnPainter(
        Counted.control(), QSize(400, IndicatorHeight), [&](std::size_t K) { Values[K](Counted); },
        Values.size()));
}

const bool FaceRowsRegistered = [] {
    for (const FaceRow& Row : FaceRows)
        benchmark::RegisterBenchmark((std::string("NewValue/face 8x400/") + Row.Name).c_str(),
                                     FaceNewValue, Row.Kind)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
