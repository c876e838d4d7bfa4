#include "CommandLine.h"

#include <pwd.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace {

// The user's login name, the default subject of recorded entries.
std::string loginName() {
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_name != nullptr) {
        return user->pw_name;
    }
    return "uid" + std::to_string(::getuid());
}

std::filesystem::path pathOf(const QString& argument) {
    return QFile::encodeName(argument).toStdString();
}

// The value of --subject as its bytes on the command line. Qt decodes the arguments as
// UTF-8 and turns a byte that is not into U+FFFD, which keeps the rule for names: the name
// recorded would then not be the one typed, and the rule must see the bytes themselves.
// The last --subject counts, as for the parser; a value that does not decode to the parser's
// is not the one it took.
std::string subjectBytes(int argc, char** argv, const QString& parsed) {
    constexpr std::string_view kJoined = "--subject=";
    std::string bytes = parsed.toStdString();
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        std::string_view value;
        if (argument == "--") {
            break;
        } else if (argument == "--subject" && i + 1 < argc) {
            value = argv[++i];
        } else if (argument.substr(0, kJoined.size()) == kJoined) {
            value = argument.substr(kJoined.size());
        } else {
            continue;
        }
        if (QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())) == parsed) {
            bytes = value;
        }
    }
    return bytes;
}

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// The program's options, in the order its help lists them.
struct ProgramParser {
    // --help of its own: Qt's adds --help-all, which lists the display options that the
    // program, reading its command line before it has a display, does not take.
    const QCommandLineOption help{{"h", "help"}, "Displays help on command-line options."};
    const QCommandLineOption record{
        "record",
        "Appends every entry that closes with its 8 digits accepted (set, verify, test) to "
        "<FILE>, as key latencies in milliseconds; the digits are never written.",
        "FILE"};
    const QCommandLineOption subject{
        "subject", "Names the subject of the recorded entries (default: your login name).", "NAME"};
    const QCommandLineOption profile{
        "profile", "Reads and saves the profile in <FILE> instead of the default one.", "FILE"};
    const QCommandLineOption verifier{
        "verifier",
        "Also checks each test's rhythm with the detector <NAME>, against a template that "
        "learns from the tests it accepts; 'list' lists the names.",
        "NAME|list"};
    const QCommandLineOption verifierThreshold{
        "verifier-threshold",
        QString("Accepts a rhythm whose score is at most <X> (default %1).")
            .arg(kDefaultVerifierThreshold),
        "X"};
    QCommandLineParser parser;

    ProgramParser() {
        parser.setApplicationDescription(
            "A PIN keypad that judges an 8-digit entry by its digits and by the rhythm in "
            "which they are typed.");
        parser.addOption(help);
        parser.addVersionOption();
        parser.addOptions({record, subject, profile, verifier, verifierThreshold});
    }

    // What is wrong with the command line: what the parser refused, a stray argument, an
    // empty file name (which would quietly mean no file at all), or a subject for rows that
    // are not recorded. Empty when nothing is.
    QString problemWith(const QStringList& arguments) {
        if (!parser.parse(arguments)) {
            return parser.errorText();
        }
        if (!parser.positionalArguments().isEmpty()) {
            return QString("Unexpected argument '%1'.")
                .arg(parser.positionalArguments().constFirst());
        }
        for (const QCommandLineOption* file : {&record, &profile}) {
            if (parser.isSet(*file) && parser.value(*file).isEmpty()) {
                return QString("Empty file name after '--%1'.").arg(file->names().constFirst());
            }
        }
        if (parser.isSet(subject) && !parser.isSet(record)) {
            return QString(
                "'--subject' names the subject of recorded entries: it needs '--record'.");
        }
        if (parser.isSet(verifierThreshold) && !parser.isSet(verifier)) {
            return QString(
                "'--verifier-threshold' sets the verifier's threshold: it needs "
                "'--verifier'.");
        }
        try {
            if (parser.isSet(verifier) && !asksForVerifierList()) {
                parseVerifierName(parser.value(verifier).toStdString());
            }
        } catch (const std::invalid_argument& error) {
            return QString::fromStdString(error.what()) + '.';
        }
        try {
            if (parser.isSet(verifierThreshold)) {
                parseVerifierThreshold(parser.value(verifierThreshold).toStdString());
            }
        } catch (const std::invalid_argument& error) {
            return "'--verifier-threshold': " + QString::fromStdString(error.what()) + '.';
        }
        return {};
    }

    bool asksForHelpOrVersion() const {
        return parser.isSet(help) || parser.isSet("version") || asksForVerifierList();
    }
    bool asksForVerifierList() const {
        return parser.isSet(verifier) && parser.value(verifier) == "list";
    }

    ProgramOptions options(int argc, char** argv) const {
        ProgramOptions options;
        options.recordFile = pathOf(parser.value(record));
        options.subject =
            parser.isSet(subject) ? subjectBytes(argc, argv, parser.value(subject)) : loginName();
        options.profileFile = pathOf(parser.value(profile));
        if (parser.isSet(verifier)) {
            options.verifier.emplace();
            options.verifier->detector = parser.value(verifier).toStdString();
            if (parser.isSet(verifierThreshold)) {
                options.verifier->threshold =
                    parseVerifierThreshold(parser.value(verifierThreshold).toStdString());
            }
        }
        return options;
    }
};

// One name a line, as --verifier list prints them.
QString verifierNamesText() {
    QString text;
    for (const std::string_view name : knownVerifierNames()) {
        text += QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + '\n';
    }
    return text;
}

// The arguments as a core application gives them, each decoded from the local encoding.
QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

}  // namespace

std::optional<ProgramOptions> readCommandLine(int argc, char** argv, int& exitStatus) {
    // A command line that runs the program is read without an application object, whose
    // making and unmaking would delay the first window by half a millisecond.
    if (ProgramParser quick;
        quick.problemWith(argumentsOf(argc, argv)).isEmpty() && !quick.asksForHelpOrVersion()) {
        return quick.options(argc, argv);
    }
    // The help and the messages name the program, which a core application takes from the
    // command line; it needs no display and is gone before the program's own application
    // object is made. It takes out an argument of its own (-qmljsdebugger=...), so the
    // command line it leaves may run the program after all.
    const QCoreApplication core(argc, argv);
    ProgramParser program;
    const QString name = QCoreApplication::applicationName();
    if (const QString problem = program.problemWith(QCoreApplication::arguments());
        !problem.isEmpty()) {
        print(stderr,
              QString("%1: %2\nTry '%1 --help' for more information.\n").arg(name, problem));
        exitStatus = 2;
        return std::nullopt;
    }
    if (program.asksForHelpOrVersion()) {
        print(stdout, program.parser.isSet(program.help) ? program.parser.helpText()
                      : program.asksForVerifierList()
                          ? verifierNamesText()
                          : name + ' ' + QCoreApplication::applicationVersion() + '\n');
        exitStatus = 0;
        return std::nullopt;
    }
    return program.options(argc, argv);
}
