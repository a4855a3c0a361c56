#include "platform/store/SaveFileScan.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

namespace rf::savefile {
namespace {

namespace fs = std::filesystem;

// Layout facts of the SQLite file format that the scan relies on.
constexpr std::string_view kMagic{"SQLite format 3\0", 16};
constexpr std::size_t kFileHeader = 100;
constexpr std::size_t kWalHeader = 32;
constexpr std::size_t kFrameHeader = 24;
constexpr std::uint32_t kWalMagicLittle = 0x377f0682;
constexpr std::uint32_t kWalMagicBig = 0x377f0683;
constexpr unsigned char kIndexInterior = 0x02;
constexpr unsigned char kIndexLeaf = 0x0A;

std::string ReadFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Big32(std::string_view bytes, std::size_t at) {
    if (at + 4 > bytes.size()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
           std::uint32_t{p[3]};
}

std::uint32_t Big16(std::string_view bytes, std::size_t at) {
    if (at + 2 > bytes.size()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return std::uint32_t{p[0]} << 8 | std::uint32_t{p[1]};
}

// The journal's running checksum over `bytes` (a multiple of 8 long), in the byte
// order the journal's magic number names.
void Checksum(std::string_view bytes, bool bigEndian, std::uint32_t& s0, std::uint32_t& s1) {
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
        std::uint32_t x0 = 0;
        std::uint32_t x1 = 0;
        if (bigEndian) {
            x0 = Big32(bytes, i);
            x1 = Big32(bytes, i + 4);
        } else {
            std::memcpy(&x0, bytes.data() + i, 4);
            std::memcpy(&x1, bytes.data() + i + 4, 4);
        }
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
}

// The frames of a journal, walked as SQLite walks them when it opens the save.
struct Journal {
    bool headerValid = false;
    std::size_t pageSize = 0;
    int frames = 0;         // frames of the current generation (matching salts)
    int validFrames = 0;    // the prefix whose checksums hold
    int committed = 0;      // of those, up to and including the last commit frame
    int firstBad = -1;      // index of the first frame that breaks the chain
    std::vector<std::pair<std::uint32_t, std::string_view>> pages;  // committed frames
    std::vector<bool> ofThisGeneration;
};

Journal ReadJournal(std::string_view wal) {
    Journal journal;
    if (wal.size() < kWalHeader) return journal;
    const std::uint32_t magic = Big32(wal, 0);
    if (magic != kWalMagicLittle && magic != kWalMagicBig) return journal;
    const bool big = magic == kWalMagicBig;
    journal.pageSize = Big32(wal, 8);
    if (journal.pageSize < 512 || journal.pageSize > 65536 ||
        (journal.pageSize & (journal.pageSize - 1)) != 0) {
        return journal;
    }
    std::uint32_t s0 = 0;
    std::uint32_t s1 = 0;
    Checksum(wal.substr(0, 24), big, s0, s1);
    if (s0 != Big32(wal, 24) || s1 != Big32(wal, 28)) return journal;
    journal.headerValid = true;

    const std::uint32_t salt1 = Big32(wal, 16);
    const std::uint32_t salt2 = Big32(wal, 20);
    const std::size_t frameSize = kFrameHeader + journal.pageSize;
    const std::size_t count = (wal.size() - kWalHeader) / frameSize;
    std::vector<std::pair<std::uint32_t, std::string_view>> valid;
    bool chainHolds = true;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kWalHeader + i * frameSize;
        const bool ours = Big32(wal, at + 8) == salt1 && Big32(wal, at + 12) == salt2;
        journal.ofThisGeneration.push_back(ours);
        if (ours) ++journal.frames;
        if (!chainHolds) continue;
        std::uint32_t f0 = s0;
        std::uint32_t f1 = s1;
        Checksum(wal.substr(at, 8), big, f0, f1);
        Checksum(wal.substr(at + kFrameHeader, journal.pageSize), big, f0, f1);
        if (!ours || f0 != Big32(wal, at + 16) || f1 != Big32(wal, at + 20)) {
            chainHolds = false;
            journal.firstBad = static_cast<int>(i);
            continue;
        }
        s0 = f0;
        s1 = f1;
        ++journal.validFrames;
        valid.emplace_back(Big32(wal, at), wal.substr(at + kFrameHeader, journal.pageSize));
        if (Big32(wal, at + 4) != 0) journal.committed = journal.validFrames;
    }
    valid.resize(static_cast<std::size_t>(journal.committed));
    journal.pages = std::move(valid);
    return journal;
}

// Reads a SQLite varint at `at`; nullopt when it runs past `end`.
std::optional<std::uint64_t> Varint(std::string_view bytes, std::size_t& at, std::size_t end) {
    std::uint64_t value = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end || at >= bytes.size()) return std::nullopt;
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        if (i == 8) return value << 8 | byte;
        value = value << 7 | (byte & 0x7f);
        if ((byte & 0x80) == 0) return value;
    }
    return value;
}

// One column of a record, as far as the key table needs it.
struct Column {
    using Kind = ValueKind;
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string bytes;
};

std::optional<Column> ReadColumn(std::string_view body, std::uint64_t serial, std::size_t& at) {
    Column column;
    auto need = [&](std::size_t n) { return at + n <= body.size(); };
    if (serial == 0) return column;
    if (serial == 8 || serial == 9) {
        column.kind = Column::Kind::Integer;
        column.integer = serial == 9 ? 1 : 0;
        return column;
    }
    if (serial >= 1 && serial <= 7) {
        static constexpr std::size_t kSizes[] = {0, 1, 2, 3, 4, 6, 8, 8};
        const std::size_t size = kSizes[serial];
        if (!need(size)) return std::nullopt;
        std::uint64_t raw = 0;
        for (std::size_t i = 0; i < size; ++i)
            raw = raw << 8 | static_cast<unsigned char>(body[at + i]);
        at += size;
        if (serial == 7) {
            column.kind = Column::Kind::Real;
            std::memcpy(&column.real, &raw, sizeof raw);
            return column;
        }
        const unsigned shift = static_cast<unsigned>(64 - 8 * size);  // sign-extend
        column.kind = Column::Kind::Integer;
        column.integer = static_cast<std::int64_t>(raw << shift) >> shift;
        return column;
    }
    if (serial >= 12) {
        const std::size_t size = static_cast<std::size_t>((serial - 12) / 2);
        if (!need(size)) return std::nullopt;
        column.kind = Column::Kind::Bytes;
        column.bytes.assign(body.substr(at, size));
        at += size;
        return column;
    }
    return std::nullopt;  // 10 and 11 are reserved
}

// A (key, type, value) record of the key table; nullopt when it does not decode to
// a value of its declared type, by the same rules as a read through SQLite.
std::optional<std::pair<std::string, StoredValue>> DecodeRecord(std::string_view record) {
    std::size_t at = 0;
    const std::optional<std::uint64_t> headerSize = Varint(record, at, record.size());
    if (!headerSize || *headerSize > record.size() || *headerSize < 1) return std::nullopt;
    std::vector<std::uint64_t> serials;
    while (at < *headerSize) {
        const std::optional<std::uint64_t> serial = Varint(record, at, *headerSize);
        if (!serial) return std::nullopt;
        serials.push_back(*serial);
    }
    // Three columns: an entry of a format-1 save, or one written before it gained its
    // checksum; four: with its checksum.
    if (serials.size() != 3 && serials.size() != 4) return std::nullopt;
    std::size_t body = static_cast<std::size_t>(*headerSize);
    Column columns[4];
    for (std::size_t i = 0; i < serials.size(); ++i) {
        std::optional<Column> column = ReadColumn(record, serials[i], body);
        if (!column) return std::nullopt;
        columns[i] = std::move(*column);
    }
    const Column& key = columns[0];
    const Column& type = columns[1];
    const Column& value = columns[2];
    const Column& sum = columns[3];
    if (key.kind != Column::Kind::Bytes || type.kind != Column::Kind::Integer) return std::nullopt;
    if (sum.kind == Column::Kind::Integer &&
        sum.integer != EntrySum(key.bytes, type.integer, value.kind, value.integer, value.real,
                                value.bytes)) {
        return std::nullopt;
    }
    if (sum.kind != Column::Kind::Integer && sum.kind != Column::Kind::Null) return std::nullopt;

    std::optional<std::pair<std::string, StoredValue>> row;
    switch (type.integer) {
        case kTypeInt:
            if (value.kind == Column::Kind::Integer &&
                value.integer >= std::numeric_limits<int>::min() &&
                value.integer <= std::numeric_limits<int>::max()) {
                row.emplace(key.bytes, StoredValue(std::in_place_type<int>,
                                                   static_cast<int>(value.integer)));
            }
            break;
        case kTypeFloat: {
            if (value.kind == Column::Kind::Null) {
                row.emplace(key.bytes, StoredValue(std::in_place_type<float>,
                                                   std::numeric_limits<float>::quiet_NaN()));
                break;
            }
            const double real = value.kind == Column::Kind::Integer
                                    ? static_cast<double>(value.integer)
                                    : value.real;
            if ((value.kind == Column::Kind::Real || value.kind == Column::Kind::Integer) &&
                (!std::isfinite(real) || std::fabs(real) <= std::numeric_limits<float>::max())) {
                row.emplace(key.bytes,
                            StoredValue(std::in_place_type<float>, static_cast<float>(real)));
            }
            break;
        }
        case kTypeText:
            if (value.kind == Column::Kind::Bytes) {
                row.emplace(key.bytes, StoredValue(std::in_place_type<std::string>, value.bytes));
            }
            break;
        default:
            break;
    }
    return row;
}

// The pages of a save as SQLite would see them: the main file overlaid with the
// journal's committed frames. Page numbers start at 1.
class PageImage {
  public:
    PageImage(std::string main, std::string wal) : main_(std::move(main)), wal_(std::move(wal)) {
        journal_ = ReadJournal(wal_);
        for (const auto& [number, bytes] : journal_.pages) frames_[number] = bytes;
    }

