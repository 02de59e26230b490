/*
 * Ties a form to a Qt top-level window and puts the form's controls on it. Loaded() attaches the
 * owned controls, chains their focus and raises OnCreate once; Show() runs it first if needed,
 * then places and shows the window. In the other direction the window's close and resize events
 * call WindowClosed and WindowResized, so closing the main form ends the application and the
 * stored size follows the window. FWindow is a QPointer, which turns null if Qt deletes the window
 * first, hence the null checks.
 */
#include "SevenSegment/framework/qt/Form.h"

#include "SevenSegment/framework/qt/Application.h"
#include "SevenSegment/framework/qt/ControlWidget.h"
#include "SevenSegment/framework/qt/WidgetControl.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <limits>
#include <vector>

namespace SevenSegment::fw::qt {

// The top-level window of a form; tells the form what the window system did.
class TFormWindow final : public QWidget {
public:
    explicit TFormWindow(TForm& AForm) : FForm(&AForm) {}
    TForm* FForm;

protected:
    void closeEvent(QCloseEvent* Event) override {
        Event->accept();
        if (FForm) FForm->WindowClosed();
    }
    void resizeEvent(QResizeEvent* Event) override {
        QWidget::resizeEvent(Event);
        if (FForm) FForm->WindowResized(width(), height());
    }
};

TForm::TForm(TComponent* AOwner) : TComponent(AOwner), FWindow(new TFormWindow(*this)) {
    FWindow->resize(FClientWidth, FClientHeight);
}

TForm::~TForm() {
    if (auto* App = dynamic_cast<TApplication*>(Owner())) App->FormDestroyed(*this);
    // The controls take their widgets off the window while it still exists.
    DestroyComponents();
    if (FWindow) {
        // Cut the link first, so that an event sent while the window is being deleted cannot call
        // into the half-destroyed form.
        FWindow->FForm = nullptr;
        delete FWindow.data();
    }
}

QWidget* TForm::Window() const {
    return FWindow;
}

void TForm::SetCaption(std::string Value) {
    FCaption = std::move(Value);
    if (FWindow) FWindow->setWindowTitle(QString::fromStdString(FCaption));
}

void TForm::SetClientWidth(int Value) {
    FClientWidth = std::max(0, Value);
    if (FWindow) FWindow->resize(FClientWidth, FClientHeight);
}

void TForm::SetClientHeight(int Value) {
    FClientHeight = std::max(0, Value);
    if (FWindow) FWindow->resize(FClientWidth, FClientHeight);
}

void TForm::SetLeft(int Value) {
    // The user may have dragged a shown window, so the other coordinate is read back from it;
    // moving with an old FTop would make the window jump vertically.
    if (Visible()) {
        FTop = Top();
        FWindow->move(Value, FTop);
    }
    FLeft = Value;
}

void TForm::SetTop(int Value) {
    if (Visible()) {
        FLeft = Left();
        FWindow->move(FLeft, Value);
    }
    FTop = Value;
}

void TForm::WindowResized(int Width, int Height) {
    FClientWidth = Width;
    FClientHeight = Height;
}

int TForm::Left() const {
    return Visible() ? FWindow->frameGeometry().x() : FLeft;
}

int TForm::Top() const {
    return Visible() ? FWindow->frameGeometry().y() : FTop;
}

void TForm::PlaceWindow() {
    switch (FPosition) {
    case TFormPosition::Designed:
    case TFormPosition::DefaultSizeOnly:
        FWindow->move(FLeft, FTop);
        return;
    case TFormPosition::Default:
    case TFormPosition::DefaultPosOnly:
        return;
    default:
        break;
    }
    QScreen* Screen = FWindow->screen();
    if (!Screen) Screen = QGuiApplication::primaryScreen();
    if (!Screen) return;
    // ScreenCenter uses the whole screen; the three other centring positions use the available
    // area, which leaves out taskbars and the like.
    const QRect Area =
        FPosition == TFormPosition::ScreenCenter ? Screen->geometry() : Screen->availableGeometry();
    // On a 1920 × 1080 area at 0, 0 a window of 640 × 480 goes to 640, 300; once a frame makes it
    // 656 × 519, it goes to 632, 280.
    const QSize Size = FWindow->frameGeometry().size();
    FWindow->move(Area.x() + (Area.width() - Size.width()) / 2,
                  Area.y() + (Area.height() - Size.height()) / 2);
}

void TForm::Show() {
    if (!FLoaded) Loaded();
    if (!FWindow || FWindow->isVisible()) return;
    PlaceWindow();
    FWindow->show();
    // Only a shown window knows its frame; centre it again with the frame.
    PlaceWindow();
}

void TForm::Hide() {
    if (FWindow) FWindow->hide();
}

bool TForm::Visible() const {
    return FWindow && FWindow->isVisible();
}

void TForm::Close() {
    if (FWindow)
        FWindow->close(); // the window's close event does the rest
    else
        WindowClosed();
}

void TForm::WindowClosed() {
    // The cast gives null when the owner is not an application; closing such a form ends nothing.
    if (auto* App = dynamic_cast<TApplication*>(Owner()); App && App->MainForm() == this)
        App->Terminate();
}

void TForm::AttachControl(TControl& Control) {
    if (!FWindow) return;
    if (auto* Standard = dynamic_cast<TWidgetControl*>(&Control)) {
        Standard->AttachTo(*FWindow);
        return;
    }
    QWidget* Host = dynamic_cast<TControlWidget*>(Control.Host());
    if (!Host && Control.Host()) return; // shown by something else; not ours to move
    if (!Host) Host = new TControlWidget(Control, FWindow);
    // Only a host with another parent gets here, since a new one is made on FWindow. Qt hides a
    // widget on setParent, so its visibility is set again.
    if (Host->parentWidget() != FWindow) {
        Host->setParent(FWindow);
        Host->setVisible(Control.Visible());
    }
    Host->setAttribute(Qt::WA_TransparentForMouseEvents, !Control.HitTest);
    // Each call puts its host on top, so attaching in ownership order leaves later controls above
    // earlier ones.
    Host->raise();
}

void TForm::AttachControls() {
    for (TComponent* Component : Components())
        if (auto* Control = dynamic_cast<TControl*>(Component)) AttachControl(*Control);
    ApplyTabOrder();
}

void TForm::ApplyTabOrder() {
    // Controls with a TabOrder come first, by it; the rest follow in the order
    // they were made, as Qt would chain them anyway.
    std::vector<TWidgetControl*> Chain;
    for (TComponent* Component : Components())
        if (auto* Standard = dynamic_cast<TWidgetControl*>(Component);
            Standard && Standard->Widget())
            Chain.push_back(Standard);
    std::stable_sort(Chain.begin(), Chain.end(),
                     [](const TWidgetControl* A, const TWidgetControl* B) {
                         const auto Key = [](const TWidgetControl* C) {
                             // A negative TabOrder sorts last: 2, -1, 0 becomes 0, 2, -1. Equal
                             // keys keep their order because the sort is stable.
                             return C->TabOrder < 0 ? std::numeric_limits<int>::max() : C->TabOrder;
                         };
                         return Key(A) < Key(B);
                     });
    for (std::size_t I = 1; I < Chain.size(); ++I)
        QWidget::setTabOrder(Chain[I - 1]->Widget(), Chain[I]->Widget());
}

void TForm::Loaded() {
    TComponent::Loaded();
    AttachControls();
    // Both flags are set before OnCreate is raised, so a handler that calls Show() does not load
    // again, and a nested Loaded() does not raise OnCreate twice.
    FLoaded = true;
    if (FCreated) return;
    FCreated = true;
    Dispatch([this] { OnCreate(this); });
}

} // namespace SevenSegment::fw::qt
