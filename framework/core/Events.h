#pragma once

#include "SevenSegment/CoreExport.h"

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace SevenSegment::fw {

/// The root of the framework's classes: what an event's Sender points to.
class SEVSEG_CORE_EXPORT TObject {
public:
    virtual ~TObject() = default;
};

/// An event slot: a handler plus, when it was bound to a form's published
/// method, that method's name, so that a stored form can be written back.
template <class Signature> class TEvent;

/// An event slot of a handler returning void. Raising an empty slot does
/// nothing; assigning a handler of code forgets a method name.
///
/// \code
/// Digits->OnClick = [](fw::TObject* Sender) { std::puts("clicked"); };
/// Digits->OnClick(Digits);     // what the host does on a click
/// Digits->OnClick = nullptr;   // no handler
/// \endcode
template <class... Args> class TEvent<void(Args...)> {
public:
    /// The handler's type.
    using Handler = std::function<void(Args...)>;

    /// An empty slot.
    TEvent() = default;
    /// A slot holding AHandler, any callable taking Args.
    template <class F>
        requires std::is_invocable_v<F&, Args...>
    TEvent(F&& AHandler) : FHandler(std::forward<F>(AHandler)) {}

    /// Holds AHandler from now on, with no method name.
    template <class F>
        requires std::is_invocable_v<F&, Args...>
    TEvent& operator=(F&& AHandler) {
        FHandler = Handler(std::forward<F>(AHandler));
        FMethodName.clear();
        return *this;
    }
    /// Empties the slot.
    TEvent& operator=(std::nullptr_t) {
        FHandler = nullptr;
        FMethodName.clear();
        return *this;
    }

    /// Holds AHandler, the form's published method AMethodName (the form
    /// reader binds stored events this way).
    void Bind(Handler AHandler, std::string AMethodName) {
        FHandler = std::move(AHandler);
        FMethodName = std::move(AMethodName);
    }

    /// Whether the slot holds a handler.
    explicit operator bool() const { return static_cast<bool>(FHandler); }
    /// Raises the event: calls the handler, if there is one.
    void operator()(Args... A) const {
        if (FHandler) FHandler(std::forward<Args>(A)...);
    }
    /// The published method the slot is bound to, or "".
    const std::string& MethodName() const { return FMethodName; }

private:
    Handler FHandler;
    std::string FMethodName;
};

/// The plain event: (Sender).
using TNotifyEvent = TEvent<void(TObject* Sender)>;

/// The one place where errors escaping a handler or a paint end up. The
/// application installs a report that shows a box; tests install a recorder.
using TErrorReport = std::function<void(const std::exception& E)>;

/// Replaces the report and returns the previous one. An empty report restores
/// the built-in one, which writes the message to standard error.
SEVSEG_CORE_EXPORT TErrorReport SetErrorReport(TErrorReport AReport);
/// Hands E to the report; when the report itself fails, E's message goes to
/// standard error.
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

} // namespace SevenSegment::fw
