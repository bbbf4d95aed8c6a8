/*
 * Loads comparable plots from a data file in the program's directory into a record's "Seznam"
 * list, all or nothing.
 */
#include "PozemkySIMdb.h"

#include "MarketLandRecords.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXList.h"
#include "VXStream.h"
#include "VXString.h"

namespace {

// The layout reserves these bytes for the signature; they are not compared.
constexpr int64_t kSignatureLength = 19;

} // namespace

TVXString PozemkySIMdbPath() {
    return GetExeDir() + "pozsimdb.dat";
}

bool ReadPozemkySIMdb(const TVXString& path, TVXDataObject& record) {
    TVXList* list = record.GetList("Seznam");
    if (!list) return false;
    try {
        TFileStream stream(path, fmOpenRead | fmShareDenyWrite);
        if (stream.GetSize() < kSignatureLength) throw EVXException("Soubor je příliš krátký."_vx);
        // The list starts right after the signature, so reading from 0 would take those bytes for
        // list data.
        stream.Seek(kSignatureLength, soFromBeginning);
        list->Read(&stream);
        for (uint32_t i = 0; i < list->Count(); ++i) {
            auto* entry = dynamic_cast<TVXDataClassObject*>(list->GetItem(uint16_t(i)));
            // The list may hold other record classes, so each entry is tested after reading.
            if (!entry || entry->GetDataClass() != DC_SROV_POZEMEK_SIM())
                throw EVXException("Soubor obsahuje jiné záznamy než srovnávací pozemky."_vx);
        }
        return true;
    } catch (const std::exception&) {
        // Entries read before the failure are dropped, so the caller finds an empty list and not
        // half a file.
        list->Clear(true);
        return false;
    }
}
