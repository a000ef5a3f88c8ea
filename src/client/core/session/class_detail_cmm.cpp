/*
 * Loads the parts of one class by stepping through a fixed chain of requests, with Step as the
 * state. Execute sends four commands at once, whose answers are told apart by name and may come in
 * any order; after that Continue sends one SQL query at a time. ProcessStream reads an answer,
 * which moves Step to its arrival value, reports to the owner and calls Continue. Failures come
 * through ProcessCommand: a failed constraint query makes the rest of that group be skipped, while
 * other failures end the request in Fail.
 */
#include "client/core/session/class_detail_cmm.h"

#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/core/schema/class_detail_sql.h"
#include "client/core/schema/schema_sql.h"
#include "common/logging/logger.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace class_detail_cmm {

std::string QuotedKey(const TRPL_KEY& key) { return "\"key=" + KeyToStr(key) + "\""; }

// The announcement up to its first blank.
std::string AnswerName(const std::string& text) { return text.substr(0, text.find(' ')); }

// The integer text of a row's child element; found tells whether it was there.
int64_t ChildNumber(const XmlNode& row, const char* name, bool* found = nullptr) {
    const XmlNode c = row.child(name);
    // An element with empty text also counts as found, and a missing one reads as 0; ReadClassMap
    // therefore tests the text itself to see whether a parent id was given.
    if (found) *found = static_cast<bool>(c);
    return c ? ColumnNumber(c.text()) : 0;
}

template <class T, class Read>
void ReadRows(const std::vector<XmlNode>& rows, std::vector<T>& into, Read&& read) {
    for (const XmlNode& row : rows) {
        // The record is filled in place and taken back when read refuses the row, so refused rows
        // leave no gap in the indexes.
        into.emplace_back();
        if (!read(row, into.back())) into.pop_back();
    }
}

}  // namespace class_detail_cmm

TClassDetailCMM::TClassDetailCMM() : TKODDataCMM(100) {}

// Detaching here, while the object is still a TClassDetailCMM, lets its own Cancel run; the base
// destructor then finds no connection left to release.
TClassDetailCMM::~TClassDetailCMM() { SetConnection(nullptr); }

int TClassDetailCMM::Generation() const { return GetDbVersion(); }

void TClassDetailCMM::SetClassKey(const TRPL_KEY& key) {
    if (Step != cdsIdle) throw ERequesterError("The class detail requester is busy.");
    ClassData = {};
    ClassData.Key = key;
}

// ClassData is left alone because Execute clears first and then takes the key from it. Step is
// left to the callers.
void TClassDetailCMM::Clear() {
    FlagsRead = false;
    ClassType = ClassUsage = TreeDisplay = 0;
    Properties.clear();
    Relations.clear();
    Themes.clear();
    ValidParents.clear();
    ValidChildren.clear();
    JunctureClasses.clear();
    DefaultParent = {};
    Previews.clear();
    Forms.clear();
    Failed = false;
    ConstraintsUnavailable = false;
    PendingFirst = 0;
    HasDefaultParentId = false;
}

int TClassDetailCMM::AddProperty() {
    Properties.emplace_back();
    return static_cast<int>(Properties.size()) - 1;
}

int TClassDetailCMM::AddRelation() {
    Relations.emplace_back();
    return static_cast<int>(Relations.size()) - 1;
}

void TClassDetailCMM::Execute() {
    if (Step != cdsIdle) throw ERequesterError("The class detail requester is busy.");
    Clear();
    const std::string key = class_detail_cmm::QuotedKey(ClassData.Key);
    // Must match the number of commands sent below: at 0 Continue moves on to the SQL queries.
    PendingFirst = 4;
    Step = cdsFirstBatch;
    for (const char* command : {"getClass", "getClassProperties", "getClassRelations", "getClassThemes"})
        SendCommand(command, key);
}

void TClassDetailCMM::Cancel() {
    TKODDataCMM::Cancel();
    Clear();
    Step = cdsIdle;
}

void TClassDetailCMM::Fail(const std::string& text) {
    LogMsg(ClassName() + " " + RequesterId + ": " + text);
    Failed = true;
    Step = cdsIdle;
    // Read before Cancel, which sets idle without calling OnFinished; that call is made below
    // instead. The base Cancel is used because this class's own would clear Failed and the parts
    // already loaded.
    const bool wasBusy = State != rsIdle;
    TKODDataCMM::Cancel();
    if (wasBusy) DoFinished();
}

void TClassDetailCMM::SendQuery(uint8_t step) {
    std::string sql;
    try {
        sql = QueryText(step);
    } catch (const ERequesterError& e) {
        return Fail(e.what());
    }
    if (sql.empty()) return;
    // Set before sending: the answer to an SQL query is read by Step alone, not by a name.
    Step = step;
    SendCommand("sqlSelect", sql);
}

