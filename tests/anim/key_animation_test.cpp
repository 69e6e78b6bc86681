#include "anim/KeyAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/Settings.h"
#include "core/Messages.h"
#include "core/TextScan.h"
#include "files/ResourceLookup.h"
#include "fixtures/TempDir.h"
#include "model/Model3do.h"
#include "writers/GobWriter.h"
#include "writers/ModelTextWriter.h"

namespace {

std::unique_ptr<TKEYFile> LoadKey(const std::string& text, std::vector<std::string>* messages = nullptr) {
  TempDir dir;
  std::vector<std::string> seen;
  const TMessageSink previous = SetMessageSink([&](std::uint8_t, const std::string& m) { seen.push_back(m); });
  auto key = std::make_unique<TKEYFile>(dir.Write("anim.key", text), TResourcePaths{});
  SetMessageSink(previous);
  if (messages) *messages = seen;
  return key;
}

TEST(KeyReader, HeaderValues) {
  const TKEYFile defaults;
  EXPECT_EQ(defaults.Name, "Untitled.key");
  EXPECT_EQ(defaults.Fps, 15);
  EXPECT_EQ(defaults.KeyType, 0xFFFFu);

  const auto key = LoadKey("SECTION: HEADER\nflags 0x0000\nTYPE FFFF\nFRAMES 40 # forty\nFPS 15.000\nJOINTS\n");
  EXPECT_EQ(key->Flags, 0u);
  EXPECT_EQ(key->KeyType, 0xFFFFu);
  EXPECT_EQ(key->NFrames, 40);
  EXPECT_EQ(key->Fps, 15);
  EXPECT_EQ(key->NJoints, 0);
  EXPECT_EQ(key->Nodes.Count(), 0);
  EXPECT_EQ(key->Markers.Count(), 0);
  EXPECT_EQ(key->Name, "anim.key");

  const auto noHeader = LoadKey("SECTION: MARKERS\nMARKERS 0\n");
  EXPECT_EQ(noHeader->NFrames, 0);
  EXPECT_EQ(noHeader->Fps, 15);
  EXPECT_EQ(noHeader->KeyType, 0xFFFFu);
  EXPECT_EQ(LoadKey("SECTION: HEADER\nTYPE 0xFFFF\n")->KeyType, 0xFFFFu);
}

TEST(KeyReader, MarkersTracksAndEntries) {
  Animation a;
  a.Frames = 20;
  a.Markers = {"0.000000 0", "19.5 4"};
  a.Tracks = {{"k_head", {{0, "1 2 3 10 20 30", "0.5 0 0 1 0 0"}, {10, "9 0 0 0 0 0", "0 0 0 0 0 0"}}},
              {"K_Torso", {{0, ".25 -.5 0 0 0 0", "0 0 0 0 0 0"}}}};
  const auto key = LoadKey(BuildKey(a));
  ASSERT_EQ(key->Markers.Count(), 2);
  EXPECT_EQ(key->Markers.GetItem(1)->Frame, 19.5);
  EXPECT_EQ(key->Markers.GetItem(1)->MarkerType, 4);
  ASSERT_EQ(key->Nodes.Count(), 2);
  EXPECT_EQ(key->Nodes.GetItem(0)->MeshName, "K_HEAD");
  EXPECT_EQ(key->Nodes.GetItem(1)->MeshName, "K_TORSO");
  const TKEYEntries& entries = key->Nodes.GetItem(0)->Entries;
  ASSERT_EQ(entries.Count(), 2);
  EXPECT_EQ(entries.GetItem(0)->Yaw, 20.0);
  EXPECT_EQ(entries.GetItem(0)->DX, 0.5);
  EXPECT_EQ(entries.GetItem(1)->Frame, 10);
  EXPECT_EQ(key->Nodes.GetItem(1)->Entries.GetItem(0)->Y, -0.5);
  try {
    entries.GetItem(-1);
    ADD_FAILURE();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message, "KEY Entry Index is out of bounds: -1");
  }
  EXPECT_THROW(key->Nodes.GetItem(2), EListError);
}

