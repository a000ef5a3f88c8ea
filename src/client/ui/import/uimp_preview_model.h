#pragma once
// The preview of the import's source table: a virtual grid whose first
// column is the record number and whose cells are fetched when painted;
// blob cells show "(BLOB)", or "(blob)" when empty.
#include <QAbstractTableModel>

#include "client/core/import/import_table.h"

namespace kx {

class TImportPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TImportPreviewModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // The table must outlive the model or be reset with another.
    void setTable(const TImportSourceTable* table);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const TImportSourceTable* table_ = nullptr;
};

}  // namespace kx
