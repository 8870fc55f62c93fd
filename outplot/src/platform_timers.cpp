/*
 * Reads the local clock and builds stopwatch timers on it. S_TIMER with a negative id stores the
 * current time in slot abs(id) and returns 0. A positive id returns the seconds since that slot
 * was set, adding whole days through S_JULDAY when the date has changed. S_WAIT resets and polls
 * timer 99, so each wait also resets any caller's own use of that timer.
 */
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "outplot/platform.hpp"
#include "util/messages.hpp"

// Local date and time, Julian day numbers, stopwatch timers and waits.

namespace outplot {

namespace {

// Valid ids run from -100 to 100, and slot abs(id)-1 holds the start.
constexpr int timer_count = 100;
constexpr int wait_timer = 99;
constexpr double seconds_per_day = 86400.0;

struct TimerStart {
    double seconds = 0.0;  // seconds of the day
    int julian_day = 0;
    int year = 0;
    int month = 0;
    int day = 0;
};

std::array<TimerStart, timer_count>& timer_table() {
    // The table is shared by all callers. A positive id read before any reset measures from an
    // all-zero start record.
    static std::array<TimerStart, timer_count> table;
    return table;
}

double seconds_of_day(const DateTime& time) {
    // Whole seconds as single precision, as the clock readings have always been taken.
    const float whole = static_cast<float>(time.hour * 3600 + time.minute * 60 + time.second);
    return static_cast<double>(whole) + time.millisecond * 0.001;
}

}  // namespace

void S_DATETIME(DateTime& record) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    record.year = local.tm_year + 1900;
    record.month = local.tm_mon + 1;
    record.day = local.tm_mday;
    record.hour = std::max(local.tm_hour, 0);
    record.minute = std::max(local.tm_min, 0);
    record.second = std::max(local.tm_sec, 0);
    record.millisecond = std::max(static_cast<int>(now.tv_nsec / 1000000), 0);
    record.count_rate = 1000;
}

// Returns -1 for year 0, and negative years are shifted by one. The date is packed as
// year*10000+month*100+day (2 March 1700 gives 17000302) and compared with a fixed cutoff to
// choose between the two formulas.
int S_JULDAY(int day, int month, int year) {
    if (year == 0) return -1;
    const int y = year < 0 ? year + 1 : year;
    if (year * 10000 + month * 100 + day < 15821005) {
        return 367 * y - 7 * (y + 5001 + (month - 9) / 7) / 4 + 275 * month / 9 + day + 1729777;
    }
    const int e = (month - 14) / 12;
    return 1461 * (y + 4800 + e) / 4 + 367 * (month - 2 - 12 * e) / 12 - 3 * ((y + 4900 + e) / 100) / 4 + day -
           32075;
}

double S_TIMER_AT(int id, const DateTime& now) {
    // Id 0 acts as -1, so it resets timer 1.
    if (id == 0) id = -1;
    if (std::abs(id) > timer_count) {
        util::i05mes(util::message_head("S_TIMER", 'E') + "Timer id outside [-100:100]: " + std::to_string(id));
        return -1.0;
    }
    TimerStart& timer = timer_table()[static_cast<std::size_t>(std::abs(id) - 1)];
    const double seconds = seconds_of_day(now);
    if (id < 0) {
        timer = {seconds, S_JULDAY(now.day, now.month, now.year), now.year, now.month, now.day};
        return 0.0;
    }
    // Example: a timer started at 86390 s and read the next day at 10 s gives 10 - 86390 = -86380,
    // plus one day of 86400, which is 20 s.
    double elapsed = seconds - timer.seconds;
    if (now.year != timer.year || now.month != timer.month || now.day != timer.day) {
        elapsed += (S_JULDAY(now.day, now.month, now.year) - timer.julian_day) * seconds_per_day;
    }
    return elapsed;
}

double S_TIMER(int id) {
    DateTime now;
    S_DATETIME(now);
    return S_TIMER_AT(id, now);
}

// Resetting timer 99 returns 0, so start is 0 and limit equals `seconds`. The loop sleeps 1 ms at
// a time until timer 99 reads more than that.
void S_WAIT(double seconds) {
    const double start = S_TIMER(-wait_timer);
    const double limit = start + seconds;
    // Sleeping between readings gives the same wait without loading the processor.
    while (start + S_TIMER(wait_timer) <= limit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace outplot
