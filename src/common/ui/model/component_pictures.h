#pragma once
// Pictures that stored component texts hold as binary properties, decoded
// for display while the stored bytes are kept for writing back unchanged:
// - Picture.Data (images): the graphic's class name as a short string (one
//   length byte, then the characters; empty = no picture), then the
//   graphic's own stream;
// - Glyph.Data (buttons): a bitmap's stream;
// - Icon.Data (windows): an icon file as it is.
// Graphic streams: TBitmap and TJPEGImage write a 4-byte little-endian size,
// then the BMP or JPEG file; TIcon and the PNG classes write the file as it
// is. Metafiles are kept but not shown. Data that does not decode gives an
// empty image and a note saying why, never an error.
#include <QIcon>
#include <QImage>

#include <string>
#include <string_view>

namespace kx {

enum class TPictureKind { None, Bitmap, Jpeg, Icon, Png, Metafile, Other };

struct TStoredPicture {
    TPictureKind Kind = TPictureKind::None;
    // The stored bytes as read (or as made from a file); written back as they are.
    std::string Data;
    // Picture.Data: the graphic class the data names ("TBitmap", ...).
    std::string GraphicClass;
    // What is shown; null when nothing is (no data, a metafile, broken data).
    QImage Image;
    // Why data that is there shows nothing; empty otherwise.
    std::string Note;
};

TStoredPicture ReadPictureData(std::string_view data);
TStoredPicture ReadGlyphData(std::string_view data);
TStoredPicture ReadIconData(std::string_view data);

// The stored forms of a picture file's bytes (BMP, JPEG, PNG or ICO, told
// by their first bytes). Picture.Data of anything else raises EConvertError;
// Glyph.Data takes BMP only, Icon.Data ICO only.
std::string PictureDataOfFile(std::string_view file);
std::string GlyphDataOfFile(std::string_view file);
std::string IconDataOfFile(std::string_view file);

// A button glyph as buttons draw it: the first of numGlyphs images side by
// side, with the colour of its bottom-left pixel transparent.
QImage GlyphImage(const QImage& glyph, int numGlyphs = 1);
// Every size an icon's data holds (a window icon); null when none decodes.
QIcon IconOfData(std::string_view iconData);

}  // namespace kx
