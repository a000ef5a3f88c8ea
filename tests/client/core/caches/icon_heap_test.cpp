// Icons shared by picture text: keys, decoding once, image heaps.
#include <gtest/gtest.h>

#include "client/core/caches/cached_icons.h"
#include "client/core/caches/icon_picture.h"
#include "common/logging/kx_assert.h"
#include "common/text/base64.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::IconPicture;

TEST(IconHeapTest, KeyIsTheCrc32OfThePictureText) {
    test::TempDir dir;
    // A wrapped text as GetText writes it: line breaks belong to the text.
    const std::string text = WrapBase64(MakeIcoPicture(32, 0x808080));
    // Guards the test itself: the picture must be long enough to be wrapped, or the line breaks
    // would not take part in the key.
    ASSERT_NE(text.find("\r\n"), std::string::npos);
    test::WriteFile(dir / "picture.txt", text);
    const test::ProcessResult py = test::RunProcess(
        {"python3", std::string(KX_SOURCE_DIR) + "/tests/client/core/caches/ilb_reference.py", "crc",
         (dir / "picture.txt").string()});
    ASSERT_EQ(py.exitCode, 0) << py.output;
    TICOHeap heap;
    const TIconHeapResult r = heap.UpdateIcon(text);
    // The script's output ends with a newline, the key does not.
    EXPECT_EQ(r.Icon->GetStamp() + "\n", py.output);
    EXPECT_EQ(PictureTextKey(text) + "\n", py.output);
}

TEST(IconHeapTest, UpdateIconTwiceGivesTheSameIcon) {
    TICOHeap heap;
    const std::string text = IconPicture(16, 0xFF0000);
    const TIconHeapResult first = heap.UpdateIcon(text);
    int changes = 0;
    // Attached after the first call, so only notices caused by the second one count.
    first.Icon->OnNotify = [&](TCachedObject*, int) { ++changes; };
    const TIconHeapResult second = heap.UpdateIcon(text);
    EXPECT_EQ(first.Result, 0);
    // Result 0 stands for a new icon, 2 for one found by its text; AddIcon below gives 3 for an
    // equal picture.
    EXPECT_EQ(second.Result, 2);
    EXPECT_EQ(first.Icon, second.Icon);
    EXPECT_EQ(changes, 0);  // the same text is not decoded again
    EXPECT_EQ(heap.GetLiveCount(), 1);
    EXPECT_EQ(first.Icon->GetIcon().width(), 16);
    EXPECT_EQ(first.Icon->GetText(), text);
}

TEST(IconHeapTest, AddIconOfAnEqualPictureGivesTheFirstIcon) {
    TICOHeap heap;
    const QImage picture = DecodeIconFile(MakeIcoPicture(16, 0x00FF00));
    ASSERT_FALSE(picture.isNull());
    const TIconHeapResult first = heap.AddIcon(picture);
    const TIconHeapResult second = heap.AddIcon(picture);
    EXPECT_EQ(first.Result, 0);
    EXPECT_EQ(second.Result, 3);
    EXPECT_EQ(first.Icon, second.Icon);
    EXPECT_EQ(heap.GetLiveCount(), 1);
    // The picture written as an icon file reads back as the same picture.
    EXPECT_EQ(DecodeIconFile(DecodeBase64(first.Icon->GetText())).convertToFormat(QImage::Format_ARGB32),
              picture.convertToFormat(QImage::Format_ARGB32));
    // Lines are 76 characters plus the two of the break, so breaks are at 76, 154, 232 and so on.
    for (size_t at = 76; at < first.Icon->GetText().size(); at += 78) EXPECT_EQ(first.Icon->GetText().substr(at, 2), "\r\n");
}

TEST(IconHeapTest, TextThatIsNoIconGivesAnEmptyPicture) {
    TICOHeap heap;
    // The second text is proper Base64 whose bytes are no icon. In each case the icon is new,
    // empty and still keeps its text.
    for (const std::string text : {std::string("not an icon"), EncodeBase64("GIF89a...."), std::string("!!!")}) {
        const TIconHeapResult r = heap.UpdateIcon(text);
        EXPECT_EQ(r.Result, 0);
        EXPECT_TRUE(r.Icon->IsEmpty()) << text;
        EXPECT_EQ(r.Icon->GetText(), text);
    }
}

