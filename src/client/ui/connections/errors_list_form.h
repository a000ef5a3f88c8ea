#pragma once
// TfrmErrorsList: the window that collects the failures and warnings servers
// answer and the program's own errors, newest first, at most 100, with the
// command and answer of the focused row below the list.
#include <QWidget>

#include "client/core/errors_list_rows.h"

class QAction;
class QPlainTextEdit;
class QTreeWidget;

namespace kx {

class TfrmErrorsList : public QWidget {
    Q_OBJECT

public:
    explicit TfrmErrorsList(QWidget* parent = nullptr);
    void AddError(uint8_t kind, const std::string& connection, const std::string& answer, const std::string& command,
                  const std::string& message);
    void Clear();
    const TErrorsListRows& Rows() const { return rows_; }
    // Set while the program ends: errors are no longer taken.
    bool Closing = false;

private:
    void ShowDetail();

    TErrorsListRows rows_;
    QTreeWidget* vstList_ = nullptr;
    QPlainTextEdit* mDetail_ = nullptr;
    QAction* acClear_ = nullptr;
};

}  // namespace kx
