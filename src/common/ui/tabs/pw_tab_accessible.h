#pragma once
// What assistive tools see of a tab control: the control is a page tab list
// whose children are its shown tabs, each a page tab named by its caption,
// at its place on the screen, selectable by its press action.
#include <QAccessibleWidget>

#include <map>

namespace kx {

class TPwCustomTabControl;

class TPwTabListAccessible : public QAccessibleWidget {
public:
    explicit TPwTabListAccessible(TPwCustomTabControl* control);
    ~TPwTabListAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    TPwCustomTabControl* Control() const;
    // The index of the control's tab that is the index-th shown one; -1 none.
    int TabOfChild(int index) const;

private:
    mutable std::map<int, QAccessible::Id> tabs_;
};

// Makes tab controls answer with the interface above.
void InstallTabAccessibility();

}  // namespace kx
