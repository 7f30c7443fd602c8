#pragma once
// Assembles small AC1018 files for the unpacking tests from the format's
// rules alone: compressed pages, a page map and a section map as system
// pages, and the file header with its scrambled half. Nothing here calls the
// code under test.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace r2004 {

using Bytes = std::vector<std::uint8_t>;

inline void PutI32(Bytes& d, std::size_t at, std::int64_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) d[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

inline void AppendI32(Bytes& d, std::int64_t v) {
  d.resize(d.size() + 4);
  PutI32(d, d.size() - 4, v);
}

// Length extension: each zero byte adds 255, the first non-zero byte adds
// itself and ends it.
inline void AppendExtension(Bytes& out, std::size_t v) {
  while (v > 255) {
    out.push_back(0);
    v -= 255;
  }
  out.push_back(static_cast<std::uint8_t>(v));
}

// One page's content and its compressed form, written side by side: each
// operation appends what it means to the content and its opcode bytes to
// the compressed data.
class PageWriter {
 public:
  // A literal run: at least 4 bytes (shorter runs only exist as trailing
  // literals of a copy).
  PageWriter& Literal(std::string_view text) {
    const std::size_t n = text.size();
    if (n <= 18) {
      compressed.push_back(static_cast<std::uint8_t>(n - 3));
    } else {
      compressed.push_back(0);
      AppendExtension(compressed, n - 18);
    }
    for (char c : text) {
      compressed.push_back(static_cast<std::uint8_t>(c));
      content.push_back(static_cast<std::uint8_t>(c));
    }
    return *this;
  }

  // Repeats bytes from offset back; up to three trailing literal bytes.
  PageWriter& Copy(std::size_t offset, std::size_t length, std::string_view trailing = {}) {
    const std::size_t t = trailing.size();
    if (offset > 0x4000) {
      if (length <= 17) {
        compressed.push_back(static_cast<std::uint8_t>(0x10 | (length - 2)));
      } else {
        compressed.push_back(0x10);
        AppendExtension(compressed, length - 9);
      }
      Word((offset - 0x4000) << 2 | t);
    } else if (offset <= 1024 && length <= 14) {
      compressed.push_back(static_cast<std::uint8_t>((length + 1) << 4 | ((offset - 1) & 3) << 2 | t));
      compressed.push_back(static_cast<std::uint8_t>((offset - 1) >> 2));
    } else {
      if (length <= 33) {
        compressed.push_back(static_cast<std::uint8_t>(0x20 | (length - 2)));
      } else {
        compressed.push_back(0x20);
        AppendExtension(compressed, length - 33);
      }
      Word((offset - 1) << 2 | t);
    }
    for (std::size_t i = 0; i < length; ++i) content.push_back(content[content.size() - offset]);
    for (char c : trailing) {
      compressed.push_back(static_cast<std::uint8_t>(c));
      content.push_back(static_cast<std::uint8_t>(c));
    }
    return *this;
  }

  Bytes content;
  Bytes compressed;

 private:
  void Word(std::size_t w) {
    compressed.push_back(static_cast<std::uint8_t>(w & 0xFF));
    compressed.push_back(static_cast<std::uint8_t>(w >> 8));
  }
};

inline PageWriter LiteralPage(std::span<const std::uint8_t> content) {
  PageWriter w;
  w.Literal(std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
  return w;
}

struct File {
  Bytes bytes;
  std::size_t pageMapAt = 0;            // start of the page map's page
  std::size_t sectionMapAt = 0;         // start of the section map's page
  std::size_t sectionMapContentAt = 0;  // its decompressed bytes, stored as one literal run
  std::map<std::string, std::size_t> descriptionAt;  // within the section map
};

class Builder {
 public:
  void AddDataPage(std::int32_t number, const Bytes& compressed) {
    Bytes page(0x20, 0x5A);  // a page header that unpacking must not read
    page.insert(page.end(), compressed.begin(), compressed.end());
    physical_.push_back({number, page});
  }
  void AddGap(std::int32_t size) { physical_.push_back({-1, Bytes(static_cast<std::size_t>(size), 0xCC)}); }
  struct PageRef {
    std::int32_t number;
    std::int32_t compressedSize;
  };
  void AddSection(std::string name, std::int32_t storedSize, std::vector<PageRef> pages) {
    sections_.push_back({std::move(name), storedSize, std::move(pages)});
  }

  std::int32_t sectionMapNumber = 30;
  std::int32_t pageMapNumber = 31;
  std::optional<std::int32_t> headerPageMapAddress;  // as stored, before the 0x100
  std::optional<std::int32_t> headerSectionMapPage;

  File Build() const {
    File f;
    f.bytes.assign(0x100, 0);
    const char version[] = "AC1018";
    std::copy(version, version + 6, f.bytes.begin());

    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    for (const auto& [number, page] : physical_) {
      pairs.emplace_back(number, static_cast<std::int32_t>(page.size()));
      f.bytes.insert(f.bytes.end(), page.begin(), page.end());
    }

    // Section map: descriptions from 0x74, then one with an empty name.
    Bytes map(0x74, 0xEE);
    for (const auto& s : sections_) {
      const std::size_t at = map.size();
      f.descriptionAt[s.name] = at;
      map.resize(at + 0x60, 0);
      PutI32(map, at + 0x00, s.storedSize);
      PutI32(map, at + 0x08, static_cast<std::int64_t>(s.pages.size()));
      std::copy(s.name.begin(), s.name.end(), map.begin() + static_cast<std::ptrdiff_t>(at + 0x20));
      std::int64_t start = 0;
      for (const auto& p : s.pages) {
        AppendI32(map, p.number);
        AppendI32(map, p.compressedSize);
        AppendI32(map, start);
        AppendI32(map, 0);
        start += 0x7400;
      }
    }
    map.resize(map.size() + 0x60 + 0x10, 0);
    f.sectionMapAt = f.bytes.size();
    f.sectionMapContentAt = AppendSystemPage(f.bytes, map);
    pairs.emplace_back(sectionMapNumber, static_cast<std::int32_t>(f.bytes.size() - f.sectionMapAt));

    // The page map lists itself last; its own size does not change its
    // compressed length, so it can be filled in once that is known.
    f.pageMapAt = f.bytes.size();
    pairs.emplace_back(pageMapNumber, 0);
    Bytes list;
    for (const auto& [number, size] : pairs) {
      AppendI32(list, number);
      AppendI32(list, size);
    }
    const std::size_t ownSize = 0x14 + LiteralPage(list).compressed.size() + 3;
    PutI32(list, list.size() - 4, static_cast<std::int64_t>(ownSize));
    AppendSystemPage(f.bytes, list);

    Bytes block(0x80, 0);
    PutI32(block, 0x54, headerPageMapAddress.value_or(static_cast<std::int32_t>(f.pageMapAt - 0x100)));
    PutI32(block, 0x5C, headerSectionMapPage.value_or(sectionMapNumber));
    std::uint32_t seed = 1;
    for (std::size_t i = 0; i < block.size(); ++i) {
      seed = seed * 0x343FDu + 0x269EC3u;
      f.bytes[0x80 + i] = static_cast<std::uint8_t>(block[i] ^ (seed >> 16));
    }
    return f;
  }

 private:
  // Header (type, sizes), the data, the end marker. Returns where the
  // decompressed bytes lie in the file (one literal run keeps them whole).
  static std::size_t AppendSystemPage(Bytes& file, const Bytes& content) {
    const Bytes data = LiteralPage(content).compressed;
    Bytes head(0x14, 0);
    PutI32(head, 0x00, 0x11223344);
    PutI32(head, 0x04, static_cast<std::int64_t>(content.size()));
    PutI32(head, 0x08, static_cast<std::int64_t>(data.size() + 3));
    PutI32(head, 0x0C, 2);
    file.insert(file.end(), head.begin(), head.end());
    const std::size_t contentAt = file.size() + (data.size() - content.size());
    file.insert(file.end(), data.begin(), data.end());
    file.insert(file.end(), {0x11, 0x00, 0x00});
    return contentAt;
  }

  struct Section {
    std::string name;
    std::int32_t storedSize;
    std::vector<PageRef> pages;
  };
  std::vector<std::pair<std::int32_t, Bytes>> physical_;
  std::vector<Section> sections_;
};

// The stream unpacking should give: the 80-byte header and the sections
// present, in the order header variables, classes, object map, objects.
inline Bytes ExpectedStream(const std::vector<std::optional<Bytes>>& sections) {
  Bytes out(80, 0);
  const char version[] = "AC1018";
  std::copy(version, version + 6, out.begin());
  PutI32(out, 0x15, 4);
  for (std::size_t i = 0; i < sections.size(); ++i) {
    if (!sections[i]) continue;
    const std::size_t locator = 0x19 + 9 * i;
    out[locator] = static_cast<std::uint8_t>(i);
    PutI32(out, locator + 1, static_cast<std::int64_t>(out.size()));
    PutI32(out, locator + 5, static_cast<std::int64_t>(sections[i]->size()));
    out.insert(out.end(), sections[i]->begin(), sections[i]->end());
  }
  return out;
}

}  // namespace r2004
