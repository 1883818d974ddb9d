/*
 * Makes entity tags by hashing, and looks for one in an If-None-Match field in a single pass, with
 * one index that moves over separators and tags.
 */
#include "serve/entity_tag.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <cstddef>

namespace numchart::serve {

std::string HashTag(std::string_view made) {
  // Keeps 32 of the 64 hex digits, so a tag is 34 characters long with its quotes.
  const QByteArray hash = QCryptographicHash::hash(
      QByteArrayView(made.data(), static_cast<qsizetype>(made.size())), QCryptographicHash::Sha256);
  return "\"" + hash.toHex().left(32).toStdString() + "\"";
}

bool NoneMatchNames(std::string_view ifNoneMatch, std::string_view tag) {
  const std::string_view field = ifNoneMatch;
  std::size_t at = 0;
  const auto skipSeparators = [&] {
    while (at < field.size() && (field[at] == ' ' || field[at] == '\t' || field[at] == ',')) ++at;
  };
  skipSeparators();
  // A star counts only with nothing but blanks after it, so a star followed by a comma and a tag
  // names nothing.
  if (at < field.size() && field[at] == '*') {
    return field.find_first_not_of(" \t", at + 1) == std::string_view::npos;
  }
  while (at < field.size()) {
    // Leaves the index on the opening quote, so W/"x" and "x" are compared with the tag alike.
    if (field.substr(at, 2) == "W/") at += 2;
    if (at >= field.size() || field[at] != '"') return false;
    // A tag's opaque text holds no quote, but may hold commas.
    const std::size_t end = field.find('"', at + 1);
    if (end == std::string_view::npos) return false;
    if (field.substr(at, end + 1 - at) == tag) return true;
    at = end + 1;
    skipSeparators();
  }
  return false;
}

}  // namespace numchart::serve
