#include "FileCommands.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Json.h"
#include "files/Files.h"
#include "files/ResourceLookup.h"

namespace {

constexpr std::int32_t kCatBlockSize = 64 * 1024;

}  // namespace

void RunLs(TCommandContext& context) {
  context.RequireOperands(1);
  // A container of its own, not the cache's: the directory as read now.
  const std::unique_ptr<TContainerFile> container = OpenContainer(context.Operands[0]);

  JsonWriter json;
  json.BeginObject();
  json.Key("members");
  json.BeginArray();
  for (const auto& member : container->Files) {
    json.BeginObject();
    json.Key("name");
    json.String(member.Name);
    json.Key("offset");
    json.Int(member.Value->Offset);
    json.Key("size");
    json.Int(member.Value->Size);
    json.EndObject();
  }
  json.EndArray();
  json.Key("folders");
  json.BeginArray();
  for (const auto& folder : container->Folders) json.String(folder.Name);
  json.EndArray();
  json.EndObject();
  context.WriteJson(json);
}

void RunCat(TCommandContext& context) {
  context.RequireOperands(1);
  TFilePtr file = OpenResourceFile(context.Operands[0]);
  file->Seek(0);
  // No more than the size the file reports: a member's handle reads on into
  // whatever follows it in the archive. A file that holds fewer bytes than
  // it reports (a member cut off by the archive's end) gives what it has.
  std::int32_t remaining = file->GetSize();
  std::vector<char> block(static_cast<std::size_t>(std::clamp(remaining, 0, kCatBlockSize)));
  while (remaining > 0) {
    const std::int32_t got = file->Read(block.data(), std::min(remaining, kCatBlockSize));
    if (got <= 0) break;
    context.Write(std::string_view(block.data(), static_cast<std::size_t>(got)));
    remaining -= got;
  }
  file.release()->Close();  // an error on closing is the command's error too
}

void RunLines(TCommandContext& context) {
  context.RequireOperands(1);
  TTextFile text(OpenResourceFile(context.Operands[0]));

  JsonWriter json;
  json.BeginObject();
  json.Key("lines");
  json.BeginArray();
  while (!text.AtEnd()) json.String(text.ReadLine());
  json.EndArray();
  json.Key("line_number");
  json.Int(text.LineNumber);
  json.Key("at_end");
  json.Bool(text.AtEnd());
  json.EndObject();
  context.WriteJson(json);
}

void RunLocate(TCommandContext& context) {
  context.RequireOperands(1);
  const TFilePtr file = LocateResource(context.Paths, context.Operands[0]);

  JsonWriter json;
  json.BeginObject();
  json.Key("found");
  json.String(file->GetFullName());
  json.EndObject();
  context.WriteJson(json);
}
