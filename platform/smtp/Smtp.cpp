/*
 * Builds mail messages and sends them over SMTP with libcurl's multi interface, on up to eight
 * numbered channels kept in one static array. SmtpAttach opens the channels, the parameter calls
 * store settings, and SmtpConnect starts the login. The caller then repeats SmtpDriver until it
 * returns 0, calls SmtpSendEmail and drives again until 0. The phase of a channel decides whether
 * a call is accepted, and SmtpAbort or SmtpClose brings it back to Idle. Message texts come in as
 * CP1250 and go out as UTF-8.
 */
#include "Smtp.h"

#include "Cp1250.h"
#include "Registry.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <vector>

namespace {

constexpr int kMaxChannels = 8;
constexpr const char* kProductKey = "Software\\Vexor-Kyv\\TamvaronixZMOR";
constexpr const char* kCaValue = "SMTP CA";

// SmtpConnect takes Idle to Connecting and SmtpSendEmail takes Connected to Sending. SmtpDriver
// moves these on to Connected and Done, or to Failed. DropTransfer leads back to Idle from every
// phase, and it is the way out of Done and Failed.
enum class Phase { Idle, Connecting, Connected, Sending, Done, Failed };

// The settings and the running transfer of one channel. The curl pointers are owned without a
// destructor, so DropTransfer must run before a Channel is overwritten.
struct Channel {
    bool attached = false;
    uint32_t port = 25;
    bool useAuth = false;
    uint32_t authKind = 0, autoClose = 0, callMode = 0;
    std::string user, password;
    std::string sender, senderAddress, message;
    // Bytes of the message already handed to curl. It stays at or below the message size, which
    // ReadMessage relies on for its unsigned subtraction.
    size_t readPos = 0;
    // curl keeps only the pointer to this list, so it must outlive the transfer.
    curl_slist* recipients = nullptr;
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    Phase phase = Phase::Idle;
};

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

// The array is static, so a channel's address stays valid for the whole run; SmtpSendEmail gives
// that address to curl.
std::array<Channel, kMaxChannels>& Channels() {
    static std::array<Channel, kMaxChannels> channels;
    return channels;
}

int& AttachedCount() {
    static int count = 0;
    return count;
}

// Writes through a volatile pointer, so the compiler may not drop the zeroing as a dead store
// before clear.
void Wipe(std::string& s) {
    volatile char* p = s.data();
    for (size_t i = 0; i < s.size(); ++i)
        p[i] = 0;
    s.clear();
}

// Ends a transfer in any phase and also cleans up a half-made one where only one handle exists.
// The easy handle leaves the multi handle before either is destroyed, and the recipient list goes
// last because the easy handle points to it. Port, login and sender are kept for the next connect.
void DropTransfer(Channel& c) {
    if (c.easy) {
        if (c.multi) curl_multi_remove_handle(c.multi, c.easy);
        curl_easy_cleanup(c.easy);
        c.easy = nullptr;
    }
    if (c.multi) {
        curl_multi_cleanup(c.multi);
        c.multi = nullptr;
    }
    curl_slist_free_all(c.recipients);
    c.recipients = nullptr;
    c.message.clear();
    c.readPos = 0;
    c.phase = Phase::Idle;
}

// The order matters: assigning a fresh Channel first would lose the curl handles and leave the
// password bytes unwiped.
void Reset(Channel& c) {
    DropTransfer(c);
    Wipe(c.password);
    c = Channel{};
}

// Gives null for a number outside the attached range, which covers every number before SmtpAttach
// and after SmtpRelease.
Channel* Get(int channel) {
    if (channel < 0 || channel >= AttachedCount()) return nullptr;
    Channel& c = Channels()[channel];
    return c.attached ? &c : nullptr;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

bool IsAddressChar(unsigned char ch) {
    if (ch >= 'a' && ch <= 'z') return true;
    if (ch >= 'A' && ch <= 'Z') return true;
    if (ch >= '0' && ch <= '9') return true;
    // strchr also finds the terminating zero, so a zero byte has to be excluded by itself.
    return std::strchr(".!#$%&'*+/=?^_`{|}~@-", ch) != nullptr && ch != 0;
}

// The longest address a mail path carries, and the longest part before the '@'.
constexpr size_t kMaxAddressLength = 254;
constexpr size_t kMaxLocalPartLength = 64;

bool ValidAddress(const std::string& a) {
    if (a.empty() || a.size() > kMaxAddressLength) return false;
    for (unsigned char ch : a)
        if (!IsAddressChar(ch)) return false;
    const size_t at = a.find('@');
    // Exactly one '@', with 1 to 64 characters before it and at least one after it. "a@b" passes,
    // while "@b", "a@" and "a@b@c" do not.
    return at != std::string::npos && at > 0 && at <= kMaxLocalPartLength && at + 1 < a.size() &&
           a.find('@', at + 1) == std::string::npos;
}

// Tabs pass; line breaks do not, so an address text cannot start a new header line or SMTP
// command.
bool HasControl(const std::string& s) {
    for (unsigned char ch : s)
        if (ch < 0x20 && ch != '\t') return true;
    return false;
}

// The address of one piece: inside its "<...>" when it has them, else the piece itself.
bool PieceAddress(const std::string& piece, std::string& address) {
    // The last '<' counts, so an earlier one may belong to the name. Text after the closing '>' is
    // ignored.
    const size_t open = piece.rfind('<');
    if (open == std::string::npos) {
        address = Trim(piece);
    } else {
        const size_t close = piece.find('>', open);
        if (close == std::string::npos) return false;
        address = Trim(piece.substr(open + 1, close - open - 1));
    }
    return ValidAddress(address);
}

// Appends to the list, so SmtpSendEmail can gather To and Cc in one vector. An empty text is no
// error and adds nothing; on a bad address the pieces before it are already in the list.
int32_t ParseRecipients(const std::string& text, std::vector<std::string>& out) {
    if (HasControl(text)) return kSmtpBadAddress;
    std::string inner = Trim(text);
    if (inner.size() >= 2 && inner.front() == '<' && inner.back() == '>')
        inner = inner.substr(1, inner.size() - 2);
    size_t start = 0;
    while (start <= inner.size()) {
        size_t end = inner.find_first_of(",;", start);
        if (end == std::string::npos) end = inner.size();
        const std::string piece = Trim(inner.substr(start, end - start));
        // Empty pieces are skipped, so a trailing separator or a doubled one does no harm.
        if (!piece.empty() && piece != "<>") {
            std::string address;
            if (!PieceAddress(piece, address)) return kSmtpBadAddress;
            out.push_back(address);
        }
        start = end + 1;
    }
    return 0;
}

int32_t ParseSender(const std::string& sender, std::string& name, std::string& address) {
    const size_t open = sender.rfind('<');
    std::string raw = open == std::string::npos ? std::string() : sender.substr(0, open);
    for (char& ch : raw)
        if (ch == '\r' || ch == '\n') ch = ' ';
    name = Trim(raw);
    const std::string rest = open == std::string::npos ? sender : sender.substr(open);
    if (HasControl(rest) || !PieceAddress(rest, address)) return kSmtpBadAddress;
    return 0;
}

const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Turns three bytes into four characters and pads the rest with '='. For the single byte "M" (77)
// v is 77 << 16, the first index is 19 (T) and the second 16 (Q), which gives "TQ==".
std::string Base64(const std::string& in) {
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round for inputs shorter than two bytes.
    for (; i + 2 < in.size(); i += 3) {
        const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
        out += kB64[v >> 18];
        out += kB64[(v >> 12) & 63];
        out += kB64[(v >> 6) & 63];
        out += kB64[v & 63];
    }
    if (i < in.size()) {
        uint32_t v = uint8_t(in[i]) << 16;
        if (i + 1 < in.size()) v |= uint8_t(in[i + 1]) << 8;
        out += kB64[v >> 18];
        out += kB64[(v >> 12) & 63];
        out += i + 1 < in.size() ? kB64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// MIME allows at most 76 characters in a Base64 line, which is 57 bytes of data. Empty data adds
// no line at all.
void AppendBase64Lines(std::string& out, const std::string& data) {
    const std::string b = Base64(data);
    for (size_t i = 0; i < b.size(); i += 76)
        out += b.substr(i, 76) + "\r\n";
}

bool IsPlainAscii(const std::string& s) {
    for (unsigned char ch : s)
        if (ch < 0x20 || ch > 0x7e) return false;
    return true;
}

// RFC 2047 encoded words of a UTF-8 text, split at character boundaries.
std::string EncodedWords(const std::string& utf8) {
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        size_t end = i;
        // 45 bytes become 60 Base64 characters, and with the 12 characters of the frame a word has
        // 72, below the 75 that RFC 2047 allows.
        while (end < utf8.size() && end - i < 45) {
            size_t next = end + 1;
            // Bytes of the form 10xxxxxx continue a UTF-8 character, so next ends up at the start
            // of the following one.
            while (next < utf8.size() && (uint8_t(utf8[next]) & 0xC0) == 0x80)
                ++next;
            // A character that would pass 45 bytes goes to the next word. The test end > i lets at
            // least one through, so the outer loop always moves on, even on malformed input with a
            // long run of continuation bytes.
            if (next - i > 45 && end > i) break;
            end = next;
        }
        // The line break and blank between two words are a fold that decoders drop, so the text
        // joins up again without a gap.
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + Base64(utf8.substr(i, end - i)) + "?=";
        i = end;
    }
    return out;
}

// A header text on one line: line breaks and zero bytes become blanks.
std::string OneLine(const std::string& text) {
    std::string clean = text;
    for (char& ch : clean)
        if (ch == '\r' || ch == '\n' || ch == '\0') ch = ' ';
    return clean;
}

// Text of printable ASCII goes out as it is. Anything else, a tab included, is converted to UTF-8
// and encoded.
std::string HeaderText(const std::string& cp1250) {
    const std::string clean = OneLine(cp1250);
    return IsPlainAscii(clean) ? clean : EncodedWords(Cp1250ToUtf8(clean));
}

constexpr size_t kFoldAt = 78;         // the length a header line should keep to
constexpr size_t kMaxLineLength = 998; // the length no line may pass

// One line of a header field broken before spaces or tabs into lines of at most kFoldAt characters
// where the text allows it (RFC 5322 folding: unfolding gives the line back).
// Nothing is cut before `from` (the blank after the field's name stays).
std::string FoldedLine(const std::string& line, size_t from) {
    std::string out;
    size_t start = 0;
    // Each cut lies behind start, so the rest gets shorter every round and the loop ends.
    while (line.size() - start > kFoldAt) {
        // The last blank that keeps the line short enough, else the first blank after it. No line
        // may hold blanks only.
        size_t cut = std::string::npos;
        bool text = false;
        for (size_t i = start; i < line.size(); ++i) {
            const bool blank = line[i] == ' ' || line[i] == '\t';
            if (!blank) {
                text = true;
                continue;
            }
            // After a cut the line starts with the blank it was cut at. That blank is passed over,
            // or the same place would be found again.
            if (!text || i == start || i < from) continue;
            // With blanks at offsets 40, 70 and 90 the cut moves from 40 to 70, and 90 ends the
            // search with 70 kept. If the only blank is at 90, the cut goes there and the line
            // stays longer than kFoldAt.
            if (i - start <= kFoldAt || cut == std::string::npos) cut = i;
            if (i - start > kFoldAt) break;
        }
        if (cut == std::string::npos) break;
        out += line.substr(start, cut - start) + "\r\n";
        start = cut;
    }
    return out + line.substr(start);
}

// A whole header field (without its last CR LF), its lines folded.
std::string Folded(const std::string& field) {
    std::string out;
    size_t start = 0;
    // For "Subject: text" the ": " is at 7, so cuts are allowed from 9 on and the blank at 8 stays
    // with the name. Lines after the first have no such limit.
    const size_t name = field.find(": ");
    for (;;) {
        const size_t end = field.find("\r\n", start);
        out += FoldedLine(field.substr(start, end == std::string::npos ? std::string::npos : end - start),
                          start == 0 && name != std::string::npos ? name + 2 : 0);
        if (end == std::string::npos) return out;
        out += "\r\n";
        start = end + 2;
    }
}

// Counts without the CR LF, as the limit of 998 does.
size_t LongestLine(const std::string& field) {
    size_t longest = 0, start = 0;
    for (;;) {
        const size_t end = field.find("\r\n", start);
        longest = std::max(longest, (end == std::string::npos ? field.size() : end) - start);
        if (end == std::string::npos) return longest;
        start = end + 2;
    }
}

// The Subject field: a plain text too long for a line without blanks to fold at goes as encoded
// words, which can be folded.
std::string SubjectField(const std::string& cp1250) {
    std::string field = Folded("Subject: " + HeaderText(cp1250));
    // A subject of 1200 letters without a blank gives a line of 1209 and is encoded, though it is
    // plain ASCII. EncodedWords brings its own line breaks, so Folded is not needed again.
    if (LongestLine(field) > kMaxLineLength)
        field = "Subject: " + EncodedWords(Cp1250ToUtf8(OneLine(cp1250)));
    return field;
}

// A plain name is quoted, since characters such as a comma would otherwise split the address list:
// A "B" becomes "A \"B\"". Encoded words must stand outside quotes, because readers do not decode
// them inside.
std::string DisplayName(const std::string& name) {
    if (!IsPlainAscii(name)) return HeaderText(name);
    std::string q = "\"";
    for (char ch : name) {
        if (ch == '"' || ch == '\\') q += '\\';
        q += ch;
    }
    return q + "\"";
}

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& a : v)
        s += (s.empty() ? "" : ", ") + a;
    return s;
}

// Makes CR LF of a lone CR, a lone LF and an existing pair alike. The pair is taken in one step,
// so it does not turn into two line ends. This has to happen before Base64, which hides line ends
// from the transport.
std::string CrLf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

// Encodes byte by byte for the filename*= form: a blank becomes %20 and "ř", two bytes in UTF-8,
// becomes %C5%99.
std::string PercentEncoded(const std::string& utf8) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char ch : utf8) {
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
            std::strchr("!#$&+-.^_`|~", ch)) {
            out += char(ch);
        } else {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return out;
}

