// The list view's further members: images and places of items, finding
// items by caption and state, hit tests, work areas, icon options, the image
// lists and the events.
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPointer>
#include <QScrollBar>
#include <QToolTip>

#include <set>

#include "client/ui/controls/list_item_roles.h"
#include "client/ui/scripting/bindings/list_view_parts.h"
#include "client/ui/scripting/bindings/script_edit_delegate.h"
#include "client/ui/scripting/bindings/script_event_store.h"
#include "client/ui/scripting/bindings/script_values.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

// What an item keeps for scripts beside its texts (the user forms fill the same roles).
enum TItemRole : int {
    kImageIndex = kItemImageIndexRole, kStateIndex = kItemStateIndexRole, kOverlayIndex = kItemOverlayIndexRole,
    kIndent = kItemIndentRole, kCut = kItemCutRole, kDropTarget = kItemDropTargetRole, kPosition = kItemPositionRole,
    kSubItemImages = kItemSubItemImagesRole
};
enum TItemState : int { isNoItemState, isCut, isDropHilited, isFocused, isSelected, isActivating };
enum TSearchDirection : int { sdLeft, sdRight, sdAbove, sdBelow, sdAll };
enum THitTest : int { htAbove, htBelow, htNowhere, htOnItem, htOnButton, htOnIcon, htOnIndent, htOnLabel, htOnRight,
                      htOnStateIcon, htToLeft, htToRight };
enum TItemChange : int { ctText, ctImage, ctState };

void DeclareTypes(TScriptBinding& unit) {
    unit.Type("THitTest = ( htAbove, htBelow, htNowhere, htOnItem, htOnButton, htOnIcon, htOnIndent, htOnLabel, htOnRight, "
              "htOnStateIcon, htToLeft, htToRight )");
    unit.Type("THitTests = set of THitTest");
    unit.Type("TDisplayCode = ( drBounds, drIcon, drLabel, drSelectBounds )");
    unit.Type("TIconArrangement = ( iaTop, iaLeft )");
    unit.Type("TListArrangement = ( arAlignBottom, arAlignLeft, arAlignRight, arAlignTop, arDefault, arSnapToGrid )");
    // The tree's TVTIncrementalSearch holds isNone, which every script has:
    // the item state without flags takes another name.
    unit.Type("TItemState = ( isNoItemState, isCut, isDropHilited, isFocused, isSelected, isActivating )");
    unit.Type("TItemStates = set of TItemState");
    unit.Type("TItemChange = ( ctText, ctImage, ctState )");
    unit.Type("TSearchDirection = ( sdLeft, sdRight, sdAbove, sdBelow, sdAll )");
    unit.Type("TLVDeletedEvent = Procedure ( Sender : TObject; Item : TListItem)");
    unit.Type("TLVEditingEvent = Procedure ( Sender : TObject; Item : TListItem; var AllowEdit : Boolean)");
    unit.Type("TLVEditedEvent = Procedure ( Sender : TObject; Item : TListItem; var S : string)");
    unit.Type("TLVChangeEvent = Procedure ( Sender : TObject; Item : TListItem; Change : TItemChange)");
    unit.Type("TLVChangingEvent = Procedure ( Sender : TObject; Item : TListItem; Change : TItemChange; var AllowChange : Boolean)");
    unit.Type("TLVSelectItemEvent = Procedure ( Sender : TObject; Item : TListItem; Selected : Boolean)");
    unit.Type("TLVInfoTipEvent = Procedure ( Sender : TObject; Item : TListItem; var InfoTip : string)");
}

