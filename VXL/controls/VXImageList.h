#pragma once
// TVXImageList: images of one size that a grid draws by the index stored in an item. It joins its
// owner's component list through a hidden widget, so that forms and grids find it by name.

#include "VXWinControl.h"

#include <QPixmap>
#include <QWidget>

#include <vector>

class TVXImageList : public QWidget, public TVXComponent {
public:
    TVXImageList(int32_t width, int32_t height, QWidget* parent = nullptr, TVXComponent* owner = nullptr);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t Count() const { return static_cast<int32_t>(images_.size()); }
    // Scaled to the list's size; the new index.
    int32_t Add(const QPixmap& image);
    // A null pixmap outside the list.
    QPixmap GetImage(int32_t index) const;

    void SetReference(const QString& reference) { Reference = reference; }
    // Reads the item named by Reference: Byte and Word zero-extended, Int8 and Int16 sign-extended,
    // Dword and Int32 as they are; -1 without a Reference, data object or integer item.
    virtual int32_t GetData();

    QString Reference;
    int32_t Value = -1;

private:
    int32_t width_, height_;
    std::vector<QPixmap> images_;
};
