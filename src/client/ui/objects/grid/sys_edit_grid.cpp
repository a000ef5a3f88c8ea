// The system edit grid of the objects window: its rows for the detail
// object, the lazy loading of its groups, the readers of objectSysEdit,
// texts, hints and the memory of the focused row.
#include <QBrush>
#include <QHeaderView>

#include <algorithm>

#include "client/core/caches/user_record_lists.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/core/records/typed_values.h"
#include "client/core/session/open_databases.h"
#include "client/ui/objects/doc_preview_panel.h"
#include "client/ui/objects/objects_window.h"
#include "client/ui/objects/objects_window_parts.h"
#include "client/ui/objects/grid/sys_edit_paint.h"
#include "client/ui/picture_icons.h"
#include "common/language/language_manager.h"
#include "common/logging/logger.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/component_model.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

// The sign gives the order in the user's locale, and 0 lets SortSysEditGroup go on to its next
// criterion.
int CompareRowTexts(const std::string& a, const std::string& b) {
    const QString x = ToQString(a), y = ToQString(b);
    return QString::localeAwareCompare(x, y);
}

}  // namespace

void TfrmObjects4::CreateSysEditGrid() {
    for (int i = 0; i < 4; ++i) vstSysEdit->AddColumn({}, 100);
    vstSysEdit->setHeaderHidden(true);
    // Column 1 takes the spare width, so the last section must not stretch as well.
    vstSysEdit->header()->setStretchLastSection(false);
    vstSysEdit->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    vstSysEdit->setIndentation(12);
    vstSysEdit->TextMargin = 2;
    new TTreeHeaderPath(vstSysEdit);
    InstallSysEditPainting(*this);
    InstallSysEditEditing();
    vstSysEdit->installEventFilter(this);
    FitSysEditNameColumn();
    // The lazy groups claim children before they have any rows. That lets the user open them, and
    // opening is what starts their loading through SysEditExpanding.
    vstSysEdit->OnHasChildren = [this](PVirtualNode node) {
        const TSysEditRow* row = SysEditRow(node);
        return row && row->IsGroup && (row->Category == secProperties || row->Category == secRelations ||
                                       row->Category == secTimes);
    };
    vstSysEdit->OnGetCellIsEmpty = [this](TVirtualStringTree*, PVirtualNode node, int column, bool& empty) {
        empty = SysEditCellIsEmpty(node, column);
    };
    // Answers the tooltip, decoration and foreground roles. The cell texts do not come from here:
    // AddSysEditRow stores them in the node.
    vstSysEdit->OnGetCellData = [this](PVirtualNode node, int column, int role) -> QVariant {
        if (role == Qt::ToolTipRole) {
            const std::string hint = SysEditHint(node, column);
            return hint.empty() ? QVariant() : QVariant(PlainToolTip(hint));
        }
        const TSysEditRow* row = SysEditRow(node);
        if (role == Qt::DecorationRole && column == 1 && row && !row->IsGroup && OpenDatabase) {
            // Column 1 only: the link's target, or the object's own icon on the icon row.
            const int image = row->Relation ? row->Relation->TargetImageIndex
                              : row->Object && row->Code == 1 ? row->Object->ImageIndex
                                                               : -1;
            const QIcon icon = PictureIcon(OpenDatabase->GetSmallImages(), image);
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        // Property rows below such a link carry the category secProperties, so they keep the
        // normal colour.
        if (role == Qt::ForegroundRole && row && row->Category == secRelations && !row->IsGroup && row->Relation &&
            row->Relation->TargetNA)
            return vstSysEdit->palette().color(QPalette::Disabled, QPalette::Text);
        return {};
    };
    connect(vstSysEdit, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        PVirtualNode node = static_cast<PVirtualNode>(index.internalPointer());
        SysEditExpanding(node);
    });
    connect(vstSysEdit, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        SetSysEditGroupExpanded(static_cast<PVirtualNode>(index.internalPointer()), false);
    });
    connect(vstSysEdit->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // While rows are loaded or focus is restored, the change is not the user's.
                // Passing it on would overwrite SysEditFocus and start the preview timer.
                if (inSysEditLoad_) return;
                // Stopped on a change and started again at the end, so quick moves through the
                // rows do not open a preview for the rows passed on the way.
                TimerDocPreview.stop();
                PVirtualNode node = current.isValid() ? static_cast<PVirtualNode>(current.internalPointer()) : nullptr;
                if (!node) return;
                const int column = current.column(), from = previous.isValid() ? previous.column() : 0;
                // An empty cell is passed over the way the focus came.
                if (column != 0 && SysEditCellIsEmpty(node, column)) {
                    // Going right from column 1 onto an empty column 2 leads to column 3, and
                    // going left from 3 onto it leads to 1. Moving up or down in column 2 or 3
                    // onto a row where that cell is empty also ends in column 1.
                    if (from == 1 && column != 3)
                        vstSysEdit->SetFocusedColumn(3);
                    else if (from == 2 || from == 3)
                        vstSysEdit->SetFocusedColumn(1);
                }
                RememberSysEditFocus(node);
                TimerDocPreview.start();
            });
}

