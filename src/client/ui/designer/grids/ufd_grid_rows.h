#pragma once
// The two-column grid of caption and value rows that the designer's mapping
// and events pages share: each value cell holds its editor (a list, a text
// or a button), and a change rebuilds the rows once control is back in the
// event loop, since the editor that reported it is among the rows.
#include <QTreeWidget>

#include <string>
#include <vector>

#include "client/ui/designer/grids/ufd_grid_editor.h"

namespace kx {

struct TComponentText;

// The component the grids show: the one selected, unless it is the form.
TComponentText* SingleSelectedComponent(const std::vector<TComponentText*>& selection, const TComponentText* form);

class TDesignGridRows : public QTreeWidget {
    Q_OBJECT
public:
    explicit TDesignGridRows(QWidget* parent = nullptr);

    // The row kind of each row, in order.
    std::vector<int> RowKinds() const;
    int RowOfKind(int kind) const;
    // The value editor of a row; null for a row not shown.
    QWidget* Editor(int kind) const;
    std::string ValueText(int kind) const;

protected:
    // One row: its kind, caption, editor; bold rows draw their value navy.
    void AddRow(int kind, const std::string& caption, const TGridRowEditor& editor, bool bold = false);
    void ClearRows();
    // A list entry chosen or a text typed into a row's editor.
    virtual void RowEntryChosen(int kind, int entry, const std::string& text) = 0;
    virtual void RowButtonClicked(int kind) = 0;
    // Runs the rebuild after the current event.
    void RebuildLater();
    virtual void Rebuild() = 0;

private:
    bool rebuildPosted_ = false;
};

}  // namespace kx
