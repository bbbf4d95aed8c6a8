#pragma once
// The base of the schema restrictions that a simple value passes before it goes into a bank's XML:
// chains of facets joined by "|", an optional evaluator that can stand in for a facet's test, the
// release list of the restrictions that the templates make, and the restriction that accepts all.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace XSD {

class BasicType;

// A test of the caller's own, attached to a restriction; its modifier bits decide what the facet
// itself may still do.
class AltRestrEvaluator {
public:
    enum Modifier : uint16_t {
        ReturnResult = 1, // the facet answers the evaluator's result
        ChangeData = 2,   // the facet may correct the value
        LogMessage = 4,   // the facet may write to the log and raise the terminate flag
        CallOnValid = 8,  // the evaluator runs also when the facet's test passes
        ByPass = 16,      // the evaluator's test replaces the facet's
    };

    explicit AltRestrEvaluator(uint16_t modifiers = 0) : modifiers(modifiers) {}
    virtual bool Evaluate(BasicType& value) = 0;
    virtual ~AltRestrEvaluator() = default;

    bool IsSet(Modifier bit) const { return (modifiers & bit) != 0; }
    bool IsReturnResult() const { return IsSet(ReturnResult); }
    bool IsAltNotChangeData() const { return !IsSet(ChangeData); }
    bool IsBlockLog() const { return !IsSet(LogMessage); }
    bool IsCallOnValid() const { return IsSet(CallOnValid); }
    bool IsByPass() const { return IsSet(ByPass); }

    uint16_t modifiers;
};

class Restriction {
public:
    Restriction() = default;
    // An owning chain: a head that accepts everything (empty message, no evaluator) followed by a
    // copy of the source and of each of its successors, each owning the rest.
    Restriction(const Restriction& source);
    Restriction& operator=(const Restriction&) = delete;
    virtual ~Restriction();

    // Same class, parameter, evaluator and message; no successor, owning nothing.
    virtual Restriction* GetCopy() const;
    // The restriction's own test, with its correction and message; the base accepts everything.
    virtual bool EvaluateChild(BasicType& value) const;

    // This restriction and the rest of its chain. Every member runs, in order, whatever the earlier
    // ones answered, and sees the value as they left it; true only when all passed.
    bool Evaluate(BasicType& value) const;
    bool EvaluateNext(BasicType& value) const;

    // Links the other restriction itself (no copy) behind this chain; a restriction already in
    // the chain is not linked again.
    Restriction& operator|(const Restriction& other);
    void pushBack(Restriction* restriction);

    // The release list of the restrictions that the templates make.
    static std::vector<Restriction*>& garbage();
    static void PutIntoGarbage(Restriction* restriction);
    // Deletes every restriction of the release list and empties it.
    static void EmptyGarbage();
    // Counts the times the release list was emptied, so that shared chains built into it know
    // when they are gone.
    static uint32_t GarbageGeneration();

    bool IsAltReturnResult() const { return alt && alt->IsReturnResult(); }
    bool IsAltNotChangeData() const { return alt && alt->IsAltNotChangeData(); }
    bool IsAltBlockLog() const { return alt && alt->IsBlockLog(); }
    bool IsAltCallOnValid() const { return alt && alt->IsCallOnValid(); }

    // When not empty, a failing facet logs this instead of the text it builds.
    std::string message;
    // Not owned; it must outlive the restriction.
    AltRestrEvaluator* alt = nullptr;
    Restriction* next = nullptr;
    bool ownsNext = false;

protected:
    // The frame every facet but the silent cut shares once its test has failed and its correction
    // (where it has one and MayChange) is applied: logs `built` (or the own message), raises the
    // terminate flag and asks the evaluator, unless the evaluator blocks the log.
    bool Failed(BasicType& value, const std::string& built, bool terminate) const;
    bool Passed(BasicType& value) const;
    bool MayChange() const { return !IsAltNotChangeData(); }
    // What a template's call makes: a copy in the release list with the evaluator and message.
    Restriction& NewInstance(AltRestrEvaluator* evaluator, const std::string& message) const;
};

// A process-wide object reached by name. It is constant-initialised and builds the object it
// stands for on first use, so no constructor runs before main.
template <class T, T& (*Get)()> struct SharedObject {
    T& get() const { return Get(); }
    operator T&() const { return Get(); }
    template <class... Args> decltype(auto) operator()(Args&&... args) const {
        return Get()(std::forward<Args>(args)...);
    }
};

template <class T, T* (*Get)()> struct SharedPointer {
    T* get() const { return Get(); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
};

Restriction& NoRestrInstance();
inline Restriction* NoRestrPointer() {
    return &NoRestrInstance();
}

// Accepts every value; the default restriction of every schema row.
inline constexpr SharedObject<Restriction, &NoRestrInstance> noRestr{};
inline constexpr SharedPointer<Restriction, &NoRestrPointer> pnoRestr{};

} // namespace XSD
