#pragma once
// The solutions of one database link (server, port, alias, user) with the
// active solution: filled from the shared image of solutions.xml and from the
// server's solutionList answer, and written back into that image. Its
// notifier announces "AfterChange" (the list changed) and
// "AfterSolutionChange" (another solution became active).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/caches/solutions_file.h"
#include "common/logging/notifier.h"
#include "common/text/param_list.h"

namespace kx {

class TImageHeap;

struct TKX_Solution : TKX_SolutionInfo {
    int IconIndex = -1;  // in the first image heap; -1 without a picture
};

enum TSolutionListState { slsEmpty = 0, slsFromFile = 1, slsFromServer = 2 };

class TKX_SolutionList {
public:
    // The heaps (may be null) take the solutions' pictures; the shared stream
    // (may be null, not owned) is the image of solutions.xml, read at once.
    TKX_SolutionList(TImageHeap* firstHeap, TImageHeap* secondHeap, const std::string* sharedStream,
                     std::string server, std::string port, std::string alias, std::string user);
    ~TKX_SolutionList();
    TKX_SolutionList(const TKX_SolutionList&) = delete;
    TKX_SolutionList& operator=(const TKX_SolutionList&) = delete;

    int GetCount() const { return static_cast<int>(solutions_.size()); }
    const TKX_Solution& GetSolution(int index) const { return solutions_.at(index); }
    const TKX_Solution* FindBySolID(int32_t id) const;

    // Announces "BeforeReleaseList", drops the solutions; state empty.
    void Clear();
    // A new empty solution at the end.
    TKX_Solution& AddSolution();
    // Another user: the list is emptied and read again from the shared stream.
    void SetSource(const std::string& user);
    // Announces "AfterSolutionChange" when the id changes.
    void SetActiveSolution(int32_t id);
    // Sets the id without announcing it (a failed solution list gives -1).
    void ForceActiveSolution(int32_t id) { active_ = id; }
    int32_t ActiveSolution() const { return active_; }
    const std::string& DbType() const { return dbType_; }
    void SetDbType(std::string dbType) { dbType_ = std::move(dbType); }
    const std::string& User() const { return link_.User; }
    int LoadState() const { return state_; }
    bool FilledFromServer() const { return state_ == slsFromServer; }

    // This link's solutions from a solutions.xml image; false when the image
    // is no document or has no such link. A root child other than DB_LINK
    // raises ESolutionsFileError.
    bool LoadFromStream(std::string_view stream);
    // Writes this link (db_type and solutions) into the image; the other links stay.
    void SaveToStream(std::string& stream) const;
    // The server's solutionList answer: the list becomes the answer's
    // solutions; an active solution that is gone gives way to the first one.
    // True when the answer's root had a child element.
    bool LoadFromServer(std::string_view reply);
    // One id=last_update line per solution with a short name and a text database.
    void FillIndex(StringList& list) const;

    TKX_SolutionListNotifier Notifier;

private:
    bool ReadSolution(const XmlNode& element, TKX_Solution& solution);

    TImageHeap* firstHeap_;
    TImageHeap* secondHeap_;
    const std::string* shared_;
    TSolutionsDbLink link_;
    std::string dbType_;
    int32_t active_ = 0;
    int state_ = slsEmpty;
    std::vector<TKX_Solution> solutions_;
};

}  // namespace kx
