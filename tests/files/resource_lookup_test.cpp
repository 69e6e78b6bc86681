#include "files/ResourceLookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "core/Messages.h"
#include "core/TextScan.h"
#include "fixtures/TempDir.h"
#include "writers/GobWriter.h"

namespace {

std::string Contents(TFile& file) {
  std::string bytes(static_cast<std::size_t>(file.GetSize()), '\0');
  file.Seek(0);
  bytes.resize(static_cast<std::size_t>(file.Read(bytes.data(), file.GetSize())));
  return bytes;
}

std::string Sep() { return std::string(1, static_cast<char>(std::filesystem::path::preferred_separator)); }

class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CloseAllContainers();
    paths.ModelRootDir = dir.MakeFolder("root") + Sep();
    paths.GameGobPath = dir.Path("game.gob");
    paths.ExpansionGobPath = dir.Path("expansion.goo");
  }
  void TearDown() override {
    CloseAllContainers();
  }

  std::string Located(const std::string& name) { return LocateResource(paths, name)->GetFullName(); }

  TempDir dir;
  TResourcePaths paths;
};

TEST(ResourcePaths, ContainerPathsExtensionsAndNames) {
  EXPECT_TRUE(IsContainerPath("C:\\Games\\Jedi Knight\\Resource\\Res2.gob>3do\\ky.3do"));
  EXPECT_FALSE(IsContainerPath("C:\\Games\\ky.3do"));
  struct Case {
    const char* path;
    const char* ext;
    const char* name;
  } const cases[] = {
      {"res.gob>3do\\ky.3do", ".3do", "ky.3do"},
      {"res.gob>ky.3do", ".3do", "ky.3do"},  // the ">" counts as a backslash
      {"C:\\a.b\\file", "", "file"},
      {"a.tar.GZ", ".GZ", "a.tar.GZ"},
      {"C:name.mat", ".mat", "name.mat"},
      {"noext", "", "noext"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResourceFileExt(c.path), c.ext) << c.path;
    EXPECT_EQ(ResourceFileName(c.path), c.name) << c.path;
  }
}

TEST_F(ResourceTest, DetectContainerTypeByExtensionAndSignature) {
  struct Case {
    const char* file;
    std::string bytes;
    std::int32_t type;
  } const cases[] = {
      {"good.gob", BuildGob({}), kContainerGob2},
      {"UPPER.GOB", BuildGob({}), kContainerGob2},
      {"bad.gob", BuildGob({}, WithSignature("GOBX")), kContainerBadGob},
      {"short.gob", "GO", kContainerBadGob},
      {"any.goo", "not a gob at all", kContainerGoo},
      {"x.wad", "", kContainerWad},
      {"x.LAB", "", kContainerLab},
      {"x.lfd", "", kContainerLfd},
      {"x.zip", "GOB ", kContainerOther},
      {"noext", "GOB ", kContainerOther},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DetectContainerType(dir.Write(c.file, c.bytes)), c.type) << c.file;
  }
  EXPECT_EQ(DetectContainerType(dir.Path("absent.gob")), kContainerMissing);
  EXPECT_EQ(DetectContainerType(dir.MakeFolder("folder.gob")), kContainerMissing);
}

TEST_F(ResourceTest, OpenContainerErrors) {
  const std::string bad = dir.Write("bad.gob", BuildGob({}, WithSignature("GOBX")));
  const std::string fakeGoo = dir.Write("fake.goo", "not a gob");
  const std::string wad = dir.Write("x.wad", "IWAD");
  const std::string missing = dir.Path("missing.gob");
  const std::pair<std::string, std::string> cases[] = {
      {bad, bad + " is not a container"},
      {fakeGoo, fakeGoo + " is not a GOB 2.0 file"},
      {wad, wad + " is not a container"},
      {missing, missing + " not found"},
  };
  for (const auto& [path, message] : cases) {
    try {
      OpenResourceFile(path + ">a.txt");
      ADD_FAILURE() << path;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, message);
    }
  }
}

TEST_F(ResourceTest, OpenResourceFileOpensPlainAndContainerPaths) {
  const std::string loose = dir.Write("loose.txt", "loose bytes");
  EXPECT_EQ(Contents(*OpenResourceFile(loose)), "loose bytes");
  EXPECT_THROW(OpenResourceFile(dir.Path("nothing.txt")), EInOutError);

  const std::string gob = dir.Write("a.gob", BuildGob({{"x\\one.txt", "1"}, {"x\\two.txt", "2>2"}}));
  EXPECT_EQ(Contents(*OpenResourceFile(gob + ">x\\one.txt")), "1");
  // The same archive in another letter case is the same cached container.
  std::string upper = gob;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(Contents(*OpenResourceFile(upper + ">X\\TWO.TXT")), "2>2");
  EXPECT_EQ(OpenContainerCount(), 1);
  try {
    OpenResourceFile(gob + ">x\\three.txt");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "File not found: x\\three.txt");
  }
}

