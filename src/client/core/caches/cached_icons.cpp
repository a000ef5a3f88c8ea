/*
 * Decodes picture texts into icons, writes pictures back as icon files, and shares icons through a
 * heap indexed by key. A text enters through UpdateIcon, which looks up its checksum and lets
 * SetData decode it; a graphic enters through AddIcon, which derives text and key from the
 * picture. Both end in the virtual Update, where an image heap also stores the icon in its image
 * list. The index holds plain pointers; the base list owns the icons, live or removed.
 */
#include "client/core/caches/cached_icons.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>

#include "common/logging/kx_assert.h"
#include "common/streams/crc32.h"
#include "common/text/base64.h"

namespace kx {

namespace {

// A null object fails the cast too, so Insert and Remove report null with the same message as a
// wrong type.
TCachedIcon* AsIcon(TCachedObject* object, const char* message) {
    auto* icon = dynamic_cast<TCachedIcon*>(object);
    KxAssert(icon != nullptr, message);
    return icon;
}

}  // namespace

int IconSizePixels(int sizeNumber) { return sizeNumber == kIconSize16 ? 16 : sizeNumber == kIconSize32 ? 32 : 0; }

std::string PictureTextKey(std::string_view pictureText) { return std::to_string(Crc32(pictureText)); }

// ---- icon files ----

QImage DecodeIconFile(std::string_view bytes) {
    if (!IsIcoPicture(bytes)) return {};
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    QImage best;
    // A reported count of 0 still leads to one read attempt.
    const int count = std::max(reader.imageCount(), 1);
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i)) break;
        QImage image = reader.read();
        // With widths 16, 48 and 32 the 48 wide image wins; among equal widths the first stays. An
        // image that cannot be read is skipped.
        if (!image.isNull() && image.width() > best.width()) best = std::move(image);
    }
    return best;
}

std::string EncodeIconFile(const QImage& picture) {
    if (picture.isNull()) return {};
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const uint32_t width = static_cast<uint32_t>(image.width()), height = static_cast<uint32_t>(image.height());
    const uint32_t maskRow = IcoMaskRowBytes(width);
    std::string bgra, mask(maskRow * height, '\0');
    bgra.reserve(width * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t row = height - 1 - y;  // bottom-up
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(row)));
        for (uint32_t x = 0; x < width; ++x) {
            const QRgb p = line[x];
            bgra.push_back(static_cast<char>(qBlue(p)));
            bgra.push_back(static_cast<char>(qGreen(p)));
            bgra.push_back(static_cast<char>(qRed(p)));
            bgra.push_back(static_cast<char>(qAlpha(p)));
            // The mask follows the row order of the colours, one bit per pixel from the high bit
            // down: x = 10 sets 0x20 in the row's second byte. Partly transparent pixels set no
            // bit; their alpha is in the colour data.
            if (qAlpha(p) == 0) mask[y * maskRow + x / 8] |= static_cast<char>(0x80 >> (x % 8));
        }
    }
    return MakeIcoFile(width, height, bgra, mask);
}

std::string WrapBase64(std::string_view bytes) {
    const std::string line = EncodeBase64(bytes);
    std::string out;
    // Leaves two bytes per started break: 200 characters become 76 + 76 + 48 with two breaks, 204
    // bytes of the 207 reserved. No break follows the last piece.
    out.reserve(line.size() + line.size() / 38 + 2);
    for (size_t at = 0; at < line.size(); at += 76) {
        if (at > 0) out += "\r\n";
        out.append(line, at, 76);
    }
    return out;
}

