#pragma once
// The number editor of a tree cell: a text that stays a number between the
// limits (it reverts to the last valid text otherwise) with two spin buttons
// that repeat while held.
#include <optional>

#include "common/ui/virtual_tree/vt_edit_links.h"

namespace kx {

class TThinSpeedButton;

// Whether text is acceptable as the number editor's text between min and
// max; value gets the number when it is one.
bool AcceptNumberText(const QString& text, double min, double max, std::optional<double>& value);

class TExtendedEditLinkEx : public TVTEditLinkBase {
public:
    static std::shared_ptr<TExtendedEditLinkEx> Create(TColor color, bool border, double value,
                                                       const std::string& hint, bool readOnly, double min,
                                                       double max);
    bool PrepareEdit(TVirtualStringTree* tree, PVirtualNode node, int column) override;
    void SetBounds(QRect r) override;
    bool EditorKey(QKeyEvent* e) override;
    void Step(int direction);
    const QString& LastValidText() const { return lastValid_; }
    TThinSpeedButton* UpButton() const { return up_; }
    TThinSpeedButton* DownButton() const { return down_; }

protected:
    TExtendedEditLinkEx(TColor color, bool border, double value, const std::string& hint, bool readOnly, double min,
                        double max);
    std::string EditorText() const override;
    void SetEditorText(const std::string& text) override;
    bool Modified() const override;
    void SelectAll() override;

private:
    void TextEdited();
    // A typed character: true when it is kept out of the text.
    bool FilterChar(QKeyEvent* e);
    QString lastValid_;
    bool readOnly_;
    double min_;
    double max_;
    bool reverting_ = false;
    TThinSpeedButton* up_;
    TThinSpeedButton* down_;
};

}  // namespace kx