TEST_F(ResourceTest, TheCacheEvictsTheOldestUnkeptContainer) {
  std::vector<std::string> archives;
  for (int i = 0; i < 13; ++i) {
    archives.push_back(dir.Write("a" + std::to_string(i) + ".gob", BuildGob({{"m.txt", std::to_string(i)}})));
  }
  TFilePtr fromFirst = OpenResourceFile(archives[0] + ">m.txt");
  for (int i = 1; i < 11; ++i) OpenResourceFile(archives[i] + ">m.txt");
  ASSERT_EQ(OpenContainerCount(), 11);

  OpenResourceFile(archives[0] + ">m.txt");  // a hit does not make it younger
  OpenResourceFile(archives[11] + ">m.txt");
  EXPECT_EQ(OpenContainerCount(), 11);
  EXPECT_EQ(OpenContainerPath(0), archives[1]);  // the first cached is gone
  EXPECT_EQ(Contents(*fromFirst), "0");         // its open member still reads

  // Eviction stands even when the new archive cannot be opened.
  EXPECT_THROW(OpenResourceFile(dir.Path("missing.gob") + ">m.txt"), Exception);
  EXPECT_EQ(OpenContainerCount(), 10);
  EXPECT_EQ(OpenContainerPath(0), archives[2]);

  // Kept containers are never evicted.
  CloseAllContainers();
  for (int i = 0; i < 11; ++i) OpenKeptContainer(archives[i]);
  OpenResourceFile(archives[11] + ">m.txt");
  EXPECT_EQ(OpenContainerCount(), 12);
  OpenResourceFile(archives[12] + ">m.txt");
  EXPECT_EQ(OpenContainerCount(), 12);  // the unkept twelfth made room
  EXPECT_EQ(OpenContainerPath(11), archives[12]);
}

TEST_F(ResourceTest, ArchiveHasFileNeverRaises) {
  const std::string gob = dir.Write("h.gob", BuildGob({{"mat\\a.mat", "A"}}));
  EXPECT_TRUE(ArchiveHasFile(gob, "MAT\\A.MAT"));
  EXPECT_FALSE(ArchiveHasFile(gob, "mat\\b.mat"));
  // The archive stays cached for good: eleven more make room elsewhere.
  for (int i = 0; i < 11; ++i) {
    OpenResourceFile(dir.Write("e" + std::to_string(i) + ".gob", BuildGob({{"m.txt", "M"}})) + ">m.txt");
  }
  EXPECT_EQ(OpenContainerPath(0), gob);
  EXPECT_FALSE(ArchiveHasFile("", "mat\\a.mat"));
  EXPECT_FALSE(ArchiveHasFile(dir.Path("missing.gob"), "mat\\a.mat"));
  EXPECT_FALSE(ArchiveHasFile(dir.Write("bad.gob", "junk"), "mat\\a.mat"));
}

