// Creating and deleting objects from the objects window: the new actions
// with their class pickers, the new-object notifications that put the node
// into the tree, the rules of the object actions and the deletion into the
// recycle bin. Opening objects is in object_open.cpp.
#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include <unordered_map>

#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/records/client_records.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/ui/objects/object_queries.h"
#include "client/ui/objects/objects_window.h"
#include "client/ui/pickers/class_popup.h"
#include "client/ui/pickers/class_popup4.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace object_create {

// Creation modes: where the new object goes relative to the node.
constexpr int kNewFirstChild = 0, kNewAtPlace = 1, kNewLastChild = 2, kNewAfter = 3;

int IntParamOr(const std::string& text, const char* name, int def) {
    const std::string value = ExtractParamValue(text, name);
    if (value.empty()) return def;
    try {
        return std::stoi(value);
    } catch (const std::exception&) {
        return def;
    }
}

// Calls back with the place of every double click on the widget it watches.
class TDoubleClickWatch : public QObject {
public:
    TDoubleClickWatch(QWidget* watched, std::function<void(QPoint)> onDoubleClick)
        : QObject(watched), onDoubleClick_(std::move(onDoubleClick)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonDblClick)
            onDoubleClick_(static_cast<QMouseEvent*>(e)->position().toPoint());
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void(QPoint)> onDoubleClick_;
};

}  // namespace object_create

using object_create::kNewAfter;
using object_create::kNewAtPlace;
using object_create::kNewFirstChild;
using object_create::kNewLastChild;

void TfrmObjects4::CreateObjectActions() {
    const auto make = [this](const char* name, const char* caption, std::function<void()> run) {
        auto* action = new QAction(ToQString(LangProperty(std::string("TfrmObjects4.") + name + ".Caption", caption)),
                                   this);
        action->setObjectName(name);
        // The rules are checked again at the moment the action runs.
        connect(action, &QAction::triggered, this, [this, action, run = std::move(run)] {
            UpdateObjectActions();
            if (action->isEnabled()) run();
        });
        addAction(action);
        return action;
    };
    acNew = make("acNew", "Nový", [this] { ChooseNewClass(kNewLastChild); });
    acNewAtLevel = make("acNewAtLevel", "Nový na místě", [this] { ChooseNewClass(kNewAtPlace); });
    acNewAfter = make("acNewAfter", "Nový za", [this] { ChooseNewClass(kNewAfter); });
    acEdit = make("acEdit", "Otevřít", [this] { EditObject(vstTree->FocusedNode()); });
    acRefreshFormList = make("acRefreshFormList", "Obnovit seznam formulářů", [this] { RefreshFormList(); });
    acDelete = make("acDelete", "Smazat", [this] { DeleteSelectedObjects(); });

    // The edit button's menu: the form choice, the cached user forms of the
    // object's class (filled when it opens), the renewal of that list.
    pumEdit = new QMenu(this);
    pumEdit->setObjectName("pumEdit");
    miUserFormSel = pumEdit->addAction(ToQString(LangProperty("TfrmObjects4.miUserFormSel.Caption", "Vybrat formulář...")));
    miUserFormSel->setObjectName("miUserFormSel");
    connect(miUserFormSel, &QAction::triggered, this, [this] {
        UpdateObjectActions();
        if (acEdit->isEnabled()) EditObject(vstTree->FocusedNode(), false);
    });
    NUFS = pumEdit->addSeparator();
    NUFS->setObjectName("NUFS");
    pumEdit->addAction(acRefreshFormList);
    acEdit->setMenu(pumEdit);

    tbNew = new QToolButton(ToolBar);
    tbNew->setObjectName("tbNew");
    tbNew->setDefaultAction(acNew);
    ToolBar->addWidget(tbNew);
    ToolBar->addAction(acEdit);
    ToolBar->addAction(acDelete);

    vstTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(vstTree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateObjectActions(); });
    new object_create::TDoubleClickWatch(vstTree->viewport(), [this](QPoint at) {
        UpdateObjectActions();
        if (acEdit->isEnabled() && vstTree->NodeAt(at)) {
            acEdit->trigger();
            return;
        }
        std::string detail;
        PVirtualNode focused = vstTree->FocusedNode();
        if (!Connection)
            detail = "Není přiřazené připojení.";
        else if (!focused)
            detail = "Není vybrán objekt.";
        else if (NodeData(focused) && NodeData(focused)->Key.IsEmpty())
            detail = "Načítají se data vybraného objektu.";
        ShowMessage(mtWarning, "Vyčkejte prosím ....", detail);
    });
}

