/*
 * Turns a sheet's picture into a JPEG and passes picture edits on to a replaceable hook. The
 * conversion has two steps: the control gets the picture and the name its new extension at once,
 * then a queued call replaces the stored bytes with ones encoded at the option's quality.
 */
#include "PictureFiles.h"

#include "FotoEditor.h"

#include "Imaging.h"
#include "Options.h"
#include "VXDataObject.h"
#include "VXFile.h"
#include "VXFocusWalk.h"
#include "VXImage.h"
#include "VXStream.h"
#include "VXString.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

TVXFile* BoundFile(TVXImage* image) {
    TVXDataObject* data = GetDataObject(image->Owner());
    if (!data || image->Reference.isEmpty()) return nullptr;
    return data->GetFile(VXFromQString(image->Reference).c_str(), VX_NO_INDEX);
}

// The control encodes at its own quality; the stored copy is written again at the option's, from
// the shown picture (one encoding, not two), as soon as the control's load has finished.
void RestoreAtOptionQuality(TVXImage* image, const QString& name) {
    QPointer<TVXImage> guard(image);
    QTimer::singleShot(0, image, [guard, name] {
        // The control may have been destroyed or emptied before the timer fires.
        if (!guard || guard->Picture().isNull()) return;
        TVXFile* file = BoundFile(guard);
        // Another name means the item now holds some other file, which must not be overwritten.
        if (!file || !file->GetFile() || VXToQString(file->GetName()) != name ||
            file->GetFile()->GetSize() == 0)
            return;
        QByteArray bytes;
        QString error;
        // Encoding goes to a separate buffer first, so a failure leaves the stored copy as it was.
        if (!imaging::Encode(imaging::ToJpegCompatible(guard->Picture()), imaging::Format::Jpeg, bytes, error,
                             OptionJpegQuality(), guard->ResolutionDPI))
            return;
        file->ClearContents();
        TMemoryStream* contents = file->GetFile();
        contents->WriteBuffer(bytes.constData(), bytes.size());
        // Rewinds the stream, which stands at its end after the write.
        contents->SetPosition(0);
    });
}

} // namespace

int OptionJpegQuality() {
    TVXDataObject* program = GetOptions(OPT_PROGRAM);
    // A stored 0 becomes 1 and 200 becomes 100; without program options the quality is 50.
    const int quality = program ? program->GetByte("Kvalita JPEG") : 50;
    return std::clamp(quality, 1, 100);
}

void ConvertImageToJpeg(TVXImage* image, QString& fileName) {
    if (!image) return;
    QImage picture = image->Picture();
    if (!picture.isNull()) picture = imaging::ToJpegCompatible(picture);
    image->SetPicture(picture, static_cast<uint8_t>(imaging::Format::Jpeg));
    const QString suffix = QFileInfo(fileName).suffix();
    // Removes the last suffix with its dot: "a.b.png" becomes "a.b.jpg", and "scan" simply
    // "scan.jpg".
    if (!suffix.isEmpty()) fileName.chop(suffix.size() + 1);
    fileName += QStringLiteral(".jpg");
    RestoreAtOptionQuality(image, fileName);
}

TEditPictureFile& EditPictureFileHook() {
    static TEditPictureFile hook = EditPictureFileInEditor;
    return hook;
}

void EditPictureFile(TVXDataObject* data, QObject* sender) {
    if (!data || !qobject_cast<QWidget*>(sender)) return;
    if (const TEditPictureFile& hook = EditPictureFileHook()) hook(data, sender);
}
