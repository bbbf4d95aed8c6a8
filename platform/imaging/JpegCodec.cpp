// JPEG through libjpeg. libjpeg reports errors by a long jump; the jumps start and end in the plain
// functions below, whose frames hold no object with a destructor.

#include "Codecs.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace imaging::detail {
namespace {

// pub must stay the first member: libjpeg knows only a pointer to it, and the handlers cast that
// pointer back to the whole struct.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Takes the place of libjpeg's default handler, which ends the process. The message is formatted
// before the jump, while cinfo still holds the error's details. libjpeg does not expect this
// function to return.
extern "C" void OnJpegError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// A file that ends early is damaged for us, not a grey lower part.
extern "C" void OnJpegMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    // Negative levels are warnings, the others trace messages. Only the early end of the data is
    // raised to an error; other warnings are dropped and decoding goes on.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
        (*cinfo->err->format_message)(cinfo, err->message);
        std::longjmp(err->jump, 1);
    }
}

// Result of DecodeRaw without any Qt type. After kOk the caller owns pixels and must free it;
// after a failure it is null.
struct RawPicture {
    unsigned char* pixels; // malloc'ed, width * height * components
    int width;
    int height;
    int components; // 1 or 3
    int dpiX;
    int dpiY;
};

// Only kDamaged has a libjpeg message worth showing; kTooLarge also stands for a failed
// allocation.
enum RawResult { kOk, kDamaged, kTooLarge };

// Decodes the whole file into one block of rows without padding. libjpeg's errors come back to the
// setjmp below, which frees everything and returns kDamaged. No object with a destructor may be
// added here, because a long jump would skip it.
RawResult DecodeRaw(const unsigned char* data, unsigned long size, RawPicture* out, char* message) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    // Both pointers change after setjmp and are read after a jump. Without volatile their values
    // would be undefined there and the cleanup could free a wrong address.
    unsigned char* volatile pixels = nullptr;
    unsigned char* volatile cmykRow = nullptr;
    std::memset(out, 0, sizeof *out);
    message[0] = 0;
    // The error handlers must be in place before jpeg_create_decompress, which can already report
    // an error.
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnJpegError;
    err.pub.emit_message = OnJpegMessage;
    err.message[0] = 0;
    // Returns 0 when the jump point is set and 1 when a handler jumps here. Pointers not yet
    // allocated are null, which free accepts.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::free(pixels);
        std::free(cmykRow);
        std::strncpy(message, err.message, JMSG_LENGTH_MAX - 1);
        message[JMSG_LENGTH_MAX - 1] = 0;
        return kDamaged;
    }
    jpeg_create_decompress(&cinfo);
    // libjpeg reads straight from data without a copy, so the bytes must stay in place until
    // decoding ends.
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    // The header gives the size, and jpeg_start_decompress takes the large buffers, so the check
    // has to stand between them.
    if (!SizeAllowed(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return kTooLarge;
    }
    // libjpeg can turn YCCK into CMYK but neither of them into RGB, so both are requested as CMYK
    // and converted row by row below.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (cmyk)
        cinfo.out_color_space = JCS_CMYK;
    else if (cinfo.num_components == 1)
        cinfo.out_color_space = JCS_GRAYSCALE;
    else
        cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const int components = cmyk ? 3 : cinfo.output_components;
    // For 4000 x 3000 in RGB a row is 12000 bytes and the whole block 36,000,000.
    const size_t stride = static_cast<size_t>(cinfo.output_width) * components;
    pixels = static_cast<unsigned char*>(std::malloc(stride * cinfo.output_height));
    if (cmyk) cmykRow = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(cinfo.output_width) * 4));
    if (!pixels || (cmyk && !cmykRow)) {
        std::strcpy(message, "out of memory");
        jpeg_destroy_decompress(&cinfo);
        std::free(pixels);
        std::free(cmykRow);
        return kTooLarge;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        // Worked out before the read, because jpeg_read_scanlines moves output_scanline on.
        unsigned char* row = pixels + stride * cinfo.output_scanline;
        JSAMPROW rows[1] = {cmyk ? cmykRow : row};
        jpeg_read_scanlines(&cinfo, rows, 1);
        if (cmyk) {
            // Adobe writes CMYK inverted.
            for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
                // Inverted values mean that 255 is no ink, so each colour is simply scaled by k:
                // 200 with k 128 gives 25600 / 255 = 100, and 255 with k 255 stays white.
                const unsigned k = cmykRow[4 * x + 3];
                for (int c = 0; c < 3; ++c)
                    row[3 * x + c] = static_cast<unsigned char>(cmykRow[4 * x + c] * k / 255);
            }
        }
    }
    out->dpiX = out->dpiY = 0;
    // Unit 1 is dots per inch and 2 is dots per centimetre: 118 * 2.54 + 0.5 is 300.22, so 300.
    // With any other unit the numbers give no resolution and 0 is kept.
    if (cinfo.density_unit == 1) {
        out->dpiX = cinfo.X_density;
        out->dpiY = cinfo.Y_density;
    } else if (cinfo.density_unit == 2) {
        out->dpiX = static_cast<int>(cinfo.X_density * 2.54 + 0.5);
        out->dpiY = static_cast<int>(cinfo.Y_density * 2.54 + 0.5);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::free(cmykRow);
    // Handed over only after the last libjpeg call, so the error branch cannot free a block that
    // the caller already has.
    out->pixels = pixels;
    out->width = static_cast<int>(cinfo.output_width);
    out->height = static_cast<int>(cinfo.output_height);
    out->components = components;
    return kOk;
}

