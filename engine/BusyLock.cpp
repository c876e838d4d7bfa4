#include "BusyLock.h"

#include <string>

namespace {

std::string seconds(std::chrono::milliseconds patience) {
    return std::to_string(patience.count() / 1000) + " s";
}

class BusyLockCategory : public std::error_category {
  public:
    const char* name() const noexcept override { return "busy lock"; }
    std::string message(int condition) const override {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal + string.
        std::string text;
        switch (static_cast<BusyLock>(condition)) {
            case BusyLock::profileBeingSaved:
                text =
                    "another copy of Tallowen is saving this profile and has not finished within ";
                text += seconds(kSaveLockPatience);
                text += "; the previous profile stays as it was";
                return text;
            case BusyLock::recordFileHeld:
                text = "another program has held the file's lock for more than ";
                text += seconds(kRecordLockPatience);
                return text;
        }
        return "a lock is held by another program";
    }
};

}  // namespace

const std::error_category& busyLockCategory() {
    static const BusyLockCategory category;
    return category;
}
