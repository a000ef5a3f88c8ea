#pragma once
// The action panel: a strip of large buttons, one per action, that scrolls
// sideways when they do not fit, with a popup menu that lists every action
// in sub-menus by category. Actions of one top category can share one group
// button whose drop-down menu lists them.
#include <QFrame>
#include <QIcon>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QToolButton;

namespace kx {

// One entry of the panel: an action, or a category group made by the panel.
struct TActionObject {
    bool IsCategory = false;
    std::string Caption;
    std::string Category;  // parts separated by '\'
    std::string Hint;
    int Order = 0;
    QPointer<QAction> Action;         // null for a group
    QPointer<QToolButton> Button;     // owned by the panel
    QPointer<QAction> MenuItem;       // in the panel's Menu
    std::vector<QPointer<QMenu>> CategoryItems;  // category menus made for it in Menu
};

// Visible: 1 button and menu item, 2 menu item only, any other none.
enum TActionVisibility : int { avHidden = 0, avButtonAndMenu = 1, avMenuOnly = 2 };

class TActionPanel : public QFrame {
public:
    using TActionClickEvent = std::function<void(TActionPanel&, QAction* action)>;
    using TActionPropertiesEvent = std::function<void(QAction* action, std::string& caption, std::string& hint,
                                                      std::string& category, int& visible, int& order)>;
    // The image of an action, or of a category menu when action is null.
    using TActionImageEvent = std::function<void(TActionPanel&, QAction* action, QIcon& icon)>;
    using TCompareEvent = std::function<void(int order1, int order2, const std::string& caption1,
                                             const std::string& caption2, int& result)>;

    explicit TActionPanel(QWidget* parent = nullptr);
    ~TActionPanel() override;

    QMenu* Menu() const { return menu_; }
    void SetMenu(QMenu* menu);
    bool MenuButtonUse() const { return menuButtonUse_; }
    void SetMenuButtonUse(bool use);
    // Images of "<" and ">"; the captions show only without them.
    void SetControlIcons(const QIcon& left, const QIcon& right);
    bool ControlButtonGroupByCategory() const { return groupByCategory_; }
    void SetControlButtonGroupByCategory(bool group) { groupByCategory_ = group; }
    int ControlButtonWidth() const { return controlButtonWidth_; }
    void SetControlButtonWidth(int width);
    int ActionButtonWidth() const { return actionButtonWidth_; }
    void SetActionButtonWidth(int width);
    int MinActionButtonWidth() const { return minActionButtonWidth_; }
    void SetMinActionButtonWidth(int width);
    int ActionButtonHeight() const { return actionButtonHeight_; }
    void SetActionButtonHeight(int height);
    Qt::ToolButtonStyle ActionButtonLayout() const { return buttonLayout_; }
    void SetActionButtonLayout(Qt::ToolButtonStyle layout);
    int PaddingHorz() const { return paddingHorz_; }
    void SetPaddingHorz(int padding);
    int PaddingVert() const { return paddingVert_; }
    void SetPaddingVert(int padding);

    TActionClickEvent OnActionClick;
    TActionPropertiesEvent OnGetActionProperties;
    TActionImageEvent OnGetActionImage;
    TCompareEvent OnCompare;

    // Adds an action once; asCheck makes its button follow the checked state.
    void AddAction(QAction* action, bool asCheck = false);
    void ClearActions();
    void SortActions();

    // Every entry in insertion order, and those shown as buttons in display order.
    const std::vector<std::unique_ptr<TActionObject>>& Actions() const { return actions_; }
    const std::vector<TActionObject*>& Buttons() const { return buttons_; }
    int ScrollOffset() const { return scrollOffset_; }
    int ContentWidth() const { return contentWidth_; }
    QToolButton* ScrollLeftButton() const { return left_; }
    QToolButton* ScrollRightButton() const { return right_; }
    QToolButton* MenuButton() const { return menuButton_; }
    QWidget* InnerPanel() const { return inner_; }
    void ScrollLeft();
    void ScrollRight();
    // As wide as its columns of buttons at their own widths; it scrolls in less.
    QSize sizeHint() const override;
    // A panel that gives way to its neighbours asks for its first column only.
    void SetFirstColumnHint(bool first) {
        firstColumnHint_ = first;
        updateGeometry();
    }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TActionObject* FindAction(const QAction* action) const;
    TActionObject* GroupFor(const std::string& caption, int order);
    QToolButton* MakeActionButton(TActionObject& entry, bool asCheck);
    void AddToGroup(TActionObject& entry);
    void AddMenuItem(TActionObject& entry);
    QAction* MakeItem(const TActionObject& entry, QObject* parent);
    QIcon ImageOf(QAction* action);
    void ConfigureControls();
    // The width a button needs: the panel's button width, or more when its
    // caption and image need more, up to the width the panel shows.
    int ButtonWidth(QToolButton* button) const;
    void ResizeButtons();
    void Relayout();
    // The columns' width with no button trimmed.
    int NaturalWidth() const;

    std::vector<std::unique_ptr<TActionObject>> actions_;
    std::vector<TActionObject*> buttons_;
    QPointer<QMenu> menu_;
    QToolButton* left_;
    QToolButton* right_;
    QToolButton* menuButton_;
    QWidget* inner_;
    QIcon leftIcon_;
    QIcon rightIcon_;
    bool menuButtonUse_ = false;
    bool groupByCategory_ = true;
    int controlButtonWidth_ = 12;
    int actionButtonWidth_ = 150;
    int minActionButtonWidth_ = 0;
    int actionButtonHeight_ = 24;
    Qt::ToolButtonStyle buttonLayout_ = Qt::ToolButtonTextBesideIcon;
    int paddingHorz_ = 3;
    int paddingVert_ = 2;
    int scrollOffset_ = 0;
    int contentWidth_ = 0;
    int naturalWidth_ = 0;  // NaturalWidth() when the layout was told last
    bool firstColumnHint_ = false;
    bool layingOut_ = false;
};

}  // namespace kx