void DeclareItemExtras(TScriptBinding& unit, TScriptEngine& engine) {
    const char* cls = "TListItem";
    for (const auto& [name, role] : {std::pair{"ImageIndex", kImageIndex}, {"StateIndex", kStateIndex},
                                     {"OverlayIndex", kOverlayIndex}, {"Indent", kIndent}}) {
        const bool image = role != kIndent;
        unit.Property(
            cls, name, image ? "TImageIndex" : "Integer", A::ReadWrite,
            [role, image](TScriptCall& c) {
                const QVariant v = Item(c).data(0, role);
                c.Result() = TScriptValue::Int(v.isValid() ? v.toInt() : image ? -1 : 0);
            },
            [role](TScriptCall& c) { Item(c).setData(0, role, static_cast<int>(c.Arg(1).i)); });
    }
    for (const auto& [name, role] : {std::pair{"Cut", kCut}, {"DropTarget", kDropTarget}})
        unit.Property(
            cls, name, "Boolean", A::ReadWrite, [role](TScriptCall& c) { c.Result() = TScriptValue::Bool(Item(c).data(0, role).toBool()); },
            [role](TScriptCall& c) { Item(c).setData(0, role, c.Arg(1).i != 0); });
    unit.Property(
        cls, "SubItemImages", "Integer Integer", A::ReadWrite,
        [](TScriptCall& c) {
            const QVariantMap images = Item(c).data(0, kSubItemImages).toMap();
            c.Result() = TScriptValue::Int(images.value(QString::number(c.Arg(1).i), -1).toInt());
        },
        [](TScriptCall& c) {
            QVariantMap images = Item(c).data(0, kSubItemImages).toMap();
            images[QString::number(c.Arg(2).i)] = static_cast<int>(c.Arg(1).i);
            Item(c).setData(0, kSubItemImages, images);
        });
    // The place of an item in the icon styles, kept for scripts.
    const auto position = [](TScriptCall& c) { return Item(c).data(0, kPosition).toPoint(); };
    const auto place = [](TScriptCall& c, QPoint p) { Item(c).setData(0, kPosition, p); };
    unit.Property(
        cls, "Position", "TPoint", A::ReadWrite, [position](TScriptCall& c) { c.Result() = PointValue(position(c)); },
        [place](TScriptCall& c) { place(c, PointOf(c.Arg(1))); });
    unit.Method(cls, "function GetPosition: TPoint;", [position](TScriptCall& c) { c.Result() = PointValue(position(c)); });
    unit.Method(cls, "procedure SetPosition(const Value: TPoint);", [place](TScriptCall& c) { place(c, PointOf(c.Arg(1))); });
    unit.Property(
        cls, "Left", "Integer", A::ReadWrite, [position](TScriptCall& c) { c.Result() = TScriptValue::Int(position(c).x()); },
        [position, place](TScriptCall& c) { place(c, QPoint(static_cast<int>(c.Arg(1).i), position(c).y())); });
    unit.Property(
        cls, "Top", "Integer", A::ReadWrite, [position](TScriptCall& c) { c.Result() = TScriptValue::Int(position(c).y()); },
        [position, place](TScriptCall& c) { place(c, QPoint(position(c).x(), static_cast<int>(c.Arg(1).i))); });
    unit.Method(cls, "function DisplayRect(Code: TDisplayCode): TRect;", [](TScriptCall& c) {
        QTreeWidget* view = Item(c).treeWidget();
        c.Result() = RectValue(view ? view->visualItemRect(&Item(c)) : QRect());
    });
    unit.Method(cls, "procedure CancelEdit;", [](TScriptCall& c) {
        if (QTreeWidget* view = Item(c).treeWidget()) view->setFocus();
    });
    unit.Property(cls, "ListView", "TCustomListView", A::ReadOnly, [&engine](TScriptCall& c) {
        c.Result() = ClassedValue(engine, *c.Run().objects, Item(c).treeWidget(), "TListView");
    });
    unit.Property(cls, "Owner", "TListItems", A::ReadOnly, [&engine](TScriptCall& c) {
        c.Result() = ClassedValue(engine, *c.Run().objects, Item(c).treeWidget(), "TListItems");
    });
    unit.Method(cls, "function EditCaption: Boolean;", [](TScriptCall& c) {
        QTreeWidget* view = Item(c).treeWidget();
        if (view) view->editItem(&Item(c), 0);
        c.Result() = TScriptValue::Bool(view != nullptr);
    });
}

