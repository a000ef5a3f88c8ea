/*
 * Loads users and home page templates with two selects, one after the other, and lets the user
 * pick one of each. SetConnection sends the first select, and ProcessStream uses state_ to tell
 * which answer has come, fills the matching list and sends the second. The widgets refer to users_
 * and templates_ by index, and a selection copies the row into ChosenUser or ChosenTemplate.
 * Values placed there before the connection is set are preselected when their rows arrive.
 */
#include "client/ui/homepage/user_homepage_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/core/net/prc_response.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/language/language_manager.h"
#include "common/templates/homepage/hp_documents.h"

namespace kx {

// ReadUsers does not sort, so the order of this select is the order shown, first among the groups
// and then among the users within each parent.
std::string UserHomePageUsersSql() {
    return "select user_name,group_name,flag_group,system_flag, name,object_id,un_nt from security_users order by "
           "name collate pxw_csy, user_name collate pxw_csy";
}

std::string UserHomePageTemplatesSql(int solID) {
    return "select sol_id,template_id,name,extension, caption,icon_id,description from v_templates where "
           "special='HOMEX_CZ' and extension='rpt' and sol_id=" +
           std::to_string(solID) + " order by caption collate pxw_csy";
}

TfrmUserHomePage::TfrmUserHomePage(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmUserHomePage");
    setWindowTitle(QString::fromStdString(LangConst("HPE_USER_HOMEPAGE", "Úvodní stránka uživatele")));
    vstUsers = new QTreeWidget(this);
    vstUsers->setObjectName("vstUsers");
    vstUsers->setHeaderHidden(true);
    // The user cannot fold the groups; ReadUsers expands those that have members.
    vstUsers->setItemsExpandable(false);
    vstTemplates = new QListWidget(this);
    vstTemplates->setObjectName("vstTemplates");
    sbOK = new QPushButton("OK", this);
    sbOK->setObjectName("sbOK");
    sbCancel = new QPushButton(QString::fromStdString(LangConst("HPE_CANCEL", "Storno")), this);
    sbCancel->setObjectName("sbCancel");
    sbHelp = new QPushButton(QString::fromStdString(LangConst("HPE_HELP", "Nápověda")), this);
    sbHelp->setObjectName("sbHelp");
    auto* lists = new QHBoxLayout;
    lists->addWidget(vstUsers, 1);
    lists->addWidget(vstTemplates, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sbHelp);
    buttons->addStretch(1);
    buttons->addWidget(sbOK);
    buttons->addWidget(sbCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    connect(vstUsers, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // A null item leaves ChosenUser alone, so clearing the tree for a reload does not lose a
        // preset choice. The template handler below treats row -1 the same way.
        if (item) {
            const auto index = static_cast<size_t>(item->data(0, Qt::UserRole).toInt());
            if (index < users_.size()) ChosenUser = *users_[index];
        }
        UpdateOK();
    });
    connect(vstTemplates, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(templates_.size())) ChosenTemplate = *templates_[static_cast<size_t>(row)];
        UpdateOK();
    });
    connect(sbOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(sbCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(sbHelp, &QPushButton::clicked, this, [this] { ShowHelp({}); });
    UpdateOK();
    resize(600, 400);
}

void TfrmUserHomePage::UpdateOK() {
    // Preset choices count as well, so OK can be enabled before the lists have been read.
    sbOK->setEnabled(Connection && !ChosenUser.UserName.empty() && !ChosenTemplate.Location.empty());
}

void TfrmUserHomePage::SetConnection(TConnectionRec* connection) {
    TQVC_Form::SetConnection(connection);
    UpdateOK();
    if (!Connection) return;
    // state_ says what the next stream contains (1 users, 2 templates, 0 nothing expected), so it
    // is set before the command goes out.
    state_ = 1;
    SendCommand("sqlSelect", UserHomePageUsersSql());
}

void TfrmUserHomePage::ProcessStream(TPrcResponse& response) {
    try {
        if (state_ == 1) {
            ReadUsers(response.Stream);
            state_ = 2;
            SendCommand("sqlSelect", UserHomePageTemplatesSql(GetSolId()));
        } else if (state_ == 2) {
            ReadTemplates(response.Stream);
            state_ = 0;
        }
    } catch (const std::exception& e) {
        // Back to 0, so a failure on the users does not go on to the templates and a later stream
        // is ignored.
        state_ = 0;
        MsgDlg(mtError, e.what());
    }
    UpdateOK();
}

void TfrmUserHomePage::ReadUsers(const std::string& block) {
    users_.clear();
    vstUsers->clear();
    // Parsed outside the inner try: a block that is not a document reaches the message box in
    // ProcessStream, while a bad row merely ends the reading.
    const XmlDocument doc = ParseHomePageDocument(block);
    try {
        for (XmlNode row : doc.root().children()) {
            auto user = std::make_unique<TUserObject>();
            if (user->ReadRow(row)) users_.push_back(std::move(user));
        }
    } catch (const std::exception&) {
        // The rows read so far stay.
    }
    const auto node = [this](size_t index, QTreeWidgetItem* parent) {
        const TUserObject& u = *users_[index];
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(vstUsers);
        item->setText(0, QString::fromStdString(u.UserName));
        item->setData(0, Qt::UserRole, static_cast<int>(index));
        // SystemFlag is tested first, so a row with both SystemFlag and IsGroup equal to 1 gets
        // 88, not 89.
        item->setData(0, Qt::UserRole + 1, u.SystemFlag == 1 ? 88 : u.IsGroup == 1 ? 89 : 90);
        // This runs the currentItemChanged handler at once, which reads the index from the item,
        // so the index has to be stored before it.
        if (u.UserName == ChosenUser.UserName) vstUsers->setCurrentItem(item);
        return item;
    };
    // Groups get their nodes in a first pass, because a member may come before its group in the
    // rows and needs the parent item to exist.
    std::vector<std::pair<std::string, QTreeWidgetItem*>> groups;
    for (size_t i = 0; i < users_.size(); ++i)
        if (users_[i]->IsGroup == 1) groups.emplace_back(users_[i]->UserName, node(i, nullptr));
    for (size_t i = 0; i < users_.size(); ++i) {
        if (users_[i]->IsGroup != 0) continue;
        // A user whose group is not in the list stays at the top level. If two groups share a
        // name, the later one takes the members.
        QTreeWidgetItem* parent = nullptr;
        for (const auto& [name, item] : groups)
            if (name == users_[i]->GroupName) parent = item;
        node(i, parent);
        if (parent) parent->setExpanded(true);
    }
}

void TfrmUserHomePage::ReadTemplates(const std::string& block) {
    templates_.clear();
    vstTemplates->clear();
    const XmlDocument doc = ParseHomePageDocument(block);
    try {
        for (XmlNode row : doc.root().children()) {
            auto entry = std::make_unique<TTemplateParams>();
            if (!entry->ReadRow(row)) continue;
            entry->Kind = 1;
            templates_.push_back(std::move(entry));
        }
    } catch (const std::exception&) {
    }
    // The list is filled after templates_ is complete, since the selection handler uses the row
    // number as an index into it. A template without a description is shown by its location.
    for (size_t i = 0; i < templates_.size(); ++i) {
        const TTemplateParams& t = *templates_[i];
        vstTemplates->addItem(QString::fromStdString(t.Description.empty() ? t.Location : t.Description));
        if (t.Location == ChosenTemplate.Location) vstTemplates->setCurrentRow(static_cast<int>(i));
    }
}

bool ShowUserHomePageDialog(TConnectionRec* connection, TUserObject& user, TTemplateParams& entry) {
    TfrmUserHomePage dialog;
    // Set before SetConnection, because ReadUsers and ReadTemplates compare the rows they receive
    // with these values.
    dialog.ChosenUser = user;
    dialog.ChosenTemplate = entry;
    dialog.SetConnection(connection);
    if (dialog.ShowModal() != mrOk) return false;
    user = dialog.ChosenUser;
    entry = dialog.ChosenTemplate;
    return true;
}

}  // namespace kx
