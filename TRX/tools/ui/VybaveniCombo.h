#pragma once
// The constructions tables' description list, filled from the equipment editor's store when it
// drops down.

#include <cstdint>

class QWidget;
class TEditorVybaveni;

// Fills the library's combo box with the store's descriptions of the category and construction
// (from 1) under the decree, each with the image of its class at the use (8 for a typed text) as
// value and image; the shown text stays. Any other control is left alone.
void FillVybaveniCombo(const TEditorVybaveni* store, QWidget* control, uint8_t decree, uint8_t category,
                       uint8_t konstrukce, uint32_t use);
