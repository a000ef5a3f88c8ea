#pragma once
// The Show menu's entries of a session's universal views (its query
// templates): a separator and one entry per view above a given entry of the
// menu, in caption order, named after their captions as components of the
// window that owns the menu. The menu keeps its other entries.
#include <QIcon>
#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace kx {

class TKartexOpenDatabase;

// The image (of the window's action images) of a view without its own.
inline constexpr int kViewNoIconImage = 56;

class TViewsMenu : public QObject {
public:
    // owner: the window whose component names the entries' names avoid.
    TViewsMenu(QMenu& menu, QWidget& owner);

    // The entries of the session's views above the entry before (when the
    // menu holds it); noIcon is the image of a view without its own. Without
    // a session no entries stay. The session is kept in any case.
    void Rebuild(TKartexOpenDatabase* session, QAction* before, const QIcon& noIcon);
    // Takes the entries out of the menu (they go once control returns, as a
    // rebuild may come from an entry's own click).
    void Clear();
    // The session the entries were made for (compared, never used unchecked).
    TKartexOpenDatabase* Session() const { return session_; }
    // An entry was clicked; its data is the view's index in the session's templates.
    std::function<void(QAction* entry)> OnShow;

private:
    QMenu& menu_;
    QWidget& owner_;
    TKartexOpenDatabase* session_ = nullptr;
};

}  // namespace kx
