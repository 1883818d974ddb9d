/*
 * Holds the data the template's labels are drawn from: one table of positions, colours and
 * right-hand limits shared by the languages, and one table of texts for each language. The two
 * meet by index: text i of a language belongs to the spot whose place has the value i. Both tables
 * are compile-time constants, handed out as read-only views.
 */
#include "labels.h"

#include "chart/layout.h"
#include "picture.h"

namespace numchart::make_template {

using namespace layout;

namespace {

// Place and row are paired by hand, and InPlaceOrder looks at the place only, so a wrong row still
// compiles and sets the label at another row's height.
constexpr LabelSpot RowSpot(LabelPlace place, ValueRow row) {
  return {place, kBlack, kLabelLeft, RowLabelTop(row), kValueX};
}

constexpr LabelSpot TableSpot(LabelPlace place, std::uint8_t colour, int cap_top) {
  return {place, colour, kTableLabelLeft, cap_top, DayColumnLeft(1)};
}

constexpr std::array<LabelSpot, kLabelPlaceCount> kSpots = {{
    {LabelPlace::kBirthDate, kBlack, kLabelLeft, kBirthDateLabelTop, kBirthDateAt.x},
    {LabelPlace::kPeriod, kBlack, kLabelLeft, kPeriodLabelTop, kPeriodAt.x},
    RowSpot(LabelPlace::kLifePath, ValueRow::kLifePath),
    RowSpot(LabelPlace::kLifeCycle, ValueRow::kLifeCycle),
    RowSpot(LabelPlace::kNineYearCycle, ValueRow::kNineYearCycle),
    RowSpot(LabelPlace::kYearVibration, ValueRow::kYearVibration),
    RowSpot(LabelPlace::kAnniversaryCycle, ValueRow::kAnniversaryCycle),
    RowSpot(LabelPlace::kYearHouse, ValueRow::kYearHouse),
    RowSpot(LabelPlace::kMonthHouse, ValueRow::kMonthHouse),
    RowSpot(LabelPlace::kMonthCycle, ValueRow::kMonthCycle),
    TableSpot(LabelPlace::kDay, kBlue, kDayNumberTop),
    TableSpot(LabelPlace::kDailyCycle1, kGreen, kDailyLabelTop),
    TableSpot(LabelPlace::kDailyCycle2, kGreen, kCycleLabelTop),
    TableSpot(LabelPlace::kDayAspect1, kRed, kAspectLabelTop),
    TableSpot(LabelPlace::kDayAspect2, kRed, kDnaLabelTop),
}};

// Catches a swapped or a missing entry: with the last one left out, element 14 is zero-filled, its
// place reads 0 and the build stops.
constexpr bool InPlaceOrder() {
  for (std::size_t i = 0; i < kSpots.size(); ++i) {
    if (static_cast<std::size_t>(kSpots[i].place) != i) return false;
  }
  return true;
}
static_assert(InPlaceOrder());

// A language's labels go in the same places as Slovak's. Where the words of
// a language are longer, it says less rather than reach the values
// (labels_test.cpp measures them).
constexpr TemplateLanguage kLanguages[] = {
    {Language::kSlovak,
     {
         "Datum narodenia:",
         "Obdobie:",
         "Zivotna cesta:",
         "Zivotny cyklus:",
         "Devatrocny cyklus:",
         "Rocna vibracia:",
         "Vyrocny cyklus roka:",
         "Astrologicky dom roka:",
         "Astrologicky dom mesiaca:",
         "Mesacny cyklus:",
         "DEN",
         "DENNY",
         "CYKLUS",
         "ASPEKT",
         "DNA",
     }},
    {Language::kEnglish,
     {
         "Date of birth:",
         "Period:",
         "Life path:",
         "Life cycle:",
         "Nine-year cycle:",
         "Year vibration:",
         "Year anniversary cycle:",
         // "Astrological house of the year:" would run past the values.
         "House of the year:",
         "House of the month:",
         "Month cycle:",
         "DAY",
         "DAILY",
         "CYCLE",
         "DAY",
         "ASPECT",
     }},
};

}  // namespace

// The view points into a static array, so it stays valid for the whole run.
std::span<const LabelSpot, kLabelPlaceCount> LabelSpots() {
  return kSpots;
}

// Leaving a text out of a table still compiles: the later texts move up one spot and the last
// becomes empty, which labels_test.cpp rejects.
std::span<const TemplateLanguage> TemplateLanguages() {
  return kLanguages;
}

}  // namespace numchart::make_template
