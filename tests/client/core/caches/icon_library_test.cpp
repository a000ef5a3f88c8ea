// The icon library on its icon heaps and its file: pictures shared by text,
// the .ILB file byte for byte against an independent writer, and damaged
// files that never read beyond their bytes.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <cstdio>

#include "client/core/caches/cached_icon_list.h"
#include "client/core/caches/icon_picture.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/caches/icon_library_file.h"
#include "common/text/base64.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::IconPicture;

TParsedIconData Icon(int64_t db, int64_t id, std::string name, std::string small, std::string large = {}) {
    TParsedIconData icon;
    icon.Key = MakeRplConnKey(db, id, nullptr);
    icon.LastUpdate = 46000.25 + static_cast<double>(id);
    icon.Name = std::move(name);
    icon.Text[kIconSmall] = std::move(small);
    icon.Text[kIconLarge] = std::move(large);
    return icon;
}

void SetConnection(TConnectionRec& rec) {
    rec.Server = "a.b";
    rec.Port = "4051";
    rec.Alias = "x y";
}

std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string JsonPicture(const std::string& text) { return text.empty() ? "null" : JsonText(text); }

std::string ReferenceScript() { return std::string(KX_SOURCE_DIR) + "/tests/client/core/caches/ilb_reference.py"; }

TEST(IconLibraryTest, FileEqualsAnIndependentWriter) {
    test::TempDir dir;
    TConnectionRec rec;
    SetConnection(rec);
    // A picture text too long for the file's 16-bit length is left out.
    const std::string huge = IconPicture(128, 0x445566);
    ASSERT_GT(huge.size(), kIlbShortStringMax);
    struct Row {
        int64_t db, id;
        std::string name, small, large;
    };
    const std::vector<Row> rows = {
        {1, 5, "Složka", IconPicture(16, 0xFF0000), IconPicture(32, 0xFF0000)},
        {2, 6, "Jen malá", IconPicture(16, 0x00FF00), ""},  // small only
        {0, -40, "RTM Folder", IconPicture(16, 0x0000FF), huge},
        {3, 7, "Žluťoučký kůň", "", IconPicture(32, 0x222222)},
    };
    TCachedIconList icons;
    icons.LoadForConnection(rec, dir.path());
    icons.SetLump("2026-12-17 10:00:00");
    for (const Row& r : rows) EXPECT_EQ(icons.AddParsed(Icon(r.db, r.id, r.name, r.small, r.large)), 0);
    EXPECT_EQ(icons.AddParsed(Icon(9, 9, "Zrušená", IconPicture(16, 1))), 0);
    ASSERT_TRUE(icons.Invalidate(MakeRplConnKey(9, 9, nullptr)));  // not written
    EXPECT_FALSE(icons.GetIconData(MakeRplConnKey(9, 9, nullptr)));
    EXPECT_LT(icons.GetImageIndex(MakeRplConnKey(9, 9, nullptr)), 0);
    icons.SaveForConnection(rec, dir.path());

    std::string json = "{\"lump\": \"2026-12-17 10:00:00\", \"entries\": [";
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "%.17g", 46000.25 + static_cast<double>(r.id));
        json += std::string(i ? ", " : "") + "{\"db\": " + std::to_string(r.db) + ", \"id\": " + std::to_string(r.id) +
                ", \"stamp\": " + stamp + ", \"name\": " + JsonText(r.name) + ", \"small\": " + JsonPicture(r.small) +
                ", \"large\": " + JsonPicture(r.large) + "}";
    }
    json += "]}";
    test::WriteFile(dir / "data.json", json);
    const test::ProcessResult py = test::RunProcess(
        {"python3", ReferenceScript(), "ilb", (dir / "data.json").string(), (dir / "reference.ILB").string()});
    ASSERT_EQ(py.exitCode, 0) << py.output;
    ASSERT_TRUE(std::filesystem::exists(dir / "a_b_4051_x_y.ILB"));  // no solution part
    EXPECT_TRUE(test::ReadFile(dir / "a_b_4051_x_y.ILB") == test::ReadFile(dir / "reference.ILB"));

    // Read back: the same entries, flags and pictures; the small-only icon
    // still shows in both sizes.
    TCachedIconList back;
    back.LoadForConnection(rec, dir.path());
    EXPECT_EQ(back.Lump(), "2026-12-17 10:00:00");
    ASSERT_EQ(back.GetCount(), 4);
    const TIconData smallOnly = back.GetIconDataAt(1);
    EXPECT_TRUE(smallOnly.HasSmall);
    EXPECT_FALSE(smallOnly.HasLarge);
    EXPECT_GE(back.GetHeader(1).ImageIndex[kIconLarge], 0);
    EXPECT_FALSE(back.GetIconDataAt(2).HasLarge);  // the huge picture was left out
    EXPECT_EQ(back.GetIconDataAt(3).Name, "Žluťoučký kůň");
    EXPECT_FALSE(back.GetIconDataAt(3).HasSmall);
    EXPECT_FALSE(back.Modified());
}

