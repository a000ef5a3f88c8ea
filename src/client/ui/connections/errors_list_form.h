#pragma once
// TfrmErrorsList: the window that collects the failures and warnings servers
// answer and the program's own errors, newest first, at most 100, with the
// command and answer of the focused row below the list.
#include <QWidget>

#include "client/core/session/errors_list_rows.h"

class QAction;
class QPlainTextEdit;

namespace kx {

class TEmptyTextVTree;
class TImageList;
class TfrmDM;

class TfrmErrorsList : public QWidget {
    Q_OBJECT

public:
    explicit TfrmErrorsList(QWidget* parent = nullptr);
    // The row images are the data module's journal images, by the row's kind.
    void TakeImages(const TfrmDM& dm);
    void AddError(uint8_t kind, const std::string& connection, const std::string& answer, const std::string& command,
                  const std::string& message);
    void Clear();
    const TErrorsListRows& Rows() const { return rows_; }
    // Set while the program ends: errors are no longer taken.
    bool Closing = false;

private:
    void ShowDetail();
    // Node i shows row i: the newest row is always the first node.
    void ShowRows();
    QString RowHint(int row) const;

    TErrorsListRows rows_;
    TEmptyTextVTree* vstList_ = nullptr;
    QPlainTextEdit* mDetail_ = nullptr;
    QAction* acClear_ = nullptr;
    const TImageList* journal_ = nullptr;
};

}  // namespace kx
