#include "WindowInvariants.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstdint>

#include "Unit1.h"
#include "Unit2.h"

namespace {

bool onlyDigits(const QString& text) {
    for (const QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

bool isStatusText(const QString& status) {
    for (const int selector : {1, 4, 6, 100, 101}) {
        if (status == TForm1::statusText(selector)) {
            return true;
        }
    }
    // The entries' prefixes, followed by the echo of the digits typed so far.
    for (const int selector : {2, 3, 5}) {
        const QString prefix = TForm1::statusText(selector);
        if (status.startsWith(prefix)) {
            const QString echo = status.mid(prefix.size());
            if (echo.size() <= 8 && onlyDigits(echo)) {
                return true;
            }
        }
    }
    return false;
}

// The read-out is the level in decimal followed by its fixed suffix.
bool readOutShows(const QLineEdit& readOut, std::int32_t level) {
    return readOut.text() == QString::number(level) + QStringLiteral("%  +/- ");
}

std::string quoted(const QString& text) {
    // Appended piece by piece: GCC 12 takes "\"" + string for an overlapping copy in an
    // optimised build (a false -Wrestrict warning).
    std::string result = "\"";
    result += text.toStdString();
    result += '"';
    return result;
}

}  // namespace

std::optional<std::string> brokenInvariant(const TForm1& form1, const TForm2& form2) {
    const QString status = form1.Edit5->text();
    if (!isStatusText(status)) {
        return "status line " + quoted(status);
    }
    const QString caption = form1.Button12->text();
    if (caption != "Start" && caption != "Stop" && caption != "ReStart") {
        return "Button12 reads " + quoted(caption);
    }
    const int lines = form2.ListBox1->count();
    if (lines != 0 && lines != 18) {
        return "the Result window holds " + std::to_string(lines) + " lines";
    }
    const MainClassData& profile = form1.profileData();
    if (!readOutShows(*form1.Edit1, profile.getStyleLevel())) {
        return "Edit1 reads " + quoted(form1.Edit1->text()) + " while the profile's S level is " +
               std::to_string(profile.getStyleLevel());
    }
    if (!readOutShows(*form1.Edit2, profile.getNumericLevel())) {
        return "Edit2 reads " + quoted(form1.Edit2->text()) + " while the profile's N level is " +
               std::to_string(profile.getNumericLevel());
    }
    if (!form1.Edit7->text().isEmpty()) {
        return "the hidden input field holds " + quoted(form1.Edit7->text());
    }
    return std::nullopt;
}