// Uses its own English day and month names, because strftime would follow the locale and mail
// dates must be English.
std::string DateHeader() {
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const time_t now = time(nullptr);
    tm t{};
    localtime_r(&now, &t);
    // The offset in minutes, negative west of Greenwich. The sign is printed apart from the
    // amount, so -90 gives "-0130" and 60 gives "+0100".
    const long off = t.tm_gmtoff / 60;
    char buf[64];
    snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", days[t.tm_wday], t.tm_mday,
             months[t.tm_mon], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec, off < 0 ? '-' : '+',
             (off < 0 ? -off : off) / 60, (off < 0 ? -off : off) % 60);
    return buf;
}

// The address must hold an '@', which ParseSender has made sure of; without one substr would
// throw. The part from the '@' on ends the id.
std::string MessageId(const std::string& senderAddress) {
    std::random_device rd;
    char buf[64];
    snprintf(buf, sizeof buf, "%08x%08x.%lld", rd(), rd(), static_cast<long long>(time(nullptr)));
    return "<" + std::string(buf) + senderAddress.substr(senderAddress.find('@')) + ">";
}

// Keeps characters with a meaning in a URL, such as '/', '@' and '?', out of the server name. The
// colon is let through for IPv6 addresses, which SmtpConnect puts in brackets.
bool ValidHost(const std::string& host) {
    if (host.empty()) return false;
    for (unsigned char ch : host)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '.' ||
              ch == '-' || ch == ':'))
            return false;
    return true;
}

