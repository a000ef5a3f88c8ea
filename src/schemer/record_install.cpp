// Installing the records of a solution data document: whether each one is
// inserted, updated, re-numbered or left alone, the statement for it, its
// blob values, and moving a table's generator past the ids in use.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "common/files/atomic_file.h"
#include "common/text/date_time.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "schemer/installer_log.h"
#include "schemer/solution_log.h"
#include "schemer/solution_nodes.h"
#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"

namespace kx::schemer {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& text) {
    // Doubles each apostrophe so that it cannot end the SQL literal early: O'Neil becomes
    // 'O''Neil'.
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

// day.month.year hour:minute:second[.fraction] as milliseconds since the
// start of the Delphi epoch.
bool ParseDocumentTime(const std::string& text, int64_t& ms) {
    // The parts are filled in the order day, month, year, hour, minute, second, while
    // TryEncodeDate takes the year first. The first five parts must be followed by their
    // separator, so a date without a time is refused.
    int part[6] = {0, 0, 0, 0, 0, 0};
    const char seps[] = {'.', '.', ' ', ':', ':'};
    const char* p = text.data();
    const char* end = p + text.size();
    for (int i = 0; i < 6; ++i) {
        // from_chars does not skip blanks, so the extra ones must be passed before the hour is
        // read.
        if (i == 3)
            while (p < end && *p == ' ') ++p;  // more blanks between date and time
        auto [next, ec] = std::from_chars(p, end, part[i]);
        if (ec != std::errc() || next == p) return false;
        p = next;
        if (i < 5) {
            if (p >= end || *p != seps[i]) return false;
            ++p;
        }
    }
    int msec = 0;
    if (p < end && *p == '.') {
        ++p;
        std::string digits;
        while (p < end && std::isdigit(static_cast<unsigned char>(*p))) digits += *p++;
        if (digits.empty()) return false;
        // The digits are a decimal fraction, not a count: padding on the right makes ".5" 500 ms
        // and ".05" 50 ms, and ".1234" is cut to 123.
        digits = (digits + "000").substr(0, 3);
        msec = std::stoi(digits);
    }
    if (p != end) return false;
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(part[2], part[1], part[0], date) || !TryEncodeTime(part[3], part[4], part[5], msec, time))
        return false;
    // A day has 86400000 ms. Date and time are rounded separately and then added as integers,
    // which keeps the result free of floating-point remainders.
    ms = static_cast<int64_t>(std::llround(date * 86400000.0)) + static_cast<int64_t>(std::llround(time * 86400000.0));
    return true;
}

int64_t DateTimeMs(double value) {
    // Splits and rounds the way ParseDocumentTime does, so CheckUpdate can compare both results
    // with plain integer operators. For 2.5 this gives 172800000 + 43200000 = 216000000.
    const double days = std::floor(value);
    return static_cast<int64_t>(std::llround(days * 86400000.0)) +
           static_cast<int64_t>(std::llround((value - days) * 86400000.0));
}

// A query of its own on the statement's transaction.
void Open(TIBSQL& q, const std::string& text) {
    // Closing first lets a caller run several texts through one query object, as AfterInstall
    // does.
    q.Close();
    q.SetSQL(text);
    q.Prepare();
    q.ExecQuery();
}

// A null counts as 0. The max() and min() of an empty table are null, and AfterInstall relies on
// getting 0 for them.
int64_t Int64Of(TIBSQL& q, int i) { return q.Fields(i).GetIsNull() ? 0 : q.Fields(i).GetAsInt64(); }

}  // namespace

// ---------------------------------------------------------------- pieces

int64_t TDataNode::ReadId(const std::string& errorPrefix) const {
    // A table without an id column yields 0. Otherwise the whole text must be one integer: an
    // empty or missing value, "12a" or a number beyond 64 bits throws.
    const std::string& idField = parent_->IdField();
    if (idField.empty()) return 0;
    const std::string value = Value(idField).value_or("");
    int64_t id = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), id);
    if (value.empty() || ec != std::errc() || ptr != value.data() + value.size())
        throw ESchemerError(errorPrefix + "Neplatná hodnota pro " + idField + "! (" + value + ")");
    return id;
}

