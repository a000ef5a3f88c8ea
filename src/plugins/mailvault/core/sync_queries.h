#pragma once
// The selects of the data box runs: which objects hold the messages and
// contacts the settings describe, where the user may read them. A value
// that comes from the data box or the user goes in as a string literal.
#include <string>
#include <string_view>
#include <vector>

#include "plugins/mailvault/core/mailvault_records.h"
#include "plugins/mailvault/core/mailvault_settings.h"

namespace mailvault {

// text as an SQL string literal, every single quote doubled.
std::string SqlQuoted(std::string_view text);
// A run of "or(...)" terms as one "and(...)" term; an empty run stays empty.
std::string WrapOrFilter(const std::string& run);

// The objects of the message classes whose id property holds dmID.
std::string FindMessageObjectSql(const TKX_SettingMailvault& settings, std::string_view dmID);
// The stored attachment rows of a message; empty when there is nothing to read.
std::string StoredAttachmentsSql(const TKX_SettingMailvault& settings, const TVXMessage& message);
// The outgoing message objects under the outbox folders, with a recipient
// but no message id yet, related to the account when one is given.
std::string OutgoingListSql(const TKX_SettingMailvault& settings, const TDBMailvault* account);
// All readable property rows of one message object.
std::string MessagePropertiesSql(int32_t objectID);

// The contact objects under the contact folders that have no box id.
std::string ContactListSql(const TKX_SettingMailvault& settings);
// All readable property rows of one contact object.
std::string ContactPropertiesSql(int32_t objectID);
// The contact objects whose box id property holds dbID.
std::string NewContactKeySql(const TKX_SettingMailvault& settings, std::string_view dbID);

// One row of an object select.
struct TObjectRow {
    TRecordKey ObjectKey, ClassKey;
    std::string Name;
};
// The rows of a DATASET reply; false when the reply holds no document.
bool ReadObjectRows(std::string_view dataset, std::vector<TObjectRow>& rows);

}  // namespace mailvault
