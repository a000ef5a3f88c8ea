#pragma once
// The combo box editor of a tree cell: a list to choose from, or a text with
// suggestions; a drop-down list ends the edit as soon as an item is chosen.
#include <QStringList>

#include "common/ui/virtual_tree/vt_edit_links.h"

namespace kx {

enum TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList };

class TComboEditLinkEx : public TVTEditLinkBase {
public:
    static std::shared_ptr<TComboEditLinkEx> Create(TColor color, TComboBoxStyle style, const QStringList& items,
                                                    const std::string& text, int itemIndex, int dropDownCount);
    bool PrepareEdit(TVirtualStringTree* tree, PVirtualNode node, int column) override;
    bool BeginEdit() override;
    bool EndEdit() override;
    void SetBounds(QRect r) override;
    bool EditorKey(QKeyEvent* e) override;
    int InitialIndex() const { return initialIndex_; }

protected:
    TComboEditLinkEx(TColor color, TComboBoxStyle style, const QStringList& items, const std::string& text,
                     int itemIndex, int dropDownCount);
    std::string EditorText() const override;
    void SetEditorText(const std::string& text) override;
    bool Modified() const override;
    bool AcceptOnLeave() const override;
    // The combo placed at r, clipped to its inner rectangle.
    void PlaceCombo(const QRect& r, QRect region);

    TComboBoxStyle style_;
    QStringList items_;
    std::string text_;
    int itemIndex_;
    int initialIndex_;
};

// The same for two-column property lists: other insets.
class TComboEditLinkExProp : public TComboEditLinkEx {
public:
    static std::shared_ptr<TComboEditLinkExProp> Create(TColor color, TComboBoxStyle style, const QStringList& items,
                                                        const std::string& text, int itemIndex, int dropDownCount);
    void SetBounds(QRect r) override;

protected:
    using TComboEditLinkEx::TComboEditLinkEx;
};

}  // namespace kx
