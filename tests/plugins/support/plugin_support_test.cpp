// The shared exports of the plug-in libraries against a fake host that
// records what reaches it: entry points bound from decimal addresses, the
// request buffer, the hooks and the unloading order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <stdexcept>

#include "plugins/support/app_main_request.h"
#include "plugins/support/host_entries.h"
#include "plugins/support/plugin_connection.h"
#include "plugins/support/plugin_events.h"
#include "plugins/support/plugin_exports.h"
#include "plugins/support/plugin_hooks.h"
#include "common/xml/xml_rows.h"
#include "support/comma_locale.h"

namespace kx {
namespace {

struct TFakeHost {
    std::vector<std::string> requests;
    std::vector<int32_t> types;
    std::string answer;  // written into the buffer; empty: the request stays
    int32_t result = 0;
} gFake;

int32_t FakeAppMainRequest(int32_t type, char* buffer) {
    gFake.types.push_back(type);
    gFake.requests.emplace_back(buffer);
    if (!gFake.answer.empty()) std::memcpy(buffer, gFake.answer.c_str(), gFake.answer.size() + 1);
    return gFake.result;
}

std::string Address(const void* p) { return std::to_string(reinterpret_cast<uintptr_t>(p)); }

class PlugInSupport : public ::testing::Test {
protected:
    void SetUp() override {
        gFake = {};
        InitPlugInSupport();
        SetPlugInErrorHandler([this](const std::string& where, const std::string& message) {
            errors.push_back(where + "|" + message);
        });
    }
    void TearDown() override {
        SetPlugInErrorHandler({});
        InitPlugInSupport();
    }
    void BindFake() {
        const std::string text = "APP_MainRequest=" + Address(reinterpret_cast<void*>(&FakeAppMainRequest));
        InitPlugIn(nullptr, nullptr, nullptr, text.c_str());
    }
    std::vector<std::string> errors;
};

TEST_F(PlugInSupport, HostAddressesAreDecimalSixtyFourBitNumbersAndNothingElse) {
    const struct {
        const char* value;
        uint64_t expected;
    } cases[] = {
        {"123", 123},
        {" 18446744073709551615 ", std::numeric_limits<uint64_t>::max()},
        {"18446744073709551616", 0},  // beyond 64 bits
        {"0x10", 0},
        {"12abc", 0},
        {"-5", 0},
        {"", 0},
        {"  ", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(HostAddressValue(c.value), c.expected) << "'" << c.value << "'";
}

TEST_F(PlugInSupport, AMissingLineKeepsTheAddressUnlessAlwaysIsAsked) {
    const std::vector<std::string> lines = SplitHostLines("Other=1\r\nTCP_Socket=77\r\n");
    void* address = reinterpret_cast<void*>(5);
    ReadHostAddress(lines, "TCP_Missing", address);
    EXPECT_EQ(address, reinterpret_cast<void*>(5));
    ReadHostAddress(lines, "tcp_socket", address);
    EXPECT_EQ(address, reinterpret_cast<void*>(77));
    ReadHostAddress(lines, "TCP_Missing", address, true);
    EXPECT_EQ(address, nullptr);
}

TEST_F(PlugInSupport, InitPlugInBindsTheEntriesItFindsAndPassesTheTrimmedLanguage) {
    std::vector<std::string> languages;
    PlugInHooks().OnLanguageChanged = [&](const std::string& id) { languages.push_back(id); };
    std::string started;
    PlugInHooks().OnPlugInStart = [&](const std::string& text) { started = text; };
    const std::string text = "APP_MainRequest=" + Address(reinterpret_cast<void*>(&FakeAppMainRequest)) +
                             "\r\nTCP_SendCommand= 4096 \r\nTCP_SendStream=not a number\r\nLangID= EN \r\n";
    int app = 0;
    InitPlugIn(&app, nullptr, nullptr, text.c_str());
    EXPECT_EQ(HostEntries().APP_MainRequest, &FakeAppMainRequest);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(HostEntries().TCP_SendCommand), 4096u);
    EXPECT_EQ(HostEntries().TCP_SendStream, nullptr);
    EXPECT_EQ(HostEntries().TCP_RegisterProcessCommandAndStream, nullptr);
    EXPECT_EQ(languages, std::vector<std::string>{"EN"});
    EXPECT_EQ(started, text);
    EXPECT_EQ(HostApplication(), &app);
}

TEST_F(PlugInSupport, AnUnboundOrZeroRequestEntryIsNeverCalled) {
    for (const char* text : {"", "APP_MainRequest=0", "APP_MainRequest=abc"}) {
        InitPlugInSupport();
        InitPlugIn(nullptr, nullptr, nullptr, text);
        std::string request = "question";
        EXPECT_EQ(CallAppMainRequest(0, request), -1) << text;
        EXPECT_NE(request.find("not bound"), std::string::npos) << request;
        std::vector<std::string> lines{"a=1", "b=2"};
        EXPECT_EQ(CallAppMainRequestList(0, lines), -1);
        EXPECT_EQ(lines, (std::vector<std::string>{"a=1", "b=2"}));
    }
    EXPECT_TRUE(gFake.requests.empty());
}

TEST_F(PlugInSupport, TheRequestBufferHoldsAtLeast8192BytesAndOneMoreThanTheText) {
    const struct {
        size_t length, bytes;
    } cases[] = {{0, 8192}, {8191, 8192}, {8192, 8193}, {20000, 20001}};
    for (const auto& c : cases) EXPECT_EQ(AppMainRequestBufferSize(c.length), c.bytes) << c.length;

    BindFake();
    for (size_t length : {8191u, 8192u}) {
        // The host answers as much as the buffer holds: the whole answer comes back.
        gFake.answer = std::string(AppMainRequestBufferSize(length) - 1, 'y');
        std::string text(length, 'x');
        EXPECT_EQ(CallAppMainRequest(9, text), 0);
        EXPECT_EQ(gFake.requests.back(), std::string(length, 'x'));
        EXPECT_EQ(text, gFake.answer);
    }
    EXPECT_EQ(gFake.types, (std::vector<int32_t>{9, 9}));
}

TEST_F(PlugInSupport, AListRequestSendsItsLinesAndTakesTheAnswersLines) {
    BindFake();
    gFake.answer = "TCP_Connection=5\r\nTCP_Socket=9";
    std::vector<std::string> lines{"a=1", "b=2"};
    EXPECT_EQ(CallAppMainRequestList(0, lines), 0);
    EXPECT_EQ(gFake.requests.back(), "a=1\r\nb=2");
    EXPECT_EQ(lines, (std::vector<std::string>{"TCP_Connection=5", "TCP_Socket=9"}));
    gFake.answer.clear();
    gFake.result = 1;  // no answer: the request stays
    EXPECT_EQ(CallAppMainRequestList(3, lines), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"TCP_Connection=5", "TCP_Socket=9"}));
}

TEST_F(PlugInSupport, InitFormHooksOnlyTheWindowsTheCheckAccepts) {
    PlugInHooks().OnInitFormCheck = [](void* form, const char*) { return form == reinterpret_cast<void*>(1); };
    PlugInHooks().OnGetMenuText = [](void*, std::string& text) { text = "object MainMenu: TMainMenu\r\nend"; };
    char* text = nullptr;
    EXPECT_EQ(InitForm(reinterpret_cast<void*>(2), "", &text), 1);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(InitForm(reinterpret_cast<void*>(1), "", &text), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "object MainMenu: TMainMenu\r\nend");
    std::free(text);

    PlugInHooks().OnInitFormCheck = {};
    text = nullptr;
    EXPECT_EQ(InitForm(reinterpret_cast<void*>(1), "", &text), 1);
    EXPECT_EQ(text, nullptr);
}

TEST_F(PlugInSupport, PlugInInfoGivesACopyOnlyOfANonEmptyText) {
    char* info = nullptr;
    PlugInInfo(&info);
    EXPECT_EQ(info, nullptr);
    PlugInHooks().OnPlugInInfo = [](std::string& text) { text = "_Info.Name=Sklad"; };
    PlugInInfo(&info);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info, "_Info.Name=Sklad");
    std::free(info);
}

