#pragma once
// The category nodes of the design buffer's code tree: which code entries
// each gathers, its caption, and the order the tree shows them in; the
// pictures of the tree's nodes: an image by what the node holds (from the
// shared action images) and a state image before it while the node's code
// entry is modified.
#include <QPixmap>

#include <string>
#include <vector>

namespace kx {

enum TCodeCategoryKind {
    cckSelects = 0,        // every SQL select
    cckUpdates = 1,        // every SQL update
    cckHintScripts = 2,    // control hint scripts in PascalScript
    cckPasScripts = 3,     // script items of kind PASS
    cckSimpleScripts = 4,  // script items of kind SIMPLE
    cckEventScripts = 5,   // click events that run a direct script
    cckOtherScripts = 6,   // control hint scripts in other languages
};

// A kind of no category is captioned "Kategorie" and its number.
std::string CodeCategoryCaption(int kind);
// The categories a built code tree has, in order; the two hint categories
// are not among them.
const std::vector<int>& CodeTreeCategories();

class TImageList;
struct TUfdNodeObject;

inline constexpr int kCodeModifiedStateImage = 60;

// The action image of the node; -1 for a node of no code category or entry.
int CodeNodeImage(const TUfdNodeObject& object);
// kCodeModifiedStateImage for a modified code entry, else -1.
int CodeNodeStateImage(const TUfdNodeObject& object);
// The state image's place (left empty without one) and the image, side by
// side, so that the texts of all nodes line up.
QPixmap CodeNodePicture(const TImageList& images, int image, int stateImage);

}  // namespace kx
