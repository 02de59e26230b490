/*
 * Takes a TApplication through its life: forms made, shown, closed and freed, handler errors
 * reported, and start-up with or without a display. The forms are made inside Run, not by
 * CreateForm, so whatever needs a live form goes into the steps that RunWith queues on the event
 * loop, and the outcome is checked once Run has returned. The Application tests share the global
 * form variables, TTestForm's static members and the installed error report, so SetUp resets the
 * first two and TearDown puts the report back.
 */
#include "QtTestSupport.h"

#include "SevenSegment/framework/core/RunTime.h"
#include "SevenSegment/framework/qt/Application.h"
#include "SevenSegment/framework/qt/Display.h"
#include "SevenSegment/framework/qt/StdCtrls.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace fw = SevenSegment::fw;

using namespace SevenSegment::fw::qt;

namespace {

// A form as the form reader leaves one: its components made, Loaded() last.
struct TTestForm : TForm {
    // Static, like Freed, because the tests read it after Run has freed the form.
    static inline TTestForm* SeenInOnCreate = nullptr;
    static inline int Freed = 0;

    explicit TTestForm(fw::TComponent* AOwner);
    ~TTestForm() override { ++Freed; }
    TButton* Button1;
};

// Like a program's global form variables.
TTestForm* Form1 = nullptr;
TTestForm* Form2 = nullptr;

TTestForm::TTestForm(fw::TComponent* AOwner) : TForm(AOwner) {
    Button1 = new TButton(this);
    // Copies the global, not this, so it shows whether Form1 was already assigned while the
    // constructor was still running. It must be set before Loaded(), which raises OnCreate.
    OnCreate = [](fw::TObject*) { SeenInOnCreate = Form1; };
    Loaded();
}

struct Application : ::testing::Test {
    // Initialize installs the error box; the other tests get back what they had.
    fw::TErrorReport Saved = fw::SetErrorReport(nullptr);
    TApplication App;

    // The globals and statics outlive a test, so pointers and counts left by the previous one are
    // cleared here.
    void SetUp() override {
        Form1 = Form2 = nullptr;
        TTestForm::SeenInOnCreate = nullptr;
        TTestForm::Freed = 0;
        App.Initialize();
    }
    void TearDown() override { fw::SetErrorReport(std::move(Saved)); }

    // Runs the application with Steps queued on its loop, one after another;
    // gives up after ten seconds rather than hang.
    void RunWith(std::vector<std::function<void()>> Steps) {
        // Deadline is also the context object of the queued steps: when it goes out of scope,
        // steps that have not run yet are dropped, and none can touch the caller's captured locals
        // later.
        QTimer Deadline;
        Deadline.setSingleShot(true);
        QObject::connect(&Deadline, &QTimer::timeout, [this] {
            ADD_FAILURE() << "Run did not return";
            App.Terminate();
        });
        Deadline.start(10000);
        // Steps fall due 20 ms apart, the first at 20 ms, the second at 40 ms, which keeps their
        // order and lets the loop handle events in between.
        int Delay = 0;
        for (auto& Step : Steps)
            QTimer::singleShot(Delay += 20, &Deadline, Step);
        App.Run();
    }
};

} // namespace

TEST_F(Application, RunMakesTheFormsShowsTheMainOneAndReturnsWhenItCloses) {
    App.CreateForm(Form1);
    App.CreateForm(Form2);
    EXPECT_EQ(Form1, nullptr); // made when Run starts
    bool Shown = false, SecondClosedKeepsRunning = false;
    RunWith({[&] {
                 // Read inside the loop, because after Run the forms no longer exist.
                 Shown = App.MainForm() == Form1 && Form1->Visible() && !Form2->Visible();
                 Form2->Close();
             },
             [&] {
                 // The second form was closed a step earlier; only closing the main form may end
                 // the run.
                 SecondClosedKeepsRunning = !App.Terminated();
                 Form1->Close();
             }});
    EXPECT_TRUE(Shown);
    EXPECT_TRUE(SecondClosedKeepsRunning);
    EXPECT_TRUE(App.Terminated());
    // Only the two pointer values are compared; the form they pointed to has been freed by now.
    EXPECT_EQ(TTestForm::SeenInOnCreate, Form1); // set before the form was built
    EXPECT_EQ(TTestForm::Freed, 2);              // the application freed its forms
    EXPECT_EQ(App.MainForm(), nullptr);
}

TEST_F(Application, ClosingTheMainWindowByTheWindowSystemEndsRunToo) {
    App.CreateForm(Form1);
    // Closes the QWidget itself and so bypasses the form's own Close, as a click on the title bar
    // would.
    RunWith({[&] { Form1->Window()->close(); }});
    EXPECT_TRUE(App.Terminated());
    EXPECT_EQ(TTestForm::Freed, 1);
}

