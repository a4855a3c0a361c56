/*
 * Stores finished navmeshes under a 64-bit hash of their input and hands them back on request.
 * Find looks through the short in-memory list first and then, if a folder is set, reads and
 * decodes the key's file; Keep fills the same list and writes the file through Encode. Encode and
 * Decode mirror each other field by field, so a change to one needs the same change in the other
 * and a new kVersion. Nothing here locks recent_, which both Find and Keep reorder.
 */
#include "platform/navigation/NavMeshCache.h"

#include "platform/log/Log.h"
#include "platform/navigation/NavMeshBuilder.h"

#include <fmt/format.h>

#include <cstring>
#include <fstream>
#include <system_error>

namespace rf {
namespace {

// The first eight bytes of each file, tested by Decode before anything else is read.
constexpr char kMagic[8] = {'R', 'F', 'N', 'A', 'V', 'M', 'S', 'H'};
// Bump when the builder or this layout changes what a key's navmesh would be.
constexpr std::uint32_t kVersion = 1;
// 64 MiB; Decode turns down a tile that claims more before it allocates room for it.
constexpr std::uint32_t kMaxTileBytes = 64u << 20;

// A 64-bit hash fed word by word (a multiply and rotate per word, then a final mix).
class Hash {
public:
    void Word(std::uint32_t w) {
        h_ = (h_ ^ w) * 0x9E3779B97F4A7C15ull;
        h_ ^= h_ >> 29;
    }
    // Hashes the bit pattern, not the value, so 0.0 and -0.0 give different keys although they
    // compare equal.
    void Float(float f) {
        std::uint32_t w;
        std::memcpy(&w, &f, sizeof w);
        Word(w);
    }
    void Int(int i) { Word(static_cast<std::uint32_t>(i)); }
    // Each byte goes in as a word of its own with bit 8 set: 0x00 is fed as 0x100 and 0x41 as
    // 0x141, so a zero byte is never a zero word.
    void Bytes(const unsigned char* p, size_t n) {
        for (size_t i = 0; i < n; ++i) Word(p[i] | 0x100u);
    }
    std::uint64_t Done() const {
        std::uint64_t h = h_;
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        return h;
    }

private:
    std::uint64_t h_ = 0x6A09E667F3BCC908ull;
};

// Appends values as their raw bytes in the machine's own byte order. Fields are put one at a time
// and with fixed-width types, so no struct padding gets into the file or its checksum.
class Writer {
public:
    std::vector<unsigned char> bytes;
    template <typename T>
    void Put(const T& v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
};

// Reads back what Writer wrote, up to `end` rather than the vector's end, which lets Decode fence
// off the checksum. It holds a reference, so the bytes must outlive it. A failed read moves
// nothing and leaves the output as it was.
class Reader {
public:
    Reader(const std::vector<unsigned char>& b, size_t end) : bytes_(b), end_(end) {}
    template <typename T>
    bool Get(T& v) {
        // Compared by subtraction: at_ never passes end_, so this can't wrap, whereas at_ plus a
        // huge size could.
        if (end_ - at_ < sizeof(T)) return false;
        std::memcpy(&v, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool Take(std::vector<unsigned char>& out, size_t n) {
        if (end_ - at_ < n) return false;
        out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                   bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
        at_ += n;
        return true;
    }
    bool AtEnd() const { return at_ == end_; }

private:
    const std::vector<unsigned char>& bytes_;
    size_t end_;
    size_t at_ = 0;
};

std::uint64_t Checksum(const unsigned char* p, size_t n) {
    Hash h;
    h.Bytes(p, n);
    return h.Done();
}

}  // namespace

// The origin is compared by its bytes and the tiles in order, so the same tiles in another order
// are not equal.
bool NavMeshTiles::operator==(const NavMeshTiles& o) const {
    return std::memcmp(origin, o.origin, sizeof origin) == 0 && tileSize == o.tileSize &&
           maxTiles == o.maxTiles && maxPolys == o.maxPolys && tiles == o.tiles;
}

NavMeshCache& NavMeshCache::Current() { return Engine::Current().Service<NavMeshCache>(); }

// Order matters: the same triangles listed in another order give another key. The version goes in
// first, so a new kVersion changes the keys and with them the file names. maxAgents and
// tilesPerLoadStep are left out, as they set the crowd's size and the loading pace.
std::uint64_t NavMeshCache::KeyOf(const NavMeshBuildSettings& s, const NavGeometry& g) {
    Hash h;
    h.Word(kVersion);
    for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize,
                    s.cellHeight, s.maxEdgeLength, s.maxSimplificationError,
                    s.detailSampleDistance, s.detailSampleMaxError})
        h.Float(f);
    for (int i : {s.tileSize, s.minRegionSize, s.mergeRegionSize}) h.Int(i);
    // The count goes before the data, so that values can't shift between the vertex and index
    // lists and still feed the same words.
    h.Word(static_cast<std::uint32_t>(g.vertices.size()));
    for (const glm::vec3& v : g.vertices) {
        h.Float(v.x);
        h.Float(v.y);
        h.Float(v.z);
    }
    h.Word(static_cast<std::uint32_t>(g.indices.size()));
    for (int i : g.indices) h.Int(i);
    return h.Done();
}

// The key is padded to 16 hex digits: 0x2a becomes navmesh-000000000000002a.bin.
std::filesystem::path NavMeshCache::FileFor(std::uint64_t key) const {
    return folder_ / fmt::format("navmesh-{:016x}.bin", key);
}

std::shared_ptr<const NavMeshTiles> NavMeshCache::Find(std::uint64_t key) {
    for (auto it = recent_.begin(); it != recent_.end(); ++it)
        if (it->first == key) {
            // Moves the entry to the front without copying it, so the entry dropped at the limit
            // is the one unused for longest.
            recent_.splice(recent_.begin(), recent_, it);
            return recent_.front().second;
        }
    if (folder_.empty()) return nullptr;
    const std::filesystem::path file = FileFor(key);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return nullptr;
    std::ifstream in(file, std::ios::binary);
    // A file that can't be opened gives no bytes here, which Decode then reports as a fault.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string fault;
    auto tiles = std::make_shared<NavMeshTiles>(Decode(bytes, key, fault));
    if (!fault.empty()) {
        Log::Warning("navigation: the kept navmesh {} is not usable ({}); it is built anew",
                     file.string(), fault);
        return nullptr;
    }
    recent_.emplace_front(key, tiles);
    // A dropped navmesh lives on for whoever still holds its pointer.
    if (recent_.size() > kKeptInMemory) recent_.pop_back();
    return tiles;
}

// `tiles` must not be null once a folder is set, since Encode reads through it. Failing to write
// is only logged: the navmesh stays available in memory.
void NavMeshCache::Keep(std::uint64_t key, std::shared_ptr<const NavMeshTiles> tiles) {
    // Removes an older entry first, so a key is in the list at most once.
    std::erase_if(recent_, [&](const auto& entry) { return entry.first == key; });
    recent_.emplace_front(key, tiles);
    if (recent_.size() > kKeptInMemory) recent_.pop_back();
    if (folder_.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    const std::filesystem::path file = FileFor(key);
    std::filesystem::path part = file;
    part += ".part";
    const std::vector<unsigned char> bytes = Encode(key, *tiles);
    {
        // The stream lives in its own block so that the file is closed before the rename.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            Log::Warning("navigation: the navmesh could not be kept in {}; it is built again next run",
                         folder_.string());
            // Closed first because some systems refuse to delete an open file.
            out.close();
            std::filesystem::remove(part, error);
            return;
        }
    }
    // A whole file or none: a run that stops while writing leaves only the part.
    std::filesystem::rename(part, file, error);
    if (error) {
        Log::Warning("navigation: the navmesh could not be kept as {} ({})", file.string(),
                     error.message());
        std::filesystem::remove(part, error);
    }
}

// The header takes 48 bytes, each tile 12 plus its data, and the checksum 8: one tile of 100 bytes
// makes a file of 168.
std::vector<unsigned char> NavMeshCache::Encode(std::uint64_t key, const NavMeshTiles& t) {
    Writer w;
    for (char c : kMagic) w.Put(c);
    w.Put(kVersion);
    w.Put(key);
    for (float f : t.origin) w.Put(f);
    w.Put(t.tileSize);
    w.Put(static_cast<std::int32_t>(t.maxTiles));
    w.Put(static_cast<std::int32_t>(t.maxPolys));
    w.Put(static_cast<std::uint32_t>(t.tiles.size()));
    for (const NavMeshTiles::Tile& tile : t.tiles) {
        w.Put(static_cast<std::int32_t>(tile.x));
        w.Put(static_cast<std::int32_t>(tile.z));
        w.Put(static_cast<std::uint32_t>(tile.data.size()));
        w.bytes.insert(w.bytes.end(), tile.data.begin(), tile.data.end());
    }
    // Covers everything written so far, so it has to be the last field.
    w.Put(Checksum(w.bytes.data(), w.bytes.size()));
    return std::move(w.bytes);
}

NavMeshTiles NavMeshCache::Decode(const std::vector<unsigned char>& bytes, std::uint64_t key,
                                  std::string& fault) {
    NavMeshTiles t;
    fault.clear();
    const size_t tail = sizeof(std::uint64_t);
    // The size test comes first: it keeps the comparison within the bytes and the subtraction of
    // `tail` below from wrapping.
    if (bytes.size() < sizeof(kMagic) + tail || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        fault = "not a kept navmesh";
        return {};
    }
    std::uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + bytes.size() - tail, tail);
    if (sum != Checksum(bytes.data(), bytes.size() - tail)) {
        fault = "damaged: its checksum does not match";
        return {};
    }
    Reader r(bytes, bytes.size() - tail);
    char magic[sizeof kMagic];
    // Only steps past the signature, which was compared above.
    for (char& c : magic) r.Get(c);
    std::uint32_t version = 0;
    std::uint64_t storedKey = 0;
    std::int32_t maxTiles = 0, maxPolys = 0;
    std::uint32_t count = 0;
    if (!r.Get(version) || version != kVersion) {
        fault = fmt::format("version {}, not {}", version, kVersion);
        return {};
    }
    if (!r.Get(storedKey) || storedKey != key) {
        fault = "made for another layout";
        return {};
    }
    bool ok = true;
    for (float& f : t.origin) ok = ok && r.Get(f);
    ok = ok && r.Get(t.tileSize) && r.Get(maxTiles) && r.Get(maxPolys) && r.Get(count);
    // `count` is checked against maxTiles before the resize; a header with 5 tiles and a limit of
    // 4 is refused.
    if (!ok || maxTiles <= 0 || maxPolys <= 0 || count > static_cast<std::uint32_t>(maxTiles)) {
        fault = "its header is out of range";
        return {};
    }
    t.maxTiles = maxTiles;
    t.maxPolys = maxPolys;
    t.tiles.resize(count);
    for (NavMeshTiles::Tile& tile : t.tiles) {
        std::int32_t x = 0, z = 0;
        std::uint32_t size = 0;
        // An empty tile is refused too, as the build never stores one.
        if (!r.Get(x) || !r.Get(z) || !r.Get(size) || size == 0 || size > kMaxTileBytes ||
            !r.Take(tile.data, size)) {
            fault = "a tile is cut short";
            return {};
        }
        tile.x = x;
        tile.z = z;
    }
    if (!r.AtEnd()) {
        fault = "bytes after the last tile";
        return {};
    }
    return t;
}

}  // namespace rf
