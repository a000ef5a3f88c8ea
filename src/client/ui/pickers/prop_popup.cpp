/*
 * Runs the modal property picker: it requests the properties of a connection, narrows them by
 * place and search text and hands the chosen one to the calling function. RunPropPicker sets the
 * keys, then the connection, which sends the requests, then prepares the places and shows the
 * window. Answers come back through ProcessStream, which fills the tree or the current place's key
 * list and then filters again. Filter is the one spot that decides visibility, order and focus, so
 * place clicks, typing and answers all end there. Key lists are texts such as ";1,20;1,35;", and
 * the records are held apart from the tree, keyed by node.
 */
#include "client/ui/pickers/prop_popup.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "client/core/caches/user_record_lists.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/options/places.h"
#include "client/core/records/record_copies.h"
#include "client/core/records/record_readers.h"
#include "client/core/session/open_databases.h"
#include "client/ui/pickers/class_popup.h"
#include "client/ui/pickers/picker_layout.h"
#include "client/ui/pickers/picker_placement.h"
#include "client/ui/pickers/rel_popup.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

// The quotes are part of the parameter: DbID 1 and ID 20 give "key=1,20" with its quotation marks.
std::string PropPickerKeyParams(const TRPL_KEY& key) {
    return "\"key=" + std::to_string(key.DbID) + "," + std::to_string(key.ID) + "\"";
}

// A list without keys means no restriction, so Filter then goes by the search text alone.
bool AllPropKeys(const std::string& list) { return list.empty() || list == ";"; }

}  // namespace

// The form used in key lists, requests and the settings file. Filter compares it as text, so a
// change of format would no longer match lists already stored.
std::string PropKeyText(const TRPL_KEY& key) { return std::to_string(key.DbID) + "," + std::to_string(key.ID); }

TfrmPropPopup::TfrmPropPopup()
    : obPlaces(new TOutlookBar),
      vstList(new TVirtualStringTree),
      edSearch(new QLineEdit),
      pClassProps(new QWidget),
      lbClassProps(new QLabel),
      lbRelProps(new QLabel),
      sbOK(new QPushButton("OK")),
      sbCancel(new QPushButton(QString::fromStdString(LangConst("MB_BCANCEL", "Storno")))) {
    setObjectName("frmPropPopup");
    vstList->setObjectName("vstList");
    edSearch->setObjectName("edSearch");
    sbOK->setObjectName("sbOK");
    sbCancel->setObjectName("sbCancel");
    pClassProps->setObjectName("pClassProps");
    lbClassProps->setObjectName("lbClassProps");
    lbRelProps->setObjectName("lbRelProps");
    // Class and relation names are data; plain text keeps a name with markup characters from being
    // rendered as rich text.
    lbClassProps->setTextFormat(Qt::PlainText);
    lbRelProps->setTextFormat(Qt::PlainText);
    lbClassProps->setCursor(Qt::PointingHandCursor);
    lbRelProps->setCursor(Qt::PointingHandCursor);
    lbClassProps->setToolTip(QString::fromStdString(LangConst("TXT_PROPPOPUP_CHOOSECLASS", "Vyberte třídu ...")));
    lbRelProps->setToolTip(QString::fromStdString(LangConst("TXT_PROPPOPUP_CHOOSEREL", "Vyberte vazbu ...")));
    auto* header = new QHBoxLayout(pClassProps);
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(lbClassProps);
    header->addWidget(lbRelProps);
    header->addStretch(1);
    pClassProps->setVisible(false);
    auto* centre = new QWidget;
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(pClassProps);
    column->addWidget(vstList, 1);
    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName("sPlaces");
    split->addWidget(obPlaces);
    split->addWidget(centre);
    // Extra width goes to the property list rather than to the places bar.
    split->setStretchFactor(1, 1);
    LayOutPicker(this, edSearch, split, sbOK, sbCancel);
    setMinimumSize(350, 250);
    obPlaces->OnItemClick = [this](int) {
        // Clicks do nothing more until the first answer has arrived.
        if (!Loaded) return;
        // Filter ends by focusing InitialKey, so storing the focused property here keeps it
        // focused if the new place shows it too.
        if (TPropertyData* d = NodeData(vstList->FocusedNode())) InitialKey = d->Key;
        // SelectPlace filters with the current search text anyway, so a pending lookup would only
        // repeat the work.
        TimerLookup->stop();
        SelectPlace(obPlaces->currentItem());
    };
    acSearch = new QAction(QString::fromStdString(LangConst("TXT_OBJECTPOPUP_SEARCH", "Hledat")), this);
    acSearch->setObjectName("acSearch");
    acRefresh = new QAction(QString::fromStdString(LangConst("TXT_OBJECTPOPUP_REFRESH", "Obnovit")), this);
    acRefresh->setObjectName("acRefresh");
    acRefresh->setShortcut(Qt::Key_F5);
    addActions({acSearch, acRefresh});
    connect(acSearch, &QAction::triggered, this, [this] { SearchNext(); });
    connect(acRefresh, &QAction::triggered, this, [this] {
        // ReadProperties appends to the tree, so a second load started while answers are still due
        // could list properties twice.
        if (!Connection || Outstanding > 0) return;
        if (TPropertyData* d = NodeData(vstList->FocusedNode())) InitialKey = d->Key;
        Load();
    });
    connect(edSearch, &QLineEdit::returnPressed, this, [this] { SearchNext(); });
    TimerLookup = new QTimer(this);
    TimerLookup->setInterval(250);
    connect(TimerLookup, &QTimer::timeout, this, [this] {
        // Returns before the stop, so the timer keeps running and tries again 250 ms later.
        if (filtering_) return;
        TimerLookup->stop();
        Filter(edSearch->text().toStdString());
    });
    // Each edit restarts the 250 ms, so the filter runs once typing pauses. Only edits by the user
    // count, not text set by code.
    connect(edSearch, &QLineEdit::textEdited, this, [this] { TimerLookup->start(); });
    connect(sbOK, &QPushButton::clicked, this, [this] {
        // May be null when no row has the focus; the window still closes with mrOk, and
        // RunPropPicker then hands over nothing.
        Chosen = vstList->FocusedNode();
        SetModalResult(mrOk);
    });
    connect(sbCancel, &QPushButton::clicked, this, [this] {
        Chosen = nullptr;
        SetModalResult(mrCancel);
    });
    connect(vstList, &QAbstractItemView::doubleClicked, this, [this] {
        Chosen = vstList->FocusedNode();
        if (Chosen) SetModalResult(mrOk);
    });
    // A QLabel has no clicked signal, so eventFilter turns a mouse release on either label into
    // ChooseOwner.
    lbClassProps->installEventFilter(this);
    lbRelProps->installEventFilter(this);
    SetPickerHotTrack({vstList});
}

