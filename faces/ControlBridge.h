#pragma once

// The glue both Qt faces (the widgets and the QML items) share: a face's ear
// on its control. Internal: built into both face libraries, never installed.

#include "SevenSegment/framework/core/Control.h"

#include <functional>

namespace SevenSegment::faces {

// Bridges a control's IControlHost calls to a Qt object. The control tells
// after every stored change (Repaint) and every size change; the face then
// forgets what it painted (Invalidated) and finds out what changed by
// comparing with what it last announced (the callback). A size the face sets
// itself, following its own geometry, is no change to announce.
class ControlBridge : public fw::IControlHost {
public:
    ControlBridge(fw::TControl& control, std::function<void()> changed);
    ControlBridge(const ControlBridge&) = delete;
    ControlBridge& operator=(const ControlBridge&) = delete;

    void RepaintRequested() final;
    void BoundsChanged() final;
    void VisibleChanged() override {}
    void ControlDestroyed() final { FControl = nullptr; }

    // The control, or nullptr once it has gone.
    fw::TControl* Control() const { return FControl; }

    // Sizes the control without announcing a change (the look is still
    // invalidated); false when the control has gone.
    bool ResizeControl(float width, float height);

protected:
    ~ControlBridge();
    // What was painted may no longer show the control.
    virtual void Invalidated() = 0;

    // See Control.
    fw::TControl* FControl;

private:
    std::function<void()> FChanged;
    bool FResizing = false;
};

} // namespace SevenSegment::faces