// Gives the name column a third of the grid but at least 60: a width of 300 gives 100, a width of
// 150 gives 60 instead of 50. A negative sysEditNameWidth_ means no fit yet. Once the section
// differs from the last fitted width, it is left alone.
void TfrmObjects4::FitSysEditNameColumn() {
    QHeaderView* header = vstSysEdit->header();
    if (sysEditNameWidth_ >= 0 && header->sectionSize(0) != sysEditNameWidth_) return;  // sized by the user
    sysEditNameWidth_ = std::max(60, vstSysEdit->width() / 3);
    header->resizeSection(0, sysEditNameWidth_);
}

// Row data live in a map keyed by the node's address, beside the tree. The result is null for a
// node without an entry, so callers test it before use.
TSysEditRow* TfrmObjects4::SysEditRow(PVirtualNode node) const {
    const auto it = sysEditRows_.find(node);
    return it == sysEditRows_.end() ? nullptr : it->second.get();
}

// Drops the row data of the whole subtree but leaves the tree nodes, so it has to run while
// node->Children still exists.
void TfrmObjects4::ForgetSysEditRows(PVirtualNode node) {
    for (const auto& child : node->Children) ForgetSysEditRows(child.get());
    sysEditRows_.erase(node);
}

void TfrmObjects4::DeleteSysEditChildren(PVirtualNode node) {
    // The first child is fetched anew on each pass because the previous one is gone. Its data are
    // forgotten before DeleteNode, as the walk needs the child's own children.
    while (PVirtualNode child = vstSysEdit->GetFirstChild(node)) {
        ForgetSysEditRows(child);
        vstSysEdit->DeleteNode(child);
    }
}

void TfrmObjects4::ClearSysEdit() {
    // The old value is put back at the end, so a call from inside LoadSysEdit does not lift the
    // guard early. SysEditFocus is left as it is, and the next load can find the row again.
    const bool loading = inSysEditLoad_;
    inSysEditLoad_ = true;
    vstSysEdit->Clear();
    sysEditRows_.clear();
    inSysEditLoad_ = loading;
    AwaitTimes = false;
}

void TfrmObjects4::SetSysEditModified(bool value) {
    acPost->setEnabled(value);
    acCancel->setEnabled(value);
}

// Takes over the row and its owned property or relation data. Fields that show in the texts must
// be set before the call, since the four texts are computed here and stored; later changes need
// the texts rebuilt.
PVirtualNode TfrmObjects4::AddSysEditRow(PVirtualNode parent, TSysEditRow row) {
    PVirtualNode node = vstSysEdit->AddChild(parent);
    // The row must be in the map before the loop below, because SysEditText finds it through
    // SysEditRow and would return empty texts.
    auto& owned = sysEditRows_[node] = std::make_unique<TSysEditRow>(std::move(row));
    node->Texts.resize(4);
    for (int c = 0; c < 4; ++c) node->Texts[static_cast<size_t>(c)] = SysEditText(node, c);
    (void)owned;
    return node;
}

// ------------------------------------------------------------------ filling

