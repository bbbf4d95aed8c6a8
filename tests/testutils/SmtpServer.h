#pragma once
// A real SMTP server on loopback for tests (Debian's aiosmtpd, so the system's python3): started on a free
// port, stopped by its PID. Received messages land in Dir() as msg-N.eml (the bytes) and msg-N.env (sender,
// recipients); commands.log records AUTH, STARTTLS and the login's outcome.

#include <string>
#include <sys/types.h>

class TestSmtpServer {
public:
    struct Options {
        bool tls = false;  // offer STARTTLS on a throwaway certificate made with openssl
        std::string login; // "user:password": accept this login
    };
    TestSmtpServer(const std::string& dir, const Options& options);
    ~TestSmtpServer();

    bool Running() const { return port_ > 0; }
    int Port() const { return port_; }
    const std::string& Dir() const { return dir_; }
    // The certificate the server shows (also the CA that trusts it); "" without TLS.
    std::string CertFile() const;
    std::string Log() const;
    int MessageCount() const;
    std::string Message(int n) const;
    std::string Envelope(int n) const;

private:
    std::string dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// Makes a self-signed certificate for 127.0.0.1 and localhost with openssl; false on failure.
bool MakeTestCertificate(const std::string& cert, const std::string& key);
