#pragma once

#include "SevenSegment/QtExport.h"

#include "SevenSegment/framework/core/Events.h"

#include <QObject>

#include <memory>
#include <utility>

namespace SevenSegment::fw::qt {

/// Calls from Qt (a signal, an event) into a framework object whose handler
/// may free that very object while Qt is still delivering. Each call goes
/// through the dispatch point; the object frees its Qt side with Release, which
/// defers the delete while such a call is under way.
///
/// Keep it a member of the object it guards: its destructor is what tells a
/// call still on the stack that the object is gone.
///
/// \code
/// QObject::connect(Button, &QPushButton::clicked, Context,
///                  [this] { FCalls.Run([this] { OnClick(this); }); });
/// // and where the object lets go of its widget:
/// FCalls.Release(Button);
/// \endcode
class SEVSEG_QT_EXPORT TCallsFromQt {
public:
    TCallsFromQt() = default;
    TCallsFromQt(const TCallsFromQt&) = delete;
    TCallsFromQt& operator=(const TCallsFromQt&) = delete;
    ~TCallsFromQt() { *FAlive = false; }

    /// Runs Call through the dispatch point (fw::Dispatch): an error goes to
    /// the error report.
    template <class F> void Run(F&& Call) {
        const auto Alive = FAlive;
        ++FDepth;
        Dispatch(std::forward<F>(Call));
        if (*Alive) --FDepth;
    }

    /// Deletes Object now, or later when a call from Qt is on the stack.
    void Release(QObject* Object) const {
        if (!Object) return;
        if (FDepth > 0)
            Object->deleteLater();
        else
            delete Object;
    }

private:
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    int FDepth = 0;
};

} // namespace SevenSegment::fw::qt
