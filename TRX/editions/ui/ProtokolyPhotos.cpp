// The photograph controls of the protocol window.

#include "Options.h"
#include "PictureFiles.h"
#include "Protokoly.h"
#include "VXDataObject.h"
#include "VXImage.h"

namespace {

// Falls back to 150 when the program options are missing or the stored DPI is 0 or 0xFFFF; a
// stored 300 is returned as 300.
int32_t PictureResolution() {
    TVXDataObject* program = GetOptions(OPT_PROGRAM);
    const uint16_t dpi = program ? program->GetWord("DPI") : 150;
    return dpi > 0 && dpi != 0xFFFF ? dpi : 150;
}

} // namespace

TVXImage* MakeProtocolPhoto(QWidget* parent, TFProtokolyItem* owner, const char* name, const char* item) {
    auto* image = new TVXImage(parent, owner);
    image->setObjectName(name);
    image->Reference = QString::fromUtf8(item);
    image->setFixedSize(320, 200);
    image->OnConvert = [](QLabel*, QString& fileName, TVXImage* sender) {
        ConvertImageToJpeg(sender, fileName);
    };
    // The lambda keeps the owner pointer and reads DataObject only when an edit starts, so the
    // owner must outlive this callback.
    image->OnImageEdit = [owner](TVXImage* sender) { EditPictureFile(owner->DataObject, sender); };
    image->OnGetPictureMatrix = [](QObject*, TPictureMatrix* matrix) {
        // Read on each call, so a changed DPI option applies to existing images.
        matrix->ResolutionDPI = PictureResolution();
    };
    return image;
}

QWidget* ProtocolPhotoWidget(TVXImage* image) {
    return image;
}
