/*
 * Takes a script declaration apart and ties it to a help page. The constructor fills the fields
 * that the display text, the insert text and the page are later built from. SetHelpFile and
 * GetHelpFile choose the page file and write it through WriteHelpPage when needed.
 */
#include "client/ui/scripting/script_catalogue_item.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "client/ui/scripting/script_catalogue_help.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

constexpr std::array<std::string_view, 5> kDeclarationKinds{"function", "procedure", "type", "var", "const"};

bool HelpPageExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Removes the first occurrence of c.
void EraseFirstChar(std::string& text, char c) {
    const size_t pos = text.find(c);
    if (pos != std::string::npos) text.erase(pos, 1);
}

}  // namespace

Tfunc_proposal_item::Tfunc_proposal_item(std::string_view declaration) : Declaration(TrimWhiteSpace(declaration)) {
    const std::string lower = AsciiLowerCase(Declaration);
    for (std::string_view kind : kDeclarationKinds) {
        // The blank after the kind is part of the test, so "variable x" is not read as "var". If
        // no kind fits, name, parameters and result type stay empty.
        if (lower.starts_with(std::string(kind) + " ")) {
            Kind = kind;
            break;
        }
    }
    if (Kind.empty()) return;

    const std::string rest = TrimWhiteSpace(std::string_view(Declaration).substr(Declaration.find(' ') + 1));
    const size_t open = rest.find('(');
    if (open == std::string::npos || open == 0) {
        Name = rest;
    } else {
        Name = rest.substr(0, open);
        Params = rest.substr(open);
    }
    if (Kind == "function" || Kind == "type") {
        if (!Params.empty()) {
            // From "function Foo(a: Integer; b: String): Boolean", Params is "(a: Integer; b:
            // String): Boolean" here. The last colon is the one before the result type, as earlier
            // ones belong to parameters. The result must be taken before the cut at the closing
            // parenthesis, which leaves "(a: Integer; b: String".
            const size_t colon = Params.rfind(':');
            if (colon != std::string::npos) ResultType = Params.substr(colon + 1);
            const size_t close = Params.find(')');
            if (close != std::string::npos && close > 0) Params.erase(close);
        } else if (const size_t colon = Name.find(':'); colon != std::string::npos && colon > 0) {
            ResultType = Name.substr(colon + 1);
            Name.erase(colon);
        }
    }
    if (const size_t semicolon = Name.find(';'); semicolon != std::string::npos && semicolon > 0) {
        Name.erase(semicolon);
    }
    EraseFirstChar(Params, '(');
    EraseFirstChar(Params, ')');
    Name = TrimWhiteSpace(Name);
    Params = TrimWhiteSpace(Params);
    ResultType = TrimWhiteSpace(ResultType);
}

std::string Tfunc_proposal_item::DisplayText() const { return Name + " (" + Params + ")"; }

std::string Tfunc_proposal_item::InsertText() const { return Name + "("; }

void Tfunc_proposal_item::SetHelpFile(const std::string& path) {
    const std::string page = !path.empty() ? path : HelpPagePath(Name.empty() ? "_unknown.htm" : Name + ".htm");
    if (page.empty()) return;
    HelpFile = page;
    // A page that already exists is left alone, so changes made to it by hand stay.
    if (!HelpPageExists(page)) WriteHelpPage(page);
}

std::string Tfunc_proposal_item::GetHelpFile() {
    if (!HelpFile.empty()) return HelpFile;
    const std::string own = Name.empty() ? std::string() : HelpPagePath(Name + ".htm");
    if (HelpPageExists(own)) {
        HelpFile = own;
        return HelpFile;
    }
    // This one file serves every entry without a page of its own, so it is written anew each time
    // and not remembered in HelpFile. The old file is removed first, so that a failed write does
    // not leave another entry's text to be shown.
    const std::string fallback = HelpPagePath("_udf_default.htm");
    std::error_code ec;
    std::filesystem::remove(fallback, ec);
    WriteHelpPage(fallback);
    return fallback;
}

bool Tfunc_proposal_item::WriteHelpPage(const std::string& path) const {
    return !path.empty() && WriteHelpText(path, HelpPageHtml(*this));
}

}  // namespace kx
