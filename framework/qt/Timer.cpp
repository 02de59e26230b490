#include "SevenSegment/framework/qt/Timer.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace SevenSegment::fw::qt {

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FTimer(new QTimer) {
    // A coarse timer may be 5% late; a blinking separator should keep its beat.
    FTimer->setTimerType(Qt::PreciseTimer);
    // The handler may free this timer; the Qt timer then goes later.
    QObject::connect(FTimer, &QTimer::timeout, FTimer,
                     [this] { FCalls.Run([this] { OnTimer(this); }); });
    Update();
}

TTimer::~TTimer() {
    FTimer->stop();
    QObject::disconnect(FTimer, nullptr, nullptr, nullptr);
    FCalls.Release(FTimer);
}

void TTimer::SetInterval(std::uint32_t Value) {
    if (Value == FInterval) return;
    FInterval = Value;
    Update();
}

void TTimer::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    Update();
}

bool TTimer::IsActive() const {
    return FTimer->isActive();
}

void TTimer::Update() {
    if (!FEnabled || FInterval == 0) {
        FTimer->stop();
        return;
    }
    const auto Limit = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
    FTimer->start(static_cast<int>(std::min(FInterval, Limit)));
}

} // namespace SevenSegment::fw::qt