// Reads the path of a CA file from the registry. A key that does not open, or a value that is
// absent or not a string, leaves it empty, and SmtpConnect then keeps curl's default certificates.
std::string ConfiguredCaFile() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    uint32_t type = 0, size = 0;
    std::string value;
    // The first query asks only for the size, the second fetches the bytes into a buffer of that
    // size.
    if (RegQueryValueEx(key, kCaValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ &&
        size > 0) {
        value.resize(size);
        if (RegQueryValueEx(key, kCaValue, nullptr, &type, reinterpret_cast<uint8_t*>(value.data()), &size) !=
            ERROR_SUCCESS)
            value.clear();
        // The stored size can include the terminating zero, so the string is cut at the first zero
        // byte.
        value.resize(strnlen(value.data(), value.size()));
    }
    RegCloseKey(key);
    return Cp1250ToUtf8(value);
}

// Server replies are not needed. The full count must be returned, since curl takes a smaller one
// for a write error.
size_t Discard(char*, size_t size, size_t n, void*) {
    return size * n;
}

// Copies the next piece into curl's buffer. With 20000 bytes and room for 16384 the calls return
// 16384, 3616 and then 0, which tells curl that the upload is complete.
size_t ReadMessage(char* buffer, size_t size, size_t n, void* userdata) {
    Channel& c = *static_cast<Channel*>(userdata);
    const size_t room = size * n;
    const size_t left = c.message.size() - c.readPos;
    const size_t k = left < room ? left : room;
    std::memcpy(buffer, c.message.data() + c.readPos, k);
    c.readPos += k;
    return k;
}

