#include "level/Level.h"

#include <algorithm>
#include <unordered_map>

#include "core/Ascii.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "core/TextScan.h"
#include "files/ResourceLookup.h"
#include "level/JklLines.h"

// ---- the level

std::string TLevel::TemplateValue(std::int32_t templateIndex, const std::string& key) const {
  // The reader refuses cycles; the step limit keeps a level built by hand
  // from looping here all the same.
  for (std::size_t steps = 0; templateIndex >= 0 && static_cast<std::size_t>(templateIndex) < Templates.size() &&
                              steps <= Templates.size();
       ++steps) {
    const TLevelTemplate& t = Templates[static_cast<std::size_t>(templateIndex)];
    for (const auto& [name, value] : t.Params) {
      if (name == key) return value;
    }
    templateIndex = t.Base;
  }
  return {};
}

std::string TLevel::ThingModel(std::int32_t thingIndex) const {
  const TLevelThing& thing = Things.at(static_cast<std::size_t>(thingIndex));
  for (const auto& [name, value] : thing.Params) {
    if (name == "model3d") return value;
  }
  return TemplateValue(thing.Template, "model3d");
}

void TLevel::Bounds(TLevelVector& min, TLevelVector& max) const {
  min = max = TLevelVector{};
  if (Vertices.empty()) return;
  min = max = Vertices.front();
  for (const TLevelVector& v : Vertices) {
    min.X = std::min(min.X, v.X), min.Y = std::min(min.Y, v.Y), min.Z = std::min(min.Z, v.Z);
    max.X = std::max(max.X, v.X), max.Y = std::max(max.Y, v.Y), max.Z = std::max(max.Z, v.Z);
  }
}

// ---- the reader

namespace {

// The fewest bytes an entry of each list can take: no list reserves room
// for more entries than the rest of the file could hold at that size.
constexpr std::int64_t kSmallestName = 5;          // "0: a\n"
constexpr std::int64_t kSmallestVertex = 9;        // "0: 0 0 0\n"
constexpr std::int64_t kSmallestTexVertex = 7;     // "0: 0 0\n"
constexpr std::int64_t kSmallestAdjoin = 9;        // "0: 0 0 0\n"
constexpr std::int64_t kSmallestSurface = 33;      // "0: 0 0 0 0 0 0 0 0 3 0,0 0,0 0,0\n"
constexpr std::int64_t kSmallestSector = 9;        // "SECTOR 0\n"
constexpr std::int64_t kSmallestSectorVertex = 5;  // "0: 0\n"
constexpr std::int64_t kSmallestTemplate = 4;      // "a b\n"
constexpr std::int64_t kSmallestThing = 22;        // "0: a b 0 0 0 0 0 0 0\n"

// The most corners a surface may have, as the game takes them.
constexpr std::int32_t kMostCorners = 24;

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

class TLevelReader {
 public:
  TLevelReader(TLevel& level, TTextFile& text) : level_(level), lines_(text), file_(text.File()) {}

  void Read() {
    lines_.Next();
    while (!lines_.Ended) {
      if (!lines_.IsSection()) {
        lines_.Next();
        continue;
      }
      const std::string section = lines_.SectionName();
      lines_.Next();
      if (section == "MATERIALS" || section == "GEORESOURCE" || section == "THINGS") {
        ReadSectionLists();
      } else if (section == "SECTORS") {
        ReadSectors();
      } else if (section == "TEMPLATES") {
        ReadSectionLists();
        ResolveTemplates();
      }
      // What a handler left of its section, and every other section, is
      // passed over up to the next section line.
      while (!lines_.Ended && !lines_.IsSection()) lines_.Next();
    }
  }

 private:
  [[noreturn]] void Refuse(const std::string& what) const { throw Exception(lines_.Where() + what); }
  [[noreturn]] void OutOfRange(const char* what, std::int32_t index, std::size_t count, const char* of) const {
    throw EListError(lines_.Where() + what + " " + std::to_string(index) + " does not exist (the level has " +
                     std::to_string(count) + " " + of + ")");
  }
  void CheckIndex(const char* what, std::int32_t index, std::size_t count, const char* of) const {
    if (index < 0 || static_cast<std::size_t>(index) >= count) OutOfRange(what, index, count, of);
  }
  void CheckIndexOrNone(const char* what, std::int32_t index, std::size_t count, const char* of) const {
    if (index != -1) CheckIndex(what, index, count, of);
  }

