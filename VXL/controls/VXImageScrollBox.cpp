#include "VXImageScrollBox.h"

#include <QLabel>
#include <QPixmap>

TVXImageScrollBox::TVXImageScrollBox(QWidget* parent, TVXComponent* owner)
    : QScrollArea(parent), TVXComponent(this, owner), label_(new QLabel) {
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidget(label_);
    setWidgetResizable(false);
}

void TVXImageScrollBox::SetPicture(const QImage& image) {
    picture_ = image;
    label_->setPixmap(QPixmap::fromImage(image));
    label_->resize(image.size());
}