// curl's codes are returned negated, for example -7 when the connection is refused. Missing TLS
// has a code of its own because SmtpErrorText explains it.
int32_t CurlCode(CURLcode rc) {
    return rc == CURLE_USE_SSL_FAILED ? kSmtpNoTls : -static_cast<int32_t>(rc);
}

} // namespace

int32_t SmtpAttach(int channels) {
    if (channels < 1 || channels > kMaxChannels) return kSmtpBadChannel;
    static std::once_flag once;
    // curl_global_init must run before other curl calls and is needed once per process, however
    // often channels are attached.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::lock_guard<std::mutex> guard(Lock());
    // All channels are reset, not just the requested ones, so attaching again drops running
    // transfers and old settings.
    for (Channel& c : Channels())
        Reset(c);
    AttachedCount() = channels;
    for (int i = 0; i < channels; ++i)
        Channels()[i].attached = true;
    return 0;
}

// Stores the value unchecked; the port's range is tested in SmtpConnect. Changes take effect with
// the next connect, as the running handle already has its options.
int32_t SmtpIntegerParam(int channel, int parameter, uint32_t value) {
    Channel* c = Get(channel);
    if (!c) return kSmtpBadChannel;
    switch (parameter) {
    case kSmtpPort:
        c->port = value;
        break;
    case kSmtpUseAuth:
        c->useAuth = value != 0;
        break;
    case kSmtpAuthKind:
        c->authKind = value;
        break;
    case kSmtpAutoClose:
        c->autoClose = value;
        break;
    case kSmtpCallMode:
        c->callMode = value;
        break;
    default:
        return kSmtpBadParameter;
    }
    return 0;
}