TEST_F(PlugInSupport, NoExceptionCrossesAnExport) {
    const auto raise = [] { throw std::runtime_error("Sklad chybí"); };
    PlugInHooks().OnPlugInStart = [&](const std::string&) { raise(); };
    PlugInHooks().OnPlugInInfo = [&](std::string&) { raise(); };
    PlugInHooks().OnInitFormCheck = [&](void*, const char*) -> bool { throw 42; };
    PlugInHooks().OnAssignFormEvents = [&](void*) { raise(); };
    PlugInHooks().OnDeInitForm = [&](void*) { raise(); };
    PlugInHooks().OnSetupConnection = [&](bool, int64_t, int64_t, int64_t, const char*) { raise(); };
    PlugInHooks().OnLanguageChanged = [&](const std::string&) { raise(); };
    char* text = nullptr;
    EXPECT_NO_THROW({
        InitPlugIn(nullptr, nullptr, nullptr, "LangID=CZ");
        PlugInInfo(&text);
        EXPECT_EQ(InitForm(nullptr, "", &text), 1);
        AssignFormEvents(nullptr);
        DeInitForm(nullptr);
        SetupConnection("TCP_Owner=1");
        LanguageChanged("EN");
    });
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          // InitPlugIn hands LangID to the LanguageChanged export
                          "LanguageChanged|Sklad chybí", "InitPlugIn|Sklad chybí", "PlugInInfo|Sklad chybí",
                          "InitForm|an exception that is no std::exception", "AssignFormEvents|Sklad chybí",
                          "DeInitForm|Sklad chybí", "SetupConnection|Sklad chybí", "LanguageChanged|Sklad chybí"}));
}

