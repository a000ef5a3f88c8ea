#pragma once
// TfrmDocRegList: the objects window's chooser of one code-list value: the
// list's values as a tree with check boxes, of which one at most is checked.
#include <QFrame>

#include <cstdint>
#include <functional>

#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

class TRegList;
class TRegListValue;

class TfrmDocRegList : public QFrame {
    Q_OBJECT
public:
    using TChange = std::function<void(TfrmDocRegList&)>;
    TfrmDocRegList(QWidget* owner, TChange onChange, TRegList* codeList, int64_t selectedId);

    int64_t GetSelectedValue() const { return SelectedId; }
    TRegListValue* SelectedValue() const { return Selected; }
    // The value a node shows.
    static TRegListValue* ValueOf(PVirtualNode node);
    // A column's text of a value by the column's tag: 0 long name, 1 short
    // name, 2 name, 3 sub-type, 4 note.
    static std::string ColumnText(const TRegListValue& value, int tag);

    TVirtualStringTree* vstValues;
    TChange OnChange;

private:
    void Fill();
    void AddValues(PVirtualNode parent, TRegListValue& value);
    void FocusSelected();
    void Checked(PVirtualNode node);

    TRegList* CodeList;
    int64_t SelectedId;
    TRegListValue* Selected = nullptr;
    bool Updating = false;
};

}  // namespace kx
