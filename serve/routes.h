#pragma once

#include <boost/beast/http/fields.hpp>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace numchart::serve {

// A request as a handler sees it, once the HTTP layer has checked it: a GET
// or HEAD of a route's path, without a body.
struct Request {
  std::string_view path;
  // The query as sent (what follows "?"), for the route to read by its own
  // parameters (ParseQuery, the page's form), refusing it in its own way.
  std::string_view rawQuery;
  // The header fields as sent (Accept-Language, If-None-Match, ...).
  const boost::beast::http::fields& fields;
};

// What a handler answers. The HTTP layer adds Content-Length (but to a 304),
// Date, the connection's fields and the security fields every response
// carries, and sends no body for HEAD.
struct Response {
  unsigned status = 200;
  std::string contentType;
  std::string body;
  std::vector<std::pair<std::string, std::string>> fields;
};

// Where a handler runs: on the network's threads when it answers at once,
// on the pool of workers when it builds something heavy (a chart), so that
// a slow build never holds up the connections of others.
enum class Work { kInline, kPooled };

using Handler = std::function<Response(const Request&)>;

struct Route {
  std::string path;
  Work work = Work::kInline;
  Handler handle;
};

// The paths the service answers, each with its handler; fixed before the
// server starts, read by every connection after.
class RouteTable {
 public:
  void Add(std::string path, Work work, Handler handler);
  // Nothing for a path that is not in the table.
  [[nodiscard]] const Route* Find(std::string_view path) const;
  [[nodiscard]] std::vector<std::string> Paths() const;

 private:
  std::map<std::string, Route, std::less<>> routes_;
};

// Every field of the name in the request, as one list.
[[nodiscard]] std::string FieldValues(const boost::beast::http::fields& fields,
                                      boost::beast::http::field name);

// `text` as a JSON string, quotes included.
[[nodiscard]] std::string JsonString(std::string_view text);

// The answer to a refused request: {"error": "<message>"} as JSON.
[[nodiscard]] Response ErrorResponse(unsigned status, std::string_view message);

}  // namespace numchart::serve
