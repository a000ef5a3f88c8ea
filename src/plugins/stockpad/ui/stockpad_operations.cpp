/*
 * Creates the shared hook set on the first call.
 */
#include "plugins/stockpad/ui/stockpad_operations.h"

namespace kx::stockpad {

TStockpadOperations& StockpadOperations() {
    static TStockpadOperations operations;
    return operations;
}

}  // namespace kx::stockpad
