/*
 * Links checks into a chain that runs over one value, and holds the list that owns the
 * restrictions made from templates. Evaluate runs its own check and then the rest of the chain;
 * Passed and Failed bring in the alternative evaluator, and Failed writes the log. Links made by
 * pushBack do not own the next member, those made by the copy constructor do, and the destructor
 * goes by ownsNext.
 */
#include "XsdRestriction.h"

#include "XsdLog.h"

namespace XSD {

namespace {

uint32_t& Generation() {
    static uint32_t generation = 0;
    return generation;
}

} // namespace

Restriction& NoRestrInstance() {
    // The restriction unit: the accepting restriction first, then the release list.
    static Restriction none;
    Restriction::garbage();
    return none;
}

// This object becomes an extra head before the copies, so a source chain of two gives a chain of
// three.
Restriction::Restriction(const Restriction& source) {
    Restriction* tail = this;
    for (const Restriction* r = &source; r; r = r->next) {
        tail->next = r->GetCopy();
        tail->ownsNext = true;
        tail = tail->next;
    }
}

Restriction::~Restriction() {
    if (ownsNext) delete next;
}

Restriction* Restriction::GetCopy() const {
    auto* copy = new Restriction;
    copy->message = message;
    copy->alt = alt;
    return copy;
}

bool Restriction::EvaluateChild(BasicType&) const {
    return true;
}

bool Restriction::Evaluate(BasicType& value) const {
    const bool own = alt && alt->IsByPass() ? alt->Evaluate(value) : EvaluateChild(value);
    // Run even when the own check failed, so the log collects the later refusals too.
    const bool rest = EvaluateNext(value);
    return own && rest;
}

bool Restriction::EvaluateNext(BasicType& value) const {
    return next ? next->Evaluate(value) : true;
}

Restriction& Restriction::operator|(const Restriction& other) {
    // The object itself is linked, not a copy, so it must live as long as the chain.
    pushBack(const_cast<Restriction*>(&other));
    return *this;
}

void Restriction::pushBack(Restriction* restriction) {
    if (!restriction) return;
    Restriction* last = this;
    for (;;) {
        // A member linked twice would make the chain a loop.
        if (last == restriction) return;
        if (!last->next) break;
        last = last->next;
    }
    last->next = restriction;
}

std::vector<Restriction*>& Restriction::garbage() {
    static std::vector<Restriction*> list;
    return list;
}

void Restriction::PutIntoGarbage(Restriction* restriction) {
    garbage().push_back(restriction);
}

void Restriction::EmptyGarbage() {
    std::vector<Restriction*> doomed;
    // The list is empty before the first delete; the generation moves on afterwards to tell
    // holders that their pointers are gone.
    doomed.swap(garbage());
    for (Restriction* r : doomed)
        delete r;
    ++Generation();
}

uint32_t Restriction::GarbageGeneration() {
    return Generation();
}

bool Restriction::Failed(BasicType& value, const std::string& built, bool terminate) const {
    if (!IsAltBlockLog()) {
        if (terminate) Log::SetTerminate(true);
        Log::AppendMessage(message.empty() ? built.c_str() : message.c_str());
    }
    bool altResult = false;
    if (alt) altResult = alt->Evaluate(value);
    return IsAltReturnResult() ? altResult : false;
}

Restriction& Restriction::NewInstance(AltRestrEvaluator* evaluator, const std::string& text) const {
    Restriction* copy = GetCopy();
    PutIntoGarbage(copy);
    copy->message = text;
    copy->alt = evaluator;
    return *copy;
}

bool Restriction::Passed(BasicType& value) const {
    if (!IsAltCallOnValid()) return true;
    // alt is used without a null test, so IsAltCallOnValid() must be false when there is no
    // evaluator.
    const bool altResult = alt->Evaluate(value);
    return IsAltReturnResult() ? altResult : true;
}

} // namespace XSD
