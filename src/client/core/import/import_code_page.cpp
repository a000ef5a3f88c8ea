/*
 * Turns a chosen code page into a concrete one for conversion, with windows-1250 for any that is
 * not listed.
 */
#include "client/core/import/import_code_page.h"

#include "common/text/code_page_list.h"
#include "common/text/code_pages.h"

namespace kx {

unsigned ImportListedCodePage(unsigned codePage) {
    return IndexOfCodePage(codePage) < 0 ? kCodePageCp1250 : codePage;
}

unsigned ImportConversionCodePage(unsigned codePage) {
    // Checked first, so 0, 1 or 2 is translated only when listed.
    unsigned listed = ImportListedCodePage(codePage);
    switch (listed) {
    case 0: return kCodePageCp1250;
    case 1: return kCodePageCp852;
    case 2: return 10029;  // x-mac-ce
    default: return listed;
    }
}

}  // namespace kx
