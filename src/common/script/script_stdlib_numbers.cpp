// Standard routines of math, dates and the exceptions of older scripts.
// Round rounds half to even, as Delphi does; texts of dates follow the
// host's settings.
#include <algorithm>
#include <cmath>
#include <random>

#include "common/script/script_convert.h"
#include "common/script/script_stdlib.h"
#include "common/text/date_format.h"
#include "common/text/date_time.h"
#include "common/text/float_format.h"

namespace kx {
namespace {

using C = TScriptCall;

// Reads a numeric argument as a float; an Integer value passed for a float parameter is widened,
// other kinds are read from f.
double Num(C& c, size_t n) {
    const TScriptValue& v = c.Arg(n);
    return v.kind == TScriptValueKind::Integer ? static_cast<double>(v.i) : v.f;
}
// Stores a float result but refuses NaN, so Sqrt(-1) raises an exception in the script. Infinities
// go through.
void Float(C& c, double d) {
    if (std::isnan(d)) c.Run().Fail("Invalid floating point operation");
    c.Result() = TScriptValue::Float(d);
}

// A float as a whole number; an error when it has none.
int64_t Whole(C& c, double d) {
    // NaN and the infinities fail the first test. The bound lies just under the largest Int64,
    // about 9.22e18, so the cast below cannot overflow.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) c.Run().Fail("Invalid floating point operation");
    return static_cast<int64_t>(d);
}

void AddMath(std::vector<TScriptHostDecl>& out) {
    // With the default rounding mode nearbyint takes halves to the even neighbour: 2.5 gives 2 and
    // 3.5 gives 4.
    AddScriptRoutine(out, "function Round(X: Extended): Int64;",
                     [](C& c) { c.Result() = TScriptValue::Int(Whole(c, std::nearbyint(Num(c, 0)))); });
    // Trunc, Floor and Ceil differ on the side they take: -2.5 gives -2, -3 and -2.
    AddScriptRoutine(out, "function Trunc(X: Extended): Int64;",
                     [](C& c) { c.Result() = TScriptValue::Int(Whole(c, std::trunc(Num(c, 0)))); });
    AddScriptRoutine(out, "function Floor(X: Extended): Int64;",
                     [](C& c) { c.Result() = TScriptValue::Int(Whole(c, std::floor(Num(c, 0)))); });
    AddScriptRoutine(out, "function Ceil(X: Extended): Int64;",
                     [](C& c) { c.Result() = TScriptValue::Int(Whole(c, std::ceil(Num(c, 0)))); });
    AddScriptRoutine(out, "function Int(X: Extended): Extended;", [](C& c) { Float(c, std::trunc(Num(c, 0))); });
    // Keeps the sign of the argument: -2.75 gives -0.75.
    AddScriptRoutine(out, "function Frac(X: Extended): Extended;",
                     [](C& c) { Float(c, Num(c, 0) - std::trunc(Num(c, 0))); });
    AddScriptRoutine(out, "function Sqrt(X: Extended): Extended;", [](C& c) { Float(c, std::sqrt(Num(c, 0))); });
    AddScriptRoutine(out, "function Exp(X: Extended): Extended;", [](C& c) { Float(c, std::exp(Num(c, 0))); });
    AddScriptRoutine(out, "function Ln(X: Extended): Extended;", [](C& c) { Float(c, std::log(Num(c, 0))); });
    AddScriptRoutine(out, "function Sin(X: Extended): Extended;", [](C& c) { Float(c, std::sin(Num(c, 0))); });
    AddScriptRoutine(out, "function Cos(X: Extended): Extended;", [](C& c) { Float(c, std::cos(Num(c, 0))); });
    AddScriptRoutine(out, "function Tan(X: Extended): Extended;", [](C& c) { Float(c, std::tan(Num(c, 0))); });
    AddScriptRoutine(out, "function ArcTan(X: Extended): Extended;", [](C& c) { Float(c, std::atan(Num(c, 0))); });
    AddScriptRoutine(out, "function Power(Base, Exponent: Extended): Extended;",
                     [](C& c) { Float(c, std::pow(Num(c, 0), Num(c, 1))); });
    AddScriptRoutine(out, "procedure Randomize;", [](C&) {});
}

TDateTime DateArg(C& c, size_t n) { return Num(c, n); }

// Replaces the value of a var argument; the decode routines below give their results this way and
// set no Result.
void SetWord(C& c, size_t n, int v) { c.Arg(n) = TScriptValue::Int(v); }

void AddDates(std::vector<TScriptHostDecl>& out) {
    AddScriptRoutine(out, "function Now: TDateTime;", [](C& c) { Float(c, Now()); });
    AddScriptRoutine(out, "function Date: TDateTime;", [](C& c) { Float(c, std::floor(Now())); });
    AddScriptRoutine(out, "function Time: TDateTime;", [](C& c) { Float(c, Now() - std::floor(Now())); });
    AddScriptRoutine(out, "function EncodeDate(Year, Month, Day: Word): TDateTime;", [](C& c) {
        TDateTime d = 0;
        // Raise throws, so the result is set only for a date that exists; the error is a
        // convertError, not the plain exception that Fail would raise.
        if (!TryEncodeDate(static_cast<int>(c.Arg(0).i), static_cast<int>(c.Arg(1).i), static_cast<int>(c.Arg(2).i), d))
            c.Run().Raise(c.Run().NewException(c.Run().types.convertError, "Invalid argument to date encode"));
        Float(c, d);
    });
    AddScriptRoutine(out, "function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime;", [](C& c) {
        TDateTime d = 0;
        if (!TryEncodeTime(static_cast<int>(c.Arg(0).i), static_cast<int>(c.Arg(1).i), static_cast<int>(c.Arg(2).i),
                           static_cast<int>(c.Arg(3).i), d))
            c.Run().Raise(c.Run().NewException(c.Run().types.convertError, "Invalid argument to time encode"));
        Float(c, d);
    });
    AddScriptRoutine(out, "procedure DecodeDate(Date: TDateTime; var Year, Month, Day: Word);", [](C& c) {
        const DateTimeParts p = DecodeDateTime(DateArg(c, 0));
        SetWord(c, 1, p.year);
        SetWord(c, 2, p.month);
        SetWord(c, 3, p.day);
    });
    AddScriptRoutine(out, "procedure DecodeTime(Time: TDateTime; var Hour, Min, Sec, MSec: Word);", [](C& c) {
        const DateTimeParts p = DecodeDateTime(DateArg(c, 0));
        SetWord(c, 1, p.hour);
        SetWord(c, 2, p.minute);
        SetWord(c, 3, p.second);
        SetWord(c, 4, p.msec);
    });
    AddScriptRoutine(out, "function DayOfWeek(Date: TDateTime): Integer;", [](C& c) {
        DecodeDateTime(DateArg(c, 0));  // refuses values outside the calendar
        c.Result() = TScriptValue::Int(DayOfWeek(DateArg(c, 0)));
    });
    AddScriptRoutine(out, "function IsLeapYear(Year: Word): Boolean;",
                     [](C& c) { c.Result() = TScriptValue::Bool(IsLeapYear(static_cast<int>(c.Arg(0).i))); });
    AddScriptRoutine(out, "function IncMonth(Date: TDateTime; NumberOfMonths: Integer): TDateTime;", [](C& c) {
        const TDateTime value = DateArg(c, 0);
        const DateTimeParts p = DecodeDateTime(value);
        // Counts months from year 0, with January as 0, so that years carry by division. January
        // 2024 plus 13 is 2024 * 12 + 0 + 13 = 24301, which gives year 2025 and remainder 1,
        // February.
        const int64_t months = static_cast<int64_t>(p.year) * 12 + (p.month - 1) + c.Arg(1).i;
        const int year = static_cast<int>(months / 12), month = static_cast<int>(months % 12) + 1;
        TDateTime d = 0;
        // A count under 12 means a year before 1 and is refused before DaysInMonth is asked. The
        // day is cut to the length of the new month: 31 January 2024 plus one month gives 29
        // February.
        if (months < 12 || !TryEncodeDate(year, month, std::min(p.day, DaysInMonth(year, month)), d))
            c.Run().Raise(c.Run().NewException(c.Run().types.convertError, "Invalid argument to date encode"));
        // The time of day is kept. Before day 0 the fraction still counts forward, so -1.25 has
        // the time 0.25; hence the absolute value.
        Float(c, CombineDateTime(d, std::fabs(value - std::trunc(value))));
    });
    AddScriptRoutine(out, "function FormatDateTime(Format: string; DateTime: TDateTime): string;", [](C& c) {
        std::string s = FormatDateTime(c.Arg(0).s, DateArg(c, 1), c.Run().settings);
        // The length depends on the script's format text, so it is checked before the text becomes
        // a result.
        c.Run().CheckString(s.size());
        c.Result() = TScriptValue::Str(std::move(s));
    });
    AddScriptRoutine(out, "function DateToStr(Date: TDateTime): string;", [](C& c) {
        c.Result() = TScriptValue::Str(FormatDateTime(c.Run().settings.shortDateFormat, DateArg(c, 0), c.Run().settings));
    });
    AddScriptRoutine(out, "function TimeToStr(Time: TDateTime): string;", [](C& c) {
        c.Result() = TScriptValue::Str(FormatDateTime(c.Run().settings.longTimeFormat, DateArg(c, 0), c.Run().settings));
    });
    AddScriptRoutine(out, "function DateTimeToStr(DateTime: TDateTime): string;", [](C& c) {
        const FormatSettings& s = c.Run().settings;
        const TDateTime d = DateArg(c, 0);
        std::string text = FormatDateTime(s.shortDateFormat, d, s);
        // The time is added only when there is a fraction, so a value at midnight shows the date
        // alone.
        if (d != std::trunc(d)) text += " " + FormatDateTime(s.longTimeFormat, d, s);
        c.Result() = TScriptValue::Str(std::move(text));
    });
    // One routine serves the three declarations below; the parsed value is passed on whole, and a
    // text that does not parse raises a convertError.
    auto strToDate = [](C& c) {
        TDateTime d = 0;
        if (!TryStrToDateTime(c.Arg(0).s, d, c.Run().settings))
            c.Run().Raise(c.Run().NewException(c.Run().types.convertError,
                                               "'" + c.Arg(0).s + "' is not a valid date and time"));
        Float(c, d);
    };
    AddScriptRoutine(out, "function StrToDate(S: string): TDateTime;", strToDate);
    AddScriptRoutine(out, "function StrToDateTime(S: string): TDateTime;", strToDate);
    AddScriptRoutine(out, "function StrToTime(S: string): TDateTime;", strToDate);
}

// The TIFException of an exception object, as older scripts read it.
int64_t ExceptionKind(const TScriptRun& run, const TScriptValue& e) {
    // No exception object gives 0.
    if (!e.box || !e.box->classType) return 0;
    // A second item is the number RaiseException was given. It must be looked at before the class,
    // since those objects all have the general exception class and would otherwise give 20.
    if (e.box->items.size() > 1) return e.box->items[1].i;
    const TScriptType* cls = e.box->classType;
    if (cls == run.types.divByZero) return 15;   // ErDivideByZero
    if (cls == run.types.rangeError) return 10;  // ErOutOfRange
    if (cls == run.types.convertError) return 12;  // ErTypeMismatch
    return 20;  // erException
}

void AddExceptions(std::vector<TScriptHostDecl>& out) {
    AddScriptRoutine(out, "procedure RaiseException(Ex: TIFException; Param: string);", [](C& c) {
        TScriptValue e = c.Run().NewException(c.Run().types.exception, c.Arg(1).s);
        // Adds the number after the message that NewException put first; ExceptionKind reads it
        // back from there.
        e.box->items.push_back(TScriptValue::Int(c.Arg(0).i));
        c.Run().Raise(std::move(e));
    });
    AddScriptRoutine(out, "function ExceptionType: TIFException;",
                     [](C& c) { c.Result() = TScriptValue::Int(ExceptionKind(c.Run(), c.Run().lastException)); });
    AddScriptRoutine(out, "function ExceptionParam: string;", [](C& c) {
        const TScriptValue& e = c.Run().lastException;
        // Without an exception object the text is empty.
        c.Result() = TScriptValue::Str(e.box && !e.box->items.empty() ? e.box->items[0].s : std::string());
    });
    AddScriptRoutine(out, "function ExceptionToString(Ex: TIFException; Param: string): string;", [](C& c) {
        const auto& names = c.Run().types.exceptionType->names;
        const int64_t k = c.Arg(0).i;
        // The number indexes the names of the exception type; one outside them gives "?". A
        // parameter is added after a colon, an empty one leaves the name alone.
        std::string text = k >= 0 && static_cast<size_t>(k) < names.size() ? names[static_cast<size_t>(k)] : "?";
        c.Result() = TScriptValue::Str(c.Arg(1).s.empty() ? text : text + ": " + c.Arg(1).s);
    });
}

// FloatToStrF's formats, in the order of TFloatFormat.
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// The value rounded to precision significant digits (half away from zero).
double ToPrecision(double value, int precision) {
    // Rounds by writing the value in exponent form and reading it back: with precision 3, 1234.5
    // becomes "1.23E+3" and so 1230. Both steps use the invariant settings, so that the host's
    // decimal separator cannot break the reading. The precision must be at least 1, or the count
    // of zeros would wrap round.
    const std::string text = FormatFloat("0." + std::string(static_cast<size_t>(precision - 1), '0') + "E+0", value,
                                         InvariantSettings());
    double rounded = value;
    TryStrToFloat(text, rounded, InvariantSettings());
    return rounded;
}

// The number of digits before the point (the decimal exponent + 1).
int IntegerDigits(double value) {
    // Takes the exponent from the text: 1234 is "1.234E+3" and gives 4, 0.05 is "5E-2" and gives
    // -1. Needs a finite value, since the text must contain an E.
    const std::string text = FormatFloat("0.##############E+0", value, InvariantSettings());
    return std::stoi(text.substr(text.find('E') + 1)) + 1;
}

// Rounds to the precision first, then picks a picture for FormatFloat by format and size. The
// digit count is taken from the rounded value, because rounding can add a digit: 99.9 at precision
// 2 becomes 100.
std::string FloatToStrF(double value, int format, int precision, int digits, const FormatSettings& fs) {
    // Infinities and NaN have no exponent to read, so they leave before the helpers above.
    if (!std::isfinite(value)) return FloatToStrGeneral(value);
    // At least 1 for ToPrecision, and at most 15, about what a double holds reliably.
    precision = std::clamp(precision, 1, 15);
    const double v = ToPrecision(value, precision);
    // Zero counts as one whole digit.
    const int whole = v == 0 ? 1 : IntegerDigits(v);
    if (format == ffExponent) {
        // Here digits is the least number of exponent digits: precision 4 and digits 2 give the
        // picture "0.000E+00".
        const std::string exp(static_cast<size_t>(std::clamp(digits, 1, 4)), '0');
        return FormatFloat("0." + std::string(static_cast<size_t>(precision - 1), '0') + "E+" + exp, v, fs);
    }
    // Fixed forms fall back to the general one for values with more whole
    // digits than the precision.
    if (format == ffGeneral || whole > precision) {
        // Small values stay in plain form down to four decimals: 0.0001 has the count -3 and is
        // written out, 0.00001 has -4 and takes an exponent.
        if (v == 0 || (whole <= precision && whole >= -3))
            return FormatFloat("0.##################", v, fs);
        // Digits of the fixed forms counts decimals, not exponent digits.
        const int expDigits = format == ffGeneral ? std::clamp(digits, 1, 4) : 1;
        return FormatFloat("0.##############E-" + std::string(static_cast<size_t>(expDigits), '0'), v, fs);
    }
    // Zero or negative digits leave out the decimal point as well; more than 18 are cut to 18.
    const std::string decimals = digits > 0 ? "." + std::string(static_cast<size_t>(std::min(digits, 18)), '0') : "";
    // ffNumber and ffCurrency group the thousands, ffFixed does not: with 2 digits the pictures
    // are "#,##0.00" and "0.00".
    const std::string number = FormatFloat((format == ffFixed ? "0" : "#,##0") + decimals, v, fs);
    // The currency of the system's own (Czech) settings, after the number.
    return format == ffCurrency ? number + " Kč" : number;
}

void AddFormats(std::vector<TScriptHostDecl>& out) {
    TScriptHostDecl type;
    type.kind = TScriptHostDecl::Kind::Type;
    // The names must keep the order of the C++ enum above, because FloatToStrF gets the value as a
    // bare number and compares it with that enum. The type is added before the routine whose
    // declaration names it.
    type.text = "TFloatFormat = (ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency)";
    out.push_back(std::move(type));
    AddScriptRoutine(out, "function FloatToStrF(Value: Extended; Format: TFloatFormat; Precision, Digits: Integer): string;",
                     [](C& c) {
                         c.Result() = TScriptValue::Str(FloatToStrF(Num(c, 0), static_cast<int>(c.Arg(1).i),
                                                                    static_cast<int>(c.Arg(2).i),
                                                                    static_cast<int>(c.Arg(3).i), c.Run().settings));
                     });
}

}  // namespace

void AddScriptNumberRoutines(std::vector<TScriptHostDecl>& out) {
    AddMath(out);
    AddFormats(out);
    AddDates(out);
    AddExceptions(out);
}

const std::vector<TScriptHostDecl>& ScriptStandardRoutines() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid; C++ makes this first building safe between threads. The text routines come
    // before the number routines.
    static const std::vector<TScriptHostDecl> routines = [] {
        std::vector<TScriptHostDecl> out;
        AddScriptTextRoutines(out);
        AddScriptNumberRoutines(out);
        return out;
    }();
    return routines;
}

}  // namespace kx
