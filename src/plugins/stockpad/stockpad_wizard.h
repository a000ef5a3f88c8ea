#pragma once
// The wizard of the operative store's documents. Kinds: 1 income,
// 2 transfer, 3 distribution.
namespace kx {

// Stand-in until the wizard exists: notes the request in the log and
// opens nothing.
void ShowStockpadWizard(int kind);

}  // namespace kx
