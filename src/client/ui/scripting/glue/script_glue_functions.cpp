// The functions every script of the client gets, in the order the compiler
// learns them, whatever its {$USES directive says.
#include <QApplication>
#include <QInputDialog>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "client/ui/scripting/glue/script_glue_internal.h"
#include "client/ui/scripting/glue/script_host_glue.h"
#include "client/ui/scripting/glue/script_table_files.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/records/dataset_fields.h"
#include "common/text/code_pages.h"
#include "common/text/date_time.h"
#include "common/text/float_format.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/ui/model/property_paths.h"
#include "common/script_ui/script_strings.h"

namespace kx {

namespace {

namespace fs = std::filesystem;
using THostCall = std::function<void(TScriptCall&)>;

// One row of the table: the declaration in the script's language and the code behind it. A row
// with a null Declaration is no function but marks a place in the order.
struct TGlueFunction {
    const char* Declaration;
    THostCall Call;
};

// A string literal passed to Result would choose this bool overload, since C++ prefers turning a
// pointer into bool to building a std::string. Texts have to be std::string already.
void Result(TScriptCall& c, bool v) { c.Result() = TScriptValue::Bool(v); }
void Result(TScriptCall& c, const std::string& v) { c.Result() = TScriptValue::Str(v); }
// Numbers have names of their own because an integer or double given to Result would silently
// become a Boolean.
void ResultInt(TScriptCall& c, int64_t v) { c.Result() = TScriptValue::Int(v); }
void ResultFloat(TScriptCall& c, double v) { c.Result() = TScriptValue::Float(v); }

// A script may pass a whole number for a floating-point or date argument; it then lies in the
// integer field.
double Number(const TScriptValue& v) { return v.kind == TScriptValueKind::Float ? v.f : static_cast<double>(v.i); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Null when no window of the application is active; the input dialogs then open without a parent.
QWidget* ActiveWindow() { return QApplication::activeWindow(); }

// A string list argument of the script: its lines, or nothing for nil.
TScriptStrings* StringsArg(TScriptCall& c, size_t n) { return ScriptHostAs<TScriptStrings>(c.Arg(n)); }

// Appends the found names to what the script's list already holds and sets the lines once at the
// end. For a nil list the result is dropped.
void FillStrings(TScriptCall& c, size_t n, const TFileList& list) {
    if (TScriptStrings* s = StringsArg(c, n)) {
        std::vector<std::string> lines = s->Lines();
        lines.insert(lines.end(), list.begin(), list.end());
        s->SetLines(std::move(lines));
    }
}

// The file system's root and the user's home are never emptied by a script.
bool ProtectedByScript(const std::string& dir) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::path(dir), ec);
    // A path that cannot be resolved counts as protected, which makes the deleting functions
    // refuse it.
    if (ec || p.empty()) return true;
    if (p == p.root_path()) return true;
    // Without HOME in the environment only the root is compared.
    if (const char* home = std::getenv("HOME")) {
        const fs::path h = fs::weakly_canonical(fs::path(home), ec);
        if (!ec && p == h) return true;
    }
    return false;
}

// Deletes the folder's content, then the folder.
bool DeleteWholeTree(const std::string& dir) {
    if (dir.empty() || ProtectedByScript(dir)) return false;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return false;
    // Removing the folder itself works only once it is empty, so anything DeleteTree left behind
    // makes the result false.
    return DeleteTree(dir) && fs::remove(dir, ec) && !ec;
}

// The file's age as the packed DOS date-time; -1 when it is missing.
int64_t PackedFileAge(const std::string& file) {
    if (!FileExistsEx(file)) return -1;
    const DateTimeParts p = DecodeDateTime(GetFileDateTime(file));
    // Year since 1980, month and day are packed as 7, 4 and 5 bits; the time below takes 5, 6 and
    // 5 bits. For 2024-03-15 10:20:30 the date is 44 * 512 + 3 * 32 + 15 = 22639 and the time 10 *
    // 2048 + 20 * 32 + 15 = 21135.
    const int64_t date = ((p.year - 1980) << 9) | (p.month << 5) | p.day;
    // Only five bits remain for the seconds, so they are stored halved and odd seconds are rounded
    // down.
    const int64_t time = (p.hour << 11) | (p.minute << 5) | (p.second / 2);
    // The date takes the upper half, so the numbers of two files compare in order of time.
    return (date << 16) | time;
}

// ATime plus the hours, minutes, seconds and milliseconds; a negative result
// moves up by a day.
double IncTimes(double at, int64_t hours, int64_t minutes, int64_t seconds, int64_t msecs) {
    // Whole days are split off the hours first: 30 hours add 1 here and the remaining 6 hours add
    // 0.25 below.
    double r = at + static_cast<double>(hours / 24);
    r += static_cast<double>(((hours % 24) * 3600 + minutes * 60 + seconds) * 1000 + msecs) / 86400000.0;
    // For 06:00 (0.25) and -8 hours, r is about -0.083 and becomes 0.917, which is 22:00 on the
    // clock. Only one day is added, so a result below -1 stays negative.
    if (r < 0) r += 1;
    return r;
}

// Finds hits in a lowered copy but cuts the pieces from the original, so untouched text keeps its
// case. This depends on lowering not changing the length, or the offsets would no longer fit.
std::string ReplaceText(const std::string& s, const std::string& from, const std::string& to, bool all, bool ignoreCase) {
    // An empty pattern would be found at every position without moving on, so the text is returned
    // as it is.
    if (from.empty()) return s;
    const std::string hay = ignoreCase ? AsciiLowerCase(s) : s;
    const std::string needle = ignoreCase ? AsciiLowerCase(from) : from;
    std::string out;
    size_t at = 0;
    for (;;) {
        const size_t hit = hay.find(needle, at);
        if (hit == std::string::npos) break;
        out += s.substr(at, hit - at) + to;
        // The search continues in the source behind the hit; inserted text is never searched, even
        // if it contains the pattern.
        at = hit + from.size();
        if (!all) break;
    }
    return out + s.substr(at);
}

// The shell opens a document with its program; a program runs itself.
bool ShellStart(const std::string& file, const std::string& params, bool wait, int* exitCode = nullptr) {
    if (file.empty()) return false;
    QStringList args = QProcess::splitCommand(Q(params));
    QString program = Q(file);
    std::error_code ec;
    const bool runnable = fs::is_regular_file(file, ec) && access(file.c_str(), X_OK) == 0;
    if (!runnable && !fs::exists(file, ec) && QUrl(program).scheme().size() < 2) {
        // A program by name on the path.
        const QStringList split = QProcess::splitCommand(program);
        if (split.isEmpty()) return false;
        program = split.front();
        // The name may bring arguments of its own: "tool -a" with the parameters "b" runs tool
        // with -a and b.
        args = split.mid(1) + args;
    } else if (!runnable) {
        // The opener gets the document alone; the caller's parameters are not passed on.
        args = {program};
        program = "xdg-open";
    }
    // A detached process outlives the client and reports no exit code, so exitCode is not touched
    // on this way out.
    if (!wait) return QProcess::startDetached(program, args);
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted()) return false;
    // Waits without a time limit and blocks the calling thread. For a document it is xdg-open that
    // is waited for, which may end while the viewer is still open.
    process.waitForFinished(-1);
    if (exitCode) *exitCode = process.exitCode();
    return true;
}

