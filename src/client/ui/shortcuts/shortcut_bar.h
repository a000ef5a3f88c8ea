#pragma once
// The shortcut column of the main window: one bar per group of the user's
// shortcut list and one submenu per group in the menu miOpen, both kept in
// step with the list through its "AfterChange" notices. A click runs the
// shortcut's command unless a database is being connected or a command is
// still under way; after a click the column stays disabled until that is
// over (at least one tick of TimerDblClick), which swallows double clicks.
#include <QObject>
#include <QTimer>

#include <functional>
#include <string>

class QAction;
class QMenu;
class QMimeData;
class QScrollArea;
class QToolButton;
class QWidget;

namespace kx {

class TKX_ShortCut;
class TKX_ShortCutGroup;
class TKX_ShortCutList;
class TShortCutBarItem;
class TShortCutGroupBar;

struct TShortCutBarHooks {
    std::function<void(const TKX_ShortCut&)> Run;
    // A database is being connected; a command runs or waits for its login.
    std::function<bool()> Connecting, CommandBusy;
    std::function<void(const std::string& text)> Warn;
    // The list changed as a whole: it is written.
    std::function<void()> Save;
    // Colour and icon size of a bar (its group's index in the list).
    std::function<void(TShortCutGroupBar& bar, int groupIndex)> Style;
    // The column was shown or hidden by its button.
    std::function<void(bool shown)> Shown;
    // A source dropped on a group's bar becomes a shortcut of that group.
    // data: what was dropped (the records of a list that tells no focused row).
    std::function<void(TKX_ShortCutGroup* group, QObject* source, const QMimeData* data)> CreateShortCut;
    // The list still exists (it may go before the bar); unset: always.
    std::function<bool()> ListAlive;
    // The list's visibility texts after each change of the list.
    std::function<void(const std::string& groupsShow, const std::string& itemsShow)> VisibilityRead;
    // miOpen was rebuilt: the windows that show shortcuts rebuild theirs.
    std::function<void()> MenuRebuilt;
};

class TShortCutBar : public QObject {
    Q_OBJECT
public:
    // The column's widgets are made with host as their parent; the list's
    // notices reach the bar until it goes.
    TShortCutBar(QWidget* host, TKX_ShortCutList& list, TShortCutBarHooks hooks);
    ~TShortCutBar() override;

    void ShortCutsChanged(void* node);
    void RebuildShortCutMenu();
    void tbShortcutsClick();
    // Shows or hides the column (ShowShortcuts, the button's state).
    void SetShowShortcuts(bool shown);
    // The current shortcut becomes the item under the point (global), or none.
    void pumShortcutsPopup(QPoint globalPoint);
    // sender: a bar item, a miOpen item, or anything else for the current shortcut.
    void obShortcutsItemClick(QObject* sender);
    void TimerDblClickTimer();
    // Styles every bar and shows the scroll box.
    void RestyleShortCutBars();
    bool DragOver(const QMimeData* data, QObject* source, TShortCutBarItem* target) const;

    TShortCutGroupBar* FindBarByCaption(const std::string& caption) const;
    TShortCutGroupBar* FindBarByGroup(const TKX_ShortCutGroup* group) const;
    TShortCutGroupBar* FindOrCreateBar(TKX_ShortCutGroup* group);
    void AddShortCutItem(TShortCutGroupBar& bar, TKX_ShortCut& shortCut);
    void FreePanelControls();
    int BarCount() const;
    TShortCutGroupBar* Bar(int index) const;

    Q_INVOKABLE QString GetShortcutGroups() const;

    QWidget* pShortcuts;
    QScrollArea* sbWinXP;
    QWidget* pWinXPBar;
    QMenu* pumShortcuts;
    QMenu* miOpen;
    QToolButton* tbShortcuts;
    QTimer TimerDblClick;
    bool ShowShortcuts = false;
    // While update files merge: new groups and shortcuts join the visibility texts.
    bool Importing = false;
    std::string GroupsShow = "*", ItemsShow = "*";
    TKX_ShortCut* CurrentShortCut = nullptr;

private:
    void RebuildAll();
    void UpdateGroup(TKX_ShortCutGroup& group);
    void UpdateShortCut(TKX_ShortCut& shortCut);
    void FillItem(TShortCutGroupBar& bar, TShortCutBarItem& item);
    void AddToVisibleItems(const TKX_ShortCut& shortCut);
    void StyleBar(TShortCutGroupBar& bar);
    TKX_ShortCut* ShortCutOf(QObject* sender) const;
    void PopupAt(QPoint globalPoint);

    TKX_ShortCutList& list_;
    TShortCutBarHooks hooks_;
};

}  // namespace kx
