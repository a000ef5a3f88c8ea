#include "common/expr/expression_check.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "common/expr/expr_error.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

constexpr const char* kNanLine = "Chyba: výsledek je NAN";

std::string KindName(const std::exception& e) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : typeid(e).name();
}

// Runs one evaluator's check; evaluate answers whether its value is not-a-number.
template <class Evaluate>
bool CheckWith(Evaluate evaluate, std::vector<std::string>& messages) {
    try {
        if (evaluate()) {
            messages.push_back(kNanLine);
            return false;
        }
        messages.push_back("Ok");
        return true;
    } catch (const EExprError& e) {
        messages.push_back(std::string("Vyjímka: ") + e.what());
    } catch (const std::exception& e) {
        messages.push_back(std::string("Neočekávaná vyjímka: ") + KindName(e));
        messages.push_back(e.what());
    }
    return false;
}

}  // namespace

TExprNumberRead ReadNumberValue(TExprEvaluator& number, std::string_view text) {
    TExprNumberRead read;
    if (text.empty()) return read;
    const TExprValue value = number.Evaluate(text);
    if (value.kind == TExprKind::Number && !std::isnan(value.number)) {
        read.isNumber = true;
        read.number = value.number;
        return read;
    }
    read.text = number.ToText(value);
    if (SameTextAscii(read.text, "NAN")) throw EExprError("Value=NanSign", 0);
    return read;
}

bool CheckExpression(const std::vector<std::string>& lines, const std::string& decimalSeparator,
                     std::vector<std::string>& messages) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    messages.clear();
    bool ok = CheckWith(
        [&] {
            TExprEvaluator number = TExprEvaluator::Number(decimalSeparator);
            return SameTextAscii(number.EvaluateText(text), "NaN");
        },
        messages);
    ok |= CheckWith(
        [&] {
            TExprEvaluator general = TExprEvaluator::General();
            const TExprValue value = general.Evaluate(text);
            return value.IsNull() || general.ToText(value).empty();
        },
        messages);
    return ok;
}

}  // namespace kx
