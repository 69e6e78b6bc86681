#include "anim/KeyHeader.h"

#include "anim/KeyReader.h"
#include "core/Messages.h"
#include "files/ResourceLookup.h"

TKEYHeader TKEYHeader::Read(const std::string& name, const TResourcePaths& paths) {
  TKEYHeader header;
  TTextFile text(OpenNamedResource(paths, name));
  try {
    TKEYReader<TKEYHeader>(header, text).Read();
  } catch (const Exception& e) {
    ReportMessage(1, e.Message);  // what was read stays, as TKEYFile keeps it
  }
  return header;
}
