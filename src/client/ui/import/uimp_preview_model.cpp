/*
 * Serves a source table to a view without copying it. Row 0 of the table holds the header names,
 * so model row 0 reads table row 1; model column 1 reads table column 0, behind the number column.
 */
#include "client/ui/import/uimp_preview_model.h"

namespace kx {

void TImportPreviewModel::setTable(const TImportSourceTable* table) {
    // The reset makes views ask for all counts and cells again. A table changed in place is
    // announced the same way, by passing its pointer once more.
    beginResetModel();
    table_ = table;
    endResetModel();
}

int TImportPreviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !table_ ? 0 : table_->dataRowCount();
}

int TImportPreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !table_ ? 1 : table_->columnCount() + 1;
}

QVariant TImportPreviewModel::data(const QModelIndex& index, int role) const {
    if (!table_ || !index.isValid()) return {};
    if (role == Qt::TextAlignmentRole && index.column() == 0) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    if (index.column() == 0) return index.row() + 1;
    const size_t column = size_t(index.column() - 1);
    const TImportRow& row = table_->rows[size_t(index.row()) + 1];
    // A row may be shorter than the table is wide; its missing cells read as empty.
    const std::string& cell = column < row.size() ? row[column] : std::string();
    if (column < table_->blob.size() && table_->blob[column]) return cell.empty() ? "(blob)" : "(BLOB)";
    return QString::fromStdString(cell);  // plain text
}

QVariant TImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || !table_) return {};
    if (section == 0) return role == Qt::DisplayRole ? QVariant("#") : QVariant();
    const std::string& name = size_t(section - 1) < table_->rows[0].size() ? table_->rows[0][size_t(section - 1)] : "";
    if (role == Qt::DisplayRole) return QString::number(section) + ". " + QString::fromStdString(name);
    if (role == Qt::ToolTipRole) return QString::fromStdString(name);
    return {};
}

}  // namespace kx