    // The page size from the first page, or 0 when the first page is no save of ours.
    // A save cut to nothing beside a sound journal is read with the journal's page
    // size, the first page being gone (SQLite keeps no reserved bytes in our saves).
    std::size_t Open() {
        const std::string_view first = Page(1, FirstPageSize());
        if (first.empty() && main_.empty() && journal_.headerValid && !frames_.empty()) {
            pageSize_ = journal_.pageSize;
            usable_ = pageSize_;
            ListPages();
            return pageSize_;
        }
        if (first.size() < kFileHeader || first.substr(0, kMagic.size()) != kMagic) return 0;
        const auto version = static_cast<std::int32_t>(Big32(first, 60));
        if (static_cast<std::int32_t>(Big32(first, 68)) != kApplicationId ||
            version < kOldestSchemaVersion || version > kSchemaVersion) {
            return 0;
        }
        pageSize_ = FirstPageSize();
        usable_ = pageSize_ - static_cast<unsigned char>(first[20]);
        ListPages();
        return pageSize_;
    }

    std::size_t Usable() const { return usable_; }

    // The numbers of the pages the file and the journal hold, in order: bounded by
    // their real sizes, never by a page number read from them.
    const std::vector<std::uint32_t>& PageNumbers() const { return pageNumbers_; }

