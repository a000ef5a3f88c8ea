/*
 * Fills a vector of solutions from two XML sources and writes it back to one of them. The shared
 * solutions.xml image replaces the whole list, while a server answer updates entries by id and
 * drops those it does not name; both pass their elements through ReadSolution, which also
 * registers the pictures. The link's server, port, alias and user select its element in the image,
 * so they must be set before reading. Loading can move or destroy entries, so pointers and
 * references to them must not be kept across it.
 */
#include "client/core/caches/solution_list.h"

#include <algorithm>

#include "client/core/caches/cached_icons.h"
#include "common/text/whole_number.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// The search for '<' turns away empty or plain text without the cost of an exception. A document
// without a root counts as a failure too.
bool TryParse(std::string_view bytes, XmlDocument& doc) {
    if (bytes.find('<') == std::string_view::npos) return false;
    try {
        doc = XmlDocument::LoadMemory(bytes, "solutions");
        return static_cast<bool>(doc.root());
    } catch (const EKxError&) {
        return false;
    }
}

}  // namespace

TKX_SolutionList::TKX_SolutionList(TImageHeap* firstHeap, TImageHeap* secondHeap, const std::string* sharedStream,
                                   std::string server, std::string port, std::string alias, std::string user)
    : firstHeap_(firstHeap), secondHeap_(secondHeap), shared_(sharedStream) {
    link_.Server = std::move(server);
    // The link must be complete before LoadFromStream runs below, because FindDbLink compares the
    // port as text and an empty one would not match the default.
    link_.Port = port.empty() ? std::string(kDefaultPortText) : std::move(port);
    link_.Alias = std::move(alias);
    link_.User = std::move(user);
    if (shared_) {
        try {
            LoadFromStream(*shared_);
        } catch (const EKxError&) {
            // A foreign file leaves the list without cached solutions.
        }
    }
}

TKX_SolutionList::~TKX_SolutionList() { Clear(); }

// The reference holds until the vector next grows or is cleared.
TKX_Solution& TKX_SolutionList::AddSolution() { return solutions_.emplace_back(); }

const TKX_Solution* TKX_SolutionList::FindBySolID(int32_t id) const {
    for (const TKX_Solution& s : solutions_)
        if (s.SolId == id) return &s;
    return nullptr;
}

void TKX_SolutionList::Clear() {
    // Listeners hear this while the solutions still exist, so they can let go of them first.
    Notifier.Notify(this, "BeforeReleaseList");
    solutions_.clear();
    state_ = slsEmpty;
}

void TKX_SolutionList::SetSource(const std::string& user) {
    if (user == link_.User) return;
    if (!link_.User.empty()) Clear();
    link_.User = user;
    // LoadFromStream clears the list itself. An ESolutionsFileError reaches the caller here,
    // unlike in the constructor.
    if (shared_) LoadFromStream(*shared_);
}

void TKX_SolutionList::SetActiveSolution(int32_t id) {
    if (id == active_) return;
    active_ = id;
    Notifier.Notify(this, "AfterSolutionChange");
}

bool TKX_SolutionList::ReadSolution(const XmlNode& element, TKX_Solution& solution) {
    if (!ReadSolutionElement(element, solution)) return false;
    // LoadFromServer passes in entries that are already filled, so the old index is reset before a
    // picture is looked up.
    solution.IconIndex = -1;
    if (!solution.Icon.empty() && firstHeap_ && secondHeap_) {
        secondHeap_->UpdateIcon(solution.Icon);
        // Both heaps receive the picture, but the index kept is the one from the first heap.
        solution.IconIndex = firstHeap_->UpdateIcon(solution.Icon).Icon->ImageIndex();
    }
    return true;
}

bool TKX_SolutionList::LoadFromStream(std::string_view stream) {
    Clear();
    // Clear sets the state to empty, so this has to follow it. The state stays slsFromFile even
    // when the image turns out to be unusable.
    state_ = slsFromFile;
    XmlDocument doc;
    if (!TryParse(stream, doc)) return false;
    const XmlNode child = FindDbLink(doc.root(), link_);
    if (!child) return false;
    dbType_ = child.attr("db_type");
    for (XmlNode e : child.children()) {
        TKX_Solution s;
        if (ReadSolution(e, s)) solutions_.push_back(std::move(s));
    }
    Notifier.Notify(this, "AfterChange");
    return true;
}

void TKX_SolutionList::SaveToStream(std::string& stream) const {
    TSolutionsDbLink link = link_;
    link.DbType = dbType_;
    // The copy takes the TKX_SolutionInfo part of each entry; IconIndex belongs to the running
    // program and is not saved.
    link.Solutions.assign(solutions_.begin(), solutions_.end());
    WriteDbLink(stream, link);
}

// Merges the answer into the list, with kept running parallel to solutions_. With 1 and 2 in the
// list and 2 and 3 in the answer, kept becomes false, true, true and the list ends as 2, 3. An
// answer that does not parse keeps nothing, so the list becomes empty.
bool TKX_SolutionList::LoadFromServer(std::string_view reply) {
    state_ = slsFromServer;
    std::vector<bool> kept(solutions_.size(), false);
    bool anyChild = false;
    XmlDocument doc;
    if (TryParse(reply, doc)) {
        const XmlNode root = doc.root();
        if (const auto dbType = root.findAttr("db_type")) dbType_ = *dbType;
        anyChild = static_cast<bool>(root.child());
        for (XmlNode e : root.children("SOLUTION")) {
            // Server data never trips an assertion: a solution without a
            // valid id is skipped.
            const int32_t id = WholeNumberOr(e.attr("sol"), 0);
            if (id < 1) continue;
            // A known solution is read over its old entry, so child elements that the answer
            // leaves out keep their earlier values.
            auto at = std::find_if(solutions_.begin(), solutions_.end(), [&](const auto& s) { return s.SolId == id; });
            if (at == solutions_.end()) {
                solutions_.emplace_back();
                kept.push_back(false);
                at = solutions_.end() - 1;
            }
            if (ReadSolution(e, *at)) kept[at - solutions_.begin()] = true;
        }
    }
    std::vector<TKX_Solution> fresh;
    for (size_t i = 0; i < solutions_.size(); ++i)
        if (kept[i]) fresh.push_back(std::move(solutions_[i]));
    solutions_ = std::move(fresh);
    // Runs after the list is replaced, so the check sees the new solutions; with none left the
    // active id becomes 0.
    if (!FindBySolID(active_)) active_ = solutions_.empty() ? 0 : solutions_.front().SolId;
    Notifier.Notify(this, "AfterChange");
    // Sent even when the active id stays the same, since the data behind it may have been read
    // anew.
    Notifier.Notify(this, "AfterSolutionChange");
    return anyChild;
}

void TKX_SolutionList::FillIndex(StringList& list) const {
    for (const TKX_Solution& s : solutions_)
        if (!s.ShortName.empty() && !s.TxtDb.empty()) SetParamValue(list, std::to_string(s.SolId), s.LastUpdate);
}

}  // namespace kx
