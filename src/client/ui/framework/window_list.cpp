/*
 * Keeps one stub per window and copies the visible ones into the attached tab controls, in list
 * order. Changes to the list raise changeCount_ and go to Changed, which starts timer_; its tick
 * runs Rebuild and then OnUpdated. In the other direction, the handlers set in AttachTabControl
 * turn a tab index back into a window through FormOfTab and activate or close it. updateCount_
 * guards both ways: while it is above 0, changes are held back and tab events are ignored, so that
 * a rebuild's own tab changes don't activate windows.
 */
#include "client/ui/framework/window_list.h"

#include <QApplication>
#include <QIcon>

#include <algorithm>

#include "client/ui/framework/main_form_host.h"
#include "client/ui/framework/owned_window.h"
#include "client/core/options/app_exception.h"
#include "common/ui/tabs/pw_tab_control.h"

namespace kx {
namespace {

bool IsListedUserForm(const TQVC_Form& form) { return form.ClassName() == "TfrmUFDForm"; }

// Text of nothing but blanks gives an empty string; without the early return, substr would throw
// on npos.
std::string TrimmedTabText(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

TWindowList::TWindowList() {
    timer_.Stop();
    timer_.OnTimer = [this] {
        // Stopped before Rebuild, so that a start gives one tick. Rebuild may start the timer
        // again when no listed window is active, and a stop after it would lose that retry.
        timer_.Stop();
        Rebuild();
        if (!OnUpdated) return;
        try {
            OnUpdated(this);
        } catch (const std::exception& e) {
            HandleAppException(e, nullptr);
        }
    };
}

TWindowList::~TWindowList() {
    timer_.Stop();
    // DetachTabControl erases from controls_, so the loop runs over a copy. Detaching is needed
    // because the controls hold handlers that capture this and a pointer to images_.
    const auto controls = controls_;
    for (const auto& control : controls)
        if (control) DetachTabControl(control);
}

std::string TWindowList::TabText(const TQVC_Form& form) {
    const std::string caption = form.GetCaption();
    if (IsListedUserForm(form)) return caption;
    // Only the first separator counts: "A - B - C" gives "A". For " - Orders" the head is empty,
    // so the text after the three separator characters is used, "Orders".
    const size_t dash = caption.find(" - ");
    if (dash == std::string::npos) return caption;
    const std::string head = TrimmedTabText(caption.substr(0, dash));
    return head.empty() ? TrimmedTabText(caption.substr(dash + 3)) : head;
}

int TWindowList::IconIndex(const TQVC_Form& form) {
    const QIcon icon = form.windowIcon();
    if (icon.isNull()) return -1;
    // Windows that share an icon share one image, found by the icon's cache key. Images are only
    // ever added here, so the indexes stored in the stubs and tabs stay valid; -1 stands for no
    // icon.
    const auto found = iconIndexes_.find(icon.cacheKey());
    if (found != iconIndexes_.end()) return found->second;
    const QPixmap pixmap = icon.pixmap(images_.Size());
    if (pixmap.isNull()) return -1;
    const int index = images_.Add(pixmap);
    iconIndexes_[icon.cacheKey()] = index;
    return index;
}

TWindowStub* TWindowList::Add(TQVC_Form* form) {
    if (!form || (IsListedUserForm(*form) && !form->parent())) return nullptr;
    // Counted even for a window that is listed already: no timer starts then, but the next
    // Update(true) does rebuild.
    ++changeCount_;
    if (TWindowStub* stub = FindStub(form)) return stub;
    auto stub = std::make_unique<TWindowStub>();
    stub->Form = form;
    stub->ImageIndex = IconIndex(*form);
    // The stubs live behind unique_ptr, so a pointer handed out survives the growth of the vector
    // and holds until its stub is removed.
    stubs_.push_back(std::move(stub));
    Changed();
    return stubs_.back().get();
}

bool TWindowList::Remove(TQVC_Form* form) {
    const int index = IndexOfForm(form);
    if (index < 0) return false;
    stubs_.erase(stubs_.begin() + index);
    ++changeCount_;
    // Inside BeginUpdate this does nothing, and the tab stays until the outermost EndUpdate.
    // Otherwise the timer it starts still ticks after the rebuild below, which is how OnUpdated
    // hears of the removal.
    Changed();
    // The tabs lose the window at once: a focus change that comes before the
    // timer must find no tab of it.
    if (!IsUpdating()) Rebuild();
    return true;
}

// Serves caption changes too: the stub stores only the image index, and RebuildControl reads the
// caption from the window.
bool TWindowList::UpdateIcon(TQVC_Form* form) {
    ++changeCount_;
    TWindowStub* stub = FindStub(form);
    if (!stub) return false;
    stub->ImageIndex = IconIndex(*form);
    Changed();
    return true;
}

void TWindowList::SetActiveWindow(QWidget* window) {
    const auto* form = qobject_cast<TQVC_Form*>(window);
    // Stays true only if each living control already selects this window's tab; then there is
    // nothing to correct and no rebuild is asked for.
    bool selected = !IsUpdating();
    for (const auto& control : controls_) {
        if (!control) continue;
        const int index = control->TabIndex();
        if (index < 0 || FormOfTab(*control, index) != form) selected = false;
    }
    if (selected) return;
    ++changeCount_;
    // The pair reaches Changed when the depth returns to 0; within an outer BeginUpdate that is
    // left to the outer EndUpdate.
    BeginUpdate();
    EndUpdate();
}

int TWindowList::EndUpdate() {
    if (updateCount_ <= 0) throw EWindowListError("TWindowList.EndUpdate without BeginUpdate");
    if (--updateCount_ == 0) Changed();
    return updateCount_;
}

void TWindowList::Changed() {
    if (IsUpdating() || changeCount_ <= 0) return;
    // A running timer is not started again, so a burst is mirrored one interval after its first
    // change instead of being put off by each new one.
    if (!timer_.Active()) timer_.Start();
    if (OnChange) OnChange(this);
}

void TWindowList::Update(bool onlyWhenChanged) {
    if (onlyWhenChanged && changeCount_ <= 0) return;
    Rebuild();
}

TWindowStub& TWindowList::GetItem(int index) {
    if (index < 0 || index >= GetCount())
        throw EWindowListError("Window list index " + std::to_string(index) + " out of bounds (" +
                               std::to_string(GetCount()) + " windows)");
    return *stubs_[static_cast<size_t>(index)];
}

int TWindowList::IndexOfForm(const TQVC_Form* form) const {
    if (!form) return -1;
    for (size_t i = 0; i < stubs_.size(); ++i)
        if (stubs_[i]->Form == form) return static_cast<int>(i);
    return -1;
}

TWindowStub* TWindowList::FindStub(const TQVC_Form* form) {
    const int index = IndexOfForm(form);
    return index < 0 ? nullptr : stubs_[static_cast<size_t>(index)].get();
}

// A hidden window keeps its stub and its place in the list; it just has no tab until a rebuild
// finds it visible.
bool TWindowList::Listable(const TWindowStub& stub) const {
    return stub.Form && !stub.Form->Destroying() && stub.Form->isVisible();
}

std::vector<TWindowStub*> TWindowList::ListedStubs() {
    // A window destroyed without leaving the list can never come back.
    std::erase_if(stubs_, [](const std::unique_ptr<TWindowStub>& stub) { return !stub->Form; });
    // Positions in this vector are the tab indexes. They differ from the indexes in stubs_ as soon
    // as a window before them is hidden.
    std::vector<TWindowStub*> listed;
    for (const auto& stub : stubs_)
        if (Listable(*stub)) listed.push_back(stub.get());
    return listed;
}

void TWindowList::Rebuild() {
    BeginUpdate();
    try {
        const std::vector<TWindowStub*> listed = ListedStubs();
        for (const auto& control : controls_)
            if (control) RebuildControl(*control, listed);
    } catch (...) {
        changeCount_ = 0;
        EndUpdate();
        throw;
    }
    // Cleared before EndUpdate, whose call of Changed would otherwise start the timer again and
    // make the rebuilds endless. The failure path above does the same.
    changeCount_ = 0;
    EndUpdate();
}

void TWindowList::RebuildControl(TPwTabControl& control, const std::vector<TWindowStub*>& listed) {
    TPwTabCollection& tabs = control.Tabs();
    tabs.BeginUpdate();
    try {
        int position = 0;
        for (TWindowStub* stub : listed) {
            // Tabs are reused by position and only added or deleted at the end: with three tabs
            // and two windows, tabs 0 and 1 are overwritten and tab 2 goes.
            TPwTabCollectionItem& item = position < tabs.Count() ? tabs.Item(position) : tabs.Add();
            item.Tag = stub->Form.data();
            item.SetCaption(TabText(*stub->Form));
            item.SetImageIndex(stub->ImageIndex);
            ++position;
        }
        while (tabs.Count() > position) tabs.Delete(tabs.Count() - 1);
    } catch (...) {
        tabs.EndUpdate();
        throw;
    }
    tabs.EndUpdate();
    IMainFormHost* host = MainFormHost();
    TQVC_Form* active = host ? host->ActiveChildForm() : nullptr;
    const auto at = std::find_if(listed.begin(), listed.end(), [&](TWindowStub* s) { return s->Form == active; });
    if (active && at != listed.end()) {
        control.SetTabIndex(static_cast<int>(at - listed.begin()));
        return;
    }
    control.SetTabIndex(-1);
    // Try again until a window is active, as long as there are windows.
    if (!listed.empty() && !timer_.Active()) timer_.Start();
}

TQVC_Form* TWindowList::FormOfTab(const TPwTabControl& control, int index) const {
    if (index < 0 || index >= control.Tabs().Count()) return nullptr;
    // A tab's tag may name a window that is gone: it is only compared with
    // the windows still listed, never followed.
    const QObject* tag = control.Tabs().Item(index).Tag;
    for (const auto& stub : stubs_)
        if (stub->Form && stub->Form.data() == tag) return stub->Form.data();
    return nullptr;
}

void TWindowList::AttachTabControl(TPwTabControl* control) {
    if (!control) throw EWindowListError("TWindowList.AttachTabControl without a control");
    // Both checks come before the first assignment, so a refused control is left as it was.
    if (control->OnChange || control->OnChanging || control->OnClose || control->OnTabClick)
        throw EWindowListError("TWindowList.AttachTabControl: the control's events are in use");
    control->OnChange = [this](QObject* sender) { TabChange(sender); };
    control->OnTabClick = [this](QObject* sender) { TabClick(sender); };
    control->OnChanging = [this](QObject* sender, int index, bool& allow) { TabChanging(sender, index, allow); };
    control->OnClose = [this](QObject* sender, int index, bool& allow) { TabClose(sender, index, allow); };
    control->SetImages(&images_);
    // Attaching starts no rebuild; the control gets its tabs with the next one.
    controls_.push_back(control);
}

void TWindowList::DetachTabControl(TPwTabControl* control) {
    const auto found = std::find(controls_.begin(), controls_.end(), control);
    // A null control could match the empty pointer left by a destroyed control, so it is tested as
    // well.
    if (!control || found == controls_.end()) return;
    control->OnChange = nullptr;
    control->OnChanging = nullptr;
    control->OnClose = nullptr;
    control->OnTabClick = nullptr;
    control->SetImages(nullptr);
    controls_.erase(found);
}

void TWindowList::TabChange(QObject* sender) {
    auto* control = qobject_cast<TPwTabControl*>(sender);
    if (IsUpdating() || !control || control->TabIndex() < 0) return;
    // The window is looked up before Update, because a rebuild can shift the tabs and the same
    // index would then name another window. The list is asked again afterwards.
    TQVC_Form* form = FormOfTab(*control, control->TabIndex());
    if (changeCount_ > 0) Update(true);
    if (!form || IndexOfForm(form) < 0) return;
    if (IMainFormHost* host = MainFormHost()) {
        host->BringFormToTop(form);
    } else {
        form->show();
        RaiseAndActivate(*form);
    }
}

void TWindowList::TabClick(QObject* sender) {
    // The selected tab may stand for a window that another one covers: a
    // click on it brings that window up as a click on another tab does.
    const auto* control = qobject_cast<TPwTabControl*>(sender);
    const TQVC_Form* form = control ? FormOfTab(*control, control->TabIndex()) : nullptr;
    if (form && !form->isActiveWindow()) TabChange(sender);
}

void TWindowList::TabChanging(QObject* sender, int newIndex, bool& allowChange) {
    auto* control = qobject_cast<TPwTabControl*>(sender);
    if (IsUpdating() || newIndex == -1 || !control) return;
    TQVC_Form* form = FormOfTab(*control, newIndex);
    // Only a listed, living window that is busy refuses the change; a tab without a window lets it
    // pass.
    allowChange = !form || form->Destroying() || IndexOfForm(form) < 0 || !form->IsBusy();
}

void TWindowList::TabClose(QObject* sender, int tabIdx, bool& allowClose) {
    // The control never removes the tab itself. close() may be refused, so the tab goes only when
    // a rebuild no longer finds the window listed and visible.
    allowClose = false;
    auto* control = qobject_cast<TPwTabControl*>(sender);
    if (IsUpdating() || !control) return;
    TQVC_Form* form = FormOfTab(*control, tabIdx);
    if (!form || form->Destroying() || form->ClassName() == "TfrmHomePage" || IndexOfForm(form) < 0 ||
        form->IsBusy())
        return;
    form->close();
}

TWindowList& WindowListInstance() {
    // Built on the first call and destroyed at program exit.
    static TWindowList list;
    return list;
}

}  // namespace kx
