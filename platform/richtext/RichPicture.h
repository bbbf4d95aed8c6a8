#pragma once
// Pictures in rich texts: the bytes stay as read (a JPEG stays a JPEG) in the image format's
// properties; what Qt draws is a resource of the document made from them. A picture that Qt
// cannot draw (metafiles, damaged data) is shown as an empty frame of its size.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTextImageFormat>

#include <cstdint>
#include <optional>

class QTextDocument;

struct TRichPicture {
    // Other: no type that RTF names (written back as a \pict without a type word).
    enum TKind : int { Png, Jpeg, Dib, Bitmap, Wmf, Emf, Other, MacPict, PmMetafile, KindCount };
    TKind Kind = Other;
    int KindParam = -1; // the number after the kind's word, -1: none
    QByteArray Data;
    int32_t Width = 0, Height = 0;         // \picw, \pich: pixels, or 0.01 mm for metafiles
    int32_t GoalWidth = 0, GoalHeight = 0; // twips
    int32_t ScaleX = 100, ScaleY = 100;
};

// Frames of undrawable pictures are at most this large in pixels.
constexpr int kMaxPictureFrame = 2000;

// The image format of the picture, named name, with its resource added to doc.
QTextImageFormat PictureFormat(QTextDocument* doc, const TRichPicture& picture, const QString& name);
TRichPicture PictureOf(const QTextFormat& format);
// What Qt draws for the picture of an image format: the decoded picture, or an empty frame of the
// format's size.
QImage PictureImage(const QTextImageFormat& format);
// Adds the resources of every picture again (a copied text has none; a document of ours decodes
// each when it is first drawn) and makes pictures larger than maxSize smaller, keeping their
// proportions.
void RestorePictures(QTextDocument* doc, const QSizeF& maxSize = {});

// The picture object for a file of an extension that Qt's image reader handles ("BMP", "GIF",
// "JPG", "JPEG", "PNG", "PPM", "ICO"); none for other extensions or unreadable files. PNG and JPEG
// keep their bytes; the others become PNG, which RTF can hold.
std::optional<TRichPicture> PictureFromFile(const QString& path);
// The same for a file's bytes held in memory, by its extension.
std::optional<TRichPicture> PictureFromData(const QByteArray& data, const QString& extension);
