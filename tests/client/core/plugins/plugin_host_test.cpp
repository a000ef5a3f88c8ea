// The host side a plug-in sees: the host text with the entry addresses,
// the connection text, and the buffer rule of APP_MainRequest, all through
// a real test plug-in that calls back by the addresses it was given.
#include <gtest/gtest.h>

#include <QObject>

#include "client/core/connections/connection_rec.h"
#include "client/core/plugins/plugin_host_callbacks.h"
#include "client/core/plugins/plugin_host_texts.h"
#include "plugin_test_folder.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

using test::PlugInAppRequest;
using test::PlugInLog;

class PlugInHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtApp();
        cache.HostInterfaceProvider = [](TPlugInItem*, std::string& text) { AppendPlugInHostInterface("EN", text); };
        orders = test::LoadOrdersPlugIn(folder, cache);
        ASSERT_NE(orders, nullptr);
        host.Answer = [this](int32_t type, const std::string& request) {
            requests.push_back(std::to_string(type) + "|" + request);
            return answer;
        };
        host.ShowError = [this](const std::exception& e) { errors.push_back(e.what()); };
    }
    void TearDown() override { SetAppMainRequestHost(nullptr); }

    test::PlugInFolder folder;
    TPlugInCache cache;
    TPlugInItem* orders = nullptr;
    TAppMainRequestHost host;
    std::string answer;
    std::vector<std::string> requests, errors;
};

template <class T>
std::string Decimal(T* p) {
    return std::to_string(reinterpret_cast<uintptr_t>(p));
}

TEST_F(PlugInHostTest, ThePlugInGetsTheSixHostLinesWith64BitAddresses) {
    const std::string log = PlugInLog(*orders);
    const std::string expected = "InitPlugIn|noapp|nomain|APP_MainRequest=" + Decimal(&AppMainRequest) +
                                 "\r\nTCP_SendCommand=" + Decimal(&TCP_SendCommand) +
                                 "\r\nTCP_SendStream=" + Decimal(&TCP_SendStream) +
                                 "\r\nTCP_RegisterProcessCommandAndStream=" +
                                 Decimal(&TCP_RegisterProcessCommandAndStream) +
                                 "\r\nTCP_UnregisterProcessCommandAndStream=" +
                                 Decimal(&TCP_UnregisterProcessCommandAndStream) + "\r\nLangID=EN\r\n\n";
    EXPECT_NE(log.find(expected), std::string::npos) << log;
    // Addresses of this process lie above 32 bits: nothing was cut.
    EXPECT_GT(reinterpret_cast<uintptr_t>(&AppMainRequest), uintptr_t{0xFFFFFFFF});
}

TEST_F(PlugInHostTest, TheAnswerFitsTheCallersBufferOrNothingIsWritten) {
    SetAppMainRequestHost(&host);
    struct Case {
        size_t requestLength, answerLength;
        int result;
    };
    for (const Case& c : {Case{10, 8191, 0}, Case{10, 8192, 1}, Case{10000, 10000, 0}, Case{10000, 10001, 1},
                          Case{0, 0, 0}}) {
        const std::string request(c.requestLength, 'r');
        answer.assign(c.answerLength, 'a');
        errors.clear();
        const test::TPlugInAppAnswer got = PlugInAppRequest(*orders, 12, request);
        EXPECT_EQ(got.Result, c.result) << c.requestLength << "/" << c.answerLength;
        EXPECT_EQ(got.Buffer, c.result == 0 ? answer : request) << c.requestLength << "/" << c.answerLength;
        EXPECT_EQ(errors, c.result == 0 ? std::vector<std::string>{}
                                        : std::vector<std::string>{"Výstupní buffer AppMainRequest je příliš malý"});
    }
    EXPECT_EQ(requests.back(), "12|");
}

TEST_F(PlugInHostTest, WithoutAMainWindowNothingIsAnsweredAndAFailureIsShown) {
    test::TPlugInAppAnswer got = PlugInAppRequest(*orders, 0, "TCP_Connection=1");
    EXPECT_EQ(got.Result, 1);
    EXPECT_EQ(got.Buffer, "TCP_Connection=1");

    SetAppMainRequestHost(&host);
    host.Answer = [](int32_t, const std::string&) -> std::string { throw std::runtime_error("Okno chybí"); };
    got = PlugInAppRequest(*orders, 15, "VCL_COMPONENT=12");
    EXPECT_EQ(got.Result, 1);
    EXPECT_EQ(got.Buffer, "VCL_COMPONENT=12");
    EXPECT_EQ(errors, std::vector<std::string>{"Okno chybí"});
}

TEST_F(PlugInHostTest, AConnectionTextCarriesAnEmptyPassword) {
    TConnectionRec rec;
    rec.Server = "srv";
    rec.DatabaseName = "/data/sklad.fdb";
    rec.Alias = "sklad";
    rec.UserName = "eva";
    rec.Role = "SKLADNIK";
    rec.Password = "tajne-heslo";
    rec.LoginPassword = "tajne-heslo";
    std::string text;
    AppendPlugInConnectionInfo(&rec, text);
    EXPECT_EQ(text, "TCP_Connection=" + Decimal(&rec) + "\r\nTCP_Socket=" + Decimal(rec.Socket.get()) +
                        "\r\nTCP_Server=srv\r\nTCP_Database=/data/sklad.fdb\r\nTCP_DBAlias=sklad\r\n"
                        "TCP_UserName=eva\r\nTCP_Role=SKLADNIK\r\nTCP_Password=\r\n");
    text = "TCP_Owner=1";
    AppendPlugInConnectionInfo(nullptr, text);
    EXPECT_EQ(text, "TCP_Owner=1\r\nTCP_Connection=0\r\n");
}

}  // namespace
}  // namespace kx
