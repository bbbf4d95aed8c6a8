#pragma once
// EVXException: the library's exception with a Czech text; ENextException and the fault reports
// for the guarded reading and writing of documents.

#include "VXString.h"

#include <exception>
#include <functional>
#include <version>
#ifdef __cpp_lib_source_location
#include <source_location>
#endif

#ifdef __cpp_lib_source_location
using TVXSourceLocation = std::source_location;
#else
// Compilers whose library lacks std::source_location (clang before 15 with libstdc++) have the
// builtins for the two facts the report needs.
class TVXSourceLocation {
public:
    static constexpr TVXSourceLocation current(const char* file = __builtin_FILE(),
                                               unsigned line = __builtin_LINE()) noexcept {
        TVXSourceLocation where;
        where.file_ = file;
        where.line_ = line;
        return where;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }

private:
    const char* file_ = "";
    unsigned line_ = 0;
};
#endif

class EVXException : public std::exception {
public:
    explicit EVXException(const TVXString& message, TVXSourceLocation where = TVXSourceLocation::current());
    const char* what() const noexcept override { return message_.c_str(); }
    const TVXString& Message() const { return message_; }
    // Where it was raised, for the report of an unexpected exception.
    const TVXSourceLocation& Where() const { return where_; }

private:
    TVXString message_;
    TVXSourceLocation where_;
};

// A copy of the description of a fault caught by a guarded call. On Linux only C++ exceptions are
// caught: an exception derived from std::exception is recorded with the code kVXLibraryFault and
// the exception object as its second parameter; any other exception with the code of a foreign
// C++ exception. Processor faults are not caught.
struct TVXExceptionRecord {
    uint32_t ExceptionCode = 0;
    uint32_t ExceptionFlags = 0;
    uint64_t ExceptionRecord = 0;
    uint64_t ExceptionAddress = 0;
    uint32_t NumberParameters = 0;
    uint64_t ExceptionInformation[15] = {};
};

struct TVXContext {
    uint32_t Eax = 0, Ebx = 0, Ecx = 0, Edx = 0, Edi = 0, Esi = 0, Ebp = 0, Eip = 0;
    uint32_t SegDs = 0, SegEs = 0, SegFs = 0, SegGs = 0, Esp = 0, EFlags = 0, SegCs = 0, SegSs = 0;
};

struct TVXExceptionPointers {
    TVXExceptionRecord* ExceptionRecord = nullptr;
    TVXContext* ContextRecord = nullptr;
};

constexpr uint32_t kVXLibraryFault = 0x0EEDFADE;
constexpr uint32_t kVXForeignCppFault = 0xE06D7363;

// The fault being handled, filled by the guard before the handler runs.
TVXExceptionPointers* LastFault();

class ENextException : public std::exception {
public:
    explicit ENextException(const TVXString& message);
    ENextException(const ENextException& other) = default;
    const char* what() const noexcept override { return message_.c_str(); }
    const TVXString& Message() const { return message_; }
    const std::exception* InnerException() const { return inner_; }
    const TVXExceptionRecord& FaultRecord() const { return record_; }
    const TVXContext& Context() const { return context_; }

private:
    TVXString message_;
    const std::exception* inner_ = nullptr;
    TVXExceptionRecord record_;
    TVXContext context_;
};

int __filter(TVXExceptionPointers* info);

// Runs work; when it raises, records the fault in LastFault() and runs handler while the exception
// is still alive (so an ENextException made there can point at it). True when work ended normally.
bool VXGuardedCall(const std::function<void()>& work, const std::function<void()>& handler);

void ShowNextException(const ENextException& e);
void ShowExceptionReport(TVXExceptionPointers* info);
// The report text that ShowExceptionReport shows.
TVXString FormatExceptionReport(const TVXExceptionPointers* info);
// The message chain that ShowNextException shows.
TVXString FormatNextException(const ENextException& e);
