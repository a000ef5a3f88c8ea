// The commands of the actions on the objects themselves, and the class
// detail the change-class page shows.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/ui/groupactions/group_actions.h"
#include "client/ui/picture_icons.h"
#include "common/text/param_list.h"

namespace kx {

// Sends the request for the current Action from the state the pages left: the set in Objects, the
// choice in KeyA or IconId, and the widgets. KeyA is the new parent for copy and move but the new
// class for change class.
void TfrmGroupActions::SendAction() {
    const int gen = DbVersion();
    const int sol = GetSolId();
    switch (Action) {
    case gaRename:
        // An unticked counter gives an empty value, and GroupParamsText leaves such a pair out.
        // Name "Pump" with counter 5 gives Name=Pump,Counter=5; without the tick only Name=Pump is
        // sent.
        SendStream(WriteObjectKeys(Objects, gen, sol), "RenameObjects",
                   GroupParamsText({{"Name", txtRename->text().toStdString()},
                                    {"Counter", chkRenameAutoInc->isChecked() ? speRenameCounter->text().toStdString()
                                                                              : std::string()}}));
        break;
    case gaCopy:
        // The options fill TCopyOptions by position, so the ticks must stay in the order of its
        // fields, with the number of copies last.
        SendStream(WriteCopyDocument(Objects), "duplicateObjects",
                   CopyParamsText(Objects, KeyA,
                                  {chkCopyProps->isChecked(), chkCopyRels->isChecked(), chkCopyRelProps->isChecked(),
                                   chkCopyChildrens->isChecked(), speCopyCount->value()}));
        break;
    case gaMove: SendStream(WriteMoveDocument(Objects, gen, sol, KeyA), "moveObjects", {}); break;
    case gaChangeClass:
        SendStream(WriteObjectKeys(Objects, gen, sol), "ChangeObjectsClass",
                   GroupParamsText({{"ClassDB", std::to_string(KeyA.DbID)}, {"ClassID", std::to_string(KeyA.ID)}}));
        break;
    case gaDeleteObjects: SendStream(WriteObjectKeys(Objects, gen, sol), "deleteobjects", {}); break;
    case gaObjectNote:
        // The clear tick wins over text still in the memo: the empty string it passes travels as a
        // null NOTE.
        SendStream(WriteObjectNotes(Objects, gen, sol,
                                    chObjNoteClear->isChecked() ? std::string() : mObjNote->toPlainText().toStdString()),
                   "updateObjects", {});
        break;
    case gaObjectIcon: SendStream(WriteObjectIcons(Objects, gen, sol, IconId), "updateObjects", {}); break;
    default:
        // SendPropertyAction sends nothing for an action that is not its own, so both can be
        // called in turn.
        SendPropertyAction();
        SendRelationAction();
        break;
    }
}

void TfrmGroupActions::RequestClassDetail() {
    ShowPage(gpProgress);
    SendCommand("GetClassDetail",
                GroupParamsText({{"ClassDB", std::to_string(KeyA.DbID)}, {"ClassID", std::to_string(KeyA.ID)}}));
}

// Fills the class field from the reply's ClassName, IconDB and IconID, then goes from the progress
// page that RequestClassDetail showed back to the class page.
void TfrmGroupActions::ShowClassDetail(const std::string& params) {
    const StringList values = ParseParamsText(params);
    TargetName = ParamValue(values, "ClassName");
    ClassField.Text->setText(QString::fromStdString(TargetName));
    TRPL_KEY icon;
    icon.DbID = std::atoll(ParamValue(values, "IconDB").c_str());
    icon.ID = std::atoll(ParamValue(values, "IconID").c_str());
    if (OpenDatabase && Connection) {
        const int index = OpenDatabase->Icons.GetImageIndex(RplConnKeyFromRec(icon, *Connection));
        // A negative index means no image was found; the field's picture and TargetImage then stay
        // as they were.
        if (index >= 0) {
            TargetImage = index;
            ClassField.Picture->setPixmap(PictureIcon(OpenDatabase->GetSmallImages(), index).pixmap(16, 16));
        }
    }
    ShowPage(gaChangeClass);
}

}  // namespace kx
