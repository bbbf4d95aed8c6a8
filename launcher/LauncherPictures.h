#pragma once
// The launcher's own pictures, drawn at build time: the splash (632 x 293) and the small picture
// shown once the splash has shrunk (55 x 43).

#include <QPixmap>

QPixmap LauncherSplashPicture();
QPixmap LauncherSmallPicture();
