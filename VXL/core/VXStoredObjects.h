#pragma once
// What the readers and writers of records and lists share: the little-endian numbers and texts of
// their stream forms, the creation of objects named in stored data, and a bound on nesting.

#include <cstdint>

class TStream;
class TVXBasic;
class TVXString;
struct _class_description;

namespace vxstored {

void WriteU8(TStream* stream, uint8_t value);
void WriteU16(TStream* stream, uint16_t value);
void WriteU32(TStream* stream, uint32_t value);
void WriteU64(TStream* stream, uint64_t value);
uint8_t ReadU8(TStream* stream);
uint16_t ReadU16(TStream* stream);
uint32_t ReadU32(TStream* stream);
uint64_t ReadU64(TStream* stream);

// 32-bit length, then the bytes; a null text is written as length 0.
void WriteText(TStream* stream, const char* text);
// The length is checked against the bytes left before anything is allocated.
TVXString ReadText(TStream* stream);

// Raises EVXException unless count items of at least itemBytes bytes each can still follow.
void CheckCount(TStream* stream, uint64_t count, uint64_t itemBytes);

// A new object of the class named in stored data. Only a registered class with a create function
// that is no document (nothing in whose ancestry is "TVXDocument") is made; anything else raises
// EVXException naming the class, so that the reader never goes on out of step.
TVXBasic* CreateStoredObject(const TVXString& className);
// Whether CreateStoredObject is making an object of exactly this class just now: the stream's read
// fills it next and replaces whatever its constructor starts, so a constructor may leave that out.
bool MadeForReading(const _class_description* cls);
// True when the class or one of its ancestors is "TVXDocument".
bool IsDocumentClass(const char* className);

// The message for a class name of stored data that no registered class has; what (UTF-8) says
// what the class was to make ("záznam", "objekt").
TVXString UnknownClassMessage(const char* whatUtf8, const TVXString& className);
[[noreturn]] void ThrowNewerVersion();
[[noreturn]] void ThrowCorrupt(const char* detailUtf8);

// True for an object that writes no bytes although a reader would expect some: a record without
// class or buffer. Writers leave such objects out, so that every reader stays in step.
bool WritesNothing(const TVXBasic* object);

// One more level of stored objects inside each other; raises EVXException beyond a depth that no
// file of the program reaches, so that a hostile stream cannot exhaust the stack.
class Nesting {
public:
    Nesting();
    ~Nesting();
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
};

} // namespace vxstored
