/*
 * Files in one folder carry everything between this code and the openssl command. Construction
 * writes the certificate and key there, so the folder must already exist; signing and checking
 * then reuse that pair. Exit codes are not looked at: success is read from the files left behind
 * or the text printed.
 */
#include "TestSigner.h"

#include "TestUtils.h"
#include "VXStream.h"

#include <filesystem>

namespace testutils {

TestSigner::TestSigner(const std::string& folder)
    : dir(folder), cert(folder + "/cert.pem"), key(folder + "/key.pem") {
    RunCommand("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Znalec' -keyout '" + key +
               "' -out '" + cert + "' 2>/dev/null");
}

std::unique_ptr<TMemoryStream> TestSigner::Sign(TMemoryStream& data) const {
    WriteBytes(dir + "/data.bin", std::string(reinterpret_cast<const char*>(data.Memory()),
                                              static_cast<size_t>(data.GetSize())));
    // The old signature goes first, or a failed run would leave it to pass for this one.
    RunCommand("rm -f '" + dir + "/data.p7s' && openssl cms -sign -binary -in '" + dir +
               "/data.bin' -signer '" + cert + "' -inkey '" + key + "' -outform DER -out '" + dir +
               "/data.p7s' 2>/dev/null");
    if (!std::filesystem::exists(dir + "/data.p7s")) return nullptr;
    const std::string signature = ReadBytes(dir + "/data.p7s");
    if (signature.empty()) return nullptr;
    auto out = std::make_unique<TMemoryStream>();
    out->WriteBuffer(signature.data(), static_cast<int64_t>(signature.size()));
    return out;
}

bool TestSigner::Verifies(const std::string& signature, const std::string& content) const {
    // The verdict is searched for in the text, hence 2>&1. The self-signed certificate serves as
    // its own root here.
    const std::string verified =
        RunCommand("openssl cms -verify -inform DER -binary -in '" + signature + "' -content '" + content +
                   "' -CAfile '" + cert + "' -purpose any -out /dev/null 2>&1");
    return verified.find("Verification successful") != std::string::npos;
}

} // namespace testutils
