/*
 * Creates both labels as children of owner, which deletes them, and leaves placing them in a
 * layout to the caller.
 */
#include "client/ui/library/page_title.h"

#include <QLabel>

namespace kx {

void MakePageTitle(QWidget* owner, QLabel*& page, QLabel*& hint) {
    page = new QLabel(owner);
    page->setObjectName("lbPage");
    QFont bold = page->font();
    bold.setBold(true);
    page->setFont(bold);
    hint = new QLabel(owner);
    hint->setObjectName("lbPageHint");
    hint->setWordWrap(true);
}

}  // namespace kx
