#pragma once
// The list of the client's open windows in the order they were opened,
// mirrored as tabs in the tab controls of the main window: one tab per
// window with its caption and icon, the active window's tab selected; a
// click on a tab activates its window, the close button closes it. Changes
// are collected and mirrored together a moment later, so that a burst of
// them (a desktop load) gives one rebuild.
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/framework/qvc_form.h"
#include "common/logging/errors.h"
#include "common/ui/tabs/pw_tab_types.h"
#include "common/ui/tabs/pw_timer.h"

namespace kx {

class TPwTabControl;

class EWindowListError : public EKxError {
public:
    using EKxError::EKxError;
};

struct TWindowStub {
    QPointer<TQVC_Form> Form;
    int ImageIndex = -1;
};

class TWindowList {
public:
    TWindowList();
    ~TWindowList();
    TWindowList(const TWindowList&) = delete;
    TWindowList& operator=(const TWindowList&) = delete;

    // The window's stub (an existing one when listed already); null for a
    // user form window without an owner.
    TWindowStub* Add(TQVC_Form* form);
    bool Remove(TQVC_Form* form);
    // The window's caption or icon changed.
    bool UpdateIcon(TQVC_Form* form);
    void SetActiveWindow(QWidget* window);
    // Rebuilds the tabs now (with onlyWhenChanged only when changes wait).
    void Update(bool onlyWhenChanged);
    void BeginUpdate() { ++updateCount_; }
    // The new depth; EWindowListError below 0 (the depth stays 0).
    int EndUpdate();
    bool IsUpdating() const { return updateCount_ > 0; }
    int GetCount() const { return static_cast<int>(stubs_.size()); }
    // EWindowListError for an index outside the list.
    TWindowStub& GetItem(int index);
    int IndexOfForm(const TQVC_Form* form) const;
    TWindowStub* FindStub(const TQVC_Form* form);
    int ChangeCount() const { return changeCount_; }

    // The control's change, changing and close events must be free.
    void AttachTabControl(TPwTabControl* control);
    void DetachTabControl(TPwTabControl* control);
    const TPwImageList& Images() const { return images_; }
    TPwTimer& Timer() { return timer_; }

    std::function<void(TWindowList*)> OnChange, OnUpdated;

    // The tab text of a window: a caption with " - " is cut to its first
    // part (or to the rest when that is empty); user forms keep theirs.
    static std::string TabText(const TQVC_Form& form);

    // The listed window a tab stands for; none for a window that is gone.
    TQVC_Form* FormOfTab(const TPwTabControl& control, int index) const;

private:
    void Changed();
    void Rebuild();
    void RebuildControl(TPwTabControl& control, const std::vector<TWindowStub*>& listed);
    bool Listable(const TWindowStub& stub) const;
    std::vector<TWindowStub*> ListedStubs();
    int IconIndex(const TQVC_Form& form);
    void TabChange(QObject* sender);
    void TabClick(QObject* sender);
    void TabChanging(QObject* sender, int newIndex, bool& allowChange);
    void TabClose(QObject* sender, int tabIdx, bool& allowClose);

    std::vector<std::unique_ptr<TWindowStub>> stubs_;
    std::vector<QPointer<TPwTabControl>> controls_;
    TPwImageList images_;
    std::map<qint64, int> iconIndexes_;
    int updateCount_ = 0, changeCount_ = 0;
    TPwTimer timer_{250};
};

// The one list of the client.
TWindowList& WindowListInstance();

}  // namespace kx