std::string TDataNode::SqlLiteral(const std::string& column, TFieldSubType type) const {
    // Numbers go into the statement unquoted, so they must pass IsNumberText first; texts are
    // quoted. Any other type becomes a parameter named after the column, which ProcessParams fills
    // once the statement is prepared.
    const std::string value = SqlValue(column).value_or("");
    switch (type) {
    case fstN:
        // Checked when read; an override is a number we made.
        if (!IsNumberText(value)) throw ESchemerError("Neplatná číselná hodnota " + column + ": \"" + value + "\"");
        return value;
    case fstQT:
        return Quoted(value);
    default:
        return ":" + column;
    }
}

std::string TDataNode::KeyConditions(int64_t id) const {
    // Each condition starts with "and", so the caller's text must already hold a "WHERE (1=1)".
    // The id comes from the argument and not from the record, which lets BuildUpdateSQL find a row
    // by its old id. Null keys need "is null", because "= null" matches no row. Key columns that
    // are neither fstN nor fstQT add no condition.
    std::string text;
    for (const auto& name : parent_->PKFields()) {
        if (SameTextAscii(name, parent_->IdField())) {
            text += "\r\nand (" + name + "=" + std::to_string(id) + ")";
            continue;
        }
        const auto type = parent_->FieldType(name);
        if (IsNull(name))
            text += "\r\nand (" + name + " is null)";
        else if (type == fstN || type == fstQT)
            text += "\r\nand (" + name + "=" + SqlLiteral(name, *type) + ")";
    }
    return text;
}

std::string TDataNode::BuildInsertSQL(int64_t id) const {
    // Columns and values grow side by side in the order of Fields(), so position n of one list
    // belongs to position n of the other. ORDER_ID is inserted as null even if the record has a
    // value; BuildUpdateSQL does write that value.
    std::string columns, values;
    for (const auto& f : parent_->Fields()) {
        if (!columns.empty()) columns += ",", values += ",";
        columns += f.name;
        if (SameTextAscii(f.name, parent_->IdField()))
            values += std::to_string(id);
        else if (IsNull(f.name) || f.name == "ORDER_ID")
            values += "null";
        else
            values += SqlLiteral(f.name, f.type);
    }
    return "INSERT INTO " + parent_->TableName() + " (" + columns + ")\r\n VALUES(" + values + ")";
}

std::string TDataNode::BuildUpdateSQL(int64_t keyId, int64_t newId) const {
    // keyId finds the row and newId is the id it gets; 0 for newId keeps the id. With keyId 12 and
    // newId -7 the text sets the id to -7 where it is 12.
    std::string sets;
    for (const auto& f : parent_->Fields()) {
        sets += f.name + "=";
        if (SameTextAscii(f.name, parent_->IdField()))
            sets += std::to_string(newId != 0 ? newId : keyId);
        else if (IsNull(f.name))
            sets += "null";
        else
            sets += SqlLiteral(f.name, f.type);
        sets += ",";
    }
    // Turns the comma after the last column into a blank. The test is needed because back() on an
    // empty string is undefined.
    if (!sets.empty()) sets.back() = ' ';
    return "UPDATE " + parent_->TableName() + " SET " + sets + " WHERE (1=1)" + KeyConditions(keyId);
}

