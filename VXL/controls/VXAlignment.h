#pragma once
// Horizontal alignment of captions and contents, shared by panels and sheets.

#include <cstdint>

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
