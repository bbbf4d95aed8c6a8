#pragma once
// The XML export component: walks a schema table over a tree of data objects, tests every simple
// value by its restrictions, asks the valuer whether an adjusted value may go out, builds the
// output tree, tests it by the occurrence rules and writes indented XML, or gives the Czech error
// and warning lists by element.

#include "VXString.h"
#include "XsdTree.h"

#include <cstdint>
#include <functional>
#include <memory>

class TMemoryStream;
class TStream;
class TVXDataObject;
class TVXDataClass;
class TWPRtfStorage;
struct BookCodeItem;

namespace XSD {
struct Element;
struct ElementArrayDefs;
class BasicType;
} // namespace XSD

// The plain text (cp1250, CR LF between paragraphs) of a stored rich text. The program installs
// it; until then rich items read as empty texts.
using TXSDRichPlainText = TVXString (*)(const TWPRtfStorage& storage);
void SetXSDRichPlainText(TXSDRichPlainText convert);
TXSDRichPlainText XSDRichPlainText();

// The record of one set bit of a FlagSet: "Value" (Dword) holds the bit's number.
TVXDataClass* DC_BOOKCODE();

class TVXXSDExporter {
public:
    using Encoding_t = XSD::Encoding_t;

    TVXXSDExporter();
    ~TVXXSDExporter();
    TVXXSDExporter(const TVXXSDExporter&) = delete;
    TVXXSDExporter& operator=(const TVXXSDExporter&) = delete;

    TVXString XMLFileName;
    Encoding_t XMLFormat = XSD::UTF8;

    std::function<int(TVXXSDExporter* Sender, char choice, XSD::Element* element, TVXDataObject* data)>
        OnProcessChoices;
    std::function<bool(TVXXSDExporter* Sender, XSD::Element* pelement, const BookCodeItem* tabulka,
                       uint32_t index, TVXString& key, TVXString& cis_p1)>
        OnProcessBookCode;
    std::function<int(TVXXSDExporter* Sender, XSD::Element* pelement, TVXDataObject* data)>
        OnProcessSpecialType;
    std::function<int(TVXXSDExporter* Sender, XSD::Element* pelement, TVXDataObject* data)> OnEditOccurance;
    std::function<bool(TVXXSDExporter* Sender, XSD::Element* pelement, TVXString& strValue, double& hod,
                       TVXDataObject* data)>
        OnEditValue;

    // Builds and tests the output tree; with toFile also writes XMLFileName (beside it first, so
    // that a failure leaves an earlier file as it was).
    bool ExportToXml(XSD::Element* root, TVXDataObject* data, bool toFile);
    // The XML of the last export in a new memory stream that the caller then owns (null on failure).
    bool GenerateMemoryStream(TMemoryStream*& stream);
    bool GenerateFile();
    TVXString GetErrors();
    TVXString GetWarnings();
    TVXString GetXmlHeader() const;
    void SetConstraint(XSD::Element* record, const TVXString& text);

    // Building blocks of the walk, also for handlers that fill content themselves.
    XSD::Tree* AddNode(XSD::Element* record, TVXDataObject* data);
    XSD::Tree* AddLeaf(XSD::Element* record, const TVXString& value, TVXDataObject* data);
    XSD::Tree* AddEmptyLeaf(XSD::Element* record, TVXDataObject* data);
    XSD::Leaf* AddAttribute(const TVXString& value, XSD::Element* record, TVXDataObject* data);
    void ReturnToParent();
    // The fault of the current item; the walk goes on.
    void ThrowException(const TVXString& message, XSD::Element* record);
    bool ExportXMLElement(XSD::Element* parent, XSD::Element* array, TVXDataObject* data);
    void PreExportXMLElement(XSD::Element* array, TVXDataObject* data);
    TVXString ProcessSimpleType(XSD::Element* record, TVXDataObject* data);
    bool GetIntegerData(XSD::Element* record, TVXDataObject* data, double& value, int* width = nullptr);
    bool GetStringData(XSD::Element* record, TVXDataObject* data, TVXString& text);
    int GetBookCodeData(XSD::Element* record, TVXDataObject* data, TVXString& code);
    bool ProcessAttributes(XSD::Element* attributes, TVXDataObject* data);
    bool ProcessRestrException(XSD::Element* record);
    XSD::ElementArrayDefs* SelectChoice(uint32_t code, XSD::ElementArrayDefs* table);
    bool IsBitSet(uint32_t mask, int bit, int width) const;

    std::unique_ptr<XSD::Tree> m_root;
    XSD::Tree* Current() const { return current_; }

private:
    struct ItemValue;
    // Where the walk found an element's data item last: the class and the row's position in it.
    struct ItemSlot {
        const XSD::Element* element = nullptr;
        const TVXDataClass* dataClass = nullptr;
        uint32_t position = 0;
    };
    class EditedText;

    XSD::Tree* Attach(std::unique_ptr<XSD::Tree> item, XSD::Element* record, TVXDataObject* data, bool node);
    void RequireOccurance() const;
    void BookCodeElement(XSD::Element* record, TVXDataObject* data);
    void DateElement(XSD::Element* record, TVXDataObject* data);
    void YearElement(XSD::Element* record, TVXDataObject* data);
    void FlagSetElement(XSD::Element* record, TVXDataObject* data);
    void CodeChoiceElement(XSD::Element* record, TVXDataObject* data);
    // The XML of the last tree into the writer; exceptions are the caller's.
    void WriteDocument(XSD::File& out);
    void SetCurrentValue(const TVXString& value);
    // The value into the leaf the walk added for it, or as SetCurrentValue sets it.
    void SetLeafValue(XSD::Tree* leaf, std::string&& value);
    // ProcessSimpleType's value; false gives an empty one.
    bool SimpleValue(XSD::Element* record, TVXDataObject* data, std::string& value);
    template <class Holder> bool Evaluated(XSD::Element* record, Holder& holder, std::string& value);
    // The item's text, as the valuer may edit it (the handler's answer); shown holds it after.
    bool EditString(XSD::Element* record, TVXDataObject* data, TVXString& shown);
    bool ReadItem(XSD::Element* record, TVXDataObject* data, ItemValue& value);
    // The place of the element's data item in the record for a typed accessor, or null where it
    // must be asked for by name.
    void* ItemPlace(const XSD::Element* record, TVXDataObject* data, uint8_t type);

    // Drops the last plain leaf when it stayed blank, before the walk goes on from it; true when
    // it is gone, the walk then standing at its parent.
    bool DropBlank();

    XSD::Tree* current_ = nullptr;
    XSD::Tree* receiving_ = nullptr;
    // The leaf of an optional value that may turn out blank: nothing in the tree or the messages
    // would tell it from an absent one, so it goes before the walk moves on.
    XSD::Tree* blank_ = nullptr;
    std::unique_ptr<ItemSlot[]> slots_;
    // The text handed to OnEditValue, kept from value to value; a handler that exports in the
    // middle of its answer gets one of its own.
    std::unique_ptr<TVXString> edited_;
    int editing_ = 0;
};

// The program's one exporter (the main window's VXXSDExporter1), kept here so that the package for
// the bank's system finds it; default properties, handlers installed by the main window.
TVXXSDExporter& ProgramXSDExporter();
