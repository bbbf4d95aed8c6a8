#pragma once
// The print settings the print command hands to its dialog and prints by: one record of "DC_TISK"
// for the whole run, so the valuer's choices stay between two prints.

#include <memory>

class TVXDataClass;
class TVXString;
class TVXDataClassObject;
class TVXDataObject;

// "ROZSAH" 0 (all pages), "STRANKY" 0 (all), "POCET_KOPII" 1.
void InitTisk(TVXDataObject* record);

// The data class and its one record; the record goes before the class.
class TPrintSettings {
public:
    TPrintSettings();
    ~TPrintSettings();
    TPrintSettings(const TPrintSettings&) = delete;
    TPrintSettings& operator=(const TPrintSettings&) = delete;

    TVXDataClass* DataClass() const { return class_.get(); }
    TVXDataClassObject* Record() const { return record_.get(); }

private:
    std::unique_ptr<TVXDataClass> class_;
    std::unique_ptr<TVXDataClassObject> record_;
};

// Made at start-up, held by the start-up services until shutdown.
std::shared_ptr<TPrintSettings> RegisterTisk();
// Releases the record and then the class; null stays null.
void ReleaseTisk(std::shared_ptr<TPrintSettings>& settings);

// The texts the header and footer fields show: the number of the copy being printed (empty while
// the text goes to a file) and the report number. Both empty at program start.
TVXString& CopyNumberText();
TVXString& ReportNumberText();
// True only while a report text is generated for an RTF file or the outside editor.
bool& ExternalRtfOutput();
