// Server plug-ins in the real KxSrv4: a marked library answers its command
// on every pooled connection, an unmarked one is ignored, a refused
// connection fails the login, and a user form gets its data from one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "server/runtime/commands/records_server_fixture.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

class SrvPlugins : public RecordsServer {
protected:
    void SetUp() override {
        const fs::path folder = server.CommonDir() / "PlugIns";
        fs::create_directories(folder);
        // This replaces the whole mode and gives 0755 whatever the umask was. Write permission for
        // others would make the loader refuse the folder.
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        fs::copy_file(KX_PING_PLUGIN, folder / "ping.so");
        fs::copy_file(KX_UNMARKED_PLUGIN, folder / "unmarked.so");
        // Runs last, so that the folder and both libraries are already in place when the base
        // fixture does its work.
        RecordsServer::SetUp();
    }
};

TEST_P(SrvPlugins, AMarkedPluginAnswersOnEveryPooledConnection) {
    EXPECT_EQ(Ask(admin, "1 pingX a=1"), "1 pongX a=1,calls=1");
    // The count of 2 shows that this call reached the same plug-in context as the first one, and
    // that letter case does not matter.
    EXPECT_EQ(Ask(admin, "2 PINGX a=2"), "2 pongX a=2,calls=2");
    EXPECT_EQ(Ask(clerk, "3 pingX b=1"), "3 pongX b=1,calls=1");  // a connection of its own
    // The plug-in returns 0 and sets no reply name, so the command's own name heads the answer.
    EXPECT_EQ(Ask(admin, "4 pingX fail"), "4 pingX asked to fail");
    EXPECT_EQ(Ask(admin, "5 pingU"), "5 commandFail UnknownCommand: \"pingU\"");
}

TEST_P(SrvPlugins, AUserFormGetsItsDataFromThePlugin) {
    const std::string form =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"Osoba\" special=\"OBJFORM_CZ_1_1\" langid=\"CZ\" "
        "data_cmd=\"formDataX\"><MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[object Form1]]></MAIN></FORM>";
    ASSERT_EQ(AskWithData(admin, "9 uploadTemplate", "location=Osoba,SOL_ID=1", form),
              "9 templateUploaded location=Osoba,SOL_ID=1");
    const std::string id = NewObject("Novák");
    const std::string header = Ask(admin, "1 getObjectForm langid=CZ,SOL_ID=1,OBJECT_ID=" + id);
    const std::string data = FramePayload(admin, header);
    // The count is 1 because neither the upload nor the new object called the plug-in on this
    // connection. The plug-in echoes its parameters inside REQUEST, so finding the object's id
    // there shows that they were passed on.
    EXPECT_NE(data.find("<FORM_DATA calls=\"1\"><REQUEST>"), std::string::npos) << header << "\n" << data;
    EXPECT_NE(data.find("OBJECT_ID=" + id), std::string::npos) << data;
}

INSTANTIATE_TEST_SUITE_P(Generations, SrvPlugins, ::testing::Values(SchemaGeneration::V4), GenerationName);

TEST(SrvPluginRefusal, ARefusedConnectionFailsTheLogin) {
    TServerProcess server;
    const fs::path folder = server.CommonDir() / "PlugIns";
    fs::create_directories(folder);
    fs::copy_file(KX_PING_PLUGIN, folder / "ping.so");
    const std::string database = CreateSchemaDatabase(server.Root());
    ListServerDatabase(server, "main", database, "s3cret!");
    TServerStart start;
    // The plug-in reads the variable inside the server process, so it is set in that process's
    // environment at start.
    start.Env = {"KX_TEST_PLUGIN_REFUSE=1"};
    ASSERT_TRUE(server.Start(start)) << server.Error();
    TLineClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    ASSERT_TRUE(client.ReadLine());
    ASSERT_TRUE(client.SendLine("login database=main,username=sysdba,password=s3cret!"));
    std::string reply;
    // Other lines may precede the answer, so up to four are read, stopping at the first that
    // begins with loginFail.
    for (int i = 0; i < 4 && reply.rfind("loginFail", 0) != 0; ++i) reply = client.ReadLine().value_or("");
    // The plug-in's own refusal text is not part of this reply.
    EXPECT_EQ(reply, "loginFail THR_POOL_LOGIN_FAIL");
}

}  // namespace
}  // namespace kx::test
