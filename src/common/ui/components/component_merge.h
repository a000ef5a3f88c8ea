#pragma once
// Merging the form texts that plug-ins return for a window they take over:
// the text holds one or more descriptions "object <name>: <class> ... end",
// each merged into the window in order:
// - a description named as the window (any case) sets the window's own
//   properties and children; the window keeps its name;
// - one named as a component of the window updates that component (its
//   properties, its children found by name, new children created); the
//   component keeps its name;
// - any other creates a new component of that description under the window.
// Only registered classes are created; a handler name the window does not
// have leaves the event unassigned. A description that fails is reported
// through the error sink and the next one is still merged.
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ui/components/component_factory.h"

namespace kx {

// Cuts a returned form text into its descriptions: at every line "end"
// that is followed by a line starting "object " (lines end with CR LF or
// LF). Each piece ends with its "end"; the line break between two pieces
// belongs to neither.
std::vector<std::string_view> SplitFormTextBlocks(std::string_view text);

// The error text of a description that could not be merged.
std::string FormMergeErrorText(std::string_view plugInName, std::string_view windowName,
                               std::string_view exceptionClass, std::string_view message);

// Called with the error text of each description that failed.
using TFormMergeErrorSink = std::function<void(const std::string& errorText)>;

// Merges every description of text into window (see above); plugInName is
// the display name the error texts give. Returns the notes of reading.
TComponentNotes MergeFormText(QWidget* window, std::string_view text, std::string_view plugInName,
                              const TFormMergeErrorSink& onError);

}  // namespace kx
