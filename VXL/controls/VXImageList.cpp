/*
 * Keeps equally sized pixmaps in the order they were added and reads from an integer item the
 * index of the one to draw. GetData leaves that index in Value, and GetImage answers an index
 * outside the list, such as the -1 of a failed read, with a null pixmap.
 */
#include "VXImageList.h"

#include "VXDataClass.h"
#include "VXDataObject.h"
#include "VXFocusWalk.h"
#include "VXString.h"

TVXImageList::TVXImageList(int32_t width, int32_t height, QWidget* parent, TVXComponent* owner)
    : QWidget(parent), TVXComponent(this, owner), width_(width), height_(height) {
    Tag = TAG_VX_IMAGELIST;
    hide();
}

// Proportions are not kept: a 32 x 16 image in a 16 x 16 list is squeezed to half its width.
int32_t TVXImageList::Add(const QPixmap& image) {
    images_.push_back(image.size() == QSize(width_, height_)
                          ? image
                          : image.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return Count() - 1;
}

QPixmap TVXImageList::GetImage(int32_t index) const {
    return index >= 0 && index < Count() ? images_[static_cast<size_t>(index)] : QPixmap();
}

int32_t TVXImageList::GetData() {
    // Reset first, so that a failed read does not leave the index of an earlier one.
    Value = -1;
    TVXDataObject* data = Reference.isEmpty() ? nullptr : GetDataObject(Owner());
    if (!data) return Value;
    uint8_t type = 0;
    const TVXString path = VXFromQString(Reference);
    void* place = data->GetData(path.c_str(), type);
    if (!place) return Value;
    switch (type) {
    case dtByte:
        Value = *static_cast<uint8_t*>(place);
        break;
    case dtWord:
        Value = *static_cast<uint16_t*>(place);
        break;
    case dtDword:
        // Values above 0x7FFFFFFF turn negative: 0xFFFFFFFF becomes -1.
        Value = static_cast<int32_t>(*static_cast<uint32_t*>(place));
        break;
    case dtInt8:
        Value = *static_cast<int8_t*>(place);
        break;
    case dtInt16:
        Value = *static_cast<int16_t*>(place);
        break;
    case dtInt32:
        Value = *static_cast<int32_t*>(place);
        break;
    default:
        break;
    }
    return Value;
}