    // Empty when the page is in neither the file nor the journal.
    std::string_view Page(std::uint32_t number) const { return Page(number, pageSize_); }

  private:
    void ListPages() {
        std::set<std::uint32_t> numbers;
        const std::size_t inFile = main_.size() / pageSize_;
        for (std::size_t n = 1; n <= inFile && n <= std::numeric_limits<std::uint32_t>::max(); ++n)
            numbers.insert(static_cast<std::uint32_t>(n));
        for (const auto& [number, bytes] : frames_) numbers.insert(number);
        pageNumbers_.assign(numbers.begin(), numbers.end());
    }

    std::size_t FirstPageSize() const {
        std::string_view header = main_;
        if (auto it = frames_.find(1); it != frames_.end()) header = it->second;
        const std::uint32_t size = Big16(header, 16);
        const std::size_t pageSize = size == 1 ? 65536 : size;
        if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return 0;
        return pageSize;
    }

    std::string_view Page(std::uint32_t number, std::size_t size) const {
        if (number == 0 || size == 0) return {};
        if (auto it = frames_.find(number); it != frames_.end()) {
            return it->second.size() == size ? it->second : std::string_view();
        }
        const std::size_t at = static_cast<std::size_t>(number - 1) * size;
        if (at + size > main_.size()) return {};
        return std::string_view(main_).substr(at, size);
    }

