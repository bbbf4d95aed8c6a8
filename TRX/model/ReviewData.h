#pragma once
// The record classes that every methodology of the catalogue uses: an appraisal's own record
// (DC_REVIEW_DATA) with its recapitulation, and the static record classes, one per methodology,
// that say which price decree an appraisal follows.

#include <cstdint>

class TVXDataClass;
class TVXDataObject;
class TVXList;

// Registers DC_REKAPITULACE_ITEM, DC_REKAPITULACE, DC_REVIEW_DATA and the seventeen static record
// classes in this order, after the classes their records nest (registered first when they are not
// yet); a second call does nothing. They live until the program ends (destroyed in reverse order).
void RegisterCatalogueDataClasses();

TVXDataClass* DC_REKAPITULACE_ITEM();
TVXDataClass* DC_REKAPITULACE();
TVXDataClass* DC_REVIEW_DATA();

// The static record classes in registration order: DC_STATIC_DATA_178 ... DC_STATIC_DATA_003,
// DC_STATIC_DATA_MARVELNA, DC_STATIC_DATA_ZMOR, DC_STATIC_DATA_COJ, DC_STATIC_DATA_OBECNA.
constexpr uint32_t kStaticDataClassCount = 17;
// The class at a position of that order, or null past its end.
TVXDataClass* StaticDataClassAt(uint32_t position);
// The class of that name among them, or null ("DC_STATIC_DATA_76").
TVXDataClass* StaticDataClass(const char* name);

// The starting values of an appraisal's own record.
void InitReviewData(TVXDataObject* record);

class TVXReview;

// The input record of the first method of the first valued object of "Objects" whose section has
// the grid key (exact); null when there is none or it has no method.
TVXDataObject* GetFirstMethodOfGroup(TVXReview* review, const char* gridKey);
// Whether the appraisal's "Typ stavby" says a building under construction or reconstruction.
bool HasTypStavby(TVXReview* review);

// The owners of an appraisal ("Vlastnici") as the title page edits them: address records
// (DC_ADRESA). An entry of another class, as a new appraisal's copy of the default record brings
// in the list's declared class, becomes one only when the address record keeps all it holds (its
// person "Vlastnik" and its share, the rest at the starting values); an entry holding more stays
// as it is. The list never lacks its first entry.
void PrepareReviewOwners(TVXList* owners);

// The client's name and address ("Objednatel") into the first owner, as the title page keeps them
// while the owner is the client ("Druh vlastnika" 0); the owner's ID, form and share stay.
void CopyClientToFirstOwner(TVXDataObject* reviewData);
