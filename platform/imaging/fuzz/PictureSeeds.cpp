// Writes the seed corpus of the picture fuzz target into the folder it is given: one small picture
// in each format the decoders read, as the encoders write them.

#include "Imaging.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_picture_seeds <folder>\n");
        return 2;
    }
    QImage image(8, 6, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(30 * x, 40 * y, 200));
    using imaging::Format;
    bool ok = true;
    for (const Format format : {Format::Jpeg, Format::Png, Format::Tiff, Format::Gif, Format::Bmp}) {
        QByteArray bytes;
        QString error;
        if (!imaging::Encode(image, format, bytes, error, 90, 150)) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            ok = false;
            continue;
        }
        std::ofstream out(std::string(argv[1]) + "/picture." + imaging::Extension(format).toStdString(),
                          std::ios::binary | std::ios::trunc);
        out.write(bytes.constData(), bytes.size());
        ok = ok && out.good();
    }
    return ok ? 0 : 1;
}
