// The settings pages' lists and checks: the trusted root certificates of
// ROOT (kept by thumbprint), the secure groups, the message files' folder
// and the host's pickers.
#include <QDate>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_rows.h"
#include "plugins/mailvault/core/signing/certificate_viewer.h"
#include "plugins/mailvault/core/signing/crypt_store.h"
#include "plugins/mailvault/ui/settings/settings_pages.h"
#include "plugins/support/app_main_request.h"
#include "plugins/support/server_commander.h"

namespace mailvault {

namespace {

// Kept as data of the row's first column, so it moves with the row when the list is sorted.
constexpr int kThumbprintRole = Qt::UserRole;
constexpr int kSerialRole = Qt::UserRole + 1;

// Counts whole days from 30 December 1899 and drops the time of day: 45292.75 becomes 45292 days
// and reads 2024-01-01.
std::string ValidToText(double days) {
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(days)).toString(Qt::ISODate).toStdString();
}

// An empty value never matches, so a certificate without a serial number is not ticked by an empty
// entry in the list.
bool Listed(const std::vector<std::string>& list, const std::string& value) {
    return !value.empty() && std::find(list.begin(), list.end(), value) != list.end();
}

std::vector<QTreeWidgetItem*> Ticked(QTreeWidget* list) {
    std::vector<QTreeWidgetItem*> ticked;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked) ticked.push_back(list->topLevelItem(i));
    return ticked;
}

QTreeWidgetItem* CheckRow(QTreeWidget* list, const QStringList& texts, bool ticked) {
    auto* row = new QTreeWidgetItem(list, texts);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    // Setting a state is what makes Qt draw the check box; the flag alone only lets the user
    // change it.
    row->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    return row;
}

}  // namespace

// Tests the folder by really creating and deleting a file in it. On failure reason tells which
// step failed; on success it is left untouched.
bool CheckFolder(const std::string& folder, std::string& reason) {
    namespace fs = std::filesystem;
    // With an error code the file system calls report failure through their result instead of
    // throwing.
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) {
        reason = kx::LangConst("ERR_NOT_EXIST_FOLDER", "Složka neexistuje.");
        return false;
    }
    // A folder marked read-only is refused also for a user whom the system
    // would let write there anyway.
    struct stat st {};
    const fs::path probe = fs::path(folder) / "0.tmp";
    // The tests run from left to right, so no file is created in a folder with mode 0555, which
    // has none of the three write bits. The stream is a temporary and is closed at the end of this
    // condition, before the file is removed.
    if (::stat(folder.c_str(), &st) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        !std::ofstream(probe, std::ios::binary | std::ios::app)) {
        reason = kx::LangConst("ERR_NOT_CREATE_FILE", "Ve složce nelze vytvořit soubor.");
        return false;
    }
    // A folder that takes new files but does not let them be deleted is refused as well.
    if (!fs::remove(probe, error)) {
        reason = kx::LangConst("ERR_NOT_DELETE_FILE", "Ve složce nelze smazat soubor.");
        return false;
    }
    return true;
}

// Asks the host in two steps: request 0 supplies lines from which the connection's are kept, and
// these are sent with the wanted request type. The same list then holds the answer. A non-zero
// result in either step gives an empty list.
std::vector<std::string> AskHostPicker(uint8_t requestType) {
    std::vector<std::string> lines;
    if (kx::CallAppMainRequestList(0, lines) != 0) return {};
    std::vector<std::string> request;
    for (const std::string& line : lines)
        if (line.rfind("TCP_Connection=", 0) == 0) request.push_back(line);
    if (kx::CallAppMainRequestList(requestType, request) != 0) return {};
    // An answer of blank lines only thus counts as no answer.
    std::erase_if(request, [](const std::string& line) { return line.empty(); });
    return request;
}

// Needs settings_ to be set, since the ticks come from its AuthorizedCA list.
void TMailvaultSettingsPages::LoadRootCertificates() {
    lvRootCerts->clear();
    std::unique_ptr<TC32_Store> root = TC32_Store::CreateByName(false, "ROOT");
    root->LoadCertificates();
    for (const auto& c : root->Certificates()) {
        // Trusted by thumbprint; an older entry names the serial number.
        const bool ticked = Listed(settings_->AuthorizedCA, c->Thumbprint) || Listed(settings_->AuthorizedCA, c->SerialNumber);
        QTreeWidgetItem* row = CheckRow(lvRootCerts, {QString::fromStdString(c->SubjectFields.DisplayName()),
                                                      QString::fromStdString(ValidToText(c->ValidTo)),
                                                      QString::fromStdString(c->IssuerFields.DisplayName())},
                                        ticked);
        // Stored also for a row ticked by its serial number, so the next StoreLists replaces such
        // an older entry with the thumbprint.
        row->setData(0, kThumbprintRole, QString::fromStdString(c->Thumbprint));
        row->setData(0, kSerialRole, QString::fromStdString(c->SerialNumber));
    }
    lvRootCerts->sortItems(0, Qt::AscendingOrder);
}

void TMailvaultSettingsPages::LoadSecureGroups() {
    lvSecureGroups->clear();
    kx::TTCPCommand reply;
    kx::ServerCommander().ExecCommand("sqlSelect",
                                      "select user_name,name from security_users where flag_group=1 order by name", "",
                                      reply);
    if (reply.ReplyName == "commandFail") return;
    const kx::TXmlRows rows = kx::XmlStreamFirstNode(reply.ReplyStream);
    for (kx::XmlNode row = rows.First; row; row = row.nextSibling()) {
        // The row's nodes are read by upper-case names, although the select writes the columns in
        // lower case.
        const std::string user = kx::GetChildNodeText(row, "USER_NAME");
        // The second column holds the user name, and StoreLists reads it back from there; the
        // order of the columns must not change.
        CheckRow(lvSecureGroups, {QString::fromStdString(kx::GetChildNodeText(row, "NAME")), QString::fromStdString(user)},
                 Listed(settings_->SecureGroups, user));
    }
}

// Replaces both lists with what is ticked at this moment; nothing is merged with the former
// entries. Before any settings were shown there is nothing to store into.
void TMailvaultSettingsPages::StoreLists() {
    if (!settings_) return;
    settings_->AuthorizedCA.clear();
    for (QTreeWidgetItem* row : Ticked(lvRootCerts))
        settings_->AuthorizedCA.push_back(row->data(0, kThumbprintRole).toString().toStdString());
    settings_->SecureGroups.clear();
    for (QTreeWidgetItem* row : Ticked(lvSecureGroups)) settings_->SecureGroups.push_back(row->text(1).toStdString());
}

void TMailvaultSettingsPages::ViewRootCertClick() {
    QTreeWidgetItem* row = lvRootCerts->currentItem();
    if (!row) {
        kx::MsgBox("Vyberte certifikát.", {}, kx::MB_OK | kx::MB_ICONINFORMATION);
        return;
    }
    // The store is opened anew, so a certificate removed since the list was filled ends in the
    // message below. It must stay open while the certificate is viewed, because c is a plain
    // pointer obtained from it.
    std::unique_ptr<TC32_Store> root = TC32_Store::CreateByName(false, "ROOT");
    if (root->HasError()) return root->ShowError();
    root->LoadCertificates();
    if (TC32_Certificate* c = root->FindCertificate({row->data(0, kThumbprintRole).toString().toStdString(), "", "ROOT"}))
        ViewCertificateContext(*c, this);
    else
        kx::MsgBox("Certificate not found in Store", {}, kx::MB_OK | kx::MB_ICONWARNING);
}

}  // namespace mailvault
