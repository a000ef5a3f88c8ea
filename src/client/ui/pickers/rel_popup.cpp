/*
 * Shows a modal list of relation definitions and copies the picked one to the caller.
 * SelectObjectRelation sets the keys, then SetConnection starts Load, which sends one query; the
 * answer arrives in ProcessStream, or in ProcessCommand when the query failed. Outstanding tracks
 * the open query and decides the text of an empty list. records_ maps list nodes to their data, so
 * list and map are cleared and filled together. A click, Enter or Escape ends the window through
 * its modal result.
 */
#include "client/ui/pickers/rel_popup.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>

#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_copies.h"
#include "client/core/records/record_readers.h"
#include "client/core/session/open_databases.h"
#include "client/ui/pickers/picker_layout.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"

namespace kx {

// From 2,15 and to 2,18 give "ckey_from=2,15","ckey_to=2,18" with the quotes included; with an
// empty from key the second pair stands alone, without a leading comma.
std::string RelationsParams(const TRPL_KEY& from, const TRPL_KEY& to) {
    std::string params;
    auto pair = [&](const char* name, const TRPL_KEY& key) {
        if (IsEmptyKey(key)) return;
        if (!params.empty()) params += ",";
        params += "\"" + std::string(name) + "=" + std::to_string(key.DbID) + "," + std::to_string(key.ID) + "\"";
    };
    pair("ckey_from", from);
    pair("ckey_to", to);
    return params;
}

TfrmRelPopup::TfrmRelPopup() : vstList(new TVirtualStringTree) {
    setObjectName("frmRelPopup");
    vstList->setObjectName("vstList");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(vstList);
    resize(319, 273);
    vstList->setMouseTracking(true);
    // The row under the mouse becomes the current one, so a click, or Enter, picks what the user
    // points at.
    connect(vstList, &QAbstractItemView::entered, this, [this](const QModelIndex& index) {
        if (Destroying()) return;
        vstList->setCurrentIndex(index);
    });
    connect(vstList, &QAbstractItemView::clicked, this, [this] { Choose(); });
}

TfrmRelPopup::~TfrmRelPopup() {
    DetachPickerLists(this, {vstList});
    // In a destructor this call runs this class's own override, whose Load then only empties the
    // list and the map.
    SetConnection(nullptr);
}

TRelationData* TfrmRelPopup::NodeData(PVirtualNode node) {
    auto it = records_.find(node);
    return it == records_.end() ? nullptr : &it->second;
}

void TfrmRelPopup::SetConnection(TConnectionRec* connection) {
    // Setting the same connection again sends nothing. A new one queries at once, so InitialKey,
    // FromKey and ToKey must be set before it.
    if (connection == Connection) return;
    TQVC_Form::SetConnection(connection);
    Load();
}

void TfrmRelPopup::Load() {
    vstList->Clear();
    // The map is keyed by node pointers, which mean nothing once the list has been cleared.
    records_.clear();
    if (!Connection) {
        Outstanding = 0;
        return;
    }
    Outstanding = 1;
    const TThemeCache* themes = OpenDatabase ? &OpenDatabase->Themes : nullptr;
    // The query by themes is used when only part of the themes is checked. With all checked, with
    // no open database or at database version 4, the plain query goes out, limited by the two
    // class keys.
    if (GetDbVersion() != 4 && themes && themes->ThemeCount() != themes->CheckedThemeCount())
        SendStream(OpenDatabase->WriteCheckedThemeKeys(), "getRelationsByThemes", "");
    else
        SendCommand("getRelations", RelationsParams(FromKey, ToKey));
    ShowEmptyListText(vstList, EmptyListText(Outstanding > 0, Connection != nullptr));
}

void TfrmRelPopup::ProcessStream(TPrcResponse& response) {
    // Only the part before the first space counts; a name without a space is taken whole.
    const std::string name = response.StreamName.substr(0, response.StreamName.find(' '));
    if (name == "relations") {
        try {
            const XmlDocument doc = XmlDocument::LoadMemory(response.Stream, "relations");
            std::vector<TRelationData> rows;
            if (doc.root())
                for (const XmlNode& row : doc.root().children("R")) {
                    TRelationData data;
                    if (ReadRelationData(GetDbVersion(), row, &data) && data.StateFlag != 1)
                        rows.push_back(std::move(data));
                }
            // Names that differ only in case count as equal and keep the order of the stream.
            std::stable_sort(rows.begin(), rows.end(), [](const TRelationData& a, const TRelationData& b) {
                return LowerCaseUser(a.Name) < LowerCaseUser(b.Name);
            });
            vstList->BeginUpdate();
            for (TRelationData& row : rows) {
                // The node takes the name first, because the next statement moves the row into the
                // map.
                PVirtualNode node = vstList->AddChild(vstList->RootNode(), row.Name);
                records_[node] = std::move(row);
            }
            vstList->EndUpdate();
        } catch (const EKxError&) {
        }
    }
    // Stopping at zero keeps a surplus answer from making the count negative.
    Outstanding = std::max(0, Outstanding - 1);
    ShowEmptyListText(vstList, EmptyListText(Outstanding > 0, Connection != nullptr));
    // Focusing the preset relation lets Enter return it without a mouse move.
    if (!IsEmptyKey(InitialKey))
        for (PVirtualNode n = vstList->GetFirst(); n; n = vstList->GetNextSibling(n))
            if (SameKey(records_[n].Key, InitialKey)) {
                vstList->clearSelection();
                vstList->SetFocusedNode(n);
            }
}

void TfrmRelPopup::ProcessCommand(TPrcResponse& response) {
    // Only failures are counted here, since an answer with data is counted in ProcessStream.
    if (IsFailureAnswer(response.Event)) Outstanding = std::max(0, Outstanding - 1);
    ShowEmptyListText(vstList, EmptyListText(Outstanding > 0, Connection != nullptr));
}

void TfrmRelPopup::Choose() {
    Chosen = vstList->FocusedNode();
    SetModalResult(Chosen ? mrOk : mrCancel);
}

void TfrmRelPopup::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return Choose();
    if (e->key() == Qt::Key_Escape) {
        Chosen = nullptr;
        SetModalResult(mrCancel);
        return;
    }
    TQVC_Form::keyPressEvent(e);
}

