/*
 * Checks how the media document frame formats times, loads sound files and labels its player
 * buttons. The loading test generates a real WAV with Python, opens it and then feeds the same
 * frame a corrupt and a nonexistent file, so the order of those loads matters. The label test
 * switches one live frame between two languages.
 */
#include "client/ui/documents/media/doc_media.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include <map>

#include "client/ui/documents/media/mci_time.h"
#include "client/ui/documents/media/media_player.h"
#include "client/ui/admin/classes/source_language.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Milliseconds are cut to whole seconds: 3725000 is 3725 s, or 1:02:05, and 5999 gives 0:05. TMSF
// packs the track in the lowest byte, then minutes, then seconds: 0x0B0203 is track value 3, 2
// minutes and 11 seconds. A format that is neither of the two yields an empty text.
TEST(DocMedia, MciTimeTexts) {
    const std::tuple<int, int64_t, bool, std::string> cases[] = {
        {kMciFormatMilliseconds, 3725000, true, "1:02:05 h"},
        {kMciFormatMilliseconds, 3725000, false, "1:02:05"},
        {kMciFormatMilliseconds, 65000, true, "1:05 min"},
        {kMciFormatMilliseconds, 5999, false, "0:05"},
        {kMciFormatMilliseconds, 3600000, false, "1:00:00"},
        {kMciFormatTmsf, 0x0B0203, true, "3 trks 2:11 min"},
        {kMciFormatTmsf, 0x050A01, false, "1 10:05"},
        {2, 1000, true, ""},
    };
    for (const auto& [format, value, units, text] : cases) EXPECT_EQ(MciTimeText(format, value, units), text) << value;
    EXPECT_EQ(MciDeviceForExtension("wav"), "");
}

TEST(DocMedia, AWavOpensWithoutVideoAndWithoutZoom) {
    test::TempDir dir;
    const std::string wav = (dir / "beep.wav").string();
    // The script writes 16000 mono samples at 8000 per second, which makes the two seconds
    // expected in the texts below.
    const auto made = test::RunProcess(
        {"python3", "-c",
         "import wave,struct,math,sys\n"
         "w=wave.open(sys.argv[1],'wb');w.setnchannels(1);w.setsampwidth(2);w.setframerate(8000)\n"
         "w.writeframes(b''.join(struct.pack('<h',int(8000*math.sin(i/5))) for i in range(16000)));w.close()",
         wav});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    TfrmDocMedia frame;
    std::map<int, std::string> panels;
    frame.StatusText = [&](int panel, const std::string& text) { panels[panel] = text; };
    frame.resize(400, 300);
    ASSERT_TRUE(frame.LoadFromFile(wav));
    EXPECT_TRUE(frame.Loaded());
    EXPECT_TRUE(frame.VideoRect().isEmpty());
    EXPECT_FALSE(frame.tbZoomFit->isEnabled());
    EXPECT_EQ(frame.Scale(), 100);
    EXPECT_TRUE(frame.tbPosition->isEnabled());
    EXPECT_FALSE(frame.lbFileInfo->isHidden());
    EXPECT_NE(frame.lbFileInfo->text().indexOf("0:02 min"), -1) << frame.lbFileInfo->text().toStdString();
    // operator[] creates an empty entry, so this holds both for a panel set to "" and for one that
    // was not reported.
    EXPECT_EQ(panels[2], "");
    EXPECT_EQ(panels[4], "");
    EXPECT_EQ(panels[3], "0:00 / 0:02 min");
    EXPECT_FALSE(frame.SaveToFile(wav));
    EXPECT_FALSE(frame.CanPrint());

    // The frame still holds the good file here, so a failed load must also drop the old medium and
    // disable the position slider.
    test::WriteFile(dir / "noise.wav", "not a sound at all");
    EXPECT_FALSE(frame.LoadFromFile((dir / "noise.wav").string()));
    EXPECT_FALSE(frame.Loaded());
    EXPECT_FALSE(frame.tbPosition->isEnabled());
    // A file that does not exist counts as a successful load, unlike one with unreadable content.
    EXPECT_TRUE(frame.LoadFromFile((dir / "missing.wav").string()));
}

// Assistive tools and tips name each of the player's buttons in the user's language.
TEST(DocMedia, ThePlayersButtonsAreNamedInTheUsersLanguage) {
    const struct {
        const char* file;
        std::vector<std::string> names;  // play, pause, stop, next, previous, step, back, record, eject
    } languages[] = {
        {"english.xml",
         {"Play", "Pause", "Stop", "Next track", "Previous track", "Step forward", "Step back", "Record", "Eject"}},
        {"czech.xml",
         {"Přehrát", "Pozastavit", "Zastavit", "Další stopa", "Předchozí stopa", "Krok vpřed", "Krok zpět", "Nahrávat",
          "Vysunout"}},
    };
    TfrmDocMedia frame;
    for (const auto& l : languages) {
        SCOPED_TRACE(l.file);
        test::UseSourceLanguage(l.file);
        frame.LanguageChanged();
        std::vector<std::string> names, tips;
        // Buttons are read by enum value from 0, so the name lists above must keep the order of
        // TButton.
        for (int b = 0; b < TMediaPlayer2::kButtonCount; ++b) {
            const QToolButton* button = frame.MediaPlayer->Button(static_cast<TMediaPlayer2::TButton>(b));
            names.push_back(button->accessibleName().toStdString());
            tips.push_back(button->toolTip().toStdString());
        }
        EXPECT_EQ(names, l.names);
        EXPECT_EQ(tips, l.names);
    }
    // The language manager is reached through a global function and outlives the frame; clearing
    // it keeps the Czech texts out of later tests.
    LanguageManager().ClearTexts();
}

}  // namespace
}  // namespace kx
