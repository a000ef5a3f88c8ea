/*
 * Turns the focused row of a tree or list, or the application object, into a shortcut in a group.
 * CreateShortCut settles the source kind, the group caption and the draft in that order, and
 * touches the list last. For a control, the row comes from the nearest parent that is a
 * TShortCutRecordSource, else from the first dropped object, while the connection comes from the
 * nearest parent form. An unsuitable source ends quietly with null; a missing caption or command
 * is also reported through the creation's ErrorBox.
 */
#include "client/ui/shortcuts/shortcut_from_control.h"

#include <QCoreApplication>
#include <QListView>
#include <QTreeView>

#include "client/core/caches/shortcut_list.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/ui/shortcuts/shortcut_cached_icons.h"
#include "client/ui/framework/qvc_form.h"
#include "client/ui/records_mime_data.h"
#include "client/ui/shortcuts/shortcut_creation.h"
#include "client/ui/shortcuts/shortcut_drag_rules.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {

bool IsApplicationSource(const QObject* source) { return source && source == QCoreApplication::instance(); }

// The casts accept subclasses too, so a QTreeWidget counts as a tree. A QTableView is neither and
// gives none.
std::optional<TShortCutSourceKind> ShortCutSourceKindOf(const QObject* source) {
    if (qobject_cast<const QTreeView*>(source)) return TShortCutSourceKind::Tree;
    if (qobject_cast<const QListView*>(source)) return TShortCutSourceKind::List;
    return std::nullopt;
}

// The first of the control's owners (a frame's window included) that knows its rows.
template <typename T>
T* ShortCutOwnerAs(const QWidget& control) {
    // The walk starts at the parent, so the control itself is not asked, and the innermost match
    // wins. It needs dynamic_cast because T may be a plain interface such as
    // TShortCutRecordSource, which qobject_cast can't find.
    for (QWidget* w = control.parentWidget(); w; w = w->parentWidget())
        if (auto* owner = dynamic_cast<T*>(w)) return owner;
    return nullptr;
}

TConnectionRec* ShortCutSourceConnection(const QWidget& control) {
    const TQVC_Form* form = ShortCutOwnerAs<TQVC_Form>(control);
    return form ? form->GetConnectionOf(const_cast<QWidget*>(&control)) : nullptr;
}

TShortCutTarget ShortCutSourceTarget(const QWidget& control) {
    const TConnectionRec* connection = ShortCutSourceConnection(control);
    // A control without a connection still gets a target, the default one, so the draft can be
    // made regardless.
    return connection ? ShortCutTargetOf(*connection) : TShortCutTarget{};
}

// The first object a list dragged (lists that keep their rows to themselves).
std::optional<TShortCutRecord> DroppedObjectRecord(const QMimeData* data) {
    // The cast gives null both for a null pointer and for other mime data, so a creation without a
    // drop may pass null here.
    const auto* records = qobject_cast<const TRecordsMimeData*>(data);
    if (!records || records->Objects.empty()) return std::nullopt;
    const TObjectData& object = records->Objects.front();
    TShortCutRecord row;
    row.Name = object.Name;
    // An empty key leaves the row's field at its default instead of storing the text form of an
    // empty key.
    if (!IsEmptyKey(object.Key)) row.Key = KeyToStr(object.Key);
    row.ClassName = object.ClassName;
    if (!IsEmptyKey(object.ClassKey)) row.ClassKey = KeyToStr(object.ClassKey);
    row.IconKey = object.IconKey;
    return row;
}

