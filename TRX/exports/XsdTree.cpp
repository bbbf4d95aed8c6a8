/*
 * Holds an export's items as a tree, tests them against their occurrence codes, gathers their
 * faults by path and writes the rest as XML. Check has to run before Tree::Write: it turns
 * Untested into Valid or Faulty, and Write skips the faulty items and raises on an untested one
 * unless it is excluded. CollectErrors and CollectWarnings read the same status together with the
 * messages that SetFault left. The XML goes through File, which converts it piece by piece into a
 * pending buffer and passes that on to the stream. The items' memory comes from 256 KiB blocks
 * that a thread fills one after another and that free themselves with their last item.
 */
#include "XsdTree.h"
#include "Cp1250.h"

#include "VXException.h"
#include "VXStream.h"
#include "VXString.h"
#include "XsdDefs.h"
#include "XsdElement.h"
#include "XsdHalvernLog.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <typeinfo>

namespace XSD {

namespace {

// The text without blanks and control characters at both ends.
std::string_view Trimmed(std::string_view text) {
    size_t first = 0, last = text.size();
    // The cast matters: where char is signed, a cp1250 letter from 0x80 up would be negative and
    // be cut as if it were a blank. Text of blanks alone ends as an empty view, since both loops
    // stop where first meets last.
    while (first < last && static_cast<unsigned char>(text[first]) <= 0x20)
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 0x20)
        --last;
    return text.substr(first, last - first);
}

// The UTF-8 of every cp1250 byte from 0x80 on, as TVXString::ToUTF8 converts it.
struct Utf8Table {
    // The sequences have no terminating NUL, so a reader must take the length from size. In cp1250
    // the byte 0x8A is U+0160 and becomes the two bytes C5 A0; 0x80 is U+20AC and becomes the
    // three bytes E2 82 AC.
    char bytes[128][3];
    uint8_t size[128];
    Utf8Table() {
        for (int c = 0x80; c < 0x100; ++c) {
            const char16_t u = Cp1250ToUnicode(static_cast<unsigned char>(c));
            char* b = bytes[c - 0x80];
            if (u < 0x80) {
                b[0] = static_cast<char>(u);
                size[c - 0x80] = 1;
            } else if (u < 0x800) {
                b[0] = static_cast<char>(0xC0 | (u >> 6));
                b[1] = static_cast<char>(0x80 | (u & 0x3F));
                size[c - 0x80] = 2;
            } else {
                b[0] = static_cast<char>(0xE0 | (u >> 12));
                b[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                b[2] = static_cast<char>(0x80 | (u & 0x3F));
                size[c - 0x80] = 3;
            }
        }
    }
};

const Utf8Table& Utf8Of() {
    static const Utf8Table table;
    return table;
}

// What EscapeXml makes of a byte: 0 the byte itself, 1 nothing, otherwise the entity's index + 2.
enum : uint8_t { kKeep = 0, kDrop = 1, kEntity = 2 };
// The order is tied to the kEntity offsets in EscapeTable, and kEntityLengths must give the exact
// length of each text, because the entities are appended by length.
constexpr const char* kEntities[] = {"&lt;", "&gt;", "&amp;", "&quot;", "&apos;"};
constexpr uint8_t kEntityLengths[] = {4, 4, 5, 6, 6};

struct EscapeTable {
    uint8_t action[256];
    // Zero-filling makes every byte kKeep first, so only the exceptions are set. Tab and NUL fall
    // under the dropped range; CR and LF are put back after the loop and so must stay behind it.
    constexpr EscapeTable() : action() {
        for (int c = 0; c < 0x20; ++c)
            action[c] = kDrop;
        action[static_cast<unsigned char>('\r')] = kKeep;
        action[static_cast<unsigned char>('\n')] = kKeep;
        action[static_cast<unsigned char>('<')] = kEntity + 0;
        action[static_cast<unsigned char>('>')] = kEntity + 1;
        action[static_cast<unsigned char>('&')] = kEntity + 2;
        action[static_cast<unsigned char>('"')] = kEntity + 3;
        action[static_cast<unsigned char>('\'')] = kEntity + 4;
    }
};
constexpr EscapeTable kEscape;

[[noreturn]] void Raise(const std::string& text) {
    throw EVXException(TVXString(text.c_str()));
}

// Label and section part; a label without a bar leaves the section empty.
void Split(const char* text, std::string& label, std::string& section) {
    TVXString l, s;
    ExtractHlaska(text, l, s);
    label = l.c_str();
    section = s.c_str();
}

// The blocks the tree's items live in. A block is aligned to its size, so an item finds its block
// from its own address; it counts its items (and one more while its thread still fills it) and
// goes when the count reaches zero, on whichever thread that happens.
constexpr size_t kBlockSize = size_t(256) * 1024;
constexpr size_t kItemAlign = alignof(std::max_align_t);

// The count starts at one for the thread that fills the block, so the block can't go while that
// thread still places items in it, even if all its items are already deleted. Only the count is
// atomic: next and end are used by the filling thread alone.
struct ItemBlock {
    std::atomic<size_t> items{1};
    char* next = nullptr;
    char* end = nullptr;
};
// The header's size rounded up to the item alignment, so that the first item is aligned too: a
// header of 24 bytes with an alignment of 16 takes 32.
constexpr size_t kBlockHead = (sizeof(ItemBlock) + kItemAlign - 1) / kItemAlign * kItemAlign;

ItemBlock* BlockOf(void* item) {
    // Clears the low 18 bits, as 256 KiB is 2 to the 18th: an item at 0x45010 lies in the block at
    // 0x40000. This holds only while kBlockSize is a power of two and blocks are allocated aligned
    // to it.
    return reinterpret_cast<ItemBlock*>(reinterpret_cast<uintptr_t>(item) & ~(uintptr_t(kBlockSize) - 1));
}

void Release(ItemBlock* block) {
    // fetch_sub returns the count before the subtraction, so 1 means this was the last holder. The
    // acquire-release order makes what other threads did to their items visible before the memory
    // is freed.
    if (block->items.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        block->~ItemBlock();
        std::free(block);
    }
}

// The block the thread fills; given up when the thread ends.
struct FilledBlock {
    ItemBlock* block = nullptr;
    ~FilledBlock() {
        ItemBlock* const last = block;
        block = nullptr;
        if (last) Release(last);
    }
};
thread_local FilledBlock filled;

} // namespace

void* Tree::operator new(size_t size) {
    // operator delete must round in the same way, or it would not recognise the last item by its
    // end. With an alignment of 16, a request of 200 bytes takes 208.
    size = (size + kItemAlign - 1) / kItemAlign * kItemAlign;
    if (size > kBlockSize - kBlockHead) throw std::bad_alloc();
    ItemBlock* block = filled.block;
    if (!block || static_cast<size_t>(block->end - block->next) < size) {
        void* room = std::aligned_alloc(kBlockSize, kBlockSize);
        if (!room) throw std::bad_alloc();
        auto* fresh = new (room) ItemBlock;
        fresh->next = static_cast<char*>(room) + kBlockHead;
        fresh->end = static_cast<char*>(room) + kBlockSize;
        // Gives up only this thread's own count; the full block lives on until its last item is
        // deleted. It happens after the new block was obtained, so a failed allocation leaves the
        // old one in use.
        if (block) Release(block);
        filled.block = block = fresh;
    }
    void* item = block->next;
    block->next += size;
    // Relaxed order is enough, because the filling thread's own count already keeps the block
    // alive.
    block->items.fetch_add(1, std::memory_order_relaxed);
    return item;
}

// The size must be that of the object's real class, which the virtual destructor of Tree ensures
// when an item is deleted through a base pointer.
void Tree::operator delete(void* item, size_t size) noexcept {
    if (!item) return;
    size = (size + kItemAlign - 1) / kItemAlign * kItemAlign;
    ItemBlock* block = BlockOf(item);
    // The last item made, dropped at once: its room serves the next one.
    if (block == filled.block && static_cast<char*>(item) + size == block->next)
        block->next = static_cast<char*>(item);
    Release(block);
}

Encoding_t& OutputEncoding() {
    // One setting for the whole process, without a lock. File asks for it at each piece of text,
    // so a change in the middle of a document would mix two encodings in it.
    static Encoding_t encoding = UTF8;
    return encoding;
}

std::string EscapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const uint8_t action = kEscape.action[static_cast<unsigned char>(c)];
        if (action == kKeep)
            out += c;
        else if (action >= kEntity)
            out.append(kEntities[action - kEntity], kEntityLengths[action - kEntity]);
        // No control character can break the document.
    }
    return out;
}

