// kxpim DIR list contacts|tasks|appointments
// kxpim DIR add KIND JSON            prints the new EntryID
// kxpim DIR update KIND ID JSON
// kxpim DIR delete KIND ID
// kxpim DIR find KIND SOL,ID         prints the index or -1
// kxpim DIR set-key KIND ID SOL,ID
// kxpim DIR set-lastsync KIND ID DATETIME|0
// kxpim DIR same KIND JSON JSON      prints true or false
// kxpim DIR script new|update KIND JSON MAPPING [--sol N] [--rid N] [--user N] [--time T]
//                                    prints the object script of one item;
//                                    MAPPING holds the class's stored lines
// kxpim DIR sync --port N --alias A --user U --password P
//                                    runs the stored range against KxSrv4 and
//                                    prints the result and one line per pair
// Records are JSON objects with the fields by their record names; dates are
// "yyyy-mm-dd hh:nn:ss" ("" for none), Key is "sol,id". A failure prints
// "error: " and the reason and exits with 1.
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "kxpim_run.h"
#include "client/core/pim/outlook_ole_application.h"
#include "client/core/pim/pim_folder_store.h"
#include "client/core/pim/pim_record_fields.h"

namespace {

using namespace kx;

// Turns command line arguments into calls on an Outlook application object that works on a folder
// store in the given directory. The chosen kind selects a table of field descriptions, and with it
// records are converted from and to JSON by shared templates. MakeKind binds that table and the
// matching member functions into one set of operations, so the command code never deals with a
// record type. Errors travel as exceptions up to main, which prints them and sets the exit code.
struct TKxpimError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string DateText(TDateTime value) {
    // Zero stands for no date and becomes an empty string, which DateOf turns back into 0.
    if (value == 0) return {};
    const DateTimeParts p = DecodeDateTime(value);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return buffer;
}

TDateTime DateOf(const std::string& text) {
    // Both spellings of no date give 0, so set-lastsync can be called with a plain 0.
    if (text.empty() || text == "0") return 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The number of values read tells the forms apart: 3 is a date alone, 6 a date with time.
    // "2024-05-01 10:30" gives 5 and is refused.
    const int read = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    TDateTime date = 0, time = 0;
    // With a date alone the hour, minute and second keep their 0, so the result is midnight. The
    // Try functions refuse values out of range, such as month 13.
    if ((read != 3 && read != 6) || !TryEncodeDate(y, mo, d, date) || !TryEncodeTime(h, mi, s, 0, time))
        throw TKxpimError("\"" + text + "\" is not a date");
    return CombineDateTime(date, time);
}

TRPL_KEY KeyOf(const std::string& text) {
    TRPL_KEY key;
    const size_t comma = text.find(',');
    try {
        // Thrown inside the try on purpose: the handler below replaces it, so a missing comma gets
        // the same message as a bad number.
        if (comma == std::string::npos) throw TKxpimError("");
        key.DbID = std::stoll(text.substr(0, comma));
        key.ID = std::stoll(text.substr(comma + 1));
    } catch (const std::exception&) {
        throw TKxpimError("\"" + text + "\" is not a key sol,id");
    }
    return key;
}

// Builds the object field by field from the table, so a field added there appears in the output
// without a change here.
template <class Record>
QJsonObject ToJson(const Record& record, const std::vector<TPimField<Record>>& fields) {
    QJsonObject object;
    for (const auto& field : fields) {
        // The length is passed along, so the name need not end with a null character.
        const QString name = QString::fromUtf8(field.Name.data(), static_cast<int>(field.Name.size()));
        // Member is a variant of member pointers. The lambda is compiled once for each pointer
        // type, and if constexpr keeps the one branch that fits the field.
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(record.*member)>;
                const T& value = record.*member;
                // Dates and keys are written as text in the same form that FromJson reads. The
                // last branch takes the types a JSON value holds directly, such as bool and int.
                if constexpr (std::is_same_v<T, std::string>) object[name] = QString::fromStdString(value);
                else if constexpr (std::is_same_v<T, TDateTime>) object[name] = QString::fromStdString(DateText(value));
                else if constexpr (std::is_same_v<T, TRPL_KEY>)
                    object[name] = QString::fromStdString(std::to_string(value.DbID) + "," + std::to_string(value.ID));
                else object[name] = value;
            },
            field.Member);
    }
    return object;
}

