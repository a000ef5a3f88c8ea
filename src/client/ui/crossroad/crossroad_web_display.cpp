/*
 * Puts crossroad topics on screen through a stack of browsers, one per topic kind, inside a host
 * widget. ShowTopic turns a topic into an address and loads it into its kind's browser, while
 * SetFunction chooses which browser is in front, so a page can load unseen. Zoom and width travel
 * between displays through the controller: StoreSettings writes them there and ApplySettings reads
 * them back. The host can die before the display when its panel goes first, so methods that touch
 * the widgets test host_.
 */
#include "client/ui/crossroad/crossroad_web_display.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "client/ui/app_link_navigation.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/crossroad/crossroad_info.h"
#include "client/ui/crossroad/crossroad_page.h"

namespace kx {
namespace {

// The switch's image in the action images while the crossroad is in the panel.
constexpr int kEmbeddedSwitchImage = 30;

QToolButton* CrossRoadFrameButton(QWidget* parent, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

// Without a panel the host has no parent, which makes it a window of its own. A panel without a
// layout still becomes the parent, but the host is then not placed by any layout.
TCrossRoadWebDisplay::TCrossRoadWebDisplay(TCrossRoadInfo& controller, QWidget* panel)
    : TAbstractCrossRoadDisplayAdapter(controller), host_(new QWidget(panel)) {
    host_->setObjectName("CrossRoadDisplay");
    if (panel && panel->layout()) panel->layout()->addWidget(host_);
    auto* layout = new QVBoxLayout(host_);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(3, 0, 0, 0);
    btnSwitch = CrossRoadFrameButton(host_, "btnSwitch");
    btnClose = CrossRoadFrameButton(host_, "btnClose");
    btnClose->setIcon(host_->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    buttons->addWidget(btnSwitch);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    SetSwitchImage(kEmbeddedSwitchImage);
    // Both buttons may end this display (and the buttons with it): the
    // controller acts once the click is over.
    TCrossRoadInfo* owner = &controller_;
    // The lambdas capture the controller and not this, because the display may be gone when the
    // timer fires. The controller is also the timer's context, so the call is dropped if it is
    // destroyed first.
    QObject::connect(btnSwitch, &QToolButton::clicked, host_, [owner] {
        QTimer::singleShot(0, owner, [owner] { owner->SetDisplay(owner->Display() == 0 ? 1 : 0); });
    });
    QObject::connect(btnClose, &QToolButton::clicked, host_, [owner] {
        QTimer::singleShot(0, owner, [owner] { owner->SetVisible(false); });
    });
    stack_ = new QStackedWidget(host_);
    layout->addWidget(stack_);
    for (auto& browser : browsers_) {
        browser = new TKxWebBrowser(stack_);
        // Inline reports show no waiting page here while they have no caption.
        browser->setProperty("tag", kCrossRoadBrowserTag);
        stack_->addWidget(browser);
    }
    stack_->setCurrentIndex(Function());
}

// If the panel was destroyed first, host_ is already null and the delete does nothing.
TCrossRoadWebDisplay::~TCrossRoadWebDisplay() { delete host_.data(); }

void TCrossRoadWebDisplay::SetSwitchImage(int imageIndex) {
    btnSwitch->setProperty("imageIndex", imageIndex);
    btnSwitch->setIcon(frmDM().ilActions.Image(imageIndex));
}

void TCrossRoadWebDisplay::SetFunction(uint8_t function) {
    // Checked before the base stores the value, because Function() is later used as an index into
    // browsers_.
    if (function >= kCrossRoadKindCount) return;
    TAbstractCrossRoadDisplayAdapter::SetFunction(function);
    if (host_) stack_->setCurrentIndex(function);
}

void TCrossRoadWebDisplay::SetVisible(bool visible) {
    TAbstractCrossRoadDisplayAdapter::SetVisible(visible);
    if (host_) host_->setVisible(visible);
}

void TCrossRoadWebDisplay::ShowTopic(uint8_t kind, const TCrossRoadTopic& topic, TKartexOpenDatabase*) {
    if (kind >= kCrossRoadKindCount || !host_) return;
    // Recorded even when empty: the browser then keeps its former page while ShownText gives an
    // empty text.
    shown_[kind] = kind == crkHelp ? HelpTopicAddress(topic.Name) : topic.DisplayText;
    if (!shown_[kind].empty()) browsers_[kind]->NavigateTo(shown_[kind]);
}

void TCrossRoadWebDisplay::GoBack() {
    if (host_) browsers_[Function()]->back();
}

// Reads only the controller, so the previous display must have run StoreSettings before this call.
void TCrossRoadWebDisplay::TakeOver(TAbstractCrossRoadDisplayAdapter&) { ApplySettings(); }

void TCrossRoadWebDisplay::HideHost() {
    if (host_) host_->hide();
}

void TCrossRoadWebDisplay::StoreSettings() {
    if (!host_) return;
    controller_.Width = host_->width();
    // Zoom is kept as a whole percentage, taken from the first browser alone. Rounding matters:
    // 1.15 * 100 can come out just under 115, which a plain cast would cut to 114.
    controller_.Zoom = static_cast<int>(std::lround(browsers_[0]->zoomFactor() * 100));
}

void TCrossRoadWebDisplay::ApplySettings() {
    if (!host_) return;
    // A width of zero or less counts as not stored and leaves the host's size alone.
    if (controller_.Width > 0) host_->resize(controller_.Width, host_->height());
    for (TKxWebBrowser* browser : browsers_) browser->setZoomFactor(controller_.Zoom / 100.0);
}

std::string HelpTopicAddress(const std::string& topicName) {
    if (topicName.empty()) return {};
    const QUrl url(QString::fromStdString(topicName));
    // "about:blank" has the scheme "about" and is returned unchanged; "intro.htm" has no scheme
    // and gets the Help folder in front. A scheme of one character does not count as a URL.
    if (url.isValid() && url.scheme().size() > 1) return topicName;
    return CommonHelpFolder() + topicName;
}

void RegisterCrossRoadWebDisplay(int index, std::function<QWidget*()> panel) {
    // panel() runs each time a display is created, not at registration, so the panel need not
    // exist yet.
    RegisterCrossRoadAdapter(index, [panel](TCrossRoadInfo& controller) {
        return std::make_unique<TCrossRoadWebDisplay>(controller, panel ? panel() : nullptr);
    });
}

}  // namespace kx