// A list column's further members: its alignment follows the header's and
// the column's texts; its bounds, tag and image are kept for scripts.
void DeclareColumnExtras(TScriptBinding& unit) {
    const char* cls = "TListColumn";
    const auto column = [](TScriptCall& c) -> TScriptColumnRef<QTreeWidget>& { return ColumnRef<QTreeWidget>(c, "TListColumn"); };
    unit.Property(
        cls, "Alignment", "TAlignment", A::ReadWrite,
        [column](TScriptCall& c) {
            const int a = column(c).View->headerItem()->textAlignment(column(c).Index);
            c.Result() = TScriptValue::Int(a & Qt::AlignRight ? 1 : a & Qt::AlignHCenter ? 2 : 0);
        },
        [column](TScriptCall& c) {
            auto& col = column(c);
            const Qt::Alignment a = (c.Arg(1).i == 1 ? Qt::AlignRight : c.Arg(1).i == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
            col.View->headerItem()->setTextAlignment(col.Index, a);
            for (int i = 0; i < col.View->topLevelItemCount(); ++i) col.View->topLevelItem(i)->setTextAlignment(col.Index, a);
        });
    for (const auto& [name, type] : {std::pair{"AutoSize", "Boolean"}, {"ImageIndex", "TImageIndex"}, {"MaxWidth", "TWidth"},
                                     {"MinWidth", "TWidth"}, {"Tag", "Integer"}}) {
        const bool flag = std::string(type) == "Boolean";
        unit.Property(
            cls, name, type, A::ReadWrite,
            [column, name, flag](TScriptCall& c) {
                const QVariant v = column(c).View->headerItem()->data(column(c).Index, Qt::UserRole + 1).toMap().value(name);
                c.Result() = flag ? TScriptValue::Bool(v.toBool()) : TScriptValue::Int(v.isValid() ? v.toLongLong() : std::string(name) == "ImageIndex" ? -1 : 0);
            },
            [column, name](TScriptCall& c) {
                auto& col = column(c);
                QVariantMap kept = col.View->headerItem()->data(col.Index, Qt::UserRole + 1).toMap();
                kept[name] = static_cast<qlonglong>(c.Arg(1).i);
                col.View->headerItem()->setData(col.Index, Qt::UserRole + 1, kept);
                if (std::string(name) == "AutoSize" && c.Arg(1).i) col.View->resizeColumnToContents(col.Index);
            });
    }
    unit.Property(cls, "WidthType", "TWidth", A::ReadOnly,
                  [column](TScriptCall& c) { c.Result() = TScriptValue::Int(column(c).View->columnWidth(column(c).Index)); });
}

QTreeWidgetItem* TopItem(QTreeWidget& v, int i) { return i >= 0 && i < v.topLevelItemCount() ? v.topLevelItem(i) : nullptr; }

bool HasStates(QTreeWidget& v, QTreeWidgetItem* item, const std::bitset<256>& states) {
    if (states.test(isSelected) && !item->isSelected()) return false;
    if (states.test(isFocused) && v.currentItem() != item) return false;
    if (states.test(isCut) && !item->data(0, kCut).toBool()) return false;
    if (states.test(isDropHilited) && !item->data(0, kDropTarget).toBool()) return false;
    return true;
}

// The next item after start (from the first for none) that matches the
// text: whole or (partial) its beginning, in any case; inclusive takes start
// itself first; wrap goes round to the top.
QTreeWidgetItem* FindCaption(QTreeWidget& v, int start, const std::string& text, bool partial, bool inclusive, bool wrap) {
    const int count = v.topLevelItemCount();
    const std::string key = LowerCaseUser(text);
    const auto matches = [&](QTreeWidgetItem* item) {
        const std::string caption = LowerCaseUser(item->text(0).toStdString());
        return partial ? caption.rfind(key, 0) == 0 : caption == key;
    };
    const int first = std::max(0, inclusive ? start : start + 1);
    for (int i = first; i < count; ++i)
        if (matches(v.topLevelItem(i))) return v.topLevelItem(i);
    for (int i = 0; wrap && i < std::min(first, count); ++i)
        if (matches(v.topLevelItem(i))) return v.topLevelItem(i);
    return nullptr;
}

void DeclareFinding(TScriptBinding& unit) {
    const char* cls = "TCustomListView";
    unit.Method(cls, "function FindCaption(StartIndex: Integer; Value: string; Partial, Inclusive, Wrap: Boolean): TListItem;",
                [](TScriptCall& c) {
                    QTreeWidget& v = View(c);
                    c.Result() = ItemValue(*c.Run().objects, &v,
                                           FindCaption(v, static_cast<int>(c.Arg(1).i), c.Arg(2).s, c.Arg(3).i != 0, c.Arg(4).i != 0,
                                                       c.Arg(5).i != 0));
                });
    // Across the rows: above is before, below and all after; left and right find none.
    unit.Method(cls, "function GetNextItem(StartItem: TListItem; Direction: TSearchDirection; States: TItemStates): TListItem;",
                [](TScriptCall& c) {
                    QTreeWidget& v = View(c);
                    QTreeWidgetItem* start = ItemOf(c.Arg(1), v);
                    const int64_t direction = c.Arg(2).i;
                    const TScriptValue& set = c.Arg(3);
                    const std::bitset<256> states = set.box ? set.box->bits : std::bitset<256>();
                    const int step = direction == sdAbove ? -1 : 1;
                    QTreeWidgetItem* found = nullptr;
                    if (direction != sdLeft && direction != sdRight) {
                        for (int i = start ? v.indexOfTopLevelItem(start) + step : (step > 0 ? 0 : -1); !found && TopItem(v, i); i += step)
                            if (HasStates(v, v.topLevelItem(i), states)) found = v.topLevelItem(i);
                    }
                    c.Result() = ItemValue(*c.Run().objects, &v, found);
                });
    unit.Method(cls, "function GetItemAt(X, Y: Integer): TListItem;", [](TScriptCall& c) {
        QTreeWidget& v = View(c);
        c.Result() = ItemValue(*c.Run().objects, &v, v.itemAt(static_cast<int>(c.Arg(1).i), static_cast<int>(c.Arg(2).i)));
    });
    unit.Method(cls, "function GetHitTestInfoAt(X, Y: Integer): THitTests;", [](TScriptCall& c) {
        QTreeWidget& v = View(c);
        const QPoint p(static_cast<int>(c.Arg(1).i), static_cast<int>(c.Arg(2).i));
        auto set = std::make_shared<TScriptBox>();
        const QRect area = v.viewport()->rect();
        if (p.y() < 0) set->bits.set(htAbove);
        if (p.y() >= area.height()) set->bits.set(htBelow);
        if (p.x() < 0) set->bits.set(htToLeft);
        if (p.x() >= area.width()) set->bits.set(htToRight);
        if (set->bits.none()) {
            QTreeWidgetItem* item = v.itemAt(p);
            if (!item) set->bits.set(htNowhere);
            else {
                set->bits.set(htOnItem);
                set->bits.set(p.x() < v.visualItemRect(item).left() + v.fontMetrics().horizontalAdvance(item->text(0)) + 8
                                  ? htOnLabel : htOnRight);
            }
        }
        c.Result() = TScriptValue::Boxed(TScriptValueKind::Set, std::move(set));
    });
    // The item at the point, else the nearest one in the direction (across the rows).
    unit.Method(cls, "function GetNearestItem(Point: TPoint; Direction: TSearchDirection): TListItem;", [](TScriptCall& c) {
        QTreeWidget& v = View(c);
        const QPoint p = PointOf(c.Arg(1));
        QTreeWidgetItem* found = v.itemAt(p);
        const bool down = c.Arg(2).i != sdAbove;
        for (int i = 0; !found && i < v.topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = v.topLevelItem(down ? i : v.topLevelItemCount() - 1 - i);
            const QRect r = v.visualItemRect(item);
            if (down ? r.top() >= p.y() : r.bottom() <= p.y()) found = item;
        }
        c.Result() = ItemValue(*c.Run().objects, &v, found);
    });
    unit.Method(cls, "function GetSearchString: string;", [](TScriptCall& c) {
        View(c);
        c.Result() = TScriptValue::Str({});
    });
    unit.Property(
        cls, "DropTarget", "TListItem", A::ReadWrite,
        [](TScriptCall& c) {
            QTreeWidget& v = View(c);
            QTreeWidgetItem* found = nullptr;
            for (int i = 0; !found && i < v.topLevelItemCount(); ++i)
                if (v.topLevelItem(i)->data(0, kDropTarget).toBool()) found = v.topLevelItem(i);
            c.Result() = ItemValue(*c.Run().objects, &v, found);
        },
        [](TScriptCall& c) {
            QTreeWidget& v = View(c);
            QTreeWidgetItem* target = ItemOf(c.Arg(1), v);
            for (int i = 0; i < v.topLevelItemCount(); ++i) v.topLevelItem(i)->setData(0, kDropTarget, v.topLevelItem(i) == target);
        });
    unit.Method(cls, "function AlphaSort: Boolean;", [](TScriptCall& c) {
        View(c).sortItems(0, Qt::AscendingOrder);
        c.Result() = TScriptValue::Bool(true);
    });
    // An editor of an item is a child of the viewport that has the focus.
    unit.Method(cls, "function IsEditing: Boolean;", [](TScriptCall& c) {
        QWidget* focus = QApplication::focusWidget();
        c.Result() = TScriptValue::Bool(focus && focus != View(c).viewport() && View(c).viewport()->isAncestorOf(focus));
    });
    unit.Method(cls, "function StringWidth(S: string): Integer;", [](TScriptCall& c) {
        c.Result() = TScriptValue::Int(View(c).fontMetrics().horizontalAdvance(QString::fromStdString(c.Arg(1).s)));
    });
    unit.Method(cls, "procedure Scroll(DX, DY: Integer);", [](TScriptCall& c) {
        QTreeWidget& v = View(c);
        v.horizontalScrollBar()->setValue(v.horizontalScrollBar()->value() + static_cast<int>(c.Arg(1).i));
        v.verticalScrollBar()->setValue(v.verticalScrollBar()->value() + static_cast<int>(c.Arg(2).i));
    });
    unit.Method(cls, "procedure UpdateItems(FirstIndex, LastIndex: Integer);", [](TScriptCall& c) { View(c).viewport()->update(); });
    unit.Property(cls, "TopItem", "TListItem", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = ItemValue(*c.Run().objects, &View(c), View(c).itemAt(1, 1)); });
    unit.Property(cls, "VisibleRowCount", "Integer", A::ReadOnly, [](TScriptCall& c) {
        QTreeWidget& v = View(c);
        const int row = v.topLevelItemCount() ? std::max(1, v.visualItemRect(v.topLevelItem(0)).height()) : v.fontMetrics().height() + 4;
        c.Result() = TScriptValue::Int(v.viewport()->height() / row);
    });
    unit.Property(cls, "BoundingRect", "TRect", A::ReadOnly, [](TScriptCall& c) { c.Result() = RectValue(View(c).viewport()->rect()); });
    unit.Property(cls, "ViewOrigin", "TPoint", A::ReadOnly, [](TScriptCall& c) {
        QTreeWidget& v = View(c);
        c.Result() = PointValue(QPoint(v.horizontalScrollBar()->value(), v.verticalScrollBar()->value()));
    });
}

