#include "HeaderFooterFields.h"

#include "RichTextGlobals.h"
#include "Tisk.h"
#include "VXString.h"
#include "VXWinControl.h"

#include <QDate>
#include <QLocale>

namespace {

TWPFieldGetText& Previous() {
    static TWPFieldGetText previous = nullptr;
    return previous;
}

// The evaluator that was installed before ours, or the layer's own answer when there was none.
QString PreviousText(const QString& name, int32_t page, int32_t pageCount) {
    QString text;
    if (TWPFieldGetText previous = Previous(); previous && previous(name, page, pageCount, text)) return text;
    return BuiltInPageFieldText(name, page, pageCount);
}

constexpr const char* kNamedFields[] = {"VYHOTOVENI", "POSUDEK", "DATUM", "NP", "NPM2"};

} // namespace

QString PageCountInWords(const QString& count) {
    if (count.isEmpty()) return count;
    bool ok = false;
    const long long n = count.trimmed().toLongLong(&ok);
    if (!ok) return count;
    const char* noun = n == 1 ? " stranu" : (n >= 2 && n <= 4) ? " strany" : " stran";
    return QString::number(n) + QLatin1String(noun);
}

bool HeaderFooterFieldText(const QString& fieldName, int32_t page, int32_t pageCount, QString& text) {
    if (fieldName == QLatin1String("VYHOTOVENI")) {
        text = VXToQString(CopyNumberText());
    } else if (fieldName == QLatin1String("POSUDEK")) {
        text = VXToQString(ReportNumberText());
    } else if (fieldName == QLatin1String("DATUM")) {
        text = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    } else if (fieldName == QLatin1String("NP") || fieldName == QLatin1String("NPM2")) {
        // The previous evaluator counts the pages under the name it knows; the field keeps its own
        // name whatever that evaluator does, a failure included.
        const QString numPages = QStringLiteral("NUMPAGES");
        text = PageCountInWords(PreviousText(numPages, page, pageCount));
    } else {
        text = PreviousText(fieldName, page, pageCount);
    }
    return true;
}

void InstallHeaderFooterFieldText() {
    for (const char* name : kNamedFields)
        RegisterPageFieldName(QLatin1String(name));
    if (WPFieldGetText() == &HeaderFooterFieldText) return;
    Previous() = SetWPFieldGetText(&HeaderFooterFieldText);
}
