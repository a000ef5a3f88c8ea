// A record's shortcut icons from the session's icon library.
#include "client/ui/shortcuts/shortcut_cached_icons.h"

#include <gtest/gtest.h>

#include "client/core/caches/cached_icon_list.h"
#include "client/core/caches/icon_picture.h"
#include "client/core/caches/picture_list.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_keys.h"
#include "client/ui/shortcuts/shortcut_record_drafts.h"
#include "common/text/base64.h"

namespace kx {
namespace {

// Fills the library with two icons before each test. The members stand below the constructor but
// are built before its body runs, so rec and icons can be used in it.
struct CachedIcons : ::testing::Test {
    CachedIcons() {
        Add(1, true);   // both sizes
        Add(2, false);  // the small one only
    }
    // The key includes the connection's socket, so the lookup through rec must build the same key
    // to find the icon.
    void Add(int64_t id, bool large) { icons.AddParsed(test::IconRecord(MakeRplConnKey(0, id, rec.Socket.get()), large)); }
    // IconKey is the input; the images and the pending fields of the same row are the output.
    TShortCutRecord Taken(const TRPL_KEY& key) {
        TShortCutRecord row;
        row.IconKey = key;
        TakeCachedIcons(row, rec, icons);
        return row;
    }
    TConnectionRec rec;
    TCachedIconList icons;
};

TEST_F(CachedIcons, BothImagesOrTheSmallOneWithTheLargeOnePending) {
    const TShortCutRecord both = Taken({0, 1});
    EXPECT_FALSE(both.SmallIcon.empty());
    EXPECT_FALSE(both.LargeIcon.empty());
    EXPECT_NE(both.SmallIcon, both.LargeIcon);
    EXPECT_EQ(both.PendingImageIndex, -1);

    const TShortCutRecord small = Taken({0, 2});
    EXPECT_FALSE(small.SmallIcon.empty());
    // The small image stands in for the missing large one, and the pending index and key record
    // which icon is still to come.
    EXPECT_EQ(small.LargeIcon, small.SmallIcon);
    EXPECT_EQ(small.PendingImageIndex, icons.GetHeader(icons.IndexOfKey(MakeRplConnKey(0, 2, rec.Socket.get())))
                                           .ImageIndex[kIconSmall]);
    // Without this check, two indexes of -1 would pass the comparison above.
    EXPECT_GE(small.PendingImageIndex, 0);
    EXPECT_EQ(small.PendingIconKey, "0,2");
}

TEST_F(CachedIcons, AnUnknownOrEmptyKeyGivesNoIcon) {
    // The library holds ids 1 and 2, so 9 is unknown. Neither key may leave a pending index, as
    // there is no icon to wait for.
    for (const TRPL_KEY& key : {TRPL_KEY{0, 9}, TRPL_KEY{}}) {
        const TShortCutRecord row = Taken(key);
        EXPECT_TRUE(row.SmallIcon.empty());
        EXPECT_TRUE(row.LargeIcon.empty());
        EXPECT_EQ(row.PendingImageIndex, -1);
    }
}

}  // namespace
}  // namespace kx
