// The plug-in cache over real plug-in libraries built with the tests: which
// libraries a scan keeps and why it refuses the others, loading, info texts,
// methods, events, script hooks and the offering of windows.
#include <gtest/gtest.h>

#include <QObject>

#include "client/core/connections/connection_rec.h"
#include "client/core/plugins/plugin_host_texts.h"
#include "common/files/ini_file.h"
#include "common/script/script_engine.h"
#include "plugin_test_folder.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

using test::CountOf;
using test::PlugInLog;

class PlugInCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtApp();
        for (const char* name : {"Quiet", "NoInit", "WrongAbi", "Master43", "NoMaster", "Importer", "libHelper"})
            folder.Add(name, std::string(name) + ".so");
        folder.Add("Orders", "Orders.so");
        folder.Add("Orders", "sub/deeper/Orders.so");
        cache.UserFolder = folder.User();
        cache.ClientVersion = "4.0.3.0";
        cache.Application = &cache;  // any host object
        cache.Reporter = [this](const std::string& m) { reports.push_back(m); };
        cache.HostInterfaceProvider = [](TPlugInItem*, std::string& text) { AppendPlugInHostInterface("CZ", text); };
    }
    void Scan() { cache.LoadFolder(folder.Root(), true); }
    void ScanAndLoad() {
        Scan();
        std::string text;
        ASSERT_TRUE(cache.LoadAll(text));
        loadText = text;
    }
    TPlugInItem& Item(const std::string& relative) {
        TPlugInItem* item = cache.FindItemByPath(folder.Path(relative));
        EXPECT_NE(item, nullptr) << relative;
        return *item;
    }

    test::PlugInFolder folder;
    TPlugInCache cache;
    std::vector<std::string> reports;
    std::string loadText;
};

TEST_F(PlugInCacheTest, TheScanKeepsPlugInsAndListsWhyOthersAreRefused) {
    Scan();
    std::vector<std::string> paths;
    for (const auto& item : cache.Items) paths.push_back(item->Path);
    // Subfolders come before the folder's own files; the import plug-in, the
    // helper library and the refused ones leave no item, the helper no error.
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths.front(), folder.Path("sub/deeper/Orders.so"));
    EXPECT_NE(std::find(paths.begin(), paths.end(), folder.Path("Orders.so")), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), folder.Path("Quiet.so")), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), folder.Path("NoInit.so")), paths.end());

    std::vector<std::string> errors = cache.VersionErrors;
    std::sort(errors.begin(), errors.end());
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Invalid memory management (WrongAbi.so)",
                          "Zásuvný modul \"Master43\" je pro verzi programu 4.3.0.0, nikoliv pro verzi 4.0.3.0.",
                          "Zásuvný modul \"NoMaster\" nemá určenou kompatibilní verzi programu, aktuální je 4.0.3.0.",
                      }));

    const TPlugInItem& orders = Item("Orders.so");
    EXPECT_EQ(orders.Name, "Orders");
    EXPECT_EQ(orders.DisplayName, "Orders library");
    EXPECT_EQ(orders.Category, "Sklad\\Příjem");
    EXPECT_EQ(orders.DbPlatform, "Firebird");
    EXPECT_EQ(orders.LangId, "CZ");
    EXPECT_EQ(orders.VersionText.rfind("v4.2.0.9 (", 0), 0u) << orders.VersionText;
    EXPECT_EQ(orders.VersionText.size(), std::string("v4.2.0.9 (dd.mm.yyyy)").size());
    EXPECT_FALSE(orders.Loaded());
    EXPECT_TRUE(Item("Quiet.so").IsPassPlugIn);
    ASSERT_EQ(cache.GetPassPlugInCount(), 1);
    EXPECT_EQ(cache.GetPassPlugIn(0), &Item("Quiet.so"));
    EXPECT_EQ(cache.GetPassPlugIn(1), nullptr);
    EXPECT_EQ(cache.GetItem(4), nullptr);
}

