/*
 * Implements registry calls on two hives, each held as a tree in memory and stored in a file that
 * several processes may share. Calls that read or change keys lock the state mutex, resolve the
 * handle through Lookup, which rereads the file if it changed, and walk the path to the key.
 * Changes go through Modify, which locks across processes, refreshes once more, applies the change
 * and replaces the whole file by rename. Handles store paths rather than tree pointers, because a
 * refresh may replace the tree; a Key pointer holds only until the next Refresh or Modify.
 */
#include "Registry.h"

#include "Cp1250.h"
#include "FileWrite.h"
#include "PlatformFolders.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Hive file, all numbers little-endian:
//   header (32 bytes): "TRXHIVE\0", uint32 version (1), uint32 0, uint64 generation (counts the writes),
//                      uint32 body length, uint32 CRC-32 of the body
//   body: the root key
//   key:   uint32 name length, name, uint64 last write (FILETIME), uint32 value count, values,
//          uint32 subkey count, subkeys
//   value: uint32 name length, name, uint32 type, uint32 data length, data

struct TRegistryKey {
    int hive;                      // index into the hive table
    std::vector<std::string> path; // names from the hive root, as stored
    // The rights asked for at open or create, stored as given; later calls test single bits of it
    // before they act.
    uint32_t access;
};

namespace {

constexpr char kMagic[8] = {'T', 'R', 'X', 'H', 'I', 'V', 'E', '\0'};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 32;
constexpr uint32_t kMaxHiveBytes = 256u << 20;
// Bounds the recursion of the parser as well as the paths callers may create, so a hive written
// here can be read back.
constexpr size_t kMaxDepth = 512;
// Both name limits count bytes, and are applied to callers' names and again when a file is parsed.
// Lowering one would make existing hives with longer names count as damaged.
constexpr size_t kMaxKeyName = 255;
constexpr size_t kMaxValueName = 16383;
// The position is the hive index used throughout, and the name is also the stem of the hive's file
// name.
constexpr const char* kHiveNames[2] = {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};
// A change that finds nothing to do: Modify then writes nothing and answers success.
constexpr int32_t kNoChange = -1;

// ---- names -------------------------------------------------------------------------------------

// Upper case of a cp1250 byte, as Unicode code point: the registry orders names by it.
uint32_t UpperCodePoint(unsigned char c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 0x20u : c;
    // Lower-case letters of the code page and their capitals.
    switch (c) {
    // These letters sit 0x10 above their capitals, so 0x9A becomes 0x8A.
    case 0x9A:
    case 0x9C:
    case 0x9D:
    case 0x9E:
    case 0x9F:
        c = static_cast<unsigned char>(c - 0x10);
        break;
    // From here to 0xBF the distance between a letter and its capital varies, so each pair is
    // spelled out.
    case 0xB3:
        c = 0xA3;
        break;
    case 0xB9:
        c = 0xA5;
        break;
    case 0xBA:
        c = 0xAA;
        break;
    case 0xBE:
        c = 0xBC;
        break;
    case 0xBF:
        c = 0xAF;
        break;
    default:
        // The regular block: 0xE1 becomes 0xC1. 0xF7 is the division sign and 0xFF the dot above,
        // neither of which has a capital.
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7) c = static_cast<unsigned char>(c - 0x20);
    }
    // Code points order differently from bytes: 0x8A (U+0160) sorts after 0xC1 (U+00C1), though
    // its byte is smaller.
    return Cp1250ToUnicode(c);
}

