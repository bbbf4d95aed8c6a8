#pragma once
// A SOAP 1.1 client over HTTPS (libcurl over OpenSSL) with the operations a look-up service needs:
// the request is reset, given its endpoint, method, header and parameters, then built, sent and
// evaluated; the answer is read back by paths of local element names.
//
// Texts are UTF-8. The server's certificate and host name are always verified, against the CA
// file when one is set, else against the system's store; only https:// addresses are used, no
// redirect is followed. An answer above 16 MiB, one with a DTD and one nested deeper than 256
// elements are refused; no entity is ever expanded.

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A failure of building, sending or evaluating a request; what() is the message (UTF-8).
class SoapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TSoapClient {
public:
    TSoapClient();
    ~TSoapClient();
    TSoapClient(const TSoapClient&) = delete;
    TSoapClient& operator=(const TSoapClient&) = delete;

    // Settings that outlive a request.
    // A namespace declared on the envelope, in the order of first declaration; a prefix declared
    // again keeps its place with the new URI.
    void SetNamespace(const std::string& prefix, const std::string& uri);
    void SetSOAPAction(const std::string& action) { action_ = action; }
    void SetAccept(const std::string& type) { accept_ = type; }
    void SetCAFile(const std::string& pem) { caFile_ = pem; }
    void SetTimeouts(long connectSeconds, long requestSeconds);

    // The request's state: method, header, parameters and the last answer.
    void Reset();
    void SetURL(const std::string& url) { url_ = url; }
    void SetMethodURI(const std::string& uri) { methodUri_ = uri; }
    void SetMethod(const std::string& method) { method_ = method; }
    // XML text put into the envelope's header as it stands.
    void SetSOAPHeader(const std::string& xml) { header_ = xml; }
    // name as it is written ("m:kmenoveCislo"); the value is escaped.
    void AddParam(const std::string& name, const std::string& value);

    // The envelope as it is posted.
    std::string BuildPacket() const;
    // Builds, sends and evaluates; throws SoapError. A SOAP fault gives its faultstring, another
    // HTTP status than 200 "HTTP " and the status, a transport failure libcurl's own text.
    void SendRequest();
    // Evaluates an answer with its HTTP status as SendRequest does (the part after the transfer).
    void ReadAnswer(long status, const std::string& bytes);

    // "/Envelope/Body/…/[n]/…": local names from the root down, "[n]" the n-th child element
    // (from 1). Throws SoapError when there is no such element (the current path stays).
    void SetXPath(const std::string& path);
    // The same without throwing: false when there is no such element (the current path stays).
    // For optional elements looked up in bulk, where an exception for each would cost more than
    // the look-up.
    bool FindXPath(const std::string& path);
    // The current element's own text and its number of child elements.
    std::string XText() const;
    int XChildren() const;
    // The current element's local name and the value of one of its attributes ("" when none).
    std::string XElement() const;
    std::string XAttr(const std::string& name) const;

    // The HTTP status of the last answer, 0 before one.
    long StatusCode() const { return status_; }

    struct Element;

private:
    std::vector<std::pair<std::string, std::string>> namespaces_, params_;
    std::string action_, accept_, caFile_, url_, methodUri_, method_, header_;
    long connectTimeout_ = 15, requestTimeout_ = 60, status_ = 0;
    std::unique_ptr<Element> answer_;
    const Element* current_ = nullptr;
};

// The text with &, <, > and " written as entities.
std::string XmlEscape(const std::string& text);

} // namespace platform
