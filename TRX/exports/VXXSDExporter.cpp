/*
 * Walks a table of XSD::Element records alongside a data object, builds a tree of nodes, leaves
 * and attributes from them, and writes that tree as XML. ExportToXml starts the walk;
 * PreExportXMLElement handles each record by its kind and recurses through ExportXMLElement.
 * Values are read by ReadItem, offered to the OnEditValue handler and then tested by the record's
 * restriction. The walk's position is shared state: current_ takes values and faults, receiving_
 * takes new children. Faults stay in the tree, so GenerateFile, GenerateMemoryStream, GetErrors
 * and GetWarnings work on what the last ExportToXml left.
 */
#include "VXXSDExporter.h"

#include "VXBase64.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXException.h"
#include "VXExpression.h"
#include "VXFile.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXStream.h"
#include "XsdBasicType.h"
#include "XsdDefs.h"
#include "XsdElement.h"
#include "XsdHalvernLog.h"
#include "XsdLog.h"
#include "XsdRestrDefs.h"

// The plain row of a code-book table, shared with the code-book control; no widget code.
#include "VXBookCode.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace {

// Null until SetXSDRichPlainText is called; until then rich items read as empty text.
TXSDRichPlainText& RichPlainText() {
    static TXSDRichPlainText convert = nullptr;
    return convert;
}

std::string NameOf(const XSD::Element* record) {
    return record && record->name ? record->name : "";
}

// An element of Base64 text: its alphabet and line ends need no escaping and read the same in
// UTF-8 and cp1250, so the text goes to the file as it is, without copies on its way.
class TBase64Leaf : public XSD::Leaf {
public:
    // The base leaf is given an empty value and the real content stays in text_. The overrides
    // below therefore have to judge emptiness by text_.size, not by the base leaf's value.
    TBase64Leaf(const XSD::Element* element, TBase64Text text)
        : Leaf(element, std::string()), text_(std::move(text)) {
        // Trimmed as every leaf's value is: the alphabet has no blanks, only the last line end goes.
        while (text_.size > 0 && static_cast<unsigned char>(text_.text[text_.size - 1]) <= 0x20)
            --text_.size;
    }
    bool IsVoid() const override { return text_.size == 0 && (occur != XSD::Required || message.empty()); }
    bool IsEmpty() const override { return text_.size == 0; }
    bool CheckContent() override { return status != Faulty && text_.size > 0; }
    // Begins with the ">" that ends the start tag, so the caller must have left that tag open
    // after its attributes.
    void WriteContent(XSD::File& out) const override {
        out.Write(">");
        if (text_.size > 0) out.WriteBytes(text_.text.get(), text_.size);
        out.CloseTag(NameText());
        out.NewLine();
    }

private:
    TBase64Text text_;
};

[[noreturn]] void Raise(const std::string& text) {
    throw EVXException(TVXString(text.c_str()));
}

// The result is copied into a std::string before the temporary TVXString that holds the converted
// bytes is gone.
std::string Cz(const char* utf8) {
    return Utf8ToVX(utf8).c_str();
}

