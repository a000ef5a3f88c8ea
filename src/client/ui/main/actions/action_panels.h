#pragma once
// The navigation pages and their action panels: the pages New, Design and
// Administration with seven panels, what an entry of a panel shows (its
// caption, order and the picture of its extended information or of the
// window's action), the filling of the four entry panels from a session's
// extended information, the window's own actions in the other three, and
// which entry a click stands for. What a click runs is the owner's.
#include <QIcon>
#include <QObject>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/connections/image_list.h"

class QAction;
class QTabWidget;
class QWidget;

namespace kx {

class TActionPanel;
class TKartexOpenDatabase;
struct TKX_ExInfo;

// The picture (of the 24-pixel pictures) of a window's action shown in the
// panels; -1 for the others (they show their own).
int NaviMenuFixImage(const std::string& action);

class TActionPanels : public QObject {
public:
    // The pages widget goes into parent; it, its pages and their panels carry
    // the window's component names, and this object lives as long as it.
    explicit TActionPanels(QWidget& parent);

    QTabWidget& Pages() const { return *pages_; }
    QWidget& NewPage() const { return *tsNew_; }
    QWidget& DesignPage() const { return *tsDesign_; }
    QWidget& AdminPage() const { return *tsAdmin_; }
    // The entry panels of the New page.
    TActionPanel& NewObjects() const { return *paNewObjects_; }
    TActionPanel& Filters() const { return *paFilters_; }
    TActionPanel& Reports() const { return *paReports_; }
    TActionPanel& Actions() const { return *paActions_; }
    // The panels of the window's own actions.
    TActionPanel& Settings() const { return *paSettings_; }
    TActionPanel& Design() const { return *paDesign_; }
    TActionPanel& Admin() const { return *paAdmin_; }

    // The session's entries in the entry panels; without a session they are empty.
    void Fill(TKartexOpenDatabase* session);
    // The session the panels were filled for (compared, never used unchecked).
    TKartexOpenDatabase* Session() const { return session_; }
    // That session while FindSession still finds it open.
    TKartexOpenDatabase* OpenSession() const;
    // The entry an action stands for, while the open session still holds that
    // very entry (its extended information may have been read anew).
    const TKX_ExInfo* Entry(const QAction* action) const;
    // What a panel shows of an action: an entry's texts and state, or the
    // window's action's caption and hint.
    static void ActionProperties(QAction* action, std::string& caption, std::string& hint, std::string& category,
                                 int& visible, int& order);
    // The picture of an action (null: of the panels' category menus).
    QIcon ActionImage(QAction* action) const;
    QIcon EntryImage(const TKX_ExInfo& entry) const;
    // The panel holds these actions of the window in this order (true: as a check button).
    static void SetActions(TActionPanel& panel, const std::vector<std::pair<QAction*, bool>>& actions);
    // The panels of the window's actions take their captions again (after a language switch).
    void Retranslate();
    // The 24-pixel pictures of the window's actions in the panels.
    const TImageList& MenuFixImages() const { return menuFix_; }

    // The open session of a session pointer; null once it is closed.
    std::function<TKartexOpenDatabase*(const TKartexOpenDatabase*)> FindSession;
    // The window's action images; null while there are none.
    std::function<const TImageList*()> ActionImages;
    // The clicks: a new-object entry, a filter, a report, any other action.
    std::function<void(TKartexOpenDatabase& session, const TKX_ExInfo& entry)> OnNewObject;
    std::function<void(const TKX_ExInfo& entry)> OnFilter, OnReport;
    std::function<void(QAction* action)> OnAction;

private:
    QTabWidget* pages_ = nullptr;
    QWidget *tsNew_ = nullptr, *tsDesign_ = nullptr, *tsAdmin_ = nullptr;
    TActionPanel *paNewObjects_ = nullptr, *paFilters_ = nullptr, *paReports_ = nullptr, *paActions_ = nullptr,
                 *paSettings_ = nullptr, *paDesign_ = nullptr, *paAdmin_ = nullptr;
    TKartexOpenDatabase* session_ = nullptr;
    TImageList menuFix_{24};
};

}  // namespace kx
