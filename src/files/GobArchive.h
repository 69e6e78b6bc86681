#pragma once
// GOB 2.0 archives, the format of the game's resource archives (.gob, .goo).

#include <string>

#include "files/Files.h"

class TGOB2Directory : public TContainerFile {
 public:
  // Reads the directory; raises, leaving nothing behind, when it cannot.
  explicit TGOB2Directory(const std::string& archivePath);

  // Reads the directory again, recording the archive's time and size anew.
  // The member list is rebuilt; folders are only added. An archive that ends
  // inside its header or directory keeps the entries read in full.
  void Refresh() override;
};
