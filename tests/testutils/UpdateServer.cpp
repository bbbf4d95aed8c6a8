/*
 * One background thread takes connections in turn, reads a request, looks up its first line among
 * the stored replies and sends the bytes found, or a 404. The test's thread stores replies and
 * reads the request log meanwhile, so both are touched only under lock_. Waits are short polls,
 * which lets the thread notice stop_ soon.
 */
#include "UpdateServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

TestUpdateServer::TestUpdateServer(bool listening) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below tells which.
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("test server: bind");
    if (listening) Listen();
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, when the socket is bound and port_ is known.
    thread_ = std::thread([this] { Run(); });
}

TestUpdateServer::~TestUpdateServer() {
    // The thread must have ended before its socket is closed.
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

void TestUpdateServer::Listen() {
    if (::listen(listener_, 8) != 0) throw std::runtime_error("test server: listen");
}

std::string TestUpdateServer::Address() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void TestUpdateServer::Serve(const std::string& requestLine, const std::string& reply, size_t chunkSize,
                             int pauseMs) {
    // Replies may be added or replaced while the server runs; the next lookup sees them.
    std::lock_guard lock(lock_);
    replies_[requestLine] = {reply, chunkSize, pauseMs};
}

void TestUpdateServer::ServeEndless(const std::string& requestLine, const std::string& front) {
    std::lock_guard lock(lock_);
    replies_[requestLine] = {front, 0, 0, End::Endless};
}

void TestUpdateServer::ServeCutOff(const std::string& requestLine, const std::string& bytes) {
    std::lock_guard lock(lock_);
    replies_[requestLine] = {bytes, 0, 0, End::Reset};
}

std::vector<std::string> TestUpdateServer::Requests() {
    std::lock_guard lock(lock_);
    return requests_;
}

void TestUpdateServer::Run() {
    while (!stop_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0) continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // Before Listen, accept4 fails and the loop tries again.
        if (client < 0) continue;
        // A GET ends with its line, a HEAD with an empty line.
        std::string request;
        char c;
        // Silent waits add up over the whole request: after 100 of 50 ms, about 5 s, whatever has
        // come is looked up.
        for (int rounds = 0; rounds < 100 && !stop_;) {
            pollfd in{client, POLLIN, 0};
            if (::poll(&in, 1, 50) <= 0) {
                ++rounds;
                continue;
            }
            if (::recv(client, &c, 1, 0) != 1) break;
            request += c;
            const bool head = request.rfind("HEAD ", 0) == 0;
            if (head ? request.size() >= 2 && request.compare(request.size() - 2, 2, "\n\n") == 0 : c == '\n')
                break;
        }
        std::string reply;
        size_t chunk;
        int pause;
        End end = End::Close;
        {
            std::lock_guard lock(lock_);
            // Logged before the reply goes out, so a client that has its answer finds its request
            // in Requests().
            requests_.push_back(request);
            // Only the line feed is cut off; a carriage return before it stays part of the key.
            const std::string line = request.substr(0, request.find('\n'));
            auto found = replies_.find(line);
            reply = found != replies_.end() ? found->second.bytes : "HTTP/1.0 404 Not Found\r\n\r\n";
            // Chunk size 0 means all at once. With size 4, a reply of 10 bytes goes as 4, 4 and 2.
            chunk = found != replies_.end() && found->second.chunk ? found->second.chunk : reply.size();
            pause = found != replies_.end() ? found->second.pauseMs : 0;
            if (found != replies_.end()) end = found->second.end;
        }
        for (size_t at = 0; at < reply.size() && !stop_; at += chunk) {
            const size_t count = std::min(chunk, reply.size() - at);
            // MSG_NOSIGNAL turns a client that has gone into a failed send instead of a SIGPIPE
            // that would end the test program.
            if (::send(client, reply.data() + at, count, MSG_NOSIGNAL) != static_cast<ssize_t>(count)) break;
            if (pause > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        }
        if (end == End::Endless) {
            // Until the client closes (a send then fails) or the server stops.
            const std::string filler(65536, 'x');
            while (!stop_ && ::send(client, filler.data(), filler.size(), MSG_NOSIGNAL) > 0) {
            }
        } else if (end == End::Reset) {
            // Lingering for zero seconds makes close send a reset, so the client sees an error,
            // not a normal end.
            const linger abort{1, 0};
            ::setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        }
        ::close(client);
    }
}
