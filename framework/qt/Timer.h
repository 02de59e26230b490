#pragma once

#include "SevenSegment/QtExport.h"

#include "SevenSegment/framework/core/Component.h"
#include "SevenSegment/framework/core/Events.h"
#include "SevenSegment/framework/qt/CallsFromQt.h"

#include <cstdint>

class QTimer;

namespace SevenSegment::fw::qt {

/// A non-visual component that raises OnTimer on the GUI thread every
/// Interval milliseconds while it is Enabled (and Interval is above 0).
///
/// \code
/// auto* Blink = new fw::qt::TTimer(Form);
/// Blink->SetInterval(500);
/// Blink->OnTimer = [Colon](fw::TObject*) { Colon->SetIndOn(!Colon->IndOn()); };
/// \endcode
class SEVSEG_QT_EXPORT TTimer : public TComponent {
public:
    /// An enabled timer of 1000 ms, owned by AOwner.
    explicit TTimer(TComponent* AOwner);
    /// Stops the timer; a handler may free the timer while it runs.
    ~TTimer() override;

    ///@{
    /// Milliseconds between ticks; 0 stops the timer. A new interval starts
    /// counting afresh.
    std::uint32_t Interval() const { return FInterval; }
    void SetInterval(std::uint32_t Value);
    ///@}

    ///@{
    /// Whether the timer ticks (with an Interval above 0).
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    ///@}

    /// Each tick, through the dispatch point.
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

} // namespace SevenSegment::fw::qt
