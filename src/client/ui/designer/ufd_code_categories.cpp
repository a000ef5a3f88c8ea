/*
 * Supplies captions, order and pictures for the code tree's nodes. CodeNodeImage and
 * CodeNodeStateImage each give an image index or -1, and CodeNodePicture takes both and draws them
 * into one pixmap.
 */
#include "client/ui/designer/ufd_code_categories.h"

#include <QPainter>

#include "client/core/forms/code_gen_entries.h"
#include "client/ui/connections/image_list.h"
#include "client/ui/designer/buffer/ufd_buffer_nodes.h"
#include "common/language/language_manager.h"

namespace kx {

std::string CodeCategoryCaption(int kind) {
    switch (kind) {
    case cckSelects: return LangConst("STR_SQLSELECT", "SQL selekty");
    case cckUpdates: return LangConst("STR_SQLUPDATE", "SQL updaty");
    case cckHintScripts: return LangConst("STR_SCRIPT", "Skripty PAS v Hint");
    case cckPasScripts: return LangConst("STR_PASSCRIPT", "PAS skripty");
    case cckSimpleScripts: return LangConst("STR_SIMPLESCRIPT", "Jednoduché skripty");
    case cckEventScripts: return LangConst("STR_EVENTSCRIPT", "Skripty událostí");
    case cckOtherScripts: return LangConst("STR_OTHER", "Ostatní - j.skripty a Hint");
    default: return LangConst("STR_CATHEGORY", "Kategorie") + " " + std::to_string(kind);
    }
}

// The order of this list is the order in the tree, and it differs from the numbering of the kinds:
// event scripts come third.
const std::vector<int>& CodeTreeCategories() {
    static const std::vector<int> kinds = {cckSelects, cckUpdates, cckEventScripts, cckPasScripts, cckSimpleScripts};
    return kinds;
}

int CodeNodeImage(const TUfdNodeObject& object) {
    switch (object.Kind) {
    case TUfdNodeObject::nkCategory:
        // Categories other than the two script kinds tested here share image 132.
        return object.Category == cckPasScripts ? 78 : object.Category == cckSimpleScripts ? 94 : 132;
    case TUfdNodeObject::nkSelect: return 82;
    case TUfdNodeObject::nkUpdate: return 49;
    case TUfdNodeObject::nkControlScript:
    case TUfdNodeObject::nkScript:
    case TUfdNodeObject::nkEvent: return 125;
    default: return -1;
    }
}

int CodeNodeStateImage(const TUfdNodeObject& object) {
    // Entry may be null, so it is tested before its modified flag is read.
    return object.Entry && object.Entry->FModified ? kCodeModifiedStateImage : -1;
}

QPixmap CodeNodePicture(const TImageList& images, int image, int stateImage) {
    // With images of 16 by 16 the picture is 32 by 16 and the node's image starts at x 16, whether
    // or not a state image is drawn. An index of -1 leaves its half transparent.
    const QSize size = images.Size();
    QPixmap picture(size.width() * 2, size.height());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    if (stateImage >= 0) painter.drawPixmap(0, 0, images.Pixmap(stateImage));
    if (image >= 0) painter.drawPixmap(size.width(), 0, images.Pixmap(image));
    return picture;
}

}  // namespace kx
