// What the paint engine keeps for many displays that share nothing: 500
// SevenSegmentWidgets at device pixel ratio 2, each with settings of its own
// (digit count, size, lengths, colours), in one window, against 500
// QLCDNumbers of the same digit counts and sizes.
//
//   build-dir/bench/paint_memory_bench
//
// For each contender: the heap the displays add once shown (malloc's own
// count, the window's backing store taken out), the same after 40 rounds of
// new values (every display a new random value, then every display painted),
// and what is left when every display is deleted. For ours also the most the
// paint engine kept at any time against its budget. The goal: heap per
// display at most 2 x QLCDNumber's plus the display's own pixels, the store
// never above its budget, and deleting every display gives the heap back to
// within 1 MB of where it began.

#include "SevenSegment/paint/ScreenPainter.h"

#include <SevenSegment/SevenSegmentWidget.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLCDNumber>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Count = 500;
constexpr qreal Ratio = 2;
constexpr int Rounds = 40;
constexpr double Mega = 1 << 20;

using SevenSegment::SevenSegmentWidget;
using SevenSegment::fw::qt::TScreenPainter;

std::int64_t HeapInUse() {
    const struct mallinfo2 M = mallinfo2();
    return std::int64_t(M.uordblks + M.hblkhd);
}

// The settings of one display: its own in every display.
struct Setting {
    int Digits;
    QSize Size;
    qreal Thickness, SegmentGap, DigitGap, Opacity;
    QColor Lit;
    bool Scale;
};

// Display sizes, in logical pixels: dashboard-sized, and small.
struct Sizes {
    const char* Name;
    int MinWidth, MaxWidth, MinHeight, MaxHeight;
};
constexpr Sizes SizeRanges[] = {{"100-240 x 32-80", 100, 240, 32, 80},
                                {"60-120 x 20-40", 60, 120, 20, 40}};

std::vector<Setting> Settings(const Sizes& Range) {
    std::mt19937 Random(20261216);
    auto Real = [&](double Lo, double Hi) {
        return std::uniform_real_distribution<double>(Lo, Hi)(Random);
    };
    auto Int = [&](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(Random); };
    std::vector<Setting> All;
    for (int I = 0; I < Count; ++I)
        All.push_back(
            {Int(2, 10),
             QSize(Int(Range.MinWidth, Range.MaxWidth), Int(Range.MinHeight, Range.MaxHeight)),
             Real(2, 12), Real(0, 3), Real(0, 14), Real(0, 0.3),
             QColor::fromHsv(Int(0, 359), Int(128, 255), Int(160, 255)), Int(0, 1) == 1});
    return All;
}

