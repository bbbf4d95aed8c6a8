/*
 * Pulls the form fields out of a .docx archive in two stages. Read opens the archive, checks the
 * announced size of the main part, loads it whole and hands the bytes to ReadDocumentXml. That
 * walks the XML once with a stack of open fields: a "begin" pushes, "separate" starts the result,
 * and "end" pops and files the field under its name. Fields gather in a local map that replaces
 * the member only after the whole text has parsed, so a refused document leaves no field behind.
 * Find then looks names up in the member.
 */
#include "DocxForms.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>
#include <vector>

namespace {

// Elements and attributes are matched by this namespace and not by the "w:" prefix, which a
// document is free to choose differently.
const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

// Discarding closes the archive without writing anything back.
struct TZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct TZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// An on/off property: present without a value is on.
bool OnOff(const QXmlStreamAttributes& a) {
    // A missing attribute gives a null view, so a bare checked element is on. Of the values
    // present, just "0", "false" and "off" in lower case mean off.
    const QStringView v = a.value(kW, QStringLiteral("val"));
    if (v.isNull()) return true;
    return !(v == u"0" || v == u"false" || v == u"off");
}

// One field being read: begun, maybe with form-field data, and in its result after "separate".
struct TOpenField {
    // Set by form-field data; a field that ends without it is dropped.
    bool form = false;
    QString name;
    TDocxFormField field;
    bool inResult = false;
    // Kept apart from the value, so that an explicit "off" can be told from no checked element at
    // all.
    bool checkedSeen = false;
    bool defaultChecked = false;
};

} // namespace

bool TDocxFormFields::Read(const QString& path, QString& error) {
    // Cleared before the first possible failure, so that fields of an earlier document do not
    // outlive a failed read.
    fields_.clear();
    int code = 0;
    std::unique_ptr<zip_t, TZipCloser> archive(zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, &code));
    if (!archive) {
        error = QStringLiteral("soubor není dokument ve formátu .docx.");
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    // The size must be known as well as the part present, since it decides both the limit check
    // and the buffer.
    if (zip_stat(archive.get(), "word/document.xml", 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        error = QStringLiteral("v dokumentu chybí jeho text (word/document.xml).");
        return false;
    }
    if (st.size > kMaxDocumentSize) {
        error = QStringLiteral("text dokumentu je příliš velký.");
        return false;
    }
    // Declared after the archive and so destroyed before it: the part is closed while its archive
    // is still open.
    std::unique_ptr<zip_file_t, TZipFileCloser> file(zip_fopen(archive.get(), "word/document.xml", 0));
    if (!file) {
        error = QStringLiteral("text dokumentu nelze přečíst.");
        return false;
    }
    // One byte more than announced: a part longer than its directory says is refused, not cut.
    QByteArray xml(static_cast<qsizetype>(st.size) + 1, '\0');
    // Just the exact length passes: with 100 bytes announced, 101 are asked for, and getting 90 or
    // 101 is refused alike.
    const zip_int64_t got = zip_fread(file.get(), xml.data(), static_cast<zip_uint64_t>(xml.size()));
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
        error = QStringLiteral("text dokumentu nelze přečíst.");
        return false;
    }
    // Drops the spare byte, which would otherwise reach the XML parser as a zero character.
    xml.truncate(static_cast<qsizetype>(got));
    return ReadDocumentXml(xml, error);
}

