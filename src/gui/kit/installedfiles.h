#pragma once

#include <QString>

namespace yw {

struct AppContext;
class Platform;

// Shows the message about a missing or damaged file of the program folder the first time this
// run meets it; the same message again stays silent, so a sound that cannot play, or a town
// field without its places, says so once and then lets the user work.
void reportInstalledFault(Platform *platform, const QString &text);

// Plays a sound of the program folder ("start.wav") without waiting. A sound that is missing or
// damaged is reported once (see above) and not played: the divination goes on in silence.
void playProgramSound(const AppContext &ctx, const QString &name);

} // namespace yw
