// Carrying out a drop: the operation chosen for the pending drop becomes
// one command (or one DATASET stream command) to the server, whose answer
// updates the tree.
#include <QAction>

#include "client/core/options/kartex_conf.h"
#include "client/ui/connections/input_line_dialog.h"
#include "client/ui/objects/drop/object_drop_commands.h"
#include "client/ui/objects/objects_window.h"
#include "client/ui/pickers/rel_popup.h"
#include "common/language/language_manager.h"
#include "common/records/dataset_writer.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

// Collects the keys in the order of the objects, so the rows built from them keep that order.
// Objects with an empty key are dropped, which can leave the result empty, so callers test for
// that before sending. leaveOut is matched by ID only; SendDropMove uses it to keep the new parent
// out of the list of objects that go under it.
TRPL_KEYS KeysOf(const std::vector<TObjectData>& objects, const TRPL_KEY* leaveOut = nullptr) {
    TRPL_KEYS keys;
    for (const TObjectData& o : objects)
        if (!o.Key.IsEmpty() && !(leaveOut && o.Key.ID == leaveOut->ID)) keys.push_back(o.Key);
    return keys;
}

}  // namespace

// Installs the three hooks and sends nothing itself. SendDropDuplicate calls OnDuplicateObjects
// and answers NotAvailable while it is not set, so this has to run before the first copy.
void TfrmObjects4::InstallDropDuplicates() {
    OnDuplicateObjects = [this](const TRPL_KEYS& keys, const TRPL_KEY& parent, int count, int levelIndex) {
        DuplicateObjects(keys, parent, count, levelIndex);
    };
    OnCreateDroppedObject = [this](const TRPL_KEY& classKey, PVirtualNode target, uint8_t mode) {
        CreateObject(target, mode, classKey);
    };
    // A paste is a drop of the internal clipboard: before the focused
    // object or onto it, through the menu or straight as the operation.
    PasteDrop = [this](int operation, PVirtualNode target, bool before, bool menu, QPoint point) {
        SetClipboardDrop(target, before ? odmAbove : odmOnNode, point);
        if (!DropOperation.Pending()) return;
        // With the menu the passed operation is ignored, since the choice is made there.
        if (menu) return ShowDropMenu(false);
        DropOperation.Wiz.Action = static_cast<TObjectDropOperation>(operation);
        // recompute is true so that ShowDropMenu(true) runs before the visibility of the actions
        // is read, and fromWizard is false, so the usual questions are still asked.
        ExecuteDropOperation(true, false);
    };
}

// AddSolIdParam appends to a string that starts empty, so the result can be joined to the end of
// any finished parameter text.
std::string TfrmObjects4::SolParam() const {
    std::string sol;
    AddSolIdParam(0, sol);
    return sol;
}

bool TfrmObjects4::DropAnswerYes(const std::string& question) {
    return MessageBox(mtQuestion, question, {}) == IDYES;
}

