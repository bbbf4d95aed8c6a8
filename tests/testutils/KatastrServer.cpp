/*
 * Runs a Python HTTPS server as a child process and talks to it through files in one folder. The
 * server gets the folder, certificate and key on its command line; replies are written into the
 * folder, and requests are read back from numbered files there. The certificates come from the
 * openssl command line, authority first, since its key signs the server's certificate.
 */
#include "KatastrServer.h"

#include "ServerProcess.h"
#include "TestUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <utility>
#include <vector>

#ifndef TRX_KATASTR_SERVER_SCRIPT
#error TRX_KATASTR_SERVER_SCRIPT names the server script
#endif

namespace {

bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

bool Run(const std::string& command) {
    // Output is discarded, so a zero exit status is the sole sign of success.
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

bool MakeTestAuthority(const std::string& dir) {
    return Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
               " -subj '/CN=Testovaci autorita' -addext basicConstraints=critical,CA:TRUE"
               " -addext keyUsage=critical,keyCertSign,cRLSign -keyout '" +
               dir + "/ca.key' -out '" + dir + "/ca.pem'") &&
           Exists(dir + "/ca.pem");
}

bool MakeServerCertificate(const std::string& caDir, const std::string& san, const std::string& cert,
                           const std::string& key) {
    const std::string ext = cert + ".ext", csr = cert + ".csr";
    // openssl x509 -req does not take extensions from the request by default, so they are passed
    // in a file when signing.
    testutils::WriteBytes(ext, "subjectAltName=" + san +
                                   "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
    // Shared by all calls in the process, so serials differ: the first certificate gets 1001, the
    // next 1002.
    static int serial = 1;
    return Run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=katastr "
               "-keyout '" +
               key + "' -out '" + csr + "'") &&
           Run("openssl x509 -req -in '" + csr + "' -CA '" + caDir + "/ca.pem' -CAkey '" + caDir +
               "/ca.key' -set_serial " + std::to_string(1000 + serial++) + " -days 2 -extfile '" + ext +
               "' -out '" + cert + "'") &&
           Exists(cert);
}

TestKatastrServer::TestKatastrServer(const std::string& dir, const std::string& cert, const std::string& key)
    : dir_(dir) {
    // The result is ignored, so a folder that already exists is used as it is.
    mkdir(dir_.c_str(), 0700);
    std::vector<std::string> args = {"/usr/bin/python3", TRX_KATASTR_SERVER_SCRIPT, dir_, cert, key};
    port_ = testutils::StartServerProcess(std::move(args), dir_ + "/port", pid_);
}

TestKatastrServer::~TestKatastrServer() {
    testutils::StopServerProcess(pid_);
}

std::string TestKatastrServer::Address() const {
    return "https://127.0.0.1:" + std::to_string(port_);
}

void TestKatastrServer::SetReply(const std::string& request, const std::string& body) const {
    testutils::WriteBytes(dir_ + "/reply-" + request + ".xml", body);
}

void TestKatastrServer::Queue(int status, const std::string& body) {
    mkdir((dir_ + "/queue").c_str(), 0700);
    char name[32];
    // Zero padding keeps text order equal to queueing order: 000002 sorts before 000010.
    std::snprintf(name, sizeof name, "/queue/%06d", ++queued_);
    // Written beside, then renamed, so that the server never reads half a reply.
    testutils::WriteBytes(dir_ + name + ".tmp", std::to_string(status) + "\n" + body);
    std::rename((dir_ + name + ".tmp").c_str(), (dir_ + name).c_str());
}

int TestKatastrServer::RequestCount() const {
    int n = 0;
    // Stops at the first missing number: with requests 1, 2 and 4 present the count is 2.
    while (Exists(dir_ + "/request-" + std::to_string(n + 1) + ".txt"))
        ++n;
    return n;
}

std::string TestKatastrServer::Request(int n) const {
    return testutils::ReadBytes(dir_ + "/request-" + std::to_string(n) + ".txt");
}

Certificates MakeCertificates(const std::string& name, const std::string& san) {
    Certificates c;
    c.dir = testutils::MakeTempDir(name);
    c.ca = c.dir + "/ca.pem";
    c.cert = c.dir + "/server.pem";
    c.key = c.dir + "/server.key";
    // An empty dir marks failure; ca, cert and key keep their paths, so callers must test dir.
    if (!MakeTestAuthority(c.dir) || !MakeServerCertificate(c.dir, san, c.cert, c.key)) c.dir.clear();
    return c;
}