TEST(KeyReader, SectionsSkippedRepeatedAndCut) {
  const std::string track = "NODES 1\nNODE 0\nMESH NAME a\nENTRIES 1\n0: 0 0 0 0 0 0 0 0\n0 0 0 0 0 0\n";
  const auto twice = LoadKey("SECTION: FOO\nNODES 9\nSECTION: KEYFRAME NODES\n" + track + "SECTION: KEYFRAME\n" + track);
  EXPECT_EQ(twice->Nodes.Count(), 2);
  EXPECT_EQ(LoadKey("SECTION: HEADER\nFRAMES 3\nSECTION: KEYFRAME NODES\n")->Nodes.Count(), 0);
  // Counts larger than the text make nothing out of nothing.
  const auto huge = LoadKey("SECTION: KEYFRAME\nNODES 2000000000\nNODE 0\nMESH NAME a\nENTRIES 2000000000\n"
                            "0: 0 0 0 0 0 0 0 0\n0 0 0 0 0 0\nSECTION: MARKERS\nMARKERS 2000000000\n1 1\n");
  ASSERT_EQ(huge->Nodes.Count(), 1);
  // Entries are read two lines each, whatever the lines say, until the text ends.
  EXPECT_EQ(huge->Nodes.GetItem(0)->Entries.Count(), 3);
  // A count line without its keyword counts 0.
  EXPECT_EQ(LoadKey("SECTION: KEYFRAME\nTRACKS 3\nNODE 0\n")->Nodes.Count(), 0);
}

TEST(KeyReader, OpensContainerPathsAndBareNames) {
  TempDir dir;
  TResourcePaths paths;
  CloseAllContainers();
  Animation a;
  a.Frames = 5;
  paths.GameGobPath = dir.Write("Res2.gob", BuildGob({{"3do\\key\\kyfall.key", BuildKey(a)}}));
  paths.ModelRootDir = dir.MakeFolder("empty") + "/";
  EXPECT_EQ(TKEYFile(paths.GameGobPath + ">3do\\key\\kyfall.key", paths).NFrames, 5);
  const TKEYFile located("KYFALL.KEY", paths);
  EXPECT_EQ(located.NFrames, 5);
  EXPECT_EQ(located.FullName, "KYFALL.KEY");
  EXPECT_THROW(TKEYFile("none.key", paths), Exception);
  CloseAllContainers();
}

TEST(Playback, EvaluateAtChoosesTheEntryAndAdvancesIt) {
  TKEYNode track;
  auto add = [&](std::int32_t frame, double x, double dx, double pitch, double dpitch) {
    TKEYEntry& e = *track.Entries.Add(std::make_unique<TKEYEntry>());
    e.Frame = frame, e.X = x, e.DX = dx, e.Pitch = pitch, e.DPitch = dpitch, e.Yaw = -10;
  };
  add(0, 1, 0.5, 350, 5);
  add(10, 9, 0, 0, 0);
  const std::tuple<std::int32_t, double, double> cases[] = {
      {0, 1, 350}, {2, 2, 0} /* 360 folds to 0 */, {3, 2.5, 5}, {4, 3, 10}, {10, 9, 0}, {25, 9, 0},
  };
  for (const auto& [frame, x, pitch] : cases) {
    const TKEYPlacement p = track.EvaluateAt(frame);
    EXPECT_DOUBLE_EQ(p.X, x) << frame;
    EXPECT_DOUBLE_EQ(p.Pitch, pitch) << frame;
    EXPECT_EQ(p.Yaw, 350) << frame;
  }
  TKEYNode single;
  TKEYEntry& e = *single.Entries.Add(std::make_unique<TKEYEntry>());
  e.Pitch = 350, e.DPitch = 5;
  EXPECT_EQ(single.EvaluateAt(20).Pitch, 90);  // 450 folded once
}

TEST(Playback, ApplyFrameDrivesNodesByName) {
  auto model = std::make_unique<T3DO>();
  for (const char* name : {"k_head", "arm", "arm", "still"}) {
    T3DOHNode& n = *model->Nodes.Add(std::make_unique<T3DOHNode>());
    n.Name = name;
    n.MeshIndex = -1;
    n.Parent = -1;
    n.BaseX = 100;
  }
  TKEYFile key;
  for (const auto& [name, x] : {std::pair{"K_HEAD", 1.0}, {"ARM", 2.0}, {"ARM", 3.0}, {"ARM", 4.0}}) {
    TKEYNode& track = *key.Nodes.Add(std::make_unique<TKEYNode>());
    track.MeshName = name;
    track.Entries.Add(std::make_unique<TKEYEntry>())->X = x;
  }
  key.ApplyFrame(*model, 0);
  EXPECT_EQ(model->Nodes.GetItem(0)->X, 1);
  EXPECT_EQ(model->Nodes.GetItem(1)->X, 2);  // the first track drives the lower node
  EXPECT_EQ(model->Nodes.GetItem(2)->X, 3);
  EXPECT_EQ(model->Nodes.GetItem(3)->X, 100);  // the third ARM track finds no unclaimed node

  // Nothing carries over: an animation without tracks leaves every node at rest.
  TKEYFile().ApplyFrame(*model, 0);
  EXPECT_EQ(model->Nodes.GetItem(0)->X, 100);
}

