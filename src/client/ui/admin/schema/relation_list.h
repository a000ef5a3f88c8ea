#pragma once
// TfrmRelations: every relation definition of the database with the names
// of the properties each carries, to create, edit, delete and purge them.
// Its editors save under this list's id, so the saved rows come back here.
#include <vector>

#include "client/core/records/client_records.h"
#include "client/ui/admin/schema/schema_def_list.h"

namespace kx {

class TfrmRelations : public TfrmSchemaDefList {
    Q_OBJECT
public:
    explicit TfrmRelations(QWidget* parent = nullptr);
    std::string ClassName() const override { return "TfrmRelations"; }
    int GetSecHideIndex() const override { return 11; }
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;

    std::vector<TRelationData> Rows;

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
    QColor ListColor() const override;
    QIcon RowIcon(int row) const override;
    int IconColumn() const override { return 0; }
    bool ReloadsFor(int dataKind) const override {
        for (int kind : {0, 2, 12, 14, 15, 16})
            if (dataKind == kind) return true;
        return false;
    }
    bool ReloadAfterDelete() const override { return false; }
};

}  // namespace kx
