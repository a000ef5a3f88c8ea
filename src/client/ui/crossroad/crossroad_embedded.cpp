/*
 * Shows the crossroad's topics in a frame of tabbed browser pages and turns the frame's buttons
 * into calls on the controller. Topics arrive through ShowTopic: help topics first become an
 * address by way of HelpAddress, other kinds are shown by their DisplayText, and both end in
 * Navigate, which records the text and hands it to the browser. The frame is held by a QPointer
 * because a parent widget may delete it first, so methods check it before use. Tab changes and
 * SetFunction call each other until the values agree.
 */
#include "client/ui/crossroad/crossroad_embedded.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLayout>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "client/core/caches/solution_list.h"
#include "client/core/session/open_databases.h"
#include "client/ui/browser/chm_scheme.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/common_help_folder.h"
#include "client/ui/crossroad/crossroad_info.h"
#include "common/ui/model/translate_form.h"

namespace kx {
namespace {

// The switch's image in the action images while the crossroad is in the panel.
constexpr int kEmbeddedSwitchImage = 30;
// The panel keeps room for the three page tabs and the two buttons beside them.
constexpr int kCrossRoadPanelMinWidth = 250;

bool StartsWith(const std::string& text, std::string_view start) { return text.rfind(start, 0) == 0; }

// A name that stays inside the folder it is joined to.
bool PlainRelativePath(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    // Checks the name segment by segment: "a/../b" fails at its second segment, while "a..b/c"
    // passes because no whole segment is "..".
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

// An empty result, also given for a folder, lets the caller try its next choice.
std::string FileUrlIfExists(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).isFile()
               ? QUrl::fromLocalFile(QString::fromStdString(path)).toString().toStdString()
               : std::string();
}

}  // namespace

// Returns a reference, so that the program can assign the function. Callers test it first, since
// calling an empty std::function throws.
std::function<std::string()>& CrossRoadHelpFile() {
    static std::function<std::string()> helpFile;
    return helpFile;
}

const TKX_Solution* ActiveSolutionOf(const TKartexOpenDatabase* session) {
    return session && session->Solutions ? session->Solutions->FindBySolID(session->SolIdValue()) : nullptr;
}

// Stricter than PlainRelativePath alone: "a/b" is refused too, because the name must be a single
// folder.
std::string SolutionHelpFolder(const TKX_Solution& solution) {
    const std::string& name = solution.TxtDb;
    if (name.empty() || name.find('/') != std::string::npos || !PlainRelativePath(name)) return {};
    return CommonHelpFolder() + name + "/";
}

TEmbededFrameCR::TEmbededFrameCR(TCrossRoadInfo& controller, QWidget* panel)
    : TAbstractCrossRoadDisplayAdapter(controller) {
    CreateDisplay(panel);
    frame_->Adapter = this;
    // Done before BindFrame, so that choosing the first page does not yet reach the controller. A
    // function outside the page range opens page 0.
    frame_->pgMainCrossroad->setCurrentIndex(Function() < kCrossRoadKindCount ? Function() : 0);
    BindFrame();
}

TEmbededFrameCR::~TEmbededFrameCR() { DestroyDisplay(); }

void TEmbededFrameCR::CreateDisplay(QWidget* panel) {
    frame_ = new TfrmCrossRoad4(panel);
    frame_->setObjectName("EmbeddedFrameCR");
    frame_->setMinimumWidth(kCrossRoadPanelMinWidth);
    if (panel && panel->layout()) panel->layout()->addWidget(frame_);
    btnSwitch = frame_->btnSwitch;
    btnClose = frame_->btnClose;
    btnClose->setVisible(true);
    SetSwitchImage(kEmbeddedSwitchImage);
    TranslateForm(frame_, nullptr, "TfrmCrossRoad4");
}

void TEmbededFrameCR::DestroyDisplay() {
    // Already null when the panel was destroyed first and took the frame with it.
    if (!frame_) return;
    frame_->hide();
    frame_->Adapter = nullptr;
    delete frame_.data();
}

void TEmbededFrameCR::BindFrame() {
    TfrmCrossRoad4& f = *frame_;
    // Both buttons may end this display (and the frame with it): the
    // controller acts once the click is over.
    TCrossRoadInfo* owner = &controller_;
    // The timer captures the controller and not this adapter, which may be gone when it fires. The
    // controller is also the timer's context, so the call is dropped if the controller is
    // destroyed before then.
    QObject::connect(f.btnSwitch, &QToolButton::clicked, &f, [owner] {
        QTimer::singleShot(0, owner, [owner] { owner->SetDisplay(owner->Display() == 0 ? 1 : 0); });
    });
    QObject::connect(f.btnClose, &QToolButton::clicked, &f, [owner] {
        QTimer::singleShot(0, owner, [owner] { owner->SetVisible(false); });
    });
    QObject::connect(f.pgMainCrossroad, &QTabWidget::currentChanged, &f, [this](int index) {
        // The index is -1 when no tab is current.
        if (index >= 0 && index < kCrossRoadKindCount) SetFunction(static_cast<uint8_t>(index));
    });
    QObject::connect(f.acInfoHome, &QAction::triggered, &f, [this] { InfoHome(); });
    QObject::connect(f.acCRHome, &QAction::triggered, &f, [this] {
        controller_.Navigate(crkCrossRoad, std::make_unique<TCrossRoadTopic>(std::string()),
                             controller_.InfoPages.Session);
    });
    QObject::connect(f.acHelpHome, &QAction::triggered, &f, [this] { Navigate(crkHelp, HelpHomeAddress()); });
    // Qt sends activated for a user's choice but not for setCurrentIndex, so refilling the box
    // does not navigate.
    QObject::connect(f.cbInfoPages, &QComboBox::activated, &f, [this](int index) { InfoPageChosen(index); });
    QObject::connect(f.acInfoSetAsDefault, &QAction::triggered, &f, [this] {
        const int index = frame_->cbInfoPages->currentIndex();
        const auto& pages = controller_.InfoPages.Pages;
        if (index >= 0 && index < static_cast<int>(pages.size()))
            controller_.InfoPages.SetDefaultInfoPage(pages[static_cast<size_t>(index)]->Name);
    });
    f.acInfoSetAsDefault->setEnabled(false);
}

void TEmbededFrameCR::SetSwitchImage(int imageIndex) {
    if (frame_) frame_->SetSwitchImage(imageIndex);
}

void TEmbededFrameCR::SetFunction(uint8_t function) {
    if (function >= kCrossRoadKindCount) return;
    // The function is stored before the tab moves, so the currentChanged that follows finds it
    // equal and stops. The tab is set even if the function was the same.
    TAbstractCrossRoadDisplayAdapter::SetFunction(function);
    if (frame_) frame_->pgMainCrossroad->setCurrentIndex(function);
}

void TEmbededFrameCR::SetVisible(bool visible) {
    if (visible == Visible()) return;
    // The frame changes first, so the controller is told when the widget is already shown or
    // hidden.
    ShowDisplay(visible);
    TAbstractCrossRoadDisplayAdapter::SetVisible(visible);
}

void TEmbededFrameCR::ShowDisplay(bool visible) {
    if (frame_) frame_->setVisible(visible);
}

// An empty address leaves both the page and its recorded text as they were. The kind indexes
// shown_ directly, so it must be below kCrossRoadKindCount.
void TEmbededFrameCR::Navigate(uint8_t kind, const std::string& address) {
    if (!frame_ || address.empty()) return;
    shown_[kind] = address;
    frame_->Browser(kind)->NavigateTo(address);
}

void TEmbededFrameCR::ShowTopic(uint8_t kind, const TCrossRoadTopic& topic, TKartexOpenDatabase* session) {
    if (kind >= kCrossRoadKindCount || !frame_) return;
    if (kind == crkInfoPage) FillInfoPages(topic);
    if (kind != crkHelp) {
        Navigate(kind, topic.DisplayText);
        return;
    }
    // The buttons are brought up to date even when automatic navigation is off, and before
    // HelpAddress reads them.
    ShowHelpChoice(session);
    if (frame_->btnAutomaticNavigate->isChecked() && !topic.Name.empty())
        Navigate(crkHelp, HelpAddress(topic.Name, session));
}

void TEmbededFrameCR::ShowHelpChoice(const TKartexOpenDatabase* session) {
    QToolButton* sol = frame_->btnTopicSOL;
    sol->setEnabled(session != nullptr);
    // Without a session there is no solution help to choose, so the choice falls back to the
    // program's help.
    if (!sol->isEnabled()) frame_->btnTopicRTM->setChecked(true);
    const TKX_Solution* solution = ActiveSolutionOf(session);
    sol->setText(solution ? QString::fromStdString(solution->ShortName) : QString());
    sol->setToolTip(solution ? QString::fromStdString(solution->Name) : QString());
    sol->setAccessibleName(solution ? sol->text() : QStringLiteral("Řešení"));
}

std::string TEmbededFrameCR::HelpAddress(const std::string& topicName, const TKartexOpenDatabase* session) const {
    if (StartsWith(topicName, "file://")) return topicName;
    const QToolButton* sol = frame_ ? frame_->btnTopicSOL : nullptr;
    if (sol && sol->isChecked() && sol->isEnabled() && session)
        if (const TKX_Solution* solution = ActiveSolutionOf(session))
            if (const std::string folder = SolutionHelpFolder(*solution); !folder.empty()) {
                std::string url = PlainRelativePath(topicName) ? FileUrlIfExists(folder + topicName) : std::string();
                if (url.empty()) url = FileUrlIfExists(folder + "index.htm");
                if (!url.empty()) return url;
            }
    const std::string helpFile = CrossRoadHelpFile() ? CrossRoadHelpFile()() : std::string();
    return ProgramHelpUrl(helpFile, topicName);
}

std::string TEmbededFrameCR::HelpHomeAddress() const {
    if (frame_ && frame_->btnTopicRTM->isChecked())
        return ProgramHelpUrl(CrossRoadHelpFile() ? CrossRoadHelpFile()() : std::string(), "index.htm");
    // Unlike HelpAddress, this does not check that the solution's index.htm exists.
    if (const TKX_Solution* solution = ActiveSolutionOf(controller_.InfoPages.Session))
        if (const std::string folder = SolutionHelpFolder(*solution); !folder.empty())
            return QUrl::fromLocalFile(QString::fromStdString(folder + "index.htm")).toString().toStdString();
    return "index.htm";
}

void TEmbededFrameCR::FillInfoPages(const TCrossRoadTopic& shown) {
    QComboBox* box = frame_->cbInfoPages;
    const QSignalBlocker quiet(box);
    box->clear();
    // Box rows follow the order of Pages, and InfoPageChosen relies on this to turn a row into a
    // page.
    int chosen = -1;
    const auto& pages = controller_.InfoPages.Pages;
    for (size_t i = 0; i < pages.size(); ++i) {
        const std::string caption = ParamValue(pages[i]->Params, "caption");
        box->addItem(QString::fromStdString(caption.empty() ? pages[i]->Name : caption));
        if (pages[i]->Name == shown.Name) chosen = static_cast<int>(i);
    }
    // Needed even for -1: Qt selects the first item added to an empty box, which would name a page
    // that is not shown.
    box->setCurrentIndex(chosen);
    frame_->acInfoSetAsDefault->setEnabled(chosen >= 0 && !pages.empty());
}

void TEmbededFrameCR::InfoHome() {
    if (TCrossRoadTopic* page = controller_.InfoPages.GetCurrentPage())
        ShowTopic(crkInfoPage, *page, controller_.InfoPages.Session);
    controller_.Navigate(crkInfoPage, std::make_unique<TCrossRoadTopic>(std::string()), controller_.InfoPages.Session);
}

void TEmbededFrameCR::InfoPageChosen(int index) {
    auto& pages = controller_.InfoPages.Pages;
    if (index < 0 || index >= static_cast<int>(pages.size())) return;
    TCrossRoadTopic& page = *pages[static_cast<size_t>(index)];
    page.Content.clear();
    // The controller receives a new topic with just the name; the page itself stays in Pages.
    controller_.Navigate(crkInfoPage, std::make_unique<TCrossRoadTopic>(page.Name), controller_.InfoPages.Session);
    frame_->acInfoSetAsDefault->setEnabled(true);
}

void TEmbededFrameCR::GoBack() {
    if (!frame_) return;
    // Indexed by function, so the order must match the page kinds. Triggering a disabled action
    // does nothing.
    QAction* back[] = {frame_->acInfoBack, frame_->acHelpBack, frame_->acCRBack};
    if (controller_.Function() < kCrossRoadKindCount) back[controller_.Function()]->trigger();
}

void TEmbededFrameCR::TakeOver(TAbstractCrossRoadDisplayAdapter& previous) {
    TAbstractCrossRoadDisplayAdapter::TakeOver(previous);
    // The floating display derives from this class, so the zoom carries over in both directions
    // between panel and window.
    if (auto* embedded = dynamic_cast<TEmbededFrameCR*>(&previous); embedded && embedded->Frame() && frame_)
        frame_->SetZoom(embedded->Frame()->Zoom());
}

// Hides the widget alone: Visible() keeps its value and the controller is not told.
void TEmbededFrameCR::HideHost() {
    if (frame_) frame_->hide();
}

void TEmbededFrameCR::StoreSettings() {
    if (!frame_) return;
    controller_.Width = frame_->width();
    controller_.Zoom = frame_->Zoom();
}

void TEmbededFrameCR::ApplySettings() {
    if (!frame_) return;
    // A width of 0 or less keeps the present one; the height is never changed here.
    if (controller_.Width > 0) frame_->resize(controller_.Width, frame_->height());
    frame_->SetZoom(controller_.Zoom);
}

void RegisterEmbeddedCrossRoad(int index, std::function<QWidget*()> panel) {
    // panel() is called when a display is made, not at registration, so the panel may be created
    // later.
    RegisterCrossRoadAdapter(index, [panel](TCrossRoadInfo& controller) {
        return std::make_unique<TEmbededFrameCR>(controller, panel ? panel() : nullptr);
    });
}

}  // namespace kx
