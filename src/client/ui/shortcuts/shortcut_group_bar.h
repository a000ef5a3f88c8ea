#pragma once
// One collapsible bar of the shortcut column: a header with the group's
// caption and one button per shortcut below it. Each bar and each item keep
// the group or shortcut they stand for.
#include <QToolButton>
#include <QWidget>

#include <functional>

class QMimeData;
class QVBoxLayout;

namespace kx {

class TKX_ShortCut;
class TKX_ShortCutGroup;

class TShortCutBarItem : public QToolButton {
    Q_OBJECT
public:
    TShortCutBarItem(TKX_ShortCut* shortCut, QWidget* parent);
    TKX_ShortCut* ShortCut;
};

class TShortCutGroupBar : public QWidget {
    Q_OBJECT
public:
    TShortCutGroupBar(TKX_ShortCutGroup* group, QWidget* parent);

    // Caption, hint and visibility of the group; the top space stays 4.
    void Setup(TKX_ShortCutGroup* group);
    TShortCutBarItem* FindItem(const TKX_ShortCut* shortCut) const;
    TShortCutBarItem* AddItem(TKX_ShortCut* shortCut);
    // Caption, hint, icon and visibility of the item's shortcut.
    void FillItem(TShortCutBarItem& item, const QIcon& icon);
    int ItemCount() const;
    TShortCutBarItem* Item(int index) const;
    int IndexOfItem(const TShortCutBarItem* item) const;
    void MoveItem(TShortCutBarItem* item, int index);
    void DeleteItem(int index);
    // The item under a point of the bar; null when none.
    TShortCutBarItem* ItemAt(QPoint point) const;
    void SetCollapsed(bool collapsed);
    bool Collapsed() const { return collapsed_; }
    // Icon size of the items and the bar's colour.
    void SetLook(int iconSize, const QColor& colour);

    TKX_ShortCutGroup* Group;
    QToolButton* Header;
    int IconPixels = 32;
    // An item's click; the bar passes the item as the sender.
    std::function<void(TShortCutBarItem*)> OnItemClick;
    // Drags over the bar: accept or refuse the proposed drop.
    std::function<bool(const QMimeData*, QObject* source, TShortCutBarItem* target)> OnDragOver;
    // An accepted drop: a shortcut of the source's focused record.
    std::function<void(QObject* source, const QMimeData* data)> OnDrop;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool AcceptDrag(QDropEvent& event);
    QWidget* body_;
    QVBoxLayout* items_;
    bool collapsed_ = false;
};

}  // namespace kx
