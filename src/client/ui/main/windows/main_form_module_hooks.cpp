// The hooks the main window gives to record and user-form windows: how the
// windows refresh after a user form saved or closed, the removal of a new
// object whose form was cancelled, and bookmarks.
#include "client/core/options/kartex_conf.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/core/session/refresh_manager.h"
#include "client/ui/main/main_form.h"
#include "client/ui/userforms/ufd_form.h"
#include "client/ui/views/view_tree_hooks.h"
#include "common/language/language_manager.h"
#include "common/records/object_records.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {
// Kinds of the refresh keys sent here.
enum TModuleRefreshKind : int { mrkObject = 3, mrkObjectRemoved = 4, mrkBookmarkAdded = 9, mrkBookmarkRemoved = 10 };
// Category of the bookmarks added from windows.
constexpr int kNoBookmarkCategory = -1;

// Every open tree view, for what a user form did.
template <class TCall>
void ForEachViewTree(const TfrmMain& main, TCall call) {
    // The cast goes across to an interface, so child windows that do not implement IViewTreeWindow
    // are simply skipped.
    for (TQVC_Form* form : main.ChildForms())
        if (auto* view = dynamic_cast<IViewTreeWindow*>(form)) call(*view);
}

void BroadcastModuleRefresh(const void* sender, int senderType, TConnectionRec* connection, int kind,
                            const TRPL_KEY& key) {
    // Without a refresh manager the message is dropped silently and the callers go on.
    if (TRefreshManager* bus = MainRefreshManager())
        bus->Broadcast({sender, senderType, TDataKey::ForKeys(connection, {key}, kind)});
}
}  // namespace

// The flags are words in the form's tool tip. A form that is not a TfrmUFDForm gets the default
// flags, so its tool tip is never read.
TUserFormRefreshFlags ReadUserFormRefreshFlags(const QWidget* form) {
    TUserFormRefreshFlags flags;
    const auto* base = qobject_cast<const TfrmUFDForm*>(form);
    if (!base) return flags;
    std::string hint = AsciiLowerCase(form->toolTip().toStdString());
    // The words searched below end in a comma, so a hint of one bare word gets one: "$NoRefresh"
    // becomes "$norefresh," and matches.
    if (hint.find(',') == std::string::npos) hint += ',';
    const auto has = [&](const char* word) { return hint.find(word) != std::string::npos; };
    // The leading "$" keeps the words apart: "$cancelrefreshall," does not contain "$refreshall,",
    // so it sets CancelRefreshAll and leaves this flag false.
    flags.RefreshAll = has("$refreshall,");
    flags.NoRefresh = has("$norefresh,");
    flags.CancelRefreshAll = has("$cancelrefreshall,");
    flags.RefreshChildren = has("$refreshchildren,");
    flags.CancelRefreshChildren = has("$cancelrefreshchildren,");
    flags.Connection = base->GetConnection();
    return flags;
}

void TfrmMain::RefreshConnectionLater(TConnectionRec* connection) {
    // There is one target for the delayed step, so a second call before it has run replaces the
    // first connection. Target and tag are set before the timer starts, so both are ready when it
    // fires.
    ReloadConnectionTarget = connection;
    TimerWaitTag = kReloadConnectionStep;
    TimerWait.start();
}

void TfrmMain::UserFormObjectSaved(QWidget* form, const TRPL_KEY& key) {
    const TUserFormRefreshFlags flags = ReadUserFormRefreshFlags(form);
    ForEachViewTree(*this, [&key](IViewTreeWindow& view) { view.ApplyObjectChange(key); });
    // $norefresh wins over $refreshall and also stops the broadcast, but the tree views have
    // already taken the change above.
    if (flags.NoRefresh) return;
    // The delayed reload of the connection replaces the broadcast for the single object; the two
    // are not combined.
    if (flags.RefreshAll) return RefreshConnectionLater(flags.Connection);
    BroadcastModuleRefresh(form, 0, GetActiveConnection(), mrkObject, key);
}

void TfrmMain::UserFormClosed(QWidget* form, const TRPL_KEY& key) {
    const TUserFormRefreshFlags flags = ReadUserFormRefreshFlags(form);
    const auto* userForm = qobject_cast<const TfrmUFDForm*>(form);
    // When NewObjectFormCancelled returns true, the closing is settled here: the views keep their
    // add state and $cancelrefreshall has no effect.
    if (flags.Connection && userForm && userForm->IsNew &&
        NewObjectFormCancelled(SessionOf(flags.Connection), key, userForm->GetCaption()))
        return;
    ForEachViewTree(*this, [](IViewTreeWindow& view) { view.ClearAfterAddAction(); });
    if (flags.CancelRefreshAll) RefreshConnectionLater(flags.Connection);
}

bool TfrmMain::NewObjectFormCancelled(TKartexOpenDatabase* session, const TRPL_KEY& key, const std::string& caption) {
    if (!session) return false;
    // The key is cleared before the option is looked at, so this happens whether the object is
    // removed or kept.
    session->FormObjectKey = {};
    const int option = KartexConf().NewObjectCancel;
    // Option 1 removes the object without a question, option 2 asks, and with any other value the
    // object stays.
    bool remove = option == 1;
    if (option == 2)
        remove = MessageBox(LangFormat("MT_ASKFORMCANCELLED", {caption},
                                       "Formulář \"%s\" byl zrušen. Odstranit nově vytvořený objekt?"),
                            LangConst("MT_QUESTION", "Dotaz"), MB_YESNO | MB_ICONQUESTION, {}) == IDYES;
    if (remove) {
        // The server command goes out first, then the broadcast, and last the rows are taken out
        // of the open tree views.
        session->SendCommand("removeObject", "\"key=" + KeyToStr(key, ',') + "\"");
        BroadcastModuleRefresh(session, rstRequest, session->Connection, mrkObjectRemoved, key);
        ForEachViewTree(*this, [&key](IViewTreeWindow& view) { view.RemoveRow(1, key); });
    }
    // Option 3 keeps the object but still returns true, so UserFormClosed stops early. Answering
    // No under option 2 returns false, and the closing goes on as usual.
    return remove || option == 3;
}

int TfrmMain::AddBookmark(TConnectionRec* connection, const TObjectData& record) {
    // No connection gives 1, while a connection without an open session gives 0 with nothing
    // added.
    if (!connection) return 1;
    TKartexOpenDatabase* session = SessionOf(connection);
    if (!session) return 0;
    session->Bookmarks.Add(record, kNoBookmarkCategory);
    // The bookmark is stored and the window loaded before the broadcast, so both are in place when
    // the key is sent.
    if (!singleWindows_["TfrmBookmarks"]) LoadModuleWindow("TfrmBookmarks", false);
    BroadcastModuleRefresh(this, rstRequest, connection, mrkBookmarkAdded, record.Key);
    return 0;
}

int TfrmMain::RemoveBookmark(TConnectionRec* connection, const TRPL_KEY& key) {
    if (!connection) return 1;
    TKartexOpenDatabase* session = SessionOf(connection);
    if (!session) return 0;
    session->Bookmarks.Remove(key);
    BroadcastModuleRefresh(this, rstRequest, GetActiveConnection(), mrkBookmarkRemoved, key);
    if (!singleWindows_["TfrmBookmarks"]) LoadModuleWindow("TfrmBookmarks", false);
    return 0;
}

}  // namespace kx
