#pragma once
// The synchronisation wizard's images. ilOutlook holds at the index of each
// item kind (1 contacts to 5 sent mail, 0 none) the kind's image, then the
// three marks of the settings tree copied from the shared action images: a
// field mapped to a property, a field without one, a company class. The
// records lists show the kinds from it; the settings tree its state images.
// The action marks of the records lists are a list of their own, index =
// action code.
#include "client/ui/connections/image_list.h"

namespace kx {

inline constexpr int kOutlookMappedImage = 6;
inline constexpr int kOutlookUnmappedImage = 7;
inline constexpr int kOutlookCompanyImage = 8;
// The shared action images the three marks are copied from, in that order.
inline constexpr int kOutlookMarkActionImages[3] = {52, 53, 10};

// Appends the icon at index of source to target; its index in target.
int CopyImageListIcon(const TImageList& source, TImageList& target, int index);
// Fills ilOutlook: the kinds, then the marks copied from actions.
void FillOutlookImages(TImageList& ilOutlook, const TImageList& actions);
// One image per action code (0 none and 6 unused stay empty).
void FillSyncActionImages(TImageList& list);

}  // namespace kx
