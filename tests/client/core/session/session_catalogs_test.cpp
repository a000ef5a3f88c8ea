// The session's catalogs without a connection: the icon library with its
// file, the solution list, the extended information and the documents the
// session's requests carry.
#include <gtest/gtest.h>

#include "client/core/caches/cached_icon_list.h"
#include "client/core/caches/icon_picture.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/session/ex_info_list.h"
#include "client/core/session/open_databases.h"
#include "client/core/session/session_rows.h"
#include "client/core/caches/solution_list.h"
#include "common/templates/template_header.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/xml/xml_document.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::IconPicture;

// Builds an icon record as an update would bring it, with each picture as text that the list must
// decode. An empty string means the update carries no picture of that size. The half in LastUpdate
// is exact in a double, so the value can be compared after a trip through the file.
TParsedIconData CatalogIcon(int64_t db, int64_t id, std::string name, std::string small, std::string large = {}) {
    TParsedIconData icon;
    icon.Key = MakeRplConnKey(db, id, nullptr);
    icon.LastUpdate = 45000.5;
    icon.Name = std::move(name);
    icon.Text[kIconSmall] = std::move(small);
    icon.Text[kIconLarge] = std::move(large);
    return icon;
}

TEST(IconLibraryTest, PicturesByKeyAndTheFileReadBack) {
    test::TempDir dir;
    TConnectionRec rec;
    rec.Server = "srv.local";
    rec.Port = "4050";
    rec.Alias = "DEMO";
    TCachedIconList icons;
    icons.LoadForConnection(rec, dir.path());  // no file yet
    icons.SetLump("L1");
    // A new record gives 0, even when its picture can't be read, as icon 8 shows. An update that
    // lands on a known record gives 3 here. That is not a position, because icon 5 stays at index
    // 0.
    EXPECT_EQ(icons.AddParsed(CatalogIcon(1, 5, "Složka", IconPicture(16, 0xFF0000))), 0);
    EXPECT_EQ(icons.AddParsed(CatalogIcon(1, 6, "Obě", IconPicture(16, 0x00FF00), IconPicture(32, 0x00FF00))), 0);
    EXPECT_EQ(icons.AddParsed(CatalogIcon(1, 7, "Zrušená", IconPicture(16, 0x0000FF))), 0);
    EXPECT_EQ(icons.AddParsed(CatalogIcon(1, 8, "Špatná", "not a picture")), 0);
    // Key (0, 5) finds the record stored as (1, 5). The empty name and empty small picture
    // overwrite nothing: HasSmall holds below, and the file still gives back "Složka".
    EXPECT_EQ(icons.AddParsed(CatalogIcon(0, 5, "", {}, IconPicture(32, 0x111111))), 3);  // the same record (db part 0)

    // Only a small picture: it stands in at 32 pixels, but the record has no large one.
    const TIconData small = icons.GetIconDataAt(0);
    EXPECT_TRUE(small.HasSmall);
    EXPECT_TRUE(small.HasLarge);  // given by the update
    EXPECT_EQ(icons.GetImageList(kIconLarge).Count(), 3);  // the update replaced the stand-in
    EXPECT_FALSE(icons.GetIconDataAt(2).HasLarge);
    EXPECT_LT(icons.GetImageIndex(MakeRplConnKey(1, 8, nullptr)), 0);  // no readable picture
    // Only the first call reports a change. From then on the key yields a negative image index,
    // even before anything is saved.
    ASSERT_TRUE(icons.Invalidate(MakeRplConnKey(1, 7, nullptr)));
    EXPECT_FALSE(icons.Invalidate(MakeRplConnKey(1, 7, nullptr)));
    EXPECT_LT(icons.GetImageIndex(MakeRplConnKey(1, 7, nullptr)), 0);
    icons.SaveForConnection(rec, dir.path());
    ASSERT_TRUE(std::filesystem::exists(dir / "srv_local_DEMO.ILB"));

    TCachedIconList back;
    back.LoadForConnection(rec, dir.path());
    EXPECT_EQ(back.Lump(), "L1");
    // Icons 5, 6 and 8 remain, in their old order, so icon 8 moves from index 3 to index 2. It is
    // kept as a record although it has no picture, which is why HasSmall is false there.
    ASSERT_EQ(back.GetCount(), 3);  // the invalidated icon is not kept
    EXPECT_EQ(back.GetIconDataAt(0).Name, "Složka");
    EXPECT_DOUBLE_EQ(back.GetIconDataAt(0).LastUpdate, 45000.5);
    EXPECT_TRUE(back.GetIconDataAt(1).HasLarge);
    EXPECT_FALSE(back.GetIconDataAt(2).HasSmall);
    // The picture is reached through the record's ImageIndex, since a record's position need not
    // match its place in the image list. The bytes must equal the picture first given as text.
    EXPECT_EQ(back.GetImageList(kIconSmall).Picture(back.GetIconDataAt(1).ImageIndex), MakeIcoPicture(16, 0x00FF00));
    // Loading fills the list but must not mark it as changed.
    EXPECT_FALSE(back.Modified());

    // A damaged file changes nothing beyond the entries it could read.
    std::string bytes = test::ReadFile(dir / "srv_local_DEMO.ILB");
    // Losing the last 10 bytes damages only the final record, icon 8. The two whole records before
    // it are still loaded, so the count drops from 3 to 2.
    test::WriteFile(dir / "srv_local_DEMO.ILB", bytes.substr(0, bytes.size() - 10));
    TCachedIconList cut;
    cut.LoadForConnection(rec, dir.path());
    EXPECT_EQ(cut.GetCount(), 2);
}

