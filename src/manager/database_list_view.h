#pragma once
// The database list in the view styles of a desktop list view. Large icons,
// small icons and list show each entry's icon and alias in an icon view over
// the report's rows; the report shows the columns. Both views share the rows
// and the selection, so the page's actions read the report in every style.
#include <QIcon>
#include <QStackedWidget>
#include <QString>

#include <vector>

class QAbstractItemView;
class QListView;
class QTreeWidget;

namespace kx::mngr {

enum TListViewStyle { lvsIcon = 0, lvsSmallIcon = 1, lvsList = 2, lvsReport = 3 };

class TDatabaseListView : public QStackedWidget {
public:
    // The report's context-menu actions are shared as they stand now.
    explicit TDatabaseListView(QTreeWidget* report, QWidget* parent = nullptr);

    // A style outside 0..3 is taken as large icons.
    void SetViewStyle(int style);
    int ViewStyle() const { return style_; }
    QTreeWidget* Report() const { return report_; }
    QListView* Icons() const { return icons_; }
    // The view that shows the rows in the current style.
    QAbstractItemView* Shown() const;

private:
    QTreeWidget* report_;
    QListView* icons_;
    int style_ = lvsReport;
};

// Each row keeps the index of its entry in the list file (column 0): the
// rows are sorted by alias, the entries stay in the file's order.
inline constexpr int kDbEntryIndexRole = Qt::UserRole + 1;

// Entry indexes in the order the rows show them: by alias regardless of
// letter case, equal aliases in the file's order.
std::vector<size_t> AliasOrder(const std::vector<QString>& aliases);

// A row's icon: a shared drive for the common database, a disk otherwise.
QIcon DatabaseIcon(bool common);

}  // namespace kx::mngr