// The reverse of ToJson. The loop follows the table and not the JSON, so names the table does not
// know are ignored.
template <class Record>
Record FromJson(const std::string& text, const std::vector<TPimField<Record>>& fields) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    // Covers text that does not parse as well as valid JSON of another shape, such as an array.
    if (!doc.isObject()) throw TKxpimError("the record is not a JSON object: " + error.errorString().toStdString());
    const QJsonObject object = doc.object();
    Record record;
    for (const auto& field : fields) {
        const QJsonValue value = object.value(QString::fromUtf8(field.Name.data(), static_cast<int>(field.Name.size())));
        // A missing field keeps the default of a new record. A JSON null is not undefined and goes
        // on to the conversion, where it gives empty text, 0 or false, but an error for a key.
        if (value.isUndefined()) continue;
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(record.*member)>;
                T& target = record.*member;
                // A date may come as text or as a plain number, which is taken as the date value
                // itself. Bool has its own branch, so that toInt is left for the remaining number
                // fields.
                if constexpr (std::is_same_v<T, std::string>) target = value.toString().toStdString();
                else if constexpr (std::is_same_v<T, TDateTime>)
                    target = value.isDouble() ? value.toDouble() : DateOf(value.toString().toStdString());
                else if constexpr (std::is_same_v<T, TRPL_KEY>) target = KeyOf(value.toString().toStdString());
                else if constexpr (std::is_same_v<T, bool>) target = value.toBool();
                else target = value.toInt();
            },
            field.Member);
    }
    return record;
}

// The operations of one kind of item.
struct TKind {
    // std::function hides the record type, so the three kinds share this one struct although their
    // member functions have different signatures.
    std::function<void(TOutlookOLEApplication&)> List;
    std::function<bool(TOutlookOLEApplication&, const std::string&)> Add;
    std::function<bool(TOutlookOLEApplication&, const std::string&, const std::string&)> Update;
    std::function<bool(TOutlookOLEApplication&, const std::string&)> Delete;
    std::function<int(TOutlookOLEApplication&, const TRPL_KEY&)> Find;
    std::function<bool(TOutlookOLEApplication&, const std::string&, const TRPL_KEY&)> SetKey;
    std::function<bool(TOutlookOLEApplication&, const std::string&, TDateTime)> SetLastSync;
    // Takes no application, since it compares two JSON texts and needs no store.
    std::function<bool(const std::string&, const std::string&)> Same;
};

// Ties one record type to its operations. Record is deduced from the field table and must agree
// with every member pointer, so mixing up two kinds does not compile. The lambdas copy the
// pointers but refer to the table, which therefore has to outlive the returned TKind.
template <class Record>
TKind MakeKind(const std::vector<TPimField<Record>>& fields, int (TOutlookOLEApplication::*count)(),
               bool (TOutlookOLEApplication::*get)(int, Record&),
               bool (TOutlookOLEApplication::*add)(const Record&),
               bool (TOutlookOLEApplication::*update)(const std::string&, const Record&),
               bool (TOutlookOLEApplication::*del)(const std::string&),
               int (TOutlookOLEApplication::*find)(const TRPL_KEY&),
               bool (TOutlookOLEApplication::*setKey)(const std::string&, const TRPL_KEY&),
               bool (TOutlookOLEApplication::*setLastSync)(const std::string&, TDateTime),
               bool (*same)(const Record&, const Record&)) {
    TKind kind;
    kind.List = [=, &fields](TOutlookOLEApplication& app) {
        const int n = (app.*count)();
        // Items are numbered from 1 to n, not from 0.
        for (int i = 1; i <= n; ++i) {
            Record record;
            // Throws at the first item that cannot be read; the lines printed before it remain in
            // the output.
            if (!(app.*get)(i, record)) throw TKxpimError(app.LastError());
            // Compact form keeps each record on one line, so callers can read the output line by
            // line.
            std::cout << QJsonDocument(ToJson(record, fields)).toJson(QJsonDocument::Compact).toStdString() << "\n";
        }
    };
    kind.Add = [=, &fields](TOutlookOLEApplication& app, const std::string& json) {
        // The JSON is converted before the call, so a bad record throws without the store having
        // been changed.
        return (app.*add)(FromJson(json, fields));
    };
    kind.Update = [=, &fields](TOutlookOLEApplication& app, const std::string& id, const std::string& json) {
        // The record passed on is complete: fields absent from the JSON hold their defaults, not
        // the values of the stored item.
        return (app.*update)(id, FromJson(json, fields));
    };
    kind.Delete = [=](TOutlookOLEApplication& app, const std::string& id) { return (app.*del)(id); };
    kind.Find = [=](TOutlookOLEApplication& app, const TRPL_KEY& key) { return (app.*find)(key); };
    kind.SetKey = [=](TOutlookOLEApplication& app, const std::string& id, const TRPL_KEY& key) {
        return (app.*setKey)(id, key);
    };
    kind.SetLastSync = [=](TOutlookOLEApplication& app, const std::string& id, TDateTime when) {
        return (app.*setLastSync)(id, when);
    };
    kind.Same = [=, &fields](const std::string& a, const std::string& b) {
        return same(FromJson(a, fields), FromJson(b, fields));
    };
    return kind;
}

