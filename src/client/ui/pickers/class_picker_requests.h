#pragma once
// What the class picker sends and keeps, apart from its window: the
// parameters of its requests, which rows its second list shows for a place,
// and the saved results of a class search (the ".scc" file that later
// pickers show as a place).
#include <cstdint>
#include <string>
#include <vector>

#include "client/core/records/client_records.h"

namespace kx {

struct TConnectionRec;
class TKartexOpenDatabase;

inline constexpr size_t kMaxSavedClassResults = 1000;

// The class rows of a DATASET answer, each with its icon's image of the
// session (-1 without one), sorted by name.
std::vector<TClassData> ReadClassRows(const std::string& stream, int gen, bool fullName,
                                      TKartexOpenDatabase* session);

// The order of class lists: by name, ignoring case.
bool ClassNameBefore(const TClassData& a, const TClassData& b);

// The search text without blanks and line breaks around it.
std::string TrimSearchText(const std::string& text);
// getClassChildren: 4.x "SOL_ID=<id>" and the quoted key unless it is the
// database root; 3.x the quoted key alone, or nothing for the root.
std::string ClassChildrenParams(int gen, const std::string& solId, const TRPL_KEY& key);
// searchClass: the trimmed text travels in one quoted pair (a quote inside
// is doubled), then ",match=all,scope=label"; 4.x begins with "SOL_ID=<id>,".
std::string SearchClassParams(int gen, const std::string& solId, const std::string& text);
// getClass: the quoted key pair.
std::string ClassKeyParams(const TRPL_KEY& key);
// getClassFullName: the quoted key pair and "pathifempty=1".
std::string ClassFullNameParams(const TRPL_KEY& key);
// Whether a row of the second list shows for the chosen place: its place
// kind must match, and on 4.x its key must be of the window's solution.
// 3.x keys carry a database id, not a solution: they are not filtered.
bool SecondListRowShown(int gen, int rowPlace, int chosenPlace, const TRPL_KEY& key, int64_t solId);

// <desktops folder>/<ConnectionFileName(connection, solution)>.scc
std::string ClassSearchResultsFile(const TConnectionRec* connection, int solId);
// Writes at most the first 1000 rows (sections "0", "1", ...); no rows
// delete the file. False when writing failed.
bool SaveClassSearchResults(const std::string& fileName, const std::vector<TClassData>& rows);

}  // namespace kx