File::File() : stream_(std::make_unique<TMemoryStream>()), memory_(true) {
    pending_.reserve(64 * 1024);
}

File::File(std::unique_ptr<TStream> stream) : stream_(std::move(stream)) {}

// Does not flush. It is defined here because destroying the stream needs the complete type, which
// the header only declares.
File::~File() = default;

void File::Flush() {
    // Once the stream was handed over there is nowhere to write, and the pending text is simply
    // discarded.
    if (stream_ && !pending_.empty())
        stream_->WriteBuffer(pending_.data(), static_cast<int64_t>(pending_.size()));
    pending_.clear();
}

void File::Append(const char* p, size_t n) {
    if (OutputEncoding() != UTF8) {
        pending_.append(p, n);
        return;
    }
    // Plain ASCII, which most of the text is, goes as it is (told eight bytes at a time); the
    // rest by the table.
    size_t plain = 0;
    // Looks for a set top bit in eight bytes at once; memcpy allows any alignment of the text.
    // With the first non-ASCII byte at index 10, the first word passes, the second stops the loop
    // at 8, and the byte loop below goes on to 10.
    for (uint64_t word = 0; plain + 8 <= n; plain += 8) {
        std::memcpy(&word, p + plain, 8);
        if (word & 0x8080808080808080ull) break;
    }
    while (plain < n && static_cast<unsigned char>(p[plain]) < 0x80)
        ++plain;
    pending_.append(p, plain);
    if (plain == n) return;
    p += plain;
    n -= plain;
    // Fetched only now, so the table is not built for text that is pure ASCII. From here runs of
    // ASCII, copied whole, alternate with bytes converted one by one.
    const Utf8Table& utf8 = Utf8Of();
    const char* const end = p + n;
    while (p != end) {
        const char* run = p;
        while (p != end && static_cast<unsigned char>(*p) < 0x80)
            ++p;
        pending_.append(run, static_cast<size_t>(p - run));
        for (; p != end && static_cast<unsigned char>(*p) >= 0x80; ++p) {
            const unsigned c = static_cast<unsigned char>(*p) - 0x80u;
            pending_.append(utf8.bytes[c], utf8.size[c]);
        }
    }
}

