/*
 * Builds the one "DC_TISK" record from a static column table and keeps three program-wide print
 * values in function statics, which callers read and change through references.
 */
#include "Tisk.h"

#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXString.h"

void InitTisk(TVXDataObject* record) {
    record->SetByte("ROZSAH", 0);
    record->SetByte("STRANKY", 0);
    record->SetByte("POCET_KOPII", 1);
}

namespace {

// A new column goes before the row with the null name, which ends the table.
DataItem* TiskRows() {
    static DataItem rows[] = {{"VYBER", dtString, DataItemSub(), 0, 0, 1, nullptr},
                              {"ROZSAH", dtByte, DataItemSub(), 0, 0, 1, nullptr},
                              {"STRANKY", dtByte, DataItemSub(), 0, 0, 1, nullptr},
                              {"POCET_KOPII", dtByte, DataItemSub(), 0, 0, 1, nullptr},
                              {nullptr, 0, DataItemSub(), 0, 0, 0, nullptr}};
    return rows;
}

} // namespace

// class_ is declared before record_, so the class exists when the record takes its pointer.
TPrintSettings::TPrintSettings()
    : class_(std::make_unique<TVXDataClass>("DC_TISK", 0, TiskRows(), 0, &InitTisk)),
      record_(std::make_unique<TVXDataClassObject>(class_.get())) {}

TPrintSettings::~TPrintSettings() {
    record_.reset();
    class_.reset();
}

std::shared_ptr<TPrintSettings> RegisterTisk() {
    return std::make_shared<TPrintSettings>();
}

// Drops this holder's share only; the settings go with the last shared_ptr.
void ReleaseTisk(std::shared_ptr<TPrintSettings>& settings) {
    settings.reset();
}

TVXString& CopyNumberText() {
    static TVXString text;
    return text;
}

TVXString& ReportNumberText() {
    static TVXString text;
    return text;
}

bool& ExternalRtfOutput() {
    static bool external = false;
    return external;
}
