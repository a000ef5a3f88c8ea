#pragma once
// TfrmUserHomePage: picks a user (or group) and one of the solution's home
// page templates, read from the server, so that the editor opens that
// user's home page.
#include <memory>
#include <string>
#include <vector>

#include "client/ui/framework/qvc_form.h"
#include "common/templates/homepage/hp_admin_rows.h"

class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

// The two selects of the dialog.
std::string UserHomePageUsersSql();
std::string UserHomePageTemplatesSql(int solID);

class TfrmUserHomePage : public TQVC_Form {
    Q_OBJECT
public:
    explicit TfrmUserHomePage(QWidget* parent = nullptr);

    std::string ClassName() const override { return "TfrmUserHomePage"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    void SetConnection(TConnectionRec* connection) override;
    void ProcessStream(TPrcResponse& response) override;

    TUserObject ChosenUser;
    TTemplateParams ChosenTemplate;
    int RequestState() const { return state_; }
    const std::vector<std::unique_ptr<TTemplateParams>>& TemplateRows() const { return templates_; }

    QTreeWidget* vstUsers;
    QListWidget* vstTemplates;
    QPushButton *sbOK, *sbCancel, *sbHelp;

private:
    void ReadUsers(const std::string& block);
    void ReadTemplates(const std::string& block);
    void UpdateOK();

    std::vector<std::unique_ptr<TUserObject>> users_;
    std::vector<std::unique_ptr<TTemplateParams>> templates_;
    int state_ = 0;
};

// Shows the dialog on the connection with copies of user and entry; on
// confirmation both take the chosen ones.
bool ShowUserHomePageDialog(TConnectionRec* connection, TUserObject& user, TTemplateParams& entry);

}  // namespace kx