bool TDataNode::CheckUpdate(TIBSQL& sql, int64_t id, TFlags& flags) {
    // Looks the record up by primary key and fills keyFound, customer, changed and newer. False
    // means that the query could not be opened or that the key matches more than one row. An
    // exception after opening is logged and the flags set so far stand, so an unreadable date
    // leaves changed false.
    const TDataNodes& t = *parent_;
    // The last-update column must come first in the list, as its value is read below as Fields(0).
    // The flag column is found by name.
    std::string columns = t.LastUpdateField();
    if (!t.FlagField().empty()) columns += (columns.empty() ? "" : ", ") + t.FlagField();
    // With neither column declared a constant is selected, since only the existence of the row
    // matters then.
    if (columns.empty()) columns = "cast(1 as smallint) as tmp ";
    TIBSQL q(sql.Database, sql.Transaction);
    bool ran = false;
    try {
        Open(q, "select " + columns + " from " + t.TableName() + " WHERE (1=1)" + KeyConditions(id));
        ran = true;
        // No row is a valid answer: keyFound stays false and the record may be inserted.
        if (q.Eof()) return true;
        flags.keyFound = true;
        if (!t.FlagField().empty()) flags.customer = Int64Of(q, q.GetFieldIndex(t.FlagField())) == 2;
        if (!t.LastUpdateField().empty()) {
            const auto value = Value(t.LastUpdateField());
            if (!value) throw EAssertionFailed("Pole " + t.LastUpdateField() + " nebylo nalezeno ve vstupním souboru.");
            int64_t record = 0;
            if (!ParseDocumentTime(*value, record)) throw ESchemerError("Chybný formát data " + *value);
            const int64_t row = DateTimeMs(q.Fields(0).GetAsDateTime());
            // Any difference in time counts as a change, but only a row older than the record
            // makes the record newer. A row at 1000 ms and a record at 2000 ms set both flags; the
            // reverse sets changed alone.
            flags.changed = row != record;
            flags.newer = row < record;
        } else {
            // Without a timestamp nothing can be compared, so a table with columns beyond its key
            // counts as changed and newer on each run. A table of key columns only has nothing to
            // update.
            flags.changed = flags.newer = t.Fields().size() > t.PKFields().size();
        }
        // A second row means that the key does not identify one record, and the result is false.
        q.Next();
        return q.Eof();
    } catch (const std::exception& e) {
        GetLogger().LogException(e, 0, "Interní chyba " + GetTag() + ".CheckUpdate");
        return ran;
    }
}

bool TDataNode::CheckDiff(TIBSQL& sql, TFlags& flags) {
    // Searches by the SK fields instead of the primary key, to find a row that stands for the same
    // record under another id. The result follows the same rule as in CheckUpdate: false for a
    // query that did not open or for more than one row.
    const TDataNodes& t = *parent_;
    const std::vector<std::string> sk = t.SKFields();
    std::string text = "select " + (t.IdField().empty() ? std::string("cast(1 as smallint) as tmp") : t.IdField()) +
                       " from " + t.TableName() + " WHERE (1=1) ";
    for (const auto& f : t.Fields()) {
        // The loop runs over the declared fields because the type is needed to write the value. SK
        // names must match the field names exactly, including case.
        if (std::find(sk.begin(), sk.end(), f.name) == sk.end()) continue;
        const auto value = Value(f.name);
        if (!value)
            text += "\r\nand (" + f.name + " is null)";
        else if (f.type == fstN)
            text += "\r\nand (" + f.name + "=" + *value + ")";
        else if (f.type == fstQT)
            text += "\r\nand (" + f.name + "=" + Quoted(*value) + ")";
    }
    TIBSQL q(sql.Database, sql.Transaction);
    bool ran = false;
    try {
        Open(q, text);
        ran = true;
        if (q.Eof()) return true;
        flags.skFound = true;
        flags.skId = TrimWhiteSpace(q.Fields(0).GetAsString());
        // Both ids are compared as text, hence the trimming of the database value.
        flags.otherRecord = flags.skId != Value(t.IdField()).value_or("");
        q.Next();
        return q.Eof();
    } catch (const std::exception& e) {
        GetLogger().LogException(e, 0, "Vyjímka v " + GetTag() + ".CheckDiff");
        return ran;
    }
}

int64_t TDataNode::NextId(TIBSQL& sql, int step) {
    // gen_id moves the generator by step and returns the new value; a later rollback does not take
    // that back. -1 is returned when the query gives no row.
    TIBSQL q(sql.Database, sql.Transaction);
    Open(q, "select gen_id(" + parent_->Generator() + ", " + std::to_string(step) + ") as GEN from dual");
    return q.Eof() ? -1 : Int64Of(q, 0);
}

