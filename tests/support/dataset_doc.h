#pragma once
// A DATASET document as a client sends it with a write: its rows (<R>
// elements) in the windows-1250 declaration of the wire.
#include <string>

namespace kx::test {

inline std::string DataSetDoc(const std::string& rows) {
    return "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATASET>" + rows + "</DATASET>";
}

}  // namespace kx::test