// The work areas of a view, kept on it.
struct TWorkAreaData {
    QRect Rect;
    int64_t Color = 0x1FFFFFFF;  // clNone
};

class TWorkAreaList : public QObject {
public:
    explicit TWorkAreaList(QObject* view) : QObject(view) { setObjectName("kxWorkAreas"); }
    std::vector<std::shared_ptr<TWorkAreaData>> Areas;
    static TWorkAreaList& Of(QTreeWidget& view) {
        auto* list = view.findChild<TWorkAreaList*>("kxWorkAreas", Qt::FindDirectChildrenOnly);
        return list ? *list : *new TWorkAreaList(&view);
    }
};

// A work area as scripts hold it: alive while its view keeps it.
struct TWorkAreaRef {
    QPointer<QTreeWidget> View;
    std::weak_ptr<TWorkAreaData> Area;
};

TScriptValue AreaValue(TScriptCall& c, QTreeWidget& view, const std::shared_ptr<TWorkAreaData>& area) {
    auto* ref = new TWorkAreaRef{&view, area};
    return c.Run().objects->ValueOf(ref, [ref] { return ref->View && !ref->Area.expired(); }, [ref] { delete ref; });
}

TWorkAreaData& Area(TScriptCall& c) {
    auto* ref = ScriptHostAs<TWorkAreaRef>(c.Arg(0));
    std::shared_ptr<TWorkAreaData> area = ref && ref->View ? ref->Area.lock() : nullptr;
    if (!area) ScriptNotA(c, "TWorkArea");
    return *area;
}