bool TfrmPropPopup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && (watched == lbClassProps || watched == lbRelProps)) {
        ChooseOwner(watched == lbRelProps);
        return true;
    }
    return TQVC_Form::eventFilter(watched, event);
}

// Lets the user pick another class or relation for the current place. Key and name change at once;
// the key list follows with the answer to the request, which makes ProcessStream filter again.
void TfrmPropPopup::ChooseOwner(bool relation) {
    QListWidgetItem* item = obPlaces->currentItem();
    if (!item || !Connection) return;
    TPropPlace& place = places_[item];
    const TRPL_KEY key = KeyFromParams("key=" + place.KeyText);
    if (!relation) {
        TClassData chosen;
        chosen.Key = key;
        if (!SelectClass(Connection, {0, 0}, chosen, {})) return;
        place.KeyText = PropKeyText(chosen.Key);
        place.Name = chosen.Name;
        lbClassProps->setText(QString::fromStdString(chosen.Name));
        // With no class there is nothing to request: the list without keys lifts the restriction
        // and the filter runs straight away.
        if (IsEmptyKey(chosen.Key)) {
            place.KeyList = ";";
            SelectPlace(item);
        } else {
            ++Outstanding;
            SendCommand("getClassProperties", PropPickerKeyParams(chosen.Key));
        }
        return;
    }
    // The relation picker gets a rectangle 192 wide and 225 high that starts at the label's lower
    // right corner, in screen coordinates.
    const QPoint at = lbRelProps->mapToGlobal(QPoint(lbRelProps->width(), lbRelProps->height()));
    TRelationData chosen;
    SelectRelation(Connection, TPickerRect{at.x(), at.y(), at.x() + 192, at.y() + 225}, &key, false, chosen);
    // Unlike for a class, an empty key leaves the place as it was.
    if (IsEmptyKey(chosen.Key)) return;
    place.KeyText = PropKeyText(chosen.Key);
    place.Name = chosen.Name;
    lbRelProps->setText(QString::fromStdString(chosen.Name));
    ++Outstanding;
    SendCommand("getRelationProperties", PropPickerKeyParams(chosen.Key));
}