// The blob file of an EB value below the package folder; "\" separates
// folders. Nothing when the name would lead out of the package.
std::optional<fs::path> PackageFile(const std::string& baseFolder, const std::string& subFolder,
                                    const std::string& name) {
    // With subfolder DOC and name "img\1.bin" the result is DOC/img/1.bin below the base folder.
    std::string relative = subFolder.empty() ? name : subFolder + "/" + name;
    for (char& c : relative)
        if (c == '\\') c = '/';
    // Normalizing first resolves inner "..", so one that leads out can only remain at the front:
    // "DOC/../../x" becomes "../x" and is refused, while "DOC/../x" becomes "x" and stays in the
    // package.
    const fs::path rel = fs::path(relative).lexically_normal();
    if (rel.is_absolute() || rel.empty() || *rel.begin() == "..") return std::nullopt;
    return fs::path(baseFolder) / rel;
}

bool TDataNode::ProcessParams(TIBSQL& sql) {
    // Fills the parameters that SqlLiteral left in the text, so the statement must be prepared
    // already. False tells RunStatement not to execute it. The loop goes on after an unreadable
    // file, so one pass logs every file that fails.
    bool ok = true;
    for (int i = 0; i < sql.Params().GetCount(); ++i) {
        TIBXSQLVAR& p = sql.Params()[i];
        const std::string name = p.GetName();
        const TFieldDecl* field = nullptr;
        for (const auto& f : parent_->Fields())
            if (SameTextAscii(f.name, name)) field = &f;
        const auto value = field ? Value(field->name) : std::nullopt;
        if (field && !value) {
            p.SetNull();
        } else if (field && field->type == fstCB) {
            // An empty text is stored as null, and so is an empty file below.
            if (value->empty()) p.SetNull(); else p.SetAsString(*value);
        } else if (field && field->type == fstEB) {
            const std::string base = RootOf(*this).BaseFolder();
            const auto file = PackageFile(base, GetTag(), *value);
            const std::string shown = base + GetTag() + "\\" + *value;
            std::string bytes;
            try {
                if (!file || !fs::is_regular_file(*file)) throw ESchemerError("Soubor nelze otevřít.");
                bytes = ReadFileBytes(*file);
            } catch (const std::exception& e) {
                GetLogger().LogException(e, 0, "Chyba " + GetTag() + ".ProcessParams");
                GetLogger().LogLevel(TLogMsgType::DESC, "soubor: " + shown);
                ok = false;
                continue;
            }
            if (bytes.empty()) p.SetNull(); else p.SetAsString(bytes);
        } else {
            // The parameter matches no declared column, or its column is neither fstCB nor fstEB,
            // so there is no value to give it.
            ok = false;
        }
    }
    return ok;
}

bool TDataNode::RunStatement(TIBSQL& sql, const std::string& text, bool failOnDbError) {
    // Runs one insert or update that must touch exactly one row; zero or several rows give false.
    // Unfilled parameters only add the record to the unwritten ones and leave the result true. A
    // database error is noted there too, and failOnDbError decides whether it also gives false.
    // Other exceptions pass to the caller.
    TQV_Logger& log = GetLogger();
    sql.Close();
    sql.SetSQL(text);
    bool result = true;
    try {
        sql.Prepare();
        if (!ProcessParams(sql)) {
            RootOf(*this).NoteUnwritten(GetCaption());
        } else {
            sql.ExecQuery();
            if (sql.RowsAffected == 0) {
                log.Log("Zápis záznamu selhal.");
                result = false;
            } else if (sql.RowsAffected > 1) {
                log.Log("Logická chyba: bylo aktualizováno " + std::to_string(sql.RowsAffected) +
                        " záznamů (více jak jeden).");
                result = false;
            }
        }
    } catch (const EDBError& e) {
        log.LogException(e, 0, "Selhal zápis záznamu.");
        RootOf(*this).NoteUnwritten(GetCaption());
        result = !failOnDbError;
    }
    // The query object is shared by all records, so it is handed back closed and without text.
    sql.Close();
    sql.SetSQL("");
    return result;
}

