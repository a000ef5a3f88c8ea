#pragma once
// Shortcuts of the records the other trees and lists of the client windows
// show, chosen by the source's tag and the modifier keys held.
#include <optional>
#include <string>

#include "client/ui/shortcuts/shortcut_creation.h"
#include "common/records/rpl_key.h"

namespace kx {

// What a window tells of its focused row; the fields a tag does not use stay empty.
struct TShortCutRecord {
    std::string Name, Key;            // the record (a template: its name), key as "db,id"
    std::string ClassName, ClassKey;  // object rows: the object's class
    // Object rows: the row's parent.
    bool TopLevel = true;
    std::string ParentKey, ParentCaption;
    // Object property rows: the row's kind (4 relation, 3 value), its
    // property's kind, whether it is the shown object's own row, and the object.
    int RowKind = -1, PropertyKind = -1;
    bool OwnRow = true;
    std::string ShownKey, ShownCaption;
    // Templates.
    std::string LangId, Location, UserName;
    // Scripts: the first method that has a description.
    std::string ScriptId, ScriptDescription, MethodName, MethodDescription;
    // The icon of the record in its session's icon library (classes, objects).
    TRPL_KEY IconKey;
    // The record's found icons (empty: the command's defaults), and the
    // large image the session is still to send.
    std::string SmallIcon, LargeIcon;
    int PendingImageIndex = -1;
    std::string PendingIconKey;
};

struct TShortCutKeys {
    bool Shift = false, Alt = false;
};

enum class TShortCutSourceKind { Tree, List };

// The shortcut of the row; none when the tag or the row names no command.
std::optional<TShortCutDraft> RecordShortCutDraft(TShortCutSourceKind kind, int tag, TShortCutKeys keys,
                                                  const TShortCutTarget& target, const TShortCutRecord& row);
// The application object: the program file opened through the shell.
TShortCutDraft ProgramShortCutDraft(const std::string& fileName);

}  // namespace kx