TKind KindOf(const std::string& name) {
    using A = TOutlookOLEApplication;
    // The names must be the same as in ItemOf, which makes the same choice for the script command.
    if (name == "contacts")
        return MakeKind(ContactFields(), &A::ContactCount, &A::GetContact, &A::AddContact, &A::UpdateContact,
                        &A::DeleteContact, &A::FindContact, &A::SetContactKey, &A::SetContactLastSync,
                        &SameContactItem);
    if (name == "tasks")
        return MakeKind(TaskFields(), &A::TaskCount, &A::GetTask, &A::AddTask, &A::UpdateTask, &A::DeleteTask,
                        &A::FindTask, &A::SetTaskKey, &A::SetTaskLastSync, &SameTaskItem);
    if (name == "appointments")
        return MakeKind(AppointmentFields(), &A::AppointmentCount, &A::GetAppointment, &A::AddAppointment,
                        &A::UpdateAppointment, &A::DeleteAppointment, &A::FindAppointment, &A::SetAppointmentKey,
                        &A::SetAppointmentLastSync, &SameAppointmentItem);
    throw TKxpimError("unknown kind \"" + name + "\"");
}

// The item of the kind from its JSON text.
TSyncItem ItemOf(const std::string& kind, const std::string& json) {
    // Each record type converts to TSyncItem on return, so the script code receives one type for
    // all kinds.
    if (kind == "contacts") return FromJson(json, ContactFields());
    if (kind == "tasks") return FromJson(json, TaskFields());
    if (kind == "appointments") return FromJson(json, AppointmentFields());
    throw TKxpimError("unknown kind \"" + kind + "\"");
}

int Run(const std::vector<std::string>& args) {
    // sync and script are picked out before KindOf, because their third argument is an option or
    // new|update and would be refused as an unknown kind.
    if (args.size() >= 2 && args[1] == "sync") return RunKxpimSync(args);
    if (args.size() >= 6 && args[1] == "script")
        return RunKxpimScript(args, ItemOf(args[3], args[4]), [](const std::string& t) { return DateOf(t); });
    if (args.size() < 3) throw TKxpimError("usage: kxpim DIR COMMAND KIND ...");
    const std::string& command = args[1];
    // An unknown kind throws here, before the store is opened.
    const TKind kind = KindOf(args[2]);
    // The count includes the directory and the command itself: update needs 5, for DIR, update,
    // KIND, ID and JSON. More arguments are refused as well as fewer.
    const auto need = [&](size_t count) {
        if (args.size() != count) throw TKxpimError("wrong number of arguments for " + command);
    };
    // Answered before the application is created, so the directory is not opened. The exit code is
    // 0 for false too; the answer is in the output.
    if (command == "same") {
        need(5);
        std::cout << (kind.Same(args[3], args[4]) ? "true" : "false") << "\n";
        return 0;
    }
    // The application takes ownership of the store. The commands below need the connection, so a
    // failed Connect ends the run.
    TOutlookOLEApplication app(std::make_unique<TPimFolderStore>(args[0]));
    if (!app.Connect()) throw TKxpimError(app.LastError());
    // The operations report failure as false and leave the reason in LastError, which is turned
    // into an exception here.
    const auto check = [&](bool ok) {
        if (!ok) throw TKxpimError(app.LastError());
    };
    if (command == "list") {
        need(3);
        kind.List(app);
    } else if (command == "add") {
        need(4);
        check(kind.Add(app, args[3]));
        // Read after the check, so an id is printed just for an add that succeeded.
        std::cout << app.LastAddedEntryID() << "\n";
    } else if (command == "update") {
        need(5);
        check(kind.Update(app, args[3], args[4]));
    } else if (command == "delete") {
        need(4);
        check(kind.Delete(app, args[3]));
    } else if (command == "find") {
        need(4);
        // Not passed through check: -1 is a valid answer for a key that is not found, and the exit
        // code stays 0.
        std::cout << kind.Find(app, KeyOf(args[3])) << "\n";
    } else if (command == "set-key") {
        need(5);
        check(kind.SetKey(app, args[3], KeyOf(args[4])));
    } else if (command == "set-lastsync") {
        need(5);
        // An empty text or 0 passes the value 0, which stands for no date.
        check(kind.SetLastSync(app, args[3], DateOf(args[4])));
    } else {
        throw TKxpimError("unknown command \"" + command + "\"");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // The program name is left out, so args[0] is the directory and args[1] the command.
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return Run(args);
    } catch (const std::exception& e) {
        // The reason goes to standard output like the results, so a caller has to look at the exit
        // code or the "error: " prefix to tell them apart.
        std::cout << "error: " << e.what() << "\n";
        return 1;
    }
}