// ---------------------------------------------------------------- record

namespace {

std::string DiffDetail(const TDataNode::TFlags& f) {
    std::string d = f.keyFound ? "PK existuje," : "PK neexistuje,";
    d += f.skFound ? " SK existuje" : " SK neexistuje";
    if (f.skFound) d += f.otherRecord ? " v rozdílných záznamech," : " v jednom záznamu,";
    if (f.changed) d += " změna dle PK,";
    if (f.newer) d += " novější v XML dle PK,";
    // Replaces the last comma by a full stop. With only skFound and otherRecord set the text is
    // "PK neexistuje, SK existuje v rozdílných záznamech."
    if (const size_t comma = d.rfind(','); comma != std::string::npos) d[comma] = '.';
    return d;
}

}  // namespace

bool TDataNode::make(TIBSQL& sql) { return InstallGeneral(sql); }

bool TDataNode::InstallGeneral(TIBSQL& sql) {
    // Reads the id, lets CheckUpdate and CheckDiff fill the flags, chooses at most one statement
    // from them and runs it. Leaving a record alone is a success; false makes the loops in
    // TDataNodes stop.
    TQV_Logger& log = GetLogger();
    TLogBlockGuard block(log, GetCaption());
    try {
        const int64_t id = ReadId();
        TFlags f;
        if (!CheckUpdate(sql, id, f)) {
            log.LogLevel(TLogMsgType::ERROR, "Vnitřní chyba TDataNode.CheckUpdate.");
            return false;
        }
        // Ids below 1 belong to the solution. A positive id whose row carries the customer flag
        // takes the same branch and may be overwritten there.
        const bool solutionRecord = id < 1 || f.customer;
        if (!solutionRecord) log.LogLevel(TLogMsgType::WARNING, "Zákaznický záznam (ID>0)");
        if (!parent_->SKText().empty() && !CheckDiff(sql, f)) {
            log.LogLevel(TLogMsgType::ERROR, "Vnitřní chyba TDataNode.CheckDiff.");
            return false;
        }
        std::string text;
        // The SK is already held by a row with another id, so writing this record under its own id
        // would leave two rows with one SK.
        const bool clash = f.skFound && f.otherRecord;
        if (solutionRecord) {
            // The order of the tests matters: a clash rules out writing before anything else, and
            // an unchanged row is left alone before the customer flag is looked at.
            if (f.keyFound && clash) {
                log.Log("Záznam nelze zapsat, existuje záznam se shodným SK ale jiným PK.");
            } else if (f.keyFound && !f.changed) {
                // Being tested before newer, the customer flag lets even an older incoming record
                // replace a changed row.
                log.Log("Záznam nebyl změnen.");
            } else if (f.keyFound && f.customer) {
                log.Log("Záznam bude aktualizován, dojde k zahození zákaznické modifikace.");
                text = BuildUpdateSQL(id, 0);
            } else if (f.keyFound && f.newer) {
                log.Log("Záznam bude aktualizován, příchozí je novější.");
                text = BuildUpdateSQL(id, 0);
            } else if (f.keyFound) {
                log.Log("Záznam nebude aktualizován, příchozí je starší verze.");
            } else if (f.skFound) {
                // The key is free but the SK exists, so the existing row is moved to the record's
                // id and its other columns are overwritten. If skId is "12" and the id is -7, row
                // 12 becomes row -7.
                log.Log("Změna ID záznamu z " + f.skId + " na " + std::to_string(id) + ".");
                int64_t oldId = 0;
                std::from_chars(f.skId.data(), f.skId.data() + f.skId.size(), oldId);
                text = BuildUpdateSQL(oldId, id);
            } else {
                log.Log("Záznam bude vložen.");
                text = BuildInsertSQL(id);
            }
        } else {
            // The customer flag is false throughout this branch, so the timestamps alone decide
            // about an existing row.
            if (f.keyFound && !clash && !f.changed) {
                log.Log("Záznam nebyl změněn, aktualizace nebude provedena.");
            } else if (f.keyFound && !clash && f.newer) {
                log.Log("Záznam bude aktualizován.");
                text = BuildUpdateSQL(id, 0);
            } else if (f.keyFound && !clash) {
                log.Log("Záznam byl změněn, ale změna v cíli je novější, aktualizace nebude provedena.");
            } else if (f.keyFound) {
                log.Log("Zmenit PK");
            } else if (!f.skFound) {
                log.Log("Záznam bude vložen.");
                text = BuildInsertSQL(id);
            } else {
                // Unlike the solution branch, this one does not re-number the row that holds the
                // SK; it keeps its id and content.
                log.Log("Záznam nebude aktualizován, došlo by k přepisu zákaznických dat.");
                log.LogLevel(TLogMsgType::DESC, DiffDetail(f));
            }
        }
        // Passing false means that a database error marks the record as unwritten and the
        // installation continues, while a wrong row count still ends it.
        return text.empty() || RunStatement(sql, text, false);
    } catch (const std::exception& e) {
        log.LogException(e, 0, "Vnitřní chyba - neočekávaná vyjímka v " + GetTag() + ".make");
        return false;
    }
}

