// TFilterEngine4 in tree mode: the TREE_GRID document with display-formatted
// cells, the first row in sort order and the sums.
#include <cmath>
#include <cstdlib>

#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/text/date_format.h"
#include "common/text/float_format.h"
#include "common/text/format_settings.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "server/engines/filter_dates.h"
#include "server/engines/filter_detail_query.h"
#include "server/engines/filter_engine4.h"
#include "server/engines/filter_engine4_run.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/sql/sql_field_types.h"
#include "server/runtime/server_settings.h"

namespace kx {

namespace {

std::string FloatFormatText(double value) {
    return FormatFloat(ServerSettings().FloatFormat, value, *RegionalSettings());
}
// An empty server date format falls back to the regional short date.
std::string DateText(TDateTime value) {
    const std::string format = ServerSettings().DateFormat.empty() ? RegionalSettings()->shortDateFormat
                                                                    : ServerSettings().DateFormat;
    return FormatDateTime(format, value, *RegionalSettings());
}
std::string TimeText(TDateTime value) { return FormatDateTime(ServerSettings().TimeFormat, value, *RegionalSettings()); }
std::string YesNo(bool value) { return value ? LangConst("STR_YES", "Ano") : LangConst("STR_NO", "Ne"); }

// Strips blanks only; a text of nothing but blanks becomes empty.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A number read from a value text; false when it is none.
bool Number(const std::string& text, double& value) {
    // The whole text has to be read as a number, so "12" passes and "12 kg" does not.
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}
double NumberOr0(const std::string& text) {
    double v = 0;
    return Number(text, v) ? v : 0;
}

std::string DotNumber(double value) { return FloatToDotStr(value); }

// One entry of the fields text: always between double quotes, a quote
// inside doubled, so that no value can add or split a pair.
std::string QuotedEntry(const std::string& entry) {
    // The entry starts with its separating comma; FinishTreeGrid removes the first one after
    // joining them all.
    std::string text = ",\"";
    for (char c : entry) text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text + "\"";
}

// The display text of a property value: DATA by kind, an interval as
// "from - to", the extension in parentheses.
std::string PropertyDisplay(const std::string& data, const std::string& dataTo, const std::string& extension,
                            int special, int kind) {
    // Formats one end of the value. An empty text stays empty for every kind, and a kind 2 text
    // that is not a number is shown as it stands.
    const auto one = [&](const std::string& v) -> std::string {
        if (v.empty()) return v;
        double n = 0;
        if (kind == 2 && Number(v, n)) return FloatFormatText(n);
        if (kind == 3) return DateText(DEF_DateTimeFormatToDateTime(v));
        if (kind == 4) return TimeText(DEF_DateTimeFormatToDateTime(v));
        if (kind == 5) {
            const TDateTime t = DEF_DateTimeFormatToDateTime(v);
            return DateText(t) + " " + TimeText(t);
        }
        if (kind == 6) return YesNo(std::atoi(v.c_str()) != 0);
        return v;
    };
    std::string text = one(data);
    // With special kind 2 and no DATA, only the upper end is shown, without the dash.
    if (special == 2) text = data.empty() ? one(dataTo) : text + " - " + one(dataTo);
    if (!extension.empty()) text += " (" + extension + ")";
    return text;
}

}  // namespace

// Has to run before the first row: it sizes the per-column lists that the other methods index,
// finds out whether there are summary columns, and looks up the kinds that later choose the cell
// formats.
void TFilterEngine4::WriteHeader(TRun& run) {
    TFilterTemplate& t = run.tpl;
    const int count = t.GetColumnCount();
    run.colKinds.assign(count, {0, 0});
    run.colValues.assign(count, {});
    run.firstVals.assign(count, {});
    run.colAvg.assign(count, 0);
    run.w->BeginElement("HEADER");
    for (int i = 0; i < count; ++i) {
        TFilterColumn& c = t.GetColumn(i);
        // Summary columns get no COLUMN element; FinishTreeGrid writes them under the rows. Their
        // kind stays 0.
        if (c.Kind == fckSummary) {
            run.hasSummary = true;
            continue;
        }
        bool right = false;
        if (c.Kind == fckPlain) right = c.Tag == "LOCATED" || c.Tag == "LAST_UPDATE" || c.Tag == "CREATED";
        if (c.Kind == fckKeyed && (IsPropertyColumnTag(c.Tag) || IsRelationPropertyColumnTag(c.Tag))) {
            // A relation property column keeps the property in its second key, a plain property
            // column in its first.
            const TRPL_KEY key = ResolveKey(IsRelationPropertyColumnTag(c.Tag) ? c.SecondKey : c.Key);
            // Thrown outside the try below, so a bad key ends the run, whereas a failed kind
            // lookup does not.
            if (key.ID == 0) throw EKxError("FILTER COLUMN: " + c.Tag + ", invalid ref-key");
            try {
                TPlatformSQL q(p_, "select kind,special_kind from properties where (PROPERTY_ID=" +
                                       std::to_string(key.ID) + ")");
                q.ExecQuery();
                if (!q.Eof()) run.colKinds[i] = {q.Fields(0).GetAsInteger(), q.Fields(1).GetAsInteger()};
            } catch (const std::exception&) {
                // The kind only chooses formats: a failed lookup leaves text.
            }
            // Numbers, dates and times are set to the right; special kind 3 keeps the default
            // alignment.
            right = run.colKinds[i].first >= 1 && run.colKinds[i].first <= 5 && run.colKinds[i].second != 3;
        }
        TXmlAttributes a{{"padding", "4"}};
        // Kind 2 makes FinishTreeGrid write the calculated value as a number, "0" when it is
        // empty.
        if (c.Kind == fckCalculated) {
            right = true;
            run.colKinds[i] = {2, 0};
        }
        if (right) a.emplace_back("alignment", "right");
        if (c.Kind == fckCalculated) a.emplace_back("tag", "1");
        run.w->BeginElement("COLUMN", a);
        // Column 0 holds the object itself, so its caption is the header's name and its own
        // caption is not used.
        const std::string caption = i == 0 ? t.GetHeader().Name : c.Caption;
        if (!caption.empty()) run.w->WriteCData(caption);
        run.w->EndElement();
    }
    run.w->EndElement();
}

// The expression with "$k" replaced by the value of column k, the highest
// column first so that "$12" goes before "$1".
std::string TFilterEngine4::ColumnExpression(TRun& run, const std::string& expr) {
    std::string text = expr;
    for (int k = run.tpl.GetColumnCount() - 1; k >= 0; --k) {
        const std::string ref = "$" + std::to_string(k);
        // The search goes on behind the inserted value. A value that contains its own reference,
        // such as "$1" in column 1, would otherwise be replaced without end.
        for (size_t p = text.find(ref); p != std::string::npos; p = text.find(ref, p + run.colValues[k].size()))
            text.replace(p, ref.size(), run.colValues[k]);
    }
    return text;
}

// The evaluator's "True" and "False" become the words of the current language, so a calculated
// column that refers to this one sees the translated word.
std::string TFilterEngine4::CalculatedValue(TRun& run, const std::string& expr, bool keepText) {
    std::string value = p_.EvaluateExpression(ColumnExpression(run, expr), keepText);
    if (value == "False") value = YesNo(false);
    if (value == "True") value = YesNo(true);
    return value;
}

// Writes one NODE for the current row of the main statement and leaves the raw column values in
// run.colValues for AccumulateRow. Every way out with false closes the NODE first, so the document
// stays balanced.
bool TFilterEngine4::WriteTreeRow(TRun& run) {
    TIBSQL& q = *run.main;
    TDataSetWriter& w = *run.w;
    TFilterTemplate& t = run.tpl;
    TXmlAttributes node;
    // With an anchor set, both key attributes are written, and a key the query does not supply is
    // left empty.
    if (!run.anchor.empty()) {
        const int sol = q.GetFieldIndex("SOL_ID");
        node.emplace_back("key_db", sol >= 0 ? q.Fields(sol).GetAsString() : std::string());
        node.emplace_back("key_id", run.objectId >= 0 ? q.Fields(run.objectId).GetAsString() : std::string());
    }
    w.BeginElement("NODE", node);
    const auto cell = [&](const std::string& text) {
        w.BeginElement("C");
        if (!text.empty()) w.WriteCData(text);
        w.EndElement();
    };
    const int count = t.GetColumnCount();
    for (int i = 0; i < count; ++i) {
        // The slot of a summary column holds its running result across rows. Clearing it here
        // would start the sums again at each row.
        if (t.GetColumn(i).Kind != fckSummary) run.colValues[i].clear();
        run.processed[i] = false;
    }
    const int className = q.GetFieldIndex("CLASS_NAME"), objectName = q.GetFieldIndex("NAME");
    const auto text = [&](int f) { return f < 0 || q.Fields(f).GetIsNull() ? std::string() : q.Fields(f).GetAsString(); };
    // Either part may be null; the trim removes the blank that would then be left at one end.
    run.colValues[0] = Trim(text(className) + " " + text(objectName));
    run.current[0] = run.colValues[0];
    run.processed[0] = true;
    cell(run.colValues[0]);
    // Columns are filled from left to right. A calculated column 3 can use "$1" and "$2", while
    // "$4" still stands for the empty text set above.
    for (int i = 1; i < count; ++i) {
        TFilterColumn& c = t.GetColumn(i);
        if (c.Kind == fckSummary) continue;
        if (c.Kind == fckCalculated) {
            run.colValues[i] = CalculatedValue(run, c.Key, true);
            cell(run.colValues[i]);
            continue;
        }
        if (c.Kind == fckPlain) {
            if (c.SubKind != fskNone) {
                messages_.push_back("FILTER DATA: " + c.Tag + ", the sub-kind " +
                                    (c.SubKind == fskParent ? "parent" : "custom") +
                                    " is not supported for this column.");
                w.EndElement();
                return false;
            }
            const int f = q.GetFieldIndex(c.Tag);
            if (f < 0 || q.Fields(f).GetIsNull()) {
                cell({});
                continue;
            }
            TIBXSQLVAR& field = q.Fields(f);
            // The lowest bit of a Firebird type code only says that the column may be null, so it
            // is masked before comparing.
            const int type = field.GetSQLType() & ~1;
            std::string shown;
            if (type == SQL_BLOB) {
                // Only the cell gets this mark; the column's value stays empty for expressions and
                // sorting.
                shown = "(BLOB)";
            } else if (type == SQL_FLOAT || type == SQL_DOUBLE) {
                // From here on a value has two forms: the formatted text for the cell, and a
                // number with a decimal point in colValues that expressions and comparisons can
                // read.
                shown = FloatFormatText(field.GetAsDouble());
                run.colValues[i] = DotNumber(field.GetAsDouble());
                run.colKinds[i].first = 2;
            } else if (type == SQL_TYPE_DATE || type == SQL_TYPE_TIME || type == SQL_TIMESTAMP) {
                const TDateTime v = field.GetAsDateTime();
                shown = type == SQL_TYPE_DATE ? DateText(v) : type == SQL_TYPE_TIME ? TimeText(v) : DateText(v) + " " + TimeText(v);
                // Dates are kept as numbers so that AccumulateRow can order them by difference.
                // The kind noted next tells FinishTreeGrid to turn the number back into a date
                // text.
                run.colValues[i] = DotNumber(v);
                run.colKinds[i].first = type == SQL_TYPE_DATE ? 3 : type == SQL_TYPE_TIME ? 4 : 5;
            } else {
                shown = run.colValues[i] = field.GetAsTrimString();
            }
            run.current[i] = run.colValues[i];
            cell(shown);
            continue;
        }
        if (!KeyUsable(run, i)) {
            w.EndElement();
            return false;
        }
        TIBSQL* d = DetailQuery(run, i);
        if (!d) {
            w.EndElement();
            return false;
        }
        BindDetail(run, *d, i);
        d->ExecQuery();
        run.processed[i] = true;
        std::string shown;
        // Only the first detail row is used. Without one the cell and the value stay empty.
        if (!d->Eof()) {
            if (c.Tag == "RELATION") {
                shown = run.colValues[i] = FieldText(d->FieldByName("TARGET"));
                // The cell shows the target's name, but the current value is its id.
                run.current[i] = FieldText(d->FieldByName("TARGET_ID"));
            } else {
                const std::string data = FieldText(d->FieldByName("DATA"));
                const auto [kind, special] = run.colKinds[i];
                shown = PropertyDisplay(data, FieldText(d->FieldByName("DATA_TO")),
                                        FieldText(d->FieldByName("EXTENSION")), special, kind);
                // The raw value comes from DATA alone, so an interval sorts and calculates by its
                // lower end. Kinds outside 1 to 6 keep the display text, with the extension in it.
                if (kind == 1 || kind == 2) run.colValues[i] = data;
                else if (kind >= 3 && kind <= 5) run.colValues[i] = DotNumber(DEF_DateTimeFormatToDateTime(data));
                else if (kind == 6) run.colValues[i] = std::to_string(std::atoi(data.c_str()));
                else run.colValues[i] = shown;
                run.current[i] = run.colValues[i];
            }
        }
        // Closes the cursor so that the statement kept for this column can be executed again for
        // the next row.
        d->Close();
        cell(shown);
    }
    w.EndElement();
    return true;
}

// Call it after WriteTreeRow for the same row, as it reads the values left there. It keeps the row
// that comes first in sort order and moves each summary on by one step.
void TFilterEngine4::AccumulateRow(TRun& run) {
    TFilterTemplate& t = run.tpl;
    const int s = t.GetSortColumn();
    if (!run.haveFirst) {
        run.firstVals = run.colValues;
        run.haveFirst = true;
    } else if (s >= 0 && s < t.GetColumnCount()) {
        double a = 0, b = 0;
        double d = 0;
        // Two numbers other than 0 are compared by their difference, anything else as text.
        if (Number(run.colValues[s], a) && Number(run.firstVals[s], b) && a != 0 && b != 0) d = a - b;
        else d = CompareTextUser(run.colValues[s], run.firstVals[s]);
        // The comparison is strict, so of equal rows the earlier one stays. Ascending with 5 kept
        // and 3 read, d is -2 and the new row takes its place.
        if (t.GetSortDescending() ? d > 0 : d < 0) run.firstVals = run.colValues;
    }
    if (!run.hasSummary) return;
    for (int i = 0; i < t.GetColumnCount(); ++i) {
        TFilterColumn& c = t.GetColumn(i);
        if (c.Kind != fckSummary) continue;
        // For a summary column Key is the expression and SecondKey the function. Both the
        // substituted text and its result are kept, since count, min and max also look at the
        // text.
        const std::string expr = ColumnExpression(run, c.Key);
        const std::string result = CalculatedValue(run, c.Key, false);
        std::string& value = run.colValues[i];
        const std::string op = AsciiLowerCase(c.SecondKey);
        double r = 0;
        const bool numeric = Number(result, r);
        if (op == "sum") {
            // An empty result changes nothing; a result that is not a number adds 0.
            if (!result.empty()) value = DotNumber(NumberOr0(value) + (numeric ? r : 0));
        } else if (op == "avg") {
            // Until FinishTreeGrid, value is the number of results and colAvg their total: 10 and
            // 20 leave "2" and 30, which end as 15.
            if (!result.empty()) {
                run.colAvg[i] += numeric ? r : 0;
                value = std::to_string(std::atoll(value.c_str()) + 1);
            }
        } else if (op == "count") {
            // Counts rows whose substituted expression is not empty, whatever it evaluates to.
            if (!expr.empty()) value = std::to_string(std::atoll(value.c_str()) + 1);
        } else if (op == "max") {
            // A result is compared as a number. When there is none, the substituted text itself is
            // compared, character by character.
            if (!result.empty()) {
                if (value.empty() || NumberOr0(value) < r) value = result;
            } else if (expr > value) {
                value = expr;
            }
        } else if (op == "min") {
            if (value.empty()) value = result.empty() ? expr : result;
            else if (!result.empty() && NumberOr0(value) > r) value = result;
            else if (result.empty() && expr < value) value = expr;
        }
    }
}

// Runs once after the last row. It replaces the running summaries by their final values and builds
// the fields text from the first row, the summaries and the row count.
void TFilterEngine4::FinishTreeGrid(TRun& run, std::string& fields) {
    TFilterTemplate& t = run.tpl;
    TDataSetWriter& w = *run.w;
    const int count = t.GetColumnCount();
    fields.clear();
    int n = 0, s = 0;
    for (int i = 0; i < count; ++i) {
        TFilterColumn& c = t.GetColumn(i);
        if (c.Kind == fckSummary) {
            ++s;
            continue;
        }
        // n ends as the number of ordinary columns and s as the number of summaries; the layout
        // below depends on both.
        ++n;
        const std::string& v = run.firstVals[i];
        std::string shown = v;
        const int kind = run.colKinds[i].first;
        if (kind == 2) shown = v.empty() ? "0" : DotNumber(NumberOr0(v));
        else if ((kind >= 3 && kind <= 5) && !v.empty()) shown = KeywordValueText(NumberOr0(v));
        // The number is the column's position counted from 1, with summary columns included in the
        // count.
        fields += QuotedEntry("FIELD" + std::to_string(i + 1) + "=" + shown);
    }
    if (run.hasSummary) {
        // Blank cells push the sums under the last columns: 5 ordinary columns and 2 sums give 3
        // blanks, with the sums in cells 4 and 5.
        int cells = std::max(n - s, 1), placed = 0;
        w.BeginElement("NODE", {{"dummy", "1"}});
        for (int k = 0; k < cells; ++k) {
            w.BeginElement("C");
            w.EndElement();
        }
        for (int i = 0; i < count; ++i) {
            TFilterColumn& c = t.GetColumn(i);
            if (c.Kind != fckSummary) continue;
            const int remaining = s - placed;
            // The row is full, so the remaining sums go on in a new one. With 2 columns and 3
            // sums, each of the three rows has one blank and one sum.
            if (cells >= n) {
                w.EndElement();
                w.BeginElement("NODE", {{"dummy", "2"}});
                cells = std::max(n - remaining, 1);
                for (int k = 0; k < cells; ++k) {
                    w.BeginElement("C");
                    w.EndElement();
                }
            }
            const std::string op = AsciiLowerCase(c.SecondKey);
            std::string& value = run.colValues[i];
            std::string shown = value;
            if (op == "sum") {
                const double v = NumberOr0(value);
                // A whole sum loses its decimals in the cell and in the fields text; any other is
                // formatted for the cell only.
                if (v == std::floor(v)) shown = value = std::to_string(static_cast<long long>(v));
                else shown = FloatFormatText(v);
            } else if (op == "avg") {
                const long long n2 = std::atoll(value.c_str());
                // Without a single counted result the average is 0 instead of a division by zero.
                const double avg = n2 == 0 ? 0.0 : static_cast<double>(run.colAvg[i] / n2);
                shown = FloatFormatText(avg);
                value = DotNumber(avg);
            }
            w.BeginElement("C");
            w.WriteCData(c.Caption + ": " + shown);
            w.EndElement();
            ++cells;
            ++placed;
            // With the summaries behind the ordinary columns the numbers start at 1: for n=3 the
            // column at index 3 is SUMMARY1.
            fields += QuotedEntry("SUMMARY" + std::to_string(i - n + 1) + "=" + value);
        }
        // Closes the last summary row, be it the first one opened or one added in the loop.
        w.EndElement();
    }
    w.EndElement();  // DATA
    fields += QuotedEntry("COUNT=" + std::to_string(run.rows));
    // Drops the first entry's comma. COUNT is always there, so the text is never empty here.
    fields.erase(0, 1);
}

}  // namespace kx
