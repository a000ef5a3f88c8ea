#pragma once
// The DATASET documents that the session's requests carry: key lists, icon
// updates, the button order, message rows, relation links and the
// security-copy document. Plain functions of their input, so that the
// documents can be checked without a connection.
#include <string>
#include <vector>

#include "common/records/rpl_key.h"

namespace kx {

struct TIconUpdate;
struct TReminderData;
class TKX_ExInfoList;

// Integer columns RPL_GUID_DB and RPL_GUID_ID, one row per key; with
// nullRowFirst a row of two nulls comes first.
std::string KeyRowsDataSet(const TRPL_KEYS& keys, bool nullRowFirst);
// One row per update: the key columns of the generation for updates and
// deletions (RPL_GUID_DB/RPL_GUID_ID, or ICON_ID on 4.x), then for inserts
// and updates NAME, ICON_LARGE and ICON_SMALL as their change flags say.
std::string IconUpdatesDataSet(int mode, const std::vector<TIconUpdate>& updates, int gen);
// The order of the report, filter and user-form buttons (one row each), then
// the action, shortcut and plug-in order as one BTN_ACT_ORDER row. An item of
// another kind with an order raises ESessionError.
std::string ButtonOrderDataSet(const TKX_ExInfoList& items);
// The statement and the one-row DATASET of a message insert or update; the
// names and the subject are made ready in the record first (upper-cased
// names; a subject over 60 characters cut to 57 and "...").
std::string MessageStatement(const TReminderData& r, int gen, bool insert);
std::string MessageDataSet(TReminderData& r, int gen);
// One row per non-empty key of froms: the from object, to and relation.
std::string LinkRowsDataSet(const TRPL_KEYS& froms, const TRPL_KEY& to, const TRPL_KEY& relation);
// DATASET with COPY_FROM (one R of from) and COPY_TO (one R per key of tos).
std::string CopySecurityDocument(const TRPL_KEY& from, const TRPL_KEYS& tos);

}  // namespace kx
