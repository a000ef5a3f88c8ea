/*
 * Fills a settings object in memory, with no database or file involved, so tests can start from a
 * known mapping. FillSampleSettings is the entry point and calls MessageMapping once for each
 * direction, so incoming and outgoing messages share one class and the same property numbers. The
 * numbers have to agree with those in the fixture solution whenever the settings are used against
 * a database.
 */
#pragma once
// Data box settings over the fixture solution 488: its three folders, the
// message class for both directions and the contact class, with the
// properties the fixture gives them.
#include <memory>

#include "plugins/mailvault/core/mailvault_settings.h"

namespace mailvault::test {

inline constexpr int32_t kInbox = -4880, kOutbox = -4881, kContacts = -4882, kMessageWithThreeFiles = -4890;
inline constexpr int32_t kMessageClass = -341, kContactClass = -342;
inline constexpr int32_t kContactBoxId = -460, kFirstName = -461, kLastName = -462, kFirmName = -463;
inline constexpr int32_t kMessageId = -470, kAnnotation = -471, kFiles = -472, kSendAs = -473;

// T is the incoming or the outgoing message class. Only slots 0, 14 and 31 and SendAs are mapped;
// the others stay unassigned, so code under test also meets unmapped properties.
template <typename T>
std::unique_ptr<T> MessageMapping() {
    auto m = std::make_unique<T>();
    m->SolID = kMailvaultSolutionID;
    m->ClassID = kMessageClass;
    m->Name = "Datová zpráva";
    m->SendAs = std::make_unique<TPropertyDB>(kSendAs);
    m->Slots[0] = std::make_unique<TPropertyDB>(kMessageId);
    m->Slots[14] = std::make_unique<TPropertyDB>(kAnnotation);
    m->Slots[31] = std::make_unique<TPropertyDB>(kFiles);
    return m;
}

// Locations and types are appended to the lists, so the settings passed in should be new; a second
// call would double them.
inline void FillSampleSettings(TKX_SettingMailvault& s) {
    s.InboxLocation = std::make_unique<TObjectMessageIn>(kMailvaultSolutionID, kInbox);
    s.OutboxLocations.push_back(std::make_unique<TObjectMessageOut>(kMailvaultSolutionID, kOutbox));
    s.ContactLocations.push_back(std::make_unique<TObjectContact>(kMailvaultSolutionID, kContacts));
    s.MessageInTypes.push_back(MessageMapping<TClassMessageIn>());
    s.MessageOutTypes.push_back(MessageMapping<TClassMessageOut>());
    auto c = std::make_unique<TClassContact>();
    c->SolID = kMailvaultSolutionID;
    c->ClassID = kContactClass;
    c->Slots[0] = std::make_unique<TPropertyDB>(kContactBoxId);
    c->Slots[3] = std::make_unique<TPropertyDB>(kFirstName);
    c->Slots[5] = std::make_unique<TPropertyDB>(kLastName);
    c->Slots[7] = std::make_unique<TPropertyDB>(kFirmName);
    s.ContactTypes.push_back(std::move(c));
    s.SavingPlace = true;
    s.SavingPath = "/var/lib/zprávy";
    s.MaxDownMess = 250;
    s.AutoCreateNewContact = false;
    s.AuthorizedCA = {"0A1B2C", "FFEE"};
    // The apostrophe would end a quoted SQL text if it were not doubled, so this name tests any
    // code that puts groups into a command.
    s.SecureGroups = {"UCETNI", "O'BRIEN"};
}

}  // namespace mailvault::test
