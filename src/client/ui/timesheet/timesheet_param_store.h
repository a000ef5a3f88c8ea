#pragma once
// Where a time sheet is remembered from one run of the program to the next:
// the desktop file's section of the last used time sheet of a database and
// the section of a time sheet's last parameter values. The values of the
// command that opened the window win over the remembered ones.
#include <string>
#include <string_view>

#include "common/templates/reports/query_param.h"
#include "common/text/param_list.h"

namespace kx {

class TIniDocument;

// "Special.LastTSUsed." + server + "_" + alias + "_" + solution, the part up
// to the server cut to 69 characters and up to the alias to 120.
std::string TimeSheetLastUsedSection(std::string_view server, std::string_view alias, int solId);
// "Special.LastTSpRC.Params." + location + "." + server + "_" + alias + "_" + solution.
std::string TimeSheetParamsSection(std::string_view location, std::string_view server, std::string_view alias,
                                   int solId);

// A text parameter's value as one line: a line break is "/n"; a slash that
// comes before "n" or "\" is written "/\" so that a typed "/n" comes back as
// typed. Values written before read as they did, unless they hold "/\".
std::string EncodeTimeSheetParamText(std::string_view text);
std::string DecodeTimeSheetParamText(std::string_view text);

// The values of the parameters, in their order, from the start parameters
// of the command, else the section's keys, else the template's own; a value
// the parameter does not take is left out.
void RestoreTimeSheetParams(TQueryParamList& params, const StringList& startParams, const TIniDocument& ini,
                            std::string_view section);
// The section erased and written anew with every parameter's value (and a
// special parameter's alias under its name and "_Alias").
void StoreTimeSheetParams(TIniDocument& ini, std::string_view section, const TQueryParamList& params);

}  // namespace kx
