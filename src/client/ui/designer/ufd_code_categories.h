#pragma once
// The category nodes of the design buffer's code tree: which code entries
// each gathers, its caption, and the order the tree shows them in.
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

}  // namespace kx
