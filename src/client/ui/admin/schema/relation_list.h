#pragma once
// TfrmRelations: every relation definition of the database with the names
// of the properties each carries, to create, edit, delete and purge them.
// Its editors save under this list's id, so the saved rows come back here.
#include <vector>

#include "client/core/records/client_records.h"
#include "client/ui/admin/schema/schema_def_list.h"

namespace kx {

class TfrmRelations : public TSchemaRowList<TRelationData> {
    Q_OBJECT
public:
    explicit TfrmRelations(QWidget* parent = nullptr);

protected:
    QStringList RowTexts(int row) const override;
    int TakeRow(const XmlNode& row) override;
    void OpenEditor(int row) override;
};

}  // namespace kx