std::string TClassDetailCMM::QueryText(uint8_t step) const {
    const int64_t s = ClassData.Key.DbID, c = ClassData.Key.ID;
    switch (step) {
    case cdsValidParents: return ValidParentsSql(s, c);
    case cdsValidChildren: return ValidChildrenSql(s, c);
    case cdsJuncture: return JunctureClassesSql(s, c);
    case cdsClassMap: return ClassMapSql(s, c);
    case cdsDefaultParent: return DefaultParentObjectSql(DefaultParent.ParentObject->Key.ID);
    case cdsPreviews: return ClassPreviewsSql(Generation(), s, c);
    case cdsForms: return ClassFormsSql(Generation(), s, c);
    default: return {};
    }
}

void TClassDetailCMM::Continue() {
    switch (Step) {
    case cdsThemesIn:
    case cdsRelationsIn:
    case cdsPropertiesIn:
    case cdsClassIn:
        // ProcessStream reads answers by name only in cdsFirstBatch, so Step goes back there while
        // some are open. The third of four leaves PendingFirst at 1 and Step returns to 1; the
        // fourth makes it 0 and Step becomes 2 with the first query.
        if (PendingFirst != 0)
            Step = cdsFirstBatch;
        else
            SendQuery(cdsValidParents);
        break;
    case cdsValidParentsIn: SendQuery(cdsValidChildren); break;
    case cdsValidChildrenIn: SendQuery(cdsJuncture); break;
    case cdsJunctureIn: SendQuery(cdsClassMap); break;
    case cdsClassMapIn:
        if (HasDefaultParentId) {
            SendQuery(cdsDefaultParent);
        } else {
            // No map or no parent id: object 0 would be the root, not a default parent.
            Step = cdsDefaultParentIn;
            // The owner is told of this part without a query, so the arrival steps come in the
            // same order either way.
            DoResponse(false);
            SendQuery(cdsPreviews);
        }
        break;
    case cdsDefaultParentIn: SendQuery(cdsPreviews); break;
    case cdsPreviewsIn: SendQuery(cdsForms); break;
    case cdsFormsIn: Step = cdsIdle; break;  // the base goes idle once this answer is handled
    default: break;
    }
}

void TClassDetailCMM::SkipConstraints() {
    // The database predates the constraint tables: the owner sees every
    // remaining constraint part arrive empty, and the templates still load.
    Failed = false;
    ConstraintsUnavailable = true;
    // Arrival values lie 13 - 2 = 11 above their query values. When the juncture query (4) fails,
    // the loop reports 15, 16 and 17; parts that arrived before keep their data.
    for (uint8_t arrived = Step + (cdsValidParentsIn - cdsValidParents); arrived <= cdsDefaultParentIn; ++arrived) {
        Step = arrived;
        DoResponse(false);
    }
    SendQuery(cdsPreviews);
}

void TClassDetailCMM::ProcessCommand(TPrcResponse& response) {
    const std::string text = response.Params.empty() ? response.Event : response.Event + " " + response.Params;
    // Steps 2 to 6 are the constraint queries; previews and forms (7 and 8) fall outside, so their
    // failure ends the request.
    if (Step >= cdsValidParents && Step <= cdsDefaultParent && IsFailureAnswer(response.Event)) {
        LogMsg(ClassName() + ": constraint query failed: " + text);
        SkipConstraints();
        return;
    }
    // With no request open a text is ignored, which includes the server's connected banner that
    // the base passes in unasked.
    if (Step == cdsIdle) return;
    // A failure of the first batch or of a template query, or a text answer
    // where only data can come.
    Fail(IsFailureAnswer(response.Event) ? "request failed: " + text : "unexpected answer: " + text);
}

void TClassDetailCMM::ProcessStream(TPrcResponse& response) {
    if (Step == cdsIdle || Step > cdsForms) {
        LogMsg(ClassName() + " " + RequesterId + ": answer in no step: " + response.StreamName);
        return;
    }
    // SetState has already closed the wait for this answer, so this call adds nothing to
    // TotalWait. The owner sees the query step here, the arrival step in the next call and the
    // awaited step in the last.
    DoResponse(true);
    bool read = false;
    if (Step == cdsFirstBatch) {
        const std::string name = class_detail_cmm::AnswerName(response.StreamName);
        if (name.empty()) return Fail("first-batch answer without a name");
        read = ReadFirstBatch(name, response.Stream);
        if (!read) return Fail("unexpected answer " + response.StreamName);
    } else {
        read = ReadStep(response.Stream);
        if (!read) return Fail("unreadable answer in step " + std::to_string(Step));
    }
    DoResponse(false);
    Continue();
    // After the form templates Step is idle and this call is left out; OnFinished follows when
    // HandleAnswer lowers the count.
    if (State != rsIdle && Step != cdsIdle) DoResponse(false);
}

namespace class_detail_cmm {

// The R rows of a DATASET answer; false when the bytes are no document.
bool LoadRows(const std::string& stream, XmlDocument& doc, std::vector<XmlNode>& rows) {
    // The exception becomes false so that a damaged answer ends in Fail and does not leave
    // ProcessStream as an exception.
    try {
        doc = XmlDocument::LoadMemory(stream, "classDetail");
    } catch (const EKxError&) {
        return false;
    }
    if (!doc.root()) return false;
    // A document without R rows is a valid answer and gives an empty part.
    rows = doc.root().children("R");
    return true;
}

}  // namespace class_detail_cmm