// Runs the action held in DropOperation and turns the result of the Send methods into what the
// user sees. NotAvailable brings the warning, Sent is silent, and Declined is silent too but
// leaves DropMenuFlag alone. fromWizard is handed on so that choices already made in the wizard
// are not asked for again.
void TfrmObjects4::ExecuteDropOperation(bool recompute, bool fromWizard) {
    TObjectDrop& d = DropOperation;
    if (d.Wiz.Action == odoNone && !recompute) return;
    TDropOutcome outcome = TDropOutcome::NotAvailable;
    try {
        if (recompute) ShowDropMenu(true);
        // The pending drop holds a bare node pointer, so the node must be known to still belong to
        // the tree before it or its Parent is read. If this test fails, outcome stays NotAvailable
        // and the warning below is shown.
        if (d.Pending() && Nodes->Contains(d.TargetNode) && Connection) {
            // This is a copy, so the target's keys and place stay readable whatever happens to the
            // node while a picker or question is open.
            const TObjectData target = *NodeData(d.TargetNode);
            const bool onNode = d.DropMode == odmOnNode;
            PVirtualNode parent = onNode ? d.TargetNode : d.TargetNode->Parent;
            // Onto a node, the node itself is the parent and the index is -1. Beside a node, its
            // parent is the parent: for a target at place 4 the index is 4 above it and 5 below
            // it.
            const int index = ObjectDropLevelIndex(d.DropMode, target.LevelIndex);
            const int op = d.Wiz.Action;
            // The bounds are tested first because op is used as an index into acoo. A code outside
            // the array counts as not visible.
            const bool visible = op > 0 && op < kBObjOperationCount && acoo[op]->isVisible();
            switch (op) {
            case odoChangeIndex:
                if (visible) outcome = SendDropChangeIndex(target);
                break;
            case odoMoveTo:
                if (visible) outcome = SendDropMove(parent, index, fromWizard);
                break;
            case odoAddRelation:
                if (visible) outcome = SendDropRelation(target, fromWizard);
                break;
            case odoDuplicateTo:
            case odoDuplicateToN:
                // Both copy operations depend on the visibility of the plain copy action. The
                // offering rules set the two bits under the same condition.
                if (acoo[odoDuplicateTo]->isVisible()) outcome = SendDropDuplicate(parent, index, fromWizard);
                break;
            case odoIntTransfer:
                // The transfer has one source, so only the first object is used. The test for an
                // empty list must come before front().
                if (!d.Wiz.SourceObjects.empty() && !d.Wiz.SourceObjects.front().Key.IsEmpty()) {
                    std::string params =
                        IntervalTransferParams(d.Wiz.SourceObjects.front().Key, target.Key, d.Wiz.FirstKey,
                                               d.Wiz.SecondKey, d.Wiz.Value, d.Wiz.ValueTo);
                    params += SolParam();
                    SendCommand("intervalTransfer", params);
                    outcome = TDropOutcome::Sent;
                }
                break;
            case odoIntSplit: {
                // A parent that is not a node of the tree is sent as an empty key.
                const TObjectData* p = Nodes->Contains(parent) ? NodeData(parent) : nullptr;
                std::string params =
                    IntervalSplitParams(d.Wiz.FirstKey, p ? p->Key : TRPL_KEY{}, d.Wiz.Value, d.Wiz.ValueTo, index);
                params += SolParam();
                SendCommand("intervalSplit", params);
                outcome = TDropOutcome::Sent;
                break;
            }
            // Codes with no case, such as odoSynchronize, or odoNone left after a recompute, fall
            // through with NotAvailable and end in the warning.
            default:
                break;
            }
        }
        if (outcome == TDropOutcome::NotAvailable)
            MessageBox(mtWarning, LangConst("MT_ACTIONNOTAVAILABLE", "Tuto akci nelze provést."), {});
    } catch (const std::exception& e) {
        MessageBox(mtError, LangConst("MT_COMMONERROR", "Chyba"), e.what());
        // The error box has already told the user, so the drop counts as finished and the flag is
        // cleared below.
        outcome = TDropOutcome::Sent;
    }
    if (outcome != TDropOutcome::Declined) DropMenuFlag = 0;
}

