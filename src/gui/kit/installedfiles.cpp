#include "gui/kit/installedfiles.h"

#include "base/installed.h"
#include "gui/platform/platform.h"
#include "gui/shell/appcontext.h"
#include "gui/shell/application.h"

#include <QSet>

namespace yw {

void reportInstalledFault(Platform *platform, const QString &text)
{
    // The text holds the file's path, so each program folder's file is told once.
    static QSet<QString> told;
    if (told.contains(text))
        return;
    told.insert(text);
    Application::reportError(platform, text);
}

void playProgramSound(const AppContext &ctx, const QString &name)
{
    const QString path = ctx.programFile(name);
    try {
        checkWaveFile(path, QStringLiteral("звук гадания"));
    } catch (const Error &e) {
        reportInstalledFault(ctx.platform, e.text());
        return;
    }
    ctx.platform->playSound(path);
}

} // namespace yw
