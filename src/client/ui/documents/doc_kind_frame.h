#pragma once
// What the document host asks of a per-kind frame (image, media, text, RTF,
// HTML, OLE): show and edit one local file. Only the host talks to the
// server. A kind without a feature answers false or does nothing.
#include <functional>
#include <string>

class QMenu;

namespace kx {

class TDocKindFrame {
public:
    using TNotify = std::function<void()>;
    using TExtensionChanged = std::function<void(const std::string& newExt)>;
    // Writes a text into a panel (2 to 4 belong to the frame) of the host's
    // status bar.
    using TStatusText = std::function<void(int panel, const std::string& text)>;

    virtual ~TDocKindFrame() = default;

    TNotify OnSelfModified;
    TExtensionChanged OnExtensionChanged;
    TStatusText StatusText;

    // A frame whose editor keeps its own record of changes (the HTML
    // editor's undo) reads that too.
    virtual bool SelfModified() const { return SelfModified_; }
    // The host hears of a change once: not again when the editor's own
    // record had already shown it.
    virtual void SetSelfModified(bool value) {
        const bool changedToTrue = value && !SelfModified();
        SelfModified_ = value;
        if (changedToTrue && OnSelfModified) OnSelfModified();
    }

    virtual void LanguageChanged() { UpdateStatus(); }
    // Read-only: the frame refuses edits (a preview, a value the user may
    // not change).
    virtual bool ReadOnly() const { return false; }
    virtual void SetReadOnly(bool) {}
    // The frame's own popup menu ("pumContext"), which a document window
    // offers in its Edit menu; null when the frame has none.
    virtual QMenu* ContextMenu() const { return nullptr; }
    virtual void ClearDocument() = 0;
    virtual bool LoadFromFile(const std::string& fileName) = 0;
    virtual bool SaveToFile(const std::string& fileName) = 0;
    // The filter of the frame's open dialog.
    virtual std::string OpenDialogFilter() const { return {}; }
    virtual bool CanPrintPreview() const { return false; }
    virtual void PrintPreview(const std::string&) {}
    virtual bool CanPrint() const { return false; }
    virtual void Print(const std::string&, bool) {}
    virtual bool CanCut() const { return false; }
    virtual void CutToClipboard() {}
    virtual bool CanCopy() const { return false; }
    virtual void CopyToClipboard() {}
    virtual bool CanPaste() const { return false; }
    // Takes the clipboard's content; ext receives the extension that now
    // fits. True when the host shall save it.
    virtual bool PasteFromClipboard(const std::string&, std::string&) { return false; }
    virtual void UpdateStatus() {}

private:
    bool SelfModified_ = false;
};

}  // namespace kx
