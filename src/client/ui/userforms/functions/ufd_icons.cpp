// Icons of a user form: the icon an image control shows by its key, the
// index of an icon in the database's lists, the icons of bound rows, and
// the icon picker of an icon control, which writes the chosen key into the
// control's binding.
#include <QCursor>
#include <QWidget>

#include <vector>

#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/core/session/open_databases.h"
#include "client/ui/picture_icons.h"
#include "client/ui/pickers/cache_pickers.h"
#include "client/ui/pickers/picker_placement.h"
#include "client/ui/userforms/ufd_form.h"
#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/ui/components/component_factory_widgets.h"

namespace kx {

// Searches from a picture index back to its icon, one header after another. Entries not yet loaded
// are skipped, and the index is compared with the small picture's, so the result is null until the
// header is there.
const TDBHeaderData* UfdIconEntry(const TKartexOpenDatabase& session, int imageIndex) {
    for (int i = 0; i < session.Icons.GetCount(); ++i) {
        const TDBHeaderData& entry = session.Icons.GetHeader(i);
        if (entry.Loaded && entry.ImageIndex[kIconSmall] == imageIndex) return &entry;
    }
    return nullptr;
}

// The index given is that of the small picture; the header found by it tells whether the large one
// is present too.
bool UfdLargeIconLoaded(const TKartexOpenDatabase& session, int imageIndex) {
    const TDBHeaderData* entry = UfdIconEntry(session, imageIndex);
    return entry && entry->Present[kIconLarge];
}

int TfrmUFDForm::ImageIndexByIconsKey(TRPL_KEY key) const {
    if (!OpenDatabase) return -1;
    // From schema 4 on an icon is looked up by ID alone, so {7, 25} is searched as {0, 25}. The
    // key is a copy, and the caller's stays as it was.
    if (SchemaVersion() >= 4) key.DbID = 0;
    const int index = OpenDatabase->IconImageIndex(key);
    return index < 0 ? -1 : index;
}

void TfrmUFDForm::AssignIconByKey(QObject* image, const TRPL_KEY& key) {
    if (!image) return;
    // A null image returns before this check, so only a call with a real object can throw. The
    // script function AssignIconByKey turns the exception into a script failure.
    if (!OpenDatabase) throw EKxError(LangConst("UF_ICON_NODATABASE", "Formulář nemá otevřenou databázi."));
    auto* vclImage = qobject_cast<TVclImage*>(image);
    // The old picture goes first, so a key without an icon leaves the image empty instead of
    // showing the former icon.
    if (vclImage) vclImage->SetPicture({});
    const int index = OpenDatabase->IconImageIndex(key);
    if (index < 0 || !vclImage) return;
    // Both sides must exceed 16 pixels: a control of 32 by 16 still takes the small picture.
    if (vclImage->width() > 16 && vclImage->height() > 16) {
        if (UfdLargeIconLoaded(*OpenDatabase, index)) {
            // The header may report the large picture while the list is still too short for the
            // index; that case falls through to the queue below.
            const TPictureList& large = OpenDatabase->GetLargeImages();
            if (index < large.Count()) return vclImage->SetPicture(IcoPixmap(large.Picture(index)));
        }
        // The large picture comes with the after-load work once the library holds it.
        QueueAfterLoad(image, std::to_string(index));
        TimerProcessAfterLoadActions.start();
        return;
    }
    const TPictureList& small = OpenDatabase->GetSmallImages();
    if (index < small.Count()) vclImage->SetPicture(IcoPixmap(small.Picture(index)));
}

// The callbacks keep the form and the session as plain pointers, so they may be used only while
// both live. A form without a database has no row icons at all.
std::optional<TUfdRowIcons> TfrmUFDForm::RowIcons() const {
    TKartexOpenDatabase* session = OpenDatabase;
    if (!session) return std::nullopt;
    TUfdRowIcons icons;
    icons.IndexOf = [this](const TRPL_KEY& key) { return ImageIndexByIconsKey(key); };
    icons.Small = [session](int index) {
        const TPictureList& small = session->GetSmallImages();
        return index < small.Count() ? QIcon(IcoPixmap(small.Picture(index))) : QIcon();
    };
    return icons;
}

void TfrmUFDForm::SelectAnIcon(QObject* sender) {
    TUserFormMapping mapping;
    if (!OpenDatabase || !ValidMappingOf(sender, mapping)) return;
    const bool gen4 = SchemaVersion() >= 4;
    TIconData current;
    ReadRplKeyByColumns(gen4 ? "SOL_ID" : "ICONS_DB", gen4 ? "ICON_ID" : "ICONS_ID", mapping.Element, current.Key);
    if (gen4) current.Key.DbID = 0;
    // The mouse position serves only a sender that is no widget; otherwise the picker opens under
    // the control's bottom-left corner.
    QPoint at = QCursor::pos();
    if (auto* w = qobject_cast<QWidget*>(sender)) at = w->mapToGlobal(QPoint(0, w->height()));
    TIconData chosen;
    // Cancelling or choosing the icon already set leaves before the loop, so the record is not
    // marked as modified for nothing.
    if (!SelectIcon(OpenDatabase, TPickerRect{at.x(), at.y(), at.x() + 192, at.y() + 225}, &current, chosen) ||
        SameKey(chosen.Key, current.Key))
        return;
    for (TUserFormMapping entry : BindingOf(mapping)) {
        entry.Element.setAttr("modified", "1");
        // From schema 4 on only the icon's ID is written and SOL_ID keeps its value; older schemas
        // store both parts of the key.
        if (gen4) SetColumnText(entry.Element, "ICON_ID", std::to_string(chosen.Key.ID), true);
        else WriteRplKeyByColumns("ICONS_DB", "ICONS_ID", entry.Element, true, chosen.Key);
        if (QObject* shown = FindControl(entry.Tag)) AssignDataToDFMComponent(shown, entry, false);
    }
}

}  // namespace kx
