#pragma once
// Scanning through SANE. The device's own dialog does not exist here: a page is scanned at once with
// the requested resolution in colour.

#include "Imaging.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace imaging {

struct ScannerDevice {
    QByteArray name; // what Scan takes
    QString label;   // maker and model, for the user's choice
};

// False when scanning is not available at all (SANE does not start); otherwise the devices found,
// possibly none.
bool ListScanners(std::vector<ScannerDevice>& devices);

// One page from the device at dpi (both directions) in true colour. False with a text on failure.
bool Scan(const QByteArray& device, int dpi, Picture& page, QString& error);

} // namespace imaging
