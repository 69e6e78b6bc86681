/*
 * Turns model and animation structures into the text of 3DO and KEY files. Each builder appends to
 * one string in file order, taking the counts from the list sizes and the entry numbers from the
 * loop indexes, so a caller supplies just the contents. The caller's strings are copied as they
 * stand, so each must already hold the right fields for its line.
 */
#include "writers/ModelTextWriter.h"

#include <string>

std::string Build3do(const Model3do& model) {
  std::string t = "# a model written by a test\n3DO 2.1\n\nSECTION: HEADER\n3DO 2.1\n\n";
  t += "SECTION: MODELRESOURCE\nMATERIALS " + std::to_string(model.Materials.size()) + "\n";
  for (std::size_t i = 0; i < model.Materials.size(); ++i) {
    t += "  " + std::to_string(i) + ":\t" + model.Materials[i] + "\n";
  }
  t += "\nSECTION: GEOMETRYDEF\nRADIUS 1.0\nINSERT OFFSET 0 0 0\nGEOSETS 1\nGEOSET 0\n";
  t += "MESHES " + std::to_string(model.Meshes.size()) + "\n";
  for (std::size_t m = 0; m < model.Meshes.size(); ++m) {
    const Mesh3do& mesh = model.Meshes[m];
    t += "\nMESH " + std::to_string(m) + "\nNAME " + mesh.Name + "\nRADIUS 1.0\nGEOMETRYMODE 4\n";
    t += "VERTICES " + std::to_string(mesh.Vertices.size()) + "\n";
    for (std::size_t i = 0; i < mesh.Vertices.size(); ++i) {
      // The builder adds a fourth value to each vertex: "1 2 3" as the first entry becomes "0: 1 2
      // 3 0.0".
      t += "  " + std::to_string(i) + ": " + mesh.Vertices[i] + " 0.0\n";
    }
    t += "TEXTURE VERTICES " + std::to_string(mesh.TextureVertices.size()) + "\n";
    for (std::size_t i = 0; i < mesh.TextureVertices.size(); ++i) {
      t += "  " + std::to_string(i) + ": " + mesh.TextureVertices[i] + "\n";
    }
    // The vertex and face normals get their headings but no entries.
    t += "VERTEX NORMALS\nFACES " + std::to_string(mesh.Faces.size()) + "\n";
    for (std::size_t i = 0; i < mesh.Faces.size(); ++i) t += "  " + std::to_string(i) + ": " + mesh.Faces[i] + "\n";
    t += "FACE NORMALS\n";
  }
  t += "\nSECTION: HIERARCHYDEF\nHIERARCHY NODES " + std::to_string(model.Nodes.size()) + "\n";
  for (std::size_t i = 0; i < model.Nodes.size(); ++i) {
    const Node3do& n = model.Nodes[i];
    // Mesh and Parent are written as plain numbers, unchecked. A node's own number is its place in
    // the list, so reordering the nodes means renumbering every Parent that refers to them.
    t += "  " + std::to_string(i) + ": 0x0000 0x00001 " + std::to_string(n.Mesh) + " " + std::to_string(n.Parent) +
         " -1 -1 0 " + n.Offset + " " + n.Rotation + " " + n.Pivot + " " + n.Name + "\n";
  }
  return t;
}

std::string BuildKey(const Animation& a) {
  std::string t = "# an animation written by a test\nSECTION: HEADER\n\nFLAGS 0x0000\nTYPE 0xFFFF\n";
  t += "FRAMES " + std::to_string(a.Frames) + "\nFPS " + std::to_string(a.Fps) + "\nJOINTS " +
       std::to_string(a.Tracks.size()) + "\n";
  // Without markers the whole section is left out, rather than written with a count of 0.
  if (!a.Markers.empty()) {
    t += "\nSECTION: MARKERS\nMARKERS " + std::to_string(a.Markers.size()) + "\n";
    for (const std::string& m : a.Markers) t += m + "\n";
  }
  // JOINTS above and NODES here both come from the number of tracks, so the two always agree.
  t += "\nSECTION: KEYFRAME NODES\nNODES " + std::to_string(a.Tracks.size()) + "\n";
  for (std::size_t i = 0; i < a.Tracks.size(); ++i) {
    const Track& track = a.Tracks[i];
    t += "\nNODE " + std::to_string(i) + "\nMESH NAME " + track.MeshName + "\nENTRIES " +
         std::to_string(track.Entries.size()) + "\n";
    for (std::size_t e = 0; e < track.Entries.size(); ++e) {
      const Entry& entry = track.Entries[e];
      // An entry takes two lines, and just the first is numbered: a second entry at frame 5 starts
      // "1: 5 0x0000", with its deltas on the line below. Entries keep the order given, with no
      // sorting by frame.
      t += "  " + std::to_string(e) + ": " + std::to_string(entry.Frame) + " 0x0000 " + entry.Values + "\n";
      t += "        " + entry.Deltas + "\n";
    }
  }
  return t;
}