size_t AreaIndex(TScriptCall& c, size_t count, int64_t index, bool end) {
    if (index < 0 || index > static_cast<int64_t>(count) || (!end && index == static_cast<int64_t>(count)))
        ScriptListIndexError(c, index);
    return static_cast<size_t>(index);
}

void DeclareWorkAreas(TScriptBinding& unit, TScriptEngine& engine) {
    unit.Property(
        "TWorkArea", "Rect", "TRect", A::ReadWrite, [](TScriptCall& c) { c.Result() = RectValue(Area(c).Rect); },
        [](TScriptCall& c) { Area(c).Rect = RectOf(c.Arg(1)); });
    unit.Property(
        "TWorkArea", "Color", "TColor", A::ReadWrite, [](TScriptCall& c) { c.Result() = TScriptValue::Int(Area(c).Color); },
        [](TScriptCall& c) { Area(c).Color = c.Arg(1).i; });
    const char* cls = "TWorkAreas";
    const auto insert = [](TScriptCall& c, size_t at) {
        auto& areas = TWorkAreaList::Of(View(c)).Areas;
        auto area = std::make_shared<TWorkAreaData>();
        areas.insert(areas.begin() + static_cast<std::ptrdiff_t>(at), area);
        c.Result() = AreaValue(c, View(c), area);
    };
    unit.Method(cls, "function Add: TWorkArea;", [insert](TScriptCall& c) { insert(c, TWorkAreaList::Of(View(c)).Areas.size()); });
    unit.Method(cls, "function Insert(Index: Integer): TWorkArea;", [insert](TScriptCall& c) {
        insert(c, AreaIndex(c, TWorkAreaList::Of(View(c)).Areas.size(), c.Arg(1).i, true));
    });
    unit.Method(cls, "procedure Delete(Index: Integer);", [](TScriptCall& c) {
        auto& areas = TWorkAreaList::Of(View(c)).Areas;
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(AreaIndex(c, areas.size(), c.Arg(1).i, false)));
    });
    unit.Property(cls, "Count", "Integer", A::ReadOnly, [](TScriptCall& c) {
        c.Result() = TScriptValue::Int(static_cast<int64_t>(TWorkAreaList::Of(View(c)).Areas.size()));
    });
    unit.Property(cls, "Items", "TWorkArea Integer", A::ReadOnly, [](TScriptCall& c) {
        auto& areas = TWorkAreaList::Of(View(c)).Areas;
        c.Result() = AreaValue(c, View(c), areas[AreaIndex(c, areas.size(), c.Arg(1).i, false)]);
    });
    unit.DefaultProperty(cls, "Items");
    unit.Property("TCustomListView", "WorkAreas", "TWorkAreas", A::ReadOnly,
                  [&engine](TScriptCall& c) { c.Result() = ClassedValue(engine, *c.Run().objects, &View(c), "TWorkAreas"); });
    // The first work area that holds the item's place; -1 for none.
    unit.Method("TListItem", "function WorkArea: Integer;", [](TScriptCall& c) {
        QTreeWidget* view = Item(c).treeWidget();
        const QPoint p = Item(c).data(0, kPosition).toPoint();
        int found = -1;
        if (view) {
            const auto& areas = TWorkAreaList::Of(*view).Areas;
            for (size_t i = 0; i < areas.size() && found < 0; ++i)
                if (areas[i]->Rect.contains(p)) found = static_cast<int>(i);
        }
        c.Result() = TScriptValue::Int(found);
    });
}

