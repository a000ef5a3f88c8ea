#include "schemer/solution_nodes.h"

#include <cctype>

#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "schemer/setup_params.h"
#include "schemer/solution_log.h"

namespace kx::schemer {

// ---------------------------------------------------------------- checks

bool IsPlainIdentifier(const std::string& name) {
    if (name.empty() || name.size() > 63) return false;
    if (std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '$') return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '$') return false;
    return true;
}

bool IsNumberText(const std::string& text) {
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
    size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
        size_t exp = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++exp;
        if (exp == 0) return false;
    }
    return i == n;
}

namespace {

void RequireIdentifier(const std::string& element, const std::string& name) {
    if (!IsPlainIdentifier(name)) throw EAssertionFailed("Neplatný název v " + element + ": \"" + name + "\"");
}

std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string name = TrimWhiteSpace(text.substr(start, comma - start));
        if (!name.empty()) names.push_back(name);
        start = comma + 1;
    }
    return names;
}

std::optional<TFieldSubType> SubTypeOf(const std::string& text) {
    if (text == "N") return fstN;
    if (text == "QT") return fstQT;
    if (text == "CB") return fstCB;
    if (text == "EB") return fstEB;
    return std::nullopt;
}

std::map<std::string, TNodeClass>& Registry() {
    static std::map<std::string, TNodeClass> registry;
    return registry;
}

}  // namespace

// ---------------------------------------------------------------- registry

void RegisterNodeClass(const std::string& tag, const TNodeClass& nodeClass) {
    if (!Registry().emplace(tag, nodeClass).second)
        throw EAssertionFailed("Class " + nodeClass.className + ", tag " + tag + " is already registered.");
}