void TfrmObjects4::UpdateObjectActions() {
    if (!acNew) return;
    const bool connected = Connection != nullptr;
    PVirtualNode focused = vstTree->FocusedNode();
    const TObjectData* data = NodeData(focused);
    const std::vector<PVirtualNode> selected = vstTree->SelectedNodes();
    const bool one = selected.size() == 1;
    const bool unposted = acPost->isEnabled();
    const bool keyed = data && !data->Key.IsEmpty();
    acNew->setEnabled(connected && !unposted && one && data && !AwaitTimes &&
                      !(data->SecurityRoot && data->Key.IsEmpty()));
    const bool atLevel = connected && !unposted && one && data && vstTree->hasFocus() && !IsTopLevel(focused) && keyed;
    acNewAtLevel->setEnabled(atLevel);
    acNewAfter->setEnabled(atLevel);
    acEdit->setEnabled(connected && keyed);
    acRefreshFormList->setEnabled(connected && keyed);
    const TObjectData* only = one ? NodeData(selected.front()) : nullptr;
    acDelete->setEnabled(connected && ((only && only->SystemFlag == 0 && !only->Key.IsEmpty()) || selected.size() > 1));
    if (acHistBack) {
        acHistBack->setEnabled(NavIndex > 0);
        acHistForw->setEnabled(NavIndex >= 0 && NavIndex < static_cast<int>(NavHistory.size()) - 1);
    }
}

// ------------------------------------------------------------------ creating

void TfrmObjects4::ChooseNewClass(int mode) {
    PVirtualNode node = vstTree->FocusedNode();
    const TObjectData* data = NodeData(node);
    if (!data || !Connection) return;
    const QRect button(tbNew->mapToGlobal(QPoint(0, 0)), tbNew->size());
    const QPoint at = mode == kNewLastChild ? button.bottomLeft() : button.bottomRight();
    TRPL_KEY classKey;
    if (GetDbVersion() >= 4) {
        TClassData chosen;
        if (mode == kNewAfter) chosen.Key = data->ClassKey;
        const TRPL_KEY initial = mode == kNewLastChild ? data->Key : data->ParentKey;
        if (SelectClassEx(Connection, 2, at, &initial, chosen, {})) classKey = chosen.Key;
    } else {
        classKey = SelectClassKey(Connection, at, nullptr, {});
    }
    // The picker ran its own loop: the node may be gone meanwhile.
    if (classKey.IsEmpty() || !Nodes->Contains(node)) return;
    CreateObject(node, mode, classKey);
}

void TfrmObjects4::CreateObject(PVirtualNode node, int mode, const TRPL_KEY& classKey) {
    const TObjectData* data = NodeData(node);
    if (!data || !Connection) return;
    if (!DocPreviewMayClose(*pDocPreview) || !DocPreviewMayClose(*pHistDocPreview)) return;
    CloseDocPreview(true);
    CloseHistDocPreview(true);
    if (acPost->isEnabled()) {
        const int answer = ConfirmSysEdit();
        if (answer == IDCANCEL) return;
        if (answer == IDYES)
            acPostExecute();
        else
            acCancelExecute();
        data = NodeData(node);
        if (!data) return;
    }
    TRPL_KEY parentKey = data->Key;
    int levelIndex = 0;
    switch (mode) {
    case kNewFirstChild: levelIndex = 0; break;
    case kNewAtPlace:
        parentKey = data->ParentKey;
        levelIndex = data->LevelIndex;
        break;
    case kNewAfter:
        parentKey = data->ParentKey;
        levelIndex = data->LevelIndex + 1;
        break;
    default: levelIndex = -1; break;
    }
    const std::string name = LangConst("STR_NEWOBJECT", "Nový objekt");
    std::string sol;
    AddSolIdParam(0, sol);
    SendCommand("newObject", "\"parentKey=" + KeyToStr(parentKey) + "\",\"classesKey=" + KeyToStr(classKey) +
                                 "\",levelIndex=" + std::to_string(levelIndex) + ",\"name=" + name + "\"" + sol);
}

