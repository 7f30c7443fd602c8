#include "import/dwg/readers/dwg2004_unpack.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

namespace jv::dwg {

namespace {

// File header: the second half is scrambled with the format's published
// linear congruential sequence.
constexpr std::size_t kHeaderBlockAt = 0x80;
constexpr std::size_t kHeaderBlockSize = 0x80;
constexpr std::size_t kPageMapAddressField = 0x54;
constexpr std::size_t kSectionMapPageField = 0x5C;
// The page-map address counts from the first page, which follows the file
// header.
constexpr std::int64_t kFirstPage = 0x100;
// Every page starts with a 32-byte header; the page table records where the
// data behind it begins.
constexpr std::int64_t kPageHeader = 0x20;
constexpr int kPageSlots = 2048;

// System pages (page map, section map): sizes in their header, compressed
// data behind it, ended by a three-byte marker that is not decoded.
constexpr std::size_t kDecompressedSizeField = 0x04;
constexpr std::size_t kCompressedSizeField = 0x08;
constexpr std::int64_t kSystemPageData = 0x14;
constexpr std::int64_t kEndMarker = 3;
constexpr std::size_t kSystemPageSlack = 4;

// Section map: descriptions of a 0x60-byte head and 16 bytes per page.
constexpr std::size_t kDescriptionsAt = 0x74;
constexpr std::size_t kDescriptionHead = 0x60;
constexpr std::size_t kPageEntry = 16;
constexpr std::size_t kSectionSizeField = 0x00;
constexpr std::size_t kPageCountField = 0x08;
// The name sits at 0x20 behind the five characters "AcDb:".
constexpr std::size_t kNameAt = 0x25;
constexpr std::size_t kNameMax = 59;
// The stored Classes size counts eight bytes the reader does not want.
constexpr std::int64_t kClassesExtra = 8;

constexpr std::array<std::string_view, kUnpackedSections> kSectionNames = {
    "Header", "Classes", "Handles", "AcDbObjects"};

// An LZ77 opcode with zero extension bytes can describe at most 255 output
// bytes per input byte. A page claiming more than that is damaged, and so
// is a file whose sections would need more: this bounds every allocation by
// the size of the file.
constexpr std::int64_t kMaxExpansion = 256;
constexpr std::int64_t kExpansionSlack = 0x10000;

constexpr char kVersionText[] = "AC1018";

std::int32_t I32OrZero(std::span<const std::uint8_t> d, std::size_t at) {
  if (at > d.size() || d.size() - at < 4) return 0;
  return static_cast<std::int32_t>(std::uint32_t{d[at]} | std::uint32_t{d[at + 1]} << 8 |
                                   std::uint32_t{d[at + 2]} << 16 |
                                   std::uint32_t{d[at + 3]} << 24);
}

void PutI32(std::vector<std::uint8_t>& d, std::size_t at, std::int64_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) d[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::array<std::uint8_t, kHeaderBlockSize> DescrambledHeader(std::span<const std::uint8_t> file) {
  std::array<std::uint8_t, kHeaderBlockSize> block{};
  std::uint32_t seed = 1;
  for (std::size_t i = 0; i < kHeaderBlockSize; ++i) {
    seed = seed * 0x343FDu + 0x269EC3u;
    block[i] = static_cast<std::uint8_t>(file[kHeaderBlockAt + i] ^ ((seed >> 16) & 0xFF));
  }
  return block;
}

struct SystemPage {
  std::vector<std::uint8_t> data;  // decompressed size + 4, the last 4 zero
  std::size_t size = 0;            // decompressed size
};

struct SectionPlace {
  std::size_t entriesAt = 0;  // first page entry in the section map
  std::size_t pages = 0;
  std::int64_t size = 0;      // bytes this section gets in the stream
};

class Unpacker {
 public:
  Unpacker(std::span<const std::uint8_t> file, std::vector<DwgNote>& notes)
      : file_(file), notes_(notes) {}

  void Note(std::int64_t offset, std::string text) {
    notes_.push_back({static_cast<std::size_t>(std::max<std::int64_t>(offset, 0)), std::move(text)});
  }

  // The file bytes [at, at + length), cut to the file; a cut is noted.
  std::span<const std::uint8_t> Source(std::int64_t at, std::int64_t length, const char* what) {
    const auto size = static_cast<std::int64_t>(file_.size());
    if (at < 0 || at >= size || length < 0) {
      Note(at, std::string(what) + " lies outside the file");
      return {};
    }
    if (length > size - at) {
      Note(at, std::string(what) + " runs past the end of the file");
      length = size - at;
    }
    return file_.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(length));
  }

  std::optional<SystemPage> ReadSystemPage(std::int64_t at, const char* what) {
    const auto size = static_cast<std::int64_t>(file_.size());
    if (at < 0 || at > size - kSystemPageData) {
      Note(at, std::string(what) + " lies outside the file");
      return std::nullopt;
    }
    const auto here = static_cast<std::size_t>(at);
    const std::int64_t decompressed = I32OrZero(file_, here + kDecompressedSizeField);
    const std::int64_t compressed = I32OrZero(file_, here + kCompressedSizeField);
    if (decompressed < 0 || compressed < kEndMarker) {
      Note(at, std::string(what) + " has impossible sizes");
      return std::nullopt;
    }
    // Bounded by the bytes really there, not by the size the page claims.
    const auto src = Source(at + kSystemPageData, compressed - kEndMarker, what);
    if (decompressed > kMaxExpansion * static_cast<std::int64_t>(src.size()) + kExpansionSlack) {
      Note(at, std::string(what) + " claims more than its data can hold");
      return std::nullopt;
    }
    SystemPage page;
    page.size = static_cast<std::size_t>(decompressed);
    page.data.assign(page.size + kSystemPageSlack, 0);
    if (Decompress2004(src, page.data, 0).damaged) Note(at, std::string(what) + " is damaged");
    std::fill(page.data.end() - kSystemPageSlack, page.data.end(), 0);
    return page;
  }

 private:
  std::span<const std::uint8_t> file_;
  std::vector<DwgNote>& notes_;
};

// Page addresses follow from the sizes in list order; gaps (negative page
// numbers) take room but record nothing. 0 marks a page never recorded,
// since every recorded address lies behind the first page header.
std::vector<std::int64_t> PageAddresses(const SystemPage& map, std::size_t fileSize) {
  std::vector<std::int64_t> table(kPageSlots, 0);
  std::int64_t address = kFirstPage + kPageHeader;
  for (std::size_t at = 0; at + 8 <= map.size; at += 8) {
    const std::int32_t number = I32OrZero(map.data, at);
    const std::int32_t size = I32OrZero(map.data, at + 4);
    if (number >= 0 && number < kPageSlots) table[static_cast<std::size_t>(number)] = address;
    if (size >= 0 && static_cast<std::size_t>(size) < fileSize) address += size;
  }
  return table;
}

std::string_view SectionName(const SystemPage& map, std::size_t description) {
  const auto* first = map.data.data() + description + kNameAt;
  const std::size_t room = std::min(kNameMax, map.data.size() - (description + kNameAt));
  const auto* zero = std::find(first, first + room, std::uint8_t{0});
  return {reinterpret_cast<const char*>(first), static_cast<std::size_t>(zero - first)};
}

}  // namespace

DecodeEnd Decompress2004(std::span<const std::uint8_t> src, std::span<std::uint8_t> buffer,
                         std::size_t from) {
  DecodeEnd result{std::min(from, buffer.size()), false};
  std::size_t s = 0;
  std::size_t& out = result.out;
  const std::size_t end = buffer.size();

  auto next = [&](std::size_t& v) {
    if (s >= src.size()) return false;
    v = src[s++];
    return true;
  };
  // Zero bytes add 255 each; the first non-zero byte adds itself and ends.
  auto extend = [&](std::size_t& length) {
    for (std::size_t b = 0;;) {
      if (!next(b)) return false;
      if (b != 0) {
        length += b;
        return true;
      }
      length += 255;
    }
  };
  auto word = [&](std::size_t& w) {
    std::size_t lo = 0, hi = 0;
    if (!next(lo) || !next(hi)) return false;
    w = lo | hi << 8;
    return true;
  };

  while (out < end && s < src.size()) {
    const std::size_t op = src[s++];
    std::size_t length = 0, offset = 0, trailing = 0, w = 0;
    bool ok = true;
    const bool literal = op < 0x10;
    if (literal) {
      length = op + 3;
      if (op == 0) ok = extend(length = 18);
    } else if (op < 0x20) {
      length = (op & 0x0F) + 2;
      if (op == 0x10) ok = extend(length = 9);
      ok = ok && word(w);
      offset = (w >> 2) + 0x4000;
      trailing = w & 3;
    } else if (op < 0x40) {
      length = (op & 0x1F) + 2;
      if (op == 0x20) ok = extend(length = 33);
      ok = ok && word(w);
      offset = (w >> 2) + 1;
      trailing = w & 3;
    } else {
      std::size_t b = 0;
      ok = next(b);
      length = (op >> 4) - 1;
      offset = ((op >> 2) & 3) + b * 4 + 1;
      trailing = op & 3;
    }
    if (!ok) {
      result.damaged = true;
      break;
    }
    // Cut so that the run and its trailing literals end at the output end.
    const std::size_t room = end - out;
    if (trailing > room) {
      trailing = room;
      length = 0;
    } else if (length > room - trailing) {
      length = room - trailing;
    }
    if (literal) {
      trailing = length;
    } else if (length > 0) {
      if (offset > out) {
        result.damaged = true;
        break;
      }
      for (std::size_t i = 0; i < length; ++i, ++out) buffer[out] = buffer[out - offset];
    }
    const std::size_t copied = std::min(trailing, src.size() - s);
    std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(s), copied, buffer.begin() + static_cast<std::ptrdiff_t>(out));
    s += copied;
    out += copied;
    if (copied < trailing) {
      result.damaged = true;
      break;
    }
  }
  return result;
}