TEST_F(PlugInCacheTest, LoadingReadsInfoTextsAndEvents) {
    ScanAndLoad();
    EXPECT_NE(loadText.find("NoInit: Library has no proper interface. " + folder.Path("NoInit.so") + "\r\n"),
              std::string::npos)
        << loadText;
    EXPECT_EQ(CountOf(loadText, "\r\n"), 1) << loadText;

    TPlugInItem& orders = Item("Orders.so");
    ASSERT_TRUE(orders.Loaded());
    const std::string log = PlugInLog(orders);
    EXPECT_NE(log.find("InitPlugIn|app|nomain|APP_MainRequest="), std::string::npos) << log;
    EXPECT_NE(log.find("\r\nLangID=CZ\r\n"), std::string::npos) << log;
    // The info text's names, descriptions and methods.
    EXPECT_EQ(orders.DisplayName, "Orders");
    EXPECT_EQ(orders.Description, "Objednávky");
    struct Expected {
        const char* name;
        int prototype;
    };
    const std::vector<Expected> methods = {{"Create", tpeProcParams},      {"Other", tpeProc},
                                           {"Count", tpeFuncParamsInteger}, {"Fail", tpeProc},
                                           {"Lines", tpeProcParamsResult}, {"Missing", tpeProc}};
    ASSERT_EQ(orders.Methods.size(), methods.size());
    for (size_t i = 0; i < methods.size(); ++i) {
        EXPECT_EQ(orders.Methods[i]->Name, methods[i].name);
        EXPECT_EQ(orders.Methods[i]->Prototype, methods[i].prototype) << methods[i].name;
    }
    EXPECT_EQ(orders.Methods[0]->Alias, "Nová objednávka");
    EXPECT_EQ(orders.Methods[0]->Params, "číslo, sklad");
    // Events: the count first, then the records.
    ASSERT_EQ(orders.Events.size(), 3u);
    EXPECT_EQ(orders.Events[0]->Name, "OnPrint");
    EXPECT_EQ(orders.Events[0]->Hint, "Nápověda OnPrint");
    EXPECT_EQ(orders.Events[2]->Caption, "Tisk 2");
    EXPECT_NE(orders.Events[0]->Address, nullptr);
    EXPECT_EQ(orders.Events[2]->Address, nullptr);
    EXPECT_NE(log.find("GetPlugInEvents2|0|null\nGetPlugInEvents2|3|array\n"), std::string::npos) << log;
    // A count of 0: one call, no events.
    const TPlugInItem& quiet = Item("Quiet.so");
    EXPECT_TRUE(quiet.Events.empty());
    EXPECT_EQ(CountOf(PlugInLog(quiet), "GetPlugInEvents2"), 1);

    // A language change reads the info again.
    test::ResetPlugInLog(orders);
    cache.LanguageChanged("EN");
    EXPECT_EQ(PlugInLog(orders).substr(0, 19), "LanguageChanged|EN\n");
    EXPECT_EQ(orders.Methods.size(), methods.size());
}

TEST_F(PlugInCacheTest, ADisabledPlugInStaysUnloaded) {
    for (const int value : {1, 0}) {
        IniWriteInteger(folder.User() + "/_PlgMng_.ini", "Disabled", "Orders", value);
        ScanAndLoad();
        EXPECT_EQ(Item("Orders.so").Enabled, value == 0);
        EXPECT_EQ(Item("Orders.so").Loaded(), value == 0);
        EXPECT_EQ(Item("sub/deeper/Orders.so").Loaded(), value == 0);
        EXPECT_TRUE(Item("Quiet.so").Loaded());
    }
}

