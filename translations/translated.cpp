/*
 * Looks texts up in the application's installed translators, under one context.
 */
#include "translations/translated.h"

#include <QCoreApplication>

namespace numchart {

QString Translated(const char* text) {
  return QCoreApplication::translate(kTextContext, text);
}

}  // namespace numchart
