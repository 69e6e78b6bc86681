#pragma once
// A small streaming JSON writer for the inspector's output. Commas and the
// separators between keys and values are placed by the writer, so that a
// command only says what it prints, in order.
//
// Strings are byte strings from the game's files: a valid UTF-8 sequence is
// written as it is, any other byte from 0x80 up as the \u00XX escape of its
// Latin-1 code point, so that the document is valid JSON whatever the bytes.
// Numbers are written without regard to the locale; a double with 17
// significant digits and a float with 9, the fewest that always read back as
// the same value.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonWriter {
 public:
  JsonWriter() = default;

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The key of the next value inside an object.
  void Key(std::string_view name);

  void String(std::string_view bytes);
  void Int(std::int64_t value);
  // Not-a-number and infinities have no JSON form; they are written as null.
  void Double(double value);
  void Float(float value);
  void Bool(bool value);
  void Null();

  // The document so far; a finished document ends with a line feed.
  const std::string& Text() const { return out_; }

 private:
  enum class Scope : std::uint8_t { Object, Array };
  struct Level {
    Scope scope;
    bool empty = true;
    bool keyWritten = false;
  };

  // Writes the comma (or nothing) that comes before a value or a key.
  void BeforeValue();
  void AfterValue();

  std::string out_;
  std::vector<Level> levels_;
};

// The JSON text of a string, quotes included.
std::string JsonQuote(std::string_view bytes);
// The shortest text of a number as the writer prints it.
std::string JsonDouble(double value);
std::string JsonFloat(float value);
