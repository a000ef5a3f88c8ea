#pragma once
// The main window's message and exception boxes recorded instead of shown:
// a message box's text with its detail on a line of its own when it has one,
// an exception box's text.
#include <string>
#include <vector>

#include "client/ui/main/main_form.h"

namespace kx::test {

// A message box answers *answer (read when the box comes, so a test may change it).
inline void RecordMainFormBoxes(TfrmMain& main, std::vector<std::string>& boxes, const int* answer = nullptr) {
    main.MessageBox = [&boxes, answer](const std::string& text, const std::string&, int, const std::string& detail) {
        boxes.push_back(detail.empty() ? text : text + "\n" + detail);
        return answer ? *answer : 1;
    };
    main.ExceptionBox = [&boxes](const std::string& text, const std::string&) { boxes.push_back(text); };
}

}  // namespace kx::test
