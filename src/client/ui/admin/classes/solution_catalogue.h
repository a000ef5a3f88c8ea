#pragma once
// The solution catalogue: captions of the solution groups of class trees. It
// holds no entries yet, so every group reads "Skupina typů " and its id.
#include <cstdint>
#include <string>

namespace kx {

struct TSolution {
    int32_t SolId = 0;
    std::string KeyName, ShortCode, Description;
    int32_t Mark1 = 0, Mark2 = 0;
};

// The entry of the id; an entry with every field empty when there is none.
bool FindSolutionInfo(int32_t solId, TSolution& entry);
// The caption of a solution group: "code-description" of its entry, else
// "Skupina typů " and the id.
std::string SolutionGroupCaption(int32_t solId);

}  // namespace kx
