#pragma once
// TVXImageScrollBox: the scrolling picture view of the photo editor; it shows a picture and adds
// nothing else.

#include "VXWinControl.h"

#include <QImage>
#include <QScrollArea>

class QLabel;

class TVXImageScrollBox : public QScrollArea, public TVXComponent {
public:
    explicit TVXImageScrollBox(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    void SetPicture(const QImage& image);
    const QImage& Picture() const { return picture_; }

private:
    QLabel* label_;
    QImage picture_;
};
