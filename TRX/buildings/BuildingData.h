#pragma once
// The checks and computations that every building-like object kind shares: the rows of floors,
// enclosed volumes and floor areas, the construction-and-equipment list "Vybaveni" with its
// equipment coefficient K4, and the decree paragraph on buildings without foundations.

#include "VyhlaskaCode.h"

#include <cstdint>

class TVXConsistList;
class TVXDataObject;
class TVXMethod;

// Each adds its findings and returns 0.
int CheckPodlazi(TVXDataObject* row, TVXConsistList& list);
int CheckObestavenyProstor(TVXDataObject* row, TVXConsistList& list);
int CheckPodlahovaPlocha(TVXDataObject* row, TVXConsistList& list);
// The rows of the record's "Vybaveni": share and completion limits, exactly one equipment kind, and
// the parts of each split element adding up to 100 %.
int CheckVybaveni(TVXDataObject* record, TVXConsistList& list);
// The same for a building of the category under the decree; where the share row of its type is
// missing from a sample table, the finding names that table instead of the construction sums.
int CheckVybaveni(TVXDataObject* record, TVXConsistList& list, uint8_t category, VyhlaskaCode decree);

// The equipment coefficient K4 of the method's input "Vybaveni" as a fraction (1.0 = 100 %); writes
// "Druh", "S", "K", "K4" into the rows (and "ZP" of added constructions priced by the valuer) and
// "Some description", "Součet podílů" into the input record. The shares of added constructions come
// from a nested run of the method's own computation, during which they are not derived again.
double ComputeK4(TVXMethod* method);
// The volume share in % of an added construction of price p: p against the method's price with K4 1
// and without Kp, from a scratch run of the method's own computation.
double AddedConstructionShare(TVXMethod* method, double price);

// The paragraph of the decree on buildings without foundations ("Par movita").
uint8_t MovableParagraph(VyhlaskaCode code);
