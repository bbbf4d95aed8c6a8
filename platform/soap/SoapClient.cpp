/*
 * Calls a SOAP service over HTTPS and lets the caller pick values out of the answer by path.
 * SendRequest turns the stored method, parameters and namespaces into an envelope, posts it with
 * libcurl and passes the collected bytes to ReadAnswer, which parses them into a tree of Elements
 * or throws SoapError. SetXPath and FindXPath then move a current element within that tree, and
 * the X methods read from it. The current pointer points into the tree the client owns, so the two
 * are cleared together whenever a new request or answer begins.
 */
#include "SoapClient.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <curl/curl.h>

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace platform {

// One node of the parsed answer, owning its children. Look-ups hand out raw pointers into the
// tree, valid until the client drops the answer. As even a const look-up may fill byName, one tree
// must not be searched from two threads at once.
struct TSoapClient::Element {
    std::string name;                                            // local name
    std::string text;                                            // the element's own character data
    std::vector<std::pair<std::string, std::string>> attributes; // by local name
    std::vector<std::unique_ptr<Element>> children;
    // The first child of each name, made at the first look-up by name among many children: a
    // caller that walks every record of a long list from the root does not scan it again each time.
    mutable std::unique_ptr<std::unordered_map<std::string, const Element*>> byName;
};

namespace {

// Checked before bytes are appended, so an endless answer can't fill the memory.
constexpr size_t kAnswerLimit = 16u * 1024u * 1024u;
// Also bounds the recursion when the tree is destroyed, as each Element destroys its children.
constexpr int kDepthLimit = 256;
constexpr const char* kEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";

using Element = TSoapClient::Element;

struct TAnswer {
    std::string bytes;
    bool tooLarge = false;
};

// libcurl's write callback. Returning fewer bytes than were offered makes libcurl abort the
// transfer; the flag tells SendRequest that the size limit was the cause. An answer of exactly 16
// MiB still passes.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* answer = static_cast<TAnswer*>(user);
    const size_t n = size * count;
    if (answer->bytes.size() + n > kAnswerLimit) {
        answer->tooLarge = true;
        return 0;
    }
    answer->bytes.append(data, n);
    return n;
}

bool StartsWithHttps(const std::string& url) {
    return url.size() > 8 && strncasecmp(url.c_str(), "https://", 8) == 0;
}

// Builds the tree in one pass, with a stack of the elements still open whose top receives new text
// and children. The reader works on the caller's bytes without copying them, so they must outlive
// it. On a throw the part built so far is freed with root.
std::unique_ptr<Element> Parse(const std::string& bytes) {
    QXmlStreamReader reader(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    std::unique_ptr<Element> root;
    std::vector<Element*> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            throw SoapError("odpověď serveru obsahuje definici typu dokumentu, kterou SOAP nepřipouští");
        case QXmlStreamReader::StartElement: {
            // The stack holds the ancestors of the new element, so 256 levels are accepted and the
            // 257th is refused.
            if (static_cast<int>(open.size()) >= kDepthLimit)
                throw SoapError("odpověď serveru je vnořena hlouběji než 256 prvků");
            auto element = std::make_unique<Element>();
            element->name = reader.name().toString().toStdString();
            for (const QXmlStreamAttribute& a : reader.attributes())
                element->attributes.emplace_back(a.name().toString().toStdString(),
                                                 a.value().toString().toStdString());
            // Taken before the move empties the pointer. The stack may keep such addresses because
            // a growing children vector moves the owning pointers, not the Elements.
            Element* raw = element.get();
            if (open.empty())
                root = std::move(element);
            else
                open.back()->children.push_back(std::move(element));
            open.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Text may come in several pieces and is joined: in <a>x<b/>y</a> the element a ends
            // up with "xy". Characters outside the root are dropped.
            if (!open.empty()) open.back()->text += reader.text().toString().toStdString();
            break;
        default:
            break;
        }
    }
    // An error also ends the loop above, so without this check a broken document would pass as a
    // shorter one.
    if (reader.hasError())
        throw SoapError("odpověď serveru není platné XML: " + reader.errorString().toStdString());
    return root;
}

// Finds the first direct child of that name, or null. Up to 16 children are scanned; beyond that
// the index is built once and reused.
const Element* Child(const Element* parent, const std::string& name) {
    constexpr size_t kScanned = 16;
    if (parent->children.size() <= kScanned) {
        for (const auto& c : parent->children)
            if (c->name == name) return c.get();
        return nullptr;
    }
    if (!parent->byName) {
        parent->byName = std::make_unique<std::unordered_map<std::string, const Element*>>();
        // emplace leaves an existing entry alone, so with duplicate names the first child wins,
        // just as in the scan.
        for (const auto& c : parent->children)
            parent->byName->emplace(c->name, c.get());
    }
    const auto found = parent->byName->find(name);
    return found == parent->byName->end() ? nullptr : found->second;
}

// Follows a path from the root: in "/Envelope/Body/[2]" the first step must be the root's own
// name, the second goes to a child by name, the third to Body's second child of whatever name.
// Empty steps are skipped, so doubled or trailing slashes do no harm, while a path with no step at
// all gives null.
const Element* Walk(const Element* root, const std::string& path) {
    if (!root) return nullptr;
    const Element* at = nullptr;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        const std::string step = path.substr(pos, end - pos);
        pos = end + 1;
        if (step.empty()) continue;
        if (!at) {
            if (step != root->name) return nullptr;
            at = root;
        } else if (step.size() > 2 && step.front() == '[' && step.back() == ']') {
            const std::string digits = step.substr(1, step.size() - 2);
            // At most nine digits, so that stoul can't overflow and throw; such a step simply
            // finds nothing.
            if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
                return nullptr;
            const size_t n = std::stoul(digits);
            // Positions count from 1, so [0] is refused before the subtraction could wrap round.
            if (n < 1 || n > at->children.size()) return nullptr;
            at = at->children[n - 1].get();
        } else {
            at = Child(at, step);
            if (!at) return nullptr;
        }
    }
    return at;
}

