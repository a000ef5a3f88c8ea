/*
 * Keeps one menu in step with the open sessions and their solutions, one session per call.
 * BuildSolutionsMenu finds the session's old items by their tags, reuses the first one and makes
 * the others anew, on the top level for the DATA type and in a submenu per type for the rest.
 * Separators and icons are then put right for the menu as it now stands, and the check marks may
 * follow. The tags are what links items to sessions between calls, so sessions are compared by
 * address and must outlive their items.
 */
#include "client/ui/menus/solutions_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "client/core/caches/cached_icons.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/ui/menus/menu_item_tags.h"
#include "client/ui/picture_icons.h"
#include "common/language/language_manager.h"

namespace kx {
namespace {

constexpr std::string_view kDataDbType = "DATA";
constexpr std::string_view kCaptionTail = "   ";
constexpr int kSessionImage = 3;
constexpr const char* kImageIndexProperty = "kxImageIndex";

// A type submenu carries a tag as well, but does not count as an item of a session.
bool IsSessionTag(const TMenuItemTag* tag) {
    return dynamic_cast<const TKX_SOL_ID*>(tag) || dynamic_cast<const TKX_KOD*>(tag);
}

bool OfSession(const TMenuItemTag* tag, const TKartexOpenDatabase* session) {
    if (const auto* t = dynamic_cast<const TKX_SOL_ID*>(tag)) return t->Session == session;
    if (const auto* t = dynamic_cast<const TKX_KOD*>(tag)) return t->Session == session;
    return false;
}

const TKX_CATHEGORY* TypeTag(const QAction* item) { return dynamic_cast<const TKX_CATHEGORY*>(ItemTag(item)); }

struct TFoundItem {
    QMenu* Parent = nullptr;
    QAction* Item = nullptr;
};

// The session's first item: on the top level first, then depth first.
TFoundItem FindSessionItem(QMenu& menu, const TKartexOpenDatabase* session) {
    for (QAction* item : menu.actions())
        if (OfSession(ItemTag(item), session)) return {&menu, item};
    for (QAction* item : menu.actions())
        if (item->menu() && !item->menu()->isEmpty())
            if (TFoundItem found = FindSessionItem(*item->menu(), session); found.Item) return found;
    return {};
}

void DeleteLaterSessionItems(const TFoundItem& found, const TKartexOpenDatabase* session) {
    // The list is a copy, so deleting items does not disturb the loop. Items before the found one
    // need no test, because FindSessionItem returns the first on its level.
    const QList<QAction*> items = found.Parent->actions();
    for (qsizetype i = items.indexOf(found.Item) + 1; i < items.size(); ++i)
        if (OfSession(ItemTag(items[i]), session)) DeleteMenuItem(items[i]);
}

void DeleteAllSessionItems(QMenu& menu, const TKartexOpenDatabase* session) {
    for (QAction* item : menu.actions()) {
        if (OfSession(ItemTag(item), session))
            DeleteMenuItem(item);
        else if (item->menu() && item->menu()->menuAction() == item)
            DeleteAllSessionItems(*item->menu(), session);
    }
}

// No separator line at the ends or right after another one.
void CollapseSeparators(QMenu& menu) {
    // Holds the last item kept; null at the start makes a leading line go. Line, A, line, line, B,
    // line becomes A, line, B, the last line being removed after the loop.
    QAction* previous = nullptr;
    for (QAction* item : menu.actions()) {
        if (item->isSeparator() && (!previous || previous->isSeparator())) {
            delete item;
            continue;
        }
        previous = item;
    }
    if (previous && previous->isSeparator()) delete previous;
}

QAction* InsertSeparatorAt(QMenu& menu, int index) {
    const QList<QAction*> items = menu.actions();
    QAction* before = index < items.size() ? items[index] : nullptr;
    return menu.insertSeparator(before);
}

// Walking back from the last item to the third: type submenus are passed,
// a line right after one is dropped; a session item gets a line after it.
void FixTopLevelSeparators(QMenu& top) {
    if (top.actions().size() < 2) return;
    // With sessions A, B, C and a type submenu T, the walk passes T and puts a line after C, at
    // index 3. On the next run it meets that line with C before it and stops, so lines do not pile
    // up.
    for (int i = static_cast<int>(top.actions().size()) - 1; i >= 2;) {
        const QList<QAction*> items = top.actions();
        // After a deletion i stays the same and now points at the item that moved up. If the
        // deleted one was the last, nothing moved up and the walk ends here.
        if (i >= items.size()) break;
        QAction* item = items[i];
        if (TypeTag(item)) {
            --i;
        } else if (!ItemTag(item)) {
            if (!TypeTag(items[i - 1])) break;
            delete item;
        } else {
            InsertSeparatorAt(top, i + 1);
            break;
        }
    }
    CollapseSeparators(top);
}

QMenu* TypeSubmenu(QMenu& top, const std::string& dbType) {
    for (QAction* item : top.actions())
        if (const TKX_CATHEGORY* tag = TypeTag(item); tag && tag->DbType == dbType) return item->menu();
    auto* submenu = new QMenu(&top);
    const std::string key = "STR_DBTYPE_" + dbType;
    const std::string text = LangConst("STR_DBTYPE_" + dbType, "");
    // An empty text or the bare key counts as a missing translation, and the type's code then
    // serves as the title.
    const bool missing = text.empty() || text == key;
    submenu->setTitle(QString::fromStdString((missing ? dbType : text) + std::string(kCaptionTail)));
    top.addMenu(submenu);
    // Checkable so that CheckItems can mark the submenu when an item inside it is checked.
    submenu->menuAction()->setCheckable(true);
    SetItemTag(submenu->menuAction(), new TKX_CATHEGORY(dbType));
    FixTopLevelSeparators(top);
    return submenu;
}

// After the last item of any session; 0 when there is none.
int InsertPosition(const QMenu& parent) {
    // For A, B, a line and a type submenu the result is 2, which keeps a new session ahead of the
    // line and the submenus.
    const QList<QAction*> items = parent.actions();
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i)
        if (IsSessionTag(ItemTag(items[i]))) return i + 1;
    return 0;
}

QActionGroup& RadioGroup(QMenu& parent) {
    // The group is a direct child of its menu, so every menu has its own and the search does not
    // pick up the group of a submenu.
    auto* group = parent.findChild<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly);
    if (!group) {
        group = new QActionGroup(&parent);
        // At most one item of the menu is checked, and none is allowed as well, as when the
        // current session sits in another submenu.
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    }
    return *group;
}

