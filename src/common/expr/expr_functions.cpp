#include "common/expr/expr_functions.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "common/expr/expr_error.h"
#include "common/text/text_case.h"
#include "common/text/utf8_iter.h"

namespace kx {
namespace {

using V = TExprValue;
using C = TExprCall;

// A character count or index from a number, clamped to what a text can hold.
size_t ClampedCount(C& c, int i) {
    const double n = std::trunc(c.Number(i));
    if (std::isnan(n)) throw EExprError("A whole number expected", c.pos);
    return n <= 0 ? 0 : static_cast<size_t>(std::min(n, 1e15));
}

V Num(C& c, double value) { return c.ops.Checked(value, c.pos); }

template <double (*F)(double)>
V Unary(C& c) { return Num(c, F(c.Number(0))); }

double Sqr(double x) { return x * x; }
double Round(double x) { return std::round(x); }  // halves away from zero
double DegToRad(double x) { return x * std::numbers::pi / 180; }
double RadToDeg(double x) { return x * 180 / std::numbers::pi; }
double Abs(double x) { return std::fabs(x); }
double Trunc(double x) { return std::trunc(x); }
double Sqrt(double x) { return std::sqrt(x); }
double Exp(double x) { return std::exp(x); }
double Ln(double x) { return std::log(x); }
double Log10(double x) { return std::log10(x); }
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }
double ArcSin(double x) { return std::asin(x); }
double ArcCos(double x) { return std::acos(x); }
double ArcTan(double x) { return std::atan(x); }
double Sinh(double x) { return std::sinh(x); }
double Cosh(double x) { return std::cosh(x); }
double Tanh(double x) { return std::tanh(x); }
double ArcSinh(double x) { return std::asinh(x); }
double ArcCosh(double x) { return std::acosh(x); }
double ArcTanh(double x) { return std::atanh(x); }

V Max(C& c) { return Num(c, std::max(c.Number(0), c.Number(1))); }
V Min(C& c) { return Num(c, std::min(c.Number(0), c.Number(1))); }
V LogN(C& c) { return Num(c, std::log(c.Number(1)) / std::log(c.Number(0))); }
V Power(C& c) { return Num(c, std::pow(c.Number(0), c.Number(1))); }
V IntPower(C& c) {
    const double base = c.Number(0);
    return Num(c, std::pow(base, double(c.ops.ToWhole(c.args[1], INT_MIN, INT_MAX, c.pos))));
}
V ArcTan2(C& c) { return Num(c, std::atan2(c.Number(0), c.Number(1))); }
V Pi(C&) { return V::Number(std::numbers::pi); }
V True(C&) { return V::Boolean(true); }
V False(C&) { return V::Boolean(false); }
V Null(C&) { return V::Null(); }

V Random(C& c) {
    const double u = c.ops.Random().Uniform();
    if (c.count == 0) return V::Number(u);
    const long long range = c.ops.ToWhole(c.args[0], 1, INT_MAX, c.pos);
    return V::Number(std::floor(u * double(range)));
}

V RandG(C& c) {
    const double mean = c.Number(0), deviation = c.Number(1);
    if (!std::isfinite(mean) || !(deviation >= 0) || !std::isfinite(deviation))
        throw EExprError("randg needs a finite mean and a deviation of 0 or more", c.pos);
    return Num(c, deviation == 0 ? mean : c.ops.Random().Gauss(mean, deviation));
}

// pos(part; text): the 1-based character where part begins, 0 when absent.
V Pos(C& c) {
    const std::string part = c.ops.ToText(c.args[0]);
    const std::string text = c.ops.ToText(c.args[1]);
    const size_t at = part.empty() ? std::string::npos : text.find(part);
    if (at == std::string::npos) return V::Number(0);
    return V::Number(double(Utf8Length(std::string_view(text).substr(0, at)) + 1));
}

// copy(text; index; count): count characters from the 1-based index.
V Copy(C& c) {
    const std::string text = c.ops.ToText(c.args[0]);
    const size_t index = std::max<size_t>(ClampedCount(c, 1), 1);
    const size_t count = ClampedCount(c, 2);
    const std::string_view rest = std::string_view(text).substr(Utf8PrefixBytes(text, index - 1));
    return V::Text(std::string(rest.substr(0, Utf8PrefixBytes(rest, count))));
}

constexpr TExprFunction kFunctions[] = {
    {"abs", 1, 1, true, Unary<Abs>},
    {"arccos", 1, 1, true, Unary<ArcCos>},
    {"arccosh", 1, 1, true, Unary<ArcCosh>},
    {"arcsin", 1, 1, true, Unary<ArcSin>},
    {"arcsinh", 1, 1, true, Unary<ArcSinh>},
    {"arctan", 1, 1, true, Unary<ArcTan>},
    {"arctan2", 2, 2, true, ArcTan2},
    {"arctanh", 1, 1, true, Unary<ArcTanh>},
    {"copy", 3, 3, false, Copy},
    {"cos", 1, 1, true, Unary<Cos>},
    {"cosh", 1, 1, true, Unary<Cosh>},
    {"degtorad", 1, 1, true, Unary<DegToRad>},
    {"exp", 1, 1, true, Unary<Exp>},
    {"false", 0, 0, false, False},
    {"intpower", 2, 2, true, IntPower},
    {"ln", 1, 1, true, Unary<Ln>},
    {"log10", 1, 1, true, Unary<Log10>},
    {"logn", 2, 2, true, LogN},
    {"max", 2, 2, true, Max},
    {"min", 2, 2, true, Min},
    {"null", 0, 0, false, Null},
    {"pi", 0, 0, false, Pi},
    {"pos", 2, 2, false, Pos},
    {"power", 2, 2, true, Power},
    {"radtodeg", 1, 1, true, Unary<RadToDeg>},
    {"randg", 2, 2, true, RandG},
    {"random", 0, 1, true, Random},
    {"round", 1, 1, true, Unary<Round>},
    {"sin", 1, 1, true, Unary<Sin>},
    {"sinh", 1, 1, true, Unary<Sinh>},
    {"sqr", 1, 1, true, Unary<Sqr>},
    {"sqrt", 1, 1, true, Unary<Sqrt>},
    {"tan", 1, 1, true, Unary<Tan>},
    {"tanh", 1, 1, true, Unary<Tanh>},
    {"true", 0, 0, false, True},
    {"trunc", 1, 1, true, Unary<Trunc>},
};

}  // namespace

const TExprFunction* FindExprFunction(std::string_view name) {
    auto it = std::lower_bound(std::begin(kFunctions), std::end(kFunctions), name,
                               [](const TExprFunction& f, std::string_view n) { return CompareTextAscii(f.name, n) < 0; });
    return it != std::end(kFunctions) && SameTextAscii(it->name, name) ? &*it : nullptr;
}

TExprValue CallExprFunction(const TExprFunction& function, TExprCall& call) {
    if (function.numeric)
        for (int i = 0; i < call.count; ++i)
            if (call.args[i].IsNull()) return V::Null();
    return function.body(call);
}

}  // namespace kx