// The single order and equality of names: "run" equals "RUN", and "Run" comes before "RunOnce"
// because a prefix sorts first. The tree's binary searches and the parser's order check depend on
// it, so a change here can make existing hive files count as damaged.
int CompareNames(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const uint32_t x = UpperCodePoint(static_cast<unsigned char>(a[i]));
        const uint32_t y = UpperCodePoint(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

uint64_t NowFileTime() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    // FILETIME counts 100-nanosecond steps from 1601: seconds are multiplied by ten million,
    // nanoseconds divided by 100, and the constant shifts the start from 1970.
    return static_cast<uint64_t>(ts.tv_sec) * 10000000u + static_cast<uint64_t>(ts.tv_nsec) / 100u +
           116444736000000000ull;
}

// ---- the tree ----------------------------------------------------------------------------------

struct Value {
    // May be empty: that is the value callers reach by passing a null name.
    std::string name;
    uint32_t type = REG_NONE;
    // Raw bytes held in a string; zero bytes are ordinary content and no terminator is added.
    std::string data;
};

struct Key {
    std::string name;
    uint64_t lastWrite = 0;
    std::vector<Value> values;                 // sorted by CompareNames
    // Held by pointer so that a Key keeps its address when the vector grows or shifts. Value
    // objects have no such stability: a Value pointer ends with the next insert or erase.
    std::vector<std::unique_ptr<Key>> subkeys; // sorted by CompareNames
};

// Finds the first item whose name is not less than the given one, which is either the match or the
// place to insert. The vector must be sorted by CompareNames; nameOf lets one search serve both
// values and subkeys.
template <class Vec, class Name> auto LowerBound(Vec& v, const std::string& name, Name nameOf) {
    return std::lower_bound(v.begin(), v.end(), name, [&](const auto& item, const std::string& n) {
        return CompareNames(nameOf(item), n) < 0;
    });
}

Key* FindSubkey(Key& key, const std::string& name) {
    auto it = LowerBound(key.subkeys, name,
                         [](const std::unique_ptr<Key>& k) -> const std::string& { return k->name; });
    // The search may stop at the next larger name, so equality is tested separately.
    return it != key.subkeys.end() && CompareNames((*it)->name, name) == 0 ? it->get() : nullptr;
}

Value* FindValue(Key& key, const std::string& name) {
    auto it = LowerBound(key.values, name, [](const Value& v) -> const std::string& { return v.name; });
    return it != key.values.end() && CompareNames(it->name, name) == 0 ? &*it : nullptr;
}

// Does not look for an existing subkey of that name: the caller must have checked with FindSubkey,
// or the list would hold a duplicate that the parser refuses.
Key* AddSubkey(Key& key, const std::string& name, uint64_t now) {
    auto it = LowerBound(key.subkeys, name,
                         [](const std::unique_ptr<Key>& k) -> const std::string& { return k->name; });
    auto child = std::make_unique<Key>();
    child->name = name;
    child->lastWrite = now;
    key.lastWrite = now;
    return key.subkeys.insert(it, std::move(child))->get();
}

void SetValue(Key& key, const std::string& name, uint32_t type, std::string data, uint64_t now) {
    key.lastWrite = now;
    // Overwriting keeps the spelling under which the value was first stored; only type and data
    // change.
    if (Value* v = FindValue(key, name)) {
        v->type = type;
        v->data = std::move(data);
        return;
    }
    auto it = LowerBound(key.values, name, [](const Value& v) -> const std::string& { return v.name; });
    key.values.insert(it, Value{name, type, std::move(data)});
}

bool RemoveValue(Key& key, const std::string& name, uint64_t now) {
    auto it = LowerBound(key.values, name, [](const Value& v) -> const std::string& { return v.name; });
    if (it == key.values.end() || CompareNames(it->name, name) != 0) return false;
    key.values.erase(it);
    // Stamped only when something was really removed, so a miss leaves the key untouched.
    key.lastWrite = now;
    return true;
}

bool RemoveSubkey(Key& key, const std::string& name, uint64_t now) {
    auto it = LowerBound(key.subkeys, name,
                         [](const std::unique_ptr<Key>& k) -> const std::string& { return k->name; });
    if (it == key.subkeys.end() || CompareNames((*it)->name, name) != 0) return false;
    // Erasing the owning pointer frees the whole subtree beneath it.
    key.subkeys.erase(it);
    key.lastWrite = now;
    return true;
}

// ---- the file form -----------------------------------------------------------------------------

uint32_t Crc32(const std::string& bytes, size_t from) {
    // Built once, on the first call. Each entry is the effect of one byte pushed through eight
    // steps of the reflected CRC-32 polynomial, so the loop below can take whole bytes.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones and inverting at the end is the common CRC-32 form; both must stay as
    // they are for stored checksums to match.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i)
        crc = table[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Writes the low byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU64(std::string& out, uint64_t v) {
    PutU32(out, static_cast<uint32_t>(v));
    PutU32(out, static_cast<uint32_t>(v >> 32));
}
void PutBytes(std::string& out, const std::string& s) {
    PutU32(out, static_cast<uint32_t>(s.size()));
    out += s;
}

// Writes the key and, by recursion, everything below it. Counts go ahead of their items because
// the parser needs them first, and the items leave in vector order, which is the sorted order the
// parser insists on.
void PutKey(std::string& out, const Key& key) {
    PutBytes(out, key.name);
    PutU64(out, key.lastWrite);
    PutU32(out, static_cast<uint32_t>(key.values.size()));
    for (const Value& v : key.values) {
        PutBytes(out, v.name);
        PutU32(out, v.type);
        PutBytes(out, v.data);
    }
    PutU32(out, static_cast<uint32_t>(key.subkeys.size()));
    for (const auto& k : key.subkeys)
        PutKey(out, *k);
}

// Does no bounds check: the caller must know that four bytes exist at the position. The cast to
// unsigned char stops bytes from 0x80 up from spreading their sign into the higher bits.
uint32_t GetU32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return v;
}
uint64_t GetU64(const std::string& s, size_t at) {
    return GetU32(s, at) | static_cast<uint64_t>(GetU32(s, at + 4)) << 32;
}

// Reads the body defensively: every length against the bytes left, names sorted and unique.
class Parser {
public:
    // Expects header and body in one string and starts behind the header. The string is held by
    // reference and must outlive the parser.
    explicit Parser(const std::string& bytes) : s_(bytes), pos_(kHeaderSize) {}

    std::unique_ptr<Key> Root() {
        auto root = std::make_unique<Key>();
        // The root must be nameless and the body used up exactly; bytes left over mean that the
        // lengths do not fit the content.
        if (!ReadKey(*root, 0) || !root->name.empty() || pos_ != s_.size()) return nullptr;
        return root;
    }

private:
    // Cannot wrap, because pos_ moves forward only after a check against this same number.
    size_t Left() const { return s_.size() - pos_; }
    bool U32(uint32_t& v) {
        if (Left() < 4) return false;
        v = GetU32(s_, pos_);
        pos_ += 4;
        return true;
    }
    bool U64(uint64_t& v) {
        if (Left() < 8) return false;
        v = GetU64(s_, pos_);
        pos_ += 8;
        return true;
    }
    bool Bytes(std::string& out, size_t max) {
        uint32_t n = 0;
        // The length is checked before anything is copied, so a damaged length cannot cause a huge
        // allocation or a read past the end.
        if (!U32(n) || n > max || n > Left()) return false;
        out.assign(s_, pos_, n);
        pos_ += n;
        return true;
    }

    bool ReadKey(Key& key, size_t depth) {
        // The root is depth 0, so a path of 512 names is the deepest accepted. The limit keeps a
        // damaged file from exhausting the stack.
        if (depth > kMaxDepth) return false;
        if (!Bytes(key.name, kMaxKeyName) || !U64(key.lastWrite)) return false;
        // A name no caller can spell would enumerate as another key or value: the hive is damaged.
        if (key.name.find('\0') != std::string::npos) return false;
        // A backslash separates names in paths, so a key containing one could not be reached. Only
        // the root has an empty name.
        if (depth > 0 && (key.name.empty() || key.name.find('\\') != std::string::npos)) return false;
        uint32_t count = 0;
        // The smallest value takes 12 bytes: name length, type and data length. With 30 bytes left
        // at most 2 values can follow, so a damaged count fails here and not in the reserve below.
        if (!U32(count) || count > Left() / 12) return false;
        key.values.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            Value v;
            if (!Bytes(v.name, kMaxValueName) || !U32(v.type) || !Bytes(v.data, kMaxHiveBytes)) return false;
            if (v.name.find('\0') != std::string::npos) return false;
            // Names must rise strictly. Equality covers names differing only in case, and binary
            // search would miss entries in an unsorted list.
            if (!key.values.empty() && CompareNames(key.values.back().name, v.name) >= 0) return false;
            key.values.push_back(std::move(v));
        }
        // The smallest subkey takes 20 bytes: 4 for the name length, 8 for the time and 4 for each
        // of the two counts.
        if (!U32(count) || count > Left() / 20) return false;
        key.subkeys.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            auto child = std::make_unique<Key>();
            if (!ReadKey(*child, depth + 1)) return false;
            if (!key.subkeys.empty() && CompareNames(key.subkeys.back()->name, child->name) >= 0)
                return false;
            key.subkeys.push_back(std::move(child));
        }
        return true;
    }

    const std::string& s_;
    size_t pos_;
};

