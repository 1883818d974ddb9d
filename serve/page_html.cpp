/*
 * Writes the whole HTML page into one string. PageHtml makes the head and the language link, then
 * the form, then the chart section if the page has a chart. The Write functions all append to the
 * same Html builder, so the order of calls is the order of the markup. The builder keeps markup,
 * translated texts and request texts apart: markup goes in as it is, and the other two are escaped
 * on the way.
 */
#include "serve/page_html.h"

#include <array>
#include <cstdio>

#include "core/entry_texts.h"
#include "core/text_direction.h"
#include "serve/page_texts.h"

namespace numchart::serve {
namespace {

// The character of a three- or two-byte UTF-8 sequence at `at`, and its
// length; nothing for any other byte.
struct Decoded {
  char32_t c;
  std::size_t length;
};
// Takes the payload bits of each byte and joins them: E2 80 AE gives 0x202E with length 3. Bytes
// past the end read as 0, which is no continuation byte, so a sequence cut short gives nothing.
std::optional<Decoded> DecodeAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
  };
  const auto continues = [&](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
  if ((byte(0) & 0xE0) == 0xC0 && continues(1)) {
    return Decoded{static_cast<char32_t>(((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F)), 2};
  }
  if ((byte(0) & 0xF0) == 0xE0 && continues(1) && continues(2)) {
    return Decoded{static_cast<char32_t>(((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) |
                                         (byte(2) & 0x3F)),
                   3};
  }
  return std::nullopt;
}

// Builds the page, a line per element where that keeps it readable.
class Html {
 public:
  // Keeps only a reference, so the translator must outlive the builder.
  explicit Html(const PageTranslate& translate) : translate_(translate) {}

  // Appends without escaping. Pass only fixed markup, or values already escaped or known to hold
  // no special characters.
  Html& operator<<(std::string_view markup) {
    out_ += markup;
    return *this;
  }
  // A marked text of ours, translated and escaped.
  Html& Text(const char* text) {
    out_ += HtmlEscape(translate_(text));
    return *this;
  }
  // A text that came with the request, or was made from it.
  Html& Theirs(std::string_view text) {
    out_ += HtmlText(text);
    return *this;
  }
  // Writes its own leading space, so it can follow a tag name or another attribute directly.
  // Escaping the value keeps a quote in it from ending the attribute; the name is written as it
  // is.
  Html& Attribute(std::string_view name, std::string_view value) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    out_ += HtmlEscape(value);
    out_ += '"';
    return *this;
  }
  Html& TranslatedAttribute(std::string_view name, const char* text) {
    return Attribute(name, translate_(text));
  }
  // Moves the page out, so this must be the last call on the builder.
  [[nodiscard]] std::string Take() { return std::move(out_); }

 private:
  const PageTranslate& translate_;
  std::string out_;
};

// One of the form's number fields: the window's limits, digits only, a
// numeric keyboard on a phone.
struct NumberField {
  const char* id;
  const char* name;  // what a screen reader reads, as in the window
  std::size_t maxLength;
  // Read without a null check, so it must point to a string that lives through the call.
  const std::string* value;
  const char* autocomplete;
};

// Leaves the input tag open until the last line, so every attribute must be written before that.
// The id doubles as the query parameter's name and as the label's target. A null describedBy
// leaves its attribute out.
void WriteNumberField(Html& html, const NumberField& field, const char* describedBy) {
  html << "<label class=\"field-name\" for=\"" << field.id << "\">";
  html.Text(field.name) << "</label>\n<input";
  html.Attribute("id", field.id).Attribute("name", field.id).Attribute("value", *field.value);
  html.Attribute("maxlength", std::to_string(field.maxLength))
      .Attribute("size", std::to_string(field.maxLength));
  html << " class=\"digits" << (field.maxLength == 4 ? " four" : "") << "\"";
  html << " inputmode=\"numeric\" pattern=\"[0-9]*\"";
  html.Attribute("autocomplete", field.autocomplete);
  if (describedBy) html.Attribute("aria-describedby", describedBy);
  html << ">\n";
}

// Submitting sends the fields as the query of "/". The values are put back as they stand in the
// page's fields, so refused input can be corrected rather than typed again.
void WriteForm(Html& html, const Page& page) {
  const PageFields& f = page.fields;
  html << "<form id=\"entry\" method=\"get\" action=\"/\">\n";
  // A GET form replaces the query of its address, so the language would be lost on submitting if
  // it were not a field too.
  html << "<input type=\"hidden\" name=\"lang\"";
  html.Attribute("value", LanguageCode(page.language)) << ">\n";

  // Hidden from screen readers, since each field below has a label of its own.
  html << "<div class=\"row\">\n<span class=\"caption\" aria-hidden=\"true\">";
  html.Text(kBirthDateLabel) << "</span>\n<div class=\"fields\">\n";
  WriteNumberField(html, {"birth_day", kBirthDayName, 2, &f.birthDay, "bday-day"}, nullptr);
  WriteNumberField(html, {"birth_month", kBirthMonthName, 2, &f.birthMonth, "bday-month"}, nullptr);
  WriteNumberField(html, {"birth_year", kBirthYearName, 4, &f.birthYear, "bday-year"}, nullptr);
  html << "</div>\n</div>\n";

  html << "<div class=\"row\">\n<span class=\"caption\" aria-hidden=\"true\">";
  html.Text(kPeriodLabel) << "</span>\n<div class=\"fields\">\n";
  // The last argument is the id of the hint written after the year field; change the two together.
  WriteNumberField(html, {"period_month", kPeriodMonthName, 2, &f.periodMonth, "off"},
                   "whole-year");
  WriteNumberField(html, {"period_year", kPeriodYearName, 4, &f.periodYear, "off"}, nullptr);
  html << "<span class=\"hint\" id=\"whole-year\">";
  html.Text(kWholeYearHint) << "</span>\n</div>\n</div>\n";

  html << "<div class=\"row\">\n<span class=\"caption\" aria-hidden=\"true\">";
  html.Text(kNameLabel) << "</span>\n<div class=\"fields\">\n";
  html << "<label class=\"field-name\" for=\"name\">";
  html.Text(kFullNameName) << "</label>\n<input id=\"name\" name=\"name\" class=\"name\"";
  html.Attribute("value", f.name);
  html << " autocomplete=\"name\" dir=\"auto\"";
  // Only written when the list below exists, since the attribute refers to that list's id.
  if (!page.refusals.empty()) html << " aria-describedby=\"refusals\"";
  html << ">\n</div>\n</div>\n";

  if (!page.refusals.empty()) {
    html << "<ul id=\"refusals\" class=\"refusals\" role=\"alert\">\n";
    // A message may quote a field ("'1a' is not a valid integer value.").
    for (const std::string& message : page.refusals) {
      html << "<li>";
      html.Theirs(message) << "</li>\n";
    }
    html << "</ul>\n";
  }
  html << "<button type=\"submit\" id=\"spust\">";
  html.Text(kSpustText) << "</button>\n</form>\n";
}

// The query goes through Attribute, so a=1&b=2 becomes a=1&amp;b=2 in the markup; it must already
// be percent-encoded. The text and the extra attributes are written as they are: the caller
// escapes them, and extra begins with a space.
void WriteLink(Html& html, std::string_view route, std::string_view query, std::string_view text,
               std::string_view extra = {}) {
  html << "<a";
  html.Attribute("href", std::string(route) + "?" + std::string(query));
  html << extra << ">" << text << "</a>\n";
}

// Labels and headings are our own texts and get translated; the values and their workings go
// through Theirs. The day number is written directly, as its digits need no escaping.
void WriteValues(Html& html, const PageChart& chart) {
  html << "<table class=\"values\">\n<caption>";
  html.Text(kValuesCaption) << "</caption>\n<thead><tr><th scope=\"col\">";
  html.Text(kValueHeading) << "</th><th scope=\"col\">";
  html.Text(kShownHeading) << "</th><th scope=\"col\">";
  html.Text(kWorkingHeading) << "</th></tr></thead>\n<tbody>\n";
  for (const PageValue& value : chart.values) {
    html << "<tr><th scope=\"row\">";
    html.Text(value.label) << "</th><td>";
    html.Theirs(value.text) << "</td><td>";
    html.Theirs(value.working) << "</td></tr>\n";
  }
  html << "</tbody>\n</table>\n";

  html << "<table class=\"days\">\n<caption>";
  html.Text(kDaysCaption) << "</caption>\n<thead><tr><th scope=\"col\">";
  html.Text(kDayHeading) << "</th><th scope=\"col\">";
  html.Text(kDailyCycleHeading) << "</th><th scope=\"col\">";
  html.Text(kWorkingHeading) << "</th><th scope=\"col\">";
  html.Text(kDayAspectHeading) << "</th><th scope=\"col\">";
  html.Text(kWorkingHeading) << "</th></tr></thead>\n<tbody>\n";
  for (const PageDay& day : chart.days) {
    html << "<tr><th scope=\"row\">" << std::to_string(day.day) << "</th><td>";
    html.Theirs(day.cycle) << "</td><td>";
    html.Theirs(day.cycleWorking) << "</td><td>";
    html.Theirs(day.aspect) << "</td><td>";
    html.Theirs(day.aspectWorking) << "</td></tr>\n";
  }
  html << "</tbody>\n</table>\n";
}

// The image and the single-month downloads share monthQuery, so they ask for the same month;
// yearQuery serves only the second PDF link.
void WriteChart(Html& html, const PageChart& chart, const PageTranslate& translate) {
  html << "<section id=\"result\">\n<figure class=\"chart\">\n<img id=\"chart\"";
  html.Attribute("src", "/chart.png?" + chart.monthQuery);
  // The PNG's pixels doubled where the screen has two device pixels to one:
  // as sharp as the chart itself, not the browser's smoothing of it.
  html.Attribute("srcset", "/chart.png?" + chart.monthQuery + "&scale=2 2x");
  // The size is fixed here, so the doubled image takes the same room on the page as the plain one.
  html << " width=\"640\" height=\"480\"";
  html.TranslatedAttribute("alt", kChartName) << ">\n</figure>\n";

  // Steps between months are offered only for a whole year; a chart of a single month has no such
  // links.
  if (chart.wholeYear) {
    html << "<nav class=\"months\"";
    html.TranslatedAttribute("aria-label", kYearMonthsName) << ">\n";
    const auto step = [&](const std::optional<std::string>& query, const char* text,
                          std::string_view rel) {
      // No query means no month on that side.
      if (query) {
        WriteLink(html, "/", *query, HtmlEscape(translate(text)),
                  " rel=\"" + std::string(rel) + "\"");
      } else {
        // At the year's end: shown, but nothing to go to, as the window's button.
        html << "<span class=\"end\" aria-disabled=\"true\">" << HtmlEscape(translate(text))
             << "</span>\n";
      }
    };
    step(chart.previousQuery, kPrevText, "prev");
    step(chart.nextQuery, kNextText, "next");
    html << "</nav>\n";
  }

  // A button of this type does nothing without a script, so it starts out hidden.
  html << "<div class=\"actions\">\n<button type=\"button\" id=\"print\" hidden>";
  html.Text(kTlacText) << "</button>\n<span class=\"downloads\"><span>";
  html.Text(kDownloadsCaption) << "</span>\n";
  WriteLink(html, "/chart.jpg", chart.monthQuery, "JPEG", " download");
  WriteLink(html, "/chart.png", chart.monthQuery, "PNG", " download");
  WriteLink(html, "/chart.pdf", chart.monthQuery, HtmlEscape(translate(kMonthPdfLink)),
            " download");
  WriteLink(html, "/chart.pdf", chart.yearQuery, HtmlEscape(translate(kYearPdfLink)), " download");
  html << "</span>\n</div>\n";
  WriteValues(html, chart);
  html << "</section>\n";
}

}  // namespace

// Works in one pass over the input, so the ampersands it writes are not escaped again: a<b becomes
// a&lt;b. Both kinds of quote are covered, which makes the result fit for attribute values too.
// All five characters are ASCII, so the bytes of longer UTF-8 characters pass unchanged.
std::string HtmlEscape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// Shows each character that TurnsTextDirection reports as its code instead of letting it act, and
// isolates the whole in bdi so its direction does not affect the text around it. If U+202E is
// reported, that character between a and b comes out as a&lt;U+202E&gt;b.
std::string HtmlText(std::string_view text) {
  std::string shown = "<bdi>";
  // Start of the text not yet copied. Ordinary characters are only passed over, and are escaped in
  // one piece when a reported character or the end is reached.
  std::size_t plainFrom = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::optional<Decoded> decoded = DecodeAt(text, i);
    // Moving on by a single byte is enough even inside a longer character, as its continuation
    // bytes decode to nothing.
    if (!decoded || !TurnsTextDirection(decoded->c)) continue;
    shown += HtmlEscape(text.substr(plainFrom, i - plainFrom));
    // DecodeAt gives at most 16 bits, so the longest text is 14 characters, such as
    // &lt;U+FFFF&gt;, and the ending zero fits.
    std::array<char, 16> control{};
    std::snprintf(control.data(), control.size(), "&lt;U+%04X&gt;",
                  static_cast<unsigned>(decoded->c));
    shown += control.data();
    // One less than the length, since the loop adds the last step: a three-byte character at 1
    // leaves i at 3 and plainFrom at 4.
    i += decoded->length - 1;
    plainFrom = i + 1;
  }
  shown += HtmlEscape(text.substr(plainFrom));
  return shown + "</bdi>";
}

