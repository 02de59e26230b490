// A new value on cells of 16 (or 14) segments against the same on seven, and
// on leaning cells against upright ones: the same size (8 cells, 400x80), the
// same on-screen host, the same sequence of values; each set and then painted
// in full. The goal: 16 segments within 2 x the cost of seven.
//
//   paint_bench --benchmark_filter=CellKinds --benchmark_repetitions=3
//
// Counters: each contender's median step in seconds, and "ratio", the first
// contender's median over the second's.

#include "SevenSegment/components/SevenSegment.h"
#include "SevenSegment/framework/qt/ControlWidget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using SevenSegment::TSevSeg;

// One display: a control of its kind in our on-screen host, and the image it
// is rendered into.
struct Shown {
    TSevSeg Control{nullptr};
    SevenSegment::fw::qt::TControlWidget Host{Control};
    QImage Image;

    Shown(std::int32_t Segments, float Slant) {
        Control.SetSegmentCount(Segments);
        Control.SetSlant(Slant);
        Control.SetDigitCount(8);
        Control.SetSize(400, 80);
        // Thinner bars than the seven-segment default, as a starburst cell
        // wants; both kinds alike, so only the segments differ.
        Control.SetCellSize(7);
        Control.SetCellSpace(1.5f);
        Host.setGeometry(0, 0, 401, 81);
        Host.show();
        QApplication::processEvents();
        Image = QImage(Host.size(), QImage::Format_ARGB32_Premultiplied);
        Image.fill(Qt::black);
    }
    void Render() { Host.render(&Image, QPoint(), QRegion(), QWidget::RenderFlags()); }
};

enum class Sequence { Digits, Words };

// 64 new readings (fixed seed), each unlike the one before: eight-digit
// values, or eight-letter words of capitals and digits.
std::vector<std::function<void(TSevSeg&)>> Readings(Sequence Kind) {
    std::minstd_rand Random(20240601);
    std::uniform_int_distribution<std::int32_t> Eight(10000000, 99999999);
    std::uniform_int_distribution<int> Letter(0, 35);
    std::vector<std::function<void(TSevSeg&)>> Out;
    for (int I = 0; I < 64; ++I) {
        if (Kind == Sequence::Digits) {
            Out.push_back([V = Eight(Random)](TSevSeg& C) { C.SetValue(V); });
            continue;
        }
        std::string Word;
        for (int K = 0; K < 8; ++K)
            Word += "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[Letter(Random)];
        Out.push_back([Word](TSevSeg& C) {
            C.SetContent(SevenSegment::TSevSegContent::ctText);
            C.SetText(Word);
        });
    }
    return Out;
}

double Median(std::vector<double>& Samples) {
    const auto Mid = Samples.begin() + static_cast<std::ptrdiff_t>(Samples.size() / 2);
    std::nth_element(Samples.begin(), Mid, Samples.end());
    return *Mid;
}

// The two take turns within every iteration, in a shuffled order, each step
// (take the next reading, render) timed on its own, so that a shared
// machine's load falls on both alike; each one's time is its median step.
void NewReading(benchmark::State& State, std::int32_t Segments, float Slant, Sequence Kind,
                const char* Name, const char* AgainstName) {
    using Clock = std::chrono::steady_clock;
    const auto Steps = Readings(Kind);
    Shown Ours(Segments, Slant), Against(7, 0);
    Shown* Both[] = {&Ours, &Against};
    for (Shown* S : Both) // warm-up: every reading once
        for (const auto& Take : Steps) {
            Take(S->Control);
            S->Render();
        }
    std::vector<double> Seconds[2];
    std::minstd_rand Random(20240601);
    std::size_t K = 0;
    int Order[] = {0, 1};
    for (auto _ : State) {
        K = (K + 1) % Steps.size();
        std::shuffle(std::begin(Order), std::end(Order), Random);
        for (const int I : Order) {
            const auto Start = Clock::now();
            Steps[K](Both[I]->Control);
            Both[I]->Render();
            Seconds[I].push_back(std::chrono::duration<double>(Clock::now() - Start).count());
        }
        benchmark::ClobberMemory();
    }
    const double Mine = Median(Seconds[0]), Theirs = Median(Seconds[1]);
    State.counters[Name] = Mine;
    State.counters[AgainstName] = Theirs;
    State.counters["ratio"] = Theirs > 0 ? Mine / Theirs : 0;
}

const bool Registered = [] {
    struct Row {
        const char* Name;
        std::int32_t Segments;
        float Slant;
        Sequence Kind;
        const char* Label;
        const char* Against;
    };
    const Row Rows[] = {
        {"CellKinds/16 against 7 segments/8x400/random values", 16, 0, Sequence::Digits,
         "16 segments", "7 segments"},
        {"CellKinds/16 against 7 segments/8x400/random words", 16, 0, Sequence::Words,
         "16 segments", "7 segments"},
        {"CellKinds/14 against 7 segments/8x400/random values", 14, 0, Sequence::Digits,
         "14 segments", "7 segments"},
        {"CellKinds/16 slanted 10 against 7 upright/8x400/random values", 16, 10, Sequence::Digits,
         "16 slanted", "7 segments"},
        {"CellKinds/7 slanted 10 against upright/8x400/random values", 7, 10, Sequence::Digits,
         "7 slanted", "7 segments"},
    };
    for (const Row& R : Rows)
        benchmark::RegisterBenchmark(R.Name, NewReading, R.Segments, R.Slant, R.Kind, R.Label,
                                     R.Against)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
