/*
 * Turns a C++ exception caught by VXGuardedCall into a fault record shaped like the Windows one,
 * and formats records and exception chains as text for message boxes. The guard fills one static
 * slot, reachable through LastFault, and then runs the handler while the caught object still
 * exists. An ENextException built in that handler copies the record and keeps a bare pointer to
 * the caught exception, which FormatNextException later follows. Chains and library fault reports
 * therefore have to be formatted before the guard's catch block ends.
 */
#include "VXException.h"

#include "VXMessageBox.h"

namespace {

struct FaultSlot {
    TVXExceptionRecord record;
    TVXContext context;
    // The pointers refer to this object's own members, so a copied slot would still point at the
    // original.
    TVXExceptionPointers pointers{&record, &context};
};

// The slot is created on the first call and stays for the whole run. Guarded calls share it, so a
// nested guard that catches something replaces what was recorded before.
FaultSlot& Slot() {
    static FaultSlot slot;
    return slot;
}

struct FaultName {
    uint32_t code;
    const char* name;
    const char* description;
};

// Searched from the top by FormatExceptionReport; a code without a row gets no name and no
// description in the report.
const FaultName kFaultNames[] = {
    {0xC0000005, "EXCEPTION_ACCESS_VIOLATION",
     "The thread tried to read from or write to a virtual address for which it does not have the "
     "appropriate access."},
    {0x80000003, "EXCEPTION_BREAKPOINT", "A breakpoint was encountered."},
    {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT",
     "The thread tried to read or write data that is misaligned on hardware that does not provide "
     "alignment."},
    {0x80000004, "EXCEPTION_SINGLE_STEP",
     "A trace trap or other single-instruction mechanism signaled that one instruction has been "
     "executed."},
    {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED",
     "The thread tried to access an array element that is out of bounds and the underlying hardware "
     "supports bounds checking."},
    {0xC000008D, "EXCEPTION_FLT_DENORMAL_OPERAND",
     "One of the operands in a floating-point operation is denormal."},
    {0xC000008E, "EXCEPTION_FLT_DIVIDE_BY_ZERO",
     "The thread tried to divide a floating-point value by a floating-point divisor of zero."},
    {0xC000008F, "EXCEPTION_FLT_INEXACT_RESULT",
     "The result of a floating-point operation cannot be represented exactly as a decimal fraction."},
    {0xC0000090, "EXCEPTION_FLT_INVALID_OPERATION",
     "This exception represents any floating-point exception not included in this list."},
    {0xC0000091, "EXCEPTION_FLT_OVERFLOW",
     "The exponent of a floating-point operation is greater than the magnitude allowed by the "
     "corresponding type."},
    {0xC0000092, "EXCEPTION_FLT_STACK_CHECK",
     "The stack overflowed or underflowed as the result of a floating-point operation."},
    {0xC0000093, "EXCEPTION_FLT_UNDERFLOW",
     "The exponent of a floating-point operation is less than the magnitude allowed by the "
     "corresponding type."},
    {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO",
     "The thread tried to divide an integer value by an integer divisor of zero."},
    {0xC0000095, "EXCEPTION_INT_OVERFLOW",
     "The result of an integer operation caused a carry out of the most significant bit of the "
     "result."},
    {0xC0000096, "EXCEPTION_PRIV_INSTRUCTION",
     "The thread tried to execute an instruction whose operation is not allowed in the current "
     "machine mode."},
    {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION",
     "The thread tried to continue execution after a noncontinuable exception occurred."},
};

// Pads to eight digits but does not cut longer values: 0x1F becomes 0000001F, and a 64-bit address
// may take up to sixteen digits. The cast makes the argument fit the ll in the format on platforms
// where uint64_t is unsigned long.
void Hex(TVXString& out, uint64_t v) {
    TVXString h;
    h.PrintF("%08llX", static_cast<unsigned long long>(v));
    out += h;
}

} // namespace

EVXException::EVXException(const TVXString& message, TVXSourceLocation where)
    : message_(message), where_(where) {}

TVXExceptionPointers* LastFault() {
    return &Slot().pointers;
}

ENextException::ENextException(const TVXString& message) : message_(message) {
    // Meant to run inside a guard's handler: the slot is not cleared afterwards, so the copy shows
    // whichever fault was recorded last.
    const TVXExceptionPointers* info = LastFault();
    if (info->ExceptionRecord) record_ = *info->ExceptionRecord;
    if (info->ContextRecord) context_ = *info->ContextRecord;
    // Only a library fault carries an exception object in parameter 1. For a foreign fault the
    // parameter count is 0 and the inner exception stays null, which ends the chain here.
    if (record_.ExceptionCode == kVXLibraryFault && record_.NumberParameters >= 2)
        inner_ = reinterpret_cast<const std::exception*>(record_.ExceptionInformation[1]);
}

// The argument is not used and both calls in VXGuardedCall drop the result; by then the slot is
// already filled.
int __filter(TVXExceptionPointers*) {
    return 1;
}

