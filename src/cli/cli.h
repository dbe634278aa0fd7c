#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace yw {
class Error;
class Journal;
} // namespace yw

namespace yw::cli {

// A command of yarrowind-cli. Each command file registers itself with a static Registration.
struct Command {
    QString name;
    QString usage; // shown by --help
    std::function<int(const QStringList &args)> run;
};

struct Registration {
    explicit Registration(Command command);
};

const QList<Command> &commands();
// Runs the command named by the first argument with the rest (no program name in front) and
// answers the exit status; no command, --help or an unknown name prints the help or says so.
int dispatch(QStringList args);

// Exit status 2 with the message on standard error.
int fail(const QString &message);
// The exit status of a command line call: 0 done, 1 a failure while working (an export that
// stopped), 2 bad input or a damaged file, 3 a journal held by another program.
enum ExitStatus : int { Done = 0, Failed = 1, BadInput = 2, Busy = 3 };
// The message on standard error, after what was being done when there is a context; status 3
// for a busy journal, otherwise 2.
int failWith(const Error &error, const QString &context = {});
// Opens the journal file for a command; on failure says why and answers the exit status.
int openJournalFile(const QString &path, Journal &journal);
void printJson(const QJsonObject &object);
void printJson(const QJsonArray &array);
void printLine(const QString &line);

// "--name value" options; flags are "--name" alone.
class Options {
public:
    explicit Options(const QStringList &args);
    bool has(const QString &name) const { return m_values.contains(name); }
    QString value(const QString &name, const QString &def = {}) const { return m_values.value(name, def); }
    const QStringList &positional() const { return m_positional; }
    // Unknown options, for a clear error.
    QStringList unknown(const QStringList &known) const;

private:
    QHash<QString, QString> m_values;
    QStringList m_positional;
};

} // namespace yw::cli
