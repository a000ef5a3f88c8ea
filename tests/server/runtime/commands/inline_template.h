#pragma once
// A filter template stored for the inline sheet, with the tree grid style the
// server looks for beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/line_client.h"
#include "support/protocol_exchange.h"

namespace kx::test {

// Stores the filter template under the name and puts our tree grid style
// where the server looks for it.
inline void StoreInlineTemplate(TLineClient& writer, const std::filesystem::path& root, const std::string& location,
                                const std::string& tpl) {
    ASSERT_EQ(AskWithData(writer, "2 uploadTemplate", "location=" + location + ",extension=flt,SOL_ID=1", tpl)
                  .substr(0, 19),
              "2 templateUploaded ");
    const std::filesystem::path style = root / "Templates" / "TreeGrid.xsl";
    if (std::filesystem::exists(style)) return;
    std::filesystem::create_directories(style.parent_path());
    std::filesystem::copy_file(std::filesystem::path(KX_SOURCE_DIR) / "data" / "Templates" / "TreeGrid.xsl", style);
}

}  // namespace kx::test