    std::string main_;
    std::string wal_;
    Journal journal_;
    std::map<std::uint32_t, std::string_view> frames_;
    std::size_t pageSize_ = 0;
    std::size_t usable_ = 0;
    std::vector<std::uint32_t> pageNumbers_;
};

// The payload of one index cell starting at `at`: its part on the page and the
// rest from its overflow chain; nullopt when a piece is missing.
std::optional<std::string> CellPayload(const PageImage& image, std::string_view page,
                                       std::size_t at) {
    const std::size_t usable = image.Usable();
    const std::optional<std::uint64_t> size = Varint(page, at, usable);
    if (!size || *size > usable * (image.PageNumbers().size() + 1)) return std::nullopt;
    const std::size_t total = static_cast<std::size_t>(*size);
    const std::size_t maxLocal = (usable - 12) * 64 / 255 - 23;
    const std::size_t minLocal = (usable - 12) * 32 / 255 - 23;
    std::size_t local = total;
    if (total > maxLocal) {
        const std::size_t k = minLocal + (total - minLocal) % (usable - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    if (at + local > usable) return std::nullopt;
    std::string payload(page.substr(at, local));
    if (local == total) return payload;

    std::uint32_t next = Big32(page, at + local);
    std::set<std::uint32_t> seen;
    while (payload.size() < total) {
        if (next == 0 || !seen.insert(next).second) return std::nullopt;
        const std::string_view overflow = image.Page(next);
        if (overflow.size() < usable) return std::nullopt;
        const std::size_t take = std::min(total - payload.size(), usable - 4);
        payload.append(overflow.substr(4, take));
        next = Big32(overflow, 0);
    }
    return payload;
}

// SQLite ignores a journal whose header does not hold, and every frame with it. A
// frame is lost when the main file does not hold its page as the journal's last
// frame of that page has it. The page size comes from the header where it still
// reads as one, else from the main file.
JournalCheck CheckUnreadableJournal(std::string_view wal, std::string_view main) {
    JournalCheck check;
    check.headerDamaged = true;
    std::size_t pageSize = Big32(wal, 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        const std::uint32_t size = Big16(main, 16);
        pageSize = size == 1 ? 65536 : size;
    }
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        check.framesInFile = check.framesLost = 1;  // nothing tells its frames apart
        return check;
    }
    const std::size_t frameSize = kFrameHeader + pageSize;
    const std::size_t count = (wal.size() - kWalHeader) / frameSize;
    std::map<std::uint32_t, std::string_view> last;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kWalHeader + i * frameSize;
        last[Big32(wal, at)] = wal.substr(at + kFrameHeader, pageSize);
    }
    check.framesInFile = static_cast<int>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kWalHeader + i * frameSize;
        const std::uint32_t number = Big32(wal, at);
        const std::string_view page = wal.substr(at + kFrameHeader, pageSize);
        if (page.data() != last[number].data()) continue;  // a later frame has this page
        const std::size_t offset = static_cast<std::size_t>(number == 0 ? 0 : number - 1) * pageSize;
        const bool held = number != 0 && offset + pageSize <= main.size() &&
                          main.substr(offset, pageSize) == page;
        if (!held) ++check.framesLost;
    }
    return check;
}

}  // namespace

