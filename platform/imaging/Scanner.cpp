/*
 * Lists scanners and scans one page through SANE. Both entry points make a Session, which starts
 * SANE on first use and closes an opened device on every way out. Scan opens the device, sets
 * colour mode and then resolution, starts, reads the raw bytes until the end of the frame, and
 * only then works out the number of lines and converts them to a 32-bit image. The order of the
 * SANE calls matters: options are set before the start, and the frame parameters are read after
 * it.
 */
#include "Scanner.h"

#include "Codecs.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cstring>
#include <vector>

namespace imaging {
namespace {

// SANE starts once and stays for the process: its shutdown unloads the backends, and some of
// them hang or leak in it. Each use still closes the device it opened.
bool SaneStarted() {
    // The static runs sane_init once, even with several threads. A failed start is remembered as
    // well and not tried again.
    static const bool started = sane_init(nullptr, nullptr) == SANE_STATUS_GOOD;
    return started;
}

class Session {
public:
    Session() { ok_ = SaneStarted(); }
    ~Session() {
        // Runs on each return from Scan, so the error paths there need only cancel a running scan,
        // not close the device.
        if (handle_) sane_close(handle_);
    }
    // A copy would close the same handle twice.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    bool Ok() const { return ok_; }
    // A reference, so that sane_open can store the handle straight into the object that closes it.
    SANE_Handle& Handle() { return handle_; }

private:
    bool ok_ = false;
    SANE_Handle handle_ = nullptr;
};

QString StatusText(SANE_Status status) {
    return QString::fromLocal8Bit(sane_strstatus(status));
}

void SetResolution(SANE_Handle h, SANE_Int index, const SANE_Option_Descriptor* d, int dpi) {
    if (d->type == SANE_TYPE_INT) {
        SANE_Int value = dpi;
        sane_control_option(h, index, SANE_ACTION_SET_VALUE, &value, nullptr);
    } else if (d->type == SANE_TYPE_FIXED) {
        // Fixed-point options count in 1/65536: 300 dpi is passed as 19660800. An option of any
        // other type is left alone.
        SANE_Fixed value = SANE_FIX(dpi);
        sane_control_option(h, index, SANE_ACTION_SET_VALUE, &value, nullptr);
    }
}

void SetColourMode(SANE_Handle h, SANE_Int index, const SANE_Option_Descriptor* d) {
    if (d->type != SANE_TYPE_STRING || d->constraint_type != SANE_CONSTRAINT_STRING_LIST) return;
    // The mode is set only if the device offers colour by its standard name. Otherwise it keeps
    // its current mode, and Scan copes with grey and 1-bit frames.
    for (const SANE_String_Const* s = d->constraint.string_list; s && *s; ++s) {
        if (std::strcmp(*s, SANE_VALUE_SCAN_MODE_COLOR) == 0) {
            // SANE expects a string buffer of the option's full size, not just the length of the
            // text. The buffer is larger than that and zeroed, and the copy leaves its last byte
            // alone, so it stays terminated.
            std::vector<char> value(static_cast<size_t>(d->size > 0 ? d->size : 16) + 16, 0);
            std::strncpy(value.data(), *s, value.size() - 1);
            sane_control_option(h, index, SANE_ACTION_SET_VALUE, value.data(), nullptr);
            return;
        }
    }
}

// Gives one sample as 0 to 255. The index counts samples, not bytes; at 16 bits the second byte of
// the pair is the high one and is kept, so 34 12 gives 12 (hex).
int Sample(const unsigned char* line, int depth, int index) {
    if (depth == 8) return line[index];
    if (depth == 16) return (line[2 * index] | (line[2 * index + 1] << 8)) >> 8; // host order
    return (line[index / 8] >> (7 - index % 8)) & 1 ? 255 : 0;
}

} // namespace

bool ListScanners(std::vector<ScannerDevice>& devices) {
    devices.clear();
    Session session;
    if (!session.Ok()) return false;
    const SANE_Device** list = nullptr;
    // SANE_TRUE asks for devices attached to this machine only. The list belongs to SANE and may
    // change with the next call, so its strings are copied.
    if (sane_get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD) return false;
    for (const SANE_Device** d = list; d && *d; ++d) {
        ScannerDevice device;
        device.name = QByteArray((*d)->name);
        device.label =
            QString::fromLocal8Bit((*d)->vendor) + QLatin1Char(' ') + QString::fromLocal8Bit((*d)->model);
        devices.push_back(device);
    }
    return true;
}

bool Scan(const QByteArray& device, int dpi, Picture& page, QString& error) {
    page = Picture();
    Session session;
    if (!session.Ok()) {
        error = QStringLiteral("Skenování není k dispozici.");
        return false;
    }
    SANE_Status status = sane_open(device.constData(), &session.Handle());
    if (status != SANE_STATUS_GOOD) {
        error = StatusText(status);
        return false;
    }
    SANE_Handle h = session.Handle();
    // Option 0 holds the number of options, so the search starts at 1 and ends at the first index
    // without a descriptor.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        if (!d) break;
        if (!d->name || !SANE_OPTION_IS_SETTABLE(d->cap) || !SANE_OPTION_IS_ACTIVE(d->cap)) continue;
        if (std::strcmp(d->name, SANE_NAME_SCAN_MODE) == 0) SetColourMode(h, i, d);
    }
    // The mode may change which options are active, so the resolution comes second.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        if (!d) break;
        if (!d->name || !SANE_OPTION_IS_SETTABLE(d->cap) || !SANE_OPTION_IS_ACTIVE(d->cap)) continue;
        if (std::strcmp(d->name, SANE_NAME_SCAN_RESOLUTION) == 0) SetResolution(h, i, d, dpi);
    }
    status = sane_start(h);
    if (status != SANE_STATUS_GOOD) {
        error = StatusText(status);
        return false;
    }
    SANE_Parameters p;
    // Only after sane_start are these values those of the actual frame; before it they are
    // estimates.
    status = sane_get_parameters(h, &p);
    const bool rgb = p.format == SANE_FRAME_RGB;
    if (status != SANE_STATUS_GOOD || (!rgb && p.format != SANE_FRAME_GRAY) ||
        (p.depth != 1 && p.depth != 8 && p.depth != 16) || p.bytes_per_line <= 0 || p.pixels_per_line <= 0 ||
        p.pixels_per_line > kMaxSide) {
        sane_cancel(h);
        error =
            status != SANE_STATUS_GOOD ? StatusText(status) : QStringLiteral("Nepodporovaný formát skeneru.");
        return false;
    }
    // Six bytes a pixel is the largest case, three samples of 16 bits. The limit holds while
    // reading, because a device may not know its number of lines beforehand and then reports -1.
    const int64_t limit = kMaxPixels * 6;
    std::vector<unsigned char> bytes;
    if (p.lines > 0)
        bytes.reserve(static_cast<size_t>(std::min<int64_t>(int64_t(p.lines) * p.bytes_per_line, limit)));
    unsigned char chunk[65536];
    for (;;) {
        SANE_Int got = 0;
        status = sane_read(h, chunk, sizeof chunk, &got);
        if (status == SANE_STATUS_EOF) break;
        if (status != SANE_STATUS_GOOD) {
            sane_cancel(h);
            error = StatusText(status);
            return false;
        }
        if (static_cast<int64_t>(bytes.size()) + got > limit) {
            sane_cancel(h);
            error = detail::TooLargeText();
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // SANE wants a cancel after a completed scan too, before the device is closed.
    sane_cancel(h);
    // Counted from the bytes received, not from the announced number; an incomplete last line is
    // dropped.
    const int64_t lines = static_cast<int64_t>(bytes.size()) / p.bytes_per_line;
    if (lines <= 0 || !SizeAllowed(p.pixels_per_line, lines)) {
        error = QStringLiteral("Skener nedodal žádný obraz.");
        return false;
    }
    QImage image(p.pixels_per_line, static_cast<int>(lines), QImage::Format_RGB32);
    if (image.isNull()) {
        error = detail::TooLargeText();
        return false;
    }
    for (int y = 0; y < image.height(); ++y) {
        const unsigned char* line = bytes.data() + static_cast<size_t>(y) * p.bytes_per_line;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (rgb) {
                out[x] = qRgb(Sample(line, p.depth, 3 * x), Sample(line, p.depth, 3 * x + 1),
                              Sample(line, p.depth, 3 * x + 2));
            } else {
                int g = Sample(line, p.depth, x);
                if (p.depth == 1) g = 255 - g; // a set bit is black
                out[x] = qRgb(g, g, g);
            }
        }
    }
    // Qt stores dots per metre: 300 dpi / 0.0254 rounds to 11811.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    page.image = image;
    page.format = Format::Jpeg;
    page.dpiX = page.dpiY = dpi;
    return true;
}

} // namespace imaging