int32_t SmtpStringParam(int channel, int parameter, const std::string& text) {
    Channel* c = Get(channel);
    if (!c) return kSmtpBadChannel;
    switch (parameter) {
    case kSmtpUser:
        c->user = text;
        break;
    case kSmtpPassword:
        // The old password is wiped first, because assigning a longer text can move to a new
        // buffer and leave the old bytes behind.
        Wipe(c->password);
        c->password = text;
        break;
    default:
        return kSmtpBadParameter;
    }
    return 0;
}

// Only prepares the transfer and returns; 0 means started, not connected. SmtpDriver does the
// network work and reports whether the login succeeded.
int32_t SmtpConnect(int channel, const std::string& server, const std::string& sender, const std::string&) {
    Channel* c = Get(channel);
    if (!c) return kSmtpBadChannel;
    if (c->phase != Phase::Idle) return kSmtpBadState;
    std::string name;
    if (ParseSender(sender, name, c->senderAddress) != 0) return kSmtpBadAddress;
    c->sender = sender;
    const std::string host = Trim(server);
    if (!ValidHost(host) || c->port == 0 || c->port > 65535) return -CURLE_URL_MALFORMAT;
    // Port 465 speaks TLS from the first byte. On other ports the session starts plain and is
    // upgraded with STARTTLS according to CURLOPT_USE_SSL.
    const bool implicitTls = c->port == 465;
    const std::string url = std::string(implicitTls ? "smtps://" : "smtp://") +
                            (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" +
                            std::to_string(c->port);
    c->multi = curl_multi_init();
    c->easy = curl_easy_init();
    if (!c->multi || !c->easy) {
        DropTransfer(*c);
        return kSmtpOutOfMemory;
    }
    CURL* e = c->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps curl from using signals for timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 30L);
    // Together with the next option this gives up when less than one byte per second has moved for
    // 60 seconds.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host that was contacted.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string ca = ConfiguredCaFile();
    if (!ca.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, ca.c_str());
    // The user name is part of the login too: with authentication on, TLS or nothing.
    curl_easy_setopt(e, CURLOPT_USE_SSL, static_cast<long>(c->useAuth ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (c->useAuth) {
        const std::string user = Cp1250ToUtf8(c->user);
        std::string password = Cp1250ToUtf8(c->password);
        curl_easy_setopt(e, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(e, CURLOPT_PASSWORD, password.c_str());
        // curl copies string options, so the local copy can be wiped at once.
        Wipe(password);
    }
    // A harmless command makes the connect phase end once the greeting, TLS and the login are done;
    // the send phase reuses that connection.
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "NOOP");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Discard);
    if (curl_multi_add_handle(c->multi, e) != CURLM_OK) {
        DropTransfer(*c);
        return kSmtpOutOfMemory;
    }
    c->phase = Phase::Connecting;
    return 0;
}

// Accepted only in Connected. Errors found before the handle is touched leave the channel there,
// so the caller can correct the input and try again on the same connection.
int32_t SmtpSendEmail(int channel, const std::string& to, const std::string& cc, const std::string& bcc,
                      const std::string& subject, const std::string& text, const std::string& attachments) {
    Channel* c = Get(channel);
    if (!c) return kSmtpBadChannel;
    if (c->phase != Phase::Connected) return kSmtpBadState;
    std::vector<std::string> all, bccList;
    if (ParseRecipients(to, all) != 0 || ParseRecipients(cc, all) != 0 || ParseRecipients(bcc, bccList) != 0)
        return kSmtpBadAddress;
    // Bcc addresses join the envelope here, but SmtpBuildMessage is not given them, so they do not
    // show in the headers.
    all.insert(all.end(), bccList.begin(), bccList.end());
    if (all.empty()) return kSmtpNoRecipient;
    std::string message;
    const int32_t rc = SmtpBuildMessage(c->sender, to, cc, subject, text, attachments, DateHeader(),
                                        MessageId(c->senderAddress), message);
    if (rc != 0) return rc;
    // A finished handle must be removed and added again to run another transfer. The open
    // connection is kept by the multi handle, so the same one has to be used.
    curl_multi_remove_handle(c->multi, c->easy);
    for (const std::string& a : all)
        c->recipients = curl_slist_append(c->recipients, ("<" + a + ">").c_str());
    // Moved into the channel because ReadMessage reads it during later SmtpDriver calls, long
    // after this function has returned.
    c->message = std::move(message);
    c->readPos = 0;
    CURL* e = c->easy;
    // Takes back the NOOP of the connect phase, so that curl sends MAIL, RCPT and DATA.
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(e, CURLOPT_MAIL_FROM, ("<" + c->senderAddress + ">").c_str());
    curl_easy_setopt(e, CURLOPT_MAIL_RCPT, c->recipients);
    curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(e, CURLOPT_READFUNCTION, &ReadMessage);
    curl_easy_setopt(e, CURLOPT_READDATA, c);
    curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(c->message.size()));
    if (curl_multi_add_handle(c->multi, e) != CURLM_OK) {
        DropTransfer(*c);
        return kSmtpOutOfMemory;
    }
    c->phase = Phase::Sending;
    return 0;
}

