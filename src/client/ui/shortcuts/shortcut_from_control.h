#pragma once
// A shortcut of what is focused in a window's tree or list, or of the
// program itself: the window's group (its hint, else its caption), the
// command by the control's tag and the modifier keys held.
#include <functional>
#include <optional>
#include <string>

#include "client/ui/shortcuts/shortcut_record_drafts.h"

class QMimeData;
class QObject;
class QWidget;

namespace kx {

struct TConnectionRec;
class TKX_ShortCut;
class TKX_ShortCutGroup;
class TKX_ShortCutList;

// A window whose trees and lists give shortcuts tells what their focused row is.
class TShortCutRecordSource {
public:
    virtual ~TShortCutRecordSource() = default;
    // None: nothing suitable is focused.
    virtual std::optional<TShortCutRecord> ShortCutRecordOf(const QWidget& control) const = 0;
};

struct TShortCutCreation {
    TKX_ShortCutGroup* Group = nullptr;  // none: the window's group
    // A drop's data: the first dropped object when the source's window tells no row.
    const QMimeData* Dropped = nullptr;
    TShortCutKeys Keys;
    // The application object's file (the program the main window runs).
    std::string ProgramFile;
    std::function<void(const std::string& text)> ErrorBox;
    // The found icon's large image is still to come from the session of the
    // source's connection (none for the program).
    std::function<void(TConnectionRec* connection, int imageIndex, const std::string& iconKey)> RequestLargeIcon;
};

// What the window of the control tells of its focused row; none when no
// owner of the control knows its rows.
std::optional<TShortCutRecord> ShortCutRecordFrom(const QWidget& control);

// The group's caption for a source: its window's hint, else its caption;
// the program's group for the application object.
std::string ShortCutGroupCaption(const QObject* source);
// The made or updated shortcut; none (the error box shown) when the source
// names no group or no command. Other controls give none and no box.
TKX_ShortCut* CreateShortCut(TKX_ShortCutList& list, QObject* source, const TShortCutCreation& how);

}  // namespace kx
