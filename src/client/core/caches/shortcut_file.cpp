// The shortcut file: SHORTCUTS > GROUP > SHORTCUT > PARAM, EXTRA,
// ICON_SMALL, ICON_LARGE. Reading merges into the tree by caption.
#include "client/core/caches/shortcut_list.h"
#include "common/files/atomic_file.h"
#include "common/text/base64.h"
#include "common/xml/xml_cdata.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

// A missing element and an empty one look the same to the caller.
std::string CData(const XmlNode& parent, std::string_view name) {
    const XmlNode e = parent.child(name);
    return e ? GetCDATAText(e) : std::string();
}

void AppendCData(XmlNode& parent, std::string_view name, std::string_view text) {
    SetCDataText(parent.appendChild(name), text);
}

// Goes through the bytes once more to get the reason and position of the error, so it needs the
// same bytes that failed to load.
std::string ParseErrorText(std::string_view bytes) {
    const TXMLParseErrorRec e = ReadXMLParseError(bytes);
    return "XML PARSE ERROR: " + e.Reason + "\r\nline: " + std::to_string(e.Line) + "\r\npos: " +
           std::to_string(e.LinePos) + "\r\n" + e.SrcText;
}

}  // namespace

void TKX_ShortCutCommand::ReadFromXML(const XmlNode& element) {
    SetName(element.attr("command"));  // an unknown kind raises
    for (XmlNode p = element.child("PARAM"); p; p = p.nextSibling("PARAM")) {
        const std::string name = p.attr("name");
        SetParam(name, GetCDATAText(p));
        // WriteToXML writes the alias attribute even when it is empty, so an empty one is taken
        // here as no alias.
        if (const std::string alias = p.attr("alias"); !alias.empty()) SetResult(name, alias);
    }
    std::string extra;
    // An EXTRA that is missing or is not Base64 gives an empty text and does not fail the
    // shortcut.
    Extra = TryDecodeBase64(CData(element, "EXTRA"), extra) ? extra : std::string();
}

void TKX_ShortCutCommand::WriteToXML(XmlNode& element) const {
    for (int i = 0; i < GetParamCount(); ++i) {
        const std::string name = GetParamName(i);
        XmlNode p = element.appendChild("PARAM");
        p.setAttr("name", name);
        p.setAttr("alias", GetResult(name));
        SetCDataText(p, GetParamValue(i));
    }
    AppendCData(element, "EXTRA", EncodeBase64Lines(Extra));
}

bool TKX_ShortCut::ReadFromXML(const XmlNode& element) {
    // The fields are set directly and not through the setters, so reading neither reports changes
    // nor sets Modified.
    Caption = element.attr("caption");
    HasFirstCaption = true;
    // Also replaces the first caption of a shortcut that was already in the tree; later
    // assignments match it by the caption from the file.
    FirstCaption = Caption;
    Hint = LFToCRLF(element.attr("hint"));
    Agent = element.attr("agent") == "1";
    if (Caption.empty()) return false;
    // An unknown command raises from here through the group and LoadFromStream. LoadFromFile turns
    // that into its error text; groups merged before it stay in the tree.
    Command.ReadFromXML(element);
    SmallIcon = CData(element, "ICON_SMALL");
    LargeIcon = CData(element, "ICON_LARGE");
    return true;
}

// Visible is not written, so a shortcut newly created from the file starts out visible.
void TKX_ShortCut::WriteToXML(XmlNode& element) const {
    element.setAttr("caption", Caption);
    element.setAttr("hint", Hint);
    element.setAttr("agent", Agent ? "1" : "0");
    element.setAttr("command", Command.GetName());
    Command.WriteToXML(element);
    AppendCData(element, "ICON_SMALL", SmallIcon);
    AppendCData(element, "ICON_LARGE", LargeIcon);
}

