#include "translations/stage_text.h"

#include <string_view>

#include "translations/translated.h"
#include "worksheet/messages.h"

namespace numchart {

QString NotAnIntegerText(const QString& fieldText) {
  return Translated(kNotAnIntegerBefore) + fieldText + Translated(kNotAnIntegerAfter);
}

QString StageMessageText(const StageMessage& message) {
  const std::string_view text = message.text;
  const std::string_view before = kNotAnIntegerBefore;
  const std::string_view after = kNotAnIntegerAfter;
  // The stages below Qt write a conversion error whole (NotAnIntegerMessage),
  // the field's text between the two pieces, which are translated here.
  if (message.kind == MessageKind::ConversionError && text.size() >= before.size() + after.size() &&
      text.starts_with(before) && text.ends_with(after)) {
    const std::string_view field =
        text.substr(before.size(), text.size() - before.size() - after.size());
    return NotAnIntegerText(QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size())));
  }
  return Translated(message.text.c_str());
}

}  // namespace numchart
