#include "server/platform/base_platform.h"

#include <ostream>

namespace kx {

TBasePlatform::TBasePlatform() = default;

TBasePlatform::~TBasePlatform() {
    HistoryTransaction.reset();
    HistoryDatabase.reset();
}

TIBTransaction* TBasePlatform::GetHistoryTransaction() { return HistoryTransaction.get(); }

void TBasePlatform::WriteShortText(std::ostream& stream, std::string_view text) {
    text = text.substr(0, 255);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace kx
