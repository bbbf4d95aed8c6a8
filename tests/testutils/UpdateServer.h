#pragma once
// A small update server on loopback for the tests: it answers each request line with the bytes
// stored for its address, byte for byte, and closes the connection.

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestUpdateServer {
public:
    // A server that does not listen yet refuses connections on its port until Listen.
    explicit TestUpdateServer(bool listening = true);
    void Listen();
    ~TestUpdateServer();

    // "http://127.0.0.1:<port>"
    std::string Address() const;
    // The reply to a request whose first line is `requestLine` (without its line feed).
    // A slow reply goes in chunks of chunkSize bytes with a pause after each.
    void Serve(const std::string& requestLine, const std::string& reply, size_t chunkSize = 0,
               int pauseMs = 0);
    // A reply that never ends: its bytes, then filler until the client goes.
    void ServeEndless(const std::string& requestLine, const std::string& front);
    // A reply broken off after its bytes: the connection is reset, not closed.
    void ServeCutOff(const std::string& requestLine, const std::string& bytes);
    // Requests in the order they arrived, each exactly as received.
    std::vector<std::string> Requests();

private:
    void Run();
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    enum class End { Close, Endless, Reset };
    struct Reply {
        std::string bytes;
        size_t chunk;
        int pauseMs;
        End end = End::Close;
    };
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requests_;
    std::thread thread_;
};
