/*
 * Holds process-wide settings of rich texts and works out the text of page fields. A hook, if set,
 * is asked first, and the built-in fields answer when it declines.
 */
#include "RichTextGlobals.h"

#include <QStringList>

int32_t GlobalLanguage = 0;
int32_t GlobalValueUnit = 0;

namespace {
TWPFieldGetText fieldGetText = nullptr;
}

// Returns the hook that was set before, so a caller can put it back; nullptr removes the hook.
TWPFieldGetText SetWPFieldGetText(TWPFieldGetText hook) {
    const TWPFieldGetText before = fieldGetText;
    fieldGetText = hook;
    return before;
}

TWPFieldGetText WPFieldGetText() {
    return fieldGetText;
}

QString PageFieldText(const QString& fieldName, int32_t page, int32_t pageCount) {
    QString text;
    // Text from a hook that returns false is dropped.
    if (fieldGetText && fieldGetText(fieldName, page, pageCount, text)) return text;
    return BuiltInPageFieldText(fieldName, page, pageCount);
}

QString BuiltInPageFieldText(const QString& fieldName, int32_t page, int32_t pageCount) {
    if (fieldName.compare(QLatin1String("PAGE"), Qt::CaseInsensitive) == 0) return QString::number(page);
    if (fieldName.compare(QLatin1String("NUMPAGES"), Qt::CaseInsensitive) == 0)
        return QString::number(pageCount);
    // Unknown fields give a null string.
    return {};
}

namespace {
QStringList& PageFieldNames() {
    // Built on first use, so names can be registered even during static initialisation.
    static QStringList names;
    return names;
}
} // namespace

void RegisterPageFieldName(const QString& name) {
    if (!name.isEmpty() && !PageFieldNames().contains(name)) PageFieldNames().append(name);
}

// The comparison is case-sensitive, unlike that of the built-in fields.
bool IsPageFieldName(const QString& name) {
    return PageFieldNames().contains(name);
}

void SetRichTextGlobals(int32_t language, int32_t valueUnit) {
    GlobalLanguage = language;
    GlobalValueUnit = valueUnit;
}
