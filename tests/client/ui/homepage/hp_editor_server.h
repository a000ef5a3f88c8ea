/*
 * Fixture that turns a fresh database into one the home page windows can open. SetUp works in a
 * fixed order: the base class's own SetUp, the upload of the button set and the report, the login,
 * the choice of solution 1, and last the hooks on rec that fill sent. PrepareDatabase lists the
 * database under the name the login uses, and StoreLayout writes to the place the report names for
 * its layout. TearDown unregisters the session list before the members go.
 */
#pragma once
// A logged-in connection to the real KxSrv4 on the seeded 4.x database, on
// solution 1, holding a home page set: the report "Domov" naming its default
// buttons "Btn", the user buttons "UserBtn" and the layouts "Grid". Every
// command and stream the windows send is recorded.
#include <gtest/gtest.h>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/session/open_databases.h"
#include "common/files/folders.h"
#include "common/files/password_form.h"
#include "common/templates/homepage/hp_documents.h"
#include "common/text/code_pages.h"
#include "support/folder_roots.h"
#include "support/protocol_exchange.h"
#include "support/qt/qt_wait.h"
#include "support/schema_defs_session.h"

namespace kx::test {

// The listing in PrepareDatabase and the login in SetUp share it; the two have to agree.
inline const char* const kHomePassword = "home-pw";

// The name is used three times: D1 gives the template createD1, the icon Btn/D1.png and the action
// app:showObject 1,D1. Both arguments go in unescaped, so they must hold no XML markup characters.
inline std::string HpeButton(const std::string& name, const std::string& caption) {
    return "<xsl:template name=\"create" + name + "\"><xsl:call-template name=\"createButton\">"
           "<xsl:with-param name=\"buttonName\">" + caption + "</xsl:with-param>"
           "<xsl:with-param name=\"buttonDesc\">" + caption + " popis</xsl:with-param>"
           "<xsl:with-param name=\"buttonIcon\">Btn/" + name + ".png</xsl:with-param>"
           "<xsl:with-param name=\"buttonAction\">app:showObject 1," + name + "</xsl:with-param>"
           "</xsl:call-template></xsl:template>";
}

// A layout document of one category of the given items.
inline std::string HpeLayout(const std::string& caption, const std::vector<std::string>& items) {
    THPCategory category;
    category.Caption = caption;
    category.Items = items;
    return WriteLayout(HPELayoutSkeleton("Btn", "UserBtn"), {category});
}

class HomePageEditorServer : public SchemaDefsSession {
protected:
    // ui is declared ahead of manager, so it exists when its address is passed and outlives it.
    HomePageEditorServer() : manager(&ui) {}
    TestFolderRoots roots;

    void PrepareDatabase() override {
        ListServerDatabase(server, "home", database, kHomePassword, "SYSDBA");
        // OBCHOD is a group and SYSDBA, the login, becomes its member, so a layout stored for the
        // group can stand in for a missing one of the user.
        Isql({"INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP) VALUES ('OBCHOD', NULL, 1)",
              "UPDATE SECURITY_USERS SET GROUP_NAME = 'OBCHOD' WHERE USER_NAME = 'SYSDBA'"});
    }

    void SetUp() override {
        InitClientFolders();
        SchemaDefsSession::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the uploads would still run.
        if (HasFatalFailure()) return;
        // D3 has a button template but is left out of defaultCreateButtons: the set offers three
        // buttons, the default layout two.
        const std::string buttons =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><BUTTONS name=\"Výchozí\" special=\"HOMEX_CZ\"><MAIN "
            "kind=\"xsl\"><![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?><xsl:stylesheet version=\"1.0\" "
            "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">" +
            HpeButton("D1", "Objekty") + HpeButton("D2", "Sestavy") + HpeButton("D3", "Koš") +
            "<xsl:template name=\"defaultCreateButtons\"><div class=\"group\"><span>Výchozí</span></div>"
            "<div class=\"buttons\"><xsl:call-template name=\"createD1\"/><xsl:call-template name=\"createD2\"/>"
            "</div></xsl:template></xsl:stylesheet>]]></MAIN></BUTTONS>";
        // cfg=sol keeps the user buttons per solution and cfg=user_sol the layout per user; both
        // come back in the parameters of getConf and setConfBin.
        const std::string report =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><REPORT name=\"Domů\" special=\"HOMEX_CZ\" langid=\"CZ\">"
            "<TEMPLATE ext=\"hpb\" execute=\"1\" flag=\"def_btns\" location=\"Btn\"/>"
            "<CONF_TEMPLATE ext=\"hpb\" execute=\"1\" flag=\"user_btns\" location=\"UserBtn\" cfg=\"sol\" "
            "section=\"BTN_HOMEPAGE\"/>"
            "<CONF_TEMPLATE ext=\"hpu\" execute=\"1\" flag=\"user_grid\" location=\"Grid\" cfg=\"user_sol\" "
            "section=\"BTN_HOMEPAGE\"/>"
            "<MAIN kind=\"html\"><![CDATA[<b>Home</b>]]></MAIN></REPORT>";
        ASSERT_EQ(AskWithData("8", "uploadTemplate", buttons, "location=Btn,SOL_ID=1"),
                  "8 templateUploaded location=Btn,SOL_ID=1");
        ASSERT_EQ(AskWithData("9", "uploadTemplate", report, "location=Domov,SOL_ID=1"),
                  "9 templateUploaded location=Domov,SOL_ID=1");
        SetOpenDatabases(&list);
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "home", kHomePassword)) << ui.AllConsole();
        list.GetSession(&rec);
        TKartexOpenDatabase* session = list.FindByConnection(&rec, true);
        ASSERT_NE(session, nullptr);
        session->Solutions->SetActiveSolution(1);
        // Hooked after the login, so sent holds none of its traffic. The former handler is still
        // called and its result returned.
        const auto send = rec.OnSendCommand;
        rec.OnSendCommand = [this, send](TConnectionData* c, const std::string& command, const std::string& params,
                                         const std::string& id) {
            sent.push_back(command + " " + params);
            return send(c, command, params, id);
        };
        const auto stream = rec.OnSendStream;
        rec.OnSendStream = [this, stream](TConnectionData* c, std::string_view data, const std::string& command,
                                          const std::string& params, const std::string& id, int kind) {
            // The data itself is not kept, so a stored layout shows up as its command and
            // parameters.
            sent.push_back(command + " " + params);
            return stream(c, data, command, params, id, kind);
        };
    }
    // list is a member, so the global pointer to it has to go before the fixture does.
    void TearDown() override { SetOpenDatabases(nullptr); }

    // Stores a layout as the server keeps it for a user or group.
    void StoreLayout(const std::string& user, const std::string& layout) {
        const std::string params = "SOL_ID=1,cfg=user_sol,section=BTN_HOMEPAGE,\"name=Grid\",username=" + user;
        const std::string reply = AskWithData("5", "setConfBin", layout, params);
        // Compares the start of the reply; the parameters after it may be anything.
        ASSERT_EQ(reply.rfind("5 confUpdated", 0), 0u) << reply;
    }
    // The command names sent, in order.
    std::vector<std::string> SentNames() const {
        std::vector<std::string> names;
        for (const std::string& line : sent) names.push_back(line.substr(0, line.find(' ')));
        return names;
    }

    RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;  // outlives the sessions of the list, which detach from it
    TKartexOpenDatabaseList list;
    std::vector<std::string> sent;
};

}  // namespace kx::test
