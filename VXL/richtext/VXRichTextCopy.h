#pragma once
// What text assembly works with: a place in a rich text, the objects that a copy leaves pending
// until the text is finished, and the five-character codes of command identifiers that template
// markers carry in their footnote text.

#include "RichPicture.h"

#include <QString>
#include <QTextBlock>
#include <QTextCharFormat>

#include <cstdint>
#include <optional>

// A place as paragraph, line (a stretch ending at a soft line break, which belongs to it) and
// offset into the line. An invalid paragraph means the place does not exist.
struct TLocationInRichText {
    QTextBlock Paragraph;
    int Line = 0;
    int Offset = 0;
    bool Exists() const { return Paragraph.isValid(); }
};

// An object made by a copy, placed by PostProcess at its mark: either a duplicate of a template
// object (its character's format) or a picture.
struct TVXPendingObject {
    QTextCharFormat Format;
    std::optional<TRichPicture> Picture; // none for a template object that is no picture
    QString FileType;
};

constexpr uint32_t kNoCommand = 0xFFFFFFFF;

// c0..c4, c_k = (id / 222^k) mod 222 + 33: never a NUL or a blank.
QString CommandCode(uint32_t identifier);
// The identifier of a code; nothing when text is no code.
std::optional<uint32_t> CommandIdentifier(const QString& text);

// A picture fitted into a box: both sizes divided by the larger ratio of picture to box (a box
// size of 0 gives the ratio 1).
void FitPicture(int32_t& width, int32_t& height, int32_t boxWidth, int32_t boxHeight);