TfrmPropPopup::~TfrmPropPopup() {
    DetachPickerLists(this, {vstList});
    // Runs the base class's part and, through Load, empties the tree and the records while the
    // members still exist. Without a connection, Load sends nothing.
    SetConnection(nullptr);
}

void TfrmPropPopup::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    // The captions use the object picker's language entries, with the present text passed along.
    sbOK->setText(QString::fromStdString(LangProperty("TfrmObjectPopup.sbOK.Caption", sbOK->text().toStdString())));
    sbCancel->setText(
        QString::fromStdString(LangProperty("TfrmObjectPopup.sbCancel.Caption", sbCancel->text().toStdString())));
    edSearch->setPlaceholderText(QString::fromStdString(LangProperty("TfrmObjectPopup.lbSearch.Caption")));
    vstList->viewport()->update();
}

TPropertyData* TfrmPropPopup::NodeData(PVirtualNode node) {
    // Looks up without inserting, so a null or unknown node gives null and leaves no empty record
    // behind.
    auto it = records_.find(node);
    return it == records_.end() ? nullptr : &it->second;
}

void TfrmPropPopup::SetConnection(TConnectionRec* connection) {
    // Setting the same connection again does not reload; acRefresh is there for that.
    if (connection == Connection) return;
    TQVC_Form::SetConnection(connection);
    Load();
}

// Starts a full load. Outstanding counts the answers still due: 1 for the properties, 2 when the
// caller gave a relation or class whose key list is needed as well.
void TfrmPropPopup::Load() {
    vstList->Clear();
    // The records are keyed by node, so they must go together with the nodes.
    records_.clear();
    if (!Connection) {
        Outstanding = 0;
        return;
    }
    Outstanding = 1;
    vstList->viewport()->update();
    const TThemeCache* themes = OpenDatabase ? &OpenDatabase->Themes : nullptr;
    // The request is limited to themes only when some are unchecked; without a theme cache, or
    // with all themes checked, the plain command goes out.
    if (!themes || themes->ThemeCount() == themes->CheckedThemeCount())
        SendCommand("getProperties", "");
    else
        SendStream(OpenDatabase->WriteCheckedThemeKeys(), "getPropertiesByThemes", "");
    // The relation goes before the class, in the same order as in Prepare, so the answer belongs
    // to the place selected there.
    if (!IsEmptyKey(RelationKey)) {
        ++Outstanding;
        SendCommand("getRelationProperties", PropPickerKeyParams(RelationKey));
    } else if (!IsEmptyKey(ClassKey)) {
        ++Outstanding;
        SendCommand("getClassProperties", PropPickerKeyParams(ClassKey));
    }
}

void TfrmPropPopup::ReadProperties(const std::string& stream) {
    const XmlDocument doc = XmlDocument::LoadMemory(stream, "properties");
    if (!doc.root()) return;
    vstList->BeginUpdate();
    for (const XmlNode& row : doc.root().children("R")) {
        TPropertyData data;
        if (!ReadPropertyData(GetDbVersion(), row, &data, false, false) || data.StateFlag == 1) continue;
        // The node takes the name before the record is moved away on the next line. Filter expects
        // a record for every node, so both are added together.
        PVirtualNode node = vstList->AddChild(vstList->RootNode(), data.Name);
        records_[node] = std::move(data);
    }
    vstList->EndUpdate();
}

// Builds the key list of the current place. Two rows with the keys 1,20 and 1,35 give
// ";1,20;1,35;", and an answer without rows gives ";", which restricts nothing.
void TfrmPropPopup::ReadKeyList(const std::string& stream, bool relation) {
    const XmlDocument doc = XmlDocument::LoadMemory(stream, "properties");
    std::string list = ";";
    if (doc.root())
        for (const XmlNode& row : doc.root().children("R")) {
            TPropertyData data;
            if (ReadPropertyData(GetDbVersion(), row, &data, !relation, relation))
                list += PropKeyText(data.Key) + ";";
        }
    if (QListWidgetItem* item = obPlaces->currentItem()) places_[item].KeyList = list;
}

