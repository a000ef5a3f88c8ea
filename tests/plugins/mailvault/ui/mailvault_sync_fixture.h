#pragma once
// The data box window's runs against the real KxSrv4: the sample settings
// with the sender, recipient and delivery properties mapped and a message
// folder of the test, a run driven step by step until it waits for the
// user, the scripts it sent, and the rows isql-fb reads back.
#include <QStandardItemModel>
#include <QTest>

#include <libxml/c14n.h>
#include <libxml/parser.h>

#include <fstream>
#include <sstream>

#include "plugins/mailvault/ui/mailvault_window_fixture.h"

namespace mailvault::test {

inline constexpr int32_t kSenderBox = -474, kRecipientBox = -475, kDeliveryTime = -476;

// An XML text in canonical form (C14N 1.0, without comments).
inline std::string Canonical(const std::string& xml) {
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "script.xml", nullptr, XML_PARSE_NOBLANKS);
    if (!doc) return "not XML: " + xml;
    xmlChar* out = nullptr;
    const int size = xmlC14NDocDumpMemory(doc, nullptr, XML_C14N_1_0, nullptr, 0, &out);
    std::string text = size > 0 ? std::string(reinterpret_cast<char*>(out), static_cast<size_t>(size)) : std::string();
    xmlFree(out);
    xmlFreeDoc(doc);
    return text;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class MailvaultSyncServer : public MailvaultWindowServer {
protected:
    std::string SeedScript() const override { return MailvaultWindowServer::SeedScript() + extraSeed; }

    void AdjustSettings(TKX_SettingMailvault& s) override {
        for (TClassMessage* c : {static_cast<TClassMessage*>(s.MessageInTypes.front().get()),
                                 static_cast<TClassMessage*>(s.MessageOutTypes.front().get())}) {
            c->Slots[1] = std::make_unique<TPropertyDB>(kSenderBox);
            c->Slots[10] = std::make_unique<TPropertyDB>(kRecipientBox);
            c->Slots[28] = std::make_unique<TPropertyDB>(kDeliveryTime);
        }
        s.SavingPlace = inFolder;
        s.SavingPath = messageFolder.string();
        s.AutoCreateNewContact = autoContacts;
        s.SecureGroups.clear();
        if (adjust) adjust(s);
    }

    void SetUp() override {
        messageFolder = std::filesystem::temp_directory_path() /
                        ("mv_messages_" + std::to_string(::getpid()) + "_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(messageFolder);
        std::filesystem::create_directories(messageFolder);
        MailvaultWindowServer::SetUp();
    }
    void TearDown() override {
        MailvaultWindowServer::TearDown();
        std::filesystem::remove_all(messageFolder);
    }

    // Logged in, in a mode.
    TfrmMailvault& Ready(uint8_t mode) {
        TfrmMailvault& w = Open(mode);
        LogIn("qzvk", "qzvk");
        EXPECT_EQ(w.Page(), tsSelection);
        return w;
    }

    // Runs the posted steps until the run waits for the user (no step
    // working, no reply awaited).
    bool Settle() {
        return kx::test::WaitUntil([this] {
            QTest::qWait(5);
            return !window->Working() && window->PendingCount == 0 && window->PostedSteps == 0;
        });
    }

    std::vector<std::string> SentScripts() const {
        std::vector<std::string> scripts;
        for (const TSentCommand& c : gMailvaultSent)
            if (c.Name == "executeDbsScript") scripts.push_back(c.Stream);
        return scripts;
    }

    static void Tick(QTreeView* list, int row, bool ticked) {
        static_cast<QStandardItemModel*>(list->model())->item(row, 0)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }

    std::string Golden(const std::string& name) const {
        return ReadFile(std::filesystem::path(KX_SOURCE_DIR) / "tests/plugins/mailvault/ui/data" / name);
    }

    std::string extraSeed;
    bool inFolder = true;
    bool autoContacts = false;
    std::function<void(TKX_SettingMailvault&)> adjust;
    std::filesystem::path messageFolder;
};

}  // namespace mailvault::test
