#include "HeaderFooterFields.h"

#include "RichDocument.h"
#include "RichFormat.h"
#include "RichPages.h"
#include "RichTextGlobals.h"
#include "Tisk.h"
#include "VXString.h"
#include "VXWinControl.h"

#include <QDate>
#include <QLocale>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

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

bool IsPageCountField(const QString& name) {
    return name == QLatin1String("NP") || name == QLatin1String("NPM2");
}

// The field's name as the pages evaluate it: a page field, or a field of one word read before the
// name was known.
QString FieldName(const QTextCharFormat& f) {
    const QString page = f.stringProperty(RichFormat::PageField);
    if (!page.isEmpty()) return page;
    const QString instruction = f.stringProperty(RichFormat::FieldInstruction).trimmed();
    return instruction.contains(QLatin1Char(' ')) ? QString() : instruction;
}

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
        text = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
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

void RenderPageCountFields(TRichDocument& doc) {
    int pageCount = -1; // laid out once, and only when a part holds such a field
    for (int which = 0; which < TRichDocument::hfCount; ++which) {
        QTextDocument* part = doc.HeaderFooter(static_cast<TRichDocument::THeaderFooter>(which));
        struct Run {
            int position, length;
            QString name;
        };
        std::vector<Run> runs;
        for (QTextBlock b = part->begin(); b.isValid(); b = b.next()) {
            QString previous;
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const QString name = FieldName(f.charFormat());
                if (!IsPageCountField(name)) {
                    previous.clear();
                    continue;
                }
                if (name == previous && runs.back().position + runs.back().length == f.position())
                    runs.back().length += f.length();
                else
                    runs.push_back({f.position(), f.length(), name});
                previous = name;
            }
        }
        if (runs.empty()) continue;
        if (pageCount < 0) pageCount = TRichPaginator(doc).PageCount();
        // From the end, so the positions before stay valid.
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            QTextCursor c(part);
            c.setPosition(run->position + 1);
            QTextCharFormat format = c.charFormat();
            format.clearProperty(RichFormat::PageField);
            format.clearProperty(RichFormat::FieldInstruction);
            c.setPosition(run->position);
            c.setPosition(run->position + run->length, QTextCursor::KeepAnchor);
            c.insertText(PageFieldText(run->name, 1, pageCount), format);
        }
    }
}