void TfrmObjects4::LoadSysEdit() {
    inSysEditLoad_ = true;
    vstSysEdit->BeginUpdate();
    ClearSysEdit();
    inSysEditLoad_ = true;
    CloseDocPreview(true);
    if (KartexConf().AutoDocPreview) pDocPreview->setVisible(false);
    std::vector<PVirtualNode> expand;
    PVirtualNode node = FindNode(DetailKey);
    TObjectData* object = NodeData(node);
    if (object) {
        // Without a connection the user is empty, so a lock held under any name makes the grid
        // read-only. Both names go through LowerCaseUser, so a difference in letter case does not
        // turn one's own lock into a foreign one.
        const std::string user = Connection ? LowerCaseUser(Connection->UserName.str()) : std::string();
        sysEditReadOnly_ = object->SystemFlag != 0 ||
                           (!object->LockedBy.empty() && LowerCaseUser(object->LockedBy) != user);
        // An object with neither a key nor a parent key gets no rows, and the grid stays empty.
        if (!(object->Key.IsEmpty() && object->ParentKey.IsEmpty())) {
            const auto value = [&](uint8_t category, uint8_t code, PVirtualNode parent = nullptr) {
                TSysEditRow row;
                row.Category = category;
                row.Code = code;
                // The row points to the tree node's own object data, so an edit made through the
                // row changes what the object tree shows too.
                row.Object = object;
                return AddSysEditRow(parent, std::move(row));
            };
            const auto group = [&](uint8_t category, bool lazy, bool expanded) {
                TSysEditRow row;
                row.IsGroup = true;
                row.Category = category;
                row.LoadMark = lazy ? slmNotLoaded : slmLoaded;
                PVirtualNode g = AddSysEditRow(nullptr, std::move(row));
                // The group is just noted here. Expanding it fires the handler that may schedule a
                // request, so that waits until the rows are built.
                if (expanded) expand.push_back(g);
                return g;
            };
            value(secObject, 0);
            // Below version 4 the class path is requested separately, and just when neither the
            // object's class name nor a path is at hand.
            if (GetDbVersion() < 4 && object->ClassName.empty() && DetailClassPath.empty()) {
                std::string sol;
                AddSolIdParam(0, sol);
                SendCommand("getClassPath", "\"key=" + KeyToStr(object->ClassKey) + "\"" + sol);
            }
            value(secObject, 2);
            value(secObject, 1);
            value(secObject, 3);
            group(secProperties, true, SE_Expanded_Properties);
            group(secRelations, true, SE_Expanded_Relations);
            // Marked lazy although its rows are added at once: what has to be fetched is their
            // values, which the answer fills in by rebuilding the texts.
            PVirtualNode times = group(secTimes, true, SE_Expanded_Times);
            for (uint8_t code : TimesGroupCodes()) value(secTimes, code, times);
            PVirtualNode system = group(secSystem, false, SE_Expanded_System);
            for (uint8_t code : SystemGroupCodes(GetDbVersion())) value(secSystem, code, system);
            SysEditLoaded = true;
        }
    }
    inSysEditLoad_ = false;
    // Runs after the rows exist. For a lazy group the expanded signal reaches SysEditExpanding,
    // which marks it due and starts TimerSysEditGroups.
    for (PVirtualNode g : expand) vstSysEdit->SetExpanded(g, true);
    vstSysEdit->EndUpdate();
    // With the timer running, a group is still to be loaded and may hold the remembered row, so
    // the focus is left to TimerSysEditGroupsTick.
    if (expand.empty() || !TimerSysEditGroups.isActive()) FocusRememberedSysEditRow();
}

void TfrmObjects4::FocusRememberedSysEditRow() {
    // A one-time wish: the flag is cleared on use, and the grid takes the keyboard focus even if
    // no remembered row is found.
    if (FocusSysEditOnLoad) {
        FocusSysEditOnLoad = false;
        vstSysEdit->setFocus();
    }
    if (PVirtualNode row = LocateSysEditItem(SysEditFocus)) {
        // The guard keeps this move from being remembered as the user's own and from starting the
        // preview. If no row matches, SysEditFocus stays as it was for a later load.
        inSysEditLoad_ = true;
        vstSysEdit->clearSelection();
        vstSysEdit->SetFocusedNode(row);
        inSysEditLoad_ = false;
    }
}

// Keeps the open state per category, not per object. LoadSysEdit reads these flags, so a group
// opened for one object opens for the next one too.
void TfrmObjects4::SetSysEditGroupExpanded(PVirtualNode node, bool expanded) {
    const TSysEditRow* row = SysEditRow(node);
    if (!row || !row->IsGroup) return;
    switch (row->Category) {
    case secTimes: SE_Expanded_Times = expanded; break;
    case secSystem: SE_Expanded_System = expanded; break;
    case secProperties: SE_Expanded_Properties = expanded; break;
    case secRelations: SE_Expanded_Relations = expanded; break;
    default: break;
    }
}

