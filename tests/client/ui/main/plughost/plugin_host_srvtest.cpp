// APP_MainRequest against the real KxSrv4: the connection answer of a
// logged-in database with its session, and a reload that refreshes the
// windows of that connection alone.
#include <cstring>

#include "client/core/plugins/plugin_host_texts.h"
#include "client/ui/main/main_form_server.h"

namespace kx {
namespace {

// The answer a plug-in finds in its buffer.
std::string AskHost(int type, const std::string& request) {
    std::string buffer(std::max<size_t>(8192, request.size() + 1), '\0');
    std::memcpy(buffer.data(), request.data(), request.size());
    EXPECT_EQ(AppMainRequest(type, buffer.data()), 0) << type;
    return buffer.c_str();
}

class PlugInHostMainServer : public MainFormServer {};

TEST_F(PlugInHostMainServer, TheLoggedInConnectionIsAnsweredAndItsWindowsReload) {
    auto main = MakeMain(DatabaseXml("A", true));
    ASSERT_EQ(main->LoginDatabase("localhost", Port(), "A", false), lrLoggedIn) << ::testing::PrintToString(boxes);
    TConnectionRec* a = Db(*main, "A");
    TKartexOpenDatabase* session = OpenDatabases()->FindByConnection(a, true);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return session->DbInfo.SecurityLevel == 3; }, 15000));
    const std::string address = std::to_string(reinterpret_cast<uintptr_t>(a));

    const std::string info = AskHost(0, "");
    EXPECT_NE(info.find("\r\nTCP_Connection=" + address + "\r\nTCP_Socket=" +
                        std::to_string(reinterpret_cast<uintptr_t>(a->Socket.get())) + "\r\nTCP_Server=localhost\r\n"),
              std::string::npos)
        << info;
    EXPECT_NE(info.find("\r\nTCP_DBAlias=A\r\nTCP_UserName=SYSDBA\r\nTCP_SolID=" + session->GetSolId() + "\r\n"),
              std::string::npos)
        << info;
    EXPECT_NE(info.find("\r\nTCP_PropKindsImgList="), std::string::npos) << info;
    EXPECT_NE(info.find("\r\nTCP_UserIsAdmin=1\r\n"), std::string::npos) << info;
    // The connection answer names neither the role nor a password.
    EXPECT_EQ(info.find("TCP_Role"), std::string::npos) << info;
    EXPECT_EQ(info.find("TCP_Password"), std::string::npos) << info;

    // A connection the host did not hand out answers nothing.
    EXPECT_EQ(AskHost(3, "TCP_Connection=" + std::to_string(reinterpret_cast<uintptr_t>(a) + 8) + "\r\nIco_ID=1"), "");

    auto* ofA = new TWaiting(main.get(), "TfrmObjects4");
    auto* ofNone = new TWaiting(main.get(), "TfrmObjects4");
    ofA->Connection = a;
    EXPECT_EQ(AskHost(2, " TCP_Connection = " + address), "");
    EXPECT_TRUE(WaitUntil([&] { return ofA->Refreshed > 0; })) << ::testing::PrintToString(boxes);
    EXPECT_EQ(ofNone->Refreshed, 0);
    ofA->Connection = nullptr;
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

}  // namespace
}  // namespace kx