Unpacked2004 Unpack2004(std::span<const std::uint8_t> file) {
  Unpacked2004 r;
  r.stream.assign(kUnpackedHeaderSize, 0);
  std::memcpy(r.stream.data(), kVersionText, 6);
  PutI32(r.stream, 0x15, kUnpackedSections);
  Unpacker u(file, r.notes);

  if (file.size() < kHeaderBlockAt + kHeaderBlockSize) {
    u.Note(0, "file is shorter than its header");
    return r;
  }
  const auto block = DescrambledHeader(file);
  const std::int64_t pageMapAt = std::int64_t{I32OrZero(block, kPageMapAddressField)} + kFirstPage;
  const std::int32_t sectionMapPage = I32OrZero(block, kSectionMapPageField);

  const auto pageMap = u.ReadSystemPage(pageMapAt, "page map");
  if (!pageMap) return r;
  const auto pages = PageAddresses(*pageMap, file.size());

  if (sectionMapPage < 0 || sectionMapPage >= kPageSlots ||
      pages[static_cast<std::size_t>(sectionMapPage)] == 0) {
    u.Note(kHeaderBlockAt + kSectionMapPageField, "section map page is not in the page map");
    return r;
  }
  const auto map =
      u.ReadSystemPage(pages[static_cast<std::size_t>(sectionMapPage)] - kPageHeader, "section map");
  if (!map) return r;

  std::array<std::optional<SectionPlace>, kUnpackedSections> places;
  for (std::size_t at = kDescriptionsAt; at + kDescriptionHead < map->size;) {
    const std::string_view name = SectionName(*map, at);
    if (name.empty()) break;
    const std::int32_t count = I32OrZero(map->data, at + kPageCountField);
    const std::size_t entriesAt = at + kDescriptionHead;
    if (count < 0 || static_cast<std::size_t>(count) > (map->data.size() - entriesAt) / kPageEntry) {
      u.Note(at, "section map lists more pages than it holds");
      break;
    }
    const auto index = std::find(kSectionNames.begin(), kSectionNames.end(), name) - kSectionNames.begin();
    if (index < kUnpackedSections && count > 0) {
      std::int64_t size = I32OrZero(map->data, at + kSectionSizeField);
      if (index == 1) size -= kClassesExtra;
      if (size < 0) {
        u.Note(at, "section size is negative");
        size = 0;
      }
      // Pages never give more than their fixed size; a larger claim would
      // place the next section's bytes inside this one.
      const std::int64_t most = std::int64_t{count} * std::int64_t{kR2004PageBytes};
      if (size > most) {
        u.Note(at, "section is larger than its pages");
        size = most;
      }
      places[static_cast<std::size_t>(index)] = SectionPlace{entriesAt, static_cast<std::size_t>(count), size};
    }
    at = entriesAt + kPageEntry * static_cast<std::size_t>(count);
  }

  std::int64_t total = 0;
  for (const auto& p : places) total += p ? p->size : 0;
  if (total > kMaxExpansion * static_cast<std::int64_t>(file.size()) + kExpansionSlack) {
    u.Note(0, "sections are larger than the file can hold");
    return r;
  }

  r.stream.resize(kUnpackedHeaderSize + static_cast<std::size_t>(total), 0);
  std::size_t cursor = kUnpackedHeaderSize;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (!places[i]) continue;
    const SectionPlace& place = *places[i];
    const std::size_t locator = kUnpackedLocatorsAt + 9 * i;
    r.stream[locator] = static_cast<std::uint8_t>(i);
    PutI32(r.stream, locator + 1, static_cast<std::int64_t>(cursor));
    PutI32(r.stream, locator + 5, place.size);

    auto remaining = static_cast<std::size_t>(place.size);
    for (std::size_t k = 0; k < place.pages && remaining > 0; ++k) {
      const std::size_t entry = place.entriesAt + kPageEntry * k;
      const std::int32_t number = I32OrZero(map->data, entry);
      const std::int32_t compressed = I32OrZero(map->data, entry + 4);
      const std::size_t length = std::min(remaining, kR2004PageBytes);
      // Pages missing from the page map stay zero rather than being
      // decoded from the start of the file.
      const std::int64_t address =
          number >= 0 && number < kPageSlots ? pages[static_cast<std::size_t>(number)] : 0;
      if (address == 0) {
        u.Note(0, "page " + std::to_string(number) + " is not in the page map");
      } else {
        const auto src = u.Source(address, compressed, "data page");
        const auto out = std::span(r.stream).first(cursor + length);
        if (Decompress2004(src, out, cursor).damaged)
          u.Note(address, "data page " + std::to_string(number) + " is damaged");
      }
      cursor += length;
      remaining -= length;
    }
    cursor += remaining;
  }
  return r;
}

}  // namespace jv::dwg