void File::AppendText(std::string_view text) {
    // The cp1250 text up to its first NUL in UTF-8, as TVXString::ToUTF8 converts it.
    if (OutputEncoding() == UTF8)
        if (const void* nul = std::memchr(text.data(), 0, text.size()))
            text = text.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - text.data()));
    Append(text.data(), text.size());
}

void File::Write(std::string_view text) {
    if (!stream_ || text.empty()) return;
    AppendText(text);
    Written();
}

void File::WriteEscaped(std::string_view text) {
    if (!stream_) return;
    // The escaped text holds no NUL, so it goes whole.
    const char* p = text.data();
    const char* const end = p + text.size();
    // Copies each run of unchanged bytes at once, then deals with the byte that ended it: "a<b"
    // gives "a", "&lt;" and "b". A NUL is dropped and the text after it is kept, whereas Write in
    // UTF-8 stops there. Entities are ASCII and need no conversion.
    while (p != end) {
        const char* run = p;
        uint8_t action = kKeep;
        while (p != end && (action = kEscape.action[static_cast<unsigned char>(*p)]) == kKeep)
            ++p;
        Append(run, static_cast<size_t>(p - run));
        if (p == end) break;
        if (action >= kEntity) pending_.append(kEntities[action - kEntity], kEntityLengths[action - kEntity]);
        ++p;
    }
    Written();
}

