#pragma once

// Marks a text the user reads as one to translate, where Qt is not at hand:
// the text stays as it is here, lupdate collects it (it is told that this is
// QT_TRANSLATE_NOOP), and the window and numchart-render translate it where
// they show it (Translated, translations/translated.h). The context is always
// "numchart", the one Translated looks texts up in:
//
//   inline constexpr char kBadDayMessage[] =
//       NUMCHART_TRANSLATABLE("numchart", "Chybne zadany den!");
#define NUMCHART_TRANSLATABLE(context, text) text
