/*
 * Translates a stage's message through a function passed in, so that the same code serves the
 * language in use and a language named by the caller. A conversion error is taken apart and
 * rebuilt around the user's own text, which is never translated; other messages are looked up
 * whole.
 */
#include "translations/stage_text.h"

#include <functional>
#include <string_view>

#include "translations/catalogues.h"
#include "translations/translated.h"
#include "worksheet/messages.h"

namespace numchart {

namespace {

using Translator = std::function<QString(const char*)>;

QString NotAnIntegerText(const QString& fieldText, const Translator& translate) {
  return translate(kNotAnIntegerBefore) + fieldText + translate(kNotAnIntegerAfter);
}

QString StageMessageText(const StageMessage& message, const Translator& translate) {
  const std::string_view text = message.text;
  const std::string_view before = kNotAnIntegerBefore;
  const std::string_view after = kNotAnIntegerAfter;
  // The stages below Qt write a conversion error whole (NotAnIntegerMessage),
  // the field's text between the two pieces, which are translated here.
  if (message.kind == MessageKind::ConversionError && text.size() >= before.size() + after.size() &&
      text.starts_with(before) && text.ends_with(after)) {
    // "'1e3' is not a valid integer value." gives 1e3. The size test above keeps both pieces from
    // matching the same apostrophe, which would make this length wrap below zero.
    const std::string_view field =
        text.substr(before.size(), text.size() - before.size() - after.size());
    return NotAnIntegerText(QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size())),
                            translate);
  }
  // A conversion error without the two pieces also ends here.
  return translate(message.text.c_str());
}

QString InUse(const char* text) {
  return Translated(text);
}

}  // namespace

QString NotAnIntegerText(const QString& fieldText) {
  return NotAnIntegerText(fieldText, InUse);
}

QString StageMessageText(const StageMessage& message) {
  return StageMessageText(message, InUse);
}

QString StageMessageText(const StageMessage& message, Language language) {
  return StageMessageText(message,
                          [language](const char* text) { return TranslatedInto(language, text); });
}

}  // namespace numchart
