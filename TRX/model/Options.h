#pragma once
// The options tree: one record of DC_OPTIONS whose eleven items are the sections of the program's
// settings, stored in "Options.dat" in the user-data folder with the record stream. The tree is
// made on first use and lives until FreeOptions; the sections are answered by number.
//
// "SMTP heslo" and "KN heslo" hold the clear passwords in memory only: the file holds its protected form (a
// clear value of an older file is read as it is and written protected at the next save).

#include <cstdint>

class TVXDataClass;
class TVXDataClassObject;
class TVXDataObject;

// Section numbers of GetOptions and ResetOptionsSection.
enum : int8_t {
    OPT_TREE = 0,
    OPT_ADRESAR = 1,
    OPT_PROGRAM = 2,
    OPT_PAGE = 3,
    OPT_PRINT = 4,
    OPT_USER = 5,
    OPT_USER2 = 6,
    OPT_COUNT = 7,
    OPT_COLOR = 8,
    OPT_COJ = 9,
    OPT_KOMUNIKACE = 10,
    OPT_ZD = 11,
};

// Registers the twelve option classes; a second call does nothing. Finalize frees the tree first.
void RegisterOptionsClasses();
void FinalizeOptionsClasses();

// The tree's class and the class of a section (1 to 11); null otherwise.
TVXDataClass* DC_OPTIONS();
TVXDataClass* OptionsSectionClass(int8_t section);

// 0 the tree, 1 to 11 its section, anything else null. Makes the tree (with the defaults) on first
// use; the answers stay owned by the tree.
TVXDataObject* GetOptions(int8_t section);

// Reads "Options.dat" into the tree when the file exists (a missing file leaves the defaults), then
// fills the colour slots of Globals and puts margins of 0 back to their defaults. A file that
// cannot be read raises EVXException and leaves the tree as it was.
void LoadOptions();
// Writes the whole tree into "Options.dat": a new file beside the old one, renamed over it once it
// is complete. Raises EVXException when it cannot be written.
void SaveOptions();
void FreeOptions();

// Puts one section (1 to 11) or all (0) of the given tree back to the defaults.
void ResetOptionsSection(TVXDataObject* tree, int8_t section);

// The identity section for an appraisal whose own record is given: "User2" when it is enabled and
// the appraisal's "SecondaryUser" is set, "User" otherwise.
TVXDataObject* GetActiveUserOptions(TVXDataObject* reviewData);

// The system colour (a COLOR_ index of GetSystemColor) that element 0 to 11 of "ColorItem" takes
// from the system; -1 for any other element.
int ColorItemSystemColor(int element);

// Internal-estimate mode: the "Program" option "Activate internal".
bool IsInternalMode();

// "Kvalita PDF" 0 to 4 as the JPEG quality of the PDF's pictures; any other value 50.
int PdfJpegQuality(uint8_t option);

// The RTF of the default page footers ("- " page number " -", 9 point, centred; and one blank).
const char* DefaultFooterAllRtf();
const char* DefaultFooterFirstRtf();
