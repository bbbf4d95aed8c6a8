#pragma once
// A real HTTPS server on loopback for the cadastre client's tests (the system's python3): started on
// a free port with the given certificate, stopped by its PID. Requests land in Dir() as written;
// replies are put there by name or queued with a status.

#include <string>
#include <sys/types.h>

class TestKatastrServer {
public:
    TestKatastrServer(const std::string& dir, const std::string& cert, const std::string& key);
    ~TestKatastrServer();

    bool Running() const { return port_ > 0; }
    int Port() const { return port_; }
    const std::string& Dir() const { return dir_; }
    // "https://127.0.0.1:port"
    std::string Address() const;

    // The body of every later request named request (its body's first element).
    void SetReply(const std::string& request, const std::string& body) const;
    // Answers the next request, before any named reply, with this status and body.
    void Queue(int status, const std::string& body);

    int RequestCount() const;
    // Request n (from 1): request line, headers, blank line, body.
    std::string Request(int n) const;

private:
    std::string dir_;
    pid_t pid_ = -1;
    int port_ = 0;
    int queued_ = 0;
};

// A test authority (ca.pem, ca.key in dir); false on failure.
bool MakeTestAuthority(const std::string& dir);
// A server certificate and key signed by the authority in caDir, for the subjectAltName san
// ("IP:127.0.0.1"); false on failure.
bool MakeServerCertificate(const std::string& caDir, const std::string& san, const std::string& cert,
                           const std::string& key);

// A server certificate for san, signed by a fresh test authority, in a new temporary folder.
struct Certificates {
    std::string dir, ca, cert, key;
};
Certificates MakeCertificates(const std::string& name, const std::string& san);
