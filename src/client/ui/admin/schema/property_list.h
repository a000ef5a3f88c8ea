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

class TfrmProperties : public TfrmSchemaDefList {
    Q_OBJECT
public:
    explicit TfrmProperties(QWidget* parent = nullptr);
    std::string ClassName() const override { return "TfrmProperties"; }
    int GetSecHideIndex() const override { return 12; }
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    void UpdateUndelete();
    void Undelete();
    // The session's caches of property values and code lists: shown or emptied.
    void ShowValueCache(bool codeLists);
    void ClearCaches();

    std::vector<TPropertyData> Rows;
    QAction* acUndelete;
    QToolButton* tbSysInfo;
    QMenu* pumSysInfo;
    // The window's menu in the main menu bar, named after the window.
    QMenu* miMain = nullptr;
    void AfterLanguageChange() override;

protected:
    int RowCount() const override { return static_cast<int>(Rows.size()); }
    TRPL_KEY RowKey(int row) const override { return Rows[row].Key; }
    int RowSystemFlag(int row) const override { return Rows[row].SystemFlag; }
    int RowStateFlag(int row) const override { return Rows[row].StateFlag; }
    std::string RowName(int row) const override { return Rows[row].Name; }
    std::string RowNote(int row) const override { return Rows[row].Note; }
    QStringList RowTexts(int row) const override;
    QStringList ColumnCaptions() const override;
    void ClearRows() override { Rows.clear(); }
    int TakeRow(const XmlNode& row) override;
    void RemoveRow(int row) override { Rows.erase(Rows.begin() + row); }
    void OpenEditor(int row) override;
    void FillDrag(TSchemaRowsMime& rows, const std::vector<int>& selected) const override;
    std::string SolutionSql(int solId) const override;
    bool ReloadsFor(int dataKind) const override { return dataKind == 0 || dataKind == 2 || dataKind == 14; }
    QColor ListColor() const override;
    QIcon RowIcon(int row) const override;
    int IconColumn() const override { return 1; }
    bool ReloadAfterDelete() const override { return GetDbVersion() >= 4; }
};

}  // namespace kx
