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
// State indexes with a glyph of their own.
enum TStateImage : int { siDatabaseRoot = 1, siSecurityRoot = 4, siReminder = 11, siAnyTarget = 44 };

// Enabled and disabled (grey) action images, index for index.
void FillActionImages(TImageList& enabled, TImageList& disabled);
void FillStateImages(TImageList& states);
// 0 a message of the program, 1 a warning, 2 an error.
void FillJournalImages(TImageList& journal);
// 0 unchecked, 1 checked, 2 mixed.
void FillCheckImages(TImageList& checks);

}  // namespace kx
