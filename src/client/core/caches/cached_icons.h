#pragma once
// Icons shared by picture text. An icon travels as a picture text (a Windows
// icon file in Base64); many records, solutions and windows use the same
// pictures, so an icon heap keeps one decoded icon per distinct text, keyed
// by the text's CRC-32. An image heap also places every icon in an image list
// of its own size, so that controls draw icons by image index.
#include <string>
#include <string_view>
#include <utility>

#include <QImage>

#include "client/core/caches/cached_objects.h"
#include "client/core/caches/picture_list.h"

namespace kx {

// Icon size numbers: 0 none, 1 = 16 x 16, 2 = 32 x 32.
inline constexpr int kIconSizeNone = 0, kIconSize16 = 1, kIconSize32 = 2;
// Pixels of a size number (0 for none).
int IconSizePixels(int sizeNumber);

// The key of a picture text: its CRC-32 in decimal.
std::string PictureTextKey(std::string_view pictureText);

class TCachedImgResource : public TCachedObject {
public:
    int ImageIndex() const { return imageIndex_; }
    virtual void SetImageIndex(int index) { imageIndex_ = index; }

private:
    int imageIndex_ = -1;
};

class TCachedIcon : public TCachedImgResource {
public:
    // The key; computed from the text when empty.
    std::string GetStamp() const override;
    // The picture (empty until one was given).
    const QImage& GetIcon() const { return icon_; }
    bool IsEmpty() const { return icon_.isNull(); }
    // The kept text, else the picture written as an icon file in Base64
    // (CR LF after every 76 characters); empty when there is nothing to write.
    const std::string& GetText() const;
    // The icon file behind the picture: the decoded text, or the picture
    // written anew once it was redrawn or given as a graphic.
    std::string IconFile() const;
    // Key empty: the checksum of the text. An equal key changes nothing;
    // otherwise reported (codes 2 and 3) around the change. A text that is no
    // icon leaves an empty picture.
    virtual void SetData(std::string_view pictureText, std::string key = {});
    // Takes over a graphic: key and text are emptied; redrawn to the size it
    // was redrawn to before.
    void SetPicture(const QImage& graphic);
    // Redraws the picture at a size number's pixels when its width differs;
    // key and text stay those of the source.
    void ConvertToSize(int sizeNumber);
    int ConvertedSize() const { return convertedSize_; }

private:
    mutable std::string key_;
    mutable std::string text_;
    std::string iconFile_;  // the decoded text; empty once the picture is redrawn
    QImage icon_;
    int convertedSize_ = kIconSizeNone;
};

// The result of AddIcon / UpdateIcon: 0 a new icon, 2 an existing icon took
// the text, 3 an equal icon was there already.
struct TIconHeapResult {
    int Result = 0;
    TCachedIcon* Icon = nullptr;
};

class TICOHeap : public TCachedList {
public:
    ~TICOHeap() override;
    // A new icon over the graphic, or the equal one the heap holds (3).
    virtual TIconHeapResult AddIcon(const QImage& graphic);
    // The icon of the text: a new one (0) or the indexed one, given the text (2).
    virtual TIconHeapResult UpdateIcon(std::string_view pictureText);
    TCachedIcon* FindIcon(const std::string& key) const;
    int GetIndexCount() const { return static_cast<int>(index_.size()); }

    void Insert(TCachedObject* object) override;
    void Update(TCachedObject* object) override;
    void Remove(TCachedObject* object) override;
    void Clear() override;

protected:
    void OnDetach(TCachedObject* object) override;

private:
    std::map<std::string, TCachedIcon*> index_;
};

class TImageHeap : public TICOHeap {
public:
    explicit TImageHeap(int sizeNumber = kIconSize16);
    // A differing size needs an empty image list.
    virtual void setImageSize(int sizeNumber);
    int GetImageSize() const { return sizeNumber_; }
    TPictureList& Images() { return images_; }
    const TPictureList& Images() const { return images_; }

    void Insert(TCachedObject* object) override;
    void Update(TCachedObject* object) override;
    void Clear() override;

private:
    // Gives the icon its place in the image list, or brings that place up to date.
    void Place(TCachedObject* object);

    TPictureList images_;
    int sizeNumber_;
};

// ---- icon files ----

// The largest image of an icon file; null when the bytes are no icon.
QImage DecodeIconFile(std::string_view bytes);
// A picture as an icon file of one 32-bit image; empty for a null picture.
std::string EncodeIconFile(const QImage& picture);
// Base64 with CR LF after every 76 characters.
std::string WrapBase64(std::string_view bytes);
// The icon file of an icon at a pixel size: its own file when it has that
// width, else the picture redrawn to the size.
std::string IconFileForPixels(const TCachedIcon& icon, int pixels);

}  // namespace kx