// ---- where the hives live ----------------------------------------------------------------------

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    // An unset variable and an empty one look the same to the callers.
    return v ? std::string(v) : std::string();
}

void StripSlashes(std::string& p) {
    // Stops at one character, so the root folder "/" survives.
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
}

// The folder of a hive, and whether this program may create it.
std::string HiveFolder(int hive, bool& mayCreate) {
    // When set, this variable moves both hives into one folder and lets the program create it.
    // With "/data/" the result is "/data/registry". It is read anew on each call.
    std::string root = Env("TRX_ROOT");
    if (!root.empty()) {
        // A relative root is tied to the working directory at the moment of the call, so a later
        // change of directory leads to another folder.
        if (root[0] != '/') {
            std::vector<char> cwd(4096);
            if (::getcwd(cwd.data(), cwd.size())) root = std::string(cwd.data()) + "/" + root;
        }
        StripSlashes(root);
        mayCreate = true;
        return root + "/registry";
    }
    if (hive == 0) {
        const std::string config = platform::ConfigHome();
        mayCreate = !config.empty();
        return config.empty() ? std::string() : config + "/tamvaronix/registry";
    }
    // The machine-wide folder has to exist already: Modify refuses with access denied rather than
    // creating it.
    mayCreate = false;
    return "/var/lib/tamvaronix/registry";
}

bool IsDir(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolder(const std::string& path) {
    if (IsDir(path)) return true;
    // Creates the parents from the top, beginning after the leading slash: for "/a/b/c" it makes
    // "/a" and "/a/b", and the last step makes the full path. EEXIST is accepted since the part
    // may be there already or another process may have just made it.
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        const std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    // EEXIST is also reported for a plain file of that name, so the result is checked once more.
    return IsDir(path);
}

int32_t ErrnoResult(int err) {
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
        // A full disk or quota is reported like a hive above its size limit.
        return ERROR_REGISTRY_QUOTA_LIMIT;
    default:
        return ERROR_REGISTRY_IO_FAILED;
    }
}