// The port enters the name only when it is neither empty nor 4050: "srv" with 4051 gives
// srv_4051_DEMO.ILB, with 4050 just srv_DEMO.ILB. Dots, spaces, slashes and backslashes become
// underscores, so an alias can't add a folder level.
TEST(IconLibraryTest, FileNames) {
    struct Case {
        const char *server, *port, *alias, *file;
    };
    // One file per server, port and alias: no solution part.
    for (const Case& c : {Case{"srv", "4050", "DEMO", "srv_DEMO.ILB"}, Case{"srv", "4051", "DEMO", "srv_4051_DEMO.ILB"},
                          Case{"a.b", "4051", "x y", "a_b_4051_x_y.ILB"},
                          Case{"a b.c", "", "x/y\\z", "a_b_c_x_y_z.ILB"}}) {
        TConnectionRec rec;
        rec.Server = c.server;
        rec.Port = c.port;
        rec.Alias = c.alias;
        EXPECT_EQ(TCachedIconList::FileName(rec), c.file);
    }
}

// An empty short name leaves the whole element out, which makes the list derive one from the name.
// The name is plain text, while the note travels as base64 over code page 1250 bytes. All elements
// share one picture, so the image heap can be checked for duplicates.
std::string SolutionElement(int id, const std::string& name, const std::string& shortName, const std::string& txtDb) {
    return "<SOLUTION sol=\"" + std::to_string(id) + "\" last_update=\"lu" + std::to_string(id) + "\"><NAME>" + name +
           "</NAME>" + (shortName.empty() ? "" : "<SHORTNAME>" + shortName + "</SHORTNAME>") + "<TXT_DB>" + txtDb +
           "</TXT_DB><ICON>" + IconPicture(16, 0x123456) + "</ICON><NOTE>" + EncodeBase64(Utf8ToCp1250("Poznámka")) + "</NOTE></SOLUTION>";
}

