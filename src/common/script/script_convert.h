#pragma once
// Conversions of values when they are stored, passed or combined: variants
// to typed values and back, integers wrapped to their width, records copied.
#include <string>

#include "common/script/script_nodes.h"

namespace kx {

// The value as a variable of type to holds it. Raises a run-time error for
// a variant that does not convert.
TScriptValue ScriptConvert(TScriptRun& run, TScriptValue value, const TScriptType* to);

// The integer wrapped to the type's width, as Delphi stores it.
int64_t WrapScriptInteger(int64_t value, const TScriptType* type);

// Variants and typed values read as one kind; a run-time error when they
// do not convert.
std::string ScriptValueText(TScriptRun& run, const TScriptValue& value);
double ScriptValueFloat(TScriptRun& run, const TScriptValue& value);
int64_t ScriptValueInt(TScriptRun& run, const TScriptValue& value);
bool ScriptValueBool(TScriptRun& run, const TScriptValue& value);

// The variant type name of messages: "Null", "Integer", "String", ...
const char* ScriptVariantTypeName(const TScriptValue& value);

// Reads a whole text as a number with the settings' decimal separator.
bool ScriptTextToFloat(const std::string& text, double& value, const FormatSettings& settings);
bool ScriptTextToInt(const std::string& text, int64_t& value);
// The general text of a float with the settings' decimal separator.
std::string ScriptFloatText(double value, const FormatSettings& settings);

// The code point of a one-character string (0 for an empty one).
char32_t ScriptCharCode(const std::string& ch);
std::string ScriptCharOf(char32_t cp);

}  // namespace kx