// Reads from the descriptor's current position, so Refresh can take the header with one call and
// the body with the next. A file that ends early is a failure.
bool ReadAll(int fd, std::string& out, size_t size) {
    out.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, out.data() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// ---- the hives in memory -----------------------------------------------------------------------

struct Hive {
    std::string path;     // of the file the tree came from
    bool known = false;   // the tree reflects the file's header below
    bool damaged = false; // the file exists but could not be read
    // Read from the header and raised by one with each write; together with length and checksum it
    // tells whether the file is still the one the tree came from.
    uint64_t generation = 0;
    uint32_t bodyLength = 0;
    uint32_t crc = 0;
    // The file as last seen: a change in place (not by our rename) shows here.
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    // Not null at any time, as an absent or damaged file gets an empty root; Lookup relies on
    // that.
    std::unique_ptr<Key> root = std::make_unique<Key>();
};

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

void Remember(Hive& h, const struct stat& st) {
    h.device = st.st_dev;
    h.inode = st.st_ino;
    h.size = st.st_size;
    h.modified = st.st_mtim;
    h.changed = st.st_ctim;
}

struct State {
    // Guards the hives and the handle set within this process. The helpers that take State do not
    // lock it themselves, so the public function has to hold it. Other processes are kept out by
    // the lock file in Modify.
    std::mutex mutex;
    Hive hives[2];
    // The handles now open. A handle from a caller is looked up here before it is dereferenced, so
    // a closed or invented pointer is refused without being touched.
    std::set<TRegistryKey*> handles;
};

State& TheState() {
    static State state;
    return state;
}

std::string HivePath(int hive) {
    bool mayCreate = false;
    const std::string folder = HiveFolder(hive, mayCreate);
    return folder.empty() ? std::string() : folder + "/" + kHiveNames[hive] + ".hive";
}

void SetEmpty(Hive& h, const std::string& path, bool damaged) {
    h.path = path;
    h.known = true;
    // A damaged hive fails the unchanged test in Refresh, so the file is tried again on each call
    // and a repaired one is picked up.
    h.damaged = damaged;
    h.generation = 0;
    h.bodyLength = 0;
    h.crc = 0;
    h.root = std::make_unique<Key>();
}

// Brings the tree up to the file, reading the file again only when another writer has replaced it.
void Refresh(Hive& h, int hive) {
    const std::string path = HivePath(hive);
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // No file yet (or none we may read): an empty hive.
        SetEmpty(h, path, false);
        return;
    }
    std::string bytes;
    struct stat st {};
    // The order of the tests matters: the size is known to cover the header before it is read, and
    // the fields are taken from bytes only after the read succeeded.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= static_cast<off_t>(kHeaderSize) &&
              st.st_size <= static_cast<off_t>(kHeaderSize + kMaxHiveBytes) &&
              ReadAll(fd, bytes, kHeaderSize) && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0 &&
              GetU32(bytes, 8) == kVersion;
    const uint64_t generation = ok ? GetU64(bytes, 16) : 0;
    const uint32_t bodyLength = ok ? GetU32(bytes, 24) : 0;
    const uint32_t crc = ok ? GetU32(bytes, 28) : 0;
    // The header is read each time, but the body is skipped when header and file identity all
    // match the last look. The inode and times catch a file replaced or edited without a new
    // generation.
    if (ok && h.known && !h.damaged && h.path == path && h.generation == generation &&
        h.bodyLength == bodyLength && h.crc == crc && h.device == st.st_dev && h.inode == st.st_ino &&
        h.size == st.st_size && SameTime(h.modified, st.st_mtim) && SameTime(h.changed, st.st_ctim)) {
        ::close(fd);
        return;
    }
    std::unique_ptr<Key> root;
    // The file must be exactly header plus body: a body length of 40 requires 72 bytes. An extra
    // or absent byte counts as damage.
    if (ok && static_cast<uint64_t>(st.st_size) == kHeaderSize + uint64_t(bodyLength)) {
        std::string body;
        if (ReadAll(fd, body, bodyLength)) {
            // Joined behind the header because Crc32 and Parser both skip the same 32 bytes.
            bytes += body;
            if (Crc32(bytes, kHeaderSize) == crc) root = Parser(bytes).Root();
        }
    }
    ::close(fd);
    // Covers a bad header, a wrong size, a failed read, a checksum mismatch and a refused parse
    // alike. The hive then reads as empty, and the flag tells Modify to move the file aside before
    // writing.
    if (!root) {
        SetEmpty(h, path, true);
        return;
    }
    h.path = path;
    h.known = true;
    h.damaged = false;
    h.generation = generation;
    h.bodyLength = bodyLength;
    h.crc = crc;
    Remember(h, st);
    h.root = std::move(root);
}

