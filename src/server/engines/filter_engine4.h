#pragma once
// TFilterEngine4: runs one filter template against a 4.x database and
// writes the objects sheet (a DATASET of the objects with the template's
// columns). One engine per request, on the calling worker's connection; a
// run reads in a read-only transaction of its own.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "common/templates/filters/filter_template.h"
#include "common/text/param_list.h"
#include "server/engines/filter_dates.h"
#include "server/engines/filter_macros.h"

namespace kx {

class TIBSQL;
class TPlatform;
class TDataSetWriter;

class TFilterEngine4 {
public:
    explicit TFilterEngine4(TPlatform& platform);
    // The source of "now" for the date keywords (default: the local clock).
    void SetClock(TFilterClock clock) { clock_ = std::move(clock); }

    // The sheet of getObjectsSheet. params: comma text with SOL_ID, SQL=1
    // (diagnostic elements) and the "$" macros. On success warning holds the
    // message lines of a row that ended the sheet early.
    bool GetObjectsSheet(const std::string& templateStream, const std::string& params, std::string& name,
                         std::string& fields, std::ostream& out, std::string& error, std::string& warning);

    // The tree grid of inlineObjectsSheet: a TREE_GRID document; fields
    // receives the first row's values, the sums and the row count as quoted
    // pairs ("FIELD1=...", "SUMMARY1=...", "COUNT=n"). On success warning
    // holds the message lines of a row that ended the grid early.
    bool GetInlineObjectsSheet(const std::string& templateStream, const std::string& params, const std::string& anchor,
                               const std::string& subtitle, std::string& name, std::string& fields,
                               std::string& error, std::ostream& out, std::string& warning);

    const StringList& Messages() const { return messages_; }
    const std::string& LastSQL() const { return lastSQL_; }

    // A key text "db,id" or "id": "$SOL_ID", a macro name or a number.
    TRPL_KEY ResolveKey(std::string_view text) const;

private:
    struct TRun;
    bool ReadParams(const std::string& params, bool& diagnostic, std::string& error);
    // Empties a sheet call's outputs and reads its parameters.
    bool StartSheet(const std::string& params, bool& diagnostic, std::string& name, std::string& fields,
                    std::string& error, std::string& warning);
    bool Execute(const std::string& templateStream, std::ostream& out, bool diagnostic, bool tree,
                 const std::string& anchor, const std::string& subtitle, std::string& name, std::string& fields,
                 std::string& error);
    // Where the main statement runs: the session's connection, or for a
    // hand-written SQL of a non-administrator his own (nullptr with error).
    TPlatform* MainStatementPlatform(TRun& run, const std::string& sql, std::string& error);
    bool RowObjectHidden(TRun& run, const std::string& id);
    void FetchRows(TRun& run);
    // Tree mode (filter_tree_grid.cpp).
    void WriteHeader(TRun& run);
    bool WriteTreeRow(TRun& run);
    void AccumulateRow(TRun& run);
    void FinishTreeGrid(TRun& run, std::string& fields);
    std::string ColumnExpression(TRun& run, const std::string& expr);
    std::string CalculatedValue(TRun& run, const std::string& expr, bool keepText);
    // Detail statements of columns the select does not join (filter_column_values.cpp).
    TIBSQL* DetailQuery(TRun& run, int column);
    void BindDetail(TRun& run, TIBSQL& q, int column);
    bool KeyUsable(TRun& run, int column);
    void DescribeColumns(TRun& run);
    void DescribePropertyColumn(TRun& run, TFilterColumn& column, int index);
    void DescribeRelationColumn(TRun& run, TFilterColumn& column, int index);
    std::string BuildSQL(TRun& run);
    void BuildSelectPart(TRun& run, std::string& sql);
    void BindConditionParams(TRun& run, const TConditionItem& item, int c);
    void BindInput(TRun& run, const TConditionItem& item, int c, int n, const TConditionItemField& input);
    void BindValue(TRun& run, const std::string& name, TDateTime value, const std::string& text);
    bool WriteRow(TRun& run);
    std::string MessageLines() const;

    TPlatform& p_;
    TFilterClock clock_;
    StringList params_;
    int64_t solId_ = 0;
    StringList messages_;
    std::string lastSQL_;
    // The parameters of a sheet whose template is stored (they name its
    // location): its own SQL runs with the rights of its writer.
    std::string storedParams_;
};

}  // namespace kx
