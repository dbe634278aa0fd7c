#pragma once

#include "journal/journal.h"

namespace yw::cli {

class Options;

// --field NAME --value TEXT together, or neither. A field outside RGeksa, or a value its field
// can never hold (a day that no month has, hexagram 70, a time 25:00:00), is bad input: the
// statement would only find nothing, which reads like an answer. Returns 0 or the exit status.
int readFilter(const Options &o, JournalFilter *filter);

} // namespace yw::cli