// Does one step and returns 1 while work remains, 0 when the phase has been reached, or an error
// code. The error is reported once: the channel is then Failed and further calls return
// kSmtpBadState, so the caller should keep the first code.
int32_t SmtpDriver(int channel) {
    Channel* c = Get(channel);
    if (!c) return kSmtpBadChannel;
    switch (c->phase) {
    case Phase::Connected:
    case Phase::Done:
        return 0;
    case Phase::Idle:
    case Phase::Failed:
        return kSmtpBadState;
    default:
        break;
    }
    int running = 0;
    if (curl_multi_perform(c->multi, &running) != CURLM_OK) {
        c->phase = Phase::Failed;
        return -CURLE_FAILED_INIT;
    }
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(c->multi, &queued)) {
        if (msg->msg != CURLMSG_DONE || msg->easy_handle != c->easy) continue;
        if (msg->data.result != CURLE_OK) {
            c->phase = Phase::Failed;
            return CurlCode(msg->data.result);
        }
        // The same completion message ends both phases, and the phase left behind tells which one
        // it was.
        c->phase = c->phase == Phase::Connecting ? Phase::Connected : Phase::Done;
        return 0;
    }
    // Waits up to 200 ms for network activity, so a caller that loops on 1 does not spin.
    curl_multi_poll(c->multi, nullptr, 0, 200, nullptr);
    return 1;
}

// Drops the transfer but keeps the password, so SmtpConnect can be called again at once. After
// SmtpClose the password has to be set anew.
int32_t SmtpAbort(int channel) {
    Channel* c = Get(channel);
    if (!c) return kSmtpBadChannel;
    DropTransfer(*c);
    return 0;
}

int32_t SmtpClose(int channel) {
    Channel* c = Get(channel);
    if (!c) return kSmtpBadChannel;
    DropTransfer(*c);
    Wipe(c->password);
    return 0;
}

