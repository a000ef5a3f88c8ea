#include "client/core/caches/user_record_lists.h"

#include <gtest/gtest.h>

#include "client/core/records/record_copies.h"
#include "common/files/atomic_file.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

TEST(UserRecordListsTest, PreviewsFileRoundTrip) {
    test::TempDir dir;
    const auto file = dir / "_Previews_.ini";
    WriteFileAtomic(file, "EN:0,12=L,U\r\n12=Loc\r\nno equals sign\r\nCZ:0,0=skipped\r\n");
    TUserObjectPreviews list;
    LoadUserObjectPreviews(list, file);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].LangId, "EN");
    EXPECT_EQ(list[0].ClassKey, (TRPL_KEY{0, 12}));
    EXPECT_EQ(list[0].Location, "L");
    EXPECT_EQ(list[0].User, "U");
    EXPECT_EQ(list[1].LangId, "");
    EXPECT_EQ(list[1].User, "");
    EXPECT_EQ(IndexOfUserObjectPreview(list, "EN", {3, 12}), 0);  // either database part 0 matches
    EXPECT_EQ(IndexOfUserObjectPreview(list, "CZ", {0, 12}), -1);
    EXPECT_EQ(GetUserObjectPreview(list, "CZ", {0, 12}).Location, "");

    list[0].LangId.clear();  // unset: not written
    list[0].Location.clear();
    list[0].User.clear();
    SaveUserObjectPreviews(list, file);
    EXPECT_EQ(ReadFileBytes(file), "0,12=Loc\r\n");
}

TEST(UserRecordListsTest, TemplatesFavouritesAndHistory) {
    test::TempDir dir;
    TUserObjectTemplates templates = {{"srv_demo", {1, 2}, "A"}, {"srv_demo", {0, 3}, "B"}, {"srv_demo", {1, 2}, "C"}};
    RemoveUserObjectTemplate(templates, "srv_demo", {1, 2});
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates[0].Title, "B");
    SaveUserObjectTemplates(templates, dir / "_ObjTmpl_.ini");
    TUserObjectTemplates back;
    LoadUserObjectTemplates(back, dir / "_ObjTmpl_.ini");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].Key, (TRPL_KEY{0, 3}));
    LoadUserObjectTemplates(back, dir / "missing.ini");
    EXPECT_TRUE(back.empty());

    TRecentRecords favourites;
    EXPECT_EQ(AddRecentRecord(favourites, "srv_demo", rrkClass, {1, 5}, "Class", {}, {1, 9}), 0);
    EXPECT_EQ(AddRecentRecord(favourites, "SRV_DEMO", rrkClass, {1, 5}, "again"), 0);
    EXPECT_EQ(favourites[0].ImageIndex, -1);

    TRecentRecords history;
    AppendRecordHistory(history, "srv_demo", rrkObject, {1, 7}, "first");
    AppendRecordHistory(history, "srv_demo", rrkObject, {1, 8}, "second");
    EXPECT_EQ(AppendRecordHistory(history, "srv_demo", rrkObject, {1, 7}, "again"), 2);
    ASSERT_EQ(history.size(), 3u);
    EXPECT_TRUE(history[0].Key.IsEmpty());
    EXPECT_EQ(IndexOfRecentRecord(history, "srv_demo", rrkObject, {1, 7}), 2);

    SaveRecentRecords(history, "srv_demo", dir / "srv_demo.rcn", true, 1);
    TRecentRecords loaded;
    LoadRecentRecords(loaded, dir / "srv_demo.rcn");
    ASSERT_EQ(loaded.size(), 1u);  // one per kind kept, the newest
    EXPECT_EQ(loaded[0].Caption, "again");
    EXPECT_EQ(loaded[0].Database, "srv_demo");

    SaveRecentRecords(favourites, "srv_demo", dir / "Srv_Demo.fvt", false);
    loaded.clear();
    LoadRecentRecords(loaded, dir / "Srv_Demo.fvt");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].Database, "srv_demo");
    EXPECT_EQ(loaded[0].IconKey, (TRPL_KEY{1, 9}));
    EXPECT_TRUE(loaded[0].ClassKey.IsEmpty());

    EXPECT_EQ(RecentRecordKindFromName("property"), rrkProperty);
    EXPECT_EQ(RecentRecordKindFromName("Property"), 0);
}

