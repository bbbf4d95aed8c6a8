#pragma once
// The dial-up (remote access) operations the update check uses. On this system the machine's own
// network connection counts as active and the phone book is empty; tests script their own layer.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Connection states a dial reports, in the order they happen.
enum class TDialState {
    OpenPort,
    PortOpened,
    ConnectDevice,
    DeviceConnected,
    Authenticate,
    Authenticated,
    Connected,
    Other
};

struct TDialParams {
    std::string Entry;
    std::string PhoneNumber;
    std::string CallbackNumber;
    std::string UserName;
    std::string Password;
    std::string Domain;
};

using TDialHandle = uintptr_t;
// A notification of a dial in progress: state and error code (0: none). May come on any thread.
using TDialNotify = std::function<void(TDialState state, uint32_t error)>;

class TDialUpLayer {
public:
    virtual ~TDialUpLayer() = default;
    // Names of the default phone book's entries, in phone-book order; false when that fails.
    virtual bool PhoneBookEntries(std::vector<std::string>& names) = 0;
    // Number of active connections; false when that fails.
    virtual bool ActiveConnections(int& count) = 0;
    // Stored dial parameters of an entry; passwordStored tells whether a password is kept.
    virtual bool EntryDialParams(const std::string& entry, TDialParams& params, bool& passwordStored) = 0;
    // Starts an asynchronous dial; false when it could not start.
    virtual bool Dial(const TDialParams& params, TDialNotify notify, TDialHandle& handle) = 0;
    virtual void HangUp(TDialHandle handle) = 0;
    // False once the handle of a hung-up connection is no longer valid.
    virtual bool HandleValid(TDialHandle handle) = 0;
};

// The system's layer.
TDialUpLayer& SystemDialUp();
