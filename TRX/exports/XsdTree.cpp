#include "XsdTree.h"
#include "Cp1250.h"

#include "VXException.h"
#include "VXStream.h"
#include "VXString.h"
#include "XsdDefs.h"
#include "XsdElement.h"
#include "XsdHalvernLog.h"

#include <cstring>

namespace XSD {

namespace {

std::string Trimmed(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= 0x20)
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 0x20)
        --last;
    return text.substr(first, last - first);
}

[[noreturn]] void Raise(const std::string& text) {
    throw EVXException(TVXString(text.c_str()));
}

// Label and section part; a label without a bar leaves the section empty.
void Split(const std::string& text, std::string& label, std::string& section) {
    TVXString l, s;
    ExtractHlaska(text.c_str(), l, s);
    label = l.c_str();
    section = s.c_str();
}

} // namespace

Encoding_t& OutputEncoding() {
    static Encoding_t encoding = UTF8;
    return encoding;
}

std::string EscapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '\r':
        case '\n':
            out += c;
            break;
        default:
            // No control character can break the document.
            if (static_cast<unsigned char>(c) >= 0x20) out += c;
        }
    }
    return out;
}

File::File() : stream_(std::make_unique<TMemoryStream>()), memory_(true) {}

File::File(std::unique_ptr<TStream> stream) : stream_(std::move(stream)) {}

File::~File() = default;

