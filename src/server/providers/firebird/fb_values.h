#pragma once
// Conversions between Firebird's values and the provider's transport.
#include <ibase.h>

#include <cstdint>
#include <string>

namespace kx::fb {

// Delphi date-time (days since 1899-12-30; before that date the time is the
// absolute fraction) to and from Firebird's date and time.
ISC_TIMESTAMP DelphiToTimestamp(double value);
double TimestampToDelphi(ISC_DATE date, ISC_TIME time);
double DateToDelphi(ISC_DATE date);
double TimeToDelphi(ISC_TIME time);
std::string DelphiToSqlText(double value);  // "yyyy-mm-dd hh:nn:ss"

// The provider data type code of a described column or parameter.
int ProviderType(const XSQLVAR& var);
// The InterBase SQL type code the server expects for a provider data type.
int32_t SqlTypeOf(int providerType);

// The SQL dialect of the connection and of every statement.
constexpr unsigned short kSqlDialect = 3;

// An integer of len bytes (low byte first) from an info reply.
inline int32_t InfoInt(const char* p, short len) { return static_cast<int32_t>(isc_vax_integer(p, len)); }

// Character set id of UTF8, the connection character set of the provider.
constexpr short kUtf8CharsetId = 4;
constexpr short kOctetsCharsetId = 1;

}  // namespace kx::fb