TEST_F(PlugInCacheTest, MethodsAreCalledByTheirPrototype) {
    ScanAndLoad();
    struct Case {
        const char* plugIn;
        const char* method;
        int result;
        const char* errorPart;
    };
    const std::vector<Case> cases = {
        {"nobody", "Create", -1, "MT_PLUGIN_METHOD_NOT_FOUND"},
        {"orders", "create", -1, "MT_PLUGIN_METHOD_NOT_FOUND"},  // method names keep their case
        {"orders", "Fail", -2, "MT_COMMONERROR\r\n\r\nEOrdersFault Sklad je zamčen"},
        {"orders", "Missing", -2, "MT_COMMONERROR\r\n\r\n"},
        {"orders", "Count", 42, ""},
        {"orders", "Create", 0, ""},
        {"orders", "Other", 0, ""},
    };
    for (const Case& c : cases) {
        StringList params = {"a", "b c"};
        std::string error;
        EXPECT_EQ(cache.ExecutePlugInMethod(c.plugIn, c.method, &params, 0, error), c.result) << c.method;
        EXPECT_EQ(error.rfind(c.errorPart, 0), 0u) << c.method << ": " << error;
    }
    // The first Orders of the scan (the one deep in the subfolder) answers.
    const TPlugInItem& first = Item("sub/deeper/Orders.so");
    EXPECT_NE(PlugInLog(first).find("Create|a,\"b c\"\nOther\n"), std::string::npos) << PlugInLog(first);
    EXPECT_EQ(PlugInLog(Item("Orders.so")).find("Create|"), std::string::npos);

    StringList lines = {"x", "y"};
    std::string error;
    EXPECT_EQ(cache.ExecutePlugInMethod("orders", "Lines", &lines, 0, error), 0);
    EXPECT_EQ(lines, (StringList{"first", "second=x,y"}));
}

TEST_F(PlugInCacheTest, EventsAnswerDoneNotFoundOrFailed) {
    ScanAndLoad();
    std::string error;
    EXPECT_EQ(cache.ExecutePlugInEvent("Orders", "onprint", error), 0);
    EXPECT_NE(PlugInLog(Item("sub/deeper/Orders.so")).find("OnPrint|event"), std::string::npos);
    EXPECT_EQ(cache.ExecutePlugInEvent("Orders", "OnGhost", error), 0);  // no export: nothing happens
    EXPECT_EQ(cache.ExecutePlugInEvent("Orders", "OnNothing", error), 255);
    EXPECT_EQ(error, "MT_PLUGIN_EVENT_NOT_FOUND");
    EXPECT_EQ(cache.ExecutePlugInEvent("Orders", "OnBroken", error), 254);
    EXPECT_EQ(error, "MT_COMMONERROR\r\n\r\nEOrdersFault Tiskárna chybí");
}

TEST_F(PlugInCacheTest, ScriptHooksCollectTheirFailures) {
    ScanAndLoad();
    StringList messages;
    EXPECT_TRUE(cache.PassCompImport(nullptr, &messages));
    EXPECT_TRUE(cache.PassExecImport(nullptr, &messages));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(cache.PassCompile(nullptr, &messages));
    EXPECT_EQ(messages, (StringList{"Quiet library: nelze provést PASS_Compile."}));
    messages.clear();
    EXPECT_FALSE(cache.PassExecute(nullptr, &messages));
    EXPECT_EQ(messages, (StringList{"Quiet library: vyjímka při provádění PASS_Execute.", "EOrdersFault: Skript padl"}));
    EXPECT_FALSE(cache.PassExecute(nullptr));  // without a list
}

TEST_F(PlugInCacheTest, ScriptPlugInsDeclareFunctionsThroughTheEngineTable) {
    ScanAndLoad();
    TScriptEngine engine;
    StringList messages;
    engine.OnCompImport = [&](TScriptEngine& e) { EXPECT_TRUE(cache.PassCompImport(e.PlugInHandle(), &messages)); };
    std::string output;
    engine.AddFunction("procedure Writeln(s: string);", [&output](TScriptCall& c) { output += c.Arg(0).s + "\n"; });
    ASSERT_TRUE(engine.Compile("Writeln(IntToStr(PlgTwice(21)));")) << engine.MessagesText();
    ASSERT_TRUE(engine.Execute()) << engine.Error().message;
    EXPECT_EQ(output, "42\n");
    EXPECT_TRUE(messages.empty());
    // A failure the plug-in reports is the script's exception.
    ASSERT_TRUE(engine.Compile("try PlgTwice(-1); except Writeln(ExceptionParam); end;")) << engine.MessagesText();
    ASSERT_TRUE(engine.Execute()) << engine.Error().message;
    EXPECT_EQ(output, "42\nPlgTwice takes no negative number\n");
}