  // Word i of the current line; refuses a line that ends before it.
  std::string_view Word(std::size_t i, const char* what) const {
    if (i >= lines_.Words.size()) Refuse(std::string(what) + " is missing");
    return lines_.Words[i];
  }
  double Real(std::size_t i, const char* what) const { return WordToReal(lines_, Word(i, what)); }
  float Single(std::size_t i, const char* what) const { return static_cast<float>(Real(i, what)); }
  std::int32_t Int(std::size_t i, const char* what) const { return WordToInt(lines_, Word(i, what)); }
  std::uint32_t Flags(std::size_t i, const char* what) const { return WordToFlags(lines_, Word(i, what)); }

  // How many entries to make room for: the header's count, but never more
  // than the rest of the file can hold (the line reader's block counted in).
  std::size_t Room(std::int32_t count, std::int64_t smallestEntry) const {
    const std::int64_t rest = std::max<std::int64_t>(0, static_cast<std::int64_t>(file_.GetSize()) -
                                                            file_.GetPos() + TTextFile::kBlockSize);
    return static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, rest / smallestEntry));
  }

  // Room for a list's entries before its first one; a later list of the
  // same kind adds to it and lets it grow as a vector grows.
  template <typename List>
  void MakeRoom(List& list, std::int32_t count, std::int64_t smallestEntry) const {
    if (list.empty()) list.reserve(Room(count, smallestEntry));
  }

  // The lists of a section, each under its "World NAME COUNT" line, in any
  // order; lines outside a list are passed over.
  void ReadSectionLists() {
    while (!lines_.Ended && !lines_.IsSection()) {
      if (!lines_.IsWorld() || lines_.Words.size() < 3) {
        lines_.Next();
        continue;
      }
      std::string name;
      for (std::size_t i = 1; i + 1 < lines_.Words.size(); ++i) {
        if (i > 1) name += ' ';
        name += UpperCaseASCII(lines_.Words[i]);
      }
      std::uint32_t count = 0;
      std::int32_t n = 0;
      if (ReadInteger(lines_.Words.back(), count) == 0) n = std::max(0, static_cast<std::int32_t>(count));
      lines_.Next();
      if (name == "MATERIALS") {
        ReadMaterials(n);
      } else if (name == "COLORMAPS") {
        ReadColormaps(n);
      } else if (name == "VERTICES") {
        ReadVertices(n);
      } else if (name == "TEXTURE VERTICES") {
        ReadTextureVertices(n);
      } else if (name == "ADJOINS") {
        ReadAdjoins(n);
      } else if (name == "SURFACES") {
        ReadSurfaces(n);
      } else if (name == "TEMPLATES") {
        ReadTemplates(n);
      } else if (name == "THINGS") {
        ReadThings(n);
      }
      if (lines_.IsEnd()) lines_.Next();
    }
  }

  // Calls `entry` for each "INDEX: ..." line, at most `count` of them; the
  // first other line ends the list and stays current.
  template <typename Entry>
  void ForEachEntry(std::int32_t count, Entry entry) {
    for (std::int32_t i = 0; i < count && !lines_.Ended && lines_.IsEntry(); ++i) {
      entry();
      lines_.Next();
    }
  }

  void ReadMaterials(std::int32_t count) {
    MakeRoom(level_.Materials, count, kSmallestName);
    ForEachEntry(count, [&] {
      TLevelMaterial material;
      material.Name = std::string(Word(1, "the material's name"));
      if (lines_.Words.size() > 3) {
        material.XTile = Single(2, "the x tiling");
        material.YTile = Single(3, "the y tiling");
      }
      level_.Materials.push_back(std::move(material));
    });
  }

  void ReadColormaps(std::int32_t count) {
    MakeRoom(level_.Colormaps, count, kSmallestName);
    ForEachEntry(count, [&] { level_.Colormaps.emplace_back(Word(1, "the colormap's name")); });
  }

  void ReadVertices(std::int32_t count) {
    MakeRoom(level_.Vertices, count, kSmallestVertex);
    ForEachEntry(count, [&] {
      level_.Vertices.push_back({Real(1, "x"), Real(2, "y"), Real(3, "z")});
    });
  }

  void ReadTextureVertices(std::int32_t count) {
    MakeRoom(level_.TextureVertices, count, kSmallestTexVertex);
    ForEachEntry(count, [&] { level_.TextureVertices.push_back({Single(1, "u"), Single(2, "v")}); });
  }

  void ReadAdjoins(std::int32_t count) {
    // A file may list adjoins twice: the second list adds to the first.
    const std::size_t first = level_.Adjoins.size();
    MakeRoom(level_.Adjoins, count, kSmallestAdjoin);
    std::vector<std::int32_t> lineNumbers;
    ForEachEntry(count, [&] {
      level_.Adjoins.push_back({Flags(1, "the adjoin's flags"), Int(2, "the mirror"), Single(3, "the distance")});
      lineNumbers.push_back(lines_.LineNumber);
    });
    // A mirror may name an adjoin further down the list.
    const std::int32_t current = lines_.LineNumber;
    for (std::size_t i = 0; i < lineNumbers.size(); ++i) {
      lines_.LineNumber = lineNumbers[i];
      CheckIndex("mirror adjoin", level_.Adjoins[first + i].Mirror, level_.Adjoins.size(), "adjoins");
    }
    lines_.LineNumber = current;
  }

  // "vertex,texvertex" from word p on; the pair may also be written apart
  // ("3, 4", "3 ,4"). Returns the next word's index.
  std::size_t ReadCorner(std::size_t p, TLevelCorner& corner) {
    const std::string_view first = Word(p++, "a corner");
    const std::size_t comma = first.find(',');
    std::string_view vertex = first, texture;
    if (comma != std::string_view::npos) {
      vertex = first.substr(0, comma);
      texture = first.substr(comma + 1);
    } else {
      texture = Word(p++, "a corner's texture vertex");
      if (texture.empty() || texture[0] != ',') Refuse("a corner is not written vertex,texvertex");
      texture.remove_prefix(1);
    }
    if (texture.empty()) texture = Word(p++, "a corner's texture vertex");
    corner.Vertex = WordToInt(lines_, vertex);
    corner.TextureVertex = WordToInt(lines_, texture);
    CheckIndex("vertex", corner.Vertex, level_.Vertices.size(), "vertices");
    CheckIndexOrNone("texture vertex", corner.TextureVertex, level_.TextureVertices.size(), "texture vertices");
    return p;
  }

  void ReadSurfaces(std::int32_t count) {
    MakeRoom(level_.Surfaces, count, kSmallestSurface);
    ForEachEntry(count, [&] {
      TLevelSurface s;
      s.Material = Int(1, "the material");
      CheckIndexOrNone("material", s.Material, level_.Materials.size(), "materials");
      s.SurfaceFlags = Flags(2, "the surface flags");
      s.FaceFlags = Flags(3, "the face flags");
      s.GeoMode = Int(4, "the geometry mode");
      s.LightMode = Int(5, "the lighting mode");
      s.TexMode = Int(6, "the texture mode");
      s.Adjoin = Int(7, "the adjoin");
      CheckIndexOrNone("adjoin", s.Adjoin, level_.Adjoins.size(), "adjoins");
      s.ExtraLight = Single(8, "the extra light");
      const std::int32_t corners = Int(9, "the corner count");
      if (corners < 3 || corners > kMostCorners) {
        Refuse("a surface has " + std::to_string(corners) + " corners (3 to " + std::to_string(kMostCorners) +
               " are possible)");
      }
      s.FirstCorner = static_cast<std::int32_t>(level_.Corners.size());
      s.CornerCount = corners;
      std::size_t p = 10;
      for (std::int32_t c = 0; c < corners; ++c) {
        TLevelCorner corner;
        p = ReadCorner(p, corner);
        level_.Corners.push_back(corner);
      }
      // The intensities follow the corners; a line without them leaves them 0.
      for (std::int32_t c = 0; c < corners && p < lines_.Words.size(); ++c, ++p) {
        level_.Corners[static_cast<std::size_t>(s.FirstCorner + c)].Intensity =
            static_cast<float>(WordToReal(lines_, lines_.Words[p]));
      }
      level_.Surfaces.push_back(s);
    });
    // One normal per surface follows, as "INDEX: x y z".
    std::size_t k = 0;
    ForEachEntry(static_cast<std::int32_t>(level_.Surfaces.size()), [&] {
      level_.Surfaces[k++].Normal = {Real(1, "the normal's x"), Real(2, "the normal's y"), Real(3, "the normal's z")};
    });
  }

  void ReadSectors() {
    while (!lines_.Ended && !lines_.IsSection() && !(lines_.IsWorld() && lines_.WordIs(1, "SECTORS"))) lines_.Next();
    if (lines_.Ended || lines_.IsSection()) return;
    const std::int32_t count = std::max(0, Int(lines_.Words.size() - 1, "the sector count"));
    MakeRoom(level_.Sectors, count, kSmallestSector);
    lines_.Next();
    TLevelSector* sector = nullptr;
    while (!lines_.Ended && !lines_.IsSection() && !lines_.IsEnd()) {
      if (lines_.WordIs(0, "SECTOR")) {
        if (static_cast<std::int32_t>(level_.Sectors.size()) == count) break;
        sector = &level_.Sectors.emplace_back();
      } else if (sector != nullptr) {
        if (ReadSectorLine(*sector)) continue;  // it took the lines after its own
      }
      lines_.Next();
    }
  }

  // One keyword line of a sector; true when it has read on past its own line
  // (VERTICES and its list).
  bool ReadSectorLine(TLevelSector& s) {
    if (lines_.WordIs(0, "FLAGS")) {
      s.Flags = Flags(1, "the sector's flags");
    } else if (lines_.WordIs(0, "AMBIENT") && lines_.WordIs(1, "LIGHT")) {
      s.AmbientLight = Single(2, "the ambient light");
    } else if (lines_.WordIs(0, "EXTRA") && lines_.WordIs(1, "LIGHT")) {
      s.ExtraLight = Single(2, "the extra light");
    } else if (lines_.WordIs(0, "COLORMAP")) {
      s.Colormap = Int(1, "the colormap");
      CheckIndex("colormap", s.Colormap, level_.Colormaps.size(), "colormaps");
    } else if (lines_.WordIs(0, "TINT")) {
      for (std::size_t i = 0; i < 3; ++i) s.Tint[i] = Single(i + 1, "the tint");
    } else if (lines_.WordIs(0, "BOUNDBOX")) {
      s.BoundMin = {Real(1, "the bound box"), Real(2, "the bound box"), Real(3, "the bound box")};
      s.BoundMax = {Real(4, "the bound box"), Real(5, "the bound box"), Real(6, "the bound box")};
    } else if (lines_.WordIs(0, "CENTER")) {
      s.Center = {Real(1, "the centre"), Real(2, "the centre"), Real(3, "the centre")};
    } else if (lines_.WordIs(0, "RADIUS")) {
      s.Radius = Single(1, "the radius");
    } else if (lines_.WordIs(0, "VERTICES")) {
      const std::int32_t count = Int(1, "the vertex count");
      MakeRoom(s.Vertices, count, kSmallestSectorVertex);
      lines_.Next();
      ForEachEntry(count, [&] {
        const std::int32_t vertex = Int(1, "the vertex");
        CheckIndex("vertex", vertex, level_.Vertices.size(), "vertices");
        s.Vertices.push_back(vertex);
      });
      return true;
    } else if (lines_.WordIs(0, "SURFACES")) {
      s.FirstSurface = Int(1, "the first surface");
      s.SurfaceCount = Int(2, "the surface count");
      const std::int64_t end = static_cast<std::int64_t>(s.FirstSurface) + s.SurfaceCount;
      if (s.FirstSurface < 0 || s.SurfaceCount < 0 || end > static_cast<std::int64_t>(level_.Surfaces.size())) {
        throw EListError(lines_.Where() + "surfaces " + std::to_string(s.FirstSurface) + " to " +
                         std::to_string(end - 1) + " do not exist (the level has " +
                         std::to_string(level_.Surfaces.size()) + " surfaces)");
      }
    }
    // COLLIDEBOX, SOUND and whatever else a sector holds is not kept.
    return false;
  }

  // "name base key=value ..." up to "end".
  void ReadTemplates(std::int32_t count) {
    MakeRoom(level_.Templates, count, kSmallestTemplate);
    for (std::int32_t i = 0; i < count && !lines_.Ended && !lines_.IsSection() && !lines_.IsEnd(); ++i) {
      TLevelTemplate t;
      t.Name = std::string(lines_.Words[0]);
      baseNames_.emplace_back(Word(1, "the template's base"));
      templateLines_.push_back(lines_.LineNumber);
      t.Params = ReadParams(2);
      templateIndex_.try_emplace(UpperCaseASCII(t.Name), static_cast<std::int32_t>(level_.Templates.size()));
      level_.Templates.push_back(std::move(t));
      lines_.Next();
    }
  }

  TLevelParams ReadParams(std::size_t from) const {
    TLevelParams params;
    for (std::size_t i = from; i < lines_.Words.size(); ++i) {
      const std::string_view word = lines_.Words[i];
      const std::size_t equals = word.find('=');
      if (equals == std::string_view::npos) continue;
      params.emplace_back(Lower(word.substr(0, equals)), std::string(word.substr(equals + 1)));
    }
    return params;
  }

  // Each template's base by name (the first template of a name; a base may
  // be listed after the template that names it), then no chain may come
  // round to a template it has passed.
  void ResolveTemplates() {
    const std::int32_t current = lines_.LineNumber;
    for (std::size_t i = 0; i < level_.Templates.size(); ++i) {
      lines_.LineNumber = templateLines_[i];
      const std::string& base = baseNames_[i];
      if (lines_.LineNumber == 0 || UpperCaseASCII(base) == "NONE") continue;  // resolved in an earlier section
      const auto found = templateIndex_.find(UpperCaseASCII(base));
      if (found == templateIndex_.end()) Refuse("base template '" + base + "' does not exist");
      level_.Templates[i].Base = found->second;
    }
    std::vector<std::uint8_t> state(level_.Templates.size(), 0);  // 0 unknown, 1 on the walk, 2 fine
    std::vector<std::int32_t> path;
    for (std::size_t i = 0; i < level_.Templates.size(); ++i) {
      path.clear();
      std::int32_t at = static_cast<std::int32_t>(i);
      while (at >= 0 && state[static_cast<std::size_t>(at)] == 0) {
        state[static_cast<std::size_t>(at)] = 1;
        path.push_back(at);
        at = level_.Templates[static_cast<std::size_t>(at)].Base;
      }
      if (at >= 0 && state[static_cast<std::size_t>(at)] == 1) {
        lines_.LineNumber = templateLines_[static_cast<std::size_t>(at)];
        throw Exception(lines_.Where() + "template '" + level_.Templates[static_cast<std::size_t>(at)].Name +
                        "' is its own base through its chain of bases");
      }
      for (const std::int32_t n : path) state[static_cast<std::size_t>(n)] = 2;
    }
    std::fill(templateLines_.begin(), templateLines_.end(), 0);
    lines_.LineNumber = current;
  }

  // "INDEX: template name x y z pitch yaw roll sector [key=value...]". A
  // thing whose template or sector does not exist is left out, as the game
  // leaves it out, and counted.
  void ReadThings(std::int32_t count) {
    MakeRoom(level_.Things, count, kSmallestThing);
    ForEachEntry(count, [&] {
      TLevelThing thing;
      const std::string_view templateName = Word(1, "the thing's template");
      thing.Name = std::string(Word(2, "the thing's name"));
      thing.Position = {Real(3, "x"), Real(4, "y"), Real(5, "z")};
      thing.Pitch = Real(6, "the pitch");
      thing.Yaw = Real(7, "the yaw");
      thing.Roll = Real(8, "the roll");
      thing.Sector = Int(9, "the sector");
      const auto found = templateIndex_.find(UpperCaseASCII(templateName));
      std::string skipped;
      if (found == templateIndex_.end()) {
        skipped = "template '" + std::string(templateName) + "' does not exist";
      } else if (thing.Sector < 0 || static_cast<std::size_t>(thing.Sector) >= level_.Sectors.size()) {
        skipped = "sector " + std::to_string(thing.Sector) + " does not exist";
      }
      if (!skipped.empty()) {
        ++level_.SkippedThings;
        ReportMessage(1, lines_.Where() + "thing '" + thing.Name + "' left out: its " + skipped);
        return;
      }
      thing.Template = found->second;
      thing.Params = ReadParams(10);
      level_.Things.push_back(std::move(thing));
    });
  }

  TLevel& level_;
  TJklLines lines_;
  TFile& file_;
  std::unordered_map<std::string, std::int32_t> templateIndex_;  // upper-case name -> first template of it
  std::vector<std::string> baseNames_;
  std::vector<std::int32_t> templateLines_;
};

}  // namespace

std::unique_ptr<TLevel> ReadLevel(TTextFile& text) {
  auto level = std::make_unique<TLevel>();
  level->FileName = text.File().GetName();
  TLevelReader(*level, text).Read();
  return level;
}

std::unique_ptr<TLevel> ReadLevelFile(const std::string& name, const TResourcePaths& paths) {
  TTextFile text(OpenNamedResource(paths, name));
  return ReadLevel(text);
}