// With the count at 0, Get refuses every channel until the next SmtpAttach. curl's global state
// stays initialised.
int32_t SmtpRelease() {
    std::lock_guard<std::mutex> guard(Lock());
    for (Channel& c : Channels())
        Reset(c);
    AttachedCount() = 0;
    return 0;
}

std::string SmtpErrorText(int32_t code) {
    switch (code) {
    case kSmtpNoTls:
        return "Server nenabízí šifrované spojení (TLS), heslo proto nebylo odesláno.";
    case kSmtpBadAddress:
        return "Adresa odesílatele nebo příjemce obsahuje nepřípustný znak.";
    case kSmtpNoRecipient:
        return "Zpráva nemá žádného příjemce.";
    case kSmtpBadAttachment:
        return "Přílohu zprávy nelze přečíst.";
    // Other codes, the negated curl ones included, give an empty text.
    default:
        return {};
    }
}

// Writes the result only at the end, so out is untouched on an error. To and Cc show bare
// addresses, since ParseRecipients drops the names. Date and id come from the caller, so given the
// same ones a message without attachments always comes out the same.
int32_t SmtpBuildMessage(const std::string& sender, const std::string& to, const std::string& cc,
                         const std::string& subject, const std::string& text, const std::string& attachments,
                         const std::string& date, const std::string& messageId, std::string& out) {
    std::string name, address;
    std::vector<std::string> toList, ccList;
    if (ParseSender(sender, name, address) != 0 || ParseRecipients(to, toList) != 0 ||
        ParseRecipients(cc, ccList) != 0)
        return kSmtpBadAddress;
    struct Part {
        std::string fileName, data;
    };
    // All attachments are read into memory before any text is built, so one unreadable file stops
    // the message as a whole.
    std::vector<Part> parts;
    size_t start = 0;
    while (start < attachments.size()) {
        size_t end = attachments.find(';', start);
        if (end == std::string::npos) end = attachments.size();
        const std::string path = Cp1250ToUtf8(attachments.substr(start, end - start));
        start = end + 1;
        if (path.empty()) continue;
        std::ifstream in(path, std::ios::binary);
        if (!in) return kSmtpBadAttachment;
        Part p;
        p.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) return kSmtpBadAttachment;
        // Without a '/' find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
        // name.
        p.fileName = path.substr(path.find_last_of('/') + 1);
        parts.push_back(std::move(p));
    }
    std::string m;
    m += Folded("From: " + (name.empty() ? "" : DisplayName(name) + " ") + "<" + address + ">") + "\r\n";
    if (!toList.empty()) m += Folded("To: " + Join(toList)) + "\r\n";
    if (!ccList.empty()) m += Folded("Cc: " + Join(ccList)) + "\r\n";
    m += SubjectField(subject) + "\r\n";
    m += "Date: " + date + "\r\n";
    m += "Message-ID: " + messageId + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    const std::string body = CrLf(Cp1250ToUtf8(text));
    const char* textHeaders =
        "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n";
    if (parts.empty()) {
        m += textHeaders;
        m += "\r\n";
        AppendBase64Lines(m, body);
    } else {
        std::random_device rd;
        char boundary[48];
        // The '_' does not occur in the Base64 alphabet, so no line of the encoded parts can look
        // like the boundary.
        snprintf(boundary, sizeof boundary, "=_trx_%08x%08x", rd(), rd());
        m += std::string("Content-Type: multipart/mixed; boundary=\"") + boundary + "\"\r\n\r\n";
        // The part headers end with CR LF, and the further one makes the blank line that starts
        // the part's body.
        m += std::string("--") + boundary + "\r\n" + textHeaders + "\r\n";
        AppendBase64Lines(m, body);
        for (const Part& p : parts) {
            m += std::string("--") + boundary + "\r\n";
            m += "Content-Type: application/octet-stream\r\n";
            m += "Content-Disposition: attachment; filename*=UTF-8''" + PercentEncoded(p.fileName) + "\r\n";
            m += "Content-Transfer-Encoding: base64\r\n\r\n";
            AppendBase64Lines(m, p.data);
        }
        // The two dashes at the end mark the last boundary; without them a reader would expect
        // another part.
        m += std::string("--") + boundary + "--\r\n";
    }
    out = std::move(m);
    return 0;
}
