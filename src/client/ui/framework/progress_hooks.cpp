/*
 * Shows a progress manager's state in status bars by way of hooks. The manager holds a list of
 * hook factories and a list of live hooks: attaching a bar makes a hook for it, and a Change event
 * runs ProgressChanged, in which every hook reads the manager afresh and rewrites its labels. A
 * hook keeps its bar as a plain pointer, so a bar has to be detached before it is destroyed.
 */
#include "client/ui/framework/progress_hooks.h"

#include <QLabel>

#include "common/logging/kx_assert.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {


std::string DetailText(const TProgressManager& manager) {
    if (manager.GetState() == TProgressState::None) return {};
    std::string text = manager.GetText();
    // A negative percent means that there is no figure: "Load" at 0 reads "Load 0%", at -1 just
    // "Load".
    if (manager.GetPercent() >= 0) text += " " + std::to_string(manager.GetPercent()) + "%";
    return text;
}

int MainImage(TProgressState state) {
    switch (state) {
        case TProgressState::None: return 14;
        case TProgressState::Process: return 16;
        default: return 15;
    }
}

}  // namespace

std::vector<QLabel*> StatusPanels(QWidget* control) {
    if (!control) return {};
    // Direct children only: a label nested in another widget of the bar would shift the panel
    // numbers.
    const auto labels = control->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    return {labels.begin(), labels.end()};
}

bool THook_StatusBar::CanHook(QWidget* control) const {
    return qobject_cast<QStatusBar*>(control) && StatusPanels(control).size() > 1;
}

void THook_StatusBar::Update(const TProgressManager& manager) {
    const auto panels = StatusPanels(Control);
    if (panels.size() < 2) return;
    panels[0]->setText(ToQString(ProgressStateText(manager.GetState())));
    panels[1]->setText(ToQString(DetailText(manager)));
}

void THook_StatusBarPro::Update(const TProgressManager& manager) {
    THook_StatusBar::Update(manager);
    const auto panels = StatusPanels(Control);
    if (!panels.empty()) panels[0]->setProperty("imageIndex", static_cast<int>(manager.GetState()));
}

void THook_MainStatusBarPro::Update(const TProgressManager& manager) {
    const auto panels = StatusPanels(Control);
    if (panels.empty()) return;
    QLabel* panel = panels[0];
    const TProgressState state = manager.GetState();
    panel->setProperty("imageIndex", MainImage(state));
    panel->setText(ToQString(ProgressStateText(state)));
    if (state == TProgressState::None) {
        panel->setToolTip({});
        return;
    }
    std::string hint = manager.GetText();
    if (manager.GetPercent() > 0) hint += "\r\n" + std::to_string(manager.GetPercent()) + "%";
    if (manager.GetCount() > 0) {
        hint += "\r\n" + std::string(30, '-') + "\r\n";
        for (int i = 0; i < manager.GetCount(); ++i)
            hint += manager.GetItem(i)->OwnerName + ": " + manager.GetItem(i)->Text + "\r\n";
    }
    panel->setToolTip(ToQString(hint));
}

TClientProgressManager::TClientProgressManager(TProgressManager* parent) : TProgressManager(parent) {
    RegisterHookClass(HookClass<THook_StatusBar>());
    RegisterHookClass(HookClass<THook_StatusBarPro>());
    OnProgress = [this](TEvent event, TProgressRec* item) {
        if (event == TEvent::Change) ProgressChanged(item);
    };
}

TClientProgressManager::~TClientProgressManager() = default;

void TClientProgressManager::RegisterHookClass(THookClass hookClass) {
    hookClasses_.push_back(std::move(hookClass));
}

void TClientProgressManager::AttachControl(QStatusBar* control) {
    // The order of registration decides. A later class that accepts the same bars as an earlier
    // one is reached only through AttachHook.
    for (const auto& hookClass : hookClasses_) {
        auto hook = hookClass();
        if (hook->CanHook(control)) {
            Add(std::move(hook), control);
            return;
        }
    }
    KxAssert(false, "no progress hook accepts the control");
}

void TClientProgressManager::AttachHook(QStatusBar* control, const THookClass& hookClass) {
    // CanHook is not asked, the caller has chosen. The status bar hooks' Update returns early on a
    // bar with too few panels.
    Add(hookClass(), control);
}

void TClientProgressManager::Add(std::unique_ptr<THookProgressItem> hook, QStatusBar* control) {
    hook->Control = control;
    hooks_.push_back(std::move(hook));
    // Fills the new bar at once; it would otherwise keep its old texts until the next change.
    ProgressChanged(nullptr);
}

void TClientProgressManager::DetachControl(QStatusBar* control) {
    // The newest hook goes first when a bar was attached twice. erase needs a forward iterator,
    // and the base() of a reverse iterator points one element further on, hence the std::next.
    for (auto it = hooks_.rbegin(); it != hooks_.rend(); ++it) {
        if ((*it)->Control == control) {
            hooks_.erase(std::next(it).base());
            return;
        }
    }
}

void TClientProgressManager::SetHookTag(int tag, QStatusBar* control) {
    for (auto& hook : hooks_)
        if (hook->Control == control) {
            hook->Tag = tag;
            return;
        }
    KxAssert(false, "the control has no progress hook");
}

void TClientProgressManager::ProgressChanged(TProgressRec*) {
    for (auto& hook : hooks_) hook->Update(*this);
}

}  // namespace kx