// One animation posing models whose node names differ from the last call's,
// and its own tracks renamed: each pose follows the names as they are then,
// never a binding kept from before.
TEST(Playback, ApplyFrameFollowsNamesThatChangeBetweenCalls) {
  const auto makeModel = [](std::initializer_list<const char*> names) {
    auto model = std::make_unique<T3DO>();
    for (const char* name : names) {
      T3DOHNode& n = *model->Nodes.Add(std::make_unique<T3DOHNode>());
      n.Name = name;
      n.MeshIndex = -1;
      n.Parent = -1;
      n.BaseX = 100;
    }
    return model;
  };
  TKEYFile key;
  for (const auto& [name, x] : {std::pair{"ARM", 1.0}, {"LEG", 2.0}}) {
    TKEYNode& track = *key.Nodes.Add(std::make_unique<TKEYNode>());
    track.MeshName = name;
    track.Entries.Add(std::make_unique<TKEYEntry>())->X = x;
  }
  const auto posed = [&key](T3DO& model) {
    key.ApplyFrame(model, 0);
    std::vector<double> x;
    for (std::int32_t i = 0; i < model.Nodes.Count(); ++i) x.push_back(model.Nodes.GetItem(i)->X);
    return x;
  };
  auto first = makeModel({"arm", "leg"});
  EXPECT_EQ(posed(*first), (std::vector<double>{1, 2}));
  EXPECT_EQ(posed(*makeModel({"leg", "arm"})), (std::vector<double>{2, 1}));  // as many nodes, other names
  EXPECT_EQ(posed(*makeModel({"Leg", "hand"})), (std::vector<double>{2, 100}));
  EXPECT_EQ(posed(*makeModel({"leg", "arm", "arm"})), (std::vector<double>{2, 1, 100}));
  first->Nodes.GetItem(0)->Name = "hand";  // the same model, a node renamed in place
  EXPECT_EQ(posed(*first), (std::vector<double>{100, 2}));
  first->Nodes.GetItem(0)->Name = "ARM";
  EXPECT_EQ(posed(*first), (std::vector<double>{1, 2}));
  key.Nodes.GetItem(1)->MeshName = "arm";  // a track renamed: the second ARM track finds no second node
  EXPECT_EQ(posed(*first), (std::vector<double>{1, 100}));
  key.Nodes.Add(std::make_unique<TKEYNode>())->MeshName = "leg";  // a track added; it has no entry
  EXPECT_THROW(key.ApplyFrame(*first, 0), EListError);
}

TEST(Playback, ATrackWithoutAnEarlierEntryStopsTheFrame) {
  Model3do m;
  m.Meshes = {{"m", {"1 0 0"}, {}, {}}};
  m.Nodes = {{"a", -1, -1, "0 0 0"}, {"b", 0, -1, "0 0 0"}};
  TempDir dir;
  auto model = T3DO::CreateFromFile(dir.Write("m.3do", Build3do(m)), 0, TResourcePaths{});
  TKEYFile key;
  for (const auto& [name, frame, x] : {std::tuple{"A", 0, 7.0}, {"B", 5, 9.0}}) {
    TKEYNode& track = *key.Nodes.Add(std::make_unique<TKEYNode>());
    track.MeshName = name;
    TKEYEntry& e = *track.Entries.Add(std::make_unique<TKEYEntry>());
    e.Frame = frame;
    e.X = x;
  }
  key.ApplyFrame(*model, 5);
  const TVertex& v = *model->Meshes.GetItem(0)->Vertices().GetItem(0);
  EXPECT_EQ(v.TX, 10);
  for (std::int32_t frame = 0; frame < 5; ++frame) {
    try {
      key.ApplyFrame(*model, frame);
      ADD_FAILURE() << frame;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message, "KEY Entry Index is out of bounds: -1");
    }
    EXPECT_EQ(model->Nodes.GetItem(0)->X, 7);  // the earlier track was written
    EXPECT_EQ(model->Nodes.GetItem(1)->X, 0);  // the later one was reset, not written
    EXPECT_EQ(v.TX, 10);                       // the pose of the last good frame stays
  }
}

