#include "support/scriptedplatform.h"

#include <QFileInfo>

namespace yw {

int ScriptedPlatform::message(QWidget *, MsgIcon icon, const QString &caption, const QString &text, int buttons,
                              int defaultButton)
{
    const Shown shown{icon, caption, text, buttons, defaultButton};
    messages.append(shown);
    if (onMessage)
        onMessage(shown);
    if (!answers.isEmpty())
        return answers.dequeue();
    return defaultButton;
}

QString ScriptedPlatform::openFileName(QWidget *, const QString &, const QString &, const QString &)
{
    ++fileDialogs;
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedPlatform::folder(QWidget *, const QString &, const QString &)
{
    ++folderDialogs;
    return folders.isEmpty() ? QString() : folders.dequeue();
}

std::optional<TextFont> ScriptedPlatform::font(QWidget *, const TextFont &initial)
{
    fontDialogs.append(initial);
    const std::optional<QFont> chosen = fonts.isEmpty() ? std::nullopt : fonts.dequeue();
    if (!chosen)
        return std::nullopt;
    return TextFont{*chosen, fontColors.isEmpty() ? initial.color : fontColors.dequeue()};
}

void ScriptedPlatform::playSound(const QString &path)
{
    sounds.append(QFileInfo(path).fileName());
}

bool ScriptedPlatform::openUrl(const QUrl &url)
{
    openedUrls.append(url);
    return true;
}

void ScriptedPlatform::showHelp(int topic)
{
    helpTopics.append(topic);
}

void ScriptedPlatform::clear()
{
    messages.clear();
    sounds.clear();
    openedUrls.clear();
    helpTopics.clear();
    fontDialogs.clear();
    fileDialogs = folderDialogs = 0;
}

QStringList ScriptedPlatform::messageTexts() const
{
    QStringList out;
    for (const Shown &s : messages)
        out.append(s.text);
    return out;
}

} // namespace yw
