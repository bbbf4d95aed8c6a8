// Feeds arbitrary bytes to the reader of the units file, as the units overview's "Načíst tabulky ze
// souboru CSV" reads it: the file must give units or name its bad fields, never both, every unit
// taken from a line of its own and the message bounded; the import then adds what was read and
// nothing when it refuses the file.

#include "UnitsOverview.h"

#include "TestUtils.h"
#include "UnitsOverviewRecords.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        RegisterUnitsOverviewClasses();
        return testutils::MakeTempDir("units") + "/jednotky.csv";
    }();
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TVXDataClassObject overview(DC_PREHLED_JEDNOTEK());

    const TUnitsFileRows rows = ReadUnitsFile(bytes, overview, czech);
    const size_t units = rows.flats.size() + rows.spaces.size() + rows.garages.size();
    const size_t lines = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n') +
                                             std::count(bytes.begin(), bytes.end(), '\r')) +
                         1;
    if (!rows.errors.empty() && units != 0) std::abort();
    if (units > lines || rows.errors.size() > 21) std::abort();
    for (const TUnitsFileError& e : rows.errors)
        if (e.line < 4 || static_cast<size_t>(e.line) > lines || e.field < 1 || e.field > 15) std::abort();
    if (!rows.errors.empty()) UnitsFileErrorText(rows.errors);

    testutils::WriteBytes(path, std::string(bytes.constData(), size));
    TVXString message;
    const bool imported = ImportUnitsFile(QString::fromStdString(path), overview, czech, message);
    const size_t added = overview.GetList("Byty")->Count() + overview.GetList("Nebyty")->Count() +
                         overview.GetList("Garaze")->Count();
    if (imported ? (added != units || !message.IsEmpty()) : (added != 0 || message.IsEmpty())) std::abort();
    return 0;
}
