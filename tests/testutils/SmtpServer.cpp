/*
 * Runs the server script as a child process and learns what it received from the files in one
 * folder. The constructor prepares the folder, the certificate if TLS is wanted and the arguments
 * before it launches the child, and the destructor stops it. The log and message methods read the
 * folder afresh on each call, so their answers change as the server writes.
 */
#include "SmtpServer.h"

#include "ServerProcess.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <utility>
#include <vector>

#ifndef TRX_SMTP_SERVER_SCRIPT
#error TRX_SMTP_SERVER_SCRIPT names the server script
#endif

namespace {

// A file that cannot be opened reads as an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

} // namespace

bool MakeTestCertificate(const std::string& cert, const std::string& key) {
    const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1"
                            " -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout '" +
                            key + "' -out '" + cert + "' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0 && Exists(cert);
}

TestSmtpServer::TestSmtpServer(const std::string& dir, const Options& options) : dir_(dir) {
    mkdir(dir_.c_str(), 0700);
    std::vector<std::string> args = {"/usr/bin/python3", TRX_SMTP_SERVER_SCRIPT, dir_};
    if (options.tls) {
        // Without a certificate nothing is started: port_ stays 0, so Running() is false, and the
        // destructor finds pid_ at -1 and stops nothing.
        if (!MakeTestCertificate(dir_ + "/cert.pem", dir_ + "/key.pem")) return;
        args.insert(args.end(), {"--cert", dir_ + "/cert.pem", "--key", dir_ + "/key.pem"});
    }
    if (!options.login.empty()) args.insert(args.end(), {"--auth", options.login});
    port_ = testutils::StartServerProcess(std::move(args), dir_ + "/port", pid_);
}

TestSmtpServer::~TestSmtpServer() {
    testutils::StopServerProcess(pid_);
}

std::string TestSmtpServer::CertFile() const {
    return Exists(dir_ + "/cert.pem") ? dir_ + "/cert.pem" : std::string();
}

std::string TestSmtpServer::Log() const {
    return Slurp(dir_ + "/commands.log");
}

int TestSmtpServer::MessageCount() const {
    int n = 0;
    // Counts from msg-1 up to the first gap: with files 1, 2 and 4 the answer is 2.
    while (Exists(dir_ + "/msg-" + std::to_string(n + 1) + ".eml"))
        ++n;
    return n;
}

std::string TestSmtpServer::Message(int n) const {
    return Slurp(dir_ + "/msg-" + std::to_string(n) + ".eml");
}

std::string TestSmtpServer::Envelope(int n) const {
    return Slurp(dir_ + "/msg-" + std::to_string(n) + ".env");
}
