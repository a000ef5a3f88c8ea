// The selections window's security list: the groups and users a selection
// may belong to. It is never shown; the saved selection takes its owner from
// the entry that names it.
#include <QTreeWidget>

#include "client/core/connections/connection_rec.h"
#include "client/ui/selections/selections_window.h"
#include "common/language/language_manager.h"
#include "common/xml/xml_document.h"
#include "common/xml/xml_utils.h"

namespace kx {
namespace {

// Kind 0 is a category heading, 1 a group, 2 a user or the entry for nobody.
constexpr int kKindRole = Qt::UserRole;
// A negative image marks the entry for nobody, and GetSecurityUser relies on that.
constexpr int kImageRole = Qt::UserRole + 1;

// The entry has no parent yet; the caller must insert it into the tree, which then owns it.
QTreeWidgetItem* SecurityEntry(const std::string& text, int image, int kind) {
    auto* item = new QTreeWidgetItem({QString::fromStdString(text)});
    item->setData(0, kKindRole, kind);
    item->setData(0, kImageRole, image);
    return item;
}

// The texts of the column under each child row of the document's root.
std::vector<std::string> ColumnTexts(const std::string& stream, const char* column, bool& hasRoot) {
    std::vector<std::string> texts;
    std::string error;
    XmlDocument doc = LoadXMLDocumentFromStreamEx(stream, error);
    // Tells a reply that could not be read from one without rows: the first adds no category, the
    // second adds an empty one.
    hasRoot = error.empty() && HasDocumentElement(doc);
    if (!hasRoot) return texts;
    for (const XmlNode& row : doc.root().children()) texts.push_back(row.child(column).text());
    return texts;
}

}  // namespace

QTreeWidgetItem* TfrmSelections4::SecurityCategory(const std::string& text) {
    QTreeWidgetItem* category = SecurityEntry(text, 132, 0);
    tvwSecurity->addTopLevelItem(category);
    return category;
}

void TfrmSelections4::ReadSecurityGroups(const std::string& stream) {
    bool hasRoot = false;
    const std::vector<std::string> names = ColumnTexts(stream, "NAME", hasRoot);
    if (!Connection || !hasRoot) return;
    QTreeWidgetItem* category = SecurityCategory(LangConst("STR_SECURITY_GROUPS", "Skupiny zabezpečení"));
    // Each entry goes in at the front; the sort below settles the final order.
    for (const std::string& name : names) category->insertChild(0, SecurityEntry(name, 89, 1));
    category->sortChildren(0, Qt::AscendingOrder);
    category->setExpanded(false);
}

// The connected user is lifted out of the category to the top level. With the login user1 and the
// names User1 and User2, the list starts with the nobody entry, then USER1, and USER2 sits under
// the users' category.
void TfrmSelections4::ReadAvailableUsers(const std::string& stream) {
    bool hasRoot = false;
    const std::vector<std::string> names = ColumnTexts(stream, "USER_NAME", hasRoot);
    if (Connection && hasRoot) {
        QTreeWidgetItem* category = SecurityCategory(LangConst("STR_SECURITY_USERS", "Uživatelé"));
        const QString login = QString::fromStdString(Connection->UserName.str());
        for (const std::string& name : names) {
            const QString user = QString::fromStdString(name).toUpper();
            QTreeWidgetItem* entry = SecurityEntry(user.toStdString(), 90, 2);
            if (user.compare(login, Qt::CaseInsensitive) == 0) tvwSecurity->insertTopLevelItem(0, entry);
            else category->addChild(entry);
        }
        category->sortChildren(0, Qt::AscendingOrder);
        category->setExpanded(false);
    }
    // Inserted last and at position 0, so it ends up above the connected user. It is added even
    // when the reply was unreadable, which leaves SetSecurityUser an entry to fall back on.
    tvwSecurity->insertTopLevelItem(0, SecurityEntry(LangConst("STR_SECURITY_NOTHING", "(nikdo)"), -1, 2));
}

// Takes the first entry whose text matches regardless of case, as user names are listed in
// capitals whatever the server sent. An unknown or empty name falls back to the first top-level
// entry, which is the nobody entry once the users have been read.
void TfrmSelections4::SetSecurityUser(const std::string& user) {
    const QString wanted = QString::fromStdString(user);
    QTreeWidgetItemIterator it(tvwSecurity);
    for (; *it; ++it)
        if ((*it)->text(0).compare(wanted, Qt::CaseInsensitive) == 0) {
            tvwSecurity->setCurrentItem(*it);
            return;
        }
    tvwSecurity->setCurrentItem(tvwSecurity->topLevelItem(0));
}

// Empty stands for no owner: either nothing is current or the nobody entry is. Its translated text
// must not be returned as a user name.
std::string TfrmSelections4::GetSecurityUser() const {
    const QTreeWidgetItem* item = tvwSecurity->currentItem();
    if (!item || item->data(0, kImageRole).toInt() < 0) return {};
    return item->text(0).toStdString();
}

}  // namespace kx
