/*
 * Checks how nested log blocks and messages become XML lines, and how those lines reach a file.
 * Tests fill a TQV_Logger, render it with SaveToLines and compare either exact lines or fragments
 * of the joined text. One test goes further and parses the saved file again, to show that escaping
 * and encoding survive the round trip. The last two tests cover the backup writer, driven by
 * direct SaveOnce calls, and the process-wide log, which is already running when its test begins.
 */
#include "schemer/installer_log.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/text/code_pages.h"
#include "common/xml/xml_document.h"
#include "schemer/global_log.h"
#include "support/temp_dir.h"

namespace kx::schemer {
namespace {

// A clock the test moves by hand.
struct ManualClock {
    uint32_t now = 1000;
    // The returned function keeps a pointer to this object, so the clock must outlive the logger
    // and stay where it is. The tests declare it before the logger, which makes it the later one
    // to be destroyed.
    TLogClock fn() {
        return [this] { return now; };
    }
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// Elapsed times on, start times off, base time 0.
const TLogSaveOptions kElapsed{false, true, 0};

TEST(InstallerLog, ElapsedTimesOfBlockAndOwnTime) {
    ManualClock clock;
    TQV_Logger log(clock.fn());
    log.BeginBlock("outer");
    log.Log("one");
    log.BeginBlock("inner");
    clock.now += 100;
    log.EndBlock();
    log.Log("two");
    clock.now += 20;
    log.EndBlock();

    auto lines = SaveToLines(log, kElapsed);
    ASSERT_EQ(lines.size(), 8u) << Joined(lines);
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"windows-1250\"?>");
    EXPECT_EQ(lines[1], "<LOG ID=\"" + std::to_string(log.Id()) + "\" >");
    // The clock moves 100 inside "inner" and 20 after it. deltaT is the whole span, 120; deltaC is
    // what remains without the inner block, 120 - 100 = 20.
    EXPECT_EQ(lines[2], "  <BLOCK name=\"outer\" deltaT=\"120\" deltaC=\"20\" >");
    EXPECT_EQ(lines[3], "    <MSG>one</MSG>");
    // An empty block takes the short form here although a message follows it; only a following
    // block makes it keep a separate closing tag, as the sibling test below shows.
    EXPECT_EQ(lines[4], "    <BLOCK name=\"inner\" deltaT=\"100\" />");
    EXPECT_EQ(lines[5], "    <MSG>two</MSG>");
    EXPECT_EQ(lines[6], "  </BLOCK>");
    EXPECT_EQ(lines[7], "</LOG>");
}

TEST(InstallerLog, OpenBlockHasNoElapsedTimeAndStartTimesAreRelative) {
    ManualClock clock;
    TQV_Logger log(clock.fn());
    clock.now = 1500;
    log.BeginBlock("open", 7);
    log.Log("x");
    auto lines = SaveToLines(log, TLogSaveOptions{true, true, 1000});
    // TMS is the start time less the base in the options: 1500 - 1000 = 500. The block has not
    // ended, so deltaT is left out even though elapsed times are asked for.
    EXPECT_EQ(lines[2], "  <BLOCK SenderID=\"7\" name=\"open\" TMS=\"500\" >");
}

TEST(InstallerLog, EmptyBlockFollowedBySiblingKeepsItsClosingTag) {
    TQV_Logger log;
    log.BeginBlock("first");
    log.EndBlock();
    log.BeginBlock("second");
    log.EndBlock();
    auto lines = SaveToLines(log, TLogSaveOptions{});
    ASSERT_EQ(lines.size(), 6u) << Joined(lines);
    EXPECT_EQ(lines[2], "  <BLOCK name=\"first\" >");
    EXPECT_EQ(lines[3], "  </BLOCK>");
    EXPECT_EQ(lines[4], "  <BLOCK name=\"second\" />");
}

TEST(InstallerLog, MessagesLandInTheInnermostOpenBlockAndEndingTooOftenClosesTheRoot) {
    TQV_Logger log;
    TQV_LogBlock* a = log.BeginBlock("a");
    TQV_LogBlock* b = log.BeginBlock("b");
    EXPECT_EQ(log.Current(), b);
    EXPECT_EQ(b->Parent(), a);
    log.EndBlock();
    EXPECT_EQ(log.Current(), a);
    log.EndBlock();
    log.EndBlock();  // one more than begun
    EXPECT_TRUE(log.Closed());
    log.Log("at the root");
    // The two items are block "a" and this message: after the surplus EndBlock, logging still
    // works and adds to the root.
    EXPECT_EQ(log.Items().size(), 2u);
    EXPECT_EQ(a->FirstChild(), b);
}

TEST(InstallerLog, LastMessageTextFollowsTheLastBlocks) {
    TQV_Logger log;
    log.BeginBlock("run");
    log.BeginBlock("step");
    log.LogLevel(TLogMsgType::ERROR, "Selhalo načtení seznamu uživatelů.");
    EXPECT_EQ(LastMessageText(log), "Selhalo načtení seznamu uživatelů.");
    log.EndBlock();
    log.EndBlock();
    // The logger's current block is the root now; its last item is a block.
    EXPECT_EQ(LastMessageText(log), "Selhalo načtení seznamu uživatelů.");
    log.BeginBlock("empty");
    // The newest block decides: it has no message, so the result is empty and does not fall back
    // to the text of the earlier block.
    EXPECT_EQ(LastMessageText(log), "");
}

TEST(InstallerLog, EveryMessageKindAndReservedCharactersGiveWellFormedXml) {
    TQV_Logger log;
    log.BeginBlock("Kontrola \"<&>\"");
    log.LogLevel(TLogMsgType::SEVERE, "a < b");
    // A CDATA section ends at the first "]]>", so the writer splits that sequence over two
    // sections, "]]" closing one and ">" opening the next. A parser joins them back into the
    // original text, which is checked after the reload.
    log.LogLevel(TLogMsgType::DESC, "raw <text> with ]]> inside");
    log.LogLevel(TLogMsgType::WARNING, "w & 'x'");
    // Neither \x01, which XML 1.0 forbids, nor \xff, which is not valid UTF-8, has a fixed
    // expected output here; what counts is that the saved file still loads.
    log.LogLevel(TLogMsgType::ERROR, "Příliš žluťoučký kůň \x01 \xff");
    log.LogException(std::runtime_error("boom <1>"), 3, "generator ID #X");
    log.LogLevel(TLogMsgType::EXCEPTION, "bare");
    log.LogLevel(TLogMsgType::STD, "日本");  // not in windows-1250
    auto lines = SaveToLines(log, TLogSaveOptions{});
    std::string text = Joined(lines);
    EXPECT_NE(text.find("<MSG type=\"SEVERE\" >a &lt; b</MSG>"), std::string::npos) << text;
    EXPECT_NE(text.find("<DESC><![CDATA[raw <text> with ]]]]><![CDATA[> inside]]></DESC>"), std::string::npos)
        << text;
    EXPECT_NE(text.find("<WARNING>w &amp; &apos;x&apos;</WARNING>"), std::string::npos);
    EXPECT_NE(text.find("<EXCEPTION name=\"runtime_error\" blockID=\"generator ID #X\">boom &lt;1&gt;</EXCEPTION>"),
              std::string::npos)
        << text;
    // Logged without an exception object, the text lands in blockID, while the name and the body
    // stay empty.
    EXPECT_NE(text.find("<EXCEPTION name=\"\" blockID=\"bare\"></EXCEPTION>"), std::string::npos);
    // Characters outside the code page become decimal references: U+65E5 is 26085 and U+672C is
    // 26412.
    EXPECT_NE(text.find("<MSG>&#26085;&#26412;</MSG>"), std::string::npos) << text;

    test::TempDir dir;
    std::string file = (dir / "inst_log.xml").string();
    SaveLogFile(lines, file);
    std::string bytes = test::ReadFile(file);
    // The file holds windows-1250 bytes, so the wanted word is converted before the search.
    EXPECT_NE(bytes.find(Utf8ToCp1250("Příliš")), std::string::npos);
    EXPECT_NE(bytes.find("</LOG>\r\n"), std::string::npos);
    XmlDocument doc = XmlDocument::LoadFile(file);
    EXPECT_EQ(doc.root().name(), "LOG");
    EXPECT_EQ(doc.root().child("BLOCK").attr("name"), "Kontrola \"<&>\"");
    EXPECT_EQ(doc.selectOne("//DESC").text(), "raw <text> with ]]> inside");
    EXPECT_EQ(doc.selectOne("//MSG[last()]").text(), "日本");
}

TEST(InstallerLog, SecretsAreMaskedEverywhere) {
    TQV_Logger log;
    log.AddSecret("Tajn3Heslo");
    log.BeginBlock("user Tajn3Heslo");
    log.Log("connect password=Tajn3Heslo;");
    log.LogLevel(TLogMsgType::DESC, "Tajn3Heslo");
    // The secret stands twice in a row, so replacing only its first occurrence would fail the
    // check below.
    log.LogException(std::runtime_error("bad Tajn3Heslo"), 0, "Tajn3HesloTajn3Heslo");
    std::string text = Joined(SaveToLines(log, TLogSaveOptions{}));
    EXPECT_EQ(text.find("Tajn3Heslo"), std::string::npos) << text;
    // The mask is five stars for a ten-character secret, so it does not reveal the length.
    EXPECT_NE(text.find("password=*****;"), std::string::npos);
}

TEST(LogBackup, KeepsItsFileAndMovesToATimeStampedOneWhenItCannotCreateIt) {
    test::TempDir dir;
    TQV_Logger log;
    std::mutex lock;
    // The test does not create the "logs" folder; the first save can only succeed if the code
    // under test does.
    TTHRLogBackup backup(log, lock, dir.str() + "/logs/", "schemer_Schemer");
    const std::string first = backup.FileName();
    EXPECT_EQ(first, dir.str() + "/logs/bkpschemer_Schemer.xml");
    log.Log("start Schemer");
    ASSERT_TRUE(backup.SaveOnce());
    EXPECT_NE(test::ReadFile(first).find("start Schemer"), std::string::npos);

    // Unchanged log: nothing written.
    std::filesystem::remove(first);
    // Skipping an unchanged log still counts as success. The file was removed first so that any
    // rewrite would show.
    ASSERT_TRUE(backup.SaveOnce());
    EXPECT_FALSE(std::filesystem::exists(first));

    // A folder in the file's place: the save fails, the name changes.
    log.Log("second");
    std::filesystem::create_directory(first);
    ASSERT_TRUE(backup.SaveOnce());
    EXPECT_NE(backup.FileName(), first);
    // The call that ran into the folder returned true and changed the name; after this one the
    // text must be in the newly named file.
    ASSERT_TRUE(backup.SaveOnce());
    EXPECT_NE(test::ReadFile(backup.FileName()).find("second"), std::string::npos);
}

TEST(GlobalLog, LoadOfTheLibraryStartsItWithItsFirstLine) {
    ASSERT_TRUE(GlobalLogRunning());
    std::string text = Joined(GlobalLogLines());
    EXPECT_NE(text.find("<MSG>start Schemer</MSG>"), std::string::npos) << text;
    // This log is shared by the whole process, so the checks look for a text anywhere in it
    // instead of at a fixed line.
    LogMsg("more");
    EXPECT_NE(Joined(GlobalLogLines()).find("<MSG>more</MSG>"), std::string::npos);
}

}  // namespace
}  // namespace kx::schemer
