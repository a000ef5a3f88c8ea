#pragma once
// The frame in which the shortcuts window edits one shortcut group: its
// name, note and colour. The host applies it when it reports a change.
#include <functional>

#include "client/ui/framework/qvc_frame.h"
#include "common/text/colour_utils.h"

class QColorDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kx {

class TKX_ShortCutGroup;

class TfrmShortcutGroup : public TQVC_Frame {
    Q_OBJECT
public:
    TfrmShortcutGroup(QWidget* host, QWidget* parentPanel);

    std::string ClassName() const override { return "TfrmShortcutGroup"; }
    // Takes the group's name, note and colour (none shows as the window colour).
    void Load(TConnectionRec* connection, TKX_ShortCutGroup* group);
    // Writes name, note and colour back in one update bracket; an empty name
    // raises EShortcutConstraint. The window colour is stored as none.
    void Apply();
    void EndEdit() {}
    // Sets the label texts of the current language.
    void LanguageChanged();
    // Shows the colour dialog at the current colour; OK takes its choice.
    void ChooseColor();
    // What the colour dialog answers: a colour, or nothing when cancelled.
    std::function<std::optional<TColor>(TColor current)> AskColor;

    TKX_ShortCutGroup* Group = nullptr;
    TColor GroupColor = clWindow;
    bool Loading = false;
    bool Modified = false;
    std::function<void(TfrmShortcutGroup&)> OnModified;

    QLabel *lbName, *lbColor, *lbHint;
    QLineEdit *edName, *edHint;
    QPushButton* cpbColor;
    QWidget* Panel1;

private:
    void Changed();
    void ShowColor();
};

}  // namespace kx
