#pragma once
// The report template (kind 1, root REPORT): the main part (html, xsl or css
// text), its parameters, its query, its graphs and external files; and the
// display-format hook through which the running program gives reports its
// number and date formats.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/streams/hk_streams.h"
#include "common/templates/template.h"
#include "common/text/param_list.h"

namespace kx {

enum : uint8_t { rpkString = 0, rpkText = 1, rpkBarcode = 2 };

struct TReportParam {
    uint8_t Kind = rpkString;
    std::string Name, Alias, Description, Value, Formatted;
};
using TReportParamList = std::vector<TReportParam>;

struct TReportGraph {
    TTemplateStorage Storage;  // location, attr, user; Key set by container runs
    std::string Source;        // data file inside the report folder
    std::string File;          // picture file name
};

// The program's display formats of reports; an unset provider, or one that
// gives an empty float format, means "#,##0.00" and the locale's formats.
using TReportFormatProvider = std::function<void(std::string& floatFormat, std::string& dateFormat, std::string& timeFormat)>;
void SetReportFormatProvider(TReportFormatProvider provider);

// An entry or file name that stays inside its folder: not absolute and
// without a ".." segment ("/" and "\" both separate).
bool IsContainedEntryName(std::string_view name);

class TReportTemplate : public TTemplate {
public:
    // MAIN/@kind: "html" 1, "xsl" 2, "css" 3, else 0.
    int GetOutputKind() const;
    bool SubstituteOptions() const;
    bool HasQuery() const;
    TTemplateStorage GetQueryStorage() const;

    int GetParamCount() const;
    TReportParamList GetParams() const;
    // The parameter of that name; param unchanged when there is none.
    void GetParam(std::string_view name, TReportParam& param) const;
    void UpdateParam(std::string_view name, const TReportParam& param);
    // name=value lines.
    void SetParamValues(const StringList& values);
    // Replaces "$" + parameter name in the main part by the value (the
    // longest name wins); "&#13;&#10;" in values becomes "<br/>", and in html
    // and xsl parts the values' "&", "<", ">" and '"' become entities. With
    // substitute options the format parameters optFloatFormat ... come first.
    void SubstituteParams();

    int GetGraphCount() const;
    // Raises EListError "List index out of bounds (%d)" for a missing one.
    TReportGraph GetGraph(int index) const;
    std::string GetPrintTemplateName() const;

    // The main part, Base64-decoded when MAIN/@encoded is "1"; raises
    // ETemplateError "Main part of template is not defined." without MAIN.
    std::string GetMainText() const;
    void WriteMainToFile(const std::string& fileName) const;
    void WriteMainToContainer(THKStreams& container, std::string_view entryName) const;
    // Every EXTERNAL under its name (kind "pt" without one: the template's
    // name + ".pt"); names that would leave the folder are skipped, like an
    // entry that cannot be written.
    void WriteExternalsToFolder(const std::string& folder) const;
    void WriteExternalsToContainer(THKStreams& container, std::string_view prefix) const;

private:
    std::vector<std::pair<std::string, std::string>> Externals() const;
    std::vector<TReportParam> SubstitutionParams() const;
};

}  // namespace kx
