#pragma once
// TfrmRegDBList: the databases a server (or an imported list) offers that
// are not registered yet, each with a check box; the user picks the ones to
// register.
#include <QDialog>
#include <string>
#include <vector>

#include "client/core/connections/connections_file.h"

class QCheckBox;
class QLabel;
class QTreeWidget;

namespace kx {

class TfrmRegDBList : public QDialog {
    Q_OBJECT

public:
    explicit TfrmRegDBList(QWidget* parent = nullptr);
    // withNames: the name column is filled (an imported list).
    void Load(const std::string& server, const std::vector<TListedDatabase>& databases, bool withNames,
              const std::string& pageCaption, bool showNoMore);
    // The checked databases, caption as alias.
    std::vector<TListedDatabase> Checked() const;
    // Both option boxes hidden, the list grows into their place (the
    // server manager's import).
    void HideOptions();
    bool CreateShortcuts() const;
    bool NoMore() const;

private:
    QLabel* lbPage_ = nullptr;
    QLabel* lbServer_ = nullptr;
    QTreeWidget* lvDBs_ = nullptr;
    QCheckBox* cbCreateShortcuts_ = nullptr;
    QCheckBox* cbNoMore_ = nullptr;
    std::vector<TListedDatabase> listed_;
};

}  // namespace kx
