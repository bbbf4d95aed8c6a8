// Feeds arbitrary bytes to the SOAP client as the cadastre service's answer: the first byte chooses
// the HTTP status (200 or 500), the rest is the body. It must be evaluated or refused with
// SoapError, and the answer's elements walked as the cadastre's queries walk them.

#include "SoapClient.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    platform::TSoapClient client;
    try {
        client.ReadAnswer(data[0] & 1 ? 500 : 200,
                          std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    } catch (const platform::SoapError&) {
        return 0;
    }
    for (const char* path :
         {"/Envelope/Body/NajdiParceluResponse/ParcelaList/[1]", "/Envelope/Body/[1]/vysledek",
          "/Envelope/Body/[1]/[2]/[1]", "/Envelope/Body/NajdiStavbuResponse/StavbaList/[3]"}) {
        try {
            client.SetXPath(path);
        } catch (const platform::SoapError&) {
            continue;
        }
        client.XText();
        for (int i = 1; i <= client.XChildren() && i <= 4; ++i) {
            try {
                client.SetXPath(std::string(path) + "/[" + std::to_string(i) + "]");
                client.XElement();
                client.XAttr("id");
            } catch (const platform::SoapError&) {
                std::abort();
            }
            client.SetXPath(path);
        }
    }
    return 0;
}