TEST(IconHeapTest, SetDataReportsAroundAChange) {
    TCachedIcon icon;
    std::vector<int> codes;
    icon.OnNotify = [&](TCachedObject*, int code) { codes.push_back(code); };
    icon.SetData(IconPicture(16, 1));
    icon.SetData(IconPicture(16, 1));  // the same key: nothing
    // Emptying is a change of its own with a second pair of notices, and the stamp becomes empty
    // instead of a checksum of no text.
    icon.SetData("");
    EXPECT_EQ(codes, (std::vector<int>{coeBeforeChange, coeAfterChange, coeBeforeChange, coeAfterChange}));
    EXPECT_TRUE(icon.IsEmpty());
    EXPECT_EQ(icon.GetStamp(), "");
}

TEST(IconHeapTest, ConvertToSizeKeepsKeyAndText) {
    TICOHeap heap;
    const std::string text = IconPicture(16, 0x0000FF);
    TCachedIcon* icon = heap.UpdateIcon(text).Icon;
    const std::string key = icon->GetStamp();
    // Only the drawn picture changes. Key and text go on describing the original 16 pixels, while
    // IconFile gives the picture at the new size.
    icon->ConvertToSize(kIconSize32);
    EXPECT_EQ(icon->GetIcon().width(), 32);
    EXPECT_EQ(icon->GetStamp(), key);
    EXPECT_EQ(icon->GetText(), text);
    EXPECT_EQ(DecodeIconFile(icon->IconFile()).width(), 32);
}

TEST(IconHeapTest, ImageHeapGivesEachIconOneImageIndex) {
    TImageHeap heap(kIconSize32);
    const std::string red = IconPicture(32, 0xFF0000), green = IconPicture(16, 0x00FF00);
    TCachedIcon* a = heap.UpdateIcon(red).Icon;
    TCachedIcon* b = heap.UpdateIcon(green).Icon;
    EXPECT_EQ(a->ImageIndex(), 0);
    EXPECT_EQ(b->ImageIndex(), 1);
    // Giving the same texts again must not add images or renumber the icons.
    heap.UpdateIcon(red);
    heap.UpdateIcon(green);
    EXPECT_EQ(a->ImageIndex(), 0);
    EXPECT_EQ(b->ImageIndex(), 1);
    EXPECT_EQ(heap.Images().Count(), 2);
    EXPECT_EQ(heap.Images().Picture(0), MakeIcoPicture(32, 0xFF0000));
    EXPECT_EQ(DecodeIconFile(heap.Images().Picture(1)).width(), 32);  // drawn at the heap's size
    // An icon that cannot be drawn gets no place in the image list, so its index is -1 and the
    // count stays 2.
    EXPECT_EQ(heap.UpdateIcon("no icon").Icon->ImageIndex(), -1);

    // A removed icon keeps its image; the others do not move.
    heap.Remove(a);
    EXPECT_EQ(heap.Images().Count(), 2);
    EXPECT_EQ(b->ImageIndex(), 1);
    // Because Remove left both the icon and its image in place, the same text brings back the same
    // object at index 0.
    EXPECT_EQ(heap.UpdateIcon(red).Icon, a);  // back, with its place
    EXPECT_EQ(a->ImageIndex(), 0);

    EXPECT_THROW(heap.setImageSize(kIconSize16), EAssertionFailed);  // the list is not empty
    // Clear drops the images too, unlike Remove, and only then may the size change, as the images
    // are drawn at it.
    heap.Clear();
    EXPECT_EQ(heap.Images().Count(), 0);
    heap.setImageSize(kIconSize16);
    EXPECT_EQ(heap.GetImageSize(), kIconSize16);
    EXPECT_EQ(heap.Images().Pixels(), 16);
}

TEST(IconHeapTest, HeapsTakeOnlyIcons) {
    struct TPlain : TCachedObject {};
    TICOHeap heap;
    TPlain plain;
    // The object is on the stack, so refusing it matters: the heap must not come to own it.
    EXPECT_THROW(heap.Insert(&plain), EAssertionFailed);
    EXPECT_THROW(heap.Update(nullptr), EAssertionFailed);
    EXPECT_THROW(heap.Remove(&plain), EAssertionFailed);
}

}  // namespace
}  // namespace kx
