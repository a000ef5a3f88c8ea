/*
 * Puts the current language's texts on the objects of a form, by one of two routes. TranslateForm
 * finds the form's block in the language tree and has TreeWalk resolve each entry's object and set
 * its properties; when the language has no tree it hands over to TranslateComponentFlat, which
 * scans the whole property table for keys with the form's prefix. Both routes set ordinary
 * properties through SetFromText and gather problem lines in a ProblemSink. When a single
 * component is asked for, names are still resolved from the form and the object found is compared
 * with it.
 */
#include "common/ui/model/translate_form.h"

#include <charconv>
#include <chrono>

#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

// Counts the parts between slashes, not characters: a name with 255 slashes has 256 parts and
// passes, one more slash is refused.
constexpr size_t kMaxPathParts = 256;

using Clock = std::chrono::steady_clock;

// Taken from a steady clock, so a change of the system time cannot distort it. Fractions are
// dropped: 1.9 ms gives 1.
long long ElapsedMs(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A given formName wins over the class name. The form is not checked here; both callers return
// early on null.
std::string FormKey(QObject* form, std::string_view formName) {
    return AsciiUpperCase(formName.empty() ? ComponentClassName(form) : formName);
}

// Collects problem lines and hands them to the manager when the caller gave
// no list of its own.
class ProblemSink {
public:
    ProblemSink(std::vector<std::string>* list, TLanguageManager& manager) : list_(list), manager_(manager) {}
    // own_ fills only when the caller gave no list, so otherwise there is nothing to hand over.
    // The lines reach the manager when the sink goes out of scope, not at add, which matters for
    // their order among other messages.
    ~ProblemSink() {
        for (std::string& line : own_) manager_.AddMessage(std::move(line));
    }
    void add(std::string line) { (list_ ? *list_ : own_).push_back(std::move(line)); }

private:
    std::vector<std::string>* list_;
    std::vector<std::string> own_;
    TLanguageManager& manager_;
};

// Sets one property; a failure becomes a problem line, never an exception.
void SetFromText(QObject* target, const std::string& prop, const std::string& value, bool clamp,
                 const std::string& form, const std::string& name, ProblemSink& problems, bool reportStatus) {
    // Built before the try so that both kinds of failure begin with the same text.
    const std::string line = "Ve formuláři " + form + " ,komponenta " + Quoted(name) +
                             " nelze nastavit hodnotu property " + Quoted(prop) + ":=" + Quoted(value) + " .";
    try {
        const int status = SetPropertyFromText(target, prop, value, clamp);
        // reportStatus governs only a returned status; a raised EKxError is reported in either
        // case.
        if (status != kPropertySet && reportStatus) problems.add(line);
    } catch (const EKxError& e) {
        problems.add(line + " " + e.what());
    }
}

// Accepts a text only if all of it is a number: "" and "3a" give no value. "-1" does give one, so
// callers must refuse negative IDs themselves where they matter.
std::optional<int> ReadIndex(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "self" is tested first, so it means the form even if a component bears that name.
QObject* NamedTarget(QObject* form, std::string_view name) {
    return SameTextAscii(name, "self") ? form : FindComponent(form, name);
}

// Walks the tree entries of one form. It borrows the sink, which must outlive it; a null component
// means every entry applies.
struct TreeWalk {
    QObject* form;
    QObject* component;
    std::string formKey;
    ProblemSink& problems;
    // Rises for each property tried, whether or not it took the value. List texts set as a whole
    // and office hints reached by a path are not counted.
    int count = 0;

    void applyEntries(QObject* target, const TLT_COMP& comp, bool byPath) {
        for (const auto& [key, entry] : comp.Properties) {
            // The upper-case copy serves the comparisons only; SetFromText gets the name as it is
            // spelled in the entry.
            const std::string prop = AsciiUpperCase(entry.Name);
            // A starts-with test. These entries belong to the target's nested OfficeHint object,
            // so they must not reach the ordinary property setter.
            if (prop.rfind("OFFICEHINT*", 0) == 0) {
                applyOfficeHint(target, prop, entry.Value);
                if (!byPath) ++count;
                continue;
            }
            // A path such as "memNotes/Lines" ends at the list itself, so the value replaces its
            // whole text. A target that is no string list falls through to the ordinary setter.
            if (byPath && (prop == "STRINGS" || prop == "TEXT")) {
                if (auto* list = qobject_cast<TStrings*>(target)) {
                    list->SetText(ToQString(entry.Value));
                    continue;
                }
            }
            // Clamping and the reporting of statuses are both on here; the flat walk passes false
            // for both.
            SetFromText(target, entry.Name, entry.Value, true, formKey, comp.Name, problems, true);
            ++count;
        }
    }

    static void applyOfficeHint(QObject* target, const std::string& prop, const std::string& value) {
        // A target without a hint object is passed over without a problem line, as is a suffix
        // other than TITLE or NOTES.
        QObject* hint = ObjectProperty(target, "OfficeHint");
        if (!hint) return;
        try {
            if (prop == "OFFICEHINT*TITLE") {
                SetPropertyFromText(hint, "Title", value);
            } else if (prop == "OFFICEHINT*NOTES") {
                if (auto* notes = qobject_cast<TStrings*>(ObjectProperty(hint, "Notes")))
                    notes->SetText(ToQString(value));
                else
                    SetPropertyFromText(hint, "Notes", value);
            }
        } catch (const EKxError&) {
            // A hint that cannot take the text keeps its own.
        }
    }

    void entry(const TLT_COMP& comp) {
        const std::string& name = comp.Name;
        if (name.find('/') == std::string::npos) {
            QObject* target = NamedTarget(form, name);
            // Comes before the null check on purpose of order: when one component is translated,
            // names missing elsewhere in the form do not fill the problem list.
            if (component && target != component) return;
            if (!target) return problems.add("Ve formuláři " + formKey + " nebyla nalezena komponenta " +
                                             Quoted(name) + ".");
            return applyEntries(target, comp, false);
        }
        walkPath(comp);
    }

    void walkPath(const TLT_COMP& comp) {
        const std::string& name = comp.Name;
        std::vector<std::string> parts;
        size_t start = 0;
        // "grid/Columns[3]" gives "grid" and "Columns[3]". "grid/" gives "grid" and an empty part,
        // which the syntax check below refuses.
        for (;;) {
            const size_t slash = name.find('/', start);
            parts.push_back(name.substr(start, slash == std::string::npos ? slash : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        if (parts.size() > kMaxPathParts)
            return problems.add("Ve formuláři " + formKey + " jméno komponenty je příliš dlouhé. " + Quoted(name));
        if (parts.back().empty())
            return problems.add("Ve formuláři " + formKey + " jméno komponenty má chybnou syntaxi. " +
                                Quoted(name));
        const std::string& first = parts[0];
        // Only the first part is looked up among the form's components; the later ones are object
        // properties of what was reached before.
        QObject* current = NamedTarget(form, first);
        if (!current)
            return problems.add("Ve formuláři " + formKey + " nebyla nalezena komponenta " + Quoted(first) + ".");
        const std::string where = "Ve formuláři " + formKey + "komponentě " + Quoted(first);
        for (size_t i = 1; i < parts.size() && current; ++i) {
            std::string part = parts[i];
            std::optional<int> index;
            if (const size_t open = part.find('['); open != std::string::npos) {
                const size_t close = part.find(']', open);
                index = ReadIndex(std::string_view(part).substr(
                    open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
                // -1 is refused together with text that is no number. Other values go on to
                // FindItemID, and an unknown ID gets its own message.
                if (!index || *index == -1)
                    return problems.add("Ve formuláři " + formKey + " jméno komponenty " + Quoted(name) +
                                        ", část " + Quoted(parts[i]) + " má chybnou syntaxi collection indexu.");
                part = part.substr(0, open);
            }
            bool exists = false;
            // exists separates a missing property from one that holds null. A null without an
            // index ends the loop and is reported after it; with an index it is reported as class
            // "nil".
            current = ObjectProperty(current, part, &exists);
            if (!exists)
                return problems.add(where + " nebyla nalezena child property/objekt " + Quoted(part) + ".");
            if (!index) continue;
            auto* collection = qobject_cast<TCollection*>(current);
            if (!collection)
                return problems.add(where + " pro kolekci " + Quoted(part) +
                                    " odpovídající instance není potomkem TCollection, ale je třídy " +
                                    Quoted(current ? ComponentClassName(current) : "nil") + ".");
            // Looked up by item ID, whereas ResolvePropertyPath takes the number in brackets as a
            // position.
            current = collection->FindItemID(*index);
            if (!current)
                return problems.add(where + " pro kolekci " + Quoted(part) + " neexistuje index " +
                                    Quoted(std::to_string(*index)) + ".");
        }
        // As in entry, the filter precedes the null check, so a path ending in null is reported
        // only when the whole form is translated.
        if (component && current != component) return;
        if (!current)
            return problems.add("Ve formuláři " + formKey + " nebyla nalezena komponenta " + Quoted(name) + ".");
        applyEntries(current, comp, true);
    }
};

const TLT_FORM* FindForm(const TLT_LANGUAGE& tree, const std::string& formKey) {
    // The exact key is tried first; the scan then finds a block whose key differs only in ASCII
    // case. The result points into the tree and is valid only as long as the tree keeps that
    // block.
    if (auto it = tree.Forms.find(formKey); it != tree.Forms.end()) return &it->second;
    for (const auto& [key, form] : tree.Forms)
        if (SameTextAscii(key, formKey)) return &form;
    return nullptr;
}

// The flat walk of one entry: the object that property p of it is set on.
QObject* FlatTarget(QObject* form, const std::string& name) {
    if (name.find('/') == std::string::npos) return NamedTarget(form, name);
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = name.find('/', start);
        parts.push_back(name.substr(start, slash == std::string::npos ? slash : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    QObject* current = NamedTarget(form, parts[0]);
    // Stops before the last part, which alone may carry an index: for "grid/View/Columns[3]" the
    // loop visits only "View".
    for (size_t i = 1; current && i + 1 < parts.size(); ++i) current = ObjectProperty(current, parts[i]);
    if (!current || parts.size() < 2) return current;
    const std::string& last = parts.back();
    const size_t open = last.find('[');
    // Finding the bracket first also proves that last is not empty, which back() needs.
    if (open != std::string::npos && last.back() == ']') {
        const auto id = ReadIndex(std::string_view(last).substr(open + 1, last.size() - open - 2));
        // Failures give null without a message; the caller skips such entries.
        if (!id || *id < 0) return nullptr;
        auto* collection = qobject_cast<TCollection*>(ObjectProperty(current, last.substr(0, open)));
        return collection ? collection->FindItemID(*id) : nullptr;
    }
    return ObjectProperty(current, last);
}

}  // namespace

void TranslateForm(QObject* form, QObject* component, std::string_view formName, std::vector<std::string>* problems,
                   TLanguageManager* manager) {
    if (!form) return;
    TLanguageManager& m = manager ? *manager : LanguageManager();
    const TLangHeader& header = m.GetCurrentHeader();
    // Passes the resolved manager on, so both routes use the same one. It precedes the sink
    // because the flat walk makes its own.
    if (!header.Tree) return TranslateComponentFlat(form, component, formName, problems, &m);

    const auto started = Clock::now();
    ProblemSink sink(problems, m);
    TreeWalk walk{form, component, FormKey(form, formName), sink};
    const TLT_FORM* block = FindForm(*header.Tree, walk.formKey);
    // Without a block only this line is added, and no summary follows.
    if (!block) return sink.add("Nebyl nalezen blok formuláře " + walk.formKey);
    for (const auto& [key, comp] : block->Components) walk.entry(comp);
    // The summary goes through the sink and so lands in the caller's list if there is one; the
    // flat walk sends its own straight to the manager.
    sink.add("Lokalizace " + FromQString(form->objectName()) + " za " + std::to_string(ElapsedMs(started)) +
             " msec, " + std::to_string(walk.count) + " položek.");
}

void TranslateComponentFlat(QObject* form, QObject* component, std::string_view formName,
                            std::vector<std::string>* problems, TLanguageManager* manager) {
    if (!form) return;
    TLanguageManager& m = manager ? *manager : LanguageManager();
    const auto started = Clock::now();
    const std::string formKey = FormKey(form, formName);
    // The dot keeps form "MAIN" from taking the keys of "MAINVIEW".
    const std::string prefix = formKey + ".";
    {
        // The block ends the sink's life before the closing message, so problem lines bound for
        // the manager come ahead of it.
        ProblemSink sink(problems, m);
        for (int i = 0; i < m.GetPropertyCount(); ++i) {
            const std::string key = m.GetPropertyKey(i);
            if (key.size() <= prefix.size() || !SameTextAscii(key.substr(0, prefix.size()), prefix)) continue;
            // The last dot splits component from property: in "FMAIN.btnSave.Caption" the prefix
            // has 6 characters and the dot is at 13, giving "btnSave" and "Caption". In
            // "FMAIN.Caption" the last dot is at 5, inside the prefix, so the key names no
            // component and is skipped.
            const size_t dot = key.rfind('.');
            if (dot < prefix.size()) continue;
            const std::string name = key.substr(prefix.size(), dot - prefix.size());
            const std::string prop = key.substr(dot + 1);
            QObject* target = FlatTarget(form, name);
            if (!target || (component && target != component)) continue;
            if (name.find('/') != std::string::npos) {
                // A list reached by a path takes the value as its whole text whatever the property
                // is called; the tree walk asks for STRINGS or TEXT.
                if (auto* list = qobject_cast<TStrings*>(target)) {
                    list->SetText(ToQString(m.GetPropertyValue(i)));
                    continue;
                }
            }
            SetFromText(target, prop, m.GetPropertyValue(i), false, formKey, name, sink, false);
        }
    }
    m.AddMessage("LANGS: Lokalizace " + FromQString(form->objectName()) + " za " +
                 std::to_string(ElapsedMs(started)) + " msec.");
}

}  // namespace kx