bool TKX_ShortCutGroup::ReadFromXML(const XmlNode& element) {
    BeginUpdate();
    Caption = element.attr("caption");
    HasFirstCaption = true;
    FirstCaption = Caption;
    Hint = element.attr("hint");
    Color = GetAttributeInt(element, "color", 0);
    bool ok = !Caption.empty();
    try {
        // The element's name is not looked at; any child with a caption is read as a shortcut.
        for (XmlNode e = element.child(); e; e = e.nextSibling()) {
            const std::string caption = e.attr("caption");
            if (caption.empty()) continue;
            // A known caption is read over the existing shortcut, which keeps its place and its
            // Visible. Two elements with the same caption in one file therefore end as one
            // shortcut with the later one's command and icons.
            if (const int i = IndexOfCaption(caption); i >= 0) {
                // The call stands left of && so that it still runs after an earlier shortcut has
                // failed.
                ok = ShortCuts[static_cast<size_t>(i)]->ReadFromXML(e) && ok;
                continue;
            }
            // Built outside the vector and added only when read whole, so a failed one leaves no
            // trace in the group.
            auto shortCut = std::make_unique<TKX_ShortCut>(this);
            if (shortCut->ReadFromXML(e))
                ShortCuts.push_back(std::move(shortCut));
            else
                ok = false;
        }
    } catch (...) {
        // Without this the group would stay in its bracket after an error, and later changes would
        // be counted but not reported.
        EndUpdate();
        throw;
    }
    EndUpdate();
    return ok;
}

void TKX_ShortCutGroup::WriteToXML(XmlNode& element) const {
    element.setAttr("caption", Caption);
    element.setAttr("hint", Hint);
    element.setAttr("color", std::to_string(Color));
    for (const auto& s : ShortCuts) {
        XmlNode e = element.appendChild("SHORTCUT");
        s->WriteToXML(e);
    }
}

bool TKX_ShortCutList::LoadFromStream(std::string_view bytes, std::string& error) {
    error.clear();
    const XmlDocument doc = LoadXMLDocumentFromStream(bytes);
    if (!HasDocumentElement(doc)) {
        error = ParseErrorText(bytes);
        return false;
    }
    bool ok = true;
    for (XmlNode e = doc.root().child(); e; e = e.nextSibling()) {
        const std::string caption = e.attr("caption");
        if (caption.empty()) continue;
        // Groups merge as shortcuts do: a known caption is read into the existing group, and
        // shortcuts that the file does not name stay there.
        if (const int i = IndexOfGroup(caption); i >= 0) {
            ok = Groups[static_cast<size_t>(i)]->ReadFromXML(e) && ok;
            continue;
        }
        auto group = std::make_unique<TKX_ShortCutGroup>(this);
        if (group->ReadFromXML(e))
            Groups.push_back(std::move(group));
        else
            ok = false;
    }
    // One report for the whole load, also when some nodes failed. It goes straight to the
    // Notifier, as NotifyChange would set Modified for a tree that was only read.
    Notifier.Notify(this, "AfterChange");
    return ok;
}

bool TKX_ShortCutList::LoadFromFile(const std::string& fileName, std::string& error) {
    try {
        return LoadFromStream(ReadFileBytes(fileName), error);
    } catch (const std::exception&) {
        error = "Chyba čtení souboru " + fileName;
        return false;
    }
}

void TKX_ShortCutList::ReloadFromStream(std::string_view bytes) {
    // Without the Clear the bytes would be merged into the old tree. The error text is dropped
    // here, so bytes that cannot be parsed leave an empty list.
    Clear();
    std::string error;
    LoadFromStream(bytes, error);
}

bool TKX_ShortCutList::SaveToStream(std::string& bytes) {
    bool ok = true;
    XmlDocument doc = CreateXMLDocument();
    XmlNode root = doc.setRoot("SHORTCUTS");
    root.setAttr("langid", LangId);
    for (const auto& g : Groups) {
        try {
            XmlNode e = root.appendChild("GROUP");
            g->WriteToXML(e);
        } catch (const std::exception&) {
            ok = false;
        }
    }
    // One group that fails stops the whole save, and the caller's bytes keep what they held.
    if (ok) {
        bytes.clear();
        SaveXMLDocumentToStream(doc, bytes, true);
    }
    Modified = false;
    return ok;
}

bool TKX_ShortCutList::SaveToFile(const std::string& fileName) {
    // SaveToStream clears Modified whatever its outcome, so the earlier value has to be taken
    // before the call.
    const bool wasModified = Modified;
    try {
        std::string bytes;
        if (SaveToStream(bytes)) {
            WriteFileAtomic(fileName, bytes);
            return true;
        }
    } catch (const std::exception&) {
    }
    // Reached both when SaveToStream returns false and when the writing raises.
    Modified = wasModified;  // the next save tries again
    return false;
}

}  // namespace kx