void GlobalInit() {
    // Clients may send from several threads; call_once makes the later ones wait until libcurl's
    // global set-up has finished.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// Makes text fit for element content and for attributes in double quotes; the apostrophe stays as
// it is. Text already escaped is escaped again: "&lt;" becomes "&amp;lt;".
std::string XmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Defined here because destroying the owned answer needs the complete Element type.
TSoapClient::TSoapClient() = default;
TSoapClient::~TSoapClient() = default;

void TSoapClient::SetNamespace(const std::string& prefix, const std::string& uri) {
    // One entry per prefix: the same xmlns attribute twice on the envelope would make the XML
    // malformed.
    for (auto& [p, u] : namespaces_)
        if (p == prefix) {
            u = uri;
            return;
        }
    namespaces_.emplace_back(prefix, uri);
}

// The request limit covers the whole transfer, connecting included.
void TSoapClient::SetTimeouts(long connectSeconds, long requestSeconds) {
    connectTimeout_ = connectSeconds;
    requestTimeout_ = requestSeconds;
}

// Clears the call and its answer. Namespaces, timeouts, the CA file and the action and accept
// texts stay for the next call.
void TSoapClient::Reset() {
    url_.clear();
    methodUri_.clear();
    method_.clear();
    header_.clear();
    params_.clear();
    answer_.reset();
    current_ = nullptr;
    status_ = 0;
}

void TSoapClient::AddParam(const std::string& name, const std::string& value) {
    params_.emplace_back(name, value);
}

// Parameter values and namespace URIs are escaped, whereas the header, the method and the
// parameter names go in as they are, so those must already be valid XML. Parameters keep the order
// of the AddParam calls, repeated names included.
std::string TSoapClient::BuildPacket() const {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"";
    xml += kEnvelopeNs;
    xml += '"';
    for (const auto& [prefix, uri] : namespaces_)
        xml += " xmlns:" + prefix + "=\"" + XmlEscape(uri) + '"';
    xml += '>';
    if (!header_.empty()) xml += "<SOAP-ENV:Header>" + header_ + "</SOAP-ENV:Header>";
    xml += "<SOAP-ENV:Body><m:" + method_ + " xmlns:m=\"" + XmlEscape(methodUri_) + "\">";
    for (const auto& [name, value] : params_)
        xml += '<' + name + '>' + XmlEscape(value) + "</" + name + '>';
    xml += "</m:" + method_ + "></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    return xml;
}

// The old answer goes first, so a failed request never leaves the previous one to be read.
void TSoapClient::SendRequest() {
    answer_.reset();
    current_ = nullptr;
    status_ = 0;
    if (!StartsWithHttps(url_)) throw SoapError("adresa služby nezačíná https://");
    GlobalInit();
    // libcurl does not copy the data set with CURLOPT_POSTFIELDS, so body has to live until the
    // transfer is over.
    const std::string body = BuildPacket();
    CURL* curl = curl_easy_init();
    if (!curl) throw SoapError("spojení nelze připravit");
    // Frees the handle and the header list on each way out, the throws below included.
    struct Cleanup {
        CURL* curl;
        curl_slist* headers = nullptr;
        ~Cleanup() {
            curl_slist_free_all(headers);
            curl_easy_cleanup(curl);
        }
    } cleanup{curl};
    const std::string action = "SOAPAction: \"" + action_ + '"';
    const std::string accept = "Accept: " + accept_;
    // The empty "Expect:" removes the header libcurl may add to larger posts, so the body goes out
    // without waiting for a "100 Continue".
    for (const std::string& h :
         {std::string("Content-Type: text/xml; charset=utf-8"), action, accept, std::string("Expect:")})
        cleanup.headers = curl_slist_append(cleanup.headers, h.c_str());
    char error[CURL_ERROR_SIZE] = {};
    TAnswer answer;
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // A redirect is not followed; its status, say 302, reaches ReadAnswer and ends as "HTTP 302".
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile_.c_str());
        // Only the named authorities, not the system's folder beside them.
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectTimeout_);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, requestTimeout_);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cleanup.headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    const CURLcode code = curl_easy_perform(curl);
    // Asked before the code, since the aborted transfer would otherwise be reported as a plain
    // write error.
    if (answer.tooLarge) throw SoapError("odpověď serveru přesahuje 16 MiB");
    if (code != CURLE_OK) throw SoapError(error[0] ? error : curl_easy_strerror(code));
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status_);

    ReadAnswer(status_, answer.bytes);
}

