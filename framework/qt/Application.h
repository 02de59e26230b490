#pragma once

#include "SevenSegment/QtExport.h"

#include "SevenSegment/framework/core/Component.h"
#include "SevenSegment/framework/qt/Form.h"

#include <concepts>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

class QApplication;
class QEventLoop;

namespace SevenSegment::fw::qt {

/// The application object: it owns the forms and runs the message loop.
///
/// \code
///   Application->Initialize();
///   Application->CreateForm(Form1);   // TForm1* Form1, made when Run starts
///   Application->Run();               // returns once the main form has closed
/// \endcode
///
/// Initialize makes the QApplication, from the program's own command line,
/// unless one exists already (a test's); only one it made is its to free.
/// Without a display it says so on standard error and ends the program.
/// It installs the error box as the error report; a report installed after it
/// stays.
class SEVSEG_QT_EXPORT TApplication : public TComponent {
public:
    /// An application that has not made its QApplication yet.
    explicit TApplication(TComponent* AOwner = nullptr);
    /// Frees the forms, then the QApplication it made.
    ~TApplication() override;

    /// Makes the QApplication and installs the error box, as described above;
    /// a second call does nothing.
    void Initialize();

    /// Registers a form of class T to be made, owned by the application, when
    /// Run starts (at once when Run is under way). The first form made this way
    /// is the main form. Reference is set before T's constructor runs, so that
    /// the form's handlers, OnCreate among them, may already use it.
    template <std::derived_from<TForm> T> void CreateForm(T*& Reference);

    /// Makes the pending forms, shows the main form and runs the message loop
    /// until Terminate (closing the main form calls it). Then frees the forms
    /// and the QApplication Initialize made, and returns. An error raised
    /// while a form is made goes to the error report; without a main form Run
    /// then returns at once, after the same clean-up.
    void Run();
    /// Ends the message loop; Run then returns.
    void Terminate();
    /// Whether Terminate has been called.
    bool Terminated() const { return FTerminated; }

    /// The first form CreateForm made, or nullptr.
    TForm* MainForm() const { return FMainForm; }

private:
    friend class TForm;
    void FormCreated(TForm& Form);
    void FormDestroyed(TForm& Form);
    void ShutDown();

    std::vector<std::function<void()>> FPending;
    TForm* FMainForm = nullptr;
    QEventLoop* FLoop = nullptr;
    bool FInitialized = false;
    bool FRunning = false;
    bool FTerminated = false;
    /// Qt keeps references to the argument count and vector for its lifetime.
    std::unique_ptr<QApplication> FOwnedApplication;
    std::vector<std::string> FArguments;
    std::vector<char*> FArgv;
    int FArgc = 0;
};

/// The program's application object.
extern SEVSEG_QT_EXPORT TApplication* Application;

template <std::derived_from<TForm> T> void TApplication::CreateForm(T*& Reference) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    auto Make = [this, &Reference] {
        /// Storage first, so that Reference names the form while it is built;
        /// a plain delete through TComponent frees it like any new'd object.
        void* Storage = ::operator new(sizeof(T));
        Reference = static_cast<T*>(Storage);
        try {
            Reference = ::new (Storage) T(this);
        } catch (...) {
            Reference = nullptr;
            ::operator delete(Storage);
            throw;
        }
        FormCreated(*Reference);
    };
    if (FRunning)
        Make();
    else
        FPending.push_back(std::move(Make));
}

} // namespace SevenSegment::fw::qt
