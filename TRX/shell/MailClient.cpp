#include "MailClient.h"

#include "Cp1250.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <cstdlib>
#include <string>

namespace {

constexpr size_t kMaxExpanded = 2048;
// xdg-email hands the message to the mail client and returns; a client that never answers does
// not hold the program for ever.
constexpr int kClientWaitMs = 60000;

QString Q(const TVXString& s) {
    return QString::fromStdString(Cp1250ToUtf8(s.c_str()));
}

} // namespace

int32_t SendMailMAPI(const TVXString& recipients, const TVXString& copyRecipients, const TVXString& subject,
                     const TVXString& attachments, const TVXString& text) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) return 2;
    // xdg-email refuses an option without its text, and would convert the texts from the locale's
    // character set, which need not be UTF-8: only given options, and said to be UTF-8 already.
    QStringList args{QStringLiteral("--utf8")};
    if (copyRecipients.c_str()[0]) args << QStringLiteral("--cc") << Q(copyRecipients);
    if (subject.c_str()[0]) args << QStringLiteral("--subject") << Q(subject);
    if (text.c_str()[0]) args << QStringLiteral("--body") << Q(text);
    std::string list = attachments.c_str();
    if (!list.empty() && list.back() != ';') list += ';';
    size_t start = 0;
    for (size_t end; (end = list.find(';', start)) != std::string::npos; start = end + 1)
        if (end > start)
            args << QStringLiteral("--attach")
                 << QString::fromStdString(Cp1250ToUtf8(list.substr(start, end - start)));
    if (recipients.c_str()[0]) {
        // A recipient text that starts like an option goes as a mailto address, which no tool takes
        // for one.
        QString to = Q(recipients).trimmed();
        if (to.startsWith(u'-'))
            to = QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(to, "@,;.+-_~"));
        args << to;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, args);
    if (!process.waitForStarted()) return 2;
    if (!process.waitForFinished(kClientWaitMs)) {
        process.kill();
        process.waitForFinished();
        return 2;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? 0 : 2;
}

TVXString ReadRegistryString(HKEY root, const TVXString& keyPath, const TVXString& valueName) {
    const char* path = keyPath.c_str();
    if (*path == '\\') ++path;
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return TVXString();
    const char* name = valueName.c_str()[0] ? valueName.c_str() : nullptr;
    uint32_t type = 0, size = 0;
    std::string value;
    if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
        value.resize(size);
        if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<uint8_t*>(value.data()), &size) ==
            ERROR_SUCCESS)
            value.resize(std::min<size_t>(size, value.size()));
        else
            value.clear();
        const size_t nul = value.find('\0');
        if (nul != std::string::npos) value.resize(nul);
    }
    RegCloseKey(key);
    return TVXString(value.c_str());
}

TVXString ExpandEnvironmentText(const TVXString& text) {
    const std::string in = text.c_str();
    std::string out;
    size_t i = 0;
    while (i < in.size()) {
        const size_t close = in[i] == '%' ? in.find('%', i + 1) : std::string::npos;
        if (close != std::string::npos && close > i + 1) {
            const std::string name = Cp1250ToUtf8(in.substr(i + 1, close - i - 1));
            if (const char* v = std::getenv(name.c_str())) {
                out += Utf8ToCp1250(v);
                i = close + 1;
                continue;
            }
        }
        out += in[i++];
    }
    if (out.size() > kMaxExpanded) out.resize(kMaxExpanded);
    return TVXString(out.c_str());
}
