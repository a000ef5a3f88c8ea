/*
 * Turns each failure or warning into a finished row, with both readable forms of the message made
 * when it is added, so showing a row only joins stored text.
 */
#include "client/core/session/errors_list_rows.h"

#include "common/text/str_utils.h"

namespace kx {

namespace {

// A backslash before another character, or at the very end, is copied unchanged.
std::string ReplaceEscapedBreaks(const std::string& text, std::string_view with) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += with;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

const TErrorData& TErrorsListRows::Add(uint8_t kind, std::string connection, std::string answer, std::string command,
                                       std::string message) {
    // Dropping at the back before adding in front keeps the limit, and the returned reference
    // holds until its own row is dropped or cleared.
    if (rows_.size() >= kMaxRows) rows_.pop_back();
    TErrorData row;
    row.Connection = std::move(connection);
    row.Kind = kind;
    row.MessageOneLine = ReplaceEscapedBreaks(message, " ");
    row.MessageLines = ReplaceEscapedBreaks(message, "\r\n");
    row.Message = std::move(message);
    row.Command = std::move(command);
    row.Answer = std::move(answer);
    rows_.push_front(std::move(row));
    return rows_.front();
}

std::string ErrorDetailText(const TErrorData& row) {
    return "Příkaz: " + row.Command + "\r\nOdpověď: " + row.Answer + "\r\n" + std::string(40, '-') + "\r\n" +
           row.MessageLines;
}

}  // namespace kx