void DeclareViewSwitches(TScriptBinding& unit, TScriptEngine& engine) {
    // Switches kept on the view for scripts.
    for (const auto& [cls, name] : {std::pair{"TCustomListView", "HotTrack"}, {"TCustomListView", "FlatScrollBars"},
                                    {"TCustomListView", "FullDrag"}, {"TListView", "HideSelection"},
                                    {"TIconOptions", "AutoArrange"}, {"TIconOptions", "WrapText"}}) {
        const QByteArray key = QByteArray("kx") + name;
        unit.Property(
            cls, name, "Boolean", A::ReadWrite, [key](TScriptCall& c) { c.Result() = TScriptValue::Bool(View(c).property(key).toBool()); },
            [key](TScriptCall& c) { View(c).setProperty(key, c.Arg(1).i != 0); });
    }
    unit.Property(
        "TIconOptions", "Arrangement", "TIconArrangement", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::Int(View(c).property("kxArrangement").toInt()); },
        [](TScriptCall& c) { View(c).setProperty("kxArrangement", static_cast<int>(c.Arg(1).i)); });
    unit.Property("TListView", "IconOptions", "TIconOptions", A::ReadOnly,
                  [&engine](TScriptCall& c) { c.Result() = ClassedValue(engine, *c.Run().objects, &View(c), "TIconOptions"); });
    unit.Property(
        "TListView", "ColumnClick", "Boolean", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::Bool(View(c).header()->sectionsClickable()); },
        [](TScriptCall& c) { View(c).header()->setSectionsClickable(c.Arg(1).i != 0); });
    unit.Method("TCustomListView", "procedure Arrange(Code: TListArrangement);", [](TScriptCall& c) { View(c).viewport()->update(); });
    // The image lists, as components: the view keeps them for scripts.
    for (const char* name : {"SmallImages", "LargeImages", "StateImages"}) {
        const QByteArray key = QByteArray("kx") + name;
        unit.Property(
            "TListView", name, "TComponent", A::ReadWrite,
            [&engine, key](TScriptCall& c) {
                QObject* images = View(c).property(key).value<QPointer<QObject>>().data();
                c.Result() = ClassedValue(engine, *c.Run().objects, images, "TComponent");
            },
            [key](TScriptCall& c) {
                View(c).setProperty(key, QVariant::fromValue(QPointer<QObject>(ScriptHostAs<QObject>(c.Arg(1)))));
            });
    }
}

