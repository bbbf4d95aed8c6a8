#pragma once
// The estimate data of the savings-bank and chamber methodologies (ids 256 and 2816): the record
// classes of the estimate result, the property-type rules, the header check, the default names of
// the files that go to the bank, the recapitulation of the current and future state and the
// estimate result record that their reports print.

#include "BankPropertyTypes.h"
#include "VXString.h"

#include <cstdint>

class TVXConsistList;
class TVXDataClass;
class TVXDataClassObject;
class TVXDataObject;
class TVXList;
class TVXReview;
struct SelItem;

// DC_RIZIKA_LIST (one row of a risk list) and DC_BUZ_ODHAD_V (the estimate result record); a
// second call does nothing.
void RegisterEstimateDataClasses();
void UnregisterEstimateDataClasses();
TVXDataClass* DC_RIZIKA_LIST();
TVXDataClass* DC_BUZ_ODHAD_V();
// Runs on every new DC_BUZ_ODHAD_V record: no pages of attachments, an empty "Zhotovitel".
void InitEstimateResult(TVXDataObject* record);

// Commercial codes in the internal mode; the codes 0 to 6, 31, 50 and 99 always.
bool IsExternalPropertyType(uint16_t code);
bool IsInternalObjectType(TVXReview* review);

// The first record of the list whose "Idx garaz" is index, or null.
TVXDataObject* FindGarageByIndex(TVXList* list, uint32_t index);
// One line of an owner of an ownership sheet, with its co-ownership share; the second line is
// that of the second partner ("Vlastnik 2").
TVXString OwnerText(TVXDataObject* owner);
TVXString SecondOwnerText(TVXDataObject* owner);

// Choice tables (ended by the end row): the title page's property types, the report's texts of
// the property types and the chamber's methodology.
const SelItem* TitlePropertyTypeItems();
const SelItem* ReportPropertyTypeItems();
const SelItem* ChamberMethodologyItems();

// One error per empty header item ("Číslo odhadu", "Ucel oceneni", "Datum započtení", "Datum
// vyhotovení"), the item being the finding's source. Always false: callers judge by the list.
bool CheckEstimateHeader(TVXReview* review, TVXConsistList& list);

// '@', '/', '-' and '\' become '_', so that the part never leads out of the file's folder.
TVXString SanitizeFileNamePart(const TVXString& text);
// "ZP_" + expert + "@" + year + "_" + number (+ "_" + tag); before 1.1.2008 tag + "&" + number +
// "@" + expert. With withFolder the folder of the appraisal's file (none while it was never saved)
// and the "ZP_" prefix lead.
TVXString GetExportFileName(TVXReview* review, const TVXString& tag, const TVXString& extension,
                            bool withFolder);
// The same with "AKT" and the protocol number after the estimate number.
TVXString GetProtocolExportFileName(TVXReview* review, const TVXString& protocolNumber, const TVXString& tag,
                                    const TVXString& extension, bool withFolder);

// The id of the recapitulation row and of the report pass that stand for the whole appraisal.
constexpr uint32_t kWholeAppraisalPart = 0xABCD;
// Whether an object's "Part index" belongs to the whole-appraisal row or pass: the objects of all
// parts, and those whose part the appraisal does not have (a new object's, a deleted part's).
bool BelongsToWholeAppraisal(TVXReview* review, uint32_t partIndex);

// The recapitulation rows of the current ("SS") and future ("BS") state and their totals.
void ComputeRecapitulation(TVXReview* review);
// The value sum of one section's used objects with exactly one method, written into row.
double SumSectionValues(TVXList* objects, uint32_t partId, TVXDataObject* row, const char* gridKey,
                        bool perPart, bool useB);
void TotalRecapitulation(TVXReview* review, bool perPart);
void AgriculturalLandRecapitulation(TVXReview* review);

// Fills the estimate result record (made when result is null) and brings the appraisal's derived
// data up to date; a record passed in has its lists emptied first.
void PrepareEstimateResult(TVXReview* review, TVXDataClassObject*& result);
// The methodologies' total price: the result record for the caller, the usual price of the current
// state as the answer.
double BankEstimateTotalPrice(TVXReview* review, TVXDataClassObject** record);

// The choice tables of the location in the municipality, the heating and the technical state,
// which the state-of-property frames own; unset tables leave their texts unset.
struct TEstimateTextTables {
    const SelItem* Location = nullptr;
    const SelItem* Heating = nullptr;
    const SelItem* TechnicalState = nullptr;
};
TEstimateTextTables& EstimateTextTables();
