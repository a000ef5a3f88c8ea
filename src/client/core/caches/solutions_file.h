#pragma once
// solutions.xml in the user's cache folder: the solutions that each open
// database offered its user, so that the solution lists start filled before
// the server answers. windows-1250, root SOLUTIONS, one DB_LINK per database
// and user (srv, port — left out for 4050 —, db, un, db_type) with SOLUTION
// children. The sessions share one memory image of the file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/logging/errors.h"

namespace kx {

class ESolutionsFileError : public EKxError {
public:
    using EKxError::EKxError;
};

inline constexpr std::string_view kSolutionsFileName = "solutions.xml";
inline constexpr std::string_view kDefaultPortText = "4050";

class XmlNode;

// One solution of a database, as the file and the server's solution list
// carry it: a SOLUTION element with the attributes sol and last_update and
// the child elements VERSION, RTM_VER, NAME, SHORTNAME, TXT_DB, ICON (picture
// text) and NOTE (Base64).
struct TKX_SolutionInfo {
    int32_t SolId = 0;
    std::string Name;
    std::string ShortName;   // the name in upper case unless given
    std::string LastUpdate;  // the server's stamp, as text
    std::string TxtDb;       // the text database name
    std::string Version;
    std::string RtmVer;
    std::string Note;
    std::string Icon;  // picture text: Base64 of an icon file
};

// Reads a SOLUTION element over s; false when its id is 0 (or not a number).
bool ReadSolutionElement(const XmlNode& element, TKX_SolutionInfo& s);
// Writes the attributes and the child elements of s into an empty element.
void WriteSolutionElement(XmlNode element, const TKX_SolutionInfo& s);

struct TSolutionsDbLink {
    std::string Server;
    std::string Port = std::string(kDefaultPortText);
    std::string Alias;
    std::string User;
    std::string DbType;
    std::vector<TKX_SolutionInfo> Solutions;
};

// The text of a new, empty file.
std::string DefaultSolutionsDocument();
// The file's bytes from the folder (created when missing); the default
// document when the file is missing, unreadable or empty.
std::string LoadSolutionsStream(const std::filesystem::path& cacheFolder);
// The same, but false (stream: the default document) when the file exists
// and cannot be read: such a file must not be replaced by a save.
bool ReadSolutionsStream(const std::filesystem::path& cacheFolder, std::string& stream);
// Saves the stream as the folder's solutions.xml; false (file untouched) on failure.
bool SaveSolutionsStream(const std::filesystem::path& cacheFolder, std::string_view stream);

// Updates the DB_LINK of the same srv, port, db and un, or appends one: its
// db_type and SOLUTION children become link's. A stream without a document
// starts from an empty SOLUTIONS document. A root child other than DB_LINK
// raises ESolutionsFileError ("invalid xml structure, expected DB_LINK, found ...").
void WriteDbLink(std::string& stream, const TSolutionsDbLink& link);
// The first DB_LINK child of the root with the same srv, port, db and un;
// none when there is none. A child met before it that is not a DB_LINK
// raises ESolutionsFileError.
XmlNode FindDbLink(const XmlNode& root, const TSolutionsDbLink& link);
// Fills DbType and Solutions of link from its DB_LINK (matched by srv, port,
// db and un); false when there is none or the stream is not a document.
bool ReadDbLink(std::string_view stream, TSolutionsDbLink& link);
// Removes every DB_LINK whose srv, port and db name no database that exists
// (un is not compared); other children stay. True when anything was removed
// (the stream is then rewritten).
bool PruneDbLinks(std::string& stream,
                  const std::function<bool(const std::string& server, const std::string& port,
                                           const std::string& alias)>& exists);

}  // namespace kx
