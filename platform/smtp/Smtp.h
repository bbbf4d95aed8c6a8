#pragma once
// An SMTP client driven step by step, in the manner of a mail library with numbered channels:
// attach, set parameters, connect, start sending, advance one step at a time, abort, close,
// release. Plain C++ over libcurl (OpenSSL). Texts are cp1250 bytes; the message goes out in UTF-8.
//
// Every call answers a result: a negative code is an error (libcurl's code negated, or one of the
// layer's own below), 0 success or "done", a positive value from SmtpDriver "still going".
//
// The connect phase ends when the connection, the greeting, TLS and the login are done; the send
// phase when the message has been accepted. Each SmtpDriver call waits at most a fifth of a second
// for the network and runs one round of the transfer, so a caller can stop between steps.
//
// The login never crosses the network in the clear: with authentication on, whatever the password, the
// channel insists on TLS (STARTTLS, or implicit TLS on port 465) and fails with kSmtpNoTls when the
// server offers none; without authentication STARTTLS is used when offered. Certificates are always
// verified, against the system's CA bundle unless the machine registry's product key names another
// file in the value "SMTP CA". Nothing is logged.

#include <cstdint>
#include <string>

// Integer parameters of SmtpIntegerParam.
constexpr int kSmtpPort = 15;
constexpr int kSmtpUseAuth = 29;
constexpr int kSmtpAuthKind = 62;
// Kept and answered, of no effect here: whether the channel closes itself, and its call mode.
constexpr int kSmtpAutoClose = 9;
constexpr int kSmtpCallMode = 32;
// Text parameters of SmtpStringParam.
constexpr int kSmtpUser = 58;
constexpr int kSmtpPassword = 57;

// The layer's own error codes (libcurl's codes stay below 1000).
constexpr int32_t kSmtpNoTls = -64;          // the server offered no TLS, the login was not sent
constexpr int32_t kSmtpBadChannel = -1001;   // no such channel, or not attached
constexpr int32_t kSmtpBadParameter = -1002; // unknown parameter number
constexpr int32_t kSmtpBadState = -1003;     // the call does not fit the channel's phase
constexpr int32_t kSmtpBadAddress = -1004;   // an address holds a line break or a foreign character
constexpr int32_t kSmtpNoRecipient = -1005;
constexpr int32_t kSmtpBadAttachment = -1006; // an attachment cannot be read
constexpr int32_t kSmtpOutOfMemory = -1007;

// Attaches the library for `channels` channels (1 to 8), dropping any channels left from before.
int32_t SmtpAttach(int channels);
int32_t SmtpIntegerParam(int channel, int parameter, uint32_t value);
int32_t SmtpStringParam(int channel, int parameter, const std::string& text);
// Starts the connect phase. sender: "name <address>" or "<address>" or the address alone.
int32_t SmtpConnect(int channel, const std::string& server, const std::string& sender,
                    const std::string& replyTo);
// Starts the send phase once the connect phase is done. Recipient texts: addresses, each alone or
// in "<...>", separated by "," or ";". attachments: full paths separated by ";".
int32_t SmtpSendEmail(int channel, const std::string& to, const std::string& cc, const std::string& bcc,
                      const std::string& subject, const std::string& text, const std::string& attachments);
// One step of the current phase: negative error, 0 done, positive still going.
int32_t SmtpDriver(int channel);
// Ends the current phase and drops the connection.
int32_t SmtpAbort(int channel);
int32_t SmtpClose(int channel);
int32_t SmtpRelease();

// The Czech text of one of the layer's own codes (kSmtpNoTls included); "" for the others. UTF-8.
std::string SmtpErrorText(int32_t code);

// The message as it goes out (headers and body, CR LF), for the send phase and for tests. Fails
// with kSmtpBadAddress or kSmtpBadAttachment. date and messageId are whole header values.
int32_t SmtpBuildMessage(const std::string& sender, const std::string& to, const std::string& cc,
                         const std::string& subject, const std::string& text, const std::string& attachments,
                         const std::string& date, const std::string& messageId, std::string& out);