// Runs a change of the tree as one read-modify-write of the hive file. The change answers a result
// code and leaves the tree as it was when it fails.
template <class Change> int32_t Modify(int hive, Change change) {
    State& s = TheState();
    Hive& h = s.hives[hive];
    bool mayCreate = false;
    const std::string folder = HiveFolder(hive, mayCreate);
    if (folder.empty()) return ERROR_ACCESS_DENIED;
    if (mayCreate ? !MakeFolder(folder) : !IsDir(folder)) return ERROR_ACCESS_DENIED;
    const std::string path = folder + "/" + kHiveNames[hive] + ".hive";
    const std::string lockPath = path + ".lock";
    // The lock is a separate file because the hive file is replaced by rename: a lock on the hive
    // would stay with the old inode while the next writer locked the new one.
    int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // flock also works on a read-only descriptor, so a lock file that may be read but not written
    // still serves.
    if (lock < 0) lock = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (lock < 0)
        return errno == ENOENT ? ERROR_ACCESS_DENIED : ErrnoResult(errno); // a folder we may not write
    // A signal may interrupt the wait, which then starts again. Any other error gives up, with
    // errno saved before close can change it.
    while (::flock(lock, LOCK_EX) != 0) {
        if (errno != EINTR) {
            const int err = errno;
            ::close(lock);
            return ErrnoResult(err);
        }
    }
    // Repeated under the lock, so the change applies to the latest file and not to what the caller
    // saw. This may replace the tree, which is why the change callbacks walk to their key again
    // instead of using an earlier pointer.
    Refresh(h, hive);
    // A change that answers an error skips both branches below: nothing is written and the code
    // goes back to the caller.
    int32_t result = change(*h.root);
    if (result == kNoChange)
        result = ERROR_SUCCESS;
    else if (result == ERROR_SUCCESS) {
        std::string bytes(kMagic, sizeof kMagic);
        PutU32(bytes, kVersion);
        PutU32(bytes, 0);
        PutU64(bytes, h.generation + 1);
        // Room for body length and checksum, which are known only once the body is written. They
        // sit at offset 24, after 8 + 4 + 4 + 8 bytes, and are filled in below.
        PutU32(bytes, 0);
        PutU32(bytes, 0);
        PutKey(bytes, *h.root);
        const uint64_t bodyLength = bytes.size() - kHeaderSize;
        if (bodyLength > kMaxHiveBytes) {
            result = ERROR_REGISTRY_QUOTA_LIMIT;
        } else {
            const uint32_t crc = Crc32(bytes, kHeaderSize);
            std::string fields;
            PutU32(fields, static_cast<uint32_t>(bodyLength));
            PutU32(fields, crc);
            bytes.replace(24, 8, fields);

            // The hive keeps the read bits of the file it replaces; a new one is the owner's alone.
            mode_t mode = 0600;
            struct stat st {};
            // Keeps at most 0644 and always owner read and write: 0664 becomes 0644, and 0640
            // stays 0640.
            if (::stat(path.c_str(), &st) == 0) mode = (st.st_mode & 0644) | 0600;
            // The unreadable file is kept under another name, since the rename below would
            // otherwise destroy it.
            if (h.damaged && ::access(path.c_str(), F_OK) == 0)
                ::rename(path.c_str(), (path + ".damaged").c_str());

            const std::string temp = path + ".new";
            // The fixed name needs no random part because writers are serialized by the lock;
            // O_TRUNC clears what an interrupted write may have left.
            int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
            // fchmod sets the exact mode regardless of the umask. The fsync comes before the
            // rename, so the hive's name does not move to data that is still unwritten.
            bool written = fd >= 0 && ::fchmod(fd, mode) == 0 &&
                           platform::WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
            // Taken before close, which may overwrite errno; used only when a step failed.
            int err = errno;
            // close can report a late write error. After an earlier failure the first error is
            // kept.
            if (fd >= 0 && ::close(fd) != 0 && written) {
                written = false;
                err = errno;
            }
            // The rename swaps the file in one step. Refresh reads without the lock for plain
            // queries, and so finds either the old hive or the new one, not a mixture.
            if (written && ::rename(temp.c_str(), path.c_str()) != 0) {
                written = false;
                err = errno;
            }
            struct stat now {};
            // A zeroed record matches no real file, so the next Refresh reads the hive again.
            if (written && ::stat(path.c_str(), &now) != 0)
                std::memset(&now, 0, sizeof now); // read it next time
            if (written) {
                platform::SyncFolderOf(path);
                h.path = path;
                h.known = true;
                h.damaged = false;
                h.generation += 1;
                h.bodyLength = static_cast<uint32_t>(bodyLength);
                h.crc = crc;
                Remember(h, now);
            } else {
                if (fd >= 0) ::unlink(temp.c_str());
                result = ErrnoResult(err);
            }
        }
        if (result != ERROR_SUCCESS) h.known = false; // the tree holds a change the file does not
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    return result;
}

// ---- handles and paths -------------------------------------------------------------------------

int PredefinedHive(HKEY key) {
    if (key == HKEY_CURRENT_USER) return 0;
    if (key == HKEY_LOCAL_MACHINE) return 1;
    return -1;
}

// The hive, path and rights of a handle; false for an unknown handle.
bool Resolve(State& s, HKEY key, int& hive, std::vector<std::string>& path, uint32_t& access) {
    hive = PredefinedHive(key);
    if (hive >= 0) {
        // A predefined key stands for the hive root, so its path is empty, and it carries full
        // access without having been opened.
        path.clear();
        access = KEY_ALL_ACCESS;
        return true;
    }
    if (!key || s.handles.count(key) == 0) return false;
    hive = key->hive;
    path = key->path;
    access = key->access;
    return true;
}

int32_t SplitPath(const char* subKey, std::vector<std::string>& names) {
    if (!subKey) return ERROR_SUCCESS;
    const std::string text(subKey);
    // Paths are relative to the handle, so a leading backslash is refused.
    if (!text.empty() && text[0] == '\\') return ERROR_BAD_PATHNAME;
    size_t start = 0;
    // "A\B\" gives A and B: after the last backslash start equals the length and the loop ends.
    // "A\\B" meets an empty part and is refused. A null or empty path gives no names and means the
    // key itself.
    while (start < text.size()) {
        size_t end = text.find('\\', start);
        if (end == std::string::npos) end = text.size();
        if (end == start) return ERROR_BAD_PATHNAME;
        if (end - start > kMaxKeyName) return ERROR_INVALID_PARAMETER;
        names.push_back(text.substr(start, end - start));
        start = end + 1; // a single closing '\' is allowed
    }
    // Counts only the names given here; the handle's own path comes on top, which RegCreateKeyEx
    // checks itself.
    return names.size() > kMaxDepth ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
}

// Follows the first count names, so a caller can stop at the parent by passing one less. A count
// of 0 gives the root, and a missing name gives null.
Key* Walk(Key& root, const std::vector<std::string>& path, size_t count) {
    Key* k = &root;
    for (size_t i = 0; i < count && k; ++i)
        k = FindSubkey(*k, path[i]);
    return k;
}

// The key behind a handle, or the reason there is none.
struct Target {
    int32_t result = ERROR_SUCCESS;
    int hive = -1;
    std::vector<std::string> path;
    uint32_t access = 0;
    // Points into the current tree and may dangle after the next Refresh or Modify, so it is for
    // use under the same hold of the mutex.
    Key* key = nullptr;
};

Target Lookup(State& s, HKEY handle) {
    Target t;
    if (!Resolve(s, handle, t.hive, t.path, t.access)) {
        t.result = ERROR_INVALID_HANDLE;
        return t;
    }
    Refresh(s.hives[t.hive], t.hive);
    t.key = Walk(*s.hives[t.hive].root, t.path, t.path.size());
    // The handle was valid but its path no longer exists, perhaps removed by another process. As
    // the path is searched each time, the handle works again if the key is created anew.
    if (!t.key) t.result = ERROR_KEY_DELETED;
    return t;
}

HKEY NewHandle(State& s, int hive, std::vector<std::string> path, uint32_t access) {
    // Owned by the handle set until RegCloseKey erases and deletes it.
    auto* k = new TRegistryKey{hive, std::move(path), access};
    s.handles.insert(k);
    return k;
}

// The stored names of an existing key's path, so that a handle keeps the spelling of the hive.
std::vector<std::string> StoredPath(Key& root, const std::vector<std::string>& path) {
    std::vector<std::string> out;
    Key* k = &root;
    for (const std::string& n : path) {
        k = FindSubkey(*k, n);
        // A handle opened as "software" on a key stored as "Software" keeps the stored form.
        // Callers have already made sure that the path exists.
        out.push_back(k ? k->name : n);
        if (!k) break;
    }
    return out;
}

int32_t CopyOut(const std::string& bytes, uint8_t* data, uint32_t* size) {
    if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    // The caller's room is saved before size is overwritten with the full length. For 10 bytes and
    // room for 4 the call answers ERROR_MORE_DATA with size set to 10; with null data it only
    // reports the length.
    const uint32_t room = *size;
    *size = static_cast<uint32_t>(bytes.size());
    if (!data) return ERROR_SUCCESS;
    if (room < bytes.size()) return ERROR_MORE_DATA;
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    return ERROR_SUCCESS;
}

int32_t CopyName(const std::string& name, char* out, uint32_t* size) {
    if (!out || !size) return ERROR_INVALID_PARAMETER;
    // The room must include the terminator, but the length returned does not: "Run" needs 4 and
    // reports 3. When the room is too small, size is left as it was.
    if (*size < name.size() + 1) return ERROR_MORE_DATA;
    std::memcpy(out, name.data(), name.size());
    out[name.size()] = '\0';
    *size = static_cast<uint32_t>(name.size());
    return ERROR_SUCCESS;
}

void PutFileTime(FILETIME* out, uint64_t t) {
    if (!out) return;
    // The cast keeps the low 32 bits; the shift below supplies the rest.
    out->dwLowDateTime = static_cast<uint32_t>(t);
    out->dwHighDateTime = static_cast<uint32_t>(t >> 32);
}

} // namespace

