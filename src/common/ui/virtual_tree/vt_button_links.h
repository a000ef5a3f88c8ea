#pragma once
// Cell editors with a button: a text with a button at its right end whose
// handler may change the text, and a lone button at the right end of a cell.
#include <QPixmap>

#include <functional>

#include "common/ui/virtual_tree/vt_edit_links.h"

namespace kx {

class TThinSpeedButton;

using TVTLinkButtonClickEvent = std::function<void(TVirtualStringTree*, PVirtualNode, int column)>;
using TVTLinkEditButtonClickEvent =
    std::function<void(TVirtualStringTree*, PVirtualNode, int column, std::string& text)>;

// The glyph by kind when none is given: 1 an arrow down, 2 three dots; call after the
// button's hint is set, which names it (else its glyph does).
void ApplyLinkGlyph(TThinSpeedButton* button, const QPixmap& glyph, uint8_t kind);

class TButtonEditLinkEx : public TStringEditLinkEx {
public:
    static std::shared_ptr<TButtonEditLinkEx> Create(TColor color, bool border, const std::string& text,
                                                     TVTLinkEditButtonClickEvent onClick, const QPixmap& glyph,
                                                     uint8_t kind, const std::string& hint, bool readOnly);
    bool PrepareEdit(TVirtualStringTree* tree, PVirtualNode node, int column) override;
    void SetBounds(QRect r) override;
    bool EditorKey(QKeyEvent* e) override;
    TThinSpeedButton* Button() const { return button_; }
    // The button's action: the handler may change the text.
    void ButtonClick();

protected:
    TButtonEditLinkEx(TColor color, bool border, const std::string& text, TVTLinkEditButtonClickEvent onClick,
                      const QPixmap& glyph, uint8_t kind, const std::string& hint, bool readOnly);
    void PlaceButton(bool prop);

    TVTLinkEditButtonClickEvent onClick_;
    bool readOnly_;
    TThinSpeedButton* button_;
};

class TButtonEditLinkExProp : public TButtonEditLinkEx {
public:
    static std::shared_ptr<TButtonEditLinkExProp> Create(TColor color, bool border, const std::string& text,
                                                         TVTLinkEditButtonClickEvent onClick, const QPixmap& glyph,
                                                         uint8_t kind, const std::string& hint, bool readOnly);
    void SetBounds(QRect r) override;

protected:
    using TButtonEditLinkEx::TButtonEditLinkEx;
};

class TSpeedButtonEditLinkEx : public TVTEditLinkBase {
public:
    static std::shared_ptr<TSpeedButtonEditLinkEx> Create(const QPixmap& glyph, TVTLinkButtonClickEvent onClick,
                                                          uint8_t kind, const std::string& hint, int width,
                                                          int height, bool flat);
    bool PrepareEdit(TVirtualStringTree* tree, PVirtualNode node, int column) override;
    bool BeginEdit() override;
    bool EndEdit() override;
    void SetBounds(QRect r) override;
    bool EditorKey(QKeyEvent* e) override;
    void EditorExit() override;
    void EditorDestroyed() override { editor_ = nullptr; }

protected:
    TSpeedButtonEditLinkEx(const QPixmap& glyph, TVTLinkButtonClickEvent onClick, uint8_t kind,
                           const std::string& hint, int width, int height, bool flat);
    std::string EditorText() const override { return {}; }
    void SetEditorText(const std::string&) override {}
    bool Modified() const override { return false; }

private:
    TVTLinkButtonClickEvent onClick_;
    int width_;
    int height_;
};

}  // namespace kx
