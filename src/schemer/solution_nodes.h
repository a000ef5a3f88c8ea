#pragma once
// Solution data documents as a tree of nodes: the root (SOLUTIONS, itself a
// table of solution rows), table nodes with their column declarations and
// record nodes with one row each. A document is read once into the tree and
// then installed table by table in one transaction.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "schemer/progress.h"
#include "schemer/schemer_errors.h"

namespace kx {
class TIBSQL;
}

namespace kx::schemer {

class TQV_Logger;
class TSchemer_Conf;
class TDataNodes;
class TSolutions;

// A broken rule of the document's structure; it fails the reading.
class EAssertionFailed : public ESchemerError {
public:
    using ESchemerError::ESchemerError;
};

enum TFieldSubType { fstN = 0, fstQT = 1, fstCB = 2, fstEB = 3 };

struct TFieldDecl {
    std::string name;
    TFieldSubType type;
};

using TAttributes = std::vector<std::pair<std::string, std::string>>;

class TBaseDataNode {
public:
    explicit TBaseDataNode(TDataNodes* parent) : parent_(parent) {}
    virtual ~TBaseDataNode() = default;
    TBaseDataNode(const TBaseDataNode&) = delete;
    TBaseDataNode& operator=(const TBaseDataNode&) = delete;

    TDataNodes* Parent() const { return parent_; }
    virtual bool IsTable() const = 0;
    virtual TQV_Logger& GetLogger() const;
    virtual TSchemer_Conf& GetConf() const;
    virtual std::string GetTag() const = 0;
    virtual std::string GetCaption() const = 0;
    virtual bool make(TIBSQL& sql) = 0;
    virtual bool AfterInstall(TIBSQL& sql) = 0;
    // Writes the node in the written form of documents (CR LF after every
    // tag); a table writes its children and its log block too.
    virtual void SaveToStream(std::ostream& out) const = 0;
    const TProgressCallback& GetProgress() const;

protected:
    TDataNodes* parent_;
};

// One record: its values as read, and the overrides that re-keying sets.
class TDataNode : public TBaseDataNode {
public:
    TDataNode(TDataNodes* parent, std::string elementName) : TBaseDataNode(parent), element_(std::move(elementName)) {}

    bool IsTable() const override { return false; }
    std::string GetTag() const override;
    std::string GetCaption() const override;
    bool make(TIBSQL& sql) override;
    bool AfterInstall(TIBSQL&) override { return true; }
    void SaveToStream(std::ostream& out) const override;
    // The name of the file a blob column is written to, below the item folder.
    virtual std::string BlobFileName(const std::string& column) const;

    const std::string& ElementName() const { return element_; }
    TDataNodes& Table() const { return *parent_; }
    // Reads the attributes (and checks them against the declarations).
    void InitFromElement(const TAttributes& attributes);
    void SetCharacterContent(const std::string& text);

    std::optional<std::string> Value(const std::string& column) const;
    void SetValue(const std::string& column, std::optional<std::string> value) { values_[column] = std::move(value); }
    // The bytes of an EB column taken from the database (written as a file).
    void SetBlob(const std::string& column, std::string bytes) { blobs_[column] = std::move(bytes); }
    const std::string* Blob(const std::string& column) const;
    bool IsNull(const std::string& column) const { return !Value(column).has_value(); }
    void SetOverride(const std::string& column, const std::string& value) { overrides_[column] = value; }
    // The value that SQL takes: the override when set, else the value.
    std::optional<std::string> SqlValue(const std::string& column) const;
    std::string KeyText() const;

    // Installation steps, shared with the item classes.
    struct TFlags {
        bool keyFound = false, changed = false, newer = false, customer = false;
        bool skFound = false, otherRecord = false;
        std::string skId;
    };
    int64_t ReadId(const std::string& errorPrefix = {}) const;
    bool CheckUpdate(TIBSQL& sql, int64_t id, TFlags& flags);
    bool CheckDiff(TIBSQL& sql, TFlags& flags);
    std::string BuildInsertSQL(int64_t id) const;
    std::string BuildUpdateSQL(int64_t keyId, int64_t newId) const;
    bool ProcessParams(TIBSQL& sql);
    int64_t NextId(TIBSQL& sql, int step);
    // Prepares, binds and runs the statement; false when the record fails.
    // A database error while running counts as done unless failOnDbError.
    bool RunStatement(TIBSQL& sql, const std::string& text, bool failOnDbError);

protected:
    bool InstallGeneral(TIBSQL& sql);

private:
    std::string KeyConditions(int64_t id) const;
    std::string SqlLiteral(const std::string& column, TFieldSubType type) const;

    std::string element_;
    std::map<std::string, std::optional<std::string>> values_;
    std::map<std::string, std::string> overrides_;
    std::map<std::string, std::string> blobs_;
};

// A table (or the root): column declarations, table attributes, children.
class TDataNodes : public TBaseDataNode {
public:
    TDataNodes(TDataNodes* parent, std::string elementName)
        : TBaseDataNode(parent), element_(std::move(elementName)) {}

