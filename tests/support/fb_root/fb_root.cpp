// kxfbroot: prints the embedded engine's root folder that our programs use in
// this environment (made when it is missing), so that isql-fb shares the
// database and the accounts with them.
#include <exception>
#include <iostream>

#include "common/protocol/embedded_firebird.h"

int main() {
    try {
        std::cout << kx::PrepareEmbeddedFirebird() << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "kxfbroot: " << e.what() << "\n";
        return 1;
    }
}
