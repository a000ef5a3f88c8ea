#pragma once
// A document root for tests of the written form: a log that keeps its
// entries as texts, setup parameters pointing at a package folder, and
// helpers to add tables, write the tree and read it back.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "schemer/installer_log.h"
#include "schemer/setup_params.h"
#include "schemer/solution_nodes.h"

namespace kx::schemer::test {

// Entries as "<kind>: <text>" (MSG, ERROR, WARNING, EXCEPTION).
class TCapturingLog : public TQV_Logger {
public:
    void Log(const std::string& text) override { entries.push_back("MSG: " + text); }
    void LogLevel(TLogMsgType type, const std::string& text) override {
        const char* kind = type == TLogMsgType::ERROR ? "ERROR" : type == TLogMsgType::WARNING ? "WARNING" : "LEVEL";
        entries.push_back(std::string(kind) + ": " + text);
    }
    void LogException(const std::exception&, int32_t, const std::string& text) override {
        entries.push_back("EXCEPTION: " + text);
    }
    bool Has(const std::string& entry) const {
        for (const auto& e : entries)
            if (e == entry) return true;
        return false;
    }
    std::vector<std::string> entries;
};

struct TTestDocument {
    explicit TTestDocument(const std::filesystem::path& base) {
        conf.solutionsBaseFolder = base.parent_path().string();
        conf.solutionFolder = base.filename().string();
        root.SetLogger(&log);
        root.SetConf(&conf);
        root.InitFromElement({{"_table", "SOLUTIONS"}, {"_pk", "SOL_ID"}, {"_id", "SOL_ID"}, {"_caption", "Řešení"},
                              {"_item_name", "SOL"}, {"_item_caption", "Řešení %TXT_DB%"}, {"SOL_ID", "N"},
                              {"TXT_DB", "QT"}, {"ICON", "EB"}},
                             false);
        root.SetVersion("4.0.0.3");
    }

    TDataNodes& AddTable(const std::string& element, const TAttributes& attributes) {
        auto table = std::make_unique<TDataNodes>(&root, element);
        table->InitFromElement(attributes, false);
        return static_cast<TDataNodes&>(*root.Add(std::move(table), element));
    }

    // A record of the class registered for the table's item name.
    TDataNode& AddRecord(TDataNodes& table, const std::vector<std::pair<std::string, std::string>>& values) {
        const TNodeClass* cls = FindNodeClass(table.ItemName());
        std::unique_ptr<TBaseDataNode> node = cls && !cls->table
                                                  ? cls->create(&table, table.ItemName())
                                                  : std::make_unique<TDataNode>(&table, table.ItemName());
        auto& record = static_cast<TDataNode&>(*node);
        for (const auto& [name, value] : values) record.SetValue(name, value);
        const std::string key = record.KeyText();
        table.Add(std::move(node), key);
        return record;
    }

    std::string Write() const {
        std::ostringstream out;
        root.SaveToStream(out);
        return out.str();
    }

    TQV_Logger& Log() { return log; }

    TCapturingLog log;
    TSchemer_Conf conf;
    TSolutions root;
};

}  // namespace kx::schemer::test