std::string IconFileForPixels(const TCachedIcon& icon, int pixels) {
    const QImage& picture = icon.GetIcon();
    if (picture.isNull()) return {};
    if (picture.width() == pixels) return icon.IconFile();
    return EncodeIconFile(picture.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// ---- cached icon ----

std::string TCachedIcon::GetStamp() const {
    // Computed on first demand and then kept. For an icon given as a graphic, GetText first writes
    // the picture out, so the key is the checksum of that text.
    if (key_.empty() && !GetText().empty()) key_ = PictureTextKey(GetText());
    return key_;
}

const std::string& TCachedIcon::GetText() const {
    if (text_.empty() && !icon_.isNull()) text_ = WrapBase64(IconFile());
    return text_;
}

std::string TCachedIcon::IconFile() const { return iconFile_.empty() ? EncodeIconFile(icon_) : iconFile_; }

void TCachedIcon::SetData(std::string_view pictureText, std::string key) {
    if (key.empty()) key = PictureTextKey(pictureText);
    // A text that failed to decode keeps its key, so giving it again stops here without a second
    // attempt.
    if (key == key_) return;
    Notify(coeBeforeChange);
    convertedSize_ = kIconSizeNone;
    iconFile_.clear();
    icon_ = QImage();
    if (pictureText.empty()) {
        key_.clear();
        text_.clear();
    } else {
        key_ = std::move(key);
        text_ = std::string(pictureText);
        std::string bytes;
        if (TryDecodeBase64(pictureText, bytes)) icon_ = DecodeIconFile(bytes);
        // The bytes are kept only with a picture; IconFile then returns them as they came instead
        // of encoding again.
        if (!icon_.isNull()) iconFile_ = std::move(bytes);
    }
    Notify(coeAfterChange);
}

void TCachedIcon::SetPicture(const QImage& graphic) {
    Notify(coeBeforeChange);
    key_.clear();
    text_.clear();
    iconFile_.clear();
    icon_ = graphic;
    // Redrawn before coeAfterChange, so that a listener sees the picture at its final size.
    if (convertedSize_ != kIconSizeNone) {
        const int size = convertedSize_;
        convertedSize_ = kIconSizeNone;
        ConvertToSize(size);
    }
    Notify(coeAfterChange);
}

void TCachedIcon::ConvertToSize(int sizeNumber) {
    const int pixels = IconSizePixels(sizeNumber);
    if (pixels == 0) return;
    // GetText has to run before the redraw: the text of a graphic is written on demand, and
    // afterwards it would come from the scaled picture and give another key.
    if (!icon_.isNull() && icon_.width() != pixels) {
        // The source stays the key and text; only the picture is redrawn.
        const std::string text = GetText();
        icon_ = icon_.convertToFormat(QImage::Format_ARGB32)
                    .scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        iconFile_.clear();
        text_ = text;
    }
    // Recorded even when nothing was redrawn, so a graphic given later by SetPicture still gets
    // this size.
    convertedSize_ = sizeNumber;
}

// ---- icon heap ----

TICOHeap::~TICOHeap() { index_.clear(); }

TCachedIcon* TICOHeap::FindIcon(const std::string& key) const {
    const auto at = index_.find(key);
    return at == index_.end() ? nullptr : at->second;
}

// The key is known only after the picture is encoded, so a candidate icon is built first; when the
// heap has its equal, the candidate is freed on return.
TIconHeapResult TICOHeap::AddIcon(const QImage& graphic) {
    auto fresh = std::make_unique<TCachedIcon>();
    fresh->SetPicture(graphic);
    const std::string key = fresh->GetStamp();
    TIconHeapResult r;
    if (TCachedIcon* known = FindIcon(key)) {
        KxAssert(dynamic_cast<TCachedIcon*>(static_cast<TCachedObject*>(known)) != nullptr,
                 "TICOHeap.AddIcon - cashO is TCachedIcon");
        r = {3, known};
    } else {
        TCachedIcon* icon = fresh.release();
        icon->SetOwner(this);
        index_[key] = icon;
        r = {0, icon};
    }
    // Remove leaves the index alone, so a known icon may be among the removed ones; Update makes
    // it live again.
    Update(r.Icon);
    return r;
}

TIconHeapResult TICOHeap::UpdateIcon(std::string_view pictureText) {
    const std::string key = PictureTextKey(pictureText);
    TIconHeapResult r;
    if (TCachedIcon* known = FindIcon(key)) {
        known->SetData(pictureText, key);
        r = {2, known};
    } else {
        auto* icon = new TCachedIcon();
        // The icon joins before it has data, so an image heap's Insert finds it empty and places
        // nothing; the Update below does that.
        icon->SetOwner(this);
        icon->SetData(pictureText, key);
        index_[key] = icon;
        r = {0, icon};
    }
    Update(r.Icon);
    return r;
}

void TICOHeap::Insert(TCachedObject* object) {
    AsIcon(object, "TICOHeap.Insert: aCacheObject is not TCachedIcon");
    TCachedList::Insert(object);
}

void TICOHeap::Update(TCachedObject* object) {
    KxAssert(object != nullptr, "TICOHeap.Update: aCacheObject = nil");
    AsIcon(object, "TICOHeap.Update: aCacheObject is not TCachedIcon");
    TCachedList::Update(object);
}

void TICOHeap::Remove(TCachedObject* object) {
    AsIcon(object, "TICOHeap.Remove: aCacheObject is not TCachedIcon");
    TCachedList::Remove(object);
}

void TICOHeap::Clear() {
    index_.clear();
    TCachedList::Clear();
}

void TICOHeap::OnDetach(TCachedObject* object) {
    // Matched by pointer, since SetPicture can change an icon's key after it was indexed.
    std::erase_if(index_, [&](const auto& entry) { return entry.second == object; });
}

// ---- image heap ----

TImageHeap::TImageHeap(int sizeNumber) : images_(IconSizePixels(sizeNumber)), sizeNumber_(sizeNumber) {}

void TImageHeap::setImageSize(int sizeNumber) {
    if (sizeNumber == sizeNumber_) return;
    KxAssert(images_.Count() == 0, "TImageHeap.setImageSize: fImageList.Count<>0");
    images_ = TPictureList(IconSizePixels(sizeNumber));
    sizeNumber_ = sizeNumber;
}

void TImageHeap::Place(TCachedObject* object) {
    auto* icon = static_cast<TCachedIcon*>(object);
    if (icon->IsEmpty()) return;
    std::string file = IconFileForPixels(*icon, images_.Pixels());
    // An icon that already has an index keeps it and only the file there is exchanged, also when
    // it comes back after Remove.
    if (icon->ImageIndex() < 0) icon->SetImageIndex(images_.Add(std::move(file)));
    else images_.Replace(icon->ImageIndex(), std::move(file));
}

void TImageHeap::Insert(TCachedObject* object) {
    TICOHeap::Insert(object);
    Place(object);
}

void TImageHeap::Update(TCachedObject* object) {
    TICOHeap::Update(object);
    Place(object);
}

void TImageHeap::Clear() {
    // Without the reset below, Place would later call Replace with an index from before the list
    // was emptied. It precedes the base Clear, so handlers called there already see -1.
    images_.Clear();
    // Every icon, also a removed one, loses its place in the emptied list.
    for (int i = 0; i < GetLiveCount(); ++i) static_cast<TCachedIcon*>(GetLive(i))->SetImageIndex(-1);
    for (int i = 0; i < GetRemovedCount(); ++i) static_cast<TCachedIcon*>(GetRemoved(i))->SetImageIndex(-1);
    TICOHeap::Clear();
}

}  // namespace kx