// A number as the valuer typed it: every blank removed, then the user's locale's conversion.
bool ReadLocaleNumber(std::string_view text, double& number) {
    // "1 250" becomes "1250" and is read as 1250. "12 kg" is refused because strtod stops before
    // the end of the text. On refusal number keeps its old value, which GetIntegerData relies on.
    std::string compact;
    for (char c : text)
        if (c != ' ') compact += c;
    if (compact.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(compact.c_str(), &end);
    if (end != compact.c_str() + compact.size()) return false;
    number = value;
    return true;
}

TVXString PlainText(TWPRtfStorage* storage) {
    if (!storage || !RichPlainText()) return TVXString("");
    return RichPlainText()(*storage);
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// day.month.year, the year with four digits; false for any other text or no such day.
bool ReadDate(const std::string& text, int& day, int& month, int& year) {
    // Day and month may have one or two digits, the year must have four. "5.3.2024" is read, while
    // "5. 3. 2024" fails on its blanks and "5.3.24" on its year. The three results are filled
    // before the calendar check, so they mean something only when the answer is true.
    int parts[3] = {0, 0, 0};
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t end = i < 2 ? text.find('.', at) : text.size();
        if (end == std::string::npos) return false;
        const std::string part = text.substr(at, end - at);
        const size_t digits = i < 2 ? 2 : 4;
        if (part.empty() || (i < 2 && part.size() > digits) || (i == 2 && part.size() != digits))
            return false;
        for (char c : part)
            if (c < '0' || c > '9') return false;
        parts[i] = std::atoi(part.c_str());
        at = end + 1;
    }
    day = parts[0];
    month = parts[1];
    year = parts[2];
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked first because it indexes the table of lengths. For 29.2.2023 the length
    // is 28 and the date is refused; for 2024 it is 29.
    if (month < 1 || month > 12 || day < 1) return false;
    const int length = lengths[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
    return day <= length;
}

// The XML of a tree into a file written beside the target and renamed over it.
void SaveReplacing(const TVXString& path, TMemoryStream& bytes) {
    SaveBytesReplacing(path, bytes.Memory(), static_cast<size_t>(bytes.GetSize()));
}

} // namespace

void SetXSDRichPlainText(TXSDRichPlainText convert) {
    RichPlainText() = convert;
}
TXSDRichPlainText XSDRichPlainText() {
    return RichPlainText();
}

// The class of a record with the single number "Value". FlagSetElement wraps each set bit in such
// a record so that child elements can read it like any other data item. It is static because
// records refer to it by pointer.
TVXDataClass* DC_BOOKCODE() {
    static DataItem rows[] = {
        {"Value", dtDword, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_BOOKCODE", 0, rows);
    return &dc;
}

// One exporter shared by all callers: its tree and settings stay in place after an export, and the
// next ExportToXml replaces the tree.
TVXXSDExporter& ProgramXSDExporter() {
    static TVXXSDExporter exporter;
    return exporter;
}

TVXXSDExporter::TVXXSDExporter() = default;
TVXXSDExporter::~TVXXSDExporter() = default;

void TVXXSDExporter::SetConstraint(XSD::Element*, const TVXString&) {}

// XMLFormat is read here when the document is written, but ExportToXml hands it to
// XSD::OutputEncoding when the walk starts. Changing it between the two would let the header name
// another encoding than the one set for the content.
TVXString TVXXSDExporter::GetXmlHeader() const {
    if (XMLFormat == XSD::WCP1250) return TVXString("<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n");
    return TVXString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
}

void TVXXSDExporter::RequireOccurance() const {
    if (!OnEditOccurance) Raise("OnEditOccurance neni definovan");
}

// Puts a new item into the tree and moves the walk to it. Every item becomes current_, so that
// values, faults and attributes go to it; only a node also becomes receiving_, so leaves that
// follow one another become siblings. The tree owns the item, and the returned pointer is
// borrowed.
XSD::Tree* TVXXSDExporter::Attach(std::unique_ptr<XSD::Tree> item, XSD::Element* record, TVXDataObject* data,
                                  bool node) {
    RequireOccurance();
    // A record that leaves its occurrence open gets it from the handler, for this item alone; the
    // record itself is not changed.
    if (record && record->occur == XSD::NotSet)
        item->occur = static_cast<uint8_t>(OnEditOccurance(this, record, data));
    // The first item of an export becomes the root and takes the children, whatever its type.
    if (!m_root) {
        m_root = std::move(item);
        current_ = receiving_ = m_root.get();
        return current_;
    }
    if (!receiving_) Raise(NameOf(record) + " Chyba :EmptyLeaf::Add - m_parent == NULL  ");
    // The preceding optional leaf can gain nothing more once a sibling arrives, so this is the
    // moment to drop it if it stayed blank.
    if (blank_) DropBlank();
    XSD::Tree* added = receiving_->Add(std::move(item));
    current_ = added;
    if (node) receiving_ = added;
    return added;
}

XSD::Tree* TVXXSDExporter::AddNode(XSD::Element* record, TVXDataObject* data) {
    return Attach(std::make_unique<XSD::Node>(record), record, data, true);
}

XSD::Tree* TVXXSDExporter::AddLeaf(XSD::Element* record, const TVXString& value, TVXDataObject* data) {
    auto leaf = std::make_unique<XSD::Leaf>(record);
    leaf->SetValue(value.c_str());
    return Attach(std::move(leaf), record, data, false);
}

XSD::Tree* TVXXSDExporter::AddEmptyLeaf(XSD::Element* record, TVXDataObject* data) {
    return Attach(std::make_unique<XSD::EmptyLeaf>(record), record, data, false);
}

// Hangs the attribute on current_ without moving the walk. For a node that already has children,
// ReturnToParent must have been called first, or the attribute would land on its last child.
XSD::Leaf* TVXXSDExporter::AddAttribute(const TVXString& value, XSD::Element* record, TVXDataObject* data) {
    RequireOccurance();
    if (!current_) Raise(NameOf(record) + ":TVXXSDExporter::AddAttribute - m_root == NULL");
    XSD::Leaf* item = current_->AddAttribute(value.c_str(), record);
    if (record && record->occur == XSD::NotSet)
        item->occur = static_cast<uint8_t>(OnEditOccurance(this, record, data));
    return item;
}

// Removes the last optional leaf if it has stayed blank. The mark is cleared in any case, so each
// leaf is tried once. Nothing happens when the walk has moved off the leaf or when the parent is
// not exactly an XSD::Node, since the cast below needs that type.
bool TVXXSDExporter::DropBlank() {
    XSD::Tree* const leaf = blank_;
    blank_ = nullptr;
    if (!leaf || leaf != current_ || leaf->m_parent != receiving_ || !receiving_ ||
        typeid(*receiving_) != typeid(XSD::Node))
        return false;
    if (!static_cast<XSD::Node*>(receiving_)->DropIfBlank(leaf)) return false;
    // The leaf no longer exists here, so current_ must not keep pointing at it.
    current_ = receiving_;
    return true;
}

void TVXXSDExporter::ReturnToParent() {
    // From a leaf the walk returns to the leaf's parent's parent, the leaf there or not.
    if (blank_ && DropBlank()) {
        // After the drop current_ is the node being closed; its parent takes the next children,
        // the same position as with the leaf kept.
        receiving_ = current_->m_parent;
        return;
    }
    // Closes the node being filled. Afterwards current_ is the closed node, so its attributes can
    // still be added, and receiving_ is that node's parent. If nothing was added to the node,
    // current_ already is the node and only receiving_ moves; otherwise current_ is its last child
    // and both step up. A root without children stays as it is.
    if (!current_ || !current_->m_parent) return;
    if (current_ == receiving_) {
        receiving_ = receiving_->m_parent;
    } else {
        current_ = current_->m_parent;
        receiving_ = current_->m_parent;
    }
}

// Throws nothing: the message is recorded as a fault of the current element and the walk goes on,
// so one export can gather many faults.
void TVXXSDExporter::ThrowException(const TVXString& message, XSD::Element*) {
    if (current_) current_->SetFault(message.c_str());
}

void TVXXSDExporter::SetCurrentValue(const TVXString& value) {
    if (auto* leaf = dynamic_cast<XSD::Leaf*>(current_)) leaf->SetValue(value.c_str());
}

void TVXXSDExporter::SetLeafValue(XSD::Tree* leaf, std::string&& value) {
    // As a TVXString hands it on: up to its first NUL.
    if (const size_t end = std::strlen(value.c_str()); end != value.size()) value.resize(end);
    if (current_ != leaf) {
        // A handler moved the walk on: the value goes where SetCurrentValue puts it.
        if (auto* other = dynamic_cast<XSD::Leaf*>(current_)) other->SetValue(value);
        return;
    }
    static_cast<XSD::Leaf*>(leaf)->SetValue(std::move(value));
}

// The first argument, the record that owns the array, is not used here, and the result is always
// true; failures leave as exceptions.
bool TVXXSDExporter::ExportXMLElement(XSD::Element*, XSD::Element* array, TVXDataObject* data) {
    PreExportXMLElement(array, data);
    return true;
}

// The array ends at a record whose name is null. An empty name is something else: a List or
// CodeChoice that has no element of its own and puts its content into the surrounding node.
void TVXXSDExporter::PreExportXMLElement(XSD::Element* array, TVXDataObject* data) {
    if (!array) return;
    // Also reached for a nested object that is missing or a list item that is no TVXDataObject,
    // since both arrive here as null.
    if (!data) Raise(NameOf(array) + "TVXXSDExporter::ExportXMLElement - data = NULL");
    for (XSD::Element* r = array; r->name; ++r) {
        bool withAttributes = true;
        switch (r->kind) {
        case XSD::ComplexType: {
            XSD::Tree* node = AddNode(r, data);
            if (!r->nextElement) Raise(NameOf(r) + "-ComplexType Error - nextElement neexistuje");
            size_t rows = 0;
            for (const XSD::Element* c = r->Children(); c->name; ++c)
                ++rows;
            static_cast<XSD::Node*>(node)->Reserve(rows);
            // Only a dtDataObject record moves its children to a nested object; the children of
            // the others read from the same data as the element itself.
            TVXDataObject* inner = r->dataType == dtDataObject ? data->GetDataObject(r->dataItem) : data;
            ExportXMLElement(r, r->Children(), inner);
            ReturnToParent();
            break;
        }
        case XSD::List: {
            const bool named = *r->name != 0;
            XSD::Tree* node = named ? AddNode(r, data) : nullptr;
            if (TVXList* list = data->GetList(r->dataItem)) {
                // The items of a named list go under one common node, those of an unnamed list
                // straight into the node being filled.
                const uint16_t count = static_cast<uint16_t>(list->Count());
                if (node) static_cast<XSD::Node*>(node)->Reserve(count);
                for (uint16_t i = 0; i < count; ++i)
                    ExportXMLElement(r, r->Children(), dynamic_cast<TVXDataObject*>(list->GetItem(i)));
            }
            if (named) ReturnToParent();
            break;
        }
        case XSD::CodeChoice:
            CodeChoiceElement(r, data);
            break;
        case XSD::FlagSet:
            FlagSetElement(r, data);
            break;
        case XSD::BookCode:
            BookCodeElement(r, data);
            // For a BookCode the attributes field points to its code-book table, so it must not be
            // walked as a list of attributes.
            withAttributes = false;
            break;
        case XSD::Date:
            DateElement(r, data);
            break;
        case XSD::Year:
            YearElement(r, data);
            break;
        case XSD::EmptyElement:
            AddEmptyLeaf(r, data);
            break;
        case XSD::Base64File: {
            TBase64Text text;
            // Without an item name or a file the leaf is still added, with no text.
            TVXFile* file = r->dataItem ? data->GetFile(r->dataItem) : nullptr;
            if (file && file->GetFile()) {
                // The whole file, wherever its stream was left.
                file->GetFile()->SetPosition(0);
                text = EncodeBase64Text(file->GetFile(), 80);
            }
            Attach(std::make_unique<TBase64Leaf>(r, std::move(text)), r, data, false);
            break;
        }
        case XSD::SpecialType:
            // The node is open while the handler runs, so what the handler adds goes inside it.
            // The handler has to close the nodes it opens itself, because the ReturnToParent below
            // closes just one level.
            AddNode(r, data);
            if (!OnProcessSpecialType) Raise(NameOf(r) + ":Neni definovan handler OnProcessSpecialType");
            OnProcessSpecialType(this, r, data);
            ReturnToParent();
            break;
        case XSD::HandlerChoice: {
            if (!OnProcessChoices) Raise(NameOf(r) + "- ComplexType Error: neni definovana OnProcessChoices");
            // The handler gets the first character of the record's name and answers with an index
            // into the alternatives, or a negative number for none. With none no element is added,
            // so attributes are skipped as well; they would land on whatever element came before.
            const int index = OnProcessChoices(this, r->name[0], r->Children(), data);
            if (index < 0) {
                withAttributes = false;
                break;
            }
            int alternatives = 0;
            for (XSD::Element* a = r->Children(); a && a->name; ++a)
                ++alternatives;
            // A handler's wrong answer must not read past the alternatives.
            if (index >= alternatives) Raise(NameOf(r) + ":HandlerChoice Error: neplatny index alternativy");
            XSD::Element* content = r->Children()[index].Children();
            // The content takes the place of the choice, so its first record gets the choice's
            // occurrence. This is written into the schema table itself and remains there after the
            // export.
            if (content) content[0].occur = r->occur;
            ExportXMLElement(r, content, data);
            break;
        }
        default: {
            // The leaf is attached before its value is read, so that a fault found while reading
            // is recorded on this leaf and not on the preceding one.
            XSD::Tree* leaf = Attach(std::make_unique<XSD::Leaf>(r), r, data, false);
            std::string value;
            SimpleValue(r, data, value);
            SetLeafValue(leaf, std::move(value));
            // Only marked here, because attributes may still follow. The next Attach,
            // ReturnToParent or the end of ExportToXml decides whether the leaf goes.
            if (leaf->occur != XSD::Required && leaf == current_) blank_ = leaf;
            break;
        }
        }
        if (withAttributes && r->attributes && r->kind != XSD::BookCode)
            ProcessAttributes(r->Attributes(), data);
    }
}

// Picks the content by a code read from the data. A named choice wraps the content in a node of
// its own. An unnamed one puts it straight into the node being filled and, when its occurrence is
// open, asks the handler first and is left out when that answers Excluded.
void TVXXSDExporter::CodeChoiceElement(XSD::Element* r, TVXDataObject* data) {
    const bool named = *r->name != 0;
    if (named) {
        AddNode(r, data);
    } else if (r->occur == XSD::NotSet) {
        RequireOccurance();
        if (OnEditOccurance(this, r, data) == XSD::Excluded) return;
    }
    double number = 0;
    // The result is not tested, as number is filled even for a value that is not given: an empty
    // dtByte is looked up as 255, and a record without an item name as code 0.
    GetIntegerData(r, data, number);
    // The cast goes through int64_t because converting a negative double straight to an unsigned
    // type is undefined. A number that is not finite becomes EndOfChoices, which SelectChoice
    // never matches.
    const uint32_t code =
        std::isfinite(number) ? static_cast<uint32_t>(static_cast<int64_t>(number)) : XSD::EndOfChoices;
    if (XSD::ElementArrayDefs* entry = SelectChoice(code, r->Choices())) {
        ExportXMLElement(r, entry->elements, data);
    } else if (r->occur == XSD::Required) {
        // A fault needs an element to sit on, so an unnamed choice gets a node just for the
        // message.
        if (!named) AddNode(r, data);
        ThrowException(TVXString(" neni vybrana hodnota hodnota"), r);
        if (!named) ReturnToParent();
    }
    if (named) ReturnToParent();
}

// Writes the children once for each set bit, lowest first. A dtByte of 5 has bits 0 and 2 set, so
// they are written twice, with "Value" 0 and then 2.
void TVXXSDExporter::FlagSetElement(XSD::Element* r, TVXDataObject* data) {
    AddNode(r, data);
    double number = 0;
    int width = 0;
    if (GetIntegerData(r, data, number, &width) && std::isfinite(number)) {
        const uint32_t mask = static_cast<uint32_t>(static_cast<int64_t>(number));
        // The mask holds 32 bits, while a double reports a width of 64. A text item reports width
        // 0 and therefore yields no flags.
        if (width > 32) width = 32;
        for (int bit = 0; bit < 32; ++bit) {
            if (!IsBitSet(mask, bit, width)) continue;
            TVXDataClassObject flag(DC_BOOKCODE());
            flag.GetDword("Value") = static_cast<uint32_t>(bit);
            ExportXMLElement(r, r->Children(), &flag);
        }
    }
    ReturnToParent();
}

// Writes an element without content whose key and code stand in two attributes. The row is found
// either by its code, for a dtBookCode item, or by its position in the table, for a number.
// OnProcessBookCode then decides whether the choice counts; otherwise the leaf gets a fault.
void TVXXSDExporter::BookCodeElement(XSD::Element* r, TVXDataObject* data) {
    XSD::Tree* leaf = AddEmptyLeaf(r, data);
    if (!OnProcessBookCode)
        Raise("TVXXSDExporter::ExportXMLElement neni definovan OnProcessBookCode handler");
    TVXString key(""), cis(""), code("");
    const int index = GetBookCodeData(r, data, code);
    if (!r->attributes)
        Raise(Cz("TVXXSDExporter::ExportXMLElement neni definován číselník pro BookCodeItem"));
    const BookCodeItem* table = r->CodeBook();
    bool found = false;
    // The handler is asked even when no row has this code; key is then empty. The index 0xFFFFFFFF
    // tells it that the choice came by code and not by position.
    if (!code.IsEmpty()) {
        for (const BookCodeItem* row = table; row->Code; ++row) {
            if (std::strcmp(row->Code, code.c_str()) == 0) {
                key = std::to_string(row->Key).c_str();
                break;
            }
        }
        cis = code;
        found = OnProcessBookCode(this, r, table, 0xFFFFFFFFu, key, cis);
    } else if (index >= 0) {
        int rows = 0;
        while (table[rows].Code)
            ++rows;
        // An index past the table's end names no row.
        if (index < rows) {
            key = std::to_string(table[index].Key).c_str();
            cis = table[index].Code;
            found = OnProcessBookCode(this, r, table, static_cast<uint32_t>(index), key, cis);
        }
    }
    if (found) {
        const XSD::Element* attributes = XSD::BookCodeAttributes();
        leaf->AddAttribute(key.c_str(), &attributes[0]);
        leaf->AddAttribute(cis.c_str(), &attributes[1]);
        // The handler may have moved the walk; the leaf has to be current again for what follows.
        current_ = leaf;
        return;
    }
    // The element's name is put in front only when the leaf has no message path of its own to
    // identify it.
    const std::string fault = Cz(" chybně vybraná položka");
    ThrowException(TVXString(((leaf->MessagePath().empty() ? NameOf(r) : std::string()) + fault).c_str()), r);
}

void TVXXSDExporter::DateElement(XSD::Element* r, TVXDataObject* data) {
    // The leaf is added empty first, so the messages below are recorded on it. A date that is
    // refused leaves it without a value.
    AddLeaf(r, TVXString(""), data);
    const std::string text = ProcessSimpleType(r, data).c_str();
    if (text.empty()) return;
    int day = 0, month = 0, year = 0;
    if (!ReadDate(text, day, month, year)) {
        ThrowException(Utf8ToVX("- Chybně zadaný formát datumu. formát = den.mesíc.rok"), r);
        return;
    }
    if (year < 1900 || year > 2099) {
        ThrowException(Utf8ToVX("- Datum není zadán v povoleném rozsahu: 1.1.1900 - 31.12.2099"), r);
        return;
    }
    char out[40];
    // Turns "5.3.2024" into "2024-03-05", the form of an XML Schema date.
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", year, month, day);
    SetCurrentValue(TVXString(out));
}

// Works like DateElement: an empty leaf first, then either a value or a fault. The number serves
// only for the checks; what is written comes from the text.
void TVXXSDExporter::YearElement(XSD::Element* r, TVXDataObject* data) {
    AddLeaf(r, TVXString(""), data);
    const std::string text = ProcessSimpleType(r, data).c_str();
    if (text.empty()) return;
    double number = 0;
    if (!ReadLocaleNumber(text, number)) {
        ThrowException(Utf8ToVX("Rok musí být číslo"), r);
        return;
    }
    if (number == 0) {
        ThrowException(Utf8ToVX("Rok nesmí být 0"), r);
        return;
    }
    const bool negative = text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    // An XML Schema year has at least four digits, with the sign apart: "850" becomes "0850" and
    // "-44" becomes "-0044".
    const std::string zeros(digits.size() < 4 ? 4 - digits.size() : 0, '0');
    SetCurrentValue(TVXString(((negative ? "-" : "") + zeros + digits).c_str()));
}

bool TVXXSDExporter::ProcessAttributes(XSD::Element* attributes, TVXDataObject* data) {
    if (!attributes) return true;
    if (!data) Raise(NameOf(attributes) + ":TVXXSDExporter::ProcessAttributes - data = NULL");
    // Each attribute is current_ while its value is worked out, so faults and message paths belong
    // to the attribute. The owner is restored after each one, also when an exception passes
    // through; otherwise the next attribute would hang on this one.
    XSD::Tree* const owner = current_;
    for (XSD::Element* a = attributes; a->name; ++a) {
        XSD::Leaf* item = AddAttribute(TVXString(""), a, data);
        current_ = item;
        try {
            const TVXString value = ProcessSimpleType(a, data);
            if (!value.IsEmpty()) item->SetValue(value.c_str());
        } catch (...) {
            current_ = owner;
            throw;
        }
        current_ = owner;
    }
    return true;
}

// An empty result may mean a missing value as well as a refused one; callers that must tell them
// apart use SimpleValue.
TVXString TVXXSDExporter::ProcessSimpleType(XSD::Element* r, TVXDataObject* data) {
    std::string value;
    return SimpleValue(r, data, value) ? TVXString(value.c_str()) : TVXString("");
}

template <class Holder> bool TVXXSDExporter::Evaluated(XSD::Element* r, Holder& holder, std::string& value) {
    if (!r->restriction)
        Raise(NameOf(r) + ":TVXXSDExporter::ProcessSimpleType Error:Neni definovana restrikce");
    // Clears what an earlier value left in the log, since ProcessRestrException builds its message
    // from it.
    XSD::Log::ReInit();
    // When the restriction fails, the value still counts if ProcessRestrException agrees. What is
    // then taken is the holder's content as Evaluate left it. On refusal value is not touched.
    if (!r->restriction->Evaluate(holder) && !ProcessRestrException(r)) return false;
    if constexpr (std::is_same_v<Holder, XSD::BasicTypeEx<std::string>>)
        value = std::move(holder.Value());
    else
        value = holder.GetString();
    return true;
}

// The text given to OnEditValue: the exporter's own, or a fresh one for a handler that exports
// while it answers.
class TVXXSDExporter::EditedText {
public:
    // editing_ counts the objects alive. Only the outermost one uses edited_, which is made once
    // and used again for later readings; a nested one gets its own text, so the outer handler's
    // text is not overwritten.
    explicit EditedText(TVXXSDExporter& x) : x_(x) {
        if (x_.editing_++ == 0) {
            if (!x_.edited_) x_.edited_ = std::make_unique<TVXString>();
            text_ = x_.edited_.get();
        } else {
            own_ = std::make_unique<TVXString>();
            text_ = own_.get();
        }
    }
    ~EditedText() { --x_.editing_; }
    // A copy would lower editing_ a second time.
    EditedText(const EditedText&) = delete;
    EditedText& operator=(const EditedText&) = delete;
    TVXString& operator*() const { return *text_; }

private:
    TVXXSDExporter& x_;
    std::unique_ptr<TVXString> own_;
    TVXString* text_ = nullptr;
};

// Gives the tested text of a record's value; false, with value empty, when there is none or it was
// refused. A value fixed in the schema skips the data and the OnEditValue handler but still has to
// pass the restriction.
bool TVXXSDExporter::SimpleValue(XSD::Element* r, TVXDataObject* data, std::string& value) {
    if (!data) Raise(NameOf(r) + "TVXXSDExporter::ProcessSimpleType - data = NULL");
    value.clear();
    switch (r->kind) {
    case XSD::Integer:
    case XSD::Year:
    case XSD::IntegerAlt:
    case XSD::Decimal: {
        XSD::BasicTypeEx<double> number;
        if (r->value) {
            number.SetString(r->value, false);
        } else {
            double read = 0;
            if (!GetIntegerData(r, data, read)) return false;
            number = XSD::BasicTypeEx<double>(read);
        }
        // Two decimals for Decimal, none for the integer kinds and years.
        number.SetPrecision(r->kind == XSD::Decimal ? 2 : 0);
        return Evaluated(r, number, value);
    }
    case XSD::String:
    case XSD::Date: {
        if (r->value) {
            XSD::BasicTypeEx<std::string> text(r->value);
            return Evaluated(r, text, value);
        }
        std::string read;
        {
            // The block ends before Evaluated runs, so the shared text is free again by then; only
            // the copy in read is used further.
            EditedText shown(*this);
            if (!EditString(r, data, *shown) || (*shown).IsEmpty()) return false;
            read = (*shown).c_str();
        }
        XSD::BasicTypeEx<std::string> text(std::move(read));
        return Evaluated(r, text, value);
    }
    default:
        Raise(NameOf(r) + ":TVXXSDExporter::ProcessSimpleType Error:Neni definovan typ hodnoty");
    }
}

// Decides on a value that broke its restriction: true keeps it as adjusted, false drops it. In an
// excluded branch, or without a message path, it is dropped with no question and no fault.
// Otherwise the valuer is asked, unless the log says that no form of the value can be sent, and a
// refusal is recorded as a fault.
bool TVXXSDExporter::ProcessRestrException(XSD::Element* r) {
    if (!current_ || current_->IsInExcludedBranch()) return false;
    const std::string path = current_->MessagePath();
    if (path.empty()) return false;
    TVXString label(""), section("");
    XSD::ExtractHlaska(path.c_str(), label, section);
    // Copied now, because SetMessage below replaces the log's text and ReInit clears it; the fault
    // at the end needs the bare explanation.
    const std::string explanation = XSD::Log::GetMessageA();
    const bool terminate = XSD::Log::IsTerminate();
    std::string text;
    if (!section.IsEmpty()) text += std::string(section.c_str()) + "->";
    text += std::string(label.c_str()) + " : " + BankRulesText() + explanation;
    text += terminate ? std::string(CorrectValueText())
                      : Cz("\nChcete do výstupu zařadit takto upravenou hodnotu?");
    XSD::Log::SetMessage(text.c_str());
    // A value that cannot be sent in any form is refused without asking.
    const int answer = terminate ? IDNO
                                 : VXMessageBox(TVXString(XSD::Log::GetMessageA()), "Chybné data"_vx,
                                                MB_YESNO | MB_ICONQUESTION);
    XSD::Log::ReInit();
    if (answer == IDYES) return true;
    ThrowException(TVXString(explanation.c_str()), r);
    return false;
}

// A data item as the readers see it: a number with its width and not-given marker, or a text.
struct TVXXSDExporter::ItemValue {
    // For a value that is not given, number still holds the marker, such as 255 for a dtByte. A
    // text leaves it at 0 until GetIntegerData converts it.
    double number = 0;
    // The text up to its first NUL; it stays valid until the record changes.
    const char* text = "";
    // False for a type's marker, a NaN or an empty text.
    bool given = true;
    bool isText = false;
    bool whole = false;
    // Width of the stored number, which FlagSetElement takes as its count of usable bits; 0 for
    // texts.
    int bits = 0;
    // text may point into own or digits, so an ItemValue must stay where it was filled and not be
    // copied.
    std::string own;   // a text made for the reading (rich texts, expressions)
    char digits[64]{}; // a number written as text
};

void* TVXXSDExporter::ItemPlace(const XSD::Element* r, TVXDataObject* data, uint8_t type) {
    // Only the plain record answers by position as it answers by name; anything else is asked.
    if (typeid(*data) != typeid(TVXDataClassObject)) return nullptr;
    auto* record = static_cast<TVXDataClassObject*>(data);
    const TVXDataClass* dataClass = record->GetDataClass();
    const char* item = r->dataItem;
    if (!dataClass) return nullptr;
    constexpr size_t kSlots = 512;
    if (!slots_) slots_ = std::make_unique<ItemSlot[]>(kSlots);
    // The slot follows from the record's address, so neighbouring records of one table use
    // neighbouring slots. Records 512 apart share a slot and displace each other, which costs a
    // new search by name but never gives a wrong place.
    ItemSlot& slot = slots_[(reinterpret_cast<uintptr_t>(r) / sizeof(XSD::Element)) % kSlots];
    // A guess from an earlier record holds when the class still has the item at that place.
    if (slot.element != r || slot.dataClass != dataClass || !dataClass->IsFirstOfItsName(slot.position) ||
        std::strcmp(dataClass->GetItem(slot.position)->name, item) != 0) {
        // Emptied before the search, so a failed one leaves no old position behind.
        slot = ItemSlot();
        // A path of several components or an element number is resolved by name every time.
        if (std::strchr(item, '.') || *item == '%' || *item == '#') return nullptr;
        const int32_t position = dataClass->IndexOf(item);
        if (position < 0) return nullptr;
        slot = {r, dataClass, static_cast<uint32_t>(position)};
    }
    return record->PlainValueAt(slot.position, type);
}

// False for a type that the readers do not know.
bool TVXXSDExporter::ReadItem(XSD::Element* r, TVXDataObject* data, ItemValue& v) {
    // Reads one item into v together with the knowledge whether it is given. Each integer type
    // keeps one value as its not-given marker: 255, 65535 and 0xFFFFFFFF for the unsigned types,
    // the lowest value for the signed ones. Handlers are not involved at this stage.
    const char* item = r->dataItem;
    const uint8_t type = r->dataType;
    const auto number = [&v](double n, bool given, int bits, bool whole) {
        v.number = n;
        v.given = given;
        v.bits = bits;
        v.whole = whole;
    };
    const auto text = [&v](const char* t) {
        // Keeps the pointer without copying the text, so the source has to outlive v.
        v.text = t;
        v.isText = true;
        v.given = *t != 0;
    };
    const auto owned = [&v, &text](const TVXString& t) {
        // The accessor's result may be a temporary, so it is copied into v before text points at
        // it.
        v.own = t.c_str();
        text(v.own.c_str());
    };
    // The value in place, or what the accessor answers by name.
    const auto get = [&]<class T>(T& (TVXDataObject::*accessor)(const char*, uint16_t)) -> T {
        // The cast relies on each case below passing the accessor whose type matches the item's
        // data type.
        if (void* place = ItemPlace(r, data, type)) return *static_cast<T*>(place);
        return (data->*accessor)(item, VX_NO_INDEX);
    };
    switch (type) {
    case dtBool:
        // A bool has no marker and always counts as given.
        number(get(&TVXDataObject::GetBool) ? 1 : 0, true, 8, true);
        return true;
    case dtByte: {
        const uint8_t n = get(&TVXDataObject::GetByte);
        number(n, n != 255, 8, true);
        return true;
    }
    case dtWord: {
        const uint16_t n = get(&TVXDataObject::GetWord);
        number(n, n != 65535, 16, true);
        return true;
    }
    case dtDword: {
        const uint32_t n = get(&TVXDataObject::GetDword);
        number(n, n != 0xFFFFFFFFu, 32, true);
        return true;
    }
    case dtInt8: {
        const int8_t n = get(&TVXDataObject::GetInt8);
        number(n, n != -128, 8, true);
        return true;
    }
    case dtInt16: {
        const int16_t n = get(&TVXDataObject::GetInt16);
        number(n, n != -32768, 16, true);
        return true;
    }
    case dtInt32: {
        const int32_t n = get(&TVXDataObject::GetInt32);
        number(n, n != std::numeric_limits<int32_t>::min(), 32, true);
        return true;
    }
    case dtDouble: {
        const double n = get(&TVXDataObject::GetDouble);
        number(n, !std::isnan(n), 64, false);
        return true;
    }
    case dtString: {
        // The place holds a pointer to the string. When that is null, the accessor is asked by
        // name instead.
        if (void* place = ItemPlace(r, data, type))
            if (const TVXString* s = *static_cast<TVXString**>(place)) {
                text(s->c_str());
                return true;
            }
        text(data->GetString(item).c_str());
        return true;
    }
    case dtExpression:
        owned(data->GetExpression(item));
        return true;
    case dtRichString:
        owned(PlainText(data->GetRichString(item)));
        return true;
    case dtRichText:
        owned(PlainText(data->GetRichText(item)));
        return true;
    default:
        return false;
    }
}

// Reads an item as a number and lets OnEditValue change it. value is filled as soon as the handler
// has answered, even when the result is false; CodeChoiceElement depends on that. False means no
// item name, a refusal by the handler, an unreadable text or a value that is not given.
bool TVXXSDExporter::GetIntegerData(XSD::Element* r, TVXDataObject* data, double& value, int* width) {
    if (!data) Raise(NameOf(r) + "TVXXSDExporter::GetIntegerData - data = NULL");
    const char* item = r->dataItem;
    if (!item || !*item) return false;
    ItemValue v;
    if (!ReadItem(r, data, v)) Raise(NameOf(r) + ":TVXXSDExporter::GetIntegerData: Neznamy typ reference");
    // An empty text is not an error, only not given, so it counts as readable. A failed conversion
    // leaves v.number at 0.
    const bool readable = !v.isText || !v.given || ReadLocaleNumber(v.text, v.number);
    if (!OnEditValue) Raise("Neni definovan handler TVXXSDExporter::OnEditValue");
    EditedText edited(*this);
    TVXString& shown = *edited;
    shown = v.text;
    const double read = v.number;
    double number = v.number;
    const bool accepted = OnEditValue(this, r, shown, number, data);
    value = number;
    if (!accepted) return false;
    // An unreadable text is accepted when the handler supplied a number for it. "abc" is read as
    // 0: if the handler makes it 12, 12 is used; if it stays within 0.0005 of 0, the leaf gets a
    // fault.
    if (v.given && !readable && std::fabs(number - read) < 0.0005) {
        ThrowException(TVXString((Cz("Chybně zadané číslo. Hodnota=") + shown.c_str()).c_str()), r);
        return false;
    }
    if (!v.given) return false;
    if (width) *width = v.bits;
    return true;
}

// Reads an item as text and lets OnEditValue change it. The handler also sees the number, but only
// the text is used afterwards. A number that is not given is shown as an empty text.
bool TVXXSDExporter::EditString(XSD::Element* r, TVXDataObject* data, TVXString& shown) {
    if (!data) Raise(NameOf(r) + "TVXXSDExporter::GetStringData - data = NULL");
    const char* item = r->dataItem;
    if (!item || !*item) return false;
    ItemValue v;
    if (!ReadItem(r, data, v)) Raise(NameOf(r) + ":TVXXSDExporter::GetStringData: Neznamy typ reference");
    // Whole numbers in full, doubles as the shortest text that reads back the same.
    if (!v.isText && v.given) {
        // to_chars writes no terminator, so one byte is kept for it. Its output does not depend on
        // the locale and has a point as decimal separator.
        char* const end = v.digits + sizeof v.digits - 1;
        const auto written = v.whole ? std::to_chars(v.digits, end, static_cast<int64_t>(v.number))
                                     : std::to_chars(v.digits, end, v.number);
        *written.ptr = 0;
        v.text = v.digits;
    }
    if (!OnEditValue) Raise("Neni definovan handler TVXXSDExporter::OnEditValue");
    shown = v.text;
    double number = v.isText ? 0 : v.number;
    return OnEditValue(this, r, shown, number, data);
}

// result is left alone when the handler refuses; when it accepts an empty text, result is emptied
// and the answer is still false.
bool TVXXSDExporter::GetStringData(XSD::Element* r, TVXDataObject* data, TVXString& result) {
    TVXString shown;
    if (!EditString(r, data, shown)) return false;
    result = shown;
    return !result.IsEmpty();
}

// Answers in one of two ways: a dtBookCode item fills code and returns -1, a whole number returns
// its row index and leaves code empty. With neither, code is empty and the result -1. OnEditValue
// is not asked here.
int TVXXSDExporter::GetBookCodeData(XSD::Element* r, TVXDataObject* data, TVXString& code) {
    if (!data) Raise(NameOf(r) + "TVXXSDExporter::GetIntegerData - data = NULL");
    code = "";
    const char* item = r->dataItem;
    if (!item || !*item) return -1;
    if (r->dataType == dtBookCode) {
        code = data->GetBookCode(item);
        return -1;
    }
    ItemValue v;
    if (r->dataType < dtByte || r->dataType > dtInt32 || !ReadItem(r, data, v))
        Raise(NameOf(r) + ":TVXXSDExporter::GetIntegerData: Neznamy typ reference");
    // A negative number, or one above the int32_t range such as 3000000000 in a dtDword, cannot be
    // a row index and counts as no choice.
    if (!v.given || v.number < 0 || v.number > std::numeric_limits<int32_t>::max()) return -1;
    return static_cast<int>(v.number);
}

// The first entry with the code wins. A null table, or one that starts with EndOfChoices, matches
// nothing.
XSD::ElementArrayDefs* TVXXSDExporter::SelectChoice(uint32_t code, XSD::ElementArrayDefs* table) {
    for (XSD::ElementArrayDefs* e = table; e && e->code != XSD::EndOfChoices; ++e)
        if (e->code == code) return e;
    return nullptr;
}

bool TVXXSDExporter::IsBitSet(uint32_t mask, int bit, int width) const {
    // Shifting a 32-bit value by 32 or more is undefined, so the bounds are tested before the
    // shift.
    if (bit < 0 || bit >= width || bit >= 32) return false;
    return ((mask >> bit) & 1u) != 0;
}

// Needs the tree of an earlier ExportToXml and raises without one. out is in memory, so an
// exception here has not touched any file.
void TVXXSDExporter::WriteDocument(XSD::File& out) {
    out.Write(GetXmlHeader().c_str());
    if (!m_root) Raise("m_root == NULL");
    m_root->Write(out);
}

// Builds a new tree from data, checks it and, with toFile, writes it to XMLFileName. An exception
// during the walk is shown to the user and not passed on; the part of the tree built so far stays
// for GetErrors. The result is true only when the walk reached its end, the check passed and a
// requested file was saved.
bool TVXXSDExporter::ExportToXml(XSD::Element* root, TVXDataObject* data, bool toFile) {
    XSD::OutputEncoding() = XMLFormat;
    // The three pointers refer to items of the old tree and have to be cleared together with it.
    // With m_root empty, Attach takes the first new item as the root.
    m_root.reset();
    current_ = receiving_ = blank_ = nullptr;
    bool walked = false;
    try {
        ExportXMLElement(nullptr, root, data);
        // No further item or closing node may follow the last optional leaf, so it gets its turn
        // here.
        if (blank_) DropBlank();
        walked = true;
    } catch (const EVXException& e) {
        VXMessageBox(e.Message(), TVXString("Chyba!!"), MB_OK | MB_ICONSTOP);
    } catch (const std::exception& e) {
        VXMessageBox(TVXString(e.what()), TVXString("Chyba!!"), MB_OK | MB_ICONSTOP);
    } catch (...) {
        VXMessageBox("Neznáma chyba."_vx, TVXString("Chyba!!"), MB_OK | MB_ICONSTOP);
    }
    const bool passed = walked && m_root && m_root->Check();
    // The file does not depend on passed: a tree with faults is written too, and the caller learns
    // of them from the result.
    if (toFile && m_root) {
        // The whole document first; the file is replaced only when it is complete.
        XSD::File out;
        WriteDocument(out);
        const std::unique_ptr<TMemoryStream> bytes = out.TakeMemoryStream();
        try {
            SaveReplacing(XMLFileName, *bytes);
        } catch (const EVXException& e) {
            VXMessageBox(e.Message(), TVXString("Chyba!!"), MB_OK | MB_ICONSTOP);
            return false;
        }
    }
    return passed;
}

// On success the caller owns the stream and has to delete it; on failure stream is null and the
// message has already been shown. The tree is not changed, so the document can be generated again.
bool TVXXSDExporter::GenerateMemoryStream(TMemoryStream*& stream) {
    stream = nullptr;
    XSD::File out;
    try {
        WriteDocument(out);
    } catch (const EVXException& e) {
        VXMessageBox(e.Message(), "Chyba při ukládání do souboru!!"_vx, MB_OK | MB_ICONSTOP);
        return false;
    } catch (...) {
        VXMessageBox("Neznáma  chyba při ukládání do souboru"_vx, TVXString("Chyba!!"), MB_OK | MB_ICONSTOP);
        return false;
    }
    stream = out.TakeMemoryStream().release();
    return true;
}

// Writes the tree of the last export to XMLFileName without walking the data again. The whole
// document is built in memory first, so a failure while building it leaves an existing file as it
// was.
bool TVXXSDExporter::GenerateFile() {
    try {
        XSD::File out;
        WriteDocument(out);
        SaveReplacing(XMLFileName, *out.TakeMemoryStream());
    } catch (const EVXException& e) {
        VXMessageBox(e.Message(), "Chyba při ukládání do souboru!!"_vx, MB_OK | MB_ICONSTOP);
        return false;
    } catch (...) {
        VXMessageBox("Neznáma  chyba při ukládání do souboru"_vx, TVXString("Chyba!!"), MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

// Collects the faults recorded in the tree since the last ExportToXml began; empty when there is
// no tree. The log is local, so repeated calls do not add up.
TVXString TVXXSDExporter::GetErrors() {
    if (!m_root) return TVXString("");
    XSD::HalvernLog log;
    m_root->CollectErrors(log);
    TVXString out("");
    log.GenerateOutput(out);
    return out;
}

// Works like GetErrors, with the tree's warnings in place of its errors.
TVXString TVXXSDExporter::GetWarnings() {
    if (!m_root) return TVXString("");
    XSD::HalvernLog log;
    m_root->CollectWarnings(log);
    TVXString out("");
    log.GenerateOutput(out);
    return out;
}