std::string FileName(const std::string& path) { return fs::path(path).filename().string(); }

// Keeps the delimiter at the end, so "/a/b.txt" gives "/a/"; a bare file name gives the empty
// string. Backslash and colon count as delimiters too.
std::string FilePath(const std::string& path) {
    const size_t slash = path.find_last_of("/\\:");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Replaces from the last dot on: "/a/x.tar.gz" with ".bak" gives "/a/x.tar.bak". The new extension
// brings its own dot, and an empty one removes the old extension.
std::string ChangeExt(const std::string& path, const std::string& ext) {
    const size_t slash = path.find_last_of("/\\:");
    const size_t dot = path.rfind('.');
    // A dot before the last delimiter belongs to a folder name, so "/a.d/file" with ".txt" becomes
    // "/a.d/file.txt".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}

// Counts positions from 1 as script strings do, with 0 for no hit: "." in "a.b.c" gives 4. The
// loop runs on i and reads i - 1, so the unsigned counter never passes below zero.
int64_t LastDelimiterOf(const std::string& delimiters, const std::string& s) {
    for (size_t i = s.size(); i > 0; --i)
        if (delimiters.find(s[i - 1]) != std::string::npos) return static_cast<int64_t>(i);
    return 0;
}

// Doubles each quote inside the text and puts one at both ends: it's with a single quote becomes
// 'it''s'.
std::string AnsiQuoted(const std::string& s, char quote) {
    std::string out(1, quote);
    for (char ch : s) {
        out += ch;
        if (ch == quote) out += ch;
    }
    return out + quote;
}

// The system OEM (852) and ANSI (1250) conversions over our UTF-8 texts: a
// string's characters stand for its bytes in the ANSI code page.
std::string AnsiToOemText(const std::string& s) {
    // The inner call makes the OEM bytes and the outer one reads the same bytes as ANSI
    // characters. "é" is byte 0x82 in 852, and 0x82 in 1250 is the low quote "‚", so that is what
    // the script sees.
    return ConvertCodePage(ConvertCodePage(s, kCodePageUtf8, kCodePageCp852), kCodePageCp1250, kCodePageUtf8);
}
std::string OemToAnsiText(const std::string& s) {
    // The same two steps with the code pages exchanged, which turns the low quote of byte 0x82
    // back into "é".
    return ConvertCodePage(ConvertCodePage(s, kCodePageUtf8, kCodePageCp1250), kCodePageCp852, kCodePageUtf8);
}

// Kinds without a case here, null among them, become an invalid QVariant.
QVariant VariantOf(const TScriptValue& v) {
    switch (v.kind) {
        case TScriptValueKind::Integer: return QVariant(static_cast<qlonglong>(v.i));
        case TScriptValueKind::Float: return QVariant(v.f);
        case TScriptValueKind::Boolean: return QVariant(v.i != 0);
        case TScriptValueKind::String: return QVariant(Q(v.s));
        default: return QVariant();
    }
}

// The reverse of VariantOf for values read from properties. Invalid and null variants give the
// script's null, and a type without a case here arrives as its text.
TScriptValue ScriptValueOf(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return TScriptValue::NullValue();
    switch (v.typeId()) {
        case QMetaType::Bool: return TScriptValue::Bool(v.toBool());
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt: return TScriptValue::Int(v.toLongLong());
        case QMetaType::Double: return TScriptValue::Float(v.toDouble());
        default: return TScriptValue::Str(v.toString().toStdString());
    }
}

// Builds the table anew on each call, with each row in the order of declaration. The lambdas read
// their arguments by position, so a changed declaration needs its indexes changed with it.
std::vector<TGlueFunction> GlueFunctions(TScriptEngine& engine) {
    (void)engine;
    // Adapts the file search functions of the shape folder, list, mask to a script call, whose
    // arguments come as folder (0), string list (1) and mask (2).
    const auto fileList = [](void (*fill)(std::string_view, TFileList&, std::string_view)) {
        return [fill](TScriptCall& c) {
            TFileList list;
            fill(c.Arg(0).s, list, c.Arg(2).s);
            FillStrings(c, 1, list);
        };
    };
    const auto shell = [](bool wait) {
        // Only the file name and the parameters are used; the verb and the show command are
        // accepted for the declaration but have no effect here.
        return [wait](TScriptCall& c) { Result(c, ShellStart(c.Arg(0).s, c.Arg(1).s, wait)); };
    };
    return {
        {"procedure Cls;", [](TScriptCall&) { StdOut().Text.clear(); }},
        {"procedure Writeln(s: string);", [](TScriptCall& c) { StdOut().Text += c.Arg(0).s + "\r\n"; }},
        {"function Readln(question: string): string;",
         [](TScriptCall& c) {
             bool ok = false;
             const QString text = QInputDialog::getText(ActiveWindow(), Q(c.Arg(0).s), {}, QLineEdit::Normal, {}, &ok);
             // A cancelled dialog and an empty answer look the same to the script; InputQuery is
             // the one that tells them apart.
             Result(c, ok ? text.toStdString() : std::string());
         }},
        {"procedure WriteGlobalProperty(PropertyPath:string;Value:Variant);",
         [](TScriptCall& c) { WriteGlobalProperty(c.Arg(0).s, VariantOf(c.Arg(1))); }},
        {"function ReadGlobalProperty(PropertyPath:string):Variant;",
         [](TScriptCall& c) { c.Result() = ScriptValueOf(ReadGlobalProperty(c.Arg(0).s)); }},
        {"procedure WriteProperty(const Root:TComponent;const PropertyPath:string;Value:Variant);",
         [](TScriptCall& c) {
             try {
                 SetPropertyByPath(ScriptHostAs<QObject>(c.Arg(0)), c.Arg(1).s, VariantOf(c.Arg(2)));
             } catch (const std::exception& e) {
                 // A failed write stops the script with the message, while a failed read in
                 // ReadProperty quietly gives null.
                 c.Run().Fail(e.what());
             }
         }},
        {"function ReadProperty(const Root:TComponent;const PropertyPath:string):Variant;",
         [](TScriptCall& c) {
             try {
                 c.Result() = ScriptValueOf(ReadProperty(ScriptHostAs<QObject>(c.Arg(0)), c.Arg(1).s));
             } catch (const std::exception&) {
                 c.Result() = TScriptValue::NullValue();
             }
         }},
        {"function FindGlobalObject(Path:string):TObject;",
         [](TScriptCall& c) { c.Result() = GlueObjectValue(c, FindGlobalObject(c.Arg(0).s)); }},
        {"function FindGlobalComponent(const Name: string): TComponent;",
         [](TScriptCall& c) { c.Result() = GlueObjectValue(c, FindGlobalComponent(c.Arg(0).s)); }},
        {"function ActionEnabled(Sender:TObject):Boolean;",
         [](TScriptCall& c) { Result(c, GlueActionState(ScriptHostAs<QObject>(c.Arg(0)), 0)); }},
        {"function ActionUpdate(Sender:TObject):Boolean;",
         [](TScriptCall& c) { Result(c, GlueActionState(ScriptHostAs<QObject>(c.Arg(0)), 1)); }},
        {"function ActionExecute(Sender:TObject):Boolean;",
         [](TScriptCall& c) { Result(c, GlueActionState(ScriptHostAs<QObject>(c.Arg(0)), 2)); }},
        {"function StrToFloatGeneral(S:String;Def:Extended):Extended;",
         [](TScriptCall& c) { ResultFloat(c, StrToFloatDefEx(c.Arg(0).s, Number(c.Arg(1)))); }},
        {"function FormatFloat(const Format: string; Value: Extended): string;",
         [](TScriptCall& c) { Result(c, FormatFloat(c.Arg(0).s, Number(c.Arg(1)), c.Run().settings)); }},
        {"function FloatToDEF_FloatStr(F:Extended):string;",
         [](TScriptCall& c) { Result(c, FloatToDotStr(Number(c.Arg(0)))); }},
        {"function DateTimeToDEF_DateTimeFormat(DT:TDateTime):string;",
         [](TScriptCall& c) { Result(c, DateTimeToDEF_DateTimeFormat(Number(c.Arg(0)))); }},
        {"function TimeToStrDefFmt(DT: TDateTime): string;",
         [](TScriptCall& c) { Result(c, TimeToStrDefFmt(Number(c.Arg(0)))); }},
        {"function DEF_DateTimeFormatToDateTime(StrTime:string):TDateTime;",
         [](TScriptCall& c) { ResultFloat(c, IsoStrToDateTime(c.Arg(0).s)); }},
        {"function StrToDateTimeGeneral(S:string;Def:Extended):TDateTime;",
         [](TScriptCall& c) { ResultFloat(c, StrToDateTimeLoose(c.Arg(0).s, Number(c.Arg(1)))); }},
        // The four format texts stand here (GlueFormatVariables).
        {nullptr, {}},
        {"function IncMonth(const Date: TDateTime; NumberOfMonths: Integer): TDateTime;",
         [](TScriptCall& c) {
             DateTimeParts p = DecodeDateTime(Number(c.Arg(0)));
             // Counts months from year 0 with January as 0, so adding crosses years by itself.
             // January 2024 plus 1 is 24289, that is year 2024 and month 2.
             int64_t months = p.year * 12 + (p.month - 1) + c.Arg(1).i;
             // Rounding down, not towards zero, keeps the month within 1 to 12 even when the count
             // is negative.
             const int year = static_cast<int>(std::floor(months / 12.0));
             const int month = static_cast<int>(months - year * 12) + 1;
             // The day is cut to the length of the new month: January 31 plus one month gives
             // February 29 in 2024.
             const int day = std::min(p.day, DaysInMonth(year, month));
             // The time of day is taken off beforehand and added back, because EncodeDate is given
             // the date parts only.
             const double frac = Number(c.Arg(0)) - std::floor(Number(c.Arg(0)));
             ResultFloat(c, EncodeDate(year, month, day) + frac);
         }},
        {"function IsLeapYear(Year: Word): Boolean;", [](TScriptCall& c) { Result(c, IsLeapYear(static_cast<int>(c.Arg(0).i))); }},
        {"function IncTimes(ATime: TDateTime; Hours, Minutes, Seconds, MSecs: Integer): TDateTime;",
         [](TScriptCall& c) { ResultFloat(c, IncTimes(Number(c.Arg(0)), c.Arg(1).i, c.Arg(2).i, c.Arg(3).i, c.Arg(4).i)); }},
        {"function InputBox(const ACaption, APrompt, ADefault: string): string;",
         [](TScriptCall& c) {
             bool ok = false;
             const QString text = QInputDialog::getText(ActiveWindow(), Q(c.Arg(0).s), Q(c.Arg(1).s), QLineEdit::Normal,
                                                        Q(c.Arg(2).s), &ok);
             // Cancel gives the default text back, so the script cannot see the difference from
             // accepting it.
             Result(c, ok ? text.toStdString() : c.Arg(2).s);
         }},
        {"function InputQuery(const ACaption, APrompt: string; var Value: string): Boolean;",
         [](TScriptCall& c) {
             bool ok = false;
             const QString text = QInputDialog::getText(ActiveWindow(), Q(c.Arg(0).s), Q(c.Arg(1).s), QLineEdit::Normal,
                                                        Q(c.Arg(2).s), &ok);
             // The var parameter changes only on OK; after a cancel the script's variable keeps
             // its value.
             if (ok) c.Arg(2) = TScriptValue::Str(text.toStdString());
             Result(c, ok);
         }},
        {"function SetCurrentDir(const Dir: string): Boolean;",
         [](TScriptCall& c) {
             std::error_code ec;
             // The current folder belongs to the whole process, so this also moves the base of
             // relative paths used elsewhere in the client.
             fs::current_path(c.Arg(0).s, ec);
             Result(c, !ec);
         }},
        {"function GetCurrentDir: string;",
         [](TScriptCall& c) {
             std::error_code ec;
             Result(c, fs::current_path(ec).string());
         }},
        {"function ForceDirectories(Dir: string): Boolean;",
         [](TScriptCall& c) {
             std::error_code ec;
             // The empty name is refused before anything is created.
             if (c.Arg(0).s.empty()) return Result(c, false);
             fs::create_directories(c.Arg(0).s, ec);
             // create_directories returns false for a folder that already exists, so success is
             // judged by whether the folder is there afterwards.
             Result(c, !ec && fs::is_directory(c.Arg(0).s, ec));
         }},
        {"function ExtractFilePath(const FileName: string): string;", [](TScriptCall& c) { Result(c, FilePath(c.Arg(0).s)); }},
        {"function ExtractFileName(const FileName: string): string;", [](TScriptCall& c) { Result(c, FileName(c.Arg(0).s)); }},
        {"function ExpandFileName(const FileName: string): string;",
         [](TScriptCall& c) {
             std::error_code ec;
             // Resolves against the current folder and tidies "." and ".." as text only; the file
             // need not exist and links are not followed.
             Result(c, fs::absolute(c.Arg(0).s, ec).lexically_normal().string());
         }},
        {"function BrowseForFolder(const Title:string; InitialDirectory: string; var SelectedDirectory:string;"
         "Position:TPoint):boolean;",
         [](TScriptCall& c) {
             const std::string chosen = GlueSelectFolder(c.Arg(0).s, c.Arg(1).s);
             // An empty choice counts as cancelled and leaves the script's variable unchanged.
             if (!chosen.empty()) c.Arg(2) = TScriptValue::Str(chosen);
             Result(c, !chosen.empty());
         }},
        {"procedure CopyFiles(SourceDir,Mask,DestDir:string;FailIfExists:Boolean);",
         [](TScriptCall& c) { CopyFiles(c.Arg(0).s, c.Arg(1).s, c.Arg(2).s, c.Arg(3).i != 0); }},
        {"function CopyFileAs(const Source:string;const Target:string;FailIfExists:Boolean):Boolean;",
         [](TScriptCall& c) { Result(c, CopyFileAs(c.Arg(0).s, c.Arg(1).s, c.Arg(2).i != 0)); }},
        {"function DeleteFilesByMask(Path,Mask: string): Boolean;",
         [](TScriptCall& c) { Result(c, !ProtectedByScript(c.Arg(0).s) && DeleteFilesByMask(c.Arg(0).s, c.Arg(1).s)); }},
        {"function DeleteFile(const FileName: string): Boolean;",
         [](TScriptCall& c) {
             std::error_code ec;
             // Folders are refused by the first test, since fs::remove alone would also delete an
             // empty one.
             Result(c, fs::is_regular_file(c.Arg(0).s, ec) && fs::remove(c.Arg(0).s, ec));
         }},
        {"function DeleteTree( const ADir : string): boolean;", [](TScriptCall& c) { Result(c, DeleteWholeTree(c.Arg(0).s)); }},
        {"function FileExists(const FileName: string): Boolean;", [](TScriptCall& c) { Result(c, FileExistsEx(c.Arg(0).s)); }},
        {"function ShellExec(const FileName: string; const Parameters: string; const Verb: string; CmdShow: Integer): "
         "Boolean;",
         shell(false)},
        {"function ShellExecDlg(const FileName: string; const Parameters: string; const Verb: string; CmdShow: Integer): "
         "Boolean;",
         [](TScriptCall& c) {
             const bool ok = ShellStart(c.Arg(0).s, c.Arg(1).s, false);
             // The message is shown only when the start itself fails; errors of the running
             // program are not seen, because nothing waits for it.
             if (!ok) GlueShellError(c.Arg(0).s, c.Arg(1).s, c.Arg(2).s);
             Result(c, ok);
         }},
        {"function ShellExecAndWait(const FileName: string; const Parameters: string; const Verb: string; CmdShow: "
         "Integer): Boolean;",
         shell(true)},
        {"function ShellExecAndWaitWithExitCode(const FileName: string; const Parameters: string; const Verb: string; "
         "CmdShow: Integer; var ExitCode:Cardinal): Boolean;",
         [](TScriptCall& c) {
             int code = 0;
             const bool ok = ShellStart(c.Arg(0).s, c.Arg(1).s, true, &code);
             // The exit code is handed over only when the program did start; otherwise the
             // script's variable keeps its old value.
             if (ok) c.Arg(4) = TScriptValue::Int(code);
             Result(c, ok);
         }},
        {"procedure GetAllFileTimes(const FileName: string;var CreationTime,LastAccessTime,LastWriteTime:TDateTime);",
         [](TScriptCall& c) {
             TDateTime created = 0, accessed = 0, written = 0;
             // On failure none of the three variables is changed, and as a procedure it gives the
             // script no other sign.
             if (!GetAllFileTimes(c.Arg(0).s, created, accessed, written)) return;
             c.Arg(1) = TScriptValue::Float(created);
             c.Arg(2) = TScriptValue::Float(accessed);
             c.Arg(3) = TScriptValue::Float(written);
         }},
        {"procedure GetFilesByMask(Dir:string;const R:TStrings;Mask:string);", fileList(&GetFilesByMask)},
        {"procedure GetFilesByMaskTree(Dir:string;const R:TStrings;Mask:string);", fileList(&GetFilesByMaskTree)},
        {"procedure GetFilesByMaskAndTime(Dir: string; const R: TStrings; Mask: string; TimeFrom, TimeTo: TDateTime);",
         [](TScriptCall& c) {
             TFileList list;
             GetFilesByMaskAndTime(c.Arg(0).s, list, c.Arg(2).s, Number(c.Arg(3)), Number(c.Arg(4)));
             FillStrings(c, 1, list);
         }},
        {"procedure GetSubDirsByMask(Dir: string; R: TStrings; Mask: string);", fileList(&GetSubDirsByMask)},
        {"function FindFileInTree(Dir, FileName: string; Recurse: Boolean): string;",
         [](TScriptCall& c) { Result(c, FindFileInTree(c.Arg(0).s, c.Arg(1).s, c.Arg(2).i != 0)); }},
        {"procedure CopyFilesTree(SourceDir, Mask, DestDir: string; FailIfExists: Boolean);",
         [](TScriptCall& c) { CopyFilesTree(c.Arg(0).s, c.Arg(1).s, c.Arg(2).s, c.Arg(3).i != 0); }},
        {"procedure CopyFilesList(RootSourceDir, DestDir: string; List: TStringList; FailIfExists: Boolean);",
         [](TScriptCall& c) {
             TScriptStrings* list = StringsArg(c, 2);
             // A nil list is treated as an empty one.
             CopyFilesList(c.Arg(0).s, c.Arg(1).s, list ? list->Lines() : TFileList{}, c.Arg(3).i != 0);
         }},
        {"function GetFileTime(const FileName: string): Integer;", [](TScriptCall& c) { ResultInt(c, PackedFileAge(c.Arg(0).s)); }},
        {"function SetFileTime(const FileName: string; const DateTime: TDateTime): Boolean;",
         [](TScriptCall& c) { Result(c, SetFileTime(c.Arg(0).s, Number(c.Arg(1)))); }},
        {"function GetTempFolder: string;", [](TScriptCall& c) { Result(c, GetTempFolder()); }},
        {"function LastDelimiter(const Delimiters, S: string): Integer;",
         [](TScriptCall& c) { ResultInt(c, LastDelimiterOf(c.Arg(0).s, c.Arg(1).s)); }},
        {"function StrCharCount(const S: string; C: Char): Integer;",
         [](TScriptCall& c) { ResultInt(c, c.Arg(1).s.empty() ? 0 : CountOfChar(c.Arg(0).s, c.Arg(1).s[0])); }},
        {"function StrXmlDatasetValue(const DataXML: string; const FieldName1: string; const FieldName2: string;var "
         "FieldValue1: string; var FieldValue2: string): boolean;",
         [](TScriptCall& c) {
             std::string v1, v2;
             const bool ok = StrXmlDatasetValue(c.Arg(0).s, c.Arg(1).s, c.Arg(2).s, v1, v2);
             // Both variables are assigned even when the lookup fails, so the script must go by
             // the result and not by their old contents.
             c.Arg(3) = TScriptValue::Str(v1);
             c.Arg(4) = TScriptValue::Str(v2);
             Result(c, ok);
         }},
        {"function StrXmlDatasetValues(const DataXML: string; const FieldNames: string; var FieldValues: TStringList): "
         "boolean;",
         [](TScriptCall& c) {
             std::vector<std::string> values;
             const bool ok = StrXmlDatasetValues(c.Arg(0).s, c.Arg(1).s, values);
             // Replaces the list's lines instead of appending, unlike the file searches; a nil
             // list is skipped but the result is still given.
             if (TScriptStrings* list = StringsArg(c, 2)) list->SetLines(values);
             Result(c, ok);
         }},
        {"procedure StrXmlDatasetMultirowsValue(const DataXML: string; var Vysledek: TArrayOfArrayOfstring);",
         [](TScriptCall& c) {
             std::vector<std::vector<std::string>> rows;
             StrXmlDatasetMultirowsValue(c.Arg(0).s, rows);
             c.Arg(1) = ScriptTableValue(rows);
         }},
        {"function ChangeFileExt(const FileName, Extension: string): string;",
         [](TScriptCall& c) { Result(c, ChangeExt(c.Arg(0).s, c.Arg(1).s)); }},
        {"function GetFileSize(const FileName: string): Longint;", [](TScriptCall& c) { ResultInt(c, GetFileSize(c.Arg(0).s)); }},
        {"function IncludeTrailingBackslash(const S: string): string;",
         [](TScriptCall& c) { Result(c, IncludeTrailingSlash(c.Arg(0).s)); }},
        {"function StrReplace(const S, OldPattern, NewPattern: string; All:Boolean; IgnoreCase:Boolean):string;",
         [](TScriptCall& c) { Result(c, ReplaceText(c.Arg(0).s, c.Arg(1).s, c.Arg(2).s, c.Arg(3).i != 0, c.Arg(4).i != 0)); }},
        {"function WideStringToString(const WS: WideString; CodePage: Word): string;",
         [](TScriptCall& c) { Result(c, c.Arg(0).s); }},
        {"function StringToWideString(const S: string; CodePage: Word): WideString;",
         [](TScriptCall& c) { Result(c, ConvertCodePage(c.Arg(0).s, static_cast<unsigned>(c.Arg(1).i), kCodePageUtf8)); }},
        {"function OemToAnsi(const S: String): String;", [](TScriptCall& c) { Result(c, OemToAnsiText(c.Arg(0).s)); }},
        {"function AnsiToOem(const S: String): String;", [](TScriptCall& c) { Result(c, AnsiToOemText(c.Arg(0).s)); }},
        {"function AnsiQuotedStr(const S: string; Quote: Char): string;",
         [](TScriptCall& c) { Result(c, AnsiQuoted(c.Arg(0).s, c.Arg(1).s.empty() ? '"' : c.Arg(1).s[0])); }},
        {"function AnsiCompareText(const S1, S2: string): Integer;",
         [](TScriptCall& c) { ResultInt(c, CompareTextCp1250(Utf8ToCp1250Lenient(c.Arg(0).s), Utf8ToCp1250Lenient(c.Arg(1).s))); }},
        {"function GetNextFileName(const BaseName: string; const Separator: string; out FileName: string): Boolean;",
         [](TScriptCall& c) {
             std::string name;
             const bool ok = GetNextFileName(c.Arg(0).s, c.Arg(1).s, name);
             // As an out parameter the name is always set, and is empty when no name was found.
             c.Arg(2) = TScriptValue::Str(ok ? name : std::string());
             Result(c, ok);
         }},
    };
}

}  // namespace

// The standard routines QuotedStr, TrimRight, TrimLeft, Trim and CompareText
// of the table are the interpreter's own: the same names, the same meaning.
void DeclareGlueFunctions(TScriptEngine& engine) {
    // The vector is a temporary that the loop keeps alive, so the calls can be moved out of its
    // rows.
    for (TGlueFunction& f : GlueFunctions(engine)) {
        // The row without a declaration is where the format variables are declared, which keeps
        // them at their place between the functions.
        if (!f.Declaration) {
            DeclareGlueFormatVariables(engine);
            continue;
        }
        engine.AddFunction(f.Declaration, std::move(f.Call));
    }
}

// The same declarations as plain texts, without registering anything. The row without a
// declaration is left out, so count is the number of functions alone.
const char* const* ScriptGlueDeclarations(int& count) {
    // Built on the first call and kept until the program ends, so the returned array stays valid.
    // The texts are string literals and outlive the table they were read from.
    static std::vector<const char*> texts = [] {
        // GlueFunctions asks for an engine but makes no use of it, so this one may be gone once
        // the texts are collected.
        TScriptEngine scratch;
        std::vector<const char*> out;
        for (const TGlueFunction& f : GlueFunctions(scratch))
            if (f.Declaration) out.push_back(f.Declaration);
        return out;
    }();
    count = static_cast<int>(texts.size());
    return texts.data();
}

}  // namespace kx
