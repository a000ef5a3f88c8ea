#pragma once
// The objects that menu items carry, so that a click can be traced back to a
// session, a solution, a database type or a shortcut. A tag is a child of its
// item's action: it goes with the item, and setting another one frees it.
#include <QObject>

#include <cstdint>
#include <string>

class QAction;
class QMenu;

namespace kx {

class TKartexOpenDatabase;
class TKX_ShortCutBase;

class TMenuItemTag : public QObject {
    Q_OBJECT
};

// One solution of one session (the session is not owned).
class TKX_SOL_ID : public TMenuItemTag {
    Q_OBJECT
public:
    TKX_SOL_ID(TKartexOpenDatabase* session, int16_t solId) : Session(session), SolId(solId) {}
    TKartexOpenDatabase* Session;
    int16_t SolId;
};

// The submenu of a database type.
class TKX_CATHEGORY : public TMenuItemTag {
    Q_OBJECT
public:
    explicit TKX_CATHEGORY(std::string dbType) : DbType(std::move(dbType)) {}
    std::string DbType;
};

// A session without solutions (not owned).
class TKX_KOD : public TMenuItemTag {
    Q_OBJECT
public:
    explicit TKX_KOD(TKartexOpenDatabase* session) : Session(session) {}
    TKartexOpenDatabase* Session;
};

// A shortcut group or a shortcut (not owned).
class TKX_ShortCut_ID : public TMenuItemTag {
    Q_OBJECT
public:
    explicit TKX_ShortCut_ID(TKX_ShortCutBase* node) : Node(node) {}
    TKX_ShortCutBase* Node;
};

// The item's tag; nullptr for an untagged item.
TMenuItemTag* ItemTag(const QAction* item);
// Gives the item the tag (the old one is freed); nullptr only frees.
void SetItemTag(QAction* item, TMenuItemTag* tag);
// Deletes an item with its tag and, for a submenu, with everything in it.
void DeleteMenuItem(QAction* item);
// Frees every item of the menu, with its tags and submenus.
void ClearMenuWithTags(QMenu& menu);
// Deletes the top-level items that carry a tag; untagged items stay.
void ClearTaggedMenuItems(QMenu& menu);
// Marks every item whose index is a multiple of n (item 0 included) as the
// start of a new column; the others as none. Qt menus lay their columns out
// themselves, so the mark is kept on the item for whoever draws it.
void SetMenuColumns(QMenu& menu, int n);
bool StartsMenuColumn(const QAction* item);

}  // namespace kx
