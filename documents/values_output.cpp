/*
 * Computes the values of one month or twelve with a ChartBuilder and writes them as JSON or CSV.
 * BuildValues collects a MonthValues per month; ValuesJson and ValuesCsv then only read that list
 * and never touch the builder. The JSON goes through a small writer that appends straight to the
 * output buffer, with helpers that nest: a month writes rows, rows write numbers, and numbers
 * write their working. Both formats take their dates from IsoDate, which gives an empty text where
 * the calendar lacks the day.
 */
#include "documents/values_output.h"

#include <QString>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include "chart/sections.h"

namespace numchart {

ValuesResult BuildValues(ChartBuilder& builder, const CalculateRun& run) {
  std::vector<MonthValues> months;
  // A copy, because the loop overwrites the month while the other fields stay as the run gave
  // them.
  FieldTexts fields = run.fields;
  const int last = run.wholeYear ? 12 : 1;
  for (int month = 1; month <= last; ++month) {
    if (run.wholeYear) {
      // The month goes in as text, like a typed field, with two digits: 3 gives '0' and '3', 12
      // gives '1' and '2'.
      const std::array<char, 3> text = {static_cast<char>('0' + month / 10),
                                        static_cast<char>('0' + month % 10), '\0'};
      fields.PeriodMonth = text.data();
    }
    BuildResult built = builder.Build(fields);
    // The first refusal ends the run and discards the months already collected.
    if (!built) return ValuesResult::Fail(std::move(built).Error());
    // The builder is reused for the next month, so its values are taken before the next Build.
    months.push_back(builder.Values());
  }
  return months;
}

namespace {

// ISO 8601 calendar date; years 0 to 9999 keep four digits. Empty for a day
// of the chart's table that the Gregorian calendar has not: the table counts
// every fourth year as leap, so February 1900 and 2100 have a 29th.
QByteArray IsoDate(const CalcState& dates, std::int32_t day) {
  const std::chrono::year_month_day date{
      std::chrono::year(dates.PeriodYear),
      std::chrono::month(static_cast<unsigned>(dates.PeriodMonth)),
      std::chrono::day(static_cast<unsigned>(day))};
  // Checks the day against the real length of the month: 29 February passes for 2000 and fails for
  // 1900.
  if (!date.ok()) return {};
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", dates.PeriodYear, dates.PeriodMonth,
                day);
  return QByteArray(text.data());
}

// Appends JSON text with a key order of its own, which QJsonObject would sort.
// Every value and key puts the comma it needs before itself.
class Json {
 public:
  // Keeps a reference to the buffer, which must outlive this writer.
  explicit Json(QByteArray& out) : out_(out) {}

  // Copies the text unescaped, so it must already be valid JSON, such as null.
  void Raw(const char* text) {
    Separate();
    out_ += text;
  }
  void Int(std::int64_t value) {
    Separate();
    out_ += QByteArray::number(value);
  }
  void String(const QString& text) {
    Separate();
    out_ += '"';
    for (const char c : text.toUtf8()) {
      // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
      // characters in the test below; as unsigned they are copied unchanged.
      const auto byte = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += c;
      } else if (byte < 0x20) {
        std::array<char, 8> escaped{};
        std::snprintf(escaped.data(), escaped.size(), "\\u%04x", byte);
        out_ += escaped.data();
      } else {
        out_ += c;
      }
    }
    out_ += '"';
  }
  // A text known to hold printable ASCII other than quotes and backslashes.
  void Ascii(const QByteArray& text) {
    Separate();
    out_ += '"';
    out_ += text;
    out_ += '"';
  }
  // The key is written without escaping, so it must need none. A value has to follow, because
  // afterKey_ suppresses the next comma.
  void Key(const char* key) {
    Separate();
    out_ += '"';
    out_ += key;
    out_ += "\":";
    afterKey_ = true;
  }
  void Begin(char bracket) {
    Separate();
    out_ += bracket;
    // Set after Separate, which has just cleared it, so that the first element inside gets no
    // comma.
    first_ = true;
  }
  void End(char bracket) {
    out_ += bracket;
    // The closed container is itself an element of its parent, so what follows it needs a comma,
    // even if the container was empty. This is why one flag serves any depth without a stack.
    first_ = false;
  }
  void IntArray(const std::vector<std::int32_t>& values) {
    Begin('[');
    for (const std::int32_t v : values) Int(v);
    End(']');
  }

 private:
  // Runs before anything is appended as a key, a value or an opening bracket. For {"a":1,"b":2},
  // the first key finds first_ set, the 1 finds afterKey_ set, and the second key finds neither
  // and writes the comma.
  void Separate() {
    if (afterKey_) {
      afterKey_ = false;
    } else if (!first_) {
      out_ += ',';
    }
    first_ = false;
  }

  QByteArray& out_;
  bool first_ = true;
  bool afterKey_ = false;
};

}  // namespace

