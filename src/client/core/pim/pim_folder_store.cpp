/*
 * Keeps each item and mail as a file below root_ and maps positions, EntryIDs and keys to those
 * files. Reading by position goes through Walk, which lists the readable files in sorted order,
 * then Load, which parses the chosen one. Changes load the whole file, edit the item inside it and
 * save the file again, so nothing is held open between calls. The only state kept is parsed_,
 * which remembers whether a file was readable but not its content. Mails take a separate path:
 * MailPath checks an id and turns it into a path, and their positions come from MailFiles.
 */
#include "client/core/pim/pim_folder_store.h"

#include <QUuid>

#include <algorithm>

#include "client/core/pim/pim_item_codec.h"
#include "client/core/pim/pim_mail_file.h"
#include "common/files/atomic_file.h"
#include "common/files/folders.h"

namespace kx {

namespace fs = std::filesystem;

namespace {

// Folders sends these names through MailPath, so a changed name has to be changed in MailPath's
// list of top folders as well.
const char* PimFolderName(TPimKind kind) {
    switch (kind) {
        case TPimKind::Contact: return "Contacts";
        case TPimKind::Task: return "Tasks";
        case TPimKind::Appointment: return "Calendar";
    }
    return "";
}

// Tasks and appointments share ".ics"; the folder and the component found by PimItemOf tell them
// apart.
const char* PimExtension(TPimKind kind) { return kind == TPimKind::Contact ? ".vcf" : ".ics"; }

// An EntryID names a file inside its folder: no separators, no "..".
void PimCheckEntryID(const std::string& entryId) {
    // The ".." test looks at the whole text, so "a..b" is refused as well. A zero character is
    // refused because system calls would end the file name there.
    if (entryId.empty() || entryId.find_first_of("/\\", 0) != std::string::npos ||
        entryId.find("..") != std::string::npos || entryId.find('\0') != std::string::npos)
        throw EPimStoreError("\"" + entryId + "\" is not a valid EntryID");
}

std::vector<TPimComponent> PimReadFile(const fs::path& file) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    // Checked before reading, so that an oversized file is never loaded. If the size can't be had,
    // the check is skipped.
    if (!ec && size > kPimMaxFileSize) throw EPimFormatError(file.filename().string() + ": the file is too large");
    try {
        return ReadPimText(ReadFileBytes(file));
    } catch (const EPimFormatError& e) {
        // Adds the file name but keeps the exception type, which Find relies on to pass over such
        // files.
        throw EPimFormatError(file.filename().string() + ": " + e.what());
    }
}

// Cards carry no zones.
void ContactWriter(TPimComponent& vcard, const TContactItem& item, const TPimZones&) { PimWriteContact(vcard, item); }

}  // namespace

TPimFolderStore::TPimFolderStore() : root_(fs::path(GetUserDataFolder(TSpecialFolder::AppData)) / "PimStore") {}

TPimFolderStore::TPimFolderStore(fs::path root) : root_(std::move(root)) {}

fs::path TPimFolderStore::KindFolder(TPimKind kind) const { return root_ / PimFolderName(kind); }

// The id is checked before a path is built from it. A missing file and a directory of that name
// raise the same error.
fs::path TPimFolderStore::ItemFile(TPimKind kind, const std::string& entryId) const {
    PimCheckEntryID(entryId);
    fs::path file = KindFolder(kind) / (entryId + PimExtension(kind));
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) throw EPimStoreError("no item has the EntryID \"" + entryId + "\"");
    return file;
}

void TPimFolderStore::Open() {
    std::error_code ec;
    if (!fs::is_directory(root_, ec)) throw EPimStoreError("the folder " + root_.string() + " does not exist");
    // A folder can exist and still refuse to be listed. Starting an iterator shows this now,
    // whereas Walk takes a folder it can't list as empty.
    fs::directory_iterator probe(root_, ec);
    if (ec) throw EPimStoreError("the folder " + root_.string() + " cannot be read: " + ec.message());
}

