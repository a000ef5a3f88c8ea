#pragma once
// TFilterTemplate: a filter (template kind 4, root FILTER): the ordered
// conditions or one free SQL statement, the columns of the result sheet, its
// sort and grouping. The server reads filters with the same model.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/logging/errors.h"
#include "common/records/rpl_key.h"
#include "common/templates/template.h"
#include "common/text/param_list.h"

namespace kx {

class EListError : public EKxError {
public:
    using EKxError::EKxError;
};

// Column kinds and sub-kinds.
enum : uint8_t { fckMain = 0, fckPlain = 1, fckKeyed = 2, fckCalculated = 3, fckSummary = 4 };
enum : uint8_t { fskNone = 0, fskParent = 1, fskCustom = 2 };
// Condition item kinds and field kinds.
enum : uint8_t { cikUnion = 0, cikAnd = 1, cikOr = 2, cikCondition = 3 };
enum : uint8_t { cfkOperator = 0, cfkInput = 1, cfkKey = 2 };

struct TFilterColumn {
    uint8_t Kind = fckPlain;
    uint8_t SubKind = fskNone;
    std::string Tag;
    std::string Caption;
    std::string Key;        // key or expr
    std::string SecondKey;  // pkey or op
    int Width = 0;
    StringList DependColumns, DependConditions;
    // Working fields of the server's filter engine.
    StringList Values;
    int Index = -1;
};

struct TConditionItemField {
    uint8_t Kind = cfkInput;
    std::string Tag;
    std::string Text;
    std::string Key;
    uint8_t StoredAs = 0;
};

struct TConditionItem {
    uint8_t Kind = cikCondition;
    std::string Tag;
    XmlNode Element;
    std::vector<TConditionItemField> Fields;
};

class TFilterTemplate : public TTemplate {
public:
    // The value of "$SOL_ID" in key texts.
    int64_t SolutionID = 0;

    // --- reading (client and server) ---
    int GetColumnCount() const;
    // Owned by the template; a snapshot of the element when first read.
    TFilterColumn& GetColumn(int index);
    int GetConditionCount() const;
    // A new item read from the index-th child, kept until ClearCache.
    TConditionItem& GetCondition(int index);
    int GetSortColumn() const { return IntAttr("SORT", "column"); }
    bool GetSortDescending() const { return IntAttr("SORT", "descending") != 0; }
    int GetGroupByColumn() const { return IntAttr("GROUPBY", "column"); }
    bool GetGroupByDescending() const { return IntAttr("GROUPBY", "descending") != 0; }
    // CR LF line ends; empty when missing.
    std::string GetSQL() const;
    bool IsSQLOnly() const;
    // "TAG,db,id,subkind": the first column with that tag and sub-kind whose
    // key matches (none or the same key).
    TFilterColumn* FindColumnByText(std::string_view text);
    // "TAG1,TAG2,KEYID|KEYDB|other[,index]" over CONDITION/TAG1/TAG2.
    bool FindConditionKey(std::string_view path, std::string& keyText) const;
    // 0 invalid, 1 a key, 2 a "$" name other than the macro. A negative
    // macroValue raises EAssertionFailed.
    static int ParseFilterKeyText(std::string_view text, TRPL_KEY& key, std::string_view macro, int64_t macroValue);
    int ParseKey(std::string_view text, TRPL_KEY& key) const;

    // --- writing (client) ---
    void SetColumn(int index, const TFilterColumn& column);
    int AddColumn(const TFilterColumn& column);
    void DeleteColumn(int index);
    void MoveColumn(int index1, int index2);
    void SetCondition(int index, const TConditionItem& item);
    void AddCondition(const TConditionItem& item);
    void DeleteCondition(int index);
    void MoveCondition(int from, int to);
    void ClearConditions();
    void SetSortColumn(int column) { SetIntAttr("SORT", "column", column); }
    void SetSortDescending(bool descending) { SetDescending("SORT", descending); }
    void SetGroupByColumn(int column) { SetIntAttr("GROUPBY", "column", column); }
    void SetGroupByDescending(bool descending) { SetDescending("GROUPBY", descending); }
    void SetSQL(std::string_view text);
    bool HasParameters();
    TFilterColumn* FindColumn(const TFilterColumn& column);
    void ClearCache();

private:
    XmlNode Part(std::string_view name) const;
    XmlNode WritablePart(std::string_view name);
    XmlNode WritableRoot();
    int IntAttr(std::string_view part, std::string_view name) const;
    void SetIntAttr(std::string_view part, std::string_view name, int value);
    void SetDescending(std::string_view part, bool descending);
    XmlNode ConditionElement(int index) const;
    XmlNode ColumnElement(int index) const;
    void FillCache();

    std::vector<std::unique_ptr<TFilterColumn>> columns_;
    std::vector<std::unique_ptr<TConditionItem>> conditions_;
};

}  // namespace kx