void File::WriteBytes(const char* bytes, size_t count) {
    if (!stream_ || count == 0) return;
    // A large block goes straight to the stream rather than through the buffer.
    if (count >= kFlushAt) {
        // What is pending comes earlier in the document, so it must reach the stream first.
        Flush();
        stream_->WriteBuffer(bytes, static_cast<int64_t>(count));
        return;
    }
    pending_.append(bytes, count);
    Written();
}

void File::OpenTag(std::string_view name) {
    if (!stream_) return;
    pending_ += '<';
    AppendText(name);
    Written();
}

void File::OpenTag(const char* name) {
    if (!stream_) return;
    pending_ += '<';
    Append(name, std::strlen(name));
    Written();
}

void File::CloseTag(const char* name) {
    if (!stream_) return;
    pending_ += "</";
    Append(name, std::strlen(name));
    pending_ += '>';
    Written();
}

void File::CloseTag(std::string_view name) {
    if (!stream_) return;
    pending_ += "</";
    AppendText(name);
    pending_ += '>';
    Written();
}

void File::NewLine() {
    if (!stream_) return;
    pending_ += "\r\n";
    if (indent_ > 0) pending_.append(static_cast<size_t>(indent_), ' ');
    Written();
}

void File::StepBack() {
    if (!stream_) return;
    // The two bytes match the step of Indent. They are normally still in the buffer; if a flush
    // has just emptied it, the stream itself is moved back and the next write covers them.
    if (pending_.size() >= 2) {
        pending_.resize(pending_.size() - 2);
        return;
    }
    Flush();
    stream_->Seek(-2, soFromCurrent);
}

TStream* File::Stream() {
    Flush();
    return stream_.get();
}

std::unique_ptr<TMemoryStream> File::TakeMemoryStream() {
    // After the hand-over stream_ is null, which turns the later writing calls into no-ops and
    // makes a second call return null. The cast is sound because memory_ is set only by the
    // constructor that makes a TMemoryStream.
    if (!memory_ || !stream_) return nullptr;
    Flush();
    memory_ = false;
    return std::unique_ptr<TMemoryStream>(static_cast<TMemoryStream*>(stream_.release()));
}

// Without a record the item is NotSet, which Check refuses, so a code must be assigned first. The
// label is a pointer into the record, not a copy, so the record has to outlive the item.
Tree::Tree(const Element* element)
    : occur(element ? element->occur : static_cast<uint8_t>(NotSet)), element(element),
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
    // An empty item passes only when it is optional. One that is already Faulty stays so however
    // often this runs, and its content is not visited. The result differs from the status: an
    // optional item that failed becomes Faulty, yet true is returned, so its parent stays valid
    // and Write leaves just this item out.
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
    // The faults of an optional item don't spoil the document; CollectWarnings reports them
    // instead.
    if (occur == Optional || occur == Excluded) return;
    for (const auto& attribute : attributes)
        attribute->CollectErrors(log);
    CollectOwnErrors(log);
}

