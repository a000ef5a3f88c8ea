/*
 * Re-indents a script from its block words alone. The lines are joined and split into tokens, the
 * tokens are summed up per line, and a running level then sets each line's indent. The result is
 * built aside and handed over only when the blocks balance.
 */
#include "client/ui/designer/code/ufd_pascal_format.h"

#include "client/ui/designer/code/ufd_pascal_tokens.h"
#include "common/text/str_utils.h"

namespace kx {

namespace {

struct UfdLineInfo {
    bool InComment = false;  // starts inside a comment of an earlier line
    int Opens = 0, Closes = 0;
    bool LeadingClose = false;  // its first word ends a block or a part of one
};

std::vector<UfdLineInfo> UfdLineInfos(const TPasTokens& tokens, const std::string& text, size_t lineCount) {
    std::vector<UfdLineInfo> infos(lineCount);
    std::vector<bool> seen(lineCount, false);
    for (const TPasToken& t : tokens.Tokens) {
        UfdLineInfo& info = infos[size_t(t.Line)];
        // Marks the lines after the comment's first one, up to the line where it ends.
        if (t.Kind == TPasToken::Comment)
            for (size_t k = t.Start, line = size_t(t.Line); k < t.Start + t.Length; ++k)
                if (text[k] == '\n' && ++line < lineCount) infos[line].InComment = true;
        if (t.Kind != TPasToken::Word) {
            seen[size_t(t.Line)] = true;
            continue;
        }
        // Only a line's first token can pull it back, so a comment or symbol in front prevents
        // that.
        if (!seen[size_t(t.Line)])
            info.LeadingClose = ClosesPascalBlock(t.Lower) || t.Lower == "except" || t.Lower == "finally";
        seen[size_t(t.Line)] = true;
        info.Opens += OpensPascalBlock(t.Lower);
        info.Closes += ClosesPascalBlock(t.Lower);
    }
    return infos;
}

}  // namespace

bool FormatPascalScript(const std::vector<std::string>& lines, std::vector<std::string>& out) {
    std::string text;
    // One line break per line makes a token's line number the index into lines.
    for (const std::string& line : lines) text += line + "\n";
    const TPasTokens tokens = PascalTokens(text);
    if (!tokens.Complete) return false;
    const std::vector<UfdLineInfo> infos = UfdLineInfos(tokens, text, lines.size());
    std::vector<std::string> formatted;
    int level = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const UfdLineInfo& info = infos[i];
        if (info.InComment) {
            formatted.push_back(TrimRightWhiteSpace(lines[i]));
        } else {
            const std::string body = TrimWhiteSpace(lines[i]);
            // For "try", "x;", "except", "y;", "end" the indents are 0, 2, 0, 2, 0 blanks:
            // "except" steps back for its own line but leaves the level alone.
            const int indent = level - (info.LeadingClose ? 1 : 0);
            if (indent < 0) return false;
            formatted.push_back(body.empty() ? body : std::string(size_t(indent) * 2, ' ') + body);
        }
        // Also done for lines starting in a comment, since words after its end still count.
        level += info.Opens - info.Closes;
        if (level < 0) return false;
    }
    if (level != 0) return false;
    out = std::move(formatted);
    return true;
}

}  // namespace kx