TEST(IconLibraryTest, SmallOnlyIconShowsInBothSizes) {
    TCachedIconList icons;
    ASSERT_EQ(icons.AddParsed(Icon(1, 1, "Malá", IconPicture(16, 0xABCDEF))), 0);
    const TDBHeaderData& e = icons.GetHeader(0);
    ASSERT_TRUE(icons.GetIconData(MakeRplConnKey(0, 1, nullptr)));  // a database part 0 matches
    const TIconData data = *icons.GetIconData(MakeRplConnKey(1, 1, nullptr));
    EXPECT_TRUE(data.HasSmall);
    EXPECT_FALSE(data.HasLarge);
    ASSERT_GE(e.ImageIndex[kIconLarge], 0);
    const std::string large = icons.GetImageList(kIconLarge).Picture(e.ImageIndex[kIconLarge]);
    const QImage drawn = DecodeIconFile(large);
    EXPECT_EQ(drawn.width(), 32);  // redrawn to the large size
    EXPECT_EQ(icons.GetImageList(kIconSmall).Picture(data.ImageIndex), MakeIcoPicture(16, 0xABCDEF));
}

TEST(IconLibraryTest, EqualPicturesAreDecodedOnce) {
    TCachedIconList icons;
    const std::string picture = IconPicture(16, 0x123456);
    icons.AddParsed(Icon(1, 1, "A", picture));
    icons.AddParsed(Icon(1, 2, "B", picture));
    // One shared icon per size, but an image of its own for each entry.
    EXPECT_EQ(icons.GetHeader(0).Icon[kIconSmall], icons.GetHeader(1).Icon[kIconSmall]);
    EXPECT_EQ(icons.GetHeap(kIconSmall).GetLiveCount(), 1);
    EXPECT_NE(icons.GetHeader(0).ImageIndex[kIconSmall], icons.GetHeader(1).ImageIndex[kIconSmall]);
    EXPECT_EQ(icons.GetImageList(kIconSmall).Count(), 2);
}

TEST(IconLibraryTest, DamagedFilesNeverReadBeyondTheirBytes) {
    TIlbFile file;
    file.Lump = "L";
    for (int i = 1; i <= 3; ++i) {
        TIlbEntry& e = file.Entries.emplace_back();
        e.ID = i;
        e.Name = "n" + std::to_string(i);
        e.Slots[1] = {1, true, IconPicture(16, static_cast<uint32_t>(i))};
    }
    const std::string bytes = WriteIlbFile(file);
    TIlbFile read;
    bool damaged = true;
    ASSERT_TRUE(ReadIlbFile(bytes, read, &damaged));
    EXPECT_FALSE(damaged);
    EXPECT_EQ(read.Entries.size(), 3u);

    // A count far above the entries there are, a length past the end, a cut
    // inside the last entry: what was whole is kept, nothing more.
    std::string bigCount = bytes;
    const size_t countAt = kIlbHeader.size() + 2 + 1;
    bigCount.replace(countAt, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    ASSERT_TRUE(ReadIlbFile(bigCount, read, &damaged));
    EXPECT_TRUE(damaged);
    EXPECT_EQ(read.Entries.size(), 3u);

    std::string longName = bytes;
    longName.replace(countAt + 4 + 16, 2, std::string("\xFF\xFF", 2));
    ASSERT_TRUE(ReadIlbFile(longName, read, &damaged));
    EXPECT_TRUE(damaged);
    EXPECT_TRUE(read.Entries.empty());

    ASSERT_TRUE(ReadIlbFile(bytes.substr(0, bytes.size() - 3), read, &damaged));
    EXPECT_TRUE(damaged);
    EXPECT_EQ(read.Entries.size(), 2u);

    EXPECT_FALSE(ReadIlbFile("ILB Nordwell systems s.r.o v2.0", read));
    EXPECT_FALSE(ReadIlbFile("", read));

    // The library takes the whole entries of a cut file and nothing else.
    test::TempDir dir;
    TConnectionRec rec;
    SetConnection(rec);
    test::WriteFile(dir / TCachedIconList::FileName(rec), bigCount.substr(0, bigCount.size() - 3));
    TCachedIconList icons;
    icons.LoadForConnection(rec, dir.path());
    EXPECT_EQ(icons.GetCount(), 2);
    EXPECT_EQ(icons.Lump(), "L");
}

TEST(IconLibraryTest, AFailedWriteKeepsTheGoodFile) {
    test::TempDir dir;
    TConnectionRec rec;
    SetConnection(rec);
    TCachedIconList icons;
    icons.LoadForConnection(rec, dir.path());
    icons.AddParsed(Icon(1, 1, "A", IconPicture(16, 1)));
    icons.SaveForConnection(rec, dir.path());
    const std::string good = test::ReadFile(dir / TCachedIconList::FileName(rec));

    // The disk takes no more bytes than the good file has (a file size
    // limit, which binds root too): the old file stays whole and the
    // library stays modified for the next try.
    icons.AddParsed(Icon(1, 2, "B", IconPicture(16, 2)));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = good.size();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    icons.SaveForConnection(rec, dir.path());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(icons.Modified());
    EXPECT_TRUE(test::ReadFile(dir / TCachedIconList::FileName(rec)) == good);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no half file left
    icons.SaveForConnection(rec, dir.path());
    EXPECT_FALSE(icons.Modified());
}

}  // namespace
}  // namespace kx
