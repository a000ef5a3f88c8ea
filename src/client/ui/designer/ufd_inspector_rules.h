#pragma once
// What the designer's property inspector leaves out and how it colours
// captions: properties a user form must not change (the form's style and
// window state), collections edited in the component tree instead, and the
// string grid's settings that the runtime sets itself.
#include <string>
#include <utility>
#include <vector>

namespace kx {

class TPropertyInspector;

// Class name (exact) and the properties the inspector leaves out for it.
std::vector<std::pair<std::string, std::vector<std::string>>> InspectorHiddenProperties(const std::string& formClass);
// The hidden lists and the caption colours: Hint green while hints are plain
// hints (the template holds the scripts), RaggedRight blue.
void ApplyInspectorRules(TPropertyInspector& inspector, const std::string& formClass, bool scriptsInTemplate);

// The program's action images as a page control of a user form refers to them.
inline constexpr const char* kActionImagesReference = "frmDM.ilActions";
// A tab sheet given an image (its ImageIndex other than -1) whose page
// control has no image list: the page control needs the action images.
bool SheetNeedsActionImages(const std::string& imageIndex, const std::string& pageImages);

}  // namespace kx
