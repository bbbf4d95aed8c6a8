#pragma once
// The picture-file helpers of the photo sheets: the JPEG conversion of a picture put into a sheet
// and the modal edit of a picture kept in a data object's File item.

#include <QString>

#include <functional>

class QObject;
class TVXDataObject;
class TVXImage;

// Makes the control's picture a JPEG picture (black-and-white and grey pictures to 256 greys,
// indexed colour to true colour) and gives the name the extension ".jpg". The stored copy is
// encoded at the quality of the option "Kvalita JPEG" once the control has stored it.
void ConvertImageToJpeg(TVXImage* image, QString& fileName);
// The option "Kvalita JPEG" (1 to 100).
int OptionJpegQuality();

// The photo editor's edit of the picture bound to sender (a TVXImage) in data: the modal photo
// editor (EditPictureFileInEditor) unless replaced. Unset, editing does nothing.
using TEditPictureFile = std::function<void(TVXDataObject* data, QObject* sender)>;
TEditPictureFile& EditPictureFileHook();
void EditPictureFile(TVXDataObject* data, QObject* sender);