TEST_F(PlugInCacheTest, OfferedWindowsAreHookedOnlyWhenTaken) {
    ScanAndLoad();
    std::vector<std::string> texts;
    TPlugInItem& orders = Item("sub/deeper/Orders.so");
    cache.FormMerger = [&](TPlugInItem& item, QObject*, const std::string& text) {
        if (&item == &orders) texts.push_back(text);
    };
    TConnectionRec rec;
    rec.Server = "srv";
    rec.Alias = "main";
    rec.UserName = "eva";
    rec.Password = "tajne-heslo";
    rec.LoginPassword = "tajne-heslo";
    cache.ConnectionProvider = [&](TPlugInItem*, QObject*, std::string& text) { AppendPlugInConnectionInfo(&rec, text); };
    const auto window = [](const char* name) {
        auto w = std::make_unique<QObject>();
        w->setObjectName(name);
        return w;
    };
    auto leave = window("frmLeave"), empty = window("frmEmpty"), merge = window("frmMerge"), raise = window("frmRaise");

    test::ResetPlugInLog(orders);
    cache.InitForm(leave.get(), "");
    EXPECT_TRUE(orders.HookedForms.empty());
    EXPECT_EQ(PlugInLog(orders), "InitForm|frmLeave|\n");

    cache.InitForm(empty.get(), "");
    cache.InitForm(empty.get(), "");
    EXPECT_EQ(orders.HookedForms, (std::vector<QObject*>{empty.get(), empty.get()}));
    EXPECT_EQ(CountOf(PlugInLog(orders), "AssignFormEvents|frmEmpty"), 2);
    EXPECT_TRUE(texts.empty());  // an empty text is not merged

    cache.InitForm(merge.get(), "");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("object Panel1: TPanel\r\n", 0), 0u);
    EXPECT_EQ(CountOf(texts[0], "object "), 3);

    // A raising plug-in is reported with its name; the other plug-ins still get the window.
    cache.InitForm(raise.get(), "");
    ASSERT_EQ(reports.size(), 2u);  // both Orders libraries
    EXPECT_EQ(reports[0], "Orders: InitForm - EOrdersFault: Okno se nelíbí");
    EXPECT_EQ(cache.OpenForms, 5);

    test::ResetPlugInLog(orders);
    cache.DeInitForm(empty.get());
    const std::string log = PlugInLog(orders);
    EXPECT_EQ(CountOf(log, "DeInitForm|frmEmpty"), 1) << log;
    EXPECT_EQ(log.find("SetupConnection|TCP_Owner=" +
                       std::to_string(reinterpret_cast<uintptr_t>(empty.get())) + "\r\nUnregister=1\r\nTCP_Connection="),
              0u)
        << log;
    EXPECT_EQ(log.find("tajne"), std::string::npos);
    EXPECT_NE(log.find("TCP_UserName=eva\r\n"), std::string::npos);
    EXPECT_EQ(orders.HookedForms, (std::vector<QObject*>{merge.get()}));
    // A window it never took: the connection goes, no DeInitForm.
    test::ResetPlugInLog(orders);
    cache.DeInitForm(leave.get());
    EXPECT_EQ(CountOf(PlugInLog(orders), "DeInitForm"), 0);
    EXPECT_EQ(CountOf(PlugInLog(orders), "Unregister=1"), 1);

    test::ResetPlugInLog(orders);
    cache.SetupConnections(merge.get(), false);
    EXPECT_EQ(CountOf(PlugInLog(orders), "Unregister"), 0);
    EXPECT_EQ(CountOf(PlugInLog(orders), "TCP_DBAlias=main\r\n"), 1);
}

TEST_F(PlugInCacheTest, RemovedPlugInsLoseTheirFiles) {
    ScanAndLoad();
    std::vector<TPlugInItem*> list = {&Item("Orders.so")};
    cache.RemovePlugIns(list);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Orders.so")));
    EXPECT_EQ(cache.FindItemByPath(folder.Path("Orders.so")), nullptr);
    EXPECT_EQ(cache.GetCount(), 3);
}

}  // namespace
}  // namespace kx
