#pragma once

#include "SevenSegment/QtExport.h"

#include "SevenSegment/framework/core/Component.h"
#include "SevenSegment/framework/core/Events.h"
#include "SevenSegment/framework/qt/CallsFromQt.h"

#include <cstdint>

class QTimer;

namespace fw::qt {

/// A non-visual component that raises OnTimer on the GUI thread every
/// Interval milliseconds while it is Enabled (and Interval is above 0).
class SEVSEG_QT_EXPORT TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    std::uint32_t Interval() const { return FInterval; }
    /// A new interval starts counting afresh.
    void SetInterval(std::uint32_t Value);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);

    TNotifyEvent OnTimer;

    /// Whether the Qt timer under it is running; for tests.
    bool IsActive() const;

private:
    void Update();

    QTimer* FTimer;
    TCallsFromQt FCalls;
    std::uint32_t FInterval = 1000;
    bool FEnabled = true;
};

} // namespace fw::qt
