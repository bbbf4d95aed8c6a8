#pragma once
// Base64 (RFC 4648 alphabet and padding) of binary data, embedded files above all, for XML output;
// lines end with "\r\n". The system writes lines of 80 characters.

#include "VXString.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class TStream;
class TMemoryStream;
class TVXFile;

// The line length gives ⌊lineLength ÷ 4⌋ groups of four characters a line; below 4 every group
// stands on a line of its own, and a length below 1 counts as 1. The last line ends with "\r\n" as
// well; an empty input gives no text.

// Encodes the input from its position to its end into output, which is first sized to an estimate
// of the text and written from its start. The text is followed by one NUL; the output's position is
// left behind that NUL, and where the estimate was larger the output keeps its size, zero-filled.
void EncodeBase64(TStream* input, TMemoryStream* output, int32_t lineLength);
// The same text (no NUL) of the stream from its position on; the position ends at the stream's end.
AnsiString EncodeBase64(TMemoryStream* input, int32_t lineLength);
// The text of all the file's contents.
AnsiString EncodeBase64(const TVXFile& file, int32_t lineLength);

// The same text (no NUL) in a buffer of its length that is not filled beforehand: for large
// files, where filling fresh memory first costs as much again as the encoding.
struct TBase64Text {
    struct TFree {
        void operator()(char* text) const;
    };
    std::unique_ptr<char[], TFree> text;
    size_t size = 0;
};
TBase64Text EncodeBase64Text(TStream* input, int32_t lineLength);

// Decodes the whole input (rewound first) into output, which is emptied first. Characters outside
// the alphabet (line breaks, blanks, '=', NUL) are skipped; every four alphabet characters give
// three bytes and a last group of k characters gives k - 1 bytes, so any input decodes to
// something and never past what it holds. Output size = bytes written, position at its end.
void DecodeBase64(TStream* input, TMemoryStream* output);
// Decodes the text into the file's contents (emptied first, position 0 afterwards); the file's name
// is kept.
void DecodeBase64(const AnsiString& text, TVXFile& file);
