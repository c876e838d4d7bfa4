// Who did not enrol and why, which enrolments say little or lie beyond the sliders, and the
// FRR by session distance.

#include "EnrolmentReport.h"

#include <algorithm>

#include "TableCells.h"
#include "TextColumns.h"

namespace {

using Json = nlohmann::ordered_json;

// At most this many enrolments of one subject are named in the table; the JSON has them all.
constexpr std::size_t kNamedPerSubject = 3;

std::string pairText(const EnrolmentNote& note) {
    return std::to_string(note.set + 1) + "," + std::to_string(note.verify + 1);
}

// One line per subject, wrapped: its first few enrolments, then how many more.
std::string notesText(const char* title, const std::vector<EnrolmentNote>& notes) {
    std::string text = title;
    text += ": " + std::to_string(notes.size()) + "\n";
    for (std::size_t first = 0; first < notes.size();) {
        std::size_t end = first;
        while (end < notes.size() && notes[end].name == notes[first].name) {
            ++end;
        }
        std::vector<std::string> named;
        for (std::size_t n = first; n < std::min(end, first + kNamedPerSubject); ++n) {
            named.push_back("entries " + pairText(notes[n]) + " (S " +
                            std::to_string(notes[n].levels.style) + ", N " +
                            std::to_string(notes[n].levels.numeric) + ")");
        }
        if (end - first > kNamedPerSubject) {
            named.push_back("and " + std::to_string(end - first - kNamedPerSubject) + " more");
        }
        text += wrapped("  " + notes[first].name + ":", named, 4);
        first = end;
    }
    return text;
}

std::string skippedText(const std::vector<SkippedSubject>& subjects) {
    std::string text;
    for (const SkippedSubject& subject : subjects) {
        text += "  " + subject.name + ": " + subject.reason + "\n";
    }
    return text;
}

Json skippedJson(const std::vector<SkippedSubject>& subjects) {
    Json list = Json::array();
    for (const SkippedSubject& subject : subjects) {
        list.push_back({{"name", subject.name}, {"reason", subject.reason}});
    }
    return list;
}

Json notesJson(const std::vector<EnrolmentNote>& notes) {
    Json list = Json::array();
    for (const EnrolmentNote& note : notes) {
        list.push_back({{"name", note.name},
                        {"enrolment", {note.set + 1, note.verify + 1}},
                        {"style_level", note.levels.style},
                        {"numeric_level", note.levels.numeric}});
    }
    return list;
}

}  // namespace

std::string enrolmentTable(const EnrolmentQuality& quality) {
    std::string text = "\nEnrolment\n";
    text += "Not enrolled: " + std::to_string(quality.notEnrolled.size()) + " (failure to enrol " +
            percentCell(quality.failureToEnrolRate) + " of " + std::to_string(quality.attempts) +
            " attempts)\n";
    text += skippedText(quality.notEnrolled);
    if (!quality.excluded.empty()) {
        text += "Excluded for lack of test data, not attempts: " +
                std::to_string(quality.excluded.size()) + "\n";
        text += skippedText(quality.excluded);
    }
    text += notesText("Degenerate (a stored level of 0, or both 1 or less)", quality.degenerate);
    text += notesText("Beyond the sliders (S > 100 or N > 50)", quality.beyondSliders);
    return text;
}

Json enrolmentJson(const EnrolmentQuality& quality) {
    return {{"skipped", skippedJson(quality.notEnrolled)},
            {"excluded", skippedJson(quality.excluded)},
            {"enrolment_attempts", quality.attempts},
            {"degenerate", notesJson(quality.degenerate)},
            {"beyond_sliders", notesJson(quality.beyondSliders)},
            {"failure_to_enrol_rate", rateJson(quality.failureToEnrolRate)}};
}

std::string ageingTable(const std::vector<AgeingRow>& rows) {
    std::string text =
        "\nFRR at the stored levels by session distance (test session minus enrolment "
        "session)\n";
    text += rightAligned("distance", 10) + rightAligned("tests", 10) + rightAligned("refused", 10) +
            rightAligned("FRR", 11) + "\n";
    for (const AgeingRow& row : rows) {
        text += rightAligned(std::to_string(row.distance), 10) +
                rightAligned(std::to_string(row.tests), 10) +
                rightAligned(std::to_string(row.refused), 10) +
                rightAligned(percentCell(row.frr), 11) + "\n";
    }
    return text;
}

Json ageingJson(const std::vector<AgeingRow>& rows) {
    Json list = Json::array();
    for (const AgeingRow& row : rows) {
        list.push_back({{"session_distance", row.distance},
                        {"tests", row.tests},
                        {"refused", row.refused},
                        {"frr", rateJson(row.frr)}});
    }
    return list;
}
