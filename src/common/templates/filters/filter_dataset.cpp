#include "common/templates/filters/filter_dataset.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <mutex>

#include "common/logging/errors.h"

#include "common/text/base64.h"
#include "common/text/str_utils.h"
#include "common/text/time_utils.h"
#include "common/text/whole_number.h"
#include "common/xml/xml_utils.h"

namespace kx {

struct TFilterDataSet::TReadState {
    TFilterDataSet* set = nullptr;
    xmlParserCtxtPtr parser = nullptr;
    int depth = 0;  // open elements, the root counted
    std::string path;
    std::string name;
    std::string text;
    std::string valueKey;
    std::string cellName;  // last cell lookup
    int cellColumn = -1;
    bool columnChild = false;
    std::string firstError;
    std::string refusal;  // why reading stopped before the end
};

namespace {

using TState = TFilterDataSet::TReadState;

int IntOr0(const std::string& text) { return WholeNumberOr(text, 0); }

std::string ShortString(const std::string& text) { return text.substr(0, kUserNameCapacity); }

// Levels below the root: the segments of the element path.
int PathDepth(const TState& s) { return s.depth - 1; }

bool InColumn(const TState& s) { return PathDepth(s) == 2 && s.path.starts_with("/COLUMNS/"); }
bool InRowCell(const TState& s) { return PathDepth(s) == 2 && s.path.starts_with("/R/"); }

std::string Text(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

void OnStartElement(void* data, const xmlChar* localName, const xmlChar*, const xmlChar*, int, const xmlChar**,
                    int count, int, const xmlChar** attributes) {
    auto* s = static_cast<TState*>(data);
    if (s->depth >= kMaxSheetDepth) {
        s->refusal = "the sheet's elements are nested deeper than " + std::to_string(kMaxSheetDepth) + " levels";
        xmlStopParser(s->parser);
        return;
    }
    std::vector<std::pair<std::string, std::string>> attrs;
    for (int i = 0; i < count; ++i) {
        const xmlChar** a = attributes + 5 * i;
        attrs.emplace_back(Text(a[0]), SaxAttributeValue(a[3], a[4]));
    }
    s->set->OnStart(*s, Text(localName), attrs);
}

void OnEndElement(void* data, const xmlChar* localName, const xmlChar*, const xmlChar*) {
    auto* s = static_cast<TState*>(data);
    s->set->OnEnd(*s, Text(localName));
}

void OnCharacters(void* data, const xmlChar* chars, int length) {
    static_cast<TState*>(data)->text.append(reinterpret_cast<const char*>(chars), length);
}

void CollectParseMessage(void* data, xmlErrorPtr error) {
    auto* s = static_cast<TState*>(data);
    if (!error) return;
    std::string message = error->message ? error->message : "";
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    s->set->Messages.push_back(s->name + " " + std::to_string(error->code) + ": " + message);
    if (s->firstError.empty() && error->level >= XML_ERR_ERROR) s->firstError = message;
}

}  // namespace

uint8_t SheetColumnType(std::string_view tag) {
    static const std::map<std::string_view, uint8_t> types = {
        {"CLASS", 2}, {"NAME", 3}, {"LOCATED", 4}, {"LOCATED_UN", 5}, {"LAST_UPDATE", 6}, {"LAST_UPDATE_UN", 7},
        {"LOCKED_UN", 8}, {"CREATED", 9}, {"CREATED_UN", 10}, {"PROPERTY", 12}, {"PROPERTY_DATA", 12},
        {"PROPERTY_DATATO", 12}, {"RELATION_PROPERTY", 13}, {"RELATION_PROPERTY_DATA", 13},
        {"RELATION_PROPERTY_DATATO", 13}, {"RELATION", 14}, {"CALCULATED", 15}};
    const auto it = types.find(tag);
    return it == types.end() ? 11 : it->second;
}

void TFilterDataSet::BuildColumnIndex() {
    ColumnIndex.clear();
    for (size_t i = 0; i < Columns.size(); ++i) {
        const TSheetColumnDef& c = Columns[i];
        const std::string name = c.Type >= 12 && c.Type <= 14 ? c.Tag + "_" + c.Key : c.Tag;
        ColumnIndex.emplace(name, static_cast<int>(i));  // the first of equal names stays
    }
}

void TFilterDataSet::OnStart(TReadState& s, std::string_view name,
                             const std::vector<std::pair<std::string, std::string>>& attrs) {
    auto attr = [&](std::string_view n) {
        for (const auto& [k, v] : attrs)
            if (k == n) return v;
        return std::string();
    };
    if (s.depth > 0) {
        // A child inside a column element: the caption is the text so far.
        if (InColumn(s) && !Columns.empty()) {
            Columns.back().Caption = TrimWhiteSpace(s.text);
            s.columnChild = true;
        }
        s.path += "/" + std::string(name);
    }
    ++s.depth;
    s.name = name;
    s.text.clear();
    if (InColumn(s)) {
        TSheetColumnDef c;
        c.Tag = name;
        c.Type = SheetColumnType(name);
        c.DataType = c.Type == 11 ? 7 : 0;
        c.Key = attr("key");
        c.SecondKey = attr("pkey");
        c.Expr = attr("expr");
        c.Width = IntOr0(attr("width"));
        c.HasAccess = attr("has_access") == "1";
        c.PropertyKind = IntOr0(attr("property_kind"));
        c.PropertySpecialKind = IntOr0(attr("property_special_kind"));
        Columns.push_back(std::move(c));
        s.columnChild = false;
    } else if (s.path == "/SORT") {
        BuildColumnIndex();
        SortColumn = IntOr0(attr("column"));
        SortDescending = attr("descending") == "1";
    } else if (s.path == "/GROUPBY") {
        GroupByColumn = IntOr0(attr("column"));
        GroupByDescending = attr("descending") == "1";
    } else if (s.path == "/SQL_PARAMS") {
        SQL.Params.clear();
    } else if (s.path == "/R") {
        TSheetRowData row;
        for (const TSheetColumnDef& c : Columns) {
            TSheetCell cell;
            cell.Type = c.Type;
            if (c.Type == 12 || c.Type == 13) cell.PropValue = std::make_unique<TObjPropData>();
            if (c.Type == 14) cell.RelValue = std::make_unique<TObjRelData>();
            row.Cells.push_back(std::move(cell));
        }
        Rows.push_back(std::move(row));
    } else if (InRowCell(s)) {
        s.valueKey = attr("key");
    }
}

void TFilterDataSet::OnEnd(TReadState& s, std::string_view name) {
    if (--s.depth > 0) s.path.erase(s.path.rfind('/'));
    const std::string& text = s.text;
    if (s.path == "/COLUMNS" && !Columns.empty()) {
        if (!s.columnChild) Columns.back().Caption = text;
        s.columnChild = false;
    } else if (name == "SQL") {
        SQL.SQL = text;
    } else if (name == "ERROR_MESSAGE") {
        Messages = TextLines(text);
    } else if (s.path == "/R" && !Rows.empty()) {
        SetRowField(Rows.back().Object, name, text);
    } else if (InRowCell(s) && !Rows.empty()) {
        const std::string cellName = s.path.substr(3) + "_" + s.valueKey;
        if (cellName != s.cellName) {
            s.cellName = cellName;
            const auto it = ColumnIndex.find(cellName);
            s.cellColumn = it == ColumnIndex.end() ? -1 : it->second;
        }
        auto& cells = Rows.back().Cells;
        if (s.cellColumn >= 0 && static_cast<size_t>(s.cellColumn) < cells.size())
            SetCellValue(cells[s.cellColumn], name, text);
    }
}

void TFilterDataSet::SetRowField(TObjectData& o, std::string_view name, const std::string& text) {
    if (name == "SOL_ID") o.Key.DbID = o.ParentKey.DbID = IntOr0(text);
    else if (name == "OBJECT_ID") o.Key.ID = IntOr0(text);
    else if (name == "PARENT_ID") o.ParentKey.ID = IntOr0(text);
    else if (name == "CSOL_ID") o.ClassKey.DbID = IntOr0(text);
    else if (name == "CLASS_ID") o.ClassKey.ID = IntOr0(text);
    else if (name == "NAME") o.Name = text;
    else if (name == "O_NAME") o.OName = text;
    else if (name == "ICON_ID") o.IconKey.ID = IntOr0(text);
    else if (name == "STATE_FLAG") o.StateFlag = static_cast<int16_t>(IntOr0(text));
    else if (name == "SYSTEM_FLAG") o.SystemFlag = static_cast<int16_t>(IntOr0(text));
    else if (name == "NOTE") {
        std::string note;
        if (!TryDecodeCp1250Base64(text, note)) note.clear();
        for (size_t at = note.find("\r\n"); at != std::string::npos; at = note.find("\r\n", at + 1))
            note.replace(at, 2, " ");
        o.Note = note;
    } else if (name == "ORDER_ID") o.LevelIndex = IntOr0(text);
    else if (name == "LOCKED_UN") o.LockedBy = ShortString(text);
    else if (name == "LOCATED_UN") o.LocatedBy = ShortString(text);
    else if (name == "LAST_UPDATE_UN") o.UpdatedBy = ShortString(text);
    else if (name == "CLASS_NAME") {
        o.ClassName = text;
        o.Caption.clear();
    } else if (name == "HAS_CHILDREN") o.HasChildren = static_cast<uint8_t>(IntOr0(text));
    else if (name == "SECURITY_ROOT") o.SecurityRoot = static_cast<uint8_t>(IntOr0(text));
    else if (name == "IS_JOINED") o.IsJoined = static_cast<uint8_t>(IntOr0(text));
    else if (name == "LAST_UPDATE") o.LastUpdate = o.Updated = IsoStrToDateTime(text);
    else if (name == "LOCATED") o.Located = IsoStrToDateTime(text);
    else if (name == "R_SECURED") o.RightSecured = IntOr0(text) > 0;
    else if (name == "R_SELECT") o.RightSelect = IntOr0(text) > 0;
    else if (name == "R_UPDATE") o.RightUpdate = IntOr0(text) > 0;
    else if (name == "R_MOVE") o.RightMove = IntOr0(text) > 0;
    else if (const auto it = ColumnIndex.find(std::string(name)); it != ColumnIndex.end()) {
        auto& cells = Rows.back().Cells;
        if (static_cast<size_t>(it->second) < cells.size()) cells[it->second].Text = text;
    }
}

void TFilterDataSet::SetCellValue(TSheetCell& cell, std::string_view name, const std::string& text) {
    if (TObjPropData* p = cell.PropValue.get()) {
        if (name == "OPROP_ID") p->Key.ID = IntOr0(text);
        else if (name == "OBJECT_ID") p->OwnerKey.ID = IntOr0(text);
        else if (name == "PROPERTY_ID") p->PropertyKey.ID = IntOr0(text);
        else if (name == "DATA") p->Data = text;
        else if (name == "DATA_TO") p->DataTo = text;
        else if (name == "EXTENSION") p->Extension = text;
        else if (name == "SYSTEM_FLAG") p->SystemFlag = static_cast<int16_t>(IntOr0(text));
    } else if (TObjRelData* r = cell.RelValue.get()) {
        if (name == "OREL_ID") r->Key.ID = IntOr0(text);
        else if (name == "OBJECT_ID_FROM") r->FromKey.ID = IntOr0(text);
        else if (name == "OBJECT_ID_TO") r->ToKey.ID = IntOr0(text);
        else if (name == "RELATION_ID") r->RelationKey.ID = IntOr0(text);
        else if (name == "BIDIRECTIONAL") r->Bidirectional = IntOr0(text) == 1;
        else if (name == "STATE_FLAG") r->StateFlag = static_cast<int16_t>(IntOr0(text));
        else if (name == "SYSTEM_FLAG") r->SystemFlag = static_cast<int16_t>(IntOr0(text));
        else if (name == "TARGET") r->TargetName = text;
        else if (name == "T_ICON_ID" || name == "T_ICONS_ID") r->TargetIconKey = {-1, IntOr0(text)};
        else if (name == "TARGET_ID") {
            const int id = IntOr0(text);
            if (id == r->ToKey.ID) r->TargetDir = 1;
            else if (id == r->FromKey.ID) r->TargetDir = 2;
        }
    }
}

bool TFilterDataSet::LoadFromStream(std::string_view stream) {
    static std::once_flag init;
    std::call_once(init, [] { xmlInitParser(); });
    try {
        xmlSAXHandler sax{};
        sax.initialized = XML_SAX2_MAGIC;
        sax.startElementNs = OnStartElement;
        sax.endElementNs = OnEndElement;
        sax.characters = OnCharacters;
        sax.cdataBlock = OnCharacters;
        sax.serror = CollectParseMessage;
        TReadState state;
        state.set = this;
        std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> ctxt(
            xmlCreatePushParserCtxt(&sax, &state, nullptr, 0, nullptr), &xmlFreeParserCtxt);
        if (!ctxt) throw std::bad_alloc();
        state.parser = ctxt.get();
        xmlCtxtUseOptions(ctxt.get(), XML_PARSE_NONET);
        constexpr size_t kChunk = 64 * 1024;
        for (size_t at = 0;; at += kChunk) {
            const std::string_view part = stream.substr(std::min(at, stream.size()), kChunk);
            const bool last = at + kChunk >= stream.size();
            xmlParseChunk(ctxt.get(), part.data(), static_cast<int>(part.size()), last);
            if (last || !ctxt->wellFormed || !state.refusal.empty()) break;
        }
        if (!state.refusal.empty()) throw EKxError(state.refusal);
        if (!ctxt->wellFormed)
            throw EKxError(state.firstError.empty() ? "the document is not well-formed" : state.firstError);
    } catch (const std::exception& e) {
        Messages.push_back("ParseException " + std::string(e.what()));
        return false;
    }
    CurrentGroupColumn = GroupByColumn;
    CurrentGroupDescending = GroupByDescending;
    return true;
}

}  // namespace kx
