#include "common/expr/expr_dialect.h"

#include "common/expr/expr_error.h"

namespace kx {

TExprDialect TExprDialect::Number(const std::string& decimalSeparator) {
    if (decimalSeparator != "." && decimalSeparator != ",")
        throw EExprError("Decimal separator must be '.' or ','", 0);
    TExprDialect d;
    d.decimalSeparator = decimalSeparator;
    return d;
}

TExprDialect TExprDialect::General() {
    TExprDialect d;
    d.argumentSeparator = ',';
    d.hexPrefix = 0;
    d.significantDigits = 15;
    d.nanIsError = true;
    d.knowsNull = true;
    return d;
}

}  // namespace kx
