#pragma once
// The data mapping of an open user form: the filled MAPPING part that the
// server sends with an object's form, read into one TPropertyMapping per
// property value and one TRelationMapping per relation target, each knowing
// the controls that show it, the value's type and rules and its old and
// current texts; and the validation of what the user entered, collected as
// messages in a TCheckMsgs list.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/logging/errors.h"
#include "common/xml/xml_document.h"

namespace kx {

class EMappingError : public EKxError {
public:
    using EKxError::EKxError;
};

enum TPropValueDataPart : int { dpDisplay = 0, dpData = 1, dpDataTo = 2, dpExtension = 3 };
enum TPropertyKind : int {
    pkString = 0, pkInteger, pkReal, pkDate, pkTime, pkDateTime, pkLogic, pkImage, pkAudio, pkMultimedia,
    pkDocument, pkLinkLabel, pkFileLink, pkBarCode, pkElContact, pk3DDoc, pkLongString
};
enum TPropertySpecialKind : int { pskNone = 0, pskStoreCard = 1, pskInterval = 2, pskLabeledList = 3 };
enum TCheckMsgType : int { chmError = 0, chmWarning = 1 };

class TAbstractMapping;
class TMappingList;
class TPropertyMapping;

class TCheckMsg {
public:
    TCheckMsg(TAbstractMapping* source, TCheckMsgType type, std::string text)
        : Source(source), SourceMsg(std::move(text)), MsgType(type) {}

    TAbstractMapping* Source;
    std::string SourceMsg;
    TCheckMsgType MsgType;
};

class TCheckMsgs {
public:
    explicit TCheckMsgs(TMappingList* mappings = nullptr) : Mappings(mappings) {}

    int AddMsg(TAbstractMapping* source, const std::string& text, TCheckMsgType type);
    int AddError(TAbstractMapping* source, const std::string& text) { return AddMsg(source, text, chmError); }
    int AddWarning(TAbstractMapping* source, const std::string& text) { return AddMsg(source, text, chmWarning); }
    void Delete(int index);
    // With msg null the control's first message, else the one after msg;
    // false (msg null) when there is none.
    bool FindMsgByComponentName(std::string_view control, const TCheckMsg*& msg) const;
    TCheckMsg& Items(int index) { return *messages_.at(static_cast<size_t>(index)); }
    int Count() const { return static_cast<int>(messages_.size()); }
    // Every message followed by CR LF.
    std::string GetText() const;

    TMappingList* Mappings;

private:
    std::vector<std::unique_ptr<TCheckMsg>> messages_;
    std::vector<std::pair<std::string, const TCheckMsg*>> names_;  // sorted by name
};

class TAbstractMapping {
public:
    virtual ~TAbstractMapping() = default;
    virtual std::string Key() const = 0;
    virtual bool CheckValue(TCheckMsgs& msgs) = 0;

    // Sorted, each once.
    const std::vector<std::string>& ControlNames() const { return controlNames_; }
    void AddControlName(const std::string& name);

    std::string Caption;
    TMappingList* Mappings = nullptr;

private:
    std::vector<std::string> controlNames_;
};

class TPropertyMappingPart {
public:
    XmlNode XML;
    std::string ControlName;
    TPropertyMapping* DataMapping = nullptr;
    TPropValueDataPart DataPart = dpDisplay;
    std::string OldValue, Value;
};

class TPropertyMapping : public TAbstractMapping {
public:
    TPropertyMapping(TMappingList* list, bool update, const XmlNode& element);
    std::string Key() const override { return key_; }
    bool CheckValue(TCheckMsgs& msgs) override;
    void AddPart(const XmlNode& element, bool update);
    TPropertyMappingPart* Part(TPropValueDataPart part) const { return parts_[part].get(); }

    int64_t Property_id = 0;
    std::string OPropId;
    std::string ExprData, MsgData, ExprDataTo, MsgDataTo, ExprExtension, MsgExtension;
    int Kind = pkString;
    int Special_Kind = pskNone;
    bool Fixed_Values = false;
    uint8_t ArrayMode = 0;
    uint8_t Required = 0;
    int DataIndex = 0;
    bool IsArray = false;

private:
    void readChildren(const XmlNode& element);
    void ensurePart(TPropValueDataPart part, const XmlNode& element, bool update, bool reread);
    bool checkType(TCheckMsgs& msgs);
    bool checkPartValue(TCheckMsgs& msgs, TPropValueDataPart part);
    bool checkRule(TCheckMsgs& msgs, TPropValueDataPart part, const std::string& expr, const std::string& msg);
    bool warnNoDataTo(TCheckMsgs& msgs);

    std::string key_;
    std::array<std::unique_ptr<TPropertyMappingPart>, 4> parts_;
};

class TRelationMapping : public TAbstractMapping {
public:
    TRelationMapping(TMappingList* list, bool update, const XmlNode& element);
    std::string Key() const override { return key_; }
    bool CheckValue(TCheckMsgs& msgs) override;
    void Read(const XmlNode& element);

    int64_t Relation_id = 0;
    std::string OrelId;
    int64_t TargetId = 0;
    std::string TargetName;
    int64_t TargetIconId = 0;
    uint8_t ArrayMode = 0;
    uint8_t Required = 0;
    int DataIndex = 0;

private:
    std::string key_;
};

class TMappingList {
public:
    // Raises EMappingError "Invalid XMLDoc" / "Invalid xmlForm"; a key_id
    // that is no number raises EConvertError.
    void LoadFromXML(const XmlDocument* doc, bool update);
    void Add(std::unique_ptr<TAbstractMapping> mapping);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    TAbstractMapping& Items(int index) const { return *items_.at(static_cast<size_t>(index)); }
    TAbstractMapping* ItemByControl(std::string_view name) const;
    TAbstractMapping* ItemByKey(const std::string& key) const;
    int ControlCount() const { return static_cast<int>(byControl_.size()); }
    std::string ControlNames(int index) const;
    TPropertyMapping* Props(int64_t propertyId, int index) const;
    TRelationMapping* Rels(int64_t relationId, int index) const;
    // Every mapping checked; true when all passed.
    bool CheckValues(TCheckMsgs& msgs);

private:
    std::vector<std::unique_ptr<TAbstractMapping>> items_;
    std::map<std::string, TAbstractMapping*> byControl_, byKey_;
    std::map<std::string, TPropertyMapping*> props_;
    std::map<std::string, TRelationMapping*> rels_;
};

}  // namespace kx