void TfrmObjects4::SysEditExpanding(PVirtualNode node) {
    TSysEditRow* row = SysEditRow(node);
    if (!row || !row->IsGroup) return;
    SetSysEditGroupExpanded(node, true);
    // A group goes from slmNotLoaded to slmDue here and to slmLoaded in the timer's tick, so
    // closing and reopening it sends no second request. The timer lets several groups expanded
    // together be handled in one tick.
    if (row->LoadMark != slmNotLoaded) return;
    row->LoadMark = slmDue;
    TimerSysEditGroups.start();
}

// Serves two purposes: it sends the requests for the due groups, and when there are none it ends
// the load by restoring the focus.
void TfrmObjects4::TimerSysEditGroupsTick() {
    TimerSysEditGroups.stop();
    bool requested = false;
    for (PVirtualNode n = vstSysEdit->GetFirst(); n; n = vstSysEdit->GetNextSibling(n)) {
        TSysEditRow* row = SysEditRow(n);
        if (!row || row->LoadMark != slmDue) continue;
        // Marked when the request goes out, not when the answer comes, so a tick in between does
        // not ask for the same group twice.
        row->LoadMark = slmLoaded;
        const char* group = row->Category == secTimes        ? "times"
                            : row->Category == secProperties ? "properties"
                            : row->Category == secRelations  ? "relations"
                                                             : nullptr;
        if (!group) continue;
        RequestSysEditGroup(group);
        requested = true;
    }
    // ReadSysEditAnswer starts the timer again after its rows are in, so this is reached once the
    // answer's rows exist and can be focused.
    if (!requested) FocusRememberedSysEditRow();
}

void TfrmObjects4::RequestSysEditGroup(const std::string& group) {
    if (DetailKey.IsEmpty() || !HasSession()) {
        TimerSysEditGroups.start();
        return;
    }
    const std::string keyText = "\"key=" + KeyToStr(DetailKey) + "\"";
    // The group's word goes into the parameters; ReadSysEditAnswer picks its branch by looking for
    // the same words in the params it gets.
    const std::string base = keyText + "," + group;
    const bool v4 = GetDbVersion() >= 4;
    // Below version 4, when some themes are unchecked, any of the three groups is requested
    // together with the list of checked theme keys.
    if (!v4 && OpenDatabase->Themes.ThemeCount() != OpenDatabase->Themes.CheckedThemeCount()) {
        SendStream(OpenDatabase->WriteCheckedThemeKeys(), "getObjectSysEditByThemes", base);
        return;
    }
    std::string sol;
    AddSolIdParam(0, sol);
    if (v4 && group == "times") {
        // The times of a 4.x object come with the object itself.
        AwaitTimes = true;
        SendCommand("getObject", keyText + sol);
    } else if (group != "properties") {
        SendCommand("getObjectSysEdit", base + sol);
    } else {
        // Properties are sent with the state of the PropertyValues cache, the same cache that
        // ReadObjPropData is given when the rows are read.
        SendStream(OpenDatabase->PropertyValues.WriteStateToStream(), "getObjectSysEditByThemes",
                   base + sol + ",mode=cache");
    }
}

// ------------------------------------------------------------------ the answer

