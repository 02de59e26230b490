#include "framework/qt/Timer.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace fw::qt {

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FTimer(new QTimer) {
    // A coarse timer may be 5% late; a blinking separator should keep its beat.
    FTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(FTimer, &QTimer::timeout, FTimer, [this] {
        // The handler may free this timer; the Qt timer then goes later.
        auto Alive = FAlive;
        FTicking = true;
        Dispatch([this] { OnTimer(this); });
        if (*Alive) FTicking = false;
    });
    Update();
}

TTimer::~TTimer() {
    *FAlive = false;
    FTimer->stop();
    QObject::disconnect(FTimer, nullptr, nullptr, nullptr);
    if (FTicking)
        FTimer->deleteLater();
    else
        delete FTimer;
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

} // namespace fw::qt
