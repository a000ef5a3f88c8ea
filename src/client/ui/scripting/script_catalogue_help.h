#pragma once
// The generated help pages of the script functions: their folder, the page
// of one function, the frame page of the index and the list of pages. The
// pages are windows-1250 HTML; every text in them is escaped.
#include <string>
#include <string_view>

namespace kx {

class Tfunc_proposal_item;

// <all-users data>/Help/ScriptHelp/, created when missing.
std::string ScriptHelpFolder();
// ScriptHelpFolder() + name: the page a catalogue entry or a function name
// names. Empty for a name that is empty, holds "/" or "\" or "..", so no
// page is ever written outside the folder.
std::string HelpPagePath(std::string_view name);

// The HTML of the help page of one entry.
std::string HelpPageHtml(const Tfunc_proposal_item& item);
// The frame page "_index.htm" (always rewritten) showing the list page and
// contentPage, and the list page "_flist.htm" of every page of the folder
// (written only when missing). Write failures are ignored.
void WriteHelpIndex(std::string_view contentPage);
// The HTML of the index frame page and of the list page.
std::string HelpIndexHtml(std::string_view contentPage);
std::string HelpListHtml(const std::string& folder);

// The page shown when no help was found for word: the language text
// PASS_NOTFOUND formatted with the word (an "about:" page by default).
std::string HelpNotFoundPage(std::string_view word);

// Writes an HTML text in windows-1250 to path, creating the folder; false
// when that fails.
bool WriteHelpText(const std::string& path, std::string_view html);

}  // namespace kx
