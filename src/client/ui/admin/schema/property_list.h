#pragma once
// TfrmProperties: every property definition of the database, to create,
// edit, delete, purge and restore them; also the drag source of property
// definitions for the class and relation editors.
#include <vector>

#include "client/core/records/client_records.h"
#include "client/ui/admin/schema/schema_def_list.h"

class QMenu;
class QToolButton;

namespace kx {

class TfrmProperties : public TSchemaRowList<TPropertyData> {
    Q_OBJECT
public:
    explicit TfrmProperties(QWidget* parent = nullptr);
    void UpdateUndelete();
    void Undelete();
    // The session's caches of property values and code lists: shown or emptied.
    void ShowValueCache(bool codeLists);
    void ClearCaches();

    QAction* acUndelete;
    QToolButton* tbSysInfo;
    QMenu* pumSysInfo;
    // The window's menu in the main menu bar, named after the window.
    QMenu* miMain = nullptr;
    void AfterLanguageChange() override;

protected:
    QStringList RowTexts(int row) const override;
    int TakeRow(const XmlNode& row) override;
    void OpenEditor(int row) override;
    QIcon RowIcon(int row) const override;
};

}  // namespace kx