// Stores the answer in its last step, so any throw leaves the client without one. Status 500 is
// read as well because SOAP sends its faults with it: a fault gives its faultstring under either
// status, while a 500 without one, or with a page that isn't XML, gives "HTTP 500".
void TSoapClient::ReadAnswer(long status, const std::string& bytes) {
    answer_.reset();
    current_ = nullptr;
    status_ = status;
    const std::string httpStatus = "HTTP " + std::to_string(status_);
    if (status_ != 200 && status_ != 500) throw SoapError(httpStatus);
    std::unique_ptr<Element> root;
    try {
        root = Parse(bytes);
    } catch (const SoapError&) {
        if (status_ != 200) throw SoapError(httpStatus);
        throw;
    }
    const Element* soapBody = root && root->name == "Envelope" ? Child(root.get(), "Body") : nullptr;
    if (const Element* fault = soapBody ? Child(soapBody, "Fault") : nullptr) {
        const Element* text = Child(fault, "faultstring");
        throw SoapError(text && !text->text.empty() ? text->text : std::string("SOAP Fault"));
    }
    if (status_ != 200) throw SoapError(httpStatus);
    if (!soapBody) throw SoapError("odpověď serveru není zpráva SOAP");
    answer_ = std::move(root);
}

void TSoapClient::SetXPath(const std::string& path) {
    if (!FindXPath(path)) throw SoapError("prvek odpovědi " + path + " neexistuje");
}

// Searches from the root, whatever the current element is. When nothing is found the current
// element stays where it was, also when SetXPath throws.
bool TSoapClient::FindXPath(const std::string& path) {
    const Element* at = Walk(answer_.get(), path);
    if (!at) return false;
    current_ = at;
    return true;
}

std::string TSoapClient::XText() const {
    return current_ ? current_->text : std::string();
}

// The count is also the highest position a "[n]" step may name below the current element.
int TSoapClient::XChildren() const {
    return current_ ? static_cast<int>(current_->children.size()) : 0;
}

std::string TSoapClient::XElement() const {
    return current_ ? current_->name : std::string();
}

// Answers an empty text for a missing attribute as for an empty one, so a caller can't tell them
// apart.
std::string TSoapClient::XAttr(const std::string& name) const {
    if (current_)
        for (const auto& [n, v] : current_->attributes)
            if (n == name) return v;
    return std::string();
}

} // namespace platform
