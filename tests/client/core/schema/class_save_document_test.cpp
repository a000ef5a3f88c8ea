// The class save document: golden bytes for both database generations and
// both modes, over one editing session that touches every list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "client/core/schema/class_save_document.h"
#include "common/records/dataset_fields.h"
#include "common/xml/xml_document.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

const std::string kOddName = "Žluťoučký \"kůň\" <b> ]]> konec";

TPropertyData Prop(int32_t link, int64_t id, std::string name) {
    TPropertyData p;
    p.LinkId = link;
    p.Key = {1, id};
    p.Name = std::move(name);
    return p;
}

TRelationData Rel(int32_t link, int64_t id, uint8_t flagArray = 0) {
    TRelationData r;
    r.LinkId = link;
    r.Key = {1, id};
    r.FlagArray = flagArray;
    return r;
}

// One editing session: a loaded property removed, one changed, one picked
// and removed again, one picked and kept; the same for relations; the tree
// display set to a single class; a theme toggled back and one checked.
TClassEditState EditedClass(int generation, uint8_t mode) {
    TClassEditState s;
    s.DbGeneration = generation;
    s.Mode = mode;
    s.SolId = 1;
    if (mode == 1) s.ClassKey = {1, 42};
    s.ParentKey = {1, 5};
    s.IconKey = {1, 7};
    s.IconTouched = true;
    s.Name = kOddName;
    s.NameModified = true;
    s.Note = "Poznámka ]]> <i>";
    s.NoteModified = true;
    s.NoNameChecked = true;
    s.FixedNameChecked = true;  // disabled by "no name": not saved as 1
    s.NamingTouched = true;
    s.StateFlag = true;
    s.StateTouched = true;

    const uint8_t loaded = mode == 0 ? cmAdded : cmLoaded;
    s.Props.Load({Prop(11, 101, "Barva"), Prop(12, 102, "Délka")}, loaded);
    s.Props.Remove(0);  // Barva
    const size_t len = static_cast<size_t>(s.Props.Find({1, 102}));
    s.Props[len].Data.Data = "5 < 6 & \"7\"";
    s.Props.MarkChanged(len);
    s.Props.Remove(s.Props.Add(Prop(0, 103, "Přidaná a odebraná")));
    TPropertyData kept = Prop(0, 104, "Nová");
    kept.FlagArray = 9;  // stored out of range: saved as the default
    kept.FlagEmpty = true;
    kept.ExprData = "a\nb";
    s.Props.Add(kept);

    s.Rels.Load({Rel(21, 201), Rel(22, 202, 7)}, loaded);
    s.Rels.Remove(0);
    s.Rels.MarkChanged(static_cast<size_t>(s.Rels.Find({1, 202})));
    s.Rels.Add(Rel(0, 203, 1));

    TClassData child;
    child.Key = {1, 301};
    s.Children.Load({child}, loaded);
    ChooseTreeSingle(s);

    s.Themes = {{{1, 401}, true, loaded}, {{1, 402}, false, cmLoaded}};
    CheckTheme(s, 0, false);
    CheckTheme(s, 0, true);
    CheckTheme(s, 1, true);
    RecomputeListFlags(s);
    return s;
}

TDataSetWriterOptions ClassGoldenOptions() {
    TDataSetWriterOptions o;
    o.layout = TDataSetLayout::Indented;
    o.encoding = "windows-1250";
    return o;
}

struct TGoldenCase {
    int generation;
    uint8_t mode;
    const char* file;
};

const TGoldenCase kGoldenCases[] = {
    {3, 0, "v3_new.xml"}, {3, 1, "v3_edit.xml"}, {4, 0, "v4_new.xml"}, {4, 1, "v4_edit.xml"}};