// Spells out a calculation in ASCII, which WriteWorking relies on when it writes the text
// unescaped. The two house rules show only the first and last step; a sum shows its terms and then
// all its steps.
QByteArray WorkingText(const Working& working) {
  const auto& steps = working.steps;
  QByteArray text;
  // Also guards front() and back() below, which need at least one step.
  if (steps.empty()) return text;
  switch (working.rule) {
    case Working::Rule::HouseOfAge:
      // Steps 30 and 7 read "1 + ((-30) mod 12) = 7"; the mod is the non-negative one, here 6.
      return "1 + ((-" + QByteArray::number(steps.front()) +
             ") mod 12) = " + QByteArray::number(steps.back());
    case Working::Rule::HouseOfMonth:
      // Steps 14 and 3 read "1 + (14 mod 12) = 3".
      return "1 + (" + QByteArray::number(steps.front()) +
             " mod 12) = " + QByteArray::number(steps.back());
    case Working::Rule::Sum:
      break;
  }
  text.reserve(48);
  // Terms 1, 5, 8 with steps 14, 5 give "1 + 5 + 8 = 14 -> 5"; without terms the steps stand
  // alone, with no equals sign.
  for (std::size_t i = 0; i < working.terms.size(); ++i) {
    if (i > 0) text += " + ";
    text += QByteArray::number(working.terms[i]);
  }
  if (!working.terms.empty()) text += " = ";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) text += " -> ";
    text += QByteArray::number(steps[i]);
  }
  return text;
}

namespace {

// These names are part of the JSON output, so changing one changes what its readers see. A sum
// leaves the switch and takes the final return.
const char* RuleName(Working::Rule rule) {
  switch (rule) {
    case Working::Rule::HouseOfAge:
      return "house-of-age";
    case Working::Rule::HouseOfMonth:
      return "house-of-month";
    case Working::Rule::Sum:
      break;
  }
  return "sum";
}

void WriteWorking(Json& json, const Working& working) {
  json.Begin('{');
  json.Key("rule");
  json.Ascii(RuleName(working.rule));
  json.Key("terms");
  json.IntArray(working.terms);
  json.Key("steps");
  json.IntArray(working.steps);
  json.Key("text");
  json.Ascii(WorkingText(working));
  json.End('}');
}

// The members of a number, inside an object already begun.
void NumberMembers(Json& json, const WorkedNumber& number) {
  json.Key("value");
  json.Int(number.value);
  json.Key("beforeLastStep");
  // A number without an earlier step still gets the key, with null, so that all numbers have the
  // same members.
  if (const auto before = number.BeforeLastStep()) {
    json.Int(*before);
  } else {
    json.Raw("null");
  }
  json.Key("working");
  WriteWorking(json, number.working);
}

void WriteNumber(Json& json, const WorkedNumber& number) {
  json.Begin('{');
  NumberMembers(json, number);
  json.End('}');
}

void WriteTextedNumber(Json& json, const WorkedNumber& number, const QString& text) {
  json.Begin('{');
  json.Key("text");
  json.String(text);
  NumberMembers(json, number);
  json.End('}');
}

// A value row: its text and the one or two numbers it shows.
void WriteRow(Json& json, const RowValue& row, const QString& text) {
  json.Begin('{');
  json.Key("text");
  json.String(text);
  json.Key("numbers");
  json.Begin('[');
  for (const WorkedNumber& number : row.numbers) WriteNumber(json, number);
  json.End(']');
  json.End('}');
}

// Writes one month as a single object, its keys in the order of the calls below. Each Begin needs
// its matching End with the right bracket, since the writer checks neither.
void WriteMonth(Json& json, const MonthValues& v) {
  json.Begin('{');
  json.Key("name");
  json.Begin('{');
  json.Key("text");
  json.String(NameText(v.header));
  json.Key("words");
  json.Begin('[');
  json.String(QString::fromStdString(v.header.firstWord));
  json.String(QString::fromStdString(v.header.secondWord));
  json.End(']');
  json.End('}');

  json.Key("birthDate");
  json.Begin('{');
  json.Key("day");
  json.Int(v.dates.BirthDay);
  json.Key("month");
  json.Int(v.dates.BirthMonth);
  json.Key("year");
  json.Int(v.dates.BirthYear);
  json.Key("text");
  json.String(BirthDateText(v.dates));
  json.End('}');

  json.Key("period");
  json.Begin('{');
  json.Key("month");
  json.Int(v.dates.PeriodMonth);
  json.Key("year");
  json.Int(v.dates.PeriodYear);
  json.Key("text");
  json.String(PeriodText(v.dates));
  json.End('}');

  json.Key("lifePath");
  WriteTextedNumber(json, v.life.lifePath, ReducedText(v.life.lifePath));

  json.Key("lifeCycle");
  // Written out here instead of through WriteRow, because the ages stand between the row's text
  // and its numbers.
  json.Begin('{');
  json.Key("text");
  json.String(RowText(v.life.lifeCycle));
  json.Key("ageInPeriodYear");
  json.Int(v.life.ageInPeriodYear);
  json.Key("turningAges");
  // The pair becomes an array of two, in its own order.
  json.IntArray({v.life.turningAges.first, v.life.turningAges.second});
  json.Key("numbers");
  json.Begin('[');
  for (const WorkedNumber& number : v.life.lifeCycle.numbers) WriteNumber(json, number);
  json.End(']');
  json.End('}');

  json.Key("nineYearCycle");
  WriteRow(json, v.year.nineYearCycle, RowText(v.year.nineYearCycle));
  json.Key("yearVibration");
  WriteRow(json, v.year.yearVibration, RowText(v.year.yearVibration));
  json.Key("anniversaryCycle");
  WriteTextedNumber(json, v.year.anniversaryCycle, QString::number(v.year.anniversaryCycle.value));
  json.Key("yearHouse");
  WriteRow(json, v.year.yearHouse, YearHouseText(v.year));

  json.Key("monthHouse");
  json.Begin('{');
  json.Key("text");
  json.String(MonthHouseText(v.year));
  json.Key("previous");
  WriteNumber(json, v.year.monthHousePrevious);
  json.Key("current");
  WriteNumber(json, v.year.monthHouseCurrent);
  json.End('}');

  json.Key("monthCycle");
  json.Begin('{');
  json.Key("text");
  json.String(MonthCycleText(v.month));
  json.Key("beforeBirthday");
  WriteNumber(json, v.month.before);
  json.Key("fromBirthday");
  WriteNumber(json, v.month.from);
  json.End('}');

  json.Key("birthdayDay");
  json.Int(v.dates.BirthDay);

  json.Key("pyramid");
  json.Begin('{');
  const std::array<QString, 7> texts = PyramidTexts(v.pyramid);
  // Matched with texts by position alone, so the order here must stay that of PyramidTexts. The
  // pointers refer into v and are used only within this call.
  const std::array<std::pair<const char*, const WorkedNumber*>, 7> pyramid = {{
      {"month", &v.pyramid.month},
      {"day", &v.pyramid.day},
      {"year", &v.pyramid.year},
      {"left", &v.pyramid.left},
      {"right", &v.pyramid.right},
      {"inner", &v.pyramid.inner},
      {"top", &v.pyramid.top},
  }};
  for (std::size_t i = 0; i < pyramid.size(); ++i) {
    json.Key(pyramid[i].first);
    WriteTextedNumber(json, *pyramid[i].second, texts[i]);
  }
  json.End('}');

  json.Key("days");
  json.Begin('[');
  for (const DayValues& day : v.month.days) {
    json.Begin('{');
    json.Key("day");
    json.Int(day.day);
    json.Key("date");
    // A day the calendar lacks keeps its entry and its values; only its date is null.
    if (const QByteArray date = IsoDate(v.dates, day.day); !date.isEmpty()) {
      json.Ascii(date);
    } else {
      json.Raw("null");
    }
    json.Key("cycle");
    json.Int(day.cycle);
    json.Key("source");
    // A source of 0 means there is none, and is told as null rather than as a number.
    if (day.source != 0) {
      json.Int(day.source);
    } else {
      json.Raw("null");
    }
    json.Key("aspect");
    json.Int(day.aspect);
    json.Key("monthTerm");
    json.Int(day.monthTerm);
    json.Key("yearTerm");
    json.Int(day.yearTerm);
    json.Key("cycleWorking");
    WriteWorking(json, day.cycleWorking);
    json.Key("aspectWorking");
    WriteWorking(json, day.aspectWorking);
    json.End('}');
  }
  json.End(']');
  json.End('}');
}

}  // namespace

