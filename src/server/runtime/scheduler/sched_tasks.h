#pragma once
// The task kinds of the scheduler: a filter run mailed to each recipient
// group, a database setup script with its message, a fixed message, the
// forwarding of unread reminders and the check of the downloaded versions.
#include <memory>
#include <string>

#include "server/runtime/scheduler/sched_task.h"

namespace kx {

class TFilterTask : public TSchedulerTask {
public:
    TFilterTask(TSchedTaskHost& host, TPlatform& platform, TScheduledTaskTemplate& task, std::string name)
        : TSchedulerTask(host, platform, task, std::move(name), "TFilterTask") {}
    bool Execute(int solutionId) override;

private:
    bool SendMessage(int solutionId, const std::string& recipients, const std::string& sheet,
                     const StringList& values);
};

class TDBScriptTask : public TSchedulerTask {
public:
    TDBScriptTask(TSchedTaskHost& host, TPlatform& platform, TScheduledTaskTemplate& task, std::string name)
        : TSchedulerTask(host, platform, task, std::move(name), "TDBScriptTask") {}
    bool Execute(int solutionId) override;

private:
    // A mail that the script itself sends; false leaves the script going.
    bool SendMessage(const std::string& text, const std::string& recipients);
    void Fail(const std::string& error);
};

class TMessageTask : public TSchedulerTask {
public:
    TMessageTask(TSchedTaskHost& host, TPlatform& platform, TScheduledTaskTemplate& task, std::string name)
        : TSchedulerTask(host, platform, task, std::move(name), "TMessageTask") {}
    bool Execute(int solutionId) override;
};

class TSendRemindersTask : public TSchedulerTask {
public:
    TSendRemindersTask(TSchedTaskHost& host, TPlatform& platform, TScheduledTaskTemplate& task, std::string name)
        : TSchedulerTask(host, platform, task, std::move(name), "TSendRemindersTask") {}
    bool Execute(int solutionId) override;

private:
    void ForwardTo(const TUserMailItem& user);
};

class TCheckUpdatesTask : public TSchedulerTask {
public:
    TCheckUpdatesTask(TSchedTaskHost& host, TPlatform& platform, TScheduledTaskTemplate& task, std::string name,
                      std::string dataFolder)
        : TSchedulerTask(host, platform, task, std::move(name), "TCheckUpdatesTask"),
          dataFolder_(std::move(dataFolder)) {}
    bool Execute(int solutionId) override;

private:
    std::string dataFolder_;
};

// The version list a database keeps (conf_solution, SOL_ID 0, section and
// name UPDATES): a message "Nové aktualizace na WWW" to the users named by
// remindTo (a user, a group, or everybody when empty) when the new list
// differs, and the new list stored.
bool SendVersionReminder(TPlatform& platform, const std::string& stored, const std::string& fresh,
                         std::string& errorText, const std::string& remindTo);
void SaveVersionInfo(TPlatform& platform, const std::string& fresh);

}  // namespace kx