// rows: height rows of width * components bytes each, components 1 (grey) or 3 (RGB).
bool EncodeRaw(unsigned char** rowsIn, int width, int height, int components, int quality, int dpi,
               unsigned char** outBuffer, unsigned long* outSize, char* message) {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    *outBuffer = nullptr;
    *outSize = 0;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnJpegError;
    err.message[0] = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(*outBuffer);
        *outBuffer = nullptr;
        std::strncpy(message, err.message, JMSG_LENGTH_MAX - 1);
        message[JMSG_LENGTH_MAX - 1] = 0;
        return false;
    }
    jpeg_create_compress(&cinfo);
    // Starting from a null buffer, libjpeg allocates the memory itself and enlarges it as needed.
    // The final address and size are set by jpeg_finish_compress, and the caller frees the block.
    jpeg_mem_dest(&cinfo, outBuffer, outSize);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so that is set before. Quality and density come
    // after, since this call would reset them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // The density fields have 16 bits. A dpi outside 1..65535 is left out and the file then names
    // no resolution.
    if (dpi > 0 && dpi <= 65535) {
        cinfo.density_unit = 1;
        cinfo.X_density = cinfo.Y_density = static_cast<UINT16>(dpi);
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height)
        jpeg_write_scanlines(&cinfo, &rowsIn[cinfo.next_scanline], 1);
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

bool DecodeJpeg(const QByteArray& bytes, Picture& out, QString& error) {
    RawPicture raw;
    char message[JMSG_LENGTH_MAX];
    const RawResult result = DecodeRaw(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                       static_cast<unsigned long>(bytes.size()), &raw, message);
    if (result == kTooLarge) {
        error = TooLargeText();
        return false;
    }
    if (result != kOk) {
        error = DamagedText("JPEG", QString::fromLatin1(message));
        return false;
    }
    const QImage::Format format = raw.components == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
    // Only a view of raw.pixels. The row length is given because the rows are not padded: 5 RGB
    // pixels take 15 bytes, where QImage would assume 16.
    const QImage view(raw.pixels, raw.width, raw.height, static_cast<qsizetype>(raw.width) * raw.components,
                      format);
    // Both ways make a deep copy, which is needed because the block under the view is freed next.
    out.image = raw.components == 1 ? view.copy() : view.convertToFormat(QImage::Format_RGB32);
    std::free(raw.pixels);
    if (out.image.isNull()) {
        error = TooLargeText();
        return false;
    }
    out.format = Format::Jpeg;
    out.dpiX = raw.dpiX;
    out.dpiY = raw.dpiY;
    return true;
}

bool EncodeJpeg(const QImage& image, int quality, int dpi, QByteArray& out, QString& error) {
    const QImage source = ToJpegCompatible(image);
    const bool grey = source.format() == QImage::Format_Grayscale8;
    QImage pixels;
    if (grey) {
        pixels = source;
    } else if (source.hasAlphaChannel()) {
        // JPEG holds no transparency: transparent parts become white.
        pixels = QImage(source.size(), QImage::Format_RGB888);
        pixels.fill(Qt::white);
        // The mixing below needs colours that are not yet multiplied by alpha, so premultiplied
        // formats are converted first.
        QImage over = source.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < over.height(); ++y) {
            const auto* s = reinterpret_cast<const QRgb*>(over.constScanLine(y));
            uchar* d = pixels.scanLine(y);
            for (int x = 0; x < over.width(); ++x) {
                const int a = qAlpha(s[x]);
                // Mixes with white by alpha: red 100 at alpha 128 gives (12800 + 32385) / 255 =
                // 177, and alpha 0 gives 255.
                d[3 * x] = static_cast<uchar>((qRed(s[x]) * a + 255 * (255 - a)) / 255);
                d[3 * x + 1] = static_cast<uchar>((qGreen(s[x]) * a + 255 * (255 - a)) / 255);
                d[3 * x + 2] = static_cast<uchar>((qBlue(s[x]) * a + 255 * (255 - a)) / 255);
            }
        }
    } else {
        pixels = source.convertToFormat(QImage::Format_RGB888);
    }
    // Also catches a null source and a conversion that found no memory.
    if (pixels.isNull() || pixels.width() <= 0 || pixels.height() <= 0) {
        error = QStringLiteral("Prázdný obrázek nelze uložit.");
        return false;
    }
    // libjpeg gets one pointer for each row, as QImage may pad its rows. The pointers lead into
    // pixels, which must not change until EncodeRaw returns.
    std::vector<unsigned char*> rows(static_cast<size_t>(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y)
        rows[static_cast<size_t>(y)] = pixels.scanLine(y);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = "";
    // Values outside 1..100 are pulled to the nearest end: 0 becomes 1 and 250 becomes 100.
    const int q = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
    if (!EncodeRaw(rows.data(), pixels.width(), pixels.height(), grey ? 1 : 3, q, dpi, &buffer, &size,
                   message)) {
        error = QStringLiteral("Obrázek JPEG nelze zapsat: ") + QString::fromLatin1(message);
        return false;
    }
    // Copies the data, after which libjpeg's malloc'ed buffer is released with free.
    out = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return true;
}

} // namespace imaging::detail