TEST(SolutionListTest, ServerListFileAndActiveSolution) {
    // The heaps and the shared document are declared before the list that takes their addresses,
    // so they outlive it.
    TImageHeap large(kIconSize32), small(kIconSize16);
    std::string shared = DefaultSolutionsDocument();
    TKX_SolutionList list(&large, &small, &shared, "srv", "4050", "DEMO", "jan");
    int changes = 0, solutionChanges = 0;
    // Each event has its own counter. Choosing a solution raises only AfterSolutionChange: the
    // change counter is still at 1 after the load below, despite the two earlier calls.
    list.Notifier.AddListener(this, "t", [&](void*) { ++changes; }, "AfterChange");
    list.Notifier.AddListener(this, "t", [&](void*) { ++solutionChanges; }, "AfterSolutionChange");
    // An id is accepted while the list is still empty and is checked against the solutions only
    // when they arrive. Setting the same id again is silent.
    list.SetActiveSolution(9);
    EXPECT_EQ(solutionChanges, 1);
    list.SetActiveSolution(9);
    EXPECT_EQ(solutionChanges, 1);

    // Three elements come in, but the one with id 0 is dropped, which leaves two. The load also
    // replaces the active 9 with 3, and that accounts for the second solution notification.
    ASSERT_TRUE(list.LoadFromServer("<SOLUTIONS db_type=\"DATA\">" + SolutionElement(3, "Sklad", "", "skl") +
                                    SolutionElement(4, "Kniha", "KN", "") + SolutionElement(0, "Bez id", "", "x") +
                                    "</SOLUTIONS>"));
    EXPECT_EQ(list.DbType(), "DATA");
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetSolution(0).ShortName, "SKLAD");  // the name in upper case
    EXPECT_EQ(list.GetSolution(0).Note, "Poznámka");
    EXPECT_EQ(list.GetSolution(0).IconIndex, 0);
    EXPECT_EQ(list.GetSolution(1).IconIndex, 0);  // the same picture, one image
    EXPECT_EQ(list.ActiveSolution(), 3);          // 9 is gone: the first one
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(solutionChanges, 2);
    StringList index;
    // An index line pairs the solution's id with its last_update text.
    list.FillIndex(index);
    EXPECT_EQ(index, StringList{"3=lu3"});  // 4 has no text database

    // The shared document keeps solutions apart by source. What is saved here for "jan" is found
    // by another list on the same server, port and alias, but not by one opened for "eva".
    list.SaveToStream(shared);
    // The constructor alone reads the saved solutions, with no load call. Both heaps may be null
    // when no images are wanted.
    TKX_SolutionList again(nullptr, nullptr, &shared, "srv", "4050", "DEMO", "jan");
    EXPECT_EQ(again.LoadState(), slsFromFile);
    ASSERT_EQ(again.GetCount(), 2);
    EXPECT_EQ(again.GetSolution(1).ShortName, "KN");
    EXPECT_EQ(again.DbType(), "DATA");
    TKX_SolutionList otherUser(nullptr, nullptr, &shared, "srv", "4050", "DEMO", "eva");
    EXPECT_EQ(otherUser.GetCount(), 0);
    // Changing the source reads that user's solutions from the shared document at once.
    otherUser.SetSource("jan");
    EXPECT_EQ(otherUser.GetCount(), 2);

    // An answer without solutions returns false, but it still empties the list and resets the
    // active solution to 0. A caller can't count on the old content after a failed load.
    EXPECT_FALSE(list.LoadFromServer("<SOLUTIONS/>"));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.ActiveSolution(), 0);
}

// The section and the tag together decide an item's kind. A REPORT counts as a report even inside
// FILTERS, a FORM under ACTIONS is an action, and a FORM under REPORTS is ignored.
constexpr const char* kExtendedInfo = R"(<EXTENDED_INFO sol_id="3">
  <REPORTS>
    <REPORT location="rpt/faktury" name="Faktury" template_id="11" icon_id="0" order="2"/>
    <FORM location="ignored" name="Form in reports" template_id="12"/>
  </REPORTS>
  <FILTERS><REPORT location="rpt/in_filters" name="Report" template_id="13"/><FILTER location="f" name="F" id="14"/></FILTERS>
  <OBJECT_CLASSES><FORM location="frm" name="Karta" template_id="15" class_id="7" class_name="Firma" description="Popis"/></OBJECT_CLASSES>
  <ACTIONS><FORM name="act1" caption="Akce 1" template_id="16"/><FORM name="act2" caption="Akce 2" template_id="17"/></ACTIONS>
  <VIEW_TREE><QUERY location="qry/strom" name="Strom" template_id="18" sol_id="3" icon_id="44" cathegory="Pohledy"/></VIEW_TREE>
  <UPDATES><UPDATE name="u"/></UPDATES>
  <BTN_ACT_ORDER><SETTING>ACT.act1=3
ACT.act2=0</SETTING></BTN_ACT_ORDER>
</EXTENDED_INFO>)";