TEST(ClassSaveDocument, GoldenBytesWellFormedAndCodePageSafe) {
    for (const auto& c : kGoldenCases) {
        SCOPED_TRACE(c.file);
        const std::string doc = ClassSaveDocument(EditedClass(c.generation, c.mode), ClassGoldenOptions());
        const std::string golden =
            std::string(KX_SOURCE_DIR) + "/tests/client/core/schema/class_save/" + c.file;
        if (std::getenv("KX_WRITE_GOLDEN")) test::WriteFile(golden, doc);
        EXPECT_EQ(doc, test::ReadFile(golden));

        test::TempDir dir;
        const auto file = dir / "class.xml";
        test::WriteFile(file, doc);
        if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
            const std::string cmd = "xmllint --noout '" + file.string() + "'";
            EXPECT_EQ(std::system(cmd.c_str()), 0) << doc;
        }

        // The Czech letters, quotes and the CDATA end survive the code page.
        XmlDocument xml = XmlDocument::LoadMemory(doc);
        EXPECT_EQ(GetFieldAsString(xml.selectOne("/DATASET/R/NAME")), kOddName);
        std::string note;
        GetFieldAsStream(xml.selectOne("/DATASET/R/NOTE"), note);
        EXPECT_EQ(note, "Pozn\xE1mka ]]> <i>");  // the note's windows-1250 bytes
    }
}

int ClassCount(const std::string& doc, const std::string& xpath) {
    return std::stoi(XmlDocument::LoadMemory(doc).evalString("count(" + xpath + ")"));
}

TEST(ClassSaveDocument, RemovedItemsGoWhereTheirMarkSays) {
    const std::string v4 = ClassSaveDocument(EditedClass(4, 1));
    // The loaded property removed is named by its link.
    EXPECT_EQ(ClassCount(v4, "/DATASET/R/PROPS_DELETED/R[CPROP_ID=11]"), 1);
    // Picked and removed again: nowhere.
    EXPECT_EQ(ClassCount(v4, "//R[PROPERTY_ID=103]"), 0);
    EXPECT_EQ(ClassCount(v4, "/DATASET/R/PROPS_INSERTED/R[PROPERTY_ID=104]"), 1);
    // The single-class tree empties the valid children.
    EXPECT_EQ(ClassCount(v4, "/DATASET/R[FLAG_TREE=2]"), 1);
    EXPECT_EQ(ClassCount(v4, "/DATASET/R/CHILD_DELETED/R[CHILD_ID=301]"), 1);
    // A stored array kind out of range goes out as the default.
    EXPECT_EQ(ClassCount(v4, "/DATASET/R/RELS_UPDATED/R[CREL_ID=22 and FLAG_ARRAY=0]"), 1);

    // A new class: the parent's rows were added, so removing drops them.
    const std::string v4new = ClassSaveDocument(EditedClass(4, 0));
    EXPECT_EQ(ClassCount(v4new, "//PROPS_DELETED"), 0);
    EXPECT_EQ(ClassCount(v4new, "//CHILD_DELETED"), 0);
    EXPECT_EQ(ClassCount(v4new, "//CLASS_ID"), 0);
}

TEST(ClassSaveDocument, ThemeToggledBackSendsNoThemeSection) {
    TClassEditState s = EditedClass(3, 1);
    CheckTheme(s, 1, false);  // back to how it was loaded
    EXPECT_FALSE(s.ThemesTouched);
    const std::string doc = ClassSaveDocument(s);
    EXPECT_EQ(ClassCount(doc, "//THEMES_INSERTED | //THEMES_DELETED"), 0);

    CheckTheme(s, 0, false);
    EXPECT_TRUE(s.ThemesTouched);
    EXPECT_EQ(ClassCount(ClassSaveDocument(s), "/DATASET/R/THEMES_DELETED/R[THEMES_ID=401 and CLASSES_ID=42]"), 1);
}

TEST(ClassSaveDocument, UnchangedSectionsAndDatabasePartNine) {
    TClassEditState s;
    s.DbGeneration = 4;
    s.Mode = 1;
    s.ClassKey = {9, 3};
    s.Props.Load({Prop(1, 1, "A")});
    s.Props.Add(Prop(1, 1, "A"));  // already listed: nothing changes
    RecomputeListFlags(s);
    EXPECT_FALSE(s.PropsModified);
    EXPECT_FALSE(ClassHasChanges(s));
    s.NameModified = true;
    EXPECT_TRUE(ClassHasChanges(s));
    EXPECT_FALSE(ClassCanSave(s));
    s.ClassKey = {1, 3};
    EXPECT_TRUE(ClassCanSave(s));
    EXPECT_EQ(ClassCount(ClassSaveDocument(s), "/DATASET/R/*[R]"), 0);  // no section
}

}  // namespace
}  // namespace kx
