#pragma once
// The methods a building frame takes the existing state over from: the methods of the objects in
// the appraisal's section of buildings ("SG_OBJEKTY"), in the order of the bundle "Objects"; and the
// taking over of such a method's input.

#include <cstdint>

class TVXDataObject;
class TVXMethod;
class TVXReview;

// The first method valued as a building of any kind: cost value by price indicators (210),
// building, hall, family house, cottage, garage, ancillary building, engineering structure.
TVXMethod* FindFirstBuildingMethod(TVXReview* review);
// The first method whose variant has the object kind.
TVXMethod* FindFirstMethodOfKind(TVXReview* review, uint16_t kind);
// Copies the source method's input into the record, which keeps its own future state; false when
// there is nothing to copy (no source or record, or the record is the source's own input).
bool TakeOverInput(TVXDataObject* record, TVXMethod* source);