void TfrmObjects4::ReadSysEditAnswer(const std::string& params, const std::string& stream) {
    // An answer that comes when no detail object is set, or when its node is no longer in the
    // tree, is dropped.
    if (DetailKey.IsEmpty()) return;
    PVirtualNode objectNode = FindNode(DetailKey);
    if (!objectNode) return;
    const XmlDocument doc = LoadXMLDocumentFromStream(stream);
    if (!HasDocumentElement(doc)) {
        const TXMLParseErrorRec error = ReadXMLParseError(stream);
        ShowMessage(mtError, "Interní chyba - vadný formát datového paketu objectSysEdit.",
                    FormatErrorDetails(stream, error.Reason, error.FilePos));
        // The tick that follows has a focus to restore even though this answer brought no rows.
        TimerSysEditGroups.start();
        return;
    }
    const std::string lower = AsciiLowerCase(params);
    inSysEditLoad_ = true;
    vstSysEdit->BeginUpdate();
    try {
        if (lower.find("properties") != std::string::npos) {
            if (PVirtualNode group = FindSysEditGroup(secProperties)) ReadSysEditGroup(group, doc.root(), false);
        } else if (lower.find("relations") != std::string::npos) {
            if (PVirtualNode group = FindSysEditGroup(secRelations)) ReadSysEditGroup(group, doc.root(), true);
        } else if (lower.find("times") != std::string::npos) {
            // The times rows exist already, so no rows are added. The stamps go into the object's
            // data, and then the stored texts of the whole grid are computed again, because they
            // are copies.
            if (XmlNode first = doc.root().child()) ReadObjectStamps(GetDbVersion(), first, NodeData(objectNode));
            for (PVirtualNode n = vstSysEdit->GetFirst(); n; n = vstSysEdit->GetNext(n))
                for (int c = 0; c < 4; ++c) n->Texts[static_cast<size_t>(c)] = SysEditText(n, c);
        }
    } catch (const std::exception& e) {
        // A reader that raises leaves the rows read so far; the focus still returns.
        LogMsg(std::string("ReadSysEditAnswer: ") + e.what());
    }
    vstSysEdit->EndUpdate();
    inSysEditLoad_ = false;
    TimerSysEditGroups.start();
}

void TfrmObjects4::ReadSysEditGroup(PVirtualNode group, const XmlNode& root, bool relations) {
    // The old children go first, so a repeated answer replaces the rows instead of doubling them.
    DeleteSysEditChildren(group);
    const int gen = GetDbVersion();
    const auto addProperty = [&](PVirtualNode parent, const XmlNode& element) {
        TSysEditRow row;
        row.Category = secProperties;
        row.Property = std::make_unique<TObjPropData>();
        ReadObjPropData(gen, &OpenDatabase->PropertyValues, row.Property.get(), element, &OpenDatabase->RegLists);
        AddSysEditRow(parent, std::move(row));
    };
    for (const XmlNode& element : root.children()) {
        if (!relations) {
            addProperty(group, element);
            continue;
        }
        TSysEditRow row;
        row.Category = secRelations;
        row.Relation = std::make_unique<TObjRelData>();
        ReadObjRelData(gen, SolId, element, row.Relation.get());
        // Done before AddSysEditRow, which stores the text: "Author" becomes "* Author". The sort
        // compares the name with its prefix, so these rows gather together.
        if (row.Relation->TargetDir == 2) row.Relation->RelationName = "* " + row.Relation->RelationName;
        row.LoadedTargetKey = row.Relation->ToKey;
        row.Relation->TargetImageIndex = OpenDatabase->IconImageIndex(row.Relation->TargetIconKey);
        // The row is moved away here; from now on the link's data are reached through the node.
        PVirtualNode link = AddSysEditRow(group, std::move(row));
        if (XmlNode properties = element.child("PROPERTIES"))
            for (const XmlNode& property : properties.children()) addProperty(link, property);
        SortSysEditGroup(link);
    }
    SortSysEditGroup(group);
    // The tick has marked the group slmLoaded, so this expansion does not request it again.
    vstSysEdit->SetExpanded(group, true);
}

// Orders properties by name, extension and value, and links by name. The order is worked out on a
// list of nodes first and then applied to the tree.
void TfrmObjects4::SortSysEditGroup(PVirtualNode group) {
    std::vector<PVirtualNode> rows;
    for (PVirtualNode n = vstSysEdit->GetFirstChild(group); n; n = vstSysEdit->GetNextSibling(n)) rows.push_back(n);
    // Stable, so rows that compare equal keep the order in which they came.
    std::stable_sort(rows.begin(), rows.end(), [this](PVirtualNode a, PVirtualNode b) {
        const TSysEditRow* x = SysEditRow(a);
        const TSysEditRow* y = SysEditRow(b);
        if (x->Property && y->Property) {
            const TObjPropData& p = *x->Property;
            const TObjPropData& q = *y->Property;
            if (int c = CompareRowTexts(p.Name, q.Name)) return c < 0;
            if (int c = CompareRowTexts(p.Extension, q.Extension)) return c < 0;
            return CompareValues(p.Data, p.DataTo, q.Data, q.DataTo, p.Kind, p.SpecialKind) < 0;
        }
        if (x->Relation && y->Relation) return CompareRowTexts(x->Relation->RelationName, y->Relation->RelationName) < 0;
        return false;
    });
    std::vector<PVirtualNode> order;
    for (PVirtualNode n = vstSysEdit->GetFirstChild(group); n; n = vstSysEdit->GetNextSibling(n)) order.push_back(n);
    // Leaves the tree untouched when the rows are already in order.
    if (order == rows) return;
    // Turns the sorted list into positions for SortChildren. If B, A, C came in, the places are A
    // 0, B 1, C 2; no two rows tie, so the tree's own sort has no choice left to make.
    std::unordered_map<PVirtualNode, size_t> place;
    for (size_t i = 0; i < rows.size(); ++i) place[rows[i]] = i;
    vstSysEdit->SortChildren(group, [&](PVirtualNode a, PVirtualNode b) { return place[a] < place[b]; });
}