// ---------------------------------------------------------------- tables

bool TDataNodes::InstallItems(const std::string& itemName, TIBSQL& sql) {
    // Installs only the children with the given tag and adjusts the table's generator after the
    // last one. A child that fails ends the loop at once, and the generator is then left as it is.
    for (current_ = 0; current_ < children_.size(); ++current_) {
        TBaseDataNode& child = *children_[current_];
        if (child.GetTag() != itemName) continue;
        Report(GetProgress(), 0, child.GetCaption());
        if (!child.make(sql)) return false;
        child.AfterInstall(sql);
    }
    return AfterInstall(sql);
}

bool TDataNodes::make(TIBSQL& sql) {
    // Takes children of any tag and reports no progress. Unlike InstallItems it does not call this
    // node's own AfterInstall.
    for (current_ = 0; current_ < children_.size(); ++current_) {
        TBaseDataNode& child = *children_[current_];
        if (!child.make(sql)) return false;
        child.AfterInstall(sql);
    }
    return true;
}

bool TDataNodes::AfterInstall(TIBSQL& sql) {
    // Without an id column, or with "*" as generator, there is nothing to adjust.
    if (id_.empty() || gen_ == "*") return true;
    const std::string gen = Generator();
    try {
        TIBSQL q(sql.Database, sql.Transaction);
        // A step of 0 reads the generator without moving it.
        Open(q, "select gen_id(" + gen + ", 0) as cID from dual");
        const int64_t current = Int64Of(q, 0);
        Open(q, "select max(" + id_ + ") as mID from " + table_);
        const int64_t highest = std::max<int64_t>(1, Int64Of(q, 0));
        Open(q, "select min(" + id_ + ") as mID from " + table_);
        // Negative ids count by their size, so the generator must also pass the lowest one. With
        // ids from -40 to 25 and the generator at 10, highest is 25, lowest is 40 and the
        // generator is set to 40. An empty table gives 1 for both.
        const int64_t lowest = std::max<int64_t>(1, -Int64Of(q, 0));
        q.Close();
        // The generator is only ever raised; lowering it could hand out ids again.
        if (current < highest || current < lowest) {
            const std::string value = std::to_string(std::max(highest, lowest));
            Open(q, "SET GENERATOR " + gen + " TO " + value);
            q.Close();
            GetLogger().Log("Generátor " + gen + " byl nastaven na " + value);
        }
    } catch (const std::exception& e) {
        // A failure here is logged but does not fail the installation, as the records are already
        // written.
        GetLogger().LogException(e, 0, "Chyba " + itemName_ + " při nastavení generátoru pro " + id_);
    }
    return true;
}

}  // namespace kx::schemer