// Reorders under the same parent. One object goes as a plain command, several as one DATASET
// stream. A dragged object also sends its old place; a clipboard entry sends none, because
// TakeClipboardAsDropSource fills in only keys and a name.
TDropOutcome TfrmObjects4::SendDropChangeIndex(const TObjectData& target) {
    const TObjectDrop& d = DropOperation;
    const std::vector<TObjectData>& objects = d.Wiz.SourceObjects;
    int index = target.LevelIndex + (d.DropMode == odmBelow ? 1 : 0);
    if (objects.size() == 1) {
        const TObjectData& s = objects.front();
        if (s.Key.IsEmpty()) return TDropOutcome::NotAvailable;
        std::string params;
        if (d.Info.Clipboard) {
            params = ChangeObjectIndexParams(s.Key, index, nullptr);
        } else {
            // Example: the target stands at 0, the drop is below it and the dragged object stands
            // at 1. The computed place 1 is where it already is, so it goes to 0 and the two
            // change places.
            index = ObjectDropOrderIndex(d.DropMode, target.LevelIndex, s.LevelIndex);
            const int old = s.LevelIndex;
            params = ChangeObjectIndexParams(s.Key, index, &old);
        }
        params += SolParam();
        SendCommand("changeObjectIndex", params);
        return TDropOutcome::Sent;
    }
    // This is the first-row rule again, for several objects: below a target at 0 the index is 1,
    // and if one of the dragged objects stands at 1 the whole group starts at 0.
    if (!d.Info.Clipboard)
        for (const TObjectData& s : objects)
            if (!s.Key.IsEmpty() && target.LevelIndex == 0 && s.LevelIndex == index) index = 0;
    const TRPL_KEYS keys = KeysOf(objects);
    if (keys.empty()) return TDropOutcome::NotAvailable;
    SendStream(ChangeObjectsIndexDataSet(GetDbVersion(), keys, index), "changeObjectsIndex", {});
    return TDropOutcome::Sent;
}

// Moves the objects under parent, or to the root with an empty parent key when parent is not in
// the tree. The question is skipped for the wizard and when the option is off.
TDropOutcome TfrmObjects4::SendDropMove(PVirtualNode parent, int index, bool fromWizard) {
    const std::vector<TObjectData>& objects = DropOperation.Wiz.SourceObjects;
    if (!fromWizard && KartexConf().optBetweenObjectsConfirm &&
        !DropAnswerYes(LangConst("MT_MOVEOBJECTS", "Opravdu chcete přesunout vybrané objekty?")))
        return TDropOutcome::Declined;
    TObjectData* p = parent && Nodes->Contains(parent) ? NodeData(parent) : nullptr;
    const TRPL_KEY parentKey = p ? p->Key : TRPL_KEY{};
    if (p) p->HasChildren = 1;
    if (objects.size() == 1) {
        const TRPL_KEY& key = objects.front().Key;
        // An object cannot become its own parent. The test needs p, since a move to the root has
        // no parent ID to compare.
        if (key.IsEmpty() || (p && key.ID == parentKey.ID)) return TDropOutcome::NotAvailable;
        std::string params = MoveObjectParams(key, parentKey, index);
        params += SolParam();
        SendCommand("moveObject", params);
        return TDropOutcome::Sent;
    }
    // With several objects the new parent is left out instead of refusing the whole move: A, B and
    // C dropped onto B move A and C.
    const TRPL_KEYS keys = KeysOf(objects, p ? &parentKey : nullptr);
    if (keys.empty()) return TDropOutcome::NotAvailable;
    SendStream(MoveObjectsDataSet(GetDbVersion(), keys, parentKey, index), "moveObjects", {});
    return TDropOutcome::Sent;
}