TEST_F(PlugInSupport, SetupConnectionGivesTheHookTheTextsNumbersAndRebindsTheSendEntries) {
    std::string seen;
    PlugInHooks().OnSetupConnection = [&](bool unregister, int64_t owner, int64_t connection, int64_t socket,
                                          const char* text) {
        seen = std::to_string(unregister) + "|" + std::to_string(owner) + "|" + std::to_string(connection) + "|" +
               std::to_string(socket) + "|" + text;
    };
    SetupConnection("TCP_Owner=3\r\nTCP_Connection=x\r\nTCP_Socket=12\r\nUnregister=1\r\nTCP_SendCommand=64");
    EXPECT_EQ(seen.substr(0, 9), "1|3|0|12|");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(HostEntries().TCP_SendCommand), 64u);
    EXPECT_EQ(DefaultPlugInConnection(), nullptr);  // the hook took it
}

TEST_F(PlugInSupport, WithoutAHookTheDefaultRecordFollowsTheConnection) {
    int changed = 0;
    PlugInHooks().OnConnectionChanged = [&] { ++changed; };
    SetupConnection("TCP_Owner=3\r\nTCP_Connection=7\r\nTCP_Socket=12\r\nTCP_Server=srv\r\nTCP_UserIsAdmin=1\r\n"
                    "TCP_ImgListSmall=99");
    ASSERT_NE(DefaultPlugInConnection(), nullptr);
    EXPECT_EQ(DefaultPlugInConnection()->Connection, 7);
    EXPECT_EQ(DefaultPlugInConnection()->Server, "srv");
    EXPECT_TRUE(DefaultPlugInConnection()->UserIsAdmin);
    EXPECT_EQ(DefaultPlugInConnection()->ImgListSmall, reinterpret_cast<void*>(99));
    SetupConnection("TCP_Owner=3\r\nTCP_Connection=7\r\nTCP_Socket=12\r\nUnregister=1");
    EXPECT_EQ(DefaultPlugInConnection(), nullptr);
    EXPECT_EQ(changed, 2);
}

TEST_F(PlugInSupport, UnloadingResetsTheConnectionThenCleansUpOnce) {
    std::vector<std::string> calls;
    PlugInHooks().OnSetupConnection = [&](bool, int64_t, int64_t, int64_t, const char* text) {
        calls.push_back(std::string("SetupConnection|") + text);
    };
    PlugInHooks().OnPlugInCleanup = [&] { calls.push_back("Cleanup"); };
    int app = 0;
    InitPlugIn(&app, nullptr, nullptr, "");
    PlugInDllProc();
    PlugInDllProc();
    EXPECT_EQ(calls, (std::vector<std::string>{"SetupConnection|", "Cleanup"}));
    EXPECT_EQ(HostApplication(), nullptr);
}