void SelectObjectRelation(TConnectionRec* connection, const TRPL_KEY& fromClass, const TRPL_KEY& toClass,
                          const TPickerRect& rect, const TRPL_KEY* initialKey, bool borderless,
                          TRelationData& relation) {
    // Clearing the key first means that a missing connection or a cancelled window leaves an empty
    // key for the caller to test.
    relation.Key = TRPL_KEY{};
    if (!connection) return;
    TfrmRelPopup window;
    if (borderless) window.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    const QSize screenSize = screen ? screen->size() : work.size();
    const TPickerRect placed = PlacePickerInRect(rect, window.size(), screenSize, work, true);
    window.setGeometry(placed.Left, placed.Top, placed.Right - placed.Left, placed.Bottom - placed.Top);
    if (initialKey) window.InitialKey = *initialKey;
    window.FromKey = fromClass;
    window.ToKey = toClass;
    // This sends the query, so the keys above have to be in place by now.
    window.SetConnection(connection);
    const int result = window.ShowModal();
    // The record is copied before the connection is taken away below, because that runs Load,
    // which empties records_ and would leave nothing to copy.
    if (result == mrOk && window.Chosen)
        if (const TRelationData* d = window.NodeData(window.Chosen)) CopyRelationData(relation, *d, true);
    window.SetConnection(nullptr);
}

void SelectRelation(TConnectionRec* connection, const TPickerRect& rect, const TRPL_KEY* initialKey,
                    bool borderless, TRelationData& relation) {
    // Two empty class keys make RelationsParams return an empty text, so the plain query is not
    // limited to classes.
    SelectObjectRelation(connection, {}, {}, rect, initialKey, borderless, relation);
}

}  // namespace kx