bool TClassDetailCMM::ReadFirstBatch(const std::string& name, const std::string& stream) {
    const int gen = Generation();
    XmlDocument doc;
    std::vector<XmlNode> rows;
    if (!class_detail_cmm::LoadRows(stream, doc, rows)) return false;
    if (name == "classThemes") {
        for (const XmlNode& row : rows) {
            const TRPL_KEY key{class_detail_cmm::ChildNumber(row, "RPL_GUID_DB"),
                               class_detail_cmm::ChildNumber(row, "RPL_GUID_ID")};
            if (!IsEmptyKey(key)) Themes.push_back(key);
        }
        Step = cdsThemesIn;
    } else if (name == "classRelations") {
        class_detail_cmm::ReadRows(rows, Relations,
                                   [gen](const XmlNode& r, TRelationData& d) { return ReadRelationData(gen, r, &d); });
        Step = cdsRelationsIn;
    } else if (name == "classProperties") {
        class_detail_cmm::ReadRows(rows, Properties, [gen](const XmlNode& r, TPropertyData& d) {
            return ReadPropertyData(gen, r, &d, true, false);
        });
        Step = cdsPropertiesIn;
    } else if (name == "class") {
        ReadClassRow(rows);
        Step = cdsClassIn;
    } else {
        return false;
    }
    --PendingFirst;
    return true;
}

bool TClassDetailCMM::ReadClassRow(const std::vector<XmlNode>& rows) {
    // Kept because reading a row may leave ClassData.Key empty, and the later queries are built
    // from it.
    const TRPL_KEY key = ClassData.Key;
    for (const XmlNode& row : rows) {
        ReadClassData(Generation(), row, &ClassData);
        bool type = false, usage = false, tree = false;
        ClassType = static_cast<uint8_t>(class_detail_cmm::ChildNumber(row, "FLAG_TYPE", &type));
        ClassUsage = static_cast<uint8_t>(class_detail_cmm::ChildNumber(row, "FLAG_USAGE", &usage));
        TreeDisplay = static_cast<uint8_t>(class_detail_cmm::ChildNumber(row, "FLAG_TREE", &tree));
        // A missing column reads as 0 like a real 0; FlagsRead tells that all three were there.
        FlagsRead = type && usage && tree;
    }
    if (IsEmptyKey(ClassData.Key)) ClassData.Key = key;
    return true;
}

bool TClassDetailCMM::ReadClassMap(const std::vector<XmlNode>& rows) {
    // No row is accepted, and HasDefaultParentId stays false. One row needs both columns; an empty
    // parent id is accepted too, but then no parent object is asked for.
    if (rows.size() > 1) return false;
    for (const XmlNode& row : rows) {
        bool flag = false, parent = false;
        const int64_t useParent = class_detail_cmm::ChildNumber(row, "FLAG_PARENT", &flag);
        const int64_t parentId = class_detail_cmm::ChildNumber(row, "DEST_DEF_PARENT_ID", &parent);
        if (!flag || !parent) return false;
        ReadClassData(Generation(), row, DefaultParent.JunctureClass.get());
        DefaultParent.UseJuncturedParent = useParent == 1;
        DefaultParent.ParentObject->Key.ID = parentId;
        HasDefaultParentId = !row.child("DEST_DEF_PARENT_ID").text().empty();
    }
    return true;
}

bool TClassDetailCMM::ReadStep(const std::string& stream) {
    const int gen = Generation();
    XmlDocument doc;
    std::vector<XmlNode> rows;
    if (!class_detail_cmm::LoadRows(stream, doc, rows)) return false;
    const auto readClass = [gen](const XmlNode& r, TClassData& d) {
        ReadClassData(gen, r, &d);
        return true;
    };
    const auto readTemplate = [](const XmlNode& r, TTemplateInfo& d) {
        ReadTemplateInfo(r, &d);
        return true;
    };
    switch (Step) {
    case cdsValidParents: class_detail_cmm::ReadRows(rows, ValidParents, readClass); break;
    case cdsValidChildren: class_detail_cmm::ReadRows(rows, ValidChildren, readClass); break;
    case cdsJuncture: class_detail_cmm::ReadRows(rows, JunctureClasses, readClass); break;
    case cdsClassMap:
        if (!ReadClassMap(rows)) return false;
        break;
    case cdsDefaultParent:
        // Without a row the record keeps the id taken from the class map.
        if (!rows.empty()) ReadObjectData(gen, rows.front(), DefaultParent.ParentObject.get());
        break;
    case cdsPreviews: class_detail_cmm::ReadRows(rows, Previews, readTemplate); break;
    case cdsForms: class_detail_cmm::ReadRows(rows, Forms, readTemplate); break;
    default: return false;
    }
    // For previews 7 + 11 = 18, which is cdsPreviewsIn, so both runs of the enum must keep the
    // same order. A failed read returns earlier, so the text logged by Fail names the query step.
    Step = static_cast<uint8_t>(Step + (cdsValidParentsIn - cdsValidParents));
    return true;
}

}  // namespace kx