TEST_F(ResourceTest, LocateResourceSearchesThePlacesInOrder) {
  WriteBytesToFile(paths.GameGobPath, BuildGob({{"3do\\mat\\g.mat", "game 3do\\mat"},
                                          {"MAT\\both.MAT", "game mat"},
                                          {"3do\\mat\\both.mat", "game 3do\\mat both"},
                                          {"3do\\ky.3do", "model"},
                                          {"3do\\key\\fall.key", "anim"},
                                          {"misc\\cmp\\c.cmp", "cmp"},
                                          {"misc\\pup\\p.pup", "pup"}}));
  WriteBytesToFile(paths.ExpansionGobPath, BuildGob({{"3do\\mat\\x.mat", "expansion"}}));
  dir.Write("root\\mat\\loose.mat", "loose mat");
  dir.Write("root\\3do\\mat\\loose3.mat", "loose 3do mat");
  dir.Write("root\\3do\\mat\\both.mat", "loose wins");
  dir.Write("root\\plain.xyz", "plain");

  struct Case {
    const char* name;
    const char* contents;
  } const cases[] = {
      {"loose.mat", "loose mat"},
      {"LOOSE3.MAT", "loose 3do mat"},
      {"both.mat", "loose wins"},
      {"g.Mat", "game 3do\\mat"},
      {"x.mat", "expansion"},
      {"ky.3do", "model"},
      {"fall.KEY", "anim"},
      {"c.cmp", "cmp"},
      {"p.pup", "pup"},
      {"plain.xyz", "plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFilePtr file = LocateResource(paths, c.name);
    EXPECT_EQ(Contents(*file), c.contents);
  }
  EXPECT_EQ(Located("g.mat"), paths.GameGobPath + ">3do\\mat\\g.mat");

  // A game archive member beats the loose 3do\mat copy only when no loose copy exists.
  std::filesystem::remove(dir.Path("root\\3do\\mat\\both.mat"));
  EXPECT_EQ(Contents(*LocateResource(paths, "both.mat")), "game mat");
}

// The expansion's archive as the settings name it once its folder is known
// (shipped as JKMRES.GOO, written here in lower case: found in any case):
// a material the game's archive lacks is found there, under mat\ (row 5)
// before 3do\mat\ (row 6); one the game's archive holds is the game's.
// Without the expansion those it alone holds are found nowhere.
TEST_F(ResourceTest, TheExpansionsMaterialsAreFoundAfterTheGamesWhenItsFolderIsKnown) {
  TSettings settings;
  settings.GameDir = dir.Path("jk");
  settings.ExpansionDir = dir.Path("mots");
  dir.Write("jk\\Resource\\Res2.gob", BuildGob({{"mat\\shared.mat", "game"}, {"3do\\ky.3do", "model"}}));
  dir.Write("mots\\resource\\jkmres.goo", BuildGob({{"3do\\mat\\both.mat", "expansion 3do\\mat"},
                                                    {"mat\\both.mat", "expansion mat"},
                                                    {"3do\\mat\\deep.mat", "expansion 3do\\mat only"},
                                                    {"mat\\shared.mat", "expansion's copy"},
                                                    {"3do\\mj.3do", "a model is no material"}}));
  struct Case {
    const char* name;
    const char* withExpansion;  // the member found, or nullptr for none
    const char* without;
  } const cases[] = {
      {"both.mat", "expansion mat", nullptr},
      {"DEEP.MAT", "expansion 3do\\mat only", nullptr},
      {"shared.mat", "game", "game"},
      {"mj.3do", nullptr, nullptr},  // the expansion is searched for materials alone
      {"ky.3do", "model", "model"},
  };
  for (const bool known : {true, false}) {
    settings.HasExpansion = known;
    const TResourcePaths lookup = settings.ResourcePaths();
    EXPECT_EQ(lookup.ExpansionGobPath, known ? dir.Path("mots") + "\\Resource\\JKMRES.GOO" : "");
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (known ? " with the expansion" : " without it"));
      const char* expected = known ? c.withExpansion : c.without;
      try {
        TFilePtr file = LocateResource(lookup, c.name);
        EXPECT_EQ(Contents(*file), expected ? expected : "(not found)");
      } catch (const Exception&) {
        EXPECT_EQ(expected, nullptr);
      }
    }
  }
  // Gone or unreadable, the expansion's archive is passed over in silence.
  settings.ExpansionDir = dir.Path("gone");
  settings.HasExpansion = true;
  EXPECT_EQ(Contents(*LocateResource(settings.ResourcePaths(), "shared.mat")), "game");
  EXPECT_THROW(LocateResource(settings.ResourcePaths(), "both.mat"), Exception);
}

TEST_F(ResourceTest, LocateResourceNotFound) {
  std::vector<std::string> reported;
  const TMessageSink previous = SetMessageSink([&](std::uint8_t, const std::string& text) { reported.push_back(text); });
  paths.ExpansionGobPath.clear();  // skipped without error
  // No game archive at all: the search falls through to "not found".
  for (const std::string name : {"none.mat", "none.xyz", "..\\secret.mat", "/etc/passwd", "C:\\abs.mat",
                                 "mat\\..\\..\\up.mat"}) {
    try {
      LocateResource(paths, name);
      ADD_FAILURE() << name;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, "Can't find file anywhere: " + name);
    }
  }
  SetMessageSink(previous);
  EXPECT_EQ(reported.size(), 6u);
  EXPECT_EQ(reported[0], "Can't find file anywhere: none.mat");
}

TEST_F(ResourceTest, NamesThatLeaveTheirFolderAreNotFound) {
  dir.Write("secret.mat", "outside the model root");
  WriteBytesToFile(paths.GameGobPath, BuildGob({{"mat\\ok.mat", "ok"}}));
  EXPECT_EQ(Contents(*LocateResource(paths, "ok.mat")), "ok");
  EXPECT_THROW(LocateResource(paths, "..\\secret.mat"), Exception);
  EXPECT_THROW(LocateResource(paths, "../secret.mat"), Exception);
  EXPECT_THROW(LocateResource(paths, dir.Path("secret.mat")), Exception);
}