    bool IsTable() const override { return true; }
    TQV_Logger& GetLogger() const override;
    TSchemer_Conf& GetConf() const override;
    std::string GetTag() const override { return element_; }
    std::string GetCaption() const override { return caption_; }
    bool make(TIBSQL& sql) override;
    bool AfterInstall(TIBSQL& sql) override;
    void SaveToStream(std::ostream& out) const override;

    // checking: a second element of the same table must agree with it.
    virtual bool InitFromElement(const TAttributes& attributes, bool checking);
    virtual bool InstallItems(const std::string& itemName, TIBSQL& sql);
    // Sets override column = newValue in every record whose value is
    // oldValue; the number changed in this table itself.
    virtual int RemapField(const std::string& filter, const std::string& column, const std::string& newValue,
                           const std::string& oldValue);

    void SetLogger(TQV_Logger* log) { logger_ = log; }
    void SetConf(TSchemer_Conf* conf) { conf_ = conf; }
    void SetProgress(TProgressCallback progress) { progress_ = std::move(progress); }
    const TProgressCallback& OwnProgress() const { return progress_; }

    const std::string& ElementName() const { return element_; }
    const std::string& TableName() const { return table_; }
    const std::string& IdField() const { return id_; }
    const std::string& ItemName() const { return itemName_; }
    const std::string& ItemCaption() const { return itemCaption_; }
    const std::string& LastUpdateField() const { return lastUpdate_; }
    const std::string& FlagField() const { return flagDb_; }
    const std::string& SKText() const { return sk_; }
    const std::string& PKText() const { return pk_; }
    const std::string& GenText() const { return gen_; }
    // Adds a column declaration (raises for a duplicate or a bad name).
    void DeclareField(const std::string& name, TFieldSubType type);
    std::string Generator() const;
    bool IsValid() const { return !table_.empty() && !pk_.empty() && !fields_.empty(); }
    const std::vector<TFieldDecl>& Fields() const { return fields_; }
    std::optional<TFieldSubType> FieldType(const std::string& name) const;
    const std::vector<std::string>& PKFields() const { return pkFields_; }
    std::vector<std::string> SKFields() const;

    // Children in document order; added with their key (record key text or
    // table name), unique within this node.
    size_t Count() const { return children_.size(); }
    TBaseDataNode& Child(size_t i) const { return *children_[i]; }
    TBaseDataNode* Add(std::unique_ptr<TBaseDataNode> child, const std::string& key);
    TDataNodes* FindTable(const std::string& name) const;
    TBaseDataNode* CurrentChild() const { return current_ < children_.size() ? children_[current_].get() : nullptr; }
    void ClearChildren();

protected:
    std::string element_;
    std::string table_, id_, sk_, pk_, gen_, lastUpdate_, flagDb_, caption_, itemName_, itemCaption_;
    std::vector<TFieldDecl> fields_;
    std::vector<std::string> pkFields_;
    std::vector<std::unique_ptr<TBaseDataNode>> children_;
    std::map<std::string, TBaseDataNode*> index_;
    size_t current_ = SIZE_MAX;
    TQV_Logger* logger_ = nullptr;
    TSchemer_Conf* conf_ = nullptr;
    TProgressCallback progress_;
};

// The root of a document.
class TSolutions : public TDataNodes {
public:
    TSolutions() : TDataNodes(nullptr, "SOLUTIONS") {}

    bool InitFromElement(const TAttributes& attributes, bool checking) override;
    bool make(TIBSQL& sql) override;
    // Children and keys go; the declarations stay for the next document.
    void Clear();
    // Reads the file into the tree; false (logged) when any of it failed.
    bool LoadDocument(const std::string& fileName);
    const std::string& Version() const { return version_; }
    void SetVersion(std::string version) { version_ = std::move(version); }
    // The folder of the package: definitions base folder + solution folder.
    std::string BaseFolder() const;
    // Records that were not written (database error, blob not bound): the
    // document goes on, but its installation is no success.
    void NoteUnwritten(const std::string& caption) { unwritten_.push_back(caption); }
    const std::vector<std::string>& Unwritten() const { return unwritten_; }

private:
    std::vector<std::string> unwritten_;
    std::string version_;
    bool declared_ = false;
};

// Element names of the node classes.
struct TNodeClass {
    std::string className;
    bool table = false;
    std::unique_ptr<TBaseDataNode> (*create)(TDataNodes* parent, const std::string& element) = nullptr;
};
// Raises EAssertionFailed for a second registration of a tag.
void RegisterNodeClass(const std::string& tag, const TNodeClass& nodeClass);
const TNodeClass* FindNodeClass(const std::string& tag);
// Registers the classes of the library once.
void RegisterSolutionClasses();

// Names that go into SQL text: letters, digits, "_" and "$", not starting
// with a digit or "$", at most 63 characters.
bool IsPlainIdentifier(const std::string& name);
// An optionally signed decimal number ("12", "-3.5", "1e3").
bool IsNumberText(const std::string& text);

}  // namespace kx::schemer
