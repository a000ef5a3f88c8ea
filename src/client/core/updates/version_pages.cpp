/*
 * Composes the coloured text runs of the versions window from the parsed document and the running
 * client's version. BuildVersionPages drives one writer object: a service error comes first, then
 * the notes for each client family, then the solutions page and at last the server's downloads.
 * Versions are compared as numbers throughout, except where a download is looked up by its exact
 * version text. The writer only refers to its inputs, so they must outlive it.
 */
#include "client/core/updates/version_pages.h"

#include "common/files/version_info.h"
#include "common/text/str_utils.h"

namespace kx {

namespace {

constexpr int kVerDetailIndent = 32;

// Equal once the last four decimal digits are dropped: 40100123 and 40109999 both give 4010, while
// 40110000 gives 4011.
bool VerSameRelease(int64_t a, int64_t b) { return a / 10000 == b / 10000; }

TRunColour VerNewerColour(const TProductVersion& v) { return v.patch ? TRunColour::Red : TRunColour::Maroon; }

std::string VerReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, as that would match
    // everywhere.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string VerNoteOf(const TProductVersion& v) {
    // A patch note that is blank gives way to the update note. Only trailing white space is cut
    // from the result, so leading indentation stays.
    std::string note = TrimRightWhiteSpace(TrimWhiteSpace(v.patchNote).empty() ? v.updateNote : v.patchNote);
    for (const char* br : {"<br/>", "<br>", "<BR/>", "<BR>"}) note = VerReplaceAll(note, br, "\r\n");
    return note;
}

class VerTPagesWriter {
public:
    VerTPagesWriter(const TVersionInfoDocument& doc, const TClientVersion& client) : doc_(doc), client_(client) {}

    bool AddProductHeading(TRichRuns& runs, const TProductInfo& product, const std::string& name) {
        if (product.versions.empty()) return false;
        // Without a name the heading falls back on the product's own id and pid, such as "abc 7".
        const std::string shown = name.empty() ? product.id + " " + std::to_string(product.pid) : name;
        runs.push_back({"Verze " + shown + ":\r\n", TRunColour::Blue, 12, 0});
        return true;
    }

    void AddVersionNote(TRichRuns& runs, const TProductVersion& v, bool red) {
        runs.push_back({v.id + ": \r\n" + VerNoteOf(v) + "\r\n", red ? TRunColour::Red : TRunColour::Black, 8, 0});
    }

    // Each family that has a latest version sets the client label anew, so the order of the
    // families decides which one the label reflects.
    void CheckClientProduct(TVersionPages& pages, const TProductInfo& product, const std::string& family) {
        const TProductVersion* latest = product.GetLatestVersion();
        if (!latest) return;
        const int64_t running = VersionStrToInt64(client_.version);
        pages.client = {ClientVersionText(client_), true};
        if (VersionStrToInt64(latest->id) > running) {
            pages.client.text += " (ke stažení " + latest->id + ")";
            pages.client.coloured = true;
            pages.client.colour = VerNewerColour(*latest);
        }
        if (!AddProductHeading(pages.updates, product, family)) return;
        // Walks the versions from last to first and keeps those of the running release. Notes
        // above the running version are red, its own and older ones black.
        for (auto v = product.versions.rbegin(); v != product.versions.rend(); ++v) {
            const int64_t number = VersionStrToInt64(v->id);
            if (VerSameRelease(number, running)) AddVersionNote(pages.updates, *v, number > running);
        }
    }

    void LoadSolutions(TRichRuns& runs) {
        // The pointers refer to elements of the document's own list, which stays unchanged while
        // the writer works.
        std::vector<std::pair<const TInstalledSolution*, int64_t>> installed;
        for (const TInstalledSolution& s : doc_.solutions) {
            if (s.solId < 0) continue;
            const int64_t version = VersionStrToInt64(s.version);
            installed.emplace_back(&s, version);
            const TProductInfo* product = doc_.web.FindProduct(s.solId);
            const TProductVersion* newer = product ? product->GetLatestVersion() : nullptr;
            // From here on a non-null pointer means something newer exists; both the colour of the
            // name and the download remark hang on it.
            if (newer && VersionStrToInt64(newer->id) <= version) newer = nullptr;
            runs.push_back({s.name, newer ? VerNewerColour(*newer) : TRunColour::Blue, 12, 0});
            if (!s.note.empty()) runs.push_back({"\r\n" + s.note, TRunColour::Black, 6, kVerDetailIndent});
            runs.push_back({"\r\nID: " + std::to_string(s.solId) + "\r\nVerze: " + s.version, TRunColour::Black, 8,
                            kVerDetailIndent});
            if (newer) runs.push_back({" (ke stažení " + newer->id + ")", VerNewerColour(*newer), 8, kVerDetailIndent});
            runs.push_back({"\r\n\r\n", TRunColour::Black, 8, kVerDetailIndent});
        }
        // A second pass, in the order of the service's products, puts the notes below the whole
        // list of installed solutions.
        for (const TProductInfo& product : doc_.web.products)
            for (const auto& [solution, version] : installed) {
                if (solution->solId != product.pid) continue;
                if (AddProductHeading(runs, product, solution->name))
                    for (const TProductVersion& v : product.versions)
                        AddVersionNote(runs, v, VersionStrToInt64(v.id) > version);
                // Ends at the first installed solution with this id, so a product's notes appear
                // once even if two entries share the id.
                break;
            }
    }

    void ShowServerDownloads(TRichRuns& runs) {
        if (doc_.downloads.empty()) return;
        runs.push_back({"Stažené aktualizace na aplikačním serveru: \r\n", TRunColour::Blue, 12, 0});
        for (const TDownloadedUpdate& d : doc_.downloads) {
            runs.push_back({d.file + "\r\n", TRunColour::Black, 8, kVerDetailIndent});
            // A download whose product or version the service does not list still shows its file
            // name, only without a note.
            if (const TProductInfo* product = doc_.web.FindProduct(d.pid))
                for (const TProductVersion& v : product->versions)
                    if (v.id == d.version) {
                        AddVersionNote(runs, v, false);
                        break;
                    }
        }
        runs.push_back({"\r\n", TRunColour::Black, 8, kVerDetailIndent});
    }

private:
    const TVersionInfoDocument& doc_;
    const TClientVersion& client_;
};

}  // namespace

std::string ClientVersionText(const TClientVersion& client) { return client.version + ", " + client.date; }

TVersionPages BuildVersionPages(const TVersionInfoDocument& doc, const TClientVersion& client,
                                const std::vector<TClientFamily>& families, const TVersionLangLookup& lang) {
    TVersionPages pages;
    pages.client.text = ClientVersionText(client);
    VerTPagesWriter writer(doc, client);
    // The error code is turned into a language constant: an error "X" is looked up as "WWW_X".
    if (!doc.web.error.empty())
        pages.updates.push_back({"Chyba zjištění verzí na WWW:\r\n" + lang("WWW_" + doc.web.error), TRunColour::Red, 10, 0});
    for (const TClientFamily& family : families)
        if (const TProductInfo* product = doc.web.FindProduct(family.pid))
            writer.CheckClientProduct(pages, *product, family.name);
    writer.LoadSolutions(pages.solutions);
    writer.ShowServerDownloads(pages.updates);
    return pages;
}

}  // namespace kx