// A kind's folder that doesn't exist yet gives an empty list, not an error.
std::vector<std::string> TPimFolderStore::Walk(TPimKind kind) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(KindFolder(kind), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        if (file.extension() == PimExtension(kind) && it->is_regular_file(ec)) files.push_back(file);
    }
    // Directory iteration has no defined order; without the sort, the same index could mean
    // different items from call to call.
    std::sort(files.begin(), files.end());
    std::vector<std::string> ids;
    ids.reserve(files.size());
    for (const fs::path& file : files) {
        TParsed now;
        now.Time = fs::last_write_time(file, ec);
        now.Size = fs::file_size(file, ec);
        auto cached = parsed_.find(file);
        // A file is parsed when it is new or when its time or size differs from the remembered
        // pair; otherwise the earlier verdict stands.
        if (cached == parsed_.end() || cached->second.Time != now.Time || cached->second.Size != now.Size) {
            try {
                std::vector<TPimComponent> content = PimReadFile(file);
                // A file that parses but holds no item of this kind is left out too.
                now.Valid = PimItemOf(kind, content) != nullptr;
            } catch (const EKxError&) {
                // The bad verdict is remembered like a good one, so a broken file isn't parsed
                // again until it changes.
                now.Valid = false;
            }
            cached = parsed_.insert_or_assign(file, now).first;
        }
        if (cached->second.Valid) ids.push_back(file.stem().string());
    }
    return ids;
}

// Positions count from 1: with three items, 3 gives ids[2], while 0 and 4 raise.
std::string TPimFolderStore::EntryAt(TPimKind kind, int index) {
    const std::vector<std::string> ids = Walk(kind);
    if (index < 1 || index > static_cast<int>(ids.size()))
        throw EPimStoreError("index " + std::to_string(index) + " is outside 1 to " + std::to_string(ids.size()));
    return ids[index - 1];
}

// Item points into File's own elements. Returning or moving the result keeps that pointer good,
// but a copy's Item would still point into the source's File.
TPimFolderStore::TLoaded TPimFolderStore::Load(TPimKind kind, const std::string& entryId) const {
    TLoaded loaded;
    loaded.File = PimReadFile(ItemFile(kind, entryId));
    loaded.Item = PimItemOf(kind, loaded.File);
    if (!loaded.Item) throw EPimFormatError(entryId + PimExtension(kind) + ": the file holds no item of its kind");
    return loaded;
}

// Writes all components of the file, not just the item, so edits made through Item go out together
// with the rest.
void TPimFolderStore::Save(TPimKind kind, const std::string& entryId, const TLoaded& loaded) const {
    WriteFileAtomic(KindFolder(kind) / (entryId + PimExtension(kind)), WritePimText(loaded.File));
}

int TPimFolderStore::Count(TPimKind kind) { return static_cast<int>(Walk(kind).size()); }

// Each call walks the folder again, so the index is judged against the files as they are now.
template <class Record, class Read>
void TPimFolderStore::GetItem(TPimKind kind, int index, Record& item, Read read) {
    const std::string id = EntryAt(kind, index);
    const TLoaded loaded = Load(kind, id);
    // Reading into a new record leaves the caller's untouched if the read raises, and keeps old
    // values from showing through where the file has no such property.
    Record fresh;
    fresh.EntryID = id;
    read(*loaded.Item, fresh, TPimZones(loaded.File));
    item = std::move(fresh);
}

void TPimFolderStore::Get(int index, TAppointmentItem& item) {
    GetItem(TPimKind::Appointment, index, item, PimReadAppointment);
}
void TPimFolderStore::Get(int index, TTaskItem& item) { GetItem(TPimKind::Task, index, item, PimReadTask); }
void TPimFolderStore::Get(int index, TContactItem& item) {
    // The card reader takes no zones, so the lambda drops that argument to fit GetItem's call.
    GetItem(TPimKind::Contact, index, item,
            [](const TPimComponent& vcard, TContactItem& contact, const TPimZones&) { PimReadContact(vcard, contact); });
}

// Gives a position that Get accepts, counted from 1. The search is linear, and with duplicate keys
// the first file in name order wins.
int TPimFolderStore::Find(TPimKind kind, const TRPL_KEY& key) {
    const std::vector<std::string> ids = Walk(kind);
    for (size_t i = 0; i < ids.size(); ++i) {
        try {
            // Loaded again although Walk has just checked it, because the cache holds no content.
            const TLoaded loaded = Load(kind, ids[i]);
            // Both tie properties must be there.
            if (!loaded.Item->Find("X-KX-ITEMKEYSOL") || !loaded.Item->Find("X-KX-ITEMKEYID")) continue;
            if (SameItemKey(PimReadKey(*loaded.Item), key)) return static_cast<int>(i) + 1;
        } catch (const EPimFormatError&) {
            continue;  // changed since the walk or tie values unreadable
        }
    }
    return -1;
}

