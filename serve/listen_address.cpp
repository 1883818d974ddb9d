/*
 * Splits the text at a colon, has Asio read the host and reads the port digit by digit, returning
 * both or a message about the first part that fails.
 */
#include "serve/listen_address.h"

#include <boost/asio/ip/address.hpp>

namespace numchart::serve {

Result<ListenAddress, std::string> ParseListenAddress(std::string_view text) {
  using Failure = Result<ListenAddress, std::string>;
  // The last colon, since an IPv6 host has its own: "[::1]:8080" gives "[::1]" and "8080".
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    return Failure::Fail("--listen must be ADDRESS:PORT, e.g. 127.0.0.1:8080 or [::1]:8080");
  }
  std::string_view host = text.substr(0, colon);
  const std::string_view port = text.substr(colon + 1);
  const bool bracketed = host.starts_with('[') && host.ends_with(']');
  if (bracketed) host = host.substr(1, host.size() - 2);
  boost::system::error_code error;
  const boost::asio::ip::address address = boost::asio::ip::make_address(std::string(host), error);
  // An IPv6 address without brackets would leave it unclear where the port
  // begins; brackets around IPv4 are no form anyone writes.
  if (error || address.is_v6() != bracketed) {
    return Failure::Fail("--listen: " + std::string(host.empty() ? "the address" : host) +
                         " is not an IPv4 address or an IPv6 address in brackets");
  }
  unsigned value = 0;
  for (const char c : port) {
    // Testing before each further digit keeps the value from overflowing: it is at most 65535 * 10
    // + 9 = 655359 here.
    if (c < '0' || c > '9' || value > 65535) {
      value = 65536;
      break;
    }
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  // An empty port leaves the value at 0, which would otherwise pass as port 0.
  if (port.empty() || value > 65535) {
    return Failure::Fail("--listen: the port must be a number from 0 to 65535");
  }
  return ListenAddress{address.to_string(), static_cast<unsigned short>(value)};
}

}  // namespace numchart::serve
