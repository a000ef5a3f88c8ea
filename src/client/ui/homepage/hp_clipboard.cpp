/*
 * Carries buttons over the clipboard in two forms: a binary record of a whole button, and the bare
 * name of one. The Put and Get helpers write and read the record piece by piece, and their order
 * in EncodeButtonRecord and DecodeButtonRecord must stay the same. Texts travel as windows-1250
 * and become UTF-8 again when read. The icon's picture is not in the record: an icon list id
 * stands for its source, and pasting turns that id back into a live list.
 */
#include "client/ui/homepage/hp_clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "common/templates/homepage/hp_buttons.h"
#include "common/text/code_pages.h"

namespace kx {

namespace {

// The clipboard names formats by MIME type: the format's name, lower-cased,
// its blanks as hyphens, as a private subtype.
QString MimeOf(const char* format) {
    // "HomeEx button ID" becomes "application/x-homeex-button-id". Writers and readers both build
    // the type here, so the two sides cannot drift apart.
    return "application/x-" + QString::fromLatin1(format).toLower().replace(' ', '-');
}

// Lowest byte first, whatever the machine's own order: 300 (0x12C) is written as 2C 01 00 00.
void PutUint32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool GetUint32(std::string_view& in, uint32_t& value) {
    if (in.size() < 4) return false;
    value = 0;
    // The step through unsigned char matters where char is signed: a byte FC would otherwise widen
    // to FFFFFFFC and spoil the higher bytes.
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<unsigned char>(in[static_cast<size_t>(i)])) << (8 * i);
    in.remove_prefix(4);
    return true;
}

void PutText(std::string& out, const std::string& text) {
    // The length is taken after the conversion because it counts stored bytes: "č" is two bytes in
    // UTF-8 but one in windows-1250.
    const std::string bytes = Utf8ToCp1250Lenient(text);
    PutUint32(out, static_cast<uint32_t>(bytes.size()));
    out += bytes;
}

bool GetText(std::string_view& in, std::string& text) {
    uint32_t size = 0;
    // The size comes from the clipboard, so it is checked against what is left before anything is
    // cut. A size of 0 gives an empty text.
    if (!GetUint32(in, size) || in.size() < size) return false;
    text = Cp1250ToUtf8(in.substr(0, size));
    in.remove_prefix(size);
    return true;
}

const QMimeData* ClipboardData() { return QApplication::clipboard()->mimeData(); }

}  // namespace

std::string EncodeButtonRecord(const THEButton& button) {
    std::string out;
    for (const std::string* text : {&button.Owner, &button.Caption, &button.Description, &button.Icon, &button.Action,
                                    &button.StyleClass})
        PutText(out, *text);
    out.push_back(button.Double ? 1 : 0);
    // Id 0 is written for a button without an icon list. The shortest record has 29 bytes: six
    // empty texts of 4 bytes each, the Double byte and this id.
    PutUint32(out, button.Icons ? button.Icons->Id() : 0);
    return out;
}

bool DecodeButtonRecord(std::string_view record, THEButton& button, uint32_t& iconListId) {
    std::string texts[6];
    for (std::string& text : texts)
        if (!GetText(record, text)) return false;
    // One byte of Double and four of the id must remain; bytes beyond them are ignored. The button
    // is filled only after the whole record has been read, so a short one leaves it unchanged.
    if (record.size() < 5) return false;
    const bool isDouble = record[0] != 0;
    record.remove_prefix(1);
    if (!GetUint32(record, iconListId)) return false;
    button.Owner = texts[0];
    button.SetCaption(texts[1]);
    button.Description = texts[2];
    button.Icon = texts[3];
    button.Action = texts[4];
    button.StyleClass = texts[5];
    button.Double = isDouble;
    return true;
}

void CopyButtonToClipboard(const THEButton& button) {
    auto* data = new QMimeData;
    const std::string record = EncodeButtonRecord(button);
    data->setData(MimeOf(kHomeExButtonFormat), QByteArray(record.data(), static_cast<qsizetype>(record.size())));
    // The clipboard takes ownership of the data object and drops its former contents, so a copied
    // button replaces a copied button ID and the other way round.
    QApplication::clipboard()->setMimeData(data);
}

bool ClipboardHasButton() {
    const QMimeData* data = ClipboardData();
    return data && data->hasFormat(MimeOf(kHomeExButtonFormat));
}

bool PasteButtonFromClipboard(THEButton& button, THEIconList*& sourceIcons) {
    // Cleared first, so that each early return leaves the caller with no icon list.
    sourceIcons = nullptr;
    if (!ClipboardHasButton()) return false;
    const QByteArray bytes = ClipboardData()->data(MimeOf(kHomeExButtonFormat));
    uint32_t id = 0;
    if (!DecodeButtonRecord(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), button, id)) return false;
    // An id of no live list (another program, a closed window) copies no icon.
    sourceIcons = THEIconList::FindById(id);
    return true;
}

void PutButtonIDToClipboard(const std::string& name) {
    auto* data = new QMimeData;
    QByteArray bytes = QByteArray::fromStdString(Utf8ToCp1250Lenient(name));
    // The name ends with a zero byte. The reader cuts at the first zero, or takes all the bytes
    // when there is none.
    bytes.append('\0');
    data->setData(MimeOf(kHomeExButtonIDFormat), bytes);
    QApplication::clipboard()->setMimeData(data);
}

bool ClipboardHasButtonID() {
    const QMimeData* data = ClipboardData();
    return data && data->hasFormat(MimeOf(kHomeExButtonIDFormat));
}

std::string GetButtonIDFromClipboard() {
    if (!ClipboardHasButtonID()) return {};
    const QByteArray bytes = ClipboardData()->data(MimeOf(kHomeExButtonIDFormat));
    const qsizetype zero = bytes.indexOf('\0');
    return Cp1250ToUtf8(std::string_view(bytes.constData(), static_cast<size_t>(zero < 0 ? bytes.size() : zero)));
}

}  // namespace kx
