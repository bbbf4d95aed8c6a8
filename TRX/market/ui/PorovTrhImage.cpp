// The photograph of a comparable: apart from the window's sheets, whose header clashes with the
// picture control's.

#include "Options.h"
#include "PictureFiles.h"
#include "PorovTrhFrame.h"
#include "VXDataObject.h"
#include "VXImage.h"

void ShowImage(TVXImage* image) {
    if (image) image->show();
}

QWidget* ImageWidget(TVXImage* image) {
    return image;
}

TVXImage* TFPorovTrhItem::MakeImage(QWidget* parent) {
    auto* image = new TVXImage(parent, this);
    image->setObjectName("VXImage1");
    image->Reference = "Main foto";
    image->setFixedWidth(260);
    image->setMinimumHeight(170);
    image->OnConvert = [this](QLabel*, QString& name, TVXImage*) { VXImage1Convert(name); };
    image->OnGetPictureMatrix = [this](QObject*, TPictureMatrix* matrix) {
        if (matrix) VXImage1GetPictureMatrix(matrix->ResolutionDPI);
    };
    image->OnImageEdit = [this](TVXImage*) { VXImage1ImageEdit(); };
    return image;
}

void TFPorovTrhItem::VXImage1Convert(QString& fileName) {
    ConvertImageToJpeg(VXImage1, fileName);
}

void TFPorovTrhItem::VXImage1GetPictureMatrix(int32_t& dpi) {
    if (TVXDataObject* program = GetOptions(OPT_PROGRAM)) dpi = program->GetWord("DPI");
}

void TFPorovTrhItem::VXImage1ImageEdit() {
    // The photo editor works on a copy of its own in the user's temporary folder; the stored name
    // never becomes a path.
    EditPictureFile(DataObject, VXImage1);
    VXImage1->GetData();
}
