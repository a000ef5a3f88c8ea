// Recomputing one calculated control: its dependencies first (depth first,
// a cycle stops at a control already computed in this cascade), their
// values put into the text, the text evaluated as a number expression, a
// general expression, a text or a script, and the value written back; then
// the controls that depend on it follow.
#include <QAbstractButton>
#include <QComboBox>

#include <algorithm>
#include <utility>
#include <vector>

#include "client/core/plugins/script_cache_kinds.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/documents/values/barcode_component.h"
#include "client/ui/scripting/glue/script_run.h"
#include "client/ui/userforms/calc/ufd_calc_values.h"
#include "client/ui/userforms/ufd_controls.h"
#include "client/ui/userforms/ufd_form.h"
#include "client/ui/userforms/ufd_script_host.h"
#include "common/expr/expr_error.h"
#include "common/expr/expression_check.h"
#include "common/language/language_manager.h"
#include "common/logging/class_name.h"
#include "common/logging/errors.h"
#include "common/text/float_format.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/controls/date_time_picker_ex.h"

namespace kx {

namespace {

constexpr const char* kRecompile = "{$RECOMPILE}";

// The error of a compiled script that failed to run.
class EPSExecuteException : public EKxError {
public:
    using EKxError::EKxError;
};

// A hint's "pascalscript:", "javascript:" or "vbscript:" prefix (its ":" at
// the 13th character or earlier) taken off: 1, 2 or 3; 0 without one.
int ExtractScriptLanguage(std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon > 12) return 0;
    const std::string prefix = AsciiLowerCase(text.substr(0, colon));
    const int language = prefix == "pascalscript" ? 1 : prefix == "javascript" ? 2 : prefix == "vbscript" ? 3 : 0;
    if (language != 0) text.erase(0, colon + 1);
    return language;
}

// FloatFormat for a number with a fractional part, else its part before the
// last "." or "," (the general format when it has none).
std::string FormattedNumber(double value, const FormatSettings& settings) {
    const std::string& format = KartexConf().FloatFormat;
    if (value != static_cast<double>(static_cast<long long>(value))) return FormatFloat(format, value, settings);
    const size_t point = format.find_last_of(".,");
    if (point == std::string::npos) return FloatToStrGeneral(value, settings.decimalSeparator);
    return FormatFloat(format.substr(0, point), value, settings);
}

// Every placeholder of the text replaced by its value in one scan; at each
// place the longest placeholder that stands there wins ($AB before $A).
std::string SubstitutePlaceholders(const std::string& text,
                                   const std::vector<std::pair<std::string, std::string>>& values) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const std::pair<std::string, std::string>* best = nullptr;
        if (text[at] == '$')
            for (const auto& pair : values)
                if (text.compare(at, pair.first.size(), pair.first) == 0 && (!best || pair.first.size() > best->first.size()))
                    best = &pair;
        if (best) {
            out += best->second;
            at += best->first.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

bool IsDateControl(const QObject* control) {
    return qobject_cast<const TDateTimePickerEx*>(control) || IsControlClass(control, {"TMONTHCALENDAR"});
}

}  // namespace

std::string TfrmUFDForm::EvaluateSimpleScript(int kind, const std::string& text) {
    if (kind == 4) return text;
    if (kind == 3) {
        const std::string value = GeneralParser->EvaluateText(text);
        if (value.empty() && KartexConf().ufdDebugSimpleExpression)
            ReportError("RecalcComponent_new", "EXPRESSION result is null: " + text);
        return value;
    }
    const TExprNumberRead read = ReadNumberValue(*NumberParser, text);
    if (read.isNumber) return FormattedNumber(read.number, *RegionalSettings());
    if (read.text == "False") return LangConst("STR_NO");
    if (read.text == "True") return LangConst("STR_YES");
    return read.text;
}

// The hint variant: a number expression, else the general one, else the text.
std::string TfrmUFDForm::EvaluateHintExpression(const std::string& text) {
    try {
        return EvaluateSimpleScript(2, text);
    } catch (const std::exception&) {
    }
    try {
        const std::string value = GeneralParser->EvaluateText(text);
        if (!value.empty()) return value;
        if (KartexConf().ufdDebugSimpleExpression) ReportError("RecalcComponent_old", "EXPRESSION  error: " + text);
    } catch (const std::exception& e) {
        if (KartexConf().ufdDebugSimpleExpression)
            ReportError("RecalcComponent_old", "EXPRESSION  exception: " + text + "\\n" + ClassNameOfObject(e) + ": " +
                                                   e.what());
    }
    return text;
}

void TfrmUFDForm::RunCalculatedScript(TCalculatedComponent& entry, const std::string& text) {
    if (entry.Compiled && entry.Script) {
        if (!entry.Script->Execute()) {
            const TScriptRunErrorInfo& error = entry.Script->Error();
            throw EPSExecuteException("PS script on control " + entry.Control->objectName().toStdString() +
                                      "\r\nProcNo: " + std::to_string(error.procedureNo) + "\r\nPosition: " +
                                      std::to_string(error.pos.line) + ":" + std::to_string(error.pos.col) + "\r\n" +
                                      error.message);
        }
        return;
    }
    if (!entry.Script) entry.Script = &Scripts().CreateInternalEngine();
    ExecuteScriptText(text, "PascalScript", {}, entry.Script, {});
    if (text.find(kRecompile) == std::string::npos) entry.Compiled = true;
}

void TfrmUFDForm::RecalcComponent(TCalculatedComponent& entry) {
    if (!NumberParser || entry.Calculated || PauseExpressions || !entry.Control) return;
    if (RecalcDepth == 0)
        for (TCalculatedComponent& e : CalculatedControls) e.Calculated = false;
    ++RecalcDepth;
    ++RecalcCount;
    // Marked before its dependencies are computed: a cycle of calculated
    // controls ends here instead of recursing for ever.
    entry.Calculated = true;
    const bool hint = entry.ScriptKind == 0;
    const char* place = hint ? "RecalcComponent_old" : "RecalcComponent_new";
    QObject* control = entry.Control;
    const std::string name = control->objectName().toStdString();
    const FormatSettings& settings = *RegionalSettings();
    std::string text = hint ? ControlHint(control) : entry.ScriptText;
    const int language = hint ? ExtractScriptLanguage(text) : entry.ScriptKind == 1 ? 1 : 0;
    bool script = entry.Compiled || language != 0;
    // A lone "$NAME" between two lists copies the item index; a barcode takes its dependency's value.
    const bool indexCopy = entry.Dependencies.size() == 1 && entry.Dependencies[0] &&
                           AsciiUpperCase(text) == "$" + AsciiUpperCase(entry.Dependencies[0]->objectName().toStdString()) &&
                           HasCalcIndex(control) && HasCalcIndex(entry.Dependencies[0]);
    const bool barcode = !indexCopy && qobject_cast<TBarcode*>(control) != nullptr;
    std::string value;
    std::vector<std::pair<std::string, std::string>> values;  // placeholder, value
    for (size_t i = 0; i < entry.Dependencies.size(); ++i) {
        QObject* dependency = entry.Dependencies[i];
        if (dependency && dependency != control) {
            const int k = IndexOfCalculatedControl(dependency);
            if (k >= 0 && !CalculatedControls[static_cast<size_t>(k)].Calculated)
                RecalcComponent(CalculatedControls[static_cast<size_t>(k)]);
        }
        if (!dependency) {
            ReportError(place, name + ": Depend On #" + std::to_string(i) + " not found (=nil)");
            continue;
        }
        value = CalcValueOf(dependency, indexCopy, settings);
        if (HasCalcCells(dependency) && SubstituteCellReferences(dependency, text, settings)) continue;
        if (script) continue;
        const std::string placeholder = "$" + AsciiUpperCase(dependency->objectName().toStdString());
        if (KartexConf().ufdDebugSimpleExpression && text.find(placeholder) == std::string::npos)
            ReportError(place, name + ": Variable " + placeholder + " not found in expression " + text);
        const bool quoted = text.find("'" + placeholder + "'") != std::string::npos ||
                            text.find("\"" + placeholder + "\"") != std::string::npos;
        if (!IsDateControl(dependency) && !quoted) value = NormalizedNumber(value, settings);
        values.emplace_back(placeholder, value);
    }
    // One pass over the expression's own text: an inserted value is never searched again.
    if (!values.empty()) text = SubstitutePlaceholders(text, values);
    bool scriptRan = false;
    if (!indexCopy && !barcode) {
        try {
            if (script) {
                if (language == 1 || entry.Compiled) RunCalculatedScript(entry, text);
                else ExecuteScriptText(text, ScriptLanguageName(static_cast<TScriptKind>(language)), {}, nullptr, {});
                scriptRan = true;
            } else if (hint) {
                value = TrimWhiteSpace(EvaluateHintExpression(text));
            } else {
                try {
                    value = EvaluateSimpleScript(entry.ScriptKind, text);
                } catch (const std::exception& e) {
                    if (KartexConf().ufdDebugSimpleExpression)
                        ReportError(place, "EXPRESSION  exception: " + text + "\r\n" + ClassNameOfObject(e) + ": " +
                                               e.what());
                }
            }
        } catch (const std::exception& e) {
            script = false;
            value = name + " - " + ScriptLanguageName(static_cast<TScriptKind>(language)) + ", " + e.what();
            if (KartexConf().ufdDebugScripts) ReportError(place, "PAS script error: " + value);
        }
    }
    if (scriptRan) {
        FireCalcChange(control);
    } else {
        WriteCalcValue(control, indexCopy, value, LangConst("STR_YES"), settings);
        // As the control's own change event would: a computed value is posted
        // like a typed one (nothing is marked while the form loads).
        ExtraCheckModified(control);
    }
    RecalcComponents(control);
    if (--RecalcDepth == 0)
        for (TCalculatedComponent& e : CalculatedControls) e.Calculated = false;
}

}  // namespace kx
