#pragma once
// Storing the synchronisation setting and range of solution 1 on the server,
// as the tests of the run and of the wizard start from.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "client/core/client_test_helpers.h"
#include "client/core/outlook/outlook_setting.h"
#include "support/qt/qt_wait.h"

namespace kx::test {

// Stores one section of solution 1 and waits for its confUpdated.
inline void StoreOutlookSection(Recorder& asker, RecordingUi& ui, std::string_view section, const std::string& stream) {
    asker.commands.clear();
    ASSERT_EQ(asker.SendStream(stream, "setConfSection", OutlSyncSetConfParams(1, section)), srQueued);
    ASSERT_TRUE(WaitUntil([&] { return !asker.commands.empty(); })) << ui.AllConsole();
    ASSERT_EQ(asker.commands[0].rfind("confUpdated", 0), 0u) << asker.commands[0];
}

// Stores a setting of one contact class, given by its stored lines, and a
// range of the contacts of the whole store folder.
inline void StoreContactSettingAndRange(Recorder& asker, RecordingUi& ui, const std::string& mappingText) {
    TOutlSyncSetting setting;
    TClassContactDB* person = setting.AddContactClass();
    TNameValueLines lines;
    std::istringstream text(mappingText);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    person->LoadFromStrings(lines);
    TOutlSyncRange range;
    range.SyncContacts = true;
    range.ContactsOutlook = true;
    std::string settingStream, rangeStream;
    ASSERT_TRUE(setting.SaveToStream(settingStream));
    ASSERT_TRUE(range.SaveToStream(rangeStream));
    StoreOutlookSection(asker, ui, kOutlSyncSettingSection, settingStream);
    StoreOutlookSection(asker, ui, kOutlSyncRangeSection, rangeStream);
}

}  // namespace kx::test
