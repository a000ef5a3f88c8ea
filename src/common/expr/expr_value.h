#pragma once
// A value of an expression: null (general dialect only), a number, a text or
// a Boolean. Booleans count as 1 and 0 where a number is needed.
#include <cstdint>
#include <string>

namespace kx {

enum class TExprKind : uint8_t { Null, Number, Text, Boolean };

struct TExprValue {
    TExprKind kind = TExprKind::Null;
    double number = 0;  // the number, or 1 / 0 for a Boolean
    std::string text;   // the text

    static TExprValue Null() { return {}; }
    static TExprValue Number(double value) { return {TExprKind::Number, value, {}}; }
    static TExprValue Boolean(bool value) { return {TExprKind::Boolean, value ? 1.0 : 0.0, {}}; }
    static TExprValue Text(std::string value) { return {TExprKind::Text, 0, std::move(value)}; }

    bool IsNull() const { return kind == TExprKind::Null; }
    bool IsText() const { return kind == TExprKind::Text; }
    // A number or a Boolean: usable in arithmetic without reading a text.
    bool IsNumeric() const { return kind == TExprKind::Number || kind == TExprKind::Boolean; }
};

}  // namespace kx
