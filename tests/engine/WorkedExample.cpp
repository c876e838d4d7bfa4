#include "WorkedExample.h"

#include <algorithm>

const TypedEntry kWorkedSet{"12345678", {0, 20, 45, 60, 90, 110, 130, 150}};
const TypedEntry kWorkedVerify{"12345678", {0, 24, 44, 66, 90, 105, 131, 155}};
const TypedEntry kWorkedTest{"12345678", {0, 22, 50, 70, 95, 120, 140, 160}};

ProfileRecord workedProfile() {
    ProfileRecord record{};
    record.pinSet = 1;
    std::copy_n("12345678", 8, record.pin);
    std::copy(kWorkedProfileTimes.begin(), kWorkedProfileTimes.end(), record.profileTimes);
    std::copy(kWorkedProfileIntervals.begin(), kWorkedProfileIntervals.end(),
              record.profileIntervals);
    record.styleLevel = 28;
    record.numericLevel = 11;
    return record;
}