// The file is built in memory and written last, so a writer that raises leaves no half-made item
// behind.
template <class Record, class Write>
std::string TPimFolderStore::AddItem(TPimKind kind, const Record& item, Write write) {
    std::error_code ec;
    // Open asks only for the root, so the kind's folder may still be missing at the first add.
    fs::create_directories(KindFolder(kind), ec);
    std::string uid;
    do {
        // The same identifier goes into the new content and the file name; it is drawn again while
        // a file of that name exists.
        uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    } while (fs::exists(KindFolder(kind) / (uid + PimExtension(kind)), ec));
    TLoaded loaded;
    loaded.File = PimNewFile(kind, uid);
    loaded.Item = PimItemOf(kind, loaded.File);
    write(*loaded.Item, item, TPimZones());
    Save(kind, uid, loaded);
    return uid;
}

std::string TPimFolderStore::Add(const TAppointmentItem& item) {
    return AddItem(TPimKind::Appointment, item, PimWriteAppointment);
}
std::string TPimFolderStore::Add(const TTaskItem& item) { return AddItem(TPimKind::Task, item, PimWriteTask); }
std::string TPimFolderStore::Add(const TContactItem& item) {
    return AddItem(TPimKind::Contact, item, ContactWriter);
}

// The argument picks the file, not the record's EntryID. The file is read afresh and saved only
// after the write succeeded, so a failure before that leaves it as it was.
template <class Record, class Write>
void TPimFolderStore::UpdateItem(TPimKind kind, const std::string& entryId, const Record& item, Write write) {
    TLoaded loaded = Load(kind, entryId);
    write(*loaded.Item, item, TPimZones(loaded.File));
    Save(kind, entryId, loaded);
}

void TPimFolderStore::Update(const std::string& entryId, const TAppointmentItem& item) {
    UpdateItem(TPimKind::Appointment, entryId, item, PimWriteAppointment);
}
void TPimFolderStore::Update(const std::string& entryId, const TTaskItem& item) {
    UpdateItem(TPimKind::Task, entryId, item, PimWriteTask);
}
void TPimFolderStore::Update(const std::string& entryId, const TContactItem& item) {
    UpdateItem(TPimKind::Contact, entryId, item, ContactWriter);
}

void TPimFolderStore::Delete(TPimKind kind, const std::string& entryId) {
    std::error_code ec;
    // ItemFile raises first for a bad or unknown id. If the file vanishes after that check, remove
    // returns false without an error code, which still counts as a failure.
    if (!fs::remove(ItemFile(kind, entryId), ec) || ec)
        throw EPimStoreError("the item \"" + entryId + "\" cannot be deleted: " + ec.message());
}

// Changes only the tie to the object and leaves the item's other properties alone.
void TPimFolderStore::SetKey(TPimKind kind, const std::string& entryId, const TRPL_KEY& key) {
    TLoaded loaded = Load(kind, entryId);
    PimWriteKey(*loaded.Item, key);
    Save(kind, entryId, loaded);
}

void TPimFolderStore::SetLastSync(TPimKind kind, const std::string& entryId, TDateTime lastSync) {
    TLoaded loaded = Load(kind, entryId);
    PimWriteLastSync(*loaded.Item, lastSync);
    Save(kind, entryId, loaded);
}

// ---- mail folders ----