// Walks the top-level rows, where the groups are. Null means the grid has no such group at the
// moment, for example after a clear.
PVirtualNode TfrmObjects4::FindSysEditGroup(uint8_t category) const {
    for (PVirtualNode n = vstSysEdit->GetFirst(); n; n = vstSysEdit->GetNextSibling(n))
        if (const TSysEditRow* row = SysEditRow(n); row && row->IsGroup && row->Category == category) return n;
    return nullptr;
}

// ------------------------------------------------------------------ focused-row memory

void TfrmObjects4::RememberSysEditFocus(PVirtualNode node) {
    const TSysEditRow* row = SysEditRow(node);
    SysEditFocus = {};
    if (!row) return;
    SysEditFocus.IsGroup = row->IsGroup;
    SysEditFocus.Category = row->Category;
    SysEditFocus.Code = row->Code;
    if (row->IsGroup) return;
    if (row->Property) {
        const TSysEditRow* parent = SysEditRow(node->Parent);
        if (parent && parent->Relation) {
            // For a property P below a link R, DefKey is R and SubDefKey is P. For a property
            // directly in its group, DefKey is P and SubDefKey stays empty.
            SysEditFocus.SubDefKey = row->Property->PropertyKey;
            SysEditFocus.DefKey = parent->Relation->RelationKey;
        } else {
            SysEditFocus.DefKey = row->Property->PropertyKey;
        }
    } else if (row->Relation) {
        SysEditFocus.DefKey = row->Relation->RelationKey;
    }
}

// Tries the top-level rows in order with their subtrees; the first match wins, so of several rows
// with the same key the upper one is focused.
PVirtualNode TfrmObjects4::LocateSysEditItem(const TSysEditLocator& locator) const {
    for (PVirtualNode n = vstSysEdit->GetFirst(); n; n = vstSysEdit->GetNextSibling(n))
        if (PVirtualNode found = FindSysEditItem(n, locator)) return found;
    return nullptr;
}

// Tests the node itself and then its children, depth first. A null node raises an error, so
// callers must pass a real one.
PVirtualNode TfrmObjects4::FindSysEditItem(PVirtualNode node, const TSysEditLocator& locator) const {
    if (!node) throw EKxError("TfrmObjects.FindSysEditItem: no row");
    const TSysEditRow* row = SysEditRow(node);
    if (row && row->IsGroup == locator.IsGroup && row->Category == locator.Category) {
        bool match = false;
        // The category alone identifies a group, and it was compared above.
        if (row->IsGroup) {
            match = true;
        } else {
            switch (row->Category) {
            case secObject:
            case secTimes:
            case secSystem: match = row->Code == locator.Code; break;
            case secProperties:
                if (row->Property && row->Code == locator.Code) {
                    if (locator.SubDefKey.IsEmpty()) {
                        match = SameKey(row->Property->PropertyKey, locator.DefKey);
                    } else {
                        const TSysEditRow* parent = SysEditRow(node->Parent);
                        // The same property may stand below several links, so the parent link's
                        // key has to match too.
                        match = SameKey(row->Property->PropertyKey, locator.SubDefKey) && parent && parent->Relation &&
                                SameKey(parent->Relation->RelationKey, locator.DefKey);
                    }
                }
                break;
            case secRelations: match = row->Relation && SameKey(row->Relation->RelationKey, locator.DefKey); break;
            default: throw EKxError("TfrmObjects.FindSysEditItem: Unknown cathegory");
            }
        }
        if (match) return node;
    }
    for (PVirtualNode child = vstSysEdit->GetFirstChild(node); child; child = vstSysEdit->GetNextSibling(child))
        if (PVirtualNode found = FindSysEditItem(child, locator)) return found;
    return nullptr;
}

