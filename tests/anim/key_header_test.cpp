#include "anim/KeyHeader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/KeyAnimation.h"
#include "core/Settings.h"
#include "core/Messages.h"
#include "files/ResourceLookup.h"
#include "fixtures/TempDir.h"
#include "writers/GobWriter.h"
#include "writers/ModelTextWriter.h"

namespace {

std::vector<std::string> MeshNames(const TKEYFile& key) {
  std::vector<std::string> names;
  for (std::int32_t i = 0; i < key.Nodes.Count(); ++i) names.push_back(key.Nodes.GetItem(i)->MeshName);
  return names;
}

std::string WalkAnimation() {
  Animation a;
  a.Frames = 40;
  a.Fps = 30;
  a.Markers = {"0.000000 0", "39.000000 4"};
  a.Tracks = {{"$$$dummy", {{0}}},
              {"K_Head", {{0, "1 2 3 10 20 30", "0.5 0 0 1 0 0"}, {10}}},
              {"k_torso", {{0}, {5}, {9}}}};
  return BuildKey(a);
}

// The light reader takes the lines the full reader takes, so its header and
// its track names are the full reader's on any text, whole or damaged.
TEST(KeyHeader, ReadsWhatTheFullReaderReads) {
  const std::string entry = "0: 0 0x0 0 0 0 0 0 0\n0 0 0 0 0 0\n";
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> names;
  } cases[] = {
      {"a whole animation", WalkAnimation(), {"$$$DUMMY", "K_HEAD", "K_TORSO"}},
      {"header values written loosely",
       "SECTION: HEADER\nflags 0x3\nTYPE FFFF\nFRAMES 12 # twelve\nFPS 15.000\nJOINTS 2\n", {}},
      {"no header", "SECTION: KEYFRAME NODES\nNODES 1\nNODE 0\nMESH NAME a\nENTRIES 1\n" + entry, {"A"}},
      // An entry is two lines whatever they say: a section line among them
      // is taken as an entry's line, not as a section.
      {"a section line inside the entries",
       "SECTION: KEYFRAME\nNODES 2\nNODE 0\nMESH NAME a\nENTRIES 2\n" + entry +
           "SECTION: HEADER\n0 0 0 0 0 0\nNODE 1\nMESH NAME b\nENTRIES 0\n",
       {"A", "B"}},
      // Markers counted beyond their lines eat the keyframe section's header.
      {"markers counted beyond their lines",
       "SECTION: MARKERS\nMARKERS 3\n0 0\nSECTION: KEYFRAME\nNODES 1\nNODE 0\nMESH NAME a\nENTRIES 0\n", {}},
      {"entries counted beyond the text",
       "SECTION: KEYFRAME\nNODES 2\nNODE 0\nMESH NAME a\nENTRIES 2000000000\n" + entry + "NODE 1\nMESH NAME b\n",
       {"A"}},
      {"a track without its name line: the next track's lines shift",
       "SECTION: KEYFRAME\nNODES 2\nNODE 0\nENTRIES 0\nNODE 1\nMESH NAME b\n",
       {"", ""}},
      {"two keyframe sections",
       "SECTION: KEYFRAME\nNODES 1\nNODE 0\nMESH NAME a\nENTRIES 0\nSECTION: KEYFRAME\nNODES 1\nNODE 0\n"
       "MESH NAME b\nENTRIES 0\n",
       {"A", "B"}},
      {"not an animation", std::string("\x01\x02 binary\0bytes\n", 16), {}},
      {"empty", "", {}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Write("anim.key", c.text);
    const TKEYFile full(path, TResourcePaths{});
    const TKEYHeader header = TKEYHeader::Read(path, TResourcePaths{});
    EXPECT_EQ(header.TrackNames, c.names);
    EXPECT_EQ(header.TrackNames, MeshNames(full));
    EXPECT_EQ(header.NFrames, full.NFrames);
    EXPECT_EQ(header.Flags, full.Flags);
    EXPECT_EQ(header.Fps, full.Fps);
    EXPECT_EQ(header.KeyType, full.KeyType);
    EXPECT_EQ(header.NJoints, full.NJoints);
  }
  const TKEYHeader header = TKEYHeader::Read(dir.Write("walk.key", WalkAnimation()), TResourcePaths{});
  EXPECT_EQ(header.NFrames, 40);
  EXPECT_EQ(header.Fps, 30);
  EXPECT_EQ(header.NJoints, 3);
}

TEST(KeyHeader, OpensAsTheFullReaderOpens) {
  TempDir dir;
  TResourcePaths paths;
  CloseAllContainers();
  paths.GameGobPath = dir.Write("Res2.gob", BuildGob({{"3do\\key\\walk.key", WalkAnimation()}}));
  paths.ModelRootDir = dir.MakeFolder("empty") + "/";
  EXPECT_EQ(TKEYHeader::Read(paths.GameGobPath + ">3do\\key\\walk.key", paths).TrackNames.size(), 3u);
  EXPECT_EQ(TKEYHeader::Read("WALK.KEY", paths).NFrames, 40);  // a bare name is looked up
  std::vector<std::string> reported;
  const TMessageSink previous = SetMessageSink([&](std::uint8_t, const std::string& m) { reported.push_back(m); });
  EXPECT_THROW(TKEYHeader::Read("none.key", paths), Exception);
  EXPECT_THROW(TKEYHeader::Read(paths.GameGobPath + ">3do\\key\\none.key", paths), Exception);
  SetMessageSink(previous);
  EXPECT_EQ(reported, std::vector<std::string>{"Can't find file anywhere: none.key"});
  CloseAllContainers();
}

}  // namespace
