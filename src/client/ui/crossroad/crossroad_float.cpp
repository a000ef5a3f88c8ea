#include "client/ui/crossroad/crossroad_float.h"

#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/ui/crossroad/crossroad_info.h"
#include "common/ui/model/translate_form.h"

namespace kx {

namespace {
constexpr int kFloatingDisplay = 1;
// The switch's image while the crossroad floats.
constexpr int kFloatingSwitchImage = 29;
}  // namespace

TfrmCrossRoadFloat::TfrmCrossRoadFloat(TCrossRoadInfo& controller, QWidget* frame)
    : TQVC_Form(nullptr), controller_(controller) {
    setObjectName("frmCrossRoadFloat");
    setWindowFlag(Qt::Window);
    setWindowFlag(Qt::Tool);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    frame->setParent(this);
    frame->setObjectName("FloatFrameCR");
    layout->addWidget(frame);
    frame->show();
    TranslateForm(this, nullptr, "TfrmCrossRoadFloat");
}

void TfrmCrossRoadFloat::showEvent(QShowEvent* e) {
    Closed = false;
    ClosingByProgram = false;
    TQVC_Form::showEvent(e);
}

void TfrmCrossRoadFloat::DoClose(TCloseAction& action) {
    TQVC_Form::DoClose(action);
    if (action == caFree) action = caHide;  // the display frees the window
    Closed = true;
    if (ClosingByProgram) return;
    // The user closed it: the crossroad goes as if hidden from the main
    // window. Later, so that the display is not freed under this call.
    QPointer<TfrmCrossRoadFloat> self(this);
    QTimer::singleShot(0, &controller_, [self, controller = &controller_] {
        if (self) controller->SetVisible(false);
    });
}

TFloatingFrameCR::TFloatingFrameCR(TCrossRoadInfo& controller) : TEmbededFrameCR(controller, nullptr) {}

TFloatingFrameCR::~TFloatingFrameCR() { FreeFrame(); }

TfrmCrossRoadFloat* TFloatingFrameCR::CreateFrame() {
    if (!window_ && Host()) {
        window_ = new TfrmCrossRoadFloat(controller_, Host());
        // The window's title bar closes it; the switch leads back to the panel.
        btnClose->hide();
        SetSwitchImage(kFloatingSwitchImage);
    }
    return window_.data();
}

void TFloatingFrameCR::FreeFrame() {
    if (!window_) return;
    window_->ClosingByProgram = true;
    // The frame goes with its display; the window may be in its own close.
    if (Host()) Host()->setParent(nullptr);
    window_->deleteLater();
    window_ = nullptr;
}

void TFloatingFrameCR::ShowHost(bool visible) {
    if (!window_ || window_->Closed) return;
    window_->ClosingByProgram = true;
    if (visible) {
        window_->show();
        window_->raise();
    } else {
        window_->close();
    }
}

void TFloatingFrameCR::SetVisible(bool visible) {
    if (visible) CreateFrame();
    TEmbededFrameCR::SetVisible(visible);
    ShowHost(visible);
}

void TFloatingFrameCR::HideHost() {
    if (!window_) return;
    window_->ClosingByProgram = true;
    window_->close();
}

void TFloatingFrameCR::StoreSettings() {
    if (Frame()) controller_.Zoom = Frame()->Zoom();
    if (!window_) return;
    const QRect r = window_->geometry();
    controller_.bLeft = r.left();
    controller_.bTop = r.top();
    controller_.bRight = r.right() + 1;
    controller_.bBottom = r.bottom() + 1;
}

void TFloatingFrameCR::ApplySettings() {
    if (Frame()) Frame()->SetZoom(controller_.Zoom);
    if (!window_) return;
    if (controller_.bRight > controller_.bLeft && controller_.bBottom > controller_.bTop)
        window_->setGeometry(controller_.bLeft, controller_.bTop, controller_.bRight - controller_.bLeft,
                             controller_.bBottom - controller_.bTop);
}

void RegisterFloatingCrossRoad() {
    RegisterCrossRoadAdapter(kFloatingDisplay, [](TCrossRoadInfo& controller) {
        return std::make_unique<TFloatingFrameCR>(controller);
    });
}

}  // namespace kx