void Tree::CollectWarnings(HalvernLog& log) {
    if (occur == Excluded) return;
    const bool reported = occur == Optional && *label && status == Faulty;
    for (const auto& attribute : attributes)
        attribute->CollectWarnings(log);
    if (reported) {
        // Must be built before the item is cut loose, while its ancestors can still be reached.
        const std::string path = MessagePath();
        HalvernLog own;
        // Cut loose, so that the paths inside the item stop at it.
        Tree* const parent = m_parent;
        const char* const ownLabel = label;
        m_parent = nullptr;
        label = "";
        // Called directly, because CollectErrors would return at once for an optional item. A leaf
        // adds nothing here, as its path is empty without label and parent, so its message is
        // added below. A node is reported only when it isn't void: an optional group in which
        // nothing was filled in is dropped without a warning.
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
    // Runs after parent and label are restored, so that warnings from deeper items carry their
    // full path.
    CollectChildWarnings(log);
}

std::string Tree::MessagePath() const {
    std::string path, remembered;
    const Tree* at;
    if (!*label) {
        at = m_parent;
        while (at && !*at->label)
            at = at->m_parent;
    } else {
        Split(label, path, remembered);
        at = m_parent;
    }
    // Climbs until an ancestor has no label, putting each label in front. A section found higher
    // up replaces a lower one, so the outermost wins: "Ulice" under "Adresa|Klient" gives
    // "Adresa:Ulice|Klient".
    for (; at && *at->label; at = at->m_parent) {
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
    // The start tag stays open here so that attributes can follow; WriteContent ends it with ">"
    // or " />".
    out.OpenTag(NameText());
    for (const auto& attribute : attributes) {
        out.Write(" ");
        out.Write(attribute->NameText());
        out.Write("=\"");
        out.WriteEscaped(attribute->Value());
        out.Write("\"");
    }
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
    // The returned pointer stays valid when the vector grows, since only the owning pointers move.
    // The attribute gets no parent, so its message path consists of its own label alone.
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
    // An item with neither a label of its own nor a labelled ancestor has no path, and its fault
    // is not logged.
    if (!path.empty()) log.Add(path, message.empty() ? MissingText() : message);
}

Leaf::Leaf(const Element* element, const std::string& value) : EmptyLeaf(element) {
    SetValue(value);
}

bool Leaf::IsVoid() const {
    // A required leaf whose value was refused is empty but carries a message; it counts as
    // content, so the optional group around it is still reported.
    return value_.empty() && (occur != Required || message.empty());
}

void Leaf::WriteContent(File& out) const {
    out.Write(">");
    out.WriteEscaped(value_);
    out.CloseTag(NameText());
    out.NewLine();
}

bool Leaf::CheckContent() {
    return status != Faulty && !value_.empty();
}

void Leaf::SetValue(std::string_view value) {
    value_.assign(Trimmed(value));
}

void Leaf::SetValue(std::string&& value) {
    const std::string_view kept = Trimmed(value);
    // When nothing was trimmed the string is taken over without a copy. Otherwise the kept part is
    // copied while the view into the argument is still valid.
    if (kept.size() == value.size()) {
        value_ = std::move(value);
        return;
    }
    value_.assign(kept);
}

Tree* Node::Add(std::unique_ptr<Tree> item) {
    item->m_parent = this;
    children_.push_back(std::move(item));
    return children_.back().get();
}

bool Node::DropIfBlank(const Tree* child) {
    // The exact type is compared, so an EmptyLeaf or a class derived from Leaf is never removed.
    // Only the last child qualifies; if it was also the last item allocated, operator delete gives
    // its room to the next one.
    if (children_.empty() || children_.back().get() != child || typeid(*child) != typeid(Leaf)) return false;
    const auto* leaf = static_cast<const Leaf*>(child);
    if ((leaf->occur != Optional && leaf->occur != Excluded) || leaf->status != Untested ||
        !leaf->Value().empty() || !leaf->message.empty() || !leaf->attributes.empty())
        return false;
    // Deletes the leaf, so the caller's pointer is dead after a true result. Without dropped_, a
    // required node whose children were all blank would look empty and fail Check.
    children_.pop_back();
    dropped_ = true;
    return true;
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
    // Each item ends with a line break and the indentation of its own level, so after the last
    // child two blanks too many are left for the closing tag. At level 0 the text ends in CR LF
    // and two blanks; StepBack takes the blanks away and the closing tag starts at the margin.
    for (const auto& child : children_)
        child->Write(out);
    out.Unindent();
    out.StepBack();
    out.CloseTag(NameText());
    out.NewLine();
}

bool Node::CheckContent() {
    bool all = true;
    // Does not stop at the first failure, because each child needs its status set for the error
    // and warning lists.
    for (const auto& child : children_)
        if (!child->Check()) all = false;
    return all;
}

void Node::CollectChildWarnings(HalvernLog& log) {
    for (const auto& child : children_)
        child->CollectWarnings(log);
}

void Node::CollectOwnErrors(HalvernLog& log) {
    // An empty node answers for itself, and only if it is required; otherwise the children report
    // their own faults, and the optional ones among them stay silent here.
    if (IsEmpty()) {
        if (occur == Required) log.Add(MessagePath(), message.empty() ? MissingText() : message);
        return;
    }
    for (const auto& child : children_)
        child->CollectErrors(log);
}

} // namespace XSD
