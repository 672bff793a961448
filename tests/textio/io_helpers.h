// Statement helpers for the runtime's process tests: one output statement
// from a list of items, run as the main program runs it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "textio/textio.h"

namespace valkaron::testing_child {

struct Item {
  enum Kind { Text, Real, Int } kind;
  std::string text;
  double real;
  std::int32_t integer;
};

inline Item T(std::string s) {
  return {Item::Text, std::move(s), 0.0, 0};
}
inline Item R(double v) {
  return {Item::Real, {}, v, 0};
}
inline Item I(std::int32_t v) {
  return {Item::Int, {}, 0.0, v};
}

// write_begin, the items until one fails, write_end; the end's status.
inline int print(std::int32_t unit, const std::vector<Item>& items,
                 const FixedLayout* layout = nullptr) {
  int status = write_begin(unit, layout);
  for (const Item& item : items) {
    if (status != 0) break;
    switch (item.kind) {
      case Item::Text:
        status = write_text(item.text.data(), static_cast<std::int32_t>(item.text.size()), 1);
        break;
      case Item::Real:
        status = write_real8(&item.real, 1);
        break;
      case Item::Int:
        status = write_int4(&item.integer, 1);
        break;
    }
  }
  return write_end();
}

// The coordinates file as the program names it.
inline constexpr const char* COORDS = "c:\\temp\\coords.dat";

inline int open_coords(const char* status = "REPLACE") {
  return open_unit(3, COORDS, static_cast<std::int32_t>(std::strlen(COORDS)), status,
                   static_cast<std::int32_t>(std::strlen(status)));
}

// The progress record's layout: skip 1, text, integer (2, at least 1 digit),
// text, no-advance.
inline const FixedField PROGRESS_FIELDS[] = {
    {FieldKind::ColumnSkip, 1, 0}, {FieldKind::Text, 0, 0},      {FieldKind::Integer, 2, 1},
    {FieldKind::Text, 0, 0},       {FieldKind::NoAdvance, 0, 0},
};
inline const FixedLayout PROGRESS{PROGRESS_FIELDS, 5};

}  // namespace valkaron::testing_child
