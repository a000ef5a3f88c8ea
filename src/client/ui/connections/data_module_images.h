#pragma once
// The images of the data module's action, state and journal lists, drawn
// here so that every index the windows refer to holds a real image: the
// indexes with a meaning of their own get a glyph of it, the rest a plain
// coloured tile that still tells neighbouring indexes apart.
#include "client/ui/connections/image_list.h"

namespace kx {

// Image counts: every action and state index the windows use lies below them.
inline constexpr int kActionImageCount = 140;
inline constexpr int kStateImageCount = 50;

// Action indexes with a glyph of their own.
enum TActionImage : int {
    aiObjectsWindow = 51,
    aiCalendar = 68,
    aiSystemAccount = 88,
    aiGroup = 89,
    aiUser = 90,
    aiTemplate = 120,
};
// The check images, in the order of the virtual tree's check list: an
// empty image, then radio buttons, check boxes unchecked, checked and mixed,
// and push buttons, each normal, hot, pressed and disabled.
enum TCheckImage : int {
    ckEmpty = 0,
    ckRadioUncheckedNormal = 1,
    ckRadioCheckedNormal = 5,
    ckCheckUncheckedNormal = 9,
    ckCheckCheckedNormal = 13,
    ckCheckMixedNormal = 17,
    ckButtonNormal = 21,
};
inline constexpr int kCheckImageCount = 25;
// The offsets of the states after a normal image.
inline constexpr int kCheckHot = 1, kCheckPressed = 2, kCheckDisabled = 3;

// State indexes with a glyph of their own.
enum TStateImage : int { siDatabaseRoot = 1, siSecurityRoot = 4, siReminder = 11, siAnyTarget = 44 };

// Enabled and disabled (grey) action images, index for index.
void FillActionImages(TImageList& enabled, TImageList& disabled);
void FillStateImages(TImageList& states);
// 0 a message of the program, 1 a warning, 2 an error.
void FillJournalImages(TImageList& journal);
// The TCheckImage list.
void FillCheckImages(TImageList& checks);
// The template images: 0 a folder, then one per template kind (index = the
// kind number, 1 to 13), each a sheet with a band of its own colour and the
// first letter of its extension.
void FillTemplateImages(TImageList& templates);
// The main window's 24-pixel images of its actions in the navigation pages'
// action panels (imgs24_MenuFix): every index below the count holds one.
inline constexpr int kMenuFixImageCount = 31;
void FillMenuFixImages(TImageList& images);

}  // namespace kx