std::int32_t RandomValue(std::mt19937& Random, int Digits) {
    std::int32_t Top = 1;
    for (int I = 0; I < std::min(Digits, 9); ++I)
        Top *= 10;
    return std::uniform_int_distribution<std::int32_t>(0, Top - 1)(Random);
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

// Counts the displays the paint engine tells it paints plainly for want of
// room in its budget.
int PlainDisplays = 0;
QtMessageHandler Previous = nullptr;
void Hear(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    if (Context.category && std::string(Context.category) == "sevensegment.paint" &&
        Text.contains(QStringLiteral("budget"))) {
        ++PlainDisplays;
        return;
    }
    Previous(Type, Context, Text);
}

struct Result {
    double Shown = 0;    // heap per display after the first show, bytes
    double Changed = 0;  // after the rounds of new values
    double Left = 0;     // heap left after deleting them all, bytes
    double Pixels = 0;   // the displays' own pixels, per display
    double MostKept = 0; // the most the paint engine kept, bytes
    int Plain = 0;       // displays told to be painted plainly, at some time
};

// Makes the displays in one window, shows them, gives them new values, and
// deletes them; measures the heap at each stage.
Result Measure(const Sizes& Range, const std::function<QWidget*(const Setting&, QWidget*)>& Make,
               const std::function<void(QWidget&, std::int32_t)>& SetValue) {
    const std::vector<Setting> All = Settings(Range);
    std::mt19937 Random(7);
    Result R;
    PlainDisplays = 0;
    malloc_trim(0);
    const std::int64_t Start = HeapInUse();
    auto Window = std::make_unique<QWidget>();
    constexpr int Columns = 16;
    int X = 0, Y = 0, Row = 0;
    std::vector<QWidget*> Displays;
    PaintCounter Counter;
    for (const Setting& S : All) {
        if (X + S.Size.width() > Columns * Range.MaxWidth) X = 0, Y += Row, Row = 0;
        QWidget* D = Make(S, Window.get());
        D->setGeometry(QRect(QPoint(X, Y), S.Size));
        D->installEventFilter(&Counter);
        X += S.Size.width();
        Row = std::max(Row, S.Size.height());
        R.Pixels += double(S.Size.width()) * S.Size.height() * 4 * Ratio * Ratio;
        Displays.push_back(D);
    }
    R.Pixels /= Count;
    Window->resize(Columns * Range.MaxWidth, Y + Row);
    // The whole window at once: every display paints, changed or not.
    auto PaintAll = [&] {
        const int Before = Counter.Paints;
        QApplication::processEvents();
        Window->repaint();
        if (Counter.Paints < Before + Count)
            std::fprintf(stderr, "only %d of %d displays painted\n", Counter.Paints - Before,
                         Count);
        R.MostKept = std::max(R.MostKept, double(TScreenPainter::ProcessBytes()));
    };
    Window->show();
    PaintAll();
    const double Backing =
        double(Window->width()) * Window->height() * 4 * Ratio * Ratio; // both contenders need it
    R.Shown = (double(HeapInUse() - Start) - Backing) / Count;
    std::vector<std::int32_t> Shown(Displays.size(), -1);
    for (int Round = 0; Round < Rounds; ++Round) {
        for (std::size_t I = 0; I < Displays.size(); ++I) {
            // A value unlike the one shown, so that every display paints.
            std::int32_t V = Shown[I];
            while (V == Shown[I])
                V = RandomValue(Random, All[I].Digits);
            SetValue(*Displays[I], Shown[I] = V);
        }
        PaintAll();
    }
    R.Changed = (double(HeapInUse() - Start) - Backing) / Count;
    Window.reset();
    QApplication::processEvents();
    malloc_trim(0);
    R.Left = double(HeapInUse() - Start);
    R.Plain = PlainDisplays;
    return R;
}

Result Ours[2], Lcd[2];

void Displays(benchmark::State& State, int Range) {
    for (auto _ : State) {
        Lcd[Range] = Measure(
            SizeRanges[Range],
            [](const Setting& S, QWidget* Parent) {
                auto* L = new QLCDNumber(S.Digits, Parent);
                L->setFrameStyle(QFrame::NoFrame);
                return L;
            },
            [](QWidget& W, std::int32_t V) { static_cast<QLCDNumber&>(W).display(V); });
        Ours[Range] = Measure(
            SizeRanges[Range],
            [](const Setting& S, QWidget* Parent) {
                auto* W = new SevenSegmentWidget(Parent);
                W->setDigitCount(S.Digits);
                W->setScaleWithSize(S.Scale);
                W->setSegmentThickness(S.Thickness);
                W->setSegmentGap(S.SegmentGap);
                W->setDigitGap(S.DigitGap);
                W->setUnlitOpacity(S.Opacity);
                W->setLitColor(S.Lit);
                return W;
            },
            [](QWidget& W, std::int32_t V) { static_cast<SevenSegmentWidget&>(W).setValue(V); });
    }
    State.counters["ours kB shown"] = Ours[Range].Shown / 1000;
    State.counters["ours kB changed"] = Ours[Range].Changed / 1000;
    State.counters["QLCDNumber kB"] = Lcd[Range].Changed / 1000;
}

bool Print(int Range) {
    const Result& O = Ours[Range];
    const Result& L = Lcd[Range];
    std::printf("\n%d displays of %s at device pixel ratio %g, each with settings of its own, "
                "%d rounds of new values\n",
                Count, SizeRanges[Range].Name, double(Ratio), Rounds);
    std::printf("%-12s %14s %16s %14s %16s\n", "", "heap/display", "after new values", "own pixels",
                "left when gone");
    for (const auto& [Name, R] :
         {std::pair<const char*, const Result&>{"TSevSeg", O}, {"QLCDNumber", L}})
        std::printf("%-12s %12.1f kB %14.1f kB %12.1f kB %13.2f MB\n", Name, R.Shown / 1000,
                    R.Changed / 1000, R.Pixels / 1000, R.Left / Mega);
    const double Allowed = 2 * std::max(L.Shown, L.Changed) + O.Pixels;
    const bool Memory = O.Shown <= Allowed && O.Changed <= Allowed;
    const bool Cap = O.MostKept <= double(TScreenPainter::MemoryBudget());
    const bool Back = O.Left <= Mega;
    std::printf("goal: heap per display <= 2 x QLCDNumber's + its own pixels (%.1f kB): %s\n",
                Allowed / 1000, Memory ? "met" : "NOT met");
    std::printf("goal: the paint engine never above its budget (most kept %.2f MB of %.2f MB): "
                "%s\n",
                O.MostKept / Mega, double(TScreenPainter::MemoryBudget()) / Mega,
                Cap ? "met" : "NOT met");
    std::printf("goal: deleting every display leaves the heap within 1 MB of where it began "
                "(%.2f MB): %s\n",
                O.Left / Mega, Back ? "met" : "NOT met");
    std::printf("displays the budget had no room for at some time, painted plainly then: %d\n",
                O.Plain);
    return Memory && Cap && Back;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every window at ratio 2, as on a high-density screen.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(Ratio));
    benchmark::Initialize(&argc, argv);
    QApplication App(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Previous = qInstallMessageHandler(&Hear);
    for (int Range = 0; Range < 2; ++Range)
        benchmark::RegisterBenchmark(
            (std::string("Memory/500 displays at ratio 2/") + SizeRanges[Range].Name).c_str(),
            Displays, Range)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    bool Met = true;
    for (int Range = 0; Range < 2; ++Range)
        if (Ours[Range].Pixels > 0) Met = Print(Range) && Met;
    benchmark::Shutdown();
    return 0;
}
