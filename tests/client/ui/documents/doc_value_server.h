#pragma once
// A real KxSrv4 on loopback over an installer-made database that holds one
// object with one document property value, a logged-in client connection
// for document hosts, and a plain socket beside it that stores and reads
// the value as the server holds it. Failures raise std::runtime_error.
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/session/open_databases.h"
#include "common/files/password_form.h"
#include "common/records/object_records.h"
#include "support/fb_test_db.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace kx::test {

class TDocValueServer {
public:
    static constexpr std::chrono::seconds kLargeValueWait{180};

    TDocValueServer() : manager(&ui) {}
    ~TDocValueServer() { SetOpenDatabases(nullptr); }

    void Start() {
        database = CreateSchemaDatabase(server.Root());
        // One isql-fb run for the whole script: each run starts the engine anew.
        Isql().Run("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\n"
                   "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Spis', 2);\n"
                   "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, EXTENSION) VALUES (-1, 'Scan', 10, 'pdf');\n"
                   "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 1, -1);\n");
        ListDatabase(server, FirebirdEntry("DEMO", database));
        if (!server.Start()) throw std::runtime_error(server.Error());
        if (!peer.Connect(server.Port()) || !peer.ReadLine()) throw std::runtime_error("no greeting");
        Expect(Ask("login database=DEMO,username=sysdba,password=masterkey,GUI=1").substr(0, 6), "logged");
        const std::string created = Ask("1 newObject \"classesKey=1,1\",name=Spis,SOL_ID=1");
        std::smatch m;
        if (!std::regex_search(created, m, std::regex("key=1,(\\d+)"))) throw std::runtime_error(created);
        object = std::stoll(m[1].str());
        Isql().Run("insert into object_props(object_id, property_id) values(" + std::to_string(object) + ", -1);\n");
        row = std::stoll(Value("select max(oprop_id) as V from object_props where object_id=" + std::to_string(object)));
        Connect();
    }

    std::string Ask(const std::string& line) { return test::Ask(peer, line); }
    // isql-fb on the database, beside the server.
    FbTestDb Isql() const { return FbTestDb(FbTestDb::ExistingFile{}, database); }
    // The column V of a one-row select.
    std::string Value(const std::string& select) const {
        const auto rows = Isql().Query(select + ";");
        return rows.empty() ? std::string("<no row>") : rows[0].at("V");
    }
    // The value's key as the host and the server's commands carry it.
    TRPL_KEY Key() const { return {0, row}; }
    std::string KeyParam() const { return "\"key=0," + std::to_string(row) + "\""; }

    // Stores a value through the plain socket.
    void StoreValue(const std::string& extension, const std::string& bytes) {
        const std::string id = "<OPROP_ID type=\"integer\">" + std::to_string(row) + "</OPROP_ID>";
        Expect(AskWithData(peer, "7 updateObjProperty", "",
                           "<DATASET><R>" + id + "<DATA type=\"string\">Scan</DATA><EXTENSION type=\"string\">" +
                               extension + "</EXTENSION></R></DATASET>"),
               "7 objPropertyUpdated");
        std::string reply = AskWithData(peer, "8 updateObjDataBinary", KeyParam(), bytes);
        if (reply == "<nothing>") reply = peer.ReadLine(kLargeValueWait).value_or(reply);  // a large value
        Expect(reply, "8 objDataBinaryUpdated " + KeyParam());
    }
    // The value as the server holds it; "<empty>" when it holds none.
    std::string ServerValue() {
        const std::string header = Ask("9 getObjPropBinary " + KeyParam());
        if (header.find("objPropBinaryEmpty") != std::string::npos) return "<empty>";
        return FramePayload(peer, header);
    }

    TObjPropData PropData(int16_t kind, const std::string& extension) const {
        TObjPropData data;
        data.Key = Key();
        data.OwnerKey = {1, object};
        data.Kind = kind;
        data.Name = "Scan";
        data.Extension = extension;
        return data;
    }

    TServerProcess server;
    TLineClient peer;
    TempDir cacheDir;
    RecordingUi ui;
    TConnectionsManager manager;
    std::unique_ptr<TConnectionRec> rec;  // outlives the session list
    TKartexOpenDatabaseList list;
    std::string database;
    int64_t object = 0, row = 0;

private:
    static void Expect(const std::string& got, const std::string& wanted) {
        if (got != wanted) throw std::runtime_error("got \"" + got + "\", wanted \"" + wanted + "\"");
    }

    // The client's own connection, logged in, with its session.
    void Connect() {
        manager.CheckDBList = false;
        list.LangId = "CZ";
        list.ProductId = "KARTEX";
        list.LoadSolutions(cacheDir.str());
        SetOpenDatabases(&list);
        rec = std::make_unique<TConnectionRec>();
        manager.InitRecord(*rec);
        rec->Server = "127.0.0.1";
        rec->Port = std::to_string(server.Port());
        if (manager.ConnectDatabase(*rec) != 0 || !WaitUntil([&] { return IsConnected(rec->Socket.get()); }))
            throw std::runtime_error("not connected: " + ui.AllConsole());
        rec->Alias = "DEMO";
        rec->UserName = "SYSDBA";
        rec->Password = ScrambleText("masterkey");
        manager.Login(*rec, false);
        WaitUntil([&] { return rec->LoginState != lsLoggingIn; });
        if (rec->LoginState != lsLoggedIn) throw std::runtime_error("not logged in: " + ui.AllConsole());
        list.GetSession(rec.get());
    }
};

}  // namespace kx::test