TEST(ExtendedInfoTest, ItemsButtonOrderAndItsDocument) {
    // The lookup knows only id -500. The report's icon_id is 0, so getting image 7 proves that the
    // list asked for the built-in icon in its place.
    TKX_ExInfoList list([](int64_t iconId) { return iconId == -500 ? 7 : -1; });
    ASSERT_TRUE(list.LoadFromStream(kExtendedInfo));
    EXPECT_EQ(list.SolId, 3);
    EXPECT_EQ(list.GetKindCount(eikRPT), 2);
    EXPECT_EQ(list.GetKindCount(eikFLT), 1);
    EXPECT_EQ(list.GetKindCount(eikIFM), 1);
    EXPECT_EQ(list.GetKindCount(eikACT), 2);
    EXPECT_EQ(list.GetKindCount(eikQRY), 1);
    EXPECT_EQ(list.GetKindCount(eikUPD), 1);
    const TKX_ExInfo& report = list.GetItem(0);
    EXPECT_EQ(report.ImageIndex, 7);  // the built-in report icon
    EXPECT_EQ(report.Order, 2);
    // A report without a description gets a stock text saying that none is set.
    EXPECT_NE(report.Description.find("nemá nastaven popis"), std::string::npos);
    // Forms are found by location, while the actions below, which have no location, are found by
    // their name attribute.
    const TKX_ExInfo* form = list.FindTemplate("frm");
    ASSERT_TRUE(form);
    // The display name joins class id and location, 7 and "frm". The name joins class name and
    // form name, "Firma" and "Karta".
    EXPECT_EQ(form->GetDisplayName(), "7_frm");
    EXPECT_EQ(form->Name, "Firma Karta");
    const TKX_ExInfo* act1 = list.FindTemplate("act1");
    const TKX_ExInfo* act2 = list.FindTemplate("act2");
    ASSERT_TRUE(act1 && act2);
    // The caption becomes the visible Name, while "act1" stays the key for lookup and for the
    // order setting. There, ACT.act1=3 sets the order to 3 and ACT.act2=0 hides the button.
    EXPECT_EQ(act1->Name, "Akce 1");
    EXPECT_TRUE(act1->Visible);
    EXPECT_EQ(act1->Order, 3);
    EXPECT_FALSE(act2->Visible);

    // The setting was read with a bare line feed between its lines and is written back with CR LF.
    // Each ordered report gets its own row, while all actions share one.
    const std::string order = ButtonOrderDataSet(list);
    EXPECT_NE(order.find("ACT.act1=3\r\nACT.act2=0"), std::string::npos) << order;
    const XmlDocument doc = XmlDocument::LoadMemory(order);
    const auto rows = doc.root().children("R");
    ASSERT_EQ(rows.size(), 2u);  // the ordered report, then the actions
    EXPECT_EQ(rows[0].child("SECTION").text(), "BTN_RPT_ORDER");
    EXPECT_EQ(rows[0].child("NAME").text(), "rpt/faktury");
    EXPECT_EQ(rows[0].child("DATA").text(), "2");
    EXPECT_EQ(rows[1].child("SECTION").text(), "BTN_ACT_ORDER");

    // The items keep the document's order. With the eight counted above, index 6 is the query,
    // just before the update.
    list.GetItem(list.GetCount() - 2).SetOrder(1);  // a query with an order has no section
    EXPECT_THROW(ButtonOrderDataSet(list), ESessionError);

    // Loading again replaces the items, so the pointers found earlier must not be used past this
    // point. False doesn't mean an empty list: without sol_id the single report is still there.
    EXPECT_FALSE(list.LoadFromStream("<EXTENDED_INFO><REPORTS><REPORT location=\"a\" name=\"b\" id=\"1\"/>"
                                     "</REPORTS></EXTENDED_INFO>"));
    EXPECT_EQ(list.GetCount(), 1);  // items without a solution id are still read
    EXPECT_FALSE(list.LoadFromStream("not xml"));
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(SessionDocumentsTest, IconUpdatesByModeAndGeneration) {
    TIconUpdate u;
    u.Key = {2, 40};
    u.NameChanged = true;
    u.Name = "Nová";
    u.SmallChanged = true;
    u.Small = MakeIcoPicture(16, 1);
    struct Case {
        int mode, gen;
        std::vector<std::string> columns;
    };
    // An insert has no key yet. Generation 3 names a record by two key columns and generation 4 by
    // ICON_ID alone. A delete sends just the key, although the update has its name and small
    // picture marked as changed. The large picture isn't marked, so it gets no column.
    for (const Case& c : {Case{iumInsert, 3, {"NAME", "ICON_SMALL"}},
                          Case{iumUpdate, 3, {"RPL_GUID_DB", "RPL_GUID_ID", "NAME", "ICON_SMALL"}},
                          Case{iumDelete, 3, {"RPL_GUID_DB", "RPL_GUID_ID"}},
                          Case{iumUpdate, 4, {"ICON_ID", "NAME", "ICON_SMALL"}}, Case{iumDelete, 4, {"ICON_ID"}}}) {
        const XmlDocument doc = XmlDocument::LoadMemory(IconUpdatesDataSet(c.mode, {u}, c.gen));
        std::vector<std::string> columns;
        for (XmlNode col : doc.root().child("R").children()) columns.push_back(col.name());
        EXPECT_EQ(columns, c.columns) << c.mode << "/" << c.gen;
        if (c.mode != iumDelete)
            EXPECT_EQ(DecodeBase64(doc.root().selectOne("R/ICON_SMALL").text()), u.Small);
    }
}

TEST(SessionDocumentsTest, MessagesAndKeyLists) {
    struct Case {
        size_t length;
        std::string expected;
    };
    for (const Case& c : {Case{60, std::string(60, 'x')}, Case{61, std::string(57, 'x') + "..."}}) {
        TReminderData r;
        r.Subject = std::string(c.length, 'x');
        r.SenderName = "jan";
        // Called for its effect on the record: it shortens the subject and puts the sender in
        // upper case in place. The limit is 60 characters including the dots, so 61 become 57 plus
        // "...".
        MessageDataSet(r, 4);
        EXPECT_EQ(r.Subject, c.expected);
        EXPECT_EQ(r.SenderName, "JAN");
    }
    TReminderData r;
    r.Key = {1, 77};
    r.Subject = "Schůzka";
    // A solution id of -1 is written as null, and so is the sent time that was never set.
    r.CommandSolId = -1;
    const XmlDocument doc = XmlDocument::LoadMemory(MessageDataSet(r, 4));
    const XmlNode row = doc.root().child("R");
    EXPECT_EQ(row.child("SUBJECT").text(), "Schůzka");
    EXPECT_EQ(row.child("CMD_SOL_ID").attr("isNull"), "1");
    EXPECT_EQ(row.child("SENT").attr("isNull"), "1");
    // Generation 4 finds the message by the id part alone, 77, while generation 3 needs both parts
    // of the key.
    EXPECT_NE(MessageStatement(r, 4, false).find("where message_id=77"), std::string::npos);
    EXPECT_NE(MessageStatement(r, 3, false).find("where rpl_guid_db=1 and rpl_guid_id=77"), std::string::npos);

    // Empty keys: no link rows; the chosen-theme list starts with a null row.
    EXPECT_FALSE(XmlDocument::LoadMemory(LinkRowsDataSet({{}, {}}, {1, 2}, {1, 3})).root().child("R"));
    const XmlDocument keys = XmlDocument::LoadMemory(KeyRowsDataSet({{1, 5}}, true));
    const auto rows = keys.root().children("R");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].child("RPL_GUID_ID").attr("isNull"), "1");
    EXPECT_EQ(rows[1].child("RPL_GUID_ID").text(), "5");
    // Unlike the link rows, an empty target key keeps its row here, so two targets give two rows.
    const XmlDocument copy = XmlDocument::LoadMemory(CopySecurityDocument({1, 2}, {{1, 3}, {}}));
    EXPECT_EQ(copy.root().select("COPY_TO/R").size(), 2u);
    EXPECT_EQ(copy.root().selectOne("COPY_FROM/R/RPL_GUID_ID").text(), "2");
}