// A node moved and turned by one track, through four frames: x and the
// angles at each frame, each entry holding its frame's value.
TEST(Playback, PosesBetweenFramesLieBetweenThem) {
  Model3do m;
  m.Meshes = {{"m", {"1 0 0"}, {}, {}}};
  m.Nodes = {{"a", 0, -1, "0 0 0"}};
  TempDir dir;
  auto model = T3DO::CreateFromFile(dir.Write("m.3do", Build3do(m)), 0, TResourcePaths{});
  TKEYFile key;
  key.NFrames = 4;
  TKEYNode& track = *key.Nodes.Add(std::make_unique<TKEYNode>());
  track.MeshName = "A";
  const double x[] = {2, 4, 4, -6};
  const double yaw[] = {350, 10, 90, 270};
  for (std::int32_t f = 0; f < 4; ++f) {
    TKEYEntry& e = *track.Entries.Add(std::make_unique<TKEYEntry>());
    e.Frame = f, e.X = x[f], e.Yaw = yaw[f];
  }
  const TVertex& v = *model->Meshes.GetItem(0)->Vertices().GetItem(0);
  struct Case {
    std::int32_t frame, next;
    double fraction, x, yaw;
  };
  const Case cases[] = {
      {0, 1, 0.5, 3, 0},      // 350 to 10 goes through 0, not through 180
      {0, 1, 0.25, 2.5, 355},
      {1, 2, 0.5, 4, 50},     // a still position stays still
      {2, 3, 0.5, -1, 180},   // half a turn either way: the way the numbers run
      {3, 0, 0.5, -2, 310},   // the loop: from the last frame on to the first
      {3, 0, 0.9, 1.2, 342},
  };
  for (const Case& c : cases) {
    key.ApplyFrameBetween(*model, c.frame, c.next, c.fraction);
    const T3DOHNode& node = *model->Nodes.GetItem(0);
    EXPECT_NEAR(node.X, c.x, 1e-9) << c.frame << "+" << c.fraction;
    EXPECT_NEAR(node.Yaw, c.yaw, 1e-9) << c.frame << "+" << c.fraction;
    // The posed vertex follows: the node's offset, then its turn of the
    // vertex at 1 0 0 about the vertical axis.
    const double turn = c.yaw * 3.14159265358979323846 / 180;
    EXPECT_NEAR(std::hypot(v.TX - c.x, v.TY), 1, 1e-9) << c.frame << "+" << c.fraction;
    EXPECT_NEAR(std::abs(std::cos(turn)), std::abs(v.TX - c.x), 1e-9) << c.frame << "+" << c.fraction;
  }
  // Fraction 0 is the frame itself, bit for bit; fraction 1 the next one.
  for (std::int32_t f = 0; f < 4; ++f) {
    key.ApplyFrame(*model, f);
    const TVertex atFrame = v;
    key.ApplyFrameBetween(*model, f, (f + 1) % 4, 0);
    EXPECT_EQ(v.TX, atFrame.TX);
    EXPECT_EQ(v.TY, atFrame.TY);
    key.ApplyFrameBetween(*model, (f + 3) % 4, f, 1);
    EXPECT_NEAR(v.TX, atFrame.TX, 1e-9);
    EXPECT_NEAR(v.TY, atFrame.TY, 1e-9);
  }
}

TEST(Playback, ModelsWithManyNodes) {
  auto model = std::make_unique<T3DO>();
  TKEYFile key;
  for (int i = 0; i < 1200; ++i) {
    T3DOHNode& n = *model->Nodes.Add(std::make_unique<T3DOHNode>());
    n.Name = "N";
    n.MeshIndex = -1;
    n.Parent = -1;
    TKEYNode& track = *key.Nodes.Add(std::make_unique<TKEYNode>());
    track.MeshName = "n";
    track.Entries.Add(std::make_unique<TKEYEntry>())->X = i;
  }
  key.ApplyFrame(*model, 0);
  EXPECT_EQ(model->Nodes.GetItem(1199)->X, 1199);  // every node has its mark, far beyond 501
}

}  // namespace