// Encodes byte by byte in the manner of HTML forms: a space becomes "+", so a real plus must
// become %2B, and é, the bytes C3 A9, becomes %C3%A9.
std::string QueryEncode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(value.size());
  for (const char c : value) {
    // Unsigned, because a negative char shifted right would index before the start of kHex.
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      encoded += c;
    } else if (c == ' ') {
      encoded += '+';
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0xF];
    }
  }
  return encoded;
}

// The form is written whether or not there is a chart, so a page with refusals still lets the
// visitor try again.
std::string PageHtml(const Page& page, const PageTranslate& translate) {
  Html html(translate);
  const Language other =
      page.language == Language::kEnglish ? Language::kSlovak : Language::kEnglish;
  html << "<!DOCTYPE html>\n<html";
  html.Attribute("lang", LanguageCode(page.language)) << ">\n<head>\n<meta charset=\"utf-8\">\n";
  html << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  html.Text(kPageTitle) << "</title>\n";
  html << "<link rel=\"icon\" type=\"image/svg+xml\" href=\"/icon.svg\">\n";
  html << "<link rel=\"stylesheet\" href=\"/page.css\">\n";
  // Deferred, so the script runs once the whole page is parsed, although it is named in the head.
  html << "<script src=\"/page.js\" defer></script>\n</head>\n<body>\n<header>\n<h1>";
  html.Text(kPageTitle) << "</h1>\n<nav class=\"language\"";
  html.Attribute("aria-label", kLanguageMenuText) << ">\n";
  // The link carries its own lang, as its text is in the other language than the page around it.
  WriteLink(html, "/", page.otherLanguageQuery, LanguageName(other),
            std::string(" id=\"language\" hreflang=\"") + std::string(LanguageCode(other)) +
                "\" lang=\"" + std::string(LanguageCode(other)) + "\"");
  html << "</nav>\n</header>\n<main>\n";
  WriteForm(html, page);
  if (page.chart) WriteChart(html, *page.chart, translate);
  html << "</main>\n</body>\n</html>\n";
  return html.Take();
}

}  // namespace numchart::serve
