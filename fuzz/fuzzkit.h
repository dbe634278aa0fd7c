#pragma once

// What the fuzz targets share: the input as bytes or text, a scratch folder of the process, and
// a check that stops the run with a message when a property of the code under test fails.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sanitizer/common_interface_defs.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzzkit {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// The input cut at its first NUL byte: what comes before it and what after (empty without one).
struct Halves {
    QByteArray first;
    QByteArray second;
    bool split = false;
};
inline Halves halves(const QByteArray &input)
{
    const qsizetype nul = input.indexOf('\0');
    if (nul < 0)
        return {input, {}, false};
    return {input.left(nul), input.mid(nul + 1), true};
}

// A folder of this process for the files a target writes, removed when the process ends.
inline const QString &scratch()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/yarrowind-fuzz-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "fuzz: no scratch folder\n");
        std::abort();
    }
    static const QString path = dir.path();
    return path;
}

// Replaces the file at `name` in the scratch folder with `content`; answers its path.
inline QString writeScratch(const QString &name, const QByteArray &content)
{
    const QString path = scratch() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

// A property that must hold for every input: a crash (with the reproducer saved) when it does not.
inline void require(bool holds, const char *what)
{
    if (holds)
        return;
    // Through the sanitizers' report, which reaches the fuzzer's log even when the targets'
    // own output is closed (-close_fd_mask).
    const QByteArray line = QByteArray("fuzz: property failed: ") + what;
    __sanitizer_report_error_summary(line.constData());
    std::abort();
}

} // namespace fuzzkit
