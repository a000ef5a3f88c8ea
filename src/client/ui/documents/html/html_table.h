#pragma once
// The insert-table dialog of the HTML frame: the table's caption, edited in
// place (each change applies at once), beside the counts of header, body
// and footer rows and of columns, which are shown only.
#include <QDialog>

#include <string>

#include "client/ui/browser/html_elements.h"

class QLineEdit;
class QPoint;
class QSpinBox;

namespace kx {

class TfrmHtmlTable : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHtmlTable(const THtmlElementRef& table, QWidget* parent = nullptr);

    // Fills the caption edit from the table's caption.
    void UpdateTable();

    QLineEdit* edCaption;
    QSpinBox *udHeaders, *udCols, *udFooters, *udRows;

private:
    void ApplyCaption();
    THtmlElementRef Table;
    bool Applying = false, Pending = false;
};

// The table's caption text ("" without one); an empty text removes the
// caption, any other creates it when missing and sets its text.
std::string TableCaption(const THtmlElementRef& table);
bool SetTableCaption(const THtmlElementRef& table, const std::string& text);

// Shows the dialog modally, its right edge at point.x() and its top at
// point.y().
void ShowTableDialog(const THtmlElementRef& table, const QPoint& point, QWidget* parent);

}  // namespace kx