// ------------------------------------------------------------------ texts

std::string TfrmObjects4::SysEditText(PVirtualNode node, int column) const {
    const TSysEditRow* row = SysEditRow(node);
    if (!row) return {};
    if (row->IsGroup) return column == 0 ? SysEditCategoryCaption(row->Category) : std::string();
    if (row->Property) {
        const TObjPropData& p = *row->Property;
        switch (column) {
        case 0: return p.Name;
        case 1: return FormatValueText(p.Data, p.Kind, p.SpecialKind, false);
        case 2: return p.SpecialKind == 2 ? FormatValueText(p.DataTo, p.Kind, p.SpecialKind, false) : std::string();
        case 3: return ValueKindHidesExtension(p.Kind) ? std::string() : p.Extension;
        default: return {};
        }
    }
    if (row->Relation) return column == 0 ? row->Relation->RelationName : column == 1 ? row->Relation->TargetName : "";
    if (column == 0) return SysEditCodeCaption(row->Code);
    // Code 1 is the icon row: its value is drawn as a picture, and its name is given by
    // SysEditHint.
    if (column == 1 && row->Object && row->Code != 1)
        return SysEditObjectValue(*row->Object, row->Code, DetailClassPath, KartexConf().DateFormat);
    return {};
}

// Judges by the kind of row, not by its text: a property with a blank value still has a usable
// column 1, so the focus can stop there. Column 0 counts as filled for any row.
bool TfrmObjects4::SysEditCellIsEmpty(PVirtualNode node, int column) const {
    const TSysEditRow* row = SysEditRow(node);
    if (column == 0 || !row) return false;
    if (column == 1) return row->IsGroup;
    if (column == 2) return !(row->Property && row->Property->SpecialKind == 2);
    if (column == 3) return !(row->Property && !ValueKindHidesExtension(row->Property->Kind));
    return true;
}

std::string TfrmObjects4::SysEditHint(PVirtualNode node, int column) const {
    const TSysEditRow* row = SysEditRow(node);
    if (!row) return {};
    if (column == 0) return row->State != rsUnchanged ? LangConst("STR_MODIFIED") : std::string();
    if (row->Property) {
        std::string hint = FormatObjPropValue(*row->Property);
        if (OpenDatabase) {
            // A negative index means no flag fits the value. Otherwise the flag's text, if there
            // is one, follows the value after a blank line.
            const int flag = FindObjPropValueFlag(OpenDatabase->ValueFlags, *row->Property);
            if (flag >= 0 && !OpenDatabase->ValueFlags[static_cast<size_t>(flag)].Text.empty())
                hint += "\r\n\r\n" + OpenDatabase->ValueFlags[static_cast<size_t>(flag)].Text;
        }
        return hint;
    }
    if (row->Relation) {
        const TObjRelData& r = *row->Relation;
        // Tested first, because a two-way link has no direction to tell. For the others, a FromKey
        // equal to DetailKey means the link leads from this object to the target.
        if (r.Bidirectional) return LangFormat("STR_RELATION_BIDI", {r.TargetName});
        if (SameKey(r.FromKey, DetailKey)) return LangFormat("STR_RELATION_TO", {r.TargetName});
        return LangFormat("STR_RELATION_FROM", {r.TargetName});
    }
    if (row->Object && row->Code == 1) {
        // The name stays empty without a database or connection, for an unknown icon and for an
        // icon without a name; the fallback text covers these cases together.
        std::string name;
        if (OpenDatabase && Connection)
            if (const auto icon = OpenDatabase->Icons.GetIconData(SetRplConnKey(row->Object->IconKey, Connection->Socket.get())))
                name = icon->Name;
        return name.empty() ? LangConst("STR_EMPTY_ICON", "Ikona je prázdná") : name;
    }
    if (row->Object && row->Code == 3) return row->Object->Note;
    return {};
}

}  // namespace kx
