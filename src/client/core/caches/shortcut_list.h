#pragma once
// The user's shortcuts: named, iconed commands in groups, one tree shared by
// all sessions, kept in the shortcut file (.sml) of the desktop folder.
// Changes are reported through the list's notifier ("AfterChange" with the
// node that changed); update brackets gather a batch into one report.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/net/oms_request.h"
#include "client/core/caches/picture_list.h"
#include "common/logging/errors.h"
#include "common/logging/notifier.h"

namespace kx {

class XmlNode;
class TKX_ShortCutGroup;
class TKX_ShortCutList;

class EShortcutConstraint : public EKxError {
public:
    using EKxError::EKxError;
};

class TKX_ShortCutBase {
public:
    virtual ~TKX_ShortCutBase() = default;

    bool HasFirstCaption = false;
    std::string FirstCaption;  // the first caption ever given: matches nodes on assignment
    bool Updating = false;
    int ChangeCount = 0;

    virtual bool GetAgent() const { return false; }
    virtual void SetAgent(bool) {}
    virtual bool GetVisible() const = 0;
    virtual void SetVisible(bool value) = 0;
    virtual std::string GetCaption() const = 0;
    virtual void SetCaption(const std::string& value) = 0;
    virtual std::string GetHint() const = 0;
    virtual void SetHint(const std::string& value) = 0;
    virtual int GetIndex() const = 0;
    virtual void SetIndex(int index) = 0;
    virtual void Changed() = 0;

    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return Updating; }

protected:
    // Counts inside the node's own bracket; true when the change was counted.
    bool CountChange();
    void TakeCaption(std::string& field, const std::string& value, std::string_view emptyText);
};

// The shortcut's command: parameters, their aliases (as results) and the extra text.
class TKX_ShortCutCommand : public TOMS_Request {
public:
    TKX_ShortCutCommand() : TOMS_Request("") {}
    void ReadFromXML(const XmlNode& element);
    void WriteToXML(XmlNode& element) const;
};

class TKX_ShortCut : public TKX_ShortCutBase {
public:
    explicit TKX_ShortCut(TKX_ShortCutGroup* group) : Group(group) {}

    bool GetAgent() const override;
    void SetAgent(bool value) override;
    bool GetVisible() const override;
    void SetVisible(bool value) override;
    std::string GetCaption() const override { return Caption; }
    void SetCaption(const std::string& value) override;
    std::string GetHint() const override { return Hint; }
    void SetHint(const std::string& value) override;
    int GetIndex() const override;
    void SetIndex(int index) override;
    void Changed() override;

    // iconFile: the bytes of an icon file.
    void SetIcon(std::string_view iconFile, bool small);
    void SetIcons(const std::string& smallText, const std::string& largeText);
    // -1 when either icon is missing; raises EKxError for an icon that is no icon file.
    int GetImageIndex();
    void MoveToGroup(TKX_ShortCutGroup* group, bool atTop);
    void AssignTo(TKX_ShortCut& dest) const;
    bool ReadFromXML(const XmlNode& element);
    void WriteToXML(XmlNode& element) const;

    bool Visible = true;
    bool Agent = false;
    TKX_ShortCutGroup* Group;
    std::string Caption, Hint;
    TKX_ShortCutCommand Command;
    std::string SmallIcon, LargeIcon;  // Base64 of icon files, MIME lines
    int ImageIndex = -1;
};

class TKX_ShortCutGroup : public TKX_ShortCutBase {
public:
    explicit TKX_ShortCutGroup(TKX_ShortCutList* list) : List(list) {}

    bool GetVisible() const override { return Visible; }
    void SetVisible(bool value) override;
    std::string GetCaption() const override { return Caption; }
    void SetCaption(const std::string& value) override;
    std::string GetHint() const override { return Hint; }
    void SetHint(const std::string& value) override;
    int GetIndex() const override;
    void SetIndex(int index) override;
    void Changed() override;

    int GetCount() const { return static_cast<int>(ShortCuts.size()); }
    TKX_ShortCut* GetItem(int i) const;
    int IndexOf(const TKX_ShortCut* shortCut) const;
    int IndexOfCaption(std::string_view caption) const;
    TKX_ShortCut* AddShortCut(bool atTop);
    void Delete(int i);
    void Clear();
    void SetColor(int value);
    void AssignTo(TKX_ShortCutGroup& dest) const;
    bool ReadFromXML(const XmlNode& element);
    void WriteToXML(XmlNode& element) const;

    bool Visible = true;
    TKX_ShortCutList* List;
    std::string Caption, Hint;
    int Color = 0;
    std::vector<std::unique_ptr<TKX_ShortCut>> ShortCuts;
};

class TKX_ShortCutList : public TKX_ShortCutBase {
public:
    TKX_ShortCutList() = default;
    TKX_ShortCutList(const TKX_ShortCutList&) = delete;
    TKX_ShortCutList& operator=(const TKX_ShortCutList&) = delete;

    bool GetVisible() const override { return true; }
    void SetVisible(bool) override;
    std::string GetCaption() const override { return "TKX_ShortCutList"; }
    void SetCaption(const std::string&) override;
    std::string GetHint() const override { return {}; }
    void SetHint(const std::string&) override;
    int GetIndex() const override { return -1; }
    void SetIndex(int) override;
    void Changed() override;

    int GetGroupCount() const { return static_cast<int>(Groups.size()); }
    TKX_ShortCutGroup* GetGroup(int i) const;
    int IndexOf(const TKX_ShortCutGroup* group) const;
    int IndexOfGroup(std::string_view caption) const;
    TKX_ShortCutGroup* AddGroup(bool atTop);
    void DeleteGroup(int i);
    void Clear();
    void Reset();
    void NotifyChange(TKX_ShortCutBase* node);
    void GetVisibility(std::string& groupsText, std::string& itemsText) const;
    void SetVisibility(const std::string& groupsText, const std::string& itemsText);
    void AssignTo(TKX_ShortCutList& dest) const;
    // Merge into the current tree; false with the error text on any failure.
    bool LoadFromFile(const std::string& fileName, std::string& error);
    bool LoadFromStream(std::string_view bytes, std::string& error);
    void ReloadFromStream(std::string_view bytes);
    bool SaveToStream(std::string& bytes);
    // Through a temporary file. Modified stays set when the file could not
    // be written, so the next save tries again.
    bool SaveToFile(const std::string& fileName);

    std::string LangId;  // written as the root's langid
    std::string LastGroupsShow, LastItemsShow;
    bool Modified = false;
    TShortCutListNotifier Notifier;
    TPictureList SmallImages{16}, LargeImages{32};
    std::vector<std::unique_ptr<TKX_ShortCutGroup>> Groups;
};

}  // namespace kx
