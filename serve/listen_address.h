#pragma once

#include <string>
#include <string_view>

#include "core/result.h"

namespace numchart::serve {

struct ListenAddress {
  std::string address;  // numeric: "127.0.0.1", "::1"
  unsigned short port = 0;
  bool operator==(const ListenAddress&) const = default;
};

// --listen's ADDRESS:PORT: an IPv4 address, or an IPv6 one in brackets
// ("[::1]:8080"), and a port from 0 to 65535 (0: one the system chooses).
// The message says what is wrong.
[[nodiscard]] Result<ListenAddress, std::string> ParseListenAddress(std::string_view text);

}  // namespace numchart::serve