TEST_F(Application, AHandlersErrorShowsTheErrorBoxAndTheLoopCarriesOn) {
    App.CreateForm(Form1);
    struct Seen {
        QString Text;
        QMessageBox::Icon Icon;
        QMessageBox::StandardButtons Buttons;
    };
    std::vector<Seen> Boxes;
    // The error box is modal and holds up the step that caused it, so it has to be answered from a
    // timer, which keeps firing in the box's own event loop.
    QTimer Dismisser; // answers each box the way a user would
    QObject::connect(&Dismisser, &QTimer::timeout, [&] {
        if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            Boxes.push_back({Box->text(), Box->icon(), Box->standardButtons()});
            QTest::mouseClick(Box->button(QMessageBox::Ok), Qt::LeftButton);
        }
    });
    Dismisser.start(10);
    int Clicks = 0;
    RunWith({[&] {
                 Form1->Button1->OnClick = [&](fw::TObject*) {
                     // Counted before StrToInt throws, so it shows that the handler ran even
                     // though it did not finish.
                     ++Clicks;
                     fw::StrToInt("");
                 };
                 QTest::mouseClick(Form1->Button1->Button(), Qt::LeftButton);
             },
             [&] { QTest::mouseClick(Form1->Button1->Button(), Qt::LeftButton); },
             [&] { Form1->Close(); }});
    // The second click came after the first error, so two clicks and two boxes mean the loop
    // survived it.
    EXPECT_EQ(Clicks, 2);
    ASSERT_EQ(Boxes.size(), 2u);
    for (const Seen& Box : Boxes) {
        // The box ends the message with a full stop that the exception itself does not carry.
        EXPECT_EQ(Box.Text, QString("'' is not a valid integer value."));
        EXPECT_EQ(Box.Icon, QMessageBox::Critical);
        EXPECT_EQ(Box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
}

TEST_F(Application, AReportInstalledAfterInitializeStays) {
    TRecordedErrors Errors;
    // SetUp has already called Initialize once; this second call must leave the recorder from the
    // line above in place.
    App.Initialize();
    App.CreateForm(Form1);
    RunWith({[&] {
                 Form1->Button1->OnClick = [](fw::TObject*) { fw::StrToInt("x"); };
                 Form1->Button1->Button()->click();
             },
             [&] { Form1->Close(); }});
    EXPECT_EQ(Errors.Messages, (std::vector<std::string>{"'x' is not a valid integer value"}));
}

// An empty string counts as unset, just like a null pointer, and a single non-empty setting is
// enough.
TEST(Display, AnyOfThePlatformOrADisplayWillDo) {
    struct Case {
        const char *Platform, *X11, *Wayland;
        bool Has;
    };
    for (const Case& C : {Case{nullptr, nullptr, nullptr, false}, Case{"", "", "", false},
                          Case{"offscreen", nullptr, nullptr, true}, Case{nullptr, ":95", "", true},
                          Case{nullptr, nullptr, "wayland-0", true}})
        EXPECT_EQ(HasDisplay(C.Platform, C.X11, C.Wayland), C.Has)
            << (C.Platform ? C.Platform : "-") << " " << (C.X11 ? C.X11 : "-") << " "
            << (C.Wayland ? C.Wayland : "-");
}

TEST(Startup, AProgramStartsRunsAndEndsOrSaysItHasNoDisplay) {
    struct Case {
        const char* Name;
        const char* Platform; // QT_QPA_PLATFORM, or none
        QStringList Arguments;
        int ExitCode;
        QString Out;
    };
    const QString Probe = STARTUP_PROBE;
    const Case Cases[] = {
        {"offscreen", "offscreen", {}, 0, "created into Form1\nrun returned\n"},
        {"-platform argument",
         nullptr,
         {"-platform", "offscreen"},
         0,
         "created into Form1\nrun returned\n"},
        {"no display", nullptr, {}, 2, ""},
    };
    for (const Case& C : Cases) {
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        // The child would otherwise inherit the display settings of the machine running the tests,
        // and the "no display" case could find one.
        for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            Env.remove(Name);
        if (C.Platform) Env.insert("QT_QPA_PLATFORM", C.Platform);
        QProcess Process;
        Process.setProcessEnvironment(Env);
        Process.start(Probe, C.Arguments);
        // Stops the test on a timeout, since the exit code and output below mean something only
        // for a finished process.
        ASSERT_TRUE(Process.waitForFinished(30000)) << C.Name;
        // Checked along with the exit code, which is not valid after a crash.
        EXPECT_EQ(Process.exitStatus(), QProcess::NormalExit) << C.Name;
        EXPECT_EQ(Process.exitCode(), C.ExitCode) << C.Name;
        EXPECT_EQ(QString::fromUtf8(Process.readAllStandardOutput()), C.Out) << C.Name;
        if (C.ExitCode != 2) continue;
        const QString Err = QString::fromUtf8(Process.readAllStandardError());
        // One newline here and one at the end of the text, checked next, together mean the message
        // is a single line.
        EXPECT_EQ(Err.count('\n'), 1) << Err.toStdString();
        EXPECT_TRUE(Err.endsWith("xvfb-run -a " + Probe + "\n")) << Err.toStdString();
    }
}

TEST_F(Application, AFormThatCannotBeMadeIsReportedAndRunReturns) {
    struct TBroken : TForm {
        explicit TBroken(fw::TComponent* AOwner) : TForm(AOwner) {
            throw fw::Exception("1:1: broken description");
        }
    };
    TBroken* Broken = nullptr;
    TRecordedErrors Errors;
    App.CreateForm(Broken);
    // With its only form failed there is no window to close, so Run has to come back by itself,
    // without a queued step to end it.
    App.Run();
    // CreateForm assigns the variable before the constructor runs, so null here means it was
    // cleared again after the throw.
    EXPECT_EQ(Broken, nullptr);
    EXPECT_EQ(Errors.Messages, std::vector<std::string>{"1:1: broken description"});
}