QObject* ViewObject(TScriptCall& c) { return &View(c); }

QTreeWidget* ViewOf(QObject* o) { return static_cast<QTreeWidget*>(o); }

void DeclareEvents(TScriptBinding& unit, TScriptEngine& engine) {
    auto events = TScriptEventStore::Make(engine);
    using TFire = TScriptEventStore::TFire;
    const char* cls = "TListView";
    const auto item = [](TScriptObjectTable& objects, QTreeWidget* v, QTreeWidgetItem* i) { return ItemValue(objects, v, i); };
    events->Declare(unit, cls, "OnSelectItem", "TLVSelectItemEvent", ViewObject,
                    [item](QObject* o, QObject* context, TFire fire, TScriptObjectTable& objects) {
                        QTreeWidget* v = ViewOf(o);
                        auto selected = std::make_shared<std::set<QTreeWidgetItem*>>();
                        for (QTreeWidgetItem* i : v->selectedItems()) selected->insert(i);
                        QObject::connect(v, &QTreeWidget::itemSelectionChanged, context, [=, &objects] {
                            std::set<QTreeWidgetItem*> now;
                            for (QTreeWidgetItem* i : v->selectedItems()) now.insert(i);
                            for (int n = 0; n < v->topLevelItemCount(); ++n) {
                                QTreeWidgetItem* i = v->topLevelItem(n);
                                if (selected->count(i) == now.count(i)) continue;
                                TScriptValues args{item(objects, v, i), TScriptValue::Bool(now.count(i) > 0)};
                                fire(args);
                            }
                            *selected = now;
                        });
                    });
    events->Declare(unit, cls, "OnChange", "TLVChangeEvent", ViewObject,
                    [item](QObject* o, QObject* context, TFire fire, TScriptObjectTable& objects) {
                        QTreeWidget* v = ViewOf(o);
                        QObject::connect(v, &QTreeWidget::itemChanged, context, [=, &objects](QTreeWidgetItem* i, int) {
                            TScriptValues args{item(objects, v, i), TScriptValue::Int(ctText)};
                            fire(args);
                        });
                        QObject::connect(v, &QTreeWidget::currentItemChanged, context, [=, &objects](QTreeWidgetItem* i, QTreeWidgetItem*) {
                            if (!i) return;
                            TScriptValues args{item(objects, v, i), TScriptValue::Int(ctState)};
                            fire(args);
                        });
                    });
    events->Declare(unit, cls, "OnInsert", "TLVDeletedEvent", ViewObject,
                    [item](QObject* o, QObject* context, TFire fire, TScriptObjectTable& objects) {
                        QTreeWidget* v = ViewOf(o);
                        QObject::connect(v->model(), &QAbstractItemModel::rowsInserted, context,
                                         [=, &objects](const QModelIndex& parent, int first, int last) {
                                             for (int n = first; !parent.isValid() && n <= last; ++n) {
                                                 TScriptValues args{item(objects, v, v->topLevelItem(n))};
                                                 fire(args);
                                             }
                                         });
                    });
    const auto itemOf = [](QTreeWidget* v, const QModelIndex& i) { return v->topLevelItem(i.row()); };
    events->Declare(unit, cls, "OnEditing", "TLVEditingEvent", ViewObject,
                    [item, itemOf](QObject* o, QObject* context, TFire fire, TScriptObjectTable& objects) {
                        QTreeWidget* v = ViewOf(o);
                        TScriptEditDelegate::Of(*v).SetCanEdit("OnEditing", context, [=, &objects](const QModelIndex& i) {
                            TScriptValues args{item(objects, v, itemOf(v, i)), TScriptValue::Bool(true)};
                            return !fire(args) || args[1].i != 0;
                        });
                    });
    events->Declare(unit, cls, "OnEdited", "TLVEditedEvent", ViewObject,
                    [item, itemOf](QObject* o, QObject* context, TFire fire, TScriptObjectTable& objects) {
                        QTreeWidget* v = ViewOf(o);
                        TScriptEditDelegate::Of(*v).SetCommit("OnEdited", context, [=, &objects](const QModelIndex& i, QString& text) {
                            TScriptValues args{item(objects, v, itemOf(v, i)), TScriptValue::Str(text.toStdString())};
                            if (fire(args)) text = QString::fromStdString(args[1].s);
                            return true;
                        });
                    });
    events->Declare(unit, cls, "OnInfoTip", "TLVInfoTipEvent", ViewObject,
                    [item](QObject* o, QObject* context, TFire fire, TScriptObjectTable& objects) {
                        QTreeWidget* v = ViewOf(o);
                        WatchEvents(v->viewport(), context, QEvent::ToolTip, [=, &objects](QEvent* e) {
                            auto* help = static_cast<QHelpEvent*>(e);
                            QTreeWidgetItem* i = v->itemAt(help->pos());
                            if (!i) return;
                            TScriptValues args{item(objects, v, i), TScriptValue::Str({})};
                            if (fire(args) && !args[1].s.empty())
                                QToolTip::showText(help->globalPos(), QString::fromStdString(args[1].s), v);
                        });
                    });
    const auto notify = [](QObject* o, QObject* context, TFire fire, void (QAbstractItemView::*signal)(const QModelIndex&)) {
        QObject::connect(ViewOf(o), signal, context, [fire](const QModelIndex&) {
            TScriptValues args;
            fire(args);
        });
    };
    events->Declare(unit, cls, "OnClick", "TNotifyEvent", ViewObject, [notify](QObject* o, QObject* context, TFire fire, TScriptObjectTable&) {
        notify(o, context, fire, &QAbstractItemView::clicked);
    });
    events->Declare(unit, cls, "OnDblClick", "TNotifyEvent", ViewObject, [notify](QObject* o, QObject* context, TFire fire, TScriptObjectTable&) {
        notify(o, context, fire, &QAbstractItemView::doubleClicked);
    });
    events->Declare(unit, cls, "ONRESIZE", "TNotifyEvent", ViewObject, [](QObject* o, QObject* context, TFire fire, TScriptObjectTable&) {
        WatchEvents(o, context, QEvent::Resize, [fire](QEvent*) {
            TScriptValues args;
            fire(args);
        });
    });
    // The view asks no leave before a change: the procedure is only kept.
    events->Declare(unit, cls, "OnChanging", "TLVChangingEvent", ViewObject, [](QObject*, QObject*, TFire, TScriptObjectTable&) {});
}

// The collections of a view made for it: the view's own ones.
void DeclareConstructors(TScriptBinding& unit, TScriptEngine& engine) {
    for (const char* cls : {"TListItems", "TListColumns", "TIconOptions"}) {
        unit.Method(cls, "constructor Create(AOwner: TCustomListView);", [&engine, cls](TScriptCall& c) {
            auto* view = qobject_cast<QTreeWidget*>(ScriptHostAs<QObject>(c.Arg(0)));
            if (!view) ScriptNotA(c, "TCustomListView");
            c.Result() = ClassedValue(engine, *c.Run().objects, view, cls);
        });
    }
}

}  // namespace

void DeclareListViewExtras(TScriptBinding& unit, TScriptEngine& engine) {
    DeclareTypes(unit);
    unit.Class("TWorkArea");
    unit.Class("TWorkAreas");
    unit.Class("TIconOptions");
    DeclareConstructors(unit, engine);
    DeclareItemExtras(unit, engine);
    DeclareColumnExtras(unit);
    DeclareFinding(unit);
    DeclareWorkAreas(unit, engine);
    DeclareViewSwitches(unit, engine);
    DeclareEvents(unit, engine);
}

}  // namespace kx
