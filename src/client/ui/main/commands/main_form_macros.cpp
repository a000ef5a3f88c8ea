// Selection macros of command texts: ":NAME", ":RPL_GUID_DB" and the like
// are filled from the records focused in the open windows of a connection.
#include "client/ui/main/main_form.h"
#include "client/ui/framework/selection_source.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// Replaces every ":name" in text, without regard to ASCII case.
std::string ReplaceMacro(const std::string& text, const std::string& upperToken, const std::string& value) {
    // The search runs in an upper-case copy and the pieces are cut from the original. Changing
    // ASCII case keeps byte positions, so an offset found in one fits the other.
    const std::string upper = AsciiUpperCase(text);
    std::string result;
    size_t from = 0;
    for (size_t at = upper.find(upperToken); at != std::string::npos; at = upper.find(upperToken, from)) {
        // In "x :name y" with the value "Box" the token is found at 2, the search goes on from 7,
        // and the result is "x Box y". Inserted text is not searched again, so a value that
        // contains the token cannot loop.
        result.append(text, from, at - from).append(value);
        from = at + upperToken.size();
    }
    return result.append(text, from, std::string::npos);
}

// Collects replacements step by step. A filled macro is gone from the result, so the first source
// to supply it wins, and the order of the calls sets the priority.
class TMacroFill {
public:
    TMacroFill(const std::string& text) : upperInput_(AsciiUpperCase(text)), result_(text) {}

    // A colon that belongs to no macro, as in a time, also keeps this false; the later steps then
    // run without changing it.
    bool Done() const { return result_.find(':') == std::string::npos; }
    // Looks at the input, not the result, so it stays true after the macro is filled. The prefix
    // must be given in upper case.
    bool Asks(const std::string& prefix) const { return upperInput_.find(':' + prefix) != std::string::npos; }
    const std::string& Result() const { return result_; }

    void Text(const std::string& name, const std::string& value) {
        if (Asks(name)) result_ = ReplaceMacro(result_, ':' + name, value);
    }
    // A key with DbID 1 and ID 25 turns ":RPL_GUID_DB" into 1 and ":RPL_GUID_ID" into 25.
    void Key(const std::string& name, const TRPL_KEY& key) {
        Text(name + "_DB", std::to_string(key.DbID));
        Text(name + "_ID", std::to_string(key.ID));
    }
    void Object(const TFocusedObjectRow& row) {
        Key("RPL_GUID", row.Key);
        Key("PARENT_OBJECTS", row.ParentKey);
        Key("CLASSES", row.ClassKey);
        Key("ICONS", row.IconKey);
        // Trimming drops the joining blank when the class name or the name is empty.
        Text("NAME", std::string(TrimWhiteSpaceView(row.ClassName + ' ' + row.Name)));
        Text("CLASS_NAME", row.ClassName.empty() ? row.ClassName2 : row.ClassName);
    }
    void Class(const TFocusedClass& focused) {
        Key("CLASSES", focused.Key);
        Key("PARENT_CLASSES", focused.ParentKey);
        Key("ICONS", focused.IconKey);
        Text("CLASS_NAME", focused.Name);
    }

private:
    std::string upperInput_, result_;
};

// Null for a null form as well as for a window that offers no selection, so callers need one test.
const ISelectionSource* SourceOf(const TQVC_Form* form) { return dynamic_cast<const ISelectionSource*>(form); }

}  // namespace

// Sources are asked from the nearest to the most general: the active window, windows named by the
// macro, the first open object window, then the class tree.
std::string TfrmMain::ExpandSelectionMacros(const std::string& text, TConnectionRec* connection) const {
    TMacroFill fill(text);
    if (fill.Done()) return fill.Result();
    const auto sourceOf = [&](const char* className) { return SourceOf(FindChildWindow(className, connection)); };
    // The active window first.
    TQVC_Form* active = ActiveChildForm();
    // An active window of another connection is passed over, since its keys belong to a different
    // database.
    const bool activeOnConnection = active && GetConnectionOf(active) == connection;
    const std::string activeClass = active ? active->ClassName() : std::string();
    if (activeOnConnection && (activeClass == "TfrmBookmarks" || activeClass == "TfrmView_Tree"))
        if (const ISelectionSource* source = SourceOf(active))
            if (auto row = source->FocusedObjectRow()) fill.Object(*row);
    if (activeOnConnection && activeClass == "TfrmClasses")
        if (const ISelectionSource* source = SourceOf(active))
            if (auto focused = source->FocusedClass()) fill.Class(*focused);
    if (fill.Done()) return fill.Result();
    // Windows that a macro names.
    static const std::pair<const char*, const char*> named[] = {{"PROPERTIES", "TfrmProperties"},
                                                                {"RELATIONS", "TfrmRelations"},
                                                                {"BOOKMARKS", "TfrmBookmarks"},
                                                                {"SEARCH", "TfrmSearch4"}};
    for (const auto& [macro, className] : named)
        if (fill.Asks(std::string(macro) + '_'))
            if (const ISelectionSource* source = sourceOf(className))
                if (auto key = source->FocusedRowKey()) fill.Key(macro, *key);
    if (fill.Done()) return fill.Result();
    // The object of the first window that has one, then the class.
    for (const char* className : {"TfrmBookmarks", "TfrmSearch4", "TfrmSelections4", "TfrmView_Tree"})
        if (const ISelectionSource* source = sourceOf(className)) {
            if (auto row = source->FocusedObjectRow()) fill.Object(*row);
            break;
        }
    if (fill.Done()) return fill.Result();
    if (const ISelectionSource* source = sourceOf("TfrmClasses"))
        if (auto focused = source->FocusedClass()) fill.Class(*focused);
    // Macros that no window could fill stay in the text as written.
    return fill.Result();
}

}  // namespace kx
