// The bridge from a control's IControlHost calls to a Qt face.

#include "ControlBridge.h"

#include <utility>

namespace SevenSegment::faces {

ControlBridge::ControlBridge(fw::TControl& control, std::function<void()> changed)
    : FControl(&control), FChanged(std::move(changed)) {
    FControl->SetHost(this);
}

ControlBridge::~ControlBridge() {
    // A control destroyed first has already cleared FControl; one that lives on must not keep a
    // pointer to this host.
    if (FControl) FControl->SetHost(nullptr);
}

void ControlBridge::RepaintRequested() {
    Invalidated();
    if (!FResizing) FChanged();
}

void ControlBridge::BoundsChanged() {
    RepaintRequested();
}

bool ControlBridge::ResizeControl(float width, float height) {
    if (!FControl) return false;
    // Raised around SetSize so that a call back into RepaintRequested still invalidates but does
    // not run FChanged.
    FResizing = true;
    FControl->SetSize(width, height);
    FResizing = false;
    Invalidated();
    return true;
}

} // namespace SevenSegment::faces