// An empty work raises std::bad_function_call, which is caught and recorded like any other library
// exception. An exception thrown by handler is raised inside a catch block, so it leaves this
// function and goes to the caller.
bool VXGuardedCall(const std::function<void()>& work, const std::function<void()>& handler) {
    FaultSlot& slot = Slot();
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        // Both parts are reset first, so nothing from an earlier fault can show through in fields
        // that are not set below.
        slot.record = TVXExceptionRecord{};
        slot.context = TVXContext{};
        slot.record.ExceptionCode = kVXLibraryFault;
        slot.record.ExceptionFlags = 1; // not continuable
        slot.record.NumberParameters = 2;
        // Catching by reference makes this the address of the thrown object's std::exception part
        // and not of a copy. The readers cast it back to the same type, so the stored type must
        // not change.
        slot.record.ExceptionInformation[1] = reinterpret_cast<uint64_t>(&e);
        __filter(&slot.pointers);
        if (handler) handler();
    } catch (...) {
        // Nothing is known about the thrown value, so no parameter is stored and NumberParameters
        // stays 0.
        slot.record = TVXExceptionRecord{};
        slot.context = TVXContext{};
        slot.record.ExceptionCode = kVXForeignCppFault;
        slot.record.ExceptionFlags = 1;
        __filter(&slot.pointers);
        if (handler) handler();
    }
    return false;
}

// Walks from the outermost exception inwards and joins the messages: "a" wrapping "b" gives "a -
// b" before the final ToUpper call.
TVXString FormatNextException(const ENextException& e) {
    TVXString text;
    const std::exception* current = &e;
    while (current) {
        // The separator waits until there is some text, so an empty outer message does not leave a
        // dash at the start.
        if (!text.IsEmpty()) text += " - ";
        text += current->what();
        // An exception of another type has no inner one to follow, so its message is the last in
        // the chain.
        const auto* next = dynamic_cast<const ENextException*>(current);
        current = next ? next->InnerException() : nullptr;
    }
    if (!text.IsEmpty()) text.ToUpper(0);
    return text;
}

void ShowNextException(const ENextException& e) {
    VXMessageBox(FormatNextException(e), "Nastala výjimka"_vx, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

// Gives an empty text when there is no record. A missing context is printed as zero registers.
TVXString FormatExceptionReport(const TVXExceptionPointers* info) {
    TVXString t;
    if (!info || !info->ExceptionRecord) return t;
    const TVXExceptionRecord& r = *info->ExceptionRecord;
    t += "  Exception Code:       \t";
    Hex(t, r.ExceptionCode);
    t += "\n";
    if (r.ExceptionCode == kVXLibraryFault) {
        t += "  Message: ";
        // Parameter 1 holds a live object only while the guard's handler is running, so a saved
        // record must not be formatted later.
        const auto* e = reinterpret_cast<const std::exception*>(r.ExceptionInformation[1]);
        if (e) t += e->what();
        t += "\n\n";
    } else {
        for (const FaultName& f : kFaultNames) {
            if (f.code != r.ExceptionCode) continue;
            t += "  Exception Name:       \t";
            t += f.name;
            t += "\n\n  ";
            t += f.description;
            t += "\n\n";
            break;
        }
    }
    t += "  Exception Flags:      \t";
    Hex(t, r.ExceptionFlags);
    t += "\t\t  Exception Record:     \t";
    Hex(t, r.ExceptionRecord);
    t += "\n  Exception Address:    \t";
    Hex(t, r.ExceptionAddress);
    t += "\t\t  Number of Parameters: \t";
    TVXString n;
    n.PrintF("%u", r.NumberParameters);
    t += n;
    t += "\n";
    // ExceptionInformation has 15 entries, and the count is clamped in case the record claims
    // more.
    const uint32_t count = r.NumberParameters > 15 ? 15 : r.NumberParameters;
    for (uint32_t i = 0; i < count; ++i) {
        TVXString p;
        p.PrintF("  Parameter %u: \t", i);
        t += p;
        Hex(t, r.ExceptionInformation[i]);
        // Two parameters go on a row: even indexes end with tabs and odd ones with a line break.
        // With 3 parameters, the line break after the loop closes the last row.
        t += (i % 2) ? "\n" : "\t\t";
    }
    t += "\n";
    TVXContext none;
    // Both branches are existing objects of the same type, so the reference binds without a copy;
    // none has to live as long as c.
    const TVXContext& c = info->ContextRecord ? *info->ContextRecord : none;
    // The separators lay out four registers per row. Faults recorded by VXGuardedCall have a
    // cleared context, so their registers print as 00000000.
    const struct {
        const char* label;
        uint32_t value;
        const char* sep;
    } regs[] = {
        {"  EAX: \t", c.Eax, "\t"},      {"  EBX: \t", c.Ebx, "\t"},       {"  ECX: \t", c.Ecx, "\t"},
        {"  EDX: \t", c.Edx, "\n"},      {"  EDI: \t", c.Edi, "\t"},       {"  ESI: \t", c.Esi, "\t"},
        {"  EBP: \t", c.Ebp, "\t"},      {"  EIP: \t", c.Eip, "\n"},       {"  SegDs: \t", c.SegDs, "\t"},
        {"  SegEs: \t", c.SegEs, "\t"},  {"  SegFs: \t", c.SegFs, "\t"},   {"  SegGs: \t", c.SegGs, "\n"},
        {"  ESP:    \t", c.Esp, "\t"},   {"  EFlags: \t", c.EFlags, "\t"}, {"  SegCs:  \t", c.SegCs, "\t"},
        {"  SegSs:  \t", c.SegSs, "\n"},
    };
    for (const auto& reg : regs) {
        t += reg.label;
        Hex(t, reg.value);
        t += reg.sep;
    }
    return t;
}

void ShowExceptionReport(TVXExceptionPointers* info) {
    VXMessageBox(FormatExceptionReport(info), "Nastala vyjímka"_vx, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}
