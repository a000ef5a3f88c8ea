/*
 * Presents a tab control to assistive tools as a list of its visible tabs, followed by the
 * control's child widgets. A factory registered with Qt makes the list interface, which makes a
 * tab's interface when that child is first asked for and keeps its registered id. Two kinds of
 * index meet here: child indices count the shown tabs, tab indices count hidden ones too, and
 * TabOfChild turns the first into the second. Tab interfaces hold a plain pointer to the list, so
 * the list deletes them in its destructor.
 */
#include "common/ui/tabs/pw_tab_accessible.h"

#include <QAccessible>
#include <QWidget>

#include <mutex>

#include "common/ui/tabs/pw_tab_control.h"

namespace kx {

namespace {

// One tab; it looks its tab up anew on every question, so that a tab list
// that changed answers as it is now.
class TPwTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The tab index is that of the control, not the child index. The list is not owned and must
    // outlive this object.
    TPwTabAccessible(TPwTabListAccessible* list, int tab) : list_(list), tab_(tab) {}

    // Fails when the control is gone or the tab list has become shorter than this index. The other
    // questions test it before they touch the tab.
    bool isValid() const override { return list_->Control() && tab_ < list_->Control()->TabCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_->window(); }
    QAccessibleInterface* parent() const override { return list_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        const TPwTabData& data = list_->Control()->Tab(tab_);
        if (t == QAccessible::Name) return QString::fromStdString(data.Caption);
        if (t == QAccessible::Description) return QString::fromStdString(data.Hint);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        TPwCustomTabControl* control = list_->Control();
        // isValid comes first because control may be null here. An empty rectangle also keeps
        // childAt from hitting the tab.
        if (!isValid() || !control->isVisible()) return {};
        const QRect r = control->TabClientRect(tab_).ToQRect();
        // Accessibility rectangles are in screen coordinates, while TabClientRect answers in the
        // control's own.
        return QRect(control->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        TPwCustomTabControl* control = list_->Control();
        const TPwTabData& data = control->Tab(tab_);
        s.selectable = true;
        s.focusable = true;
        s.selected = control->TabIndex() == tab_;
        s.disabled = !data.Enabled;
        // A tab scrolled partly out of the strip counts as invisible, as does any tab of a hidden
        // control.
        s.invisible = !control->isVisible() || !control->TabFullyShown(tab_);
        return s;
    }

    // Qt finds the press action through this cast, so inheriting the action interface alone would
    // not expose it.
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid()) list_->Control()->SetTabIndex(tab_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    TPwTabListAccessible* list_;
    int tab_;
};

// Null for objects of other classes lets Qt go on to its other factories.
QAccessibleInterface* TabControlFactory(const QString&, QObject* object) {
    if (auto* control = qobject_cast<TPwCustomTabControl*>(object)) return new TPwTabListAccessible(control);
    return nullptr;
}

}  // namespace

TPwTabListAccessible::TPwTabListAccessible(TPwCustomTabControl* control)
    : QAccessibleWidget(control, QAccessible::PageTabList) {}

TPwTabListAccessible::~TPwTabListAccessible() {
    // The interfaces belong to Qt's registry, so they are deleted by id and not by pointer.
    for (const auto& [tab, id] : tabs_) QAccessible::deleteAccessibleInterface(id);
}

// The constructor takes no other widget type, so the static cast holds. The result is null once
// the widget is destroyed.
TPwCustomTabControl* TPwTabListAccessible::Control() const { return static_cast<TPwCustomTabControl*>(widget()); }

// Only visible tabs advance the count: with tabs shown, hidden, shown, child 1 is tab 2. A missing
// control, a negative index or one past the last shown tab gives -1.
int TPwTabListAccessible::TabOfChild(int index) const {
    TPwCustomTabControl* control = Control();
    for (int tab = 0, shown = 0; control && tab < control->TabCount(); ++tab)
        if (control->Tab(tab).Visible && shown++ == index) return tab;
    return -1;
}

int TPwTabListAccessible::childCount() const {
    int shown = 0;
    while (TabOfChild(shown) >= 0) ++shown;
    // The control's child widgets are counted after the tabs; child() must keep the same order.
    return shown + QAccessibleWidget::childCount();
}

QAccessibleInterface* TPwTabListAccessible::child(int index) const {
    const int tab = TabOfChild(index);
    if (tab < 0) {
        int shown = 0;
        while (TabOfChild(shown) >= 0) ++shown;
        // Past the tabs, the index is shifted to the widget's own children: with 3 shown tabs,
        // child 4 is widget child 1.
        return QAccessibleWidget::child(index - shown);
    }
    // Keyed by the control's tab index, so hiding or showing another tab does not make an entry
    // stand for a different one.
    auto it = tabs_.find(tab);
    if (it == tabs_.end()) {
        auto* made = new TPwTabAccessible(const_cast<TPwTabListAccessible*>(this), tab);
        // Registration hands the interface to Qt; only the id is kept here.
        it = tabs_.emplace(tab, QAccessible::registerAccessibleInterface(made)).first;
    }
    return QAccessible::accessibleInterface(it->second);
}

// Comparing pointers works for the tabs because child() returns the same registered interface for
// a tab each time.
int TPwTabListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (int i = 0, count = childCount(); i < count; ++i)
        if (this->child(i) == child) return i;
    return -1;
}

// Goes in child order, so where a tab and a child widget overlap the tab is found first.
QAccessibleInterface* TPwTabListAccessible::childAt(int x, int y) const {
    for (int i = 0, count = childCount(); i < count; ++i)
        if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
    return nullptr;
}

void InstallTabAccessibility() {
    // Repeated calls do nothing, so the factory is registered with Qt once.
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(TabControlFactory); });
}

}  // namespace kx
