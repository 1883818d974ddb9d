/*
 * Maps each path to its handler and builds the small texts that answers are made of. Routes are
 * added first and then looked up by exact path; the pointer Find returns points into the map.
 * ErrorResponse passes its message through JsonString, so a quote or a control character in it
 * cannot break the JSON.
 */
#include "serve/routes.h"

#include <cstdio>

namespace numchart::serve {

void RouteTable::Add(std::string path, Work work, Handler handler) {
  // The key is a copy because an assignment evaluates its right side first, and `path` is moved
  // from there. Adding a path again replaces its route.
  std::string key = path;
  routes_[std::move(key)] = Route{std::move(path), work, std::move(handler)};
}

const Route* RouteTable::Find(std::string_view path) const {
  const auto found = routes_.find(path);
  return found == routes_.end() ? nullptr : &found->second;
}

std::vector<std::string> RouteTable::Paths() const {
  std::vector<std::string> paths;
  for (const auto& [path, route] : routes_) paths.push_back(path);
  return paths;
}

std::string FieldValues(const boost::beast::http::fields& fields, boost::beast::http::field name) {
  std::string list;
  for (auto [at, end] = fields.equal_range(name); at != end; ++at) {
    if (!list.empty()) list += ", ";
    list += at->value();
  }
  return list;
}

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        json += "\\\"";
        break;
      case '\\':
        json += "\\\\";
        break;
      case '\n':
        json += "\\n";
        break;
      case '\r':
        json += "\\r";
        break;
      case '\t':
        json += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[7];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          json += escaped;
        } else {
          json += c;
        }
    }
  }
  return json + "\"";
}

Response ErrorResponse(unsigned status, std::string_view message) {
  return Response{.status = status,
                  .contentType = "application/json",
                  .body = "{\"error\": " + JsonString(message) + "}\n",
                  .fields = {}};
}

}  // namespace numchart::serve
