// The chooser's requests and the answers that fill it: the properties or
// relations of the open database (by the chosen themes when the user has a
// theme filter) and the allowed values of a chosen property.
#include "client/core/net/prc_response.h"
#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/core/session/base_data_cmm.h"
#include "client/core/session/open_databases.h"
#include "client/ui/groupactions/chooser/list_box.h"
#include "common/language/language_manager.h"
#include "common/records/dataset_fields.h"
#include "common/text/text_case.h"
#include "common/xml/xml_utils.h"

namespace kx {
namespace {

// The text of the first of the columns the row carries; empty without.
std::string LbColumn(const XmlNode& row, std::initializer_list<const char*> names) {
    std::string text;
    for (const char* name : names)
        if (TrySelectNodeText(row, name, text)) return text;
    return {};
}

}  // namespace

// The request is chosen by mode and theme filter, and its rows arrive later through ProcessStream.
// Without a connection, or in object mode, nothing is sent and the list ends empty with Busy
// false.
void TListBox::LoadList() {
    // Clears the rows and closes the update bracket at once, so the list can paint itself empty
    // while the answer is out. The readers open a bracket of their own.
    BeginFill(true);
    EndFill();
    if (!Connection) {
        Busy = false;
        return;
    }
    Busy = true;
    vstList->viewport()->update();
    // The filter counts as active when the two numbers differ: 7 checked themes of 10 send the
    // checked keys, 10 of 10 send the plain command. Without an open database there is no filter.
    const bool filtered = OpenDatabase && OpenDatabase->Themes.ThemeCount() != OpenDatabase->Themes.CheckedThemeCount();
    const char* all = Mode == lbmRelations ? "getRelations" : Mode == lbmProperties ? "getProperties" : nullptr;
    if (!all) {
        Busy = false;
        return;
    }
    // The test behind filtered includes OpenDatabase, so it is not null here, and object mode has
    // already returned, which leaves two modes to tell apart.
    if (filtered)
        SendStream(OpenDatabase->WriteCheckedThemeKeys(),
                   Mode == lbmRelations ? "getRelationsByThemes" : "getPropertiesByThemes", {});
    else
        SendCommand(all, {});
}

// Both events end the wait. If a chosen property's values were being fetched, the event's text
// also goes to FailValues as the detail.
void TListBox::ProcessCommand(TPrcResponse& response) {
    if (!SameTextAscii(response.Event, "commandFail") && !SameTextAscii(response.Event, "commandWarning")) return;
    Busy = false;
    if (AwaitingValues) FailValues(response.Params);
}

void TListBox::ProcessStream(TPrcResponse& response) {
    // Only the part before the first blank names the stream: "properties 12" gives "properties".
    // With no blank, find returns npos and the whole name is kept.
    const std::string name = response.StreamName.substr(0, response.StreamName.find(' '));
    if (SameTextAscii(name, "properties"))
        ReadProperties(response.Stream);
    else if (SameTextAscii(name, "relations"))
        ReadRelations(response.Stream);
    else if (SameTextAscii(name, "propertyValues"))
        ReadPropertyValues(response.Stream);
}

// Merges the answer into the rows already there: a known key updates its row, a new key adds one.
// The BeginUpdate here is closed by EndFill in AfterRead.
void TListBox::ReadProperties(const std::string& stream) {
    PVirtualNode remembered = nullptr;
    vstList->BeginUpdate();
    // With two or more rows already listed, a header sets the new properties apart. It also stops
    // SortRows, so these then stay in the order of the answer.
    if (rows_.size() > 1) AddHeaderRow(LangConst("STR_OTHER_PROPERTIES"));
    const XmlDocument doc = LoadXMLDocumentFromStream(stream);
    if (HasDocumentElement(doc))
        for (const XmlNode& r : doc.root().children("R")) {
            TPropertyData data;
            if (!ReadPropertyData(GetDbVersion(), r, &data, false, false)) break;  // the rest unread
            PVirtualNode node = nullptr;
            for (auto& [n, row] : rows_)
                if (RowState(row) != kListBoxHeaderState && SameKey(row.Property.Key, data.Key)) node = n;
            // A record in state 1 is not listed, and a row already showing it goes. The map entry
            // is erased first, so Row() no longer finds the node while the tree removes it.
            if (data.StateFlag == 1) {
                if (node) {
                    rows_.erase(node);
                    vstList->DeleteNode(node);
                }
                continue;
            }
            // AddNode stores an empty row under the node, so Row(node) below cannot be null for a
            // found node or a new one.
            if (!node) node = AddNode({});
            Row(node)->Property = std::move(data);
            if (!IsEmptyKey(PreselectedKey) && SameKey(Row(node)->Property.Key, PreselectedKey)) remembered = node;
        }
    AfterRead(remembered);
}

void TListBox::ReadRelations(const std::string& stream) {
    PVirtualNode remembered = nullptr;
    vstList->BeginUpdate();
    const XmlDocument doc = LoadXMLDocumentFromStream(stream);
    if (HasDocumentElement(doc))
        for (const XmlNode& r : doc.root().children("R")) {
            TRelationData data;
            if (!ReadRelationData(GetDbVersion(), r, &data)) break;
            // Unlike the property reader, this one does not compare keys with the rows present;
            // each record that is not in state 1 adds a row.
            if (data.StateFlag == 1) continue;
            PVirtualNode node = AddNode({});
            Row(node)->Relation = std::move(data);
            if (!IsEmptyKey(PreselectedKey) && SameKey(Row(node)->Relation.Key, PreselectedKey)) remembered = node;
        }
    AfterRead(remembered);
}

// Both readers end here, also when the document has no root element, so Busy is cleared then too.
// EndFill sorts before the focus is set, so the scrolling goes to the row's final place.
void TListBox::AfterRead(PVirtualNode remembered) {
    Busy = false;
    EndFill();
    if (remembered) FocusRow(remembered);
    resize(width(), ListHeight());
}

void TListBox::ReadPropertyValues(const std::string& stream) {
    // An answer that comes when no values are awaited is dropped, so it cannot change Result or
    // close the box.
    if (!AwaitingValues) return;
    std::string error;
    const XmlDocument doc = LoadXMLDocumentFromStreamEx(stream, error);
    if (!HasDocumentElement(doc)) return FailValues(error);
    // Cleared only once the answer has parsed, so an unreadable one leaves the old values. A root
    // without R rows is no error: the property is returned with an empty value list.
    Result.Values.clear();
    for (const XmlNode& r : doc.root().children("R")) {
        TPropValueData v;
        // Key, order and date columns are accepted under two names, and the first one found in the
        // row wins.
        v.PropertyDbID = static_cast<int32_t>(ColumnNumber(LbColumn(r, {"RPL_GUID_DB", "PROPERTY_ID"})));
        v.ValueId = static_cast<int32_t>(ColumnNumber(LbColumn(r, {"RPL_GUID_ID", "ORDER_ID"})));
        v.LastUpdate = ColumnDateTime(LbColumn(r, {"RPL_LAST_UPDATE", "LAST_UPDATE"}));
        v.Data = LbColumn(r, {"DATA"});
        v.DataTo = LbColumn(r, {"DATA_TO"});
        v.Extension = LbColumn(r, {"EXTENSION"});
        v.SystemFlag = static_cast<int16_t>(ColumnNumber(LbColumn(r, {"SYSTEM_FLAG"})));
        Result.Values.push_back(std::move(v));
    }
    Busy = AwaitingValues = false;
    SetModalResult(mrOk);
}

}  // namespace kx
