#pragma once
// Values every settings store must give back exactly as they were written.

#include <string>
#include <vector>

inline std::vector<std::string> RoundTripSettingValues() {
  return {
      "",
      "C:\\Games\\Jedi Knight",
      "D:\\JK",
      "  spaces at both ends  ",
      "/home/player/Jedi Knight",
      std::string(20000, 'x') + "\\end",
      "odd \x01\x02\t\n\r\x1f\x7f % %41 %zz = # ; [x] \"q\"",
      "\xe9t\xe9\\Jeux",  // ANSI letters beyond ASCII
  };
}