bool TDocxFormFields::ReadDocumentXml(const QByteArray& xml, QString& error) {
    fields_.clear();
    std::map<QString, TDocxFormField> found;
    std::vector<TOpenField> open;
    // Every character of a result goes to each open form field around it: with the nesting bounded
    // and the characters kept counted, what is built stays within a multiple of the input.
    const qsizetype budget = xml.size();
    // One sum over all fields and levels. A text of 100,000 characters inside 32 nested results
    // would count 3,200,000 against a document of little more than 100,000 bytes, and is refused
    // on the way there.
    qsizetype kept = 0;
    auto keep = [&](QStringView text) {
        for (TOpenField& f : open) {
            if (!f.form || !f.inResult) continue;
            kept += text.size();
            if (kept > budget) return false;
            f.field.Result += text;
        }
        return true;
    };
    // The form-field data being read belongs to the field open at its start, and ends with it.
    size_t ffOwner = 0;
    bool inFfData = false, inCheckBox = false, inText = false;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD) {
            error = QStringLiteral("dokument obsahuje definici typu dokumentu (DTD), kterou program nečte.");
            return false;
        }
        if (token == QXmlStreamReader::EntityReference) {
            error = QStringLiteral("dokument odkazuje na entitu, kterou program nečte.");
            return false;
        }
        bool within = true;
        if (token == QXmlStreamReader::StartElement && reader.namespaceUri() == kW) {
            const QStringView n = reader.name();
            const QXmlStreamAttributes a = reader.attributes();
            if (n == u"fldChar") {
                const QStringView type = a.value(kW, QStringLiteral("fldCharType"));
                if (type == u"begin") {
                    if (open.size() >= kMaxFieldDepth) {
                        error = QStringLiteral("dokument obsahuje pole vnořená hlouběji než %1 úrovní.")
                                    .arg(kMaxFieldDepth);
                        return false;
                    }
                    open.emplace_back();
                } else if (type == u"separate") {
                    // Belongs to the innermost open field; a stray separator outside a field is
                    // ignored.
                    if (!open.empty()) open.back().inResult = true;
                } else if (type == u"end" && !open.empty()) {
                    // A field is filed only here, so one that never ends is left out.
                    TOpenField f = std::move(open.back());
                    open.pop_back();
                    // After the pop, size() equals the index of the field just removed. With one
                    // field open the owner is 0 and the size is now 0, so its data ends here;
                    // otherwise open[ffOwner] would reach past the stack.
                    if (inFfData && ffOwner >= open.size()) inFfData = inCheckBox = false;
                    if (f.form && !f.name.isEmpty()) {
                        // An explicit state beats the default: default 1 with checked 0 gives
                        // false, and default 1 alone gives true.
                        if (f.field.Kind == TDocxFormField::ffCheckBox)
                            f.field.Checked = f.checkedSeen ? f.field.Checked : f.defaultChecked;
                        // emplace leaves an existing entry alone, so of several fields with one
                        // name the first to end is kept; an inner field ends before its outer one.
                        found.emplace(f.name, std::move(f.field));
                    }
                }
            } else if (n == u"ffData" && !open.empty()) {
                inFfData = true;
                inCheckBox = false;
                ffOwner = open.size() - 1;
                open.back().form = true;
            } else if (inFfData && n == u"name") {
                open[ffOwner].name = a.value(kW, QStringLiteral("val")).toString();
            } else if (inFfData && n == u"checkBox") {
                inCheckBox = true;
                open[ffOwner].field.Kind = TDocxFormField::ffCheckBox;
            } else if (inFfData && n == u"ddList") {
                open[ffOwner].field.Kind = TDocxFormField::ffOther;
            } else if (inCheckBox && n == u"checked") {
                open[ffOwner].checkedSeen = true;
                open[ffOwner].field.Checked = OnOff(a);
            } else if (inCheckBox && n == u"default") {
                open[ffOwner].defaultChecked = OnOff(a);
            } else if (n == u"t") {
                // Characters count only inside this element, which keeps the white space between
                // elements out of the results.
                inText = true;
            } else if (n == u"tab") {
                within = keep(u"\t");
            } else if (n == u"br") {
                within = keep(u"\n");
            }
        } else if (token == QXmlStreamReader::EndElement && reader.namespaceUri() == kW) {
            const QStringView n = reader.name();
            if (n == u"ffData") inFfData = inCheckBox = false;
            if (n == u"checkBox") inCheckBox = false;
            if (n == u"t") inText = false;
        } else if (token == QXmlStreamReader::Characters && inText) {
            within = keep(reader.text());
        }
        if (!within) {
            error = QStringLiteral(
                "výsledky polí dokumentu jsou delší než celý dokument (pole vnořená do sebe).");
            return false;
        }
    }
    // The loop also stops at a parse error, so this check must come before the fields are
    // accepted.
    if (reader.hasError()) {
        error = QStringLiteral("dokument není platné XML (%1).").arg(reader.errorString());
        return false;
    }
    fields_ = std::move(found);
    return true;
}

// The pointer leads into the map and is valid until the next read clears or replaces it.
const TDocxFormField* TDocxFormFields::Find(const QString& name) const {
    const auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &it->second;
}
