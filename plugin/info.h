// The texts the plug-in hands the host about itself: getinfo's answers and the action list.
#pragma once

#include <cstdint>
#include <string>

namespace lauvik {

extern const char* const actionList; // "5001|5002|5003|"

constexpr int32_t pluginType = 4;            // dlltype's answer: the kind of plug-in this is to the host
constexpr uint32_t instanceStartedMessage = 39999; // sent to the host window by every dllstartup
constexpr int todayInfoNumber = 4;           // getinfo's number for today's date

// getinfo's text for numbers 0-3, 5 and 6; nullptr for 4 (today's date) and the empty text otherwise.
const char* fixedInfoText(int number);

// "Month DD YYYY": the month name as given (at most 19 characters used), the day with two digits.
std::string formatInfoDate(const char* monthName, int day, int year);

// The month name that a locale query left in its buffer: empty when the query failed (it returned 0),
// since a failed query may have left part of a longer name there.
const char* localeMonthName(int queryResult, const char* buffer);

} // namespace lauvik