void TfrmPropPopup::ProcessStream(TPrcResponse& response) {
    // Only the part up to the first space tells the answers apart; a name without a space is taken
    // whole.
    const std::string name = response.StreamName.substr(0, response.StreamName.find(' '));
    try {
        if (name == "properties")
            ReadProperties(response.Stream);
        else if (name == "classProperties" || name == "relationProperties")
            ReadKeyList(response.Stream, name == "relationProperties");
    } catch (const EKxError&) {
        // An unreadable answer changes nothing.
    }
    // Counted down for unreadable answers too, or acRefresh would stay blocked; never below 0.
    Outstanding = std::max(0, Outstanding - 1);
    Loaded = true;
    Filter(edSearch->text().toStdString());
}

void TfrmPropPopup::ProcessCommand(TPrcResponse& response) {
    // A failed request brings no properties, but it still has to end the waiting.
    if (IsFailureAnswer(response.Event)) Outstanding = std::max(0, Outstanding - 1);
    ShowEmptyListText(vstList, EmptyListText(Outstanding > 0, Connection != nullptr));
}

int TfrmPropPopup::SelectedKind() const { return obPlaces->SelectedKind(); }

QListWidgetItem* TfrmPropPopup::PlaceOfKind(int kind) const {
    for (QListWidgetItem* item : obPlaces->Items())
        if (TOutlookBar::ItemKind(item) == kind) return item;
    return nullptr;
}

// Applies the place and the search text to the whole tree, then restores order and focus. The
// filtering_ flag turns away nested calls while nodes are being moved.
void TfrmPropPopup::Filter(const std::string& text) {
    if (filtering_) return;
    filtering_ = true;
    QListWidgetItem* item = obPlaces->currentItem();
    const int kind = TOutlookBar::ItemKind(item);
    const TPropPlace place = item ? places_[item] : TPropPlace{};
    pClassProps->setVisible(kind == pkClasses || kind == pkRelations);
    lbClassProps->setVisible(kind == pkClasses);
    lbRelProps->setVisible(kind == pkRelations);
    auto named = [&](QLabel* label) {
        // Without a chosen class or relation the label shows its tooltip, the prompt to choose
        // one.
        const bool none = place.KeyText.empty() || place.KeyText == "0,0";
        label->setText(none ? label->toolTip() : QString::fromStdString(place.Name));
    };
    if (kind == pkClasses) named(lbClassProps);
    if (kind == pkRelations) named(lbRelProps);
    const std::string wanted = LowerCaseUser(TrimWhiteSpace(text));
    vstList->BeginUpdate();
    std::vector<PVirtualNode> shown;
    for (PVirtualNode n = vstList->GetFirst(); n; n = vstList->GetNextSibling(n)) {
        const TPropertyData& d = records_[n];
        // The search text may stand anywhere in the name, in upper or lower case.
        bool visible = wanted.empty() || LowerCaseUser(d.Name).find(wanted) != std::string::npos;
        if (!AllPropKeys(place.KeyList))
            visible = visible && place.KeyList.find(";" + PropKeyText(d.Key) + ";") != std::string::npos;
        vstList->SetVisible(n, visible);
        // Hidden nodes are collected too, so the whole sibling order is rebuilt, and only after
        // the walk, since moving nodes would disturb it.
        shown.push_back(n);
    }
    std::stable_sort(shown.begin(), shown.end(), [&](PVirtualNode a, PVirtualNode b) {
        // Recent properties follow their position in the key list: in ";1,9;1,4;" the key 1,9 is
        // found at 0 and 1,4 at 4. Other places sort by name, ignoring case, and equal names keep
        // their former order.
        if (kind == pkRecent)
            return place.KeyList.find(";" + PropKeyText(records_[a].Key) + ";") <
                   place.KeyList.find(";" + PropKeyText(records_[b].Key) + ";");
        return LowerCaseUser(records_[a].Name) < LowerCaseUser(records_[b].Name);
    });
    for (PVirtualNode n : shown) vstList->MoveTo(n, nullptr);
    vstList->EndUpdate();
    FocusInitial();
    // Kept trimmed and in lower case, the form SearchNext compares with.
    LastSearch = wanted;
    filtering_ = false;
    ShowEmptyListText(vstList, EmptyListText(Outstanding > 0, Connection != nullptr));
}

// Focuses the first visible property, or the one with InitialKey if it is visible. With nothing
// visible the focus is cleared.
void TfrmPropPopup::FocusInitial() {
    PVirtualNode focus = nullptr;
    for (PVirtualNode n = vstList->GetFirst(); n; n = vstList->GetNextSibling(n))
        if (n->Visible && !focus) focus = n;
    if (!IsEmptyKey(InitialKey))
        for (PVirtualNode n = vstList->GetFirst(); n; n = vstList->GetNextSibling(n))
            if (n->Visible && SameKey(records_[n].Key, InitialKey)) focus = n;
    vstList->clearSelection();
    vstList->SetFocusedNode(focus);
}