// The game's archive changed on disk while the lookup keeps it open in its
// cache, as while the saver runs: the folder taken away, the archive cut at
// its directory, inside a member or to nothing, or replaced by another. Each
// lookup then answers for the archive as it is (a member cut short reads as
// the bytes that are left of it, never as other bytes), nothing raises but
// the system's errors, and once the archive is back as it was every lookup
// finds what it found before. Materials are looked up first: they ask the
// cached directory (ArchiveHasFile) before anything opens a member.
TEST_F(ResourceTest, TheLookupFollowsAnArchiveThatChangesAndFindsItAgain) {
  paths.GameGobPath = dir.Path("game/Resource/Res2.gob");
  const std::vector<GobMember> members = {
      {"3do\\ky.3do", "ky's model"}, {"mat\\skin.mat", "skin"}, {"mat\\late.mat", "the last member's bytes"}};
  const std::string original = BuildGob(members);
  const std::size_t lastData = static_cast<std::size_t>(GobMemberOffset(members, 2));
  const auto cut = [&](std::size_t size) { return [&, size] { std::filesystem::resize_file(paths.GameGobPath, size); }; };
  const auto moveFolder = [&](const char* from, const char* to) {
    return [&, from, to] { std::filesystem::rename(dir.Path(from), dir.Path(to)); };
  };
  const auto replace = [&](std::string bytes) { return [&, bytes] { WriteBytesToFile(paths.GameGobPath, bytes); }; };
  const auto restore = replace(original);

  // What each lookup gives: the bytes read, the system's message, or ours.
  const auto outcome = [&](const auto& lookup) -> std::string {
    try {
      return Contents(*lookup());
    } catch (const EInOutError&) {
      return "system error";  // its text is the platform's
    } catch (const Exception& e) {
      std::string message = e.Message;
      if (message.rfind(paths.GameGobPath, 0) == 0) message.replace(0, paths.GameGobPath.size(), "ARCHIVE");
      return "error: " + message;
    }
  };
  const auto lookups = [&] {
    std::vector<std::string> out;
    for (const char* material : {"skin.mat", "new.mat"}) {
      out.push_back(outcome([&] { return LocateResource(paths, material); }));
    }
    for (const char* member : {"3do\\ky.3do", "mat\\late.mat"}) {
      out.push_back(outcome([&] { return OpenResourceFile(paths.GameGobPath + ">" + member); }));
    }
    return out;
  };
  const std::vector<std::string> before = {"skin", "error: Can't find file anywhere: new.mat", "ky's model",
                                           "the last member's bytes"};

  struct Case {
    const char* label;
    std::function<void()> change, undo;
    std::vector<std::string> during;  // skin.mat, new.mat, 3do\ky.3do, mat\late.mat
  } const cases[] = {
      {"the game folder renamed away", moveFolder("game", "game.away"), moveFolder("game.away", "game"),
       {"error: Can't find file anywhere: skin.mat", "error: Can't find file anywhere: new.mat", "system error",
        "system error"}},
      {"cut inside the directory", cut(16 + 136 + 50), restore,
       {"error: Can't find file anywhere: skin.mat", "error: Can't find file anywhere: new.mat", "",
        "error: File not found: mat\\late.mat"}},
      {"cut inside the last member", cut(lastData + 8), restore,
       {"skin", "error: Can't find file anywhere: new.mat", "ky's model", "the last"}},
      // No longer a GOB: the directory read anew holds nothing.
      {"cut to nothing", cut(0), restore,
       {"error: Can't find file anywhere: skin.mat", "error: Can't find file anywhere: new.mat",
        "error: File not found: 3do\\ky.3do", "error: File not found: mat\\late.mat"}},
      {"replaced by another archive",
       replace(BuildGob({{"mat\\new.mat", "new"}, {"3do\\ky.3do", "another model of ky"}})), restore,
       {"error: Can't find file anywhere: skin.mat", "new", "another model of ky",
        "error: File not found: mat\\late.mat"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CloseAllContainers();
    dir.Write("game/Resource/Res2.gob", original);
    ASSERT_EQ(lookups(), before);  // the archive is in the cache, its directory read
    c.change();
    EXPECT_EQ(lookups(), c.during);
    EXPECT_EQ(lookups(), c.during);  // and again, after the lookups above read the directory anew
    c.undo();
    EXPECT_EQ(lookups(), before);
  }
}

TEST_F(ResourceTest, OpenUnderModelRootOnlyOpensFiles) {
  dir.Write("root\\3do\\a.3do", "a");
  dir.MakeFolder("root\\3do\\folder.3do");
  EXPECT_NE(OpenUnderModelRoot(paths.ModelRootDir, "3do\\a.3do"), nullptr);
  EXPECT_EQ(OpenUnderModelRoot(paths.ModelRootDir, "3do\\folder.3do"), nullptr);
  EXPECT_EQ(OpenUnderModelRoot(paths.ModelRootDir, "3do\\none.3do"), nullptr);
}

}  // namespace
