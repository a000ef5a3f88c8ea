#pragma once
// A scheduled task (template kind 9, root SCHED_TASK): when it runs (PLAN),
// what it executes (a FILTER or DBSETUP template, or nothing) and which
// MESSAGE it sends to whom. The client's tasks editor writes these documents;
// the server's scheduler reads them through the same class.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/templates/schedules/sched_mail_list.h"
#include "common/templates/template.h"

namespace kx {

// Message kinds: 0 none, 1 text, 2 filter result, 3 report, 4 update check,
// 5 forwarded reminders.
inline constexpr int kSchedMessageReport = 3;
inline constexpr int kSchedMessageUpdates = 4;

class TScheduledTaskTemplate : public TTemplate {
public:
    void Clear() override;
    void LoadFromStream(std::string_view stream, bool clearLocation = true) override;
    void LoadFromFile(const std::string& fileName) override;
    void LoadFromNode(const XmlNode& node, bool clearLocation = true) override;

    std::string GetPlan();
    void SetPlan(const std::string& code);

    // 0 none, 4 filter (FILTER), 6 database setup (DBSETUP).
    int GetTaskKind();
    void SetTaskKind(int kind);
    TTemplateStorage GetTaskStorage();
    void SetTaskStorage(const TTemplateStorage& storage);
    // special_title of the task part, else its location.
    std::string GetTaskTitle();
    void SetTaskTitle(const std::string& title);

    int GetMessageKind() const;
    // Creates the root and MESSAGE when needed; any kind but 3 drops REPORT.
    void SetMessageKind(int kind);
    std::string GetCondition();
    void SetCondition(const std::string& text);
    std::string GetRecipients() const;
    void SetRecipients(const std::string& text);
    // The CDATA text with CR LF line ends, trimmed.
    std::string GetMessageText() const;
    void SetMessageText(const std::string& text);
    // Only for message kind 3.
    TTemplateStorage GetReportStorage() const;
    void SetReportStorage(const TTemplateStorage& storage);
    std::string GetReportTitle() const;
    void SetReportTitle(const std::string& title);
    void GetCheckWWW(std::string& www, std::string& service, std::string& remindTo) const;
    // Only for a message-only task of kind 4; ETemplateError otherwise.
    void SetCheckWWW(const std::string& www, const std::string& service, const std::string& remindTo);

    TUserMailList& MailList();
    // Loads MailList from FWD_REMINDERS (the earlier name), else MAIL_LIST.
    void GetMailList();
    // Writes MailList as MAIL_LIST; FWD_REMINDERS goes.
    void SaveMailList();
    bool HasMailList() const;

private:
    void resetCaches();
    XmlNode message() const;
    XmlNode forceMessage();
    XmlNode taskElement();
    // Text of a MESSAGE child, trimmed; "" when absent.
    std::string messageChildText(std::string_view name) const;
    void setMessageChildText(std::string_view name, const std::string& text);

    int taskKind_ = 0;
    std::optional<std::string> plan_;
    std::optional<std::string> condition_;
    std::unique_ptr<TUserMailList> mailList_;
};

// The sign of the storage attr is the enabled flag; the magnitude survives
// disabling (0 -> -1) and enabling (-1 -> 0).
inline bool IsSchedTaskEnabled(int attr) { return attr >= 0; }
int SchedTaskAttr(int attr, bool enabled);

}  // namespace kx