fs::path TPimFolderStore::MailPath(const std::string& id, bool folder) const {
    // A mail id, unlike an item's, is a path below root_ such as "Inbox/Work/a.eml"; a folder id
    // is the same without the file.
    const fs::path relative(id);
    bool valid = !id.empty() && id.find('\\') == std::string::npos && id.find('\0') == std::string::npos &&
                 relative.is_relative();
    // Compares whole parts, so "a..b.eml" passes while "Inbox/../x" doesn't. A trailing slash
    // yields an empty last part, which refuses "Inbox/".
    for (const fs::path& part : relative)
        if (part.empty() || part == "." || part == "..") valid = false;
    // An invalid id may be empty and have no first part to read, hence the condition.
    const std::string top = valid ? relative.begin()->string() : std::string();
    if (top != "Inbox" && top != "Sent" && top != "Calendar" && top != "Contacts" && top != "Tasks") valid = false;
    if (!valid) throw EPimStoreError("\"" + id + "\" is not a valid EntryID");
    const fs::path path = root_ / relative;
    std::error_code ec;
    // A folder id has to name a directory, a mail id a regular ".eml" file. File system errors
    // land in ec and count as not found.
    if (folder ? !fs::is_directory(path, ec) : (!fs::is_regular_file(path, ec) || path.extension() != ".eml"))
        throw EPimStoreError("no " + std::string(folder ? "folder" : "mail") + " has the EntryID \"" + id + "\"");
    return path;
}

std::vector<TPimFolderLine> TPimFolderStore::Folders(int defaultFolder) {
    std::string top;
    switch (defaultFolder) {
        case kPimSentMail: top = "Sent"; break;
        case kPimInbox: top = "Inbox"; break;
        case kPimCalendar: top = PimFolderName(TPimKind::Appointment); break;
        case kPimContacts: top = PimFolderName(TPimKind::Contact); break;
        case kPimTasks: top = PimFolderName(TPimKind::Task); break;
        default: throw EPimStoreError("no default folder " + std::to_string(defaultFolder));
    }
    std::vector<TPimFolderLine> lines;
    // A lambda can't call itself by name here, so it receives itself as an argument; the recursion
    // also needs the stated return type.
    const auto add = [&](auto& self, const std::string& id, const std::string& name, int level) -> void {
        // A parent goes in before its subfolders. Inbox holding B and A, with C inside A, gives
        // Inbox 0, Inbox/A 1, Inbox/A/C 2, Inbox/B 1.
        lines.push_back({id, name, level});
        std::vector<std::string> subfolders;
        std::error_code ec;
        for (fs::directory_iterator it(root_ / id, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_directory(ec)) subfolders.push_back(it->path().filename().string());
        std::sort(subfolders.begin(), subfolders.end());
        for (const std::string& sub : subfolders) self(self, id + "/" + sub, sub, level + 1);
    };
    // Called only for its exception: the loop above ignores errors and would list a missing top
    // folder as if it were there.
    MailPath(top, true);
    add(add, top, top, 0);
    return lines;
}

// Picks files by extension and type without reading them. A bad folder id raises, while an error
// during the listing just ends it.
std::vector<fs::path> TPimFolderStore::MailFiles(const std::string& folderId) const {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(MailPath(folderId, true), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".eml" && it->is_regular_file(ec)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

int TPimFolderStore::MailCount(const std::string& folderId) { return static_cast<int>(MailFiles(folderId).size()); }

void TPimFolderStore::GetMail(const std::string& folderId, int index, TMailItem& item) {
    const std::vector<fs::path> files = MailFiles(folderId);
    if (index < 1 || index > static_cast<int>(files.size()))
        throw EPimStoreError("index " + std::to_string(index) + " is outside 1 to " + std::to_string(files.size()));
    TMailItem fresh;
    ReadMailText(ReadFileBytes(files[index - 1]), fresh);
    // The id keeps the extension, unlike an item's EntryID, because MailPath expects the full file
    // name: "Inbox/Work" and "a.eml" give "Inbox/Work/a.eml".
    fresh.EntryID = folderId + "/" + files[index - 1].filename().string();
    item = std::move(fresh);
}

// Only a bad or unknown id gives false; failures in reading or writing are not caught here. The
// bytes are copied unchanged, whatever extension fileName has.
bool TPimFolderStore::SaveMailAs(const std::string& mailId, const std::string& fileName) {
    fs::path source;
    try {
        source = MailPath(mailId, false);
    } catch (const EPimStoreError&) {
        return false;
    }
    WriteFileAtomic(fileName, ReadFileBytes(source));
    return true;
}

void TPimFolderStore::SetMailKey(const std::string& mailId, const TRPL_KEY& key) {
    const fs::path file = MailPath(mailId, false);
    // The mail is read completely before the same file is replaced with the text that carries the
    // key.
    WriteFileAtomic(file, SetMailTextKey(ReadFileBytes(file), key));
}

}  // namespace kx