TEST(ThemeCacheTest, PicturesChosenThemesAndTheirText) {
    TKartexOpenDatabase session(nullptr);
    // The arguments are the text for no choice, the text for all, and the most names to list,
    // where 0 sets no limit.
    EXPECT_EQ(session.CheckedThemesText("žádná", "všechna", 0), "všechna");  // an empty cache
    const XmlDocument doc = XmlDocument::LoadMemory(
        "<DATASET><R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>5</RPL_GUID_ID><NAME>Smlouvy</NAME><ICON_SMALL>" +
        IconPicture(16, 0xFF0000) + "</ICON_SMALL></R><R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>6</RPL_GUID_ID>"
        "<NAME>Faktury</NAME><ICON_SMALL>broken</ICON_SMALL></R><R><RPL_GUID_DB>1</RPL_GUID_DB>"
        "<RPL_GUID_ID>7</RPL_GUID_ID><NAME>Osoby</NAME></R></DATASET>");
    // False means that the answer brought themes not known before. Reading the same document again
    // below gives true.
    EXPECT_FALSE(session.Themes.ReadThemesAnswer(doc.root(), 3));
    ASSERT_EQ(session.Themes.Images16.Count(), 3);
    EXPECT_EQ(session.Themes.Images16.Picture(0), MakeIcoPicture(16, 0xFF0000));
    // A broken picture and a missing one get the same placeholder. Each theme thus owns one image,
    // which keeps image indexes in step with the themes.
    const std::string placeholder = session.Themes.Images16.Picture(1);
    EXPECT_TRUE(IsIcoPicture(placeholder));
    EXPECT_EQ(session.Themes.Images16.Picture(2), placeholder);

    // The known themes again: nothing new, the choices stay.
    session.Themes.FindTheme({1, 7})->Selected = false;
    EXPECT_TRUE(session.Themes.ReadThemesAnswer(doc.root(), 3));
    EXPECT_FALSE(session.Themes.FindTheme({1, 7})->Selected);
    // New themes start out chosen, so with 7 switched off, 5 and 6 remain. A limit of 1 lists the
    // first and marks the rest with dots.
    EXPECT_EQ(session.CheckedThemesText("žádná", "všechna", 1), "Smlouvy, ...");
    EXPECT_EQ(session.CheckedThemesText("žádná", "všechna", 0), "Smlouvy, Faktury");
    const XmlDocument keys = XmlDocument::LoadMemory(session.WriteCheckedThemeKeys());
    EXPECT_EQ(keys.root().children("R").size(), 3u);  // the null row and the two chosen

    // Removing a theme takes its pictures; the later themes' pictures move down with them.
    session.Themes.RemoveTheme({1, 5});
    EXPECT_EQ(session.Themes.Images16.Count(), 2);
    EXPECT_EQ(session.Themes.Images32.Count(), 2);
    EXPECT_EQ(session.Themes.FindTheme({1, 6})->ImageIndex, 0);
    EXPECT_EQ(session.Themes.FindTheme({1, 7})->ImageIndex, 1);
    // Theme 7 was switched off earlier, so now nothing is chosen. The cache still holds themes, so
    // the text is the one for none, not the one an empty cache gives.
    session.Themes.FindTheme({1, 6})->Selected = false;
    EXPECT_EQ(session.CheckedThemesText("žádná", "všechna", 0), "žádná");

    std::vector<std::string> events;
    session.OnThemesChange = [&](TKartexOpenDatabase&, bool begin, bool) { events.push_back(begin ? "b" : "e"); };
    // Only calls that set bits are recorded. The expected order shows that the load state changes
    // before the begin and end of the theme change.
    session.OnLoadStateChange = [&](TKartexOpenDatabase&, uint16_t set, uint16_t) {
        if (set) events.push_back("bit" + std::to_string(set));
    };
    session.ClearThemes();
    EXPECT_EQ(events, (std::vector<std::string>{"bit1", "b", "e"}));
    EXPECT_EQ(session.Themes.Images32.Count(), 0);
}

