#pragma once
// Status-bar hooks: a window's status bar shows its progress manager's
// state. A status bar's panels are its QLabel children in the order they
// were added; panel 0 shows the state, panel 1 the manager's text. The
// "imageIndex" property of panel 0 names the state picture of the styled bars.
#include <QLabel>
#include <QStatusBar>
#include <functional>
#include <memory>
#include <vector>

#include "client/core/session/progress_manager.h"

namespace kx {

class THookProgressItem {
public:
    virtual ~THookProgressItem() = default;
    QStatusBar* Control = nullptr;
    int Tag = 0;
    virtual bool CanHook(QWidget* control) const = 0;
    virtual void Update(const TProgressManager&) {}
};

// A status bar with more than one panel: state text and the manager's text.
class THook_StatusBar : public THookProgressItem {
public:
    bool CanHook(QWidget* control) const override;
    void Update(const TProgressManager& manager) override;
};

// As above, and panel 0's image follows the state number.
class THook_StatusBarPro : public THook_StatusBar {
public:
    void Update(const TProgressManager& manager) override;
};

// The main window's bar: panel 0 only, with every window's work in its hint.
class THook_MainStatusBarPro : public THook_StatusBar {
public:
    void Update(const TProgressManager& manager) override;
};

class THook_Dummy : public THookProgressItem {
public:
    bool CanHook(QWidget*) const override { return true; }
};

std::vector<QLabel*> StatusPanels(QWidget* control);

using THookClass = std::function<std::unique_ptr<THookProgressItem>()>;

template <class T>
THookClass HookClass() {
    return [] { return std::make_unique<T>(); };
}

class TClientProgressManager : public TProgressManager {
public:
    explicit TClientProgressManager(TProgressManager* parent = nullptr);
    ~TClientProgressManager() override;

    void RegisterHookClass(THookClass hookClass);
    // The first registered hook that accepts the control; one must.
    void AttachControl(QStatusBar* control);
    void AttachHook(QStatusBar* control, const THookClass& hookClass);
    void DetachControl(QStatusBar* control);
    void SetHookTag(int tag, QStatusBar* control);
    void ProgressChanged(TProgressRec* item);

private:
    void Add(std::unique_ptr<THookProgressItem> hook, QStatusBar* control);

    std::vector<THookClass> hookClasses_;
    std::vector<std::unique_ptr<THookProgressItem>> hooks_;
};

}  // namespace kx
