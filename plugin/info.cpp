// getinfo's fixed texts and the shape of its date.
#include "plugin/info.h"
#include "plugin/version.h"

#include <cstdio>
#include <cstring>

namespace lauvik {

// Every number is followed by a bar, the last one included.
const char* const actionList = "5001|5002|5003|";

const char* fixedInfoText(int number) {
    switch (number) {
    case 0: return "Lauvik";
    case 1: return "ebrel";
    case 2: return LAUVIK_VERSION_TEXT;
    case 3: return "February 20 2005";
    case todayInfoNumber: return nullptr;
    case 5: return "https://lauvik.example.org/";
    case 6: return "ebrel@example.org";
    default: return "";
    }
}

std::string formatInfoDate(const char* monthName, int day, int year) {
    std::string text(monthName, strnlen(monthName, 19));
    char tail[32];
    // The tail needs at most 24 characters even for extreme ints, so 32 bytes never truncate; a
    // day of 5 prints as 05, and a year below 1000 is padded to four digits.
    std::snprintf(tail, sizeof tail, " %02d %04d", day, year);
    return text + tail;
}

const char* localeMonthName(int queryResult, const char* buffer) { return queryResult > 0 ? buffer : ""; }

} // namespace lauvik