QAction* InsertRadioItem(QMenu& parent, int index) {
    auto* item = new QAction(&parent);
    item->setCheckable(true);
    RadioGroup(parent).addAction(item);
    const QList<QAction*> items = parent.actions();
    // An index past the end gives a null position, which appends the item.
    parent.insertAction(index < items.size() ? items[index] : nullptr, item);
    return item;
}

void SetUpItem(QAction* item, const std::string& caption, TMenuItemTag* tag, int imageIndex,
               const TMenuClickHandler& onClick) {
    item->setText(QString::fromStdString(caption));
    SetItemTag(item, tag);
    // The icon itself is set later by ApplyImages, once the length of the finished menu has
    // decided between small and large images.
    item->setProperty(kImageIndexProperty, imageIndex);
    // A reused item still has the handler of the previous build; without this one click would call
    // onClick twice.
    QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
    if (onClick) QObject::connect(item, &QAction::triggered, item, [onClick, item] { onClick(item); });
}

// A line before the session's items: after the nearest earlier item of
// another session or class. An existing line ends the search, so that
// rebuilding never stacks lines.
void PutSeparatorBefore(QMenu& parent, const TKartexOpenDatabase* session) {
    // For A1, B1, B2 and session B, the search starts before B2, passes B1 and puts the line after
    // A1. The next rebuild meets that line first and returns. If the session has no items, last
    // stays -1 and nothing happens.
    const QList<QAction*> items = parent.actions();
    int last = -1;
    for (int i = 0; i < items.size(); ++i)
        if (OfSession(ItemTag(items[i]), session)) last = i;
    for (int i = last - 1; i >= 0; --i) {
        const TMenuItemTag* tag = ItemTag(items[i]);
        if (!tag) {
            if (items[i]->isSeparator()) return;
            continue;
        }
        if (OfSession(tag, session)) continue;
        InsertSeparatorAt(parent, i + 1);
        return;
    }
}

int LargestLevel(const QMenu& menu) {
    // The length of the longest single level, separators included, not the sum over the submenus.
    int largest = static_cast<int>(menu.actions().size());
    for (const QAction* item : menu.actions())
        if (item->menu() && item->menu()->menuAction() == item) largest = std::max(largest, LargestLevel(*item->menu()));
    return largest;
}

void ApplyImages(QMenu& menu, const TPictureList& images) {
    for (QAction* item : menu.actions()) {
        if (item->menu() && item->menu()->menuAction() == item) ApplyImages(*item->menu(), images);
        if (!IsSessionTag(ItemTag(item))) continue;
        item->setIcon(PictureIcon(images, item->property(kImageIndexProperty).toInt()));
    }
}

// Long menus take the 16-pixel solution images, others the 32-pixel ones.
void ApplyMenuImages(QMenu& menu, const TKartexOpenDatabase& session) {
    if (!session.Owner) return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->size().height() : 768;
    // The limit grows with the screen: at a height of 1080 it is 1080 * 5 / 288 = 18.75, rounded
    // to 19, so small images start at 20 items on one level. At 768 the limit is 13.
    const bool small = LargestLevel(menu) > static_cast<int>(std::lround(screenHeight * 5.0 / 288));
    // All session items in the menu are given their icon again, not just this session's, since one
    // more item can push the menu over the limit.
    ApplyImages(menu, (small ? session.Owner->SmallHeap : session.Owner->LargeHeap).Images());
}

