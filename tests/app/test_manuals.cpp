// Each program's manual page names every option that its --help lists, and both word
// their help alike.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <string>

namespace {

struct ManualCase {
    const char* name;
    const char* program;  // empty where the program is not built
    const char* page;
};

void PrintTo(const ManualCase& c, std::ostream* out) {
    *out << c.name;
}

// The options of a --help text: "-h, --help", "--record <FILE>" at the start of a line.
QStringList optionsListedBy(const QString& help) {
    QStringList options;
    static const QRegularExpression optionLine(R"(^  (-\w)?(?:, )?(--[\w-]+)?)",
                                               QRegularExpression::MultilineOption);
    for (auto match = optionLine.globalMatch(help); match.hasNext();) {
        const QRegularExpressionMatch line = match.next();
        for (const int group : {1, 2}) {
            if (!line.captured(group).isEmpty()) {
                options << line.captured(group);
            }
        }
    }
    return options;
}

// The page's text with the formatter's escapes for a hyphen and a font taken out.
QString textOfPage(const char* page) {
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    text.remove(QRegularExpression(R"(\\f[BIRP])"));
    return text;
}

QString helpOf(const char* program) {
    QProcess run;
    run.start(program, {"--help"});
    EXPECT_TRUE(run.waitForFinished(30'000));
    return QString::fromLocal8Bit(run.readAllStandardOutput());
}

class Manual : public testing::TestWithParam<ManualCase> {
  protected:
    void SetUp() override {
        if (*GetParam().program == '\0') {
            GTEST_SKIP() << "the program is not built";
        }
    }
};

// Both programs word their own help option alike.
TEST_P(Manual, HelpSaysCommandLineAsTheOtherProgramDoes) {
    EXPECT_TRUE(helpOf(GetParam().program).contains("Displays help on command-line options."));
}

TEST_P(Manual, NamesEveryOptionTheHelpLists) {
    const ManualCase& c = GetParam();
    const QStringList options = optionsListedBy(helpOf(c.program));
    ASSERT_GE(options.size(), 4) << "the help lists -h, --help, -v and --version at least";
    const QString page = textOfPage(c.page);
    ASSERT_FALSE(page.isEmpty()) << c.page;
    for (const QString& option : options) {
        const QRegularExpression named("(?<![\\w-])" + QRegularExpression::escape(option) +
                                       "(?![\\w-])");
        EXPECT_TRUE(page.contains(named)) << option.toStdString() << " is not in " << c.page;
    }
}

const ManualCase kManualCases[] = {
    {"Tallowen", TALLOWEN_PROGRAM, TALLOWEN_MANUALS "/tallowen.1"},
    {"TallowenEval", TALLOWEN_EVAL_PROGRAM, TALLOWEN_MANUALS "/tallowen-eval.1"},
};

INSTANTIATE_TEST_SUITE_P(Programs, Manual, testing::ValuesIn(kManualCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
