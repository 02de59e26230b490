#include "SevenSegment/framework/qt/Application.h"

#include "SevenSegment/framework/core/RunTime.h"
#include "SevenSegment/framework/qt/Display.h"
#include "SevenSegment/framework/qt/ErrorReport.h"

#include <QApplication>
#include <QEventLoop>

#include <fstream>
#include <iterator>

namespace SevenSegment::fw::qt {

namespace {

// The program's own command line, so that Qt's options (-platform, -style …)
// work without main handing argc and argv over.
std::vector<std::string> CommandLine() {
    std::vector<std::string> Arguments;
    std::ifstream File("/proc/self/cmdline", std::ios::binary);
    const std::string All{std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
    for (std::size_t Start = 0; Start < All.size();) {
        const std::size_t End = std::min(All.find('\0', Start), All.size());
        Arguments.push_back(All.substr(Start, End - Start));
        Start = End + 1;
    }
    if (Arguments.empty()) Arguments.emplace_back("application");
    return Arguments;
}

// Qt's own -platform option chooses a platform as QT_QPA_PLATFORM does.
bool ChoosesPlatform(const std::vector<std::string>& Arguments) {
    for (std::size_t I = 1; I + 1 < Arguments.size(); ++I)
        if (Arguments[I] == "-platform" || Arguments[I] == "--platform") return true;
    return false;
}

TApplication TheApplication;

} // namespace

TApplication* Application = &TheApplication;

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
    // The forms' widgets must go before the QApplication does.
    DestroyComponents();
    FOwnedApplication.reset();
}

void TApplication::Initialize() {
    if (FInitialized) return;
    if (!QCoreApplication::instance()) {
        FArguments = CommandLine();
        if (!ChoosesPlatform(FArguments)) RequireDisplay(FArguments.front());
        FArgv.clear();
        for (auto& Argument : FArguments)
            FArgv.push_back(Argument.data());
        FArgv.push_back(nullptr);
        FArgc = static_cast<int>(FArguments.size());
        FOwnedApplication = std::make_unique<QApplication>(FArgc, FArgv.data());
    } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        throw Exception("The application needs a QApplication, and another kind of Qt "
                        "application object exists");
    }
    FInitialized = true;
    SetErrorReport(ShowErrorBox);
}

void TApplication::Run() {
    Initialize();
    struct Finish {
        TApplication& App;
        ~Finish() { App.ShutDown(); }
    } CleanUp{*this};
    FRunning = true;
    // A form that cannot be made is reported like any other error; without a
    // main form there is nothing to run.
    for (auto& Make : std::exchange(FPending, {}))
        Dispatch(Make);
    if (!FMainForm || FTerminated) return;
    FMainForm->Show();
    if (FTerminated) return;
    QEventLoop Loop;
    FLoop = &Loop;
    Loop.exec();
}

void TApplication::Terminate() {
    FTerminated = true;
    if (FLoop) FLoop->quit();
}

void TApplication::ShutDown() {
    FRunning = false;
    FLoop = nullptr;
    FPending.clear();
    DestroyComponents();
    FMainForm = nullptr;
    // Widgets whose control went while Qt was delivering to them were left for
    // a deferred delete; no loop will run for them any more.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (FOwnedApplication) {
        FOwnedApplication.reset();
        FInitialized = false;
    }
}

void TApplication::FormCreated(TForm& Form) {
    if (!FMainForm) FMainForm = &Form;
}

void TApplication::FormDestroyed(TForm& Form) {
    if (FMainForm != &Form) return;
    // With its main form gone the program has nothing left to show.
    FMainForm = nullptr;
    Terminate();
}

} // namespace SevenSegment::fw::qt