// Sets the mark of each item except separators, so whatever checks does not accept is unchecked. A
// submenu is checked when something inside it is, and the result says whether anything matched.
// For an untagged item checks receives null.
bool CheckItems(QMenu& menu, const std::function<bool(const TMenuItemTag*)>& checks) {
    bool any = false;
    for (QAction* item : menu.actions()) {
        if (item->isSeparator()) continue;
        bool checked = false;
        if (item->menu() && item->menu()->menuAction() == item)
            checked = CheckItems(*item->menu(), checks);
        else
            checked = checks(ItemTag(item));
        item->setChecked(checked);
        any = any || checked;
    }
    return any;
}

}  // namespace

std::string SolutionItemCaption(const TKartexOpenDatabase& session, const TKX_Solution* solution) {
    // The alias too, logged in or not: databases of one server differ by it alone.
    const std::string display = ConnectionDisplayName(session.Connection, kLocalServerName, true);
    if (!solution) return display + std::string(kCaptionTail);
    // Short name AB, name Sales and display name X give "AB - Sales (X)" followed by the tail.
    return solution->ShortName + " - " + solution->Name + " (" + display + ")" + std::string(kCaptionTail);
}

void BuildSolutionsMenu(QMenu& menu, TKartexOpenDatabase& session, const TMenuClickHandler& onClick) {
    const std::string& dbType = session.GetDBTypeText();
    TFoundItem found;
    QMenu* target = nullptr;
    // Runs at most twice. If the session's first item already sits in the right menu, or there is
    // none, the first pass ends the loop. Otherwise all its items are deleted, and the second pass
    // finds nothing and leaves with the new target.
    for (;;) {
        found = FindSessionItem(menu, &session);
        if (found.Item) DeleteLaterSessionItems(found, &session);
        target = dbType == kDataDbType ? &menu : TypeSubmenu(menu, dbType);
        if (!found.Item || found.Parent == target) break;
        // The database type changed: the items move to the new parent.
        DeleteAllSessionItems(menu, &session);
        // The old type submenu goes as well once its last item has left; the top menu itself is
        // never deleted.
        if (found.Parent != &menu && found.Parent->isEmpty()) DeleteMenuItem(found.Parent->menuAction());
    }
    // True also for a session whose items were just deleted because its type changed.
    const bool isNew = !found.Item;
    const int at = InsertPosition(*target);
    const TKX_SolutionList& solutions = *session.Solutions;
    if (solutions.GetCount() > 0) {
        QAction* previous = nullptr;
        for (int i = 0; i < solutions.GetCount(); ++i) {
            const TKX_Solution& solution = solutions.GetSolution(i);
            // The first solution takes over the found item, so a rebuilt session keeps its place
            // in the menu. The later ones go in right behind their predecessor; only the first
            // item of a new session uses at.
            QAction* item = i == 0 && found.Item
                                ? found.Item
                                : InsertRadioItem(*target, previous ? static_cast<int>(target->actions().indexOf(previous)) + 1 : at);
            SetUpItem(item, SolutionItemCaption(session, &solution),
                      new TKX_SOL_ID(&session, static_cast<int16_t>(solution.SolId)), solution.IconIndex, onClick);
            previous = item;
        }
    } else {
        QAction* item = found.Item ? found.Item : InsertRadioItem(*target, at);
        SetUpItem(item, SolutionItemCaption(session, nullptr), new TKX_KOD(&session), kSessionImage, onClick);
    }
    // The items must be in place before the lines are set, and the lines before the images are
    // chosen, because LargestLevel counts separators too.
    PutSeparatorBefore(*target, &session);
    CollapseSeparators(*target);
    if (target == &menu) FixTopLevelSeparators(menu);
    CollapseSeparators(menu);  // items that moved away may have left lines behind
    ApplyMenuImages(menu, session);
    const bool common = session.Connection && session.Connection->IsCommon;
    // An inactive session leaves the marks alone, and so does an active one that was already in
    // the menu, is of generation 4 and has no common connection.
    if (session.Active && (isNew || session.Generation() != 4 || common)) {
        // A solution id below 1 means that no solution is chosen, so the mark goes to the item
        // that stands for the session itself.
        if (session.SolIdValue() < 1)
            CheckSessionItems(menu, &session);
        else
            CheckSolutionItems(menu, &session, session.SolIdValue());
    }
}

bool CheckSolutionItems(QMenu& menu, const TKartexOpenDatabase* session, int solId) {
    return CheckItems(menu, [&](const TMenuItemTag* tag) {
        const auto* t = dynamic_cast<const TKX_SOL_ID*>(tag);
        // The session is compared along with the id, since two sessions may have solutions with
        // the same number.
        return t && t->Session == session && t->SolId == solId;
    });
}

bool CheckSessionItems(QMenu& menu, const TKartexOpenDatabase* session) {
    return CheckItems(menu, [&](const TMenuItemTag* tag) {
        const auto* t = dynamic_cast<const TKX_KOD*>(tag);
        return t && t->Session == session;
    });
}

}  // namespace kx