TEST(UserRecordListsTest, ValueFlags) {
    TObjPropValueFlag f;
    EXPECT_FALSE(SetObjPropValueFlagMode(f));
    f.PropertyKey = {0, 4};
    f.Data = "x";
    f.Extension = "kg";
    ASSERT_TRUE(SetObjPropValueFlagMode(f));
    EXPECT_EQ(f.MatchMode, 2);
    f.Extension.clear();
    ASSERT_TRUE(SetObjPropValueFlagMode(f));
    EXPECT_EQ(f.MatchMode, 4);
    TObjPropValueFlags flags = {f};
    TObjPropData v;
    v.PropertyKey = {3, 4};
    v.Data = "x";
    v.DataTo = "other";
    v.Extension = "m";
    EXPECT_EQ(FindObjPropValueFlag(flags, v), 0);
    v.Data = "X";
    EXPECT_EQ(FindObjPropValueFlag(flags, v), -1);
    EXPECT_EQ(DeleteObjPropValueFlag(flags, -1), 1);
    EXPECT_EQ(DeleteObjPropValueFlag(flags, 1), 1);

    test::TempDir dir;
    flags[0].Color = 0x123456;
    SaveObjPropValueFlags(flags, dir / "db.pfv");
    TObjPropValueFlags back;
    LoadObjPropValueFlags(back, dir / "db.pfv");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].Color, 0x123456u);
    EXPECT_EQ(back[0].MatchMode, 4);
    EXPECT_EQ(DeleteObjPropValueFlag(back, 0), 0);
}

TEST(RecordCopiesTest, CopiesTakeTheirFieldsOnly) {
    TObjPropData source;
    source.Data = "a";
    source.StateFlag = 3;
    source.DataBinary = "bin";
    source.Values = {TPropValueData{1, 2, 0, "d", "t", "e", 5, 9, "b", "s"}};
    source.Next = std::make_unique<TObjPropData>();
    source.Next->Data = "b";
    TObjPropData dest;
    CopyObjPropData(dest, source, true, false);
    EXPECT_EQ(dest.Data, "a");
    EXPECT_EQ(dest.StateFlag, 0);
    EXPECT_EQ(dest.DataBinary, "");
    ASSERT_EQ(dest.Values.size(), 1u);
    EXPECT_EQ(dest.Values[0].Data, "d");
    EXPECT_EQ(dest.Values[0].SystemFlag, 0);
    EXPECT_EQ(dest.Values[0].OrderId, 0);
    ASSERT_EQ(dest.ChainLength(), 2u);
    EXPECT_EQ(dest.Next->Data, "b");

    TPropertyData p, q;
    p.LinkId = 7;
    p.Name = "n";
    p.Data = "d";
    p.SystemFlag = 2;
    q.LinkId = 1;
    CopyPropertyData(q, p, false, false);
    EXPECT_EQ(q.LinkId, 1);
    EXPECT_EQ(q.Name, "n");
    EXPECT_EQ(q.Data, "");
    EXPECT_EQ(q.SystemFlag, 0);

    TObjectData o, c;
    o.Name = "obj";
    o.OName = "o";
    o.StateFlag = 1;
    CopyObjectData(c, o, false);
    EXPECT_EQ(c.Name, "obj");
    EXPECT_EQ(c.OName, "");
    EXPECT_EQ(c.StateFlag, 0);
    CopyObjectData(c, o, true);
    EXPECT_EQ(c.StateFlag, 1);
    FreeObjectDataStrings(c);
    EXPECT_TRUE(c.Name.empty());
}

}  // namespace
}  // namespace kx
