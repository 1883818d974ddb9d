#pragma once

#include <QDateTime>
#include <QString>
#include <iterator>
#include <random>
#include <vector>

#include "clients/client_register.h"

namespace numchart::bench {

// Slovak names, with their diacritics, in every combination.
inline const char* const kFirstNames[] = {
    "JÁN",      "PETER",  "MÁRIA", "EVA",    "JOZEF", "ŽOFIA", "ĽUBOŠ", "ZUZANA", "ONDREJ",
    "KATARÍNA", "ŠTEFAN", "ANNA",  "MARTIN", "JANA",  "TOMÁŠ", "LUCIA", "MICHAL", "SOŇA"};
inline const char* const kLastNames[] = {
    "NOVÁK", "KOVÁČ",  "HORVÁTH", "VARGA", "TÓTH",  "NAGY",  "BALÁŽ",  "MOLNÁR",
    "ŠIMKO", "LUKÁČ",  "KRÁĽ",    "HUDÁK", "POLÁK", "OLÁH",  "GAŠPAR", "BEDNÁR",
    "ČERNÝ", "KOLLÁR", "ŠTEFKO",  "ŽIAK",  "MAREK", "URBAN", "ĎURICA", "PAVLÍK"};

// count people, each name with a number so that the names differ, charted
// over the last five years; the same people on every run.
inline std::vector<Client> ManyPeople(int count) {
  std::mt19937 random(12);
  std::vector<Client> people;
  const QDateTime start = QDateTime::currentDateTimeUtc().addYears(-5);
  for (int i = 0; i < count; ++i) {
    const QString name = QStringLiteral("%1 %2 %3")
                             .arg(QString::fromUtf8(kFirstNames[random() % std::size(kFirstNames)]),
                                  QString::fromUtf8(kLastNames[random() % std::size(kLastNames)]))
                             .arg(i);
    people.push_back({.name = name,
                      .birthDay = QString::number(1 + random() % 28),
                      .birthMonth = QString::number(1 + random() % 12),
                      .birthYear = QString::number(1930 + random() % 80),
                      .periodMonth = QString::number(1 + random() % 12),
                      .periodYear = "2024",
                      .charted = start.addSecs(static_cast<qint64>(random() % (5 * 365 * 86400)))});
  }
  return people;
}

}  // namespace numchart::bench
