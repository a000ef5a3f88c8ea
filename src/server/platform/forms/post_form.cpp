// Posted user forms: the request's object, the post document read and
// applied in one transaction (form_post.h), and the answer document of
// the newer protocol: the record version and the change records.
#include <functional>
#include <ostream>

#include "common/text/param_list.h"
#include "common/text/time_utils.h"
#include "server/db/db_errors.h"
#include "server/platform/forms/form_post.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

namespace {

// Shared by both kinds of post. Version, document and parameters are checked before the
// transaction opens, so a malformed request doesn't start one. The answer callback may be empty.
bool RunPost(TPlatform& p, const std::string& params, std::string_view input, std::string& errorText,
             const std::function<void(TFormPost&)>& answer) {
    errorText.clear();
    if (!p.Is4x()) {
        errorText = "Unsupported database version";
        return false;
    }
    const StringList list = ParseParamsText(params);
    const std::string objectID = ParamValue(list, "OBJECT_ID"), solID = ParamValue(list, "SOL_ID");
    XmlDocument doc;
    try {
        doc = XmlDocument::LoadMemory(input, "postObjectForm");
    } catch (const std::exception&) {
        errorText = "Invalid XML";
        return false;
    }
    // OBJECT_ID is required, whereas a missing SOL_ID is accepted and becomes 0 below.
    if (objectID.empty() || !doc.root() || doc.root().name() != "FORM") {
        errorText = "Invalid parameter list";
        return false;
    }
    return RunInOwnTransaction(p, errorText, false, [&] {
        TFormPost post(p, solID.empty() ? 0 : StrictInt(solID), StrictInt(objectID), doc.root());
        // Rights and record version are checked before Apply, so a refused post changes nothing.
        // The answer runs last and inside the transaction, because it reads the record version and
        // changes from the post object, which ends with this block.
        post.CheckRights();
        post.CheckRecordVersion();
        post.Apply();
        if (answer) answer(post);
        return true;
    });
}

// Meant to be called after Apply, as RunPost does. The change's Source serves as both element name
// and source attribute, and its values follow as attributes of the same element.
std::string ChangesDocument(TFormPost& post) {
    XmlDocument doc = XmlDocument::Create("FORM_POSTED");
    XmlNode root = doc.root();
    const auto [oid, lump] = post.RecordVersion();
    XmlNode version = root.appendChild("REC_VERSION");
    version.setAttr("oid", std::to_string(oid));
    version.setAttr("lump", FloatToDotStr(lump));
    for (const TFormChange& change : post.Changes()) {
        XmlNode record = root.appendChild(change.Source);
        record.setAttr("source", change.Source);
        record.setAttr("state", change.State);
        for (const auto& [name, value] : change.Values) record.setAttr(name, value);
    }
    return doc.saveMemory();
}

}  // namespace

// The empty function makes RunPost skip the answer step, so this caller gets only success or the
// error text.
bool TPlatform::PostUserForm(const std::string& params, std::string_view input, std::string& errorText) {
    return RunPost(*this, params, input, errorText, {});
}

bool TPlatform::PostObjectForm(const std::string& params, std::string_view input, std::ostream& out,
                               std::string& errorText) {
    // The answer is held here until RunPost has returned true, that is, after the transaction has
    // ended; a post that fails at any point writes nothing to out.
    std::string document;
    if (!RunPost(*this, params, input, errorText, [&](TFormPost& post) { document = ChangesDocument(post); }))
        return false;
    out << document;
    return true;
}

}  // namespace kx
