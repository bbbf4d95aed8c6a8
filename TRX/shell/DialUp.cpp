/*
 * Answers without any modem: the two queries succeed with fixed values, while stored parameters
 * and dialling report failure, so no notification is sent and no handle counts as valid.
 */
#include "DialUp.h"

namespace {

class TLocalDialUp final : public TDialUpLayer {
public:
    bool PhoneBookEntries(std::vector<std::string>& names) override {
        names.clear();
        return true;
    }
    bool ActiveConnections(int& count) override {
        count = 1;
        return true;
    }
    bool EntryDialParams(const std::string&, TDialParams&, bool& passwordStored) override {
        passwordStored = false;
        return false;
    }
    bool Dial(const TDialParams&, TDialNotify, TDialHandle& handle) override {
        handle = 0;
        return false;
    }
    void HangUp(TDialHandle) override {}
    bool HandleValid(TDialHandle) override { return false; }
};

} // namespace

TDialUpLayer& SystemDialUp() {
    // Built on the first call, then shared by later callers.
    static TLocalDialUp layer;
    return layer;
}
