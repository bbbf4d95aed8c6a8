#pragma once
// The registrations of the appraisal model, in one explicit call that start-up and the tests make:
// the catalogue registry, the record classes DC_OBJ_TMP, DC_VA_T3K, DC_PART (with the shared and
// ownership-sheet classes it nests) and DC_OBJECT, and the classes TVXReview, TVXPart, TVXObject
// and TVXMethod, then the option classes and the exchange classes of import filters.

class TVXDataClass;

// Needs the core library registered (VXLibraryInit). A second call does nothing.
void RegisterAppraisalModel();
// Destroys the exchange and option classes (the options tree first), the model's record classes
// and the catalogue registry object (without deleting its elements: the catalogue is emptied by
// TVXRegReviewHierarchy::Clear before). The class registry keeps its entries; a later
// RegisterAppraisalModel makes the record classes again.
void FinalizeAppraisalModel();

// The model's record classes; null before the registration.
TVXDataClass* DC_OBJ_TMP();
TVXDataClass* DC_VA_T3K();
TVXDataClass* DC_PART();
TVXDataClass* DC_OBJECT();
