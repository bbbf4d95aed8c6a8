/*
 * Decodes the PNG data built into the launcher into pixmaps; data that cannot be decoded leaves a
 * null pixmap.
 */
#include "LauncherPictures.h"

#include "LauncherPictureData.h"

QPixmap LauncherSplashPicture() {
    QPixmap picture;
    picture.loadFromData(kSplashPng, sizeof kSplashPng, "PNG");
    return picture;
}

QPixmap LauncherSmallPicture() {
    QPixmap picture;
    picture.loadFromData(kSmallPng, sizeof kSmallPng, "PNG");
    return picture;
}
