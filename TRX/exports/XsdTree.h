#pragma once
// The output tree of an XML export: one item for every element or attribute that may be written,
// with its value, occurrence code and fault; tested against the occurrence rules, gathered into
// errors and warnings by element path, and written as indented XML.

#include "XsdElement.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TStream;
class TMemoryStream;
class TVXString;

namespace XSD {

class HalvernLog;
class Leaf;

enum Encoding_t : uint8_t { UTF8 = 0, WCP1250 = 1 };

// The encoding every writer uses; the exporter sets it at each export.
Encoding_t& OutputEncoding();

// The XML text of a value: markup characters as entities, control characters below 0x20 other
// than CR and LF dropped, every other byte as it is.
std::string EscapeXml(const std::string& text);

// Receives the XML text, in UTF-8 or as the 8-bit text, with the indentation of the current level.
// A memory file gathers the text in a buffer of its own and hands it to its stream in large pieces.
class File {
public:
    // A memory stream of its own.
    File();
    // Takes the stream over; every piece goes to it at once.
    explicit File(std::unique_ptr<TStream> stream);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // In UTF-8 the text up to its first NUL, converted from cp1250; the 8-bit text as it is.
    void Write(std::string_view text);
    // The text as EscapeXml makes it, then as Write writes it.
    void WriteEscaped(std::string_view text);
    // Bytes that read the same in both encodings (ASCII without NUL), as they are.
    void WriteBytes(const char* bytes, size_t count);
    void OpenTag(std::string_view name);
    void CloseTag(std::string_view name);
    // A name as a C string, which holds no NUL to stop at.
    void OpenTag(const char* name);
    void CloseTag(const char* name);
    void Indent() { indent_ += 2; }
    void Unindent() { indent_ -= 2; }
    void NewLine();
    // The next text overwrites the last two bytes (the blanks of the last line's indentation).
    void StepBack();
    // The memory stream, handed over to the caller; null for a file or once handed over.
    std::unique_ptr<TMemoryStream> TakeMemoryStream();
    // The stream with everything written so far.
    TStream* Stream();

private:
    void Append(const char* text, size_t count);
    void AppendText(std::string_view text);
    void Flush();
    void Written() {
        if (!memory_ || pending_.size() >= kFlushAt) Flush();
    }

    static constexpr size_t kFlushAt = size_t(1) << 20;
    std::unique_ptr<TStream> stream_;
    bool memory_ = false;
    std::string pending_; // text not yet in the stream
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

    // Items are laid out one after another in blocks of their own, in the order the walk makes
    // them, and an item dropped right after it was made gives its room back.
    static void* operator new(size_t size);
    static void operator delete(void* item, size_t size) noexcept;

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
    const char* NameText() const { return element && element->name ? element->name : ""; }

    uint8_t status = Untested;
    uint8_t occur;
    Tree* m_parent = nullptr;
    Attributes attributes;
    std::string message;
    const Element* element;
    // The element's own "label|section" text, "" without one.
    const char* label;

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
    // Without a value yet.
    explicit Leaf(const Element* element) : EmptyLeaf(element) {}
    Leaf(const Element* element, const std::string& value);
    bool IsVoid() const override;
    void WriteContent(File& out) const override;
    bool CheckContent() override;
    bool IsEmpty() const override { return value_.empty(); }
    // Trimmed of blanks and control characters at both ends.
    void SetValue(std::string_view value);
    void SetValue(std::string&& value);
    void SetValue(const std::string& value) { SetValue(std::string_view(value)); }
    void SetValue(const char* value) { SetValue(std::string_view(value)); }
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
    // A node that had children is not empty, also when all of them were dropped.
    bool IsEmpty() const override { return children_.empty() && !dropped_; }
    const std::vector<std::unique_ptr<Tree>>& Children() const { return children_; }
    void Reserve(size_t children) { children_.reserve(children); }
    // Removes the last child when it is a plain leaf that nothing can tell from an absent one:
    // optional or excluded, without value, fault, message or attributes, not yet tested. Whether
    // it was removed.
    bool DropIfBlank(const Tree* child);

private:
    std::vector<std::unique_ptr<Tree>> children_;
    bool dropped_ = false;
};

} // namespace XSD