// Finds the relation first and asks for confirmation after it. A plain drop always goes through
// the picker, while the wizard needs it only when it left FirstKey empty. The choice is kept in
// Wiz.FirstKey and sent from there.
TDropOutcome TfrmObjects4::SendDropRelation(const TObjectData& target, bool fromWizard) {
    TObjectDrop& d = DropOperation;
    const std::vector<TObjectData>& objects = d.Wiz.SourceObjects;
    if (objects.empty()) return TDropOutcome::NotAvailable;
    // The picker opens with its corner at the drop point. QRect::right() is left plus width minus
    // one, so a drop at x 100 gives a right edge of 291.
    const QRect at(d.ScreenPoint, QSize(192, 225));
    if (!fromWizard) {
        d.Wiz.FirstKey = SelectDropRelation ? SelectDropRelation(objects.front().ClassKey, target.ClassKey, at)
                                            : TRPL_KEY{};
    } else if (d.Wiz.FirstKey.IsEmpty()) {
        TRelationData relation;
        SelectRelation(Connection, TPickerRect{at.left(), at.top(), at.right(), at.bottom()}, nullptr, false,
                       relation);
        d.Wiz.FirstKey = relation.Key;
    }
    // No relation chosen, or no SelectDropRelation hook, ends the drop quietly instead of with the
    // warning.
    if (d.Wiz.FirstKey.IsEmpty()) return TDropOutcome::Declined;
    if (!fromWizard && KartexConf().optBetweenObjectsConfirm &&
        !DropAnswerYes(LangConst("MT_CREATERELATION", "Opravdu chcete vytvořit vazbu mezi objekty?")))
        return TDropOutcome::Declined;
    if (objects.size() == 1) {
        if (objects.front().Key.IsEmpty()) return TDropOutcome::NotAvailable;
        std::string params = LinkObjectsRelationParams(objects.front().Key, target.Key, d.Wiz.FirstKey);
        params += SolParam();
        SendCommand("linkObjectsRelation", params);
        return TDropOutcome::Sent;
    }
    const TRPL_KEYS keys = KeysOf(objects);
    if (keys.empty()) return TDropOutcome::NotAvailable;
    const bool shortForm = GetDbVersion() >= 4 && !d.Info.Clipboard;
    SendStream(LinkObjectsRelationsDataSet(shortForm, GetSolId(), keys, target.Key, d.Wiz.FirstKey),
               "linkObjectsRelations", {});
    return TDropOutcome::Sent;
}

// The number of copies comes from the wizard, from a prompt, or is 1 after the optional question.
// The copying itself is left to the OnDuplicateObjects hook.
TDropOutcome TfrmObjects4::SendDropDuplicate(PVirtualNode parent, int index, bool fromWizard) {
    TObjectDrop& d = DropOperation;
    int count = 1;
    if (fromWizard) {
        count = d.Wiz.Copies;
    } else if (d.Wiz.Action == odoDuplicateToN) {
        // The last answer is remembered in the action's Copies property. Before the first use
        // toInt() gives 0, so the prompt proposes 1.
        std::string value = std::to_string(std::max(1, acoo[odoDuplicateToN]->property("Copies").toInt()));
        if (!InputLineDialog(LangConst("STR_BOA_6"), LangConst("STR_HOWMANYCOPIES", "Počet kopií:"), value, {}, this))
            return TDropOutcome::Declined;
        try {
            // std::stoi reads the leading digits, so "3x" gives 3. Text without a number, or one
            // too large for int, throws and gives 1.
            count = std::stoi(value);
        } catch (const std::exception&) {
            count = 1;
        }
        acoo[odoDuplicateToN]->setProperty("Copies", count);
    } else if (KartexConf().optBetweenObjectsConfirm &&
               !DropAnswerYes(LangConst("MT_DUPLICATEOBJECTS", "Opravdu chcete zkopírovat vybrané objekty?"))) {
        return TDropOutcome::Declined;
    }
    // Zero and negative counts become one copy, whichever way they came in.
    count = std::max(1, count);
    const TObjectData* p = parent && Nodes->Contains(parent) ? NodeData(parent) : nullptr;
    TRPL_KEY parentKey = p ? p->Key : TRPL_KEY{};
    const TRPL_KEYS keys = KeysOf(d.Wiz.SourceObjects);
    // A clipboard entry pasted onto itself is copied beside itself.
    if (d.Info.Clipboard && p)
        for (const TRPL_KEY& key : keys)
            if (key == parentKey && parent->Parent && Nodes->Contains(parent->Parent)) {
                // Only the parent key goes up one level; index keeps the value it was called with.
                parentKey = NodeData(parent->Parent)->Key;
                break;
            }
    if (keys.empty() || !OnDuplicateObjects) return TDropOutcome::NotAvailable;
    OnDuplicateObjects(keys, parentKey, count, index);
    return TDropOutcome::Sent;
}

}  // namespace kx
