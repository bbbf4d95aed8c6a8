#pragma once
// The legacy form fields of a Word document in the .docx format, read without Word: the text
// fields' results and the check boxes' states by field name. Outside input: the document part is
// size-checked before it is read, a DTD is refused and no entity is resolved, the nesting of fields
// is bounded and the results kept are never longer than the document; nothing is written.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>

struct TDocxFormField {
    enum TKind : uint8_t { ffText, ffCheckBox, ffOther };
    TKind Kind = ffText;
    QString Result;       // a text field's result: the text between its separator and its end
    bool Checked = false; // a check box: "checked", else its default
};

class TDocxFormFields {
public:
    static constexpr uint64_t kMaxDocumentSize = 16u * 1024u * 1024u;
    // Fields nested deeper than this refuse the document; a form has none inside another.
    static constexpr size_t kMaxFieldDepth = 32;

    // Reads the fields of the document; false with the reason (Czech) when it cannot be read, and
    // then no field is known.
    bool Read(const QString& path, QString& error);
    // Reads the fields from the text of "word/document.xml".
    bool ReadDocumentXml(const QByteArray& xml, QString& error);
    // The field of that name (the first one where several share it); null when there is none.
    const TDocxFormField* Find(const QString& name) const;
    size_t Count() const { return fields_.size(); }

private:
    std::map<QString, TDocxFormField> fields_;
};
