// The command line: the input is the argument list (without the program name), one argument
// between NUL bytes, run through the same dispatcher as yarrowind-cli. Every file a command
// touches is kept in a scratch folder made afresh for each input: paths given to --db, --out,
// --file and --text-dir are taken as names inside it, and journal generate appends at most
// kMaxRecords records, so no input writes outside it or for long.

#include "fuzzkit.h"

#include "base/cp1251.h"
#include "cli/cli.h"
#include "journal/generator.h"
#include "journal/journal.h"
#include "places/gazetteer.h"

#include <QCoreApplication>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qint64 kMaxRecords = 200;

QString work()
{
    return fuzzkit::scratch() + QStringLiteral("/work");
}
QString templateJournal()
{
    return fuzzkit::scratch() + QStringLiteral("/template.db");
}
QString textDir()
{
    return fuzzkit::scratch() + QStringLiteral("/Text");
}

// A journal of a few records such as the program writes, copied to work/j.db for every input.
void makeJournal()
{
    yw::Journal::create(templateJournal());
    yw::Journal journal;
    journal.open(templateJournal());
    yw::JournalGenerator generator(7);
    journal.appendEach(40, [&](qint64) { return generator.next(); });
    journal.close();
}

// A text file of two sections in the program's code page.
void makeTexts()
{
    QDir().mkpath(textDir());
    const QStringList lines = {
        QStringLiteral("[%Desc]"),           QStringLiteral("Канонический текст."),      QStringLiteral("[%01]"),
        QStringLiteral("Цянь. Творчество."), QStringLiteral("  Изначальное свершение."), QStringLiteral("[%02]"),
        QStringLiteral("Кунь. Исполнение.")};
    fuzzkit::writeScratch(QStringLiteral("Text/CCanon.dat"), yw::joinCrLf(lines));
}

// The gazetteer the town command reads from the program's folder, when the build has none there.
void makePlaces()
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/places.idx");
    if (QFile::exists(path))
        return;
    const QByteArray extract = "Минск\tMinsk\t\tМинскай\t53.9\t27.56667\tBY\t04\t1742124\tEurope/Minsk\n"
                               "Мумбаи\tMumbai\t\tБомбей\t19.07283\t72.88261\tIN\t16\t12691836\tAsia/Kolkata\n"
                               "Катманду\tKathmandu\t\t\t27.70169\t85.3206\tNP\tCR\t1442271\tAsia/Kathmandu\n";
    QFile file(path);
    const QByteArray index = yw::places::Gazetteer::buildIndex(extract);
    if (!file.open(QIODevice::WriteOnly) || file.write(index) != index.size())
        fuzzkit::require(false, "the program folder can be written");
}

// The last part of a path, never a folder's own "." or "..".
QString plainName(const QString &value)
{
    const QString name = value.section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("x");
    return name;
}

// The arguments with every path kept inside the scratch folder and generate's count capped; the
// same reading of "--name value" as the commands' own.
QStringList confined(QStringList args)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (!args[i].startsWith(QLatin1String("--")))
            continue;
        const QString name = args[i].mid(2);
        const bool valued = i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--"));
        // Without a folder the texts would be read from the file system's root.
        if (name == QLatin1String("text-dir") && !valued)
            args.insert(i + 1, textDir());
        else if (!valued)
            continue;
        QString &value = args[++i];
        if (name == QLatin1String("db") || name == QLatin1String("out"))
            value = value.isEmpty() ? value : work() + QLatin1Char('/') + plainName(value);
        else if (name == QLatin1String("file"))
            value = value.isEmpty() ? value : plainName(value);
        else if (name == QLatin1String("text-dir"))
            value = textDir();
        else if (name == QLatin1String("records")) {
            bool ok = false;
            if (value.toLongLong(&ok) > kMaxRecords && ok)
                value = QString::number(kMaxRecords);
        }
    }
    // A section is read from the scratch texts unless a folder is given.
    if (!args.isEmpty() && args.first() == QLatin1String("section") && !args.contains(QLatin1String("--text-dir")))
        args << QStringLiteral("--text-dir") << textDir();
    return args;
}

void freshWork()
{
    QDir(work()).removeRecursively();
    QDir().mkpath(work());
    fuzzkit::require(QFile::copy(templateJournal(), work() + QStringLiteral("/j.db")), "the journal is copied");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static int qtArgc = 1;
    static char *qtArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    new QCoreApplication(qtArgc, qtArgv);
    // The commands' results go nowhere; the fuzzer reports on standard error.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0)
        ::dup2(null, STDOUT_FILENO);
    makeJournal();
    makeTexts();
    makePlaces();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList args;
    for (const QByteArray &arg : fuzzkit::bytes(data, size).split('\0'))
        args.append(QString::fromUtf8(arg));
    freshWork();
    const int status = yw::cli::dispatch(confined(args));
    std::fflush(stdout);
    fuzzkit::require(status == yw::cli::Done || status == yw::cli::Failed || status == yw::cli::BadInput ||
                         status == yw::cli::Busy,
                     "an exit status the help names");
    return 0;
}
