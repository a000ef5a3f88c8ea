#pragma once
// One entry of the script function catalogue: a declaration such as
// "function Foo(a: Integer; b: String): Boolean;" taken apart into kind,
// name, parameters and result type, with the help page that describes it.
#include <string>
#include <string_view>

namespace kx {

class Tfunc_proposal_item {
public:
    // Parses the declaration.
    explicit Tfunc_proposal_item(std::string_view declaration);

    // What the completion list shows: Name + " (" + Params + ")".
    std::string DisplayText() const;
    // What choosing it inserts: Name + "(".
    std::string InsertText() const;

    // A non-empty path is taken as it is; an empty one gives the page named
    // after the entry ("_unknown.htm" without a name). The page is written
    // when the file is missing. A path that is no safe page name (see
    // HelpPagePath) sets nothing and writes nothing.
    void SetHelpFile(const std::string& path);
    // HelpFile when set; else the page named after the entry when it exists
    // (remembered); else "_udf_default.htm", written anew for this entry.
    std::string GetHelpFile();
    // Writes this entry's page to path; failures are ignored (false).
    bool WriteHelpPage(const std::string& path) const;

    std::string Declaration;
    std::string Kind;  // function, procedure, type, var, const or empty
    std::string Name;
    std::string Params;  // without the parentheses
    std::string ResultType;
    std::string Keywords;  // upper case, comma-separated
    std::string HelpFile;
};

}  // namespace kx