TEST(TemplateHeaderTest, HeaderStorageAndParameters) {
    // The line break is a character reference because an XML parser turns a literal one in an
    // attribute into a space. It is read as CR LF. Of the icon pair "0,44" the second part becomes
    // the id.
    const XmlDocument doc = XmlDocument::LoadMemory(
        "<query name=\"Strom\" icon=\"0,44\" description=\"a&#10;b\" location=\"q/s\" sol=\"3\" id=\"18\" "
        "user=\"jan\"/>");
    const TTemplateHeader h = ReadTemplateHeader(doc.root());
    EXPECT_EQ(h.Kind, tkQuery);
    EXPECT_EQ(h.IconId, 44);
    EXPECT_EQ(h.Description, "a\r\nb");
    TTemplateStorage s = ReadTemplateStorage(doc.root());
    EXPECT_EQ(s.Key, (TRPL_KEY{3, 18}));
    // A solution id of -1 leaves SOL_ID out, while 2 below puts it first. Location and user are
    // quoted as whole pairs, and the extension follows from the kind.
    EXPECT_EQ(BuildTemplateParams(s, tkDBSetup, -1), "\"location=q/s\",extension=dbs,\"user=jan\"");
    s.Location = "a\",x=\"1";  // a quote in a location stays inside its pair
    EXPECT_EQ(ParseParamsText(BuildTemplateParams(s, tkQuery, 2)),
              (StringList{"SOL_ID=2", "location=a\",x=\"1", "extension=qry", "user=jan"}));
    // An unknown root element gives tkNone and no exception.
    EXPECT_EQ(ReadTemplateHeader(XmlDocument::LoadMemory("<OTHER name=\"x\"/>").root()).Kind, tkNone);
}

}  // namespace
}  // namespace kx