// Enter with the same text walks on through the matches and wraps around;
// a new text searches all properties.
void TfrmPropPopup::SearchNext() {
    if (filtering_ || edSearch->text().isEmpty()) return;
    const std::string text = LowerCaseUser(TrimWhiteSpace(edSearch->text().toStdString()));
    // The lookup timer also sets LastSearch, so Enter after a pause in typing already walks the
    // matches of the current place.
    if (text == LastSearch) {
        PVirtualNode current = vstList->FocusedNode();
        PVirtualNode next = current ? vstList->GetNextVisible(current) : nullptr;
        // The next visible node after the root is the first match, which makes the walk wrap
        // around.
        if (!next) next = vstList->GetNextVisible(vstList->RootNode());
        // A single match would only lead back to itself, so the search then goes on to all
        // properties.
        if (next && next != current) {
            vstList->clearSelection();
            vstList->SetFocusedNode(next);
            return;
        }
    }
    if (QListWidgetItem* all = PlaceOfKind(pkProperties)) obPlaces->setCurrentItem(all);
    Filter(edSearch->text().toStdString());
}

// Null keeps the current place and only filters again.
void TfrmPropPopup::SelectPlace(QListWidgetItem* item) {
    if (item) obPlaces->setCurrentItem(item);
    Filter(edSearch->text().toStdString());
}

// Fills the places and restores their state from the settings file. Needs the connection and the
// caller's keys set before, since both decide which place is chosen.
void TfrmPropPopup::Prepare(QPoint point, const std::string& sectionClass) {
    FillPlaces(this, obPlaces, Connection, this);
    section_ = "Special." + sectionClass;
    const TIniDocument ini = TIniDocument::Load(
        (std::filesystem::path(ClientFolders().DesktopsFolder) / "_Last_.dsk").string());
    LoadPopupBounds(ini, point);
    const std::string stem = ConnectionFileName(Connection, GetSolId());
    for (QListWidgetItem* item : obPlaces->Items()) {
        const int kind = TOutlookBar::ItemKind(item);
        if (kind != pkClasses && kind != pkRelations) continue;
        // Class and relation are stored under the connection's name, while the selected place and
        // the icon size are shared by all connections of the section.
        const std::string prefix = stem + (kind == pkClasses ? ".ClassProps_" : ".RelProps_");
        TPropPlace& place = places_[item];
        place.KeyText = ini.ReadString(section_, prefix + "CKey", place.KeyText);
        place.Name = ini.ReadString(section_, prefix + "CName", place.Name);
        place.KeyList = ini.ReadString(section_, prefix + "List", ";");
    }
    QListWidgetItem* chosen = nullptr;
    auto take = [&](int kind, const TRPL_KEY& key, const std::string& name) {
        chosen = PlaceOfKind(kind);
        // The key list starts empty, so all properties show until the answer to the request sent
        // by Load brings the keys.
        if (chosen) places_[chosen] = TPropPlace{std::string(), PropKeyText(key), name};
    };
    // The caller's relation or class wins over the stored place.
    if (!IsEmptyKey(RelationKey))
        take(pkRelations, RelationKey, RelationName);
    else if (!IsEmptyKey(ClassKey))
        take(pkClasses, ClassKey, ClassName_);
    else
        chosen = PlaceOfKind(ini.ReadInteger(section_, "SelectedPlace", 0));
    if (!chosen) {
        const std::vector<QListWidgetItem*> items = obPlaces->Items();
        // Fallback: the first place when there is a property to show, else the second. A bar with
        // a single place gives that one, an empty bar none.
        const size_t index = IsEmptyKey(InitialKey) ? 1 : 0;
        if (index < items.size()) chosen = items[index];
        else if (!items.empty()) chosen = items.front();
    }
    SelectPlace(chosen);
    if (ini.ReadInteger(section_, "PlacesIcons", obPlaces->SmallIcons() ? 1 : 0) == 1) obPlaces->SetSmallIcons(true);
}