std::int64_t EntrySum(std::string_view key, std::int64_t type, ValueKind kind,
                      std::int64_t integer, double real, std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    auto mix = [&hash](const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 0x100000001b3ull;
    };
    // Each field in a fixed width and byte order, lengths included, so that no two
    // entries share their bytes.
    auto mix64 = [&mix](std::uint64_t value) {
        unsigned char little[8];
        for (int i = 0; i < 8; ++i) little[i] = static_cast<unsigned char>(value >> (8 * i));
        mix(little, sizeof little);
    };
    mix64(key.size());
    mix(key.data(), key.size());
    mix64(static_cast<std::uint64_t>(type));
    const auto tag = static_cast<unsigned char>(kind);
    mix(&tag, 1);
    switch (kind) {
        case ValueKind::Null:
            break;
        case ValueKind::Integer:
            mix64(static_cast<std::uint64_t>(integer));
            break;
        case ValueKind::Real: {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &real, sizeof bits);
            mix64(bits);
            break;
        }
        case ValueKind::Bytes:
            mix64(bytes.size());
            mix(bytes.data(), bytes.size());
            break;
    }
    return static_cast<std::int64_t>(hash);
}

Rows SalvageRows(const fs::path& file) {
    PageImage image(ReadFile(file), ReadFile(file.string() + "-wal"));
    if (image.Open() == 0) return {};
    std::map<std::string, StoredValue> found;
    for (const std::uint32_t number : image.PageNumbers()) {
        if (number < 2) continue;
        const std::string_view page = image.Page(number);
        if (page.size() < image.Usable() || image.Usable() < 480) continue;
        const auto type = static_cast<unsigned char>(page[0]);
        if (type != kIndexLeaf && type != kIndexInterior) continue;
        const std::size_t header = type == kIndexLeaf ? 8 : 12;
        const std::uint32_t cells = Big16(page, 3);
        for (std::uint32_t i = 0; i < cells; ++i) {
            std::size_t at = Big16(page, header + 2 * i);
            if (at < header || at >= image.Usable()) continue;
            if (type == kIndexInterior) at += 4;  // the left child's page number
            const std::optional<std::string> payload = CellPayload(image, page, at);
            if (!payload) continue;
            if (auto row = DecodeRecord(*payload)) found.insert(std::move(*row));
        }
    }
    return Rows(std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
}

JournalCheck CheckJournal(const fs::path& file) {
    const std::string wal = ReadFile(file.string() + "-wal");
    JournalCheck check;
    if (wal.size() <= kWalHeader) return check;
    const Journal journal = ReadJournal(wal);
    if (!journal.headerValid) return CheckUnreadableJournal(wal, ReadFile(file));
    check.framesInFile = journal.frames;
    const int total = static_cast<int>(journal.ofThisGeneration.size());
    if (journal.firstBad < 0) return check;
    // Frames of this generation after the break show that the damage is not just the
    // write that was under way when the game stopped (only ever the last frame).
    bool laterFrames = false;
    for (int i = journal.firstBad + 1; i < total; ++i) {
        laterFrames = laterFrames || journal.ofThisGeneration[static_cast<std::size_t>(i)];
    }
    if (!laterFrames) return check;
    for (int i = journal.committed; i < total; ++i) {
        if (journal.ofThisGeneration[static_cast<std::size_t>(i)]) ++check.framesLost;
    }
    return check;
}

}  // namespace rf::savefile