void File::Write(const std::string& text) {
    if (!stream_ || text.empty()) return;
    if (OutputEncoding() != UTF8) {
        stream_->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
        return;
    }
    // The cp1250 text up to its first NUL in UTF-8, as TVXString::ToUTF8 converts it: the plain
    // ASCII that most pieces are goes as it is, the rest through one buffer kept for the file.
    const char* const p = text.c_str();
    const size_t n = std::strlen(p);
    size_t i = 0;
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80)
        ++i;
    if (i == n) {
        stream_->WriteBuffer(p, static_cast<int64_t>(n));
        return;
    }
    utf8_.assign(p, i);
    for (; i < n; ++i) {
        const char16_t u = Cp1250ToUnicode(static_cast<unsigned char>(p[i]));
        if (u < 0x80) {
            utf8_ += static_cast<char>(u);
        } else if (u < 0x800) {
            utf8_ += static_cast<char>(0xC0 | (u >> 6));
            utf8_ += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            utf8_ += static_cast<char>(0xE0 | (u >> 12));
            utf8_ += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            utf8_ += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    stream_->WriteBuffer(utf8_.data(), static_cast<int64_t>(utf8_.size()));
}

void File::OpenTag(const std::string& name) {
    Write("<" + name);
}
void File::CloseTag(const std::string& name) {
    Write("</" + name + ">");
}

void File::NewLine() {
    Write("\r\n" + std::string(indent_ > 0 ? static_cast<size_t>(indent_) : 0, ' '));
}

void File::StepBack() {
    if (stream_) stream_->Seek(-2, soFromCurrent);
}

std::unique_ptr<TMemoryStream> File::TakeMemoryStream() {
    if (!memory_ || !stream_) return nullptr;
    memory_ = false;
    return std::unique_ptr<TMemoryStream>(static_cast<TMemoryStream*>(stream_.release()));
}

Tree::Tree(const Element* element)
    : element(element), occur(element ? element->occur : static_cast<uint8_t>(NotSet)),
      label(element && element->hlaska ? element->hlaska : "") {}

Tree::~Tree() = default;

std::string Tree::Name() const {
    return element && element->name ? element->name : "";
}

const char* Tree::MissingText() {
    static const std::string text = Utf8ToVX(" Chybí vyplněna povinná položka").c_str();
    return text.c_str();
}

bool Tree::Check() {
    if (occur == NotSet) Raise(Name() + ":neznama occurance(occur == NotSet)");
    if (occur == Excluded) return true;
    // A fault the walk attached (a refused value leaves the item empty) keeps the item faulty, so
    // that an optional one is dropped with a warning.
    bool passed = status != Faulty && (IsEmpty() ? occur == Optional : CheckContent());
    for (const auto& attribute : attributes)
        if (!attribute->Check()) passed = false;
    status = passed ? Valid : Faulty;
    return passed || occur != Required;
}

void Tree::CollectErrors(HalvernLog& log) {
    if (occur == Optional || occur == Excluded) return;
    for (const auto& attribute : attributes)
        attribute->CollectErrors(log);
    CollectOwnErrors(log);
}

void Tree::CollectWarnings(HalvernLog& log) {
    if (occur == Excluded) return;
    const bool reported = occur == Optional && !label.empty() && status == Faulty;
    for (const auto& attribute : attributes)
        attribute->CollectWarnings(log);
    if (reported) {
        const std::string path = MessagePath();
        HalvernLog own;
        // Cut loose, so that the paths inside the item stop at it.
        Tree* const parent = m_parent;
        const std::string ownLabel = label;
        m_parent = nullptr;
        label.clear();
        CollectOwnErrors(own);
        for (const auto& attribute : attributes)
            attribute->CollectErrors(own);
        if (IsLeaf()) {
            if (own.StorageSize() == 0 && !message.empty()) {
                own.Add(path, message);
                log.Add(path, own);
            }
        } else if (own.StorageSize() > 0 && !IsVoid()) {
            log.Add(path, own);
        }
        m_parent = parent;
        label = ownLabel;
    }
    CollectChildWarnings(log);
}

std::string Tree::MessagePath() const {
    std::string path, remembered;
    const Tree* at;
    if (label.empty()) {
        at = m_parent;
        while (at && at->label.empty())
            at = at->m_parent;
    } else {
        Split(label, path, remembered);
        at = m_parent;
    }
    for (; at && !at->label.empty(); at = at->m_parent) {
        std::string part, section;
        Split(at->label, part, section);
        if (!section.empty()) remembered = section;
        if (!part.empty()) path = part + ":" + path;
    }
    if (!remembered.empty()) path += "|" + remembered;
    return path;
}

void Tree::Write(File& out) const {
    if (status == Faulty || occur == Excluded) return;
    if (status == Untested) Raise(Name() + ":Export error:Unknown status.");
    if (IsEmpty()) return;
    out.OpenTag(Name());
    for (const auto& attribute : attributes)
        out.Write(" " + attribute->Name() + "=\"" + EscapeXml(attribute->Value()) + "\"");
    WriteContent(out);
}

bool Tree::IsInExcludedBranch() const {
    for (const Tree* at = this; at; at = at->m_parent)
        if (at->occur == Excluded) return true;
    return false;
}

void Tree::SetFault(const std::string& text) {
    message = text;
    status = Faulty;
}

Leaf* Tree::AddAttribute(const std::string& value, const Element* record) {
    attributes.push_back(std::make_unique<Leaf>(record, value));
    return attributes.back().get();
}

Tree* EmptyLeaf::Add(std::unique_ptr<Tree> item) {
    if (!m_parent) Raise(Name() + " Chyba :EmptyLeaf::Add - m_parent == NULL  ");
    return m_parent->Add(std::move(item));
}

void EmptyLeaf::WriteContent(File& out) const {
    out.Write(" />");
    out.NewLine();
}

bool EmptyLeaf::CheckContent() {
    return status != Faulty && !attributes.empty();
}

void EmptyLeaf::CollectOwnErrors(HalvernLog& log) {
    if (status == Valid) return;
    const std::string path = MessagePath();
    if (!path.empty()) log.Add(path, message.empty() ? MissingText() : message);
}

Leaf::Leaf(const Element* element, const std::string& value) : EmptyLeaf(element) {
    SetValue(value);
}

bool Leaf::IsVoid() const {
    return value_.empty() && (occur != Required || message.empty());
}

void Leaf::WriteContent(File& out) const {
    out.Write(">" + EscapeXml(value_));
    out.CloseTag(Name());
    out.NewLine();
}

bool Leaf::CheckContent() {
    return status != Faulty && !value_.empty();
}

void Leaf::SetValue(const std::string& value) {
    value_ = Trimmed(value);
}

Tree* Node::Add(std::unique_ptr<Tree> item) {
    item->m_parent = this;
    children_.push_back(std::move(item));
    return children_.back().get();
}

bool Node::IsVoid() const {
    for (const auto& child : children_)
        if (!child->IsVoid()) return false;
    return true;
}

void Node::WriteContent(File& out) const {
    out.Write(">");
    out.Indent();
    out.NewLine();
    for (const auto& child : children_)
        child->Write(out);
    out.Unindent();
    out.StepBack();
    out.CloseTag(Name());
    out.NewLine();
}

bool Node::CheckContent() {
    bool all = true;
    for (const auto& child : children_)
        if (!child->Check()) all = false;
    return all;
}

void Node::CollectChildWarnings(HalvernLog& log) {
    for (const auto& child : children_)
        child->CollectWarnings(log);
}

void Node::CollectOwnErrors(HalvernLog& log) {
    if (children_.empty()) {
        if (occur == Required) log.Add(MessagePath(), message.empty() ? MissingText() : message);
        return;
    }
    for (const auto& child : children_)
        child->CollectErrors(log);
}

} // namespace XSD
