#pragma once
// The ranges page of the synchronisation wizard: a fixed three-column tree
// over the wizard's range: which kinds take part, the locations objects are
// read from and created under, the periods of tasks and appointments and
// whether the whole folders of the mail client are read. A row is disabled
// while its parent is disabled or unchecked.
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

#include "client/core/outlook/outlook_nodes.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

struct TObjectData;

// What a row of the ranges tree holds.
struct TRangeRow {
    std::unique_ptr<TRangeBoolean> Boolean;
    std::unique_ptr<TRangeDateTime> Period;
    TRangeLocation* Location = nullptr;  // the range's
};

class TOutlookRangesPage : public QWidget {
    Q_OBJECT
public:
    explicit TOutlookRangesPage(QWidget* parent);
    ~TOutlookRangesPage() override;

    // Binds the rows to the range and initialises them again.
    void FillRangeTree(TOutlSyncRange& range);
    void PickRangeLocation(PVirtualNode node);
    // The cells the user may edit.
    bool Editable(PVirtualNode node, int column) const;

    // The rows in the tree's order (18 of them).
    PVirtualNode RowAt(int index) const { return rows_[index]; }
    TRangeRow* Row(PVirtualNode node) const;

    // The object picker (tests answer it): true when the user confirmed.
    std::function<bool(QPoint at, TObjectData& data)> PickObject;
    // A refused date text: the wizard shows the parser's message.
    std::function<void(const std::string& message)> OnDateError;

    TVirtualStringTree* vstRanges = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildRows();
    void InitRow(PVirtualNode node);
    void InitSubtree(PVirtualNode node);
    void Checked(PVirtualNode node);
    std::string CellText(PVirtualNode node, int column) const;
    void CreateEditor(PVirtualNode node, int column, std::shared_ptr<IVTEditLink>& link);
    void NewText(PVirtualNode node, int column, const std::string& text);

    PVirtualNode rows_[18] = {};
    std::map<PVirtualNode, TRangeRow> data_;
    bool initialising_ = false;
};

}  // namespace kx
