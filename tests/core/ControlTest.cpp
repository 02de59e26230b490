/*
 * Exercises the component and control base classes: ownership and freeing, clamping and repaint
 * counting, the canvas lent for one paint, mouse events, and the error path of Dispatch. Each test
 * builds its own objects and reads the outcome from a log or counter that callbacks and
 * destructors fill. The one global touched is the error report, which the test that replaces it
 * has to put back.
 */
#include "SevenSegment/framework/core/Control.h"
#include "SevenSegment/framework/core/RunTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace SevenSegment::fw;

namespace {

// Counts its own destruction, to see who frees whom.
struct Tracked : TComponent {
    // Log is kept as a reference and written from the destructor, so it must be declared before
    // the root component and outlive the whole tree.
    Tracked(TComponent* Owner, std::vector<std::string>& Log, std::string Id)
        : TComponent(Owner), FLog(Log) {
        SetName(std::move(Id));
    }
    ~Tracked() override { FLog.push_back(Name()); }
    std::vector<std::string>& FLog;
};

struct NullCanvas : TCanvas {
    void FillPolygon(TPolygonView, float) override {}
    void FillRect(const TRectF&, float, float, TCorners, float, TCornerType) override {}
};

} // namespace

TEST(Component, OwnerFreesWhatItOwnsNewestFirst) {
    std::vector<std::string> Log;
    {
        Tracked Root(nullptr, Log, "root");
        auto* A = new Tracked(&Root, Log, "a");
        new Tracked(A, Log, "a1");
        // Created after A, so it is freed before A; a1 goes last because it belongs to A, not to
        // Root.
        new Tracked(&Root, Log, "b");
        EXPECT_EQ(Root.FindComponent("b")->Name(), "b");
        EXPECT_EQ(Root.FindComponent("a1"), nullptr); // only direct children
    }
    // Each body logs before its base frees what it owns.
    EXPECT_EQ(Log, (std::vector<std::string>{"root", "b", "a", "a1"}));
}

TEST(Component, FreeingAChildTakesItOutOfItsOwner) {
    std::vector<std::string> Log;
    Tracked Root(nullptr, Log, "root");
    auto* A = new Tracked(&Root, Log, "a");
    // If Root kept the pointer after this, its own destructor would free A a second time.
    delete A;
    EXPECT_TRUE(Root.Components().empty());
}

TEST(Control, OpacityIsClampedAndRepaintsOnlyOnChange) {
    struct Case {
        // The change test looks at the requested value: 2 differs from 1 and repaints although the
        // stored value stays 1. NaN must end up as 0, since a stored NaN would not even equal
        // itself.
        float In;
        float Stored;
        bool Repaints;
    };
    // Each row starts from the default opacity, 1.
    const Case Cases[] = {
        {1, 1, false}, {0.5f, 0.5f, true},       {0, 0, true},        {-0.1f, 0, true},
        {2, 1, true},  {std::nanf(""), 0, true}, {INFINITY, 1, true},
    };
    for (const Case& C : Cases) {
        TControl Control(nullptr);
        const auto Before = Control.RepaintRequests();
        Control.SetOpacity(C.In);
        EXPECT_EQ(Control.Opacity(), C.Stored) << C.In;
        EXPECT_EQ(Control.RepaintRequests() - Before, C.Repaints ? 1u : 0u) << C.In;
    }
}

TEST(Control, SizeRepaintsOnChangeAndPositionDoesNot) {
    TControl Control(nullptr);
    Control.SetSize(90, 80);
    const auto Before = Control.RepaintRequests();
    Control.SetWidth(90);
    EXPECT_EQ(Control.RepaintRequests(), Before);
    // A negative width is kept as given, not clamped to 0.
    Control.SetWidth(-5);
    EXPECT_EQ(Control.Width(), -5);
    EXPECT_EQ(Control.RepaintRequests(), Before + 1);
    Control.Position().SetX(16.5f);
    EXPECT_EQ(Control.Position().X(), 16.5f);
    EXPECT_EQ(Control.RepaintRequests(), Before + 1);
}

TEST(Control, CanvasExistsOnlyDuringAPaintEvenWhenThePaintFails) {
    // UseCanvas asks for the canvas from outside Paint, where the call must throw.
    struct Failing : TControl {
        using TControl::TControl;
        bool Throw = false;
        void Paint() override {
            Canvas().Fill.Color = claLime; // reachable during the paint
            if (Throw) throw Exception("paint failed");
        }
        void UseCanvas() { (void)Canvas(); }
    };
    Failing Control(nullptr);
    NullCanvas Canvas;
    EXPECT_THROW(Control.UseCanvas(), Exception);
    Control.PaintTo(Canvas);
    EXPECT_EQ(Canvas.Fill.Color, claLime);
    Control.Throw = true;
    EXPECT_THROW(Control.PaintTo(Canvas), Exception);
    // Leaving Paint by an exception must reset the painting state just as a normal return does.
    EXPECT_FALSE(Control.IsPainting());
    EXPECT_THROW(Control.UseCanvas(), Exception);
}

TEST(Control, MouseEntryPointsRaiseTheirEventsWithTheSender) {
    TControl Control(nullptr);
    std::vector<std::string> Seen;
    Control.OnMouseDown = [&](TObject* S, TMouseButton, TShiftState, float X, float Y) {
        EXPECT_EQ(S, &Control);
        Seen.push_back("down " + std::to_string(int(X)) + "," + std::to_string(int(Y)));
    };
    Control.OnMouseMove = [&](TObject*, TShiftState, float X, float) {
        Seen.push_back("move " + std::to_string(int(X)));
    };
    Control.OnClick = [&](TObject*) { Seen.push_back("click"); };
    Control.MouseDown(TMouseButton::mbLeft, ssLeft, 3, 4);
    Control.MouseMove(0, 7, 0);
    Control.MouseUp(TMouseButton::mbLeft, 0, 7, 0); // no handler: nothing happens
    Control.Click();
    EXPECT_EQ(Seen, (std::vector<std::string>{"down 3,4", "move 7", "click"}));
}

TEST(Dispatch, HandsEscapingErrorsToTheReportAndCarriesOn) {
    std::vector<std::string> Messages;
    // The report is global and this handler refers to the local Messages, so the previous one is
    // restored below before Messages goes out of scope.
    auto Previous = SetErrorReport([&](const std::exception& E) { Messages.push_back(E.what()); });
    Dispatch([] { StrToInt("abc"); });
    // An int is no std::exception, so the report gets a substitute whose text is "Unknown error".
    Dispatch([] { throw 42; });
    bool Ran = false;
    Dispatch([&] { Ran = true; });
    SetErrorReport(std::move(Previous));
    EXPECT_TRUE(Ran);
    EXPECT_EQ(Messages,
              (std::vector<std::string>{"'abc' is not a valid integer value", "Unknown error"}));
}

TEST(Event, KnowsTheMethodItWasBoundTo) {
    TNotifyEvent E;
    EXPECT_FALSE(E);
    int Calls = 0;
    // Bind stores the name beside the handler; the form writer needs that name to write the event.
    E.Bind([&](TObject*) { ++Calls; }, "Button1Click");
    E(nullptr);
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(E.MethodName(), "Button1Click");
    E = [&](TObject*) {};
    EXPECT_EQ(E.MethodName(), ""); // a plain handler has no stored name
}