// The window's own answer goes before the dropped data, which only fills in when the window tells
// no row. A row is required; connection and session are optional and affect only the target and
// the icons.
std::optional<TShortCutDraft> ShortCutControlDraft(const QWidget& control, TShortCutSourceKind kind,
                                                   const TShortCutCreation& how) {
    std::optional<TShortCutRecord> row = ShortCutRecordFrom(control);
    if (!row) row = DroppedObjectRecord(how.Dropped);
    if (!row) return std::nullopt;
    TConnectionRec* connection = ShortCutSourceConnection(control);
    TKartexOpenDatabase* session = connection && OpenDatabases() ? OpenDatabases()->FindByConnection(connection, true) : nullptr;
    // The cache is consulted only for a row without a small icon, so an icon the window supplied
    // is kept.
    if (session && row->SmallIcon.empty()) TakeCachedIcons(*row, *connection, session->Icons);
    return RecordShortCutDraft(kind, ShortCutSourceTag(control), how.Keys, ShortCutSourceTarget(control), *row);
}

void ShowCreationError(const TShortCutCreation& how, const std::string& text) {
    if (how.ErrorBox) how.ErrorBox(text);
}

}  // namespace

// None has two causes that callers can't tell apart: no owner knows its rows, or the owner found
// nothing suitable focused.
std::optional<TShortCutRecord> ShortCutRecordFrom(const QWidget& control) {
    const TShortCutRecordSource* owner = ShortCutOwnerAs<TShortCutRecordSource>(control);
    return owner ? owner->ShortCutRecordOf(control) : std::nullopt;
}

std::string ShortCutGroupCaption(const QObject* source) {
    if (IsApplicationSource(source)) return LangConst("STR_RUNOROPEN", "Spustit nebo otevřít");
    const auto* control = qobject_cast<const QWidget*>(source);
    if (!control) return {};
    const QWidget* window = control->window();
    // A window with the hint "Orders" and the title "Orders - open" gives "Orders". With both
    // empty the caption is empty, which CreateShortCut refuses unless a group was given.
    return (window->toolTip().isEmpty() ? window->windowTitle() : window->toolTip()).toStdString();
}

TKX_ShortCut* CreateShortCut(TKX_ShortCutList& list, QObject* source, const TShortCutCreation& how) {
    // Done first, so that the kind, the caption, the draft and the connection below are all taken
    // from the same object.
    source = ShortCutSourceView(source);
    const std::optional<TShortCutSourceKind> kind = ShortCutSourceKindOf(source);
    if (!kind && !IsApplicationSource(source)) return nullptr;
    const std::string caption = how.Group ? how.Group->Caption : ShortCutGroupCaption(source);
    // Only a derived caption has to be non-empty; a group passed in is used whatever its caption.
    if (!how.Group && caption.empty()) {
        ShowCreationError(how, LangConst("STR_SHORTCUTGROUPNOTFOUND", "Nepodařilo se najít nebo vytvořit sekci zástupců") + " \"" +
                      caption + "\".\r\n" +
                      LangConst("STR_SHORTCUTNOTCONTINUE", "Nelze pokračovat ve vytvoření zástupce."));
        return nullptr;
    }
    const std::optional<TShortCutDraft> draft =
        kind ? ShortCutControlDraft(*qobject_cast<QWidget*>(source), *kind, how)
             : std::optional<TShortCutDraft>(ProgramShortCutDraft(how.ProgramFile));
    if (!draft || draft->CommandId.empty()) {
        ShowCreationError(how, LangConst("STR_SHORTCUTNOCOMMAND",
                            "Nelze určit příkaz pro zástupce. (icIndex=-1)\r\nZástupce nebude vytvořen."));
        return nullptr;
    }
    // A failed source leaves no empty group behind.
    TKX_ShortCutGroup* group = how.Group ? how.Group : &FindOrCreateShortCutGroup(list, caption);
    TKX_ShortCut& made = PlaceShortCut(*group, *draft);
    // A negative index means no image is awaited. The request follows the placing, so the shortcut
    // already exists if the callback answers at once.
    if (draft->PendingImageIndex >= 0 && how.RequestLargeIcon) {
        TConnectionRec* connection = kind ? ShortCutSourceConnection(*qobject_cast<QWidget*>(source)) : nullptr;
        how.RequestLargeIcon(connection, draft->PendingImageIndex, draft->PendingIconKey);
    }
    return &made;
}

}  // namespace kx
