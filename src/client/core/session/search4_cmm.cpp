/*
 * Builds the parameter text of `search`, sends it, and appends the rows of each XML answer to
 * Rows. Execute restarts the paging and SearchNextPage moves it on; both go through SendPage, and
 * the answer comes back later in ProcessStream, or in ProcessCommand when it is a text reply. The
 * size of the page just read decides Complete, which in turn decides whether SearchNextPage sends
 * anything. The rest stores the rows in a result file and keeps the settings in an ini section
 * named after the connection and solution.
 */
#include "client/core/session/search4_cmm.h"

#include <filesystem>

#include "client/core/connections/connection_rec.h"
#include "client/core/options/ini_saver.h"
#include "client/core/session/open_databases.h"
#include "client/core/records/record_readers.h"
#include "common/templates/template_header.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/xml/xml_document.h"
#include "common/text/quoted_pair.h"

namespace kx {
namespace {

// A value outside the enum gives "all", the same as the default. LoadOptions can bring one in,
// since it takes the integer from the ini file unchecked.
std::string MatchWord(int match) {
    if (match == smExact) return "exact";
    if (match == smAny) return "any";
    return "all";
}

// A GUID search shuts out the other scopes. Otherwise the ticked fields are joined: Name and Note
// give the words name,note, quoted as one pair because of the comma between them. With nothing
// ticked the scope falls back to label, so the parameter is present in every case.
std::string ScopePair(const TSearchSettings& s) {
    if (s.Guid) return ",scope=guid";
    std::string words;
    auto add = [&](bool on, const char* word) {
        if (!on) return;
        if (!words.empty()) words += ',';
        words += word;
    };
    add(s.Name, "name");
    add(s.Label, "label");
    add(s.Note, "note");
    add(s.Properties, "properties");
    add(s.Relations, "relations");
    return words.empty() ? ",scope=label" : "," + QuotedPair("scope=" + words);
}

int32_t IntAttr(const XmlNode& element, std::string_view name) {
    return static_cast<int32_t>(ColumnNumber(element.attr(name)));
}

void ReadDetail(const XmlNode& detail, TSearchObjData& row) {
    for (const XmlNode& item : detail.children()) {
        // Text between the elements, such as indentation, is a child node too and has to be passed
        // over.
        if (!item.isElement()) continue;
        if (item.name() == "PROP") {
            TSearchProp prop;
            prop.ID = IntAttr(item, "id");
            prop.Kind = IntAttr(item, "kind");
            prop.Name = item.child("NAME").text();
            prop.Data = item.child("DATA").text();
            prop.DataTo = item.child("DATA_TO").text();
            prop.Extension = item.child("EXTENSION").text();
            row.Props.push_back(std::move(prop));
        } else if (item.name() == "REL") {
            TSearchRel rel;
            rel.ID = IntAttr(item, "id");
            rel.TargetID = IntAttr(item, "target_id");
            rel.RelationName = item.child("RNAME").text();
            rel.TargetName = item.child("TNAME").text();
            row.Rels.push_back(std::move(rel));
        }
    }
}

// The solution id comes from the caller, not from the answer. ImageIndex keeps its -1 here;
// ProcessStream fills it in, because that needs the session's icon library.
TSearchObjData ReadSearchRow(const XmlNode& element, int32_t solId) {
    TSearchObjData row;
    row.SolId = solId;
    row.ID = IntAttr(element, "id");
    row.ParentID = IntAttr(element, "pid");
    row.IconID = IntAttr(element, "ico");
    row.ClassKey = KeyFromParams("key=" + element.attr("class"));
    for (const XmlNode& child : element.children()) {
        if (!child.isElement()) continue;
        const std::string name = child.name();
        if (name == "NAME")
            row.Name = child.text();
        else if (name == "STATE_FLAG")
            row.StateFlag = static_cast<int32_t>(ColumnNumber(child.text()));
        else if (name == "DETAIL_INFO")
            ReadDetail(child, row);
    }
    return row;
}

}  // namespace

std::string SearchParams(const TSearchSettings& s, int pageIndex, int pageSize, std::string_view solId,
                         bool startWith, bool caseSensitive) {
    std::string page = "maxrecs=";
    // The first page sends the count alone, later ones the offset and the count: with 50 rows a
    // page, index 0 gives maxrecs=50 and index 2 gives maxrecs=100,50. Widening before the
    // multiplication keeps a large offset from overflowing int.
    if (pageIndex > 0) page += std::to_string(static_cast<int64_t>(pageIndex) * pageSize) + ",";
    page += std::to_string(pageSize);
    std::string text = QuotedPair(page) + "," + QuotedPair("text=" + s.Text);
    text += ",match=" + MatchWord(s.Match);
    text += ScopePair(s);
    if (s.RecycleBin) text += ",recycle_bin=1";
    if (s.Detailed) text += ",detailed=1";
    // The three picked records are borrowed pointers that are read again for each page, so they
    // must outlive the paging and not just the first request.
    if (s.ClassKey) text += "," + QuotedPair("class=" + KeyToStr(s.ClassKey->Key));
    if (s.RelationKey) text += "," + QuotedPair("relation=" + std::to_string(s.RelationKey->Key.ID));
    if (s.PropertyKey) text += "," + QuotedPair("property=" + std::to_string(s.PropertyKey->Key.ID));
    text += ",SOL_ID=" + std::string(solId);
    if (startWith) text += ",StartWith=1";
    text += caseSensitive ? ",Case=1" : ",Case=0";
    return text;
}

std::vector<TSearchObjData> ReadSearchRows(std::string_view stream, int32_t solId) {
    std::vector<TSearchObjData> rows;
    const XmlDocument doc = XmlDocument::LoadMemory(stream, "search");
    const XmlNode root = doc.root();
    // A document without a root counts as an answer with no rows; a damaged one raises out of
    // LoadMemory and is left to the caller.
    if (!root) return rows;
    for (const XmlNode& element : root.children())
        if (element.isElement()) rows.push_back(ReadSearchRow(element, solId));
    return rows;
}

TSearch4CMM::TSearch4CMM(int pageSize) : pageSize_(pageSize) {}

TSearch4CMM::~TSearch4CMM() {
    Rows.clear();
    // Detaching here, not in the base destructor, means that a virtual call made on the way still
    // reaches this class while its members exist.
    SetConnection(nullptr);
}

void TSearch4CMM::Execute() {
    // Checked before anything is reset, so a refused call leaves the rows and paging of the
    // running search as they were.
    if (State != rsIdle) throw ERequesterError("The search is still running.");
    Rows.clear();
    PageIndex = 0;
    Complete = false;
    SendPage();
}

void TSearch4CMM::Cancel() {
    // The base ends the request first, then the paging returns to its starting values. Settings
    // and ErrorText stay.
    TKODDataCMM::Cancel();
    Rows.clear();
    PageIndex = 0;
    Complete = false;
}

bool TSearch4CMM::SearchNextPage() {
    if (Complete) return false;
    ++PageIndex;
    SendPage();
    return true;
}

// Settings is read anew for each page, so a change made between two pages would give the second
// one different parameters. Clearing ErrorText first keeps an earlier failure from being taken for
// one of this request.
void TSearch4CMM::SendPage() {
    ErrorText.clear();
    SendCommand("search", SearchParams(Settings, PageIndex, pageSize_, SolId, StartWith, CaseSensitive));
}

void TSearch4CMM::ProcessCommand(TPrcResponse& response) {
    // A failed search: the rows so far stay, the owner reads why.
    ErrorText = response.Params.empty() ? response.Event : response.Params;
}

void TSearch4CMM::ProcessStream(TPrcResponse& response) {
    DoResponse(true);
    try {
        const int32_t solId = static_cast<int32_t>(ColumnNumber(SolId));
        // The whole page is parsed into a local list first. A damaged answer therefore raises
        // before Rows is touched, and no half page is added.
        std::vector<TSearchObjData> page = ReadSearchRows(response.Stream, solId);
        for (TSearchObjData& row : page) {
            if (Session) row.ImageIndex = Session->IconImageIndex({0, row.IconID});
            Rows.push_back(std::move(row));
        }
        // A short page is the end: with a page size of 50, 37 rows set Complete. Exactly 50 rows
        // leave it false, and the next request then returns an empty page that sets it. Moving the
        // rows out did not change page.size().
        Complete = static_cast<int>(page.size()) < pageSize_;
    } catch (const EKxError& e) {
        ErrorText = e.what();
    }
    // Also reached after a caught error, so an unreadable answer still closes the response, unless
    // State has become idle already.
    if (State != rsIdle) DoResponse(false);
}

std::string TSearch4CMM::ResultFileName() const {
    const std::filesystem::path folder = ClientFolders().DesktopsFolder;
    return (folder / (ConnectionFileName(Connection, static_cast<int>(ColumnNumber(SolId))) + ".src")).string();
}

bool TSearch4CMM::SaveResultToFile() {
    try {
        const std::string fileName = ResultFileName();
        // A search without rows deletes the file, so an older result does not linger. A file that
        // was not there is no error for remove, and the call returns true.
        if (Rows.empty()) {
            std::error_code ec;
            std::filesystem::remove(fileName, ec);
            return !ec;
        }
        TIniDocument ini;
        const int32_t solId = static_cast<int32_t>(ColumnNumber(SolId));
        // Each row gets a section named by its position, from 0 up. The object and icon keys carry
        // the current solution id, the class key its own database id; properties and relations are
        // not written.
        for (size_t i = 0; i < Rows.size(); ++i) {
            const TSearchObjData& row = Rows[i];
            const std::string section = std::to_string(i);
            ini.WriteInteger(section, "KeyDB", solId);
            ini.WriteInteger(section, "KeyID", row.ID);
            ini.WriteString(section, "Name", row.Name);
            ini.WriteInteger(section, "cKeyDB", static_cast<int32_t>(row.ClassKey.DbID));
            ini.WriteInteger(section, "cKeyID", static_cast<int32_t>(row.ClassKey.ID));
            ini.WriteInteger(section, "iKeyDB", solId);
            ini.WriteInteger(section, "iKeyID", row.IconID);
            ini.WriteInteger(section, "state", row.StateFlag);
        }
        return SaveIniInBackground(ini, fileName);
    } catch (const std::exception&) {
        return false;
    }
}

// Prefix Find, server srv, alias db and solution 7 give Special.Find.srv_db_7. Without a
// connection the two names are empty and the section is Special.Find.__7.
std::string TSearch4CMM::OptionsSection(const std::string& prefix) const {
    const std::string server = Connection ? Connection->Server.str() : std::string();
    const std::string alias = Connection ? Connection->Alias.str() : std::string();
    return "Special." + prefix + "." + server + "_" + alias + "_" + SolId;
}

namespace {

std::string DesktopFileName() {
    return (std::filesystem::path(ClientFolders().DesktopsFolder) / "_Last_.dsk").string();
}

// Exactly one of the two member pointers is set in each entry. Loading and saving test
// settingsField and otherwise follow ownField without a check.
struct TOptionFlag {
    const char* key;
    bool TSearchSettings::*settingsField;
    bool TSearch4CMM::*ownField;
};

// Loading and saving both walk this table, so one new entry covers both directions. The keys are
// what stands in users' files: renaming one loses the value saved under the old key.
constexpr TOptionFlag kOptionFlags[] = {
    {"name", &TSearchSettings::Name, nullptr},
    {"label", &TSearchSettings::Label, nullptr},
    {"note", &TSearchSettings::Note, nullptr},
    {"properties", &TSearchSettings::Properties, nullptr},
    {"relations", &TSearchSettings::Relations, nullptr},
    {"recycle_bin", &TSearchSettings::RecycleBin, nullptr},
    {"detailed", &TSearchSettings::Detailed, nullptr},
    {"guid", &TSearchSettings::Guid, nullptr},
    {"case", nullptr, &TSearch4CMM::CaseSensitive},
    {"start-with", nullptr, &TSearch4CMM::StartWith},
};

}  // namespace

// Each current value serves as the default, so a key missing from the file leaves that setting
// unchanged.
void TSearch4CMM::LoadOptions(const std::string& prefix) {
    const TIniDocument ini = TIniDocument::Load(DesktopFileName());
    const std::string section = OptionsSection(prefix);
    Settings.Text = ini.ReadString(section, "text", Settings.Text);
    Settings.Match = ini.ReadInteger(section, "match", Settings.Match);
    for (const TOptionFlag& flag : kOptionFlags) {
        bool& value = flag.settingsField ? Settings.*flag.settingsField : this->*flag.ownField;
        value = ini.ReadBool(section, flag.key, value);
    }
}

void TSearch4CMM::SaveOptions(const std::string& prefix) const {
    const std::string fileName = DesktopFileName();
    // The file is loaded before writing so that the sections of other connections and prefixes
    // survive the save. The picked class, relation and property are not stored.
    TIniDocument ini = TIniDocument::Load(fileName);
    const std::string section = OptionsSection(prefix);
    ini.WriteString(section, "text", Settings.Text);
    ini.WriteInteger(section, "match", Settings.Match);
    for (const TOptionFlag& flag : kOptionFlags) {
        const bool value = flag.settingsField ? Settings.*flag.settingsField : this->*flag.ownField;
        ini.WriteBool(section, flag.key, value);
    }
    ini.Save(fileName);
}

}  // namespace kx