TEST_F(PlugInSupport, EventRecordsFillUpToTheirNumberAndCutLongTextsTo255) {
    TPlugInEventInfo* none = nullptr;
    int32_t count = 7;
    EXPECT_EQ(FillPlugInEvents(&none, &count), 1);  // no event hooks: nothing written
    EXPECT_EQ(count, 7);

    const std::vector<std::string> names{"First", "Second", std::string(300, 'n')};
    PlugInHooks().OnGetPlugInEventCount = [&] { return static_cast<int>(names.size()); };
    PlugInHooks().OnGetPlugInEvent = [&](int i, std::string& name, std::string& hint, int32_t& value,
                                         std::string& caption) {
        name = names[static_cast<size_t>(i)];
        hint = "hint " + name;
        caption = std::string(256 + static_cast<size_t>(i), 'c');
        value = 40 + i;
    };
    EXPECT_EQ(FillPlugInEvents(&none, &count), 0);
    EXPECT_EQ(count, 3);

    const auto text = [](const unsigned char* field) {
        return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
    };
    const struct {
        int32_t records, filled, countAfter;
    } cases[] = {{0, 0, 3}, {2, 2, 1}, {3, 3, 0}, {5, 3, 0}};
    for (const auto& c : cases) {
        std::vector<TPlugInEventInfo> buffer(static_cast<size_t>(c.records) + 1);
        std::memset(buffer.data(), 0xAB, buffer.size() * sizeof(TPlugInEventInfo));  // marks what stays untouched
        TPlugInEventInfo* records = buffer.data();
        count = c.records;
        EXPECT_EQ(FillPlugInEvents(&records, &count), 0);
        EXPECT_EQ(count, c.countAfter) << c.records;
        for (int32_t i = 0; i < c.filled; ++i) {
            const TPlugInEventInfo& r = buffer[static_cast<size_t>(i)];
            EXPECT_EQ(text(r.Name), names[static_cast<size_t>(i)].substr(0, 255));
            EXPECT_EQ(text(r.Caption), std::string(255, 'c'));
            EXPECT_EQ(text(r.Hint), ("hint " + names[static_cast<size_t>(i)]).substr(0, 255));
            EXPECT_EQ(r.Reserved, 40 + i);
        }
        for (size_t i = static_cast<size_t>(c.filled); i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i].Name[0], 0xAB) << c.records << " record " << i;
    }
}

TEST_F(PlugInSupport, RowsOfADataSetReplyAndTheirColumns) {
    for (const char* empty : {"", "not xml at all", "<?xml version=\"1.0\"?><DATASET/>"})
        EXPECT_FALSE(XmlStreamFirstNode(empty).First) << empty;
    const TXmlRows rows = XmlStreamFirstNode(
        "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<DATASET>"
        "<R><NAME type=\"string\">\x8Aroub</NAME><COUNT type=\"integer\"> 12 </COUNT><PRICE type=\"float\">2.5</PRICE>"
        "<BAD>1x</BAD><COMMA>3,25</COMMA></R><R><NAME>Druh\xFD</NAME></R></DATASET>");
    ASSERT_TRUE(rows.First);
    EXPECT_EQ(GetChildNodeText(rows.First, "NAME", "-"), "Šroub");
    EXPECT_EQ(GetChildNodeText(rows.First, "MISSING", "-"), "-");
    EXPECT_EQ(GetChildNodeInt(rows.First, "COUNT", -1), 12);
    EXPECT_EQ(GetChildNodeInt(rows.First, "BAD", -1), -1);
    EXPECT_EQ(GetChildNodeInt(rows.First, "MISSING", -1), -1);
    EXPECT_EQ(GetChildNodeFloat(rows.First, "PRICE", -1), 2.5L);
    EXPECT_EQ(GetChildNodeFloat(rows.First, "COMMA", -1), 3.25L);
    EXPECT_EQ(GetChildNodeFloat(rows.First, "BAD", -1), -1.0L);
    EXPECT_EQ(GetChildNodeFloat(rows.First, "MISSING", -1), -1.0L);
    {
        // Numbers travel with "." whatever the program's locale says.
        test::CommaLocale comma;
        if (comma.active()) {
            std::locale::global(std::locale(""));
            EXPECT_EQ(GetChildNodeFloat(rows.First, "PRICE", -1), 2.5L);
            std::locale::global(std::locale::classic());
        }
    }
    const XmlNode second = rows.First.nextSibling();
    ASSERT_TRUE(second);
    EXPECT_EQ(GetChildNodeText(second, "NAME", ""), "Druhý");
    EXPECT_FALSE(second.nextSibling());
}

}  // namespace
}  // namespace kx
