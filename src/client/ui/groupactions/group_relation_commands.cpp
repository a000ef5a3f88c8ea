// The relation list that fills the two relation choosers, and what the
// relation actions confirm and send.
#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/groupactions/chooser/list_box.h"
#include "client/ui/groupactions/group_actions.h"
#include "client/ui/picture_icons.h"
#include "common/language/language_manager.h"
#include "common/records/dataset_fields.h"
#include "common/text/str_utils.h"
#include "common/xml/xml_utils.h"

namespace kx {
namespace {

// Image numbers below -1 stand for pictures of frmDM().ilActions, stored negated: -44 is drawn as
// picture 44 there. Numbers from 0 up belong to the database's small images, and -1 means no
// picture.
constexpr int kGrKeylessImage = -44;  // the state image of the keyless rows

// The lookup's result is dropped, so callers cannot tell a missing column from an empty one.
std::string GrColumn(const XmlNode& element, const char* name) {
    std::string text;
    TrySelectNodeText(element, name, text);
    return text;
}

TRPL_KEY GrKey(const XmlNode& element, const char* db, const char* id) {
    return {ColumnNumber(GrColumn(element, db)), ColumnNumber(GrColumn(element, id))};
}

std::string GrQuoted(const std::string& text) { return "\"" + text + "\""; }

// An index past the end is ignored, so a shorter set of lines passes through unharmed.
void GrDeleteLine(std::vector<std::string>& lines, size_t index) {
    if (index < lines.size()) lines.erase(lines.begin() + static_cast<long>(index));
}

}  // namespace

// Turns the server's answer into the two choosers that ChooseFromList opens. Each branch is
// optional: an answer without BY_TYPE or BY_TARGET, or one that is no RELATIONS document, leaves
// the matching chooser as it was, and the wizard still moves on to the page of the current action.
void TfrmGroupActions::ReadRelationList(const std::string& stream) {
    const XmlDocument doc = LoadXMLDocumentFromStream(stream);
    const bool valid = HasDocumentElement(doc) && doc.root().name() == "RELATIONS";
    if (const XmlNode types = valid ? doc.root().child("BY_TYPE") : XmlNode(); types) {
        RelTypeChooser = std::make_unique<TListBox>();
        RelTypeChooser->setObjectName("frmRelTypeChooser");
        RelTypeChooser->Setup(Connection, lbmRelations, false, [](int i) { return frmDM().ilActions.Image(i); });
        RelTypeChooser->BeginFill(true);
        // The leading row gets a name but no key. Picking it hands an empty key to the page, which
        // the rest of the wizard reads as no choice made.
        RelTypeChooser->AddRow().Relation.Name = LangConst("STR_ANY_TARGET");
        for (const XmlNode& e : types.children()) {
            TRelationData& r = RelTypeChooser->AddRow().Relation;
            r.Key = GrKey(e, "RPL_GUID_DB", "RPL_GUID_ID");
            r.Name = GrColumn(e, "NAME");
        }
        RelTypeChooser->EndFill();
    }
    if (const XmlNode targets = valid ? doc.root().child("BY_TARGET") : XmlNode(); targets) {
        // The picture callback below holds its own copy of this pointer, so it keeps asking the
        // database that was open when the list arrived, whatever OpenDatabase points to later.
        TKartexOpenDatabase* session = OpenDatabase;
        RelTargetChooser = std::make_unique<TListBox>();
        RelTargetChooser->setObjectName("frmRelTargetChooser");
        RelTargetChooser->Setup(Connection, lbmObjects, false, [session](int i) {
            return session ? PictureIcon(session->GetSmallImages(), i) : QIcon();
        });
        RelTargetChooser->BeginFill(true);
        TObjectData& any = RelTargetChooser->AddRow().Object;
        any.Name = LangConst("STR_ANY_TARGET");
        any.ImageIndex = kGrKeylessImage;
        for (const XmlNode& e : targets.children()) {
            TObjectData& o = RelTargetChooser->AddRow().Object;
            o.Key = GrKey(e, "RPL_GUID_DB", "RPL_GUID_ID");
            // Trimming removes the joining blank when either part is empty: no path and the name
            // "Pump" give "Pump", not " Pump".
            o.Name = TrimWhiteSpace(GrColumn(e, "TARGET_PATH") + " " + GrColumn(e, "TARGET_NAME"));
            o.IconKey = GrKey(e, "ICON_DB", "ICON_ID");
            o.ImageIndex = session && Connection ? session->Icons.GetImageIndex(RplConnKeyFromRec(o.IconKey, *Connection))
                                                 : -1;
            // The -1 sets this row's key apart from that of the leading row, which has no key
            // either but means any target.
            if (o.Key.IsEmpty()) {
                // Links without a target.
                o.Key.DbID = -1;
                o.Name = LangConst("STR_NO_TARGET");
                o.ImageIndex = kGrKeylessImage;
            }
        }
        RelTargetChooser->EndFill();
    }
    // Set after an unusable answer too, so PrepareRelationAction does not ask the server a second
    // time. ShowPage then replaces the progress page.
    RelationListRead = true;
    ShowPage(Action);
}

// Fills the confirmation from the keys and names chosen on the pages. Lines for choices left empty
// are removed from items.Lines by position, so the numbers below depend on the order of the lines
// in the texts of these actions.
void TfrmGroupActions::RelationConfirmItems(TGroupConfirmItems& items) {
    const TPictureList* small = OpenDatabase ? &OpenDatabase->GetSmallImages() : nullptr;
    auto picture = [&](int index) {
        if (index < -1) return frmDM().ilActions.Pixmap(-index);
        return small && index >= 0 ? PictureIcon(*small, index).pixmap(16, 16) : QPixmap();
    };
    switch (Action) {
    case gaAddRelation:
        items.Parameter = NameB;
        items.Target = NameA;
        items.TargetPicture = picture(ImageA);
        break;
    case gaChangeRelation: {
        // The names must line up with the captions beside them, so an empty line parts the old
        // target from the new values. With NameA "Bolt", NameC "Nut" and NameD "Part" all set, the
        // text has four lines: "Bolt", an empty one, "Nut" and "Part".
        std::string target = IsEmptyKey(KeyA) ? std::string() : GrQuoted(NameA) + "\n";
        target += "\n";
        if (!IsEmptyKey(KeyC)) target += GrQuoted(NameC);
        if (!IsEmptyKey(KeyD)) target += "\n" + GrQuoted(NameD);
        if (IsEmptyKey(KeyD)) GrDeleteLine(items.Lines, 6);
        if (IsEmptyKey(KeyC)) GrDeleteLine(items.Lines, 5);
        if (IsEmptyKey(KeyA)) GrDeleteLine(items.Lines, 3);
        items.Target = target;
        items.TargetBeside = true;
        items.TargetPicture = windowIcon().pixmap(16, 16);
        if (!IsEmptyKey(KeyB)) items.Parameter = NameB;
        break;
    }
    case gaDeleteRelation:
        if (!IsEmptyKey(KeyB)) items.Parameter = NameB;
        // Without a target its line goes, and neither the target's name nor its picture is filled
        // in.
        if (IsEmptyKey(KeyA)) {
            GrDeleteLine(items.Lines, 3);
            break;
        }
        items.Target = NameA;
        items.TargetPicture = picture(ImageA);
        break;
    default: break;
    }
}

// Adding puts both relation keys into the document itself. Changing and deleting send a document
// of the objects alone and pass the relation keys as parameters.
void TfrmGroupActions::SendRelationAction() {
    const int gen = DbVersion();
    const int sol = GetSolId();
    switch (Action) {
    case gaAddRelation:
        SendStream(WriteLinkDocument(Objects, gen, sol, KeyA, KeyB), "linkObjectsRelations", {});
        break;
    case gaChangeRelation:
        SendStream(WriteObjectKeys(Objects, gen, sol), "ChangeObjectsRelation",
                   ChangeRelationParams(gen, sol, KeyA, KeyB, KeyC, KeyD));
        break;
    case gaDeleteRelation:
        SendStream(WriteObjectKeys(Objects, gen, sol), "DeleteObjectsRelation", DeleteRelationParams(KeyA, KeyB));
        break;
    default: break;
    }
}

}  // namespace kx
