#pragma once

#include "SevenSegment/CoreExport.h"

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace fw {

class SEVSEG_CORE_EXPORT TObject {
public:
    virtual ~TObject() = default;
};

/// An event slot: a handler plus, when it was bound to a form's published
/// method, that method's name, so that a stored form can be written back.
template <class Signature> class TEvent;

template <class... Args> class TEvent<void(Args...)> {
public:
    using Handler = std::function<void(Args...)>;

    TEvent() = default;
    template <class F>
        requires std::is_invocable_v<F&, Args...>
    TEvent(F&& AHandler) : FHandler(std::forward<F>(AHandler)) {}

    template <class F>
        requires std::is_invocable_v<F&, Args...>
    TEvent& operator=(F&& AHandler) {
        FHandler = Handler(std::forward<F>(AHandler));
        FMethodName.clear();
        return *this;
    }
    TEvent& operator=(std::nullptr_t) {
        FHandler = nullptr;
        FMethodName.clear();
        return *this;
    }

    void Bind(Handler AHandler, std::string AMethodName) {
        FHandler = std::move(AHandler);
        FMethodName = std::move(AMethodName);
    }

    explicit operator bool() const { return static_cast<bool>(FHandler); }
    void operator()(Args... A) const {
        if (FHandler) FHandler(std::forward<Args>(A)...);
    }
    const std::string& MethodName() const { return FMethodName; }

private:
    Handler FHandler;
    std::string FMethodName;
};

using TNotifyEvent = TEvent<void(TObject* Sender)>;

/// The one place where errors escaping a handler or a paint end up. The
/// application installs a report that shows a box; tests install a recorder.
using TErrorReport = std::function<void(const std::exception& E)>;

/// Replaces the report and returns the previous one. An empty report restores
/// the built-in one, which writes the message to standard error.
SEVSEG_CORE_EXPORT TErrorReport SetErrorReport(TErrorReport AReport);
SEVSEG_CORE_EXPORT void ReportError(const std::exception& E) noexcept;
/// The whole message of an error, NUL bytes included where the error kept them.
SEVSEG_CORE_EXPORT std::string MessageOf(const std::exception& E);

/// Runs a call coming from the toolkit: an error it raises goes to the report
/// and the caller carries on.
template <class F> void Dispatch(F&& Call) noexcept {
    try {
        std::forward<F>(Call)();
    } catch (const std::exception& E) {
        ReportError(E);
    } catch (...) {
        ReportError(std::runtime_error("Unknown error"));
    }
}

} // namespace fw