PVirtualNode TfrmObjects4::FindChildAtIndex(PVirtualNode parent, int levelIndex) const {
    for (PVirtualNode n = vstTree->GetFirstChild(parent); n; n = vstTree->GetNextSibling(n))
        if (NodeData(n) && NodeData(n)->LevelIndex >= levelIndex) return n;
    return nullptr;
}

void TfrmObjects4::MakeNewObject(const std::string& text) {
    const TRPL_KEY key = StrToKey(ExtractParamValue(text, "key"));
    const TRPL_KEY parentKey = StrToKey(ExtractParamValue(text, "parentKey"));
    const int levelIndex = object_create::IntParamOr(text, "levelIndex", -1);
    const int hasChildren = object_create::IntParamOr(text, "hasChildren", 0);
    if (OpenDatabase) OpenDatabase->FormObjectKey = key;
    PVirtualNode parent = FindNode(parentKey);
    if (!parent) return;
    ClearCurrentDetail();
    FocusKey = key;
    OpenNewObject = true;
    TObjectData& parentData = *NodeData(parent);
    if (!parent->Expanded && parent->ChildCount() == 0) {
        // The level is loaded with the new object in it.
        parentData.HasChildren = 1;
        PendingLevels.AddNode(parent);
        TimerRefreshing.start();
        ShowNodeState(parent);
        return;
    }
    PVirtualNode node = nullptr;
    {
        TTreeUpdate<TObjectData> update(*Nodes);
        ++levelLoading_;
        vstTree->SetExpanded(parent, true);
        PVirtualNode before = levelIndex >= 0 ? FindChildAtIndex(parent, levelIndex) : nullptr;
        node = static_cast<PVirtualNode>(Nodes->AddChild(parent));
        TObjectData& data = Nodes->Data(node);
        data.Key = key;
        data.ParentKey = parentKey;
        data.HasChildren = static_cast<uint8_t>(hasChildren);
        if (levelIndex >= 0) data.LevelIndex = levelIndex;
        if (before) {
            // The siblings from that place on move one index down; the new
            // node takes the place before them.
            std::unordered_map<PVirtualNode, int> order;
            int position = 0;
            bool later = false;
            for (PVirtualNode n = vstTree->GetFirstChild(parent); n; n = vstTree->GetNextSibling(n)) {
                if (n == node) continue;
                if (n == before) {
                    order[node] = position++;
                    later = true;
                }
                if (later) ++NodeData(n)->LevelIndex;
                order[n] = position++;
            }
            vstTree->SortChildren(parent, [&](PVirtualNode a, PVirtualNode b) { return order[a] < order[b]; });
        }
        --levelLoading_;
    }
    RequestObject(node);
}

void TfrmObjects4::MakeNewObjects(const std::string& text) {
    PVirtualNode parent = FindNode(StrToKey(ExtractParamValue(text, "parentKey")));
    if (!parent) return;
    if (!isActiveWindow()) {
        raise();
        activateWindow();
    }
    ClearCurrentDetail();
    FocusKey = StrToKey(ExtractParamValue(text, "firstNewKey"));
    QueueLevelLoad(parent, true);
}

// ------------------------------------------------------------------ deleting

void TfrmObjects4::DeleteSelectedObjects() {
    const std::vector<PVirtualNode> selected = vstTree->SelectedNodes();
    if (selected.empty() || !Connection) return;
    if (KartexConf().ConfirmDelete &&
        MessageBox(mtQuestion, LangConst("MT_DELETERECORDS", "Smazat vybrané záznamy?"), {}) != IDYES)
        return;
    if (selected.size() == 1) {
        const TObjectData* data = NodeData(selected.front());
        if (!data) return;
        std::string sol;
        AddSolIdParam(0, sol);
        SendCommand("deleteObject", "\"key=" + KeyToStr(data->Key) + "\"" + sol);
        return;
    }
    TRPL_KEYS keys;
    for (PVirtualNode node : selected)
        if (const TObjectData* data = NodeData(node); data && data->SystemFlag == 0 && !data->Key.IsEmpty())
            keys.push_back(data->Key);
    // Only system objects and unloaded nodes: nothing to delete.
    if (keys.empty()) return;
    SendStream(ObjectKeysDataSet(keys, GetDbVersion()), "deleteObjects", {});
}

}  // namespace kx
