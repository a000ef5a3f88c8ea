// The Show menu's entries of the active session's universal views (its query
// templates), above the objects entry, in caption order.
#include <QAction>
#include <QMenu>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "client/core/session/open_databases.h"
#include "client/ui/main/main_form.h"
#include "common/templates/template_kinds.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// Image index for a view whose ImageIndex is negative; 0 and above are used as they are.
constexpr int kViewNoIconImage = 56;

// "mi", the caption without blanks as an identifier, the first free number.
std::string ViewMenuItemName(const std::string& caption, const std::function<bool(const std::string&)>& taken) {
    // Blanks go before MakeValidIdent sees the caption, so "My View" is passed on as "MyView". If
    // that comes back unchanged, the names tried are miMyView1, miMyView2 and so on until taken
    // says no.
    std::string plain;
    for (char c : caption)
        if (c != ' ') plain += c;
    const std::string base = "mi" + MakeValidIdent(plain);
    for (int number = 1;; ++number) {
        const std::string name = base + std::to_string(number);
        if (!taken(name)) return name;
    }
}

}  // namespace

// Throws away the entries above acObjects and builds them anew. A null session leaves the menu
// without views.
void TfrmMain::RebuildViewsMenu(TKartexOpenDatabase* session) {
    QAction* objects = findChild<QAction*>("acObjects");
    if (!objects || !miView_) return;
    // A copy of the list, because removeAction changes the menu's own list during the loop. The
    // separator inserted by the last run stands above acObjects too and goes with the views.
    const QList<QAction*> items = miView_->actions();
    for (QAction* item : items) {
        if (item == objects) break;
        miView_->removeAction(item);
        item->setObjectName(QString());  // its name is free again at once
        item->deleteLater();
    }
    if (!session) return;
    try {
        std::vector<QAction*> views;
        // Component names are unique without regard to case.
        std::set<std::string> names;
        // Entries waiting for deleteLater are still children here, but their emptied names are
        // skipped.
        for (const QObject* child : findChildren<QObject*>())
            if (!child->objectName().isEmpty()) names.insert(AsciiLowerCase(child->objectName().toStdString()));
        const auto taken = [&](const std::string& name) { return names.count(AsciiLowerCase(name)) > 0; };
        // Runs from the last template to the first, so of two equal captions the later template
        // gets the lower number and, through the stable sort, the upper place.
        for (int index = static_cast<int>(session->TemplateItems.size()) - 1; index >= 0; --index) {
            const TTemplateItem& view = session->TemplateItems[static_cast<size_t>(index)];
            if (view.Header.Kind != tkQuery) continue;
            auto* item = new QAction(QString::fromStdString(view.Header.Name), miView_);
            const std::string name = ViewMenuItemName(view.Header.Name, taken);
            // Recorded at once, so that the next view with the same caption gets the next number.
            names.insert(AsciiLowerCase(name));
            item->setObjectName(QString::fromStdString(name));
            item->setToolTip(QString::fromStdString(view.Header.Description));
            item->setProperty("imageIndex", view.ImageIndex >= 0 ? view.ImageIndex : kViewNoIconImage);
            // The entry carries its position in TemplateItems, not in the sorted menu; it fits
            // only as long as that list keeps its order.
            item->setData(index);
            views.push_back(item);
        }
        std::stable_sort(views.begin(), views.end(), [](const QAction* a, const QAction* b) {
            return CompareTextUser(a->text().toStdString(), b->text().toStdString()) < 0;
        });
        miView_->insertSeparator(objects);
        // Each entry goes directly before acObjects, which keeps the sorted order and leaves the
        // separator above the first view.
        for (QAction* item : views) miView_->insertAction(objects, item);
    } catch (const std::exception& e) {
        ReportException("RebuildViewsMenu", e);
    }
}

}  // namespace kx
