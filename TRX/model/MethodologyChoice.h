#pragma once
// The choice list of the registered methodologies, grouped by the group byte of their numeric ids.

#include <cstdint>
#include <memory>

struct SelItem;

// Bit g of the mask selects group g. Group 0 (the decree methodologies) stands at the top level;
// every other selected group with at least one methodology gets a heading and an end row. The
// methodologies follow the registration order. The table ends with the end row.
std::unique_ptr<SelItem[]> MakeMethodologyChoiceList(uint32_t mask);

// The heading of a group: its caption for groups 0 to 5, an empty text for the others.
const char* MethodologyGroupCaption(uint32_t group);