// The places and window layout are saved after a cancel too; only the record history depends on
// ok.
void TfrmPropPopup::Save(bool ok) {
    const std::string stem = ConnectionFileName(Connection, GetSolId());
    SavePickerSection(section_, geometry(), [&](TIniDocument& ini) {
        ini.WriteInteger(section_, "PlacesWidth", obPlaces->width());
        ini.WriteInteger(section_, "PlacesIcons", obPlaces->SmallIcons() ? 1 : 0);
        if (obPlaces->currentItem()) ini.WriteInteger(section_, "SelectedPlace", SelectedKind());
        for (QListWidgetItem* item : obPlaces->Items()) {
            const int kind = TOutlookBar::ItemKind(item);
            if (kind != pkClasses && kind != pkRelations) continue;
            const std::string prefix = stem + (kind == pkClasses ? ".ClassProps_" : ".RelProps_");
            const TPropPlace& place = places_[item];
            ini.WriteString(section_, prefix + "CKey", place.KeyText);
            ini.WriteString(section_, prefix + "CName", place.Name);
            // An empty list is written as ";", which means the same when read back.
            ini.WriteString(section_, prefix + "List", place.KeyList.empty() ? ";" : place.KeyList);
        }
    });
    // Chosen is tested first, because looking up a null node with the index operator would add a
    // record.
    if (ok && Chosen && Connection && !IsEmptyKey(records_[Chosen].Key))
        AppendRecordHistory(RecordHistory(), ConnectionFileName(Connection), rrkProperty, records_[Chosen].Key,
                            records_[Chosen].Name);
}

int TfrmPropPopup::Execute() {
    const int result = ShowModal();
    // Any other way of closing drops the choice, even if a node had been set.
    if (result != mrOk) Chosen = nullptr;
    Save(result == mrOk);
    return result;
}

namespace {

// Shared by the three entry functions. The relation wins if a class is given as well.
void RunPropPicker(TConnectionRec* connection, QPoint point, const TRPL_KEY* initialKey, const TRPL_KEY* classKey,
                   const std::string& className, const TRPL_KEY* relationKey, const std::string& relationName,
                   const std::string& caption, const std::string& section,
                   const std::function<void(const TPropertyData&)>& take) {
    TfrmPropPopup window;
    if (initialKey) window.InitialKey = *initialKey;
    if (relationKey) {
        window.RelationKey = *relationKey;
        window.RelationName = relationName;
    } else if (classKey) {
        window.ClassKey = *classKey;
        window.ClassName_ = className;
    }
    // Load reads the keys set above, so they must come first; Prepare needs the connection, so it
    // comes after.
    window.SetConnection(connection);
    window.Prepare(point, section);
    if (!caption.empty()) window.SetCaption(caption);
    if (window.Execute() == mrOk && window.Chosen)
        if (const TPropertyData* d = window.NodeData(window.Chosen)) take(*d);
}

}  // namespace

void SelectPropertyOfClass(TConnectionRec* connection, QPoint point, const TRPL_KEY* initialKey,
                           const TRPL_KEY* classKey, const std::string& className, TPropertyData& property) {
    // Emptied first, so a cancel leaves an empty property. The keys passed in must therefore not
    // point into it.
    property = TPropertyData{};
    if (!connection) return;
    RunPropPicker(connection, point, initialKey, classKey, className, nullptr, {}, {}, {},
                  [&](const TPropertyData& d) { CopyPropertyData(property, d, true, false); });
}

// Unlike the two functions beside it, leaves the property untouched unless one is chosen. False
// also covers OK without a focused row.
bool SelectProperty(TConnectionRec* connection, QPoint point, TPropertyData& property, const std::string& caption,
                    const TRPL_KEY* classKey, const std::string& className) {
    if (!connection) return false;
    bool chosen = false;
    const TRPL_KEY initial = property.Key;
    RunPropPicker(connection, point, &initial, classKey, className, nullptr, {}, caption, {},
                  [&](const TPropertyData& d) {
                      property = d;
                      chosen = true;
                  });
    return chosen;
}

// Opens on the given relation's properties; with a null relation key the stored or fallback place
// is used.
void SelectPropertyForObject(TConnectionRec* connection, QPoint point, const TRPL_KEY* relationKey,
                             const std::string& relationName, const TRPL_KEY* initialKey, TPropertyData& property) {
    property = TPropertyData{};
    if (!connection) return;
    RunPropPicker(connection, point, initialKey, nullptr, {}, relationKey, relationName, {}, {},
                  [&](const TPropertyData& d) { CopyPropertyData(property, d, true, false); });
}

}  // namespace kx
