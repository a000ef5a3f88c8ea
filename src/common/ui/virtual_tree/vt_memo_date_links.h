#pragma once
// Cell editors of several lines of text and of a date and time.
#include "common/text/date_time.h"
#include "common/ui/virtual_tree/vt_edit_links.h"

namespace kx {

enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemoEditLinkEx : public TVTEditLinkBase {
public:
    static std::shared_ptr<TMemoEditLinkEx> Create(TColor color, bool border, bool ctl3D, bool wordWrap,
                                                   TScrollStyle scrollBars, const std::string& text, int width,
                                                   int height);
    bool PrepareEdit(TVirtualStringTree* tree, PVirtualNode node, int column) override;
    void SetBounds(QRect r) override;
    bool EditorKey(QKeyEvent* e) override;

protected:
    TMemoEditLinkEx(TColor color, bool border, bool wordWrap, TScrollStyle scrollBars, const std::string& text,
                    int width, int height);
    std::string EditorText() const override;
    void SetEditorText(const std::string& text) override;
    bool Modified() const override;
    void SelectAll() override;

private:
    std::string initialText_;
    int width_;
    int height_;
};

// The date editor: it starts at the value (now when 0) and stores, as
// text, only a value that was changed.
class TDateTimeLinkEx : public TVTEditLinkBase {
public:
    static std::shared_ptr<TDateTimeLinkEx> Create(TColor color, TDateTime value, bool date, bool time,
                                                   const std::string& format);
    // The editor opens with its first field selected, so that a date typed
    // whole lands in its fields wherever the cell was clicked.
    bool BeginEdit() override;
    bool PrepareEdit(TVirtualStringTree* tree, PVirtualNode node, int column) override;
    void SetBounds(QRect r) override;
    bool EditorKey(QKeyEvent* e) override;
    void EditorDestroyed() override;
    bool TimeOnly() const { return timeOnly_; }
    const std::string& Format() const { return format_; }
    // The system's standard text of a value: date, then time unless midnight.
    static std::string StandardText(TDateTime value);

protected:
    TDateTimeLinkEx(TColor color, TDateTime value, bool date, bool time, const std::string& format);
    std::string EditorText() const override;
    void SetEditorText(const std::string&) override {}
    bool Modified() const override;
    bool AcceptOnLeave() const override;

private:
    TDateTime value_;
    std::string format_;
    bool timeOnly_ = false;
};

}  // namespace kx