// A whole year is an array, "[", the months parted by commas, "]"; otherwise the object stands
// bare. Nothing separates objects in the bare form, so it is meant for a list of one month, as
// BuildValues returns for such a run.
QByteArray ValuesJson(const std::vector<MonthValues>& months, bool wholeYear) {
  QByteArray out;
  // A guess at 24 KiB a month that saves regrowing the buffer; longer output still fits.
  out.reserve(static_cast<qsizetype>(months.size()) * 24 * 1024);
  for (std::size_t i = 0; i < months.size(); ++i) {
    // A month a line: readable in a terminal, and one object per line for tools.
    if (wholeYear) out += i == 0 ? "[\n" : ",\n";
    // A new writer for each month starts with no comma pending, as the loop has already written
    // the one between months.
    Json json(out);
    WriteMonth(json, months[i]);
  }
  if (wholeYear) out += "\n]";
  out += '\n';
  return out;
}

// One row per day, the months following each other under a single header. Fields are numbers,
// dates or empty, so none needs quoting.
QByteArray ValuesCsv(const std::vector<MonthValues>& months) {
  QByteArray out = "date,daily_cycle,cycle_source,day_aspect\r\n";
  for (const MonthValues& month : months) {
    for (const DayValues& day : month.month.days) {
      // Empty for a day without a calendar date; the row is still written, with its first field
      // blank.
      out += IsoDate(month.dates, day.day);
      out += ',' + QByteArray::number(day.cycle) + ',';
      // Without a source the field stays empty between its commas, which keeps the aspect in the
      // fourth column.
      if (day.source != 0) out += QByteArray::number(day.source);
      out += ',' + QByteArray::number(day.aspect) + "\r\n";
    }
  }
  return out;
}

}  // namespace numchart