int32_t RegOpenKeyEx(HKEY key, const char* subKey, uint32_t, uint32_t access, HKEY* result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.mutex);
    Target t = Lookup(s, key);
    if (t.result != ERROR_SUCCESS) return t.result;
    std::vector<std::string> names;
    if (int32_t r = SplitPath(subKey, names); r != ERROR_SUCCESS) return r;
    std::vector<std::string> path = t.path;
    path.insert(path.end(), names.begin(), names.end());
    Key& root = *s.hives[t.hive].root;
    // Opening does not create: a missing key is reported and result is left unset. The requested
    // access is recorded in the handle without being checked against anything.
    if (!Walk(root, path, path.size())) return ERROR_FILE_NOT_FOUND;
    *result = NewHandle(s, t.hive, StoredPath(root, path), access);
    return ERROR_SUCCESS;
}

int32_t RegCreateKeyEx(HKEY key, const char* subKey, uint32_t, const char*, uint32_t, uint32_t access,
                       const SECURITY_ATTRIBUTES*, HKEY* result, uint32_t* disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.mutex);
    Target t = Lookup(s, key);
    if (t.result != ERROR_SUCCESS) return t.result;
    std::vector<std::string> names;
    if (int32_t r = SplitPath(subKey, names); r != ERROR_SUCCESS) return r;
    std::vector<std::string> path = t.path;
    path.insert(path.end(), names.begin(), names.end());
    // Handle path and new names together must stay within the depth the parser accepts, or the
    // written hive could not be read back.
    if (path.size() > kMaxDepth) return ERROR_INVALID_PARAMETER;
    bool created = false;
    // An existing key is opened without the file lock or a write, and does not need the right to
    // create subkeys.
    if (!Walk(*s.hives[t.hive].root, path, path.size())) {
        if (!(t.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
        const size_t base = t.path.size();
        const int32_t r = Modify(t.hive, [&](Key& root) {
            // Searched again because Modify may have just loaded a newer tree in which the
            // handle's own key is gone.
            Key* parent = Walk(root, path, base);
            if (!parent) return ERROR_KEY_DELETED;
            const uint64_t now = NowFileTime();
            // Creates each missing level: for "A\B\C" with A present, B and C are added with the
            // same time.
            for (size_t i = base; i < path.size(); ++i) {
                Key* next = FindSubkey(*parent, path[i]);
                if (!next) {
                    next = AddSubkey(*parent, path[i], now);
                    created = true;
                }
                parent = next;
            }
            // Another process may have created the path between the first search and the lock.
            // Then nothing is written and the caller is told that the key existed.
            return created ? ERROR_SUCCESS : kNoChange;
        });
        if (r != ERROR_SUCCESS) return r;
    }
    *result = NewHandle(s, t.hive, StoredPath(*s.hives[t.hive].root, path), access);
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

int32_t RegCloseKey(HKEY key) {
    // Predefined keys are not allocated, so closing them has nothing to free.
    if (PredefinedHive(key) >= 0) return ERROR_SUCCESS;
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.mutex);
    // The set is searched before the pointer is used, so an unknown handle is refused rather than
    // deleted.
    auto it = s.handles.find(key);
    if (!key || it == s.handles.end()) return ERROR_INVALID_HANDLE;
    s.handles.erase(it);
    delete key;
    return ERROR_SUCCESS;
}

namespace {

// Shared by both delete calls. Without a subkey name the target is the handle's own key:
// RegDeleteTree empties it and keeps it, while RegDeleteKey removes it, and later calls on that
// handle answer ERROR_KEY_DELETED.
int32_t DeleteKeyImpl(HKEY key, const char* subKey, bool tree) {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.mutex);
    Target t = Lookup(s, key);
    if (t.result != ERROR_SUCCESS) return t.result;
    std::vector<std::string> names;
    if (int32_t r = SplitPath(subKey, names); r != ERROR_SUCCESS) return r;
    std::vector<std::string> path = t.path;
    path.insert(path.end(), names.begin(), names.end());
    if (tree && names.empty()) {
        // The key stays; everything in it goes.
        if (!(t.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
        return Modify(t.hive, [&](Key& root) {
            Key* k = Walk(root, path, path.size());
            if (!k) return ERROR_KEY_DELETED;
            // An empty key needs no write, so neither the file nor the time stamp changes.
            if (k->values.empty() && k->subkeys.empty()) return kNoChange;
            k->values.clear();
            k->subkeys.clear();
            k->lastWrite = NowFileTime();
            return ERROR_SUCCESS;
        });
    }
    // Must come before the size() - 1 below, which would wrap for an empty path.
    if (path.empty()) return ERROR_ACCESS_DENIED; // a hive itself cannot be deleted
    return Modify(t.hive, [&](Key& root) {
        Key* parent = Walk(root, path, path.size() - 1);
        Key* k = parent ? FindSubkey(*parent, path.back()) : nullptr;
        if (!k) return ERROR_FILE_NOT_FOUND;
        // The plain delete refuses a key that still has subkeys; its values do not matter and go
        // with it.
        if (!tree && !k->subkeys.empty()) return ERROR_ACCESS_DENIED;
        RemoveSubkey(*parent, path.back(), NowFileTime());
        return ERROR_SUCCESS;
    });
}

} // namespace

int32_t RegDeleteKey(HKEY key, const char* subKey) {
    return DeleteKeyImpl(key, subKey, false);
}

int32_t RegDeleteTree(HKEY key, const char* subKey) {
    return DeleteKeyImpl(key, subKey, true);
}

int32_t RegQueryValueEx(HKEY key, const char* name, uint32_t*, uint32_t* type, uint8_t* data,
                        uint32_t* size) {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.mutex);
    Target t = Lookup(s, key);
    if (t.result != ERROR_SUCCESS) return t.result;
    if (!(t.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    // A null name means the unnamed value, stored under the empty name.
    const Value* v = FindValue(*t.key, name ? name : "");
    if (!v) return ERROR_FILE_NOT_FOUND;
    // Set before the copy, so a caller whose buffer is too small still learns the type as well as
    // the size.
    if (type) *type = v->type;
    return CopyOut(v->data, data, size);
}

int32_t RegSetValueEx(HKEY key, const char* name, uint32_t, uint32_t type, const uint8_t* data,
                      uint32_t size) {
    if (!data && size > 0) return ERROR_INVALID_PARAMETER;
    const std::string valueName = name ? name : "";
    if (valueName.size() > kMaxValueName) return ERROR_INVALID_PARAMETER;
    // An early refusal for one oversized value; the limit on the hive as a whole is checked by
    // Modify after serializing.
    if (size > kMaxHiveBytes) return ERROR_REGISTRY_QUOTA_LIMIT;
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.mutex);
    Target t = Lookup(s, key);
    if (t.result != ERROR_SUCCESS) return t.result;
    if (!(t.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    // Null data gets this far only with size 0 and stores an empty value.
    const std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
    return Modify(t.hive, [&](Key& root) {
        Key* k = Walk(root, t.path, t.path.size());
        if (!k) return ERROR_KEY_DELETED;
        SetValue(*k, valueName, type, bytes, NowFileTime());
        return ERROR_SUCCESS;
    });
}

int32_t RegDeleteValue(HKEY key, const char* name) {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.mutex);
    Target t = Lookup(s, key);
    if (t.result != ERROR_SUCCESS) return t.result;
    if (!(t.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    const std::string valueName = name ? name : "";
    // Answers a missing value without taking the file lock. The removal checks again, since the
    // value may disappear before the lock is held.
    if (!FindValue(*t.key, valueName)) return ERROR_FILE_NOT_FOUND;
    return Modify(t.hive, [&](Key& root) {
        Key* k = Walk(root, t.path, t.path.size());
        if (!k) return ERROR_KEY_DELETED;
        return RemoveValue(*k, valueName, NowFileTime()) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

int32_t RegEnumKeyEx(HKEY key, uint32_t index, char* name, uint32_t* nameSize, uint32_t*, char* className,
                     uint32_t* classSize, FILETIME* lastWrite) {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.mutex);
    Target t = Lookup(s, key);
    if (t.result != ERROR_SUCCESS) return t.result;
    if (!(t.access & KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
    // The index counts in name order in the tree as just refreshed. Adding or deleting subkeys
    // between calls shifts later indexes, so a loop that deletes as it goes should keep asking for
    // index 0.
    if (index >= t.key->subkeys.size()) return ERROR_NO_MORE_ITEMS;
    const Key& k = *t.key->subkeys[index];
    if (int32_t r = CopyName(k.name, name, nameSize); r != ERROR_SUCCESS) return r;
    // Classes are not stored, so callers get an empty one.
    if (className && classSize && *classSize > 0) className[0] = '\0';
    if (classSize) *classSize = 0;
    PutFileTime(lastWrite, k.lastWrite);
    return ERROR_SUCCESS;
}

int32_t RegEnumValue(HKEY key, uint32_t index, char* name, uint32_t* nameSize, uint32_t*, uint32_t* type,
                     uint8_t* data, uint32_t* dataSize) {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.mutex);
    Target t = Lookup(s, key);
    if (t.result != ERROR_SUCCESS) return t.result;
    if (!(t.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    if (index >= t.key->values.size()) return ERROR_NO_MORE_ITEMS;
    const Value& v = t.key->values[index];
    // The name comes first: if its buffer is too small, the call ends with type and data
    // untouched.
    if (int32_t r = CopyName(v.name, name, nameSize); r != ERROR_SUCCESS) return r;
    if (type) *type = v.type;
    return CopyOut(v.data, data, dataSize);
}

int32_t RegQueryInfoKey(HKEY key, char* className, uint32_t* classSize, uint32_t*, uint32_t* subKeys,
                        uint32_t* maxSubKeyLen, uint32_t* maxClassLen, uint32_t* values,
                        uint32_t* maxValueNameLen, uint32_t* maxValueLen, uint32_t* securityDescriptorSize,
                        FILETIME* lastWrite) {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.mutex);
    Target t = Lookup(s, key);
    if (t.result != ERROR_SUCCESS) return t.result;
    if (!(t.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    const Key& k = *t.key;
    // Longest lengths in bytes without a terminator: with "Run" and "RunOnce" the answer is 7, and
    // RegEnumKeyEx then needs a buffer of 8.
    size_t longestKey = 0, longestName = 0, largest = 0;
    for (const auto& sub : k.subkeys)
        longestKey = std::max(longestKey, sub->name.size());
    for (const Value& v : k.values) {
        longestName = std::max(longestName, v.name.size());
        largest = std::max(largest, v.data.size());
    }
    if (className && classSize && *classSize > 0) className[0] = '\0';
    if (classSize) *classSize = 0;
    if (subKeys) *subKeys = static_cast<uint32_t>(k.subkeys.size());
    if (maxSubKeyLen) *maxSubKeyLen = static_cast<uint32_t>(longestKey);
    if (maxClassLen) *maxClassLen = 0;
    if (values) *values = static_cast<uint32_t>(k.values.size());
    if (maxValueNameLen) *maxValueNameLen = static_cast<uint32_t>(longestName);
    if (maxValueLen) *maxValueLen = static_cast<uint32_t>(largest);
    if (securityDescriptorSize) *securityDescriptorSize = 0;
    PutFileTime(lastWrite, k.lastWrite);
    return ERROR_SUCCESS;
}

int32_t RegFlushKey(HKEY key) {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.mutex);
    // Modify writes each change to disk before it returns, so there is nothing left to flush and
    // only the handle is checked.
    return Lookup(s, key).result;
}

namespace {

int32_t Unsupported(HKEY key) {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.mutex);
    int hive = 0;
    std::vector<std::string> path;
    uint32_t access = 0;
    // Resolves the handle without a refresh, so a bad handle is told apart from an unsupported
    // call without reading the hive file.
    return Resolve(s, key, hive, path, access) ? ERROR_NOT_SUPPORTED : ERROR_INVALID_HANDLE;
}

} // namespace

int32_t RegConnectRegistry(const char*, HKEY, HKEY* result) {
    // Cleared so that a caller who ignores the error does not go on with an old handle.
    if (result) *result = nullptr;
    return ERROR_BAD_NETPATH;
}

int32_t RegLoadKey(HKEY key, const char*, const char*) {
    return Unsupported(key);
}

int32_t RegUnLoadKey(HKEY key, const char*) {
    return Unsupported(key);
}

int32_t RegSaveKey(HKEY key, const char*, const SECURITY_ATTRIBUTES*) {
    return Unsupported(key);
}

int32_t RegReplaceKey(HKEY key, const char*, const char*, const char*) {
    return Unsupported(key);
}

int32_t RegRestoreKey(HKEY key, const char*, uint32_t) {
    return Unsupported(key);
}

namespace platform {

std::string RegistryHivePath(HKEY hive) {
    const int h = PredefinedHive(hive);
    // Needs no mutex, because the path is worked out from the environment and not from the shared
    // state. A handle that is not predefined gives an empty string.
    return h < 0 ? std::string() : HivePath(h);
}

int RegistryCompareNames(const std::string& a, const std::string& b) {
    return CompareNames(a, b);
}

} // namespace platform
