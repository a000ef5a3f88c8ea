// The server's answers to the wizard: each ends its action on the results
// page, some with the set refreshed from the answer's rows.
#include <QLabel>
#include <QTreeWidget>

#include "client/core/net/prc_response.h"
#include "client/core/records/client_records.h"
#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/core/session/open_databases.h"
#include "client/ui/groupactions/group_actions.h"
#include "common/language/language_manager.h"
#include "common/records/dataset_fields.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_utils.h"

namespace kx {
namespace {

// The first of the columns the row carries.
bool GaFirstOf(const XmlNode& row, std::initializer_list<const char*> names, std::string& value) {
    // The order of the names is their rank: the first column found wins and later ones are not
    // looked at.
    for (const char* name : names)
        if (TrySelectNodeText(row, name, value)) return true;
    return false;
}

// A missing column and a text that does not start with a number both give 0.
int64_t GaNumberOf(const XmlNode& row, std::initializer_list<const char*> names) {
    std::string text;
    return GaFirstOf(row, names, text) ? std::atoll(text.c_str()) : 0;
}

}  // namespace

// Handles answers that carry only a name and a text. The name picks the message and the text
// becomes its detail. A name that matches nothing here is passed over without a message, whereas
// ProcessStream reports it as an error.
void TfrmGroupActions::ProcessCommand(TPrcResponse& response) {
    const std::string& name = response.Event;
    const std::string& text = response.Params;
    const auto is = [&](const char* answer) { return SameTextAscii(name, answer); };
    // A failure also ends on the results page, with its list emptied so that no earlier results
    // stand beside the error.
    if (is("commandFail")) {
        ShowPage(gpFinished);
        vstResults->clear();
        Message(mtError, name, text);
        return;
    }
    if (is("ClassDetail")) return ShowClassDetail(text);
    struct TEnd {
        const char* Answer;
        const char* Message;
    };
    // Each answer here ends its action without rows to read, so ShowResult gets no stream and the
    // objects keep their values.
    static const TEnd kEnds[] = {{"newObjects", "GA_OBJECTSCOPIED"},
                                 {"DeleteObjectsProperty", "GA_PROPERTIESDELETED"},
                                 {"DeleteObjectsRelation", "GA_RELATIONSDELETED"},
                                 {"AddObjectsProperty", "GA_PROPERIESADDED"},
                                 {"objectsRelationLinked", "GA_RELATIONSADDED"},
                                 {"ChangeObjectsProperty", "GA_PROPERTIESCHANGED"},
                                 {"ChangeObjectsRelation", "GA_RELATIONSCHANGED"}};
    for (const TEnd& end : kEnds)
        if (is(end.Answer)) return ShowResult(LangConst(end.Message), text, nullptr);
    // This answer does not say what was changed, so the current action decides the message. For
    // actions other than these two it has no effect.
    if (is("rowsAffected")) {
        if (Action == gaObjectNote) ShowResult(LangConst("GA_OBJECTSNOTECHANGED"), text, nullptr);
        if (Action == gaObjectIcon) ShowResult(LangConst("GA_OBJECTSICONCHANGED"), text, nullptr);
    }
}

// Handles answers that bring a document. The name and an optional detail share StreamName, while
// the rows are in Stream.
void TfrmGroupActions::ProcessStream(TPrcResponse& response) {
    const size_t blank = response.StreamName.find(' ');
    // Only the first blank separates: "RenameObjects 2 names kept" gives the name "RenameObjects"
    // and the text "2 names kept". Without a blank the whole string is the name and the text is
    // empty.
    const std::string name = response.StreamName.substr(0, blank);
    const std::string text = blank == std::string::npos ? std::string() : response.StreamName.substr(blank + 1);
    const std::string& stream = response.Stream;
    const auto is = [&](const char* answer) { return SameTextAscii(name, answer); };
    if (is("ObjectsRelationList")) return ReadRelationList(stream);
    if (is("deletedObjects")) return MarkDeletedObjects(stream);
    struct TEnd {
        const char* Answer;
        const char* Message;
        bool Refresh;
    };
    // Refresh marks the answers whose rows are copied into the objects. ChangeObjectsRelation
    // means failure when it comes as a stream, but success when it comes as a command.
    // ObjectsDetails has no message, so it leaves the hint empty.
    static const TEnd kEnds[] = {{"RenameObjects", "GA_OBJECTSRENAMED", true},
                                 {"newObjects", "GA_OBJECTSCOPIED", false},
                                 {"movedObjects", "GA_OBJECTSMOVED", false},
                                 {"AddObjectsProperty", "GA_PROPERIESADDED", false},
                                 {"ObjectsDetails", "", true},
                                 {"ChangeObjectsClass", "GA_CLASSCHANGED", true},
                                 {"ChangeObjectsRelation", "GA_RELATIONSCHANGEFAILED", false}};
    for (const TEnd& end : kEnds)
        if (is(end.Answer))
            return ShowResult(*end.Message ? LangConst(end.Message) : std::string(), text,
                              end.Refresh ? &stream : nullptr);
    Message(mtError, LangFormat("GA_INTERNALERROR", {name, text}), {});
}

// Common end of the actions. The objects are refreshed before the page is shown, and the hint is
// written after ShowPage so that this message is the one that remains. A non-empty detail is also
// raised as a warning.
void TfrmGroupActions::ShowResult(const std::string& message, const std::string& detail, const std::string* stream) {
    if (stream) RefreshObjectsFromStream(*stream);
    ShowPage(gpFinished);
    lblHint->setText(QString::fromStdString(message));
    if (!detail.empty()) Message(mtWarning, message, detail);
}

// Copies the answer's rows into the selected objects. Objects holds pointers, so the changes reach
// the objects themselves and not a copy. Rows for objects outside the selection are skipped, and
// objects without a row stay as they are.
void TfrmGroupActions::RefreshObjectsFromStream(const std::string& stream) {
    const XmlDocument doc = LoadXMLDocumentFromStream(stream);
    if (!HasDocumentElement(doc)) return;
    for (const XmlNode& row : doc.root().children("R")) {
        // The key columns go by two names, tried in this order for each half. A row with
        // RPL_GUID_DB 2 and OBJECT_ID 15 gives the key {2, 15}.
        const TRPL_KEY key{GaNumberOf(row, {"SOL_ID", "RPL_GUID_DB"}), GaNumberOf(row, {"OBJECT_ID", "RPL_GUID_ID"})};
        auto it = std::find_if(Objects.begin(), Objects.end(), [&](const TObjectData* o) { return o->Key == key; });
        if (it == Objects.end()) continue;
        TObjectData& o = **it;
        // Only what the row carries changes: the server's details answer
        // names the class alone, and a cleared name would be saved with the
        // caller's selection.
        std::string text;
        if (GaFirstOf(row, {"NAME"}, text)) o.Name = text;
        if (GaFirstOf(row, {"CLASS_NAME"}, text)) o.ClassName = text;
        // The halves of a key are taken over one by one, so a row that carries only the ID keeps
        // the database number the object had.
        if (GaFirstOf(row, {"CSOL_ID", "CLASSES_DB"}, text)) o.ClassKey.DbID = std::atoll(text.c_str());
        if (GaFirstOf(row, {"CLASS_ID", "CLASSES_ID"}, text)) o.ClassKey.ID = std::atoll(text.c_str());
        if (GaFirstOf(row, {"ICONS_DB"}, text)) o.IconKey.DbID = std::atoll(text.c_str());
        if (GaFirstOf(row, {"ICON_ID", "ICONS_ID"}, text)) o.IconKey.ID = std::atoll(text.c_str());
        if (GaFirstOf(row, {"STATE_FLAG"}, text)) o.StateFlag = static_cast<int16_t>(std::atoi(text.c_str()));
        // Built from the values now in the object, so it has to follow the updates of the class
        // and the name. Class "Pump" and name "P1" give "Pump P1".
        o.Caption = TrimWhiteSpace(o.ClassName + " " + o.Name);
        // The image follows from the icon key, so it is looked up after both halves are set.
        // Without a database or connection the old image stays.
        if (OpenDatabase && Connection)
            o.ImageIndex = OpenDatabase->Icons.GetImageIndex(RplConnKeyFromRec(o.IconKey, *Connection));
    }
}

// Uses StateFlag as a mark: objects named in the answer get 1, and those still at 0 are then taken
// out of Objects, which leaves the deleted ones. An object that comes in with another flag is
// neither matched nor removed.
void TfrmGroupActions::MarkDeletedObjects(const std::string& stream) {
    const XmlDocument doc = LoadXMLDocumentFromStream(stream);
    if (HasDocumentElement(doc)) {
        // The generation's key columns: a 4.x answer names OBJECT_ID alone.
        const TRPL_KEY_NAMES names = KeyNames(ktOBJECTS, DbVersion());
        for (const XmlNode& row : doc.root().children()) {
            if (!SameTextAscii(row.name(), "R")) continue;
            TRPL_KEY key;
            // A row whose key cannot be read, or whose ID is 0, names no object and is skipped.
            if (!ReadRplKey(row, key, names) || key.ID == 0) continue;
            // Objects already marked are passed over, so a second row with the same key marks the
            // next object with that key, if there is one, and otherwise does nothing.
            auto it = std::find_if(Objects.begin(), Objects.end(),
                                   [&](const TObjectData* o) { return o->StateFlag == 0 && SameKey(o->Key, key); });
            if (it != Objects.end()) (*it)->StateFlag = 1;
        }
    }
    // This drops the pointers only; the objects they point to are not destroyed.
    std::erase_if(Objects, [](const TObjectData* o) { return o->StateFlag == 0; });
    ShowResult(LangConst("GA_OBJECTSDELETED"), {}, nullptr);
}

}  // namespace kx
