#pragma once
// The output tree of an XML export: one item for every element or attribute that may be written,
// with its value, occurrence code and fault; tested against the occurrence rules, gathered into
// errors and warnings by element path, and written as indented XML.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TStream;
class TMemoryStream;
class TVXString;

namespace XSD {

struct Element;
class HalvernLog;
class Leaf;

enum Encoding_t : uint8_t { UTF8 = 0, WCP1250 = 1 };

// The encoding every writer uses; the exporter sets it at each export.
Encoding_t& OutputEncoding();

// The XML text of a value: markup characters as entities, control characters below 0x20 other
// than CR and LF dropped, every other byte as it is.
std::string EscapeXml(const std::string& text);

// Receives the XML text, in UTF-8 or as the 8-bit text, with the indentation of the current level.
class File {
public:
    // A memory stream of its own.
    File();
    // Takes the stream over.
    explicit File(std::unique_ptr<TStream> stream);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    void Write(const std::string& text);
    void OpenTag(const std::string& name);
    void CloseTag(const std::string& name);
    void Indent() { indent_ += 2; }
    void Unindent() { indent_ -= 2; }
    void NewLine();
    // The next text overwrites the last two bytes (the blanks of the last line's indentation).
    void StepBack();
    // The memory stream, handed over to the caller; null for a file or once handed over.
    std::unique_ptr<TMemoryStream> TakeMemoryStream();
    TStream* Stream() { return stream_.get(); }

private:
    std::unique_ptr<TStream> stream_;
    bool memory_ = false;
    std::string utf8_; // a piece's UTF-8, reused from piece to piece
    int32_t indent_ = 0;
};

using Attributes = std::vector<std::unique_ptr<Leaf>>;

class Tree {
public:
    enum Status : uint8_t { Untested = 0, Valid = 1, Faulty = 2 };

    explicit Tree(const Element* element);
    virtual ~Tree();
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    // Links the item in (a leaf passes it to its parent, so it becomes a sibling); the item.
    virtual Tree* Add(std::unique_ptr<Tree> item) = 0;
    virtual bool IsLeaf() const = 0;
    virtual bool IsVoid() const = 0;
    virtual void WriteContent(File& out) const = 0;
    virtual bool CheckContent() = 0;
    virtual void CollectChildWarnings(HalvernLog& log) = 0;
    virtual void CollectOwnErrors(HalvernLog& log) = 0;
    virtual bool IsEmpty() const = 0;

    // The occurrence test; true when the item passed or is not required. An item still NotSet
    // raises EVXException.
    bool Check();
    void CollectErrors(HalvernLog& log);
    void CollectWarnings(HalvernLog& log);
    // "label:label…|section" from the item's and its ancestors' labels.
    std::string MessagePath() const;
    // Leaves out faulty, excluded and empty items; an untested item raises EVXException.
    void Write(File& out) const;
    bool IsInExcludedBranch() const;
    void SetFault(const std::string& text);
    Leaf* AddAttribute(const std::string& value, const Element* record);

    // The element's name, "" without a record.
    std::string Name() const;

    uint8_t status = Untested;
    Tree* m_parent = nullptr;
    Attributes attributes;
    std::string message;
    const Element* element;
    uint8_t occur;
    std::string label;

protected:
    static const char* MissingText();
};

// An element without content, written only with attributes.
class EmptyLeaf : public Tree {
public:
    using Tree::Tree;
    Tree* Add(std::unique_ptr<Tree> item) override;
    bool IsLeaf() const override { return true; }
    bool IsVoid() const override { return attributes.empty(); }
    void WriteContent(File& out) const override;
    bool CheckContent() override;
    void CollectChildWarnings(HalvernLog&) override {}
    void CollectOwnErrors(HalvernLog& log) override;
    bool IsEmpty() const override { return attributes.empty(); }
};

class Leaf : public EmptyLeaf {
public:
    Leaf(const Element* element, const std::string& value);
    bool IsVoid() const override;
    void WriteContent(File& out) const override;
    bool CheckContent() override;
    bool IsEmpty() const override { return value_.empty(); }
    // Trimmed of blanks and control characters at both ends.
    void SetValue(const std::string& value);
    const std::string& Value() const { return value_; }

private:
    std::string value_;
};

class Node : public Tree {
public:
    using Tree::Tree;
    Tree* Add(std::unique_ptr<Tree> item) override;
    bool IsLeaf() const override { return false; }
    bool IsVoid() const override;
    void WriteContent(File& out) const override;
    bool CheckContent() override;
    void CollectChildWarnings(HalvernLog& log) override;
    void CollectOwnErrors(HalvernLog& log) override;
    bool IsEmpty() const override { return children_.empty(); }
    const std::vector<std::unique_ptr<Tree>>& Children() const { return children_; }

private:
    std::vector<std::unique_ptr<Tree>> children_;
};

} // namespace XSD