const TNodeClass* FindNodeClass(const std::string& tag) {
    RegisterSolutionClasses();
    auto it = Registry().find(tag);
    return it == Registry().end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- base

TQV_Logger& TBaseDataNode::GetLogger() const { return parent_->GetLogger(); }
TSchemer_Conf& TBaseDataNode::GetConf() const { return parent_->GetConf(); }

const TProgressCallback& TBaseDataNode::GetProgress() const {
    static const TProgressCallback none;
    for (const TBaseDataNode* n = this; n; n = n->parent_) {
        if (n->IsTable() && static_cast<const TDataNodes*>(n)->OwnProgress())
            return static_cast<const TDataNodes*>(n)->OwnProgress();
    }
    return none;
}

TQV_Logger& TDataNodes::GetLogger() const {
    if (logger_) return *logger_;
    if (!parent_) throw EAssertionFailed("Node " + element_ + " has no log.");
    return parent_->GetLogger();
}

TSchemer_Conf& TDataNodes::GetConf() const {
    if (conf_) return *conf_;
    if (!parent_) throw EAssertionFailed("Node " + element_ + " has no setup parameters.");
    return parent_->GetConf();
}

// ---------------------------------------------------------------- records

std::string TDataNode::GetTag() const { return parent_->ItemName(); }

std::string TDataNode::GetCaption() const {
    std::string caption = parent_->ItemCaption();
    size_t pos = 0;
    while ((pos = caption.find('%', pos)) != std::string::npos) {
        const size_t end = caption.find('%', pos + 1);
        if (end == std::string::npos) break;
        const std::string name = caption.substr(pos + 1, end - pos - 1);
        const std::string value = Value(name).value_or("");
        caption.replace(pos, end - pos + 1, value);
        pos += value.size();
    }
    return caption;
}

void TDataNode::InitFromElement(const TAttributes& attributes) {
    for (const auto& [name, value] : attributes) {
        if (name == "_state") continue;
        const auto type = parent_->FieldType(name);
        if (!type) throw EAssertionFailed("Unknown field " + parent_->ElementName() + "." + name);
        if (*type == fstN && !value.empty() && !IsNumberText(value))
            throw EAssertionFailed("Neplatná číselná hodnota " + parent_->ElementName() + "." + name + ": \"" +
                                   value + "\"");
        const bool null = value.empty() && *type != fstQT;
        values_[name] = null ? std::nullopt : std::optional<std::string>(value);
    }
}

void TDataNode::SetCharacterContent(const std::string& text) {
    for (const auto& f : parent_->Fields()) {
        if (f.type != fstCB) continue;
        values_[f.name] = text;
        return;
    }
}

std::optional<std::string> TDataNode::Value(const std::string& column) const {
    auto it = values_.find(column);
    return it == values_.end() ? std::nullopt : it->second;
}

const std::string* TDataNode::Blob(const std::string& column) const {
    auto it = blobs_.find(column);
    return it == blobs_.end() ? nullptr : &it->second;
}

std::optional<std::string> TDataNode::SqlValue(const std::string& column) const {
    if (auto it = overrides_.find(column); it != overrides_.end()) return it->second;
    return Value(column);
}

std::string TDataNode::KeyText() const {
    std::string key = GetTag() + "_";
    for (const auto& name : parent_->PKFields()) key += "\r\n" + Value(name).value_or("null");
    return key;
}

// ---------------------------------------------------------------- tables

std::string TDataNodes::Generator() const { return gen_.empty() ? "RPL_" + table_ + "_ID" : gen_; }

std::optional<TFieldSubType> TDataNodes::FieldType(const std::string& name) const {
    for (const auto& f : fields_)
        if (f.name == name) return f.type;
    return std::nullopt;
}

std::vector<std::string> TDataNodes::SKFields() const { return SplitNames(sk_); }

bool TDataNodes::InitFromElement(const TAttributes& attributes, bool checking) {
    if (checking) {
        for (const auto& [name, value] : attributes) {
            if (name == "_table" && value != table_) return false;
            if (name == "_pk" && value != pk_) return false;
            if (name.size() < 2 || name[0] == '_') continue;
            const auto type = FieldType(name);
            if (!type) throw EAssertionFailed("Unknown field " + element_ + "." + name);
            if (SubTypeOf(value) != type) return false;
        }
        return true;
    }
    std::map<std::string, std::string*> known = {
        {"_table", &table_}, {"_id", &id_},           {"_sk", &sk_},
        {"_pk", &pk_},       {"_gen", &gen_},         {"_last_update", &lastUpdate_},
        {"_flag_db", &flagDb_}, {"_caption", &caption_}, {"_item_name", &itemName_},
        {"_item_caption", &itemCaption_},
    };
    for (const auto& [name, value] : attributes) {
        if (auto it = known.find(name); it != known.end()) {
            *it->second = value;
            continue;
        }
        if (name.size() < 2 || name[0] == '_') continue;
        const auto type = SubTypeOf(value);
        if (!type) throw EAssertionFailed("Unknown FieldSubType " + value);
        DeclareField(name, *type);
    }
    pkFields_ = SplitNames(pk_);
    // Names that go into SQL text are plain identifiers or nothing.
    if (!table_.empty()) RequireIdentifier(element_, table_);
    for (const auto& n : pkFields_) RequireIdentifier(element_, n);
    for (const auto& n : SKFields()) RequireIdentifier(element_, n);
    for (const std::string* n : {&id_, &lastUpdate_, &flagDb_})
        if (!n->empty()) RequireIdentifier(element_, *n);
    if (!gen_.empty() && gen_ != "*") RequireIdentifier(element_, gen_);
    return IsValid();
}

void TDataNodes::DeclareField(const std::string& name, TFieldSubType type) {
    if (FieldType(name)) throw EAssertionFailed("Duplicate field " + name);
    RequireIdentifier(element_, name);
    fields_.push_back({name, type});
}

TBaseDataNode* TDataNodes::Add(std::unique_ptr<TBaseDataNode> child, const std::string& key) {
    if (index_.count(key)) {
        if (child->IsTable()) throw EAssertionFailed("Insert tag '" + key + "' failed");
        std::string values;
        for (const auto& name : pkFields_) {
            if (!values.empty()) values += ",";
            values += static_cast<TDataNode&>(*child).Value(name).value_or("null");
        }
        throw EAssertionFailed("Duplicate PK for " + child->GetTag() + " " + pk_ + "=" + values);
    }
    children_.push_back(std::move(child));
    current_ = children_.size() - 1;
    index_[key] = children_.back().get();
    return children_.back().get();
}

TDataNodes* TDataNodes::FindTable(const std::string& name) const {
    auto it = index_.find(name);
    if (it == index_.end() || !it->second->IsTable()) return nullptr;
    return static_cast<TDataNodes*>(it->second);
}

void TDataNodes::ClearChildren() {
    children_.clear();
    index_.clear();
    current_ = SIZE_MAX;
}

int TDataNodes::RemapField(const std::string& filter, const std::string& column, const std::string& newValue,
                           const std::string& oldValue) {
    int changed = 0;
    for (auto& child : children_) {
        if (child->IsTable()) {
            static_cast<TDataNodes&>(*child).RemapField(filter, column, newValue, oldValue);
            continue;
        }
        auto& record = static_cast<TDataNode&>(*child);
        if (!filter.empty() && record.GetTag() != filter) continue;
        if (record.Value(column) == oldValue) {
            record.SetOverride(column, newValue);
            ++changed;
        }
    }
    return changed;
}

// ---------------------------------------------------------------- root

std::string TSolutions::BaseFolder() const {
    const TSchemer_Conf& conf = GetConf();
    return IncludeTrailingSeparator(IncludeTrailingSeparator(conf.solutionsBaseFolder) + conf.solutionFolder);
}

void TSolutions::Clear() {
    ClearChildren();
    unwritten_.clear();
    version_.clear();
}

TSolutions& RootOf(const TBaseDataNode& node) {
    const TBaseDataNode* n = &node;
    while (n->Parent()) n = n->Parent();
    return const_cast<TSolutions&>(static_cast<const TSolutions&>(*n));
}

bool TSolutions::InitFromElement(const TAttributes& attributes, bool) {
    std::string version;
    for (const auto& [name, value] : attributes)
        if (name == "_version") version = value;
    bool ok;
    if (declared_) {
        ok = TDataNodes::InitFromElement(attributes, true);
    } else {
        ok = TDataNodes::InitFromElement(attributes, false);
        declared_ = ok;
    }
    version_ = version;
    return ok;
}

}  // namespace kx::schemer
